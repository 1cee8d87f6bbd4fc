/*
 * Builds the line motifs of tile symbols 7 and 8 and recovers a tile's angle and x scale from one
 * drawn segment. Both directions use the same coordinate tables and the same extra turn, so a
 * change to either affects both. The recovery looks at the first entry of a table alone, so that
 * entry must stay first.
 */
#include "SxfTileSymbols.h"

#include "GeometryTool.h"
#include "SxfCodeTables.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct MotifLine {
    double x1, y1, x2, y2;
};

const MotifLine kSymbol7[] = {{0, 0, 200, 0}, {200, 0, 200, 100}, {200, 100, 0, 100}, {100, 100, 100, 200}};
const MotifLine kSymbol8[] = {{0, 0, 0, 100}, {-100, 100, 100, 100}, {-100, 100, -100, 200}, {-100, 200, 300, 200},
    {-100, 200, -100, 300}, {100, 200, 100, 300}, {-100, 100, 0, 300}, {0, 300, 0, 400}};

// Symbol 8 is turned 45 degrees further than the tile angle.
double ExtraTurn(int symbol)
{
    return symbol == 8 ? 45.0 : 0.0;
}

} // namespace

int SxfTileSymbols::SymbolNumber(const char* name)
{
    if (!name)
        return 0;
    if (std::strcmp(name, SxfCodeTables::kTileSymbol7) == 0)
        return 7;
    if (std::strcmp(name, SxfCodeTables::kTileSymbol8) == 0)
        return 8;
    return 0;
}

std::vector<SxfTileSymbols::Segment> SxfTileSymbols::BuildMotif(int symbol, double xScale, double angle)
{
    std::vector<Segment> segments;
    // For an unknown symbol both pointers are null, so the loop runs zero times and the result is
    // empty.
    const MotifLine* begin = symbol == 7 ? std::begin(kSymbol7) : symbol == 8 ? std::begin(kSymbol8) : nullptr;
    const MotifLine* end = symbol == 7 ? std::end(kSymbol7) : symbol == 8 ? std::end(kSymbol8) : nullptr;
    const double turn = (angle + ExtraTurn(symbol)) * kPi / 180.0;
    const gp_Pnt2d origin(0.0, 0.0);
    for (const MotifLine* line = begin; line != end; ++line) {
        const gp_Pnt2d from = gp_Pnt2d(line->x1 * xScale, line->y1 * xScale).Rotated(origin, turn);
        const gp_Pnt2d to = gp_Pnt2d(line->x2 * xScale, line->y2 * xScale).Rotated(origin, turn);
        segments.push_back({from, to});
    }
    return segments;
}

bool SxfTileSymbols::TileOfFirstSegment(int symbol, const gp_Pnt2d& from, const gp_Pnt2d& to, double& angle,
    double& xScale)
{
    if (symbol != 7 && symbol != 8)
        return false;
    const MotifLine& first = symbol == 7 ? kSymbol7[0] : kSymbol8[0];
    const double motifLength = std::hypot(first.x2 - first.x1, first.y2 - first.y1);
    const double length = from.Distance(to);
    if (length < 1e-7)
        return false;
    // The first line of symbol 7 points along 0 degrees with length 200, that of symbol 8 along 90
    // with length 100. A symbol 8 segment of length 50 at 135 degrees thus gives scale 0.5 and
    // angle 135 - 90 - 45 = 0.
    const double motifDirection = std::atan2(first.y2 - first.y1, first.x2 - first.x1) * 180.0 / kPi;
    xScale = length / motifLength;
    angle = GeometryTool::CorrectAngle(
        GeometryTool::GetAngleFromXAxis(from, to) - motifDirection - ExtraTurn(symbol));
    return true;
}
