/*
 * Drives the rectangle tracker in two ways: by asking it for values (corrected rectangles, copied
 * members, handle masks) and by drawing it into a small image whose pixels are read back. The
 * drawing tests share one canvas type, which wraps its image in a device context for the length of
 * a draw call. Right and bottom edges lie one past the last pixel of a rectangle, and the sampled
 * coordinates depend on that.
 */
#include "CKV2RectTracker.h"
#include "Dc.h"
#include "DeviceContext.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// A tracker over a white image, drawn through a CDC.
struct Canvas {
    Canvas()
        : image(200, 150, QImage::Format_ARGB32_Premultiplied), dc(&image)
    {
        image.fill(Qt::white);
    }
    void Draw(const CKV2RectTracker& tracker)
    {
        CDC cdc(&dc);
        tracker.Draw(&cdc);
    }
    bool Black(int x, int y) const { return image.pixel(x, y) == 0xFF000000u; }
    // Must stay declared before dc: members are initialised in declaration order, and dc is given
    // this image's address.
    QImage image;
    DeviceContext dc;
};

} // namespace

TEST(CKV2RectTracker, ACornerDragKeepsTheRatioByTheSideThatGrewMost)
{
    struct Case {
        double rw, rh;
        int handle;
        CRect dragged;
        CRect expected;
    };
    // At 4:3 a 200 by 100 box needs a height of 200 * 3 / 4 = 150, so the top goes to 120 - 150 =
    // -30 or the bottom to 20 + 150 = 170. A 100 by 150 box needs a width of 150 * 4 / 3 = 200, so
    // right becomes 210 or left becomes -90. The corner opposite the handle stays fixed.
    const Case cases[] = {
        // 200/4 > 100/3: the height follows the width, from the bottom.
        {4, 3, CRectTracker::hitTopLeft, CRect(10, 20, 210, 120), CRect(10, -30, 210, 120)},
        {4, 3, CRectTracker::hitBottomLeft, CRect(10, 20, 210, 120), CRect(10, 20, 210, 170)},
        // 100/4 < 150/3: the width follows the height.
        {4, 3, CRectTracker::hitBottomRight, CRect(10, 20, 110, 170), CRect(10, 20, 210, 170)},
        {4, 3, CRectTracker::hitTopLeft, CRect(10, 20, 110, 170), CRect(-90, 20, 110, 170)},
        // Edge handles and a missing ratio leave the rectangle alone.
        {4, 3, CRectTracker::hitRight, CRect(10, 20, 110, 170), CRect(10, 20, 110, 170)},
        {0, 3, CRectTracker::hitTopLeft, CRect(10, 20, 110, 170), CRect(10, 20, 110, 170)},
        {4, 0, CRectTracker::hitBottomRight, CRect(10, 20, 110, 170), CRect(10, 20, 110, 170)},
    };
    for (const Case& c : cases) {
        CKV2RectTracker tracker;
        tracker.m_ratioWidth = c.rw;
        tracker.m_ratioHeight = c.rh;
        CRect r = c.dragged;
        tracker.AdjustRect(c.handle, &r);
        EXPECT_EQ(r, c.expected) << c.rw << ":" << c.rh << " handle " << c.handle;
    }
}

TEST(CKV2RectTracker, ConstructionAndCopiesKeepTheMembers)
{
    CKV2RectTracker tracker;
    EXPECT_EQ(tracker.m_nHandleSize, 8);
    EXPECT_EQ(tracker.m_ratioWidth, 0.0);
    EXPECT_EQ(tracker.m_handleMask, 0xFFFFFFFFu);
    tracker.m_ratioWidth = 4;
    tracker.m_ratioHeight = 3;
    // Both bits of 5 belong to corner handles, so the size rule for edge handles cannot clear them
    // on this 2 by 2 rectangle.
    tracker.m_handleMask = 5;
    tracker.m_rect = CRect(1, 2, 3, 4);
    const CKV2RectTracker copy(tracker);
    EXPECT_EQ(copy.m_ratioHeight, 3.0);
    EXPECT_EQ(copy.m_handleMask, 5u);
    EXPECT_EQ(copy.m_rect, CRect(1, 2, 3, 4));
    CKV2RectTracker assigned;
    assigned = tracker;
    EXPECT_EQ(assigned.GetHandleMask(), 5u);
}

