/*
 * Checks the bounding box computed for each kind of drawing feature against extents worked out by
 * hand. Most tests go through one helper that starts from a void box, so what comes back is the
 * feature's own contribution; the tests on accumulation and on unsupported types call the
 * calculation directly with a box that already has content. The same call can fill a list of
 * outline points, which matters for texts, images and OLE objects, and takes a flag that adds the
 * centre of an arc. Composite features are compared with the union of the boxes of their resolved
 * parts.
 */
#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "Balloon2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "CalculateFeatureBox.h"
#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FixedTextMeasurer.h"
#include "GeometryTestUtil.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "RegionTestUtil.h"
#include "ResolveRecorder.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geometrytest;

namespace {

struct Extent {
    double xmin, ymin, xmax, ymax;
};

// A tolerance of 0 asks for exact equality. The void check has to come first, because Open CASCADE
// throws when the limits of a void box are read. A failed ASSERT leaves only this helper, so the
// calling test goes on.
void ExpectBox(const Bnd_Box2d& box, const Extent& e, double tolerance, const char* what = "")
{
    ASSERT_FALSE(box.IsVoid()) << what;
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmin, e.xmin, tolerance) << what;
    EXPECT_NEAR(ymin, e.ymin, tolerance) << what;
    EXPECT_NEAR(xmax, e.xmax, tolerance) << what;
    EXPECT_NEAR(ymax, e.ymax, tolerance) << what;
}

Bnd_Box2d BoxOf(const Feature2dBase& feature, int withCentre = 0,
    TColgp_SequenceOfPnt2d* outline = nullptr)
{
    Bnd_Box2d box;
    CalculateFeatureBox::CalculateBox(&feature, box, outline, withCentre);
    return box;
}

// The position is left at its default, so the expected boxes in the table lie about the origin.
PointMarker2dFeature Marker(PointMarkerType type, double size, double angle)
{
    PointMarker2dFeature m;
    m.SetPointMarkerType(type);
    m.SetSize(size);
    m.SetAngle(angle);
    return m;
}

// Unit weights keep the curve non-rational. With three poles it is a single parabola that starts
// at the first pole and ends at the last.
BSplineCurve2dFeature QuadraticSpline(std::initializer_list<gp_Pnt2d> poles)
{
    BSplineCurve2dFeature spline;
    spline.SetDegree(2);
    spline.SetPointArray(Points(poles));
    TColStd_SequenceOfReal weights;
    // There has to be one weight for each pole.
    for (size_t i = 0; i < poles.size(); ++i)
        weights.Append(1.0);
    spline.SetWeights(weights);
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger mults;
    GeometryTool::CreateOpenUniformKnot(2, static_cast<int>(poles.size()), 0, knots, mults);
    spline.SetKnots(knots, mults);
    return spline;
}

} // namespace

