/*
 * Checks GridSetting through its getters, setters and Serialize: the values of a new object, the
 * arguments its setters take or refuse, and the handling of records at several versions. The
 * setter tests change one object and read it back through its getters. The archive tests pass raw
 * bytes through StoreBytes and LoadBytes and rely on GridRecord, which builds a record for a
 * version, a show flag and a grid count. The remaining values in GridRecord must agree with those
 * set in the round trip test, because the two are compared byte for byte.
 */
#include "DrawingTestUtil.h"
#include "GridSetting.h"

#include <gtest/gtest.h>

#include <limits>

using namespace featuretest;

using drawingtest::GridRecord;

namespace {
// Serialize receives the version as an argument, so a test has to build the bytes for the same
// number that it reads them with.
constexpr DWORD kCurrent = 0x20000;
} // namespace

TEST(GridSetting, Defaults)
{
    const GridSetting grid;
    double a = 0, b = 0;
    EXPECT_EQ(grid.IsShowGrid(), 0);
    EXPECT_EQ(grid.GetType(), GridDrawTypeLine);
    grid.GetOrigin(a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    grid.GetStep(a, b);
    EXPECT_EQ(a, 10.0);
    EXPECT_EQ(b, 10.0);
    grid.GetAngle(a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(grid.GetColorRef1(), 0xC0C0C0u);
    EXPECT_FLOAT_EQ(grid.GetTransparency1(), 0.2f);
    EXPECT_EQ(grid.GetNGridCount(), 10);
    EXPECT_EQ(grid.GetColorRef2(), 0x808080u);
    EXPECT_FLOAT_EQ(grid.GetTransparency2(), 0.2f);
    EXPECT_EQ(grid.GetGridAllWindow(), 1);
    grid.GetMinGridPnt(a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    grid.GetMaxGridPnt(a, b);
    EXPECT_EQ(a, 420.0);
    EXPECT_EQ(b, 297.0);
    EXPECT_STREQ(grid.GetRuntimeClass()->m_lpszClassName, "GridSetting");
}

TEST(GridSetting, CheckedSettersRefuseAndKeepTheOldValue)
{
    struct Case {
        const char* name;
        int (*set)(GridSetting&);
        int expected;
    };
    // The rows sit at the edges of what is accepted: angles of -90 and 90 are refused while -89.9
    // passes, a count of 100 passes while 101 fails, and transparencies of exactly 0 and 1 pass.
    // NaN has its own row because it compares false with any bound, so a check that only looks for
    // values that are too small or too large would let it through. The lambdas capture nothing,
    // which lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"step 0", [](GridSetting& g) { return g.SetStep(0, 5); }, 0},
        {"step 1e15", [](GridSetting& g) { return g.SetStep(5, 1e15); }, 0},
        {"step nan", [](GridSetting& g) { return g.SetStep(std::numeric_limits<double>::quiet_NaN(), 5); }, 0},
        {"step ok", [](GridSetting& g) { return g.SetStep(5, 2.5); }, 1},
        {"angle -90", [](GridSetting& g) { return g.SetAngle(-90, 0); }, 0},
        {"angle 90", [](GridSetting& g) { return g.SetAngle(0, 90); }, 0},
        {"angle ok", [](GridSetting& g) { return g.SetAngle(-89.9, 45); }, 1},
        {"count 1", [](GridSetting& g) { return g.SetNGridCount(1); }, 0},
        {"count 101", [](GridSetting& g) { return g.SetNGridCount(101); }, 0},
        {"count 100", [](GridSetting& g) { return g.SetNGridCount(100); }, 1},
        {"transparency 1", [](GridSetting& g) { return g.SetTransparency1(1.0f); }, 1},
        {"transparency -0.1", [](GridSetting& g) { return g.SetTransparency1(-0.1f); }, 0},
        {"transparency2 1.01", [](GridSetting& g) { return g.SetTransparency2(1.01f); }, 0},
        {"transparency2 0", [](GridSetting& g) { return g.SetTransparency2(0.0f); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridSetting grid;
        // The copy is taken before the setter runs and stands for the old state. A refused call
        // must not store the valid half of a pair either: after SetStep(0, 5) the second step is
        // still 10, not 5.
        const GridSetting before(grid);
        EXPECT_EQ(c.set(grid), c.expected);
        if (c.expected == 0) {
            double a = 0, b = 0, x = 0, y = 0;
            grid.GetStep(a, b);
            before.GetStep(x, y);
            EXPECT_EQ(a, x);
            EXPECT_EQ(b, y);
            grid.GetAngle(a, b);
            before.GetAngle(x, y);
            EXPECT_EQ(a, x);
            EXPECT_EQ(b, y);
            EXPECT_EQ(grid.GetNGridCount(), before.GetNGridCount());
            EXPECT_EQ(grid.GetTransparency1(), before.GetTransparency1());
            EXPECT_EQ(grid.GetTransparency2(), before.GetTransparency2());
        }
    }
}

TEST(GridSetting, FlagsTakeOnlyOne)
{
    GridSetting grid;
    grid.ShowGrid(1);
    EXPECT_EQ(grid.IsShowGrid(), 1);
    // The flag is 1 at this point, so reading 0 afterwards shows that a 2 is stored as 0, neither
    // ignored nor taken as true.
    grid.ShowGrid(2);
    EXPECT_EQ(grid.IsShowGrid(), 0);
    grid.SetGridAllWindow(2);
    EXPECT_EQ(grid.GetGridAllWindow(), 0);
    grid.SetGridAllWindow(1);
    EXPECT_EQ(grid.GetGridAllWindow(), 1);
}

TEST(GridSetting, RecordRoundTripsAtTheCurrentVersion)
{
    GridSetting grid;
    // Each value set below differs from its default, so a field left out of the record cannot pass
    // unnoticed.
    grid.ShowGrid(1);
    grid.SetType(GridDrawTypePoint);
    grid.SetOrigin(1, 2);
    grid.SetStep(5, 6);
    grid.SetAngle(15, -20);
    grid.SetColorRef1(0x112233);
    grid.SetTransparency1(0.5f);
    grid.SetNGridCount(7);
    grid.SetColorRef2(0x445566);
    grid.SetTransparency2(0.75f);
    grid.SetGridAllWindow(0);
    grid.SetMinGridPnt(-1, -2);
    grid.SetMaxGridPnt(30, 40);

    const Bytes bytes = StoreBytes([&](CArchive& ar) { grid.Serialize(ar, kCurrent); });
    EXPECT_EQ(bytes, GridRecord(kCurrent, 1, 7));

    GridSetting read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar, kCurrent); });
    // Storing the loaded object again compares all stored fields at once, without a getter call
    // for each.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar, kCurrent); }), bytes);
}

TEST(GridSetting, OldRecordsComeBackHiddenWithTheirIntervalKept)
{
    GridSetting read;
    read.ShowGrid(1);
    // 25 differs from the default 10 and from the 7 in the record, so finding it afterwards proves
    // that the count was neither reset nor read.
    read.SetNGridCount(25);
    LoadBytes(GridRecord(0x10001, 1, 7), [&](CArchive& ar) { read.Serialize(ar, 0x10001); });
    EXPECT_EQ(read.IsShowGrid(), 0);
    EXPECT_EQ(read.GetNGridCount(), 25);
    // The padding words are skipped: every later field lands where it belongs.
    EXPECT_EQ(read.GetColorRef1(), 0x112233u);
    EXPECT_EQ(read.GetColorRef2(), 0x445566u);
    double x = 0, y = 0;
    read.GetMaxGridPnt(x, y);
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(y, 40.0);

    // Before 0x10046 the padding is still there, but the flag and the interval are read.
    GridSetting padded;
    LoadBytes(GridRecord(0x10045, 1, 7), [&](CArchive& ar) { padded.Serialize(ar, 0x10045); });
    EXPECT_EQ(padded.IsShowGrid(), 1);
    EXPECT_EQ(padded.GetNGridCount(), 7);
    padded.GetMinGridPnt(x, y);
    EXPECT_EQ(y, -2.0);
}

TEST(GridSetting, TruncatedRecordRaisesAndChangesNothing)
{
    const Bytes full = GridRecord(kCurrent, 1, 7);
    // Cutting three bytes off the end lets the reader get through the earlier fields before it
    // fails. The record carries a show flag of 1 and the point type, so the defaults checked below
    // survive only if nothing is assigned until the whole record has been read.
    const Bytes bytes(full.begin(), full.end() - 3);
    GridSetting read;
    EXPECT_ARCHIVE_THROW(LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar, kCurrent); }),
        CArchiveException::endOfFile);
    EXPECT_EQ(read.IsShowGrid(), 0);
    EXPECT_EQ(read.GetType(), GridDrawTypeLine);
}
