/*
 * Tests PlotDevice, which holds a printer's DEVMODE record and its driver, device and port names,
 * and passes both in and out as global memory blocks. The first fixture uses a fake catalogue
 * whose names, papers and record the tests can change; the second uses the Qt catalogue with an
 * empty queue list, which leads to the PDF printer. Many tests follow one pattern: set the device,
 * offer it a good or bad block, then compare what it holds now with what it held before. Blocks
 * stay owned by the test, which frees them after the call.
 */
#include "GuiTestUtil.h"
#include "PlotDevice.h"
#include "PlotTestUtil.h"
#include "PrinterDeviceContext.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>

#include <cstring>
#include <string>

using plottest::Block;
using plottest::Bytes;
using plottest::FakeCatalog;
using plottest::Record;
using plottest::Taken;

namespace {

DEVNAMES Header(const std::vector<BYTE>& bytes)
{
    // Copied out with memcpy, so the byte vector needs no particular alignment. The caller must
    // supply at least sizeof(DEVNAMES) bytes.
    DEVNAMES header = {};
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

std::string NameAt(const std::vector<BYTE>& bytes, WORD offset)
{
    // Reads up to the first zero, so the offset must point at a name that ends inside the bytes.
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset);
}

// A DEVNAMES block of the raw bytes: header offsets and whatever follows.
std::vector<BYTE> Names(WORD driver, WORD device, WORD output, const std::string& tail)
{
    // Nothing is checked here, so tests can build blocks whose offsets or endings are wrong.
    std::vector<BYTE> bytes(sizeof(DEVNAMES));
    const DEVNAMES header = {driver, device, output, 0};
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

} // namespace

class PlotDeviceTest : public ::testing::Test {
protected:
    // The device made set from the fake catalogue's default printer.
    void SetUpDefault()
    {
        ASSERT_EQ(device.CreateDefaultDevice(), 1);
    }

