/*
 * Keeps a chain of vertices and guards the gap between neighbours when it is edited. SetPointArray
 * judges a whole chain, while SetPoint judges one vertex against those beside it. Closedness is
 * not stored: IsClosed works it out from the end vertices at each call, so an edit of either end
 * can change it and with it the input of HasSelfIntersection.
 */
#include "Polyline2dFeature.h"

#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "SegmentChainSweep.h"

Polyline2dFeature::Polyline2dFeature()
    : Feature2dBase(FeatureTypePolyline)
{
}

Polyline2dFeature::Polyline2dFeature(const Polyline2dFeature& other) = default;

Polyline2dFeature& Polyline2dFeature::operator=(const Polyline2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_points = other.m_points;
    return *this;
}

Polyline2dFeature::~Polyline2dFeature() = default;

Feature2dBase* Polyline2dFeature::CopyObject(WORD flags) const
{
    Polyline2dFeature* copy = new Polyline2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Polyline2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* polyline = dynamic_cast<const Polyline2dFeature*>(source);
    if (polyline && polyline != this && (flags & CopyShape))
        m_points = polyline->m_points;
}

void Polyline2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_points.Length());
        WritePointSequence(ar, m_points);
    } else {
        // The count is read while the arguments are evaluated, so it leaves the archive before the
        // points, in the order they were written.
        ReadPointSequence(ar, ReadRecordCount(ar), m_points);
    }
}

int Polyline2dFeature::SetPointArray(const TColgp_SequenceOfPnt2d& points)
{
    if (!IsValidPointSequence(points))
        return 0;
    m_points = points;
    return 1;
}

int Polyline2dFeature::SetPoint(int i, const gp_Pnt2d& point)
{
    const int n = m_points.Length();
    if (i < 1 || i > n || !IsFinitePoint(point))
        return 0;
    // Only direct neighbours are compared. The last of four vertices is tested against the third
    // but not the first, so moving it onto the first is allowed and closes the chain.
    if (i > 1 && point.Distance(m_points.Value(i - 1)) <= POINT_TOLERANCE)
        return 0;
    if (i < n && point.Distance(m_points.Value(i + 1)) <= POINT_TOLERANCE)
        return 0;
    m_points.SetValue(i, point);
    return 1;
}

int Polyline2dFeature::IsClosed() const
{
    const int n = m_points.Length();
    // The length is tested first because First and Last need a non-empty sequence. A closed
    // triangle takes four vertices, the last repeating the first.
    return (n >= 4 && m_points.First().Distance(m_points.Last()) <= POINT_TOLERANCE) ? 1 : 0;
}

int Polyline2dFeature::HasSelfIntersection() const
{
    return HasSegmentChainCrossing(m_points, IsClosed());
}
