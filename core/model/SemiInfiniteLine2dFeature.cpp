/*
 * Keeps a ray as a start point and a unit direction, and copies, stores and edits the two.
 * CopyObject goes through Copy, which takes the pair together or not at all. A zero direction has
 * no unit form, so the direction is checked where it is set and read by a helper of its own.
 */
#include "SemiInfiniteLine2dFeature.h"

#include "FeatureHelpers.h"

// A new ray starts at the origin and runs along +X, so it has a usable direction before any setter
// is called.
SemiInfiniteLine2dFeature::SemiInfiniteLine2dFeature()
    : Feature2dBase(FeatureTypeSemiInfiniteLine), m_point(0, 0), m_direction(1, 0)
{
}

SemiInfiniteLine2dFeature::SemiInfiniteLine2dFeature(const SemiInfiniteLine2dFeature& other) = default;

SemiInfiniteLine2dFeature& SemiInfiniteLine2dFeature::operator=(const SemiInfiniteLine2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_point = other.m_point;
    m_direction = other.m_direction;
    return *this;
}

SemiInfiniteLine2dFeature::~SemiInfiniteLine2dFeature() = default;

Feature2dBase* SemiInfiniteLine2dFeature::CopyObject(WORD flags) const
{
    SemiInfiniteLine2dFeature* copy = new SemiInfiniteLine2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void SemiInfiniteLine2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* line = dynamic_cast<const SemiInfiniteLine2dFeature*>(source);
    if (line && line != this && (flags & CopyShape)) {
        m_point = line->m_point;
        m_direction = line->m_direction;
    }
}

void SemiInfiniteLine2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_point.X() << m_point.Y() << m_direction.X() << m_direction.Y();
    } else {
        double x, y;
        ar >> x >> y;
        m_point.SetCoord(x, y);
        // The direction follows the point, as in the writing branch, and is built from its two
        // stored numbers by the helper instead of being set by coordinates.
        m_direction = ReadDirectionRecord(ar);
    }
}

int SemiInfiniteLine2dFeature::SetPoint(const gp_Pnt2d& point)
{
    m_point = point;
    return 1;
}

int SemiInfiniteLine2dFeature::SetDirection(const gp_Dir2d& direction)
{
    if (!IsDirectionVector(direction.X(), direction.Y()))
        return 0;
    // Stored as given: a gp_Dir2d is already normalised.
    m_direction = direction;
    return 1;
}
