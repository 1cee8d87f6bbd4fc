/*
 * Stores an arc-length dimension and works out the points its drawing needs. Centre, radius and
 * the two angles give the ends of the measured arc in GetPoint; GetDimensionLinePoint starts from
 * those ends and adds the bisector and the projection length to find the ends of the dimension
 * arc. Several setters store whatever they get, so the geometry methods test for unusable values
 * themselves and report 0. Copying and archiving handle the base class part first and then the
 * fields declared here, which have to appear in CopyArcFields and in both branches of Serialize.
 */
#include "ArcDimension2dFeature.h"

#include "DimensionFieldRules.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <GCE2d_MakeCircle.hxx>
#include <GCE2d_MakeLine.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <gp.hxx>
#include <gp_Ax22d.hxx>

#include <cmath>
#include <cstdint>

// With radius 0 a new dimension has no arc yet: GetPoint returns 0 until a radius above the
// tolerance is set.
ArcDimension2dFeature::ArcDimension2dFeature()
    : Dimension2dFeatureBase(FeatureTypeArcDimension),
      m_centerPoint(0, 0),
      m_radius(0.0),
      m_startAngle(0.0),
      m_endAngle(0.0),
      m_projectionLength(0.0),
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
      m_round(0.0),
      m_separateTextType(DimSeparateNone)
{
}

// Delegating to the default constructor gives the fields defined values before Copy runs, so
// nothing that the copy leaves out stays uninitialised.
ArcDimension2dFeature::ArcDimension2dFeature(const ArcDimension2dFeature& other)
    : ArcDimension2dFeature()
{
    Copy(&other, CopyAllParts);
}

// Takes no copy flags: the base part goes through its own operator= and the arc fields follow
// unconditionally.
ArcDimension2dFeature& ArcDimension2dFeature::operator=(const ArcDimension2dFeature& other)
{
    if (this == &other)
        return *this;
    Dimension2dFeatureBase::operator=(other);
    CopyArcFields(other);
    return *this;
}

ArcDimension2dFeature::~ArcDimension2dFeature() = default;

// The caller owns the returned object. Parts that the flags leave out keep the values of a newly
// constructed dimension.
Feature2dBase* ArcDimension2dFeature::CopyObject(WORD flags) const
{
    ArcDimension2dFeature* copy = new ArcDimension2dFeature;
    copy->Copy(this, flags);
    return copy;
}

// A dimension of another type still hands over the shared dimension fields through the base call;
// the cast then yields null and the arc fields stay as they were.
void ArcDimension2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Dimension2dFeatureBase::Copy(source, flags);
    const auto* arc = dynamic_cast<const ArcDimension2dFeature*>(source);
    if (arc && arc != this && (flags & CopyShape))
        CopyArcFields(*arc);
}

// Serves both Copy and operator=, so a field missing from this list would keep the target's old
// value after either of them.
void ArcDimension2dFeature::CopyArcFields(const ArcDimension2dFeature& other)
{
    m_centerPoint = other.m_centerPoint;
    m_radius = other.m_radius;
    m_startAngle = other.m_startAngle;
    m_endAngle = other.m_endAngle;
    m_projectionLength = other.m_projectionLength;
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
    m_round = other.m_round;
    m_separateTextType = other.m_separateTextType;
    m_projection = other.m_projection;
}

