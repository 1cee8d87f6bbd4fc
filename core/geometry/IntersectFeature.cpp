/*
 * Finds the points where two drawing features meet, or a feature and a straight segment, and keeps
 * them for reading by index. Each feature is first turned into a list of points and curves, with
 * draw groups and components resolved into their members. The geometries of one side are then
 * paired with those of the other, and the kinds in a pair decide the test. Hits are appended to
 * m_points, which each Init empties first, so one object can serve several calculations in turn. A
 * library failure while testing a curve counts as no hit for that pair.
 */
#include "IntersectFeature.h"

#include "ConvertFeatureToGeom2d.h"
#include "Feature2dBase.h"
#include "FeatureResolver.h"
#include "Tolerance.h"

#include <GCE2d_MakeSegment.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfRange.hxx>

namespace {

Handle(TColGeom2d_HSequenceOfGeometry) NewSequence()
{
    return new TColGeom2d_HSequenceOfGeometry;
}

// Exactly a point, not merely some point kind.
Handle(Geom2d_CartesianPoint) AsPoint(const Handle(Geom2d_Geometry) & geometry)
{
    if (geometry.IsNull() || geometry->DynamicType() != STANDARD_TYPE(Geom2d_CartesianPoint))
        return Handle(Geom2d_CartesianPoint)();
    return Handle(Geom2d_CartesianPoint)::DownCast(geometry);
}

} // namespace

IntersectFeature::IntersectFeature(const Feature2dBase* feature1, const Feature2dBase* feature2)
{
    Init(feature1, feature2);
}

IntersectFeature::IntersectFeature(const Feature2dBase* feature, const gp_Pnt2d& start,
    const gp_Pnt2d& end)
{
    Init(feature, start, end);
}

IntersectFeature& IntersectFeature::operator=(const IntersectFeature& other)
{
    if (this != &other)
        m_points = other.m_points;
    return *this;
}

void IntersectFeature::Init(const Feature2dBase* feature1, const Feature2dBase* feature2)
{
    m_points.Clear();
    CalculateIntersection(feature1, feature2);
}

void IntersectFeature::Init(const Feature2dBase* feature, const gp_Pnt2d& start,
    const gp_Pnt2d& end)
{
    m_points.Clear();
    // The result of 0 for a segment that cannot be built is not passed on: the caller sees an
    // empty list.
    CalculateIntersection(feature, start, end);
}

gp_Pnt2d IntersectFeature::GetIntersectionPoint(int index) const
{
    // Indices count from 0 and the sequence from 1: with three points, index 2 reads the third,
    // and 3 or -1 throws.
    if (index < 0 || index >= m_points.Length())
        throw Standard_OutOfRange("IntersectFeature::GetIntersectionPoint");
    return m_points.Value(index + 1);
}

int IntersectFeature::CalculateIntersection(const Feature2dBase* feature1,
    const Feature2dBase* feature2)
{
    Handle(TColGeom2d_HSequenceOfGeometry) geometries1 = NewSequence();
    Handle(TColGeom2d_HSequenceOfGeometry) geometries2 = NewSequence();
    ConvertFeatureToGeometry(feature1, geometries1);
    ConvertFeatureToGeometry(feature2, geometries2);
    // New points are not compared with those already found, so a corner shared by two lines of one
    // feature can be listed twice. A null feature leaves its list empty, and the result is 1 even
    // without a hit.
    for (int i = 1; i <= geometries1->Length(); ++i) {
        for (int k = 1; k <= geometries2->Length(); ++k)
            IntersectGeometry(geometries1->Value(i), geometries2->Value(k), m_points);
    }
    return 1;
}

int IntersectFeature::CalculateIntersection(const Feature2dBase* feature, const gp_Pnt2d& start,
    const gp_Pnt2d& end)
{
    Handle(TColGeom2d_HSequenceOfGeometry) geometries = NewSequence();
    ConvertFeatureToGeometry(feature, geometries);
    Handle(Geom2d_TrimmedCurve) segment;
    try {
        // Coinciding end points give no segment; the answer is then 0 and m_points gains nothing.
        GCE2d_MakeSegment maker(start, end);
        if (!maker.IsDone())
            return 0;
        segment = maker.Value();
    } catch (const Standard_Failure&) {
        return 0;
    }
    for (int i = 1; i <= geometries->Length(); ++i)
        IntersectGeometry(geometries->Value(i), segment, m_points);
    return 1;
}

