// FeatureCreator: regions and hatches from picked features.

#include "FeatureCreator.h"

#include "ConvertFeatureToGeom2d.h"
#include "ConvertGeom2dToFeature.h"
#include "FeatureSettingConverter.h"
#include "Feature2dList.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Region2dFeature.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_SequenceOfReal.hxx>

#include <memory>
#include <vector>

namespace {

// DownCast leaves a null handle when the conversion yields something other than a curve, so
// callers test IsNull before using the result.
Handle(Geom2d_Curve) CurveOf(const Feature2dBase* feature)
{
    return Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
}

// The feature types whose outline may be cut at intersections with another picked feature; any
// other type ends the region attempt with null.
bool IsCrossingFeatureType(FeatureType type)
{
    switch (type) {
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
        return true;
    default:
        return false;
    }
}

// Appends the feature of a curve piece to the region; false when the piece, its feature or
// the region's edge rule fails.
bool AppendPiece(Region2dFeature& region, const Handle(Geom2d_Curve) & piece)
{
    if (piece.IsNull())
        return false;
    // The converted feature is owned here and destroyed on return; the region is handed only a
    // borrowed pointer. A negative AddFeature result counts as refusal.
    std::unique_ptr<Feature2dBase> feature(ConvertGeom2dToFeature::Convert(piece));
    return feature && region.AddFeature(feature.get()) >= 0;
}

// Takes ownership of the region: a null or badly connected one gives null and is destroyed here, a
// good one passes to the caller.
Region2dFeature* ValidOrNull(std::unique_ptr<Region2dFeature> region)
{
    if (!region || !region->IsValidConnection())
        return nullptr;
    return region.release();
}

// Encloses the area between two crossing curves. Each pick is projected to a parameter on its
// curve, the intersections around the second pick are found, and both curves are trimmed between
// those same two points. Throws whatever the geometry kernel throws; the public overload turns
// that into null.
Region2dFeature* CreateTwoFeatureRegion(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
    const Feature2dBase* feature2, const gp_Pnt2d& pick2)
{
    if (!feature1 || !feature2 || !IsCrossingFeatureType(feature1->GetFeatureType()) ||
        !IsCrossingFeatureType(feature2->GetFeatureType()))
        return nullptr;
    Handle(Geom2d_Curve) c1 = CurveOf(feature1);
    Handle(Geom2d_Curve) c2 = CurveOf(feature2);
    if (c1.IsNull() || c2.IsNull())
        return nullptr;
    double p1 = 0.0, p2 = 0.0;
    if (!GeometryTool::GetCurveProjectionParameter(c1, pick1, p1) ||
        !GeometryTool::GetCurveProjectionParameter(c2, pick2, p2))
        return nullptr;
    TColStd_SequenceOfReal on1, on2;
    // Two curves need at least two common points to enclose an area. The two sequences run in
    // parallel: index i in on1 and in on2 is the same intersection, given as a parameter of each
    // curve.
    if (GeometryTool::GetIntersectionParameter(c1, c2, &on1, &on2) < 2)
        return nullptr;
    // The intersections on either side of the pick on the second curve bound both pieces.
    const int next = GeometryTool::GetCurveNextParameter(c2, p2, on2);
    const int prev = GeometryTool::GetCurvePrevParameter(c2, p2, on2);
    if (next < 0 || prev < 0)
        return nullptr;
    // The pieces run in opposite senses so that they join end to end. With on2 = {0.2, 0.8} and p2
    // = 0.5, prev is 1 and next is 2: the second piece goes from intersection 1 to 2, the first
    // from 2 back to 1.
    Handle(Geom2d_Curve) piece1 = GeometryTool::TrimCurve(c1, on1.Value(next), on1.Value(prev), p1);
    Handle(Geom2d_Curve) piece2 = GeometryTool::TrimCurve(c2, on2.Value(prev), on2.Value(next), p2);
    auto region = std::make_unique<Region2dFeature>();
    if (!AppendPiece(*region, piece1) || !AppendPiece(*region, piece2))
        return nullptr;
    return ValidOrNull(std::move(region));
}

// Stricter than the pair test: a picked list refuses B-splines even when it holds one or two
// features, while the single-feature and pair overloads accept them.
bool IsChainFeatureType(FeatureType type)
{
    return IsCrossingFeatureType(type) && type != FeatureTypeBSplineCurve;
}

// One link of a chain: the curve of a picked feature and its pick parameter.
struct ChainLink {
    Handle(Geom2d_Curve) curve;
    double pick = 0.0;
};

// Builds a region from features picked in order around the outline. Neighbouring links are
// intersected near their picks, and each curve is trimmed between its crossing with the link
// before and the one after. Expects a non-empty list with a pick for each feature, which the
// public overload checks.
Region2dFeature* CreateChainRegion(const Feature2dList& edges, const TColgp_SequenceOfPnt2d& picks)
{
    const int n = edges.GetFeatureSize();
    for (int i = 0; i < n; ++i) {
        if (!edges[i] || !IsChainFeatureType(edges[i]->GetFeatureType()))
            return nullptr;
    }
    if (n == 1) {
        std::unique_ptr<Region2dFeature> region(FeatureCreator::CreateRegionFeature(edges[0]));
        return ValidOrNull(std::move(region));
    }
    if (n == 2)
        return CreateTwoFeatureRegion(edges[0], picks.Value(1), edges[1], picks.Value(2));

    // Picking the first feature again closes the chain on it; otherwise the chain returns to the
    // first feature. Features outside a document all have record id -1, so -1 does not match.
    const Feature2dBase* first = edges[0];
    const Feature2dBase* last = edges[n - 1];
    const bool closed = first == last || (first->GetRecordID() == last->GetRecordID() && first->GetRecordID() != -1);
    std::vector<ChainLink> links;
    // Runs one step past the list to append the first feature again, unless the picks already end
    // on it. Picks A, B, C and picks A, B, C, A both give the four links A, B, C, A; only the pick
    // of the last link can differ.
    for (int i = 0; i <= n; ++i) {
        if (i == n && closed)
            break;
        const int k = i == n ? 0 : i;
        ChainLink link;
        link.curve = CurveOf(edges[k]);
        // Features count from 0 but an OCCT sequence counts from 1, hence k + 1.
        if (link.curve.IsNull() ||
            !GeometryTool::GetCurveProjectionParameter(link.curve, picks.Value(k + 1), link.pick))
            return nullptr;
        links.push_back(link);
    }

    auto region = std::make_unique<Region2dFeature>();
    const int m = static_cast<int>(links.size());
    // The first curve's end is known after the first crossing, but its start only after the last
    // one, so its piece is trimmed and added after the loop.
    double firstStart = 0.0, firstEnd = 0.0, start = 0.0;
    for (int c = 0; c + 1 < m; ++c) {
        const ChainLink& current = links[c];
        const ChainLink& following = links[c + 1];
        double tC = 0.0, tD = 0.0;
        if (!GeometryTool::GetIntersectParameter(current.curve, current.pick, 0, following.curve, following.pick, tC,
                tD))
            return nullptr;
        if (c == 0) {
            firstEnd = tC;
        } else {
            if (!AppendPiece(*region, GeometryTool::TrimCurve(current.curve, start, tC, current.pick)))
                return nullptr;
            // At the last crossing tD belongs to the last link's own curve, which was converted
            // separately. Projecting the crossing point gives the parameter on links[0].curve, the
            // curve trimmed below.
            if (c + 2 == m &&
                !GeometryTool::GetCurveProjectionParameter(links[0].curve, current.curve->Value(tC), firstStart))
                return nullptr;
        }
        // The crossing's parameter on the following curve is where that curve's piece starts in
        // the next pass.
        start = tD;
    }
    if (!AppendPiece(*region, GeometryTool::TrimCurve(links[0].curve, firstStart, firstEnd, links[0].pick)))
        return nullptr;
    return ValidOrNull(std::move(region));
}

} // namespace