TEST(CalculateFeatureBoxTest, PointMarkersByType)
{
    // The square of side 2 has its corners at (±1, ±1), and a turn of 45 degrees puts them on the
    // axes at sqrt 2. The plus gives the same box as that turned square. The diagonal cross
    // behaves like a plus with 45 degrees added, so it gives sqrt 2 at 0 degrees and 1 at 45. For
    // the triangle the size is its height: size 3 puts one corner 2 above the centre and the base
    // 1 below, with half a base of sqrt 3.
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), s60 = std::sqrt(3.0) / 2.0;
    struct Case {
        PointMarkerType type;
        double size, angle;
        Extent box;
    } cases[] = {
        {PointMarkerPlus, 2, 45, {-r2, -r2, r2, r2}},
        {PointMarkerSquare, 2, 0, {-1, -1, 1, 1}},
        {PointMarkerFilledSquare, 2, 45, {-r2, -r2, r2, r2}},
        {PointMarkerCircle, 2, 45, {-1, -1, 1, 1}},
        {PointMarkerFilledCircle, 2, 45, {-1, -1, 1, 1}},
        {PointMarkerDiagonalCross, 2, 0, {-r2, -r2, r2, r2}},
        {PointMarkerDiagonalCross, 2, 45, {-1, -1, 1, 1}},
        {PointMarkerTriangle, 3, 0, {-r3, -1, r3, 2}},
        {PointMarkerFilledTriangle, 3, 180, {-r3, -2, r3, 1}},
        // A hexagon of circumradius 1 with a corner straight up, then turned a quarter.
        {PointMarkerAsterisk, 2, 0, {-s60, -1, s60, 1}},
        {PointMarkerAsterisk, 2, 90, {-1, -s60, 1, s60}},
        {PointMarkerDot, 2, 45, {0, 0, 0, 0}},
    };
    // Circles ignore the angle, and a dot gives a box of no size at its point, which is not the
    // same as a void box.
    for (const Case& c : cases) {
        const std::string what = "type " + std::to_string(c.type) + " angle " + std::to_string(c.angle);
        ExpectBox(BoxOf(Marker(c.type, c.size, c.angle)), c.box, 1e-12, what.c_str());
    }

    // The triangle's corners themselves, not only its extent.
    PointMarker2dFeature triangle = Marker(PointMarkerTriangle, 3, 0);
    // The box moves with the marker: y runs from 20 - 1 to 20 + 2 and x reaches sqrt 3 to either
    // side of 10.
    triangle.SetPoint(gp_Pnt2d(10, 20));
    Bnd_Box2d box = BoxOf(triangle);
    ExpectBox(box, {10 - r3, 19, 10 + r3, 22}, 1e-12);

    // Type 6 at 0 degrees is type 3 at 45, also away from the origin.
    PointMarker2dFeature cross = Marker(PointMarkerDiagonalCross, 5, 0);
    PointMarker2dFeature plus = Marker(PointMarkerPlus, 5, 45);
    cross.SetPoint(gp_Pnt2d(3, -4));
    plus.SetPoint(gp_Pnt2d(3, -4));
    double a[4], b[4];
    BoxOf(cross).Get(a[0], a[1], a[2], a[3]);
    BoxOf(plus).Get(b[0], b[1], b[2], b[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(a[i], b[i]);

    // A marker type of 10 adds nothing, not even the marker's point.
    EXPECT_TRUE(BoxOf(Marker(static_cast<PointMarkerType>(10), 2, 0)).IsVoid());
}

TEST(CalculateFeatureBoxTest, LinesPolylinesCirclesAndEllipses)
{
    Line2dFeature line;
    // Neither end holds both minima, so the box has to take the smaller and larger value of each
    // coordinate separately.
    line.SetPoint(gp_Pnt2d(3, -1), gp_Pnt2d(-2, 4));
    ExpectBox(BoxOf(line), {-2, -1, 3, 4}, 0);

    Polyline2dFeature polyline;
    polyline.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(5, 7), gp_Pnt2d(-1, 2)}));
    ExpectBox(BoxOf(polyline), {-1, 0, 5, 7}, 0);

    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(1, 2));
    circle.SetRadius(3);
    ExpectBox(BoxOf(circle), {-2, -1, 4, 5}, 0);

    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(1, 1));
    ellipse.SetRadius(2, 1);
    // The quarter turn swaps the half-axes: 1 across and 2 up from (1, 1), giving x from 0 to 2
    // and y from -1 to 3.
    ellipse.SetAngle(90);
    ExpectBox(BoxOf(ellipse), {0, -1, 2, 3}, 1e-9);
    // Open CASCADE bounds a turned ellipse by the box of its turned frame: at 45 degrees that is
    // (2 + 1) / sqrt 2 either way, which holds the curve's own half-extent sqrt 2.5.
    ellipse.SetAngle(45);
    // About 2.12, against 1.58 for the curve itself, so the box of a turned ellipse is looser than
    // the curve.
    const double e = 3.0 / std::sqrt(2.0);
    ExpectBox(BoxOf(ellipse), {1 - e, 1 - e, 1 + e, 1 + e}, 1e-9);
}

