/*
 * Cuts the corner between two lines or polyline segments with a straight chamfer and, depending on
 * the mode, trims the features back to it. The corner is where the carriers of the two picked
 * segments meet; a point is then measured off along each from there, and the chamfer joins the two
 * points. The equal-distance and face-length calls both work out distances and end in
 * ChamferFeatureBy2Edge. Results stay in three members owned by the object, and each chamfer call
 * discards the previous ones first.
 */
#include "FeatureChamfering.h"

#include "ConvertFeatureToGeom2d.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "FeatureEditCurves.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Tolerance.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

using namespace FeatureEditCurves;

// Corner parameters are taken on the basis lines and pick parameters on the trimmed curves. Both
// can be compared directly, since a trimmed curve shares the parameters of its basis.
struct FeatureChamfering::Corner {
    Handle(Geom2d_TrimmedCurve) curve1, curve2;
    gp_Pnt2d point;
    double cornerParameter1 = 0.0, cornerParameter2 = 0.0;
    double pickParameter1 = 0.0, pickParameter2 = 0.0;
};

namespace {

double LengthOf(const Handle(Geom2d_Curve) & curve)
{
    return GCPnts_AbscissaPoint::Length(Geom2dAdaptor_Curve(curve));
}

} // namespace

FeatureChamfering::FeatureChamfering()
    : m_chamferFeature(nullptr), m_trimmedFeature1(nullptr), m_trimmedFeature2(nullptr)
{
}

FeatureChamfering::FeatureChamfering(const FeatureChamfering& other)
    : m_chamferFeature(nullptr), m_trimmedFeature1(nullptr), m_trimmedFeature2(nullptr)
{
    CopyResult(other);
}

FeatureChamfering& FeatureChamfering::operator=(const FeatureChamfering& other)
{
    // Without this test, assigning an object to itself would delete the very features about to be
    // copied.
    if (this != &other) {
        ClearResult();
        CopyResult(other);
    }
    return *this;
}

FeatureChamfering::~FeatureChamfering()
{
    ClearResult();
}

// Overwrites the pointers without freeing them, so the members must be null or already cleared
// when this is called.
void FeatureChamfering::CopyResult(const FeatureChamfering& other)
{
    m_chamferFeature = CopyOfFeature(other.m_chamferFeature);
    m_trimmedFeature1 = CopyOfFeature(other.m_trimmedFeature1);
    m_trimmedFeature2 = CopyOfFeature(other.m_trimmedFeature2);
}

void FeatureChamfering::ClearResult()
{
    delete m_chamferFeature;
    delete m_trimmedFeature1;
    delete m_trimmedFeature2;
    // Reset after deletion so that a later clear or the destructor doesn't free the same features
    // again.
    m_chamferFeature = nullptr;
    m_trimmedFeature1 = nullptr;
    m_trimmedFeature2 = nullptr;
}

int FeatureChamfering::CanChamferingFeature(const Feature2dBase* feature)
{
    if (!feature)
        return 0;
    const FeatureType type = feature->GetFeatureType();
    // Only straight features pass. ChamferFeatureByFace depends on this when it casts the basis
    // curves to lines.
    return type == FeatureTypeLine || type == FeatureTypePolyline ? 1 : 0;
}

