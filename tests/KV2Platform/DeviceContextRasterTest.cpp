/*
 * Draws lines through a DeviceContext onto a small white image and reads the pixels back. Each
 * test builds its own Surface, sets a raster mode, pen, background, clip or origin, and draws with
 * MoveTo and LineTo or with Polyline. The expected values are exact ARGB words, so antialiased
 * lines would fail. Later tests check that a Graphics on the same context and a restored state
 * leave this drawing as it should be.
 */
#include "DeviceContext.h"
#include "Graphics.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

struct Surface {
    Surface()
        : image(40, 30, QImage::Format_ARGB32_Premultiplied), dc(&image)
    {
        image.fill(Qt::white);
    }
    // Declared before dc, so the image exists when dc is given its address and is destroyed after
    // dc.
    QImage image;
    DeviceContext dc;
};

constexpr QRgb kWhite = 0xFFFFFFFFu;

} // namespace

TEST(DeviceContextRaster, LinesLeaveOutTheirLastPixelAndPolylineCornersAreDrawnOnce)
{
    Surface s;
    s.dc.SetROP2(R2_XORPEN);
    s.dc.SelectPen(GdiPen{PS_SOLID, RGB(255, 0, 0)});
    s.dc.MoveTo(2, 3);
    EXPECT_EQ(s.dc.LineTo(12, 3), TRUE);
    EXPECT_EQ(s.image.pixel(2, 3), 0xFF00FFFFu); // white xor red
    EXPECT_EQ(s.image.pixel(11, 3), 0xFF00FFFFu);
    EXPECT_EQ(s.image.pixel(12, 3), kWhite);

    Surface square;
    square.dc.SetROP2(R2_XORPEN);
    // A white pen in XOR mode turns white to black, and a second hit would turn it white again. A
    // black corner therefore proves an odd number of draws there.
    square.dc.SelectPen(GdiPen{PS_SOLID, RGB(255, 255, 255)});
    const POINT closed[5] = {{5, 5}, {20, 5}, {20, 20}, {5, 20}, {5, 5}};
    ASSERT_EQ(square.dc.Polyline(closed, 5), TRUE);
    for (const QPoint corner : {QPoint(5, 5), QPoint(20, 5), QPoint(20, 20), QPoint(5, 20)})
        EXPECT_EQ(square.image.pixel(corner), 0xFF000000u) << corner.x() << "," << corner.y();
    EXPECT_EQ(square.image.pixel(12, 12), kWhite);
}

TEST(DeviceContextRaster, DotsAreThreeOnThreeOffAndGapsTakeTheBackgroundWhenOpaque)
{
    for (const int mode : {TRANSPARENT, OPAQUE}) {
        Surface s;
        s.image.fill(Qt::red);
        s.dc.SetBkMode(mode);
        s.dc.SetBkColor(RGB(0, 0, 255));
        s.dc.SelectPen(GdiPen{PS_DOT, RGB(0, 0, 0)});
        s.dc.MoveTo(0, 1);
        s.dc.LineTo(12, 1);
        // An opaque gap is painted in the blue background colour, while a transparent one leaves
        // the red fill.
        const QRgb gap = mode == OPAQUE ? 0xFF0000FFu : 0xFFFF0000u;
        const QRgb expected[12] = {0xFF000000u, 0xFF000000u, 0xFF000000u, gap, gap, gap, 0xFF000000u, 0xFF000000u,
            0xFF000000u, gap, gap, gap};
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(s.image.pixel(x, 1), expected[x]) << mode << " x " << x;
    }
}

TEST(DeviceContextRaster, InvertingTwiceRestoresAndTheClipRegionHolds)
{
    Surface s;
    s.image.setPixel(4, 4, qRgb(10, 200, 30));
    const QImage before = s.image.copy();
    s.dc.SelectClipRegion(QRegion(0, 0, 20, 30));
    s.dc.SetROP2(R2_NOT);
    const POINT line[2] = {{0, 4}, {39, 4}};
    s.dc.Polyline(line, 2);
    // Each channel becomes 255 minus itself: 10, 200, 30 turns into 245, 55, 225, and the same
    // step again gives the old value back.
    EXPECT_EQ(s.image.pixel(4, 4), qRgb(245, 55, 225));
    EXPECT_EQ(s.image.pixel(19, 4), 0xFF000000u);
    EXPECT_EQ(s.image.pixel(20, 4), kWhite);
    s.dc.Polyline(line, 2);
    EXPECT_EQ(s.image, before);
}

TEST(DeviceContextRaster, DrawingMeetsOpenGraphicsOnTheSameTarget)
{
    Surface s;
    Gdiplus::Graphics graphics(&s.dc);
    Gdiplus::SolidBrush blue(Gdiplus::Color(255, 0, 0, 255));
    graphics.TranslateTransform(10.0f, 0.0f);
    s.dc.SelectPen(GdiPen{PS_SOLID, RGB(0, 255, 0)});
    s.dc.MoveTo(0, 2);
    s.dc.LineTo(3, 2);
    // The raster drawing ignores the graphics' transform, and the graphics keeps it.
    EXPECT_EQ(s.image.pixel(0, 2), 0xFF00FF00u);
    graphics.FillRectangle(&blue, 0.0f, 10.0f, 2.0f, 2.0f);
    EXPECT_EQ(s.image.pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(s.image.pixel(0, 10), kWhite);
}

TEST(DeviceContextRaster, SaveAndRestoreBringBackPenModesAndOrigins)
{
    Surface s;
    const int level = s.dc.SaveDC();
    s.dc.SetROP2(R2_XORPEN);
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetViewportOrg(5, 5);
    s.dc.SelectPen(GdiPen{PS_DOT, RGB(1, 2, 3)});
    EXPECT_EQ(s.dc.SaveDC(), level + 1);
    // Going back to the outer level also discards the one saved above it, so the same level cannot
    // be restored a second time below.
    EXPECT_EQ(s.dc.RestoreDC(level), TRUE);
    EXPECT_EQ(s.dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(s.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(s.dc.GetPen().style, PS_SOLID);
    EXPECT_EQ(s.dc.RestoreDC(level), FALSE);
    EXPECT_EQ(s.dc.SetROP2(99), 0);
    s.dc.SetViewportOrg(5, 5);
    s.dc.SetWindowOrg(2, 0);
    s.dc.MoveTo(0, 0);
    s.dc.LineTo(2, 0);
    // The window origin is subtracted and the viewport origin added: x is 2 - 2 + 5 = 5 for the
    // left-out end, and 0 - 2 + 5 = 3 for the start.
    EXPECT_EQ(s.image.pixel(3, 5), 0xFF000000u);
}
