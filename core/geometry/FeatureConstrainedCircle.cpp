/*
 * Solves geometric constraints for circles and arcs with the curve library's tangency solvers and
 * picks the candidate that best fits a point. The circle call and the arc call for one set of
 * constraints share a finder in the unnamed namespace and differ in its arcs flag. A finder
 * empties the list, checks its input, turns features into carriers with Prepare and runs the
 * solver inside Collect, which turns library exceptions into a 0 return. Solutions are stored
 * whole by AppendCircles or as complementary pairs by AppendArcs. Circles about a given centre
 * come from projecting that centre, not from a solver.
 */
#include "FeatureConstrainedCircle.h"

#include "Feature2dBase.h"
#include "FeatureCreatorCurves.h"
#include "FeatureEditCurves.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <GCE2d_MakeCircle.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc.hxx>
#include <Geom2dGcc_Circ2d2TanRad.hxx>
#include <Geom2dGcc_Circ2d3Tan.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <Geom2d_CartesianPoint.hxx>
#include <Geom2d_Circle.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfRange.hxx>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// The tolerance of every solver call.
constexpr double kSolverTolerance = POINT_TOLERANCE;

// Leaves the position of the solution open: it may lie outside the curve, enclose it or be
// enclosed by it. This can yield several solutions, and the finders keep them for
// GetNearestConstrained to choose from.
Geom2dGcc_QualifiedCurve Unqualified(const Handle(Geom2d_Curve) & curve)
{
    return Geom2dGcc::Unqualified(Geom2dAdaptor_Curve(curve));
}

Handle(Geom2d_CartesianPoint) PointOf(const gp_Pnt2d& point)
{
    return new Geom2d_CartesianPoint(point);
}

// The parameters on solution i's circle of its tangency points.
template <class Solver>
double Tangency1(const Solver& solver, int i)
{
    // The solver hands back three values at once; the parameter on the argument and the point are
    // dropped, since AppendArcs needs just the angle on the solution circle.
    double onSolution = 0.0, onArgument = 0.0;
    gp_Pnt2d point;
    solver.Tangency1(i, onSolution, onArgument, point);
    return onSolution;
}

template <class Solver>
double Tangency2(const Solver& solver, int i)
{
    double onSolution = 0.0, onArgument = 0.0;
    gp_Pnt2d point;
    solver.Tangency2(i, onSolution, onArgument, point);
    return onSolution;
}

// Not a template like the other two: of the solvers used here, only the three-argument one has a
// third tangency.
double Tangency3(const Geom2dGcc_Circ2d3Tan& solver, int i)
{
    double onSolution = 0.0, onArgument = 0.0;
    gp_Pnt2d point;
    solver.Tangency3(i, onSolution, onArgument, point);
    return onSolution;
}

// The number of solutions to take: 0 when the solver is not done.
template <class Solver>
int SolutionCount(const Solver& solver)
{
    // NbSolutions raises an exception on a solver that is not done, so IsDone is asked first; the
    // callers' loops then run zero times.
    return solver.IsDone() ? solver.NbSolutions() : 0;
}

template <class Solver>
void AppendCircles(const Solver& solver, TColGeom2d_SequenceOfCurve& results,
    bool skipSameAs1And2 = false)
{
    for (int i = 1; i <= SolutionCount(solver); ++i) {
        // A solution that coincides with curve 1 or 2 is that curve itself, not a circle touching
        // it. It is dropped on request, which FindCurveCurvePoint makes.
        if (skipSameAs1And2 && (solver.IsTheSame1(i) || solver.IsTheSame2(i)))
            continue;
        results.Append(new Geom2d_Circle(solver.ThisSolution(i)));
    }
}

// The circle an entry lies on.
gp_Circ2d CircleOf(const Handle(Geom2d_Curve) & entry)
{
    // An arc entry is a trimmed curve, so its carrier is taken first; a full circle passes through
    // CarrierOf unchanged. The clockwise arc lies on a reversed circle, but with the same centre
    // and radius, so both arcs of a pair measure alike.
    Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(FeatureEditCurves::CarrierOf(entry));
    return circle.IsNull() ? gp_Circ2d() : circle->Circ2d();
}

