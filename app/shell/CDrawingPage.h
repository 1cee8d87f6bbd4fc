// The plain page of a document window: the paper of the drawing, fitted to the window.
#pragma once

#include "CKV2BaseView.h"
#include "DeviceContext.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "Mfc.h"

#include <QImage>

class QPainter;

/// Shows the document's paper through its Draw2dView. It stands in the document window until
/// the tab view and its drawing views exist; it handles no input.
class CDrawingPage : public CKV2BaseView, public Draw2dViewWindow {
    Q_OBJECT
public:
    explicit CDrawingPage(QWidget* parent = nullptr);
    ~CDrawingPage() override;

    CDocument* GetDocument() const override { return CView::GetDocument(); }
    void GetClientRect(RECT& rect) const override;
    void Invalidate() override;
    HDC GetDC() override;
    void UpdateWindow() override;
    /// Shows the changed part of the front buffer at the next paint.
    void FrontBufferChanged(const RECT& rect) override;
    /// The capture is the widget's mouse grab.
    void SetCapture() override;
    void ReleaseCapture() override;
    int HasCapture() const override;
    void SetCursor(HICON cursor) override;
    int GetCursorClientPos(POINT& point) const override;

    /// Binds the view to the document's model and its paper, and fits the paper.
    void OnInitialUpdate() override;
    /// Fits the paper into the window (now, or at the first size the window gets).
    void ZoomToFit();

    Draw2dView& GetDraw2dView() { return m_view; }
    /// Number of completed paints.
    int GetPaintCount() const { return m_paintCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Renders the view into the front buffer and shows it.
    void PaintPage(QPainter& painter);
    /// The front buffer at the window's size.
    void EnsureFrontBuffer();

    // The front buffer outlives the view, which may still reach it while it is destroyed.
    QImage m_front;
    DeviceContext m_frontDC;
    Draw2dView m_view;
    bool m_fitPending = false;
    // The front buffer must take the picture again: a paint for a changed part of it only
    // shows what overlays drew there.
    bool m_framePending = true;
    int m_paintCount = 0;
};
