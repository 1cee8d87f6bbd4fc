// One affine map of the plane that carries features.
#pragma once

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_GTrsf2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf2d.hxx>
#include <gp_Vec2d.hxx>

class AngularDimension2dFeature;
class Arc2dFeature;
class ArcDimension2dFeature;
class Arrow2dFeature;
class Balloon2dFeature;
class BSplineCurve2dFeature;
class Circle2dFeature;
class DiameterDimension2dFeature;
class Dimension2dFeatureBase;
class DrawComponent2dFeature;
class DrawGroup2dFeature;
class Ellipse2dFeature;
class EllipseArc2dFeature;
class Feature2dBase;
class Hatch2dFeature;
class Image2dFeature;
class InfiniteLine2dFeature;
class Lead2dFeature;
class Line2dFeature;
class LinearDimension2dFeature;
class OleObject2dFeature;
class PointMarker2dFeature;
class Polyline2dFeature;
class RadiusDimension2dFeature;
class Region2dFeature;
class SemiInfiniteLine2dFeature;
class Text2dFeature;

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

    /// A new transformed copy owned by the caller, or null for a type without a rule or whose
    /// rule failed. Circles and arcs may come back as ellipses and elliptic arcs.
    Feature2dBase* Transformed(const Feature2dBase* feature) const;
    /// Transformed by a temporary object made with the six-value constructor.
    static Feature2dBase* Transformed(const Feature2dBase* feature, const gp_Pnt2d& origin, double scaleX,
        double scaleY, double sizeScale, double angle, const gp_Pnt2d& locate);

    // In-place rules: 1 on success, 0 on failure. Line widths, line types, colours and layers
    // never change.
    /// Point mapped, angle carried by the signs of the scales and the rotation, size scaled.
    int TransformPointMarkerFeature(PointMarker2dFeature* feature) const;
    /// 0, and the line unchanged, when the mapped ends coincide.
    int TransformLineFeature(Line2dFeature* feature) const;
    /// The image ellipse, with its axes found from the mapped semi-diameters. 0, and the
    /// ellipse unchanged, when a mapped radius is out of range.
    int TransformEllipseFeature(Ellipse2dFeature* feature) const;
    /// The image elliptic arc; a reflection reverses its direction. 0 as for ellipses.
    int TransformEllipseArcFeature(EllipseArc2dFeature* feature) const;
    /// Point mapped, direction carried by the linear part of the map.
    int TransformInfiniteLineFeature(InfiniteLine2dFeature* feature) const;
    int TransformSemiInfiniteLineFeature(SemiInfiniteLine2dFeature* feature) const;
    /// Never mirrors the text: the anchor table picks the new point and the reading direction
    /// stays left to right and upright; unequal scales are de-sheared and rescale the sizes.
    /// 0 only when it must rescale a text whose measured size is zero (the point has moved).
    int TransformTextFeature(Text2dFeature* feature) const;
    /// Each edge replaced by its transformed copy (arcs may become elliptic arcs); 0, and the
    /// region unchanged, when an edge has no image.
    int TransformRegionFeature(Region2dFeature* feature) const;
    /// Point mapped, direction carried by the linear part (angle in (-180, 180]), size scaled.
    int TransformArrowFeature(Arrow2dFeature* feature) const;
    /// Points mapped, the text by the text rule, sizes and distances by the size scale, then
    /// the lead rebuilt. 0 when the points or the text fail (the lead is then not rebuilt).
    int TransformLeadFeature(Lead2dFeature* feature) const;
    /// Lead points mapped, the text by the text rule, balloon and arrow sizes by the size
    /// scale. 0 when the points or the text fail.
    int TransformBalloonFeature(Balloon2dFeature* feature) const;
    /// The outer and inner regions as regions, the point mapped; a user-defined pattern turns
    /// with the angle and takes scale X, sign included. 0, and the hatch unchanged, when a
    /// region has no image.
    int TransformHatchFeature(Hatch2dFeature* feature) const;
    /// Never mirrors the picture; unequal scales are de-sheared. 0 only when it must resize an
    /// image of zero size (the point has moved).
    int TransformImageFeature(Image2dFeature* feature) const;
    /// The frame keeps its size, which only the size scale changes; never mirrored. Always 1.
    int TransformOleObjectFeature(OleObject2dFeature* feature) const;

    // Copy members: new features owned by the caller.
    PointMarker2dFeature* TransformedPointMarkerFeature(const PointMarker2dFeature* feature) const;
    /// Null when the mapped ends coincide.
    Line2dFeature* TransformedLineFeature(const Line2dFeature* feature) const;
    /// A circle, or an ellipse under scales of different magnitudes; null when the mapped
    /// radius is out of range.
    Feature2dBase* TransformedCircleFeature(const Circle2dFeature* feature) const;
    /// An arc, or an elliptic arc under scales of different magnitudes; null when the mapped
    /// radius is out of range.
    Feature2dBase* TransformedArcFeature(const Arc2dFeature* feature) const;
    /// Null when the in-place rule fails.
    Ellipse2dFeature* TransformedEllipseFeature(const Ellipse2dFeature* feature) const;
    /// Null when the in-place rule fails.
    EllipseArc2dFeature* TransformedEllipseArcFeature(const EllipseArc2dFeature* feature) const;
    /// Infinite and semi-infinite lines.
    Feature2dBase* TransformedInfiniteLineFeature(const Feature2dBase* feature) const;
    Text2dFeature* TransformedTextFeature(const Text2dFeature* feature) const;
    Arrow2dFeature* TransformedArrowFeature(const Arrow2dFeature* feature) const;
    Lead2dFeature* TransformedLeadFeature(const Lead2dFeature* feature) const;
    /// Null when the in-place rule fails.
    Balloon2dFeature* TransformedBalloonFeature(const Balloon2dFeature* feature) const;
    /// Null when the in-place rule fails.
    Region2dFeature* TransformedRegionFeature(const Region2dFeature* feature) const;
    /// Null when the in-place rule fails.
    Hatch2dFeature* TransformedHatchFeature(const Hatch2dFeature* feature) const;
    Image2dFeature* TransformedImageFeature(const Image2dFeature* feature) const;
    OleObject2dFeature* TransformedOleObjectFeature(const OleObject2dFeature* feature) const;

    /// Origin mapped; scales multiplied by the transform's, signs kept; the transform's angle
    /// added to the angle, or under a reflection the old angle taken from it, since a
    /// reflection reverses the component's turn. 0, and the component unchanged, when a new
    /// scale is out of range.
    int TransformDrawComponentFeature(DrawComponent2dFeature* feature) const;
    /// Null when the in-place rule fails.
    DrawComponent2dFeature* TransformedDrawComponentFeature(const DrawComponent2dFeature* feature) const;
    /// A new group with the group's common part and name and the transformed copies of its
    /// members in order; a member without a copy is left out.
    DrawGroup2dFeature* TransformedDrawGroupFeature(const DrawGroup2dFeature* feature) const;

    /// Makes the corner list of a turned text, image or OLE object rectangular again after a
    /// scaling by sx and sy of different magnitudes, keeping its anchor point, its bottom edge
    /// line and its height. Nothing happens for other features or an angle of exactly 0.
    static void ShearFeaturePoints(const Feature2dBase* feature, TColgp_SequenceOfPnt2d& points, double scaleX,
        double scaleY);

    // Dimensions: the defining points mapped, the placement values derived again from them,
    // the value text by the text rule, the sizes by the size scale (the value text once more
    // when the size scale is not the X ratio), then the dimension recomputed with its kind's
    // update (the stored value text kept). 0 may leave fields already written.
    /// Linear and parallel dimensions; 0 when the dimension line does not meet the end-side
    /// projection line, or collapses, or the text fails.
    int TransformLinearDimensionFeature(LinearDimension2dFeature* feature) const;
    /// 0 when the text fails.
    int TransformRadiusDimensionFeature(RadiusDimension2dFeature* feature) const;
    int TransformDiameterDimensionFeature(DiameterDimension2dFeature* feature) const;
    /// The radius follows |scale X|; a reflection exchanges the two ends (points, arrows and
    /// the start-side and end-side text positions).
    int TransformAngularDimensionFeature(AngularDimension2dFeature* feature) const;
    /// As angular dimensions, the dimension arc kept through its projection length; 0 when the
    /// dimension arc cannot be found or an end falls on the centre.
    int TransformArcDimensionFeature(ArcDimension2dFeature* feature) const;
    /// Copies transformed in place, or null (the copy deleted) when the rule answered 0.
    LinearDimension2dFeature* TransformedLinearDimensionFeature(const LinearDimension2dFeature* feature) const;
    RadiusDimension2dFeature* TransformedRadiusDimensionFeature(const RadiusDimension2dFeature* feature) const;
    DiameterDimension2dFeature* TransformedDiameterDimensionFeature(
        const DiameterDimension2dFeature* feature) const;
    AngularDimension2dFeature* TransformedAngularDimensionFeature(const AngularDimension2dFeature* feature) const;
    ArcDimension2dFeature* TransformedArcDimensionFeature(const ArcDimension2dFeature* feature) const;

    /// Maps every vertex in order; 1, or 0 (unchanged) when the mapped vertices are refused.
    int TransformPolylineFeature(Polyline2dFeature* feature) const;
    /// Maps every pole in order, as for a polyline.
    int TransformBSplineCurveFeature(BSplineCurve2dFeature* feature) const;
    /// A copy of a polyline or B-spline curve with its points mapped.
    Feature2dBase* TransformedBSplineCurveFeature(const Feature2dBase* feature) const;

