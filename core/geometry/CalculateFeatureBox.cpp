/*
 * Grows a 2D box by the extent of a feature, chosen by its feature type. CalculateBox sends simple
 * shapes to a method of their own, while dimensions, leads, groups and arrows are broken up by
 * FeatureResolver, which hands each part back through CalculateResolveFeatureBox to CalculateBox
 * again. The box is only added to, never cleared, so a caller starts with an empty one or gathers
 * several features in it. Text, images, OLE objects and components are also given the caller's
 * outline list for their corner points.
 */
#include "CalculateFeatureBox.h"

#include "Arrow2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "ConvertFeatureTogp2d.h"
#include "DrawComponent2dFeature.h"
#include "DrawingManager.h"
#include "Ellipse2dFeature.h"
#include "FeatureResolver.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <BndLib.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Conic.hxx>
#include <gp_Elips2d.hxx>

#include <cmath>

namespace {

void AddPoints(const TColgp_SequenceOfPnt2d& points, Bnd_Box2d& box)
{
    // OCCT sequences count from 1. An empty list leaves the box as it was, void if it was void.
    for (int i = 1; i <= points.Length(); ++i)
        box.Add(points.Value(i));
}

// Adds the points (x + dx, y + dy) turned by the angle (degrees) about (x, y).
template <int N>
void AddTurnedPoints(const gp_Pnt2d& center, const double (&offsets)[N][2], double angle,
    Bnd_Box2d& box)
{
    const double radians = angle * PI180;
    for (const auto& offset : offsets) {
        gp_Pnt2d p(center.X() + offset[0], center.Y() + offset[1]);
        // Rotate works in radians and turns counter-clockwise for a positive angle; a shape that
        // is not turned skips it.
        if (radians != 0.0)
            p.Rotate(center, radians);
        box.Add(p);
    }
}

// Images and OLE objects: the outline of their frame.
template <class FrameFeature>
void AddFrame(const FrameFeature* feature, Bnd_Box2d& box, TColgp_SequenceOfPnt2d* outline)
{
    TColgp_SequenceOfPnt2d temporary;
    // The points go straight into the caller's list when there is one. The box needs them in
    // either case, hence the temporary list.
    TColgp_SequenceOfPnt2d& points = outline ? *outline : temporary;
    feature->GetBounds(points);
    AddPoints(points, box);
}

} // namespace

void CalculateFeatureBox::CalculateBox(const Feature2dBase* feature, Bnd_Box2d& box,
    TColgp_SequenceOfPnt2d* outline, int withCentre)
{
    if (!feature)
        return;
    // The casts below are static, so they rely on the type value matching the real class of the
    // feature.
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
        CalculatePointMarkerFeatureBox(static_cast<const PointMarker2dFeature*>(feature), box);
        break;
    case FeatureTypeLine:
        CalculateLineFeatureBox(static_cast<const Line2dFeature*>(feature), box);
        break;
    case FeatureTypePolyline:
        CalculatePolylineFeatureBox(static_cast<const Polyline2dFeature*>(feature), box);
        break;
    case FeatureTypeCircle:
        CalculateCircleFeatureBox(static_cast<const Circle2dFeature*>(feature), box);
        break;
    case FeatureTypeArc:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
        // This is the one case that uses withCentre; the other types ignore it.
        CalculateCurveFeatureBox(feature, box, withCentre);
        break;
    case FeatureTypeEllipse:
        CalculateEllipseFeatureBox(static_cast<const Ellipse2dFeature*>(feature), box);
        break;
    case FeatureTypeText:
        CalculateTextFeatureBox(static_cast<const Text2dFeature*>(feature), box, outline);
        break;
    case FeatureTypeInfiniteLine:
        CalculateInfiniteLineFeatureBox(static_cast<const InfiniteLine2dFeature*>(feature), box);
        break;
    case FeatureTypeSemiInfiniteLine:
        CalculateSemiInfiniteLineFeatureBox(
            static_cast<const SemiInfiniteLine2dFeature*>(feature), box);
        break;
    case FeatureTypeHatch:
        CalculateHatchFeatureBox(static_cast<const Hatch2dFeature*>(feature), box);
        break;
    case FeatureTypeArrow:
        // The address of the box travels through the resolver as the first user pointer, and the
        // callback casts it back to Bnd_Box2d. Passing anything else there would break the
        // callback.
        FeatureResolver::ResolveArrowFeature(nullptr, static_cast<const Arrow2dFeature*>(feature),
            CalculateResolveFeatureBox, &box, nullptr);
        break;
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
    case FeatureTypeDrawGroup:
        FeatureResolver::ResolveFeatureAll(nullptr, feature, CalculateResolveFeatureBox, &box,
            nullptr);
        break;
    case FeatureTypeImage:
        CalculateImageFeatureBox(static_cast<const Image2dFeature*>(feature), box, outline);
        break;
    case FeatureTypeOleObject:
        CalculateOleObjectFeatureBox(static_cast<const OleObject2dFeature*>(feature), box, outline);
        break;
    case FeatureTypeDrawComponent:
        CalculateDrawComponentFeatureBox(static_cast<const DrawComponent2dFeature*>(feature), box, outline);
        break;
    default:
        // Bezier curves, regions and the types without a box.
        break;
    }
}

