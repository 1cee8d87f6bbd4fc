// The large picture of the layer table view's enlarged display.
#pragma once

#include "Mfc.h"

#include <QImage>
#include <QWidget>

class Draw2dDocument;

/// Shows the features of some layers and groups (every layer inside a group, at any depth),
/// centred in a pale frame, in the thumbnail range of the view. The picture is rendered at
/// the first paint after any change and kept until the next one.
class CLayerPreviewWnd : public QWidget {
    Q_OBJECT
public:
    enum : int {
        ControlId = 1074,
        Margin = 10,
    };

    explicit CLayerPreviewWnd(QWidget* parent = nullptr);
    ~CLayerPreviewWnd() override;

    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    void SetBackColor(COLORREF color);
    COLORREF GetBackColor() const { return m_backColor; }
    /// One layer or group; -1 (no row) shows nothing.
    void ShowLayer(long id);
    void ShowLayers(const CDWordArray& ids);
    const CDWordArray& GetLayers() const { return m_layers; }
    /// 0 paper, 1 all features, 2 the listed layers' features.
    void SetRange(int range);
    int GetRange() const { return m_range; }
    /// Drops the picture.
    void Refresh();
    bool HasImage() const { return !m_image.isNull(); }
    /// The layers drawn: the listed layers, then the layers inside each listed group.
    void GetDrawnLayers(CDWordArray& layers) const;

protected:
    /// The layers' features in width × height keeping the range's aspect (range type 0 all,
    /// 1 paper, 2 the layers' features); a null image when nothing can be drawn.
    virtual QImage RenderLayerImage(const CDWordArray& layerIds, int rangeType, int width, int height);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Drop();

    Draw2dDocument* m_document = nullptr;
    CDWordArray m_layers;
    int m_range = 0;
    COLORREF m_backColor = 0xFFFFFF;
    QImage m_image;
    bool m_imageValid = false;
};
