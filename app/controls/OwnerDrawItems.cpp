/*
 * Draws list rows for colours, line types, line widths and arrow heads in two steps: a layout
 * function turns the row rectangle, number and flags into plain rectangles, texts and shapes, then
 * a paint function puts them on the QPainter. The first three row kinds share StartLayout,
 * AddNumberColumn and AddText and are painted by PaintOwnerDrawItem; arrows have their own layout
 * and painting. Measuring and painting must use the same font, or texts would be cut or misplaced.
 */
#include "OwnerDrawItems.h"

#include "ColorFeature.h"
#include "Cp932.h"
#include "LineTypeFeature.h"
#include "LineWidthFeature.h"
#include "QtTextMeasurer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// Edges as the rows are laid out: right and bottom lie just outside the rectangle.
struct Edges {
    int left, top, right, bottom;
};

// QRect::right() and bottom() name the last pixel inside, so the outer edges are summed from the
// size: x 10 with width 100 gives right 110.
Edges EdgesOf(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

QRect Ltrb(int left, int top, int right, int bottom)
{
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Sets up what a row has even without content. Selection with focus wins over disabled; selection
// without focus uses the button face and keeps the grey text of a disabled row.
OwnerDrawItemLayout StartLayout(const QRect& rect, const OwnerDrawFlags& flags)
{
    OwnerDrawItemLayout layout;
    layout.rect = rect;
    if (flags.selected && flags.focused) {
        layout.textColor = OwnerDrawHighlightText;
        layout.backColor = OwnerDrawHighlight;
    } else if (flags.selected) {
        layout.textColor = flags.disabled ? OwnerDrawGrayText : OwnerDrawWindowText;
        layout.backColor = OwnerDrawButtonFace;
    } else if (flags.disabled) {
        layout.textColor = OwnerDrawGrayText;
        layout.backColor = OwnerDrawButtonFace;
    } else {
        layout.textColor = OwnerDrawWindowText;
        layout.backColor = OwnerDrawWindow;
    }
    layout.fillBackground = flags.fillBackground;
    layout.focusRect = flags.focused && flags.drawFocusRect;
    return layout;
}

// Cuts the span to the row's right edge first and then elides the text to what remains. Nothing is
// added when no text is left, and LayoutColorItem relies on that to learn whether the name takes
// up room.
void AddText(OwnerDrawItemLayout& layout, const OwnerDrawTextMetrics& metrics, int left, int right,
    const QString& text, bool alignRight)
{
    const Edges edges = EdgesOf(layout.rect);
    right = std::min(right, edges.right);
    left = std::min(left, right);
    const QString shown = metrics.ElideRight(text, right - left);
    if (text.isEmpty() || shown.isEmpty())
        return;
    layout.texts.push_back({Ltrb(left, edges.top, right, edges.bottom), shown, alignRight});
}

// The number column: as wide as the reserved sample plus 2, from the left edge; no width
// where no number is written or numbers are not shown. Returns the column's right edge.
int AddNumberColumn(OwnerDrawItemLayout& layout, const OwnerDrawTextMetrics& metrics, int number, bool written,
    bool showNumber, int threeDigitsFrom)
{
    const Edges edges = EdgesOf(layout.rect);
    if (!written || !showNumber)
        return edges.left;
    // The sample depends on the digit count, not the digits, so rows such as 10 and 42 get the
    // same column and their texts line up. With a limit of 100, 7 reserves "8: ", 42 "88: " and
    // 120 "888: ".
    const char* sample = number >= threeDigitsFrom ? "888: " : number >= 10 ? "88: " : "8: ";
    const int right = std::min(edges.left + metrics.TextWidth(U(sample)) + 2, edges.right);
    AddText(layout, metrics, edges.left, right, QString::asprintf("%d: ", number), true);
    return right;
}

QString BracketedName(const char* byLayer, const QString& name)
{
    QString text = U(byLayer);
    if (!name.isEmpty())
        text += QStringLiteral(" (") + name + QStringLiteral(")");
    return text;
}

// The Active group is named outright so that rows keep their colours while the window is inactive;
// grey text comes from the Disabled group.
QColor SysColor(const QPalette& palette, OwnerDrawSysColor color)
{
    switch (color) {
    case OwnerDrawWindowText:
        return palette.color(QPalette::Active, QPalette::Text);
    case OwnerDrawWindow:
        return palette.color(QPalette::Active, QPalette::Base);
    case OwnerDrawHighlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case OwnerDrawHighlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case OwnerDrawGrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case OwnerDrawButtonFace:
        return palette.color(QPalette::Active, QPalette::Button);
    }
    return palette.color(QPalette::Text);
}

QPalette PaletteOf(const QPalette* palette)
{
    return palette != nullptr ? *palette : QGuiApplication::palette();
}

QColor ColorOfRef(COLORREF color, int alpha)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color), alpha);
}

} // namespace

