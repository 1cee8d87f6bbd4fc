/*
 * Draws primitives through a GraphicManager into a small picture and judges them by the pixels
 * that light up. World (x, y) lands on pixel (10x, 300 - 10y), so (15, 15) is the centre (150,
 * 150) and larger world y means a smaller row. Drawing goes between Begin and End, and pixels are
 * read after End. A test that needs a blank picture again fills it white before the next Begin.
 * The return value is checked along with the pixels: false is expected where there is nothing to
 * draw.
 */
#include "GdiplusImage.h"
#include "Graphic2dCurve.h"
#include "Graphic2dDataList.h"
#include "Graphic2dHatch.h"
#include "Graphic2dImage.h"
#include "Graphic2dText.h"
#include "Graphics.h"
#include "OleClientItem.h"
#include "RenderTestUtil.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace rendertest;

namespace {

// A 300 × 300 picture of the world (0, 0)–(30, 30) at 10 pixels per unit, open for drawing.
class GraphicManagerDrawTest : public ::testing::Test {
protected:
    GraphicManagerDrawTest()
        : t(300, 300, 10.0)
    {
        // The tests compare pixels with the colours they pass in, so conversion is set to 0 for
        // all of them.
        t.gm.SetConvertColorMode(0);
    }
    // The check sits here and not in the constructor because ASSERT macros need a function
    // returning void. If Begin fails, the test body is skipped.
    void SetUp() override { ASSERT_TRUE(t.Begin()); }

    // The world angle (degrees) of a device pixel seen from the device point (cx, cy).
    static double AngleOf(int x, int y, double cx, double cy) { return std::atan2(cy - y, x - cx) * 180.0 / M_PI; }

    // Collects the pixels row by row from the top; call it after End.
    std::vector<QPoint> LitPixels() const
    {
        std::vector<QPoint> lit;
        for (int y = 0; y < t.image.height(); ++y)
            for (int x = 0; x < t.image.width(); ++x)
                if (t.Lit(x, y))
                    lit.emplace_back(x, y);
        return lit;
    }

    // Google Test builds a new fixture for each test, so neither pixels nor manager settings carry
    // over.
    RenderTarget t;
};

// Compares each channel on its own and ignores alpha; the tolerance absorbs rounding in blended
// colours.
bool Near(QRgb a, QRgb b, int tolerance = 2)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
        std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST_F(GraphicManagerDrawTest, CircleIsARingOfItsDeviceRadius)
{
    EXPECT_TRUE(t.gm.DrawCircle(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), 10.0));
    t.End();
    const std::vector<QPoint> lit = LitPixels();
    // A closed one-pixel ring of radius 100 has about 4 × √2 × 100 ≈ 566 pixels, so more than 500
    // rules out large gaps.
    EXPECT_GT(lit.size(), 500u);
    for (const QPoint& p : lit)
        EXPECT_NEAR(std::hypot(p.x() - 150, p.y() - 150), 100.0, 1.0) << p.x() << "," << p.y();
    EXPECT_TRUE(t.Lit(250, 150));
    EXPECT_TRUE(t.Lit(150, 50));
}

TEST_F(GraphicManagerDrawTest, SubPixelCircleIsTheDiamondDot)
{
    // 0.04 units are 0.4 pixels. Such a circle becomes the four direct neighbours of its centre,
    // with the centre itself left blank.
    EXPECT_TRUE(t.gm.DrawCircle(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), 0.04));
    t.End();
    EXPECT_EQ(t.CountLit(), 4);
    for (const QPoint& p : {QPoint(150, 149), QPoint(151, 150), QPoint(150, 151), QPoint(149, 150)})
        EXPECT_TRUE(t.Lit(p));
    EXPECT_FALSE(t.Lit(150, 150));
}

TEST_F(GraphicManagerDrawTest, LineWithinOnePixelDrawsNothing)
{
    // The ends map to (150.1, 149.9) and (150.5, 149.8), less than a pixel apart. The second call
    // has identical ends.
    EXPECT_FALSE(t.gm.DrawLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(15.01, 15.01), gp_Pnt2d(15.05, 15.02)));
    EXPECT_FALSE(t.gm.DrawLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), gp_Pnt2d(15, 15)));
    t.End();
    EXPECT_EQ(t.CountLit(), 0);
}

