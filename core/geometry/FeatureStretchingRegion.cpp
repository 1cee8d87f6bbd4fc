// The stretch rules of regions and hatches: edge by edge, the elliptic arcs and the points
// they share with their neighbours kept.
#include "FeatureStretching.h"

#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "FeatureStretchingSteps.h"
#include "Hatch2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "Tolerance.h"

#include <memory>

using stretchsteps::CopyOf;
using stretchsteps::IsInside;
using stretchsteps::Moved;

namespace {

bool IsEllipseArc(const Feature2dBase* edge)
{
    return edge->GetFeatureType() == FeatureTypeEllipseArc;
}

// The points of a polyline or B-spline edge inside move, except an end shared with an
// elliptic arc; points then within 1e-7 of their predecessor go. Null when the edge refuses
// the new list; for a B-spline curve also when a point went (lost is set then).
template <class PointEdge>
PointEdge* StretchPointEdge(const PointEdge* edge, bool keepFirst, bool keepLast,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target, bool& lost)
{
    TColgp_SequenceOfPnt2d points = edge->GetPointArray();
    const int count = points.Length();
    for (int i = 1; i <= count; ++i) {
        // Indices run from 1. A kept end stays even when the polygon holds it, because the
        // elliptic arc next to it does not move and the chain would open there.
        if ((i == 1 && keepFirst) || (i == count && keepLast))
            continue;
        if (IsInside(polygon, points.Value(i)))
            points.SetValue(i, Moved(points.Value(i), base, target));
    }
    // If the third of four points lands on the second, three remain and lost becomes true. The
    // whole list is compressed, so points that already coincided before the move count as lost
    // too.
    GeometryTool::CompressPointList(points);
    lost = points.Length() != count;
    if (lost && edge->GetFeatureType() == FeatureTypeBSplineCurve)
        return nullptr;
    std::unique_ptr<PointEdge> copy(CopyOf(edge));
    if (!copy->SetPointArray(points))
        return nullptr;
    return copy.release();
}

} // namespace

// Walks the edges in chain order and adds either the rebuilt edge or the old one to a new region,
// so the order is kept. Whether this mixed chain still closes is asked once, at the end.
Region2dFeature* FeatureStretching::StretchRegionFeature(const Region2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    const int n = feature->GetFeatureCount();
    if (n == 0)
        return nullptr;
    // A lone circle or ellipse has no ends or vertices that could move separately.
    if (n == 1) {
        const FeatureType type = feature->GetFeature(0)->GetFeatureType();
        if (type == FeatureTypeCircle || type == FeatureTypeEllipse)
            return nullptr;
    }
    auto region = std::make_unique<Region2dFeature>();
    region->CopyBase(feature);
    region->SetDisplay(feature->IsDisplay());

    int rebuilt = 0;
    bool stop = false;
    for (int i = 0; i < n && !stop; ++i) {
        const Feature2dBase* edge = feature->GetFeature(i);
        // The chain is a ring, so neighbours wrap: with n = 4, edge 0 has edge 3 before it and
        // edge 3 has edge 0 after it. Adding n keeps the left operand from going negative.
        const bool afterEllipseArc = IsEllipseArc(feature->GetFeature((i + n - 1) % n));
        const bool beforeEllipseArc = IsEllipseArc(feature->GetFeature((i + 1) % n));
        std::unique_ptr<Feature2dBase> stretched;
        switch (edge->GetFeatureType()) {
        case FeatureTypePolyline:
        case FeatureTypeBSplineCurve: {
            bool lost = false;
            if (edge->GetFeatureType() == FeatureTypePolyline)
                stretched.reset(StretchPointEdge(static_cast<const Polyline2dFeature*>(edge), afterEllipseArc,
                    beforeEllipseArc, polygon, base, target, lost));
            else
                stretched.reset(StretchPointEdge(static_cast<const BSplineCurve2dFeature*>(edge), afterEllipseArc,
                    beforeEllipseArc, polygon, base, target, lost));
            // A B-spline edge that lost a point, or an edge left with too few points, ends the
            // walk; the chain built so far is judged below.
            if (stretched)
                ++rebuilt;
            else
                stop = true;
            break;
        }
        case FeatureTypeLine:
        case FeatureTypeArc: {
            // A line or arc touching an elliptic arc is kept whole, its far end included. If the
            // edge beyond it moves, the connection check has to judge the result.
            if (afterEllipseArc || beforeEllipseArc)
                break;
            const bool isLine = edge->GetFeatureType() == FeatureTypeLine;
            const gp_Pnt2d start = isLine ? static_cast<const Line2dFeature*>(edge)->GetStartPoint()
                                          : static_cast<const Arc2dFeature*>(edge)->GetStartPoint();
            const gp_Pnt2d end = isLine ? static_cast<const Line2dFeature*>(edge)->GetEndPoint()
                                        : static_cast<const Arc2dFeature*>(edge)->GetEndPoint();
            // Neighbours that share a corner test the same point against the same polygon, so they
            // agree on whether it moves.
            const int startInside = IsInside(polygon, start), endInside = IsInside(polygon, end);
            if (!startInside && !endInside)
                break;
            if (isLine)
                stretched.reset(StretchLineFeature(static_cast<const Line2dFeature*>(edge), startInside, endInside,
                    base, target));
            else
                stretched.reset(StretchArcFeature(static_cast<const Arc2dFeature*>(edge), startInside, endInside,
                    base, target));
            // A null here, such as an arc that cannot pass through the new points, does not stop
            // the walk: the old edge goes in instead.
            if (stretched)
                ++rebuilt;
            break;
        }
        default:
            // Elliptic arcs stay as they are.
            break;
        }
        // This relies on the region keeping its own copy: stretched is destroyed at the end of
        // this pass, and edge belongs to the source feature.
        if (!stop)
            region->AddFeature(stretched ? stretched.get() : edge);
    }
    if (rebuilt == 0 || !region->IsValidConnection())
        return nullptr;
    return region.release();
}

Hatch2dFeature* FeatureStretching::StretchHatchFeature(const Hatch2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    std::unique_ptr<Hatch2dFeature> copy;
    const std::unique_ptr<Region2dFeature> outer(
        StretchRegionFeature(&feature->GetOuterRegion(), polygon, base, target));
    // A null region means no move or a refused rebuild; the two are not told apart, and that
    // boundary keeps its old shape.
    if (outer) {
        copy.reset(CopyOf(feature));
        copy->SetOuterRegion(outer.get());
    }
    for (int i = 0; i < feature->GetInnerRegionCount(); ++i) {
        const std::unique_ptr<Region2dFeature> inner(
            StretchRegionFeature(feature->GetInnerRegion(i), polygon, base, target));
        if (!inner)
            continue;
        // The copy is made at the first boundary that changes, and index i is taken to name the
        // same inner region in it as in the source.
        if (!copy)
            copy.reset(CopyOf(feature));
        copy->SetInnerRegions(i, inner.get());
    }
    // Still empty when no boundary was rebuilt, which gives null.
    return copy.release();
}
