#include "ProgramBitmaps.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

constexpr int kCell = kProgramBitmapCell;

const QColor kInk(0x30, 0x30, 0x30);
const QColor kStroke(0x4A, 0x6E, 0xA8);
const QColor kGuide(0xC0, 0x30, 0x30);

QImage BlankStrip(int cells)
{
    QImage image(cells * kCell, kCell, QImage::Format_ARGB32_Premultiplied);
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
    painter.drawLine(QPointF(3.3, 10.0), QPointF(7.7, 10.0));
    pen.setColor(kInk);
    pen.setWidthF(1.5);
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
            path.arcTo(QRectF(x0 + kEnd - kHalf, kMid - kHalf, 2 * kHalf, 2 * kHalf), 90.0, -180.0);
            break;
        case 3: // triangle
            path.lineTo(x0 + kEnd + kHalf, kMid);
            break;
        default:
            break;
        }
        path.lineTo(x0 + kEnd, kMid + kHalf);
        path.lineTo(x0 + 1.0, kMid + kHalf);
        path.closeSubpath();
        painter.fillPath(path, kStroke);
        painter.setPen(QPen(kGuide, 1.0));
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
    painter.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(5.2, 6.0);
    hook.cubicTo(5.2, 2.8, 10.8, 2.8, 10.8, 6.0);
    hook.cubicTo(10.8, 8.0, 8.0, 8.2, 8.0, 10.2);
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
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
        painter.setPen(QPen(kStroke, 8.0, Qt::SolidLine, Qt::FlatCap, joins[join]));
        painter.drawPolyline(
            QPolygonF({QPointF(x0 + 6.0, 16.0), QPointF(x0 + 6.0, 6.0), QPointF(x0 + 16.0, 6.0)}));
    }
    return image;
}

int CellCount(int id)
{
    switch (id) {
    case IDB_PROGRAM_HELP:
    case IDB_PROGRAM_FONT:
        return 1;
    case IDB_PROGRAM_LINE_CAP:
        return 4;
    case IDB_PROGRAM_LINE_JOIN:
        return 3;
    default:
        return 0;
    }
}

} // namespace

QPixmap LoadProgramBitmap(int id)
{
    switch (id) {
    case IDB_PROGRAM_HELP:
        return QPixmap::fromImage(DrawHelpMark());
    case IDB_PROGRAM_FONT:
        return QPixmap::fromImage(DrawFontMark());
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
    return LoadProgramBitmap(id).copy(cell * kCell, 0, kCell, kCell);
}