TEST_F(GraphicManagerDrawTest, ArcSweepsByDirection)
{
    // Angles are in degrees, and FALSE sweeps counter-clockwise: from 350 through 0 to 10, a span
    // of 20 degrees. AngleOf gives -180 to 180, so 350 reads as -10 and the absolute value covers
    // both halves, with one degree of slack for pixel rounding.
    EXPECT_TRUE(t.gm.DrawArc(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), 10.0, 350.0, 10.0, FALSE));
    t.End();
    std::vector<QPoint> lit = LitPixels();
    ASSERT_FALSE(lit.empty());
    for (const QPoint& p : lit)
        EXPECT_LE(std::fabs(AngleOf(p.x(), p.y(), 150, 150)), 11.0);
    EXPECT_TRUE(t.Lit(250, 150));

    t.image.fill(Qt::white);
    ASSERT_TRUE(t.Begin());
    // The same angles with TRUE go clockwise, the long way round for 340 degrees, and leave only
    // the 20 degree gap at the right. The points at 180 and 270 degrees must therefore be lit.
    EXPECT_TRUE(t.gm.DrawArc(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), 10.0, 350.0, 10.0, TRUE));
    t.End();
    lit = LitPixels();
    for (const QPoint& p : lit)
        EXPECT_GE(std::fabs(AngleOf(p.x(), p.y(), 150, 150)), 9.0);
    EXPECT_TRUE(t.Lit(50, 150));
    EXPECT_TRUE(t.Lit(150, 250));

    t.image.fill(Qt::white);
    ASSERT_TRUE(t.Begin());
    // Equal angles mean an empty arc in either direction, never a full circle.
    EXPECT_FALSE(t.gm.DrawArc(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), 10.0, 30.0, 30.0, FALSE));
    EXPECT_FALSE(t.gm.DrawArc(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), 10.0, 30.0, 30.0, TRUE));
    t.End();
    EXPECT_EQ(t.CountLit(), 0);
}

TEST_F(GraphicManagerDrawTest, EllipticArcAnglesArePolar)
{
    // The point at 45° of an ellipse 10 by 5 lies on the 45° ray from its centre.
    EXPECT_TRUE(t.gm.DrawEllipseArc(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), 10.0, 5.0, 0.0, 44.0, 46.0, FALSE));
    t.End();
    const std::vector<QPoint> lit = LitPixels();
    ASSERT_FALSE(lit.empty());
    // If 45 were the ellipse parameter, the point would be (7.07, 3.54) from the centre, which is
    // seen at about 26.6 degrees and would fail here.
    for (const QPoint& p : lit)
        EXPECT_NEAR(AngleOf(p.x(), p.y(), 150, 150), 45.0, 2.0);
}

TEST_F(GraphicManagerDrawTest, PolylineBackToItsStartClosesWithoutAGap)
{
    // The modes are set so that a line end does not reach past its last point. Otherwise the caps
    // alone could fill the corner, and the closed and open cases would look the same.
    t.gm.SetLineCapMode(0);
    t.gm.SetLineJoinMode(0);
    const gp_Pnt2d closed[5] = {{5, 5}, {25, 5}, {25, 25}, {5, 25}, {5, 5}};
    // 0.6 units are 6 pixels, 3 on either side of the path. The start is at pixel (50, 250), so
    // (48, 252) lies in the outer corner that neither stroke covers by itself.
    EXPECT_TRUE(t.gm.DrawPolyline(kRed, 255, 0.6, nullptr, closed, 5));
    t.End();
    // The outer corner at the start is filled by the join.
    EXPECT_TRUE(t.Lit(48, 252));

    RenderTarget open(300, 300, 10.0);
    open.gm.SetLineCapMode(0);
    open.gm.SetLineJoinMode(0);
    ASSERT_TRUE(open.Begin());
    // Stops half a unit short, 5 pixels above the start. That is a different pixel, so the outline
    // stays open and the corner stays blank.
    const gp_Pnt2d almost[5] = {{5, 5}, {25, 5}, {25, 25}, {5, 25}, {5, 5.5}};
    EXPECT_TRUE(open.gm.DrawPolyline(kRed, 255, 0.6, nullptr, almost, 5));
    open.End();
    EXPECT_FALSE(open.Lit(48, 252));
}

TEST_F(GraphicManagerDrawTest, PolylineNeedsTwoDistinctPixels)
{
    const gp_Pnt2d samePixel[3] = {{15.01, 15.01}, {15.02, 15.02}, {15.03, 15.01}};
    EXPECT_FALSE(t.gm.DrawPolyline(kRed, 255, 0.0, nullptr, samePixel, 3));
    // The count decides, not the array: a single point is refused as well.
    EXPECT_FALSE(t.gm.DrawPolyline(kRed, 255, 0.0, nullptr, samePixel, 1));
    t.End();
    EXPECT_EQ(t.CountLit(), 0);
}

