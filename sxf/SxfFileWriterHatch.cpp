// The SXF writer's hatches: their boundaries as composite curves in the pre-pass, the hatch
// records in the main pass.
#include "SxfFileWriter.h"

#include "Draw2dDocument.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "DrawGroupTool.h"
#include "DrawingFeatureBase.h"
#include "FeatureResolver.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "Line2dFeature.h"
#include "LineHatchPattern.h"
#include "LineHatchPatternLineItem.h"
#include "PatternHatchFormat.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "SXFSetting.h"
#include "ShapeHatchPattern.h"
#include "SxfCodeTables.h"
#include "SxfTileSymbols.h"
#include "SxfWriteCommon.h"
#include "UserDefinedHatchFormat.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>
#include <cstring>

using namespace sxfwrite;

namespace {

// Relies on the dimension enumerators being contiguous from linear to parallel, both ends
// included. An enumerator placed between those two is treated as a dimension by the pre-pass.
bool IsDimensionType(FeatureType type)
{
    return type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension;
}

// A template so the four hatch record types can share it; a record only needs these three field
// names. With inner ids 5 and 6 it stores a count of 2, then appends 5 and 6 in order.
template <class Record>
void FillCurveIds(Record& record, int outerId, const std::vector<int>& innerIds)
{
    record.outerCurveId = outerId;
    record.innerCurveCount = static_cast<int>(innerIds.size());
    for (int id : innerIds)
        record.innerCurveIds.Add(id);
}

} // namespace

// ---- Pre-pass ----

void SxfFileWriter::PrePassFeature(const Feature2dBase& feature, SxfWriteContext& context)
{
    // Types matched by neither branch are dropped, so plain geometry produces nothing in this
    // pass. Hatches reach WriteHatch through WriteFeature, where the HatchCurves context kind
    // diverts them to WriteHatchBoundaries.
    const FeatureType type = feature.GetFeatureType();
    if (type == FeatureTypeHatch || type == FeatureTypeArrow || IsDimensionType(type))
        WriteFeature(feature, context);
    else if (type == FeatureTypeDrawComponent) {
        const auto& component = static_cast<const DrawComponent2dFeature&>(feature);
        // An unresolved component is skipped silently, whereas a failed explosion is reported
        // through m_prePassStopped because this method returns nothing. The writer and context
        // travel as user pointers, so the exploded parts share the caller's hatch numbering.
        if (IsComponentResolved(component) && !FeatureResolver::ResolveFeature(context.drawing, &component, DispatchProc, this, &context))
            m_prePassStopped = true;
    }
}

// Callback for DrawGroupTool::EnumerateDrawGroupFeature. user1 must be the writer and user2 the
// context, in the order WriteHatchCurves passes them. Members that are groups themselves are
// skipped, so this function never descends, and it returns 1 even after a failed explosion.
int SxfFileWriter::GroupPrePassProc(const DrawGroup2dFeature* group, void* user1, void* user2)
{
    auto* writer = static_cast<SxfFileWriter*>(user1);
    auto* context = static_cast<SxfWriteContext*>(user2);
    for (int i = 0; i < group->GetFeatureCount(); ++i) {
        const Feature2dBase* member = group->GetFeature(i);
        if (!member || member->GetFeatureType() == FeatureTypeDrawGroup)
            continue;
        // Cleared for each member so that the test below sees only this member's outcome.
        writer->m_prePassStopped = false;
        writer->PrePassFeature(*member, *context);
        // A failed explosion ends the walk of this group's members only.
        if (writer->m_prePassStopped)
            break;
    }
    // Without this reset, WriteHatchCurves would take a failure inside a group as a reason to end
    // the whole pre-pass.
    writer->m_prePassStopped = false;
    return 1;
}

