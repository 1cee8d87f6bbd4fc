#pragma once

#include "Feature2dBase.h"

#include <TColgp_SequenceOfPnt2d.hxx>

// A chain of line segments through its vertices (type 3), indexed from 1. Closed when it has
// four or more vertices and its first and last lie within 1e-7.
class Polyline2dFeature : public Feature2dBase {
public:
    Polyline2dFeature();
    Polyline2dFeature(const Polyline2dFeature& other);
    Polyline2dFeature& operator=(const Polyline2dFeature& other);
    ~Polyline2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // int32 count, then x and y of each vertex.
    void Serialize(CArchive& ar, DWORD version) override;

    const TColgp_SequenceOfPnt2d& GetPointArray() const { return m_points; }
    void GetPointArray(TColgp_SequenceOfPnt2d& points) const { points = m_points; }
    int GetPointSize() const { return m_points.Length(); }
    // Vertex i, from 1; an index outside the vertices raises CInvalidArgException.
    const gp_Pnt2d& GetPoint(int i) const
    {
        if (i < 1 || i > m_points.Length())
            AfxThrowInvalidArgException();
        return m_points.Value(i);
    }
    const gp_Pnt2d& operator[](int i) const { return GetPoint(i); }

    // Refuses fewer than two points and two consecutive points within 1e-7.
    int SetPointArray(const TColgp_SequenceOfPnt2d& points);
    // Refuses a point within 1e-7 of a neighbouring vertex, and an index outside the vertices.
    int SetPoint(int i, const gp_Pnt2d& point);

    int IsClosed() const;
    // 1 when two segments that are not neighbours cross.
    int HasSelfIntersection() const;

private:
    TColgp_SequenceOfPnt2d m_points;
};
