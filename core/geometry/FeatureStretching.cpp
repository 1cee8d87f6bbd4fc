// The stretch dispatcher and the stretch rules of curves, leads, balloons and images.
#include "FeatureStretching.h"

#include "AngularDimension2dFeature.h"
#include "Arc2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Balloon2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "ConvertGeom2dToFeature.h"
#include "DiameterDimension2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureSelector.h"
#include "FeatureStretchingSteps.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "Polyline2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Region2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"
#include "TransformFeature.h"

#include <GCE2d_MakeArcOfCircle.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

using stretchsteps::CopyOf;
using stretchsteps::IsInside;
using stretchsteps::Moved;

FeatureStretching::FeatureStretching() = default;
FeatureStretching::FeatureStretching(const FeatureStretching&) = default;
FeatureStretching& FeatureStretching::operator=(const FeatureStretching&) = default;
FeatureStretching::~FeatureStretching() = default;

// A 1 speaks for the type only. StretchFeature can still return null, for instance when no tested
// point lies inside the polygon.
int FeatureStretching::CanStretchingFeature(const Feature2dBase* feature)
{
    if (!feature)
        return 0;
    switch (feature->GetFeatureType()) {
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeArc:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
    case FeatureTypeText:
    case FeatureTypeSemiInfiniteLine:
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeHatch:
    case FeatureTypeRegion:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
    case FeatureTypeImage:
        return 1;
    default:
        return 0;
    }
}

Feature2dBase* FeatureStretching::StretchFeature(const Feature2dBase* feature, const TColgp_SequenceOfPnt2d& polygon,
    const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    // A move shorter than the tolerance changes nothing and gives null, so null stands for
    // "nothing to change" as well as for a failure.
    if (!feature || base.Distance(target) <= POINT_TOLERANCE || !CanStretchingFeature(feature))
        return nullptr;
    // The casts are unchecked and rely on the type code matching the feature's class.
    switch (feature->GetFeatureType()) {
    case FeatureTypeLine:
        return StretchLineFeature(static_cast<const Line2dFeature*>(feature), polygon, base, target);
    case FeatureTypePolyline:
        return StretchPolylineFeature(static_cast<const Polyline2dFeature*>(feature), polygon, base, target);
    case FeatureTypeArc:
        return StretchArcFeature(static_cast<const Arc2dFeature*>(feature), polygon, base, target);
    case FeatureTypeBSplineCurve:
        return StretchBSplineCurveFeature(static_cast<const BSplineCurve2dFeature*>(feature), polygon, base,
            target);
    case FeatureTypeSemiInfiniteLine:
        return StretchSemiInfiniteLineFeature(static_cast<const SemiInfiniteLine2dFeature*>(feature), polygon,
            base, target);
    case FeatureTypeLead:
        return StretchLeadFeature(static_cast<const Lead2dFeature*>(feature), polygon, base, target);
    case FeatureTypeBalloon:
        return StretchBalloonFeature(static_cast<const Balloon2dFeature*>(feature), polygon, base, target);
    case FeatureTypeHatch:
        return StretchHatchFeature(static_cast<const Hatch2dFeature*>(feature), polygon, base, target);
    case FeatureTypeRegion:
        return StretchRegionFeature(static_cast<const Region2dFeature*>(feature), polygon, base, target);
    // Parallel dimensions share the class and the rule of linear ones.
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        return StretchLinearDimensionFeature(static_cast<const LinearDimension2dFeature*>(feature), polygon, base,
            target);
    case FeatureTypeRadiusDimension:
        return StretchRadiusDimensionFeature(static_cast<const RadiusDimension2dFeature*>(feature), polygon, base,
            target);
    case FeatureTypeDiameterDimension:
        return StretchDiameterDimensionFeature(static_cast<const DiameterDimension2dFeature*>(feature), polygon,
            base, target);
    case FeatureTypeAngularDimension:
        return StretchAngularDimensionFeature(static_cast<const AngularDimension2dFeature*>(feature), polygon,
            base, target);
    case FeatureTypeArcDimension:
        return StretchArcDimensionFeature(static_cast<const ArcDimension2dFeature*>(feature), polygon, base,
            target);
    case FeatureTypeImage:
        return StretchImageFeature(static_cast<const Image2dFeature*>(feature), polygon, base, target);
    default:
        // Texts and elliptic arcs pass the type test but have no rule.
        return nullptr;
    }
}

