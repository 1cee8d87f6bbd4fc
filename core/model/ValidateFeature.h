#pragma once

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
class SemiInfiniteLine2dFeature;
class Text2dFeature;

// Decides whether a feature's values are sane enough to enter a drawing: sizes positive and
// below their limits, points apart, every coordinate, size and angle finite. Never changes the
// feature and never says why it failed. Types without a rule are invalid.
class ValidateFeature {
public:
    explicit ValidateFeature(const Feature2dBase* feature)
        : m_feature(feature) { }
    ValidateFeature(const ValidateFeature& other) = default;
    ValidateFeature& operator=(const ValidateFeature& other) = default;
    virtual ~ValidateFeature() = default;

    // 1 valid, 0 invalid (also for a null feature).
    int IsValidFeature() const;
    static int IsValidFeature(const Feature2dBase* feature);

private:
    static int IsValidPointMarkerFeature(const PointMarker2dFeature* feature);
    static int IsValidLineFeature(const Line2dFeature* feature);
    static int IsValidPolylineFeature(const Polyline2dFeature* feature);
    static int IsValidCircleFeature(const Circle2dFeature* feature);
    static int IsValidArcFeature(const Arc2dFeature* feature);
    static int IsValidEllipseFeature(const Ellipse2dFeature* feature);
    static int IsValidEllipseArcFeature(const EllipseArc2dFeature* feature);
    static int IsValidBSplineCurveFeature(const BSplineCurve2dFeature* feature);
    static int IsValidInfiniteLineFeature(const InfiniteLine2dFeature* feature);
    static int IsValidSemiInfiniteLineFeature(const SemiInfiniteLine2dFeature* feature);
    static int IsValidHatchFeature(const Hatch2dFeature* feature);
    static int IsValidTextFeature(const Text2dFeature* feature);
    // In ValidateFeatureFrame.cpp.
    static int IsValidImageFeature(const Image2dFeature* feature);
    static int IsValidOleObjectFeature(const OleObject2dFeature* feature);
    static int IsValidArrowFeature(const Arrow2dFeature* feature);
    static int IsValidLeadFeature(const Lead2dFeature* feature);
    static int IsValidBalloonFeature(const Balloon2dFeature* feature);
    // In ValidateFeatureDimension.cpp: dimensions (types 50 to 55), the common values first.
    static int IsValidDimensionBase(const Dimension2dFeatureBase* feature);
    static int IsValidLinearDimensionFeature(const LinearDimension2dFeature* feature);
    static int IsValidRadiusDimensionFeature(const RadiusDimension2dFeature* feature);
    static int IsValidDiameterDimensionFeature(const DiameterDimension2dFeature* feature);
    static int IsValidAngularDimensionFeature(const AngularDimension2dFeature* feature);
    static int IsValidArcDimensionFeature(const ArcDimension2dFeature* feature);

    // In ValidateFeatureGroup.cpp.
    static int IsValidDrawGroupFeature(const DrawGroup2dFeature* feature);
    static int IsValidDrawComponentFeature(const DrawComponent2dFeature* feature);

    const Feature2dBase* m_feature;
};
