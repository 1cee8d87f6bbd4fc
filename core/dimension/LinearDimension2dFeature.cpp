/*
 * Holds what defines a linear dimension, namely two measured points, a signed projection length
 * and two angles, and computes the dimension line from them. The line's ends are not stored:
 * GetDimensionLinePoint works them out on each call, and GetProjectionOffset builds on it in
 * length mode. Copying and assignment both end in CopyLinearFields, while Serialize writes and
 * reads the same fields in one fixed order. Setters store plain values directly, normalise angles,
 * and leave sizes, outside lengths and the rounding step to shared range helpers.
 */
#include "LinearDimension2dFeature.h"

#include "DimensionFieldRules.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Line.hxx>

#include <cmath>
#include <cstdint>

LinearDimension2dFeature::LinearDimension2dFeature()
    : LinearDimension2dFeature(FeatureTypeLinearDimension)
{
}

// The default angles put the dimension line along X and the projection lines along Y. With
// projection length 0 the line passes through the start point: start (0,0) and end (40,5) give the
// ends (0,0) and (40,0).
LinearDimension2dFeature::LinearDimension2dFeature(FeatureType type)
    : Dimension2dFeatureBase(type),
      m_startPoint(0, 0),
      m_endPoint(0, 0),
      m_projectionLength(0.0),
      m_projectionAngle(90.0),
      m_dimensionAngle(0.0),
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

LinearDimension2dFeature::LinearDimension2dFeature(const LinearDimension2dFeature& other)
    : LinearDimension2dFeature()
{
    // The delegated constructor has already given every member its default, so whatever Copy does
    // not take over is still initialised.
    Copy(&other, CopyAllParts);
}

LinearDimension2dFeature& LinearDimension2dFeature::operator=(const LinearDimension2dFeature& other)
{
    if (this == &other)
        return *this;
    Dimension2dFeatureBase::operator=(other);
    // Unlike Copy, assignment takes the linear fields without looking at any flags.
    CopyLinearFields(other);
    return *this;
}

LinearDimension2dFeature::~LinearDimension2dFeature() = default;

// The new object belongs to the caller. Derived classes need their own override, or their copies
// would come out as plain linear dimensions.
Feature2dBase* LinearDimension2dFeature::CopyObject(WORD flags) const
{
    LinearDimension2dFeature* copy = new LinearDimension2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void LinearDimension2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Dimension2dFeatureBase::Copy(source, flags);
    const auto* linear = dynamic_cast<const LinearDimension2dFeature*>(source);
    // A source of another dimension kind makes the cast null, so only the base copy takes effect.
    // A parallel source passes, as it derives from this class.
    if (linear && linear != this && (flags & CopyShape))
        CopyLinearFields(*linear);
}

// A new field has to be added here as well as to Serialize; the copy constructor, assignment,
// CopyObject and the resolver's working copy all depend on this list.
void LinearDimension2dFeature::CopyLinearFields(const LinearDimension2dFeature& other)
{
    m_startPoint = other.m_startPoint;
    m_endPoint = other.m_endPoint;
    m_projectionLength = other.m_projectionLength;
    m_projectionAngle = other.m_projectionAngle;
    m_dimensionAngle = other.m_dimensionAngle;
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

void LinearDimension2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Dimension2dFeatureBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        // This order is the file format and has to match the reading half below. Enums go out as
        // 32-bit integers, and each arrow's size comes before its type.
        ar << m_startPoint.X() << m_startPoint.Y() << m_endPoint.X() << m_endPoint.Y()
           << m_projectionLength << m_projectionAngle << m_dimensionAngle
           << static_cast<int32_t>(m_projectionLineMode) << m_projectionOffset1 << m_projectionOffset2
           << m_projectionExtension1 << m_projectionExtension2 << m_projectionShow1 << m_projectionShow2
           << m_arrowSize1 << static_cast<int32_t>(m_arrowType1) << m_arrowSize2
           << static_cast<int32_t>(m_arrowType2) << static_cast<int32_t>(m_arrowPosition)
           << m_outsideLength1 << m_outsideLength2 << m_round << static_cast<int32_t>(m_separateTextType);
        m_projection.Serialize(ar);
        return;
    }

    // Values are taken as read; the angles are not normalised.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ar >> x1 >> y1 >> x2 >> y2 >> m_projectionLength >> m_projectionAngle >> m_dimensionAngle;
    m_startPoint.SetCoord(x1, y1);
    m_endPoint.SetCoord(x2, y2);
    // The mode and the arrows are read through helpers that get the version, so their stored form
    // can depend on it; the other fields here are read the same way for every version.
    m_projectionLineMode = ReadProjectionLineMode(ar, version);
    ar >> m_projectionOffset1 >> m_projectionOffset2 >> m_projectionExtension1 >>
        m_projectionExtension2 >> m_projectionShow1 >> m_projectionShow2;
    ReadArrow(ar, version, m_arrowType1, m_arrowSize1);
    ReadArrow(ar, version, m_arrowType2, m_arrowSize2);
    // The enums are read at the 32-bit width they were written with, then cast without a range
    // check.
    int32_t position = 0, separate = 0;
    ar >> position >> m_outsideLength1 >> m_outsideLength2 >> m_round >> separate;
    m_arrowPosition = static_cast<DimArrowPosition>(position);
    m_separateTextType = static_cast<DimSeparateTextType>(separate);
    m_projection.Serialize(ar);
    // This comes after the base and m_projection have been read, so that the loaded values cannot
    // replace the line type set here.
    if (version < kArrowFieldsVersion) {
        // Old files knew a single line type for dimensions.
        SetLineTypeNo(1);
        m_projection.lineTypeNo = 1;
    }
}

void LinearDimension2dFeature::GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const
{
    start = m_startPoint;
    end = m_endPoint;
}

