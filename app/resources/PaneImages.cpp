/*
 * Paints the small pictures of the layer and drawing trees in code, with no image files. The Make
 * functions put each list together from shared shapes, drawn through Paint on a transparent
 * square, and the two Load functions at the end hand the results out by id. Each list is painted
 * at its first request and then kept. A picture is known only by its place in its list, so the
 * order of the push_back calls is part of the interface.
 */
#include "PaneImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <functional>

namespace {

constexpr int kImageSize = 16;

// Runs the drawing at once, so callers may capture locals by reference. Coordinates are pixels of
// the 16 by 16 square; with antialiasing, a line of width 1 is sharp when centred on a half, as y
// 3.5 fills just the row from 3 to 4.
QPixmap Paint(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(kImageSize, kImageSize);
    // A new pixmap has undefined content, so it must be cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

void Folder(QPainter& p, bool open)
{
    const QColor edge(0x9A, 0x6B, 0x00);
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(0xE8, 0xB0, 0x30));
    // The back with its tab.
    p.drawPolygon(QPolygonF({{1.5, 3.5}, {6.0, 3.5}, {7.5, 5.0}, {14.5, 5.0}, {14.5, 13.5}, {1.5, 13.5}}));
    p.setBrush(QColor(0xF8, 0xD0, 0x5A));
    // The front goes over the back: slanted for the open folder, a plain rectangle for the closed
    // one.
    if (open)
        p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.0, 13.5}, {1.0, 13.5}}));
    else
        p.drawRect(QRectF(1.5, 6.5, 13.0, 7.0));
}

// A sheet seen from above at a slant: a layer.
void Sheet(QPainter& p, const QColor& fill, const QColor& edge, bool dashed)
{
    QPen pen(edge, 1);
    if (dashed)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({{1.0, 9.0}, {8.0, 4.5}, {15.0, 9.0}, {8.0, 13.5}}));
}

// Keeps to the lower left corner, x 0.5 to 6.5, while the padlock starts at x 9.5, so both can lie
// over the same picture without touching.
QPixmap CurrentOverlay()
{
    return Paint([](QPainter& p) {
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(QColor(0x20, 0xA0, 0x30));
        p.drawEllipse(QRectF(0.5, 9.5, 6.0, 6.0));
        p.setPen(QPen(Qt::white, 1.2));
        p.drawPolyline(QPolygonF({{2.0, 12.5}, {3.3, 13.8}, {5.2, 11.0}}));
    });
}

// A padlock: shown, not editable.
QPixmap DisplayOnlyOverlay()
{
    return Paint([](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, from three o'clock anticlockwise: 180 *
        // 16 is the upper half. It ends at y 10, where the outline of the body drawn next begins.
        p.drawArc(QRectF(10.5, 7.5, 4.0, 5.0), 0, 180 * 16);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(QRectF(9.5, 10.5, 6.0, 5.0));
    });
}

// Indexes: 0 and 1 the closed and open folder, 2 to 4 the sheets in orange, blue and dashed grey,
// 5 the tick, 6 an empty picture, 7 the padlock.
std::vector<QPixmap> MakeLayerTreeImages()
{
    std::vector<QPixmap> images;
    images.push_back(Paint([](QPainter& p) { Folder(p, false); }));
    images.push_back(Paint([](QPainter& p) { Folder(p, true); }));
    images.push_back(Paint([](QPainter& p) { Sheet(p, QColor(0xFF, 0xC8, 0x3C), QColor(0xA0, 0x50, 0x00), false); }));
    images.push_back(Paint([](QPainter& p) { Sheet(p, QColor(0xCF, 0xE3, 0xFF), QColor(0x20, 0x40, 0x90), false); }));
    images.push_back(Paint([](QPainter& p) { Sheet(p, QColor(0xE6, 0xE6, 0xE6), QColor(0x90, 0x90, 0x90), true); }));
    images.push_back(CurrentOverlay());
    // Fully transparent, but it must stay: without it the padlock would move from 7 to 6.
    images.push_back(Paint([](QPainter&) {}));
    images.push_back(DisplayOnlyOverlay());
    return images;
}

// A pale folder filling most of the picture, light enough for features drawn over it.
QPixmap MakeLayerFolderBackdrop()
{
    // Painted on its own pixmap, since Paint is fixed to 16 by 16.
    constexpr double kSize = 64.0;
    QPixmap picture(static_cast<int>(kSize), static_cast<int>(kSize));
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xD8, 0xB8, 0x70), 1.5));
    p.setBrush(QColor(0xF6, 0xE4, 0xB4));
    p.drawPolygon(QPolygonF({{4.0, 10.0}, {24.0, 10.0}, {29.0, 16.0}, {60.0, 16.0}, {60.0, 56.0}, {4.0, 56.0}}));
    p.setBrush(QColor(0xFB, 0xF0, 0xD2));
    p.drawPolygon(QPolygonF({{10.0, 24.0}, {62.0, 24.0}, {57.0, 56.0}, {4.0, 56.0}}));
    return picture;
}