// Moves the points inside the polygon in place and returns 1 if there were any. The list can come
// back shorter, so indexes and counts taken before the call may no longer hold.
int FeatureStretching::StretchPointList(TColgp_SequenceOfPnt2d& points, const TColgp_SequenceOfPnt2d& polygon,
    const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    int moved = 0;
    for (int i = 1; i <= points.Length(); ++i) {
        if (IsInside(polygon, points.Value(i))) {
            points.SetValue(i, Moved(points.Value(i), base, target));
            moved = 1;
        }
    }
    // A moved point can land on its neighbour, so the list is tidied after a move. An untouched
    // list is left exactly as it was.
    if (moved)
        GeometryTool::CompressPointList(points);
    return moved;
}

// --- Lines, polylines, B-spline curves, rays ------------------------------------------------

Line2dFeature* FeatureStretching::StretchLineFeature(const Line2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    // The polygon is reduced to one flag for each end here; the overload below works from the
    // flags alone.
    return StretchLineFeature(feature, IsInside(polygon, feature->GetStartPoint()),
        IsInside(polygon, feature->GetEndPoint()), base, target);
}

Line2dFeature* FeatureStretching::StretchLineFeature(const Line2dFeature* feature, int startInside, int endInside,
    const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    // With neither end inside there is nothing to stretch, and null is returned rather than an
    // unchanged copy.
    if (!feature || (!startInside && !endInside))
        return nullptr;
    const gp_Pnt2d& start = feature->GetStartPoint();
    const gp_Pnt2d& end = feature->GetEndPoint();
    // The copy stays owned here until it is complete, so a refused SetPoint deletes it. The other
    // rules that use CopyOf follow the same pattern, and release hands the result to the caller.
    std::unique_ptr<Line2dFeature> copy(CopyOf(feature));
    if (!copy->SetPoint(startInside ? Moved(start, base, target) : start, endInside ? Moved(end, base, target) : end))
        return nullptr;
    return copy.release();
}

Polyline2dFeature* FeatureStretching::StretchPolylineFeature(const Polyline2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    // A separate list, so the stretch never touches the source feature's own points.
    TColgp_SequenceOfPnt2d points = feature->GetPointArray();
    if (!StretchPointList(points, polygon, base, target))
        return nullptr;
    std::unique_ptr<Polyline2dFeature> copy(CopyOf(feature));
    // The list may have fewer vertices than before, and SetPointArray has the last word on whether
    // it still makes a polyline.
    if (!copy->SetPointArray(points))
        return nullptr;
    return copy.release();
}

BSplineCurve2dFeature* FeatureStretching::StretchBSplineCurveFeature(const BSplineCurve2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    TColgp_SequenceOfPnt2d poles = feature->GetPointArray();
    // Taken before the stretch, because StretchPointList may shorten the list. The test below
    // depends on its order: the stretch runs first, then the lengths are compared.
    const int count = poles.Length();
    // A lost control point would change the knots and the degree the curve can have.
    if (!StretchPointList(poles, polygon, base, target) || poles.Length() != count)
        return nullptr;
    std::unique_ptr<BSplineCurve2dFeature> copy(CopyOf(feature));
    if (!copy->SetPointArray(poles))
        return nullptr;
    return copy.release();
}

SemiInfiniteLine2dFeature* FeatureStretching::StretchSemiInfiniteLineFeature(
    const SemiInfiniteLine2dFeature* feature, const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base,
    const gp_Pnt2d& target)
{
    // The start point is the only finite point of a ray, so it alone decides. The direction is not
    // set here.
    if (!feature || !IsInside(polygon, feature->GetPoint()))
        return nullptr;
    std::unique_ptr<SemiInfiniteLine2dFeature> copy(CopyOf(feature));
    if (!copy->SetPoint(Moved(feature->GetPoint(), base, target)))
        return nullptr;
    return copy.release();
}

// --- Arcs ------------------------------------------------------------------------------------

Arc2dFeature* FeatureStretching::StretchArcFeature(const Arc2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    return StretchArcFeature(feature, IsInside(polygon, feature->GetStartPoint()),
        IsInside(polygon, feature->GetEndPoint()), base, target);
}

