/*
 * Rounds the corner between two curves with an arc, or joins them at a sharp corner when the
 * radius is 0, and re-trims the curves to fit. FilletFeature drops the old results, converts both
 * features to curves, then takes the touching points from FilletCurve or the meeting point from
 * FindCorner. The resulting curve parameters go to one of the two TrimCurveByFillet versions,
 * which decides the part to keep from the arc's direction or from the pick. The object owns its
 * three result features and deletes them on the next call, on assignment and on destruction.
 */
#include "FeatureFilletting.h"

#include "Feature2dBase.h"
#include "FeatureCreatorCurves.h"
#include "FeatureEditCurves.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc.hxx>
#include <Geom2dGcc_Circ2d2TanRad.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Standard_Failure.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>

using namespace FeatureEditCurves;

namespace {

// The solver's tolerance of tangency.
constexpr double kTangencyTolerance = 1e-7;

} // namespace

FeatureFilletting::FeatureFilletting()
    : m_filletFeature(nullptr), m_trimmedFeature1(nullptr), m_trimmedFeature2(nullptr)
{
}

FeatureFilletting::FeatureFilletting(const FeatureFilletting& other)
    : m_filletFeature(nullptr), m_trimmedFeature1(nullptr), m_trimmedFeature2(nullptr)
{
    CopyResult(other);
}

FeatureFilletting& FeatureFilletting::operator=(const FeatureFilletting& other)
{
    // Without this test, assigning an object to itself would delete the features that are about to
    // be copied.
    if (this != &other) {
        ClearResult();
        CopyResult(other);
    }
    return *this;
}

FeatureFilletting::~FeatureFilletting()
{
    ClearResult();
}

// Overwrites the three pointers without deleting what they held, so they must be null or cleared
// by ClearResult beforehand.
void FeatureFilletting::CopyResult(const FeatureFilletting& other)
{
    m_filletFeature = CopyOfFeature(other.m_filletFeature);
    m_trimmedFeature1 = CopyOfFeature(other.m_trimmedFeature1);
    m_trimmedFeature2 = CopyOfFeature(other.m_trimmedFeature2);
}

void FeatureFilletting::ClearResult()
{
    delete m_filletFeature;
    delete m_trimmedFeature1;
    delete m_trimmedFeature2;
    // Reset to null because the destructor or a later call deletes them again, and a failed fillet
    // leaves them as they are here.
    m_filletFeature = nullptr;
    m_trimmedFeature1 = nullptr;
    m_trimmedFeature2 = nullptr;
}

int FeatureFilletting::CanFillettingFeature(const Feature2dBase* feature)
{
    if (!feature)
        return 0;
    const FeatureType type = feature->GetFeatureType();
    return IsCurveFeatureType(type) || type == FeatureTypeBezierCurve ? 1 : 0;
}

int FeatureFilletting::FilletFeature(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
    const Feature2dBase* feature2, const gp_Pnt2d& pick2, double radius, TrimMode mode)
{
    // The old results are deleted before the inputs are read, so a feature still owned by this
    // object must not be passed in.
    ClearResult();
    if (!CanFillettingFeature(feature1) || !CanFillettingFeature(feature2) || !(radius >= 0.0))
        return 0;
    const Handle(Geom2d_Curve) curve1 = CurveOf(feature1);
    const Handle(Geom2d_Curve) curve2 = CurveOf(feature2);
    if (curve1.IsNull() || curve2.IsNull())
        return 0;

    gp_Pnt2d point1(0.0, 0.0), point2(0.0, 0.0);
    double arcParameter1 = 0.0, arcParameter2 = 0.0;
    double curveParameter1 = 0.0, curveParameter2 = 0.0;
    Handle(Geom2d_TrimmedCurve) arc;
    if (radius > 0.0) {
        // A null arc means failure here, because radius 0 does not take this branch. The arc
        // parameters come back as those of the finished arc, ready for trimming.
        arc = FilletCurve(curve1, pick1, curve2, pick2, radius, point1, arcParameter1,
            curveParameter1, point2, arcParameter2, curveParameter2);
        if (arc.IsNull())
            return 0;
        m_filletFeature = FeatureOfCurve(arc, nullptr);
        if (!m_filletFeature)
            return 0;
    } else if (!FindCorner(curve1, pick1, curve2, pick2, point1, curveParameter1,
                   curveParameter2)) {
        return 0;
    }

    // Without an arc there is no tangent direction to tell the kept side, so the pick decides it
    // instead.
    auto retrimmed = [&](const Handle(Geom2d_Curve) & curve, double curveParameter,
                         double arcParameter, const gp_Pnt2d& pick) {
        return arc.IsNull() ? TrimCurveByFillet(curve, curveParameter, pick)
                            : TrimCurveByFillet(curve, curveParameter, arc, arcParameter);
    };
    // A trimmed feature can stay null, for instance for a closed curve, and the call still returns
    // 1.
    if (mode == TrimBoth || mode == TrimFirst)
        m_trimmedFeature1 =
            FeatureOfCurve(retrimmed(curve1, curveParameter1, arcParameter1, pick1), feature1);
    if (mode == TrimBoth)
        m_trimmedFeature2 =
            FeatureOfCurve(retrimmed(curve2, curveParameter2, arcParameter2, pick2), feature2);
    return 1;
}