TEST(CalculateFeatureBoxTest, TheBoxIsExtendedNotReplaced)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1));
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(10, 0));
    circle.SetRadius(1);
    Bnd_Box2d box;
    // This point lies outside both shapes and supplies xmin -5 and ymax 20, while the circle
    // supplies xmax 11 and ymin -1. If either call reset the box, one of these limits would be
    // lost.
    box.Add(gp_Pnt2d(-5, 20));
    CalculateFeatureBox::CalculateBox(&line, box, nullptr, 0);
    CalculateFeatureBox::CalculateBox(&circle, box, nullptr, 0);
    ExpectBox(box, {-5, -1, 11, 20}, 0);
}

TEST(CalculateFeatureBoxTest, ArcsAddTheirCentreOnlyWhenAsked)
{
    Arc2dFeature arc;
    arc.SetRadius(1);
    arc.SetAngle(30, 60);
    // From 30 to 60 degrees the unit circle passes none of its axis points, so the two ends alone
    // set the box: (0.866, 0.5) and (0.5, 0.866).
    const double c = std::cos(M_PI / 6), s = 0.5;
    const Bnd_Box2d without = BoxOf(arc);
    ExpectBox(without, {s, s, c, c}, 1e-7);
    EXPECT_TRUE(without.IsOut(gp_Pnt2d(0, 0)));
    const Bnd_Box2d with = BoxOf(arc, 1);
    EXPECT_FALSE(with.IsOut(gp_Pnt2d(0, 0)));
    ExpectBox(with, {0, 0, c, c}, 1e-7);

    // A clockwise arc from 30 to 60 covers the other 330 degrees.
    arc.SetDirection(ArcDirectionClockwise);
    // The long way round passes all four axis points, so the box is that of the full circle and
    // the centre is inside it without being added.
    ExpectBox(BoxOf(arc), {-1, -1, 1, 1}, 1e-7);

    EllipseArc2dFeature ellipseArc;
    ellipseArc.SetCenterPoint(gp_Pnt2d(5, 5));
    ellipseArc.SetRadius(2, 1);
    // The range from 10 to 80 degrees stays within one quadrant, so the curve's box keeps clear of
    // the centre and the flag makes a visible difference.
    ellipseArc.SetStartEndAngle(10, 80);
    EXPECT_TRUE(BoxOf(ellipseArc).IsOut(gp_Pnt2d(5, 5)));
    EXPECT_FALSE(BoxOf(ellipseArc, 1).IsOut(gp_Pnt2d(5, 5)));
}

TEST(CalculateFeatureBoxTest, BSplinesNeverAddACentre)
{
    const BSplineCurve2dFeature spline =
        QuadraticSpline({gp_Pnt2d(10, 10), gp_Pnt2d(11, 12), gp_Pnt2d(12, 10)});
    // Both results have to be identical to the last bit, since the flag must not touch this type
    // at all.
    double a[4], b[4];
    BoxOf(spline, 0).Get(a[0], a[1], a[2], a[3]);
    BoxOf(spline, 1).Get(b[0], b[1], b[2], b[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], b[i]);
    EXPECT_NEAR(a[0], 10, 1e-7);
    EXPECT_NEAR(a[2], 12, 1e-7);
    EXPECT_NEAR(a[1], 10, 1e-7);
    EXPECT_GT(a[3], 10.9); // the curve's peak, 11, not the middle pole's 12
    // The upper limit is the control polygon's height, so a box that is somewhat looser than the
    // curve is accepted. The curve peaks at (10 + 2 * 12 + 10) / 4 = 11.
    EXPECT_LT(a[3], 12.0 + 1e-7);
}

