// The four SXF hatch features, with their boundary regions and registered patterns.
#include "SxfFileReader.h"

#include "BSplineCurve2dFeature.h"
#include "Draw2dDocument.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineHatchPattern.h"
#include "LineHatchPatternLineItem.h"
#include "PatternHatchFormat.h"
#include "Region2dFeature.h"
#include "SXFSetting.h"
#include "ShapeHatchPattern.h"
#include "SolidHatchFormat.h"
#include "SxfCodeTables.h"
#include "SxfReadCommon.h"
#include "SxfTileSymbols.h"
#include "UserDefinedHatchFormat.h"

#include <cmath>
#include <cstring>

using namespace sxfread;

namespace {

// Turns solid fills, named patterns, line hatchings and tiles into hatch features. A reader maps
// the layer and colour, fills in the format for its kind, and ends in FinishHatch, which attaches
// the boundaries and adds the hatch to the target. Boundaries are looked up by curve id in
// m_regions, so the curves must be there before a hatch that names them. Line and tile patterns
// live in the document's pattern table, where a matching entry is reused before a new one is
// added.
constexpr short kPatternHatchColorNo = 8;
// SameAngle compares degrees, so the radian tolerance is converted once here.
constexpr double kAngleToleranceDegrees = kAngleTolerance * 180.0 / kPi;

// The second test covers the wrap: an angle just below 360 and an angle of 0 differ by almost 360,
// yet point the same way.
bool SameAngle(double a, double b)
{
    const double difference = std::fabs(GeometryTool::CorrectAngle(a) - GeometryTool::CorrectAngle(b));
    return difference <= kAngleToleranceDegrees || 360.0 - difference <= kAngleToleranceDegrees;
}

// Looks at spline members only; a region without splines passes. FinishHatch uses it to refuse an
// outer boundary that has a spline with no points.
bool HasEmptySpline(const Region2dFeature& region)
{
    for (int i = 0; i < region.GetFeatureCount(); ++i) {
        const auto* spline = dynamic_cast<const BSplineCurve2dFeature*>(region.GetFeature(i));
        if (spline && spline->GetPointSize() == 0)
            return true;
    }
    return false;
}

} // namespace

// The first entry with the id wins, and null means there is none. The region stays owned by
// m_regions, so callers copy it before changing it.
const Region2dFeature* SxfFileReader::FindRegion(int curveId) const
{
    for (const auto& [id, region] : m_regions) {
        if (id == curveId)
            return region.get();
    }
    return nullptr;
}

// The hatch must already have its layer and format. An outer id without a region is passed over,
// while an unknown inner id refuses the hatch. The target is reached only after all boundaries
// have been accepted.
int SxfFileReader::FinishHatch(Hatch2dFeature& hatch, int outerId, int innerCount, const SxfIntArray& innerIds,
    const SxfReadTarget& target)
{
    if (const Region2dFeature* outer = FindRegion(outerId)) {
        if (HasEmptySpline(*outer))
            return ReadRefused;
        // Works on a copy because the layer is overwritten with the hatch's, and another hatch may
        // name the same stored region.
        Region2dFeature region(*outer);
        region.SetLayerID(hatch.GetLayerID());
        if (hatch.SetOuterRegion(&region) <= 0)
            return ReadRefused;
    }
    // Keeps the loop within the id array: a count of 3 with 2 ids ends here with the degenerate
    // code. A count of 0 or less skips the loop.
    if (innerCount > innerIds.GetSize())
        return ReadDegenerate;
    for (int i = 0; i < innerCount; ++i) {
        const Region2dFeature* inner = FindRegion(innerIds[i]);
        if (!inner)
            return ReadRefused;
        Region2dFeature region(*inner);
        region.SetLayerID(hatch.GetLayerID());
        if (hatch.AddInnerRegions(&region) <= 0)
            return ReadRefused;
    }
    return AddToTarget(hatch, target);
}

// The mapped record colour is the fill colour. Any mapping failure is reported as a refusal, not
// with its own code.
int SxfFileReader::ReadFillColour(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfFillColourRecord*>(data);
    Hatch2dFeature hatch;
    hatch.SetHatchType(HatchFeatureTypeSolid);
    if (MapAttributes(hatch, SxfAttributes{record.layer, record.colour, 1, 1}, target) != ReadDone)
        return ReadRefused;
    return FinishHatch(hatch, record.outerCurveId, record.innerCurveCount, record.innerCurveIds, target);
}

