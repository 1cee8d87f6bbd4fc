/*
 * Translates between document numbers and SXF codes or names through constant tables and range
 * checks, keeping no other state. Names and widths are numbered from 1 while the arrays start at
 * 0, so lookups subtract 1 and searches add 1, which leaves 0 free for "not found". Several
 * conversions replace out-of-range input with a fixed fallback, and some tables map many values to
 * one, so a round trip need not return the starting value.
 */
#include "SxfCodeTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The position plus 1 is the colour number, so reordering or inserting a name renumbers the
// colours after it.
const char* const kPredefinedColours[SxfCodeTables::kPredefinedColourCount] = {
    "black", "red", "green", "blue", "yellow", "magenta", "cyan", "white",
    "deeppink", "brown", "orange", "lightgreen", "lightblue", "lavender", "lightgray", "darkgray",
};

const char* const kPredefinedLineTypes[SxfCodeTables::kPredefinedLineTypeCount] = {
    "continuous",
    "dashed",
    "dashed spaced",
    "long dashed dotted",
    "long dashed double-dotted",
    "long dashed triplicate-dotted",
    "dotted",
    "chain",
    "chain double dash",
    "dashed dotted",
    "double-dashed dotted",
    "dashed double-dotted",
    "double-dashed double-dotted",
    "dashed triplicate-dotted",
    "double-dashed triplicate-dotted",
};

const double kStandardWidths[SxfCodeTables::kStandardLineWidthCount] = {
    0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0,
};

// Pattern type read for style numbers 1 to 8.
const int kPatternOfStyle[8] = {3, 31, 0, 32, 4, 42, 39, 38};

// Style number written for pattern types 0 to 52.
const int kStyleOfPattern[HATCH_PATTERN_TYPE_COUNT] = {
    3, 1, 1, 1, 5, 5, 6, 6, 6, 6, //
    6, 6, 5, 5, 5, 5, 5, 5, 1, 1, //
    1, 1, 1, 1, 1, 3, 1, 3, 1, 3, //
    2, 2, 4, 2, 6, 6, 6, 6, 8, 7, //
    8, 7, 6, 6, 6, 8, 7, 7, 5, 5, //
    6, 6, 8,
};

// Types 7, 8 and 9 share codes 2, 5 and 6 with types 1, 4 and 5; a type 7 written as code 2 reads
// back as type 1.
const int kMarkerCodeOfType[10] = {1, 2, 3, 4, 5, 6, 7, 2, 5, 6};

constexpr const char* kHatchStylePrefix = "sxf_hatch_style_";

// The match is exact and case-sensitive: "red" gives 2 among the colours, "Red" gives 0, as does a
// null name.
int FindName(const char* const* names, int count, const char* name)
{
    if (name == nullptr)
        return 0;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], name) == 0)
            return i + 1;
    return 0;
}

} // namespace

const char* SxfCodeTables::GetPredefinedColourName(int colourNo)
{
    return colourNo >= 1 && colourNo <= kPredefinedColourCount ? kPredefinedColours[colourNo - 1] : nullptr;
}

int SxfCodeTables::GetPredefinedColourNo(const char* name)
{
    return FindName(kPredefinedColours, kPredefinedColourCount, name);
}

const char* SxfCodeTables::GetPredefinedLineTypeName(int lineTypeNo)
{
    return lineTypeNo >= 1 && lineTypeNo <= kPredefinedLineTypeCount ? kPredefinedLineTypes[lineTypeNo - 1] : nullptr;
}

int SxfCodeTables::GetPredefinedLineTypeNo(const char* name)
{
    return FindName(kPredefinedLineTypes, kPredefinedLineTypeCount, name);
}

int SxfCodeTables::GetStandardLineWidthCode(double width)
{
    // Neighbouring widths are at least 0.05 apart, so the tolerance can match one entry at most:
    // 0.3500004 gives code 4.
    for (int i = 0; i < kStandardLineWidthCount; ++i)
        if (std::fabs(width - kStandardWidths[i]) < 1e-6)
            return i + 1;
    return 0;
}

