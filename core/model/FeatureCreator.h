#pragma once

#include "Feature2dList.h"
#include "FeatureTypes.h"
#include "Mfc.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <span>

class AngularDimension2dFeature;
class Arc2dFeature;
class ArcDimension2dFeature;
class BSplineCurve2dFeature;
class Balloon2dFeature;
class BalloonSetting;
class Circle2dFeature;
class DiameterDimension2dFeature;
class Dimension2dFeatureBase;
class DimensionSetting;
class Ellipse2dFeature;
class EllipseArc2dFeature;
class Feature2dBase;
class Feature2dList;
class Hatch2dFeature;
class HatchSetting;
class Image2dFeature;
class Lead2dFeature;
class LeadSetting;
class Line2dFeature;
class LinearDimension2dFeature;
class ParallelDimension2dFeature;
class PointMarker2dFeature;
class PointMarkerSetting;
class Polyline2dFeature;
class RadiusDimension2dFeature;
class Region2dFeature;
class Text2dFeature;
class TextSetting;
namespace Gdiplus {
class Image;
}

// The creation and update functions of the drawing model, all static members. No instance
// is ever made.
class FeatureCreator {
public:
    // Image features, the caller's. The given image stays the caller's: the feature holds a
    // clone of a 1-bit CCITT fax TIFF and a 32-bit ARGB bitmap of any other image. Null for a
    // null image or a width or height below 1e-7; an alignment outside 0 to 8 leaves 0.
    static Image2dFeature* CreateImageFeature(Gdiplus::Image* image, const gp_Pnt2d& location,
        LocateAlignment alignment, double width, double height,
        double angle);
    // The same from an image file; null when it cannot be loaded or is not supported.
    static Image2dFeature* CreateImageFeature(const CString& path, const gp_Pnt2d& location,
        LocateAlignment alignment, double width, double height,
        double angle);
    // The image of the file fitted into the rectangle of two corners, keeping its proportions,
    // its lower-left corner on the rectangle's.
    static Image2dFeature* CreateImageFeature(const CString& path, const gp_Pnt2d& corner1,
        const gp_Pnt2d& corner2);
    static Image2dFeature* CreateImageFeatureA(const char* path, const gp_Pnt2d& location,
        LocateAlignment alignment, double width, double height,
        double angle);

    FeatureCreator(const FeatureCreator&) { }
    FeatureCreator& operator=(const FeatureCreator&) { return *this; }

    // A new text with the text, the point and the angle brought into [0, 360), owned by the
    // caller, with the setting applied when one is given; null when the setting is refused.
    static Text2dFeature* CreateTextFeature(const CString& text, const gp_Pnt2d& point, double angle,
        const TextSetting* setting = nullptr);

    // Regions and hatches from picked features; each result is new and owned by the caller, or
    // null. A region from one closed polyline, B-spline curve, circle or ellipse.
    static Region2dFeature* CreateRegionFeature(const Feature2dBase* feature);
    // The region enclosed by two crossing features, bounded by the piece of each that holds
    // its pick point.
    static Region2dFeature* CreateRegionFeature(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
        const Feature2dBase* feature2, const gp_Pnt2d& pick2);
    // The region enclosed by a chain of picked features, pick i on edge i; no B-spline curves.
    // Picking the first feature again at the end closes the chain there. The edges are the
    // trimmed second, third, ... features, then the trimmed first.
    static Region2dFeature* CreateRegionFeature(const Feature2dList& edges, const TColgp_SequenceOfPnt2d& picks);
    // A hatch over the chain region of the outline, with the first holeCount holes of the two
    // hole arrays and the setting applied when one is given; null when the setting is refused.
    static Hatch2dFeature* CreateHatchFeature(const Feature2dList* outline, const TColgp_SequenceOfPnt2d* picks,
        std::span<const Feature2dList> holeLists,
        std::span<const TColgp_SequenceOfPnt2d> holePicks, int holeCount,
        const HatchSetting* setting);
    static Hatch2dFeature* CreateHatchFeature(const Feature2dList* outline, const TColgp_SequenceOfPnt2d* picks);
    // Adds the first count holes of the arrays; 0 when the count is not positive or larger than
    // either array, or when a hole cannot be built (the holes added before stay).
    static int CreateHatchFeature(Hatch2dFeature* hatch, std::span<const Feature2dList> lists,
        std::span<const TColgp_SequenceOfPnt2d> picks, int count);