int LinearDimension2dFeature::SetStartPoint(const gp_Pnt2d& start)
{
    m_startPoint = start;
    return 1;
}

int LinearDimension2dFeature::SetEndPoint(const gp_Pnt2d& end)
{
    m_endPoint = end;
    return 1;
}

int LinearDimension2dFeature::SetPoint(const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    m_startPoint = start;
    m_endPoint = end;
    return 1;
}

int LinearDimension2dFeature::SetProjectionLength(double length)
{
    m_projectionLength = length;
    return 1;
}

int LinearDimension2dFeature::SetProjectionAngle(double angle)
{
    // Brings the angle into [0, 360): 450 becomes 90 and -90 becomes 270.
    m_projectionAngle = GeometryTool::CorrectAngle(angle);
    return 1;
}

int LinearDimension2dFeature::SetDimensionAngle(double angle)
{
    m_dimensionAngle = GeometryTool::CorrectAngle(angle);
    return 1;
}

int LinearDimension2dFeature::SetProjectionOffsetOrLineLength1(double value)
{
    // The same member is a gap or a line length depending on the projection line mode. Switching
    // the mode does not convert it, so the value must be set to suit the new mode.
    m_projectionOffset1 = value;
    return 1;
}

int LinearDimension2dFeature::SetProjectionOffsetOrLineLength2(double value)
{
    m_projectionOffset2 = value;
    return 1;
}

int LinearDimension2dFeature::SetProjectionExtension1(double value)
{
    m_projectionExtension1 = value;
    return 1;
}

int LinearDimension2dFeature::SetProjectionExtension2(double value)
{
    m_projectionExtension2 = value;
    return 1;
}

int LinearDimension2dFeature::SetArrowType1(ArrowType type)
{
    m_arrowType1 = type;
    return 1;
}

int LinearDimension2dFeature::SetArrowSize1(double size)
{
    // The range check lies in the helper, whose answer is passed on, so unlike most setters here
    // this one can report a refusal.
    return StoreDimensionArrowSize(m_arrowSize1, size);
}

int LinearDimension2dFeature::SetArrowType2(ArrowType type)
{
    m_arrowType2 = type;
    return 1;
}

int LinearDimension2dFeature::SetArrowSize2(double size)
{
    return StoreDimensionArrowSize(m_arrowSize2, size);
}

int LinearDimension2dFeature::SetOutsideLength1(double length)
{
    return StoreDimensionOutsideLength(m_outsideLength1, length);
}

int LinearDimension2dFeature::SetOutsideLength2(double length)
{
    return StoreDimensionOutsideLength(m_outsideLength2, length);
}

int LinearDimension2dFeature::SetRound(double step)
{
    return StoreDimensionRoundOrWidth(m_round, step);
}

void LinearDimension2dFeature::TurnDimLine()
{
    // An angle of 270 becomes 450 and is stored as 90. GetDimensionLinePoint uses an unbounded
    // line, so both ends stay where they were.
    m_dimensionAngle = GeometryTool::CorrectAngle(m_dimensionAngle + 180.0);
}

int LinearDimension2dFeature::GetDimensionLinePoint(gp_Pnt2d& p1, gp_Pnt2d& p2) const
{
    // p1 is the start point moved by the projection length, and p2 is where the dimension line
    // through p1 meets the projection line through the end point. Start (0,0), length 10,
    // projection angle 90, dimension angle 0 and end (40,5) give p1 (0,10) and p2 (40,10). A bad
    // start point or projection length shows up in p1, so checking p1 covers both.
    p1 = GeometryTool::MovePoint(m_startPoint, m_projectionLength, m_projectionAngle);
    // Non-finite stored values cannot make a direction.
    if (!std::isfinite(p1.X()) || !std::isfinite(p1.Y()) || !std::isfinite(m_projectionAngle) ||
        !std::isfinite(m_dimensionAngle) || !std::isfinite(m_endPoint.X()) ||
        !std::isfinite(m_endPoint.Y()))
        return 0;
    // Both lines are unbounded in either direction, so the end point may lie on either side of the
    // dimension line.
    Handle(Geom2d_Line) dimensionLine = new Geom2d_Line(p1, GeometryTool::GetDir2d(m_dimensionAngle));
    Handle(Geom2d_Line) projectionLine = new Geom2d_Line(m_endPoint, GeometryTool::GetDir2d(m_projectionAngle));
    Geom2dAPI_InterCurveCurve intersection(dimensionLine, projectionLine, INTERSECTION_TOLERANCE);
    // Equal or opposite directions give no single crossing point, for instance when both angles
    // are 90.
    if (intersection.NbPoints() < 1)
        return 0;
    p2 = intersection.Point(1);
    return 1;
}

void LinearDimension2dFeature::GetProjectionOffset(double& gap1, double& gap2, int clampSmall) const
{
    gap1 = 0.0;
    gap2 = 0.0;
    if (m_projectionLineMode == DimProjectionOffset) {
        gap1 = m_projectionOffset1;
        gap2 = m_projectionOffset2;
    } else {
        gp_Pnt2d p1, p2;
        if (GetDimensionLinePoint(p1, p2)) {
            // The stored value is the line's length here, so the gap is what remains of the
            // distance: 10 with length 7 leaves 3. A length of 12 gives -2, meaning the line
            // starts before the measured point.
            gap1 = m_startPoint.Distance(p1) - m_projectionOffset1;
            gap2 = m_endPoint.Distance(p2) - m_projectionOffset2;
        }
    }
    if (clampSmall) {
        // This also turns negative gaps into 0, in either mode.
        if (gap1 < POINT_TOLERANCE)
            gap1 = 0.0;
        if (gap2 < POINT_TOLERANCE)
            gap2 = 0.0;
    }
}
