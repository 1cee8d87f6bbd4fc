/*
 * Finds the closed boundary around a point by walking along crossing curves. SearchRegion starts a
 * walk on each of the nearest curves in turn; SearchNextRegionCurve gathers the junctions it can
 * reach on the current curve, and TryNextCurve cuts the piece up to one of them and recurses onto
 * the curve met there, taking the piece back when the way fails. A loop that contains the point
 * and forms a valid region ends the search. Curves and crossings are cached by feature id until
 * Clear, which SearchRegion calls after storing the view and point that the later steps read.
 */
#include "RegionSearcher.h"

#include "ConvertFeatureToGeom2d.h"
#include "ConvertGeom2dToFeature.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureCreatorCurves.h"
#include "FeatureRecordInfo.h"
#include "GeometryTool.h"
#include "Region2dFeature.h"
#include "Tolerance.h"

#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <tuple>
#include <vector>

namespace {

// A step's answer that tells the step to go on with its next candidate.
constexpr int Continue = 2;

// Used when no other clock is set. It never steps back, so changes to the system time do not move
// the deadline.
class SteadyClock : public RegionSearchClock {
public:
    std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
};

SteadyClock g_steadyClock;

// The angle from a to b in [-pi, pi]; 0 when either has no direction.
double TurnAngle(const gp_Vec2d& a, const gp_Vec2d& b)
{
    if (a.Magnitude() <= gp::Resolution() || b.Magnitude() <= gp::Resolution())
        return 0.0;
    return a.Angle(b);
}

// The radius of a circle or an arc of one; 0 for other curves.
double CircleRadius(const Handle(Geom2d_Curve) & curve)
{
    Handle(Geom2d_Curve) basis = curve;
    if (Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve); !trimmed.IsNull())
        basis = trimmed->BasisCurve();
    Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(basis);
    return circle.IsNull() ? 0.0 : circle->Radius();
}

// Call only when CircleRadius gives more than 0: for other curves the downcast yields a null
// handle, which is dereferenced here.
gp_Pnt2d CircleCentre(const Handle(Geom2d_Curve) & curve)
{
    Handle(Geom2d_Curve) basis = curve;
    if (Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve); !trimmed.IsNull())
        basis = trimmed->BasisCurve();
    return Handle(Geom2d_Circle)::DownCast(basis)->Location();
}

// The order in which a step tries its candidates: junctions nearest ahead first, and at one
// junction (u within 1e-9) the sharpest left turn first (left pass) or the turns ordered from
// the sharpest right to the gentlest (right pass, tried from the last). Keys are computed once
// and sorted as tuples, so the order is strict and ties keep the candidates' order.
std::vector<size_t> OrderCandidates(const std::vector<RegionSearcher::NextCurveInfo>& candidates, bool leftTurn)
{
    const size_t n = candidates.size();
    if (n == 0)
        return {};
    const Handle(Geom2d_Curve)& current = candidates.front().currentCurve;
    const double entry = candidates.front().entry;
    const bool closed = GeometryTool::IsCurveClosed(current) != 0;
    const double range = current->LastParameter() - current->FirstParameter();

    // Junctions: the candidates by u, neighbours within 1e-9 merged. A junction is ranked by
    // its first candidate in the list, so that junctions equally far ahead keep that order.
    std::vector<size_t> byU(n);
    std::iota(byU.begin(), byU.end(), 0);
    std::stable_sort(byU.begin(), byU.end(), [&](size_t a, size_t b) { return candidates[a].u < candidates[b].u; });
    std::vector<double> ahead(n);
    std::vector<size_t> junction(n);
    // Each pass takes one junction: 3.0, 3.0 + 5e-10 and 5.0 make two. Its members get the same
    // ahead and rank here, because a tolerance inside the comparison would not be transitive, as
    // the sort requires.
    for (size_t k = 0; k < n;) {
        size_t end = k + 1;
        while (end < n && candidates[byU[end]].u - candidates[byU[end - 1]].u < PARAMETER_TOLERANCE)
            ++end;
        const double u = candidates[byU[k]].u;
        const size_t rank = *std::min_element(byU.begin() + k, byU.begin() + end);
        for (size_t m = k; m < end; ++m) {
            // A closed curve that is not periodic arrives with raw parameters, so a junction
            // behind the entry is reached past the closing point: with range 10 and entry 8, u = 2
            // counts as 12 and comes after u = 9.
            ahead[byU[m]] = closed && u < entry ? u + range : u;
            junction[byU[m]] = rank;
        }
        k = end;
    }
    // The turn a curve makes once it is oriented to leave leftwards (left pass, sharpest
    // first) or rightwards (right pass, ascending).
    std::vector<double> turn(n);
    // A curve can be followed either way, so its turn is known only up to pi. In the left pass -30
    // degrees becomes 150 and, negated, sorts before 90; in the right pass 30 becomes -150.
    for (size_t i = 0; i < n; ++i) {
        double theta = TurnAngle(candidates[i].tangent, candidates[i].otherTangent);
        if (leftTurn && theta < 0.0)
            theta += PI;
        else if (!leftTurn && theta > 0.0)
            theta -= PI;
        turn[i] = leftTurn ? -theta : theta;
    }

    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::make_tuple(ahead[a], junction[a], turn[a]) < std::make_tuple(ahead[b], junction[b], turn[b]);
    });
    return order;
}

