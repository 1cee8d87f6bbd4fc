/*
 * Paints the small control bitmaps at run time with QPainter, so no image files are loaded. A
 * strip is one QImage, 16 pixels high, with its cells side by side; a drawing function starts from
 * a transparent BlankStrip and offsets its shapes by whole cells. LoadProgramBitmap picks the
 * drawing function by id, and LoadProgramBitmapCell cuts one cell out of the finished strip.
 * CellCount repeats the strip lengths for the range check, so a strip that gains or loses a cell
 * has to be changed in both places.
 */
#include "ProgramBitmaps.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

constexpr int kCell = kProgramBitmapCell;

// The shared palette: kInk for thin dark details, kStroke for the main blue shapes, kGuide for the
// red ticks of the line caps.
const QColor kInk(0x30, 0x30, 0x30);
const QColor kStroke(0x4A, 0x6E, 0xA8);
const QColor kGuide(0xC0, 0x30, 0x30);

QImage BlankStrip(int cells)
{
    // Eight cells, for example, give an image of 128 × 16 pixels.
    QImage image(cells * kCell, kCell, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill the ground round the marks
    // would be random pixels.
    image.fill(Qt::transparent);
    return image;
}

// A capital A with a small a beside it.
QImage DrawFontMark()
{
    QImage image = BlankStrip(1);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kStroke, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawPolyline(QPolygonF({QPointF(1.5, 14.5), QPointF(5.5, 2.0), QPointF(9.5, 14.5)}));
    // At y = 10 the legs' centre lines lie at about x = 2.9 and 8.1, so the flat ends of the bar
    // disappear inside the 2-pixel strokes.
    painter.drawLine(QPointF(3.3, 10.0), QPointF(7.7, 10.0));
    pen.setColor(kInk);
    pen.setWidthF(1.5);
    // The painter keeps its own copy of the pen, so the new colour and width count only once the
    // pen is set again.
    painter.setPen(pen);
    painter.drawEllipse(QPointF(12.0, 12.0), 2.2, 2.2);
    painter.drawLine(QPointF(14.5, 9.0), QPointF(14.5, 14.8));
    return image;
}

// A thick stroke from the left ending at x = 8 of each cell, the end point marked by ticks above
// and below it; the end shapes in cap order: flat, square, round, triangle.
QImage DrawLineCaps()
{
    QImage image = BlankStrip(4);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double kHalf = 4.0;
    constexpr double kEnd = 8.0;
    constexpr double kMid = 8.0;
    // Each turn traces the upper edge to the end point, adds the cap's outline, and comes back
    // along the lower edge. The bar covers y = 4 to 12, and its cap may reach x = 12 of the
    // 16-pixel cell.
    for (int cap = 0; cap < 4; ++cap) {
        const double x0 = cap * kCell;
        QPainterPath path;
        path.moveTo(x0 + 1.0, kMid - kHalf);
        path.lineTo(x0 + kEnd, kMid - kHalf);
        switch (cap) {
        case 1: // square: half a width beyond the end
            path.lineTo(x0 + kEnd + kHalf, kMid - kHalf);
            path.lineTo(x0 + kEnd + kHalf, kMid + kHalf);
            break;
        case 2: // round
            // Qt measures angles counter-clockwise from three o'clock, so the arc starts at the
            // top (8, 4), sweeps clockwise through (12, 8) and ends at the bottom (8, 12). A
            // positive sweep would cut a hollow into the bar instead.
            path.arcTo(QRectF(x0 + kEnd - kHalf, kMid - kHalf, 2 * kHalf, 2 * kHalf), 90.0, -180.0);
            break;
        case 3: // triangle
            path.lineTo(x0 + kEnd + kHalf, kMid);
            break;
        default:
            break;
        }
        // For the flat cap this line is itself the end of the bar; after the round cap the path is
        // already at this point.
        path.lineTo(x0 + kEnd, kMid + kHalf);
        path.lineTo(x0 + 1.0, kMid + kHalf);
        path.closeSubpath();
        painter.fillPath(path, kStroke);
        painter.setPen(QPen(kGuide, 1.0));
        // The ticks stop at y = 3 and resume at y = 13, which keeps them clear of the bar between
        // 4 and 12.
        painter.drawLine(QPointF(x0 + kEnd, 0.0), QPointF(x0 + kEnd, kMid - kHalf - 1.0));
        painter.drawLine(QPointF(x0 + kEnd, kMid + kHalf + 1.0), QPointF(x0 + kEnd, 16.0));
    }
    return image;
}

// A white question mark on a blue disc.
QImage DrawHelpMark()
{
    QImage image = BlankStrip(1);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kStroke);
    painter.drawEllipse(QRectF(0.5, 0.5, 15.0, 15.0));
    QPen pen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // The hook is an open path, and a brush left set would fill the area it encloses.
    painter.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(5.2, 6.0);
    hook.cubicTo(5.2, 2.8, 10.8, 2.8, 10.8, 6.0);
    hook.cubicTo(10.8, 8.0, 8.0, 8.2, 8.0, 10.2);
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The hook's round end reaches y = 11.2 and the dot begins at 11.7, so the two stay apart.
    painter.drawEllipse(QPointF(8.0, 12.9), 1.2, 1.2);
    return image;
}

