// How the graphic manager turns line widths, dash pitches, caps and joins into pens. The
// document keeps one value of each for its drawings.
#pragma once

// How a primitive's width becomes a pen width.
enum LineWidthDisplayMode : int {
    LineWidthDisplayThinnest = 0, // one device pixel
    LineWidthDisplayScreen = 1,   // the width in screen millimetres at every zoom
    LineWidthDisplayWorld = 2,    // the width in world units, times the line scale
};

// What dash pitches are measured in.
enum LinePitchDisplayMode : int {
    LinePitchDisplaySolid = 0,  // dashes are not drawn
    LinePitchDisplayScreen = 1, // screen millimetres
    LinePitchDisplayWorld = 2,  // world units
};

// What dash pitches are multiples of.
enum LinePitchProportionalMode : int {
    LinePitchProportionalWidth = 0,     // the line's own width
    LinePitchProportionalBaseWidth = 1, // the document's standard line width
};

enum LineCapMode : int {
    LineCapModeFlat = 0,
    LineCapModeSquare = 1,
    LineCapModeRound = 2,
    LineCapModeTriangle = 3,
};

enum LineJoinMode : int {
    LineJoinModeMiterClipped = 0,
    LineJoinModeBevel = 1,
    LineJoinModeRound = 2,
};
