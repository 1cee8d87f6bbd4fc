/*
 * Finds the lines tangent to circles, arcs, ellipses, elliptic arcs and B-spline curves, and keeps
 * them as a list of owned records. The argument order picks the search: point first gives lines
 * through that point, feature first gives the tangent at the curve's foot nearest the point, and
 * two features give their common tangents. The through-point and common searches run the Open
 * CASCADE solver from several starting parameters and drop repeats; the foot search projects and
 * differentiates. Each search replaces the earlier result, which the getters then read by an index
 * from 0.
 */
#include "FeatureTangentLine.h"

#include "ConvertFeatureToGeom2d.h"
#include "Feature2dBase.h"
#include "FeatureCreatorCurves.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <GCE2d_MakeLine.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc.hxx>
#include <Geom2dGcc_Lin2d2Tan.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Vec2d.hxx>

#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>

#include <memory>
#include <vector>

namespace {

// The solver's angular tolerance.
constexpr double kAngularTolerance = ANGLE_TOLERANCE;

// Circles and ellipses are solved in closed form; on any other curve the solver iterates from
// its starting parameter and finds at most the one solution that start leads to.
bool IsSolvedWhole(const Handle(Geom2d_Curve) & curve)
{
    return curve->IsKind(STANDARD_TYPE(Geom2d_Circle)) || curve->IsKind(STANDARD_TYPE(Geom2d_Ellipse));
}

// The middle first, so that a curve solved there keeps that solution first; then starts spread
// over the curve, so that the other tangents are found too.
std::vector<double> StartParameters(const Handle(Geom2d_Curve) & curve)
{
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    std::vector<double> starts {(first + last) / 2.0};
    if (IsSolvedWhole(curve))
        return starts;
    constexpr int kStarts = 12;
    // For a range of 0 to 6 the starts are 3, then 0, 0.5, 1 and so on up to 6, 14 in all. The
    // middle comes round again at i = 6, and its repeated solution is dropped later as known.
    for (int i = 0; i <= kStarts; ++i)
        starts.push_back(first + (last - first) * i / kStarts);
    return starts;
}

// Solutions are compared by where they touch, not by their lines. The second point is left out for
// a single feature because no second tangency is written then.
bool IsKnownSolution(const CPtrArray& items, const TangentLineItem& candidate, bool withSecond)
{
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const auto* item = static_cast<const TangentLineItem*>(items[i]);
        if (item->point1.Distance(candidate.point1) <= INTERSECTION_TOLERANCE
            && (!withSecond || item->point2.Distance(candidate.point2) <= INTERSECTION_TOLERANCE))
            return true;
    }
    return false;
}

// One record per new solution, with the second tangency when there is a second feature.
void AppendSolutions(const Geom2dGcc_Lin2d2Tan& solver, bool withSecond, CPtrArray& items)
{
    if (!solver.IsDone())
        return;
    for (int i = 1; i <= solver.NbSolutions(); ++i) {
        auto item = std::make_unique<TangentLineItem>();
        item->line = new Geom2d_Line(solver.ThisSolution(i));
        solver.Tangency1(i, item->lineParameter1, item->argumentParameter1, item->point1);
        if (withSecond)
            solver.Tangency2(i, item->lineParameter2, item->argumentParameter2, item->point2);
        // Ownership passes to the list only for a new solution; a repeat is freed together with
        // item.
        if (!IsKnownSolution(items, *item, withSecond))
            items.Add(item.release());
    }
}

} // namespace

FeatureTangentLine::FeatureTangentLine(const gp_Pnt2d& point, const Feature2dBase* feature)
{
    FindTangentLine(point, feature);
}

FeatureTangentLine::FeatureTangentLine(const Feature2dBase* feature1,
    const Feature2dBase* feature2)
{
    FindTangentLine(feature1, feature2);
}

FeatureTangentLine::FeatureTangentLine(const Feature2dBase* feature, const gp_Pnt2d& point)
{
    FindTangentLine(feature, point);
}

FeatureTangentLine::~FeatureTangentLine()
{
    ClearResult();
}

// The array holds bare pointers, so the records must be deleted before it is emptied.
void FeatureTangentLine::ClearResult()
{
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        delete static_cast<TangentLineItem*>(m_items[i]);
    m_items.RemoveAll();
}

int FeatureTangentLine::CanTangentFeature(const Feature2dBase* feature) const
{
    if (!feature)
        return 0;
    switch (feature->GetFeatureType()) {
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
        return 1;
    default:
        return 0;
    }
}

int FeatureTangentLine::FindTangentLine(const gp_Pnt2d& point, const Feature2dBase* feature)
{
    // Clearing comes before the checks, so a refused feature leaves an empty result and not the
    // previous one.
    ClearResult();
    if (!CanTangentFeature(feature))
        return 0;
    // This curve is all the solver sees; no later step here compares a tangency with the feature's
    // own ends.
    const Handle(Geom2d_Curve) curve = CarrierCurve(feature);
    if (curve.IsNull())
        return 0;
    for (const double start : StartParameters(curve)) {
        // A start that fails counts as no solution; the others still count.
        try {
            // Unqualified puts no condition on which side of the curve the line lies.
            Geom2dGcc_Lin2d2Tan solver(Geom2dGcc::Unqualified(Geom2dAdaptor_Curve(curve)), point,
                kAngularTolerance, start);
            AppendSolutions(solver, false, m_items);
        } catch (const Standard_Failure&) {
        }
    }
    return GetTangentCount() > 0 ? 1 : 0;
}

