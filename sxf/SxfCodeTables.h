// The code tables by which the document's numbers become SXF names and codes, and back.
#pragma once

#include "FeatureTypes.h"
#include "HatchPatternType.h"

#include <cstdint>

enum PaperSizeType : int32_t;
enum PaperOrientType : int32_t;

/// Static conversions between the document's colour, line-type, line-width, arrow, marker,
/// alignment, sheet and hatch numbers and the codes and names of SXF files. Read conversions
/// take what a file holds; write conversions take what the document holds.
class SxfCodeTables {
public:
    static constexpr int kPredefinedColourCount = 16;
    static constexpr int kPredefinedLineTypeCount = 15;
    static constexpr int kStandardLineWidthCount = 9;
    static constexpr int kFirstUserColourCode = 17;
    static constexpr int kFirstUserLineTypeCode = 17;
    static constexpr int kFirstUserLineWidthCode = 11;

    // ---- Colours, line types and line widths ----

    /// The predefined colour name of document colour 1 to 16; null for any other number.
    static const char* GetPredefinedColourName(int colourNo);
    /// The number 1 to 16 of a predefined colour name; 0 for an unknown name.
    static int GetPredefinedColourNo(const char* name);
    /// The predefined line-type name of document line type 1 to 15; null for any other.
    static const char* GetPredefinedLineTypeName(int lineTypeNo);
    static int GetPredefinedLineTypeNo(const char* name);
    /// The code 1 to 9 of a standard width (0.13 to 2.0 mm, matched within 1e-6); 0 for
    /// any other width.
    static int GetStandardLineWidthCode(double width);
    /// The width of standard code 1 to 9; 0 for any other code.
    static double GetStandardLineWidth(int code);

    /// Document colour number of a colour index read: the index itself.
    static int GetColorNoFromIndex(int index) { return index; }
    /// Document line-type number of an index read: t up to 15, t - 1 from 16 (code 16 is
    /// unused, user line types start at 17).
    static int GetLineTypeNoFromIndex(int index) { return index <= 15 ? index : index - 1; }
    /// Document line-width number of an index read: w up to 9, w - 1 from 10 (code 10 is
    /// unused, user widths start at 11).
    static int GetLineWidthNoFromIndex(int index) { return index <= 9 ? index : index - 1; }

    // ---- Arrows and point markers ----

    /// Codes 1 to 11 read as their arrow type; any other code as no arrow.
    static ArrowType GetArrowTypeFromCode(int code);
    /// Types 1 to 11 write as their code; any other type as 9.
    static int GetArrowCodeFromType(int type);
    /// Document size (paper millimetres) of a ratio read: ratio x 2.5.
    static double GetSizeFromRatio(double ratio) { return ratio * 2.5; }
    /// Ratio written for a size: size x scale x 0.4, clamped to 1e-7 to 1e15.
    static double GetRatioFromSize(double size, double scale);
    /// A leader or balloon without an arrow is written with this code and ratio.
    static constexpr int kNoArrowCode = 7;
    static constexpr double kNoArrowRatio = 0.01;

    /// Marker type of a marker code read: code - 1.
    static int GetPointMarkerTypeFromCode(int code) { return code - 1; }
    /// Marker code written for types 0 to 9 (the filled kinds as their outlines); 1 for any
    /// other type.
    static int GetPointMarkerCodeFromType(int type);

    // ---- Texts ----

    /// Placement codes 2 to 9 read as alignment code - 1; any other code as bottom-left.
    static LocateAlignment GetAlignmentFromPlacementCode(int code);
    /// Alignments 1 to 8 write as alignment + 1; any other alignment as 1.
    static int GetPlacementCodeFromAlignment(int alignment);
    /// Direction 2 reads as vertical; anything else as horizontal.
    static TextOrientType GetTextOrientFromDirection(int direction);
    static int GetDirectionFromTextOrient(int orient);
    /// A font name that begins with "@" is the vertical form of a font.
    static bool IsVerticalFontName(const char* name);

    // ---- Sheets ----

    /// Sheet codes 0 to 4 read as paper sizes A0 to A4, 9 as the free size, any other code
    /// as A3.
    static PaperSizeType GetPaperSizeFromSheetCode(int code);
    /// Paper sizes 0 to 4 write as themselves, any other as 9 (free size).
    static int GetSheetCodeFromPaperSize(int sizeType);
    /// Any non-zero orientation code reads as landscape.
    static PaperOrientType GetPaperOrientFromSheetCode(int code);
    static int GetSheetCodeFromPaperOrient(int orient) { return orient != 0 ? 1 : 0; }

    // ---- Hatches ----

    /// The pattern type of a style name "sxf_hatch_style_1" to "sxf_hatch_style_8"; any other
    /// name reads as HatchPattern20Percent.
    static HatchPatternType GetHatchPatternFromStyleName(const char* name);
    /// The style number 1 to 8 written for pattern types 0 to 52; 0 for any other type.
    static int GetHatchStyleNumberFromPattern(int patternType);
    /// Writes "sxf_hatch_style_<number>" into a buffer of at least 18 bytes; false for a
    /// number outside 1 to 8.
    static bool FormatHatchStyleName(int number, char* buffer, int bufferSize);
    static constexpr const char* kTileSymbol7 = "sxf_hatch_style_7_symbol";
    static constexpr const char* kTileSymbol8 = "sxf_hatch_style_8_symbol";

private:
    SxfCodeTables() = delete;
};