// CPtrArray does not delete what its untyped pointers refer to, so each record is deleted through
// its real type, which also releases its curve handle. Null must be accepted: features without
// crossings are cached as null.
void DeleteCrossings(CPtrArray* list)
{
    if (list == nullptr)
        return;
    for (void* record : *list)
        delete static_cast<RegionSearcher::IntersectedCurveInfo*>(record);
    delete list;
}

} // namespace

// Document mode: ids are record ids, and curves are brought to world coordinates through the view.
RegionSearcher::RegionSearcher(Draw2dDocument* document)
    : m_document(document), m_features(nullptr), m_view(nullptr), m_timeout(DefaultTimeout), m_clock(nullptr),
      m_deadlineActive(false), m_region(nullptr)
{
}

// List mode, told by a null m_document: ids are positions in the list, counted from 0, and no view
// is needed.
RegionSearcher::RegionSearcher(Feature2dList* features)
    : m_document(nullptr), m_features(features), m_view(nullptr), m_timeout(DefaultTimeout), m_clock(nullptr),
      m_deadlineActive(false), m_region(nullptr)
{
}

RegionSearcher::~RegionSearcher()
{
    Clear();
}

// The map holds bare pointers, so the lists are freed by hand. A region still held from the last
// search is deleted too; pointers to it must not be used once a new search starts.
void RegionSearcher::Clear()
{
    for (auto& entry : m_intersections)
        DeleteCrossings(entry.second);
    m_intersections.clear();
    m_curves.clear();
    delete m_region;
    m_region = nullptr;
}

void RegionSearcher::StartDeadline()
{
    m_deadlineActive = m_timeout != NoTimeout;
    if (m_deadlineActive) {
        RegionSearchClock* clock = m_clock ? m_clock : &g_steadyClock;
        m_deadline = clock->Now() + std::chrono::milliseconds(m_timeout);
    }
}

bool RegionSearcher::IsDeadlinePassed()
{
    if (!m_deadlineActive)
        return false;
    RegionSearchClock* clock = m_clock ? m_clock : &g_steadyClock;
    return clock->Now() > m_deadline;
}

int RegionSearcher::GetFeatureType(long featureID) const
{
    if (m_document)
        return m_document->GetFeatureType(static_cast<int>(featureID));
    const Feature2dBase* feature = m_features->GetFeature(static_cast<int>(featureID));
    return feature ? static_cast<int>(feature->GetFeatureType()) : -1;
}