int SxfFileReader::ReadExternalHatch(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfExternalHatchRecord*>(data);
    Hatch2dFeature hatch;
    hatch.SetHatchType(HatchFeatureTypePattern);
    // Only the layer comes from the record; the other attributes are fixed values to satisfy the
    // mapping.
    if (MapAttributes(hatch, SxfAttributes{record.layer, 1, 1, 1}, target) != ReadDone)
        return ReadRefused;
    // Has to follow the mapping, which would otherwise overwrite this colour number.
    hatch.SetColorNo(kPatternHatchColorNo);
    PatternHatchFormat* format = hatch.GetPatternHatchFormat();
    format->SetPatternColorNo(1);
    format->SetPatternColor(RGB(0, 0, 0));
    format->SetPatternType(SxfCodeTables::GetHatchPatternFromStyleName(record.styleName));
    format->SetTransparency(0.5f);
    return FinishHatch(hatch, record.outerCurveId, record.innerCurveCount, record.innerCurveIds, target);
}

// Builds one pattern item per line family, registers the pattern and refers to it by id. A family
// whose attributes cannot be mapped ends the read with the bad index code.
int SxfFileReader::ReadHatching(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfHatchingRecord*>(data);
    Hatch2dFeature hatch;
    hatch.SetHatchType(HatchFeatureTypeUserDefined);
    if (MapAttributes(hatch, SxfAttributes{record.layer, 1, 1, 1}, target) != ReadDone)
        return ReadRefused;
    hatch.SetColorNo(kPatternHatchColorNo);

    // Family points are kept relative to the first family's start, the hatch's pattern origin.
    const int families = std::clamp(record.familyCount, 0, kSxfMaxHatchFamilies);
    const gp_Pnt2d origin(record.startX[0], record.startY[0]);
    LineHatchPattern pattern;
    for (int i = 0; i < families; ++i) {
        // A scratch line, not added to the document: it lets MapAttributes translate the family's
        // colour, line type and width codes into the document's numbers.
        Line2dFeature carrier;
        if (MapAttributes(carrier, SxfAttributes{record.layer, record.colours[i], record.lineTypes[i], record.lineWidths[i]},
                target)
            != ReadDone)
            return ReadBadIndex;
        LineHatchPatternLineItem item;
        item.SetColorNo(carrier.GetColorNo());
        item.SetLineTypeNo(carrier.GetLineTypeNo());
        item.SetLineWidthNo(carrier.GetLineWidthNo());
        // Starts at (10,5) and (12,5) become (0,0) and (2,0); the hatch point set below puts the
        // origin back.
        item.SetPoint(gp_Pnt2d(record.startX[i] - origin.X(), record.startY[i] - origin.Y()));
        item.SetAngle(record.angles[i]);
        item.SetSpace(record.spacings[i]);
        pattern.AddLineItem(item);
    }
    const long patternID = RegisterLinePattern(pattern);
    if (patternID < 0)
        return ReadNoPattern;
    UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
    format->SetPatternID(patternID);
    // Angles and spacings are already final in the pattern's items, so the format adds no turn or
    // scaling.
    format->SetPatternAngle(0.0);
    format->SetPatternScale(1.0);
    hatch.SetPoint(origin);
    return FinishHatch(hatch, record.outerCurveId, record.innerCurveCount, record.innerCurveIds, target);
}

int SxfFileReader::ReadTiles(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfTilesRecord*>(data);
    Hatch2dFeature hatch;
    hatch.SetHatchType(HatchFeatureTypeUserDefined);
    if (MapAttributes(hatch, SxfAttributes{record.layer, record.colour, 1, 1}, target) != ReadDone)
        return ReadRefused;
    // Saved before the next line replaces it, because the motif's lines are drawn in the record's
    // colour.
    const short colorNo = hatch.GetColorNo();
    hatch.SetColorNo(kPatternHatchColorNo);
    const long patternID = RegisterTilePattern(record, colorNo);
    if (patternID < 0)
        return ReadNoPattern;
    UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
    format->SetPatternID(patternID);
    format->SetPatternAngle(0.0);
    format->SetPatternScale(1.0);
    hatch.SetPoint(gp_Pnt2d(record.originX, record.originY));
    return FinishHatch(hatch, record.outerCurveId, record.innerCurveCount, record.innerCurveIds, target);
}

