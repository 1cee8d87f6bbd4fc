// The program's own small bitmaps, drawn in code.
#pragma once

#include <QPixmap>

class QIcon;

/// The bitmap resources of the program's controls: strips of 16-pixel cells on a transparent
/// ground.
enum ProgramBitmapID : int {
    IDB_PROGRAM_HELP = 404,      // one cell: the question mark of the dialogs' help buttons
    IDB_PROGRAM_FONT = 405,      // one cell: the font mark of the font combo box's rows
    IDB_FEATURE_SETTING_TREE = 407, // eight cells: the sub-page mark, then the general, point,
                                    // text, lead, balloon, dimension and hatch settings
    IDB_PROGRAM_LINE_CAP = 408,  // four cells: flat, square, round and triangular line ends
    IDB_PROGRAM_LINE_JOIN = 409, // three cells: mitred, bevelled and rounded corners
};

/// Width and height of one cell of a bitmap strip.
constexpr int kProgramBitmapCell = 16;

/// The whole strip of a program bitmap; a null pixmap for an unknown id.
QPixmap LoadProgramBitmap(int id);
/// One cell of the strip; a null pixmap for an unknown id or a cell outside the strip.
QPixmap LoadProgramBitmapCell(int id, int cell);
/// The icon of the dialogs' help buttons: the first cell of IDB_PROGRAM_HELP.
QIcon HelpButtonIcon();
