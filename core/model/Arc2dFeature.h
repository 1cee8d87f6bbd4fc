#pragma once

#include "Feature2dBase.h"

#include <gp_Pnt2d.hxx>

// A circular arc from its start angle to its end angle, running in its direction (type 5).
// The angles are polar angles in degrees, kept in [0, 360).
class Arc2dFeature : public Feature2dBase {
public:
    Arc2dFeature();
    Arc2dFeature(const Arc2dFeature& other);
    Arc2dFeature& operator=(const Arc2dFeature& other);
    ~Arc2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Centre x, centre y, radius, int32 direction, start angle, end angle.
    void Serialize(CArchive& ar, DWORD version) override;

    void GetCenterPoint(gp_Pnt2d& center) const { center = m_center; }
    const gp_Pnt2d& GetCenterPoint() const { return m_center; }
    double GetRadius() const { return m_radius; }
    ArcDirection GetDirection() const { return m_direction; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }

    void SetCenterPoint(const gp_Pnt2d& center) { m_center = center; }
    // Accepts 1e-7 up to below 1e15.
    int SetRadius(double radius);
    // Accepts 0 and 1 only.
    int SetDirection(ArcDirection direction);
    // Normalises both; refuses angles that are then equal.
    int SetAngle(double start, double end);
    void SetStartAngle(double angle);
    void SetEndAngle(double angle);

    // The points at the start and end angle; the direction plays no part.
    gp_Pnt2d GetStartPoint() const;
    gp_Pnt2d GetEndPoint() const;

private:
    gp_Pnt2d m_center;
    double m_radius;
    ArcDirection m_direction;
    double m_startAngle;
    double m_endAngle;
};
