// Cursor handles: a standard shape of the window system or a monochrome image with a hot spot.
#pragma once

#include "types.h"

#include <cstdint>
#include <vector>

class QCursor;

// The standard cursors.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
// Shapes of the window system without a Win32 id: no cursor at all (what SetCursor(NULL)
// shows there) and a closed hand.
constexpr int IDC_BLANK = 32760;
constexpr int IDC_CLOSEDHAND = 32761;

/// The shared handle of a standard cursor, never freed; null for an unknown id. The instance
/// must be null.
HICON LoadCursor(void* instance, int id);
/// A cursor of width × height pixels from two monochrome planes, rows of whole 16-bit words with
/// the leftmost pixel in the high bit: AND 1 / XOR 0 transparent, 0 / 0 black, 0 / 1 white,
/// 1 / 1 inverted. Null for a size that is not positive, a hot spot outside it or missing
/// planes. DestroyCursor frees it.
HICON CreateCursor(void* instance, int hotX, int hotY, int width, int height, const void* andPlane,
    const void* xorPlane);
/// Frees a cursor made by CreateCursor; the standard ones stay. FALSE for null.
BOOL DestroyCursor(HICON cursor);

/// The standard id of a handle; 0 for an image cursor or null.
int GetCursorStandardID(HICON cursor);
/// An image cursor's size, hot spot and planes (each row padded to whole words): FALSE for a
/// standard cursor or null.
BOOL GetCursorImage(HICON cursor, int& width, int& height, int& hotX, int& hotY, std::vector<uint8_t>& andPlane,
    std::vector<uint8_t>& xorPlane);
/// The cursor as the window shows it (needs the GUI application for an image cursor); the arrow
/// for null.
QCursor MakeQCursor(HICON cursor);
