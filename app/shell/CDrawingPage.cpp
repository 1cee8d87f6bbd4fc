#include "CDrawingPage.h"

#include "CKV2Doc.h"
#include "Draw2dDocument.h"
#include "GdiplusTypes.h"
#include "Paper2dFeature.h"

#include <QPaintEvent>
#include <QPainter>

#include <gp_Pnt2d.hxx>

#include <algorithm>

namespace {

QColor ToQColor(COLORREF c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

CDrawingPage::CDrawingPage(QWidget* parent)
    : QWidget(parent),
      m_view(this)
{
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
    update();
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
    // Seam: the view's whole render (Draw2dView::DrawView) takes the place of this drawing.
    const QRect area = rect();
    QLinearGradient back(area.topLeft(), area.bottomLeft());
    back.setColorAt(0.0, ToQColor(m_view.GetPaperBackColor1()));
    back.setColorAt(1.0, ToQColor(m_view.GetPaperBackColor2()));
    painter.fillRect(area, back);

    const Draw2dDocument* model = m_view.GetDrawDocument();
    const Paper2dFeature* paper = model ? model->GetPaperFeature() : nullptr;
    if (paper == nullptr || width() <= 1 || height() <= 1)
        return;
    double w = 0.0, h = 0.0;
    paper->GetPaperSize(w, h);
    CPoint p1, p2;
    m_view.ConvertPointWorldToClient(gp_Pnt2d(0.0, 0.0), p1);
    m_view.ConvertPointWorldToClient(gp_Pnt2d(w, h), p2);
    const QRect sheet(QPoint(std::min(p1.x, p2.x), std::min(p1.y, p2.y)), QPoint(std::max(p1.x, p2.x), std::max(p1.y, p2.y)));
    painter.fillRect(sheet, ToQColor(m_view.GetPaperColor()));
    painter.setPen(ToQColor(m_view.GetPaperFrameColor()));
    painter.drawRect(sheet);
}
