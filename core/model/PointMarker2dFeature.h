#pragma once

#include "Feature2dBase.h"

#include <gp_Pnt2d.hxx>

// A marker symbol standing at a point (type 1), turned by its angle (degrees) and drawn at
// its size.
class PointMarker2dFeature : public Feature2dBase {
public:
    PointMarker2dFeature();
    PointMarker2dFeature(const PointMarker2dFeature& other);
    PointMarker2dFeature& operator=(const PointMarker2dFeature& other);
    ~PointMarker2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // int32 marker type, size, angle, point x, point y (not the order of the fields).
    void Serialize(CArchive& ar, DWORD version) override;

    void GetPoint(gp_Pnt2d& point) const { point = m_point; }
    const gp_Pnt2d& GetPoint() const { return m_point; }
    PointMarkerType GetPointMarkerType() const { return m_markerType; }
    double GetAngle() const { return m_angle; }
    double GetSize() const { return m_size; }

    int SetPoint(const gp_Pnt2d& point);
    // Any marker type is stored.
    void SetPointMarkerType(PointMarkerType type) { m_markerType = type; }
    // Accepts 0 up to below 360, without normalising.
    int SetAngle(double angle);
    // Refuses a size of zero magnitude; negative sizes are stored.
    int SetSize(double size);

private:
    gp_Pnt2d m_point;
    PointMarkerType m_markerType;
    double m_angle;
    double m_size;
};
