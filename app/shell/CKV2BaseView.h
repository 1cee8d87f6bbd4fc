// The common base of the pages of a document window.
#pragma once

#include "DrawViewInfo.h"
#include "Mfc.h"

#include <QWidget>

class CKV2TabView;

/// A page of a document window's tab view, or the drawing view inside the paper page. Its view
/// type (ViewType; -1 until its creator sets it) is what the document's tab list stores for it.
class CKV2BaseView : public QWidget, public CView {
    Q_OBJECT
public:
    explicit CKV2BaseView(QWidget* parent = nullptr);
    ~CKV2BaseView() override;

    int GetViewType() const { return m_viewType; }
    void SetViewType(int viewType) { m_viewType = viewType; }

    /// The tab view that holds the page (directly, or through the paper page); null when the
    /// page stands in no tab view.
    CKV2TabView* GetTabView() const;

private:
    int m_viewType = ViewTypeNone;
};