OwnerDrawTextMetrics::~OwnerDrawTextMetrics() = default;

QtOwnerDrawTextMetrics::QtOwnerDrawTextMetrics(const QFont& font)
    : m_metrics(font)
{
}

QtOwnerDrawTextMetrics::~QtOwnerDrawTextMetrics() = default;

int QtOwnerDrawTextMetrics::TextWidth(const QString& text) const
{
    return static_cast<int>(std::ceil(m_metrics.horizontalAdvance(text)));
}

QString QtOwnerDrawTextMetrics::ElideRight(const QString& text, int width) const
{
    if (TextWidth(text) <= width)
        return text;
    return m_metrics.elidedText(text, Qt::ElideRight, std::max(0, width));
}

// Places the number at the left, the name at the right and the swatch in the space between.
// Numbers 0 and -1 are not written, and names are limited to 0 to 16.
OwnerDrawItemLayout LayoutColorItem(const OwnerDrawTextMetrics& metrics, const QRect& rect, int number,
    const ColorFeature* entry, const OwnerDrawFlags& flags)
{
    OwnerDrawItemLayout layout = StartLayout(rect, flags);
    if (number == kOwnerDrawNoNumber)
        return layout;
    const Edges edges = EdgesOf(rect);
    const int column = AddNumberColumn(layout, metrics, number, number != 0 && number != -1, flags.showNumber, 100);

    bool nameDrawn = false;
    int nameLeft = column;
    if (flags.showName && number >= 0 && number <= 16) {
        const QString entryName = entry != nullptr ? ToQString(entry->GetColorName()) : QString();
        const QString name = number == 0 ? BracketedName("レイヤ色", entryName) : entryName;
        // The name ends 10 pixels before the row's edge, but does not start before column + 3
        // while the row has room. In a row from 0 to 200 with the column ending at 30 and a name
        // 40 wide, it spans 150 to 190 and the band 33 to 147.
        if (entry != nullptr)
            nameLeft = std::max(edges.right - metrics.TextWidth(name) - 10, column + 3);
        nameLeft = std::min(nameLeft, edges.right);
        const int nameRight = std::max(edges.right - 10, nameLeft);
        // AddText may drop the name, so the count of texts tells whether it was placed and the
        // band has to stop short of it.
        const size_t before = layout.texts.size();
        AddText(layout, metrics, nameLeft, nameRight, name, false);
        nameDrawn = layout.texts.size() > before;
    }
    if (entry != nullptr) {
        const int bandLeft = column + 3;
        int bandRight = nameDrawn ? nameLeft - 3 : edges.right - 3;
        bandRight = std::min(std::max(bandRight, edges.left), edges.right);
        // Ltrb turns a reversed band into zero width at bandLeft, and ColorSwatchFrame would still
        // make that one pixel wide. The test for hasSwatch therefore compares the raw edges too: a
        // band from 40 to 20 gives 19 > 38, so no swatch.
        layout.swatchBand = Ltrb(bandLeft, edges.top, bandRight, edges.bottom);
        layout.swatchColor = entry->GetColorRef();
        layout.swatchDisabled = flags.disabled;
        // A band narrower than its frame's insets shows no swatch at all.
        layout.hasSwatch = bandRight - 1 > bandLeft - 2 && !ColorSwatchFrame(layout.swatchBand).isEmpty();
    }
    return layout;
}

