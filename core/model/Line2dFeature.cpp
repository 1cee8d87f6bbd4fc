/*
 * Stores a segment as two end points and copies, saves and edits them. The three setters funnel
 * through IsDistinctPoints before they write, so a refused call returns 0 and leaves the segment
 * as it was. Copying and archiving run the base class part first, then the two points.
 */
#include "Line2dFeature.h"

#include "FeatureHelpers.h"

Line2dFeature::Line2dFeature()
    : Feature2dBase(FeatureTypeLine), m_startPoint(0, 0), m_endPoint(0, 0)
{
}

Line2dFeature::Line2dFeature(const Line2dFeature& other) = default;

Line2dFeature& Line2dFeature::operator=(const Line2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_startPoint = other.m_startPoint;
    m_endPoint = other.m_endPoint;
    return *this;
}

Line2dFeature::~Line2dFeature() = default;

Feature2dBase* Line2dFeature::CopyObject(WORD flags) const
{
    Line2dFeature* copy = new Line2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Line2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* line = dynamic_cast<const Line2dFeature*>(source);
    // The ends move over only with CopyShape in the flags and when the source is itself a line;
    // otherwise only the base class part of the copy takes effect.
    if (line && line != this && (flags & CopyShape)) {
        m_startPoint = line->m_startPoint;
        m_endPoint = line->m_endPoint;
    }
}

void Line2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_startPoint.X() << m_startPoint.Y() << m_endPoint.X() << m_endPoint.Y();
    } else {
        double x1, y1, x2, y2;
        ar >> x1 >> y1 >> x2 >> y2;
        m_startPoint.SetCoord(x1, y1);
        m_endPoint.SetCoord(x2, y2);
    }
}

void Line2dFeature::GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const
{
    start = m_startPoint;
    end = m_endPoint;
}

int Line2dFeature::SetPoint(const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    if (!IsDistinctPoints(start, end))
        return 0;
    m_startPoint = start;
    m_endPoint = end;
    return 1;
}

int Line2dFeature::SetStartPoint(const gp_Pnt2d& start)
{
    // The new start is compared with the end already stored. Shifting (0,0)-(1,0) to (1,0)-(2,0)
    // therefore fails when the start is set first; SetPoint tests the new pair together.
    if (!IsDistinctPoints(start, m_endPoint))
        return 0;
    m_startPoint = start;
    return 1;
}

int Line2dFeature::SetEndPoint(const gp_Pnt2d& end)
{
    if (!IsDistinctPoints(m_startPoint, end))
        return 0;
    m_endPoint = end;
    return 1;
}
