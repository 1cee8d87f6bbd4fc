// The button images of the program's commands, drawn by the program itself.
#pragma once

#include "types.h"

class QIcon;

/// The 16 × 16 image of the command on toolbar buttons and menus; a null icon for an id
/// without one. Needs the GUI application.
QIcon LoadCommandImage(UINT commandId);
