#include "CDrawingPreviewWnd.h"

#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"

#include <QPainter>

#include <memory>

namespace {

const QColor kBackground(0xEE, 0xF2, 0xFB);
const QColor kFrame(0x80, 0x80, 0x80);

int RangeType(int range)
{
    switch (range) {
    case 0:
        return 1;
    case 1:
        return 0;
    default:
        return 2;
    }
}

} // namespace

CDrawingPreviewWnd::CDrawingPreviewWnd(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::number(ControlId));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDrawingPreviewWnd::~CDrawingPreviewWnd() = default;

void CDrawingPreviewWnd::Drop()
{
    m_image = QImage();
    m_imageValid = false;
    update();
}

void CDrawingPreviewWnd::SetDocument(Draw2dDocument* document)
{
    m_document = document;
    Drop();
}

void CDrawingPreviewWnd::ShowDrawing(int drawingId)
{
    m_drawings.RemoveAll();
    m_drawings.Add(static_cast<DWORD>(drawingId));
    Drop();
}

void CDrawingPreviewWnd::ShowDrawings(const CDWordArray& ids)
{
    m_drawings.RemoveAll();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        m_drawings.Add(ids[i]);
    Drop();
}

void CDrawingPreviewWnd::SetRange(int range)
{
    m_range = range;
    Drop();
}

void CDrawingPreviewWnd::Refresh()
{
    Drop();
}

void CDrawingPreviewWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Drop();
}

QImage CDrawingPreviewWnd::RenderDrawingImage(const CDWordArray& drawingIds, int rangeType, int width, int height)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap(DrawingManager::CreateDrawingFeatureImage(
        m_document, drawingIds, rangeType, nullptr, width, height, 0xFFFFFF, 0));
    return bitmap != nullptr ? bitmap->GetQImage().copy() : QImage();
}

void CDrawingPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (m_document == nullptr)
        return;
    if (!m_imageValid) {
        m_imageValid = true;
        // -1 stands for no row: an empty picture.
        CDWordArray drawn;
        for (INT_PTR i = 0; i < m_drawings.GetSize(); ++i) {
            if (static_cast<int>(static_cast<int32_t>(m_drawings[i])) != -1)
                drawn.Add(m_drawings[i]);
        }
        if (drawn.GetSize() > 0 && width() > Margin && height() > Margin)
            m_image = RenderDrawingImage(drawn, RangeType(m_range), width() - Margin, height() - Margin);
    }
    if (m_image.isNull())
        return;
    const int left = (width() - m_image.width()) / 2;
    const int top = (height() - m_image.height()) / 2;
    painter.drawImage(left, top, m_image);
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(left, top, m_image.width() - 1, m_image.height() - 1);
}
