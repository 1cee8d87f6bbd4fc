/*
 * Holds an angular dimension as a centre, one point on each arm and the radius of the dimension
 * arc, together with the settings of its projection lines, arrows and angle units. Neither the
 * angles nor the arc ends are stored: GetProjectionOffset asks GetDimensionLinePoint, which asks
 * GetArmAngles, so each call works from the current points. Setters return 1 when they take the
 * value and 0 when they refuse it. Copying and assignment meet in CopyAngularFields, while
 * Serialize lists the fields itself in the order of the archive.
 */
#include "AngularDimension2dFeature.h"

#include "DimensionFieldRules.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <GCE2d_MakeArcOfCircle.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <gce_MakeCirc2d.hxx>
#include <gp.hxx>
#include <gp_Ax22d.hxx>

#include <cmath>
#include <cstdint>

namespace {

// The direction from the centre to an arm point, in degrees; 0 for a point on the centre.
double ArmAngle(const gp_Pnt2d& center, const gp_Pnt2d& point)
{
    // gp_Dir2d throws for a vector of no length, so a point on the centre must not get that far.
    if (center.Distance(point) <= POINT_TOLERANCE)
        return 0.0;
    // The angle from the X axis is signed, 90 degrees for a point straight above the centre and
    // -90 for one straight below, before CorrectAngle gets it.
    const gp_Dir2d direction(point.X() - center.X(), point.Y() - center.Y());
    return GeometryTool::CorrectAngle(GeometryTool::RadianToDegree(gp::DX2d().Angle(direction)));
}

bool IsFinite(const gp_Pnt2d& p)
{
    return std::isfinite(p.X()) && std::isfinite(p.Y());
}

} // namespace

// The radius starts at 0 and all three points coincide, so GetDimensionLinePoint returns 0 until a
// radius and two different arm directions are set.
AngularDimension2dFeature::AngularDimension2dFeature()
    : Dimension2dFeatureBase(FeatureTypeAngularDimension),
      m_centerPoint(0, 0),
      m_startPoint(0, 0),
      m_endPoint(0, 0),
      m_radius(0.0),
      m_projectionLineMode(DimProjectionOffset),
      m_projectionOffset1(0.0),
      m_projectionOffset2(0.0),
      m_projectionExtension1(0.0),
      m_projectionExtension2(0.0),
      m_projectionShow1(1),
      m_projectionShow2(1),
      m_arrowType1(ArrowOpen),
      m_arrowSize1(2.5),
      m_arrowType2(ArrowOpen),
      m_arrowSize2(2.5),
      m_arrowPosition(DimArrowInside),
      m_outsideLength1(300.0),
      m_outsideLength2(300.0),
      m_angleUnit(DimAngleUnitDegree),
      m_angleDMSPrecision(AngleDMS_Second),
      m_toleranceAngleUnit(DimAngleUnitDegree),
      m_toleranceAngleDMSPrecision(AngleDMS_Second)
{
}

AngularDimension2dFeature::AngularDimension2dFeature(const AngularDimension2dFeature& other)
    : AngularDimension2dFeature()
{
    // Within a constructor this runs the Copy of this class, even when a derived object is being
    // built. The delegated constructor has already given every field its default.
    Copy(&other, CopyAllParts);
}

AngularDimension2dFeature& AngularDimension2dFeature::operator=(const AngularDimension2dFeature& other)
{
    if (this == &other)
        return *this;
    Dimension2dFeatureBase::operator=(other);
    CopyAngularFields(other);
    return *this;
}

AngularDimension2dFeature::~AngularDimension2dFeature() = default;

// The caller receives a new object through a plain pointer. Without CopyShape in the flags its
// angular fields keep the constructor's defaults.
Feature2dBase* AngularDimension2dFeature::CopyObject(WORD flags) const
{
    AngularDimension2dFeature* copy = new AngularDimension2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void AngularDimension2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Dimension2dFeatureBase::Copy(source, flags);
    // A source of another feature type gives a null pointer here, so only the base class part is
    // copied from it.
    const auto* angular = dynamic_cast<const AngularDimension2dFeature*>(source);
    if (angular && angular != this && (flags & CopyShape))
        CopyAngularFields(*angular);
}

// Used by both Copy and operator=, so a new field has to be added here as well as in both halves
// of Serialize and in the constructor.
void AngularDimension2dFeature::CopyAngularFields(const AngularDimension2dFeature& other)
{
    m_centerPoint = other.m_centerPoint;
    m_startPoint = other.m_startPoint;
    m_endPoint = other.m_endPoint;
    m_radius = other.m_radius;
    m_projectionLineMode = other.m_projectionLineMode;
    m_projectionOffset1 = other.m_projectionOffset1;
    m_projectionOffset2 = other.m_projectionOffset2;
    m_projectionExtension1 = other.m_projectionExtension1;
    m_projectionExtension2 = other.m_projectionExtension2;
    m_projectionShow1 = other.m_projectionShow1;
    m_projectionShow2 = other.m_projectionShow2;
    m_arrowType1 = other.m_arrowType1;
    m_arrowSize1 = other.m_arrowSize1;
    m_arrowType2 = other.m_arrowType2;
    m_arrowSize2 = other.m_arrowSize2;
    m_arrowPosition = other.m_arrowPosition;
    m_outsideLength1 = other.m_outsideLength1;
    m_outsideLength2 = other.m_outsideLength2;
    m_angleUnit = other.m_angleUnit;
    m_angleDMSPrecision = other.m_angleDMSPrecision;
    m_toleranceAngleUnit = other.m_toleranceAngleUnit;
    m_toleranceAngleDMSPrecision = other.m_toleranceAngleDMSPrecision;
    m_projection = other.m_projection;
}

