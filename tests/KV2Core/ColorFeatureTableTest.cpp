/*
 * Pins down how a single colour entry behaves and how the table of 257 entries behaves as a whole.
 * Numbers 0 to 16 carry fixed names and values, while 17 to 256 carry AutoCAD index colours with
 * empty names. Tests that need a filled table take a fresh one from InitializedTable, so no state
 * passes from test to test. The record tests store and load real bytes, or build them by hand with
 * RecordWriter, and so fix the byte layout too: an int count, then one DWORD for each colour.
 */
#include <gtest/gtest.h>

#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "StyleTableTestSupport.h"

using namespace StyleTableTest;

namespace {

// The name is UTF-8 text and has to pass through CStringFromUtf8 before it is compared, because
// the table holds its names as code page 932 bytes.
struct StandardEntry {
    short number;
    const char* name;
    int red, green, blue;
};

// Entries 0 and 1 are both black, and entry 2 has the same red as entry 17, so a search by colour
// has to settle which number wins.
const StandardEntry kStandardEntries[] = {
    {0, "レイヤ設定色", 0, 0, 0},
    {1, "黒", 0, 0, 0},
    {2, "赤", 255, 0, 0},
    {3, "緑", 0, 255, 0},
    {4, "青", 0, 0, 255},
    {5, "黄", 255, 255, 0},
    {6, "紫", 255, 0, 255},
    {7, "水色", 0, 255, 255},
    {8, "白", 255, 255, 255},
    {9, "赤紫", 192, 0, 128},
    {10, "茶", 192, 128, 64},
    {11, "オレンジ", 255, 128, 0},
    {12, "薄緑", 128, 192, 128},
    {13, "薄青", 0, 128, 255},
    {14, "青紫", 128, 64, 255},
    {15, "薄灰色", 192, 192, 192},
    {16, "濃灰色", 128, 128, 128},
};

// Returns a table by value, so a test may change its own without touching another's.
// InitializeColors is needed because a newly constructed table has no entries and GetColorRef
// would throw on it.
ColorFeatureTable InitializedTable()
{
    ColorFeatureTable table;
    table.InitializeColors();
    return table;
}

} // namespace

TEST(ColorFeatureTest, DefaultIsWhiteAndSettersCheckTheNameLength)
{
    ColorFeature color;
    EXPECT_EQ(color.GetColorRef(), RGB(255, 255, 255));
    EXPECT_TRUE(color.GetColorName().IsEmpty());

    // 256 characters is the longest accepted name; 257 is the first length refused.
    const CString longest('x', 256);
    const CString tooLong('x', 257);
    EXPECT_EQ(color.SetColor(RGB(1, 2, 3), longest), 1);
    // A refused call must change neither colour nor name. The differing colour 9, 9, 9 would show
    // up below if the value were stored before the length check.
    EXPECT_EQ(color.SetColor(RGB(9, 9, 9), tooLong), 0);
    EXPECT_EQ(color.SetColor(9, 9, 9, tooLong), 0);
    EXPECT_EQ(color.GetColorRef(), RGB(1, 2, 3));
    EXPECT_EQ(color.GetColorName(), longest);

    // The component form keeps the low 8 bits of each component.
    EXPECT_EQ(color.SetColor(0x1FF, 0x180, -1, CString("a")), 1);
    BYTE r = 0, g = 0, b = 0;
    CString name;
    color.GetColor(r, g, b, name);
    EXPECT_EQ(r, 0xFF);
    // 0x180 tells masking from clamping: its low 8 bits are 0x80, whereas a clamp would give 0xFF.
    // In the same way -1 becomes 0xFF rather than 0.
    EXPECT_EQ(g, 0x80);
    EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(name, CString("a"));
}

TEST(ColorFeatureTest, ValidityNeedsAZeroHighByte)
{
    ColorFeature color;
    EXPECT_EQ(ColorFeature::IsValidColorFeature(&color), 1);
    color.SetColor(0x01000000u, CString()); // the COLORREF form stores it unchanged
    EXPECT_EQ(color.GetColorRef(), 0x01000000u);
    EXPECT_EQ(ColorFeature::IsValidColorFeature(&color), 0);
    // A null pointer counts as invalid and is not dereferenced.
    EXPECT_EQ(ColorFeature::IsValidColorFeature(nullptr), 0);
}