// Numbers outside 1 to 15 are not written; the column then has no width and the name starts at the
// row's left edge.
OwnerDrawItemLayout LayoutLineTypeItem(const OwnerDrawTextMetrics& metrics, const QRect& rect, int number,
    const LineTypeFeature* entry, const OwnerDrawFlags& flags)
{
    OwnerDrawItemLayout layout = StartLayout(rect, flags);
    if (number == kOwnerDrawNoNumber)
        return layout;
    const int column = AddNumberColumn(layout, metrics, number, number >= 1 && number <= 15, flags.showNumber, 100);
    if (flags.showName) {
        const QString entryName = entry != nullptr ? ToQString(entry->GetLineTypeName()) : QString();
        const QString name = number == 0 ? BracketedName("レイヤ線種", entryName) : entryName;
        AddText(layout, metrics, column, column + metrics.TextWidth(name), name, false);
    }
    return layout;
}

// Number 0 shows a label, with the entry's width in brackets when it is above 0. Another number
// shows its own width, such as "0.25", or no value without an entry.
OwnerDrawItemLayout LayoutLineWidthItem(const OwnerDrawTextMetrics& metrics, const QRect& rect, int number,
    const LineWidthFeature* entry, const OwnerDrawFlags& flags)
{
    OwnerDrawItemLayout layout = StartLayout(rect, flags);
    if (number == kOwnerDrawNoNumber)
        return layout;
    const int column = AddNumberColumn(layout, metrics, number, number != 0, flags.showNumber, 100);
    QString value;
    if (number == 0) {
        value = U("レイヤ線幅");
        if (entry != nullptr && entry->GetLineWidth() > 0)
            value += QString::asprintf(" (%.2f)", entry->GetLineWidth());
    } else if (entry != nullptr) {
        value = QString::asprintf("%.2f", entry->GetLineWidth());
    }
    const int left = column + (number != 0 && entry != nullptr ? 2 : 0);
    const int right = left + metrics.TextWidth(value);
    AddText(layout, metrics, left, right, value, false);
    // showName governs the unit here. It follows the value by 2 pixels and is left out for number
    // 0 and for a row without a value.
    if (flags.showName && number != 0 && !value.isEmpty()) {
        const QString unit = QStringLiteral("mm");
        AddText(layout, metrics, right + 2, right + 2 + metrics.TextWidth(unit), unit, false);
    }
    return layout;
}

// Each side has its own inset, and the left one reaches 2 pixels outside the band: 33 to 147 by 0
// to 20 becomes 31 to 146 by 3 to 18.
QRect ColorSwatchFrame(const QRect& band)
{
    const Edges edges = EdgesOf(band);
    const int left = edges.left - 2;
    const int top = edges.top + 3;
    const int right = edges.right - 1;
    const int bottom = edges.bottom - 2;
    if (left >= right || top >= bottom)
        return QRect();
    return Ltrb(left, top, right, bottom);
}

void DrawColorSwatch(QPainter& dc, const QRect& band, COLORREF color, bool disabled)
{
    const QRect frame = ColorSwatchFrame(band);
    if (frame.isEmpty())
        return;
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(Qt::black, 1));
    dc.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the 1 taken off.
    dc.drawRect(frame.adjusted(0, 0, -1, -1));
    // A frame two pixels wide or high has no inside and stays an outline.
    const QRect inside = frame.adjusted(1, 1, -1, -1);
    if (!inside.isEmpty())
        dc.fillRect(inside, ColorOfRef(color, disabled ? 100 : 255));
    dc.restore();
}

