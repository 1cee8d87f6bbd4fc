// TransformFeature rules of the six dimension kinds. Each maps the points that define the
// dimension, derives its angles, projection length or radius again from the mapped points,
// carries the value text by the text rule, applies the size scale and lets the dimension
// recompute its lines and text with its kind's update, the stored value text kept.
#include "TransformFeature.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <GCE2d_MakeCircle.hxx>
#include <GCE2d_MakeLine.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <gp_Ax22d.hxx>

#include <cmath>
#include <memory>
#include <utility>

namespace {

bool IsReflection(double scaleX, double scaleY)
{
    return scaleX * scaleY < 0.0;
}

// The sizes of the linear, angular and arc-length dimensions, which share their names.
template <class Dimension>
void ScaleProjectedSizes(Dimension* d, double factor)
{
    d->SetArrowSize1(d->GetArrowSize1() * factor);
    d->SetArrowSize2(d->GetArrowSize2() * factor);
    d->SetProjectionOffsetOrLineLength1(d->GetProjectionOffsetOrLineLength1() * factor);
    d->SetProjectionOffsetOrLineLength2(d->GetProjectionOffsetOrLineLength2() * factor);
    d->SetProjectionExtension1(d->GetProjectionExtension1() * factor);
    d->SetProjectionExtension2(d->GetProjectionExtension2() * factor);
    d->SetOutsideLength1(d->GetOutsideLength1() * factor);
    d->SetOutsideLength2(d->GetOutsideLength2() * factor);
    d->SetDistance(d->GetDistance() * factor);
}

void ScaleRoundSizes(RadiusDimension2dFeature* d, double factor)
{
    d->SetArrowSize1(d->GetArrowSize1() * factor);
    d->SetOutsideLength1(d->GetOutsideLength1() * factor);
    d->SetDistance(d->GetDistance() * factor);
}

void ScaleRoundSizes(DiameterDimension2dFeature* d, double factor)
{
    d->SetArrowSize1(d->GetArrowSize1() * factor);
    d->SetArrowSize2(d->GetArrowSize2() * factor);
    d->SetOutsideLength1(d->GetOutsideLength1() * factor);
    d->SetOutsideLength2(d->GetOutsideLength2() * factor);
    d->SetDistance(d->GetDistance() * factor);
}

// The kind's own update, the stored value text kept; its answer is not needed.
void UpdateRound(RadiusDimension2dFeature* d)
{
    FeatureCreator::UpdateRadiusDimensionFeature(d, 0, nullptr, 0);
}

void UpdateRound(DiameterDimension2dFeature* d)
{
    FeatureCreator::UpdateDiameterDimensionFeature(d, 0, nullptr, 0);
}

DimValuePosHorizonPos MirroredHorizonPos(DimValuePosHorizonPos pos)
{
    switch (pos) {
    case DimHorizonStartSide:
        return DimHorizonEndSide;
    case DimHorizonEndSide:
        return DimHorizonStartSide;
    case DimHorizonOutsideStart:
        return DimHorizonOutsideEnd;
    case DimHorizonOutsideEnd:
        return DimHorizonOutsideStart;
    case DimHorizonOnStartProjection:
        return DimHorizonOnEndProjection;
    case DimHorizonOnEndProjection:
        return DimHorizonOnStartProjection;
    default:
        return pos;
    }
}

// Under a reflection an arc dimension runs the other way round: what belonged to the start
// now belongs to the end.
template <class Dimension>
void ExchangeEnds(Dimension* d)
{
    const double size1 = d->GetArrowSize1();
    d->SetArrowSize1(d->GetArrowSize2());
    d->SetArrowSize2(size1);
    const ArrowType type1 = d->GetArrowType1();
    d->SetArrowType1(d->GetArrowType2());
    d->SetArrowType2(type1);
    d->SetHorizonPos(MirroredHorizonPos(d->GetHorizonPos()));
}

} // namespace

int TransformFeature::TransformDimensionValueText(Dimension2dFeatureBase* feature) const
{
    Text2dFeature text;
    feature->GetTextFeature(text);
    const int result = TransformTextFeature(&text);
    // A caller whose size scale is not its X ratio scales the text once more.
    if (result && m_sizeScale != 1.0 && m_scaleX != m_sizeScale)
        text.ScaleSize(SizeFactor(), 1);
    feature->SetTextFeature(text);
    return result;
}

