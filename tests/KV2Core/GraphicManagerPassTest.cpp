/*
 * Checks how GraphicManager turns its modes into GDI+ pens and brushes, and how its direct and
 * offscreen passes begin, end and copy pixels. The pen tests set width, pitch and colour modes
 * first, then call SetPen and read the outcome back through GetPen. The pass tests paint between a
 * begin and an end call, then inspect the target image or a copy of the offscreen bitmap. Modes
 * stay in the manager from one step to the next, so the order of the steps inside a test matters.
 */
#include "Graphics.h"
#include "RenderTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace rendertest;

namespace {

// The buffer is sized from the pen's own count, and a count of 0 skips the fetch and gives an
// empty vector. GDI+ states dash lengths in pen widths, so 3.75 on a 2-pixel pen is 7.5 pixels.
std::vector<float> DashesOf(const Gdiplus::Pen* pen)
{
    std::vector<float> dashes(static_cast<size_t>(pen->GetDashPatternCount()));
    if (!dashes.empty())
        pen->GetDashPattern(dashes.data(), static_cast<INT>(dashes.size()));
    return dashes;
}

CArray<double, double> Pitches(std::initializer_list<double> values)
{
    CArray<double, double> pitches;
    for (double v : values)
        pitches.Add(v);
    return pitches;
}

} // namespace

TEST(GraphicManagerPassTest, ProportionalPitchesBecomeDashesInPenWidths)
{
    RenderTarget t(100, 100, 10.0);
    // In this mode the pitches are multiples of the base width, not of the pen's own width: 3.0 ×
    // 0.25 = 0.75 units, or 7.5 pixels at 10 pixels per unit. The pen is 0.2 × 10 = 2 pixels wide,
    // so the dash is 7.5 / 2 = 3.75 and the gap 2.5 / 2 = 1.25.
    t.gm.SetLinePitchProportionalMode(1);
    t.gm.SetBaseLineWidth(0.25);
    t.gm.SetLineScale(1.0);
    t.gm.SetLinePitchDisplayMode(2);
    const CArray<double, double> pitches = Pitches({3.0, 1.0});
    ASSERT_TRUE(t.gm.SetPen(kRed, 255, 0.2, &pitches));
    EXPECT_EQ(t.gm.GetPen()->GetWidth(), 2.0f);
    const std::vector<float> dashes = DashesOf(t.gm.GetPen());
    ASSERT_EQ(dashes.size(), 2u);
    EXPECT_FLOAT_EQ(dashes[0], 3.75f);
    EXPECT_FLOAT_EQ(dashes[1], 1.25f);
}

TEST(GraphicManagerPassTest, OneElementOrPitchModeZeroDrawsSolid)
{
    RenderTarget t(100, 100, 10.0);
    const CArray<double, double> one = Pitches({3.0});
    const CArray<double, double> two = Pitches({3.0, 1.0});
    // Starts from a dashed pen, so the solid style expected next has to come from the new call and
    // cannot be left over.
    t.gm.SetPen(kRed, 255, 0.2, &two);
    EXPECT_EQ(t.gm.GetPen()->GetDashStyle(), Gdiplus::DashStyleCustom);
    t.gm.SetPen(kRed, 255, 0.2, &one);
    EXPECT_EQ(t.gm.GetPen()->GetDashStyle(), Gdiplus::DashStyleSolid);
    t.gm.SetPen(kRed, 255, 0.2, &two);
    t.gm.SetLinePitchDisplayMode(0);
    t.gm.SetPen(kRed, 255, 0.2, &two);
    EXPECT_EQ(t.gm.GetPen()->GetDashStyle(), Gdiplus::DashStyleSolid);
    // Pitches proportional to a width of 0, or repeating within one pixel, are no pattern.
    t.gm.SetLinePitchDisplayMode(2);
    t.gm.SetPen(kRed, 255, 0.0, &two);
    EXPECT_EQ(t.gm.GetPen()->GetDashStyle(), Gdiplus::DashStyleSolid);
    // The two pitches add up to 0.02, which is 0.2 of a pixel at 10 pixels per unit.
    const CArray<double, double> tiny = Pitches({0.01, 0.01});
    t.gm.SetLinePitchProportionalMode(2);
    t.gm.SetPen(kRed, 255, 0.0, &tiny);
    EXPECT_EQ(t.gm.GetPen()->GetDashStyle(), Gdiplus::DashStyleSolid);
    EXPECT_FALSE(t.gm.SetPen(kRed, 255, -1.0, nullptr));
}

