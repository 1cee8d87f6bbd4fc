#include "CLayerPreviewWnd.h"

#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "LayerFeatureTable.h"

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

CLayerPreviewWnd::CLayerPreviewWnd(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::number(ControlId));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CLayerPreviewWnd::~CLayerPreviewWnd() = default;

void CLayerPreviewWnd::Drop()
{
    m_image = QImage();
    m_imageValid = false;
    update();
}

void CLayerPreviewWnd::SetDocument(Draw2dDocument* document)
{
    m_document = document;
    Drop();
}

void CLayerPreviewWnd::SetBackColor(COLORREF color)
{
    m_backColor = color;
    Drop();
}

void CLayerPreviewWnd::ShowLayer(long id)
{
    m_layers.RemoveAll();
    m_layers.Add(static_cast<DWORD>(id));
    Drop();
}

void CLayerPreviewWnd::ShowLayers(const CDWordArray& ids)
{
    m_layers.RemoveAll();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        m_layers.Add(ids[i]);
    Drop();
}

void CLayerPreviewWnd::SetRange(int range)
{
    m_range = range;
    Drop();
}

void CLayerPreviewWnd::Refresh()
{
    Drop();
}

void CLayerPreviewWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Drop();
}

void CLayerPreviewWnd::GetDrawnLayers(CDWordArray& layers) const
{
    layers.RemoveAll();
    const LayerFeatureTable* table = m_document ? m_document->GetLayerTable() : nullptr;
    if (table == nullptr)
        return;
    CDWordArray inside;
    for (INT_PTR i = 0; i < m_layers.GetSize(); ++i) {
        const long id = static_cast<long>(static_cast<LONG>(m_layers[i]));
        // -1 stands for no row here, not for the root group.
        if (id == -1)
            continue;
        if (table->IsGroup(id))
            table->GetChildLayerList(id, inside, TRUE);
        else if (table->IsExistLayerID(id))
            layers.Add(m_layers[i]);
    }
    for (INT_PTR i = 0; i < inside.GetSize(); ++i)
        layers.Add(inside[i]);
}

QImage CLayerPreviewWnd::RenderLayerImage(const CDWordArray& layerIds, int rangeType, int width, int height)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap(DrawingManager::CreateLayerFeatureImage(
        m_document, layerIds, rangeType, nullptr, width, height, m_backColor, 0));
    return bitmap != nullptr ? bitmap->GetQImage().copy() : QImage();
}

void CLayerPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (m_document == nullptr)
        return;
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    if (!m_imageValid) {
        m_imageValid = true;
        CDWordArray layers;
        GetDrawnLayers(layers);
        if (width() > Margin && height() > Margin)
            m_image = RenderLayerImage(layers, RangeType(m_range), width() - Margin, height() - Margin);
    }
    if (m_image.isNull())
        return;
    const int left = (width() - m_image.width()) / 2;
    const int top = (height() - m_image.height()) / 2;
    painter.drawImage(left, top, m_image);
    painter.drawRect(left, top, m_image.width() - 1, m_image.height() - 1);
}