TEST(CalculateFeatureBoxTest, InfiniteLinesAndRaysOpenTheBox)
{
    InfiniteLine2dFeature line;
    Bnd_Box2d whole = BoxOf(line);
    EXPECT_TRUE(whole.IsWhole());

    // A ray opens the box only on the sides its direction points to. For (-1, 1) these are xmin
    // and ymax; a zero component opens neither side of its axis, and the closed sides stay at the
    // start point.
    struct Case {
        gp_Pnt2d start;
        gp_Dir2d direction;
        bool openXmin, openXmax, openYmin, openYmax;
    } cases[] = {
        {gp_Pnt2d(0, 0), gp_Dir2d(1, 0), false, true, false, false},
        {gp_Pnt2d(2, 3), gp_Dir2d(0, -1), false, false, true, false},
        {gp_Pnt2d(2, 3), gp_Dir2d(-1, 1), true, false, false, true},
    };
    for (const Case& c : cases) {
        SemiInfiniteLine2dFeature ray;
        ray.SetPoint(c.start);
        ray.SetDirection(c.direction);
        const Bnd_Box2d box = BoxOf(ray);
        EXPECT_EQ(box.IsOpenXmin(), c.openXmin);
        EXPECT_EQ(box.IsOpenXmax(), c.openXmax);
        EXPECT_EQ(box.IsOpenYmin(), c.openYmin);
        EXPECT_EQ(box.IsOpenYmax(), c.openYmax);
        double xmin, ymin, xmax, ymax;
        box.Get(xmin, ymin, xmax, ymax);
        // Open sides come back as a huge number instead of a coordinate, so only the closed ones
        // are compared with the start.
        if (!c.openXmin) {
            EXPECT_EQ(xmin, c.start.X());
        }
        if (!c.openXmax) {
            EXPECT_EQ(xmax, c.start.X());
        }
        if (!c.openYmin) {
            EXPECT_EQ(ymin, c.start.Y());
        }
        if (!c.openYmax) {
            EXPECT_EQ(ymax, c.start.Y());
        }
    }
}

TEST(CalculateFeatureBoxTest, HatchesTakeTheBoxOfTheirOuterBoundary)
{
    // An outer boundary of an arc over a chord, the arc's centre below the chord; a hole
    // reaching outside it (drawn wrong on purpose) adds nothing, and the centre flag does not
    // reach the edges.
    const double c = 3 * std::cos(M_PI / 6);
    // The arc of radius 3 from 30 to 150 degrees ends at (±2.598, 1.5), where the chord joins it,
    // and peaks at y = 3.
    Region2dFeature outer;
    Arc2dFeature top = regiontest::Arc(0, 0, 3, 30, 150);
    Line2dFeature chord = regiontest::Line(-c, 1.5, c, 1.5);
    outer.AddFeature(&top);
    outer.AddFeature(&chord);
    Hatch2dFeature hatch;
    ASSERT_EQ(hatch.SetOuterRegion(&outer), 1);
    Region2dFeature hole = regiontest::Square(-1, -1, 50);
    hatch.AddInnerRegions(&hole);
    ExpectBox(BoxOf(hatch), {-c, 1.5, c, 3}, 1e-7);
    // If the flag were passed on to the edges, the arc's centre at the origin would pull ymin from
    // 1.5 down to 0.
    ExpectBox(BoxOf(hatch, 1), {-c, 1.5, c, 3}, 1e-7);

    // A region on its own has no box.
    EXPECT_TRUE(BoxOf(outer).IsVoid());
}