Handle(Geom2d_Curve) RegionSearcher::GetFeatureCurve(long featureID)
{
    // Null curves are cached too, so a feature that cannot be converted is not tried again before
    // Clear. In document mode that includes a lookup made while m_view is null, so the view must
    // be set first.
    if (auto found = m_curves.find(featureID); found != m_curves.end())
        return found->second;
    Handle(Geom2d_Curve) curve;
    if (m_document) {
        const int recordID = static_cast<int>(featureID);
        const Feature2dBase* feature = m_document->GetFeature(recordID);
        if (feature && m_view) {
            const DrawingFeatureBase* drawing =
                m_document->GetDrawingFeature(m_document->GetFeatureRecord(recordID)->GetDrawingFeatureID());
            std::unique_ptr<Feature2dBase> world(m_view->ConvertFeatureLocalToWorld(drawing, feature));
            if (world)
                curve = Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(world.get()));
        }
    } else if (const Feature2dBase* feature = m_features->GetFeature(static_cast<int>(featureID))) {
        curve = Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
    }
    m_curves.emplace(featureID, curve);
    return curve;
}

int RegionSearcher::GetNearFeatureList(const Draw2dView* view, const gp_Pnt2d& point,
    CArray<FeatureDistanceInfo, FeatureDistanceInfo>& features, int count, int select)
{
    features.RemoveAll();
    auto visit = [&](long id) {
        const int type = GetFeatureType(id);
        if (!IsCurveFeatureType(static_cast<FeatureType>(type)))
            return;
        const Handle(Geom2d_Curve) curve = GetFeatureCurve(id);
        if (curve.IsNull())
            return;
        double distance = 0.0;
        // Projection finds only perpendicular feet. From the centre of a circle every point is
        // equally near and none is returned, so the radius serves as distance; an open curve
        // without a foot is left out, even when one of its ends is close.
        Geom2dAPI_ProjectPointOnCurve projection(point, curve);
        if (projection.NbPoints() > 0) {
            distance = projection.LowerDistance();
        } else if ((type == FeatureTypeCircle || type == FeatureTypeArc) && CircleRadius(curve) > 0.0 &&
            CircleCentre(curve).Distance(point) <= POINT_TOLERANCE) {
            distance = CircleRadius(curve);
        } else {
            return;
        }
        // A point on the curve is on neither side of it, so no walk can start there.
        if (distance < POINT_TOLERANCE)
            return;
        features.Add(FeatureDistanceInfo{id, distance});
    };
    if (m_document) {
        if (view == nullptr)
            return 0;
        for (int id = view->GetNextSelectableFeatureRecordID(-1, select); id != -1;
             id = view->GetNextSelectableFeatureRecordID(id, select))
            visit(id);
    } else {
        for (int i = 0; i < m_features->GetFeatureSize(); ++i)
            visit(i);
    }
    // Sorting must come before the cut to count, or nearer features could be lost.
    std::stable_sort(features.begin(), features.end(),
        [](const FeatureDistanceInfo& a, const FeatureDistanceInfo& b) { return a.distance < b.distance; });
    if (features.GetSize() > count)
        features.SetSize(count);
    return features.IsEmpty() ? 0 : 1;
}

