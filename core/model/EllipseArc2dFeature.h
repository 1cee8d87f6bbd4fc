#pragma once

#include "Feature2dBase.h"

#include <gp_Pnt2d.hxx>

// An elliptic arc (type 7): the ellipse's values plus a direction and start and end angles.
// The angles are polar angles in degrees measured at the centre from the major axis, not
// curve parameters.
class EllipseArc2dFeature : public Feature2dBase {
public:
    EllipseArc2dFeature();
    EllipseArc2dFeature(const EllipseArc2dFeature& other);
    EllipseArc2dFeature& operator=(const EllipseArc2dFeature& other);
    ~EllipseArc2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Centre x, centre y, major radius, minor radius, angle, int32 direction, start angle,
    // end angle.
    void Serialize(CArchive& ar, DWORD version) override;

    void GetCenterPoint(gp_Pnt2d& center) const { center = m_center; }
    const gp_Pnt2d& GetCenterPoint() const { return m_center; }
    double GetMajorRadius() const { return m_majorRadius; }
    double GetMinorRadius() const { return m_minorRadius; }
    double GetAngle() const { return m_angle; }
    ArcDirection GetDirection() const { return m_direction; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }

    void SetCenterPoint(const gp_Pnt2d& center) { m_center = center; }
    // Each accepts 1e-7 up to below 1e15; the pair is not compared.
    int SetMajorRadius(double radius);
    int SetMinorRadius(double radius);
    // Refuses a value below 1e-7; the larger becomes the major radius.
    int SetRadius(double r1, double r2);
    void SetAngle(double angle);
    // Accepts 0 and 1 only.
    int SetDirection(ArcDirection direction);
    // Normalises both; refuses angles that are then equal.
    int SetStartEndAngle(double start, double end);
    void SetStartAngle(double angle);
    void SetEndAngle(double angle);

    // The points seen from the centre at the start and end angle. A clockwise arc uses the
    // same polar angles as a counter-clockwise one, as its curve does.
    gp_Pnt2d GetStartPoint() const;
    gp_Pnt2d GetEndPoint() const;

private:
    gp_Pnt2d PointAtPolarAngle(double angle) const;

    gp_Pnt2d m_center;
    double m_majorRadius;
    double m_minorRadius;
    double m_angle;
    ArcDirection m_direction;
    double m_startAngle;
    double m_endAngle;
};