TEST(GraphicManagerPassTest, LineWidthModes)
{
    RenderTarget t(100, 100, 5.0);
    // Mode 2: 0.1 units at 5 px/unit is half a pixel, the thinnest pen.
    t.gm.SetPen(kRed, 255, 0.1, nullptr);
    EXPECT_EQ(t.gm.GetPen()->GetWidth(), 0.0f);
    t.gm.SetPen(kRed, 255, 0.6, nullptr);
    EXPECT_EQ(t.gm.GetPen()->GetWidth(), 3.0f);
    t.gm.SetLineScale(2.0);
    // The line scale multiplies the width here, 0.6 × 2.0. It is still 2.0 in the next check,
    // whose expected value has no such factor: mode 1 divides by the view scale alone.
    EXPECT_DOUBLE_EQ(t.gm.ConvertLineWidth(0.6), 1.2);
    t.gm.SetLineWidthDisplayMode(1);
    EXPECT_DOUBLE_EQ(t.gm.ConvertLineWidth(0.6), 0.6 / t.gm.GetScale());
    t.gm.SetLineWidthDisplayMode(0);
    EXPECT_EQ(t.gm.ConvertLineWidth(0.6), 0.0);
    EXPECT_EQ(t.gm.ConvertLineWidth(-1.0), 0.0);
    // Transparency 0 is opaque and 1 invisible. 0.5 gives 127.5, cut to 127. The float 0.6f is
    // slightly above 0.6, so an exact (1 − 0.6f) × 255 lies just under 102 and would be cut to
    // 101; the expected 102 therefore depends on how the float arithmetic is ordered.
    EXPECT_EQ(GraphicManager::ConvertTransparency(0.5f), 127);
    EXPECT_EQ(GraphicManager::ConvertTransparency(0.2f), 204);
    EXPECT_EQ(GraphicManager::ConvertTransparency(0.6f), 102);
    EXPECT_EQ(GraphicManager::ConvertTransparency(0.0f), 255);
    EXPECT_EQ(GraphicManager::ConvertTransparency(1.0f), 0);
}

TEST(GraphicManagerPassTest, ColourZeroTurnsWhiteWhileConverting)
{
    RenderTarget t(20, 20, 1.0);
    Gdiplus::Color c;
    t.gm.SetPen(0, 200, 0.0, nullptr);
    t.gm.GetPen()->GetColor(&c);
    // Alpha 200 is 0xC8 and survives the conversion; just the colour part changes.
    EXPECT_EQ(c.GetValue(), 0xC8FFFFFFu);
    // The nearest neighbour of 0 must stay as it is, since the conversion matches the exact value
    // 0 and not dark colours in general.
    t.gm.SetPen(0x000001, 255, 0.0, nullptr);
    t.gm.GetPen()->GetColor(&c);
    EXPECT_EQ(c.ToCOLORREF(), 0x000001u);
    t.gm.SetSolidBrush(0, 255);
    t.gm.GetSolidBrush()->GetColor(&c);
    EXPECT_EQ(c.ToCOLORREF(), 0xFFFFFFu);
    t.gm.SetConvertColorMode(0);
    t.gm.SetPen(0, 255, 0.0, nullptr);
    t.gm.GetPen()->GetColor(&c);
    EXPECT_EQ(c.ToCOLORREF(), 0u);

    // The clear fill is never converted.
    t.gm.SetConvertColorMode(1);
    // Conversion is on again at this point; otherwise a black result would prove nothing about the
    // clear fill.
    ASSERT_TRUE(t.Begin());
    EXPECT_TRUE(t.gm.DrawClear(0));
    t.End();
    EXPECT_EQ(t.image.pixel(5, 5), qRgb(0, 0, 0));
}