int CalculateFeatureBox::CalculateResolveFeatureBox(const DrawingFeatureBase*,
    const Feature2dBase* feature, void* user1,
    void*)
{
    // Each part is measured in a box of its own and then merged. A part without an extent leaves
    // its box void, and adding a void box changes nothing. The null outline keeps the parts from
    // writing to a caller's list, and the 0 keeps arc centres out of the box of a compound
    // feature.
    Bnd_Box2d part;
    CalculateBox(feature, part, nullptr, 0);
    static_cast<Bnd_Box2d*>(user1)->Add(part);
    return 1;
}

void CalculateFeatureBox::CalculateLineFeatureBox(const Line2dFeature* feature, Bnd_Box2d& box)
{
    box.Add(feature->GetStartPoint());
    box.Add(feature->GetEndPoint());
}

void CalculateFeatureBox::CalculatePolylineFeatureBox(const Polyline2dFeature* feature,
    Bnd_Box2d& box)
{
    AddPoints(feature->GetPointArray(), box);
}

void CalculateFeatureBox::CalculateCircleFeatureBox(const Circle2dFeature* feature,
    Bnd_Box2d& box)
{
    const gp_Pnt2d& c = feature->GetCenterPoint();
    const double r = feature->GetRadius();
    // Update enlarges the box and does not replace it, so earlier content stays. A centre of (10,
    // 5) with radius 3 adds the range from (7, 2) to (13, 8).
    box.Update(c.X() - r, c.Y() - r, c.X() + r, c.Y() + r);
}

void CalculateFeatureBox::CalculateEllipseFeatureBox(const Ellipse2dFeature* feature,
    Bnd_Box2d& box)
{
    gp_Elips2d ellipse;
    // An ellipse that cannot be converted adds nothing. The 0.0 is the tolerance, so the box gets
    // no margin from this call.
    if (ConvertFeatureTogp2d::Convert(feature, ellipse))
        BndLib::Add(ellipse, 0.0, box);
}

void CalculateFeatureBox::CalculateCurveFeatureBox(const Feature2dBase* feature, Bnd_Box2d& box,
    int withCentre)
{
    const Handle(Geom2d_Curve) curve =
        Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
    // A feature that gives no 2D curve leaves the box unchanged.
    if (curve.IsNull())
        return;
    BndLib_Add2dCurve::Add(Geom2dAdaptor_Curve(curve), 0.0, box);
    // A B-spline has no centre to add, so the request is ignored for it.
    if (!withCentre || feature->GetFeatureType() == FeatureTypeBSplineCurve)
        return;
    // A trimmed curve is not itself a conic, so the cast to Geom2d_Conic would fail on it; the
    // centre has to come from the curve it was cut from.
    Handle(Geom2d_Curve) basis = curve;
    if (const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve))
        basis = trimmed->BasisCurve();
    // The centre can lie well outside the arc. An arc of radius 10 about the origin from 45 to 135
    // degrees spans y from about 7.07 to 10; with the centre it spans 0 to 10.
    if (const Handle(Geom2d_Conic) conic = Handle(Geom2d_Conic)::DownCast(basis))
        box.Add(conic->Location());
}

