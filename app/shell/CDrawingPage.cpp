/*
 * Paints the drawing's paper through an off-screen image: the view renders into m_front by way of
 * m_frontDC, and the paint handler copies that image to the widget. A request for a new frame sets
 * m_framePending and queues a repaint, while a repaint for a changed part shows what the image
 * already holds. OnInitialUpdate binds the view to the model before fitting it, and the fit is
 * repeated on resizes until the first paint.
 */
#include "CDrawingPage.h"

#include "CKV2Doc.h"
#include "Cursor.h"
#include "Draw2dDocument.h"
#include "GdiplusTypes.h"
#include "Paper2dFeature.h"

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>

#include <gp_Pnt2d.hxx>

#include <algorithm>

CDrawingPage::CDrawingPage(QWidget* parent)
    : CKV2BaseView(parent),
      m_front(1, 1, QImage::Format_ARGB32_Premultiplied),
      m_frontDC(&m_front),
      m_view(this)
{
    // Qt may skip erasing the background, because PaintPage covers the whole widget with the front
    // image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

CDrawingPage::~CDrawingPage() = default;

void CDrawingPage::GetClientRect(RECT& rect) const
{
    rect.left = 0;
    rect.top = 0;
    rect.right = width();
    rect.bottom = height();
}

void CDrawingPage::Invalidate()
{
    m_framePending = true;
    update();
}

HDC CDrawingPage::GetDC()
{
    // Sized first, so the caller draws into an image that matches the window. The returned pointer
    // is to a member and must not be deleted.
    EnsureFrontBuffer();
    return &m_frontDC;
}

void CDrawingPage::UpdateWindow()
{
    // Asked from inside a render too, which may run in the paint handler: queue the repaint.
    m_framePending = true;
    update();
}

void CDrawingPage::FrontBufferChanged(const RECT& rect)
{
    // Right and bottom are exclusive: left 10 and right 30 give a width of 20. m_framePending is
    // left alone, so this asks for no new render.
    update(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void CDrawingPage::SetCapture()
{
    grabMouse();
}

void CDrawingPage::ReleaseCapture()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

int CDrawingPage::HasCapture() const
{
    return QWidget::mouseGrabber() == this ? 1 : 0;
}

void CDrawingPage::SetCursor(HICON cursor)
{
    setCursor(MakeQCursor(cursor));
}

int CDrawingPage::GetCursorClientPos(POINT& point) const
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    point.x = p.x();
    point.y = p.y();
    return 1;
}

void CDrawingPage::EnsureFrontBuffer()
{
    // At least 1 by 1, since an empty QImage cannot be painted on. The assignment keeps the
    // address of m_front, so the pointer held by m_frontDC stays valid.
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    if (m_front.size() != size) {
        m_front = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_front.fill(Qt::white);
        m_framePending = true;
    }
}

void CDrawingPage::OnInitialUpdate()
{
    auto* document = dynamic_cast<CKV2Doc*>(GetDocument());
    Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    m_view.SetDrawDocument(model);
    const DrawingFeatureBase* paper = model ? model->GetDrawingFeatureByID(model->GetPaperFeatureID()) : nullptr;
    m_view.SetDrawingFeature(paper);
    m_view.SetActiveDrawingFeature(model ? model->GetActiveDrawingFeature() : nullptr);
    ZoomToFit();
}

void CDrawingPage::ZoomToFit()
{
    m_fitPending = true;
    if (width() <= 1 || height() <= 1)
        return;
    m_view.ResizeView();
    m_view.ZoomLayout();
}

void CDrawingPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view.ResizeView();
    // Until it is first painted the page follows the window's settling size.
    if (m_fitPending)
        ZoomToFit();
}

void CDrawingPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintPage(painter);
    m_fitPending = false;
    ++m_paintCount;
}

void CDrawingPage::PaintPage(QPainter& painter)
{
    EnsureFrontBuffer();
    if (m_framePending || m_view.IsDirty() || m_view.IsRenderInProgress()) {
        // Cleared before the render, so that a request made during DrawView survives for the next
        // paint.
        m_framePending = false;
        m_view.DrawView(&m_frontDC);
    }
    painter.drawImage(0, 0, m_front);
}
