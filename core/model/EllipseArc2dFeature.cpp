/*
 * Keeps the values of an elliptic arc and moves them between objects, archives and callers.
 * Loading and copying write the fields directly, while the setters for radii, direction and the
 * angle pair check first and return 0 with the fields unchanged when they refuse. Start and end
 * points are not stored: they are worked out from the current fields on demand, so a changed
 * radius or angle shows in the next call.
 */
#include "EllipseArc2dFeature.h"

#include "ArcHelpers.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"

#include <algorithm>

EllipseArc2dFeature::EllipseArc2dFeature()
    : Feature2dBase(FeatureTypeEllipseArc),
      m_center(0, 0),
      m_majorRadius(0.0),
      m_minorRadius(0.0),
      m_angle(0.0),
      m_direction(ArcDirectionCounterClockwise),
      m_startAngle(0.0),
      m_endAngle(0.0)
{
}

EllipseArc2dFeature::EllipseArc2dFeature(const EllipseArc2dFeature& other) = default;

EllipseArc2dFeature& EllipseArc2dFeature::operator=(const EllipseArc2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_center = other.m_center;
    m_majorRadius = other.m_majorRadius;
    m_minorRadius = other.m_minorRadius;
    m_angle = other.m_angle;
    m_direction = other.m_direction;
    m_startAngle = other.m_startAngle;
    m_endAngle = other.m_endAngle;
    return *this;
}

EllipseArc2dFeature::~EllipseArc2dFeature() = default;

Feature2dBase* EllipseArc2dFeature::CopyObject(WORD flags) const
{
    // Starts from a default object, not the copy constructor, so that the flags decide what is
    // taken over. With CopyWithoutAttributes the copy ends up without an attribute.
    EllipseArc2dFeature* copy = new EllipseArc2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void EllipseArc2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    // The cast gives null for a null source or one of another class. In the second case the base
    // call above has still copied the common part and attributes as flagged.
    const auto* arc = dynamic_cast<const EllipseArc2dFeature*>(source);
    if (arc && arc != this && (flags & CopyShape)) {
        m_center = arc->m_center;
        m_majorRadius = arc->m_majorRadius;
        m_minorRadius = arc->m_minorRadius;
        m_angle = arc->m_angle;
        m_direction = arc->m_direction;
        m_startAngle = arc->m_startAngle;
        m_endAngle = arc->m_endAngle;
    }
}

void EllipseArc2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_center.X() << m_center.Y() << m_majorRadius << m_minorRadius << m_angle
           << static_cast<int32_t>(m_direction) << m_startAngle << m_endAngle;
    } else {
        double x, y;
        int32_t direction;
        // The read order must stay equal to the store order above, because the record carries no
        // field names or lengths.
        ar >> x >> y >> m_majorRadius >> m_minorRadius >> m_angle >> direction >> m_startAngle >>
            m_endAngle;
        m_center.SetCoord(x, y);
        m_direction = static_cast<ArcDirection>(direction); // as stored, unchecked
    }
}

int EllipseArc2dFeature::SetMajorRadius(double radius)
{
    if (!IsRadiusInRange(radius))
        return 0;
    m_majorRadius = radius;
    return 1;
}

int EllipseArc2dFeature::SetMinorRadius(double radius)
{
    if (!IsRadiusInRange(radius))
        return 0;
    m_minorRadius = radius;
    return 1;
}

int EllipseArc2dFeature::SetRadius(double r1, double r2)
{
    // The finite test is needed because NaN would pass both comparisons with the tolerance. Equal
    // radii are accepted.
    if (!std::isfinite(r1) || !std::isfinite(r2) || r1 < POINT_TOLERANCE || r2 < POINT_TOLERANCE)
        return 0;
    m_majorRadius = std::max(r1, r2);
    m_minorRadius = std::min(r1, r2);
    return 1;
}

void EllipseArc2dFeature::SetAngle(double angle)
{
    m_angle = GeometryTool::CorrectAngle(angle);
}

int EllipseArc2dFeature::SetDirection(ArcDirection direction)
{
    if (!IsArcDirection(direction))
        return 0;
    m_direction = direction;
    return 1;
}

int EllipseArc2dFeature::SetStartEndAngle(double start, double end)
{
    // NormalizeArcAngles works on the local parameters, so a refused pair leaves the stored angles
    // as they were.
    if (!NormalizeArcAngles(start, end))
        return 0;
    m_startAngle = start;
    m_endAngle = end;
    return 1;
}

void EllipseArc2dFeature::SetStartAngle(double angle)
{
    m_startAngle = GeometryTool::CorrectAngle(angle);
}

void EllipseArc2dFeature::SetEndAngle(double angle)
{
    m_endAngle = GeometryTool::CorrectAngle(angle);
}

gp_Pnt2d EllipseArc2dFeature::PointAtPolarAngle(double angle) const
{
    // The polar angle must first become the eccentric parameter t, as the two agree only on the
    // axes. With radii 2 and 1, a polar angle of 45 degrees needs tan t = 2, so t is about 63.4
    // degrees. That gives the point (0.894, 0.894), which is indeed seen at 45 degrees. The last
    // step turns it by the major axis angle and shifts it to the centre.
    const double t = GeometryTool::GetEllipseParameterFromAngle(m_majorRadius, m_minorRadius, angle);
    const double a = m_angle * PI180;
    const double cx = m_majorRadius * std::cos(t);
    const double cy = m_minorRadius * std::sin(t);
    return gp_Pnt2d(m_center.X() + cx * std::cos(a) - cy * std::sin(a),
        m_center.Y() + cx * std::sin(a) + cy * std::cos(a));
}

gp_Pnt2d EllipseArc2dFeature::GetStartPoint() const
{
    return PointAtPolarAngle(m_startAngle);
}

gp_Pnt2d EllipseArc2dFeature::GetEndPoint() const
{
    return PointAtPolarAngle(m_endAngle);
}