// The handle is passed by value but refers to the caller's sequence, so what is appended here is
// seen there. The result is 1 also for a null feature or a type that adds nothing.
int IntersectFeature::ConvertFeatureToGeometry(const Feature2dBase* feature,
    Handle(TColGeom2d_HSequenceOfGeometry) sequence)
{
    if (!feature || sequence.IsNull())
        return 1;
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBezierCurve:
    case FeatureTypeBSplineCurve:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
        ConvertFeatureToGeom2d::Convert(feature, sequence);
        break;
    case FeatureTypeDrawGroup:
    case FeatureTypeDrawComponent:
        // The callback gets the address of the local handle, so it must be done with it before
        // this call returns. A member handed to it goes through this switch again.
        FeatureResolver::ResolveFeatureAll(nullptr, feature, ConvertResolveFeature, &sequence,
            nullptr);
        break;
    default:
        // Texts, arrows, hatches, regions, images and OLE objects.
        break;
    }
    return 1;
}

int IntersectFeature::ConvertResolveFeature(const DrawingFeatureBase*, const Feature2dBase* feature,
    void* user1, void*)
{
    // user1 has to be the address of a handle of exactly this sequence type, as the cast from
    // void* checks nothing.
    ConvertFeatureToGeometry(feature, *static_cast<Handle(TColGeom2d_HSequenceOfGeometry)*>(user1));
    return 1;
}

int IntersectFeature::IntersectGeometry(const Handle(Geom2d_Geometry) & geometry1,
    const Handle(Geom2d_Geometry) & geometry2, TColgp_SequenceOfPnt2d& points)
{
    const Handle(Geom2d_CartesianPoint) point1 = AsPoint(geometry1);
    const Handle(Geom2d_CartesianPoint) point2 = AsPoint(geometry2);
    gp_Pnt2d found;
    int result = 0;
    if (!point1.IsNull() && !point2.IsNull()) {
        result = IntersectPointPoint(point1, point2, found);
    } else if (!point1.IsNull()) {
        result = IntersectPointCurve(point1, Handle(Geom2d_Curve)::DownCast(geometry2), found);
    } else if (!point2.IsNull()) {
        result = IntersectPointCurve(point2, Handle(Geom2d_Curve)::DownCast(geometry1), found);
    } else {
        // Returns at once, since curves can meet in several points and the callee appends them
        // itself; going on would also append found, which was never set.
        return IntersectCurveCurve(Handle(Geom2d_Curve)::DownCast(geometry1),
            Handle(Geom2d_Curve)::DownCast(geometry2), points);
    }
    if (result)
        points.Append(found);
    return result;
}

int IntersectFeature::IntersectPointPoint(const Handle(Geom2d_CartesianPoint) & point1,
    const Handle(Geom2d_CartesianPoint) & point2, gp_Pnt2d& point)
{
    if (point1->Pnt2d().Distance(point2->Pnt2d()) > POINT_TOLERANCE)
        return 0;
    point = point1->Pnt2d();
    return 1;
}

int IntersectFeature::IntersectPointCurve(const Handle(Geom2d_CartesianPoint) & point,
    const Handle(Geom2d_Curve) & curve, gp_Pnt2d& result)
{
    if (point.IsNull() || curve.IsNull())
        return 0;
    try {
        Geom2dAPI_ProjectPointOnCurve projection(point->Pnt2d(), curve);
        // Written as a negated less-than, the test also refuses a distance that is not a number.
        // The point reported is the foot on the curve, not the point geometry itself.
        if (projection.NbPoints() == 0 || !(projection.LowerDistance() < POINT_TOLERANCE))
            return 0;
        result = projection.NearestPoint();
        return 1;
    } catch (const Standard_Failure&) {
        return 0;
    }
}

int IntersectFeature::IntersectCurveCurve(const Handle(Geom2d_Curve) & curve1,
    const Handle(Geom2d_Curve) & curve2, TColgp_SequenceOfPnt2d& points)
{
    if (curve1.IsNull() || curve2.IsNull())
        return 0;
    try {
        Geom2dAPI_InterCurveCurve intersector(curve1, curve2, INTERSECTION_TOLERANCE);
        // The points are gathered apart first, so a failure halfway leaves the caller's list as it
        // was.
        TColgp_SequenceOfPnt2d found;
        for (int i = 1; i <= intersector.NbPoints(); ++i)
            found.Append(intersector.Point(i));
        if (found.IsEmpty())
            return 0;
        points.Append(found);
        return 1;
    } catch (const Standard_Failure&) {
        return 0;
    }
}
