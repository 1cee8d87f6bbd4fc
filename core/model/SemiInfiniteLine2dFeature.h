#pragma once

#include "Feature2dBase.h"

#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

// A ray from its point along a unit direction (type 12).
class SemiInfiniteLine2dFeature : public Feature2dBase {
public:
    SemiInfiniteLine2dFeature();
    SemiInfiniteLine2dFeature(const SemiInfiniteLine2dFeature& other);
    SemiInfiniteLine2dFeature& operator=(const SemiInfiniteLine2dFeature& other);
    ~SemiInfiniteLine2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Point x, point y, direction x, direction y. A stored direction of zero length raises
    // CArchiveException (generic).
    void Serialize(CArchive& ar, DWORD version) override;

    // The start of the ray.
    void GetPoint(gp_Pnt2d& point) const { point = m_point; }
    const gp_Pnt2d& GetPoint() const { return m_point; }
    void GetDirection(gp_Dir2d& direction) const { direction = m_direction; }
    const gp_Dir2d& GetDirection() const { return m_direction; }
    int SetPoint(const gp_Pnt2d& point);
    // Refuses a direction of zero length.
    int SetDirection(const gp_Dir2d& direction);

private:
    gp_Pnt2d m_point;
    gp_Dir2d m_direction;
};