TEST(ColorFeatureTableTest, ConstructedTableIsEmptyAndInvalid)
{
    ColorFeatureTable table;
    EXPECT_EQ(table.GetColorSize(), 0);
    EXPECT_EQ(ColorFeatureTable::IsValidTable(&table), 0);
}

TEST(ColorFeatureTableTest, InitializeColorsFillsTheStandardEntries)
{
    const ColorFeatureTable table = InitializedTable();
    // 17 named entries plus 240 index colours.
    ASSERT_EQ(table.GetColorSize(), 257);
    EXPECT_EQ(ColorFeatureTable::IsValidTable(&table), 1);
    for (const StandardEntry& e : kStandardEntries) {
        SCOPED_TRACE(e.number);
        // Starting from 1 exposes a component that is not written, since many of the expected
        // values are 0.
        BYTE r = 1, g = 1, b = 1;
        CString name;
        table.GetColor(e.number, r, g, b, name);
        EXPECT_EQ(name, CStringFromUtf8(e.name));
        EXPECT_EQ(r, e.red);
        EXPECT_EQ(g, e.green);
        EXPECT_EQ(b, e.blue);
    }
    // The names are code page 932 bytes.
    EXPECT_EQ(BytesOf(table.GetColorName(2)), "\x90\xD4");
    // The loop above builds its expected names with CStringFromUtf8; literal bytes check the
    // encoding without that helper. Six characters of two bytes each give these twelve bytes.
    EXPECT_EQ(BytesOf(table.GetColorName(0)), "\x83\x8C\x83\x43\x83\x84\x90\xDD\x92\xE8\x90\x46");
}

TEST(ColorFeatureTableTest, EntriesFrom17AreAutoCadIndicesWithoutNames)
{
    const ColorFeatureTable table = InitializedTable();
    for (short n = 17; n <= 256; ++n) {
        int r = -1, g = -1, b = -1;
        // Table number n holds AutoCAD index n - 7, so 17 maps to index 10 and 256 to index 249.
        // Indices 1 to 9 and 250 to 255 lie outside this run.
        ASSERT_EQ(ColorFeatureTable::getACadColor(static_cast<short>(n - 7), r, g, b), 1);
        EXPECT_EQ(table.GetColorRef(n), RGB(r, g, b)) << n;
        EXPECT_TRUE(table.GetColorName(n).IsEmpty()) << n;
    }
    EXPECT_EQ(table.GetColorRef(17), RGB(255, 0, 0));
    EXPECT_EQ(table.GetColorRef(256), RGB(38, 19, 23));
}

TEST(ColorFeatureTableTest, AutoCadColorValues)
{
    struct Case {
        short index;
        int red, green, blue;
    };
    // From index 10 to 249 each step of ten turns the hue by 15 degrees: 10 is red, and four steps
    // later 50 is yellow at 60 degrees. Index 20 has green 63 because 255 / 4 = 63.75 loses its
    // fraction.
    const Case cases[] = {
        // the fixed indices
        {1, 255, 0, 0},
        {2, 255, 255, 0},
        {3, 0, 255, 0},
        {4, 0, 255, 255},
        {5, 0, 0, 255},
        {6, 255, 0, 255},
        {7, 255, 255, 255},
        {8, 128, 128, 128},
        {9, 192, 192, 192},
        {250, 0, 0, 0},
        {251, 45, 45, 45},
        {252, 91, 91, 91},
        {253, 137, 137, 137},
        {254, 183, 183, 183},
        {255, 179, 179, 179},
        // the hue wheel
        {10, 255, 0, 0},
        {11, 255, 127, 127},
        {20, 255, 63, 0},
        {50, 255, 255, 0},
        {130, 0, 255, 255},
        {170, 0, 0, 255},
        {210, 255, 0, 255},
        {241, 255, 127, 159},
        {249, 38, 19, 23},
    };
    for (const Case& c : cases) {
        int r = -1, g = -1, b = -1;
        EXPECT_EQ(ColorFeatureTable::getACadColor(c.index, r, g, b), 1) << c.index;
        EXPECT_EQ(r, c.red) << c.index;
        EXPECT_EQ(g, c.green) << c.index;
        EXPECT_EQ(b, c.blue) << c.index;
    }
    // Valid indices run from 1 to 255. Outside them the result is 0 and the outputs keep the
    // caller's values, here three different ones so that any write is noticed.
    for (short index : {short(0), short(256), short(-1), short(0x7FFF)}) {
        int r = 7, g = 8, b = 9;
        EXPECT_EQ(ColorFeatureTable::getACadColor(index, r, g, b), 0) << index;
        EXPECT_EQ(r, 7);
        EXPECT_EQ(g, 8);
        EXPECT_EQ(b, 9);
    }
}

