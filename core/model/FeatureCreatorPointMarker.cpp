// Point markers: at a point, relative to a point, at intersections and at division points.

#include "FeatureCreator.h"

#include "Feature2dList.h"
#include "FeatureCreatorCurves.h"
#include "FeatureHelpers.h"
#include "FeatureSettingConverter.h"
#include "GeometryTool.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"

#include <GCE2d_MakeSegment.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Appends one default marker per point, as copies the list owns.
void AddPointMarkers(const TColgp_SequenceOfPnt2d& points, Feature2dList& list)
{
    for (int i = 1; i <= points.Length(); ++i) {
        PointMarker2dFeature marker;
        marker.SetPoint(points.Value(i));
        list.AddFeature(&marker, 1);
    }
}

// Appends the point unless it lies within the point tolerance of one already collected.
void CollectDistinctPoint(const gp_Pnt2d& point, TColgp_SequenceOfPnt2d& points)
{
    for (int i = 1; i <= points.Length(); ++i) {
        if (points.Value(i).Distance(point) <= POINT_TOLERANCE)
            return;
    }
    points.Append(point);
}

// Where two segments of a polyline that are not neighbours along it meet, touching included,
// in the order of the first segment and the place on it; parallel pairs give no point. A pair
// is tested only when the x ranges of its segments overlap: they are visited in the order of
// their left ends.
void CollectPolylineCrossings(const TColgp_SequenceOfPnt2d& vertices, bool closed, TColgp_SequenceOfPnt2d& points)
{
    const int segments = vertices.Length() - 1;
    struct Span {
        double xmin, xmax;
        int index; // segment i joins vertices i and i + 1
    };
    std::vector<Span> spans;
    spans.reserve(static_cast<size_t>(std::max(segments, 0)));
    for (int i = 1; i <= segments; ++i) {
        const double x1 = vertices.Value(i).X(), x2 = vertices.Value(i + 1).X();
        spans.push_back({std::min(x1, x2), std::max(x1, x2), i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.xmin < b.xmin; });

    struct Hit {
        int segment;
        double t;
        gp_Pnt2d point;
    };
    std::vector<Hit> hits;
    for (size_t a = 0; a < spans.size(); ++a) {
        for (size_t b = a + 1; b < spans.size() && spans[b].xmin <= spans[a].xmax + POINT_TOLERANCE; ++b) {
            const int i = std::min(spans[a].index, spans[b].index);
            const int j = std::max(spans[a].index, spans[b].index);
            // Neighbours share a vertex, and so do the ends of a closed polyline.
            if (j - i < 2 || (closed && i == 1 && j == segments))
                continue;
            const gp_Pnt2d& p = vertices.Value(i);
            const gp_Pnt2d& q = vertices.Value(j);
            const gp_Vec2d r(p, vertices.Value(i + 1));
            const gp_Vec2d d(q, vertices.Value(j + 1));
            const double lr = r.Magnitude(), ld = d.Magnitude();
            const double denominator = r.Crossed(d);
            if (std::fabs(denominator) <= 1e-12 * lr * ld)
                continue;
            const gp_Vec2d pq(p, q);
            const double t = pq.Crossed(d) / denominator;
            const double u = pq.Crossed(r) / denominator;
            const double tr = POINT_TOLERANCE / lr, td = POINT_TOLERANCE / ld;
            if (t < -tr || t > 1.0 + tr || u < -td || u > 1.0 + td)
                continue;
            hits.push_back({i, t, p.Translated(t * r)});
        }
    }
    std::sort(hits.begin(), hits.end(),
        [](const Hit& a, const Hit& b) { return a.segment != b.segment ? a.segment < b.segment : a.t < b.t; });
    // A crossing at a shared vertex is found once for each segment there: kept once.
    std::multimap<double, gp_Pnt2d> kept;
    for (const Hit& hit : hits) {
        const double x = hit.point.X();
        bool seen = false;
        for (auto it = kept.lower_bound(x - POINT_TOLERANCE); it != kept.end() && it->first <= x + POINT_TOLERANCE; ++it) {
            if (it->second.Distance(hit.point) <= POINT_TOLERANCE) {
                seen = true;
                break;
            }
        }
        if (seen)
            continue;
        kept.emplace(x, hit.point);
        points.Append(hit.point);
    }
}
} // namespace

PointMarker2dFeature* FeatureCreator::CreatePointMarkerFeature(const PointMarker2dFeature* model,
    const gp_Pnt2d& point,
    const PointMarkerSetting* setting)
{
    PointMarker2dFeature working;
    if (model)
        working.Copy(model, Feature2dBase::CopyWithoutAttributes);
    working.SetPoint(point);
    if (setting && !FeatureSettingConverter::SetPointMarkerSettingToFeature(&working, setting))
        return nullptr;
    PointMarker2dFeature* marker = new PointMarker2dFeature;
    marker->Copy(&working, Feature2dBase::CopyWithoutAttributes);
    return marker;
}

PointMarker2dFeature* FeatureCreator::CreateRelativePointMarkerFeature(const gp_Pnt2d& base,
    double distance,
    double angle)
{
    if (!(std::fabs(distance) >= POINT_TOLERANCE))
        return nullptr;
    PointMarker2dFeature* marker = new PointMarker2dFeature;
    marker->SetPoint(GeometryTool::MovePoint(base, distance, angle));
    return marker;
}