// The background has to come first, since it fills the whole row, and the focus rectangle last, so
// that its dotted line lies on top. A null font keeps the painter's own.
void PaintOwnerDrawItem(QPainter& dc, const QFont* font, const OwnerDrawItemLayout& layout, const QPalette* palette)
{
    const QPalette colors = PaletteOf(palette);
    dc.save();
    if (font != nullptr)
        dc.setFont(*font);
    const QColor text = SysColor(colors, layout.textColor);
    if (layout.fillBackground)
        dc.fillRect(layout.rect, SysColor(colors, layout.backColor));
    dc.setPen(text);
    for (const OwnerDrawText& item : layout.texts) {
        const int align = (item.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
        dc.drawText(item.rect, align, item.text);
    }
    if (layout.hasSwatch)
        DrawColorSwatch(dc, layout.swatchBand, layout.swatchColor, layout.swatchDisabled);
    if (layout.focusRect && !layout.rect.isEmpty()) {
        dc.setPen(QPen(text, 1, Qt::DotLine));
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(layout.rect.adjusted(0, 0, -1, -1));
    }
    dc.restore();
}

namespace {

// Takes the layout function as an argument to serve three row kinds. The metrics use the given
// font or else the painter's, the same choice PaintOwnerDrawItem makes, so measured and painted
// widths agree.
template <class Entry, class Layout>
void DrawItem(QPainter& dc, const QFont* font, const QRect& rect, int number, const Entry* entry,
    const OwnerDrawFlags& flags, Layout layoutItem)
{
    const QtOwnerDrawTextMetrics metrics(font != nullptr ? *font : dc.font());
    PaintOwnerDrawItem(dc, font, layoutItem(metrics, rect, number, entry, flags), flags.palette);
}

} // namespace

void DrawColorItem(QPainter& dc, const QFont* font, const QRect& rect, int number, const ColorFeature* entry,
    const OwnerDrawFlags& flags)
{
    DrawItem(dc, font, rect, number, entry, flags, LayoutColorItem);
}

void DrawLineTypeItem(QPainter& dc, const QFont* font, const QRect& rect, int number, const LineTypeFeature* entry,
    const OwnerDrawFlags& flags)
{
    DrawItem(dc, font, rect, number, entry, flags, LayoutLineTypeItem);
}

void DrawLineWidthItem(QPainter& dc, const QFont* font, const QRect& rect, int number,
    const LineWidthFeature* entry, const OwnerDrawFlags& flags)
{
    DrawItem(dc, font, rect, number, entry, flags, LayoutLineWidthItem);
}

// Lays out an arrow sample in fractional pixels. A 100 by 20 row at the origin gives size 16, half
// size 8 and the tip at (89, 10); a head centred on the tip then ends at 97, 3 pixels before the
// edge.
ArrowItemLayout LayoutArrowTypeItem(const OwnerDrawTextMetrics& metrics, const QRectF& rect, int type, bool showNumber)
{
    ArrowItemLayout layout;
    layout.rect = rect;
    const double s = 0.8 * rect.height();
    const double h = s / 2;
    const double yc = rect.y() + rect.height() / 2;
    const double xt = rect.x() + rect.width() - 3 - h;
    layout.size = s;
    layout.tip = QPointF(xt, yc);
    const QRectF textRect(rect.x() + 2, rect.y(), std::max(0.0, rect.width() - 2), rect.height());
    if (type == 0) {
        layout.text = U("なし");
        layout.textRect = textRect;
        return layout;
    }
    double shaftStart = rect.x() + 2;
    if (showNumber) {
        layout.text = QString::asprintf("%d: ", type);
        layout.textRect = textRect;
        shaftStart += metrics.TextWidth(layout.text) + 2;
    }
    // A type outside 1 to 11 keeps just its number, when shown, and gets no shaft or head.
    if (type < 1 || type > 11)
        return layout;

    const QPointF tip(xt, yc);
    // The tip stands between the two base corners, so the same points serve as a closed triangle
    // and, drawn as a polyline, as an open head.
    const QPolygonF triangle({QPointF(xt - s, yc + s / 3), tip, QPointF(xt - s, yc - s / 3)});
    const QRectF centred(xt - h, yc - h, s, s);
    double shaftEnd = xt;
    switch (type) {
    case 1:
    case 11:
        // Types 1 and 11 share the hollow head; the shaft stops at its base for 1 and runs through
        // to the tip for 11.
        shaftEnd = type == 1 ? xt - s : xt;
        layout.head = ArrowHeadTriangle;
        layout.polygon = triangle;
        break;
    case 2:
        shaftEnd = xt - h;
        layout.head = ArrowHeadSquare;
        layout.box = centred;
        break;
    case 3:
    case 4:
        shaftEnd = type == 3 ? xt - h : xt;
        layout.head = ArrowHeadCircle;
        layout.box = centred;
        break;
    case 5:
        shaftEnd = xt - h;
        layout.head = ArrowHeadFilledSquare;
        layout.box = centred;
        break;
    case 6:
        layout.head = ArrowHeadFilledTriangle;
        layout.polygon = triangle;
        break;
    case 7:
        layout.head = ArrowHeadFilledCircle;
        layout.box = centred;
        break;
    case 8:
        layout.head = ArrowHeadIntegral;
        // Angles are in degrees from three o'clock, negative spans running clockwise. Both arcs
        // start at the tip: in the 100 by 20 row one rises to (97, 2), the other drops to (81,
        // 18), forming an S.
        layout.arcs[0] = {QRectF(xt, yc - h, s, s), 180, -90};
        layout.arcs[1] = {QRectF(xt - s, yc - h, s, s), 0, -90};
        break;
    case 9:
        layout.head = ArrowHeadOpen;
        layout.polygon = triangle;
        break;
    case 10:
        layout.head = ArrowHeadSlash;
        layout.polygon = QPolygonF({QPointF(xt + h, yc - h), QPointF(xt - h, yc + h)});
        break;
    default:
        break;
    }
    layout.hasShaft = true;
    layout.shaft = QLineF(shaftStart, yc, shaftEnd, yc);
    return layout;
}

QFont ArrowSampleFont(double pixels)
{
    QFont font;
    const QString family = QtTextMeasurer::ResolveFamily(CStringFromUtf8("ＭＳ Ｐゴシック"));
    if (!family.isEmpty())
        font.setFamily(family);
    // Qt needs a pixel size above 0, hence the lower limit for very low rows; a 20-pixel row asks
    // for 16.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(false);
    font.setItalic(false);
    return font;
}

int DrawArrowTypeItem(QPainter& dc, const QFont* font, const QRect& rect, int type, const OwnerDrawFlags& flags)
{
    const QPalette colors = PaletteOf(flags.palette);
    const QFont face = font != nullptr ? *font : ArrowSampleFont(0.8 * rect.height());
    const QtOwnerDrawTextMetrics metrics(face);
    const ArrowItemLayout layout = LayoutArrowTypeItem(metrics, QRectF(rect), type, flags.showNumber);

    dc.save();
    if (flags.fillBackground) {
        // Selection alone brings the highlight here, with or without focus, unlike in StartLayout.
        const OwnerDrawSysColor back = flags.selected ? OwnerDrawHighlight : flags.disabled ? OwnerDrawButtonFace : OwnerDrawWindow;
        dc.fillRect(rect, SysColor(colors, back));
    }
    const QColor ink = SysColor(colors,
        flags.selected ? OwnerDrawHighlightText : flags.disabled ? OwnerDrawGrayText : OwnerDrawWindowText);
    dc.setClipRect(rect);
    if (!layout.text.isEmpty()) {
        dc.setFont(face);
        dc.setPen(ink);
        dc.drawText(layout.textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.text);
    }
    dc.setRenderHint(QPainter::Antialiasing, true);
    // Width 0 is a cosmetic pen, one pixel wide whatever the painter's scaling.
    const QPen pen(ink, 0);
    dc.setPen(pen);
    dc.setBrush(Qt::NoBrush);
    // The shaft comes before the head because the filled heads switch the pen off.
    if (layout.hasShaft)
        dc.drawLine(layout.shaft);
    switch (layout.head) {
    case ArrowHeadTriangle:
        dc.drawPolygon(layout.polygon);
        break;
    case ArrowHeadSquare:
        dc.drawRect(layout.box);
        break;
    case ArrowHeadCircle:
        dc.drawEllipse(layout.box);
        break;
    case ArrowHeadFilledSquare:
    case ArrowHeadFilledTriangle:
    case ArrowHeadFilledCircle:
        dc.setPen(Qt::NoPen);
        dc.setBrush(ink);
        if (layout.head == ArrowHeadFilledSquare)
            dc.drawRect(layout.box);
        else if (layout.head == ArrowHeadFilledCircle)
            dc.drawEllipse(layout.box);
        else
            dc.drawPolygon(layout.polygon);
        break;
    case ArrowHeadIntegral:
        // drawArc counts in sixteenths of a degree: 180 becomes 2880, -90 becomes -1440.
        for (const ArrowSampleArc& arc : layout.arcs)
            dc.drawArc(arc.box, static_cast<int>(std::lround(arc.startAngle * 16)), static_cast<int>(std::lround(arc.spanAngle * 16)));
        break;
    case ArrowHeadOpen:
    case ArrowHeadSlash:
        dc.drawPolyline(layout.polygon);
        break;
    case ArrowHeadNone:
        break;
    }
    dc.restore();
    return 0;
}
