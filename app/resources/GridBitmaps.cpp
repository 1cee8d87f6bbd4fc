/*
 * Cuts the grid control's three picture strips into square images on the first call and hands out
 * references to them from then on.
 */
#include "GridBitmaps.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace {

// The images of one bitmap, cut once from its picture.
std::vector<QImage> CutImages(const QString& path)
{
    const QImage strip = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<QImage> images;
    // Only whole images count: a strip 30 wide gives two, at x 0 and 13. A picture that fails to
    // load has width 0 and gives none.
    for (int x = 0; x + kGridBitmapSize <= strip.width(); x += kGridBitmapSize)
        images.push_back(strip.copy(x, 0, kGridBitmapSize, kGridBitmapSize));
    return images;
}

} // namespace

const QImage& GridBitmapImage(int id, int index)
{
    static const std::array<std::vector<QImage>, 3> bitmaps = {
        CutImages(QStringLiteral(":/kv2/GridCheckBox.png")),
        CutImages(QStringLiteral(":/kv2/GridRadioButton.png")),
        CutImages(QStringLiteral(":/kv2/GridSortMark.png")),
    };
    static const QImage none;
    // The ids follow the order of the array, 412 giving slot 2.
    const int slot = id - IDB_GRID_CHECKBOX;
    if (slot < 0 || slot >= static_cast<int>(bitmaps.size()) || index < 0 ||
        index >= static_cast<int>(bitmaps[static_cast<size_t>(slot)].size()))
        return none;
    return bitmaps[static_cast<size_t>(slot)][static_cast<size_t>(index)];
}
