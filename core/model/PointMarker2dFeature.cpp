/*
 * Keeps a marker symbol as a point, a type, an angle and a size, and copies, stores and edits
 * them. CopyObject starts from a default marker and leaves the work to Copy, so the flags are
 * applied in one place. Of the setters here, those for angle and size can refuse a value, and then
 * the old one stays.
 */
#include "PointMarker2dFeature.h"

#include "FeatureHelpers.h"

PointMarker2dFeature::PointMarker2dFeature()
    : Feature2dBase(FeatureTypePointMarker),
      m_point(0, 0),
      m_markerType(PointMarkerDot),
      m_angle(0.0),
      m_size(2.5)
{
}

PointMarker2dFeature::PointMarker2dFeature(const PointMarker2dFeature& other) = default;

PointMarker2dFeature& PointMarker2dFeature::operator=(const PointMarker2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_point = other.m_point;
    m_markerType = other.m_markerType;
    m_angle = other.m_angle;
    m_size = other.m_size;
    return *this;
}

PointMarker2dFeature::~PointMarker2dFeature() = default;

Feature2dBase* PointMarker2dFeature::CopyObject(WORD flags) const
{
    PointMarker2dFeature* copy = new PointMarker2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void PointMarker2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* marker = dynamic_cast<const PointMarker2dFeature*>(source);
    // A source of another type, or flags without CopyShape, leaves the four shape fields as they
    // were; the base part has been handled by then.
    if (marker && marker != this && (flags & CopyShape)) {
        m_point = marker->m_point;
        m_markerType = marker->m_markerType;
        m_angle = marker->m_angle;
        m_size = marker->m_size;
    }
}

void PointMarker2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_markerType) << m_size << m_angle << m_point.X() << m_point.Y();
    } else {
        int32_t type;
        double x, y;
        ar >> type >> m_size >> m_angle >> x >> y;
        m_markerType = static_cast<PointMarkerType>(type);
        m_point.SetCoord(x, y);
    }
}

int PointMarker2dFeature::SetPoint(const gp_Pnt2d& point)
{
    m_point = point;
    return 1;
}

int PointMarker2dFeature::SetAngle(double angle)
{
    // The range is tested in its negated form so that NaN, which fails both comparisons, is
    // refused as well; 359.9 passes and 360 does not.
    if (!(angle >= 0.0 && angle < 360.0))
        return 0;
    m_angle = angle;
    return 1;
}

int PointMarker2dFeature::SetSize(double size)
{
    // The magnitude is tested, not the sign, so -2.5 is stored.
    if (!std::isfinite(size) || std::fabs(size) < MIN_NORMAL_DOUBLE)
        return 0;
    m_size = size;
    return 1;
}
