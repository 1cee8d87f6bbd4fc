#pragma once

#include "Feature2dBase.h"

#include <gp_Pnt2d.hxx>

// A line segment from a start point to an end point (type 2).
class Line2dFeature : public Feature2dBase {
public:
    Line2dFeature();
    Line2dFeature(const Line2dFeature& other);
    Line2dFeature& operator=(const Line2dFeature& other);
    ~Line2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Start x, start y, end x, end y.
    void Serialize(CArchive& ar, DWORD version) override;

    void GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const;
    const gp_Pnt2d& GetStartPoint() const { return m_startPoint; }
    const gp_Pnt2d& GetEndPoint() const { return m_endPoint; }
    // The setters refuse two ends at most 1e-7 apart.
    int SetPoint(const gp_Pnt2d& start, const gp_Pnt2d& end);
    int SetStartPoint(const gp_Pnt2d& start);
    int SetEndPoint(const gp_Pnt2d& end);

private:
    gp_Pnt2d m_startPoint;
    gp_Pnt2d m_endPoint;
};
