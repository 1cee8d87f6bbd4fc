/*
 * Caches one rendered picture and paints it centred. The setters and a resize go through Drop,
 * which discards the picture and schedules a repaint; the next paintEvent then asks RenderPicture
 * for a new one. Several changes before that paint therefore cost a single rendering.
 */
#include "PanePreviewWnd.h"

#include "PaneSupport.h"

#include <QPainter>

namespace {

const QColor kBackground(0xEE, 0xF2, 0xFB);
const QColor kFrame(0x80, 0x80, 0x80);

} // namespace

PanePreviewWnd::PanePreviewWnd(int controlId, bool frameWindow, QWidget* parent)
    : QWidget(parent)
    , m_frameWindow(frameWindow)
{
    setObjectName(QString::number(controlId));
    // Qt no longer erases the background first, so paintEvent has to fill the whole rect.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PanePreviewWnd::~PanePreviewWnd() = default;

void PanePreviewWnd::Drop()
{
    m_image = QImage();
    m_imageValid = false;
    update();
}

void PanePreviewWnd::SetDocument(Draw2dDocument* document)
{
    m_document = document;
    Drop();
}

void PanePreviewWnd::ShowIds(const CDWordArray& ids)
{
    m_ids.RemoveAll();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        m_ids.Add(ids[i]);
    Drop();
}

void PanePreviewWnd::SetRange(int range)
{
    m_range = range;
    Drop();
}

void PanePreviewWnd::Refresh()
{
    Drop();
}

void PanePreviewWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Drop();
}

void PanePreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (m_document == nullptr)
        return;
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    if (m_frameWindow)
        painter.drawRect(0, 0, width() - 1, height() - 1);
    if (!m_imageValid) {
        // Set before rendering, so that a null result or a too small window is not retried at each
        // paint, only after the next Drop.
        m_imageValid = true;
        if (width() > Margin && height() > Margin)
            m_image = RenderPicture(pane::ImageRangeType(m_range), width() - Margin, height() - Margin);
    }
    if (m_image.isNull())
        return;
    // A picture 200 wide in a window 210 wide starts at 5.
    const int left = (width() - m_image.width()) / 2;
    const int top = (height() - m_image.height()) / 2;
    painter.drawImage(left, top, m_image);
    painter.drawRect(left, top, m_image.width() - 1, m_image.height() - 1);
}