TEST(ColorFeatureTableTest, FindColorNumberByRefSkipsEntryZero)
{
    const ColorFeatureTable table = InitializedTable();
    // Entry 0 is black as well, so a search that began there would return 0.
    EXPECT_EQ(table.FindColorNumberByRef(RGB(0, 0, 0)), 1);
    EXPECT_EQ(table.FindColorNumberByRef(RGB(255, 0, 0)), 2); // not 17, which holds the same
    EXPECT_EQ(table.FindColorNumberByRef(RGB(1, 2, 3)), -1);
    // The whole value is compared. If the high byte were masked off, this would match black and
    // return 1.
    EXPECT_EQ(table.FindColorNumberByRef(0x01000000u), -1);
}

TEST(ColorFeatureTableTest, SetColorTakesOnly17To255)
{
    ColorFeatureTable table = InitializedTable();
    // Gives the entry a name through the pointer into the table, so that the check below proves
    // SetColor clears it.
    table.GetColor(17)->SetColor(RGB(1, 1, 1), CString("old"));
    // The high byte 0xAB is dropped before storing, which keeps the entry valid.
    EXPECT_EQ(table.SetColor(17, 0xAB123456u), 1);
    EXPECT_EQ(table.GetColorRef(17), 0x00123456u);
    EXPECT_TRUE(table.GetColorName(17).IsEmpty());
    EXPECT_EQ(table.SetColor(255, RGB(4, 5, 6)), 1);
    EXPECT_EQ(ColorFeatureTable::IsValidTable(&table), 1);

    // 256 is refused although that entry exists, and so are the named entries 0 to 16.
    for (short number : {short(-1), short(0), short(1), short(16), short(256), short(257), short(0x7FFF)}) {
        // Comparing every entry with a snapshot also catches a write that lands on another number.
        const ColorFeatureTable before = table;
        EXPECT_EQ(table.SetColor(number, RGB(9, 9, 9)), 0) << number;
        for (short n = 0; n < 257; ++n)
            ASSERT_EQ(table.GetColorRef(n), before.GetColorRef(n)) << number;
    }

    ColorFeatureTable empty;
    // 17 is an acceptable number, but this table has no such entry; the call returns 0 instead of
    // throwing.
    EXPECT_EQ(empty.SetColor(17, RGB(9, 9, 9)), 0);
}

// Unlike SetColor, which reports a bad number by returning 0, these lookups throw. 257 is the
// first number past the end.
TEST(ColorFeatureTableTest, CopyingLookupsRefuseNumbersOutsideTheTable)
{
    const ColorFeatureTable table = InitializedTable();
    for (short number : {short(-1), short(257), short(0x7FFF)}) {
        SCOPED_TRACE(number);
        ColorFeature color;
        COLORREF ref = 0;
        CString name;
        BYTE r = 0, g = 0, b = 0;
        EXPECT_MFC_THROW(table.GetColor(number, color), CInvalidArgException);
        EXPECT_MFC_THROW(table.GetColor(number, ref, name), CInvalidArgException);
        EXPECT_MFC_THROW(table.GetColor(number, r, g, b, name), CInvalidArgException);
        EXPECT_MFC_THROW(table.GetColor(number, r, g, b), CInvalidArgException);
        EXPECT_MFC_THROW(table.GetColorName(number), CInvalidArgException);
    }
    EXPECT_MFC_THROW(ColorFeatureTable().GetColorRef(0), CInvalidArgException);
}

TEST(ColorFeatureTableTest, AssignmentCopiesEveryEntry)
{
    ColorFeatureTable source = InitializedTable();
    source.SetColor(100, RGB(1, 2, 3));
    ColorFeatureTable copy;
    copy = source;
    // Changing the source after the assignment shows that the copy holds its own entries.
    source.SetColor(100, RGB(7, 7, 7));
    ASSERT_EQ(copy.GetColorSize(), 257);
    EXPECT_EQ(copy.GetColorRef(100), RGB(1, 2, 3));
    EXPECT_EQ(copy.GetColorName(5), CStringFromUtf8("黄"));
}

