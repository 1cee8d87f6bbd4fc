// The pictures of the panes' trees, drawn by the program itself.
#pragma once

#include "types.h"

#include <vector>

class QPixmap;

/// The bitmap resources of the panes.
enum PaneImageListID : int {
    /// The layer tree, 16 × 16 each: 0 a closed group, 1 an open group, 2 the current layer,
    /// 3 a shown layer, 4 any other layer, 5 the current-layer overlay, 6 unused (kept for the
    /// numbering), 7 the display-only overlay.
    IDB_LAYER_TREE = 401,
    /// The drawing tree, 16 × 16 each: 0 a closed folder, 1 an open folder, 2 the current
    /// paper, 3 the paper, 4 the hidden paper, 5 the current part drawing, 6 a part drawing, 7 a
    /// hidden part drawing, 8 the pencil (the current-drawing overlay), 9 a grey pencil, 10 the
    /// padlock (the display-only overlay).
    IDB_DRAWING_TREE = 402,
};

/// Single bitmaps of the panes.
enum PaneBitmapID : int {
    /// The backdrop of a group's thumbnail in the layer list: a large pale folder, 64 × 64,
    /// drawn stretched behind the group's features.
    IDB_LAYER_FOLDER = 406,
};

/// The images of a bitmap resource, made once and shared; empty for an unknown id. Needs the
/// GUI application.
const std::vector<QPixmap>& LoadPaneImageList(int id);
/// A single bitmap, made once and shared; a null pixmap for an unknown id. Needs the GUI
/// application.
QPixmap LoadPaneBitmap(int id);