    // A new lead from the template's common and shape parts (when given) with the points, the
    // text, the free mode and the text point, its text placed; null for points that do not
    // make a leader or when the setting is refused.
    static Lead2dFeature* CreateLeadFeature(const Lead2dFeature* templateLead, const CString& text,
        const TColgp_SequenceOfPnt2d& points, int freeMode,
        const gp_Pnt2d& textPoint, const LeadSetting* setting = nullptr);
    // Applies the setting when one is given (0, the lead unchanged, when it is refused), then
    // places the lead's text from its last segment (in free mode only the angle is taken).
    static int UpdateLeadFeature(Lead2dFeature* lead, const LeadSetting* setting = nullptr);
    // A new balloon from the template's common and shape parts (when given) with the text and
    // the lead points and the setting applied; null for coincident neighbouring points or a
    // refused setting.
    static Balloon2dFeature* CreateBalloonFeature(const Balloon2dFeature* templateBalloon, const CString& text,
        const TColgp_SequenceOfPnt2d& points,
        const BalloonSetting* setting = nullptr);

    // Lines, conics, polylines, B-splines and point markers. Each creator returns a new
    // feature that the caller owns, with the common part at its defaults, or null for
    // degenerate input. Angles are degrees. An input kind with untyped pointers is 0 for a
    // double, 1 for a gp_Pnt2d, 2 for a picked Feature2dBase whose pick point (gp_Pnt2d) the
    // second pointer gives. No Open CASCADE exception leaves these functions.

    // The line from p1 to p2.
    static Line2dFeature* CreateLineFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    // The line from p1 of the length towards p2; a negative length points away from p2.
    static Line2dFeature* CreateLineFeature(const gp_Pnt2d& p1, double length, const gp_Pnt2d& p2);