CPtrArray* RegionSearcher::GetIntersectedFeatureList(long featureID)
{
    if (auto found = m_intersections.find(featureID); found != m_intersections.end())
        return found->second;
    const Handle(Geom2d_Curve) curve = GetFeatureCurve(featureID);
    if (curve.IsNull())
        return nullptr;

    // Until the list is complete the unique_ptr owns it together with its records, so an exception
    // on the way frees both.
    auto list = std::unique_ptr<CPtrArray, void (*)(CPtrArray*)>(new CPtrArray, DeleteCrossings);
    auto addRecord = [&](long otherID, const Handle(Geom2d_Curve) & other, const gp_Pnt2d& point,
                         const TColStd_SequenceOfReal& parameters) {
        // Only the other curve's parameters are stored: the walk may use this curve reversed, so
        // SearchNextRegionCurve works out its own parameter from the point.
        auto* record = new IntersectedCurveInfo{otherID, other, point, parameters};
        list->Add(record);
    };
    Bnd_Box2d box;
    if (m_document) {
        const FeatureRecordInfo* record = m_document->GetFeatureRecord(static_cast<int>(featureID));
        m_view->ConvertBoxLocalToWorld(m_document->GetDrawingFeature(record->GetDrawingFeatureID()), record->GetBox(),
            box);
    }
    auto visit = [&](long otherID) {
        const int type = GetFeatureType(otherID);
        if (!IsCurveFeatureType(static_cast<FeatureType>(type)))
            return;
        if (otherID == featureID) {
            if (type != FeatureTypePolyline && type != FeatureTypeBSplineCurve)
                return;
            TColgp_SequenceOfPnt2d points;
            GeometryTool::GetSelfIntersectionPoint(curve, 0.0, points, nullptr, nullptr);
            const bool closed = GeometryTool::IsCurveClosed(curve) != 0;
            const double first = curve->FirstParameter();
            const double last = curve->LastParameter();
            const gp_Pnt2d start = curve->Value(first);
            for (int i = 1; i <= points.Length(); ++i) {
                // A self-crossing is passed at several parameters of one curve, and one record
                // keeps them all. A closed figure eight that starts in its crossing has its first,
                // middle and last parameter there; the end ones are dropped below and the middle
                // one stays.
                TColStd_SequenceOfReal parameters;
                GeometryTool::GetCurveParameter(curve, points.Value(i), parameters);
                if (closed && points.Value(i).Distance(start) <= POINT_TOLERANCE) {
                    // The closing point of a closed curve is no crossing.
                    for (int k = parameters.Length(); k >= 1; --k) {
                        const double p = parameters.Value(k);
                        if (std::fabs(p - first) <= PARAMETER_TOLERANCE || std::fabs(p - last) <= PARAMETER_TOLERANCE)
                            parameters.Remove(k);
                    }
                }
                if (!parameters.IsEmpty())
                    addRecord(featureID, curve, points.Value(i), parameters);
            }
            return;
        }
        if (m_document) {
            const FeatureRecordInfo* record = m_document->GetFeatureRecord(static_cast<int>(otherID));
            Bnd_Box2d otherBox;
            m_view->ConvertBoxLocalToWorld(m_document->GetDrawingFeature(record->GetDrawingFeatureID()),
                record->GetBox(), otherBox);
            if (GeometryTool::GetOverlapBox(box, otherBox) == 1)
                return;
        }
        const Handle(Geom2d_Curve) other = GetFeatureCurve(otherID);
        if (other.IsNull())
            return;
        TColgp_SequenceOfPnt2d points;
        GeometryTool::GetIntersectionPoint(curve, other, points, nullptr, nullptr);
        for (int i = 1; i <= points.Length(); ++i) {
            TColStd_SequenceOfReal parameters;
            if (GeometryTool::GetCurveParameter(other, points.Value(i), parameters))
                addRecord(otherID, other, points.Value(i), parameters);
        }
    };
    if (m_document) {
        // Neighbours are walked with a fixed 1; the select given to SearchRegion is used only to
        // list the curves a walk may start from.
        for (int id = m_view->GetNextSelectableFeatureRecordID(-1, 1); id != -1;
             id = m_view->GetNextSelectableFeatureRecordID(id, 1))
            visit(id);
    } else {
        for (int i = 0; i < m_features->GetFeatureSize(); ++i)
            visit(i);
    }

    // An empty list is freed and cached as null; otherwise the map takes over ownership.
    CPtrArray* result = list->IsEmpty() ? nullptr : list.release();
    m_intersections[featureID] = result;
    return result;
}

