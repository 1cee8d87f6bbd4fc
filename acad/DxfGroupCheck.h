// The check of a DXF file's group pairs before dxflib reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One family of pattern lines of a HATCH, as the file gives it (already turned and scaled by
/// the hatch's angle and scale): the direction in degrees, a point one line passes through,
/// the offset from one line to the next and the dashes (positive drawn, negative a gap, 0 a
/// dot; none for a solid line).
struct DxfPatternLine {
    double angle = 0;
    double x = 0, y = 0;
    double dx = 0, dy = 0;
    std::vector<double> dashes;
};

/// The pattern of one HATCH: its name (group 2) and its lines (empty for a solid fill).
struct DxfHatchPattern {
    std::string name;
    std::vector<DxfPatternLine> lines;
};

/// What the check learnt of a DXF file on its way: the header values the reader needs and the
/// groups that dxflib does not hand on.
struct DxfFileInfo {
    /// $ACADVER ("AC1015" …) and $DWGCODEPAGE ("ANSI_932" …); empty when missing.
    std::string acadVersion;
    std::string codePage;
    /// The block name (group 2) of each DIMENSION, in file order.
    std::vector<std::string> dimensionBlocks;
    /// The pattern of each HATCH, in file order.
    std::vector<DxfHatchPattern> hatchPatterns;
    /// The handle of each LEADER's annotation (group 340, hexadecimal), -1 for none, in file
    /// order.
    std::vector<long> leaderAnnotations;
    /// The constant width (group 43) of each LWPOLYLINE and POLYLINE, in file order: 0 for
    /// none (a POLYLINE has none).
    std::vector<double> polylineWidths;
};

/// Checks the bytes of a DXF file as group pairs, in memory, so that dxflib only ever sees a
/// file it can read safely: every group code a number from 0 to 1100 with a value line after
/// it, no line longer than dxflib's line limit, numbers where the code asks for one (the whole
/// value a finite real or an integer in range), the counts that dxflib sizes its arrays from
/// (LWPOLYLINE 90, SPLINE 72/73/74 and its weights, LEADER 76, LTYPE 73) and those of a hatch's
/// pattern lines (78 lines, 79 dashes of each) given once, before the groups they count, and
/// equal to them, hatch boundary edges that dxflib hands on with every member of their kind
/// set, no block that inserts itself, and the pair "0 EOF" at the end.
///
/// 0 for a file that passes; -2 for a damaged file or one that is no ASCII DXF; -3 for a DWG
/// file.
int CheckDxfGroups(std::string_view bytes, DxfFileInfo& info);

/// The longest line dxflib reads whole: the characters before the line feed, a carriage
/// return included (dxflib reads a line into 1024 bytes with its line feed and the null).
constexpr size_t kDxfMaxLine = 1022;
