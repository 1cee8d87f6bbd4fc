// The small pictures of the grid control's cells and headers.
#pragma once

class QImage;

/// The bitmap resources of the grid control; each holds 13 by 13 images side by side.
enum GridBitmapID : int {
    IDB_GRID_CHECKBOX = 410, // 0 a ticked box, 1 an empty box
    IDB_GRID_RADIO = 411,    // 0 a filled circle, 1 an empty circle
    IDB_GRID_SORTMARK = 412, // 0 black up, 1 black down, 2 grey up, 3 grey down
};

/// The width and height of every grid image.
constexpr int kGridBitmapSize = 13;

/// Image `index` of a grid bitmap, with transparency; a null image for an unknown id or index.
const QImage& GridBitmapImage(int id, int index);