// The write order is the file format, and the reading branch has to take the same fields in the
// same widths. Enums travel as int32_t to fix their size in the file. Each arrow is written size
// first, then type, because ReadArrow expects that order.
void ArcDimension2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Dimension2dFeatureBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_centerPoint.X() << m_centerPoint.Y() << m_radius << m_startAngle << m_endAngle
           << m_projectionLength << static_cast<int32_t>(m_projectionLineMode) << m_projectionOffset1
           << m_projectionOffset2 << m_projectionExtension1 << m_projectionExtension2
           << m_projectionShow1 << m_projectionShow2 << m_arrowSize1
           << static_cast<int32_t>(m_arrowType1) << m_arrowSize2 << static_cast<int32_t>(m_arrowType2)
           << static_cast<int32_t>(m_arrowPosition) << m_outsideLength1 << m_outsideLength2 << m_round
           << static_cast<int32_t>(m_separateTextType);
        m_projection.Serialize(ar);
        return;
    }

    // Values are taken as read; the angles are not normalised.
    if (version < kArrowFieldsVersion)
        SetLineTypeNo(1);
    double cx = 0.0, cy = 0.0;
    ar >> cx >> cy >> m_radius >> m_startAngle >> m_endAngle >> m_projectionLength;
    m_centerPoint.SetCoord(cx, cy);
    // For older versions this takes nothing from the archive and returns the offset mode, so the
    // offsets are then read from the same position.
    m_projectionLineMode = ReadProjectionLineMode(ar, version);
    ar >> m_projectionOffset1 >> m_projectionOffset2 >> m_projectionExtension1 >>
        m_projectionExtension2 >> m_projectionShow1 >> m_projectionShow2;
    ReadArrow(ar, version, m_arrowType1, m_arrowSize1);
    ReadArrow(ar, version, m_arrowType2, m_arrowSize2);
    int32_t position = 0, separate = 0;
    ar >> position >> m_outsideLength1 >> m_outsideLength2 >> m_round >> separate;
    m_arrowPosition = static_cast<DimArrowPosition>(position);
    m_separateTextType = static_cast<DimSeparateTextType>(separate);
    m_projection.Serialize(ar);
    // Has to come after the style is read, so that 1 replaces whatever line type the old record
    // held.
    if (version < kArrowFieldsVersion)
        m_projection.lineTypeNo = 1;
}

int ArcDimension2dFeature::SetCenterPoint(const gp_Pnt2d& center)
{
    m_centerPoint = center;
    return 1;
}

// The usable range is enforced later, in GetPoint, and not at the time of storing.
int ArcDimension2dFeature::SetRadius(double radius)
{
    m_radius = radius;
    return 1;
}

// Normalised on entry, so 370 is stored as 10 and -90 as 270. The bisector and sweep calculations
// count on both angles lying within one turn.
int ArcDimension2dFeature::SetStartAngle(double angle)
{
    m_startAngle = GeometryTool::CorrectAngle(angle);
    return 1;
}

int ArcDimension2dFeature::SetEndAngle(double angle)
{
    m_endAngle = GeometryTool::CorrectAngle(angle);
    return 1;
}

int ArcDimension2dFeature::SetProjectionLength(double length)
{
    m_projectionLength = length;
    return 1;
}

int ArcDimension2dFeature::SetProjectionOffsetOrLineLength1(double value)
{
    m_projectionOffset1 = value;
    return 1;
}

int ArcDimension2dFeature::SetProjectionOffsetOrLineLength2(double value)
{
    m_projectionOffset2 = value;
    return 1;
}

int ArcDimension2dFeature::SetProjectionExtension1(double value)
{
    m_projectionExtension1 = value;
    return 1;
}

int ArcDimension2dFeature::SetProjectionExtension2(double value)
{
    m_projectionExtension2 = value;
    return 1;
}

int ArcDimension2dFeature::SetArrowType1(ArrowType type)
{
    m_arrowType1 = type;
    return 1;
}

// The shared rule both checks and stores; its result is passed on, so the caller learns of a
// refused size.
int ArcDimension2dFeature::SetArrowSize1(double size)
{
    return StoreDimensionArrowSize(m_arrowSize1, size);
}

int ArcDimension2dFeature::SetArrowType2(ArrowType type)
{
    m_arrowType2 = type;
    return 1;
}

int ArcDimension2dFeature::SetArrowSize2(double size)
{
    return StoreDimensionArrowSize(m_arrowSize2, size);
}

int ArcDimension2dFeature::SetOutsideLength1(double length)
{
    return StoreDimensionOutsideLength(m_outsideLength1, length);
}

int ArcDimension2dFeature::SetOutsideLength2(double length)
{
    return StoreDimensionOutsideLength(m_outsideLength2, length);
}

int ArcDimension2dFeature::SetRound(double step)
{
    return StoreDimensionRoundOrWidth(m_round, step);
}