// Fills m_curveSets, which the main pass searches, so it has to run first. Both passes must meet
// the hatches of a definition or record in the same order, since the running hatchSequence is part
// of the key that pairs them.
void SxfFileWriter::WriteHatchCurves()
{
    if (const DrawComponent2dFeatureDefineTable* table = m_copy->GetComponentDefineTable()) {
        for (int i = 0; i < table->GetComponentDefineCount(); ++i) {
            const DrawComponent2dFeatureDefine* define = table->GetComponentDefineByIndex(i);
            if (!define)
                continue;
            // One context serves the whole definition, so its hatches are numbered across all
            // members. recordID is left untouched here; FindCurveSet matches a definition by name
            // and accepts only sets whose recordID is negative.
            SxfWriteContext context;
            context.kind = SxfWriteContext::HatchCurves;
            context.name = define->GetComponentName();
            context.drawing = m_copy->GetDrawingFeatureByID(m_copy->GetPaperFeatureID());
            for (int member = 0; member < define->GetFeatureCount(); ++member) {
                if (const Feature2dBase* feature = define->GetFeature(member))
                    PrePassFeature(*feature, context);
            }
            // A failed explosion in one definition neither skips its remaining members nor carries
            // over to the next definition or to the drawings.
            m_prePassStopped = false;
        }
    }
    for (const DrawingFeatureBase* drawing = m_copy->GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = m_copy->GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID())) {
        // Passing -1 asks for the first record, and an id of zero or less ends the walk.
        for (int id = m_copy->GetNextFeatureRecordID(drawing, -1); id > 0; id = m_copy->GetNextFeatureRecordID(drawing, id)) {
            const Feature2dBase* feature = m_copy->GetFeature(id);
            if (!feature)
                continue;
            // A fresh context restarts the hatch numbering for each record. All hatches of a group
            // therefore share one recordID and differ only by sequence.
            SxfWriteContext context;
            context.kind = SxfWriteContext::HatchCurves;
            context.drawing = drawing;
            context.recordID = id;
            if (feature->GetFeatureType() == FeatureTypeDrawGroup)
                DrawGroupTool::EnumerateDrawGroupFeature(
                    static_cast<const DrawGroup2dFeature*>(feature), GroupPrePassProc, this, &context);
            else
                PrePassFeature(*feature, context);
            // Groups have already cleared the flag, so this reacts to a record handled directly by
            // PrePassFeature. Later records and drawings then get no curve sets, and WriteHatch
            // returns WriteNoCurveSet for their hatches.
            if (m_prePassStopped)
                return;
        }
    }
}

// Writes the curve header first, then each edge, and returns the curve's id or -1 if the header is
// refused. Null members are skipped.
int SxfFileWriter::WriteBoundaryCurve(const Hatch2dFeature& hatch, const Region2dFeature& region,
    SxfWriteContext& context)
{
    // Works on a copy because the layer is replaced by the hatch's before the colour, line type
    // and width are looked up. The display flag still comes from the original region.
    Region2dFeature copy(region);
    if (hatch.GetLayerID() > 0)
        copy.SetLayerID(hatch.GetLayerID());
    else
        copy.SetLayerIDEmpty();
    SxfCurveRecord curve;
    curve.colour = ColourIndex(copy, context);
    curve.lineType = LineTypeIndex(copy, context);
    curve.lineWidth = LineWidthIndex(copy, context);
    curve.displayFlag = region.IsDisplay() ? 1 : 0;
    const int id = m_ops->writeAssemblyName(SxfAssemblyCurve, &curve);
    if (id < 0)
        return -1;
    for (int i = 0; i < region.GetFeatureCount(); ++i) {
        const Feature2dBase* member = region.GetFeature(i);
        if (!member)
            continue;
        std::unique_ptr<Feature2dBase> edge;
        // A line is rewritten as a two-point polyline: one from (0,0) to (10,0) becomes the points
        // (0,0), (10,0). Other member types are copied as they are.
        if (member->GetFeatureType() == FeatureTypeLine) {
            const auto& line = static_cast<const Line2dFeature&>(*member);
            auto polyline = std::make_unique<Polyline2dFeature>();
            TColgp_SequenceOfPnt2d points;
            points.Append(line.GetStartPoint());
            points.Append(line.GetEndPoint());
            polyline->SetPointArray(points);
            edge = std::move(polyline);
        } else
            edge.reset(member->CopyObject(Feature2dBase::CopyWithoutAttributes));
        if (!edge)
            continue;
        if (hatch.GetLayerID() > 0)
            edge->SetLayerID(hatch.GetLayerID());
        else
            edge->SetLayerIDEmpty();
        // The hatch's region settings override whatever the member carried, so all edges of a
        // boundary look alike.
        edge->SetColorNo(hatch.GetRegionColorNo());
        edge->SetLineTypeNo(hatch.GetRegionLineTypeNo());
        edge->SetLineWidthNo(hatch.GetRegionLineWidthNo());
        WriteFeature(*edge, context);
    }
    return id;
}