template <class Dimension>
Dimension* TransformFeature::TransformedDimension(const Dimension* feature,
    int (TransformFeature::*rule)(Dimension*) const) const
{
    if (!feature)
        return nullptr;
    std::unique_ptr<Dimension> copy(static_cast<Dimension*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
    if (!(this->*rule)(copy.get()))
        return nullptr;
    return copy.release();
}

// --- Linear and parallel --------------------------------------------------------------------

int TransformFeature::TransformLinearDimensionFeature(LinearDimension2dFeature* feature) const
{
    if (!feature)
        return 0;
    // X and Y: where the dimension line meets the start-side and the end-side projection line.
    gp_Pnt2d x, y;
    if (!feature->GetDimensionLinePoint(x, y))
        return 0;
    const gp_Pnt2d start = Map(feature->GetStartPoint());
    const gp_Pnt2d end = Map(feature->GetEndPoint());
    x = Map(x);
    y = Map(y);

    double projectionAngle = 0.0;
    if (start.Distance(x) <= POINT_TOLERANCE) {
        // Without a projection vector the old direction is carried by the linear part of the
        // map, which is the old angle plus the rotation unless the map reflects.
        const double a = feature->GetProjectionAngle() * PI180;
        const gp_Vec2d d = MapVector(gp_Vec2d(std::cos(a), std::sin(a)));
        projectionAngle = IsDirectionVector(d.X(), d.Y())
            ? GeometryTool::RadianToDegree(std::atan2(d.Y(), d.X()))
            : feature->GetProjectionAngle() + m_angle;
    } else {
        projectionAngle = GeometryTool::GetAngleFromXAxis(start, x);
    }
    feature->SetProjectionLength(start.Distance(x));
    if (x.Distance(y) <= POINT_TOLERANCE)
        return 0;
    feature->SetPoint(start, end);
    feature->SetProjectionAngle(GeometryTool::CorrectAngle(projectionAngle));
    feature->SetDimensionAngle(GeometryTool::GetAngleFromXAxis(x, y));

    if (!TransformDimensionValueText(feature))
        return 0;
    if (m_sizeScale != 1.0)
        ScaleProjectedSizes(feature, SizeFactor());
    FeatureCreator::UpdateLinearDimensionFeature(feature, 0, nullptr, 0);
    return 1;
}

LinearDimension2dFeature* TransformFeature::TransformedLinearDimensionFeature(
    const LinearDimension2dFeature* feature) const
{
    return TransformedDimension(feature, &TransformFeature::TransformLinearDimensionFeature);
}

// --- Radius and diameter --------------------------------------------------------------------

template <class Dimension>
int TransformFeature::TransformRoundDimension(Dimension* feature) const
{
    if (!feature)
        return 0;
    feature->SetPoint(Map(feature->GetStartPoint()), Map(feature->GetEndPoint()));
    if (!TransformDimensionValueText(feature))
        return 0;
    if (m_sizeScale != 1.0)
        ScaleRoundSizes(feature, SizeFactor());
    UpdateRound(feature);
    return 1;
}

int TransformFeature::TransformRadiusDimensionFeature(RadiusDimension2dFeature* feature) const
{
    return TransformRoundDimension(feature);
}

RadiusDimension2dFeature* TransformFeature::TransformedRadiusDimensionFeature(
    const RadiusDimension2dFeature* feature) const
{
    return TransformedDimension(feature, &TransformFeature::TransformRadiusDimensionFeature);
}

int TransformFeature::TransformDiameterDimensionFeature(DiameterDimension2dFeature* feature) const
{
    return TransformRoundDimension(feature);
}

DiameterDimension2dFeature* TransformFeature::TransformedDiameterDimensionFeature(
    const DiameterDimension2dFeature* feature) const
{
    return TransformedDimension(feature, &TransformFeature::TransformDiameterDimensionFeature);
}

// --- Angular ---------------------------------------------------------------------------------

int TransformFeature::TransformAngularDimensionFeature(AngularDimension2dFeature* feature) const
{
    if (!feature)
        return 0;
    const gp_Pnt2d centre = Map(feature->GetCenterPoint());
    const gp_Pnt2d start = Map(feature->GetStartPoint());
    const gp_Pnt2d end = Map(feature->GetEndPoint());
    // The dimension arc stays a circle: its radius follows scale X alone.
    feature->SetRadius(feature->GetRadius() * std::fabs(m_scaleX));
    if (!TransformDimensionValueText(feature))
        return 0;
    if (m_sizeScale != 1.0)
        ScaleProjectedSizes(feature, SizeFactor());
    feature->SetCenterPoint(centre);
    if (IsReflection(m_scaleX, m_scaleY)) {
        feature->SetPoint(end, start);
        ExchangeEnds(feature);
    } else {
        feature->SetPoint(start, end);
    }
    FeatureCreator::UpdateAngularDimensionFeature(feature, 0, nullptr, 0);
    return 1;
}

AngularDimension2dFeature* TransformFeature::TransformedAngularDimensionFeature(
    const AngularDimension2dFeature* feature) const
{
    return TransformedDimension(feature, &TransformFeature::TransformAngularDimensionFeature);
}

// --- Arc length ------------------------------------------------------------------------------

int TransformFeature::TransformArcDimensionFeature(ArcDimension2dFeature* feature) const
{
    if (!feature)
        return 0;
    const gp_Pnt2d& centre = feature->GetCenterPoint();
    const double radius = feature->GetRadius();
    const double startAngle = feature->GetStartAngle(), endAngle = feature->GetEndAngle();
    const gp_Pnt2d ps = GeometryTool::MovePoint(centre, radius, startAngle);
    const gp_Pnt2d pe = GeometryTool::MovePoint(centre, radius, endAngle);

    // The bisector M, and the direction along which the projection length reaches the
    // dimension arc: M, or M turned by 180 above a sweep of 180.
    double bisector = (startAngle + endAngle) / 2.0;
    if (endAngle < startAngle)
        bisector += 180.0;
    bisector = GeometryTool::CorrectAngle(bisector);
    const double sweep = GeometryTool::CorrectAngle(endAngle - startAngle);
    double offsetAngle = bisector;
    double sign = 1.0;
    if (sweep > 180.0) {
        offsetAngle = GeometryTool::CorrectAngle(bisector - 180.0);
        sign = -1.0;
    }
    const double length = feature->GetProjectionLength();
    const gp_Pnt2d q = GeometryTool::MovePoint(ps, length, offsetAngle);
    const double dimensionRadius = centre.Distance(q);
    if (!(dimensionRadius >= POINT_TOLERANCE))
        return 0;
    if (dimensionRadius < radius)
        sign = -sign;

    // D: where the start-side projection line meets the dimension arc, the meeting nearer the
    // foot of the projection line.
    const GCE2d_MakeCircle circle(gp_Ax22d(centre, gp::DX2d(), gp::DY2d()), dimensionRadius);
    const GCE2d_MakeLine line(ps, GeometryTool::GetDir2d(bisector));
    if (!circle.IsDone() || !line.IsDone())
        return 0;
    const gp_Pnt2d foot =
        GeometryTool::MovePoint(ps, sign * feature->GetProjectionOffsetOrLineLength1(), bisector);
    Geom2dAPI_InterCurveCurve meeting(line.Value(), circle.Value(), 0.0);
    if (meeting.NbPoints() < 1)
        return 0;
    gp_Pnt2d d = meeting.Point(1);
    if (meeting.NbPoints() >= 2 && meeting.Point(2).Distance(foot) < d.Distance(foot))
        d = meeting.Point(2);

    const gp_Pnt2d newCentre = Map(centre);
    const gp_Pnt2d newStart = Map(ps), newEnd = Map(pe);
    d = Map(d);
    if (newCentre.Distance(newStart) <= POINT_TOLERANCE || newCentre.Distance(newEnd) <= POINT_TOLERANCE)
        return 0;
    const double newStartAngle = GeometryTool::GetAngleFromXAxis(newCentre, newStart);
    const double newEndAngle = GeometryTool::GetAngleFromXAxis(newCentre, newEnd);
    const double newRadius = radius * std::fabs(m_scaleX);
    feature->SetRadius(newRadius);
    const double newLength = newStart.Distance(d);
    feature->SetProjectionLength(newCentre.Distance(d) < newRadius ? -newLength : newLength);

    if (!TransformDimensionValueText(feature))
        return 0;
    if (m_sizeScale != 1.0)
        ScaleProjectedSizes(feature, SizeFactor());
    feature->SetCenterPoint(newCentre);
    if (IsReflection(m_scaleX, m_scaleY)) {
        feature->SetStartAngle(newEndAngle);
        feature->SetEndAngle(newStartAngle);
        ExchangeEnds(feature);
    } else {
        feature->SetStartAngle(newStartAngle);
        feature->SetEndAngle(newEndAngle);
    }
    FeatureCreator::UpdateArcDimensionFeature(feature, 0, nullptr, 0);
    return 1;
}

ArcDimension2dFeature* TransformFeature::TransformedArcDimensionFeature(
    const ArcDimension2dFeature* feature) const
{
    return TransformedDimension(feature, &TransformFeature::TransformArcDimensionFeature);
}