// Turns the point at angle 0 about the centre by each stored angle. On failure neither output is
// written.
int ArcDimension2dFeature::GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const
{
    // Non-finite stored values (a damaged file) make no arc.
    if (!(m_radius > POINT_TOLERANCE) || !std::isfinite(m_radius) ||
        !std::isfinite(m_centerPoint.X()) || !std::isfinite(m_centerPoint.Y()) ||
        !std::isfinite(m_startAngle) || !std::isfinite(m_endAngle))
        return 0;
    const gp_Pnt2d onAxis(m_centerPoint.X() + m_radius, m_centerPoint.Y());
    start = onAxis.Rotated(m_centerPoint, GeometryTool::DegreeToRadian(m_startAngle));
    end = onAxis.Rotated(m_centerPoint, GeometryTool::DegreeToRadian(m_endAngle));
    return 1;
}

// The plain mean is right only while the end angle is not below the start angle. For an arc from
// 350 through 0 to 30 the mean is 190, the opposite side; adding 180 gives 370, which is
// normalised to 10, the true middle.
double ArcDimension2dFeature::GetBisectorAngle() const
{
    double bisector = (m_startAngle + m_endAngle) / 2.0;
    if (m_endAngle < m_startAngle)
        bisector += 180.0;
    return GeometryTool::CorrectAngle(bisector);
}

double ArcDimension2dFeature::GetProjectionOffsetAngle() const
{
    // For an arc from 0 to 270 the bisector is 135, and moving from the start point that way would
    // lead towards the centre. The sweep of 270 exceeds 180, so the direction becomes 135 - 180 =
    // -45, stored as 315, which leads outwards.
    const double bisector = GetBisectorAngle();
    const double sweep = GeometryTool::CorrectAngle(m_endAngle - m_startAngle);
    return sweep <= 180.0 ? bisector : GeometryTool::CorrectAngle(bisector - 180.0);
}

// Finds the first end by intersection and the second by symmetry. With centre (0, 0), radius 10,
// angles 0 and 90 and projection length 5, the bisector is 45, the dimension arc has a radius of
// about 13.99, and the ends are about (13.54, 3.54) and (3.54, 13.54).
int ArcDimension2dFeature::GetDimensionLinePoint(gp_Pnt2d& first, gp_Pnt2d& second) const
{
    gp_Pnt2d s, e;
    if (!GetPoint(s, e) || !std::isfinite(m_projectionLength))
        return 0;

    const double bisector = GetBisectorAngle();
    const gp_Pnt2d onArc = GeometryTool::MovePoint(s, m_projectionLength, GetProjectionOffsetAngle());
    // The shifted start point fixes the radius of the dimension arc, which therefore is not simply
    // the measured radius plus the projection length unless the sweep is 0.
    const double radius = m_centerPoint.Distance(onArc);
    if (radius < POINT_TOLERANCE)
        return 0;

    const GCE2d_MakeCircle circle(gp_Ax22d(m_centerPoint, gp::DX2d(), gp::DY2d()), radius);
    // The lines are infinite, so the bisector serves for both even where the offset angle points
    // the opposite way.
    const gp_Dir2d direction = GeometryTool::GetDir2d(bisector);
    const GCE2d_MakeLine lineS(s, direction);
    const GCE2d_MakeLine lineE(e, direction);
    if (!circle.IsDone() || !lineS.IsDone() || !lineE.IsDone())
        return 0;

    Geom2dAPI_InterCurveCurve intersection(lineS.Value(), circle.Value(), PARAMETER_TOLERANCE);
    if (intersection.NbPoints() < 1)
        return 0;
    // An infinite line can cross the circle twice; the crossing closest to the measured arc's
    // start is the one wanted. On a tie the earlier point stays.
    gp_Pnt2d nearest = intersection.Point(1);
    for (int i = 2; i <= intersection.NbPoints(); ++i) {
        if (intersection.Point(i).Distance(s) < nearest.Distance(s))
            nearest = intersection.Point(i);
    }

    // Both lines are parallel to the bisector and lie symmetrically about it, so the foot of the
    // perpendicular on the end line is the mirror image of the first point and lies on the same
    // circle. No second intersection is needed.
    Geom2dAPI_ProjectPointOnCurve projection(nearest, lineE.Value());
    if (projection.NbPoints() < 1)
        return 0;
    // The outputs are written only here, after the last test, so a failed call leaves the caller's
    // points untouched.
    first = nearest;
    second = projection.Point(1);
    return 1;
}
