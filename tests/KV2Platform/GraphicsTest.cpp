/*
 * Draws with Graphics onto small white images and judges the result by the pixels left behind;
 * regions, matrices, pens and paths are also asked directly. Many tests hold the Graphics in an
 * inner block so that it is gone before the image is read. For vector output the drawing is
 * recorded into a QPicture, played back through a QPainter onto an image and compared with known
 * positions or with the raster result. The tests share the pen kBlack, which is const, and
 * otherwise build their own targets.
 */
#include "Graphics.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Gdiplus;

namespace {

QImage White(int w = 40, int h = 40)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Splits at half grey, so a pixel that antialiasing covers by about half may fall on either side.
// Use it for pixels that should be clearly in or out.
bool Dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Counts the faintest departure from white, which makes it the stricter test for places where
// nothing may be drawn.
bool Touched(const QImage& image, int x, int y)
{
    return image.pixel(x, y) != qRgb(255, 255, 255);
}

// Collects rows with Touched and not Dark, so even a faint neighbouring row appears as an extra
// entry and fails a comparison with a single row.
std::vector<int> DarkRowsAt(const QImage& image, int x)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (Touched(image, x, y))
            rows.push_back(y);
    return rows;
}

// A width of 0 still draws a line, one pixel thick, as the next test shows.
const Pen kBlack(Color(0, 0, 0), 0.0f);

} // namespace

TEST(GraphicsTest, ThinLineOnWholeCoordinateLightsThatRow)
{
    for (SmoothingMode mode : {SmoothingModeNone, SmoothingModeHighQuality}) {
        QImage image = White();
        {
            Graphics g(&image);
            g.SetSmoothingMode(mode);
            EXPECT_EQ(g.DrawLine(&kBlack, 2.0f, 10.0f, 30.0f, 10.0f), Ok);
        }
        // Row 10 must be the only one in both modes. With smoothing, a line centred on the edge
        // between two pixel rows would tint rows 9 and 10 instead, so whole coordinates have to
        // mean pixel centres for thin lines.
        EXPECT_EQ(DarkRowsAt(image, 15), std::vector<int>{10}) << mode;
    }
}

TEST(GraphicsTest, AliasedFillTakesPixelsFromLeftToBeforeRight)
{
    QImage image = White();
    {
        Graphics g(&image);
        SolidBrush brush(Color(0, 0, 0));
        // The left edge is 2 and the right edge 2 + 5 = 7, so columns 2 to 6 are filled and column
        // 7 stays white.
        g.FillRectangle(&brush, 2.0f, 2.0f, 5.0f, 5.0f);
    }
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(Dark(image, x, 4), x >= 2 && x <= 6) << x;
}

TEST(GraphicsTest, ArcAnglesArePolarOnTheEllipse)
{
    // With radii 2 and 1, the point on the 45° ray has 2 cos t = sin t, so t is atan 2, about
    // 63.4°. Whole turns and the sign are kept: 405° gives about 423.4° and -45° gives about
    // -63.4°. On an axis both angles agree, as 180° shows.
    EXPECT_NEAR(GraphicsPath::PolarToParametric(2.0, 1.0, 45.0), std::atan2(2.0, 1.0) * 180.0 / M_PI, 1e-9);
    EXPECT_NEAR(GraphicsPath::PolarToParametric(2.0, 1.0, 405.0), 360.0 + std::atan2(2.0, 1.0) * 180.0 / M_PI, 1e-9);
    EXPECT_NEAR(GraphicsPath::PolarToParametric(2.0, 1.0, -45.0), -std::atan2(2.0, 1.0) * 180.0 / M_PI, 1e-9);
    EXPECT_NEAR(GraphicsPath::PolarToParametric(2.0, 1.0, 180.0), 180.0, 1e-9);

    // A short arc at 45° on a flat ellipse lies on the 45° ray from the centre.
    QImage image = White(120, 120);
    {
        Graphics g(&image);
        // The box has its centre at (60, 60) and radii of 50 and 20. On the 45° ray x - 60 equals
        // y - 60, which is what the loop below compares. An angle taken as the ellipse's own
        // parameter would land well off that ray.
        g.DrawArc(&kBlack, 10.0f, 40.0f, 100.0f, 40.0f, 44.0f, 2.0f);
    }
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Dark(image, x, y)) {
                EXPECT_NEAR(x - 60, y - 60, 2) << x << "," << y;
                ++count;
            }
    // Without this check, an arc that was not drawn at all would pass.
    EXPECT_GT(count, 0);
}