void AngularDimension2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Dimension2dFeatureBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        // This order is the file format, and the reading half below must follow it. Enums go out
        // as int32_t so that their size in the archive is fixed. Each arrow's size comes before
        // its type, the reverse of the declaration order in the constructor.
        ar << m_centerPoint.X() << m_centerPoint.Y() << m_startPoint.X() << m_startPoint.Y()
           << m_endPoint.X() << m_endPoint.Y() << m_radius << static_cast<int32_t>(m_projectionLineMode)
           << m_projectionOffset1 << m_projectionOffset2 << m_projectionExtension1
           << m_projectionExtension2 << m_projectionShow1 << m_projectionShow2 << m_arrowSize1
           << static_cast<int32_t>(m_arrowType1) << m_arrowSize2 << static_cast<int32_t>(m_arrowType2)
           << static_cast<int32_t>(m_arrowPosition) << m_outsideLength1 << m_outsideLength2
           << static_cast<int32_t>(m_angleUnit) << static_cast<int32_t>(m_angleDMSPrecision)
           << static_cast<int32_t>(m_toleranceAngleUnit)
           << static_cast<int32_t>(m_toleranceAngleDMSPrecision);
        m_projection.Serialize(ar);
        return;
    }

    // Values are taken as read.
    if (version < kArrowFieldsVersion)
        SetLineTypeNo(1);
    // X() and Y() of a point return values, not references, so the coordinates are read into
    // locals and set afterwards.
    double cx = 0.0, cy = 0.0, sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;
    ar >> cx >> cy >> sx >> sy >> ex >> ey >> m_radius;
    m_centerPoint.SetCoord(cx, cy);
    m_startPoint.SetCoord(sx, sy);
    m_endPoint.SetCoord(ex, ey);
    m_projectionLineMode = ReadProjectionLineMode(ar, version);
    ar >> m_projectionOffset1 >> m_projectionOffset2 >> m_projectionExtension1 >>
        m_projectionExtension2 >> m_projectionShow1 >> m_projectionShow2;
    // ReadArrow and ReadProjectionLineMode get the version because they, unlike the plain fields
    // around them, are read by it.
    ReadArrow(ar, version, m_arrowType1, m_arrowSize1);
    ReadArrow(ar, version, m_arrowType2, m_arrowSize2);
    // Read as int32_t, the width they were written with, and only then cast to their enums.
    int32_t position = 0, unit = 0, precision = 0, toleranceUnit = 0, tolerancePrecision = 0;
    ar >> position >> m_outsideLength1 >> m_outsideLength2 >> unit >> precision >> toleranceUnit >>
        tolerancePrecision;
    m_arrowPosition = static_cast<DimArrowPosition>(position);
    m_angleUnit = static_cast<DimValueAngleUnit>(unit);
    m_angleDMSPrecision = static_cast<AngleDMS_Precision>(precision);
    m_toleranceAngleUnit = static_cast<DimValueAngleUnit>(toleranceUnit);
    m_toleranceAngleDMSPrecision = static_cast<AngleDMS_Precision>(tolerancePrecision);
    m_projection.Serialize(ar);
    // Must follow the projection's own Serialize, which would otherwise overwrite the line type;
    // older archives get type 1 here as they do for the dimension itself above.
    if (version < kArrowFieldsVersion)
        m_projection.lineTypeNo = 1;
}

void AngularDimension2dFeature::GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const
{
    start = m_startPoint;
    end = m_endPoint;
}

// The point setters store what they are given without a check. Coordinates that are not finite are
// caught later by GetDimensionLinePoint, and an arm point on the centre by ArmAngle.
int AngularDimension2dFeature::SetCenterPoint(const gp_Pnt2d& center)
{
    m_centerPoint = center;
    return 1;
}

int AngularDimension2dFeature::SetStartPoint(const gp_Pnt2d& start)
{
    m_startPoint = start;
    return 1;
}

int AngularDimension2dFeature::SetEndPoint(const gp_Pnt2d& end)
{
    m_endPoint = end;
    return 1;
}

int AngularDimension2dFeature::SetPoint(const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    m_startPoint = start;
    m_endPoint = end;
    return 1;
}

int AngularDimension2dFeature::SetRadius(double radius)
{
    // Written as a negated comparison so that NaN is refused too; "radius < POINT_TOLERANCE" would
    // be false for it. A refused radius leaves the old one in place.
    if (!(radius >= POINT_TOLERANCE))
        return 0;
    m_radius = radius;
    return 1;
}

