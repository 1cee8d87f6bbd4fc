/*
 * Supplies the steps from which dimension trackers build their stretches and cursors. MakeDrag
 * brings a drag into local coordinates once; the text, extension and move helpers then edit the
 * dimension passed in and return 0 when a step is refused, possibly after an earlier edit. The
 * offset runs from the start of the drag, so each pointer position needs a dimension still in its
 * starting state, or the shifts would add up.
 */
#include "DimensionTrackerRules.h"

#include "Dimension2dFeatureBase.h"
#include "DimensionText.h"
#include "DimensionTool.h"
#include "Draw2dView.h"
#include "FeatureCreator.h"
#include "FeatureTrackerBase.h"
#include "GeometryTool.h"
#include "TransformFeature.h"

#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <gp_Ax2d.hxx>

#include <cmath>

namespace dimensiontracker {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Drag MakeDrag(const Draw2dView* view, const DrawingFeatureBase* drawing, const gp_Pnt2d& worldStart,
    const gp_Pnt2d& localPoint, bool shift)
{
    Drag drag;
    drag.point = localPoint;
    // The start is in world coordinates and localPoint is not; both must share one frame before
    // they are subtracted.
    view->ConvertPointWorldToLocal(drawing, worldStart, drag.start);
    drag.offset = gp_Vec2d(drag.start, localPoint);
    drag.shift = shift;
    return drag;
}

bool IsFreeMode(const Dimension2dFeatureBase* dimension)
{
    return dimension->GetValueTextPosFreeMode() != DimTextPosBySetting;
}

bool IsFreeText(const Dimension2dFeatureBase* dimension)
{
    return IsFreeMode(dimension) || dimension->GetHorizonPos() == DimHorizonSpecified;
}

double TextWidth(const Dimension2dFeatureBase* dimension)
{
    return DimensionText(-1.0, gp_Pnt2d(0.0, 0.0), dimension).totalWidth;
}

bool ProjectOnLine(const gp_Pnt2d& origin, const gp_Pnt2d& through, const gp_Pnt2d& point, gp_Pnt2d& foot)
{
    const gp_Vec2d axis(origin, through);
    const double length = axis.Magnitude();
    if (length <= kPointTolerance)
        return false;
    // Point (3, 4) on the axis from (0, 0) through (10, 0) gives (3, 0). The foot may lie beyond
    // either end, and it is not written when the method returns false.
    const gp_Vec2d unit = axis / length;
    foot = origin.Translated(unit * gp_Vec2d(origin, point).Dot(unit));
    return true;
}

gp_Pnt2d ProjectOnDirection(const gp_Pnt2d& origin, double degrees, const gp_Pnt2d& point)
{
    const double a = GeometryTool::DegreeToRadian(degrees);
    const gp_Vec2d unit(std::cos(a), std::sin(a));
    return origin.Translated(unit * gp_Vec2d(origin, point).Dot(unit));
}

int SideOfLine(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& point)
{
    // gp_Dir2d raises an exception for a zero vector, so coincident points are turned away first.
    if (a.Distance(b) <= kPointTolerance)
        return -1;
    Handle(Geom2d_Curve) line = new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, b)));
    return GeometryTool::GetPointSideOfCurve(line, point);
}

int SideOfCircle(const gp_Pnt2d& centre, double radius, const gp_Pnt2d& point)
{
    if (!(radius > kPointTolerance))
        return -1;
    Handle(Geom2d_Curve) circle = new Geom2d_Circle(gp_Ax2d(centre, gp_Dir2d(1.0, 0.0)), radius);
    return GeometryTool::GetPointSideOfCurve(circle, point);
}

double DirectionOf(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    // The result lies between -180 and 180. Equal points give 0, so a caller that needs a real
    // direction must check the distance itself.
    return GeometryTool::RadianToDegree(std::atan2(b.Y() - a.Y(), b.X() - a.X()));
}

HICON DirectionCursor(double degrees)
{
    double radians = GeometryTool::DegreeToRadian(GeometryTool::CorrectAngle(degrees));
    // Brings the upper half turn below zero: 270 degrees after correction becomes -90.
    if (radians >= kPi)
        radians -= 2.0 * kPi;
    return FeatureTrackerBase::GetDirectionCursor(radians);
}

int Rebuild(Dimension2dFeatureBase* dimension)
{
    return FeatureCreator::UpdateDimensionFeature(dimension, nullptr, 0, 1.0, 1.0);
}

int StretchTextOnly(Dimension2dFeatureBase* dimension, const Drag& drag, const std::function<int()>& place,
    const std::function<int(int position)>& beside)
{
    if (IsFreeText(dimension)) {
        if (!dimension->SetValueTextPoint(dimension->GetValueTextPoint().Translated(drag.offset)))
            return 0;
        return Rebuild(dimension);
    }
    const DimValuePosHorizonPos position = dimension->GetHorizonPos();
    // With an empty beside, these two positions are treated like the others, by the mouse point
    // and place.
    if (beside && (position == DimHorizonOnStartProjection || position == DimHorizonOnEndProjection)) {
        if (!beside(position))
            return 0;
        return Rebuild(dimension);
    }
    if (!dimension->SetValueTextPoint(drag.point))
        return 0;
    return place();
}

