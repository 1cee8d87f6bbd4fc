/*
 * Gathers the lookups, coordinate conversions, cursor choices and track-mode rules that
 * single-feature trackers share. The functions hold no state: each reads the document, view or
 * tracker passed in, so results follow the model as it is at the call. Failure is reported by
 * null, 0, -1 or false, and output arguments are then not to be relied on.
 */
#include "FeatureTrackerRules.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// How far the direction handles of infinite lines and rays stand from the base point.
constexpr double kDirectionHandleMillimetres = 20.0;

} // namespace

const Feature2dBase* FeatureTrackerRules::GetFeature(const Draw2dDocument* document, long recordID,
    const DrawingFeatureBase*& drawing)
{
    drawing = nullptr;
    // The id -1 of a multiple selection stops here too.
    if (document == nullptr || recordID <= 0)
        return nullptr;
    const Feature2dBase* feature = document->GetFeature(static_cast<int>(recordID));
    drawing = document->GetParentDrawingFeature(static_cast<int>(recordID));
    // A feature without a drawing counts as gone, since its local points could not be converted.
    // The reverse can happen: drawing may be set while the result is null, so test the result.
    return drawing != nullptr ? feature : nullptr;
}

int FeatureTrackerRules::LocalToWorld(const Draw2dView* view, const DrawingFeatureBase* drawing,
    const gp_Pnt2d& local, gp_Pnt2d& world)
{
    view->ConvertPointLocalToWorld(drawing, local, world);
    return 1;
}

gp_Pnt2d FeatureTrackerRules::WorldToLocal(const Draw2dView* view, const DrawingFeatureBase* drawing,
    const gp_Pnt2d& world)
{
    gp_Pnt2d local;
    view->ConvertPointWorldToLocal(drawing, world, local);
    return local;
}

double FeatureTrackerRules::GetViewRotationAngle(const Draw2dView* view)
{
    const DrawingFeatureBase* active = view ? view->GetActiveDrawingFeature() : nullptr;
    return active ? active->GetAngle() : 0.0;
}

HICON FeatureTrackerRules::GetDirectionCursorOfDegrees(double degrees)
{
    // For example, 315° becomes 7π/4 and then −π/4, while 180° becomes −π.
    double radians = GeometryTool::DegreeToRadian(GeometryTool::CorrectAngle(degrees));
    if (radians >= kPi)
        radians -= 2.0 * kPi;
    return FeatureTrackerBase::GetDirectionCursor(radians);
}

HICON FeatureTrackerRules::GetFixedCursor(int handle)
{
    return handle == -1 ? nullptr : FeatureTrackerBase::hCurSizeNESW;
}

HICON FeatureTrackerRules::GetLineDirectionCursor(const Draw2dView* view, int handle, double directionDegrees)
{
    if (handle == -1)
        return nullptr;
    return GetDirectionCursorOfDegrees(directionDegrees + GetViewRotationAngle(view));
}

int FeatureTrackerRules::GetCenterMovesTrackMode(int handle, int firstPass, int lastHandle)
{
    // The centre has no second pass, so its wider ring never starts a track.
    if (handle == 0)
        return firstPass ? 1 : -1;
    if (handle < 1 || handle > lastHandle)
        return -1;
    return firstPass ? 0 : 1;
}

int FeatureTrackerRules::GetStretchMoveTrackMode(int handle, int firstPass, int firstHandle, int lastHandle)
{
    // A negative firstHandle means there are no handles; without this test, handle -1 would match
    // a range of -1 to -1.
    if (firstHandle < 0 || handle < firstHandle || handle > lastHandle)
        return -1;
    return firstPass ? 0 : 1;
}

int FeatureTrackerRules::IsStretching(const FeatureTrackerBase& tracker)
{
    return tracker.IsTracking() && tracker.GetTrackMode() == 0 ? 1 : 0;
}

int FeatureTrackerRules::GetBasePointOrigin(const FeatureTrackerBase& tracker, const Draw2dView* view,
    gp_Pnt2d& origin, double& angle)
{
    // The angle is left untouched on this path, so the caller must set it beforehand.
    if (IsStretching(tracker))
        return tracker.GetHandlePoint(view, 0, origin);
    // The qualified name bypasses virtual dispatch; an override that calls this helper would
    // otherwise recurse without end.
    return tracker.FeatureTrackerBase::GetTrackingSnapOrigin(view, origin, angle);
}

int FeatureTrackerRules::GetDirectionHandlePoint(const Draw2dView* view, const DrawingFeatureBase* drawing,
    const gp_Pnt2d& base, const gp_Dir2d& direction, double sign, gp_Pnt2d& point)
{
    // The negated comparison also rejects NaN.
    const double scale = view->GetGraphicManager().GetScale();
    if (!(scale > 0.0))
        return 0;
    // Converting two points instead of the direction lets the drawing's turn and scale take
    // effect.
    gp_Pnt2d from, to;
    view->ConvertPointLocalToWorld(drawing, base, from);
    view->ConvertPointLocalToWorld(drawing, gp_Pnt2d(base.XY() + direction.XY()), to);
    const double length = from.Distance(to);
    if (!(length > 0.0))
        return 0;
    // d counts lengths of the converted unit vector. With scale 2, length 4 and sign 1 it is 20 /
    // 2 / 4 = 2.5, placing the handle 10 world units from the base.
    const double d = sign * kDirectionHandleMillimetres / scale / length;
    point.SetCoord(from.X() + d * (to.X() - from.X()), from.Y() + d * (to.Y() - from.Y()));
    return 1;
}

bool FeatureTrackerRules::GetDirectionToPoint(const gp_Pnt2d& base, const gp_Pnt2d& point, double sign,
    gp_Dir2d& direction)
{
    const double length = base.Distance(point);
    // Returning early avoids dividing by a vanishing length and leaves direction unchanged.
    // Otherwise base (0, 0), point (3, 4) and sign -1 give (-0.6, -0.8).
    if (length <= POINT_TOLERANCE)
        return false;
    direction.SetCoord(sign * (point.X() - base.X()) / length, sign * (point.Y() - base.Y()) / length);
    return true;
}
