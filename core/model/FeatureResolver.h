#pragma once

#include "FeatureEnumerateProc.h"
#include "Mfc.h"

#include <gp_Pnt2d.hxx>

class AngularDimension2dFeature;
class Arc2dFeature;
class ArcDimension2dFeature;
class Arrow2dFeature;
class Balloon2dFeature;
class DiameterDimension2dFeature;
class Dimension2dFeatureBase;
class DimensionText;
struct DimensionArc;
class DrawComponent2dFeature;
class DrawComponent2dFeatureDefine;
class DrawGroup2dFeature;
class Feature2dList;
class Lead2dFeature;
class Line2dFeature;
class LinearDimension2dFeature;
class RadiusDimension2dFeature;
class Region2dFeature;
class gp_Trsf2d;
class gp_Vec2d;

// Explodes composite features into primitives, handing each to a callback one at a time, in
// a fixed order. A primitive built here is a temporary that carries the composite's record id
// and is destroyed when the callback returns; a callback returning 0 stops the walk, which
// then returns 0. Static functions only; never instantiated.
class FeatureResolver {
public:
    FeatureResolver(const FeatureResolver&) { }
    FeatureResolver& operator=(const FeatureResolver&) { return *this; }

    // One level: primitives, arrows and hatches reach the callback whole, a region as copies
    // of its edges, a lead, a balloon or a dimension as its parts; a type with
    // nothing to hand over gives 1.
    static int ResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
        FeatureEnumerateProc proc, void* user1, void* user2);
    // Full resolution: groups and placed components are taken apart down to primitives, at
    // any depth of nesting; every other type as ResolveFeature.
    static int ResolveFeatureAll(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
        FeatureEnumerateProc proc, void* user1, void* user2);
    // The list form: copies without attributes of the primitives, in the order they were
    // handed over, in a new list that the caller owns (empty when there were none).
    static Feature2dList* ResolveFeatureAll(const DrawingFeatureBase* drawing, const Feature2dBase* feature);
    // Fully resolves each member of a definition untransformed; 0 at the first 0, else 1.
    static int ResolveDrawComponentDefine(const DrawingFeatureBase* drawing, const DrawComponent2dFeatureDefine* define,
        FeatureEnumerateProc proc, void* user1, void* user2);

    // The lines, polylines, arcs, circles or solid hatches of an arrowhead; 0 for a kind
    // outside 1 to 11 and for a size an arrowhead cannot have.
    static int ResolveArrowFeature(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
        FeatureEnumerateProc proc, void* user1, void* user2);

    // Hands over the pieces of the line outside the box of the corners c1 to c4 (lower left,
    // lower right, upper right, upper left): the whole line when the box does not cut it, and
    // of two pieces only the first when firstPieceOnly is set. 0 when nothing was drawn.
    static int ResolveSeparateLineByBox(const DrawingFeatureBase* drawing, const Line2dFeature* line,
        const gp_Pnt2d& c1, const gp_Pnt2d& c2, const gp_Pnt2d& c3,
        const gp_Pnt2d& c4, BOOL firstPieceOnly, FeatureEnumerateProc proc,
        void* user1, void* user2);
    // Hands over the pieces of the arc outside the box; of two pieces, pieces selects both (0),
    // the first (1) or the second (2). 0 when nothing was drawn.
    static int ResolveSeparateArcByBox(const DrawingFeatureBase* drawing, const Arc2dFeature* arc, const gp_Pnt2d& c1,
        const gp_Pnt2d& c2, const gp_Pnt2d& c3, const gp_Pnt2d& c4, int pieces,
        FeatureEnumerateProc proc, void* user1, void* user2);