TEST_F(GraphicManagerDrawTest, InfiniteLinesSpanTheWorldSpace)
{
    EXPECT_TRUE(t.gm.DrawInfiniteLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(12.3, 7), gp_Dir2d(0, 1)));
    // Slope 0.5 through (15, 15): at x = 0.2 the line is at y = 15 - 14.8 × 0.5 = 7.6, and at x =
    // 29.8 it is at 22.4.
    EXPECT_TRUE(t.gm.DrawInfiniteLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), gp_Dir2d(1, 0.5)));
    t.End();
    // x = 12.3 is column 123. The outermost rows are left out.
    for (int y = 1; y < 299; ++y)
        EXPECT_TRUE(t.Lit(123, y)) << y;
    EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(0.2, 7.6))));
    EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(29.8, 22.4))));
}

TEST_F(GraphicManagerDrawTest, RaysAreCutToTheView)
{
    // Starts outside the view and runs away from it; the next ray passes it in parallel at x = -5.
    // Neither may draw.
    EXPECT_FALSE(t.gm.DrawSemiInfiniteLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(-5, -5), gp_Dir2d(-1, 0)));
    EXPECT_FALSE(t.gm.DrawSemiInfiniteLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(-5, 10), gp_Dir2d(0, 1)));
    t.End();
    EXPECT_EQ(t.CountLit(), 0);

    // Through two corners from outside: the whole diagonal.
    ASSERT_TRUE(t.Begin());
    EXPECT_TRUE(t.gm.DrawSemiInfiniteLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(-10, -10), gp_Dir2d(1, 1)));
    t.End();
    for (double v : {1.0, 15.0, 29.0})
        EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(v, v)))) << v;

    // From inside toward a corner: up to the corner only.
    t.image.fill(Qt::white);
    ASSERT_TRUE(t.Begin());
    EXPECT_TRUE(t.gm.DrawSemiInfiniteLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15), gp_Dir2d(1, 1)));
    t.End();
    EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(29, 29))));
    // This point lies behind the start, so a ray treated as a full line would light it.
    EXPECT_FALSE(t.Lit(t.Pixel(gp_Pnt2d(10, 10))));
}

TEST_F(GraphicManagerDrawTest, DotMarkerForTypeTwoAndUnknownTypes)
{
    for (int type : {2, 42}) {
        RenderTarget dot(300, 300, 10.0);
        ASSERT_TRUE(dot.Begin());
        Graphic2dPointMarker marker;
        marker.m_color = kRed;
        marker.m_point = gp_Pnt2d(15, 15);
        // Type 42 has no marker of its own and falls back to the dot. The dot ignores m_size: 3.0
        // still gives the same four pixels as a sub-pixel circle.
        marker.m_markerType = type;
        marker.m_size = 3.0;
        EXPECT_TRUE(dot.gm.DrawGraphicData(&marker));
        dot.End();
        EXPECT_EQ(dot.CountLit(), 4) << type;
    }
}

TEST_F(GraphicManagerDrawTest, CrossesAndTriangleMarkers)
{
    Graphic2dPointMarker marker;
    marker.m_color = kRed;
    marker.m_point = gp_Pnt2d(15, 15);
    marker.m_size = 2.0;
    // The probes sit 8 pixels from the centre along the axes and 7 along the diagonals. Each kind
    // of cross must light its own probes and leave the other's blank.
    marker.m_markerType = PointMarkerPlus;
    EXPECT_TRUE(marker.Draw(&t.gm));
    t.End();
    EXPECT_TRUE(t.Lit(150, 142));
    EXPECT_TRUE(t.Lit(142, 150));
    EXPECT_FALSE(t.Lit(143, 143));

    t.image.fill(Qt::white);
    ASSERT_TRUE(t.Begin());
    marker.m_markerType = PointMarkerDiagonalCross;
    EXPECT_TRUE(marker.Draw(&t.gm));
    t.End();
    EXPECT_TRUE(t.Lit(143, 143));
    EXPECT_TRUE(t.Lit(157, 143));
    EXPECT_FALSE(t.Lit(150, 142));

    // Height 3 with its centroid on the point: apex 2 above, base 1 below.
    t.image.fill(Qt::white);
    ASSERT_TRUE(t.Begin());
    marker.m_markerType = PointMarkerTriangle;
    marker.m_size = 3.0;
    EXPECT_TRUE(marker.Draw(&t.gm));
    t.End();
    const QRect bounds = t.LitBounds();
    EXPECT_NEAR(bounds.top(), 130, 1);
    EXPECT_NEAR(bounds.bottom(), 160, 1);
    // With height 3 the side is 2 × 3 / √3 ≈ 3.46, so half the base is 1.73 units or 17.3 pixels.
    EXPECT_NEAR(bounds.left(), 150 - 17.3, 1.5);
    EXPECT_NEAR(bounds.right(), 150 + 17.3, 1.5);
}