TEST(CalculateFeatureBoxTest, TypesWithoutABoxLeaveItUnchanged)
{
    // The stubs stand for feature types that the calculation does not handle.
    for (int type : {8, 33, 99}) {
        StubFeature stub(type);
        EXPECT_TRUE(BoxOf(stub).IsVoid()) << type;
        Bnd_Box2d box;
        box.Update(1, 2, 3, 4);
        // The point (7, 7) lies outside the box, so using it would show in the extent. Unlike a
        // text, an unhandled type also leaves the list as it was.
        TColgp_SequenceOfPnt2d outline = Points({gp_Pnt2d(7, 7)});
        CalculateFeatureBox::CalculateBox(&stub, box, &outline, 1);
        ExpectBox(box, {1, 2, 3, 4}, 0);
        EXPECT_EQ(outline.Length(), 1);
    }
    Bnd_Box2d box;
    // A null feature is accepted and leaves the box void.
    CalculateFeatureBox::CalculateBox(nullptr, box, nullptr, 0);
    EXPECT_TRUE(box.IsVoid());
}

TEST(CalculateFeatureBoxTest, TextsGiveTheirMeasuredOutline)
{
    FixedTextMeasurer measurer;
    Text2dFeature text;
    text.SetFontName(CString("Face"));
    text.SetText("AB");
    text.SetTextHeight(10);
    text.SetAlignment(LocateBottomLeft);
    text.SetPoint(gp_Pnt2d(5, 5));
    text.SetAngle(90);

    // Old content of the list is dropped; the box holds the five measured corners.
    TColgp_SequenceOfPnt2d outline = Points({gp_Pnt2d(100, 100), gp_Pnt2d(200, 200)});
    // The two old points are far away on purpose: had they been kept, the list would hold seven
    // points and the box would reach 200.
    const Bnd_Box2d box = BoxOf(text, 0, &outline);
    ASSERT_EQ(outline.Length(), 5);
    // Here "AB" measures 10 by 10. At 90 degrees the writing direction points up, so the first
    // side runs from (5, 5) to (5, 15) and the text's height extends to the left. The fifth point
    // repeats the first to close the outline.
    const gp_Pnt2d expected[5] = {{5, 5}, {5, 15}, {-5, 15}, {-5, 5}, {5, 5}};
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(outline(i).IsEqual(expected[i - 1], 1e-9)) << i;
    ExpectBox(box, {-5, 5, 5, 15}, 1e-9);
    // Without a list the box is the same.
    ExpectBox(BoxOf(text), {-5, 5, 5, 15}, 1e-9);

    // A text that cannot be measured changes nothing and empties the list.
    text.SetFontName(CString(FixedTextMeasurer::kUnmeasurableFace));
    outline = Points({gp_Pnt2d(100, 100)});
    EXPECT_TRUE(BoxOf(text, 0, &outline).IsVoid());
    EXPECT_EQ(outline.Length(), 0);
    Text2dFeature empty;
    EXPECT_TRUE(BoxOf(empty).IsVoid());
}

TEST(CalculateFeatureBoxTest, ImagesAndOleObjectsGiveTheirTurnedFrame)
{
    Image2dFeature image;
    OleObject2dFeature object;
    Feature2dBase* features[] = {&image, &object};
    for (Feature2dBase* f : features) {
        // The lambda is generic because it is called with two different feature types, each
        // through its own pointer.
        auto place = [&](auto* frame) {
            frame->SetPoint(gp_Pnt2d(1, 1));
            frame->SetAlignment(LocateMiddleCenter);
            frame->SetWidth(4);
            frame->SetHeight(2);
            frame->SetAngle(90);
        };
        if (f == &image)
            place(&image);
        else
            place(&object);
        TColgp_SequenceOfPnt2d outline = Points({gp_Pnt2d(100, 100)});
        const Bnd_Box2d box = BoxOf(*f, 0, &outline);
        ASSERT_EQ(outline.Length(), 5);
        // Centred on (1, 1) and turned a quarter: 2 wide and 4 high.
        const gp_Pnt2d expected[5] = {{2, -1}, {2, 3}, {0, 3}, {0, -1}, {2, -1}};
        // Open CASCADE sequences count from 1 and the array from 0. The frame's first corner is
        // (-2, -1) from the centre; the quarter turn makes it (1, -2), which lands on (2, -1).
        for (int i = 1; i <= 5; ++i)
            EXPECT_TRUE(outline(i).IsEqual(expected[i - 1], 1e-12)) << i;
        ExpectBox(box, {0, -1, 2, 3}, 1e-12);
        ExpectBox(BoxOf(*f), {0, -1, 2, 3}, 1e-12);
    }
}