void CalculateFeatureBox::CalculatePointMarkerFeatureBox(const PointMarker2dFeature* feature,
    Bnd_Box2d& box)
{
    const gp_Pnt2d& p = feature->GetPoint();
    const double s = feature->GetSize();
    const double h = s / 2.0;
    const double a = feature->GetAngle();
    // The corners are offsets from the point, half the marker size each way, and are turned
    // afterwards by AddTurnedPoints.
    const double square[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    switch (feature->GetPointMarkerType()) {
    case PointMarkerAsterisk: {
        // A hexagon of circumradius h, one corner straight above the point before turning.
        for (int i = 0; i < 6; ++i) {
            const double corner[1][2] = {{0.0, h}};
            // The same corner is turned six times, 60 degrees apart. For size 10 and angle 0 the
            // first lies at (0, 5) from the point and the second at about (-4.33, 2.5).
            AddTurnedPoints(p, corner, a + 60.0 * i, box);
        }
        break;
    }
    case PointMarkerCircle:
    case PointMarkerFilledCircle:
        // A circle looks the same at any angle, so the marker's angle plays no part.
        box.Update(p.X() - h, p.Y() - h, p.X() + h, p.Y() + h);
        break;
    case PointMarkerDot:
        // A dot counts as its point alone; the size is not used.
        box.Add(p);
        break;
    case PointMarkerPlus:
    case PointMarkerSquare:
    case PointMarkerFilledSquare:
        AddTurnedPoints(p, square, a, box);
        break;
    case PointMarkerDiagonalCross:
        // Turned by 45 degrees, the square has its corners on the axes at h times sqrt 2 from the
        // point. For size 10 and angle 0 the box reaches about 7.07 each way, against 5 for the
        // plus.
        AddTurnedPoints(p, square, a + 45.0, box);
        break;
    case PointMarkerTriangle:
    case PointMarkerFilledTriangle: {
        // Equilateral of height s with its centroid on the point: the apex lies 2s/3 above it,
        // the half base is s / tan 60 = s / sqrt 3.
        const double halfBase = s / std::sqrt(3.0);
        // For size 9 the apex is 6 above the point, the base 3 below it and the half base about
        // 5.2.
        const double triangle[3][2] = {{0.0, 2.0 * s / 3.0}, {-halfBase, -s / 3.0},
            {halfBase, -s / 3.0}};
        AddTurnedPoints(p, triangle, a, box);
        break;
    }
    default:
        break;
    }
}

void CalculateFeatureBox::CalculateInfiniteLineFeatureBox(const InfiniteLine2dFeature*,
    Bnd_Box2d& box)
{
    // The line itself is not read: even a horizontal one makes the box unbounded on all four
    // sides.
    box.SetWhole();
}

void CalculateFeatureBox::CalculateSemiInfiniteLineFeatureBox(
    const SemiInfiniteLine2dFeature* feature, Bnd_Box2d& box)
{
    box.Add(feature->GetPoint());
    const gp_Dir2d& d = feature->GetDirection();
    box.Add(d);
    // Each component opens only the side it points to. The direction (0.6, -0.8) opens the box
    // towards larger X and smaller Y, while the start point bounds the other two sides.
    if (d.X() > POINT_TOLERANCE)
        box.OpenXmax();
    else if (d.X() < -POINT_TOLERANCE)
        box.OpenXmin();
    if (d.Y() > POINT_TOLERANCE)
        box.OpenYmax();
    else if (d.Y() < -POINT_TOLERANCE)
        box.OpenYmin();
}

void CalculateFeatureBox::CalculateHatchFeatureBox(const Hatch2dFeature* feature,
    Bnd_Box2d& box)
{
    // Only the edges of the outer region count, and nothing else of the hatch is read. Each edge
    // goes through CalculateBox without its centre, so a curved edge does not stretch the box to
    // the middle of its arc.
    const Region2dFeature& outer = feature->GetOuterRegion();
    for (int i = 0; i < outer.GetFeatureCount(); ++i)
        CalculateBox(outer.GetFeature(i), box, nullptr, 0);
}

void CalculateFeatureBox::CalculateTextFeatureBox(const Text2dFeature* feature, Bnd_Box2d& box,
    TColgp_SequenceOfPnt2d* outline)
{
    TColgp_SequenceOfPnt2d temporary;
    TColgp_SequenceOfPnt2d& points = outline ? *outline : temporary;
    double width = 0.0, height = 0.0;
    // The list is emptied whether or not the text can be measured.
    if (DrawingManager::GetTextSize(feature, width, height, &points))
        AddPoints(points, box);
}

void CalculateFeatureBox::CalculateImageFeatureBox(const Image2dFeature* feature, Bnd_Box2d& box,
    TColgp_SequenceOfPnt2d* outline)
{
    AddFrame(feature, box, outline);
}

void CalculateFeatureBox::CalculateOleObjectFeatureBox(const OleObject2dFeature* feature,
    Bnd_Box2d& box,
    TColgp_SequenceOfPnt2d* outline)
{
    AddFrame(feature, box, outline);
}
