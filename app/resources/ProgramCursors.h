// The program's own cursors.
#pragma once

#include "types.h"

/// The cursor resources of the program.
enum ProgramCursorID : int {
    IDC_PROGRAM_NODROP = 430,  // a tree drag over no place to drop: a circle with a slash
    IDC_PROGRAM_DROP = 431,    // a tree drag over a place to drop: an arrow with a dotted box
    IDC_PROGRAM_PAN = 432,     // a middle-button or realtime pan
    IDC_PROGRAM_ZOOM = 433,    // a realtime zoom
    IDC_PROGRAM_GRIDROW = 434, // the grid's row header: the arrow mirrored, pointing up and right
};

/// The shared handle of a program cursor, never freed; null for an unknown id.
HICON LoadProgramCursor(int id);