double SxfCodeTables::GetStandardLineWidth(int code)
{
    return code >= 1 && code <= kStandardLineWidthCount ? kStandardWidths[code - 1] : 0.0;
}

ArrowType SxfCodeTables::GetArrowTypeFromCode(int code)
{
    return code >= 1 && code <= 11 ? static_cast<ArrowType>(code) : ArrowNone;
}

int SxfCodeTables::GetArrowCodeFromType(int type)
{
    return type >= 1 && type <= 11 ? type : 9;
}

double SxfCodeTables::GetRatioFromSize(double size, double scale)
{
    // The factor 0.4 undoes the 2.5 of GetSizeFromRatio: at scale 1, size 5 gives ratio 2, which
    // reads back as 5. Zero and negative products end at the lower bound.
    const double ratio = size * scale * 0.4;
    if (!(ratio >= 1e-7)) // also NaN
        return 1e-7;
    return std::min(ratio, 1e15);
}

int SxfCodeTables::GetPointMarkerCodeFromType(int type)
{
    return type >= 0 && type <= 9 ? kMarkerCodeOfType[type] : 1;
}

LocateAlignment SxfCodeTables::GetAlignmentFromPlacementCode(int code)
{
    return code >= 2 && code <= 9 ? static_cast<LocateAlignment>(code - 1) : LocateBottomLeft;
}

int SxfCodeTables::GetPlacementCodeFromAlignment(int alignment)
{
    return alignment >= 1 && alignment <= 8 ? alignment + 1 : 1;
}

TextOrientType SxfCodeTables::GetTextOrientFromDirection(int direction)
{
    return direction == 2 ? TextOrientVertical : TextOrientHorizontal;
}

int SxfCodeTables::GetDirectionFromTextOrient(int orient)
{
    return orient == TextOrientVertical ? 2 : 1;
}

bool SxfCodeTables::IsVerticalFontName(const char* name)
{
    return name != nullptr && name[0] == '@';
}

PaperSizeType SxfCodeTables::GetPaperSizeFromSheetCode(int code)
{
    if (code >= 0 && code <= 4)
        return static_cast<PaperSizeType>(code);
    // The free size is held as 5, which GetSheetCodeFromPaperSize turns back into 9 because it
    // lies above 4.
    return static_cast<PaperSizeType>(code == 9 ? 5 : 3);
}

int SxfCodeTables::GetSheetCodeFromPaperSize(int sizeType)
{
    return sizeType >= 0 && sizeType <= 4 ? sizeType : 9;
}

PaperOrientType SxfCodeTables::GetPaperOrientFromSheetCode(int code)
{
    return static_cast<PaperOrientType>(code != 0 ? 1 : 0);
}

HatchPatternType SxfCodeTables::GetHatchPatternFromStyleName(const char* name)
{
    const size_t prefix = std::strlen(kHatchStylePrefix);
    // The prefix match must come first: it proves that the name reaches at least its terminator at
    // the digit's position. The terminator test after the digit refuses longer names such as
    // "sxf_hatch_style_12".
    if (name != nullptr && std::strncmp(name, kHatchStylePrefix, prefix) == 0) {
        const char digit = name[prefix];
        if (digit >= '1' && digit <= '8' && name[prefix + 1] == '\0')
            return static_cast<HatchPatternType>(kPatternOfStyle[digit - '1']);
    }
    return HatchPattern20Percent;
}

int SxfCodeTables::GetHatchStyleNumberFromPattern(int patternType)
{
    // Many patterns share a style: pattern 1 is written as style 1, which reads back as pattern 3.
    return IsHatchPatternType(patternType) ? kStyleOfPattern[patternType] : 0;
}

bool SxfCodeTables::FormatHatchStyleName(int number, char* buffer, int bufferSize)
{
    // The prefix takes 16 characters, the digit and the terminator one each, hence 18; a refusal
    // leaves the buffer untouched.
    if (number < 1 || number > 8 || buffer == nullptr || bufferSize < 18)
        return false;
    std::snprintf(buffer, static_cast<size_t>(bufferSize), "%s%d", kHatchStylePrefix, number);
    return true;
}
