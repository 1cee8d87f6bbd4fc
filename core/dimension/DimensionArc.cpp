/*
 * Two overloads fill the same DimensionArc, so later code need not know which dimension kind it
 * came from. Both let the dimension supply the arc ends first and stop if it cannot. On false the
 * output may already be partly overwritten, so its contents must not be used.
 */
#include "DimensionArc.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <gce_MakeCirc2d.hxx>
#include <gp_Ax22d.hxx>

bool GetDimensionArc(const AngularDimension2dFeature& dimension, DimensionArc& arc)
{
    // The arc's own helper checks the radius, the directions and the constructions.
    if (!dimension.GetDimensionLinePoint(arc.start, arc.end))
        return false;
    arc.centre = dimension.GetCenterPoint();
    arc.measured1 = dimension.GetStartPoint();
    arc.measured2 = dimension.GetEndPoint();
    dimension.GetArmAngles(arc.startAngle, arc.endAngle);
    arc.radius = dimension.GetRadius();
    // The difference is normalised because the arc may cross the X axis: 350 to 20 degrees gives
    // -330, hence 30.
    arc.value = GeometryTool::CorrectAngle(arc.endAngle - arc.startAngle);
    return true;
}

bool GetDimensionArc(const ArcDimension2dFeature& dimension, DimensionArc& arc)
{
    // The negated comparison below also rejects a NaN radius.
    const double measuredRadius = dimension.GetRadius();
    if (!(measuredRadius >= POINT_TOLERANCE))
        return false;
    if (!dimension.GetPoint(arc.measured1, arc.measured2) || !dimension.GetDimensionLinePoint(arc.start, arc.end))
        return false;
    arc.centre = dimension.GetCenterPoint();
    arc.startAngle = GeometryTool::GetAngleFromXAxis(arc.centre, arc.start);
    arc.endAngle = GeometryTool::GetAngleFromXAxis(arc.centre, arc.end);
    arc.radius = arc.centre.Distance(arc.start);
    if (arc.radius < POINT_TOLERANCE || IsSameAngle(arc.startAngle, arc.endAngle))
        return false;
    // Circle and arc are built only to prove they can be; neither is kept.
    const gce_MakeCirc2d circle(gp_Ax22d(arc.centre, gp::DX2d(), gp::DY2d()), arc.radius);
    if (!circle.IsDone())
        return false;
    const GCE2d_MakeArcOfCircle made(circle.Value(), GeometryTool::DegreeToRadian(arc.startAngle),
        GeometryTool::DegreeToRadian(arc.endAngle), Standard_True);
    if (!made.IsDone())
        return false;
    // Length uses the measured radius, not arc.radius: radius 10 over 90 degrees gives about
    // 15.708.
    arc.value = measuredRadius * GeometryTool::CorrectAngle(dimension.GetEndAngle() - dimension.GetStartAngle()) * PI180;
    return true;
}