TEST(ColorFeatureTableTest, RecordIsTheCountAndTheColoursFrom17)
{
    ColorFeatureTable table = InitializedTable();
    table.SetColor(17, RGB(1, 2, 3));
    table.SetColor(255, RGB(4, 5, 6));
    const Bytes bytes = StoreBytes(table);
    // 4 bytes of count and 240 colours of 4 bytes make 964 bytes. The named entries are not
    // stored.
    ASSERT_EQ(bytes.size(), 4u + 240u * 4u);
    EXPECT_EQ(ValueAt<int>(bytes, 0), 240);
    for (int n = 17; n <= 256; ++n)
        EXPECT_EQ(ValueAt<DWORD>(bytes, 4 + (n - 17) * 4), table.GetColorRef(static_cast<short>(n))) << n;

    // Reading restores the names of 0 to 16 and leaves 17 and up unnamed.
    ColorFeatureTable read = InitializedTable();
    // Spoils one named and one unnamed entry, so the load has to repair both.
    read.GetColor(2)->SetColor(RGB(9, 9, 9), CString("changed"));
    read.GetColor(40)->SetColor(RGB(9, 9, 9), CString("named"));
    EXPECT_EQ(LoadBytes(read, bytes), 0u);
    ASSERT_EQ(read.GetColorSize(), 257);
    EXPECT_EQ(ColorFeatureTable::IsValidTable(&read), 1);
    for (short n = 0; n < 257; ++n) {
        EXPECT_EQ(read.GetColorRef(n), table.GetColorRef(n)) << n;
        EXPECT_EQ(read.GetColorName(n), table.GetColorName(n)) << n;
    }
    EXPECT_EQ(read.GetColorName(2), CStringFromUtf8("赤"));
    EXPECT_TRUE(read.GetColorName(40).IsEmpty());
}

// A record whose count is not 240 still reads into a whole table of 257 entries.
TEST(ColorFeatureTableTest, ReadingKeepsTheTableWholeWhateverTheCount)
{
    const ColorFeatureTable initial = InitializedTable();
    // Covers no colours, too few, one short, one too many and far too many.
    for (int count : {0, 3, 239, 241, 300}) {
        SCOPED_TRACE(count);
        RecordWriter record;
        record.Int32(count);
        for (int i = 0; i < count; ++i)
            record.Dword(RGB(i % 256, 1, 2));
        record.Dword(0xCAFEF00Du); // what follows the record stays unread

        // This table starts empty, so entries that the record does not supply get their defaults
        // from the read itself.
        ColorFeatureTable table;
        // The 4 bytes left are the trailing DWORD. Counts 241 and 300 therefore consume their
        // surplus colours, which keeps the archive in step for whatever follows.
        EXPECT_EQ(LoadBytes(table, record.bytes), 4u);
        ASSERT_EQ(table.GetColorSize(), 257);
        for (int n = 17; n <= 256; ++n) {
            const int i = n - 17;
            // With count 3, numbers 17 to 19 come from the record and 20 to 256 keep the initial
            // colours.
            const COLORREF expected = i < count ? RGB(i % 256, 1, 2) : initial.GetColorRef(static_cast<short>(n));
            ASSERT_EQ(table.GetColorRef(static_cast<short>(n)), expected) << n;
        }
        EXPECT_EQ(ColorFeatureTable::IsValidTable(&table), 1);
    }
}

TEST(ColorFeatureTableTest, BadRecordsRaiseArchiveExceptions)
{
    RecordWriter negative;
    negative.Int32(-1).Dword(0);
    ColorFeatureTable table;
    EXPECT_ARCHIVE_THROW(LoadBytes(table, negative.bytes), CArchiveException::genericException);

    RecordWriter truncated;
    // Promises 240 colours but supplies two.
    truncated.Int32(240).Dword(0).Dword(0);
    EXPECT_ARCHIVE_THROW(LoadBytes(table, truncated.bytes), CArchiveException::endOfFile);

    RecordWriter huge;
    // Reserving room for this count up front would ask for about 8 GB; the read must instead fail
    // at the end of the data.
    huge.Int32(0x7FFFFFFF).Dword(0);
    EXPECT_ARCHIVE_THROW(LoadBytes(table, huge.bytes), CArchiveException::endOfFile);
}
