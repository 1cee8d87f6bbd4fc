// Snap: filling, the three passes of the search and the angle helpers.

#include "Snap.h"

#include "ConvertFeatureToGeom2d.h"
#include "Feature2dBase.h"
#include "GeometryTool.h"
#include "Polyline2dFeature.h"
#include "SnapCurves.h"
#include "Tolerance.h"

#include <Bnd_Box2d.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HSequenceOfPnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>

using namespace snapdetail;

namespace {

// Candidates between two checkpoints of the feature and angular passes, and partners between
// two checkpoints of the pair intersections.
constexpr size_t kCandidateCheckpoint = 20;
// Snapped points between two checkpoints.
constexpr int kSnappedPointCheckpoint = 50;

// Runs one kind for one candidate: a failure of the curve library (a degenerate curve from a
// damaged file) gives no point of that kind, and the search goes on.
template <class Operation>
int Guarded(Operation&& operation)
{
    try {
        return operation();
    } catch (const Standard_Failure&) {
        return 0;
    }
}

bool Inside(const Bnd_Box2d& box, const gp_Pnt2d& p)
{
    return !box.IsOut(p);
}

// The signed angle from direction d to vector v in radians, in (-pi, pi]; 0 for a zero vector.
double SignedAngle(const gp_Dir2d& d, const gp_Vec2d& v)
{
    const double angle = std::atan2(d.X() * v.Y() - d.Y() * v.X(), d.X() * v.X() + d.Y() * v.Y());
    return angle == -PI ? PI : angle;
}

} // namespace

Snap::Snap()
    : m_intersectionTool(std::make_unique<Geom2dAPI_InterCurveCurve>()),
      m_projectionTool(std::make_unique<Geom2dAPI_ProjectPointOnCurve>())
{
}

Snap::~Snap() = default;

// Filling.

int Snap::AddSnappedFeature(const Feature2dBase* feature)
{
    if (!feature)
        return 0;
    if (feature->GetFeatureType() == FeatureTypePolyline) {
        const auto* polyline = static_cast<const Polyline2dFeature*>(feature);
        m_features.push_back({FeatureTypePolyline, new TColgp_HSequenceOfPnt2d(polyline->GetPointArray())});
    } else {
        Handle(Geom2d_Geometry) geometry = ConvertFeatureToGeom2d::Convert(feature);
        if (geometry.IsNull())
            return 0;
        m_features.push_back({feature->GetFeatureType(), geometry});
    }
    m_curveLists.emplace_back();
    return 1;
}

int Snap::AddSnappedTextFeature(const TColgp_SequenceOfPnt2d& points)
{
    m_features.push_back({FeatureTypeText, new TColgp_HSequenceOfPnt2d(points)});
    m_curveLists.emplace_back();
    return 1;
}

int Snap::AddSnappedImageFeature(const TColgp_SequenceOfPnt2d& points)
{
    m_features.push_back({FeatureTypeImage, new TColgp_HSequenceOfPnt2d(points)});
    m_curveLists.emplace_back();
    return 1;
}

void Snap::ClearSnappedFeature()
{
    m_features.clear();
    m_curveLists.clear();
}

int Snap::AddSnappedPoint(SnapPointType kind, const gp_Pnt2d& point)
{
    if (kind != SnapPointTypeEnd)
        return 0;
    m_snappedPoints.Append(point);
    return 1;
}

void Snap::ClearSnappedPoint()
{
    m_snappedPoints.Clear();
}

int Snap::SetSnapAngle(double step)
{
    m_snapAngle = GeometryTool::CorrectAngle(step);
    return 1;
}

int Snap::SetSnapOrigin(const gp_Pnt2d& origin, double baseAngle)
{
    m_snapOrigin = origin;
    m_baseAngle = GeometryTool::CorrectAngle(baseAngle);
    return 1;
}

int Snap::GetSnapOrigin(gp_Pnt2d& origin) const
{
    origin = m_snapOrigin;
    return 1;
}

int Snap::SetDivisionCount(int n)
{
    if (n <= 0)
        return 0;
    m_divisionCount = n;
    return 1;
}

