// The motifs of the two SXF tile symbols, shared by reading and writing.
#pragma once

#include <gp_Pnt2d.hxx>

#include <vector>

namespace SxfTileSymbols {

struct Segment {
    gp_Pnt2d from;
    gp_Pnt2d to;
};

/// 7 or 8 for "sxf_hatch_style_7_symbol" or "sxf_hatch_style_8_symbol", else 0.
int SymbolNumber(const char* name);

/// The segments of a symbol's motif scaled about (0, 0) and turned by the tile angle (symbol 8
/// adds 45 degrees); empty for an unknown symbol.
std::vector<Segment> BuildMotif(int symbol, double xScale, double angle);

/// The tile angle (degrees, in [0, 360)) and x scale that make a motif's first segment: the
/// inverse of BuildMotif. False for an unknown symbol or a segment of no length.
bool TileOfFirstSegment(int symbol, const gp_Pnt2d& from, const gp_Pnt2d& to, double& angle, double& xScale);

} // namespace SxfTileSymbols