TEST(CKV2RectTracker, TheBaseMaskShowsEdgeHandlesOnlyOnLongSides)
{
    CKV2RectTracker tracker;
    // Three handles of 8 plus 4 pixels: 28.
    tracker.m_rect = CRect(0, 0, 29, 28);
    // A width of 29 exceeds 28, which adds the top and bottom handles (0x50). The height of 28
    // only equals the limit, so the left and right ones (0xA0) stay off.
    EXPECT_EQ(tracker.GetHandleMask(), 0x0Fu | 0x50u);
    tracker.m_rect = CRect(0, 0, 28, 29);
    EXPECT_EQ(tracker.GetHandleMask(), 0x0Fu | 0xA0u);
    // A reversed rectangle counts by the length of its sides, so -100 by -100 still shows all
    // eight handles.
    tracker.m_rect = CRect(100, 100, 0, 0);
    EXPECT_EQ(tracker.GetHandleMask(), 0xFFu);
    tracker.m_handleMask = 0;
    EXPECT_EQ(tracker.GetHandleMask(), 0u);
}

TEST(CKV2RectTracker, HandlesFollowTheMask)
{
    CKV2RectTracker tracker;
    tracker.m_nStyle = CRectTracker::resizeInside;
    // Handles of 8 pixels inside this rectangle cover 20 to 27 at the top left, and 112 to 119
    // across by 72 to 79 down at the bottom right. The edge handles are centred on x 70 and y 50.
    tracker.m_rect = CRect(20, 20, 120, 80);
    Canvas shown;
    shown.Draw(tracker);
    // A black square with a white frame inside each corner, and the edge handles.
    EXPECT_TRUE(shown.Black(23, 23));
    EXPECT_FALSE(shown.Black(20, 20));
    EXPECT_TRUE(shown.Black(116, 76));
    EXPECT_TRUE(shown.Black(70, 23));
    EXPECT_TRUE(shown.Black(23, 50));

    tracker.m_handleMask = 0;
    Canvas hidden;
    hidden.Draw(tracker);
    QImage white(hidden.image.size(), hidden.image.format());
    white.fill(Qt::white);
    EXPECT_EQ(hidden.image, white);

    tracker.m_handleMask = 0x1;
    Canvas one;
    one.Draw(tracker);
    EXPECT_TRUE(one.Black(23, 23));
    EXPECT_FALSE(one.Black(116, 76));
}

TEST(CKV2RectTracker, ADottedOutlineAlternatesBlackAndWhiteOneOutside)
{
    CKV2RectTracker tracker;
    tracker.m_nStyle = CRectTracker::dottedLine;
    tracker.m_rect = CRect(20, 20, 120, 80);
    Canvas canvas;
    // Red differs from both dash colours; on the white background the white dashes could not be
    // counted.
    canvas.image.fill(Qt::red);
    canvas.Draw(tracker);
    int black = 0, white = 0;
    for (int x = 19; x <= 120; ++x) {
        const QRgb p = canvas.image.pixel(x, 19);
        black += p == 0xFF000000u;
        white += p == 0xFFFFFFFFu;
    }
    // Columns 19 to 120 make 102 pixels, and each must be black or white, so the outline has no
    // gap.
    EXPECT_EQ(black + white, 102);
    EXPECT_GT(black, 30);
    EXPECT_GT(white, 30);
    EXPECT_EQ(canvas.image.pixel(50, 50), 0xFFFF0000u);
    EXPECT_NE(canvas.image.pixel(120, 80), 0xFFFF0000u);
    EXPECT_EQ(canvas.image.pixel(120, 81), 0xFFFF0000u);
    EXPECT_EQ(canvas.image.pixel(121, 50), 0xFFFF0000u);
}

TEST(CKV2RectTracker, AReversedRectangleIsDrawnNormalised)
{
    CKV2RectTracker tracker;
    tracker.m_nStyle = CRectTracker::dottedLine | CRectTracker::resizeInside | CRectTracker::hatchedBorder |
        CRectTracker::hatchInside;
    tracker.m_rect = CRect(20, 20, 120, 80);
    Canvas normal;
    normal.Draw(tracker);
    tracker.m_rect = CRect(120, 80, 20, 20);
    Canvas reversed;
    reversed.Draw(tracker);
    EXPECT_EQ(reversed.image, normal.image);
    // The hatching: diagonal lines inside and in the border band.
    int inside = 0, band = 0;
    // Sixty columns are sampled, clear of the handles. The limits of 5 and 30 rule out both an
    // empty area and a solid fill.
    for (int x = 40; x < 100; ++x) {
        inside += normal.Black(x, 50);
        band += normal.Black(x, 14);
    }
    EXPECT_GT(inside, 5);
    EXPECT_LT(inside, 30);
    EXPECT_GT(band, 5);
    EXPECT_LT(band, 30);
}
