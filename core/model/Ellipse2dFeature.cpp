/*
 * Describes an ellipse by centre, two radii and a rotation in degrees, and computes points on it.
 * The radius setters check their input and return 0 without changing anything, while copying and
 * loading assign the fields directly. A new field has to be added to the assignment operator, Copy
 * and Serialize alike.
 */
#include "Ellipse2dFeature.h"

#include "FeatureHelpers.h"
#include "GeometryTool.h"

#include <algorithm>

Ellipse2dFeature::Ellipse2dFeature()
    : Feature2dBase(FeatureTypeEllipse), m_center(0, 0), m_majorRadius(0.0), m_minorRadius(0.0), m_angle(0.0)
{
}

Ellipse2dFeature::Ellipse2dFeature(const Ellipse2dFeature& other) = default;

Ellipse2dFeature& Ellipse2dFeature::operator=(const Ellipse2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_center = other.m_center;
    m_majorRadius = other.m_majorRadius;
    m_minorRadius = other.m_minorRadius;
    m_angle = other.m_angle;
    return *this;
}

Ellipse2dFeature::~Ellipse2dFeature() = default;

Feature2dBase* Ellipse2dFeature::CopyObject(WORD flags) const
{
    // Without CopyShape in the flags the copy keeps the constructor's zero centre, radii and
    // angle.
    Ellipse2dFeature* copy = new Ellipse2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Ellipse2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* ellipse = dynamic_cast<const Ellipse2dFeature*>(source);
    // The cast gives null for a null source or another feature type, and then only the base part
    // has been handled.
    if (ellipse && ellipse != this && (flags & CopyShape)) {
        m_center = ellipse->m_center;
        m_majorRadius = ellipse->m_majorRadius;
        m_minorRadius = ellipse->m_minorRadius;
        m_angle = ellipse->m_angle;
    }
}

void Ellipse2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_center.X() << m_center.Y() << m_majorRadius << m_minorRadius << m_angle;
    } else {
        // The point is set through SetCoord, so the coordinates are read into locals first. The
        // read order must match the line that stores them.
        double x, y;
        ar >> x >> y >> m_majorRadius >> m_minorRadius >> m_angle;
        m_center.SetCoord(x, y);
    }
}

int Ellipse2dFeature::SetMajorRadius(double radius)
{
    if (!IsRadiusInRange(radius))
        return 0;
    m_majorRadius = radius;
    return 1;
}

int Ellipse2dFeature::SetMinorRadius(double radius)
{
    if (!IsRadiusInRange(radius))
        return 0;
    m_minorRadius = radius;
    return 1;
}

// Accepts the radii in either order: 3 and 5 give major 5 and minor 3. The finite test is needed
// because a NaN would pass both comparisons.
int Ellipse2dFeature::SetRadius(double r1, double r2)
{
    if (!std::isfinite(r1) || !std::isfinite(r2) || r1 < POINT_TOLERANCE || r2 < POINT_TOLERANCE)
        return 0;
    m_majorRadius = std::max(r1, r2);
    m_minorRadius = std::min(r1, r2);
    return 1;
}

void Ellipse2dFeature::SetAngle(double angle)
{
    m_angle = GeometryTool::CorrectAngle(angle);
}

// The parameter u is not the direction from the centre: with radii 5 and 3, u = 45 points at about
// 31 degrees before rotation. With centre (10, 20) and angle 90, u = 0 gives (10, 25) and u = 90
// gives (7, 20).
gp_Pnt2d Ellipse2dFeature::GetPoint(double u) const
{
    const double a = m_angle * PI180;
    const double t = u * PI180;
    const double cx = m_majorRadius * std::cos(t);
    const double cy = m_minorRadius * std::sin(t);
    return gp_Pnt2d(m_center.X() + cx * std::cos(a) - cy * std::sin(a),
        m_center.Y() + cx * std::sin(a) + cy * std::cos(a));
}