// A portrait sheet with a folded corner: the paper.
void PaperSheet(QPainter& p, const QColor& fill, const QColor& edge, bool dashed)
{
    QPen pen(edge, 1);
    if (dashed)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({{2.5, 1.5}, {10.0, 1.5}, {13.5, 5.0}, {13.5, 14.5}, {2.5, 14.5}}));
    p.drawPolyline(QPolygonF({{10.0, 1.5}, {10.0, 5.0}, {13.5, 5.0}}));
}

// A framed sheet with a small figure on it: a part drawing.
void PartSheet(QPainter& p, const QColor& fill, const QColor& edge, const QColor& figure, bool dashed)
{
    QPen pen(edge, 1);
    if (dashed)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(fill);
    p.drawRect(QRectF(1.5, 2.5, 13.0, 11.0));
    p.setPen(QPen(figure, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4.5, 5.0, 5.0, 5.0));
    p.drawLine(QPointF(3.5, 11.5), QPointF(12.5, 4.5));
}

// The body is filled with the given colour and the dark tip goes over its lower left end.
QPixmap Pencil(const QColor& body)
{
    return Paint([body](QPainter& p) {
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(body);
        p.drawPolygon(QPolygonF({{1.0, 15.0}, {2.0, 11.5}, {9.5, 4.0}, {12.0, 6.5}, {4.5, 14.0}}));
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawPolygon(QPolygonF({{1.0, 15.0}, {1.6, 13.0}, {3.0, 14.4}}));
    });
}

// Indexes: 0 and 1 the folders, 2 to 4 the paper and 5 to 7 the part drawing, each as current,
// shown and hidden, 8 and 9 the yellow and grey pencil, 10 the padlock. The padlock is at 7 in the
// layer list, so an index of one list does not fit the other.
std::vector<QPixmap> MakeDrawingTreeImages()
{
    const QColor currentFill(0xFF, 0xE6, 0x8C);
    const QColor currentEdge(0xA0, 0x50, 0x00);
    const QColor shownEdge(0x20, 0x40, 0x90);
    const QColor hiddenFill(0xE6, 0xE6, 0xE6);
    const QColor hiddenEdge(0x90, 0x90, 0x90);
    std::vector<QPixmap> images;
    images.push_back(Paint([](QPainter& p) { Folder(p, false); }));
    images.push_back(Paint([](QPainter& p) { Folder(p, true); }));
    images.push_back(Paint([&](QPainter& p) { PaperSheet(p, currentFill, currentEdge, false); }));
    images.push_back(Paint([&](QPainter& p) { PaperSheet(p, Qt::white, shownEdge, false); }));
    images.push_back(Paint([&](QPainter& p) { PaperSheet(p, hiddenFill, hiddenEdge, true); }));
    images.push_back(Paint([&](QPainter& p) { PartSheet(p, currentFill, currentEdge, QColor(0xC0, 0x30, 0x00), false); }));
    images.push_back(Paint([&](QPainter& p) { PartSheet(p, QColor(0xE8, 0xF0, 0xFF), shownEdge, shownEdge, false); }));
    images.push_back(Paint([&](QPainter& p) { PartSheet(p, hiddenFill, hiddenEdge, hiddenEdge, true); }));
    images.push_back(Pencil(QColor(0xF0, 0xC0, 0x20)));
    images.push_back(Pencil(QColor(0xB0, 0xB0, 0xB0)));
    images.push_back(DisplayOnlyOverlay());
    return images;
}

} // namespace

QPixmap LoadPaneBitmap(int id)
{
    if (id == IDB_LAYER_FOLDER) {
        // A pixmap needs the GUI application, so it is made inside the function at first use and
        // not as a global. An unknown id gives a null pixmap.
        static const QPixmap folder = MakeLayerFolderBackdrop();
        return folder;
    }
    return QPixmap();
}

// The reference stays good between calls, as each list is a static that is never changed. An
// unknown id gives an empty list, so check the size before taking an index.
const std::vector<QPixmap>& LoadPaneImageList(int id)
{
    static const std::vector<QPixmap> none;
    if (id == IDB_LAYER_TREE) {
        static const std::vector<QPixmap> layerTree = MakeLayerTreeImages();
        return layerTree;
    }
    if (id == IDB_DRAWING_TREE) {
        static const std::vector<QPixmap> drawingTree = MakeDrawingTreeImages();
        return drawingTree;
    }
    return none;
}