int FeatureTangentLine::FindTangentLine(const Feature2dBase* feature1,
    const Feature2dBase* feature2)
{
    ClearResult();
    if (!CanTangentFeature(feature1) || !CanTangentFeature(feature2))
        return 0;
    const Handle(Geom2d_Curve) curve1 = CarrierCurve(feature1);
    const Handle(Geom2d_Curve) curve2 = CarrierCurve(feature2);
    if (curve1.IsNull() || curve2.IsNull())
        return 0;
    const std::vector<double> starts1 = StartParameters(curve1);
    const std::vector<double> starts2 = StartParameters(curve2);
    // Every pair of starts is tried: two curves solved in closed form need one run, one of them
    // with another kind needs 14, and two of other kinds need 14 times 14, or 196.
    for (const double start1 : starts1) {
        for (const double start2 : starts2) {
            try {
                Geom2dGcc_Lin2d2Tan solver(Geom2dGcc::Unqualified(Geom2dAdaptor_Curve(curve1)),
                    Geom2dGcc::Unqualified(Geom2dAdaptor_Curve(curve2)), kAngularTolerance, start1, start2);
                AppendSolutions(solver, true, m_items);
            } catch (const Standard_Failure&) {
            }
        }
    }
    return GetTangentCount() > 0 ? 1 : 0;
}

// The point need not lie on the curve. For a circle of radius 5 about (0,0) and the point (10,0),
// the foot is (5,0), the derivative there is vertical and the line is x = 5. At most one line
// results.
int FeatureTangentLine::FindTangentLine(const Feature2dBase* feature, const gp_Pnt2d& point)
{
    ClearResult();
    if (!CanTangentFeature(feature))
        return 0;
    const Handle(Geom2d_Curve) curve = CarrierCurve(feature);
    if (curve.IsNull())
        return 0;
    try {
        Geom2dAPI_ProjectPointOnCurve projection(point, curve);
        if (projection.NbPoints() == 0)
            return 0;
        const gp_Pnt2d foot = projection.NearestPoint();
        double parameter = 0.0;
        // The derivative is asked for by parameter, so the foot is first turned back into one.
        GeometryTool::GetCurveProjectionParameter(curve, foot, parameter);
        gp_Pnt2d onCurve;
        gp_Vec2d derivative;
        curve->D1(parameter, onCurve, derivative);
        // A curve that stands still there (coincident poles) has no tangent direction.
        if (derivative.Magnitude() <= MIN_NORMAL_DOUBLE)
            return 0;
        GCE2d_MakeLine maker(foot, gp_Dir2d(derivative));
        if (!maker.IsDone())
            return 0;
        auto item = std::make_unique<TangentLineItem>();
        item->line = maker.Value();
        item->point1 = foot;
        item->argumentParameter1 = parameter;
        m_items.Add(item.release());
    } catch (const Standard_Failure&) {
        ClearResult();
        return 0;
    }
    return 1;
}

// The reference points into the list, so it is dead after the next search.
const TangentLineItem& FeatureTangentLine::Item(int index) const
{
    // The array raises CInvalidArgException outside its bounds.
    return *static_cast<const TangentLineItem*>(m_items[index]);
}

Handle(Geom2d_Line) FeatureTangentLine::GetTangentLine(int index) const
{
    // The handle shares the stored line: it outlives the list, but a change made through it also
    // shows in the record.
    return Item(index).line;
}

gp_Pnt2d FeatureTangentLine::GetTangentPoint1(int index) const
{
    return Item(index).point1;
}

// Only the search over two features writes this point.
gp_Pnt2d FeatureTangentLine::GetTangentPoint2(int index) const
{
    return Item(index).point2;
}

void FeatureTangentLine::GetTangentParameter1(int index, double& lineParameter,
    double& argumentParameter) const
{
    const TangentLineItem& item = Item(index);
    lineParameter = item.lineParameter1;
    argumentParameter = item.argumentParameter1;
}

void FeatureTangentLine::GetTangentParameter2(int index, double& lineParameter,
    double& argumentParameter) const
{
    const TangentLineItem& item = Item(index);
    lineParameter = item.lineParameter2;
    argumentParameter = item.argumentParameter2;
}

// Distance is measured to the unbounded line, not to the point of tangency. The strict comparison
// keeps the first of equals, so distances 3, 1, 1 give index 1. An empty result gives -1, which
// the getters cannot take as an index.
int FeatureTangentLine::GetNearestTangent(const gp_Pnt2d& point) const
{
    int nearest = -1;
    double best = MAX_DOUBLE;
    for (int i = 0; i < GetTangentCount(); ++i) {
        const double distance = Item(i).line->Lin2d().Distance(point);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}
