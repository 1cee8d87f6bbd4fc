// The large picture of the layer table view's enlarged display.
#pragma once

#include "PanePreviewWnd.h"

/// Shows the features of some layers and groups (every layer inside a group, at any depth),
/// centred in a pale frame, in the thumbnail range of the view. The picture is rendered at
/// the first paint after any change and kept until the next one.
class CLayerPreviewWnd : public PanePreviewWnd {
    Q_OBJECT
public:
    enum : int {
        ControlId = 1074,
    };

    explicit CLayerPreviewWnd(QWidget* parent = nullptr);
    ~CLayerPreviewWnd() override;

    void SetBackColor(COLORREF color);
    COLORREF GetBackColor() const { return m_backColor; }
    /// One layer or group; -1 (no row) shows nothing.
    void ShowLayer(long id);
    void ShowLayers(const CDWordArray& ids) { ShowIds(ids); }
    const CDWordArray& GetLayers() const { return GetShownIds(); }
    /// The layers drawn: the listed layers, then the layers inside each listed group.
    void GetDrawnLayers(CDWordArray& layers) const;

protected:
    /// The layers' features in width × height keeping the range's aspect (range type 0 all,
    /// 1 paper, 2 the layers' features); a null image when nothing can be drawn.
    virtual QImage RenderLayerImage(const CDWordArray& layerIds, int rangeType, int width, int height);

    QImage RenderPicture(int rangeType, int width, int height) override;

private:
    COLORREF m_backColor = 0xFFFFFF;
};