private:
    FeatureResolver() { }
    virtual ~FeatureResolver() { }

    friend class FeatureResolverTestAccess;
    friend class DimensionResolverTestAccess;

    // One text feature per part of the composed text, each part's position placed and then
    // turned by the two transforms, and the frame of a boxed text at boxPoint. The last answer,
    // 0 when stopped or when nothing was handed over (1 for a hand-typed empty value).
    static int ResolveDimensionText(const DrawingFeatureBase* drawing, const Dimension2dFeatureBase* dimension,
        const DimensionText* text, const gp_Pnt2d& boxPoint, double angle,
        const gp_Trsf2d& placeTransform, const gp_Trsf2d& rotateTransform,
        FeatureEnumerateProc proc, void* user1, void* user2, double sizeScale);
    // The four edges c1-c2, c2-c3, c3-c4, c4-c1 in the dimension's colour, line type 1; an edge
    // whose corners coincide is left out. 0 when stopped, else the last answer (1 for none).
    static int ResolveDimTextPolyLine(const DrawingFeatureBase* drawing, const Dimension2dFeatureBase* dimension,
        const gp_Pnt2d& c1, const gp_Pnt2d& c2, const gp_Pnt2d& c3, const gp_Pnt2d& c4,
        FeatureEnumerateProc proc, void* user1, void* user2);
    // The leader of a freely placed text: from the point to the nearer of the two lower corners
    // and along the text's lower edge, in the attributes of the given feature. The answer of
    // proc, 1 when there is nothing to draw.
    static int ResolveDimTextLead(const DrawingFeatureBase* drawing, const Feature2dBase* attributesFrom,
        const gp_Pnt2d& from, const gp_Pnt2d& corner1, const gp_Pnt2d& corner2,
        FeatureEnumerateProc proc, void* user1, void* user2);

    // Straight dimensions, from a copy: the text parts, then (linear) the projection lines, the
    // arrows, the dimension-line pieces and the leader of a freely placed text. 0 when stopped
    // (a 0 for a dimension-line piece does not stop) or when the geometry cannot be built.
    static int ResolveLinearDimension(const DrawingFeatureBase* drawing, const LinearDimension2dFeature* dimension,
        FeatureEnumerateProc proc, void* user1, void* user2);
    static int ResolveRadiusDimension(const DrawingFeatureBase* drawing, const RadiusDimension2dFeature* dimension,
        FeatureEnumerateProc proc, void* user1, void* user2);
    static int ResolveDiameterDimension(const DrawingFeatureBase* drawing,
        const DiameterDimension2dFeature* dimension, FeatureEnumerateProc proc, void* user1,
        void* user2);
    // Dimensions with a dimension arc, from a copy: the text parts, the projection lines, the
    // arrows, the arc pieces and the leader of a freely placed text. 0 when stopped (a 0 for an
    // arc piece does not stop) or when the dimension arc cannot be formed.
    static int ResolveAngularDimension(const DrawingFeatureBase* drawing,
        const AngularDimension2dFeature* dimension, FeatureEnumerateProc proc, void* user1, void* user2);
    static int ResolveArcDimension(const DrawingFeatureBase* drawing, const ArcDimension2dFeature* dimension,
        FeatureEnumerateProc proc, void* user1, void* user2);
    // The common part of the two, on the dimension arc found: each projection line runs along
    // its unit direction, turned by the sign, from its measured point to the arc.
    template <class D>
    static int ResolveArcLikeDimension(const DrawingFeatureBase* drawing, const D& dimension,
        const DimensionArc& arc, const gp_Vec2d (&directions)[2], double sign, FeatureEnumerateProc proc,
        void* user1, void* user2);

    static int ResolveRegion(const DrawingFeatureBase* drawing, const Region2dFeature* region,
        FeatureEnumerateProc proc, void* user1, void* user2);

    static int ResolveArrowArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
        FeatureEnumerateProc proc, void* user1, void* user2);
    static int ResolveBoxArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
        FeatureEnumerateProc proc, void* user1, void* user2);
    static int ResolveDotArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
        FeatureEnumerateProc proc, void* user1, void* user2);
    static int ResolveIntegralArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
        FeatureEnumerateProc proc, void* user1, void* user2);
    static int ResolveSlashArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
        FeatureEnumerateProc proc, void* user1, void* user2);
    // Wraps the closed outline in a one-edge region and hands over a solid hatch over it.
    static int ResolveFilledArrow(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
        const Feature2dBase* outline, FeatureEnumerateProc proc, void* user1, void* user2);

    // Shortens the segment from end to other at its end side by the length the head's back
    // lies from its tip: 1 with end moved (or unchanged), 0 when nothing would remain.
    static int CutLineByArrow(const Arrow2dFeature* arrow, gp_Pnt2d& end, const gp_Pnt2d& other);
    // Shortens an arc of the radius at its start (atStart non-zero) or its end by the angle the
    // head takes: 1 with the angle moved (or unchanged), 0 when the sweep is too small.
    static int CutArcByArrow(const Arrow2dFeature* arrow, double radius, double& startAngle, double& endAngle,
        int atStart);

    static int ResolveLead(const DrawingFeatureBase* drawing, const Lead2dFeature* lead, FeatureEnumerateProc proc,
        void* user1, void* user2);
    static int ResolveBalloon(const DrawingFeatureBase* drawing, const Balloon2dFeature* balloon,
        FeatureEnumerateProc proc, void* user1, void* user2);

    // The callback of the list form: appends a copy to the Feature2dList of user1, 1.
    static int ResolveResolveFeatureAll(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1,
        void* user2);

    // A copy of each member with the group's record id, and its layer unless that is 0.
    static int ResolveDrawGroup(const DrawingFeatureBase* drawing, const DrawGroup2dFeature* group,
        FeatureEnumerateProc proc, void* user1, void* user2);
    // As ResolveDrawGroup, each copy resolved fully.
    static int ResolveDrawGroupAll(const DrawingFeatureBase* drawing, const DrawGroup2dFeature* group,
        FeatureEnumerateProc proc, void* user1, void* user2);
    // A placed copy of each member of the linked definition, with the component's record id
    // and its layer unless that is 0; a member that cannot be placed is left out. 0 when not
    // linked or the definition is empty.
    static int ResolveDrawComponent(const DrawingFeatureBase* drawing, const DrawComponent2dFeature* component,
        FeatureEnumerateProc proc, void* user1, void* user2);
    // As ResolveDrawComponent, each placed copy resolved fully; leads and dimensions are
    // resolved in the definition's coordinates first and their primitives placed.
    static int ResolveDrawComponentAll(const DrawingFeatureBase* drawing, const DrawComponent2dFeature* component,
        FeatureEnumerateProc proc, void* user1, void* user2);
};
