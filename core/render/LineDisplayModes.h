// How the graphic manager turns line widths, dash pitches, caps and joins into pens. The
// document keeps one value of each for its drawings.
#pragma once

#include <cstdint>

// How a line width becomes a pen width.
enum LineWidthDisplayMode : int32_t {
    LineWidthDisplayThinnest = 0, // one device pixel
    LineWidthDisplayScreen = 1,   // millimetres on the screen at every zoom
    LineWidthDisplayWorld = 2,    // world units: the line thickens with zoom
};

// How dash pitches become device lengths.
enum LinePitchDisplayMode : int32_t {
    LinePitchDisplaySolid = 0, // no dashes
    LinePitchDisplayScreen = 1,
    LinePitchDisplayWorld = 2,
};

// What dash pitches are multiples of.
enum LinePitchProportionalMode : int32_t {
    LinePitchProportionalLineWidth = 0,
    LinePitchProportionalStandardWidth = 1,
};

enum LineCapMode : int32_t {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
};

enum LineJoinMode : int32_t {
    LineJoinMiterClipped = 0,
    LineJoinBevel = 1,
    LineJoinRound = 2,
};
