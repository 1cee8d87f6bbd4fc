/*
 * Lets the user reshape an elliptic arc by its handles: it places them, picks their cursors and
 * applies a drag to the arc. Handle points are found in the drawing's local coordinates and turned
 * into world ones as the last step. A stretch changes only the copy passed in, according to the
 * m_dragHandle that the base class set when the track began, and a result of 0 refuses it. Feature
 * angles are in degrees, the start and end being counted from the major axis.
 */
#include "EllipseArc2dFeatureTracker.h"

#include "ConvertFeatureToGeom2d.h"
#include "DrawingFeatureBase.h"
#include "EllipseArc2dFeature.h"
#include "FeatureTrackerRules.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <Geom2d_TrimmedCurve.hxx>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Turns the axes by 90°; the start and end angles turn back so that the ends keep their
// directions from the centre.
int TurnAxes(EllipseArc2dFeature* arc)
{
    // The two changes cancel out: with the axes at 30° and a start of 20°, the start points to
    // 50°; afterwards 120° − 70° is 50° again.
    arc->SetAngle(GeometryTool::CorrectAngle(arc->GetAngle() + 90.0));
    return arc->SetStartEndAngle(arc->GetStartAngle() - 90.0, arc->GetEndAngle() - 90.0);
}

} // namespace

EllipseArc2dFeatureTracker::EllipseArc2dFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = 0;
    m_lastHandle = 6;
}

int EllipseArc2dFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    const DrawingFeatureBase* drawing = nullptr;
    const auto* arc = FeatureTrackerRules::GetFeature<EllipseArc2dFeature>(m_document, m_recordID, FeatureTypeEllipseArc, drawing);
    if (view == nullptr || arc == nullptr)
        return 0;
    gp_Pnt2d local;
    switch (handle) {
    case 0:
        local = arc->GetCenterPoint();
        break;
    case 1:
        local = arc->GetStartPoint();
        break;
    case 2:
        local = arc->GetEndPoint();
        break;
    case 3:
    case 4:
    case 5:
    case 6: {
        // The axis ends: the full ellipse at parameters 0, π/2, π and 3π/2.
        const Handle(Geom2d_TrimmedCurve) curve = ConvertFeatureToGeom2d::ConvertEllipseArc(arc);
        if (curve.IsNull())
            return 0;
        // The basis curve is the untrimmed ellipse, so an axis handle is found even where the arc
        // itself does not reach; handle 5 takes parameter π.
        local = curve->BasisCurve()->Value(kPi / 2.0 * (handle - 3));
        break;
    }
    default:
        return 0;
    }
    return FeatureTrackerRules::LocalToWorld(view, drawing, local, point);
}

int EllipseArc2dFeatureTracker::GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin,
    double& angle) const
{
    // A move, or a stretch of an axis, keeps the base class's origin, the start point of the drag.
    if (!FeatureTrackerRules::IsStretching(*this) || (m_dragHandle != 1 && m_dragHandle != 2))
        return FeatureTrackerBase::GetTrackingSnapOrigin(view, origin, angle);
    const DrawingFeatureBase* drawing = nullptr;
    const auto* arc = FeatureTrackerRules::GetFeature<EllipseArc2dFeature>(m_document, m_recordID, FeatureTypeEllipseArc, drawing);
    if (arc == nullptr || !GetHandlePoint(view, 0, origin))
        return 0;
    angle = drawing->GetAngle() + arc->GetAngle();
    return 1;
}

HICON EllipseArc2dFeatureTracker::GetStretchCursor(const Draw2dView* view, int handle, int) const
{
    if (handle < 0 || handle > 6)
        return nullptr;
    if (handle < 3)
        return hCurSizeNESW;
    const DrawingFeatureBase* drawing = nullptr;
    const auto* arc = FeatureTrackerRules::GetFeature<EllipseArc2dFeature>(m_document, m_recordID, FeatureTypeEllipseArc, drawing);
    if (arc == nullptr)
        return nullptr;
    // With an unrotated view and an arc angle of 30°, handle 4 asks for the cursor of 120°.
    return FeatureTrackerRules::GetDirectionCursorOfDegrees(
        FeatureTrackerRules::GetViewRotationAngle(view) + arc->GetAngle() + 90.0 * (handle - 3));
}

int EllipseArc2dFeatureTracker::OnStretch(Draw2dView*, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    auto* arc = dynamic_cast<EllipseArc2dFeature*>(copy);
    if (arc == nullptr || m_dragHandle < 1 || m_dragHandle > 6)
        return 0;
    const gp_Pnt2d& center = arc->GetCenterPoint();
    const double r = localPoint.Distance(center);
    if (m_dragHandle == 1 || m_dragHandle == 2) {
        // A pointer on the centre gives no direction to take an angle from.
        if (r <= POINT_TOLERANCE)
            return 0;
        // The pointer's direction less the ellipse's own turn: straight above the centre, with
        // axes at 30°, gives 90° − 30° = 60°.
        const double angle = GeometryTool::RadianToDegree(
                                 std::atan2(localPoint.Y() - center.Y(), localPoint.X() - center.X())) -
            arc->GetAngle();
        return m_dragHandle == 1 ? arc->SetStartEndAngle(angle, arc->GetEndAngle())
                                 : arc->SetStartEndAngle(arc->GetStartAngle(), angle);
    }
    const double major = arc->GetMajorRadius();
    const double minor = arc->GetMinorRadius();
    int result = 1;
    if (m_dragHandle == 3 || m_dragHandle == 5) {
        // With radii 10 and 4, pulling handle 3 in to a distance of 3 turns the axes and passes 3
        // and 4 on. The dragged radius goes first for either axis, so the argument order does not
        // tell major from minor.
        if (r < minor)
            result = TurnAxes(arc);
        return arc->SetRadius(r, minor) && result;
    }
    if (r > major)
        result = TurnAxes(arc);
    return arc->SetRadius(r, major) && result;
}

int EllipseArc2dFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    return FeatureTrackerRules::GetCenterMovesTrackMode(handle, firstPass, 6);
}
