// The program's own cursors.
#pragma once

#include "types.h"

/// The cursor resources of the program.
enum ProgramCursorID : int {
    IDC_PROGRAM_PAN = 432,  // a middle-button or realtime pan
    IDC_PROGRAM_ZOOM = 433, // a realtime zoom
};

/// The shared handle of a program cursor, never freed; null for an unknown id.
HICON LoadProgramCursor(int id);
