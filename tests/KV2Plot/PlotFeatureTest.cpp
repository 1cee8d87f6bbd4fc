// The plot's drawing routines: curves with the document's effective attributes, B-splines in
// sections, point markers, arrow heads, images, OLE objects and region outlines.

#include "CKV2OleClientItem.h"
#include "ConvertFeatureToGeom2d.h"
#include "GeometryTool.h"
#include "ImageTestUtil.h"
#include "PlotPaintTestUtil.h"
#include "RegionTestUtil.h"

#include <gtest/gtest.h>

#include <Geom2d_BSplineCurve.hxx>

#include <QBuffer>
#include <QPainterPath>

#include <cmath>
#include <memory>

using plottest::PaintCall;

namespace {

// COLORREF keeps red in its low byte while qRgb keeps blue there, so the tests compare the two
// through GetRValue and its siblings or write the expected colour out again, never by comparing
// raw values.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Lists the path elements in order, whatever their kind. The closing line of a closed shape counts
// as an element, so a triangle gives four points, and a curve gives its control points as well.
std::vector<QPointF> Points(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.push_back(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    return points;
}

// The expected list must repeat the first point for a closed shape and follow the drawing order.
// The size assertion keeps the loop inside both lists, but it only leaves this helper: the calling
// test runs on.
void ExpectPoints(const QPainterPath& path, const std::vector<gp_Pnt2d>& expected)
{
    const std::vector<QPointF> points = Points(path);
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x(), expected[i].X(), 1e-5) << i;
        EXPECT_NEAR(points[i].y(), expected[i].Y(), 1e-5) << i;
    }
}

// A PNG of the pixels, as an OLE item caches its picture.
std::vector<BYTE> Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before the image is saved into it. PNG keeps the alpha
    // channel, which the half-clear picture of the OLE test depends on.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

} // namespace

// Results are observed in two ways. After Record() the paint calls are collected and Calls() gives
// their pens, brushes and paths; between Paint() and Finish() the drawing goes to a page whose
// pixels PixelAt() then reads. Coordinates are drawing millimetres with Y up in both.
class PlotFeatureTest : public plottest::PlotPaintFixture {
protected:
    // Recording is on from the start, so a test that only looks at Calls() needs no setup of its
    // own.
    PlotFeatureTest() { Record(); }

    // The type is a plain int so that a test can pass a value outside the known markers, such as
    // 42. The angle is in degrees, counterclockwise.
    PointMarker2dFeature Marker(int type, double size, double angle = 0.0, const gp_Pnt2d& at = gp_Pnt2d(20, 15))
    {
        PointMarker2dFeature marker;
        marker.SetPoint(at);
        marker.SetPointMarkerType(static_cast<PointMarkerType>(type));
        marker.SetSize(size);
        marker.SetAngle(angle);
        marker.SetLayerID(layerA);
        return marker;
    }
    // The default point (10, 0) is the tip of the arrow, and at angle 0 the head lies behind it
    // towards smaller X.
    Arrow2dFeature Arrow(ArrowType type, double size, double angle = 0.0, const gp_Pnt2d& at = gp_Pnt2d(10, 0))
    {
        Arrow2dFeature arrow;
        arrow.SetPoint(at);
        arrow.SetArrowType(type);
        arrow.SetSize(size);
        arrow.SetAngle(angle);
        arrow.SetLayerID(layerA);
        return arrow;
    }
};