TEST(GraphicsTest, FarLineKeepsItsDashPhase)
{
    Pen dashed(Color(0, 0, 0), 0.0f);
    const REAL dashes[2] = {4.0f, 4.0f};
    dashed.SetDashPattern(dashes, 2);
    QImage nearby = White(100, 20);
    QImage far = White(100, 20);
    {
        Graphics g(&nearby);
        g.DrawLine(&dashed, -800.0f, 10.0f, 200.0f, 10.0f);
    }
    {
        Graphics g(&far);
        // A dash and a gap of 4 repeat every 8 pixels. Both starts, -800 and -8000000, are
        // multiples of 8, so the visible parts must carry the same dashes. A line shortened to the
        // device without keeping its phase would differ.
        g.DrawLine(&dashed, -8.0e6f, 10.0f, 200.0f, 10.0f);
    }
    EXPECT_EQ(far, nearby);
    int lit = 0;
    for (int x = 0; x < 100; ++x)
        lit += Dark(far, x, 10);
    // Two blank images or two solid lines would also be equal. About half of the 100 columns
    // should be dark, and these bounds rule out both.
    EXPECT_GT(lit, 30);
    EXPECT_LT(lit, 70);
}

TEST(GraphicsTest, HugeCircleIsDrawnNearTheDevice)
{
    // The top of a circle of radius 1e7 px runs through the device as a level line.
    QImage image = White(100, 100);
    {
        Graphics g(&image);
        // The box puts the centre at x = 50 and the top of the circle at y = 50. At 50 pixels to
        // the side the circle has dropped by 50 x 50 / 2e7 = 0.000125 pixels, so the curve is
        // level across the whole image.
        g.DrawEllipse(&kBlack, 50.0f - 1e7f, 50.0f, 2e7f, 2e7f);
    }
    EXPECT_EQ(DarkRowsAt(image, 50), std::vector<int>{50});
}

TEST(GraphicsTest, TriangleEndsExtendOpenSolidLines)
{
    Pen pen(Color(0, 0, 0), 8.0f);
    pen.SetLineCap(LineCapTriangle, LineCapTriangle, DashCapTriangle);
    QImage image = White(60, 30);
    {
        Graphics g(&image);
        g.DrawLine(&pen, 10.0f, 15.0f, 40.0f, 15.0f);
    }
    // The tip reaches half the width beyond the end on the axis, not at the edges.
    EXPECT_TRUE(Touched(image, 42, 15));
    // The pen is 8 wide, so the tip runs from x = 40 to 44. At x = 42 it still reaches 2 pixels to
    // each side of row 15, which leaves row 12 white, and x = 46 lies past the tip. A square end
    // would touch row 12.
    EXPECT_FALSE(Touched(image, 42, 12));
    EXPECT_FALSE(Touched(image, 46, 15));
}

TEST(GraphicsTest, DashPatternUnderOnePixelDrawsSolid)
{
    Pen pen(Color(0, 0, 0), 0.0f);
    const REAL tiny[2] = {0.25f, 0.25f};
    // A dash and gap of 0.25 repeat every half pixel, too fine to show. The call is still a
    // success; the pen just counts as solid from then on.
    ASSERT_EQ(pen.SetDashPattern(tiny, 2), Ok);
    EXPECT_FALSE(pen.IsDashed());
    EXPECT_EQ(pen.GetQPen().style(), Qt::SolidLine);
    const REAL bad[2] = {1.0f, -1.0f};
    EXPECT_EQ(pen.SetDashPattern(bad, 2), InvalidParameter);
    // Dashes and gaps have to come in pairs, so an odd list is run through twice: three entries
    // become six.
    const REAL odd[3] = {3.0f, 1.0f, 2.0f};
    pen.SetDashPattern(odd, 3);
    EXPECT_EQ(pen.GetQPen().dashPattern().size(), 6);
}