// Appends the arc counter-clockwise from parameter a to b of the circle, then the rest of the
// circle clockwise from the same start to the same end; a maker that fails adds nothing.
void AppendArcs(const gp_Circ2d& circle, double a, double b, TColGeom2d_SequenceOfCurve& results)
{
    // For a = 0° and b = 90° this arc sweeps 90°, and the second one covers the remaining 270°,
    // backwards from 0° to 90°.
    GCE2d_MakeArcOfCircle forward(circle, a, b, Standard_True);
    if (forward.IsDone())
        results.Append(forward.Value());
    // With the sense flag off, the library trims from its first parameter to its second and then
    // reverses the result. The ends are therefore passed swapped: trimmed from b to a and
    // reversed, the arc starts at a and ends at b.
    GCE2d_MakeArcOfCircle rest(circle, b, a, Standard_False);
    if (rest.IsDone())
        results.Append(rest.Value());
}

// The arcs of a two-argument solver, from the first tangency to the second.
template <class Solver>
void AppendTwoTangencyArcs(const Solver& solver, TColGeom2d_SequenceOfCurve& results)
{
    for (int i = 1; i <= SolutionCount(solver); ++i) {
        // A circle that coincides with an argument has no single tangency at which an arc could
        // start or end.
        if (solver.IsTheSame1(i) || solver.IsTheSame2(i))
            continue;
        // Equal parameters must not reach AppendArcs: trimming to an empty range raises an
        // exception, and Collect would then abandon the solutions still to come.
        const double start = Tangency1(solver, i), end = Tangency2(solver, i);
        if (start != end)
            AppendArcs(solver.ThisSolution(i), start, end, results);
    }
}

// Runs the solving step; 1 when the results hold something, 0 also when the curve library
// fails (what was appended before stays).
template <class Step>
int Collect(const TColGeom2d_SequenceOfCurve& results, Step&& step)
{
    // Standard_Failure is the base of the curve library's exceptions, so one handler covers
    // solvers, projections and makers. Other exception types pass through.
    try {
        step();
    } catch (const Standard_Failure&) {
        return 0;
    }
    // Success is read from the list, so `results` must be the same list that the step appends to.
    return results.IsEmpty() ? 0 : 1;
}

// The prepared curves of all the features; false when any is null or has no curve.
bool Prepare(std::initializer_list<std::pair<const Feature2dBase*, Handle(Geom2d_Curve) *>> features)
{
    // Stops at the first feature without a curve, so earlier outputs may already be filled when it
    // returns false; the finders then return without using them.
    for (const auto& [feature, curve] : features) {
        if (!feature)
            return false;
        *curve = CarrierCurve(feature); // a segment as its line, an arc as its circle
        if (curve->IsNull())
            return false;
    }
    return true;
}

// The finders, one per set of constraints: each empties the results and fills them with
// circles, or with arc pairs when arcs is set.

// Tangent to a curve, through a point, of a radius; arcs from the tangency to the point.
int FindCurvePointRadius(const Feature2dBase* feature, const gp_Pnt2d& point, double radius,
    bool arcs, TColGeom2d_SequenceOfCurve& results)
{
    // Cleared before the checks, so refused input leaves an empty list and not the results of the
    // previous search.
    results.Clear();
    Handle(Geom2d_Curve) curve;
    if (!(radius > 0.0) || !Prepare({{feature, &curve}}))
        return 0;
    // For the x axis, the point (0, 2) and radius 2, the centres are (2, 2) and (-2, 2): two
    // circles, or four arcs. With radius 1 the centre (0, 1) alone fits.
    return Collect(results, [&] {
        Geom2dGcc_Circ2d2TanRad solver(Unqualified(curve), PointOf(point), radius, kSolverTolerance);
        if (arcs)
            AppendTwoTangencyArcs(solver, results);
        else
            AppendCircles(solver, results);
    });
}