int SxfFileWriter::WriteHatchBoundaries(const Hatch2dFeature& hatch, SxfWriteContext& context)
{
    // Advanced before anything can fail, so a refused hatch still uses up its number and the ones
    // after it stay in step with the main pass.
    ++context.hatchSequence;
    HatchCurveSet set{context.name, context.recordID, context.hatchSequence, 0, {}};
    set.outerId = WriteBoundaryCurve(hatch, hatch.GetOuterRegion(), context);
    if (set.outerId < 0)
        return WriteCurveRefused;
    for (int i = 0; i < hatch.GetInnerRegionCount(); ++i) {
        const Region2dFeature* inner = hatch.GetInnerRegion(i);
        if (!inner)
            continue;
        const int id = WriteBoundaryCurve(hatch, *inner, context);
        if (id < 0)
            return WriteCurveRefused;
        set.innerIds.push_back(id);
    }
    // Stored only once the outer and all inner curves have ids, so a lookup never returns a partly
    // written set.
    m_curveSets.push_back(std::move(set));
    return WriteDone;
}

const SxfFileWriter::HatchCurveSet* SxfFileWriter::FindCurveSet(const SxfWriteContext& context) const
{
    const bool byName = context.kind == SxfWriteContext::ComponentDefine;
    for (const HatchCurveSet& set : m_curveSets) {
        if (set.sequence != context.hatchSequence)
            continue;
        // The conditional binds last: definitions compare name and a negative recordID, everything
        // else compares recordID alone. A hatch with sequence 3 under record 12 matches only a set
        // holding both 3 and 12.
        if (byName ? set.name == context.name && set.recordID < 0 : set.recordID == context.recordID)
            return &set;
    }
    return nullptr;
}

// ---- Main pass ----