// Walks the table for a line pattern whose items agree one by one, in the same order, and returns
// its id. A missing table counts as empty and leads straight to adding.
long SxfFileReader::RegisterLinePattern(const LineHatchPattern& pattern)
{
    const HatchPatternTable* table = m_document->GetHatchPatternTable();
    const int count = table ? table->GetHatchPatternCount() : 0;
    for (int i = 0; i < count; ++i) {
        const auto* existing = dynamic_cast<const LineHatchPattern*>(table->GetHatchPatternByIndex(i));
        // Equal item counts are needed before the inner loop, which uses one index for both
        // patterns.
        if (!existing || existing->GetLineItemCount() != pattern.GetLineItemCount())
            continue;
        bool same = true;
        for (int k = 0; same && k < pattern.GetLineItemCount(); ++k) {
            const LineHatchPatternLineItem& a = *existing->GetLineItem(k);
            const LineHatchPatternLineItem& b = *pattern.GetLineItem(k);
            same = a.GetColorNo() == b.GetColorNo() && a.GetLineTypeNo() == b.GetLineTypeNo()
                && a.GetLineWidthNo() == b.GetLineWidthNo() && SameAngle(a.GetAngle(), b.GetAngle())
                && std::fabs(a.GetSpace() - b.GetSpace()) <= kLengthTolerance;
        }
        if (same)
            return existing->GetPatternID();
    }
    LineHatchPattern added(pattern);
    CString name;
    // Numbered from the count of patterns of all kinds: with 4 in the table the name ends in 5.
    name.Format("sxf_linehatch%d", count + 1);
    added.SetPatternName(name);
    const long id = m_document->AddHatchPattern(&added);
    return id >= 0 ? id : -1;
}

// Reuses a tile pattern with the same symbol, spacings, angles, colour and scale, or builds the
// motif anew. An unknown symbol returns -1 before the table is consulted.
long SxfFileReader::RegisterTilePattern(const SxfTilesRecord& record, short colorNo)
{
    const int symbol = SxfTileSymbols::SymbolNumber(record.symbolName);
    if (symbol == 0)
        return -1;
    const HatchPatternTable* table = m_document->GetHatchPatternTable();
    const int count = table ? table->GetHatchPatternCount() : 0;
    const size_t symbolLength = std::strlen(record.symbolName);
    for (int i = 0; i < count; ++i) {
        const auto* existing = dynamic_cast<const ShapeHatchPattern*>(table->GetHatchPatternByIndex(i));
        // Registered names carry a number after the symbol name, so only the symbol's length is
        // compared.
        if (!existing || std::strncmp(existing->GetPatternName().GetString(), record.symbolName, symbolLength) != 0)
            continue;
        if (std::fabs(existing->GetSpace1() - record.vector1Length) > kLengthTolerance
            || std::fabs(existing->GetSpace2() - record.vector2Length) > kLengthTolerance
            || !SameAngle(existing->GetAngle1(), record.vector1Angle)
            || !SameAngle(existing->GetAngle2(), record.vector2Angle) || existing->GetFeatureCount() == 0)
            continue;
        // The motif's own angle and scale are worked out from its first segment. That segment must
        // therefore stay the first feature added to the pattern. The feature count was checked
        // above, so index 0 exists.
        const auto* first = dynamic_cast<const Line2dFeature*>(existing->GetFeature(0));
        double angle = 0.0;
        double xScale = 0.0;
        if (!first || first->GetColorNo() != colorNo
            || !SxfTileSymbols::TileOfFirstSegment(symbol, first->GetStartPoint(), first->GetEndPoint(), angle, xScale))
            continue;
        if (SameAngle(angle, record.angle) && std::fabs(xScale - record.xScale) <= kLengthTolerance)
            return existing->GetPatternID();
    }

    ShapeHatchPattern pattern;
    const long firstLayer = m_document->GetLayerTable()->GetLayerID(0);
    // Segments are added in the order BuildMotif gives them, which the search above relies on.
    for (const auto& segment : SxfTileSymbols::BuildMotif(symbol, record.xScale, record.angle)) {
        Line2dFeature line;
        line.SetPoint(segment.from, segment.to);
        if (firstLayer > 0)
            line.SetLayerID(static_cast<int>(firstLayer));
        line.SetColorNo(colorNo);
        line.SetLineTypeNo(1);
        line.SetLineWidthNo(1);
        pattern.AddFeature(&line);
    }
    CString name;
    name.Format("%s%d", record.symbolName, count + 1);
    pattern.SetPatternName(name);
    // A spacing below the tolerance or too large is not set, and the pattern keeps the one it was
    // created with.
    if (record.vector1Length >= kLengthTolerance && record.vector1Length < kHuge)
        pattern.SetSpace1(record.vector1Length);
    if (record.vector2Length >= kLengthTolerance && record.vector2Length < kHuge)
        pattern.SetSpace2(record.vector2Length);
    pattern.SetAngle(record.vector1Angle, record.vector2Angle);
    const long id = m_document->AddHatchPattern(&pattern);
    return id >= 0 ? id : -1;
}
