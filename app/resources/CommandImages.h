// The button images of the program's commands: SVG pictures compiled in under
// ":/kv2/commands/", one per command (a group button and a few look-alike commands share one).
#pragma once

#include "types.h"

class QIcon;
class QString;

/// The image of the command on toolbar buttons, in menus and in the customise dialog, sharp at
/// every size; the standard actions take the desktop theme's icon when it has one. A null icon
/// for an id without one. Needs the GUI application.
QIcon LoadCommandImage(UINT commandId);
/// The resource path of the command's own picture; empty for an id without one.
QString CommandImagePath(UINT commandId);
/// The program's own icon, 16 to 256 pixels (a simpler picture for the small sizes).
QIcon LoadProgramIcon();
/// An icon that renders the SVG file at the size asked for; a null icon when the file is no
/// picture.
QIcon LoadSvgIcon(const QString& path);
