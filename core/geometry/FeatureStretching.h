// Stretching one feature: the parts inside a polygon move, the rest stays.
#pragma once

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class AngularDimension2dFeature;
class Arc2dFeature;
class ArcDimension2dFeature;
class Balloon2dFeature;
class BSplineCurve2dFeature;
class DiameterDimension2dFeature;
class Dimension2dFeatureBase;
class EllipseArc2dFeature;
class Feature2dBase;
class Hatch2dFeature;
class Image2dFeature;
class Lead2dFeature;
class Line2dFeature;
class LinearDimension2dFeature;
class Polyline2dFeature;
class RadiusDimension2dFeature;
class Region2dFeature;
class SemiInfiniteLine2dFeature;
class Text2dFeature;

/// Rebuilds one feature whose parts inside a stretch polygon move by target - base while the
/// others stay. A point is inside when it lies in the polygon, on an edge or on a vertex.
/// Every answer is a new feature owned by the caller, or null when nothing changes or the
/// feature cannot be rebuilt; the given feature never changes. Static members only.
class FeatureStretching {
public:
    FeatureStretching();
    FeatureStretching(const FeatureStretching& other);
    FeatureStretching& operator=(const FeatureStretching& other);
    virtual ~FeatureStretching();

    /// 1 for lines, polylines, arcs, elliptic arcs, B-spline curves, texts, rays, leads,
    /// balloons, hatches, regions, dimensions and images; 0 for every other type.
    static int CanStretchingFeature(const Feature2dBase* feature);
    /// By the feature's type; null for a null feature, a move of at most 1e-7, or a type that
    /// cannot stretch (texts and elliptic arcs never do).
    static Feature2dBase* StretchFeature(const Feature2dBase* feature, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, const gp_Pnt2d& target);

    /// The ends inside move; null when neither is, or for a line of no length.
    static Line2dFeature* StretchLineFeature(const Line2dFeature* feature, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, const gp_Pnt2d& target);
    static Line2dFeature* StretchLineFeature(const Line2dFeature* feature, int startInside, int endInside,
        const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// The vertices inside move; vertices that then fall on their predecessor go.
    static Polyline2dFeature* StretchPolylineFeature(const Polyline2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// Both ends inside move the arc whole; one end inside moves that end and the arc keeps its
    /// height over the chord, bending to the same side. Null when no arc passes through the
    /// new points.
    static Arc2dFeature* StretchArcFeature(const Arc2dFeature* feature, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, const gp_Pnt2d& target);
    static Arc2dFeature* StretchArcFeature(const Arc2dFeature* feature, int startInside, int endInside,
        const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// As a polyline; null also when a control point falls on its neighbour.
    static BSplineCurve2dFeature* StretchBSplineCurveFeature(const BSplineCurve2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// Moves the ray's point when it is inside, keeping its direction.
    static SemiInfiniteLine2dFeature* StretchSemiInfiniteLineFeature(const SemiInfiniteLine2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// The points inside and a free text wholly inside move, then the lead is rebuilt.
    static Lead2dFeature* StretchLeadFeature(const Lead2dFeature* feature, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// The lead points as a polyline's; the balloon stays.
    static Balloon2dFeature* StretchBalloonFeature(const Balloon2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// The outer and the inner regions as regions; null when none changes.
    static Hatch2dFeature* StretchHatchFeature(const Hatch2dFeature* feature, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// Edge by edge; elliptic arcs and the points they share with their neighbours stay. Null
    /// for a circle or ellipse region, when no edge is rebuilt or the new chain is not closed.
    static Region2dFeature* StretchRegionFeature(const Region2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// By which of the measured points and dimension-line ends are inside: one of the grip
    /// updates, a whole move, or (nothing inside) a copy with only a free text moved. Null when
    /// the rebuilt dimension is refused.
    static LinearDimension2dFeature* StretchLinearDimensionFeature(const LinearDimension2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// The points inside and a free text wholly inside move, then the dimension is recomputed.
    static RadiusDimension2dFeature* StretchRadiusDimensionFeature(const RadiusDimension2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    static DiameterDimension2dFeature* StretchDiameterDimensionFeature(const DiameterDimension2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// Only a free value text wholly inside moves; the geometry never stretches.
    static AngularDimension2dFeature* StretchAngularDimensionFeature(const AngularDimension2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    static ArcDimension2dFeature* StretchArcDimensionFeature(const ArcDimension2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// In the image's own frame: one corner inside drags it at a fixed aspect from the opposite
    /// corner, one edge inside moves that edge across. Null for any other case and for a size
    /// that would collapse below 1e-7.
    static Image2dFeature* StretchImageFeature(const Image2dFeature* feature, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// Texts and elliptic arcs do not stretch: always null.
    static Text2dFeature* StretchTextFeature(const Text2dFeature* feature, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, const gp_Pnt2d& target);
    static EllipseArc2dFeature* StretchEllipseArcFeature(const EllipseArc2dFeature* feature,
        const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target);

    /// Moves the points inside, then (when any moved) removes those within 1e-7 of their
    /// predecessor. 1 when a point moved, else 0.
    static int StretchPointList(TColgp_SequenceOfPnt2d& points, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, const gp_Pnt2d& target);
    /// Moves a free value text whose rectangle lies wholly inside and, when update is non-zero,
    /// recomputes the dimension. 0 when the text is not free, not inside, or the update fails.
    static int StretchDimensionText(Dimension2dFeatureBase* dimension, const TColgp_SequenceOfPnt2d& polygon,
        const gp_Pnt2d& base, const gp_Pnt2d& target, int update);
};