int MoveTextWithOthers(Dimension2dFeatureBase* dimension, const Drag& drag)
{
    // Nothing to move counts as success, so a caller can go on.
    if (!IsFreeText(dimension))
        return 1;
    return dimension->SetValueTextPoint(dimension->GetValueTextPoint().Translated(drag.offset));
}

int MoveWhole(Dimension2dFeatureBase* dimension, const gp_Pnt2d& textPoint, const Drag& drag,
    const std::function<int(const TransformFeature&)>& transform)
{
    // Undoes a text shift made earlier in the same stretch, so the translation starts from the
    // original point.
    if (!dimension->SetValueTextPoint(textPoint))
        return 0;
    return transform(TransformFeature(drag.start, drag.point));
}

int ExtendCentredToText(Dimension2dFeatureBase* dimension, const Drag& drag, int position, const gp_Pnt2d& centre,
    double radius, const gp_Pnt2d& d1, const gp_Pnt2d& d2, const std::function<int(int position, double)>& set)
{
    gp_Pnt2d text;
    if (!DimensionTool::GetDimValueTextCenterPoint(dimension, text))
        return 0;
    const int textSide = SideOfCircle(centre, radius, text);
    if (textSide < 0)
        return 0;
    const double width = TextWidth(dimension);
    const gp_Pnt2d& end = position == DimHorizonOnStartProjection ? d1 : d2;
    gp_Pnt2d x;
    if (!ProjectOnLine(centre, end, drag.point, x))
        return 0;
    const int side = SideOfCircle(centre, radius, x);
    const double reach = end.Distance(x) + width / 2.0;
    double length = width;
    // With a text width of 10, a pointer foot 30 from the end gives 30 + 5 = 35; one only 3 away
    // gives 8, below the width, so 10 stays. A foot across the circle from the text also leaves
    // 10.
    if ((side == 0 || side == textSide) && !(width > reach))
        length = reach;
    return set(position, length);
}

HICON GetCentredCursor(const CentredCursor& in, int handle)
{
    // The four-way cursor appears only when handles 0 and 1 take part together with 3 or 4.
    const auto usual = [&in]() -> HICON {
        if (!in.a)
            return FeatureTrackerBase::hCurSizeNESW;
        return in.b && (in.c || in.d) ? FeatureTrackerBase::hCurSizeAll : FeatureTrackerBase::hCurSizeNESW;
    };
    // Every direction needs the ends of the dimension arc apart from the centre.
    const bool canPoint =
        in.centre.Distance(in.d1) > kPointTolerance && in.centre.Distance(in.d2) > kPointTolerance;
    const auto toward = [canPoint](double degrees) -> HICON {
        return canPoint ? DirectionCursor(degrees) : nullptr;
    };
    const double radial = DirectionOf(in.centre, in.text);
    switch (handle) {
    case 3:
    case 4:
        if (in.a || in.b)
            return usual();
        if (in.arcLength)
            return toward(in.middle);
        return toward(DirectionOf(in.centre, handle == 3 ? in.d1 : in.d2));
    case 5:
        // Text dragged with other handles: if it is not free, handles 3 or 4 without 0 and 1 give
        // the radial direction, and 0 and 1 without 3 and 4 the direction across it. The remaining
        // mixtures get a fixed sizing cursor.
        if (in.e && (in.a || in.b || in.c || in.d || in.other)) {
            if (!in.a)
                return in.b || (!in.c && !in.d) || in.free ? FeatureTrackerBase::hCurSizeNESW : toward(radial);
            if (in.b && !in.c && !in.d && !in.free)
                return toward(radial + 90.0);
            return usual();
        }
        if (in.free)
            return usual();
        // Text beside an extension line gets the radial direction, other text the one across it: a
        // text at 30 degrees from the centre gives 120.
        if (in.position == DimHorizonOnStartProjection || in.position == DimHorizonOnEndProjection)
            return toward(radial);
        return toward(radial + 90.0);
    case 0:
    case 1:
        if (!in.arcLength)
            return usual();
        // Handles 0 and 1 together share the arc's middle direction unless 3 and 4 both take part;
        // otherwise the handle points from the centre to its own p1 or p2.
        if (in.a && in.b && !(in.c && in.d))
            return toward(in.middle);
        return toward(DirectionOf(in.centre, handle == 0 ? in.p1 : in.p2));
    case 2:
        return usual();
    default:
        return nullptr;
    }
}

int GetCentreSnapOrigin(const FeatureTrackerBase& tracker, const Draw2dView* view, gp_Pnt2d& origin, bool& own)
{
    const int handle = tracker.GetDragHandle();
    // When own is false, origin is not written and the 0 returned is no answer, so the caller has
    // to get the snap origin elsewhere.
    own = tracker.IsTracking() && tracker.GetTrackMode() == 0 && (handle == 0 || handle == 1 || handle == 5);
    return own ? tracker.GetHandlePoint(view, 2, origin) : 0;
}

} // namespace dimensiontracker
