/*
 * Checks the range rules for a single line width, the numbered table of sixteen such widths, and
 * the record the table writes to an archive. A newly constructed table is empty and fails
 * IsValidTable, so tests that need widths first call InitializeLineWidths or load a record.
 * Lookups and setters run through case lists that pair each input with the expected result code
 * and the value left behind. The record tests pass a table through StoreBytes and LoadBytes, or
 * build unusual records by hand with RecordWriter. Widths are compared exactly, without a
 * tolerance.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LineWidthFeatureTable.h"
#include "StyleTableTestSupport.h"

using namespace StyleTableTest;

namespace {

// Indexed by line number. Numbers 0 and 1 share 0.13, so a mix-up between those two would not show
// in the built-in values.
const double kBuiltInWidths[16] = {0.13, 0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0,
    1.4, 2.0, 0.4, 0.6, 0.8, 0.9, 1.58, 2.11};
// Any ordered comparison with NaN is false, so a check that only rejects widths below or above a
// limit would let it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

LineWidthFeatureTable BuiltInTable()
{
    LineWidthFeatureTable table;
    table.InitializeLineWidths();
    return table;
}

} // namespace

TEST(LineWidthFeatureTest, SetLineWidthAcceptsZeroButValidityDoesNot)
{
    LineWidthFeature width;
    EXPECT_EQ(width.GetLineWidth(), 0.13);
    EXPECT_EQ(LineWidthFeature::IsValidLineWidthFeature(&width), 1);

    struct Case {
        double width;
        int stored;
        int valid;
    };
    const Case cases[] = {
        {0.0, 1, 0},
        {0.5, 1, 1},
        {9.9e14, 1, 1},
        {1e15, 0, 0},
        {-0.1, 0, 0},
        {kNaN, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts from 0.7, a width no case uses, so a refused call shows by leaving 0.7 in place.
        LineWidthFeature w(0.7);
        EXPECT_EQ(w.SetLineWidth(c.width), c.stored) << c.width;
        EXPECT_EQ(w.GetLineWidth(), c.stored ? c.width : 0.7) << c.width;
        // The constructor must not replace a bad width by the valid default 0.13, or the validity
        // check would answer 1 for 1e15, -0.1 and NaN.
        const LineWidthFeature constructed(c.width);
        EXPECT_EQ(LineWidthFeature::IsValidLineWidthFeature(&constructed), c.valid) << c.width;
    }
    EXPECT_EQ(LineWidthFeature::IsValidLineWidthFeature(nullptr), 0);
}

TEST(LineWidthFeatureTableTest, InitializeLineWidthsFillsTheBuiltIns)
{
    LineWidthFeatureTable table;
    EXPECT_EQ(table.GetLineWidthSize(), 0);
    EXPECT_EQ(LineWidthFeatureTable::IsValidTable(&table), 0);
    table.InitializeLineWidths();
    ASSERT_EQ(table.GetLineWidthSize(), 16);
    EXPECT_EQ(LineWidthFeatureTable::IsValidTable(&table), 1);
    for (short n = 0; n < 16; ++n)
        EXPECT_EQ(table.GetLineWidth(n), kBuiltInWidths[n]) << n;
    EXPECT_EQ(table.GetLineWidth(14), 1.58);
    EXPECT_EQ(table.GetLineWidth(15), 2.11);
    // 16 is one past the last number. This one-argument form throws, while the overload with an
    // output parameter reports failure through its result.
    EXPECT_MFC_THROW(table.GetLineWidth(16), CInvalidArgException);
    EXPECT_MFC_THROW(table.GetLineWidthFeature(-1), CInvalidArgException);
}

TEST(LineWidthFeatureTableTest, CopyingLookupsRefuseOutOfRangeNumbers)
{
    const LineWidthFeatureTable table = BuiltInTable();
    struct Case {
        short number;
        int widthResult;
        int featureResult;
    };
    // GetLineWidth refuses number 0 (by layer); GetLineWidthFeature copies it.
    const Case cases[] = {{-1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {15, 1, 1}, {16, 0, 0}, {0x7FFF, 0, 0}};
    for (const Case& c : cases) {
        // The two lookups treat their output differently on failure: the width is overwritten with
        // 0.0, while the feature keeps its earlier 42.0. Both start values differ from every
        // built-in width.
        double width = 99.0;
        EXPECT_EQ(table.GetLineWidth(c.number, width), c.widthResult) << c.number;
        // The array is read only when the lookup succeeds, so -1 and 0x7FFF never index it.
        EXPECT_EQ(width, c.widthResult ? kBuiltInWidths[c.number] : 0.0) << c.number;
        LineWidthFeature feature(42.0);
        EXPECT_EQ(table.GetLineWidthFeature(c.number, feature), c.featureResult) << c.number;
        EXPECT_EQ(feature.GetLineWidth(), c.featureResult ? kBuiltInWidths[c.number] : 42.0) << c.number;
    }
}

TEST(LineWidthFeatureTableTest, SetLineWidthKeepsTheTableValid)
{
    LineWidthFeatureTable table = BuiltInTable();
    struct Case {
        short number;
        double width;
        int expected;
    };
    const Case cases[] = {
        {0, 0.5, 0},
        {16, 0.5, 0},
        {-1, 0.5, 0},
        {3, 0.0, 0},
        {3, -1.0, 0},
        {3, kNaN, 0},
        {3, 1e15, 0},
        {3, 0.45, 1},
        {15, 3.5, 1},
    };
    for (const Case& c : cases) {
        // The snapshot is taken anew for each case, so that a refused call must leave all sixteen
        // widths alone and an accepted one may change only its own line.
        const LineWidthFeatureTable before = table;
        EXPECT_EQ(table.SetLineWidth(c.number, c.width), c.expected) << c.number << " " << c.width;
        for (short n = 0; n < 16; ++n) {
            const double expected = c.expected && n == c.number ? c.width : before.GetLineWidth(n);
            ASSERT_EQ(table.GetLineWidth(n), expected) << c.number << " " << c.width;
        }
        EXPECT_EQ(LineWidthFeatureTable::IsValidTable(&table), 1);
    }
    // Number 1 is refused here because an uninitialized table has no entries.
    EXPECT_EQ(LineWidthFeatureTable().SetLineWidth(1, 0.5), 0);
}

TEST(LineWidthFeatureTableTest, RecordIsTheCountAndEveryWidth)
{
    LineWidthFeatureTable table = BuiltInTable();
    table.SetLineWidth(3, 0.1 + 0.2); // not a short decimal: exactness shows
    table.SetLineWidth(15, 1.0 / 3.0);
    const Bytes bytes = StoreBytes(table);
    ASSERT_EQ(bytes.size(), 4u + 16u * 8u);
    EXPECT_EQ(ValueAt<int>(bytes, 0), 16);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(ValueAt<double>(bytes, 4 + n * 8), table.GetLineWidth(static_cast<short>(n))) << n;

    LineWidthFeatureTable read;
    EXPECT_EQ(LoadBytes(read, bytes), 0u);
    ASSERT_EQ(read.GetLineWidthSize(), 16);
    for (short n = 0; n < 16; ++n)
        EXPECT_EQ(read.GetLineWidth(n), table.GetLineWidth(n)) << n;
    EXPECT_EQ(StoreBytes(read), bytes);
}

// A record whose count is not 16 still reads into a whole table of 16 entries.
TEST(LineWidthFeatureTableTest, ReadingKeepsTheTableWholeWhateverTheCount)
{
    for (int count : {0, 1, 3, 15, 17, 40}) {
        SCOPED_TRACE(count);
        RecordWriter record;
        record.Int32(count);
        for (int i = 0; i < count; ++i)
            record.Double(10.0 + i);
        record.Dword(0xCAFEF00Du); // what follows the record stays unread

        LineWidthFeatureTable table;
        table.InitializeLineWidths();
        table.SetLineWidth(9, 7.0);
        // The result is the number of bytes left unread, here the trailing Dword. For a count of
        // 40 the 24 surplus widths must therefore be consumed too, or whatever is read next would
        // start in the wrong place.
        EXPECT_EQ(LoadBytes(table, record.bytes), 4u);
        ASSERT_EQ(table.GetLineWidthSize(), 16);
        for (short n = 0; n < 16; ++n)
            ASSERT_EQ(table.GetLineWidth(n), n < count ? 10.0 + n : kBuiltInWidths[n]) << n;
        EXPECT_EQ(LineWidthFeatureTable::IsValidTable(&table), 1);
    }

    // Widths are read as they stand; a zero width fails IsValidTable.
    RecordWriter zero;
    zero.Int32(16);
    for (int i = 0; i < 16; ++i)
        zero.Double(i == 4 ? 0.0 : 1.0);
    LineWidthFeatureTable table;
    LoadBytes(table, zero.bytes);
    EXPECT_EQ(table.GetLineWidth(4), 0.0);
    EXPECT_EQ(LineWidthFeatureTable::IsValidTable(&table), 0);
}

TEST(LineWidthFeatureTableTest, BadRecordsRaiseArchiveExceptions)
{
    RecordWriter negative;
    negative.Int32(-16).Double(1);
    RecordWriter truncated;
    // The count promises 128 bytes of widths but only 16 follow.
    truncated.Int32(16).Double(1).Double(2);
    RecordWriter huge;
    // The largest int as a count must end as a plain end of file; multiplied by eight in 32 bits
    // it would overflow.
    huge.Int32(0x7FFFFFFF).Double(1);
    LineWidthFeatureTable table;
    EXPECT_ARCHIVE_THROW(LoadBytes(table, negative.bytes), CArchiveException::genericException);
    EXPECT_ARCHIVE_THROW(LoadBytes(table, truncated.bytes), CArchiveException::endOfFile);
    EXPECT_ARCHIVE_THROW(LoadBytes(table, huge.bytes), CArchiveException::endOfFile);
}
