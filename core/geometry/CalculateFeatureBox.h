#pragma once

#include "FeatureEnumerateProc.h"

#include <Bnd_Box2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

class Circle2dFeature;
class DrawComponent2dFeature;
class DrawComponent2dFeatureDefine;
class Ellipse2dFeature;
class Feature2dBase;
class Hatch2dFeature;
class Image2dFeature;
class InfiniteLine2dFeature;
class Line2dFeature;
class OleObject2dFeature;
class PointMarker2dFeature;
class Polyline2dFeature;
class SemiInfiniteLine2dFeature;
class Text2dFeature;

// Static computation of the axis-aligned bounding box of a feature in its drawing's
// coordinates. Every operation extends the box it is given (the union of what it held and the
// feature's extent): start from a void box for the feature's box alone. Texts, images and
// OLE objects also give the five-point outline of their turned frame. Never instantiated.
class CalculateFeatureBox {
public:
    CalculateFeatureBox(const CalculateFeatureBox&) { }
    CalculateFeatureBox& operator=(const CalculateFeatureBox&) { return *this; }

    // Dispatches on the type code. The outline (may be null) is filled only for texts, images
    // and OLE objects; withCentre 1 also adds the centre of an arc or an elliptic arc. Arrows,
    // leads, balloons, dimensions and groups take the union of the boxes of the primitives they
    // resolve into (without outline or centre). A type without a box leaves the box as it was.
    static void CalculateBox(const Feature2dBase* feature, Bnd_Box2d& box,
        TColgp_SequenceOfPnt2d* outline, int withCentre);

    static void CalculateLineFeatureBox(const Line2dFeature* feature, Bnd_Box2d& box);
    static void CalculatePolylineFeatureBox(const Polyline2dFeature* feature, Bnd_Box2d& box);
    static void CalculateCircleFeatureBox(const Circle2dFeature* feature, Bnd_Box2d& box);
    static void CalculateEllipseFeatureBox(const Ellipse2dFeature* feature, Bnd_Box2d& box);
    // Arcs, elliptic arcs and B-spline curves, through their curves. The centre is never added
    // for a B-spline.
    static void CalculateCurveFeatureBox(const Feature2dBase* feature, Bnd_Box2d& box,
        int withCentre);
    static void CalculatePointMarkerFeatureBox(const PointMarker2dFeature* feature,
        Bnd_Box2d& box);
    // The box becomes whole.
    static void CalculateInfiniteLineFeatureBox(const InfiniteLine2dFeature* feature,
        Bnd_Box2d& box);
    // The start point, and the box opened on the sides the direction points to.
    static void CalculateSemiInfiniteLineFeatureBox(const SemiInfiniteLine2dFeature* feature,
        Bnd_Box2d& box);
    // The union of the boxes of the outer region's edges; the holes add nothing.
    static void CalculateHatchFeatureBox(const Hatch2dFeature* feature, Bnd_Box2d& box);
    // The measured text's outline replaces the list's contents (a temporary list when null);
    // a text that cannot be measured leaves the box as it was and the list empty.
    static void CalculateTextFeatureBox(const Text2dFeature* feature, Bnd_Box2d& box,
        TColgp_SequenceOfPnt2d* outline);

    // The placed, turned frame replaces the list's contents (a temporary list when null); each
    // of its five points extends the box. One computation for images and OLE objects.
    static void CalculateImageFeatureBox(const Image2dFeature* feature, Bnd_Box2d& box,
        TColgp_SequenceOfPnt2d* outline);
    static void CalculateOleObjectFeatureBox(const OleObject2dFeature* feature, Bnd_Box2d& box,
        TColgp_SequenceOfPnt2d* outline);
    // Without an outline list the box of the placed primitives. With one, the corners of the
    // definition's box, placed, are appended and every point of the list is placed and added
    // to the box, then the first point is appended again. An unlinked or empty definition
    // leaves box and list as they were in that form.
    static void CalculateDrawComponentFeatureBox(const DrawComponent2dFeature* feature, Bnd_Box2d& box,
        TColgp_SequenceOfPnt2d* outline);
    // Makes the box void, then the box of the members in the definition's own coordinates;
    // always 1 (a void box for an empty definition).
    static int CalculateDrawComponentDefineBox(const DrawComponent2dFeatureDefine* define, Bnd_Box2d& box);

protected:
    CalculateFeatureBox() { }
    virtual ~CalculateFeatureBox() { }

    // The resolution callback: adds the primitive's box to the Bnd_Box2d that user1 points to;
    // always 1, so that the resolution goes on.
    static int CalculateResolveFeatureBox(const DrawingFeatureBase* drawing,
        const Feature2dBase* feature, void* user1, void* user2);
};
