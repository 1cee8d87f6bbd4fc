#include "CommandImages.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>

#include <map>

namespace {

// Each image is a short drawing on a 16 × 16 cell, as steps of a letter and numbers:
//   L x1 y1 x2 y2               a line
//   P x1 y1 x2 y2 … ;           a polyline
//   C cx cy r                   a circle
//   A cx cy r from span         an arc (degrees, anticlockwise from the right)
//   E cx cy rx ry               an ellipse
//   F cx cy rx ry from span     an elliptic arc
//   R x y w h                   a rectangle
//   H x y w h                   a hatched rectangle
//   D x y                       a dot
//   Q x1 y1 cx cy x2 y2         a quadratic curve
//   T text                      a letter in the cell
//   K                           the accent colour for the steps that follow
struct CommandImage {
    UINT id;
    const char* drawing;
};

const CommandImage kImages[] = {
    // File, selection, grid and snap.
    {57600, "P 3 1 10 1 13 4 13 15 3 15 3 1 ; P 10 1 10 4 13 4 ;"},
    {33203, "P 3 1 10 1 13 4 13 15 3 15 3 1 ; K R 5 7 6 5"},
    {34126, "P 3 2 3 13 6 10 9 15 11 14 8 9 12 9 3 2 ;"},
    {34127, "R 2 3 12 10 K D 2 3 D 14 13"},
    {34128, "P 2 12 5 2 14 5 11 14 2 12 ;"},
    {34129, "L 1 14 15 2 K L 4 3 9 12"},
    {34130, "P 1 14 6 4 10 11 15 2 ; K L 3 2 3 14"},
    {34131, "P 1 2 15 2 10 8 10 14 6 12 6 8 1 2 ;"},
    {34132, "P 1 2 11 2 7 7 7 12 4 10 4 7 1 2 ; K C 12 12 3"},
    {34639, "D 2 2 D 6 2 D 10 2 D 14 2 D 2 6 D 6 6 D 10 6 D 14 6 D 2 10 D 6 10 D 10 10 D 14 10 D 2 14 D 6 14 D 10 14 D 14 14"},
    {34638, "D 2 2 D 6 2 D 10 2 D 2 6 D 6 6 D 2 10 K C 11 11 4"},
    {34649, "L 8 1 8 15 L 1 8 15 8 K R 5 5 6 6"},
    {34650, "L 4 8 12 8 L 8 4 8 12 K R 5 5 6 6"},
    {34651, "L 2 2 14 14 L 2 14 14 2 K R 5 5 6 6"},
    {34652, "L 2 14 11 5 K R 8 2 6 6"},
    {34653, "C 8 8 6 K R 6 6 4 4"},
    {34654, "L 1 12 15 12 K P 8 6 11 11 5 11 8 6 ;"},
    {34655, "C 7 8 6 K R 11 6 4 4"},
    {34656, "L 1 13 15 3 K P 5 5 11 5 5 11 11 11 5 5 ;"},
    {34657, "C 8 10 5 L 1 5 15 5 K C 8 5 2"},
    {34658, "L 1 13 15 13 L 8 3 8 13 K P 8 9 12 9 12 13 ;"},
    {34659, "L 1 8 15 8 K R 3 6 4 4 R 9 6 4 4"},
    {34660, "K R 2 2 5 5 R 9 2 5 5 R 2 9 5 5 R 9 9 5 5"},
    {34661, "R 2 2 5 5 R 9 2 5 5 R 2 9 5 5 R 9 9 5 5 K L 1 15 15 1"},
    {34662, "L 2 14 14 14 L 2 14 12 4 K A 2 14 7 0 45"},
    {34663, "L 2 14 14 14 L 2 14 12 4 K A 2 14 7 0 45 D 12 4"},
    // Point markers.
    {33402, "L 4 8 12 8 L 8 4 8 12 K D 8 8"},
    {33403, "D 3 13 K L 3 13 12 4 L 12 4 8 4 L 12 4 12 8"},
    {33404, "L 2 2 14 14 L 2 14 14 2 K C 8 8 2"},
    {33405, "L 1 8 15 8 K L 5 5 5 11 L 10 5 10 11"},
    // Lines.
    {33412, "L 2 13 13 2 K D 2 13 D 13 2"},
    {33414, "L 1 8 15 8 K D 1 8 D 15 8"},
    {33413, "L 8 1 8 15 K D 8 1 D 8 15"},
    {33415, "P 3 2 3 13 14 13 ; K D 3 13"},
    {33416, "L 1 11 11 1 K L 5 15 15 5"},
    {33420, "L 2 13 14 13 L 2 13 12 3 K A 2 13 7 0 45"},
    {33417, "L 1 13 15 13 L 8 2 8 13 K R 8 10 3 3"},
    {33418, "C 10 10 5 K L 1 5 15 5"},
    {33419, "C 4 10 3 C 12 10 3 K L 0 7 16 7"},
    {33435, "L 1 4 15 4 L 1 8 15 8 L 1 12 15 12"},
    {33522, "L 0 14 16 2 K D 8 8"},
    {33523, "L 4 12 16 3 K D 4 12"},
    {33432, "P 1 13 5 3 10 12 15 2 ;"},
    // Polygons and curves.
    {33433, "R 2 3 12 10"},
    {33434, "P 8 1 14 5 14 11 8 15 2 11 2 5 8 1 ;"},
    {33502, "Q 2 13 8 -4 14 13 K P 2 13 8 2 14 13 ;"},
    {33503, "Q 2 13 8 -4 14 13 K D 2 13 D 8 4 D 14 13"},
    // Circles and arcs.
    {33442, "C 8 8 6 K D 8 8"},
    {33443, "C 8 8 6 K L 2 8 14 8"},
    {33444, "C 8 8 6 K D 2 8 D 12 4 D 12 12"},
    {33445, "C 8 6 5 K L 1 11 15 11"},
    {33446, "C 8 8 4 K L 1 12 15 12 L 1 4 15 4"},
    {33447, "C 8 9 4 K L 1 13 15 13 L 3 1 3 15 L 13 1 13 15"},
    {33482, "E 8 8 7 4"},
    {33462, "A 8 10 6 0 180 K D 8 10"},
    {33463, "A 8 10 6 0 180 K D 2 10 D 14 10"},
    {33464, "A 8 10 6 0 180 K D 2 10 D 8 4 D 14 10"},
    {33465, "A 8 8 5 0 180 K L 1 13 15 13"},
    {33466, "A 8 8 4 0 180 K L 1 13 15 13 L 1 3 15 3"},
    {33467, "A 8 10 4 0 180 K L 1 14 15 14 L 3 1 3 15 L 13 1 13 15"},
    {33492, "F 8 11 7 4 0 180 K D 8 11"},
    // Text, leads, balloons.
    {33513, "T A K L 1 14 15 14"},
    {33512, "T A"},
    {33532, "P 2 14 8 4 15 4 ; K D 2 14"},
    {33542, "C 10 6 5 L 1 15 6 10"},
    // Dimensions.
    {33552, "L 2 4 2 14 L 14 4 14 14 K L 2 8 14 8"},
    {33553, "L 2 4 2 14 L 14 4 14 14 K L 2 6 14 6"},
    {33554, "L 2 2 14 2 L 2 14 14 14 K L 6 2 6 14"},
    {33555, "L 2 10 10 2 L 6 14 14 6 K L 4 12 12 4"},
    {33556, "A 4 12 10 0 90 K L 4 12 11 5"},
    {33557, "C 8 8 6 K L 3 13 13 3"},
    {33558, "L 2 14 14 14 L 2 14 12 4 K A 2 14 9 0 45"},
    {33559, "A 8 12 6 0 180 K A 8 12 9 0 180"},
    // Hatches.
    {33572, "H 2 2 12 12"},
    {33573, "H 2 2 12 12 R 5 5 6 6"},
    // Moving and copying.
    {33723, "R 1 9 6 6 K R 9 1 6 6 L 4 9 9 4"},
    {33727, "R 1 9 6 6 K A 8 8 6 0 120"},
    {33728, "R 1 11 4 4 K R 7 3 8 8"},
    {33729, "R 1 11 4 4 K P 8 2 15 5 12 12 5 9 8 2 ;"},
    {33730, "R 1 9 6 6 K L 9 1 15 7 L 15 1 9 7"},
    {33731, "P 1 3 6 8 1 13 1 3 ; K P 15 3 10 8 15 13 15 3 ; L 8 1 8 15"},
    {33724, "R 1 1 9 9 K R 6 6 9 9"},
    {33732, "R 1 9 6 6 R 9 1 6 6 K A 8 8 6 0 90"},
    {33733, "R 1 11 4 4 R 7 3 8 8"},
    {33734, "R 1 11 4 4 P 8 2 15 5 12 12 5 9 8 2 ;"},
    {33735, "R 1 9 6 6 R 9 1 6 6 K L 1 1 5 5"},
    {33736, "P 1 3 6 8 1 13 1 3 ; P 15 3 10 8 15 13 15 3 ; K L 8 1 8 15"},
    {33737, "R 1 1 5 5 R 10 1 5 5 R 1 10 5 5 R 10 10 5 5"},
    {33738, "C 8 8 6 K D 8 2 D 14 8 D 8 14 D 2 8"},
    // Trimming and the feature settings.
    {33753, "L 1 8 15 8 L 8 1 8 15 K L 10 6 14 10 L 14 6 10 10"},
    {33754, "R 3 3 10 10 K L 1 8 15 8"},
    {33823, "P 2 14 4 10 12 2 14 4 6 12 2 14 ;"},
    {33824, "P 2 14 4 10 12 2 14 4 6 12 2 14 ; K L 1 2 7 2"},
    {33825, "P 2 14 4 10 12 2 14 4 6 12 2 14 ; K D 3 3"},
    {33826, "P 2 14 4 10 12 2 14 4 6 12 2 14 ; K T a"},
    {33827, "P 2 14 4 10 12 2 14 4 6 12 2 14 ; K L 1 1 6 6"},
    {33828, "P 2 14 4 10 12 2 14 4 6 12 2 14 ; K C 4 4 3"},
    {33829, "P 2 14 4 10 12 2 14 4 6 12 2 14 ; K L 1 3 8 3"},
    {33830, "P 2 14 4 10 12 2 14 4 6 12 2 14 ; K H 1 1 5 5"},
};

// A group button's own image is its default command's.
const std::pair<UINT, UINT> kGroupImages[] = {
    {33936, 33402},
    {33924, 33412},
    {33925, 33433},
    {33926, 33502},
    {33927, 33442},
    {33928, 33462},
    {33929, 33513},
    {33930, 33552},
    {33931, 33572},
    {33932, 33723},
    {33933, 33724},
    {33934, 33753},
    {33935, 33823},
};

UINT ImageOwner(UINT id)
{
    for (const auto& [group, command] : kGroupImages) {
        if (group == id)
            return command;
    }
    return id;
}

const char* FindDrawing(UINT id)
{
    for (const CommandImage& image : kImages) {
        if (image.id == id)
            return image.drawing;
    }
    return nullptr;
}

void Draw(QPainter& painter, const char* drawing)
{
    const QStringList words = QString::fromLatin1(drawing).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype at = 0;
    auto number = [&]() -> double { return at < words.size() ? words[at++].toDouble() : 0.0; };
    const QPen ink(QColor(32, 32, 32), 1.2);
    const QPen accent(QColor(0, 96, 200), 1.2);
    painter.setPen(ink);
    painter.setBrush(Qt::NoBrush);
    while (at < words.size()) {
        const QString step = words[at++];
        if (step == QLatin1String("K")) {
            painter.setPen(accent);
        } else if (step == QLatin1String("L")) {
            const double x1 = number(), y1 = number(), x2 = number(), y2 = number();
            painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        } else if (step == QLatin1String("P")) {
            QPolygonF points;
            while (at + 1 < words.size() && words[at] != QLatin1String(";")) {
                const double x = number(), y = number();
                points << QPointF(x, y);
            }
            ++at; // ";"
            painter.drawPolyline(points);
        } else if (step == QLatin1String("C")) {
            const double x = number(), y = number(), r = number();
            painter.drawEllipse(QPointF(x, y), r, r);
        } else if (step == QLatin1String("E")) {
            const double x = number(), y = number(), rx = number(), ry = number();
            painter.drawEllipse(QPointF(x, y), rx, ry);
        } else if (step == QLatin1String("F")) {
            const double x = number(), y = number(), rx = number(), ry = number(), from = number(), span = number();
            painter.drawArc(QRectF(x - rx, y - ry, 2 * rx, 2 * ry), static_cast<int>(from * 16), static_cast<int>(span * 16));
        } else if (step == QLatin1String("A")) {
            const double x = number(), y = number(), r = number(), from = number(), span = number();
            painter.drawArc(QRectF(x - r, y - r, 2 * r, 2 * r), static_cast<int>(from * 16), static_cast<int>(span * 16));
        } else if (step == QLatin1String("R")) {
            const double x = number(), y = number(), w = number(), h = number();
            painter.drawRect(QRectF(x, y, w, h));
        } else if (step == QLatin1String("H")) {
            const double x = number(), y = number(), w = number(), h = number();
            const QRectF box(x, y, w, h);
            painter.drawRect(box);
            painter.save();
            painter.setClipRect(box);
            for (double d = -h; d < w; d += 3.0)
                painter.drawLine(QPointF(x + d, y + h), QPointF(x + d + h, y));
            painter.restore();
        } else if (step == QLatin1String("D")) {
            const double x = number(), y = number();
            painter.save();
            painter.setBrush(painter.pen().color());
            painter.drawEllipse(QPointF(x, y), 1.3, 1.3);
            painter.restore();
        } else if (step == QLatin1String("Q")) {
            const double x1 = number(), y1 = number(), cx = number(), cy = number(), x2 = number(), y2 = number();
            QPainterPath path(QPointF(x1, y1));
            path.quadTo(QPointF(cx, cy), QPointF(x2, y2));
            painter.drawPath(path);
        } else if (step == QLatin1String("T")) {
            const QString text = at < words.size() ? words[at++] : QString();
            QFont font = painter.font();
            font.setPixelSize(12);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(QRectF(0, 0, 16, 14), Qt::AlignCenter, text);
        }
    }
}

} // namespace

QIcon LoadCommandImage(UINT commandId)
{
    static std::map<UINT, QIcon> made;
    commandId = ImageOwner(commandId);
    const auto it = made.find(commandId);
    if (it != made.end())
        return it->second;
    QIcon icon;
    if (const char* drawing = FindDrawing(commandId)) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        Draw(painter, drawing);
        painter.end();
        icon = QIcon(pixmap);
    }
    made.emplace(commandId, icon);
    return icon;
}
