// The layer list page of a document window.
#pragma once

#include "CKV2BaseView.h"
#include "DocumentNoticeSink.h"
#include "Mfc.h"

class QLabel;

/// The page of the layer list tab (view type 2). A plain page with its label until the layer
/// table is built.
class CLayerTableView : public CKV2BaseView, public DocumentNoticeSink {
    Q_OBJECT
public:
    explicit CLayerTableView(QWidget* parent = nullptr);
    ~CLayerTableView() override;

    void OnInitialUpdate() override { }
    void OnDocumentNotice(QObject* /*sender*/, NotifyInfoBase* /*notice*/) override { }
    /// The background of the layer thumbnails; 1.
    int SetThumbnailBackColor(COLORREF color);
    COLORREF GetThumbnailBackColor() const { return m_thumbnailBackColor; }

private:
    COLORREF m_thumbnailBackColor = 0xFFFFFF;
};