TEST_F(GraphicManagerDrawTest, ArrowHeads)
{
    Graphic2dArrow arrow;
    arrow.m_color = kRed;
    // The tip is at pixel (200, 150) and the head extends to the left: at size 1 it is 3 units
    // long and 1 unit wide, 30 by 10 pixels.
    arrow.m_point = gp_Pnt2d(20, 15);
    arrow.m_size = 1.0;
    arrow.m_arrowType = ArrowOpen;
    EXPECT_TRUE(arrow.Draw(&t.gm));
    t.End();
    EXPECT_TRUE(t.Lit(199, 150));
    EXPECT_TRUE(t.Lit(170, 155));
    EXPECT_TRUE(t.Lit(170, 145));
    // Between the ends of the two strokes; the open head has no shaft or back edge here.
    EXPECT_FALSE(t.Lit(170, 150));

    t.image.fill(Qt::white);
    ASSERT_TRUE(t.Begin());
    arrow.m_arrowType = ArrowFilledTriangle;
    EXPECT_TRUE(arrow.Draw(&t.gm));
    t.End();
    const QRect bounds = t.LitBounds();
    EXPECT_NEAR(bounds.width(), 30, 1);
    EXPECT_NEAR(bounds.height(), 10, 1);
    // Inside the head, so it is lit only when the triangle is filled.
    EXPECT_TRUE(t.Lit(185, 150));

    t.image.fill(Qt::white);
    ASSERT_TRUE(t.Begin());
    // Unlike an unknown marker type, an unknown arrow type draws nothing and returns false.
    arrow.m_arrowType = 12;
    EXPECT_FALSE(arrow.Draw(&t.gm));
    // Back to a valid type, so that the zero size alone makes the next call fail.
    arrow.m_arrowType = ArrowOpen;
    arrow.m_size = 0.0;
    EXPECT_FALSE(arrow.Draw(&t.gm));
    t.End();
    EXPECT_EQ(t.CountLit(), 0);
}

TEST_F(GraphicManagerDrawTest, ImageLandsOnItsCornersAndSelectionCoversIt)
{
    QImage pixels(2, 2, QImage::Format_RGB32);
    const QRgb a = qRgb(200, 0, 0), b = qRgb(0, 200, 0), c = qRgb(0, 0, 200), d = qRgb(100, 100, 0);
    pixels.setPixel(0, 0, a);
    pixels.setPixel(1, 0, b);
    pixels.setPixel(0, 1, c);
    pixels.setPixel(1, 1, d);
    Gdiplus::Bitmap bitmap(pixels);
    // Turned a quarter counter-clockwise: lower left, lower right, upper right, upper left.
    Graphic2dImage image;
    image.m_image = &bitmap;
    for (const gp_Pnt2d& p : {gp_Pnt2d(20, 10), gp_Pnt2d(20, 20), gp_Pnt2d(10, 20), gp_Pnt2d(10, 10), gp_Pnt2d(20, 10)})
        image.m_corners.Append(p);
    EXPECT_TRUE(t.gm.DrawGraphicData(&image));
    t.End();
    // The picture's upper left pixel goes to the fourth corner, (10, 10), and its upper right to
    // (10, 20). Each of the four pixels covers 5 by 5 units, so these probes lie well inside their
    // areas.
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(11, 11))), a);
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(11, 19))), b);
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(19, 11))), c);
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(19, 19))), d);
    // Nearest neighbour: no blend at the middle of a pixel's area.
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(14.6, 12))), a);

    ASSERT_TRUE(t.Begin());
    // Colours keep red in the lowest byte, so 0xFF0000 is blue. The cover on a selected image
    // takes this colour and not the green selection colour set below.
    image.m_color = 0xFF0000;
    image.Select(1);
    t.gm.SetSelectionColor(0x00FF00);
    EXPECT_TRUE(image.Draw(&t.gm));
    t.End();
    // The cover has alpha 80 of 255. Over red 200 that gives 200 × (1 - 0.314) ≈ 137 for red and
    // 80 for blue.
    const double k = 80.0 / 255.0;
    EXPECT_TRUE(Near(t.image.pixel(t.Pixel(gp_Pnt2d(11, 11))), qRgb(static_cast<int>(200 * (1 - k)), 0, static_cast<int>(255 * k))));

    ASSERT_TRUE(t.Begin());
    image.m_image = nullptr;
    EXPECT_FALSE(image.Draw(&t.gm));
}

