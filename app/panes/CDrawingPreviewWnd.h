// The large picture of the drawing table view's enlarged display.
#pragma once

#include "Mfc.h"

#include <QImage>
#include <QWidget>

class Draw2dDocument;

/// Shows the features of some drawings, centred and framed grey on a pale ground, in the
/// thumbnail range of the view. The picture is rendered at the first paint after any change
/// and kept until the next one.
class CDrawingPreviewWnd : public QWidget {
    Q_OBJECT
public:
    enum : int {
        ControlId = 10000,
        Margin = 10,
    };

    explicit CDrawingPreviewWnd(QWidget* parent = nullptr);
    ~CDrawingPreviewWnd() override;

    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    /// One drawing; -1 (no row) gives an empty picture.
    void ShowDrawing(int drawingId);
    void ShowDrawings(const CDWordArray& ids);
    const CDWordArray& GetDrawings() const { return m_drawings; }
    /// 0 paper, 1 all features, 2 the shown drawings' features.
    void SetRange(int range);
    int GetRange() const { return m_range; }
    /// Drops the picture.
    void Refresh();
    bool HasImage() const { return !m_image.isNull(); }

protected:
    /// The drawings' features in width × height keeping the range's aspect (range type 0 all,
    /// 1 paper, 2 the drawings' features); a null image when nothing can be drawn.
    virtual QImage RenderDrawingImage(const CDWordArray& drawingIds, int rangeType, int width, int height);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Drop();

    Draw2dDocument* m_document = nullptr;
    CDWordArray m_drawings;
    int m_range = 0;
    QImage m_image;
    bool m_imageValid = false;
};