Handle(Geom2d_TrimmedCurve) FeatureFilletting::FilletCurve(const Handle(Geom2d_Curve) & curve1,
    const gp_Pnt2d& pick1, const Handle(Geom2d_Curve) & curve2, const gp_Pnt2d& pick2,
    double radius, gp_Pnt2d& tangentPoint1, double& arcParameter1, double& curveParameter1,
    gp_Pnt2d& tangentPoint2, double& arcParameter2, double& curveParameter2)
{
    if (curve1.IsNull() || curve2.IsNull() || !(radius >= 0.0))
        return Handle(Geom2d_TrimmedCurve)();
    // Null is returned here even when a corner was found; the outputs then hold the corner twice
    // and its parameters on the curves, while the arc parameters stay untouched.
    if (radius == 0.0) {
        if (FindCorner(curve1, pick1, curve2, pick2, tangentPoint1, curveParameter1,
                curveParameter2))
            tangentPoint2 = tangentPoint1;
        return Handle(Geom2d_TrimmedCurve)();
    }

    try {
        // Unqualified: the arc may touch either side of either curve.
        const Geom2dAdaptor_Curve adaptor1(curve1), adaptor2(curve2);
        Geom2dGcc_Circ2d2TanRad solver(Geom2dGcc::Unqualified(adaptor1),
            Geom2dGcc::Unqualified(adaptor2), radius, kTangencyTolerance);
        if (!solver.IsDone() || solver.NbSolutions() < 1)
            return Handle(Geom2d_TrimmedCurve)();

        // The solution whose touching points lie nearest the picks wins. For the x and y axes,
        // radius 1 and picks (5, 0) and (0, 5), the circle at (1, 1) scores 4 + 4 = 8 and the one
        // at (-1, 1) scores 6 + 4 = 10.
        int best = 0;
        double bestScore = 0.0;
        for (int i = 1; i <= solver.NbSolutions(); ++i) {
            double onSolution = 0.0, onArgument = 0.0;
            gp_Pnt2d t1, t2;
            solver.Tangency1(i, onSolution, onArgument, t1);
            solver.Tangency2(i, onSolution, onArgument, t2);
            const double score = t1.Distance(pick1) + t2.Distance(pick2);
            if (best == 0 || score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        solver.Tangency1(best, arcParameter1, curveParameter1, tangentPoint1);
        solver.Tangency2(best, arcParameter2, curveParameter2, tangentPoint2);
        const gp_Circ2d circle = solver.ThisSolution(best);
        if (!(circle.Radius() > 0.0))
            return Handle(Geom2d_TrimmedCurve)();

        // The shorter way from the touching point on curve 1 to the one on curve 2; at exactly
        // half a turn, counter-clockwise.
        const Handle(Geom2d_Circle) carrier = new Geom2d_Circle(circle);
        // For the circle at (1, 1) touching the axes at (1, 0) and (0, 1), counter-clockwise is
        // 270°, more than half a turn. The ends are then swapped and the sense turned off, which
        // gives the 90° arc, still starting on curve 1.
        const double forward =
            GeometryTool::GetCurveParameterDistance(carrier, arcParameter1, arcParameter2);
        const GCE2d_MakeArcOfCircle maker = forward > carrier->Period() / 2.0
            ? GCE2d_MakeArcOfCircle(circle, arcParameter2, arcParameter1, Standard_False)
            : GCE2d_MakeArcOfCircle(circle, arcParameter1, arcParameter2, Standard_True);
        if (!maker.IsDone())
            return Handle(Geom2d_TrimmedCurve)();
        const Handle(Geom2d_TrimmedCurve) arc = maker.Value();
        // Read back from the arc because a reversed arc has other parameters than the solver's
        // circle. TrimCurveByFillet compares them with the arc's last parameter to tell which end
        // it is at.
        arcParameter1 = arc->FirstParameter();
        arcParameter2 = arc->LastParameter();
        return arc;
    } catch (const Standard_Failure&) {
        return Handle(Geom2d_TrimmedCurve)();
    }
}

int FeatureFilletting::FindCorner(const Handle(Geom2d_Curve) & curve1, const gp_Pnt2d& pick1,
    const Handle(Geom2d_Curve) & curve2, const gp_Pnt2d& pick2, gp_Pnt2d& corner,
    double& parameter1, double& parameter2)
{
    // The carriers, so that the features can be extended to meet.
    const Handle(Geom2d_Curve) carrier1 = CarrierOf(curve1);
    const Handle(Geom2d_Curve) carrier2 = CarrierOf(curve2);
    // Parallel lines have no meeting point and lead to 0. With two or more, the smallest sum of
    // distances to both picks wins, the first on a tie.
    const TColgp_SequenceOfPnt2d points = MeetingPoints(carrier1, carrier2);
    int best = 0;
    double bestScore = 0.0;
    for (int i = 1; i <= points.Length(); ++i) {
        const double score = points.Value(i).Distance(pick1) + points.Value(i).Distance(pick2);
        if (best == 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best == 0)
        return 0;
    corner = points.Value(best);
    // The parameters are measured on the carriers, so they may lie outside the range of the
    // trimmed curves; for a segment this tells how far to extend it.
    GeometryTool::GetCurveProjectionParameter(carrier1, corner, parameter1);
    GeometryTool::GetCurveProjectionParameter(carrier2, corner, parameter2);
    return 1;
}

Handle(Geom2d_Curve) FeatureFilletting::TrimCurveByFillet(const Handle(Geom2d_Curve) & curve,
    double parameter, const Handle(Geom2d_TrimmedCurve) & fillet, double filletParameter)
{
    // On a closed curve one touching point does not separate a part to keep from a part to drop,
    // so it is not trimmed.
    if (curve.IsNull() || fillet.IsNull() || GeometryTool::IsCurveClosed(curve))
        return Handle(Geom2d_Curve)();
    try {
        // V points from the touching point away from the arc, the way the kept part runs.
        gp_Vec2d away = fillet->DN(filletParameter, 1);
        // At the arc's end its tangent already leads away from the arc; at its start the tangent
        // leads into the arc and has to be turned round.
        if (std::fabs(filletParameter - fillet->LastParameter()) > PARAMETER_TOLERANCE)
            away.Reverse();
        const gp_Vec2d along = CarrierOf(curve)->DN(parameter, 1);
        // If a segment running from 0 to 10 is touched at 4 and the kept part runs against its
        // direction, the angle is PI and 0 to 4 remains; otherwise 4 to 10 does.
        const bool opposite = PI - std::fabs(away.Angle(along)) <= ANGLE_TOLERANCE;
        return opposite ? TrimmedPart(curve, curve->FirstParameter(), parameter)
                        : TrimmedPart(curve, parameter, curve->LastParameter());
    } catch (const Standard_Failure&) {
        return Handle(Geom2d_Curve)();
    }
}

Handle(Geom2d_Curve) FeatureFilletting::TrimCurveByFillet(const Handle(Geom2d_Curve) & curve,
    double parameter, const gp_Pnt2d& pick)
{
    if (curve.IsNull() || GeometryTool::IsCurveClosed(curve))
        return Handle(Geom2d_Curve)();
    double t = 0.0;
    if (!GeometryTool::GetCurveProjectionParameter(curve, pick, t))
        return Handle(Geom2d_Curve)();
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    // A corner found on a full circle or ellipse has its parameter in [0, period); on an arc
    // across the carrier's origin the same point may lie one period further along the arc.
    if (GeometryTool::IsCurvePeriodic(curve) && (parameter < first || parameter > last)) {
        const double period = curve->Period();
        if (parameter + period >= first && parameter + period <= last)
            parameter += period;
        else if (parameter - period >= first && parameter - period <= last)
            parameter -= period;
    }
    // A corner past either end extends the curve: a range of 0 to 10 becomes 0 to 12 for a corner
    // at 12, and -3 to 10 for one at -3. The pick plays no part there.
    if (last < parameter)
        return TrimmedPart(curve, first, parameter);
    if (parameter < first)
        return TrimmedPart(curve, parameter, last);
    // With the corner at 6 on a range of 0 to 10, a pick at 2 keeps 0 to 6 and a pick at 8 keeps 6
    // to 10; a pick exactly at the corner keeps the later part.
    return parameter > t ? TrimmedPart(curve, first, parameter)
                         : TrimmedPart(curve, parameter, last);
}