int RegionSearcher::SearchRegion(const Draw2dView* view, const gp_Pnt2d& point, int select)
{
    m_view = view;
    m_point = point;
    m_deadlineActive = false;
    Clear();

    CArray<FeatureDistanceInfo, FeatureDistanceInfo> near;
    if (!GetNearFeatureList(view, point, near, 10, select))
        return 0;
    // The time limit covers the walks, not the listing of near features before them.
    StartDeadline();

    for (const FeatureDistanceInfo& start : near) {
        Handle(Geom2d_Curve) curve = GetFeatureCurve(start.featureID);
        if (curve.IsNull())
            continue;
        const int side = GeometryTool::GetPointSideOfCurve(curve, point);
        if (side != 1 && side != 2)
            continue;
        // Reversing puts the point on side 1 of the start curve, so one order of turns, left
        // first, serves both sides.
        if (side == 2)
            curve = curve->Reversed();
        double entry = 0.0;
        // Reversal changes parameters, so the foot is found on the curve as it will be walked.
        // From the centre of a circle there is none, and the entry stays 0.
        Geom2dAPI_ProjectPointOnCurve projection(point, curve);
        if (projection.NbPoints() > 0)
            entry = projection.LowerDistanceParameter();

        Handle(TColGeom2d_HSequenceOfCurve) chain = new TColGeom2d_HSequenceOfCurve();
        const int result = SearchNextRegionCurve(start.featureID, 0, start.featureID, curve, entry, chain);
        // 1 is a loop around the point, 0 a dead end, -1 a return to the start without the point
        // inside, and -2 the time limit, which ends the whole search. After -1, or a loop that
        // makes no valid region, the next near curve is tried.
        if (result == -2)
            break;
        if (result == 1) {
            m_region = CreateRegionFeature(chain);
            if (m_region)
                break;
            continue;
        }
        if (result == 0) {
            const int type = GetFeatureType(start.featureID);
            const bool closedType = type == FeatureTypePolyline || type == FeatureTypeCircle ||
                type == FeatureTypeEllipse || type == FeatureTypeBSplineCurve;
            // With no way on, a closed curve may bound the region by itself, such as a circle that
            // nothing crosses. The point may also lie outside it, hence the test.
            if (closedType && GeometryTool::IsCurveClosed(curve)) {
                Handle(TColGeom2d_HSequenceOfCurve) alone = new TColGeom2d_HSequenceOfCurve();
                alone->Append(curve);
                if (IsPointIncluded(point, alone)) {
                    m_region = CreateRegionFeature(alone);
                    if (m_region)
                        break;
                }
            }
        }
    }
    m_deadlineActive = false;
    return m_region ? 1 : 0;
}

int RegionSearcher::SearchNextRegionCurve(long startID, int depth, long currentID, const Handle(Geom2d_Curve) & curve,
    double entry, Handle(TColGeom2d_HSequenceOfCurve) & chain)
{
    if (IsDeadlinePassed())
        return -2;
    if (depth > MAX_REGION_SEARCH_DEPTH)
        return 0;
    const CPtrArray* crossings = GetIntersectedFeatureList(currentID);
    if (crossings == nullptr)
        return 0;

    // An open arc lies on a periodic curve but ends: only a closed periodic curve wraps.
    const bool closed = GeometryTool::IsCurveClosed(curve) != 0;
    const bool wraps = closed && GeometryTool::IsCurvePeriodic(curve);
    const double period = curve->LastParameter() - curve->FirstParameter();
    std::vector<NextCurveInfo> candidates;
    for (const void* item : *crossings) {
        const auto* record = static_cast<const IntersectedCurveInfo*>(item);
        TColStd_SequenceOfReal parameters;
        if (!GeometryTool::GetCurveParameter(curve, record->point, parameters))
            continue;
        for (int i = 1; i <= parameters.Length(); ++i) {
            // On a circle entered at 5, a crossing at t = 1 becomes u = 1 + 2 pi, about 7.28, so
            // that it lies ahead. On an open curve whatever lies behind the entry is out of reach,
            // and the junction just entered is dropped on open and closed curves alike.
            const double t = parameters.Value(i);
            double u = t;
            if (wraps && t < entry)
                u += period;
            if ((!closed && u < entry) || std::fabs(t - entry) < PARAMETER_TOLERANCE)
                continue;
            gp_Pnt2d p;
            gp_Vec2d tangent;
            curve->D1(u, p, tangent);
            // Each pairing of a parameter here with one on the other curve is a candidate of its
            // own, so one crossing can give several.
            for (int k = 1; k <= record->parameters.Length(); ++k) {
                const double v = record->parameters.Value(k);
                gp_Vec2d otherTangent;
                record->curve->D1(v, p, otherTangent);
                candidates.push_back(
                    NextCurveInfo{record->featureID, record->curve, u, v, tangent, otherTangent, curve, entry});
            }
        }
    }
    if (candidates.empty())
        return 0;

    // Continue moves on to the next candidate; any other answer ends this step, right pass
    // included, and goes to the caller.
    for (size_t i : OrderCandidates(candidates, true)) {
        const int result = TryNextCurve(startID, depth, currentID, candidates[i], true, chain);
        if (result != Continue)
            return result;
    }
    // Walked from the back, so the farthest junction and its gentlest right turn come first.
    const std::vector<size_t> right = OrderCandidates(candidates, false);
    for (auto i = right.rbegin(); i != right.rend(); ++i) {
        const int result = TryNextCurve(startID, depth, currentID, candidates[*i], false, chain);
        if (result != Continue)
            return result;
    }
    return 0;
}