// Results.

int Snap::GetSnapPoint(gp_Pnt2d& point) const
{
    if (m_snapPointType == SnapPointTypeNone && !m_angularSnapped)
        return 0;
    point = m_snapPoint;
    return 1;
}

void Snap::ClearSnapPoint()
{
    m_snapPointType = SnapPointTypeNone;
    m_snappedAngle = 0.0;
    m_angularSnapped = 0;
}

const CurveList& Snap::CurvesOf(size_t index) const
{
    std::unique_ptr<CurveList>& list = m_curveLists[index];
    if (!list) {
        // Kept only when built whole: a failure leaves the next search to try again.
        auto built = std::make_unique<CurveList>();
        BuildCurveList(m_features[index].type, m_features[index].geometry, *built);
        list = std::move(built);
    }
    return *list;
}

// The search.

int Snap::UpdateSnapPoint(const gp_Pnt2d& point, SnapPointType kinds, int angularMode, double aperture,
    SnapProgressProc progress)
{
    ClearSnapPoint();
    Bnd_Box2d box;
    box.Update(point.X() - aperture, point.Y() - aperture, point.X() + aperture, point.Y() + aperture);

    SnapPointType type = SnapPointTypeNone;
    gp_Pnt2d snapPoint = m_snapPoint;
    FindFeatureSnapPoint(point, kinds, aperture, box, type, snapPoint, progress);

    if (kinds & SnapPointTypeEnd) {
        double best = type != SnapPointTypeNone ? point.Distance(snapPoint) : MAX_DOUBLE;
        for (int i = 1; i <= m_snappedPoints.Length(); ++i) {
            if (i % kSnappedPointCheckpoint == 0 && progress && !progress()) {
                // A stop here ends the whole search with what was found.
                m_snapPointType = type;
                m_snapPoint = snapPoint;
                return type != SnapPointTypeNone ? 1 : 0;
            }
            const gp_Pnt2d& p = m_snappedPoints.Value(i);
            if (!Inside(box, p))
                continue;
            const double d = point.Distance(p);
            if (type == SnapPointTypeNone || IsNearer(d, best)) {
                // A snapped point replaces every kind found so far.
                snapPoint = p;
                type = SnapPointTypeEnd;
                best = d;
            } else if (IsTie(d, best)) {
                type |= SnapPointTypeEnd;
            }
        }
    }

    if (angularMode != 0)
        m_angularSnapped = FindAngularSnapPoint(point, kinds, angularMode, aperture, box, type, snapPoint,
            m_snappedAngle, progress);

    m_snapPointType = type;
    m_snapPoint = snapPoint;
    return type != SnapPointTypeNone || m_angularSnapped ? 1 : 0;
}

