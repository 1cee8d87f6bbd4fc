// The program's dialog templates: sizes and control rectangles in dialog units.
#pragma once

#include "types.h"

#include <vector>

/// One control of a template: its id, its text (UTF-8, or null) and its rectangle.
struct DialogControlResource {
    UINT id;
    const char* text;
    int x, y, width, height;
};

/// A dialog template, in the dialog font ("ＭＳ Ｐゴシック" 9 point): its size and its
/// controls in tab order. Pages shown in a tree dialog list their template here, so that the
/// dialog can size its page area before the page has a window.
struct DialogResource {
    UINT id;
    int width, height;
    std::vector<DialogControlResource> controls;

    /// The control of the id, or null.
    const DialogControlResource* FindControl(UINT controlId) const;
};

/// The template of the id, or null.
const DialogResource* FindDialogResource(UINT id);
