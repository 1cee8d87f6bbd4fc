/*
 * Gives each built-in hatch style a number and a name, with a range test that tells whether a
 * number is one of them. The enum values run without gaps from 0, so a value that passes the test
 * serves directly as the row index of the name table. Enum, count and table have to change
 * together, because only the count ties them to each other.
 */
#pragma once

// The built-in hatch styles of pattern hatches and their names.

#include <cstdint>

// Values 0 to 52, in the order and with the values of the GDI+ hatch styles.
enum HatchPatternType : int32_t {
    HatchPatternHorizontal = 0,
    HatchPatternVertical = 1,
    HatchPatternForwardDiagonal = 2,
    HatchPatternBackwardDiagonal = 3,
    HatchPatternCross = 4,
    HatchPatternDiagonalCross = 5,
    HatchPattern05Percent = 6,
    HatchPattern10Percent = 7,
    HatchPattern20Percent = 8,
    HatchPattern25Percent = 9,
    HatchPattern30Percent = 10,
    HatchPattern40Percent = 11,
    HatchPattern50Percent = 12,
    HatchPattern60Percent = 13,
    HatchPattern70Percent = 14,
    HatchPattern75Percent = 15,
    HatchPattern80Percent = 16,
    HatchPattern90Percent = 17,
    HatchPatternLightDownwardDiagonal = 18,
    HatchPatternLightUpwardDiagonal = 19,
    HatchPatternDarkDownwardDiagonal = 20,
    HatchPatternDarkUpwardDiagonal = 21,
    HatchPatternWideDownwardDiagonal = 22,
    HatchPatternWideUpwardDiagonal = 23,
    HatchPatternLightVertical = 24,
    HatchPatternLightHorizontal = 25,
    HatchPatternNarrowVertical = 26,
    HatchPatternNarrowHorizontal = 27,
    HatchPatternDarkVertical = 28,
    HatchPatternDarkHorizontal = 29,
    HatchPatternDashedDownwardDiagonal = 30,
    HatchPatternDashedUpwardDiagonal = 31,
    HatchPatternDashedHorizontal = 32,
    HatchPatternDashedVertical = 33,
    HatchPatternSmallConfetti = 34,
    HatchPatternLargeConfetti = 35,
    HatchPatternZigZag = 36,
    HatchPatternWave = 37,
    HatchPatternDiagonalBrick = 38,
    HatchPatternHorizontalBrick = 39,
    HatchPatternWeave = 40,
    HatchPatternPlaid = 41,
    HatchPatternDivot = 42,
    HatchPatternDottedGrid = 43,
    HatchPatternDottedDiamond = 44,
    HatchPatternShingle = 45,
    HatchPatternTrellis = 46,
    HatchPatternSphere = 47,
    HatchPatternSmallGrid = 48,
    HatchPatternSmallCheckerBoard = 49,
    HatchPatternLargeCheckerBoard = 50,
    HatchPatternOutlinedDiamond = 51,
    HatchPatternSolidDiamond = 52,
};

// One more than the last enum value, 52. It sizes the name table and is the upper bound of the
// range test.
constexpr int HATCH_PATTERN_TYPE_COUNT = 53;
// A name read as a C string needs its terminating zero inside the slot, which leaves room for 24
// characters.
constexpr int HATCH_PATTERN_NAME_SLOT = 25;

// The names of the styles by value, each in a fixed slot of 25 characters.
extern const char HATCH_PATTERN_TYPE_NAMES[HATCH_PATTERN_TYPE_COUNT][HATCH_PATTERN_NAME_SLOT];

// Takes a plain int so that a number can be tested before it is used as an index: 52 passes, 53
// and -1 do not.
inline bool IsHatchPatternType(int type)
{
    return type >= 0 && type < HATCH_PATTERN_TYPE_COUNT;
}