int RegionSearcher::TryNextCurve(long startID, int depth, long currentID, const NextCurveInfo& candidate,
    bool leftTurn, Handle(TColGeom2d_HSequenceOfCurve) & chain)
{
    const Handle(Geom2d_Curve)& current = candidate.currentCurve;
    const double entry = candidate.entry;
    const double u = candidate.u;
    if (std::fabs(entry - u) < PARAMETER_TOLERANCE)
        return Continue;

    // The other curve leaves the junction to the left (left pass) or to the right.
    Handle(Geom2d_Curve) other = candidate.curve;
    double v = candidate.v;
    const double theta = TurnAngle(candidate.tangent, candidate.otherTangent);
    bool reverse = false;
    // Where the curves are tangent, theta cannot tell left from right and the second derivatives
    // decide: the left pass skips a curve whose second derivative points to the right of the
    // current one's, and the right pass the opposite. A straight line's is zero, so it passes this
    // test both times.
    if (std::fabs(theta) <= ANGLE_TOLERANCE || PI - std::fabs(theta) <= ANGLE_TOLERANCE) {
        if (current->IsCN(2) && other->IsCN(2)) {
            gp_Pnt2d p;
            gp_Vec2d d1, d2, otherD2;
            current->D2(u, p, d1, d2);
            other->D2(v, p, d1, otherD2);
            if (d2.Magnitude() > MIN_NORMAL_DOUBLE && otherD2.Magnitude() > MIN_NORMAL_DOUBLE) {
                const double phi = TurnAngle(d2, otherD2);
                if ((leftTurn && phi < 0.0) || (!leftTurn && phi > 0.0))
                    return Continue;
            }
        }
        reverse = PI - std::fabs(theta) <= ANGLE_TOLERANCE;
    } else {
        // In the left pass theta = -90 degrees means the curve as stored leaves to the right;
        // followed backwards it leaves at 90, to the left.
        reverse = leftTurn ? theta < 0.0 : theta > 0.0;
    }
    if (reverse) {
        // The parameter is converted while other is still the unreversed curve. Reversed gives a
        // new curve, so the cached one stays as it is.
        v = other->ReversedParameter(v);
        other = other->Reversed();
    }

    Handle(Geom2d_Curve) piece;
    try {
        Handle(Geom2d_BSplineCurve) bspline = Handle(Geom2d_BSplineCurve)::DownCast(current);
        if (!bspline.IsNull() && !bspline->IsPeriodic() && GeometryTool::IsCurveClosed(current) && entry > u) {
            // Across the closing point of a closed B-spline.
            Handle(Geom2d_BSplineCurve) periodic = Handle(Geom2d_BSplineCurve)::DownCast(bspline->Copy());
            // With a range of 0 to 10, entry 8 and u = 2 the piece runs from 8 through the closing
            // point to 2, which needs a periodic basis. SetPeriodic changes the curve in place,
            // hence the copy.
            periodic->SetPeriodic();
            piece = new Geom2d_TrimmedCurve(periodic, entry, u, Standard_True);
        } else {
            piece = new Geom2d_TrimmedCurve(current, entry, u, Standard_True);
        }
    } catch (const Standard_Failure&) {
        return Continue;
    }

    // The first piece starts at the foot of the point, partway along the start curve, so it is not
    // kept; that curve joins the chain when the walk returns to it. Around a triangle ABC, started
    // on AB towards B, the chain becomes BC, CA, AB, and AB ends at B, where BC begins.
    if (depth > 0) {
        chain->Append(piece);
        const gp_Pnt2d end = piece->Value(piece->LastParameter());
        if (currentID == startID) {
            const Handle(Geom2d_Curve)& head = chain->Value(1);
            if (end.Distance(head->Value(head->FirstParameter())) <= POINT_TOLERANCE) {
                if (IsPointIncluded(m_point, chain))
                    return 1;
                chain->Remove(chain->Length());
                return -1;
            }
        }
        // A piece ending on a junction already used closes a loop without reaching the start of
        // the chain. The 0 ends this whole step, and the step before it goes on with its next
        // candidate.
        for (int i = 1; i < chain->Length(); ++i) {
            const Handle(Geom2d_Curve)& earlier = chain->Value(i);
            if (end.Distance(earlier->Value(earlier->FirstParameter())) <= POINT_TOLERANCE ||
                end.Distance(earlier->Value(earlier->LastParameter())) <= POINT_TOLERANCE) {
                chain->Remove(chain->Length());
                return 0;
            }
        }
    }

    const int result = SearchNextRegionCurve(startID, depth + 1, candidate.featureID, other, v, chain);
    if (result == 1)
        return 1;
    // Each level takes back just the piece it appended, so a failed way leaves the chain as it
    // was. After a result of 1 the pieces stay and form the boundary in walking order.
    if (!chain->IsEmpty() && depth > 0)
        chain->Remove(chain->Length());
    // -1 and -2 pass up through all levels, while a dead end, 0, becomes Continue below.
    if (result == -1 || result == -2)
        return result;
    return Continue;
}