// The meaning depends on m_projectionLineMode: with DimProjectionOffset the value is the gap
// between the arm point and its projection line, otherwise a line length from which
// GetProjectionOffset works out the gap.
int AngularDimension2dFeature::SetProjectionOffsetOrLineLength1(double value)
{
    m_projectionOffset1 = value;
    return 1;
}

int AngularDimension2dFeature::SetProjectionOffsetOrLineLength2(double value)
{
    m_projectionOffset2 = value;
    return 1;
}

int AngularDimension2dFeature::SetProjectionExtension1(double value)
{
    m_projectionExtension1 = value;
    return 1;
}

int AngularDimension2dFeature::SetProjectionExtension2(double value)
{
    m_projectionExtension2 = value;
    return 1;
}

int AngularDimension2dFeature::SetArrowType1(ArrowType type)
{
    m_arrowType1 = type;
    return 1;
}

int AngularDimension2dFeature::SetArrowSize1(double size)
{
    // The shared rule decides whether the size is stored, and its answer is passed on to the
    // caller.
    return StoreDimensionArrowSize(m_arrowSize1, size);
}

int AngularDimension2dFeature::SetArrowType2(ArrowType type)
{
    m_arrowType2 = type;
    return 1;
}

int AngularDimension2dFeature::SetArrowSize2(double size)
{
    return StoreDimensionArrowSize(m_arrowSize2, size);
}

int AngularDimension2dFeature::SetOutsideLength1(double length)
{
    return StoreDimensionOutsideLength(m_outsideLength1, length);
}

int AngularDimension2dFeature::SetOutsideLength2(double length)
{
    return StoreDimensionOutsideLength(m_outsideLength2, length);
}

// Both angles are in degrees and are not sorted. With the centre at (0,0), a start at (0,5) and an
// end at (5,0) give 90 and 0.
void AngularDimension2dFeature::GetArmAngles(double& startAngle, double& endAngle) const
{
    startAngle = ArmAngle(m_centerPoint, m_startPoint);
    endAngle = ArmAngle(m_centerPoint, m_endPoint);
}

// Gives the two ends of the dimension arc, the points at the radius in the direction of each arm.
// With centre (0,0), radius 10, start (3,0) and end (0,4) they are (10,0) and (0,10); how far the
// arm points lie from the centre does not matter. On 0 both outputs are left untouched.
int AngularDimension2dFeature::GetDimensionLinePoint(gp_Pnt2d& first, gp_Pnt2d& second) const
{
    // Non-finite stored values (a damaged file) make no arc.
    if (!(m_radius >= POINT_TOLERANCE) || !std::isfinite(m_radius) || !IsFinite(m_centerPoint) ||
        !IsFinite(m_startPoint) || !IsFinite(m_endPoint))
        return 0;
    double a1 = 0.0, a2 = 0.0;
    GetArmAngles(a1, a2);
    // Arms in the same direction enclose no angle, so there is no arc to build.
    if (std::fabs(GeometryTool::DegreeToRadian(a2 - a1)) < ANGLE_TOLERANCE)
        return 0;
    // With the X and Y directions as its axes, the circle's parameter is the arm angle in radians,
    // counted counter-clockwise.
    const gce_MakeCirc2d circle(gp_Ax22d(m_centerPoint, gp::DX2d(), gp::DY2d()), m_radius);
    if (!circle.IsDone())
        return 0;
    // The arc runs counter-clockwise from start to end, so arms at 90 and 0 degrees span 270
    // degrees, not 90. Swapping the two arm points gives the other side.
    const GCE2d_MakeArcOfCircle arc(circle.Value(), GeometryTool::DegreeToRadian(a1),
        GeometryTool::DegreeToRadian(a2), Standard_True);
    if (!arc.IsDone())
        return 0;
    first = arc.Value()->StartPoint();
    second = arc.Value()->EndPoint();
    return 1;
}

void AngularDimension2dFeature::GetProjectionOffset(double& offset1, double& offset2,
    int clampSmall) const
{
    // Both results stay 0 when the mode needs the arc and there is none; with DimProjectionOffset
    // the stored values are returned without looking at the arc.
    offset1 = 0.0;
    offset2 = 0.0;
    if (m_projectionLineMode == DimProjectionOffset) {
        offset1 = m_projectionOffset1;
        offset2 = m_projectionOffset2;
    } else {
        gp_Pnt2d first, second;
        if (GetDimensionLinePoint(first, second)) {
            // The gap is what the line length leaves of the way from arm point to arc end. From
            // (3,0) to (10,0) is 7, so a length of 5 gives 2 and a length of 9 gives -2.
            offset1 = m_startPoint.Distance(first) - m_projectionOffset1;
            offset2 = m_endPoint.Distance(second) - m_projectionOffset2;
        }
    }
    // On request, negative and tiny gaps become 0, so the -2 of a line longer than the way to the
    // arc starts at the arm point itself.
    if (clampSmall) {
        if (offset1 < POINT_TOLERANCE)
            offset1 = 0.0;
        if (offset2 < POINT_TOLERANCE)
            offset2 = 0.0;
    }
}
