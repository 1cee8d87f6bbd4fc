// The hit tests of features made of parts: compound features by their resolved primitives,
// regions by their edges and area, hatches by their regions.
#include "FeatureSelector.h"

#include "CalculateFeatureBox.h"
#include "ConvertFeatureToGeom2d.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Region2dFeature.h"

#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>

#include <memory>

namespace {

// The sampling step of a region's outline, in device pixels.
constexpr int kRegionSamplingPixels = 5;
// Abort is asked before every this many members of a group or component.
constexpr int kMembersPerAbort = 10;

// The edges sampled into one polygon, edge after edge; false when an edge cannot be sampled.
bool SampleRegion(const Region2dFeature& region, double deflection, TColgp_SequenceOfPnt2d& polygon)
{
    for (int i = 0; i < region.GetFeatureCount(); ++i) {
        const Handle(Geom2d_Curve) curve = Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(region.GetFeature(i)));
        if (curve.IsNull())
            return false;
        try {
            const Geom2dAdaptor_Curve adaptor(curve);
            const GCPnts_QuasiUniformDeflection sampler(adaptor, deflection, curve->Continuity());
            if (!sampler.IsDone())
                return false;
            for (int j = 1; j <= sampler.NbPoints(); ++j) {
                const gp_Pnt p = sampler.Value(j);
                polygon.Append(gp_Pnt2d(p.X(), p.Y()));
            }
        } catch (const Standard_Failure&) {
            return false;
        }
    }
    return true;
}

} // namespace

FeatureMatchType FeatureSelector::MatchParts(const Feature2dBase* feature, const MatchContext& context)
{
    const FeatureType type = feature->GetFeatureType();
    const bool members = type == FeatureTypeDrawGroup || type == FeatureTypeDrawComponent;
    std::unique_ptr<Feature2dList> fresh;
    const Feature2dList* parts = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (context.document == nullptr) {
        fresh.reset(Draw2dDocument::CreateResolveData(nullptr, feature));
        parts = fresh.get();
    } else {
        // The record's cache, in the drawing's coordinates; no record raises.
        parts = context.document->GetResolveData(feature->GetRecordID());
        drawing = context.document->GetParentDrawingFeature(feature->GetRecordID());
    }
    if (parts == nullptr)
        return FeatureMatchUndetermined;

    MatchContext partContext = context;
    partContext.abort = nullptr;
    FeatureMatchType answer = FeatureMatchUndetermined;
    for (int i = 0; i < parts->GetFeatureSize(); ++i) {
        if (members && context.abort != nullptr && (i + 1) % kMembersPerAbort == 0 && context.abort() == 0)
            break;
        const Feature2dBase* part = parts->GetFeature(i);
        // Parts are primitives; a compound one would lead back to this record.
        if (part == nullptr || Draw2dDocument::IsCompoundFeature(part->GetFeatureType()))
            continue;
        if (members && context.document != nullptr && part->GetLayerID() != context.layerID)
            continue;
        std::unique_ptr<Feature2dBase> world;
        if (context.view != nullptr) {
            world.reset(context.view->ConvertFeatureLocalToWorld(drawing, part));
            if (world == nullptr)
                continue;
            part = world.get();
        }
        Bnd_Box2d box;
        TColgp_SequenceOfPnt2d points;
        CalculateFeatureBox::CalculateBox(part, box, &points, 0);
        bool stop = false;
        answer = CombineMatch(answer, MatchFeature(part, box, points, partContext), stop);
        if (stop)
            break;
    }
    return answer;
}

FeatureMatchType FeatureSelector::MatchRegion(const Region2dFeature* region, const MatchContext& context)
{
    const PickShape& pick = *context.pick;
    FeatureMatchType answer = FeatureMatchUndetermined;
    for (int i = 0; i < region->GetFeatureCount(); ++i) {
        // An edge is a boundary, never an area of its own, whatever the boundary mode.
        bool stop = false;
        answer = CombineMatch(answer, MatchPrimitive(region->GetFeature(i), SelectBoundaryOff, pick), stop);
        if (stop)
            return answer;
    }
    if (answer == FeatureMatchInside || answer == FeatureMatchCrossing || context.view == nullptr)
        return answer;
    const double deflection = context.view->GetGraphicManager().ConvertLengthDeviceToWorld(kRegionSamplingPixels);
    TColgp_SequenceOfPnt2d polygon;
    if (!SampleRegion(*region, deflection, polygon))
        return answer;
    // Inside only: a point on the outline does not count.
    const int code = GeometryTool::JudgePointInPolygon(polygon, pick.point);
    return code == 2 || code == -2 ? FeatureMatchContains : answer;
}

FeatureMatchType FeatureSelector::MatchHatch(const Hatch2dFeature* hatch, const MatchContext& context)
{
    const FeatureMatchType outer = MatchRegion(&hatch->GetOuterRegion(), context);
    if (outer != FeatureMatchContains)
        return outer;
    for (int i = 0; i < hatch->GetInnerRegionCount(); ++i) {
        switch (MatchRegion(hatch->GetInnerRegion(i), context)) {
        case FeatureMatchCrossing:
            return FeatureMatchCrossing;
        case FeatureMatchContains:
            // The point lies in a hole.
            return FeatureMatchOutside;
        default:
            break;
        }
    }
    return FeatureMatchContains;
}