int SxfFileWriter::WriteHatch(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& hatch = static_cast<const Hatch2dFeature&>(feature);
    if (context.kind == SxfWriteContext::HatchCurves)
        return WriteHatchBoundaries(hatch, context);
    // Counts every hatch, including those that end up writing no record, mirroring the increment
    // in WriteHatchBoundaries.
    ++context.hatchSequence;
    const HatchCurveSet* set = FindCurveSet(context);
    if (!set)
        return WriteNoCurveSet;
    const int layer = LayerIndex(feature.GetLayerID());

    switch (hatch.GetHatchType()) {
    case HatchFeatureTypeSolid: {
        SxfFillColourRecord record;
        record.layer = layer;
        record.colour = ColourIndex(feature, context);
        FillCurveIds(record, set->outerId, set->innerIds);
        return Feature("FILL_AREA_STYLE_COLOUR", &record);
    }
    case HatchFeatureTypePattern: {
        const PatternHatchFormat* format = hatch.GetPatternHatchFormat();
        SxfExternalHatchRecord record;
        record.layer = layer;
        // A missing format becomes number 0, and FormatHatchStyleName decides whether that number
        // has a name.
        const int number = format ? SxfCodeTables::GetHatchStyleNumberFromPattern(format->GetPatternType()) : 0;
        if (!SxfCodeTables::FormatHatchStyleName(number, record.styleName, kSxfTextSize))
            return WriteNoCurveSet;
        FillCurveIds(record, set->outerId, set->innerIds);
        return Feature("EXTERNALLY_DEFINED_HATCH", &record);
    }
    case HatchFeatureTypeUserDefined:
        break;
    default:
        return WriteDone;
    }

    const UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
    const HatchPatternTable* table = m_copy->GetHatchPatternTable();
    // Only user-defined hatches get this far. If the format, the table or the pattern is absent,
    // the hatch is passed over without an error.
    const HatchPatternBase* pattern = format && table ? table->GetHatchPattern(format->GetPatternID()) : nullptr;
    if (!pattern)
        return WriteDone;
    const double theta = format->GetPatternAngle();
    const double scale = format->GetPatternScale();
    const gp_Pnt2d origin = hatch.GetPoint();

    if (const auto* lines = dynamic_cast<const LineHatchPattern*>(pattern)) {
        const int families = lines->GetLineItemCount();
        // A pattern with too many line families is refused whole instead of being cut short.
        if (families > kSxfMaxHatchFamilies)
            return WriteUnsupportedPattern;
        SxfHatchingRecord record;
        record.layer = layer;
        record.familyCount = families;
        // Declared outside the loop so that unused slots repeat the last family's codes. With two
        // families, slot 2 onwards carries the codes of slot 1; with none, every slot holds 1.
        int colour = 1, lineType = 1, lineWidth = 1;
        // Rotated takes radians, while the angles stored in the record stay in degrees.
        const double turn = theta * kPi / 180.0;
        for (int i = 0; i < kSxfMaxHatchFamilies; ++i) {
            if (i < families) {
                const LineHatchPatternLineItem& item = *lines->GetLineItem(i);
                // A throwaway line pairs the item's colour, type and width numbers with the
                // hatch's layer, because the index lookups take a feature.
                Line2dFeature carrier;
                carrier.SetLayerID(feature.GetLayerID());
                if (feature.GetLayerID() <= 0)
                    carrier.SetLayerIDEmpty();
                carrier.SetColorNo(item.GetColorNo());
                carrier.SetLineTypeNo(item.GetLineTypeNo());
                carrier.SetLineWidthNo(item.GetLineWidthNo());
                colour = ColourIndex(carrier, context);
                lineType = LineTypeIndex(carrier, context);
                lineWidth = LineWidthIndex(carrier, context);
                const gp_Vec2d offset(item.GetPoint().X(), item.GetPoint().Y());
                // The family's start point turns with the pattern about the hatch origin. With an
                // angle of 90, origin (10,10) and offset (2,0), the start becomes (10,12).
                const gp_Vec2d turned = offset.Rotated(turn);
                record.startX[i] = origin.X() + turned.X();
                record.startY[i] = origin.Y() + turned.Y();
                record.spacings[i] = item.GetSpace() * scale;
                record.angles[i] = Normalized(item.GetAngle() + theta);
            }
            record.colours[i] = colour;
            record.lineTypes[i] = lineType;
            record.lineWidths[i] = lineWidth;
        }
        FillCurveIds(record, set->outerId, set->innerIds);
        return Feature("FILL_AREA_STYLE_HATCHING", &record);
    }

    if (const auto* shapes = dynamic_cast<const ShapeHatchPattern*>(pattern)) {
        // At most the first 24 bytes of the pattern name take part in the symbol lookup.
        const std::string head = std::string(shapes->GetPatternName().GetString()).substr(0, 24);
        const int symbol = SxfTileSymbols::SymbolNumber(head.c_str());
        const auto* first = shapes->GetFeatureCount() > 0 ? dynamic_cast<const Line2dFeature*>(shapes->GetFeature(0))
                                                          : nullptr;
        double angle = 0.0;
        double xScale = 1.0;
        // The null test must precede the call, which reads the segment's end points. The call
        // supplies the tile's own angle and scale; a pattern that doesn't begin with a line is
        // refused.
        if (symbol == 0 || !first || !SxfTileSymbols::TileOfFirstSegment(symbol, first->GetStartPoint(), first->GetEndPoint(), angle, xScale))
            return WriteUnsupportedPattern;
        // Snaps a scale within tolerance of 1 to exactly 1, keeping rounding noise out of the
        // record.
        if (std::fabs(xScale - 1.0) <= kLengthTolerance)
            xScale = 1.0;
        SxfTilesRecord record;
        record.layer = layer;
        SxfCopyText(record.symbolName, symbol == 7 ? SxfCodeTables::kTileSymbol7 : SxfCodeTables::kTileSymbol8);
        // The whole tile takes its first line's colour, with number 1 standing in for zero or
        // negative values.
        record.colour = ColourIndexOfNo(first->GetColorNo() > 0 ? first->GetColorNo() : 1);
        record.originX = origin.X();
        record.originY = origin.Y();
        // The pattern scale stretches both repeat vectors and the pattern angle turns them: a step
        // of 5 at 30 degrees, with scale 2 and angle 45, becomes 10 at 75.
        record.vector1Length = shapes->GetSpace1() * scale;
        record.vector1Angle = Normalized(shapes->GetAngle1() + theta);
        record.vector2Length = shapes->GetSpace2() * scale;
        record.vector2Angle = Normalized(shapes->GetAngle2() + theta);
        record.xScale = xScale;
        record.yScale = xScale;
        record.angle = Normalized(angle + theta);
        FillCurveIds(record, set->outerId, set->innerIds);
        return Feature("FILL_AREA_STYLE_TILES", &record);
    }
    // A pattern that is neither line-based nor shape-based writes nothing and still counts as
    // done.
    return WriteDone;
}
