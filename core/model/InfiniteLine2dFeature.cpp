/*
 * Keeps an endless line as one point on it and a unit direction. Copying takes the geometry only
 * with CopyShape, and the archive holds the point's coordinates before the direction's, an order
 * that reading and writing share.
 */
#include "InfiniteLine2dFeature.h"

#include "FeatureHelpers.h"

// The default line is the x axis: through the origin, pointing along (1, 0).
InfiniteLine2dFeature::InfiniteLine2dFeature()
    : Feature2dBase(FeatureTypeInfiniteLine), m_point(0, 0), m_direction(1, 0)
{
}

InfiniteLine2dFeature::InfiniteLine2dFeature(const InfiniteLine2dFeature& other) = default;

InfiniteLine2dFeature& InfiniteLine2dFeature::operator=(const InfiniteLine2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_point = other.m_point;
    m_direction = other.m_direction;
    return *this;
}

InfiniteLine2dFeature::~InfiniteLine2dFeature() = default;

Feature2dBase* InfiniteLine2dFeature::CopyObject(WORD flags) const
{
    InfiniteLine2dFeature* copy = new InfiniteLine2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void InfiniteLine2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* line = dynamic_cast<const InfiniteLine2dFeature*>(source);
    if (line && line != this && (flags & CopyShape)) {
        m_point = line->m_point;
        m_direction = line->m_direction;
    }
}

void InfiniteLine2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_point.X() << m_point.Y() << m_direction.X() << m_direction.Y();
    } else {
        double x, y;
        ar >> x >> y;
        m_point.SetCoord(x, y);
        // The direction is read through a helper rather than with SetCoord like the point, because
        // a gp_Dir2d must have unit length and a zero vector has no direction.
        m_direction = ReadDirectionRecord(ar);
    }
}

int InfiniteLine2dFeature::SetPoint(const gp_Pnt2d& point)
{
    m_point = point;
    return 1;
}

int InfiniteLine2dFeature::SetDirection(const gp_Dir2d& direction)
{
    if (!IsDirectionVector(direction.X(), direction.Y()))
        return 0;
    // Stored as given: a gp_Dir2d is already normalised.
    m_direction = direction;
    return 1;
}