PointMarker2dFeature* FeatureCreator::CreateRelativePointMarkerFeature(const gp_Pnt2d& base,
    double distance,
    const gp_Pnt2d& toward)
{
    if (base.Distance(toward) <= POINT_TOLERANCE)
        return nullptr;
    const double angle =
        GeometryTool::RadianToDegree(std::atan2(toward.Y() - base.Y(), toward.X() - base.X()));
    return CreateRelativePointMarkerFeature(base, distance, angle);
}

int FeatureCreator::CreateIntersectionPointMarkerFeature(const Feature2dBase* feature,
    Feature2dList& list)
{
    if (!feature || (feature->GetFeatureType() != FeatureTypePolyline && feature->GetFeatureType() != FeatureTypeBSplineCurve))
        return 0;
    TColgp_SequenceOfPnt2d points;
    if (feature->GetFeatureType() == FeatureTypePolyline) {
        // The curve intersector reports the corners of a polyline as overlaps and misses its
        // crossings: the segments are met pairwise instead.
        const auto* polyline = static_cast<const Polyline2dFeature*>(feature);
        const bool closed = polyline->IsClosed() != 0;
        CollectPolylineCrossings(polyline->GetPointArray(), closed, points);
        // A closed polyline meets itself where it closes: 1 without a marker, as for curves.
        if (points.IsEmpty() && !closed)
            return 0;
        AddPointMarkers(points, list);
        return 1;
    }
    try {
        const Handle(Geom2d_Curve) curve =
            Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
        if (curve.IsNull())
            return 0;
        Geom2dAPI_InterCurveCurve intersector(curve, 0.0);
        if (intersector.NbPoints() == 0)
            return 0;
        // A closed curve meets itself where it starts and ends: that is no crossing, for a
        // closed polyline no more than for a closed periodic B-spline.
        const bool skipStart = GeometryTool::IsCurveClosed(curve) != 0;
        const gp_Pnt2d start = curve->Value(curve->FirstParameter());
        for (int i = 1; i <= intersector.NbPoints(); ++i) {
            const gp_Pnt2d point = intersector.Point(i);
            if (skipStart && point.Distance(start) <= POINT_TOLERANCE)
                continue;
            CollectDistinctPoint(point, points);
        }
    } catch (const Standard_Failure&) {
        return 0;
    }
    AddPointMarkers(points, list);
    return 1; // also when every point was skipped
}

int FeatureCreator::CreateIntersectionPointMarkerFeature(const Feature2dBase* feature1,
    const Feature2dBase* feature2,
    Feature2dList& list)
{
    if (!feature1 || !feature2 || !IsCurveFeatureType(feature1->GetFeatureType()) ||
        !IsCurveFeatureType(feature2->GetFeatureType()))
        return 0;
    TColgp_SequenceOfPnt2d points;
    try {
        // Carrier curves, so markers also stand where the extensions meet.
        const Handle(Geom2d_Curve) curve1 = CarrierCurve(feature1);
        const Handle(Geom2d_Curve) curve2 = CarrierCurve(feature2);
        if (curve1.IsNull() || curve2.IsNull())
            return 0;
        Geom2dAPI_InterCurveCurve intersector(curve1, curve2, 0.0);
        if (intersector.NbPoints() == 0)
            return 0;
        for (int i = 1; i <= intersector.NbPoints(); ++i)
            CollectDistinctPoint(intersector.Point(i), points);
    } catch (const Standard_Failure&) {
        return 0;
    }
    AddPointMarkers(points, list);
    return 1;
}

int FeatureCreator::CreateDivisionPointMarkerFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2,
    int bySpacing, double value,
    Feature2dList& list)
{
    int count = 0;
    double spacing = 0.0;
    if (bySpacing == 0) {
        // The count is the value truncated towards zero; one that has no int is refused.
        if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0)
            return 0;
        count = static_cast<int>(value);
        if (count <= 0)
            return 0;
    } else {
        spacing = value;
        if (!(spacing > 0.0))
            return 0;
    }
    if (p1.Distance(p2) <= POINT_TOLERANCE)
        return 0;

    TColgp_SequenceOfPnt2d points;
    try {
        GCE2d_MakeSegment maker(p1, p2);
        if (!maker.IsDone())
            return 0;
        const Handle(Geom2d_TrimmedCurve)& segment = maker.Value();
        const double first = segment->FirstParameter();
        const double last = segment->LastParameter();
        if (count > 0)
            spacing = p1.Distance(p2) / count;
        if (!(spacing > 0.0))
            return 0;
        Geom2dAdaptor_Curve curve(segment);
        // Refuses a spacing too small to count the points, and a NaN or infinite one.
        GCPnts_UniformAbscissa distribution(curve, spacing);
        if (!distribution.IsDone() || distribution.NbPoints() <= 0)
            return 0;
        for (int i = 1; i <= distribution.NbPoints(); ++i) {
            const double u = distribution.Parameter(i);
            if (std::fabs(u - first) <= PARAMETER_TOLERANCE || std::fabs(u - last) <= PARAMETER_TOLERANCE)
                continue; // neither end gets a marker
            points.Append(segment->Value(u));
        }
    } catch (const Standard_Failure&) {
        return 0;
    }
    AddPointMarkers(points, list);
    return 1;
}
