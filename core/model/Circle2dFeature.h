#pragma once

#include "Feature2dBase.h"

#include <gp_Pnt2d.hxx>

// A full circle (type 4).
class Circle2dFeature : public Feature2dBase {
public:
    Circle2dFeature();
    Circle2dFeature(const Circle2dFeature& other);
    Circle2dFeature& operator=(const Circle2dFeature& other);
    ~Circle2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Centre x, centre y, radius.
    void Serialize(CArchive& ar, DWORD version) override;

    void GetCenterPoint(gp_Pnt2d& center) const { center = m_center; }
    const gp_Pnt2d& GetCenterPoint() const { return m_center; }
    double GetRadius() const { return m_radius; }
    int SetCenterPoint(const gp_Pnt2d& center);
    // Accepts 1e-7 up to below 1e15.
    int SetRadius(double radius);

    // The point at the polar angle (degrees).
    gp_Pnt2d GetPoint(double angle) const;

private:
    gp_Pnt2d m_center;
    double m_radius;
};
