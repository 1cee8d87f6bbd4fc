/*
 * Checks the 8 by 8 hatch cells and the way they are painted. Pixels turns a style's eight row
 * bytes into a set of (row, column) pairs, and Where builds the same kind of set from a rule, so a
 * pattern is compared with a formula instead of a byte table. The later tests paint through
 * Graphics into a QImage and read pixels back, which shows where the cells start and how the two
 * colours blend.
 */
#include "Graphics.h"
#include "HatchBrush.h"

#include <gtest/gtest.h>

#include <QImage>

#include <bitset>
#include <set>
#include <vector>

using namespace Gdiplus;

namespace {

// The foreground pixels of a style's cell, as (row, column).
std::set<std::pair<int, int>> Pixels(int style)
{
    // The pointer must give eight bytes, one per row from the top. The high bit is column 0: a row
    // byte of 0x81 yields columns 0 and 7.
    const uint8_t* rows = HatchBrush::GetPattern(static_cast<HatchStyle>(style));
    std::set<std::pair<int, int>> set;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (rows[r] & (0x80 >> c))
                set.emplace(r, c);
    return set;
}

// The rule is a plain function pointer, so the lambdas passed in must not capture anything.
std::set<std::pair<int, int>> Where(bool (*rule)(int r, int c))
{
    std::set<std::pair<int, int>> set;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (rule(r, c))
                set.emplace(r, c);
    return set;
}

} // namespace

TEST(HatchBrushTest, PatternsAreDrawnAsTheirNamesSay)
{
    // Comparing whole sets fails on an extra pixel as well as on a missing one.
    EXPECT_EQ(Pixels(HatchStyleHorizontal), Where([](int r, int) { return r == 0; }));
    EXPECT_EQ(Pixels(HatchStyleVertical), Where([](int, int c) { return c == 0; }));
    EXPECT_EQ(Pixels(HatchStyleCross), Where([](int r, int c) { return r == 0 || c == 0; }));
    // Forward diagonals run downward from left to right on the device, backward ones upward.
    EXPECT_EQ(Pixels(HatchStyleForwardDiagonal), Where([](int r, int c) { return c == r; }));
    EXPECT_EQ(Pixels(HatchStyleBackwardDiagonal), Where([](int r, int c) { return c == 7 - r; }));
    // The two diagonals share no pixel, as r == 7 - r has no whole solution, so the cell has 16
    // foreground pixels.
    EXPECT_EQ(Pixels(HatchStyleDiagonalCross), Where([](int r, int c) { return c == r || c == 7 - r; }));
    EXPECT_EQ(Pixels(HatchStyle50Percent), Where([](int r, int c) { return (r + c) % 2 == 0; }));
    EXPECT_EQ(Pixels(HatchStyleLightVertical), Where([](int, int c) { return c % 4 == 0; }));
    EXPECT_EQ(Pixels(HatchStyleNarrowHorizontal), Where([](int r, int) { return r % 2 == 0; }));
    // Integer division makes 4 by 4 blocks: (5, 2) gives 1 + 0 and is background, (5, 6) gives 1 +
    // 1 and is foreground.
    EXPECT_EQ(Pixels(HatchStyleLargeCheckerBoard), Where([](int r, int c) { return (r / 4 + c / 4) % 2 == 0; }));
    EXPECT_EQ(Pixels(HatchStyleSmallCheckerBoard), Where([](int r, int c) { return (r / 2 + c / 2) % 2 == 0; }));
}

TEST(HatchBrushTest, PercentPatternsOnlyEverGainPixels)
{
    const int percents[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
    std::set<std::pair<int, int>> previous;
    for (int i = 0; i < 12; ++i) {
        // Adding i relies on the twelve percent styles having consecutive values in rising order.
        const auto pixels = Pixels(HatchStyle05Percent + i);
        // The tolerance leaves only the nearest whole count: 5 percent of 64 is 3.2, so 3 pixels,
        // and 90 percent is 57.6, so 58.
        EXPECT_NEAR(pixels.size(), percents[i] * 64 / 100.0, 0.5) << percents[i];
        // std::includes needs sorted ranges, which std::set provides. The first round compares
        // with an empty set and passes.
        EXPECT_TRUE(std::includes(pixels.begin(), pixels.end(), previous.begin(), previous.end())) << percents[i];
        EXPECT_GT(pixels.size(), previous.size()) << percents[i];
        previous = pixels;
    }
}

TEST(HatchBrushTest, EveryStyleHasItsOwnPattern)
{
    std::set<std::vector<uint8_t>> seen;
    for (int style = HatchStyleMin; style <= HatchStyleMax; ++style) {
        const uint8_t* rows = HatchBrush::GetPattern(static_cast<HatchStyle>(style));
        const std::vector<uint8_t> cell(rows, rows + 8);
        // insert reports false in second when an earlier style had the same eight bytes.
        EXPECT_TRUE(seen.insert(cell).second) << style;
        EXPECT_NE(cell, std::vector<uint8_t>(8, 0)) << style;
        EXPECT_EQ(HatchBrush(static_cast<HatchStyle>(style), Color(0, 0, 0)).GetLastStatus(), Ok);
    }
    // The value just past the last style gives a brush with an error status and a blank cell that
    // can still be read.
    const HatchBrush unknown(HatchStyleTotal, Color(0, 0, 0));
    EXPECT_EQ(unknown.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(std::vector<uint8_t>(HatchBrush::GetPattern(HatchStyleTotal), HatchBrush::GetPattern(HatchStyleTotal) + 8),
        std::vector<uint8_t>(8, 0));
}

TEST(HatchBrushTest, CellsLieOnDevicePixelsWhateverTheTransform)
{
    const HatchBrush brush(HatchStyleForwardDiagonal, Color(255, 0, 0), Color(0, 0, 255));
    Color fore, back;
    brush.GetForegroundColor(&fore);
    brush.GetBackgroundColor(&back);
    EXPECT_EQ(fore.GetValue(), Color(255, 0, 0).GetValue());
    EXPECT_EQ(back.GetValue(), Color(0, 0, 255).GetValue());
    for (SmoothingMode mode : {SmoothingModeNone, SmoothingModeHighQuality}) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            Graphics g(&image);
            g.SetSmoothingMode(mode);
            g.TranslateTransform(3.3f, 1.7f);
            g.ScaleTransform(1.5f, 1.5f);
            // The transformed rectangle runs from -11.7 to 138.3 across and from -13.3 to 136.7
            // down, so it covers the whole image and no edge shows.
            ASSERT_EQ(g.FillRectangle(&brush, RectF(-10, -10, 100, 100)), Ok);
        }
        // The cell starts at device pixel (0, 0) despite the shift and scale, and smoothing blends
        // nothing: pixel (9, 1) has remainders 1 and 1 and is pure red.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(image.pixel(x, y), x % 8 == y % 8 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                    << x << "," << y << " mode " << mode;
    }
}

TEST(HatchBrushTest, BothColoursKeepTheirAlpha)
{
    const HatchBrush brush(HatchStyleHorizontal, Color(128, 0, 0, 0), Color(0, 0, 0, 255));
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        Graphics g(&image);
        ASSERT_EQ(g.FillRectangle(&brush, RectF(0, 0, 16, 16)), Ok);
    }
    // Row 8 is row 0 of the second cell, hence foreground. Black at alpha 128 over white leaves
    // 255 - 128 = 127, give or take rounding.
    EXPECT_NEAR(qRed(image.pixel(3, 8)), 127, 1);
    // Row 3 is background, whose alpha of 0 must leave the white untouched although its blue is
    // 255.
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));
}