TEST(GraphicManagerPassTest, ModeSettersAnswerThePreviousValue)
{
    GraphicManager gm;
    EXPECT_EQ(gm.SetLineWidthDisplayMode(1), 2);
    EXPECT_EQ(gm.SetLinePitchDisplayMode(0), 2);
    EXPECT_EQ(gm.SetLinePitchProportionalMode(1), 0);
    EXPECT_EQ(gm.SetLineSmoothingMode(0), 1);
    EXPECT_EQ(gm.SetTextRenderingHintMode(2), 1);
    // 7 is stored without a range check, as the next call shows by answering 7.
    EXPECT_EQ(gm.SetLineCapMode(7), 2);
    EXPECT_EQ(gm.SetLineCapMode(0), 7);
    EXPECT_EQ(gm.GetPen()->GetStartCap(), Gdiplus::LineCapFlat);
    EXPECT_EQ(gm.SetLineCapMode(1), 0);
    EXPECT_EQ(gm.GetPen()->GetStartCap(), Gdiplus::LineCapSquare);
    // GDI+ has no square dash cap, so the dashes stay flat while the line ends become square.
    EXPECT_EQ(gm.GetPen()->GetDashCap(), Gdiplus::DashCapFlat);
    EXPECT_EQ(gm.SetLineJoinMode(1), 2);
    EXPECT_EQ(gm.GetPen()->GetLineJoin(), Gdiplus::LineJoinBevel);
    EXPECT_EQ(gm.SetBaseLineWidth(0.5), 0.0);
    // A width of 0 is refused with −1 and changes nothing: the next call still answers 0.5.
    // SetLineScale treats −2.0 the same way, and its next answer is the initial 1.0.
    EXPECT_EQ(gm.SetBaseLineWidth(0.0), -1.0);
    EXPECT_EQ(gm.SetBaseLineWidth(0.7), 0.5);
    EXPECT_EQ(gm.SetLineScale(-2.0), -1.0);
    EXPECT_EQ(gm.SetLineScale(3.0), 1.0);
    EXPECT_EQ(GraphicManager::DrawImageAbort(nullptr), TRUE);
}

TEST(GraphicManagerPassTest, PassesRefuseDegenerateSpaces)
{
    GraphicManager gm;
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    DeviceContext dc(&image);
    Gdiplus::Graphics graphics(&image);
    // A new manager has neither a device size nor a world space, so none of the begin calls may
    // open a pass. EndDraw still answers TRUE with no pass open, whereas EndDrawOffscreen answers
    // FALSE.
    EXPECT_FALSE(gm.BeginDraw(&dc));
    EXPECT_FALSE(gm.BeginDraw(&graphics));
    EXPECT_FALSE(gm.BeginDrawOffscreen(&dc));
    EXPECT_EQ(gm.GetGraphics(), nullptr);
    EXPECT_FALSE(gm.IsOffscreenCreated());
    EXPECT_FALSE(gm.EndDrawOffscreen());
    EXPECT_TRUE(gm.EndDraw());

    // The caller's graphics is used, not owned.
    gm.SetDeviceSize(10, 10);
    gm.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1));
    ASSERT_TRUE(gm.BeginDraw(&graphics));
    EXPECT_EQ(gm.GetGraphics(), &graphics);
    gm.EndDraw();
    EXPECT_EQ(graphics.GetLastStatus(), Gdiplus::Ok);
}