// Tangent to two curves, through a point; arcs from curve 1 to curve 2 (or to the point).
int FindCurveCurvePoint(const Feature2dBase* feature1, const Feature2dBase* feature2,
    const gp_Pnt2d& point, bool arcs, TColGeom2d_SequenceOfCurve& results)
{
    results.Clear();
    Handle(Geom2d_Curve) curve1, curve2;
    if (!Prepare({{feature1, &curve1}, {feature2, &curve2}}))
        return 0;
    return Collect(results, [&] {
        Geom2dGcc_Circ2d3Tan solver(Unqualified(curve1), Unqualified(curve2), PointOf(point),
            kSolverTolerance, 0.0, 0.0);
        if (!arcs) {
            AppendCircles(solver, results, true);
            return;
        }
        for (int i = 1; i <= SolutionCount(solver); ++i) {
            if (solver.IsTheSame1(i) || solver.IsTheSame2(i))
                continue;
            // The ends are where the solution circle meets each curve first.
            const gp_Circ2d circ = solver.ThisSolution(i);
            // Built from the same circle that AppendArcs receives, so the parameters found on it
            // by the intersections can be used there as arc ends.
            const Handle(Geom2d_Curve) circle = new Geom2d_Circle(circ);
            TColStd_SequenceOfReal on1, on2;
            if (!GeometryTool::GetIntersectionParameter(circle, curve1, &on1, nullptr) ||
                !GeometryTool::GetIntersectionParameter(circle, curve2, &on2, nullptr))
                continue;
            const double start = on1.Value(1);
            double end = on2.Value(1);
            // Equal ends describe no arc, so the given point becomes the end instead. When the
            // point also lies at the start, the solution gives no arc and is skipped.
            if (start == end) {
                if (solver.IsTheSame3(i))
                    continue;
                end = Tangency3(solver, i);
                if (start == end)
                    continue;
            }
            AppendArcs(circ, start, end, results);
        }
    });
}

// Tangent to two curves, of a radius; arcs from curve 1 to curve 2.
int FindCurveCurveRadius(const Feature2dBase* feature1, const Feature2dBase* feature2,
    double radius, bool arcs, TColGeom2d_SequenceOfCurve& results)
{
    // The radius test below is written as a negated comparison, so it refuses NaN along with zero
    // and negative values.
    results.Clear();
    Handle(Geom2d_Curve) curve1, curve2;
    if (!(radius > 0.0) || !Prepare({{feature1, &curve1}, {feature2, &curve2}}))
        return 0;
    return Collect(results, [&] {
        // For the x and y axes and radius 1 there are four circles, centred at (±1, ±1), hence
        // eight arcs. On the one at (1, 1), the way from (1, 0) to (0, 1) is 270°
        // counter-clockwise and 90° clockwise.
        Geom2dGcc_Circ2d2TanRad solver(Unqualified(curve1), Unqualified(curve2), radius,
            kSolverTolerance);
        if (arcs)
            AppendTwoTangencyArcs(solver, results);
        else
            AppendCircles(solver, results);
    });
}

// Tangent to three curves; arcs from curve 1 to curve 3 (or to curve 2).
int FindCurveCurveCurve(const Feature2dBase* feature1, const Feature2dBase* feature2,
    const Feature2dBase* feature3, bool arcs, TColGeom2d_SequenceOfCurve& results)
{
    results.Clear();
    Handle(Geom2d_Curve) curve1, curve2, curve3;
    if (!Prepare({{feature1, &curve1}, {feature2, &curve2}, {feature3, &curve3}}))
        return 0;
    return Collect(results, [&] {
        // The last three arguments are start values for the solver's iteration, one per curve, and
        // have to follow the order of the curves.
        Geom2dGcc_Circ2d3Tan solver(Unqualified(curve1), Unqualified(curve2), Unqualified(curve3),
            kSolverTolerance, curve1->FirstParameter(), curve2->FirstParameter(),
            curve3->FirstParameter());
        if (!arcs) {
            AppendCircles(solver, results);
            return;
        }
        for (int i = 1; i <= SolutionCount(solver); ++i) {
            if (solver.IsTheSame1(i) || solver.IsTheSame3(i))
                continue;
            const double start = Tangency1(solver, i);
            double end = Tangency3(solver, i);
            // These are angles on the solution circle, so the tolerance acts in radians; a nearly
            // empty arc is treated like an empty one.
            if (std::fabs(start - end) < POINT_TOLERANCE) {
                // Curves 1 and 3 touch it at one point: run to curve 2 instead.
                if (solver.IsTheSame2(i))
                    continue;
                end = Tangency2(solver, i);
                if (std::fabs(start - end) < POINT_TOLERANCE)
                    continue;
            }
            AppendArcs(solver.ThisSolution(i), start, end, results);
        }
    });
}

