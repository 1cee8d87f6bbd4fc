// The trackers' own cursors: 32 × 32 monochrome images with the hot spot at (9, 9).
#pragma once

#include "Mfc.h"

/// An arrow pointer with a small four-way move cross; the caller owns it (DestroyCursor).
HICON CreateTrackerMoveCursor();
/// An arrow pointer with a small plus sign; the caller owns it.
HICON CreateTrackerCopyCursor();