TEST_F(PlotFeatureTest, CurvesTakeTheDocumentsEffectiveAttributes)
{
    // Layer A gives colour 2, line type 2 and width 3.
    Line2dFeature line = docfeaturetest::MakeLine(5, 5, 30, 5, layerA);
    CArray<double, double> dashes;
    doc.GetFeatureLineTypeArray(&line, dashes);
    // A dash and a gap at least: without them the layer's line would be solid and the custom dash
    // check below would have nothing to prove.
    ASSERT_GE(dashes.GetSize(), 2);
    const COLORREF color = doc.GetFeatureColor(&line);
    const double width = doc.GetFeatureLineWidth(&line);
    ASSERT_GT(width, 0.0);

    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(20, 15));
    circle.SetRadius(5.0);
    circle.SetLayerID(layerA);
    Arc2dFeature arc = regiontest::Arc(20, 15, 5, 0, 90);
    arc.SetLayerID(layerA);
    EXPECT_EQ(plotter.DrawLineFeature(&line), 1);
    EXPECT_EQ(plotter.DrawCircleFeature(&circle), 1);
    EXPECT_EQ(plotter.DrawArcFeature(&arc), 1);
    ASSERT_EQ(Calls().size(), 3u);
    // All three features sit on layer A with no attributes of their own, so the values read for
    // the line hold for the circle and the arc too.
    for (const PaintCall& call : Calls()) {
        EXPECT_EQ(call.pen.color(), QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
        EXPECT_NEAR(call.pen.widthF(), width, 1e-6);
        EXPECT_EQ(call.pen.style(), Qt::CustomDashLine);
    }
    // The circle is one closed ellipse, the arc a quarter of it.
    EXPECT_NEAR(Calls()[1].path.length(), 2.0 * PI * 5.0, 0.3);
    // A quarter of the circumference is 7.854. The tolerance of about one percent leaves room for
    // the curve's approximation in the path.
    EXPECT_NEAR(Calls()[2].path.length(), PI * 5.0 / 2.0, 0.08);

    // An arc of 0 to 360 degrees draws nothing.
    arc.SetStartAngle(0.0);
    arc.SetEndAngle(360.0);
    EXPECT_EQ(plotter.DrawArcFeature(&arc), 0);

    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(20, 15));
    ellipse.SetRadius(8.0, 4.0);
    // Turning the ellipse by 90 degrees stands its 8 mm radius upright, so its height becomes 16
    // instead of 8.
    ellipse.SetAngle(90.0);
    EllipseArc2dFeature half;
    half.SetCenterPoint(gp_Pnt2d(20, 15));
    half.SetRadius(8.0, 4.0);
    half.SetStartEndAngle(0.0, 180.0);
    // Going clockwise from 0 to 180 degrees passes through 270, so the middle of the arc is at y =
    // 15 - 4 = 11. Counterclockwise it would be at 19.
    half.SetDirection(ArcDirectionClockwise);
    EXPECT_EQ(plotter.DrawEllipseFeature(&ellipse), 1);
    EXPECT_EQ(plotter.DrawEllipseArcFeature(&half), 1);
    // Three calls from before plus these two. A call made for the refused 360 degree arc would
    // show up here as a sixth.
    ASSERT_EQ(Calls().size(), 5u);
    // Upright; and the clockwise half runs below the centre.
    EXPECT_NEAR(Calls()[3].path.boundingRect().height(), 16.0, 1e-4);
    EXPECT_NEAR(Calls()[4].path.pointAtPercent(0.5).y(), 11.0, 1e-2);
}