TEST_F(GraphicManagerDrawTest, OleObjectDrawsItsPictureOverItsBackground)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // Fully transparent, so this half shows whatever lies beneath the picture.
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // PNG keeps the alpha channel, which the check of the transparent half depends on.
    picture.save(&buffer, "PNG");
    // The object only points at the item, so the item must live as long as the object is drawn.
    COleClientItem item;
    item.SetCachedPicture(std::vector<BYTE>(png.begin(), png.end()));

    Graphic2dOleObject object;
    object.m_clientItem = &item;
    object.m_objectWidth = 10.0;
    object.m_objectHeight = 5.0;
    for (const gp_Pnt2d& p : {gp_Pnt2d(10, 10), gp_Pnt2d(20, 10), gp_Pnt2d(20, 15), gp_Pnt2d(10, 15), gp_Pnt2d(10, 10)})
        object.m_corners.Append(p);
    EXPECT_TRUE(t.gm.DrawGraphicData(&object));
    t.End();
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(11, 12))), qRgb(255, 0, 0));
    // With background mode still off, the white page shows through the transparent half.
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(19, 12))), kWhite);

    ASSERT_TRUE(t.Begin());
    object.m_backgroundMode = true;
    object.m_backgroundColor = 0xFF0000;
    EXPECT_TRUE(object.Draw(&t.gm));
    t.End();
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(11, 12))), qRgb(255, 0, 0));
    // Now the background shows there as blue, since red is the lowest byte. The next probe, one
    // unit to the right of the object, must stay white.
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(19, 12))), qRgb(0, 0, 255));
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(21, 12))), kWhite);

    ASSERT_TRUE(t.Begin());
    object.m_clientItem = nullptr;
    EXPECT_FALSE(object.Draw(&t.gm));
}

TEST_F(GraphicManagerDrawTest, ListDrawsEveryPrimitiveAndAndsTheResults)
{
    Graphic2dDataList list;
    EXPECT_FALSE(t.gm.DrawGraphicDataList(&list));
    EXPECT_FALSE(t.gm.DrawGraphicDataList(nullptr));
    // A line of zero length draws nothing and returns false, which makes the whole list return
    // false. The second line must still appear, so the loop may not stop at the first failure.
    auto* degenerate = new Graphic2dLine(gp_Pnt2d(5, 5), gp_Pnt2d(5, 5));
    auto* line = new Graphic2dLine(gp_Pnt2d(5, 10), gp_Pnt2d(25, 10));
    line->m_color = kRed;
    list.Add(degenerate);
    list.Add(line);
    EXPECT_FALSE(t.gm.DrawGraphicDataList(&list));
    t.End();
    EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(15, 10))));

    ASSERT_TRUE(t.Begin());
    // Gives the first line a dash pattern and a real length, so that every element succeeds and
    // the list returns true.
    list.GetAt(0)->m_pitches.Add(1.0);
    static_cast<Graphic2dLine*>(list.GetAt(0))->m_endPoint = gp_Pnt2d(6, 6);
    EXPECT_TRUE(t.gm.DrawGraphicDataList(&list));
    // From here on, freshly made primitives with nothing to show: each has to return false rather
    // than fail on its missing text, outline, points or curve.
    Graphic2dRegion region;
    EXPECT_FALSE(t.gm.DrawGraphicData(&region));
    Graphic2dText text;
    EXPECT_FALSE(t.gm.DrawGraphicData(&text));
    Graphic2dSolidHatch hatch;
    EXPECT_FALSE(t.gm.DrawGraphicData(&hatch));
    Graphic2dPolyline empty;
    EXPECT_FALSE(t.gm.DrawGraphicData(&empty));
    Graphic2dBSplineCurve noCurve;
    EXPECT_FALSE(t.gm.DrawGraphicData(&noCurve));
}

