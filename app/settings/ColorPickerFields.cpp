/*
 * Draws two colour pickers and turns mouse positions into hue, saturation and lightness. Both
 * widgets map pixels to fractions with the same pair of helpers, so the marks they draw and the
 * values they pick agree. A left press or drag stores the new value, repaints and then emits
 * picked(). Each widget holds its own full HslValues, and the setters do not emit, so whoever
 * listens can pass a pick on to the other widget without a loop.
 */
#include "ColorPickerFields.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// Room above and below the bar for its mark.
constexpr int kBarMargin = 4;
// Used both for drawing the mark and for the room sizeHint keeps for it.
constexpr int kMarkWidth = 7;

double Clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// The fraction of a position along a span of count pixels, 0 at the first and 1 at the last.
double FractionOf(int offset, int count)
{
    // Dividing by count - 1 makes the last pixel exactly 1; a span of one pixel would divide by
    // zero and gives 0 instead.
    return count > 1 ? Clamp01(static_cast<double>(offset) / (count - 1)) : 0.0;
}

// The reverse of FractionOf, rounded to the nearest pixel: 0.5 over 160 pixels is 79.5 and gives
// 80.
int OffsetOf(double fraction, int count)
{
    return count > 1 ? static_cast<int>(std::lround(Clamp01(fraction) * (count - 1))) : 0;
}

} // namespace

COLORREF HslValues::ToColor() const
{
    // Clamped because QColor returns an invalid colour for components outside 0 to 1.
    const QColor color = QColor::fromHslF(static_cast<float>(Clamp01(hue)), static_cast<float>(Clamp01(saturation)),
        static_cast<float>(Clamp01(lightness)));
    return RGB(color.red(), color.green(), color.blue());
}

HslValues HslValues::FromColor(COLORREF color)
{
    const QColor rgb(GetRValue(color), GetGValue(color), GetBValue(color));
    float hue = 0, saturation = 0, lightness = 0;
    rgb.getHslF(&hue, &saturation, &lightness);
    HslValues values;
    // Qt reports a hue of -1 for greys. The lightness bar paints with the held hue unclamped, so a
    // negative one must not get in.
    values.hue = hue < 0 ? 0.0 : hue;
    values.saturation = saturation;
    values.lightness = lightness;
    return values;
}

// --- The hue-and-saturation field ----------------------------------------------------------

CHueSaturationField::CHueSaturationField(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

CHueSaturationField::~CHueSaturationField() = default;

void CHueSaturationField::SetValues(const HslValues& values)
{
    m_values = values;
    update();
}

void CHueSaturationField::SetLightness(double lightness)
{
    // No repaint, since the field is drawn at a fixed lightness and would look the same.
    m_values.lightness = Clamp01(lightness);
}

QSize CHueSaturationField::sizeHint() const
{
    return QSize(162, 130);
}

QRect CHueSaturationField::FieldRect() const
{
    // Leaves one pixel on each side for the frame, so the preferred 162 by 130 holds a field of
    // 160 by 128.
    return rect().adjusted(1, 1, -1, -1);
}

QPoint CHueSaturationField::PointOf(double hue, double saturation) const
{
    const QRect field = FieldRect();
    // Rows count downwards, so the saturation is turned over: 1 lands on the top row, 0 on the
    // bottom one.
    return QPoint(field.left() + OffsetOf(hue, field.width()),
        field.top() + OffsetOf(1.0 - saturation, field.height()));
}

void CHueSaturationField::ValuesAt(const QPoint& point, double& hue, double& saturation) const
{
    const QRect field = FieldRect();
    // Positions outside the field are clamped, so a drag that leaves the widget follows the
    // nearest edge.
    hue = FractionOf(point.x() - field.left(), field.width());
    saturation = 1.0 - FractionOf(point.y() - field.top(), field.height());
}

void CHueSaturationField::resizeEvent(QResizeEvent* event)
{
    m_field = QImage();
    QWidget::resizeEvent(event);
}

void CHueSaturationField::paintEvent(QPaintEvent*)
{
    const QRect field = FieldRect();
    if (field.isEmpty())
        return;
    // The image depends only on the size, so moving the cross reuses it. It is rebuilt after a
    // resize, which empties it.
    if (m_field.size() != field.size()) {
        m_field = QImage(field.size(), QImage::Format_RGB32);
        for (int y = 0; y < field.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_field.scanLine(y));
            const float saturation = static_cast<float>(1.0 - FractionOf(y, field.height()));
            for (int x = 0; x < field.width(); ++x)
                line[x] = QColor::fromHslF(static_cast<float>(FractionOf(x, field.width())), saturation, 0.5f).rgb();
        }
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(field.topLeft(), m_field);
    // Keeps the arms of the cross off the frame when it sits near an edge.
    painter.setClipRect(field);
    const QPoint cross = PointOf(m_values.hue, m_values.saturation);
    painter.setPen(QPen(Qt::black, 1));
    // The arms run from 3 to 8 pixels away, leaving the picked spot itself visible.
    painter.drawLine(cross.x() - 8, cross.y(), cross.x() - 3, cross.y());
    painter.drawLine(cross.x() + 3, cross.y(), cross.x() + 8, cross.y());
    painter.drawLine(cross.x(), cross.y() - 8, cross.x(), cross.y() - 3);
    painter.drawLine(cross.x(), cross.y() + 3, cross.x(), cross.y() + 8);
}

void CHueSaturationField::PickAt(const QPoint& point)
{
    // Stored before picked() is emitted, so a listener that calls GetValues gets the new pick.
    ValuesAt(point, m_values.hue, m_values.saturation);
    update();
    emit picked();
}

void CHueSaturationField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PickAt(event->position().toPoint());
    event->accept();
}

