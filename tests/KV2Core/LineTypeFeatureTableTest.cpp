/*
 * Checks a table of line types, each a number, a name and a list of segment lengths, against its
 * rules for adding, replacing, deleting, moving, finding, saving and reading entries. An entry has
 * two addresses: its number, which stays with it, and its position in display order, which other
 * changes can shift. Helpers build entries through the checked setter, or raw records that bypass
 * the checks so that broken tables can be made. The last test runs a long mix of changes and
 * compares the lookups with a plain walk after each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "Cp932.h"
#include "LineTypeFeatureTable.h"
#include "StyleTableTestSupport.h"

using namespace StyleTableTest;

namespace {

CArray<double, double> Segments(std::initializer_list<double> values)
{
    CArray<double, double> a;
    for (double v : values)
        a.Add(v);
    return a;
}

std::vector<double> ToVector(const CArray<double, double>& a)
{
    std::vector<double> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i]);
    return v;
}

// Sixteen entries, numbers 0 to 15 at positions 0 to 15, so the first user type added gets 16 both
// as number and as position.
LineTypeFeatureTable BuiltInTable()
{
    LineTypeFeatureTable table;
    table.InitializeLineTypes();
    return table;
}

LineTypeFeature UserType(short number, const CString& name, std::initializer_list<double> segments)
{
    LineTypeFeature lineType;
    EXPECT_EQ(lineType.SetLineType(number, name, Segments(segments)), 1);
    return lineType;
}

// The index in the result is the display position and the value is the number, so a move or an
// out-of-order number shows up as a changed sequence.
std::vector<short> NumbersInOrder(const LineTypeFeatureTable& table)
{
    std::vector<short> numbers;
    for (int i = 0; i < table.GetLineTypeSize(); ++i)
        numbers.push_back(table.GetAt(i)->GetLineTypeNo());
    return numbers;
}

// A table read from hand-made records: the built-ins, then the given user entries.
struct RawUserType {
    WORD number;
    std::string name;
    std::vector<double> segments;
};

// Loads a hand-built record, which skips the checks of AddLineType and SetLineType: duplicate
// numbers, clashing names and bad segments all get in. Whatever the table held before is replaced.
// A failed assertion ends only this helper, not the test calling it.
void ReadUserTypes(LineTypeFeatureTable& table, const std::vector<RawUserType>& entries)
{
    RecordWriter record;
    record.Int32(static_cast<int>(entries.size()));
    for (const RawUserType& e : entries) {
        record.Word(e.number).ShortString(e.name).Word(static_cast<WORD>(e.segments.size()));
        for (double s : e.segments)
            record.Double(s);
    }
    ASSERT_EQ(LoadBytes(table, record.bytes), 0u);
}

} // namespace

TEST(LineTypeFeatureTest, SetLineTypeChecksNumberNameAndSegments)
{
    const CString name("A");
    const CString longest('x', 256);
    const CString tooLong('x', 257);
    struct Case {
        short number;
        CString name;
        int segmentCount;
        int expected;
    };
    // The bounds from both sides: numbers run from 0 to 0x7FFE, names up to a length of 256,
    // segments come in pairs up to ten, and number 0 may go without a name where number 1 may not.
    const Case cases[] = {
        {0, CString(), 0, 1},
        {0, longest, 0, 1},
        {0, tooLong, 0, 0},
        {1, CString(), 0, 0},
        {1, name, 0, 1},
        {0x7FFE, longest, 10, 1},
        {0x7FFE, tooLong, 2, 0},
        {0x7FFF, name, 2, 0},
        {-1, name, 2, 0},
        {16, name, 3, 0},
        {16, name, 12, 0},
        {16, name, 10, 1},
    };
    for (const Case& c : cases) {
        CArray<double, double> segments;
        for (int i = 0; i < c.segmentCount; ++i)
            segments.Add(1.0 + i);
        LineTypeFeature lineType;
        // Gives the entry known values first, so that a refused call can be seen to leave all
        // three as they were.
        lineType.SetLineType(5, CString("keep"), Segments({1, 2}));
        EXPECT_EQ(lineType.SetLineType(c.number, c.name, segments), c.expected)
            << c.number << " " << c.name.GetLength() << " " << c.segmentCount;
        CString outName;
        CArray<double, double> outSegments;
        const short outNumber = lineType.GetLineType(outName, outSegments);
        if (c.expected) {
            EXPECT_EQ(outNumber, c.number);
            EXPECT_EQ(outName, c.name);
            EXPECT_EQ(outSegments.GetSize(), c.segmentCount);
        } else {
            EXPECT_EQ(outNumber, 5);
            EXPECT_EQ(outName, CString("keep"));
            EXPECT_EQ(ToVector(outSegments), (std::vector<double>{1, 2}));
        }
    }
}

TEST(LineTypeFeatureTest, ValidityLimitsUserTypesToEightPositiveSegments)
{
    struct Case {
        short number;
        std::vector<double> segments;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ten segments pass for number 15, whose built-in pattern has that many, but a user type, from
    // 16 on, may have eight. Each length must be above 0 and below 1e15. The NaN case catches a
    // check written as a refusal of values <= 0, which NaN would slip past.
    const Case cases[] = {
        {15, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
        {16, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
        {16, {1, 1, 1, 1, 1, 1, 1, 1}, 1},
        {16, {1, 0}, 0},
        {16, {1, -1}, 0},
        {16, {1, nan}, 0},
        {16, {1, 1e15}, 0},
        {16, {1, 9.9e14}, 1},
    };
    for (const Case& c : cases) {
        CArray<double, double> segments;
        for (double s : c.segments)
            segments.Add(s);
        LineTypeFeature lineType;
        // These bad values pass SetLineType, which looks at the number of segments but not at
        // their size, so validity is a separate question.
        ASSERT_EQ(lineType.SetLineType(c.number, CString("n"), segments), 1);
        EXPECT_EQ(LineTypeFeature::IsValidLineTypeFeature(&lineType), c.expected)
            << c.number << " " << c.segments.size();
    }
    EXPECT_EQ(LineTypeFeature::IsValidLineTypeFeature(nullptr), 0);
}

TEST(LineTypeFeatureTableTest, InitializeLineTypesFillsTheBuiltIns)
{
    struct BuiltIn {
        const char* name;
        std::vector<double> segments;
    };
    const BuiltIn builtIns[16] = {
        {"", {}},
        {"実線", {}},
        {"破線", {12, 3}},
        {"跳び破線", {12, 9}},
        {"一点長鎖線", {24, 3, 0.5, 3}},
        {"二点長鎖線", {24, 3, 0.5, 3, 0.5, 3}},
        {"三点長鎖線", {24, 3, 0.5, 3, 0.5, 3, 0.5, 3}},
        {"点線", {0.5, 3}},
        {"一点鎖線", {24, 3, 6, 3}},
        {"二点鎖線", {24, 3, 6, 3, 6, 3}},
        {"一点短鎖線", {12, 3, 0.5, 3}},
        {"一点二短鎖線", {12, 3, 12, 3, 0.5, 3}},
        {"二点短鎖線", {12, 3, 0.5, 3, 0.5, 3}},
        {"二点二短鎖線", {12, 3, 12, 3, 0.5, 3, 0.5, 3}},
        {"三点短鎖線", {12, 3, 0.5, 3, 0.5, 3, 0.5, 3}},
        {"三点二短鎖線", {12, 3, 12, 3, 0.5, 3, 0.5, 3, 0.5, 3}},
    };
    LineTypeFeatureTable table;
    EXPECT_EQ(table.GetLineTypeSize(), 0);
    EXPECT_EQ(LineTypeFeatureTable::IsValidTable(&table), 0);
    table.InitializeLineTypes();
    ASSERT_EQ(table.GetLineTypeSize(), 16);
    EXPECT_EQ(LineTypeFeatureTable::IsValidTable(&table), 1);
    for (short n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(table.GetAt(n)->GetLineTypeNo(), n);
        CString name;
        ASSERT_EQ(table.GetLineTypeName(n, name), 1);
        EXPECT_EQ(name, CStringFromUtf8(builtIns[n].name));
        CArray<double, double> segments;
        // A leftover value, to show that the lookup replaces the array instead of appending:
        // numbers 0 and 1 must bring it back empty.
        segments.Add(99);
        ASSERT_EQ(table.GetLineTypeSegmentByNo(n, segments), 1);
        EXPECT_EQ(ToVector(segments), builtIns[n].segments);
    }
    // The loop takes its expected names through a conversion helper, so two of them are also
    // pinned byte by byte in code page 932, two bytes to a character: four for number 1, twelve
    // for number 15.
    EXPECT_EQ(BytesOf(table.GetAt(1)->GetLineTypeName()), "\x8E\xC0\x90\xFC");
    EXPECT_EQ(BytesOf(table.GetAt(15)->GetLineTypeName()), "\x8E\x4F\x93\x5F\x93\xF1\x92\x5A\x8D\xBD\x90\xFC");

    // Initialising again starts over.
    table.AddLineTypeA("X", Segments({1, 1}));
    table.InitializeLineTypes();
    EXPECT_EQ(table.GetLineTypeSize(), 16);
}

TEST(LineTypeFeatureTableTest, LookupsByNumber)
{
    LineTypeFeatureTable table = BuiltInTable();
    ASSERT_EQ(table.AddLineTypeA("User", Segments({5, 1})), 16);
    EXPECT_EQ(table.GetLineTypeByNo(16)->GetLineTypeName(), CString("User"));
    LineTypeFeature copy;
    EXPECT_EQ(table.GetLineTypeByNo(16, copy), 1);
    EXPECT_EQ(copy.GetLineTypeNo(), 16);

    // A miss gives null or 0 and leaves the caller's output as it was, so a caller has to look at
    // the result before using the output.
    for (short number : {short(-1), short(17), short(0x7FFF)}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(table.GetLineTypeByNo(number), nullptr);
        EXPECT_EQ(table.GetLineTypeByNo(number, copy), 0);
        CString name("untouched");
        EXPECT_EQ(table.GetLineTypeName(number, name), 0);
        EXPECT_EQ(name, CString("untouched"));
        CArray<double, double> segments = Segments({7});
        EXPECT_EQ(table.GetLineTypeSegmentByNo(number, segments), 0);
        EXPECT_EQ(ToVector(segments), std::vector<double>{7});
    }
    EXPECT_MFC_THROW(table.GetAt(17), CInvalidArgException);
    EXPECT_MFC_THROW(table.GetAt(-1), CInvalidArgException);
}

TEST(LineTypeFeatureTableTest, IsExistLineTypeNoTakesTheBuiltInsForGranted)
{
    // The answer for 0 to 15 is 1 whether or not the entry is there, so it does not promise that
    // GetLineTypeByNo will find one. From 16 on it depends on the table.
    LineTypeFeatureTable empty;
    EXPECT_EQ(empty.IsExistLineTypeNo(0), 1);
    EXPECT_EQ(empty.IsExistLineTypeNo(5), 1);
    EXPECT_EQ(empty.IsExistLineTypeNo(15), 1);
    EXPECT_EQ(empty.IsExistLineTypeNo(16), 0);
    EXPECT_EQ(empty.IsExistLineTypeNo(-1), 0);

    LineTypeFeatureTable table = BuiltInTable();
    table.SetLineType(UserType(300, CString("U"), {}));
    EXPECT_EQ(table.IsExistLineTypeNo(300), 1);
    EXPECT_EQ(table.IsExistLineTypeNo(301), 0);
}

TEST(LineTypeFeatureTableTest, NewNumbersAreTheLowestFreeFrom16)
{
    LineTypeFeatureTable table = BuiltInTable();
    EXPECT_EQ(table.AddLineTypeA("A", Segments({1, 1})), 16);
    EXPECT_EQ(table.DeleteLineTypeByNo(16), 1);
    EXPECT_EQ(table.AddLineTypeA("B", Segments({1, 1})), 16);
    ASSERT_EQ(table.SetLineType(UserType(18, CString("C"), {2, 2})), 1);
    // 16 and 18 are taken, so the gap at 17 is filled first and the next add gets 19. New entries
    // still go to the end, which leaves 18 ahead of 17 in the order below.
    EXPECT_EQ(table.AddLineTypeA("D", Segments({1, 1})), 17);
    EXPECT_EQ(table.AddLineTypeA("E", Segments({1, 1})), 19);
    EXPECT_EQ(NumbersInOrder(table), (std::vector<short>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 17, 19}));
    EXPECT_EQ(LineTypeFeatureTable::IsValidTable(&table), 1);
}

TEST(LineTypeFeatureTableTest, AddLineTypeChecksInOrder)
{
    const CString tooLong('x', 257);
    // Three segments are refused by themselves with -4, so the cases that get -1, -2 or -3 with
    // this list show that the name is checked before the segments.
    const CArray<double, double> odd = Segments({1, 2, 3});
    LineTypeFeatureTable table = BuiltInTable();
    ASSERT_EQ(table.AddLineTypeA("abc", Segments({1, 1})), 16);

    struct Case {
        CString name;
        CArray<double, double> segments;
        int expected;
    };
    const Case cases[] = {
        {CString(), odd, -1},
        {tooLong, odd, -2},
        {CString("ABC"), odd, -3},
        {CStringFromUtf8("破線"), Segments({1, 1}), -3},
        {CString("new"), odd, -4},
        {CString("new"), Segments({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), -4}, // ten are too many for a user type
        {CString("new"), Segments({1, 0}), -6},
        {CString("new"), Segments({1, -2}), -6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.AddLineType(c.name, c.segments), c.expected) << BytesOf(c.name).substr(0, 8);
        EXPECT_EQ(table.GetLineTypeSize(), 17);
    }
    EXPECT_EQ(table.AddLineType(CString('y', 256), Segments({1, 1, 1, 1, 1, 1, 1, 1})), 17);
    EXPECT_EQ(table.AddLineTypeA(nullptr, Segments({})), -1);

    // The entry form takes name and segments; its own number is ignored.
    EXPECT_EQ(table.AddLineType(UserType(500, CString("from entry"), {3, 4})), 18);
    EXPECT_EQ(table.GetLineTypeByNo(500), nullptr);
    EXPECT_EQ(LineTypeFeatureTable::IsValidTable(&table), 1);
}

TEST(LineTypeFeatureTableTest, AddLineTypeRefusesAFullTable)
{
    // A table of 32766 entries, read from a record: the size check comes first.
    std::vector<RawUserType> entries;
    // Numbers 16 to 32765 make 32750 entries, and with the 16 built-ins the table holds 32766.
    for (int n = 16; n < 32766; ++n)
        entries.push_back({static_cast<WORD>(n), "t" + std::to_string(n), {1, 1}});
    LineTypeFeatureTable table;
    ReadUserTypes(table, entries);
    ASSERT_EQ(table.GetLineTypeSize(), 32766);
    EXPECT_EQ(LineTypeFeatureTable::IsValidTable(&table), 1);
    EXPECT_EQ(table.AddLineType(CString(), Segments({1})), -5);
    // Number 32766 is free and permitted, so what refuses it is the size of the table.
    EXPECT_EQ(table.SetLineType(UserType(32766, CString("last"), {})), 0);

    // With two built-ins gone every number from 16 to 32766 can be taken below that size.
    ASSERT_EQ(table.DeleteLineTypeByNo(2), 1);
    ASSERT_EQ(table.DeleteLineTypeByNo(3), 1);
    // After two deletions 32764 entries remain and this one makes 32765, below the limit. But 16
    // to 32766 are now all taken, 32751 numbers beside 14 built-ins, and the freed 2 and 3 are not
    // handed out, so the next add fails with the same -5 for want of a number.
    ASSERT_EQ(table.SetLineType(UserType(32766, CString("last"), {})), 1);
    ASSERT_EQ(table.GetLineTypeSize(), 32765);
    EXPECT_EQ(table.AddLineTypeA("one more", Segments({})), -5);
    EXPECT_EQ(table.GetLineTypeSize(), 32765);
}

TEST(LineTypeFeatureTableTest, NamesCompareExactlyOrByAsciiCaseOnly)
{
    LineTypeFeatureTable table = BuiltInTable();
    ASSERT_EQ(table.AddLineTypeA("abc", Segments({1, 1})), 16);
    ASSERT_EQ(table.AddLineType(CString("\x83\x41"), Segments({1, 1})), 17); // "ア"

    // Answers with the position of the entry, not its number; the two agree here because nothing
    // has been moved or deleted.
    EXPECT_EQ(table.IsExistLineTypeName(CString("ABC")), 16);
    EXPECT_EQ(table.IsExistLineTypeName(CString("abc")), 16);
    EXPECT_EQ(table.IsExistLineTypeName(CString("\x83\x41")), 17);
    // The trail bytes 0x41 and 0x61 are also the codes of A and a, so a fold working byte by byte
    // would take the two names for one.
    EXPECT_EQ(table.IsExistLineTypeName(CString("\x83\x61")), -1); // "ヂ": its trail byte is not folded
    EXPECT_EQ(table.IsExistLineTypeName(CStringFromUtf8("実線")), 1);
    EXPECT_EQ(table.IsExistLineTypeName(CString("ab")), -1);
    // "ヂ" is a name of its own.
    EXPECT_EQ(table.AddLineType(CString("\x83\x61"), Segments({1, 1})), 18);

    LineTypeFeature found;
    // Fetching and deleting by name want the exact spelling, while the test for a name in use
    // ignores case. So a name that IsExistLineTypeName reports may still not be found here.
    EXPECT_EQ(table.GetLineTypeByName(CString("ABC"), found), 0);
    EXPECT_EQ(table.GetLineTypeNoByName(CString("ABC")), -1);
    EXPECT_EQ(table.GetLineTypeByName(CString("abc"), found), 1);
    EXPECT_EQ(found.GetLineTypeNo(), 16);
    EXPECT_EQ(table.GetLineTypeNoByName(CString("\x83\x61")), 18);

    EXPECT_EQ(table.DeleteLineTypeByName(CString("ABC")), 0);
    EXPECT_EQ(table.DeleteLineTypeByName(CString("abc")), 1);
    EXPECT_EQ(table.IsExistLineTypeName(CString("abc")), -1);
    EXPECT_EQ(table.DeleteLineTypeByNo(16), 0);
}

TEST(LineTypeFeatureTableTest, SetLineTypeReplacesOrAppends)
{
    LineTypeFeatureTable table = BuiltInTable();
    for (const char* name : {"a", "b", "c"})
        table.AddLineTypeA(name, Segments({1, 1}));
    // Moved so that position and number differ: 17 now stands at position 18. A replacement that
    // mistook one for the other would hit the wrong entry.
    ASSERT_EQ(table.UpDownIndex(18, TRUE), 1); // display order 16, 18, 17

    // Its own name, wherever the entry stands.
    for (short number : {short(16), short(17), short(18)}) {
        const CString name = table.GetLineTypeByNo(number)->GetLineTypeName();
        EXPECT_EQ(table.SetLineType(UserType(number, name, {2, 2})), 1) << number;
    }
    // The clash check has to leave out the entry being replaced, or a change of case in its own
    // name would be refused.
    EXPECT_EQ(table.SetLineType(UserType(17, CString("B"), {3, 3})), 1); // case change of its own name
    EXPECT_EQ(NumbersInOrder(table).back(), 17);
    EXPECT_EQ(table.GetAt(18)->GetLineTypeName(), CString("B"));
    EXPECT_EQ(ToVector([&] {
        CArray<double, double> s;
        table.GetLineTypeSegmentByNo(17, s);
        return s;
    }()),
        (std::vector<double>{3, 3}));

    struct Case {
        LineTypeFeature lineType;
        const char* why;
    };
    const Case refused[] = {
        {UserType(20, CString("A"), {}), "name of another number"},
        {UserType(20, CStringFromUtf8("点線"), {}), "built-in name"},
        {UserType(15, CString("x"), {}), "built-in number"},
        {UserType(0, CString(), {}), "number 0"},
        {UserType(20, CString("x"), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), "ten segments"},
        {UserType(20, CString("x"), {1, 0}), "zero segment"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(table.SetLineType(c.lineType), 0) << c.why;
        EXPECT_EQ(table.GetLineTypeSize(), 19) << c.why;
    }
    EXPECT_EQ(table.SetLineType(UserType(0x7FFE, CString("top"), {})), 1);
    EXPECT_EQ(table.GetAt(19)->GetLineTypeNo(), 0x7FFE);
    EXPECT_EQ(LineTypeFeatureTable::IsValidTable(&table), 1);
}

TEST(LineTypeFeatureTableTest, UpDownIndexMovesUserTypesOnly)
{
    LineTypeFeatureTable table = BuiltInTable();
    for (const char* name : {"a", "b", "c"})
        table.AddLineTypeA(name, Segments({1, 1}));
    const int size = table.GetLineTypeSize();
    ASSERT_EQ(size, 19);

    struct Case {
        int position;
        BOOL up;
        int expected;
    };
    // Up from 16 would push into the built-ins, and down from the last position has nowhere to go.
    // A position just past the end gives 0 when going down, but going up it throws, as checked at
    // the end of the test.
    const Case refused[] = {{16, TRUE, 0}, {15, TRUE, 0}, {-3, TRUE, 0}, {15, FALSE, 0},
        {size - 1, FALSE, 0}, {size, FALSE, 0}};
    for (const Case& c : refused)
        EXPECT_EQ(table.UpDownIndex(c.position, c.up), c.expected) << c.position << " " << c.up;
    EXPECT_EQ(NumbersInOrder(table).back(), 18);

    // From 16, 17, 18 this gives 17, 16, 18; the move down at 16 restores the order, and the one
    // at 17 leaves 16, 18, 17.
    EXPECT_EQ(table.UpDownIndex(17, TRUE), 1);
    EXPECT_EQ(table.GetAt(16)->GetLineTypeNo(), 17);
    EXPECT_EQ(table.GetAt(16)->GetLineTypeName(), CString("b"));
    EXPECT_EQ(table.UpDownIndex(16, FALSE), 1);
    EXPECT_EQ(table.UpDownIndex(17, FALSE), 1);
    EXPECT_EQ(NumbersInOrder(table), (std::vector<short>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 17}));
    // Numbers travel with their entries.
    EXPECT_EQ(table.GetLineTypeByNo(17)->GetLineTypeName(), CString("b"));

    EXPECT_MFC_THROW(table.UpDownIndex(size, TRUE), CInvalidArgException);
    EXPECT_EQ(table.GetLineTypeSize(), size);
}

TEST(LineTypeFeatureTableTest, AssignmentCopiesEveryEntry)
{
    LineTypeFeatureTable source = BuiltInTable();
    source.AddLineTypeA("a", Segments({1, 2}));
    LineTypeFeatureTable copy;
    copy = source;
    // Deleting from the source afterwards shows that the copy has its own entries; the name and
    // number lookups then show that they work on the copy too.
    source.DeleteLineTypeByNo(16);
    ASSERT_EQ(copy.GetLineTypeSize(), 17);
    EXPECT_EQ(copy.GetLineTypeNoByName(CString("a")), 16);
    EXPECT_EQ(copy.IsExistLineTypeNo(16), 1);
}

TEST(LineTypeFeatureTableTest, TableOfBuiltInsWritesAZeroCountOnly)
{
    LineTypeFeatureTable table = BuiltInTable();
    // Built-ins are not written, since reading puts them in itself. A table with no entries writes
    // the same four bytes, so it cannot be told from this one and would come back with the sixteen
    // built-ins.
    EXPECT_EQ(StoreBytes(table), (Bytes{0, 0, 0, 0}));
    LineTypeFeatureTable empty;
    EXPECT_EQ(StoreBytes(empty), (Bytes{0, 0, 0, 0}));
}

TEST(LineTypeFeatureTableTest, RecordLayout)
{
    LineTypeFeatureTable table = BuiltInTable();
    ASSERT_EQ(table.AddLineTypeA("AB", Segments({1.5, 2.5})), 16);
    ASSERT_EQ(table.SetLineType(UserType(0x1234, CString("C"), {})), 1);

    // A 32-bit count, then for each user type its number as a WORD, its name, a WORD segment count
    // and the lengths as doubles. No position is stored: the order of the records is the display
    // order.
    RecordWriter expected;
    expected.Int32(2);
    expected.Word(16).ShortString("AB").Word(2).Double(1.5).Double(2.5);
    expected.Word(0x1234).ShortString("C").Word(0);
    EXPECT_EQ(StoreBytes(table), expected.bytes);
}

TEST(LineTypeFeatureTableTest, RoundTripKeepsDisplayOrderAndNumbers)
{
    LineTypeFeatureTable table = BuiltInTable();
    table.AddLineType(CStringFromUtf8("利用者線"), Segments({10, 2, 1, 2}));
    table.AddLineTypeA("second", Segments({4, 4}));
    table.SetLineType(UserType(900, CString("third"), {}));
    // Takes number 900 from position 18 to 16 in two steps, so the stored order is 900, 16, 17 and
    // a reader that sorted by number would be caught.
    table.UpDownIndex(18, TRUE);
    table.UpDownIndex(17, TRUE);
    const Bytes bytes = StoreBytes(table);

    LineTypeFeatureTable read = BuiltInTable();
    read.AddLineTypeA("dropped", Segments({1, 1}));
    EXPECT_EQ(LoadBytes(read, bytes), 0u);
    ASSERT_EQ(read.GetLineTypeSize(), table.GetLineTypeSize());
    EXPECT_EQ(NumbersInOrder(read), NumbersInOrder(table));
    EXPECT_EQ(NumbersInOrder(read)[16], 900);
    for (int i = 0; i < table.GetLineTypeSize(); ++i) {
        SCOPED_TRACE(i);
        CString a, b;
        CArray<double, double> sa, sb;
        EXPECT_EQ(read.GetAt(i)->GetLineType(a, sa), table.GetAt(i)->GetLineType(b, sb));
        EXPECT_EQ(a, b);
        EXPECT_EQ(ToVector(sa), ToVector(sb));
    }
    EXPECT_EQ(read.GetLineTypeNoByName(CString("dropped")), -1);
    EXPECT_EQ(read.IsExistLineTypeNo(900), 1);
    EXPECT_EQ(StoreBytes(read), bytes);
}

TEST(LineTypeFeatureTableTest, ReadingKeepsStoredNumbersAndTestsNothing)
{
    // Records the operations would refuse are read as they stand; the table then fails IsValidTable.
    LineTypeFeatureTable table;
    ReadUserTypes(table, {{40, "ten", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {41, "zero", {1, 0}}, {0xFFFF, "neg", {}}});
    ASSERT_EQ(table.GetLineTypeSize(), 19);
    EXPECT_EQ(NumbersInOrder(table)[16], 40);
    EXPECT_EQ(NumbersInOrder(table)[18], -1);
    EXPECT_EQ(table.GetAt(16)->GetLineTypeSegmentSize(), 10);
    EXPECT_EQ(LineTypeFeatureTable::IsValidTable(&table), 0);
    // The entry numbered -1 is in the table, yet a negative number is treated as a miss.
    EXPECT_EQ(table.GetLineTypeByNo(-1), nullptr);

    // One bad entry at a time, since in the table above any of the three could have been what made
    // it invalid.
    for (const RawUserType& bad : std::vector<RawUserType>{{40, "ten", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
             {41, "zero", {1, 0}}}) {
        LineTypeFeatureTable one;
        ReadUserTypes(one, {bad});
        EXPECT_EQ(LineTypeFeatureTable::IsValidTable(&one), 0) << bad.name;
    }
}

TEST(LineTypeFeatureTableTest, BadRecordsRaiseArchiveExceptions)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    RecordWriter negative;
    negative.Int32(-1);
    // The count is far beyond what the bytes can hold. Reading has to end with endOfFile, where
    // reserving room for the stated count first would ask for billions of entries and could fail
    // in another way.
    RecordWriter manyRecords;
    manyRecords.Int32(0x7FFFFFFF).Word(16).ShortString("a").Word(0);
    RecordWriter manySegments; // the long count form: 0xFFFF, then a DWORD
    manySegments.Int32(1).Word(16).ShortString("a").Word(0xFFFF).Dword(0x7FFFFFFF).Double(1);
    RecordWriter truncated;
    truncated.Int32(1).Word(16).ShortString("a").Word(4).Double(1);
    const Case cases[] = {
        {"negative count", negative.bytes, CArchiveException::genericException},
        {"more records than bytes", manyRecords.bytes, CArchiveException::endOfFile},
        {"more segments than bytes", manySegments.bytes, CArchiveException::endOfFile},
        {"truncated segments", truncated.bytes, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineTypeFeatureTable table;
        EXPECT_ARCHIVE_THROW(LoadBytes(table, c.bytes), c.cause);
    }
}

namespace {

// Lookups answered by a plain walk over the entries, to hold the table's index against.
void ExpectLookupsMatchAWalk(const LineTypeFeatureTable& table, const std::vector<CString>& names,
    const std::vector<short>& numbers)
{
    const int size = table.GetLineTypeSize();
    for (short number : numbers) {
        int first = -1;
        for (int i = 0; i < size && first < 0; ++i)
            if (table.GetAt(i)->GetLineTypeNo() == number)
                first = i;
        // Of several entries with one number the first counts. Negative numbers and 0x7FFF are
        // misses even when such an entry was read. The comparison below is of pointers, so the
        // lookup must return the table's own entry, not an equal one.
        const LineTypeFeature* expected = (number < 0 || number == 0x7FFF || first < 0) ? nullptr : table.GetAt(first);
        ASSERT_EQ(table.GetLineTypeByNo(number), expected) << number;
        ASSERT_EQ(table.IsExistLineTypeNo(number), (number >= 0 && number < 16) || first >= 0 ? 1 : 0) << number;
    }
    for (const CString& name : names) {
        // The first match is kept for each kind of comparison on its own: with entries "a" and "A"
        // in that order, a search for "A" gives the position of the first ignoring case, but the
        // number of the second exactly.
        int noCase = -1, exact = -1;
        for (int i = 0; i < size; ++i) {
            const CString entryName = table.GetAt(i)->GetLineTypeName();
            if (noCase < 0 && entryName.CompareNoCase(name) == 0)
                noCase = i;
            if (exact < 0 && entryName.Compare(name) == 0)
                exact = i;
        }
        ASSERT_EQ(table.IsExistLineTypeName(name), noCase) << BytesOf(name);
        ASSERT_EQ(table.GetLineTypeNoByName(name), exact < 0 ? -1 : table.GetAt(exact)->GetLineTypeNo()) << BytesOf(name);
    }
}

} // namespace

// Every kind of change, in a long fixed sequence, leaves lookups as a walk over the entries finds them.
TEST(LineTypeFeatureTableTest, LookupsFollowEveryChange)
{
    // Chosen to collide: pairs that differ in case only, the two names whose trail bytes look like
    // A and a, one with an embedded null character, a built-in name and the empty name.
    const std::vector<CString> names = {CString("a"), CString("A"), CString("b"),
        CString("B"), CString("ab"), CString("\x83\x41"),
        CString("\x83\x61"), CString("a\0x", 3), CStringFromUtf8("破線"),
        CString("c"), CString()};
    std::vector<short> numbers = {-1, 0, 5, 15, 0x7FFF};
    for (short n = 16; n < 26; ++n)
        numbers.push_back(n);

    LineTypeFeatureTable table = BuiltInTable();
    // The fixed seed gives the same values on each run, so a failure can be traced by its step
    // number.
    std::mt19937 random(6);
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const CString& name = names[random() % names.size()];
        const short number = static_cast<short>(16 + random() % 10);
        switch (random() % 9) {
        case 0:
        case 1:
            table.AddLineType(name, Segments({1, 1}));
            break;
        case 2:
            // UserType expects its entry to be accepted, and an empty name would fail that for a
            // number from 16 on, so "z" takes its place.
            table.SetLineType(UserType(number, name.IsEmpty() ? CString("z") : name, {2, 2}));
            break;
        case 3:
            table.DeleteLineTypeByNo(number);
            break;
        case 4:
            table.DeleteLineTypeByName(name);
            break;
        case 5:
            // Positions run from 15 to the last, so that moves at the border to the built-ins are
            // tried too. The size test also keeps the modulus from being zero.
            if (table.GetLineTypeSize() > 15) // "破線" can be deleted by name
                table.UpDownIndex(15 + static_cast<int>(random() % (table.GetLineTypeSize() - 15)), random() % 2);
            break;
        case 6: { // a record with duplicate numbers and names differing in case only
            // The checked operations refuse such duplicates, so they have to come from a record.
            // The steps that follow then work on a table where deleting one entry may uncover
            // another with the same number or name.
            if (random() % 4 == 0)
                ReadUserTypes(table, {{20, "a", {}}, {20, "A", {}}, {16, "b", {}}, {21, "a", {}}, {20, "c", {}}});
            break;
        }
        case 7: {
            LineTypeFeatureTable copy;
            copy = table;
            table = copy;
            break;
        }
        default:
            table.SetLineType(UserType(number, CString("other"), {}));
            break;
        }
        // Keeps the walks short and brings back any built-in that was deleted by name.
        if (table.GetLineTypeSize() > 26)
            table.InitializeLineTypes();
        ExpectLookupsMatchAWalk(table, names, numbers);
    }
}