Arc2dFeature* FeatureStretching::StretchArcFeature(const Arc2dFeature* feature, int startInside, int endInside,
    const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature || (!startInside && !endInside))
        return nullptr;
    // With both ends inside the chord keeps its length and direction, so the arc is carried along
    // whole instead of being rebuilt. This comes before the chord test below, so an arc whose ends
    // coincide can still be moved.
    if (startInside && endInside) {
        const TransformFeature move(base, 1.0, 1.0, 1.0, 0.0, target);
        return static_cast<Arc2dFeature*>(move.Transformed(feature));
    }
    const gp_Pnt2d start = feature->GetStartPoint();
    const gp_Pnt2d end = feature->GetEndPoint();
    const gp_Pnt2d newStart = startInside ? Moved(start, base, target) : start;
    const gp_Pnt2d newEnd = endInside ? Moved(end, base, target) : end;

    // T: the middle of the arc; N: its foot on the chord; E: the angle from the height T - N
    // to the chord's direction.
    const double sweep = feature->GetDirection() == ArcDirectionClockwise
        ? -GeometryTool::CorrectAngle(feature->GetStartAngle() - feature->GetEndAngle())
        : GeometryTool::CorrectAngle(feature->GetEndAngle() - feature->GetStartAngle());
    // The sweep is signed, positive for counter-clockwise, so half of it leads from the start
    // angle to the middle in either direction. With radius 10 about the origin, an arc from 0 to
    // 90 degrees has its middle at 45 degrees, near (7.07, 7.07).
    const gp_Pnt2d middle = GeometryTool::MovePoint(feature->GetCenterPoint(), feature->GetRadius(),
        feature->GetStartAngle() + sweep / 2.0);
    const gp_Vec2d chord(start, end);
    const gp_Vec2d newChord(newStart, newEnd);
    // A chord of no length (a full circle, or an end moved onto the other) has no direction.
    if (chord.Magnitude() <= POINT_TOLERANCE || newChord.Magnitude() <= POINT_TOLERANCE)
        return nullptr;
    // The middle's projection as a fraction of the chord, 0.5 for an exact arc; the clamp keeps
    // the foot between the ends. For the arc from (10,0) to (0,10) this is 100 / 200 = 0.5, so the
    // foot is (5,5) and the height about 2.93.
    const double along = std::clamp(gp_Vec2d(start, middle).Dot(chord) / chord.SquareMagnitude(), 0.0, 1.0);
    const gp_Pnt2d foot = start.Translated(chord * along);
    const gp_Vec2d height(foot, middle);
    // Such a flat arc does not tell reliably which side of the chord it bulges to.
    if (height.Magnitude() <= POINT_TOLERANCE)
        return nullptr;
    // The angle is signed, so it also records the side of the bulge: +90 degrees for the
    // counter-clockwise example, -90 when the same arc is travelled clockwise.
    const double turn = height.Angle(chord);

    // The new middle stands over the middle of the new chord at the old height and on the old
    // side; the radius is what changes. If the end (0,10) of the example moves to (0,20), the
    // chord's middle is (5,10), the new middle about (7.62, 11.31), and the radius grows from 10
    // to about 22.8.
    const gp_Pnt2d newMiddle = gp_Pnt2d((newStart.XY() + newEnd.XY()) / 2.0)
                                   .Translated(newChord.Normalized().Rotated(-turn) * height.Magnitude());
    // The order of the three points sets the travel: from the new start through the middle to the
    // new end.
    GCE2d_MakeArcOfCircle maker(newStart, newMiddle, newEnd);
    if (!maker.IsDone())
        return nullptr;
    std::unique_ptr<Feature2dBase> converted(ConvertGeom2dToFeature::ConvertArc(maker.Value()));
    // Also gives null when the conversion returned nothing or another kind of feature; whatever
    // was returned is then deleted by its owner.
    auto* arc = dynamic_cast<Arc2dFeature*>(converted.get());
    if (!arc)
        return nullptr;
    // Gives up ownership only after the cast has succeeded. From here on arc is the only pointer
    // to the object.
    converted.release();
    // This arc was built from geometry and not with CopyOf, so the source's base data has to be
    // brought over separately.
    arc->CopyBase(feature);
    return arc;
}

// --- Leads and balloons ----------------------------------------------------------------------