TEST(GraphicsTest, DeviceContextClipLimitsDrawing)
{
    QImage image = White();
    DeviceContext dc(&image);
    // The clip is set on the context before the Graphics exists, so the Graphics has to take it
    // over from there.
    EXPECT_EQ(dc.SelectClipRegion(QRegion(0, 0, 20, 40)), SIMPLEREGION);
    {
        Graphics g(&dc);
        SolidBrush brush(Color(0, 0, 0));
        g.FillRectangle(&brush, 0.0f, 0.0f, 40.0f, 40.0f);
    }
    EXPECT_TRUE(Dark(image, 19, 5));
    EXPECT_FALSE(Dark(image, 20, 5));

    RECT box;
    // An empty region clips everything away, while ResetClipRegion removes the clip altogether and
    // makes the box the whole image, 40 wide. Callers must not use one for the other.
    EXPECT_EQ(dc.SelectClipRegion(QRegion()), NULLREGION);
    EXPECT_EQ(GetClipBox(&dc, &box), NULLREGION);
    dc.ResetClipRegion();
    EXPECT_EQ(GetClipBox(&dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(GetClipBox(nullptr, &box), RGN_ERROR);
}

TEST(GraphicsTest, TwoGraphicsShareOneTarget)
{
    QImage image = White();
    DeviceContext dc(&image);
    Graphics first(&dc);
    Graphics second(&dc);
    SolidBrush brush(Color(0, 0, 0));
    // This clip belongs to first alone. The fills then alternate between the two objects, so each
    // has to put its own clip in force on the shared target before it draws: second reaches column
    // 30, and first does not.
    first.SetClip(RectF(0.0f, 0.0f, 10.0f, 40.0f));
    EXPECT_EQ(first.FillRectangle(&brush, 0.0f, 0.0f, 40.0f, 20.0f), Ok);
    EXPECT_EQ(second.FillRectangle(&brush, 0.0f, 20.0f, 40.0f, 20.0f), Ok);
    EXPECT_EQ(first.FillRectangle(&brush, 0.0f, 30.0f, 40.0f, 5.0f), Ok);
    EXPECT_TRUE(Dark(image, 5, 5));
    EXPECT_FALSE(Dark(image, 30, 5));
    EXPECT_TRUE(Dark(image, 30, 25));
}

TEST(GraphicsTest, RegionUnionsExclusionsAndPixels)
{
    Region region;
    EXPECT_TRUE(region.IsInfinite());
    // A new region covers the whole plane, so without this step the unions below would add nothing
    // to it.
    region.MakeEmpty();
    EXPECT_TRUE(region.IsEmpty());
    region.Union(RectF(0.0f, 0.0f, 10.0f, 10.0f));
    region.Union(RectF(20.0f, 0.0f, 10.0f, 10.0f));
    RectF bounds;
    // The bounds run from 0 to 30 across the gap between the two rectangles. The pixel region
    // keeps the gap, so column 15 is not in it.
    region.GetBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.Width, 30.0f);
    EXPECT_TRUE(region.GetPixelRegion().contains(QPoint(25, 5)));
    EXPECT_FALSE(region.GetPixelRegion().contains(QPoint(15, 5)));
    region.Exclude(RectF(0.0f, 0.0f, 5.0f, 10.0f));
    EXPECT_FALSE(region.IsVisible(PointF(2.0f, 5.0f)));
    EXPECT_TRUE(region.IsVisible(PointF(7.0f, 5.0f)));
    EXPECT_TRUE(region.IsVisible(PointF(25.0f, 5.0f)));
    // The cut at x = 22 leaves only 20 to 22 of the second rectangle, and the point at 25 falls
    // out.
    region.Intersect(RectF(0.0f, 0.0f, 22.0f, 10.0f));
    EXPECT_FALSE(region.IsVisible(PointF(25.0f, 5.0f)));
    // A rectangle of no area adds nothing.
    Region empty;
    empty.MakeEmpty();
    empty.Union(RectF(5.0f, 5.0f, 0.0f, 10.0f));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(GraphicsTest, MatrixMapsRectangleOntoParallelogram)
{
    // The points say where the top left, top right and bottom left corners go; the fourth corner
    // follows from them. A rectangle of 2 by 4 onto 20 by 40 scales by 10 both ways, so (2, 4)
    // goes to (2 x 10 + 10, 4 x 10 + 20) = (30, 60).
    const PointF points[3] = {PointF(10.0f, 20.0f), PointF(30.0f, 20.0f), PointF(10.0f, 60.0f)};
    const Matrix m(RectF(0.0f, 0.0f, 2.0f, 4.0f), points);
    PointF corners[3] = {PointF(0.0f, 0.0f), PointF(2.0f, 0.0f), PointF(2.0f, 4.0f)};
    m.TransformPoints(corners, 3);
    EXPECT_FLOAT_EQ(corners[0].X, 10.0f);
    EXPECT_FLOAT_EQ(corners[1].X, 30.0f);
    EXPECT_FLOAT_EQ(corners[2].Y, 60.0f);

    // Prepend applies the new operation first, append last.
    Matrix prepend;
    prepend.Translate(10.0f, 0.0f);
    // The turn acts first and takes (1, 0) to (0, 1); the earlier shift then moves it to (10, 1).
    prepend.Rotate(90.0f);
    PointF p(1.0f, 0.0f);
    prepend.TransformPoints(&p);
    EXPECT_NEAR(p.X, 10.0f, 1e-5f);
    EXPECT_NEAR(p.Y, 1.0f, 1e-5f);
    Matrix append;
    append.Translate(10.0f, 0.0f);
    // Here the shift acts first and gives (11, 0), which the turn by 90° takes to (0, 11).
    append.Rotate(90.0f, MatrixOrderAppend);
    PointF q(1.0f, 0.0f);
    append.TransformPoints(&q);
    EXPECT_NEAR(q.X, 0.0f, 1e-5f);
    EXPECT_NEAR(q.Y, 11.0f, 1e-5f);
}

TEST(GraphicsTest, ImageLandsOnItsCornersPixelForPixel)
{
    QImage source(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(x * 60, y * 100, 7));
    Bitmap bitmap(source);
    QImage image = White(20, 20);
    {
        Graphics g(&image);
        // Nearest neighbour blends no source pixels, so the colours can be compared exactly.
        g.SetInterpolationMode(InterpolationModeNearestNeighbor);
        g.DrawImage(&bitmap, RectF(3.0f, 5.0f, 4.0f, 2.0f));
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(3 + x, 5 + y), source.pixel(x, y));
    EXPECT_EQ(image.pixel(7, 5), qRgb(255, 255, 255));
}

TEST(GraphicsTest, CachedBitmapIsAnOpaquePlainCopy)
{
    Bitmap offscreen(10, 10, PixelFormat32bppPARGB);
    {
        Graphics g(static_cast<Image*>(&offscreen));
        g.Clear(Color(255, 10, 20, 30));
    }
    QImage window(10, 10, QImage::Format_RGB32);
    window.fill(Qt::black);
    DeviceContext dc(&window);
    Graphics g(&dc);
    CachedBitmap cached(&offscreen, &g);
    ASSERT_EQ(cached.GetLastStatus(), Ok);
    // The copy has the format of the window, without the alpha channel that offscreen has, so
    // drawing it needs no blending.
    EXPECT_EQ(cached.GetQImage().format(), QImage::Format_RGB32);
    // The clip is set after the cached bitmap was made and still holds when it is drawn: columns 0
    // to 4 take the colour and column 5 stays black.
    g.SetClip(RectF(0.0f, 0.0f, 5.0f, 10.0f));
    EXPECT_EQ(g.DrawCachedBitmap(&cached, 0, 0), Ok);
    EXPECT_EQ(window.pixel(4, 4), qRgb(10, 20, 30));
    EXPECT_EQ(window.pixel(5, 4), qRgb(0, 0, 0));
}

TEST(GraphicsTest, WidenedPathCoversTheStroke)
{
    GraphicsPath path;
    path.AddLine(10.0f, 10.0f, 30.0f, 10.0f);
    Pen pen(Color(0, 0, 0), 6.0f);
    pen.SetLineCap(LineCapSquare, LineCapSquare, DashCapFlat);
    // Widen replaces the line by the outline of its stroke. Width 6 adds 3 to each side, and the
    // square ends add 3 lengthwise, so the area runs from 7 to 33 across and 7 to 13 down. The
    // point (7.5, 12.5) sits in a corner that a flat or round end would leave out.
    path.Widen(&pen);
    EXPECT_TRUE(path.IsVisible(7.5f, 12.5f));
    EXPECT_FALSE(path.IsVisible(20.0f, 14.0f));
    RectF bounds;
    path.GetBounds(&bounds);
    EXPECT_NEAR(bounds.Height, 6.0f, 1e-4f);
}

TEST(GraphicsTest, ContainerTransformComposesBeforeTheCallersAndComesBack)
{
    QImage image = White(400, 60);
    image.setDotsPerMeterX(10000); // ten pixels to the millimetre
    image.setDotsPerMeterY(10000);
    Graphics g(&image);
    ASSERT_EQ(g.TranslateTransform(5.0f, 0.0f), Ok);
    const QPointF one(1.0, 0.0);
    EXPECT_EQ(g.GetWorldToDevice().map(one), QPointF(6.0, 0.0));

    const GraphicsContainer container = g.BeginContainer();
    Matrix inner;
    g.GetTransform(&inner);
    EXPECT_TRUE(inner.IsIdentity());
    const Matrix twice(2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f);
    ASSERT_EQ(g.SetTransform(&twice), Ok);
    // The transform inside the container acts first and the caller's after it: 1 x 2 + 5 = 7. The
    // other order would give (1 + 5) x 2 = 12.
    EXPECT_EQ(g.GetWorldToDevice().map(one), QPointF(7.0, 0.0));
    // The innermost page unit applies to the whole: (1 x 2 + 5) mm.
    ASSERT_EQ(g.SetPageUnit(UnitMillimeter), Ok);
    EXPECT_NEAR(g.GetWorldToDevice().map(one).x(), 70.0, 1e-9);
    // Nested once more.
    const GraphicsContainer nested = g.BeginContainer();
    ASSERT_EQ(g.TranslateTransform(1.0f, 0.0f), Ok);
    // From the inside out this is (1 + 1) x 2 + 5 = 9 mm, or 90 pixels. The millimetre unit still
    // holds although the nested container sets none.
    EXPECT_NEAR(g.GetWorldToDevice().map(one).x(), 90.0, 1e-9);
    EXPECT_EQ(g.EndContainer(nested), Ok);
    EXPECT_NEAR(g.GetWorldToDevice().map(one).x(), 70.0, 1e-9);

    EXPECT_EQ(g.EndContainer(container), Ok);
    // The unit was changed inside the container, so it has to go back with the transform when the
    // container ends.
    EXPECT_EQ(g.GetPageUnit(), UnitPixel);
    EXPECT_EQ(g.GetWorldToDevice().map(one), QPointF(6.0, 0.0));
    // A container can be ended once. The failure is returned and can also be read afterwards from
    // GetLastStatus.
    EXPECT_EQ(g.EndContainer(container), InvalidParameter);
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
}

TEST(GraphicsTest, ContainerClipStaysWithinTheCallersClip)
{
    QImage image = White();
    Graphics g(&image);
    ASSERT_EQ(g.SetClip(RectF(0.0f, 0.0f, 10.0f, 10.0f)), Ok);
    auto bounds = [&g] {
        RectF r;
        g.GetClipBounds(&r);
        return QRectF(r.X, r.Y, r.Width, r.Height);
    };
    const GraphicsContainer container = g.BeginContainer();
    EXPECT_EQ(bounds(), QRectF(0, 0, 10, 10));
    // A replacing clip inside is cut to the caller's.
    ASSERT_EQ(g.SetClip(RectF(5.0f, 5.0f, 20.0f, 20.0f), CombineModeReplace), Ok);
    // The new clip reaches to 25 both ways, but the caller's ends at 10, so 5 by 5 remains from
    // (5, 5).
    EXPECT_EQ(bounds(), QRectF(5, 5, 5, 5));
    const SolidBrush black(Color(0, 0, 0));
    EXPECT_EQ(g.FillRectangle(&black, RectF(0.0f, 0.0f, 40.0f, 40.0f)), Ok);
    // Inside a container a reset goes back to the caller's clip and not to the whole image.
    ASSERT_EQ(g.ResetClip(), Ok);
    EXPECT_EQ(bounds(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(g.EndContainer(container), Ok);
    EXPECT_EQ(bounds(), QRectF(0, 0, 10, 10));
    EXPECT_TRUE(Dark(image, 7, 7));
    // The fill ran while the clip began at (5, 5). So (3, 3) stays white although the caller's
    // clip would have let it through.
    EXPECT_FALSE(Touched(image, 3, 3));
    EXPECT_FALSE(Touched(image, 12, 12));
}

TEST(GraphicsTest, ExactClipIsAPathOnVectorTargetsAndPixelsOnRasters)
{
    // A disc of radius 12 about (20, 20), less a hole: what every exact clip below lets through.
    GraphicsPath disc;
    disc.AddEllipse(RectF(8.0f, 8.0f, 24.0f, 24.0f));
    const Region area(&disc);
    const SolidBrush black(Color(0, 0, 0));
    // Runs the same steps on a raster and on a recorded target, so both can be held to the same
    // pixels afterwards. Save and Restore enclose the clipping, and the last fill shows that none
    // of it is left over.
    auto paint = [&](Graphics& g) {
        const GraphicsState state = g.Save();
        EXPECT_EQ(g.IntersectClipExact(&area), Ok);
        RectF bounds;
        g.GetClipBounds(&bounds);
        EXPECT_NEAR(bounds.X, 8.0f, 1.0f);
        EXPECT_NEAR(bounds.Width, 24.0f, 2.0f);
        // Inside a container the clip holds, and a replacing clip stays within it.
        const GraphicsContainer container = g.BeginContainer();
        // This reaches down to y = 20 and is cut by the disc, so the large fill that follows
        // paints only the disc's upper half.
        EXPECT_EQ(g.SetClip(RectF(0.0f, 0.0f, 40.0f, 20.0f), CombineModeReplace), Ok);
        EXPECT_EQ(g.FillRectangle(&black, RectF(0.0f, 0.0f, 40.0f, 40.0f)), Ok);
        EXPECT_EQ(g.EndContainer(container), Ok);
        // Another mode than intersect takes the clip as pixels.
        EXPECT_EQ(g.SetClip(RectF(18.0f, 18.0f, 4.0f, 4.0f), CombineModeExclude), Ok);
        // The excluded square takes columns and rows 18 to 21 out of the disc. This fill covers
        // the lower half, so (20, 28) turns dark while (20, 21), inside the hole, stays white.
        EXPECT_EQ(g.FillRectangle(&black, RectF(0.0f, 20.0f, 40.0f, 20.0f)), Ok);
        EXPECT_EQ(g.Restore(state), Ok);
        // Outside the saved state nothing clips.
        EXPECT_EQ(g.FillRectangle(&black, RectF(0.0f, 39.0f, 40.0f, 1.0f)), Ok);
    };
    QImage raster = White();
    {
        Graphics g(&raster);
        paint(g);
    }
    QPicture picture;
    // A new picture has no extent of its own, so it is given the size of the raster image by hand.
    picture.setBoundingRect(QRect(0, 0, 40, 40));
    {
        // This object must be gone before the picture is played, because a QPicture is complete
        // only once painting on it has ended.
        Graphics g(&picture);
        paint(g);
    }
    QImage played = White();
    {
        QPainter painter(&played);
        picture.play(&painter);
    }
    for (const QImage* image : {&raster, &played}) {
        SCOPED_TRACE(image == &raster ? "raster" : "picture");
        EXPECT_TRUE(Dark(*image, 20, 12));
        EXPECT_TRUE(Dark(*image, 20, 28));
        // Row 39 lies below the disc, so it is dark only if the clip ended with the restored
        // state.
        EXPECT_TRUE(Dark(*image, 20, 39));
        EXPECT_FALSE(Touched(*image, 20, 21));
        // This point is inside the disc's bounding box but about 15 from its centre, beyond the
        // radius of 12. It tells a round clip from a rectangular one.
        EXPECT_FALSE(Touched(*image, 9, 9));
        EXPECT_FALSE(Touched(*image, 3, 20));
        EXPECT_FALSE(Touched(*image, 20, 2));
    }
}

namespace {

// The starts of the lit runs along rows [y0, y1] of the image (a column counts when any of its
// pixels there is touched), and their lengths.
void LitRuns(const QImage& image, int y0, int y1, std::vector<int>& starts, std::vector<int>& lengths)
{
    int start = -1;
    // Goes one column past the image, where lit stays false, so that a run reaching the right edge
    // is closed as well. The condition on x in the inner loop keeps that extra column from being
    // read. Results are appended, so the caller passes in empty vectors.
    for (int x = 0; x <= image.width(); ++x) {
        bool lit = false;
        for (int y = std::max(0, y0); x < image.width() && y <= std::min(image.height() - 1, y1); ++y)
            lit = lit || Touched(image, x, y);
        if (lit && start < 0)
            start = x;
        if (!lit && start >= 0) {
            starts.push_back(start);
            lengths.push_back(x - start);
            start = -1;
        }
    }
}

} // namespace

TEST(GraphicsTest, ARecordedDashPatternKeepsItsLengthAtEveryPlaybackScale)
{
    // A 4-unit pen dashed 30 on, 20 off: 120 and 80 units, a period of 200, played back with the
    // pen under a pixel wide and well over one.
    Pen pen(Color(0, 0, 0), 4.0f);
    const REAL dashes[2] = {30.0f, 20.0f};
    ASSERT_EQ(pen.SetDashPattern(dashes, 2), Ok);
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, 4000, 200));
    {
        Graphics g(&picture);
        ASSERT_EQ(g.DrawLine(&pen, 0.0f, 100.0f, 4000.0f, 100.0f), Ok);
    }
    for (double scale : {0.125, 0.25, 1.0, 1.5}) {
        SCOPED_TRACE(scale);
        QImage played = White(static_cast<int>(4000 * scale), static_cast<int>(200 * scale));
        {
            QPainter painter(&played);
            painter.scale(scale, scale);
            picture.play(&painter);
        }
        std::vector<int> starts, lengths;
        const int row = static_cast<int>(100 * scale);
        // At scale 0.125 the line lies at 12.5 while row is cut to 12, and at 1.5 the pen is 6
        // pixels wide. Four rows to either side take in both cases.
        LitRuns(played, row - 4, row + 4, starts, lengths);
        // A line of 4000 units with a period of 200 has 20 dashes at any scale. Merged dashes
        // would leave far fewer runs, and the loop below would then check next to nothing.
        ASSERT_GE(starts.size(), 15u);
        // The first and last runs are left out, since the ends of the line may affect their
        // lengths.
        for (size_t i = 1; i + 1 < starts.size(); ++i) {
            // Dividing by the scale turns pixels back into recorded units. The tolerance is 1.5
            // pixels at every scale, which is 12 units at 0.125 and 1 unit at 1.5.
            EXPECT_NEAR((starts[i] - starts[i - 1]) / scale, 200.0, 1.5 / scale) << i;
            EXPECT_NEAR(lengths[i] / scale, 120.0, 1.5 / scale) << i;
        }
    }
}

TEST(GraphicsTest, ARecordedDashedOutlineDrawsAsTheRasterDrawsIt)
{
    // The pattern runs on round the corners and along the curve, as Qt's own dashes do.
    Pen pen(Color(0, 0, 0), 2.0f);
    const REAL dashes[4] = {6.0f, 2.0f, 1.0f, 2.0f};
    ASSERT_EQ(pen.SetDashPattern(dashes, 4), Ok);
    GraphicsPath path;
    // The pattern is 11 pen widths long, or 22 units. Neither 150 nor 90 is a multiple of that, so
    // dashes that started afresh at a corner would differ from dashes that run on.
    path.AddRectangle(RectF(10.0f, 10.0f, 150.0f, 90.0f));
    path.AddEllipse(RectF(40.0f, 30.0f, 80.0f, 50.0f));
    auto paint = [&](Graphics& g) { EXPECT_EQ(g.DrawPath(&pen, &path), Ok); };
    QImage raster = White(200, 120);
    {
        Graphics g(&raster);
        paint(g);
    }
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, 200, 120));
    {
        Graphics g(&picture);
        paint(g);
    }
    QImage played = White(200, 120);
    {
        QPainter painter(&played);
        picture.play(&painter);
    }
    int differing = 0;
    int lit = 0;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            lit += Dark(raster, x, y) ? 1 : 0;
            // Compares dark against not dark, so slight differences in edge shading do not count
            // unless they cross half grey.
            differing += Dark(raster, x, y) != Dark(played, x, y) ? 1 : 0;
        }
    }
    // The limit below grows with the number of dark pixels: with 600 of them, fewer than 30 may
    // differ. This floor keeps it from resting on a handful of pixels.
    ASSERT_GT(lit, 500);
    EXPECT_LT(differing, lit / 20);
}