    // The device is given the catalogue's address, so the catalogue is declared first: it is then
    // built before the device and destroyed after it.
    FakeCatalog catalog;
    PlotDevice device{&catalog};
};

TEST_F(PlotDeviceTest, NewDeviceIsEmptyAndRefusesEverything)
{
    EXPECT_STREQ(device.GetRuntimeClass()->m_lpszClassName, "PlotDevice");
    EXPECT_EQ(device.IsEmptyDevice(), 1);
    EXPECT_EQ(device.GetDevMode(), nullptr);
    EXPECT_EQ(device.GetPaperSize(), -1);
    EXPECT_EQ(device.GetPaperOrientation(), -1);
    EXPECT_EQ(device.CreateDevModeHandle(), nullptr);
    EXPECT_EQ(device.CreateDevNamesHandle(), nullptr);
    EXPECT_EQ(device.CreateDCA(), nullptr);
    EXPECT_EQ(device.SetPaperSize(9), 0);
    EXPECT_EQ(device.SetPaperOrientation(1), 0);
    // The paper size was refused without asking the catalogue, so the check for an empty device
    // comes before the paper lookup.
    EXPECT_EQ(catalog.paperQueries, 0);
}

TEST_F(PlotDeviceTest, PaperSizeTakesOnlyCodesThePrinterLists)
{
    SetUpDefault();
    struct Case {
        // The third field is the size held after the call. Cases run in order on one device, so
        // each refused code must leave the 8 set by the second case.
        short code;
        int result;
        short after;
    };
    // The list holds 8, 9 and 65535: -1 is not 65535, since the code compares as signed.
    const Case cases[] = {{9, 1, 9}, {8, 1, 8}, {11, 0, 8}, {-1, 0, 8}, {0, 0, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(device.SetPaperSize(c.code), c.result) << c.code;
        EXPECT_EQ(device.GetPaperSize(), c.after) << c.code;
    }
    // The printer's list is asked again on each call: 9 was accepted above and is refused once the
    // list is empty, and the current size stays.
    catalog.papers.clear();
    EXPECT_EQ(device.SetPaperSize(9), 0);
    EXPECT_EQ(device.GetPaperSize(), 8);
}

TEST_F(PlotDeviceTest, OrientationTakesOneAndTwoOnly)
{
    SetUpDefault();
    for (short value : {0, 3, -1})
        EXPECT_EQ(device.SetPaperOrientation(value), 0) << value;
    EXPECT_EQ(device.GetPaperOrientation(), 1);
    EXPECT_EQ(device.SetPaperOrientation(2), 1);
    EXPECT_EQ(device.GetPaperOrientation(), 2);
    EXPECT_EQ(device.SetPaperOrientation(1), 1);
    EXPECT_EQ(device.GetPaperOrientation(), 1);
}

TEST_F(PlotDeviceTest, NamesBlockHasTheHeaderThenEachNameAfterTheLast)
{
    // Names of one, two and three letters make each offset different. The header takes 8 bytes,
    // "a" with its zero ends at 10, "bc" at 13 and "def" at 17, which is the size of the block.
    catalog.driver = "a";
    catalog.device = "bc";
    catalog.port = "def";
    SetUpDefault();
    HGLOBAL names = device.CreateDevNamesHandle();
    ASSERT_NE(names, nullptr);
    const std::vector<BYTE> bytes = Bytes(names);
    ASSERT_EQ(bytes.size(), 17u);
    const DEVNAMES header = Header(bytes);
    EXPECT_EQ(header.wDriverOffset, 8);
    EXPECT_EQ(header.wDeviceOffset, 10);
    EXPECT_EQ(header.wOutputOffset, 13);
    EXPECT_EQ(header.wDefault, 0);
    EXPECT_EQ(NameAt(bytes, 8), "a");
    EXPECT_EQ(NameAt(bytes, 10), "bc");
    EXPECT_EQ(NameAt(bytes, 13), "def");

    PlotDevice other(&catalog);
    // SetDevNames returns 0 here even though it takes the names, so its result says nothing about
    // success and the getters have to be checked.
    EXPECT_EQ(other.SetDevNames(names), 0);
    EXPECT_EQ(other.GetDriverName(), "a");
    EXPECT_EQ(other.GetDeviceName(), "bc");
    EXPECT_EQ(other.GetPortName(), "def");
    // Names alone never make a device.
    EXPECT_EQ(other.IsEmptyDevice(), 1);
    // Null also gives 0, but the earlier names stay.
    EXPECT_EQ(other.SetDevNames(nullptr), 0);
    EXPECT_EQ(other.GetDeviceName(), "bc");
    EXPECT_EQ(GlobalFree(names), nullptr);
}

TEST_F(PlotDeviceTest, NamesThatOverflowSixteenBitOffsetsGiveNoBlock)
{
    SetUpDefault();
    // 8 header bytes, the names and their three zeros: 65535 bytes is the most that 16-bit
    // sizes hold. A dialog's block may carry a longer last name.
    for (size_t portLength : {size_t(65535 - 8 - 4 - 8 - 1), size_t(65535 - 8 - 4 - 8)}) {
        // The explicit length 12 keeps the zeros inside the literal: "drv" with its zero is 4
        // bytes and "printer" with its zero is 8. That puts the port at 8 + 12 = 20.
        const std::string tail = std::string("drv\0printer\0", 12) + std::string(portLength, 'p') + '\0';
        HGLOBAL names = Block(Names(8, 12, 20, tail));
        // Taking the names works for both lengths; only building a block can fail. With a port of
        // 65514 letters the block is 8 + 12 + 65514 + 1 = 65535 bytes, and one letter more makes
        // 65536.
        EXPECT_EQ(device.SetDevNames(names), 0);
        GlobalFree(names);
        ASSERT_EQ(device.GetPortName().GetLength(), static_cast<int>(portLength));
        HGLOBAL block = device.CreateDevNamesHandle();
        if (portLength == 65535 - 8 - 4 - 8 - 1) {
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(GlobalSize(block), 65535u);
            EXPECT_EQ(Header(Bytes(block)).wOutputOffset, 20);
        } else {
            EXPECT_EQ(block, nullptr);
        }
        GlobalFree(block);
    }
}

TEST_F(PlotDeviceTest, RecordCopiedOutAndBackStaysByteIdentical)
{
    // The record carries text after the public structure. Comparing whole blocks shows that this
    // driver part survives, not just the fields PlotDevice reads.
    catalog.record = Record(DMPAPER_A3, DMORIENT_LANDSCAPE, 3, "sides=two-sided-long-edge\n");
    SetUpDefault();
    HGLOBAL out = device.CreateDevModeHandle();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Bytes(out), catalog.record);

    PlotDevice other(&catalog);
    // A record alone is enough to make the device count as set, while names alone are not.
    EXPECT_EQ(other.SetDevMode(out), 1);
    EXPECT_EQ(other.IsEmptyDevice(), 0);
    HGLOBAL back = other.CreateDevModeHandle();
    EXPECT_EQ(Bytes(back), catalog.record);
    // The block stays the caller's.
    EXPECT_EQ(GlobalFree(out), nullptr);
    EXPECT_EQ(GlobalFree(back), nullptr);
}

TEST_F(PlotDeviceTest, SetDevModeTakesOnlyBlocksThatHoldTheirRecord)
{
    SetUpDefault();
    // Kept as the reference: after each refused block the device must still hand out these same
    // bytes.
    const std::vector<BYTE> before = Taken(device.CreateDevModeHandle());

    std::vector<BYTE> sizesZero = Record(9, 1);
    // dmSize is a 16-bit field, so both bytes are cleared to make it zero.
    sizesZero[offsetof(DEVMODEA, dmSize)] = 0;
    sizesZero[offsetof(DEVMODEA, dmSize) + 1] = 0;
    std::vector<BYTE> foreignSize = Record(9, 1);
    // Only the low byte changes. The public part is 156 bytes, which fits in that byte, so the
    // field now reads 100.
    foreignSize[offsetof(DEVMODEA, dmSize)] = 100;
    // The driver's part is said to be 40 bytes but the block ends with the public part.
    std::vector<BYTE> shortBlock = Record(9, 1, 1, std::string(40, 'x'));
    shortBlock.resize(sizeof(DEVMODEA));
    // 156 + 65400 wraps to 20 in 16 bits.
    std::vector<BYTE> wraps = Record(9, 1, 1, std::string(65400, 'x'));
    // The handle is freed before use, so SetDevMode gets a value that no longer names a block and
    // has to detect that itself.
    HGLOBAL stale = Block(Record(8, 2));
    GlobalFree(stale);

    struct Case {
        const char* what;
        HGLOBAL block;
    };
    const Case cases[] = {{"null", nullptr}, {"sizes 0", Block(sizesZero)}, {"foreign size", Block(foreignSize)},
        {"shorter than its sizes", Block(shortBlock)}, {"sizes past 16 bits", Block(wraps)},
        {"freed block", stale}, {"empty block", GlobalAlloc(GHND, 0)}};
    for (const Case& c : cases) {
        EXPECT_EQ(device.SetDevMode(c.block), 0) << c.what;
        EXPECT_EQ(Taken(device.CreateDevModeHandle()), before) << c.what;
        // The stale handle was freed above and must not be freed twice.
        if (c.block != stale)
            GlobalFree(c.block);
    }
}

TEST_F(PlotDeviceTest, SetDevNamesTakesOnlyNamesThatEndInsideTheBlock)
{
    SetUpDefault();
    // The lengths given to std::string decide the endings: 5 leaves out the zero after "c", while
    // 6 keeps it.
    const std::vector<BYTE> cases[] = {
        Names(8, 10, 12, std::string("a\0b\0c", 5)), // the port has no zero
        Names(8, 10, 40, std::string("a\0b\0c\0", 6)), // the port starts past the end
        std::vector<BYTE>{8, 0, 10},                    // shorter than the header
    };
    for (const std::vector<BYTE>& bytes : cases) {
        HGLOBAL block = Block(bytes);
        EXPECT_EQ(device.SetDevNames(block), 0);
        // In the first block the driver and device names are well formed and only the port is bad,
        // yet none is taken. The names change together or not at all.
        EXPECT_EQ(device.GetDriverName(), "drv");
        EXPECT_EQ(device.GetDeviceName(), "printer");
        EXPECT_EQ(device.GetPortName(), "port");
        GlobalFree(block);
    }
    // The same layout with the last zero present is accepted, so the refusals above come from the
    // missing ending and not from the offsets.
    HGLOBAL good = Block(Names(8, 10, 12, std::string("a\0b\0c\0", 6)));
    EXPECT_EQ(device.SetDevNames(good), 0);
    EXPECT_EQ(device.GetPortName(), "c");
    GlobalFree(good);
}

TEST_F(PlotDeviceTest, DefaultDeviceNeedsARecordOfItsPrinter)
{
    // Names but no record: the names stay, the device does not count as set.
    catalog.giveRecord = false;
    EXPECT_EQ(device.CreateDefaultDevice(), 0);
    EXPECT_EQ(device.IsEmptyDevice(), 1);
    EXPECT_EQ(device.GetDeviceName(), "printer");
    EXPECT_EQ(device.GetDriverName(), "drv");

    // A record that is not ours is no record.
    catalog.giveRecord = true;
    // Changes the low byte of dmSize, so the record no longer states the size of the public
    // structure.
    catalog.record[offsetof(DEVMODEA, dmSize)] = 10;
    EXPECT_EQ(device.CreateDefaultDevice(), 0);
    EXPECT_EQ(device.IsEmptyDevice(), 1);

    catalog.record = Record(DMPAPER_A4, DMORIENT_PORTRAIT);
    EXPECT_EQ(device.CreateDefaultDevice(), 1);
    EXPECT_EQ(device.GetPaperSize(), DMPAPER_A4);

    // No printer: cleared first, names included.
    catalog.installed = false;
    EXPECT_EQ(device.CreateDefaultDevice(), 0);
    EXPECT_EQ(device.IsEmptyDevice(), 1);
    EXPECT_EQ(device.GetDeviceName(), "");
    device.ClearDevice();
    EXPECT_EQ(device.IsEmptyDevice(), 1);
}

TEST_F(PlotDeviceTest, DevicesOfOtherDriversGiveNoContext)
{
    // The device is set this time, so the null result comes from its driver name "drv" and not
    // from an empty device.
    SetUpDefault();
    EXPECT_EQ(device.CreateDCA(), nullptr);
}

// The catalogue of the system, seen with no CUPS queue installed.
class NoQueueCatalog : public QtPrinterCatalog {
public:
    NoQueueCatalog()
        : QtPrinterCatalog(QStringLiteral("/tmp/kv2-plot-test.pdf"))
    {
    }

protected:
    // Answering with no queues makes the result the same on every machine, whatever printers are
    // installed there.
    QStringList GetQueueNames() const override { return {}; }
};

class PdfPrinterTest : public GuiApplicationTest {
protected:
    // Declared before the device, which is given its address.
    NoQueueCatalog catalog;
    PlotDevice device{&catalog};
};

TEST_F(PdfPrinterTest, WithoutQueuesThePdfPrinterIsTheDefault)
{
    ASSERT_EQ(device.CreateDefaultDevice(), 1);
    EXPECT_EQ(device.GetDriverName(), "PDF");
    EXPECT_EQ(device.GetDeviceName(), "PDF");
    EXPECT_EQ(device.GetPortName(), "/tmp/kv2-plot-test.pdf");
    EXPECT_EQ(device.GetPaperSize(), DMPAPER_A4);
    EXPECT_EQ(device.GetPaperOrientation(), DMORIENT_PORTRAIT);
    EXPECT_EQ(device.GetDevMode()->dmSize, sizeof(DEVMODEA));
    // It offers every paper that has a Windows code.
    for (short code : {DMPAPER_A3, short(11), short(1)})
        EXPECT_EQ(device.SetPaperSize(code), 1) << code;
    // These codes are refused, and zero and the user-defined size are among them although DEVMODE
    // can carry them.
    for (short code : {short(0), DMPAPER_USER, short(9999)})
        EXPECT_EQ(device.SetPaperSize(code), 0) << code;
}

TEST_F(PdfPrinterTest, RecordBecomesAPrinterAndComesBackByteForByte)
{
    ASSERT_EQ(device.CreateDefaultDevice(), 1);
    ASSERT_EQ(device.SetPaperSize(DMPAPER_A3), 1);
    ASSERT_EQ(device.SetPaperOrientation(DMORIENT_LANDSCAPE), 1);
    HGLOBAL block = device.CreateDevModeHandle();
    // The copy count is patched straight into the record's bytes and offered back as a new block.
    // It gives the trip through QPrinter a value besides paper and orientation to preserve.
    std::vector<BYTE> bytes = Bytes(block);
    const short copies = 2;
    std::memcpy(bytes.data() + offsetof(DEVMODEA, dmCopies), &copies, sizeof copies);
    GlobalFree(block);
    block = Block(bytes);
    ASSERT_EQ(device.SetDevMode(block), 1);
    GlobalFree(block);

    QPrinter printer(QPrinter::HighResolution);
    ASSERT_EQ(device.ApplyToPrinter(printer), 1);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("/tmp/kv2-plot-test.pdf"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 2);

    // A fresh device takes everything from the printer. Its record must equal the patched bytes,
    // copy count 2 included, and its names must match the first device's.
    PlotDevice back(&catalog);
    EXPECT_EQ(back.TakeFromPrinter(printer), 1);
    EXPECT_EQ(Taken(back.CreateDevModeHandle()), bytes);
    EXPECT_EQ(back.GetDriverName(), device.GetDriverName());
    EXPECT_EQ(back.GetDeviceName(), device.GetDeviceName());
    EXPECT_EQ(back.GetPortName(), device.GetPortName());

    PlotDevice empty(&catalog);
    // An empty device has no record to apply and reports 0.
    EXPECT_EQ(empty.ApplyToPrinter(printer), 0);
}

TEST_F(PdfPrinterTest, PrinterContextMeasuresThePage)
{
    ASSERT_EQ(device.CreateDefaultDevice(), 1);
    HDC dc = device.CreateDCA();
    ASSERT_NE(dc, nullptr);
    // The cast relies on this device's context being a PrinterDeviceContext. It gives the test the
    // QPrinter behind the handle, so the reported caps can be compared with Qt's own layout.
    auto* printer = static_cast<PrinterDeviceContext*>(dc)->GetPrinter();
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A4);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    EXPECT_EQ(dpi, printer->resolution());
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), dpi);
    // A4 across, with the printable area inside its margins.
    EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALWIDTH) * 25.4 / dpi, 210.0, 0.1);
    // Pixels × 25.4 / dpi gives millimetres. At 1200 dpi, for example, 297 mm is about 14031
    // pixels, and rounding to whole pixels stays well inside the 0.1 mm tolerance.
    EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALHEIGHT) * 25.4 / dpi, 297.0, 0.1);
    // Asked at the printer's own resolution, so the rectangle is in the same pixels as the caps.
    const QRect paint = printer->pageLayout().paintRectPixels(dpi);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), paint.width());
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), paint.height());
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), paint.left());
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), paint.top());
    // A left margin above zero gives the offset check something to prove: a cap that returned 0
    // would fail it.
    EXPECT_GT(paint.left(), 0);
    // An index that isn't known gives 0.
    EXPECT_EQ(GetDeviceCaps(dc, 12345), 0);
    EXPECT_EQ(DeleteDC(dc), TRUE);
}