// Through two points, of a radius; arcs from point 1 to point 2.
int FindPointPointRadius(const gp_Pnt2d& point1, const gp_Pnt2d& point2, double radius, bool arcs,
    TColGeom2d_SequenceOfCurve& results)
{
    // Coincident points are refused because endlessly many circles of one radius pass through a
    // single point.
    results.Clear();
    if (!(point1.Distance(point2) > POINT_TOLERANCE) || !(radius > 0.0))
        return 0;
    // Points 10 apart and radius 13 give two centres, 12 to either side of the chord's middle.
    // Radius 4 is less than half the distance, so nothing is found and the result is 0.
    return Collect(results, [&] {
        Geom2dGcc_Circ2d2TanRad solver(PointOf(point1), PointOf(point2), radius, kSolverTolerance);
        if (arcs)
            AppendTwoTangencyArcs(solver, results);
        else
            AppendCircles(solver, results);
    });
}

// Tangent to a curve, through two points; arcs from the tangency to point 2 (or to point 1).
int FindCurvePointPoint(const Feature2dBase* feature, const gp_Pnt2d& point1,
    const gp_Pnt2d& point2, bool arcs, TColGeom2d_SequenceOfCurve& results)
{
    results.Clear();
    Handle(Geom2d_Curve) curve;
    if (!(point1.Distance(point2) > POINT_TOLERANCE) || !Prepare({{feature, &curve}}))
        return 0;
    return Collect(results, [&] {
        // The argument order fixes the numbering used below: 1 is the curve, 2 is point1 and 3 is
        // point2.
        Geom2dGcc_Circ2d3Tan solver(Unqualified(curve), PointOf(point1), PointOf(point2),
            kSolverTolerance, 0.0);
        if (!arcs) {
            AppendCircles(solver, results);
            return;
        }
        for (int i = 1; i <= SolutionCount(solver); ++i) {
            if (solver.IsTheSame1(i) || solver.IsTheSame3(i))
                continue;
            const double start = Tangency1(solver, i);
            double end = Tangency3(solver, i);
            // Here point2 is itself the place where the circle touches the curve, so the arc needs
            // point1 as its other end.
            if (start == end) {
                if (solver.IsTheSame2(i))
                    continue;
                end = Tangency2(solver, i);
                if (start == end)
                    continue;
            }
            AppendArcs(solver.ThisSolution(i), start, end, results);
        }
    });
}

} // namespace

FeatureConstrainedCircle& FeatureConstrainedCircle::operator=(const FeatureConstrainedCircle& other)
{
    // Assigning the sequence copies its handles, not the curves, so a curve edited through one
    // object changes in the other too.
    if (this != &other)
        m_results = other.m_results;
    return *this;
}

Handle(Geom2d_Curve) FeatureConstrainedCircle::GetConstrainedCurve(int index) const
{
    // Indexes run from 0 to Length() - 1, while the sequence counts from 1: with three entries,
    // index 2 reads entry 3.
    if (index < 0 || index >= m_results.Length())
        throw Standard_OutOfRange("FeatureConstrainedCircle::GetConstrainedCurve");
    return m_results.Value(index + 1);
}

