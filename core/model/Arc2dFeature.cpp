/*
 * Stores a circular arc as centre, radius, direction and two polar angles, and works out its end
 * points on demand. The checked setters return 1 when they store a value and 0 when they refuse
 * it, leaving the old value in place. Cloning goes through Copy, which takes the geometry only
 * with the CopyShape flag, while Serialize moves the same fields to and from an archive in one
 * fixed order.
 */
#include "Arc2dFeature.h"

#include "ArcHelpers.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"

Arc2dFeature::Arc2dFeature()
    : Feature2dBase(FeatureTypeArc),
      m_center(0, 0),
      m_radius(0.0),
      m_direction(ArcDirectionCounterClockwise),
      m_startAngle(0.0),
      m_endAngle(0.0)
{
}

Arc2dFeature::Arc2dFeature(const Arc2dFeature& other) = default;

Arc2dFeature& Arc2dFeature::operator=(const Arc2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_center = other.m_center;
    m_radius = other.m_radius;
    m_direction = other.m_direction;
    m_startAngle = other.m_startAngle;
    m_endAngle = other.m_endAngle;
    return *this;
}

Arc2dFeature::~Arc2dFeature() = default;

Feature2dBase* Arc2dFeature::CopyObject(WORD flags) const
{
    Arc2dFeature* copy = new Arc2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Arc2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* arc = dynamic_cast<const Arc2dFeature*>(source);
    // The cast gives null for another kind of feature, so such a source contributes only what the
    // base class copies.
    if (arc && arc != this && (flags & CopyShape)) {
        m_center = arc->m_center;
        m_radius = arc->m_radius;
        m_direction = arc->m_direction;
        m_startAngle = arc->m_startAngle;
        m_endAngle = arc->m_endAngle;
    }
}

void Arc2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_center.X() << m_center.Y() << m_radius << static_cast<int32_t>(m_direction)
           << m_startAngle << m_endAngle;
    } else {
        double x, y;
        int32_t direction;
        ar >> x >> y >> m_radius >> direction >> m_startAngle >> m_endAngle;
        m_center.SetCoord(x, y);
        m_direction = static_cast<ArcDirection>(direction); // as stored, unchecked
    }
}

int Arc2dFeature::SetRadius(double radius)
{
    if (!IsRadiusInRange(radius))
        return 0;
    m_radius = radius;
    return 1;
}

int Arc2dFeature::SetDirection(ArcDirection direction)
{
    if (!IsArcDirection(direction))
        return 0;
    m_direction = direction;
    return 1;
}

int Arc2dFeature::SetAngle(double start, double end)
{
    // Works on the by-value parameters, so the members change only after both angles pass. For
    // example, -90 and 450 are stored as 270 and 90, while 0 and 360 both become 0 and are
    // refused.
    if (!NormalizeArcAngles(start, end))
        return 0;
    m_startAngle = start;
    m_endAngle = end;
    return 1;
}

void Arc2dFeature::SetStartAngle(double angle)
{
    m_startAngle = GeometryTool::CorrectAngle(angle);
}

void Arc2dFeature::SetEndAngle(double angle)
{
    m_endAngle = GeometryTool::CorrectAngle(angle);
}

namespace {

gp_Pnt2d PointOnCircle(const gp_Pnt2d& center, double radius, double angle)
{
    // The trigonometric functions take radians. With centre (10, 0), radius 5 and angle 90 the
    // result is (10, 5).
    const double a = angle * PI180;
    return gp_Pnt2d(center.X() + radius * std::cos(a), center.Y() + radius * std::sin(a));
}

} // namespace

gp_Pnt2d Arc2dFeature::GetStartPoint() const
{
    return PointOnCircle(m_center, m_radius, m_startAngle);
}

gp_Pnt2d Arc2dFeature::GetEndPoint() const
{
    return PointOnCircle(m_center, m_radius, m_endAngle);
}