// A thick corner, up from the bottom and then to the right, in join order: mitre, bevel,
// round.
QImage DrawLineJoins()
{
    QImage image = BlankStrip(3);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
    for (int join = 0; join < 3; ++join) {
        const double x0 = join * kCell;
        // The flat cap matters here: the line runs to the cell's right edge, and a square or round
        // cap would spill 4 pixels into the next cell. With a width of 8 the corner at (6, 6) has
        // its outer point at (2, 2), where the three joins differ.
        painter.setPen(QPen(kStroke, 8.0, Qt::SolidLine, Qt::FlatCap, joins[join]));
        painter.drawPolyline(
            QPolygonF({QPointF(x0 + 6.0, 16.0), QPointF(x0 + 6.0, 6.0), QPointF(x0 + 16.0, 6.0)}));
    }
    return image;
}

// The pages of the feature setting tree, one mark per setting kind.
QImage DrawFeatureSettingMarks()
{
    // The marks are drawn in cell coordinates from 0 to 16. The translations add up, one before
    // each mark after the first, so mark 7 has its origin at x = 112; a mark put in or taken out
    // shifts those after it.
    QImage image = BlankStrip(8);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen stroke(kStroke, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen ink(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Fills a triangle with its point at tip and its sides 4 long, turned 25 degrees to either
    // side of the direction to towards; that makes it about 3.6 long and 3.4 wide. It takes its
    // colour from the current pen, so the pen has to be set first, and it leaves the brush empty
    // so that later shapes stay outlines.
    auto arrowHead = [&painter](QPointF tip, QPointF towards) {
        const QLineF back(tip, towards);
        QLineF side1 = back;
        side1.setLength(4.0);
        side1.setAngle(back.angle() + 25.0);
        QLineF side2 = back;
        side2.setLength(4.0);
        side2.setAngle(back.angle() - 25.0);
        painter.setBrush(painter.pen().color());
        painter.drawPolygon(QPolygonF({tip, side1.p2(), side2.p2()}));
        painter.setBrush(Qt::NoBrush);
    };
    // 0: the sub-page mark, a small square.
    painter.fillRect(QRectF(5.5, 5.5, 5.0, 5.0), kStroke);
    // 1: general, a line across a circle.
    painter.translate(kCell, 0);
    painter.setPen(stroke);
    painter.drawEllipse(QPointF(9.0, 7.0), 5.0, 5.0);
    painter.setPen(ink);
    painter.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 1.5));
    // 2: point marker, a cross on a dot.
    painter.translate(kCell, 0);
    painter.setPen(ink);
    painter.drawLine(QPointF(2.5, 8.0), QPointF(13.5, 8.0));
    painter.drawLine(QPointF(8.0, 2.5), QPointF(8.0, 13.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kStroke);
    painter.drawEllipse(QPointF(8.0, 8.0), 2.5, 2.5);
    // Without this reset the balloon's circle and the hatch's frame could come out filled.
    painter.setBrush(Qt::NoBrush);
    // 3: text, a capital A.
    painter.translate(kCell, 0);
    painter.setPen(QPen(kStroke, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(QPolygonF({QPointF(2.5, 14.5), QPointF(8.0, 1.5), QPointF(13.5, 14.5)}));
    painter.drawLine(QPointF(4.8, 10.0), QPointF(11.2, 10.0));
    // 4: lead, an arrow up a bent line.
    painter.translate(kCell, 0);
    painter.setPen(ink);
    // The line ends at (3, 4), about 1.8 short of the arrow's tip at (2, 2.5), so the head covers
    // its round end.
    painter.drawPolyline(QPolygonF({QPointF(14.5, 13.5), QPointF(9.0, 13.5), QPointF(3.0, 4.0)}));
    painter.setPen(QPen(kStroke, 1.0));
    arrowHead(QPointF(2.0, 2.5), QPointF(9.0, 13.5));
    // 5: balloon, a circle on a short lead.
    painter.translate(kCell, 0);
    painter.setPen(stroke);
    painter.drawEllipse(QPointF(9.5, 6.5), 5.0, 5.0);
    painter.setPen(ink);
    painter.drawLine(QPointF(6.0, 10.0), QPointF(1.5, 14.5));
    // 6: dimension, a dimension line between two extension lines.
    painter.translate(kCell, 0);
    painter.setPen(ink);
    painter.drawLine(QPointF(2.0, 2.0), QPointF(2.0, 14.0));
    painter.drawLine(QPointF(14.0, 2.0), QPointF(14.0, 14.0));
    painter.setPen(QPen(kStroke, 1.0));
    painter.drawLine(QPointF(3.0, 9.0), QPointF(13.0, 9.0));
    arrowHead(QPointF(2.5, 9.0), QPointF(13.0, 9.0));
    arrowHead(QPointF(13.5, 9.0), QPointF(3.0, 9.0));
    // 7: hatch, a square filled with slanted lines.
    painter.translate(kCell, 0);
    painter.setPen(QPen(kStroke, 1.0));
    // The clip must not outlast the hatching. The translation was made before the save, so
    // restoring keeps it.
    painter.save();
    painter.setClipRect(QRectF(2.0, 2.0, 12.0, 12.0));
    // The lines rise at 45 degrees, 4 apart, with x from -10 to 14. The first and last only touch
    // the corners (2, 2) and (14, 14); the clip trims what runs past the square.
    for (double x = -10.0; x < 16.0; x += 4.0)
        painter.drawLine(QPointF(x, 14.0), QPointF(x + 12.0, 2.0));
    painter.restore();
    // The frame comes after the restore because the clip would cut off the outer half of its pen.
    painter.setPen(ink);
    painter.drawRect(QRectF(2.0, 2.0, 12.0, 12.0));
    return image;
}

// The number of cells of a strip, which must agree with the count its drawing function gives to
// BlankStrip. The 0 for an unknown id makes any cell index out of range.
int CellCount(int id)
{
    switch (id) {
    case IDB_PROGRAM_HELP:
    case IDB_PROGRAM_FONT:
        return 1;
    case IDB_FEATURE_SETTING_TREE:
        return 8;
    case IDB_PROGRAM_LINE_CAP:
        return 4;
    case IDB_PROGRAM_LINE_JOIN:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// Nothing is cached: each call paints the strip afresh, so a caller that needs it often should
// keep the result. As with any QPixmap, the GUI application must exist first.
QPixmap LoadProgramBitmap(int id)
{
    switch (id) {
    case IDB_PROGRAM_HELP:
        return QPixmap::fromImage(DrawHelpMark());
    case IDB_PROGRAM_FONT:
        return QPixmap::fromImage(DrawFontMark());
    case IDB_FEATURE_SETTING_TREE:
        return QPixmap::fromImage(DrawFeatureSettingMarks());
    case IDB_PROGRAM_LINE_CAP:
        return QPixmap::fromImage(DrawLineCaps());
    case IDB_PROGRAM_LINE_JOIN:
        return QPixmap::fromImage(DrawLineJoins());
    default:
        return QPixmap();
    }
}

QPixmap LoadProgramBitmapCell(int id, int cell)
{
    if (cell < 0 || cell >= CellCount(id))
        return QPixmap();
    // Cell 2 of the line caps, for example, is the square starting at x = 32. The whole strip is
    // painted to obtain it.
    return LoadProgramBitmap(id).copy(cell * kCell, 0, kCell, kCell);
}

QIcon HelpButtonIcon()
{
    return QIcon(LoadProgramBitmapCell(IDB_PROGRAM_HELP, 0));
}