int Snap::FindFeatureSnapPoint(const gp_Pnt2d& point, SnapPointType kinds, double aperture,
    const Bnd_Box2d& box, SnapPointType& type, gp_Pnt2d& snapPoint,
    SnapProgressProc progress)
{
    const bool nearAsked = (kinds & SnapPointTypeNear) != 0;
    double best = MAX_DOUBLE;
    // Ranks a point of any kind but the near point. With the near bit asked, points outside
    // the aperture box do not count, except the end and middle points of texts.
    auto rank = [&](SnapPointType bit, const gp_Pnt2d& q, bool anywhere) {
        if (nearAsked && !anywhere && !Inside(box, q))
            return;
        const double d = point.Distance(q);
        if (type == SnapPointTypeNone || type == SnapPointTypeNear || IsNearer(d, best)) {
            snapPoint = q;
            type = bit;
            best = d;
        } else if (IsTie(d, best)) {
            type |= bit;
        }
    };

    const size_t count = m_features.size();
    for (size_t k = 1; k <= count; ++k) {
        if (k % kCandidateCheckpoint == 0 && progress && !progress())
            break;
        const SnapFeature& candidate = m_features[k - 1];
        const FeatureType ct = candidate.type;
        const Handle(Standard_Transient)& cg = candidate.geometry;
        const bool isText = ct == FeatureTypeText;
        gp_Pnt2d q;

        if (kinds & SnapPointTypeIntersection) {
            if (Guarded([&] { return GetIntersectionPoint(ct, cg, point, q, progress); }))
                rank(SnapPointTypeIntersection, q, false);
            const CurveList& curves = CurvesOf(k - 1);
            for (size_t j = k + 1; j <= count; ++j) {
                if ((j - 1) % kCandidateCheckpoint == 0 && progress && !progress())
                    return type != SnapPointTypeNone ? 1 : 0;
                // Once a kind other than the near point is found, a crossing farther than the
                // tie margin changes nothing.
                const double reach =
                    type == SnapPointTypeNone || type == SnapPointTypeNear ? MAX_DOUBLE : best + POINT_TOLERANCE;
                if (Guarded([&] { return IntersectCurveLists(curves, CurvesOf(j - 1), point, q, progress, reach); }))
                    rank(SnapPointTypeIntersection, q, false);
            }
        }
        if ((kinds & SnapPointTypePointMarker) && Guarded([&] { return GetPointPoint(ct, cg, q); }))
            rank(SnapPointTypePointMarker, q, false);
        if ((kinds & SnapPointTypeEnd) && Guarded([&] { return GetEndPoint(ct, cg, point, aperture, q); }))
            rank(SnapPointTypeEnd, q, isText);
        if ((kinds & SnapPointTypeCenter) && Guarded([&] { return GetCenterPoint(ct, cg, q); }))
            rank(SnapPointTypeCenter, q, false);
        if ((kinds & SnapPointTypeMiddle) && Guarded([&] { return GetMiddlePoint(ct, cg, point, q); }))
            rank(SnapPointTypeMiddle, q, isText);
        if ((kinds & SnapPointTypeQuadrant) && Guarded([&] { return GetQuadrantPoint(ct, cg, point, q); }))
            rank(SnapPointTypeQuadrant, q, false);
        if ((kinds & SnapPointTypeTangent) &&
            Guarded([&] { return GetTangentPoint(ct, cg, point, m_snapOrigin, q); }))
            rank(SnapPointTypeTangent, q, false);
        if ((kinds & SnapPointTypePerpendicular) &&
            Guarded([&] { return GetPerpendicularPoint(ct, cg, point, aperture, m_snapOrigin, q); }))
            rank(SnapPointTypePerpendicular, q, false);
        if ((kinds & SnapPointTypeDivision) &&
            Guarded([&] { return GetDivisionPoint(ct, cg, point, aperture, m_divisionCount, q); }))
            rank(SnapPointTypeDivision, q, false);

        // A near point only while nothing else is found; it never combines with other bits.
        if (nearAsked && (type == SnapPointTypeNone || type == SnapPointTypeNear) &&
            Guarded([&] { return GetNearPoint(ct, cg, point, aperture, box, q); }) && Inside(box, q)) {
            const double d = point.Distance(q);
            if (type == SnapPointTypeNone || IsNearer(d, best)) {
                snapPoint = q;
                type = SnapPointTypeNear;
                best = d;
            }
        }
    }
    return type != SnapPointTypeNone ? 1 : 0;
}

