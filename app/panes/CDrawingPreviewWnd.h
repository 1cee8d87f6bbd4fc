// The large picture of the drawing table view's enlarged display.
#pragma once

#include "PanePreviewWnd.h"

/// Shows the features of some drawings, centred and framed grey on a pale ground, in the
/// thumbnail range of the view. The picture is rendered at the first paint after any change
/// and kept until the next one.
class CDrawingPreviewWnd : public PanePreviewWnd {
    Q_OBJECT
public:
    enum : int {
        ControlId = 10000,
    };

    explicit CDrawingPreviewWnd(QWidget* parent = nullptr);
    ~CDrawingPreviewWnd() override;

    /// One drawing; -1 (no row) gives an empty picture.
    void ShowDrawing(int drawingId);
    void ShowDrawings(const CDWordArray& ids) { ShowIds(ids); }
    const CDWordArray& GetDrawings() const { return GetShownIds(); }

protected:
    /// The drawings' features in width × height keeping the range's aspect (range type 0 all,
    /// 1 paper, 2 the drawings' features); a null image when nothing can be drawn.
    virtual QImage RenderDrawingImage(const CDWordArray& drawingIds, int rangeType, int width, int height);

    QImage RenderPicture(int rangeType, int width, int height) override;
};