TEST_F(GraphicManagerDrawTest, SelectedPrimitivesTakeTheSelectionColour)
{
    t.gm.SetSelectionColor(0x00FF00);
    Graphic2dLine line(gp_Pnt2d(5, 10), gp_Pnt2d(25, 10));
    line.m_color = kRed;
    // Fully opaque, so the pixel can be compared exactly with the selection colour.
    line.m_alpha = 255;
    line.Select(1);
    EXPECT_TRUE(line.Draw(&t.gm));
    t.End();
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(15, 10))), qRgb(0, 255, 0));
}

TEST_F(GraphicManagerDrawTest, ClipAddModeRegistersWhatIsPainted)
{
    t.gm.SetClipAddMode(1);
    EXPECT_TRUE(t.gm.IsClipAddMode());
    // A filled rectangle is painted but not registered, so the clip region stays empty. It covers
    // pixels 10 to 40 across and 260 to 290 down.
    EXPECT_TRUE(t.gm.FillRectangle(kRed, 255, gp_Pnt2d(1, 1), 3.0, 3.0));
    EXPECT_TRUE(t.gm.GetClipRegion().IsEmpty());

    // A width-0 line from (50, 200) to (150, 200), widened by 4 with square ends.
    EXPECT_TRUE(t.gm.DrawLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(5, 10), gp_Pnt2d(15, 10)));
    // A reference fetched once: the checks after the circle below rely on it showing later
    // additions too.
    const Gdiplus::Region& clip = t.gm.GetClipRegion();
    // The width of 4 puts 2 pixels on each side, so the region ends at y = 202. The square ends
    // add 2 as well, which moves the left end from 50 to 48.
    EXPECT_TRUE(clip.IsVisible(Gdiplus::PointF(100.0f, 201.9f)));
    EXPECT_FALSE(clip.IsVisible(Gdiplus::PointF(100.0f, 202.5f)));
    EXPECT_TRUE(clip.IsVisible(Gdiplus::PointF(48.5f, 200.0f)));
    EXPECT_FALSE(clip.IsVisible(Gdiplus::PointF(47.5f, 200.0f)));

    // A filled ellipse registers its bounds grown by one pixel, then one more.
    EXPECT_TRUE(t.gm.FillCircle(kRed, 255, gp_Pnt2d(20, 20), 1.0));
    // The circle's bounds start at 190 and grow by 2 pixels to 188. At y = 90 the point is near a
    // corner of the bounds, off the circle itself, so the rectangle is what was registered.
    EXPECT_TRUE(clip.IsVisible(Gdiplus::PointF(188.5f, 90.0f)));
    EXPECT_FALSE(clip.IsVisible(Gdiplus::PointF(187.5f, 90.0f)));
    t.End();

    // Everything drawn lies inside what was registered.
    const QRegion pixels = clip.GetPixelRegion();
    for (const QPoint& p : LitPixels()) {
        // Skips the lower left part of the picture, where the unregistered rectangle was painted.
        if (p.x() > 45 || p.y() < 250) {
            EXPECT_TRUE(pixels.contains(p)) << p.x() << "," << p.y();
        }
    }
}

TEST_F(GraphicManagerDrawTest, FarLinesAreDrawnWhereTheyCrossTheView)
{
    // A line from far outside the view on both sides crosses it at its true place.
    EXPECT_TRUE(t.gm.DrawLine(kRed, 255, 0.0, nullptr, gp_Pnt2d(-1e9, 15 - 1e9), gp_Pnt2d(1e9, 15 + 1e9)));
    // The ends lie about 1e10 pixels away, more than a 32-bit integer can hold, so the line has to
    // be cut to the view before it becomes pixels. It follows y = x + 15, and the last probe is
    // one unit below it.
    t.End();
    EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(0.5, 15.5))));
    EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(10, 25))));
    EXPECT_FALSE(t.Lit(t.Pixel(gp_Pnt2d(10, 24))));

    // A huge circle whose top crosses the view.
    RenderTarget huge(300, 300, 10.0);
    ASSERT_TRUE(huge.Begin());
    EXPECT_TRUE(huge.gm.DrawCircle(kRed, 255, 0.0, nullptr, gp_Pnt2d(15, 15 - 1e6), 1e6));
    huge.End();
    // The circle's top is at world (15, 15). Its radius is 1e7 pixels, where single-precision
    // values are a whole pixel apart. The second probe, 5 pixels lower, is inside the circle and
    // must stay blank.
    EXPECT_TRUE(huge.Lit(150, 150));
    EXPECT_FALSE(huge.Lit(150, 155));
}