TEST(CalculateFeatureBoxTest, ArrowsTakeTheBoxOfTheirHead)
{
    Arrow2dFeature arrow;
    arrow.SetPoint(gp_Pnt2d(1, 1));
    arrow.SetSize(2);
    // With size 2 the head is 6 long and reaches 1 to either side, so from the tip at (1, 1) it
    // covers x from -5 to 1 and y from 0 to 2.
    arrow.SetArrowType(ArrowClosedTriangle);
    // The head runs 3 x size back from the tip, size / 2 to either side.
    ExpectBox(BoxOf(arrow), {-5, 0, 1, 2}, 1e-12);
    // The tip stays at (1, 1) and the head now hangs below it, down to y = 1 - 6 = -5.
    arrow.SetAngle(90);
    ExpectBox(BoxOf(arrow), {0, -5, 2, 1}, 1e-12);
    // An arrow without a head has no box.
    arrow.SetArrowType(ArrowNone);
    EXPECT_TRUE(BoxOf(arrow).IsVoid());
}

// The box of a composite is the union of its primitives' boxes: every part counts.
TEST(CalculateFeatureBoxTest, LeadsAndBalloonsTakeTheUnionOfTheirParts)
{
    FixedTextMeasurer measurer;
    Lead2dFeature lead;
    lead.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)}));
    lead.SetText(CString("ABCDEFGHIJKL"));
    lead.SetTextPoint(gp_Pnt2d(150, 5));
    lead.SetArrowType(ArrowClosedTriangle);
    lead.SetArrowSize(4);
    lead.SetWithUnderLine(1);

    Balloon2dFeature balloon;
    balloon.SetLeadPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(30, 40)}));
    balloon.SetBalloonSize(10);
    balloon.SetText(CString("7"));

    // The casts give both pointers one type, without which the type of the braced list could not
    // be deduced.
    for (const Feature2dBase* f : {static_cast<const Feature2dBase*>(&lead),
             static_cast<const Feature2dBase*>(&balloon)}) {
        resolvetest::ResolveRecorder parts;
        ASSERT_EQ(parts.Resolve(f), 1);
        ASSERT_GE(parts.Count(), 3);
        Bnd_Box2d expected;
        for (int i = 0; i < parts.Count(); ++i) {
            // A void part would add nothing to the union and so go unnoticed in the final
            // comparison, hence the separate check.
            Bnd_Box2d part = BoxOf(parts.At(i));
            EXPECT_FALSE(part.IsVoid()) << "part " << i << " of type " << parts.At(i).GetFeatureType();
            expected.Add(part);
        }
        double e[4];
        expected.Get(e[0], e[1], e[2], e[3]);
        // Both sides unite the same boxes, so no tolerance is needed.
        ExpectBox(BoxOf(*f), {e[0], e[1], e[2], e[3]}, 0);
    }
    // The lead's parts: its text, its arrow head, its line and its underline.
    resolvetest::ResolveRecorder parts;
    parts.Resolve(&lead);
    // The order counts too: the list holds the parts in the sequence in which they were recorded.
    EXPECT_EQ(parts.Types(), (std::vector<FeatureType>{FeatureTypeText, FeatureTypeArrow, FeatureTypePolyline, FeatureTypeLine}));
    const Bnd_Box2d box = BoxOf(lead);
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmax, 180, 1e-9); // the underline's end
    EXPECT_NEAR(ymin, -2, 1e-9);  // the head's half width
    EXPECT_GT(ymax, 5);           // the text above its point
}