Lead2dFeature* FeatureStretching::StretchLeadFeature(const Lead2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    // Made before it is known whether anything moves, because the text and the points both write
    // to it. If neither moves it is dropped again.
    std::unique_ptr<Lead2dFeature> copy(CopyOf(feature));
    bool textMoved = false;
    // The text is tested by itself only in free position mode; otherwise this step leaves the text
    // point alone.
    if (feature->GetTextPosFreeMode()) {
        Text2dFeature text;
        feature->GetTextFeature(text);
        const FeatureSelector selector;
        // The text must match as FeatureMatchInside. Any other result leaves it where it is, even
        // if the lead's points move.
        if (selector.PickByPolygon(&text, polygon) == FeatureMatchInside) {
            copy->SetTextPoint(Moved(feature->GetTextPoint(), base, target));
            textMoved = true;
        }
    }
    TColgp_SequenceOfPnt2d points = feature->GetPointArray();
    // Runs whether or not the text moved, since either part may be inside the polygon without the
    // other.
    const bool pointsMoved = StretchPointList(points, polygon, base, target) != 0;
    if (pointsMoved && !copy->SetPointArray(points))
        return nullptr;
    if (!textMoved && !pointsMoved)
        return nullptr;
    // Must come after both changes, so that the update works from the new text point and the new
    // points.
    if (!FeatureCreator::UpdateLeadFeature(copy.get(), nullptr))
        return nullptr;
    return copy.release();
}

Balloon2dFeature* FeatureStretching::StretchBalloonFeature(const Balloon2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    // Only the points of the lead are tested and moved. With none of them inside the result is
    // null, wherever the rest of the balloon lies.
    TColgp_SequenceOfPnt2d points = feature->GetLeadPointArray();
    if (!StretchPointList(points, polygon, base, target))
        return nullptr;
    std::unique_ptr<Balloon2dFeature> copy(CopyOf(feature));
    if (!copy->SetLeadPointArray(points))
        return nullptr;
    return copy.release();
}

// --- Images ----------------------------------------------------------------------------------

