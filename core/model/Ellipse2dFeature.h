#pragma once

#include "Feature2dBase.h"

#include <gp_Pnt2d.hxx>

// A full ellipse (type 6): centre, major and minor radius, and the angle of the major axis
// in degrees from the X axis.
class Ellipse2dFeature : public Feature2dBase {
public:
    Ellipse2dFeature();
    Ellipse2dFeature(const Ellipse2dFeature& other);
    Ellipse2dFeature& operator=(const Ellipse2dFeature& other);
    ~Ellipse2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Centre x, centre y, major radius, minor radius, angle.
    void Serialize(CArchive& ar, DWORD version) override;

    void GetCenterPoint(gp_Pnt2d& center) const { center = m_center; }
    const gp_Pnt2d& GetCenterPoint() const { return m_center; }
    double GetMajorRadius() const { return m_majorRadius; }
    double GetMinorRadius() const { return m_minorRadius; }
    double GetAngle() const { return m_angle; }

    void SetCenterPoint(const gp_Pnt2d& center) { m_center = center; }
    // Each accepts 1e-7 up to below 1e15; the pair is not compared.
    int SetMajorRadius(double radius);
    int SetMinorRadius(double radius);
    // Refuses a value below 1e-7; the larger becomes the major radius.
    int SetRadius(double r1, double r2);
    void SetAngle(double angle);

    // The point at the curve parameter u (degrees, the eccentric parameter).
    gp_Pnt2d GetPoint(double u) const;

private:
    gp_Pnt2d m_center;
    double m_majorRadius;
    double m_minorRadius;
    double m_angle;
};
