/*
 * Turns the different pick inputs into one common PickShape and works out how a feature lies
 * against it. The Make functions give each shape an outline, a box and a reference point.
 * PickByPolygon tests a single feature by computing its box and points and passing them with the
 * pick to MatchFeature. GetOverlapBox and CombineMatch express box comparisons and merged part
 * answers as FeatureMatchType.
 */
#include "FeatureSelector.h"

#include "CalculateFeatureBox.h"
#include "Feature2dBase.h"
#include "GeometryTool.h"

#include <climits>
#include <cmath>

FeatureSelector::FeatureSelector()
    : FeatureSelector(nullptr)
{
}

// The defaults take whole features inside the shape, with every type bit set and the count limit
// at its maximum.
FeatureSelector::FeatureSelector(Draw2dDocument* document)
    : m_document(document),
      m_side(FeatureSelectSideInside),
      m_part(FeatureSelectPartWhole),
      m_boundary(SelectBoundaryOff),
      m_typeMask(0xFFFFFFFFul),
      m_filter(nullptr),
      m_displayStateSelectable(0),
      m_maxCount(INT_MAX)
{
}

FeatureSelector::~FeatureSelector() = default;

namespace {

// Goes clockwise from the top left corner, with y upwards, and repeats the first point to close
// the outline: 0, 0, 4, 2 gives (0,2), (4,2), (4,0), (0,0), (0,2).
void AppendCorners(TColgp_SequenceOfPnt2d& polyline, double xmin, double ymin, double xmax, double ymax)
{
    polyline.Append(gp_Pnt2d(xmin, ymax));
    polyline.Append(gp_Pnt2d(xmax, ymax));
    polyline.Append(gp_Pnt2d(xmax, ymin));
    polyline.Append(gp_Pnt2d(xmin, ymin));
    polyline.Append(gp_Pnt2d(xmin, ymax));
}

// Without points the box stays void, and asking a void box for its limits raises.
Bnd_Box2d BoxOf(const TColgp_SequenceOfPnt2d& points)
{
    Bnd_Box2d box;
    for (const gp_Pnt2d& p : points)
        box.Add(p);
    return box;
}

} // namespace

// The point becomes a square with sides of twice the aperture: (10,10) with 2 spans (8,8) to
// (12,12).
FeatureSelector::PickShape FeatureSelector::MakePointPick(const gp_Pnt2d& point, double aperture)
{
    PickShape pick;
    pick.shape = SelectShapePoint;
    const double a = aperture;
    AppendCorners(pick.polyline, point.X() - a, point.Y() - a, point.X() + a, point.Y() + a);
    pick.box.Add(point);
    pick.box.Enlarge(std::fabs(aperture));
    pick.point = point;
    return pick;
}

// p1 and p2 may be any two opposite corners, as the minima and maxima sort them. The reference
// point is the top left corner, not p1.
FeatureSelector::PickShape FeatureSelector::MakeRectanglePick(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    PickShape pick;
    pick.shape = SelectShapeRectangle;
    pick.box.Add(p1);
    pick.box.Add(p2);
    AppendCorners(pick.polyline, std::fmin(p1.X(), p2.X()), std::fmin(p1.Y(), p2.Y()), std::fmax(p1.X(), p2.X()),
        std::fmax(p1.Y(), p2.Y()));
    pick.point = pick.polyline.First();
    return pick;
}

FeatureSelector::PickShape FeatureSelector::MakePolygonPick(const TColgp_SequenceOfPnt2d& polygon)
{
    PickShape pick;
    pick.shape = SelectShapePolygon;
    pick.polyline = polygon;
    if (!polygon.IsEmpty()) {
        // Closes the outline, so the polygon is expected open; one that already repeats its first
        // point gets it once more.
        pick.polyline.Append(polygon.First());
        pick.point = polygon.First();
    }
    pick.box = BoxOf(polygon);
    return pick;
}

FeatureSelector::PickShape FeatureSelector::MakeLinePick(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    PickShape pick;
    pick.shape = SelectShapeLine;
    pick.polyline.Append(p1);
    pick.polyline.Append(p2);
    pick.box.Add(p1);
    pick.box.Add(p2);
    pick.point = p1;
    return pick;
}

// The outline stays open, unlike that of a polygon, so no segment leads back to the first point.
FeatureSelector::PickShape FeatureSelector::MakePolylinePick(const TColgp_SequenceOfPnt2d& points)
{
    PickShape pick;
    pick.shape = SelectShapePolyline;
    pick.polyline = points;
    pick.box = BoxOf(points);
    if (!points.IsEmpty())
        pick.point = points.First();
    return pick;
}

FeatureMatchType FeatureSelector::PickByPolygon(const Feature2dBase* feature,
    const TColgp_SequenceOfPnt2d& polygon) const
{
    // An empty polygon must stop here, because Get below raises on a void box.
    if (feature == nullptr || polygon.IsEmpty())
        return FeatureMatchOutside;
    // Only the polygon's box enters: the pick is its rectangle.
    const Bnd_Box2d polygonBox = BoxOf(polygon);
    double xmin, ymin, xmax, ymax;
    polygonBox.Get(xmin, ymin, xmax, ymax);
    PickShape pick;
    pick.shape = SelectShapePolygon;
    AppendCorners(pick.polyline, xmin, ymin, xmax, ymax);
    pick.box = polygonBox;
    pick.point = pick.polyline.First();

    Bnd_Box2d box;
    TColgp_SequenceOfPnt2d points;
    CalculateFeatureBox::CalculateBox(feature, box, &points, 1);
    MatchContext context;
    context.layerID = feature->GetLayerID();
    context.boundary = m_boundary;
    context.pick = &pick;
    return MatchFeature(feature, box, points, context);
}

// The pick box goes first, so 0 means that the feature lies within the pick and not the reverse.
// Any answer but 0 and 1 counts as crossing.
FeatureMatchType FeatureSelector::GetOverlapBox(const Bnd_Box2d& pickBox, const Bnd_Box2d& featureBox)
{
    switch (GeometryTool::GetOverlapBox(pickBox, featureBox)) {
    case 0:
        return FeatureMatchInside;
    case 1:
        return FeatureMatchOutside;
    default:
        return FeatureMatchCrossing;
    }
}

// Folds the answers for the parts of a feature one at a time. From undetermined, inside and then
// outside give crossing, yet stop stays false, so a later part can still turn the result into
// contains. stop is set only when the new part alone settles the answer.
FeatureMatchType FeatureSelector::CombineMatch(FeatureMatchType sofar, FeatureMatchType part, bool& stop)
{
    stop = part == FeatureMatchCrossing || part == FeatureMatchContains;
    if (stop)
        return part;
    if (part == FeatureMatchUndetermined)
        return sofar;
    if (sofar == FeatureMatchUndetermined)
        return part;
    // Inside after outside, or outside after inside, is crossing; crossing stays.
    return sofar == part ? sofar : FeatureMatchCrossing;
}