int RegionSearcher::IsPointIncluded(const gp_Pnt2d& point, const Handle(TColGeom2d_HSequenceOfCurve) & chain) const
{
    if (chain.IsNull() || chain->IsEmpty())
        return 0;
    // The point is judged against chords that may stray from the curves by about 5 client units,
    // or 5.0 without a view, so the answer close to a curved edge is only as exact as that.
    const double deflection = m_view ? m_view->ConvertLengthClientToWorld(5) : 5.0;
    TColgp_SequenceOfPnt2d polygon;
    for (int i = 1; i <= chain->Length(); ++i) {
        const Handle(Geom2d_Curve)& curve = chain->Value(i);
        Geom2dAdaptor_Curve adaptor(curve);
        GCPnts_QuasiUniformDeflection sampler(adaptor, deflection, curve->Continuity());
        if (!sampler.IsDone())
            return 0;
        for (int k = 1; k <= sampler.NbPoints(); ++k)
            polygon.Append(curve->Value(sampler.Parameter(k)));
    }
    const int winding = GeometryTool::JudgePointInPolygon(polygon, point);
    return winding == 2 || winding == -2 ? 1 : 0;
}

Region2dFeature* RegionSearcher::CreateRegionFeature(const Handle(TColGeom2d_HSequenceOfCurve) & chain) const
{
    if (chain.IsNull() || chain->IsEmpty())
        return nullptr;
    // The unique_ptr frees a half-built region on the early returns. A valid one passes to the
    // caller, which then owns it; pieces that do not connect give null, and SearchRegion goes on
    // to its next start curve.
    auto region = std::make_unique<Region2dFeature>();
    for (int i = 1; i <= chain->Length(); ++i) {
        std::unique_ptr<Feature2dBase> edge(ConvertGeom2dToFeature::Convert(chain->Value(i)));
        if (!edge || region->AddFeature(edge.get()) == -1)
            return nullptr;
    }
    return region->IsValidConnection() ? region.release() : nullptr;
}