TEST_F(PlotFeatureTest, LongBSplinesAreDrawnInSectionsWithoutGaps)
{
    // A curve of degree 1 resolves to its own 12000 poles.
    TColgp_SequenceOfPnt2d poles;
    for (int i = 0; i < 12000; ++i)
        poles.Append(gp_Pnt2d(1.0 + i * 0.003, 15.0 + 5.0 * std::sin(i * 0.01)));
    BSplineCurve2dFeature spline;
    ASSERT_EQ(spline.SetDegree(1), 1);
    ASSERT_EQ(spline.SetPointArray(poles), 1);
    TColStd_SequenceOfReal knots, weights;
    TColStd_SequenceOfInteger multiplicities;
    // An open knot vector makes the curve start at its first pole and end at its last, which the
    // end point checks below rely on.
    ASSERT_EQ(GeometryTool::CreateOpenUniformKnot(1, poles.Length(), 0, knots, multiplicities), 1);
    ASSERT_EQ(spline.SetKnots(knots, multiplicities), 1);
    // One weight for each pole, all equal, so the curve is not rational and no pole pulls harder
    // than another.
    for (int i = 0; i < poles.Length(); ++i)
        weights.Append(1.0);
    ASSERT_EQ(spline.SetWeights(weights), 1);
    // Checked ahead of drawing, so that unusable spline data is not mistaken for a failure of the
    // drawing routine.
    ASSERT_FALSE(ConvertFeatureToGeom2d::ConvertBSplineCurve(&spline).IsNull());
    EXPECT_EQ(plotter.DrawBSplineCurveFeature(&spline), 1);
    ASSERT_EQ(Calls().size(), 3u);
    // The counts add up to 12002, two more than the poles, because the point at each of the two
    // joints belongs to both neighbouring sections.
    const int expected[3] = {5000, 5000, 2002};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const QPainterPath& path = Calls()[k].path;
        EXPECT_EQ(path.elementCount(), expected[k]);
        if (k > 0) {
            // Compared exactly, not within a tolerance: a section must begin on the very point
            // where the one before ended, or a gap could show in the plot.
            EXPECT_EQ(Points(path).front(), Points(Calls()[k - 1].path).back());
        }
    }
    EXPECT_NEAR(Points(Calls()[0].path).front().x(), 1.0, 1e-5);
    // The last pole is at x = 1 + 11999 * 0.003 = 36.997, so the short third section carries the
    // curve to its end.
    EXPECT_NEAR(Points(Calls()[2].path).back().x(), 1.0 + 11999 * 0.003, 1e-4);

    // A curve with no poles is none.
    const BSplineCurve2dFeature empty;
    EXPECT_EQ(plotter.DrawBSplineCurveFeature(&empty), 0);
    EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(PlotFeatureTest, NoMarkerPrintsWhenMarkersAreNotPrintable)
{
    ChangeSetting([](PlotSetting& s) { s.SetPointMarkerPrintable(0); });
    // Suppressed markers still count as done: the routine returns 1 for each type while no paint
    // call is recorded.
    for (int type = 0; type <= 10; ++type) {
        const PointMarker2dFeature marker = Marker(type, 2.0);
        EXPECT_EQ(plotter.DrawPointMarkerFeature(&marker), 1) << type;
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PlotFeatureTest, MarkerShapes)
{
    // A triangle of size 3 is 3 high, with its centre on the marker's point: the apex is 2 above,
    // the base 1 below, and the base corners are the root of 3 to each side.
    const double r3 = std::sqrt(3.0);
    // Half the diagonal of a square of side 2, and also the X and Y reach of a diagonal arm of
    // length 2.
    const double r2 = std::sqrt(2.0);
    const double d = 1.0 / kPixels; // one device pixel
    // An empty point list stands for a round shape, which is measured by its width only. For
    // markers made of several lines the points describe just the first, and the call count covers
    // the rest.
    struct Case {
        const char* name;
        int type;
        double size, angle;
        PaintCall::Kind kind;
        bool filled;
        std::vector<gp_Pnt2d> points; // of the first call
        size_t calls;
    };
    // A diamond reaching one pixel from the centre. Both dot cases expect it although their sizes
    // are 5.0 and 0.5 and one is turned by 30 degrees, so a dot takes neither size nor angle into
    // account.
    const std::vector<gp_Pnt2d> dot = {gp_Pnt2d(20, 15 - d), gp_Pnt2d(20 + d, 15), gp_Pnt2d(20, 15 + d),
        gp_Pnt2d(20 - d, 15), gp_Pnt2d(20, 15 - d)};
    // Turned cases rotate about the marker's point. At 90 degrees the triangle's apex offset (0,
    // 2) becomes (-2, 0), which puts it at (18, 15).
    const Case cases[] = {
        {"dot", 2, 5.0, 0.0, PaintCall::Path, false, dot, 1},
        {"unknown type as a dot", 42, 0.5, 30.0, PaintCall::Path, false, dot, 1},
        {"triangle", 5, 3.0, 0.0, PaintCall::Path, false,
            {gp_Pnt2d(20, 17), gp_Pnt2d(20 - r3, 14), gp_Pnt2d(20 + r3, 14), gp_Pnt2d(20, 17)}, 1},
        {"triangle turned", 5, 3.0, 90.0, PaintCall::Path, false,
            {gp_Pnt2d(18, 15), gp_Pnt2d(21, 15 - r3), gp_Pnt2d(21, 15 + r3), gp_Pnt2d(18, 15)}, 1},
        {"square turned", 4, 2.0, 45.0, PaintCall::Path, false,
            {gp_Pnt2d(20, 15 + r2), gp_Pnt2d(20 + r2, 15), gp_Pnt2d(20, 15 - r2), gp_Pnt2d(20 - r2, 15),
                gp_Pnt2d(20, 15 + r2)},
            1},
        {"asterisk", 0, 4.0, 0.0, PaintCall::Lines, false, {gp_Pnt2d(20, 17), gp_Pnt2d(20, 13)}, 3},
        {"upright cross", 3, 4.0, 0.0, PaintCall::Lines, false, {gp_Pnt2d(20, 17), gp_Pnt2d(20, 13)}, 2},
        {"diagonal cross", 6, 4.0, 0.0, PaintCall::Lines, false, {gp_Pnt2d(20 - r2, 15 + r2), gp_Pnt2d(20 + r2, 15 - r2)},
            2},
        {"filled triangle", 9, 3.0, 0.0, PaintCall::Path, true,
            {gp_Pnt2d(20, 17), gp_Pnt2d(20 - r3, 14), gp_Pnt2d(20 + r3, 14), gp_Pnt2d(20, 17)}, 1},
        {"circle", 1, 4.0, 0.0, PaintCall::Path, false, {}, 1},
        {"filled circle", 7, 4.0, 0.0, PaintCall::Path, true, {}, 1},
        {"filled square", 8, 2.0, 0.0, PaintCall::Path, true,
            {gp_Pnt2d(21, 16), gp_Pnt2d(21, 14), gp_Pnt2d(19, 14), gp_Pnt2d(19, 16), gp_Pnt2d(21, 16)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts an empty list for each case, so that the count and the first call belong to this
        // marker alone.
        Record();
        // On layer A, whose width and dashes markers ignore.
        const PointMarker2dFeature marker = Marker(c.type, c.size, c.angle);
        EXPECT_EQ(plotter.DrawPointMarkerFeature(&marker), 1);
        ASSERT_EQ(Calls().size(), c.calls);
        const PaintCall& call = Calls()[0];
        EXPECT_EQ(call.kind, c.kind);
        // Filled markers are painted by the brush alone, since an outline would enlarge them. The
        // others use a cosmetic pen, whose width is in device pixels and does not grow with the
        // plot scale.
        if (c.filled) {
            EXPECT_EQ(call.pen.style(), Qt::NoPen);
            EXPECT_EQ(call.brush.style(), Qt::SolidPattern);
        } else {
            EXPECT_TRUE(call.pen.isCosmetic());
            EXPECT_EQ(call.pen.style(), Qt::SolidLine);
        }
        if (!c.points.empty())
            ExpectPoints(call.path, c.points);
        else
            EXPECT_NEAR(call.path.boundingRect().width(), c.size, 1e-4);
    }
}

TEST_F(PlotFeatureTest, ArrowHeads)
{
    // The slash reaches its size to either side of the point at 45 degrees, so at size 1 it is 2
    // long and its ends are 0.7071 away in X and in Y.
    const double s45 = std::sqrt(0.5);
    struct Case {
        const char* name;
        ArrowType type;
        double size, angle;
        bool filled;
        std::vector<gp_Pnt2d> points;
    };
    // At size 1 the head is 3 long and 1 wide. Turned by 90 degrees, the corner offset (-3, -0.5)
    // becomes (0.5, -3), hence (10.5, -3) in the turned case.
    const std::vector<gp_Pnt2d> closed = {gp_Pnt2d(7, -0.5), gp_Pnt2d(10, 0), gp_Pnt2d(7, 0.5), gp_Pnt2d(7, -0.5)};
    // The open head has only three points because nothing joins its two barbs, whereas the closed
    // ones return to their first point. The cut and uncut variants are expected to have the same
    // shape.
    const Case cases[] = {
        {"closed", ArrowClosedTriangle, 1.0, 0.0, false, closed},
        {"closed, uncut", ArrowClosedTriangleUncut, 1.0, 0.0, false, closed},
        {"closed turned", ArrowClosedTriangle, 1.0, 90.0, false,
            {gp_Pnt2d(10.5, -3), gp_Pnt2d(10, 0), gp_Pnt2d(9.5, -3), gp_Pnt2d(10.5, -3)}},
        {"filled", ArrowFilledTriangle, 1.0, 0.0, true, closed},
        {"open", ArrowOpen, 1.0, 0.0, false, {gp_Pnt2d(7, -0.5), gp_Pnt2d(10, 0), gp_Pnt2d(7, 0.5)}},
        {"box", ArrowSquare, 2.0, 0.0, false,
            {gp_Pnt2d(11, 1), gp_Pnt2d(11, -1), gp_Pnt2d(9, -1), gp_Pnt2d(9, 1), gp_Pnt2d(11, 1)}},
        {"filled box", ArrowFilledSquare, 2.0, 0.0, true,
            {gp_Pnt2d(11, 1), gp_Pnt2d(11, -1), gp_Pnt2d(9, -1), gp_Pnt2d(9, 1), gp_Pnt2d(11, 1)}},
        {"slash", ArrowSlash, 1.0, 0.0, false, {gp_Pnt2d(10 + s45, s45), gp_Pnt2d(10 - s45, -s45)}},
        {"dot", ArrowCircle, 2.0, 0.0, false, {}},
        {"cut dot", ArrowCircleCut, 2.0, 0.0, false, {}},
        {"filled dot", ArrowFilledCircle, 2.0, 0.0, true, {}},
    };
    // The width comes from the layer and not from the arrow type, so one probe serves all the
    // cases.
    const Arrow2dFeature probe = Arrow(ArrowSquare, 1.0);
    const double width = doc.GetFeatureLineWidth(&probe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record();
        const Arrow2dFeature arrow = Arrow(c.type, c.size, c.angle);
        EXPECT_EQ(plotter.DrawArrowFeature(&arrow), 1);
        ASSERT_EQ(Calls().size(), 1u);
        const PaintCall& call = Calls()[0];
        if (c.filled) {
            EXPECT_EQ(call.pen.style(), Qt::NoPen);
        } else {
            // The feature's width, without its dashes.
            EXPECT_NEAR(call.pen.widthF(), width, 1e-6);
            EXPECT_EQ(call.pen.style(), Qt::SolidLine);
        }
        if (!c.points.empty())
            ExpectPoints(call.path, c.points);
        else
            EXPECT_NEAR(call.path.boundingRect().width(), c.size, 1e-4);
    }

    // Nothing for no type, and nothing below a positive size.
    Record();
    const Arrow2dFeature none = Arrow(ArrowNone, 1.0);
    EXPECT_EQ(plotter.DrawArrowFeature(&none), 0);
    // These routines are called directly, not through DrawArrowFeature, so that each one must
    // refuse a zero or negative size by itself.
    for (double size : {0.0, -1.0}) {
        const gp_Pnt2d p(10, 0);
        EXPECT_EQ(plotter.DrawArrowArrow(kRed, 255, 0.5, p, size, 0.0, 0), 0);
        EXPECT_EQ(plotter.DrawBoxArrow(kRed, 255, 0.5, p, size, 0.0, 1), 0);
        EXPECT_EQ(plotter.DrawDotArrow(kRed, 255, 0.5, p, size, 0), 0);
        EXPECT_EQ(plotter.DrawIntegralArrow(kRed, 255, 0.5, p, size, 0.0), 0);
        EXPECT_EQ(plotter.DrawSlashArrow(kRed, 255, 0.5, p, size, 0.0), 0);
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PlotFeatureTest, IntegralIsTwoQuarterArcsEndingAtThePoint)
{
    // Size sqrt 2: radius 1.
    const Arrow2dFeature arrow = Arrow(ArrowIntegral, std::sqrt(2.0), 0.0);
    EXPECT_EQ(plotter.DrawArrowFeature(&arrow), 1);
    ASSERT_EQ(Calls().size(), 2u);
    const std::vector<QPointF> first = Points(Calls()[0].path), second = Points(Calls()[1].path);
    EXPECT_NEAR(first.front().x(), 11.0, 1e-4);
    EXPECT_NEAR(first.front().y(), 1.0, 1e-4);
    EXPECT_NEAR(second.front().x(), 9.0, 1e-4);
    EXPECT_NEAR(second.front().y(), -1.0, 1e-4);
    // Both arcs are drawn from their outer end inwards, so the arrow's point is the last element
    // of each path and the two halves meet there.
    for (const QPointF& end : {first.back(), second.back()}) {
        EXPECT_NEAR(end.x(), 10.0, 1e-4);
        EXPECT_NEAR(end.y(), 0.0, 1e-4);
    }
    // A quarter arc of radius 1 is 1.571 long and its straight chord 1.414, so the tolerance of
    // 0.02 tells a real arc from a plain line.
    EXPECT_NEAR(Calls()[0].path.length(), PI / 2.0, 0.02);
    EXPECT_NEAR(Calls()[1].path.length(), PI / 2.0, 0.02);
}

TEST_F(PlotFeatureTest, ImageFillsItsCornersTheRightWayRound)
{
    // Two by two distinct pixels in a 15 mm square from (20, 5), upright or turned about it.
    const std::unique_ptr<Gdiplus::Bitmap> bitmap = imagetest::Pattern(2, 2);
    // A reference into the bitmap, valid only as long as the bitmap lives.
    const QImage& source = bitmap->GetQImage();
    Image2dFeature feature;
    feature.SetPoint(gp_Pnt2d(20, 5));
    feature.SetWidth(15.0);
    feature.SetHeight(15.0);
    // A feature with a place and a size but no image yet is refused, with nothing painted.
    EXPECT_EQ(plotter.DrawImageFeature(&feature), 0);
    EXPECT_TRUE(Calls().empty());

    feature.SetImage(bitmap.get());
    for (double angle : {0.0, 90.0}) {
        SCOPED_TRACE(angle);
        feature.SetAngle(angle);
        Paint();
        EXPECT_EQ(plotter.DrawImageFeature(&feature), 1);
        Finish();
        TColgp_SequenceOfPnt2d corners;
        // The corners run counterclockwise from the image's own lower left, and they turn with it.
        // The first and third are opposite each other, so their mean is the centre.
        feature.GetBounds(corners);
        const gp_Pnt2d centre((corners.Value(1).XY() + corners.Value(3).XY()) / 2.0);
        // A quarter of the way from each corner to the centre.
        auto near = [&](int k) {
            const gp_Pnt2d c = corners.Value(k);
            // Upright, the lower left corner (20, 5) and the centre (27.5, 12.5) give (21.875,
            // 6.875). Each source pixel covers 7.5 mm, so the sample stays clear of the borders
            // where neighbouring colours could blend.
            return gp_Pnt2d((c.XY() * 3.0 + centre.XY()) / 4.0);
        };
        const gp_Pnt2d topLeft = near(4), topRight = near(3), bottomLeft = near(1), bottomRight = near(2);
        // Image rows count downwards while the drawing's Y goes up, so row 0 must land at the top.
        // A flipped or mirrored image would fail here because the four pixels differ.
        EXPECT_EQ(PixelAt(topLeft.X(), topLeft.Y()), source.pixel(0, 0));
        EXPECT_EQ(PixelAt(topRight.X(), topRight.Y()), source.pixel(1, 0));
        EXPECT_EQ(PixelAt(bottomLeft.X(), bottomLeft.Y()), source.pixel(0, 1));
        EXPECT_EQ(PixelAt(bottomRight.X(), bottomRight.Y()), source.pixel(1, 1));
    }

    // The edited image, when there is one, is the one drawn.
    QImage red(1, 1, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    Gdiplus::Bitmap edited(red);
    // Back upright, the image covers (20, 5) to (35, 20) again, which contains the point (22, 18)
    // sampled below.
    feature.SetAngle(0.0);
    feature.SetEditedImage(&edited);
    Paint();
    EXPECT_EQ(plotter.DrawImageFeature(&feature), 1);
    Finish();
    EXPECT_EQ(PixelAt(22, 18), qRgb(255, 0, 0));
    // The edited bitmap was declared after the feature and so is destroyed before it. Clearing the
    // pointer first leaves the feature with no reference to a dead object.
    feature.SetEditedImage(nullptr);
    feature.SetImage(nullptr);
}

TEST_F(PlotFeatureTest, OleObjectDrawsItsPictureOnItsBackground)
{
    // A picture red on its left half and clear on its right.
    QImage picture(2, 1, QImage::Format_ARGB32);
    // Stretched over the object, from (10, 10) to (30, 20), each of the two pixels covers 10 mm:
    // red for x from 10 to 20, clear from 20 to 30.
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    CKV2OleClientItem item;
    item.SetCachedPicture(Png(picture));
    OleObject2dFeature object;
    object.SetPoint(gp_Pnt2d(10, 10));
    object.SetWidth(20.0);
    object.SetHeight(10.0);
    object.SetContainerItem(&item);

    Paint();
    EXPECT_EQ(plotter.DrawOleObjectFeature(&object), 1);
    Finish();
    EXPECT_EQ(PixelAt(12, 15), qRgb(255, 0, 0));
    // No background is set yet, so the white page shows through the clear half.
    EXPECT_EQ(PixelAt(28, 15), qRgb(255, 255, 255));

    // Its background stays coloured under monochrome plotting.
    ChangeSetting([](PlotSetting& s) { s.SetConvertColorMode(PlotColorMonochrome); });
    object.SetBackgroundMode(1);
    // With the colour number at -1, the colour given directly on the next line is the one that
    // counts.
    object.SetBackColorNo(-1);
    object.SetBackColor(kBlue);
    Paint();
    EXPECT_EQ(plotter.DrawOleObjectFeature(&object), 1);
    Finish();
    EXPECT_EQ(PixelAt(12, 15), qRgb(255, 0, 0));
    EXPECT_EQ(PixelAt(28, 15), qRgb(0, 0, 255));
    // One millimetre past the right edge at x = 30: the background must stop where the object
    // does.
    EXPECT_EQ(PixelAt(31, 15), qRgb(255, 255, 255));

    // Without a picture, nothing at all.
    CKV2OleClientItem blank;
    // The background mode is still on, so a white pixel at the end proves that the background is
    // held back along with the missing picture.
    object.SetContainerItem(&blank);
    Paint();
    EXPECT_EQ(plotter.DrawOleObjectFeature(&object), 0);
    Finish();
    EXPECT_EQ(PixelAt(28, 15), qRgb(255, 255, 255));
    // Having no item at all is treated like having an item without a picture. It also lets go of
    // the blank item, which is destroyed before the object.
    object.SetContainerItem(nullptr);
    Record();
    EXPECT_EQ(plotter.DrawOleObjectFeature(&object), 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PlotFeatureTest, OleObjectUnderHalfAPixelIsNotDrawn)
{
    CKV2OleClientItem item;
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.fill(qRgb(255, 0, 0));
    item.SetCachedPicture(Png(picture));
    OleObject2dFeature object;
    object.SetPoint(gp_Pnt2d(10, 10));
    // With a background as well as a picture, the object has two things that could be painted, and
    // a skipped one must paint neither.
    object.SetBackgroundMode(1);
    object.SetContainerItem(&item);
    // The limit is 0.05 mm in either direction: 0.04 is too small even when the other side is 10
    // mm, while 0.06 by 0.06 is drawn.
    struct Case {
        double width, height;
        int drawn;
    };
    // A pixel is 0.1 mm.
    for (const Case c : {Case{0.04, 10.0, 0}, Case{10.0, 0.04, 0}, Case{0.06, 0.06, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The object is reused from case to case. If a setter refused the tiny value, the former
        // size would stay and the case would test the wrong thing, hence the assertions.
        ASSERT_EQ(object.SetWidth(c.width), 1);
        ASSERT_EQ(object.SetHeight(c.height), 1);
        Record();
        EXPECT_EQ(plotter.DrawOleObjectFeature(&object), c.drawn);
        EXPECT_EQ(Calls().empty(), c.drawn == 0);
    }
    object.SetContainerItem(nullptr);
}

TEST_F(PlotFeatureTest, RegionOutlines)
{
    Region2dFeature region = regiontest::LineRegion({gp_Pnt2d(5, 5), gp_Pnt2d(15, 5), gp_Pnt2d(15, 12)});
    region.SetLayerID(layerA);
    region.SetDisplay(1);
    EXPECT_EQ(plotter.DrawRegionFeature(&region), 1);
    ASSERT_EQ(Calls().size(), 1u);
    // Closed back to its start, in the region's own pen.
    const std::vector<QPointF> points = Points(Calls()[0].path);
    EXPECT_EQ(points.front(), points.back());
    // Three corners and the return to the first. Neighbouring edges share their corner, so it is
    // not listed twice, which would have given six points.
    EXPECT_EQ(points.size(), 4u);
    const COLORREF color = doc.GetFeatureColor(&region);
    EXPECT_EQ(Calls()[0].pen.color(), QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    EXPECT_NEAR(Calls()[0].pen.widthF(), doc.GetFeatureLineWidth(&region), 1e-6);

    // Hidden: nothing drawn, yet done.
    Record();
    region.SetDisplay(0);
    EXPECT_EQ(plotter.DrawRegionFeature(&region), 1);
    // A region without edges returns 0, unlike a hidden one, so a caller can tell having nothing
    // to draw from being told not to draw.
    const Region2dFeature none;
    EXPECT_EQ(plotter.DrawRegionFeature(&none), 0);
    EXPECT_TRUE(Calls().empty());

    // An arc edge of no sweep stops the whole outline.
    Region2dFeature broken = regiontest::LineRegion({gp_Pnt2d(5, 5), gp_Pnt2d(15, 5)});
    broken.SetDisplay(1);
    Arc2dFeature flat = regiontest::Arc(10, 5, 5, 0, 180);
    // The arc is made with a proper half turn first and then flattened, so that its start and end
    // angles are both 0.
    flat.SetEndAngle(0.0);
    broken.AddFeature(&flat);
    EXPECT_EQ(plotter.DrawRegionFeature(&broken), 0);
    // The region also has a sound line edge, yet no call is recorded: a failing edge must not
    // leave part of an outline behind.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PlotFeatureTest, PlotOutInksTheDrawing)
{
    // The walk reaches the routines: a black line across the sheet at y = 15.
    Line2dFeature line = docfeaturetest::MakeLine(2, 15, 38, 15, layerA);
    // As with the background colour above, -1 makes the explicit black apply instead of the
    // layer's colour, and the line type is set so that no gap of the layer's dashes can fall on
    // the sampled point.
    line.SetColorNo(-1);
    line.SetColor(RGB(0, 0, 0));
    line.SetLineTypeNo(1); // solid
    ASSERT_GT(doc.AddFeature(&line, paper, 0), 0);
    plotter.Unframe();
    Paint();
    // PlotOut is handed the document, drawing, graphics and device context itself, so the
    // fixture's own framing is dropped again between Paint and the call.
    plotter.Unframe();
    EXPECT_EQ(plotter.PlotOut(&doc, paper, graphics.get(), &dc), 1);
    Finish();
    // The point is halfway along the line, and the one 5 mm above it must stay white, so the ink
    // is where the line is and not all over the page.
    EXPECT_EQ(PixelAt(20, 15), qRgb(0, 0, 0));
    EXPECT_EQ(PixelAt(20, 20), qRgb(255, 255, 255));
}