    // A radius of 0 or less gives null; one outside [1e-7, 1e15) leaves the circle at radius 0.
    static Circle2dFeature* CreateCircleFeature(const gp_Pnt2d& center, double radius);
    static Circle2dFeature* CreateCircleFeature(const gp_Pnt2d& center, const gp_Pnt2d& point);
    static Circle2dFeature* CreateCircleFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2,
        const gp_Pnt2d& p3);

    // Null for a radius of 0 or less, or for start and end equal as passed; both are then
    // normalised, so 0 and 360 give an arc with two equal angles. A direction other than 0
    // and 1 leaves the arc counter-clockwise.
    static Arc2dFeature* CreateArcFeature(const gp_Pnt2d& center, double radius, double start,
        double end, ArcDirection direction);
    static Arc2dFeature* CreateArcFeature(const Circle2dFeature* circle, double start, double end,
        ArcDirection direction);
    // The arc from p1 through p2 to p3.
    static Arc2dFeature* CreateArcFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2,
        const gp_Pnt2d& p3);
    // Start and end by input kind; a picked feature gives the angle of its carrier curve's
    // meeting with the circle nearest the pick.
    static Arc2dFeature* CreateArcFeature(const Circle2dFeature* circle, int kind1,
        const void* value1, const void* pick1, int kind2,
        const void* value2, const void* pick2,
        ArcDirection direction);

    // Line constructions. Each returns a new line, or null when the construction has no
    // solution or the line would be 1e-7 or shorter. "Up to a feature" ends where the feature's
    // carrier (a segment's whole line, an arc's whole circle) meets the construction line,
    // at the meeting nearest the pick (the first found on a tie). Straight features are
    // lines, infinite lines and rays.

    // From p1 to the x of p2; with a length, towards p2's side (right when p2 lies straight
    // above or below); up to a feature.
    static Line2dFeature* CreateHorizontalLineFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    static Line2dFeature* CreateHorizontalLineFeature(const gp_Pnt2d& p1, double length,
        const gp_Pnt2d& p2);
    static Line2dFeature* CreateHorizontalLineFeature(const gp_Pnt2d& p1,
        const Feature2dBase* feature,
        const gp_Pnt2d& pick);
    static Line2dFeature* CreateVerticalLineFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    static Line2dFeature* CreateVerticalLineFeature(const gp_Pnt2d& p1, double length,
        const gp_Pnt2d& p2);
    static Line2dFeature* CreateVerticalLineFeature(const gp_Pnt2d& p1, const Feature2dBase* feature,
        const gp_Pnt2d& pick);
    // Vertical when p1->p2 lies within 45 degrees of the y axis (45 included), else horizontal.
    static Line2dFeature* CreateHorizontalVerticalLineFeature(const gp_Pnt2d& p1,
        const gp_Pnt2d& p2);
    static Line2dFeature* CreateHorizontalVerticalLineFeature(const gp_Pnt2d& p1, double length,
        const gp_Pnt2d& p2);
    // The nearest meeting with the horizontal or the vertical through p1 (horizontal first).
    static Line2dFeature* CreateHorizontalVerticalLineFeature(const gp_Pnt2d& p1,
        const Feature2dBase* feature,
        const gp_Pnt2d& pick);
    // Along the line at the angle through p1: to the foot of p2, of a length (a negative one
    // runs backwards), or up to a feature.
    static Line2dFeature* CreateAngledLineFeature(double angle, const gp_Pnt2d& p1,
        const gp_Pnt2d& p2);
    static Line2dFeature* CreateAngledLineFeature(double angle, const gp_Pnt2d& p1, double length);
    static Line2dFeature* CreateAngledLineFeature(double angle, const gp_Pnt2d& p1,
        const Feature2dBase* feature, const gp_Pnt2d& pick);
    // At the angle with the length, on the side of p2's foot.
    static Line2dFeature* CreateLineFeature(const gp_Pnt2d& p1, double length, double angle,
        const gp_Pnt2d& p2);
    // From p1 through p2 up to the feature, the meeting nearest p2.
    static Line2dFeature* CreateLineFeature(const gp_Pnt2d& p1, const Feature2dBase* feature,
        const gp_Pnt2d& p2);
    // The segment of a straight feature between the feet of p1 and p2.
    static Line2dFeature* CreateLineFeature(const Feature2dBase* straight, const gp_Pnt2d& p1,
        const gp_Pnt2d& p2);
    // From the foot of p1 in the feature's direction, of a length of at least 1e-7.
    static Line2dFeature* CreateLineFeature(const Feature2dBase* straight, const gp_Pnt2d& p1,
        double length);
    // From the foot of p1 along the straight feature up to the other feature.
    static Line2dFeature* CreateLineFeature(const Feature2dBase* straight, const gp_Pnt2d& p1,
        const Feature2dBase* feature, const gp_Pnt2d& pick);
    // From p1 to the touching point of the tangent through p1 nearest the pick.
    static Line2dFeature* CreateTangentLineFeature(const gp_Pnt2d& p1, const Feature2dBase* feature,
        const gp_Pnt2d& pick);
    // Between the touching points of the common tangent whose touching parameters lie nearest
    // those of the picks (measured the shorter way round on closed carriers).
    static Line2dFeature* CreateTangentLineFeature(const Feature2dBase* feature1,
        const gp_Pnt2d& pick1,
        const Feature2dBase* feature2,
        const gp_Pnt2d& pick2);
    // From the touching point of the tangent at p1's foot to p2's foot on that tangent.
    static Line2dFeature* CreateTangentLineFeature(const Feature2dBase* feature, const gp_Pnt2d& p1,
        const gp_Pnt2d& p2);
    // From p1 to its foot on the feature nearest the pick.
    static Line2dFeature* CreatePerpendicularLineFeature(const gp_Pnt2d& p1,
        const Feature2dBase* feature,
        const gp_Pnt2d& pick);
    // Standing on the feature at p1's nearest foot, reaching as far as p2's foot on the normal.
    static Line2dFeature* CreatePerpendicularLineFeature(const Feature2dBase* feature,
        const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    // The segment with the pick point's nearest perpendicular foot.
    static Line2dFeature* CreateLineFeatureFromPolylineSegment(const Polyline2dFeature* polyline,
        const gp_Pnt2d& pick);

    // Parallels. Each builds the offset of the base (the distance forms: at the distance on the
    // side point's side; the through forms: through the point) and bounds it: a straight base
    // (line, infinite line, ray, or a polyline's segment nearest the pick) gives a line along
    // the offset, a circle or arc base a counter-clockwise arc on the whole offset circle.
    // Starts and ends are points (their feet, or their directions from the centre), angles
    // (circular bases), lengths (straight bases) or features (where the offset meets them).
    // Most distance forms bound the base itself when the distance is below 1e-7; the first
    // length form and the first end-feature form give null then. Each result is new, or null.
    static Feature2dBase* CreateParallelFeatureByLength(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side,
        const gp_Pnt2d& startPoint, double length);
    static Feature2dBase* CreateParallelFeatureByLength(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through,
        const gp_Pnt2d& startPoint, double length);
    static Feature2dBase* CreateParallelFeatureByLength(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side,
        const Feature2dBase* startFeature,
        double length);
    static Feature2dBase* CreateParallelFeatureByLength(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through,
        const Feature2dBase* startFeature,
        double length);
    static Feature2dBase* CreateParallelFeatureByEndPoint(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side,
        const gp_Pnt2d& startPoint,
        const gp_Pnt2d& endPoint);
    static Feature2dBase* CreateParallelFeatureByEndPoint(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side, double startAngle,
        const gp_Pnt2d& endPoint);
    static Feature2dBase* CreateParallelFeatureByEndPoint(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side,
        const Feature2dBase* startFeature,
        const gp_Pnt2d& startPick,
        const gp_Pnt2d& endPoint);
    static Feature2dBase* CreateParallelFeatureByEndPoint(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through,
        const gp_Pnt2d& startPoint,
        const gp_Pnt2d& endPoint);
    static Feature2dBase* CreateParallelFeatureByEndPoint(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through, double startAngle,
        const gp_Pnt2d& endPoint);
    static Feature2dBase* CreateParallelFeatureByEndPoint(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through,
        const Feature2dBase* startFeature,
        const gp_Pnt2d& startPick,
        const gp_Pnt2d& endPoint);
    static Feature2dBase* CreateParallelFeatureByEndAngle(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side,
        const gp_Pnt2d& startPoint, double endAngle);
    static Feature2dBase* CreateParallelFeatureByEndAngle(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side, double startAngle,
        double endAngle);
    static Feature2dBase* CreateParallelFeatureByEndAngle(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side,
        const Feature2dBase* startFeature,
        const gp_Pnt2d& startPick, double endAngle);
    static Feature2dBase* CreateParallelFeatureByEndAngle(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through,
        const gp_Pnt2d& startPoint, double endAngle);
    static Feature2dBase* CreateParallelFeatureByEndAngle(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through, double startAngle,
        double endAngle);
    static Feature2dBase* CreateParallelFeatureByEndAngle(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through,
        const Feature2dBase* startFeature,
        const gp_Pnt2d& startPick, double endAngle);
    static Feature2dBase* CreateParallelFeatureByEndFeature(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side,
        const gp_Pnt2d& startPoint,
        const Feature2dBase* endFeature,
        const gp_Pnt2d& endPick);
    static Feature2dBase* CreateParallelFeatureByEndFeature(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side, double startAngle,
        const Feature2dBase* endFeature,
        const gp_Pnt2d& endPick);
    static Feature2dBase* CreateParallelFeatureByEndFeature(const Feature2dBase* base,
        const gp_Pnt2d& pick, double distance,
        const gp_Pnt2d& side,
        const Feature2dBase* startFeature,
        const gp_Pnt2d& startPick,
        const Feature2dBase* endFeature,
        const gp_Pnt2d& endPick);
    static Feature2dBase* CreateParallelFeatureByEndFeature(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through,
        const gp_Pnt2d& startPoint,
        const Feature2dBase* endFeature,
        const gp_Pnt2d& endPick);
    static Feature2dBase* CreateParallelFeatureByEndFeature(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through, double startAngle,
        const Feature2dBase* endFeature,
        const gp_Pnt2d& endPick);
    static Feature2dBase* CreateParallelFeatureByEndFeature(const Feature2dBase* base,
        const gp_Pnt2d& pick,
        const gp_Pnt2d& through,
        const Feature2dBase* startFeature,
        const gp_Pnt2d& startPick,
        const Feature2dBase* endFeature,
        const gp_Pnt2d& endPick);
    // The plain offsets, as FeatureOffsetting gives them.
    static Feature2dBase* CreateOffsetFeature(const Feature2dBase* feature, double distance,
        const gp_Pnt2d& side);
    static Feature2dBase* CreateOffsetFeature(const Feature2dBase* feature,
        const gp_Pnt2d& through);
    // A new list: a copy of the feature (when withBase is non-zero), then its offsets by
    // -spacing1, -2 spacing1, ... (count1 of them) and +spacing2, +2 spacing2, ... (count2).
    // Null when an offset fails, for types other than lines, polylines, circles, arcs,
    // B-splines, infinite lines and rays, and for a polyline whose last two segments run
    // straight on.
    static Feature2dList* CreateMultiLineFeature(const Feature2dBase* feature, int count1,
        int count2, double spacing1, double spacing2,
        int withBase);

    // The larger radius becomes the major radius and lies along the angle; a radius below
    // 1e-7 gives null.
    static Ellipse2dFeature* CreateEllipseFeature(const gp_Pnt2d& center, double r1, double r2,
        double angle);
    static Ellipse2dFeature* CreateEllipseFeature(const gp_Pnt2d& center, const gp_Pnt2d& p1,
        double r2, double angle);
    static Ellipse2dFeature* CreateEllipseFeature(const gp_Pnt2d& center, double r1,
        const gp_Pnt2d& p2, double angle);
    static Ellipse2dFeature* CreateEllipseFeature(const gp_Pnt2d& center, const gp_Pnt2d& p1,
        const gp_Pnt2d& p2, double angle);
    // Radii by kind 0 (value) or 1 (distance from the centre), the angle by kind 0 or 1
    // (direction from the centre).
    static Ellipse2dFeature* CreateEllipseFeature(const gp_Pnt2d& center, int kind1,
        const void* value1, int kind2,
        const void* value2, int kindAngle,
        const void* valueAngle);

    // Start and end are polar angles from the major axis; a point gives its polar angle less
    // the ellipse angle.
    static EllipseArc2dFeature* CreateEllipseArcFeature(const gp_Pnt2d& center, double r1,
        double r2, double angle, double start,
        double end, ArcDirection direction);
    static EllipseArc2dFeature* CreateEllipseArcFeature(const Ellipse2dFeature* ellipse,
        double start, double end,
        ArcDirection direction);
    static EllipseArc2dFeature* CreateEllipseArcFeature(const Ellipse2dFeature* ellipse,
        const gp_Pnt2d& startPoint, double end,
        ArcDirection direction);
    static EllipseArc2dFeature* CreateEllipseArcFeature(const Ellipse2dFeature* ellipse,
        const gp_Pnt2d& startPoint,
        const gp_Pnt2d& endPoint,
        ArcDirection direction);
    static EllipseArc2dFeature* CreateEllipseArcFeature(const Ellipse2dFeature* ellipse,
        int kind1, const void* value1,
        const void* pick1, int kind2,
        const void* value2, const void* pick2,
        ArcDirection direction);

    static Polyline2dFeature* CreatePolylineFeature(const TColgp_SequenceOfPnt2d& points);
    // The closed axis-parallel rectangle, counter-clockwise from its lower-left corner.
    static Polyline2dFeature* CreatePolylineFeature(const gp_Pnt2d& corner1,
        const gp_Pnt2d& corner2);
    // The closed rectangle whose alignment point lies on the point, turned about it by the angle.
    static Polyline2dFeature* CreateRectanglePolylineFeature(double width, double height,
        double angle,
        LocateAlignment alignment,
        const gp_Pnt2d& point);
    // Closed regular polygons of count + 1 vertices, counter-clockwise, the first vertex on the
    // direction of the angle from the centre.
    static Polyline2dFeature* CreateInscribedPolygonPolylineFeature(int count,
        const gp_Pnt2d& center,
        double radius, double angle);
    static Polyline2dFeature* CreateCircumscribedPolygonPolylineFeature(int count,
        const gp_Pnt2d& center,
        double radius,
        double angle);
    // At most 1024 sides.
    static Polyline2dFeature* CreateOneSidePolygonPolylineFeature(int count,
        const gp_Pnt2d& center,
        double side, double angle);
    // The polygon on the side p1-p2, lying to its left; at most 1024 sides.
    static Polyline2dFeature* CreateVertexPolygonPolylineFeature(int count, const gp_Pnt2d& p1,
        const gp_Pnt2d& p2);

    // Uniform knots, open or periodic, and weights 1.
    static BSplineCurve2dFeature* CreateBSplineCurveFeatureByControlPoints(
        const TColgp_SequenceOfPnt2d& poles, int degree, int periodic);
    // The interpolating curve; a curve of degree 1 comes back as a polyline.
    static Feature2dBase* CreateBSplineCurveFeatureByInterpolatePoints(
        const TColgp_SequenceOfPnt2d& points, int periodic);

    // A marker at the point with the model's common part, symbol, angle and size (not its
    // attributes), then the setting's defined fields; null when the setting is refused.
    static PointMarker2dFeature* CreatePointMarkerFeature(const PointMarker2dFeature* model,
        const gp_Pnt2d& point,
        const PointMarkerSetting* setting);
    static PointMarker2dFeature* CreateRelativePointMarkerFeature(const gp_Pnt2d& base,
        double distance, double angle);
    static PointMarker2dFeature* CreateRelativePointMarkerFeature(const gp_Pnt2d& base,
        double distance,
        const gp_Pnt2d& toward);
    // The marker functions append default markers, as copies the list owns, and return 1, or
    // 0 with the list unchanged.
    // The self-intersections of a polyline or B-spline.
    static int CreateIntersectionPointMarkerFeature(const Feature2dBase* feature,
        Feature2dList& list);
    // Where the carrier curves of two curve features meet, extensions included.
    static int CreateIntersectionPointMarkerFeature(const Feature2dBase* feature1,
        const Feature2dBase* feature2,
        Feature2dList& list);
    // The inner points dividing p1-p2 into value parts (bySpacing 0), or at every value from
    // p1 (any other bySpacing).
    static int CreateDivisionPointMarkerFeature(const gp_Pnt2d& p1, const gp_Pnt2d& p2,
        int bySpacing, double value, Feature2dList& list);

    // Straight dimensions. Each update applies the setting first when one is given (0 when it
    // is refused), then recomputes the value text (remeasure 0 keeps a stored text other than
    // the undefined marker), the text's horizontal position (chosen automatically when
    // autoHorizon is set), the arrow side and types, the outside lengths, the projection-line
    // extensions and the text's centre point and angle. The answer is the validity of the
    // result; a failed update keeps what it had already stored.
    static int UpdateLinearDimensionFeature(LinearDimension2dFeature* dimension, int remeasure,
        const DimensionSetting* setting, int autoHorizon);
    // A new linear (or, with parallel set, parallel) dimension owned by the caller, with the
    // setting applied and computed; null when a value, the setting or the computation is refused.
    // The setting's automatic horizontal position holds only with keepAutoHorizon set.
    static LinearDimension2dFeature* CreateLinearDimensionFeature(const gp_Pnt2d& start, const gp_Pnt2d& end,
        double projectionLength, double projectionAngle,
        double dimensionAngle, unsigned char manualMode,
        const CString& valueText, unsigned char freeMode,
        const gp_Pnt2d& textPoint, int parallel,
        const DimensionSetting* setting, int keepAutoHorizon);

    // Grip updates of linear and parallel dimensions: each moves one handle, keeps what the
    // handle does not own and recomputes with UpdateLinearDimensionFeature(dimension, 1, null,
    // 0). 0 when the new geometry is refused (nothing changed then) or the update fails. The
    // dimension angle is turned where needed to keep pointing from the start to the end side.
    // The end point moves to the point and the projection lines take the angle.
    static int UpdateLinearDimensionFeature(LinearDimension2dFeature* dimension, const gp_Pnt2d& point,
        double projectionAngle);
    // The start point moves; the dimension line stays.
    static int UpdateLinearDimensionFeatureByStartPoint(LinearDimension2dFeature* dimension, const gp_Pnt2d& point);
    // Both measured points move; the dimension line stays.
    static int UpdateLinearDimensionFeatureByStartAndEndPoint(LinearDimension2dFeature* dimension,
        const gp_Pnt2d& start, const gp_Pnt2d& end);
    // The start point moves and the dimension line with it.
    static int UpdateLinearDimensionFeatureByStartAndDimStartPoint(LinearDimension2dFeature* dimension,
        const gp_Pnt2d& point);
    // The end point moves and the dimension line's end with it.
    static int UpdateLinearDimensionFeatureByEndAndDimEndPoint(LinearDimension2dFeature* dimension,
        const gp_Pnt2d& point);
    // The dimension line moves to pass through the point's foot on the start-side (end-side)
    // projection line.
    static int UpdateLinearDimensionFeatureByDimStartPoint(LinearDimension2dFeature* dimension, const gp_Pnt2d& point);
    static int UpdateLinearDimensionFeatureByDimEndPoint(LinearDimension2dFeature* dimension, const gp_Pnt2d& point);
    // The start (start non-zero) or the end point of a parallel dimension moves; the projection
    // lines turn with the measured segment.
    static int UpdateParallelDimensionFeatureByStartOrEndPoint(ParallelDimension2dFeature* dimension,
        const gp_Pnt2d& point, int start);
    static int UpdateParallelDimensionFeatureByStartAndEndPoint(ParallelDimension2dFeature* dimension,
        const gp_Pnt2d& start, const gp_Pnt2d& end);
    // The dimension line moves to the point's foot on the start-side (start non-zero) or the
    // end-side projection line.
    static int UpdateParallelDimensionFeatureByDimStartOrDimEndPoint(ParallelDimension2dFeature* dimension,
        const gp_Pnt2d& point, int start);
    // The end point turns about the start point to the new dimension angle.
    static int UpdateParallelDimensionFeatureByDimensionAngle(ParallelDimension2dFeature* dimension, double angle);

    // Radius and diameter dimensions from a point on the curve (start) and the centre, or two
    // points of the circle; null for coinciding points, a value text above 256 bytes, a refused
    // setting or a failed computation.
    static RadiusDimension2dFeature* CreateRadiusDimensionFeature(const gp_Pnt2d& start, const gp_Pnt2d& end,
        BYTE manualMode, const CString& valueText, BYTE freeMode,
        const gp_Pnt2d& textPoint, const DimensionSetting* setting);
    static DiameterDimension2dFeature* CreateDiameterDimensionFeature(const gp_Pnt2d& start, const gp_Pnt2d& end,
        BYTE manualMode, const CString& valueText, BYTE freeMode,
        const gp_Pnt2d& textPoint, const DimensionSetting* setting);
    static int UpdateRadiusDimensionFeature(RadiusDimension2dFeature* dimension, int remeasure,
        const DimensionSetting* setting, int autoHorizon);
    static int UpdateDiameterDimensionFeature(DiameterDimension2dFeature* dimension, int remeasure,
        const DimensionSetting* setting, int autoHorizon);

    // Angular and arc-length dimensions, updated as the straight ones: the value text, the text's
    // place along the dimension arc, the arrows, the outside lengths and projection-line
    // extensions and the text's centre point and angle.
    static int UpdateAngularDimensionFeature(AngularDimension2dFeature* dimension, int remeasure,
        const DimensionSetting* setting, int autoHorizon);
    static int UpdateArcDimensionFeature(ArcDimension2dFeature* dimension, int remeasure,
        const DimensionSetting* setting, int autoHorizon);
    // A new angular dimension owned by the caller, from the vertex, a point on each arm and the
    // dimension arc's radius, with the setting applied and computed; null when a value, the
    // setting or the computation is refused.
    static AngularDimension2dFeature* CreateAngularDimensionFeature(const gp_Pnt2d& centre, const gp_Pnt2d& start,
        const gp_Pnt2d& end, double radius, BYTE manualMode, const CString& valueText, BYTE freeMode,
        const gp_Pnt2d& valueTextPoint, const DimensionSetting* setting);
    // A new arc-length dimension of the counter-clockwise arc, its dimension arc placed by the
    // projection length (inside the arc when negative); null as above.
    static ArcDimension2dFeature* CreateArcDimensionFeature(const gp_Pnt2d& centre, double radius,
        double startAngle, double endAngle, double projectionLength, BYTE manualMode,
        const CString& valueText, BYTE freeMode, const gp_Pnt2d& valueTextPoint,
        const DimensionSetting* setting);

    // Recomputes a dimension of any kind from its measurement (remeasure 1) with its kind's
    // update; 0 for a feature that is no dimension. The two doubles are not used.
    static int UpdateDimensionFeature(Dimension2dFeatureBase* dimension, const DimensionSetting* setting,
        int autoHorizon, double, double);
    // Grips of an arc-length dimension: the point fixes the start (end) angle and the measured
    // radius, and the dimension is recomputed. 0, changing nothing, when the dimension arc cannot
    // be formed or the point lies on the centre; the start-and-end update that refuses the end
    // point keeps the new start angle.
    static int UpdateArcDimensionFeaturByStartPoint(ArcDimension2dFeature* dimension, const gp_Pnt2d& point);
    static int UpdateArcDimensionFeaturByEndPoint(ArcDimension2dFeature* dimension, const gp_Pnt2d& point);
    static int UpdateArcDimensionFeaturByStartAndEndPoint(ArcDimension2dFeature* dimension,
        const gp_Pnt2d& startPoint, const gp_Pnt2d& endPoint);

protected:
    FeatureCreator() { }
    virtual ~FeatureCreator() { }

    // The angle (degrees, [0, 360)) from the centre to where the feature's carrier curve meets
    // the circle nearest the pick; 0 when it is no curve feature or they do not meet.
    static int GetArcAngleFromFeature(const Circle2dFeature* circle, const Feature2dBase* feature,
        const gp_Pnt2d& pick, double& angle);
    // As above on the ellipse, the angle measured from its major axis and not normalised.
    static int GetEllipseArcAngleFromFeature(const Ellipse2dFeature* ellipse,
        const Feature2dBase* feature, const gp_Pnt2d& pick,
        double& angle);
    // Where the two features meet first, a line or ray taken as its whole line: 1 and the
    // point, or 0.
    static int GetIntersectPointForParallelFeature(const Feature2dBase* feature1,
        const Feature2dBase* feature2, gp_Pnt2d& point);
};