int FeatureConstrainedCircle::GetNearestConstrained(const gp_Pnt2d& pick) const
{
    int best = -1;
    double bestDist = 0.0, bestDiff = 0.0;
    for (int i = 1; i <= m_results.Length(); ++i) {
        // The pick is measured against the full circle, even for an arc. The comparisons below are
        // strict, so of an arc pair the one stored first is kept.
        const gp_Circ2d circle = CircleOf(m_results.Value(i));
        const double dist = pick.Distance(circle.Location());
        const double diff = circle.Radius() - dist; // positive: the pick lies inside
        bool better = false;
        if (best < 0) {
            better = true;
        } else if (bestDiff < 0.0 && diff > 0.0) {
            // A circle around the pick replaces one that leaves it outside, however close the
            // latter is.
            better = true;
        } else if (bestDiff < 0.0 && diff < 0.0) {
            // With the pick outside both, radius 10 at distance 12 gives -2 and radius 4 at
            // distance 5 gives -1, so the second wins.
            better = std::fabs(diff) < std::fabs(bestDiff);
        } else if (bestDiff > 0.0 && diff > 0.0) {
            // With the pick inside both, radius 10 at distance 8 scores min(2, 8) = 2 and radius 4
            // at distance 1 scores min(3, 1) = 1, so the second wins by its near centre.
            better = std::min(std::fabs(diff), dist) < std::min(std::fabs(bestDiff), bestDist);
        }
        if (better) {
            best = i - 1;
            bestDist = dist;
            bestDiff = diff;
        }
    }
    return best;
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* feature,
    const gp_Pnt2d& point, double radius)
{
    return FindCurvePointRadius(feature, point, radius, false, m_results);
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* feature,
    const gp_Pnt2d& point, double radius)
{
    return FindCurvePointRadius(feature, point, radius, true, m_results);
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* feature1,
    const Feature2dBase* feature2, const gp_Pnt2d& point)
{
    // For the x and y axes and the point (1, 2), the circles have radii 1 and 5, centred at (1, 1)
    // and (5, 5).
    return FindCurveCurvePoint(feature1, feature2, point, false, m_results);
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* feature1,
    const Feature2dBase* feature2, const gp_Pnt2d& point)
{
    return FindCurveCurvePoint(feature1, feature2, point, true, m_results);
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* feature1,
    const Feature2dBase* feature2, double radius)
{
    return FindCurveCurveRadius(feature1, feature2, radius, false, m_results);
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* feature1,
    const Feature2dBase* feature2, double radius)
{
    return FindCurveCurveRadius(feature1, feature2, radius, true, m_results);
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* feature1,
    const Feature2dBase* feature2,
    const Feature2dBase* feature3)
{
    // Three segments forming a triangle count as full lines, so four circles fit: the inscribed
    // one and three outside, each touching one side and the extensions of the others.
    return FindCurveCurveCurve(feature1, feature2, feature3, false, m_results);
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* feature1,
    const Feature2dBase* feature2,
    const Feature2dBase* feature3)
{
    return FindCurveCurveCurve(feature1, feature2, feature3, true, m_results);
}

int FeatureConstrainedCircle::FindConstrainedCircle(const gp_Pnt2d& point1,
    const gp_Pnt2d& point2, double radius)
{
    return FindPointPointRadius(point1, point2, radius, false, m_results);
}

int FeatureConstrainedCircle::FindConstrainedArc(const gp_Pnt2d& point1, const gp_Pnt2d& point2,
    double radius)
{
    return FindPointPointRadius(point1, point2, radius, true, m_results);
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* feature,
    const gp_Pnt2d& point1, const gp_Pnt2d& point2)
{
    // For the x axis and the points (0, 1) and (0, 9), two circles of radius 5 fit, touching the
    // axis at (3, 0) and (-3, 0).
    return FindCurvePointPoint(feature, point1, point2, false, m_results);
}

int FeatureConstrainedCircle::FindConstrainedArc(const Feature2dBase* feature,
    const gp_Pnt2d& point1, const gp_Pnt2d& point2)
{
    return FindCurvePointPoint(feature, point1, point2, true, m_results);
}

int FeatureConstrainedCircle::FindConstrainedCircle(const Feature2dBase* feature,
    const gp_Pnt2d& center)
{
    ClearResult();
    Handle(Geom2d_Curve) curve;
    if (!Prepare({{feature, &curve}}))
        return 0;
    return Collect(m_results, [&] {
        // The projection lists the feet where the line to the centre is perpendicular to the
        // curve, not just the nearest one. For a circle of radius 3 and a centre 5 away from its
        // middle, the distances are 2 and 8, which gives two circles.
        Geom2dAPI_ProjectPointOnCurve projection(center, curve);
        for (int i = 1; i <= projection.NbPoints(); ++i) {
            const double distance = projection.Distance(i);
            if (distance < POINT_TOLERANCE)
                continue; // the centre lies on the curve there
            GCE2d_MakeCircle maker(center, distance, Standard_True);
            if (maker.IsDone())
                m_results.Append(maker.Value());
        }
    });
}
