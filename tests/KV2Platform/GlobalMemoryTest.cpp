/*
 * Exercises the Windows-style global memory calls and GetDeviceCaps. One test follows a block from
 * allocation through nested locks to its release and then goes on using the stale handle; the
 * other asks about an image, a PDF page and a context without a device.
 */
#include "DeviceCaps.h"
#include "GlobalMemory.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstring>

TEST(GlobalMemoryTest, BlocksAreZeroFilledCountLocksAndAnswerStaleHandlesSafely)
{
    HGLOBAL block = GlobalAlloc(GHND, 6);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 6u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0\0", 6), 0);
    // Six bytes include the closing zero and fill the block exactly.
    std::memcpy(bytes, "abcde", 6);
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_EQ(GlobalUnlock(block), TRUE); // still locked once
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    // FALSE also answers an unlock of a block that is not locked, so it does not tell the last
    // unlock from one too many.
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "abcde");
    // Freed locked or not; afterwards the handle names nothing.
    EXPECT_EQ(GlobalFree(block), nullptr);
    // GlobalFree returns null on success and the handle itself on failure, so this second call
    // reports a failure.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalUnlock(block), FALSE);

    // A size of 0 still gives a handle, unlike a failed allocation, but there is no memory to
    // lock.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GlobalFree(empty), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(DeviceCapsTest, ImagesArePrintableWholePagedDevicesByTheirLayout)
{
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    // 10000 dots per metre times 0.0254 are 254 per inch, and 5000 are 127. Different values show
    // whether the axes are mixed up.
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(5000);
    DeviceContext onImage(&image);
    struct Case {
        int index, value;
    };
    for (const Case c : {Case{HORZRES, 200}, Case{VERTRES, 100}, Case{LOGPIXELSX, 254}, Case{LOGPIXELSY, 127},
             Case{PHYSICALWIDTH, 200}, Case{PHYSICALHEIGHT, 100}, Case{PHYSICALOFFSETX, 0}, Case{PHYSICALOFFSETY, 0},
             Case{12345, 0}})
        EXPECT_EQ(GetDeviceCaps(&onImage, c.index), c.value) << c.index;

    // A4 at 254 dpi (ten pixels to the millimetre), margins 10 mm across and 20 and 5 down.
    QTemporaryDir folder;
    QPdfWriter pdf(folder.filePath("page.pdf"));
    pdf.setResolution(254);
    // The printable width is 210 - 10 - 10 = 190 mm, or 1900 pixels, and the height 297 - 20 - 5 =
    // 272 mm, or 2720.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 20, 10, 5),
        QPageLayout::Millimeter));
    DeviceContext onPdf(&pdf);
    for (const Case c : {Case{PHYSICALWIDTH, 2100}, Case{PHYSICALHEIGHT, 2970}, Case{HORZRES, 1900},
             Case{VERTRES, 2720}, Case{PHYSICALOFFSETX, 100}, Case{PHYSICALOFFSETY, 200}, Case{LOGPIXELSX, 254}})
        EXPECT_NEAR(GetDeviceCaps(&onPdf, c.index), c.value, 1) << c.index;

    // A context without a device and a null context both answer 0, as an unknown index does above.
    DeviceContext none(nullptr);
    EXPECT_EQ(GetDeviceCaps(&none, LOGPIXELSX), 0);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
}