// Makes a region from one feature that closes on itself. Circles and ellipses pass directly,
// polylines and B-splines must prove closed and free of self-crossing, and other types give null.
// The region receives the feature itself; the converted curve serves only the tests.
Region2dFeature* FeatureCreator::CreateRegionFeature(const Feature2dBase* feature)
{
    if (!feature)
        return nullptr;
    try {
        switch (feature->GetFeatureType()) {
        case FeatureTypePolyline:
        case FeatureTypeBSplineCurve: {
            Handle(Geom2d_Curve) curve = CurveOf(feature);
            if (curve.IsNull())
                return nullptr;
            const bool closed = feature->GetFeatureType() == FeatureTypePolyline ? curve->IsClosed()
                                                                                 : GeometryTool::IsCurvePeriodicClosed(curve);
            if (!closed)
                return nullptr;
            Geom2dAPI_InterCurveCurve selfIntersection(curve, 0.0);
            // One reported self-intersection point is tolerated; two or more reject the outline.
            if (selfIntersection.NbPoints() >= 2)
                return nullptr;
            break;
        }
        case FeatureTypeCircle:
        case FeatureTypeEllipse:
            break;
        default:
            return nullptr;
        }
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    auto region = std::make_unique<Region2dFeature>();
    if (region->AddFeature(feature) < 0)
        return nullptr;
    return region.release();
}

Region2dFeature* FeatureCreator::CreateRegionFeature(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
    const Feature2dBase* feature2, const gp_Pnt2d& pick2)
{
    try {
        return CreateTwoFeatureRegion(feature1, pick1, feature2, pick2);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

Region2dFeature* FeatureCreator::CreateRegionFeature(const Feature2dList& edges,
    const TColgp_SequenceOfPnt2d& picks)
{
    // Too few picks would make the chain read past the end of the sequence; surplus picks are
    // ignored.
    if (edges.GetFeatureSize() == 0 || picks.Length() < edges.GetFeatureSize())
        return nullptr;
    try {
        return CreateChainRegion(edges, picks);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// Builds the outer region first, then the holes, then applies the settings. Failure at any step
// frees the hatch and returns null, so a caller never gets one lacking a requested hole. A null
// setting skips the last step.
Hatch2dFeature* FeatureCreator::CreateHatchFeature(const Feature2dList* outline, const TColgp_SequenceOfPnt2d* picks,
    std::span<const Feature2dList> holeLists,
    std::span<const TColgp_SequenceOfPnt2d> holePicks, int holeCount,
    const HatchSetting* setting)
{
    if (!outline || !picks)
        return nullptr;
    std::unique_ptr<Region2dFeature> region(CreateRegionFeature(*outline, *picks));
    if (!region)
        return nullptr;
    auto hatch = std::make_unique<Hatch2dFeature>();
    hatch->SetOuterRegion(region.get());
    if (holeCount > 0 && !CreateHatchFeature(hatch.get(), holeLists, holePicks, holeCount))
        return nullptr;
    if (setting && !FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), setting))
        return nullptr;
    return hatch.release();
}

Hatch2dFeature* FeatureCreator::CreateHatchFeature(const Feature2dList* outline,
    const TColgp_SequenceOfPnt2d* picks)
{
    return CreateHatchFeature(outline, picks, {}, {}, 0, nullptr);
}

// Adds the first count holes to an existing hatch and returns 1, or 0 on failure. Holes added
// before a failing one stay: if the third fails, two remain. The overload above discards its hatch
// in that case.
int FeatureCreator::CreateHatchFeature(Hatch2dFeature* hatch, std::span<const Feature2dList> lists,
    std::span<const TColgp_SequenceOfPnt2d> picks, int count)
{
    // The sign test must come before the casts, since a negative count would become a huge size_t.
    if (!hatch || count <= 0 || static_cast<size_t>(count) > lists.size() || static_cast<size_t>(count) > picks.size())
        return 0;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Region2dFeature> region(CreateRegionFeature(lists[i], picks[i]));
        if (!region)
            return 0;
        hatch->AddInnerRegions(region.get());
    }
    return 1;
}