private:
    void UpdateTransformation();
    gp_Pnt2d Map(const gp_Pnt2d& point) const;
    /// The linear part of the map applied to a vector.
    gp_Vec2d MapVector(const gp_Vec2d& vector) const;
    /// |size scale| when the size scale differs from 1.0, else 1.0.
    double SizeFactor() const;
    /// The image of an ellipse (centre, radii along the angle and across it): its centre, its
    /// radii and the angle (degrees, in (-180, 180]) of its major axis.
    void MapEllipse(const gp_Pnt2d& center, double radius1, double radius2, double angle, gp_Pnt2d& newCenter,
        double& major, double& minor, double& newAngle) const;
    template <class PointFeature>
    int TransformPointList(PointFeature* feature) const;
    /// The value text of a dimension by the text rule, then scaled by the size scale when that
    /// is not the X ratio; the text rule's answer (no scaling after a 0).
    int TransformDimensionValueText(Dimension2dFeatureBase* feature) const;
    /// Radius and diameter dimensions: both points mapped.
    template <class Dimension>
    int TransformRoundDimension(Dimension* feature) const;
    template <class Dimension>
    Dimension* TransformedDimension(const Dimension* feature, int (TransformFeature::*rule)(Dimension*) const) const;

    gp_GTrsf2d m_transform;
    gp_Pnt2d m_origin;
    gp_Pnt2d m_locate;
    double m_scaleX;
    double m_scaleY;
    double m_angle;
    double m_sizeScale;
};
