/*
 * Provides the colour picker, preview button, slider and data exchange that option pages share.
 * The exchange functions work both ways: m_bSaveAndValidate decides whether a control is read into
 * the variable or set from it.
 */
#include "OptionPageControls.h"

#include "CDataExchange.h"

#include <QFontInfo>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <cstdlib>

COptionColorComboBox::COptionColorComboBox(const ColorFeatureTable* colors, QWidget* parent)
    : CSelectColorComboBox(false, false, true, true, parent)
{
    SetAllowEntryZero(false);
    SetColorTable(colors);
    // Multiplying before dividing keeps the fraction: 13 pixels give 65 / 4 = 16. A height of 0
    // leaves the item height as it was.
    const int fontHeight = std::abs(QFontInfo(parent ? parent->font() : font()).pixelSize());
    if (fontHeight > 0)
        SetItemHeight(fontHeight * 5 / 4);
}

COptionColorComboBox::~COptionColorComboBox() = default;

COptionPreviewButton::COptionPreviewButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

COptionPreviewButton::~COptionPreviewButton() = default;

void COptionPreviewButton::SetImage(const QImage& image)
{
    m_image = image;
    // Only schedules the repaint; paintEvent draws the stored picture later.
    update();
}

void COptionPreviewButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_image.isNull())
        painter.drawImage(0, 0, m_image);
}

void DDX_ColorPicker(CDataExchange* pDX, int id, COLORREF& color)
{
    auto* picker = qobject_cast<CSelectColorComboBox*>(pDX->PrepareCtrl(id));
    // The picker is used below without another test, so this relies on Fail not returning.
    if (picker == nullptr)
        pDX->Fail();
    if (pDX->m_bSaveAndValidate) {
        // Starts from the present colour, which therefore survives if GetColor writes nothing.
        COLORREF chosen = color;
        picker->GetColor(chosen);
        color = chosen;
    } else {
        picker->SetColorRef(color);
    }
}

void DDX_SliderPos(CDataExchange* pDX, int id, int& position)
{
    auto* slider = qobject_cast<QSlider*>(pDX->PrepareCtrl(id));
    if (slider == nullptr)
        pDX->Fail();
    if (pDX->m_bSaveAndValidate)
        position = slider->value();
    else
        slider->setValue(std::clamp(position, slider->minimum(), slider->maximum()));
}

QColor OptionColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QImage NewPreviewImage(const QSize& size, COLORREF background)
{
    // Each side is at least 1, so a 0 by 30 size gives a 1 by 30 picture rather than a null one.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    image.fill(OptionColor(background));
    return image;
}

QSlider* MakeOptionSlider(QWidget* parent, UINT id, const QRect& rect)
{
    auto* slider = PlaceOptionControl(new QSlider(Qt::Horizontal, parent), id, rect);
    slider->setRange(0, 20);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}