int Snap::FindAngularSnapPoint(const gp_Pnt2d& point, SnapPointType kinds, int angularMode,
    double aperture, const Bnd_Box2d& box, SnapPointType& type,
    gp_Pnt2d& snapPoint, double& angle, SnapProgressProc progress)
{
    if (gp_Vec2d(m_snapOrigin, point).Magnitude() <= MIN_NORMAL_DOUBLE)
        return 0;
    const double alpha = GetNearSnapAngle(point, m_snapOrigin, m_baseAngle, m_snapAngle);
    if (angularMode == 1 && !CanAngularSnap(point, m_snapOrigin, alpha, m_baseAngle, aperture))
        return 0;

    int found = 0;
    if (kinds & (SnapPointTypeNear | SnapPointTypeIntersection)) {
        CurveList angleLine;
        try {
            angleLine.Append(new Geom2d_Line(m_snapOrigin, GeometryTool::GetDir2d(alpha + m_baseAngle)),
                Extent::Unbounded());
        } catch (const Standard_Failure&) {
            return 0;
        }
        const SnapPointType taken = (kinds & SnapPointTypeNear) ? SnapPointTypeNear : SnapPointTypeIntersection;
        for (size_t k = 1; k <= m_features.size(); ++k) {
            if (k % kCandidateCheckpoint == 0 && progress && !progress())
                return found;
            gp_Pnt2d q;
            if (!Guarded([&] { return IntersectCurveLists(angleLine, CurvesOf(k - 1), point, q, nullptr, MAX_DOUBLE); }) ||
                !Inside(box, q))
                continue;
            // A crossing beats a near point of the feature pass at any distance; against a
            // kind of that pass, or a crossing found before, only a strictly nearer one wins.
            const bool replaceable = type == SnapPointTypeNone || (type == SnapPointTypeNear && !found);
            if (!replaceable && !(point.Distance(q) < point.Distance(snapPoint)))
                continue;
            snapPoint = q;
            type = taken;
            angle = alpha;
            found = 1;
        }
    }
    if (found)
        return 1;

    gp_Pnt2d q;
    if ((type == SnapPointTypeNone || type == SnapPointTypeNear) &&
        GetAngularSnapPoint(point, m_snapOrigin, alpha, m_baseAngle, q)) {
        // An angular snap has no kind of its own: a near point found before gives way.
        snapPoint = q;
        angle = alpha;
        type = SnapPointTypeNone;
        return 1;
    }
    return 0;
}

// Angles.

double Snap::GetNearSnapAngle(const gp_Pnt2d& point, const gp_Pnt2d& origin, double baseAngle,
    double step)
{
    if (step == 0.0)
        return 0.0;
    const gp_Vec2d v(origin, point);
    double e = 0.0;
    if (v.Magnitude() > MIN_NORMAL_DOUBLE)
        e = GeometryTool::CorrectAngle(
            GeometryTool::RadianToDegree(SignedAngle(GeometryTool::GetDir2d(baseAngle), v)));
    // Truncated in floating point: a tiny step would overflow an integer count.
    const double lo = std::trunc(e / step) * step;
    const double hi = std::min(lo + step, 360.0);
    return GeometryTool::CorrectAngle(std::fabs(e - hi) < std::fabs(e - lo) ? hi : lo);
}

int Snap::CanAngularSnap(const gp_Pnt2d& point, const gp_Pnt2d& origin, double angle, double baseAngle,
    double aperture)
{
    const gp_Dir2d d = GeometryTool::GetDir2d(angle + baseAngle);
    const double x = point.X(), y = point.Y(), a = aperture;
    const gp_Pnt2d corners[4] = {gp_Pnt2d(x - a, y - a), gp_Pnt2d(x - a, y + a), gp_Pnt2d(x + a, y - a),
        gp_Pnt2d(x + a, y + a)};
    int above = 0;
    for (const gp_Pnt2d& corner : corners)
        above += SignedAngle(d, gp_Vec2d(origin, corner)) >= 0.0 ? 1 : 0;
    // All four corners on one side: the line passes beside the box.
    return above == 0 || above == 4 ? 0 : 1;
}

int Snap::GetAngularSnapPoint(const gp_Pnt2d& point, const gp_Pnt2d& origin, double angle,
    double baseAngle, gp_Pnt2d& result)
{
    const gp_Vec2d v(origin, point);
    if (v.Magnitude() <= MIN_NORMAL_DOUBLE)
        return 0;
    if (baseAngle == 0.0) {
        if (angle == 0.0 || angle == 180.0 || angle == 360.0) {
            result.SetCoord(point.X(), origin.Y());
            return 1;
        }
        if (angle == 90.0 || angle == 270.0) {
            result.SetCoord(origin.X(), point.Y());
            return 1;
        }
    }
    const double theta = GeometryTool::DegreeToRadian(angle + baseAngle);
    const double f = std::atan2(v.Y(), v.X());
    const double along = v.Magnitude() * std::cos(theta - f);
    result.SetCoord(origin.X() + along * std::cos(theta), origin.Y() + along * std::sin(theta));
    return 1;
}