Image2dFeature* FeatureStretching::StretchImageFeature(const Image2dFeature* feature,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, const gp_Pnt2d& target)
{
    if (!feature)
        return nullptr;
    TColgp_SequenceOfPnt2d bounds;
    feature->GetBounds(bounds);
    // The corners are read as entries 1 to 4 below.
    if (bounds.Length() < 4)
        return nullptr;

    // Corners 0 to 3: left-bottom, right-bottom, right-top, left-top, tested where they stand
    // and worked on in the image's own frame, where they are axis-parallel.
    const gp_Pnt2d& anchor = feature->GetPoint();
    const double angle = feature->GetAngle() * PI180;
    const bool turned = std::fabs(angle) > ANGLE_TOLERANCE;
    // Turns a point back about the anchor, so that width and height lie along x and y. The new
    // insertion point is turned forward about the same anchor at the end.
    const auto toFrame = [&](const gp_Pnt2d& p) { return turned ? p.Rotated(anchor, -angle) : p; };
    gp_Pnt2d corner[4];
    bool inside[4];
    int count = 0, first = -1;
    for (int i = 0; i < 4; ++i) {
        // The test uses the corner where it really stands, as the polygon is not turned into the
        // frame. The first corner found inside also has the lowest index, which the edge test
        // below relies on.
        inside[i] = IsInside(polygon, bounds.Value(i + 1));
        corner[i] = toFrame(bounds.Value(i + 1));
        if (inside[i]) {
            ++count;
            if (first < 0)
                first = i;
        }
    }
    // Turning both points leaves just the move seen in the frame: for an image at 90 degrees a
    // move of (0,5) becomes (5,0).
    const gp_Vec2d move(toFrame(base), toFrame(target));
    const double width = feature->GetWidth(), height = feature->GetHeight();

    gp_Pnt2d low, high;
    double newWidth = 0.0, newHeight = 0.0;
    if (count == 1) {
        // A corner drag: the opposite corner stays, the size grows by the larger ratio.
        if (width <= POINT_TOLERANCE || height <= POINT_TOLERANCE)
            return nullptr;
        // Opposite corners are two apart, so dragging corner 1 keeps corner 3 and dragging corner
        // 3 keeps corner 1.
        const gp_Pnt2d& fixed = corner[(first + 2) % 4];
        const gp_Pnt2d dragged = corner[first].Translated(move);
        // For a 40 by 20 image with its left-bottom corner at (0,0), moving corner 2 by (20,2)
        // brings it to (60,22). The ratios are 1.5 and 1.1, so k is 1.5 and the image becomes 60
        // by 30. One factor for both sides keeps the proportions.
        const double k = std::max(std::fabs(dragged.X() - fixed.X()) / width,
            std::fabs(dragged.Y() - fixed.Y()) / height);
        // The side on which each corner lies, seen from its opposite corner. The ratios above have
        // no sign, so a corner dragged past the fixed one still grows the box on its original
        // side.
        static const double kSideX[4] = {-1.0, 1.0, 1.0, -1.0};
        static const double kSideY[4] = {-1.0, -1.0, 1.0, 1.0};
        const gp_Pnt2d other(fixed.X() + kSideX[first] * k * width, fixed.Y() + kSideY[first] * k * height);
        low.SetCoord(std::min(fixed.X(), other.X()), std::min(fixed.Y(), other.Y()));
        high.SetCoord(std::max(fixed.X(), other.X()), std::max(fixed.Y(), other.Y()));
        newWidth = k * width;
        newHeight = k * height;
    } else if (count == 2) {
        // An edge drag: edge i runs from corner i to corner i + 1; the bottom (0) and top (2)
        // edges move up or down, the right (1) and left (3) edges across.
        const int edge = inside[(first + 1) % 4] ? first : (first == 0 && inside[3] ? 3 : -1);
        // Two corners on a diagonal share no edge. Corners 0 and 3 do share one, the left edge: it
        // wraps around, so it is found from first = 0 and not from 3.
        if (edge < 0)
            return nullptr;
        const bool across = edge == 1 || edge == 3;
        // The part of the move along the edge is dropped: moving the bottom edge by (7,-3) shifts
        // it by (0,-3) only.
        const gp_Vec2d shift = across ? gp_Vec2d(move.X(), 0.0) : gp_Vec2d(0.0, move.Y());
        // Two corners are enough, because each edge contains exactly one of them: bottom and left
        // contain corner 0, right and top corner 2.
        gp_Pnt2d leftBottom = corner[0], rightTop = corner[2];
        if (inside[0])
            leftBottom.Translate(shift);
        if (inside[2])
            rightTop.Translate(shift);
        // Sorting keeps the size positive when an edge passes the opposite one. On a 20 high image
        // with its bottom at 0, moving the bottom up by 30 gives a box from 20 to 30, so the
        // height is 10. Unlike a corner drag, this changes the proportions.
        low.SetCoord(std::min(leftBottom.X(), rightTop.X()), std::min(leftBottom.Y(), rightTop.Y()));
        high.SetCoord(std::max(leftBottom.X(), rightTop.X()), std::max(leftBottom.Y(), rightTop.Y()));
        newWidth = high.X() - low.X();
        newHeight = high.Y() - low.Y();
    } else {
        // No corner, three corners or all four inside: there is no rule for these, so even a fully
        // enclosed image gives null.
        return nullptr;
    }
    // A collapsed box would keep the old size yet be placed by the new one.
    if (!(newWidth >= POINT_TOLERANCE) || !(newHeight >= POINT_TOLERANCE))
        return nullptr;

    const int alignment = feature->GetAlignment();
    // The alignment counts columns from the left and rows from the bottom: 4 is column 1, row 1,
    // the centre, and 7 is column 1, row 2, the middle of the top edge. The insertion point is
    // then placed at that spot of the new box.
    const int column = alignment % 3, row = alignment / 3;
    const double x = column == 0 ? low.X() : column == 1 ? (low.X() + high.X()) / 2.0
                                                         : high.X();
    const double y = row == 0 ? low.Y() : row == 1 ? (low.Y() + high.Y()) / 2.0
                                                   : high.Y();
    gp_Pnt2d point(x, y);
    // The anchor still refers to the source's point, the same centre toFrame used, so this exactly
    // undoes that turn.
    if (turned)
        point.Rotate(anchor, angle);

    // Copied only after every test has passed. Angle and alignment are not set, so the point
    // computed above must fit the source's values.
    std::unique_ptr<Image2dFeature> copy(CopyOf(feature));
    copy->SetWidth(newWidth);
    copy->SetHeight(newHeight);
    copy->SetPoint(point);
    return copy.release();
}

// --- Texts and elliptic arcs -----------------------------------------------------------------

Text2dFeature* FeatureStretching::StretchTextFeature(const Text2dFeature*, const TColgp_SequenceOfPnt2d&,
    const gp_Pnt2d&, const gp_Pnt2d&)
{
    // Null whatever the arguments, the same answer StretchFeature gives for a text.
    return nullptr;
}

EllipseArc2dFeature* FeatureStretching::StretchEllipseArcFeature(const EllipseArc2dFeature*,
    const TColgp_SequenceOfPnt2d&, const gp_Pnt2d&, const gp_Pnt2d&)
{
    // As for texts, the result is null for every elliptic arc.
    return nullptr;
}
