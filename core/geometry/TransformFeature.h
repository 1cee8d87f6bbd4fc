// One affine map of the plane that carries features.
#pragma once

#include <gp_GTrsf2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf2d.hxx>

class BSplineCurve2dFeature;
class Feature2dBase;
class Polyline2dFeature;

/// The map P -> locate + R(angle) * diag(scale X, scale Y) * (P - origin): scaling, then a
/// counter-clockwise rotation in degrees, both about the origin point, which lands on the
/// locate point. A negative scale reflects along its axis. The size scale multiplies sizes
/// that do not follow the geometry (marker and arrow sizes and the like); only its magnitude
/// is applied. A plain value class.
class TransformFeature {
public:
    /// The identity.
    TransformFeature();
    /// Stores the fields unchecked, the size scale as its magnitude, and composes.
    TransformFeature(const gp_Pnt2d& origin, double scaleX, double scaleY, double sizeScale, double angle,
                     const gp_Pnt2d& locate);
    /// Stores the fields as above but takes the map from `transform` without composing.
    TransformFeature(const gp_Pnt2d& origin, double scaleX, double scaleY, double sizeScale, double angle,
                     const gp_Pnt2d& locate, const gp_Trsf2d& transform);
    /// The translation by to - from.
    TransformFeature(const gp_Pnt2d& from, const gp_Pnt2d& to);
    /// Scaling about (0, 0), the size scale equal to scale X (sign included).
    TransformFeature(double scaleX, double scaleY);
    ~TransformFeature();

    /// 0, and nothing changed, when either scale's magnitude is below the smallest normal
    /// double; otherwise stores the six values as given and returns 1.
    int SetTransform(const gp_Pnt2d& origin, double scaleX, double scaleY, double sizeScale, double angle,
                     const gp_Pnt2d& locate);
    /// The translation by to - from; returns 1.
    int SetTransform(const gp_Pnt2d& from, const gp_Pnt2d& to);
    void SetOriginPoint(const gp_Pnt2d& origin);
    void SetLocatePoint(const gp_Pnt2d& locate);
    /// 0 when either magnitude is below the smallest normal double.
    int SetScale(double scaleX, double scaleY);
    /// 0 when the magnitude is below the smallest normal double.
    int SetSizeScale(double sizeScale);
    /// Normalises the angle to [0, 360).
    void SetAngle(double angle);
    /// The mirror about the line through p1 and p2: one axis reflected, then a rotation of at
    /// most 90 degrees either way. 0 when the points lie within 1e-7.
    int SetMirror(const gp_Pnt2d& p1, const gp_Pnt2d& p2);

    const gp_Pnt2d& GetOriginPoint() const { return m_origin; }
    const gp_Pnt2d& GetLocate() const { return m_locate; }
    void GetScale(double& scaleX, double& scaleY) const
    {
        scaleX = m_scaleX;
        scaleY = m_scaleY;
    }
    double GetSizeScale() const { return m_sizeScale; }
    double GetAngle() const { return m_angle; }
    void GetTransform(gp_GTrsf2d& transform) const { transform = m_transform; }

    /// A new transformed copy owned by the caller, or null for a type without a rule.
    Feature2dBase* Transformed(const Feature2dBase* feature) const;

    /// Maps every vertex in order; 1, or 0 (unchanged) when the mapped vertices are refused.
    int TransformPolylineFeature(Polyline2dFeature* feature) const;
    /// Maps every pole in order, as for a polyline.
    int TransformBSplineCurveFeature(BSplineCurve2dFeature* feature) const;
    /// A copy of a polyline or B-spline curve with its points mapped.
    Feature2dBase* TransformedBSplineCurveFeature(const Feature2dBase* feature) const;

private:
    void UpdateTransformation();
    gp_Pnt2d Map(const gp_Pnt2d& point) const;
    template <class PointFeature>
    int TransformPointList(PointFeature* feature) const;

    gp_GTrsf2d m_transform;
    gp_Pnt2d m_origin;
    gp_Pnt2d m_locate;
    double m_scaleX;
    double m_scaleY;
    double m_angle;
    double m_sizeScale;
};