TEST(GraphicManagerPassTest, OffscreenPictureIsRemadeAfterAResize)
{
    RenderTarget t(40, 30);
    ASSERT_TRUE(t.gm.BeginDrawOffscreen(&t.dc));
    t.gm.DrawClear(kRed);
    EXPECT_TRUE(t.gm.EndDrawOffscreen());
    ASSERT_TRUE(t.gm.IsOffscreenCreated());
    // Setting the same size again must keep the picture; a changed size drops it together with the
    // registered redraw areas.
    t.gm.SetDeviceSize(40, 30);
    EXPECT_TRUE(t.gm.IsOffscreenCreated());
    t.gm.AddRedrawClip(Gdiplus::RectF(1, 1, 2, 2));
    t.gm.SetDeviceSize(50, 30);
    EXPECT_FALSE(t.gm.IsOffscreenCreated());
    EXPECT_TRUE(t.gm.GetClipRegion().IsEmpty());
    ASSERT_TRUE(t.gm.BeginDrawOffscreen(&t.dc));
    t.gm.EndDrawOffscreen();
    // The caller owns the bitmap it gets and has to delete it, hence the unique_ptr.
    std::unique_ptr<Gdiplus::Bitmap> copy(t.gm.GetOffscreenBitmap());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 50u);

    // A resize during an offscreen pass ends the pass first.
    ASSERT_TRUE(t.gm.BeginDrawOffscreen(&t.dc));
    t.gm.SetDeviceSize(60, 30);
    EXPECT_EQ(t.gm.GetGraphics(), nullptr);
}

TEST(GraphicManagerPassTest, BlitsCopyRegisteredAreasOrTheClippedWhole)
{
    RenderTarget t(40, 30);
    ASSERT_TRUE(t.gm.BeginDrawOffscreen(&t.dc));
    t.gm.DrawClear(kRed);
    t.gm.EndDrawOffscreen();
    const QRgb red = qRgb(255, 0, 0);

    // With TRUE the registered areas alone are copied, and none is registered yet.
    EXPECT_FALSE(t.gm.DrawOffscreen(&t.dc, TRUE));
    EXPECT_EQ(t.CountLit(), 0);

    t.gm.AddRedrawClip(Gdiplus::RectF(10, 10, 5, 4));
    EXPECT_TRUE(t.gm.DrawOffscreen(&t.dc, TRUE));
    // The area is grown by one pixel on every side: 10 − 1 = 9, 5 + 2 = 7 and 4 + 2 = 6. A
    // successful copy also uses the areas up, so repeating the call fails.
    EXPECT_EQ(t.LitBounds(), QRect(9, 9, 7, 6));
    EXPECT_EQ(t.image.pixel(9, 9), red);
    EXPECT_TRUE(t.gm.GetClipRegion().IsEmpty());
    EXPECT_FALSE(t.gm.DrawOffscreen(&t.dc, TRUE));

    t.dc.SelectClipRegion(QRegion());
    EXPECT_FALSE(t.gm.DrawOffscreen(&t.dc, FALSE));
    // The earlier patch ends at x = 15, inside this clip, so the lit bounds afterwards are exactly
    // the clip.
    t.dc.SelectClipRegion(QRegion(0, 0, 20, 30));
    EXPECT_TRUE(t.gm.DrawOffscreen(&t.dc, FALSE));
    EXPECT_EQ(t.LitBounds(), QRect(0, 0, 20, 30));
}

TEST(GraphicManagerPassTest, OffscreenCopyIsIndependent)
{
    RenderTarget t(10, 10);
    EXPECT_EQ(t.gm.GetOffscreenBitmap(), nullptr);
    ASSERT_TRUE(t.gm.BeginDrawOffscreen(&t.dc));
    t.gm.DrawClear(kRed);
    std::unique_ptr<Gdiplus::Bitmap> copy(t.gm.GetOffscreenBitmap());
    // COLORREF keeps blue in the high byte, so this clear is blue. It comes after the first copy
    // was taken, which must stay red.
    t.gm.DrawClear(0xFF0000);
    t.gm.EndDrawOffscreen();
    EXPECT_EQ(copy->GetQImage().pixel(2, 2), qRgb(255, 0, 0));
    std::unique_ptr<Gdiplus::Bitmap> later(t.gm.GetOffscreenBitmap());
    EXPECT_EQ(later->GetQImage().pixel(2, 2), qRgb(0, 0, 255));
}
