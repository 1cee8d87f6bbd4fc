// The part-drawing list page of a document window.
#pragma once

#include "DocumentNoticeSink.h"
#include "Mfc.h"

#include <QWidget>

/// The page of the part-drawing list tab: no drawing page, so it has no view type. A plain page
/// with its label until the drawing table is built.
class CDrawingTableView : public QWidget, public CView, public DocumentNoticeSink {
    Q_OBJECT
public:
    explicit CDrawingTableView(QWidget* parent = nullptr);
    ~CDrawingTableView() override;

    void OnInitialUpdate() override { }
    void OnDocumentNotice(QObject* /*sender*/, NotifyInfoBase* /*notice*/) override { }
};
