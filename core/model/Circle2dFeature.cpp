/*
 * Keeps a circle as a centre and a radius and works out points on it from a polar angle.
 * Assignment, copying and archiving run the common part first and then handle these two fields.
 * Only the radius setter tests its value.
 */
#include "Circle2dFeature.h"

#include "FeatureHelpers.h"

Circle2dFeature::Circle2dFeature()
    : Feature2dBase(FeatureTypeCircle), m_center(0, 0), m_radius(0.0)
{
}

Circle2dFeature::Circle2dFeature(const Circle2dFeature& other) = default;

Circle2dFeature& Circle2dFeature::operator=(const Circle2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_center = other.m_center;
    m_radius = other.m_radius;
    return *this;
}

Circle2dFeature::~Circle2dFeature() = default;

Feature2dBase* Circle2dFeature::CopyObject(WORD flags) const
{
    Circle2dFeature* copy = new Circle2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Circle2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* circle = dynamic_cast<const Circle2dFeature*>(source);
    // A source of another type, or flags without the shape bit, leave centre and radius as they
    // were.
    if (circle && circle != this && (flags & CopyShape)) {
        m_center = circle->m_center;
        m_radius = circle->m_radius;
    }
}

void Circle2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_center.X() << m_center.Y() << m_radius;
    } else {
        // gp_Pnt2d returns its coordinates by value, so they are read into locals first.
        double x, y;
        ar >> x >> y >> m_radius;
        m_center.SetCoord(x, y);
    }
}

int Circle2dFeature::SetCenterPoint(const gp_Pnt2d& center)
{
    m_center = center;
    return 1;
}

int Circle2dFeature::SetRadius(double radius)
{
    if (!IsRadiusInRange(radius))
        return 0;
    m_radius = radius;
    return 1;
}

// Centre (1, 2), radius 3 and 90 degrees give about (1, 5).
gp_Pnt2d Circle2dFeature::GetPoint(double angle) const
{
    const double a = angle * PI180;
    return gp_Pnt2d(m_center.X() + m_radius * std::cos(a), m_center.Y() + m_radius * std::sin(a));
}