void CHueSaturationField::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        PickAt(event->position().toPoint());
    event->accept();
}

// --- The lightness bar ---------------------------------------------------------------------

CLightnessBar::CLightnessBar(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

CLightnessBar::~CLightnessBar() = default;

void CLightnessBar::SetValues(const HslValues& values)
{
    m_values = values;
    update();
}

void CLightnessBar::SetHueSaturation(double hue, double saturation)
{
    m_values.hue = Clamp01(hue);
    m_values.saturation = Clamp01(saturation);
    // Every row of the bar depends on these two values, so a repaint is needed.
    update();
}

void CLightnessBar::SetBarWidth(int width)
{
    m_barWidth = std::max(1, width);
    // The preferred width follows the bar width, so the layout has to be told.
    updateGeometry();
    update();
}

QSize CLightnessBar::sizeHint() const
{
    // Bar, two frame pixels, mark and one spare pixel: 14 + 2 + 7 + 1 = 24 at the default width.
    return QSize(m_barWidth + 2 + kMarkWidth + 1, 130);
}

QRect CLightnessBar::BarRect() const
{
    // At least one row remains even when the widget is no taller than its two margins.
    return QRect(1, kBarMargin, m_barWidth, std::max(1, height() - 2 * kBarMargin));
}

int CLightnessBar::RowOf(double lightness) const
{
    const QRect bar = BarRect();
    // At a height of 130 the bar has 122 rows from row 4, so lightness 1 is row 4 and lightness 0
    // is row 125.
    return bar.top() + OffsetOf(1.0 - lightness, bar.height());
}

double CLightnessBar::LightnessAt(int y) const
{
    const QRect bar = BarRect();
    return 1.0 - FractionOf(y - bar.top(), bar.height());
}

void CLightnessBar::paintEvent(QPaintEvent*)
{
    const QRect bar = BarRect();
    QPainter painter(this);
    const float hue = static_cast<float>(m_values.hue);
    const float saturation = static_cast<float>(m_values.saturation);
    for (int y = 0; y < bar.height(); ++y) {
        const float lightness = static_cast<float>(1.0 - FractionOf(y, bar.height()));
        painter.setPen(QColor::fromHslF(hue, saturation, lightness));
        painter.drawLine(bar.left(), bar.top() + y, bar.right(), bar.top() + y);
    }
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    // The outline reaches one pixel beyond the rectangle's right and bottom, so it surrounds the
    // bar without covering its colours.
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));
    const int row = RowOf(m_values.lightness);
    const int left = bar.right() + 3;
    // The mark extends 4 rows up and down, equal to kBarMargin, so it fits at both ends of the
    // bar.
    const QPolygon mark({QPoint(left, row), QPoint(left + kMarkWidth, row - 4), QPoint(left + kMarkWidth, row + 4)});
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawPolygon(mark);
}

void CLightnessBar::PickAt(int y)
{
    // Only the row counts; a press beside the bar, on the mark for instance, picks as well.
    m_values.lightness = LightnessAt(y);
    update();
    emit picked();
}

void CLightnessBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PickAt(event->position().toPoint().y());
    event->accept();
}

void CLightnessBar::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        PickAt(event->position().toPoint().y());
    event->accept();
}