Handle(Geom2d_TrimmedCurve) FeatureChamfering::ConvertFeatureToCurve(const Feature2dBase* feature,
    const gp_Pnt2d& pick)
{
    if (!feature)
        return Handle(Geom2d_TrimmedCurve)();
    if (feature->GetFeatureType() == FeatureTypePolyline) {
        const TColgp_SequenceOfPnt2d& points =
            static_cast<const Polyline2dFeature*>(feature)->GetPointArray();
        // Only the segment nearest the pick stands for a polyline. TrimmedFeature repeats this
        // search with the same pick and so must arrive at the same index.
        const int m = GeometryTool::GetNearestSegment(points, pick);
        if (m < 0)
            return Handle(Geom2d_TrimmedCurve)();
        return GeometryTool::MakeLine(points.Value(m + 1), points.Value(m + 2));
    }
    return Handle(Geom2d_TrimmedCurve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
}

int FeatureChamfering::FindCorner(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
    const Feature2dBase* feature2, const gp_Pnt2d& pick2, Corner& corner)
{
    corner.curve1 = ConvertFeatureToCurve(feature1, pick1);
    corner.curve2 = ConvertFeatureToCurve(feature2, pick2);
    if (corner.curve1.IsNull() || corner.curve2.IsNull())
        return 0;
    // The basis lines are intersected, not the segments, so two segments that stop short of each
    // other still have a corner.
    const Handle(Geom2d_Curve) line1 = corner.curve1->BasisCurve();
    const Handle(Geom2d_Curve) line2 = corner.curve2->BasisCurve();
    const TColgp_SequenceOfPnt2d points = MeetingPoints(line1, line2);
    if (points.IsEmpty())
        return 0;
    // Two distinct lines cross once at most, so the first point is enough. Parallel lines have
    // none and were turned away above.
    corner.point = points.Value(1);
    GeometryTool::GetCurveProjectionParameter(line1, corner.point, corner.cornerParameter1);
    GeometryTool::GetCurveProjectionParameter(line2, corner.point, corner.cornerParameter2);
    GeometryTool::GetCurveProjectionParameter(corner.curve1, pick1, corner.pickParameter1);
    GeometryTool::GetCurveProjectionParameter(corner.curve2, pick2, corner.pickParameter2);
    return 1;
}

// Tells which side of the corner survives. For a range of 0..10, a corner at 12 keeps the start
// and one at -2 keeps the end, wherever the pick is. A corner at 6 lies inside, so the pick
// decides: 3 keeps the start, 8 keeps the end.
bool FeatureChamfering::KeepsStart(double first, double last, double pickParameter,
    double cornerParameter)
{
    if (cornerParameter > last)
        return true;
    if (cornerParameter < first)
        return false;
    return first <= pickParameter && pickParameter <= cornerParameter;
}

// Finds the chamfer point on one curve and the range left after trimming to it. The three outputs
// are written only on success.
int FeatureChamfering::ChamferCurve(const Handle(Geom2d_TrimmedCurve) & curve,
    double pickParameter, double cornerParameter, double distance, double& keptFirst,
    double& keptLast, double& chamferParameter)
{
    if (curve.IsNull())
        return 0;
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    const bool keepsStart = KeepsStart(first, last, pickParameter, cornerParameter);
    const double rangeFirst = keepsStart ? first : cornerParameter;
    const double rangeLast = keepsStart ? cornerParameter : last;
    try {
        // The comparison is strict, so a distance equal to the whole length is refused, as is NaN.
        if (!(LengthOf(curve) > distance))
            return 0;
        // The part reaches exactly to the corner, which lengthens the curve when the corner lies
        // outside it. With range 0..10, corner 6 and pick 3 it is 0..6, so a distance of 7 fails
        // although the curve itself is 10 long.
        const Handle(Geom2d_Curve) kept = TrimmedPart(curve, rangeFirst, rangeLast);
        // The distance must also stay inside the part that remains: measured past its far end
        // it would reverse the line.
        if (kept.IsNull() || !(LengthOf(kept) > distance))
            return 0;
        // Measured from the corner back into the kept part, hence the minus sign when the start
        // stays. For range 0..10, corner 12 and distance 3 the chamfer point is at 9, and the kept
        // range becomes 0..9.
        GCPnts_AbscissaPoint point(Geom2dAdaptor_Curve(kept), keepsStart ? -distance : distance,
            cornerParameter);
        if (!point.IsDone())
            return 0;
        chamferParameter = point.Parameter();
    } catch (const Standard_Failure&) {
        return 0;
    }
    keptFirst = keepsStart ? first : chamferParameter;
    keptLast = keepsStart ? chamferParameter : last;
    return 1;
}

Feature2dBase* FeatureChamfering::TrimmedFeature(const Feature2dBase* feature,
    const gp_Pnt2d& pick, const Handle(Geom2d_TrimmedCurve) & curve, bool keepsStart,
    double keptFirst, double keptLast, double chamferParameter)
{
    Feature2dBase* trimmed = nullptr;
    if (feature->GetFeatureType() == FeatureTypePolyline) {
        const TColgp_SequenceOfPnt2d& points =
            static_cast<const Polyline2dFeature*>(feature)->GetPointArray();
        const int m = GeometryTool::GetNearestSegment(points, pick);
        const gp_Pnt2d chamferPoint = curve->Value(chamferParameter);
        TColgp_SequenceOfPnt2d vertices;
        if (keepsStart) {
            // Vertices on the far side of the corner are dropped and the chamfer point becomes the
            // new end. With four vertices and m = 1, keeping the start gives 1, 2, chamfer;
            // keeping the end gives chamfer, 3, 4.
            for (int i = 1; i <= m + 1; ++i)
                vertices.Append(points.Value(i));
            vertices.Append(chamferPoint);
        } else {
            vertices.Append(chamferPoint);
            for (int i = m + 2; i <= points.Length(); ++i)
                vertices.Append(points.Value(i));
        }
        trimmed = FeatureCreator::CreatePolylineFeature(vertices);
    } else {
        // A line whose range hasn't changed gives null, so a null trimmed feature can simply mean
        // that nothing needed trimming.
        if (keptFirst == curve->FirstParameter() && keptLast == curve->LastParameter())
            return nullptr;
        trimmed =
            FeatureCreator::CreateLineFeature(curve->Value(keptFirst), curve->Value(keptLast));
    }
    if (trimmed)
        trimmed->CopyBase(feature);
    return trimmed;
}

int FeatureChamfering::ChamferFeatureBy2Edge(const Feature2dBase* feature1,
    const gp_Pnt2d& pick1, const Feature2dBase* feature2, const gp_Pnt2d& pick2,
    double distance1, double distance2, TrimMode mode)
{
    // Cleared before any check, so a call that returns 0 leaves all three results null and none
    // from an earlier call.
    ClearResult();
    if (!CanChamferingFeature(feature1) || !CanChamferingFeature(feature2))
        return 0;
    Corner corner;
    if (!FindCorner(feature1, pick1, feature2, pick2, corner))
        return 0;

    double first1 = 0.0, last1 = 0.0, chamfer1 = 0.0;
    double first2 = 0.0, last2 = 0.0, chamfer2 = 0.0;
    // Both sides must succeed before any feature is created.
    if (!ChamferCurve(corner.curve1, corner.pickParameter1, corner.cornerParameter1, distance1,
            first1, last1, chamfer1) ||
        !ChamferCurve(corner.curve2, corner.pickParameter2, corner.cornerParameter2, distance2,
            first2, last2, chamfer2))
        return 0;

    const gp_Pnt2d q1 = corner.curve1->Value(chamfer1);
    const gp_Pnt2d q2 = corner.curve2->Value(chamfer2);
    // With both distances 0 the two points coincide at the corner. No chamfer line is made then,
    // yet the call goes on to trim and returns 1, so callers must allow for a null chamfer.
    if (q1.Distance(q2) > POINT_TOLERANCE) {
        m_chamferFeature = FeatureCreator::CreateLineFeature(q1, q2);
        if (!m_chamferFeature)
            return 0;
    }

    if (mode == TrimBoth || mode == TrimFirst) {
        // Worked out again from the same values ChamferCurve used, so the side agrees with the
        // range it returned.
        const bool keepsStart = KeepsStart(corner.curve1->FirstParameter(),
            corner.curve1->LastParameter(), corner.pickParameter1, corner.cornerParameter1);
        m_trimmedFeature1 = TrimmedFeature(feature1, pick1, corner.curve1, keepsStart, first1,
            last1, chamfer1);
    }
    if (mode == TrimBoth) {
        const bool keepsStart = KeepsStart(corner.curve2->FirstParameter(),
            corner.curve2->LastParameter(), corner.pickParameter2, corner.cornerParameter2);
        m_trimmedFeature2 = TrimmedFeature(feature2, pick2, corner.curve2, keepsStart, first2,
            last2, chamfer2);
    }
    return 1;
}

int FeatureChamfering::ChamferFeatureByEdge(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
    const Feature2dBase* feature2, const gp_Pnt2d& pick2, double distance, TrimMode mode)
{
    return ChamferFeatureBy2Edge(feature1, pick1, feature2, pick2, distance, distance, mode);
}

int FeatureChamfering::ChamferFeatureByFace(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
    const Feature2dBase* feature2, const gp_Pnt2d& pick2, double faceLength, TrimMode mode)
{
    // Needed here as well, because the returns below come before ChamferFeatureBy2Edge gets to
    // clear.
    ClearResult();
    if (!(faceLength >= 0.0) || !CanChamferingFeature(feature1) ||
        !CanChamferingFeature(feature2))
        return 0;
    Corner corner;
    if (!FindCorner(feature1, pick1, feature2, pick2, corner))
        return 0;
    // Each direction points from the corner to the picked side.
    gp_Dir2d direction1 = Handle(Geom2d_Line)::DownCast(corner.curve1->BasisCurve())->Direction();
    gp_Dir2d direction2 = Handle(Geom2d_Line)::DownCast(corner.curve2->BasisCurve())->Direction();
    // A pick parameter below the corner's means that the picked side runs against the line's own
    // direction.
    if (corner.pickParameter1 < corner.cornerParameter1)
        direction1.Reverse();
    if (corner.pickParameter2 < corner.cornerParameter2)
        direction2.Reverse();
    const double angle = direction1.Angle(direction2);
    // The chamfer is the base of an isosceles triangle with its apex at the corner, so face = 2 *
    // distance * sin(angle / 2). A face of 10 across a right angle needs 5 / 0.7071, about 7.07,
    // along each side. The angle is signed, and fabs removes the sign.
    const double distance = std::fabs(faceLength * 0.5 / std::sin(angle * 0.5));
    return ChamferFeatureBy2Edge(feature1, pick1, feature2, pick2, distance, distance, mode);
}
