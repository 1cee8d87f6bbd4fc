// The plot setting: defaults, checking setters and the record with its version gate.
#include "PlotSetting.h"
#include "SettingTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace setting_test;

namespace {

// The two valid orientation values, made by casting from the stored numbers. The setter accepts 0
// and refuses 2.
const auto PORTRAIT = static_cast<PaperOrientType>(0);
const auto LANDSCAPE = static_cast<PaperOrientType>(1);

// Compares all the settings through the getters, doubles included, with exact equality: values
// that were merely stored, copied or read back must not change at all. It serves both to prove a
// complete copy and to prove that a refused setter changed nothing.
void ExpectSame(const PlotSetting& a, const PlotSetting& b)
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    a.GetOffset(ax, ay);
    b.GetOffset(bx, by);
    EXPECT_EQ(a.GetPaperType(), b.GetPaperType());
    EXPECT_EQ(a.GetOrientType(), b.GetOrientType());
    EXPECT_EQ(ax, bx);
    EXPECT_EQ(ay, by);
    EXPECT_EQ(a.GetScaleMode(), b.GetScaleMode());
    EXPECT_EQ(a.GetScale(), b.GetScale());
    EXPECT_EQ(a.GetRangeMode(), b.GetRangeMode());
    EXPECT_EQ(a.GetConvertColorMode(), b.GetConvertColorMode());
    EXPECT_EQ(a.IsPointMarkerPrintable(), b.IsPointMarkerPrintable());
    EXPECT_EQ(a.IsLineWidthPrintable(), b.IsLineWidthPrintable());
}

// Each value here differs from the default that the next test lists, for example paper type 9
// against -1 and scale 0.5 against 1. A field that a copy or a record left out would keep its
// default and show up in ExpectSame.
PlotSetting MakeDifferentPlot()
{
    PlotSetting s;
    s.SetPaperType(9);
    s.SetOrientType(PORTRAIT);
    s.SetOffset(-12.5, 7.25);
    s.SetScaleMode(PlotScaleGiven);
    s.SetScale(0.5);
    s.SetRangeMode(PlotRangePrintRange);
    s.SetConvertColorMode(PlotColorAsIs);
    s.SetPointMarkerPrintable(0);
    s.SetLineWidthPrintable(0);
    return s;
}

TEST(PlotSetting, Defaults)
{
    PlotSetting s;
    // Start values other than the expected 0, so a getter that wrote nothing would be noticed.
    double x = 1, y = 1;
    s.GetOffset(x, y);
    // The default -1 lies outside what the setter takes: SetPaperType refuses -1 and accepts 0, so
    // once a type is set, this state cannot be restored through the setter.
    EXPECT_EQ(s.GetPaperType(), -1);
    EXPECT_EQ(s.GetOrientType(), LANDSCAPE);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(s.GetScaleMode(), PlotScaleFit);
    EXPECT_EQ(s.GetScale(), 1.0);
    EXPECT_EQ(s.GetRangeMode(), PlotRangePaper);
    EXPECT_EQ(s.GetConvertColorMode(), PlotColorMonochrome);
    EXPECT_EQ(s.IsPointMarkerPrintable(), 1);
    EXPECT_EQ(s.IsLineWidthPrintable(), 1);
}

TEST(PlotSetting, SettersCheckTheirRanges)
{
    // One setter call with the answer it must give: 1 for accepted, 0 for refused. The lambdas
    // capture nothing and so convert to plain function pointers. The scale cases sit on both sides
    // of the lower limit, which itself is allowed. NaN needs a case of its own because it compares
    // false with any number and would pass a check that asks just whether the value is too small.
    struct Case {
        const char* what;
        int (*set)(PlotSetting&);
        int result;
    };
    // clang-format off
    const Case cases[] = {
        {"scale 1e-7", [](PlotSetting& s) { return s.SetScale(1e-7); }, 1},
        {"scale 0.5e-7", [](PlotSetting& s) { return s.SetScale(0.5e-7); }, 0},
        {"scale NaN", [](PlotSetting& s) { return s.SetScale(std::numeric_limits<double>::quiet_NaN()); }, 0},
        {"range mode 3", [](PlotSetting& s) { return s.SetRangeMode(static_cast<PlotRangeMode>(3)); }, 0},
        {"range mode -1", [](PlotSetting& s) { return s.SetRangeMode(static_cast<PlotRangeMode>(-1)); }, 0},
        {"range mode 2", [](PlotSetting& s) { return s.SetRangeMode(PlotRangePrintRange); }, 1},
        {"paper type -1", [](PlotSetting& s) { return s.SetPaperType(-1); }, 0},
        {"paper type 0", [](PlotSetting& s) { return s.SetPaperType(0); }, 1},
        {"orientation 2", [](PlotSetting& s) { return s.SetOrientType(static_cast<PaperOrientType>(2)); }, 0},
        {"orientation 0", [](PlotSetting& s) { return s.SetOrientType(PORTRAIT); }, 1},
        {"scale mode 2", [](PlotSetting& s) { return s.SetScaleMode(static_cast<PlotScaleMode>(2)); }, 0},
        {"colour mode -1", [](PlotSetting& s) { return s.SetConvertColorMode(static_cast<PlotConvertColorMode>(-1)); }, 0},
        {"offset", [](PlotSetting& s) { return s.SetOffset(-1e20, 1e20); }, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new object for each case, so an accepted value cannot leak into the next one. After a
        // refusal the object must still equal a default one.
        PlotSetting s;
        EXPECT_EQ(c.set(s), c.result) << c.what;
        if (c.result == 0)
            ExpectSame(s, PlotSetting());
    }
    PlotSetting s;
    s.SetScale(1e-7);
    EXPECT_EQ(s.GetScale(), 1e-7);
    s.SetPointMarkerPrintable(7);
    // The flag is reduced to 0 or 1: the 7 passed in reads back as 1.
    EXPECT_EQ(s.IsPointMarkerPrintable(), 1);
}

TEST(PlotSetting, RecordRoundTripsAndAssignmentCopiesEveryField)
{
    PlotSetting source = MakeDifferentPlot();
    const std::vector<BYTE> bytes = RecordOf(source);
    // The record has a fixed size of 50 bytes. The three eights are the doubles, two for the
    // offset and one for the scale, and the last two fours are the print flags. A changed sum
    // means that the stored layout has changed.
    EXPECT_EQ(bytes.size(), 2u + 4 + 8 + 8 + 4 + 8 + 4 + 4 + 4 + 4);
    PlotSetting read;
    ReadRecord(bytes, read, CURRENT_VERSION);
    ExpectSame(read, source);
    // Writing the object that was read must give the same bytes again, which also covers stored
    // data that the getters do not show.
    EXPECT_EQ(RecordOf(read), bytes);

    PlotSetting assigned;
    assigned = source;
    ExpectSame(assigned, source);
}

TEST(PlotSetting, PrintFlagsAreReadFromVersion2OnAsZeroOrOne)
{
    PlotSetting source = MakeDifferentPlot();
    std::vector<BYTE> bytes = RecordOf(source);
    // An older record ends before the two flags: they keep what the object held.
    std::vector<BYTE> old(bytes.begin(), bytes.end() - 8);
    PlotSetting read;
    // 0x1FFFF is the last value below 0x20000, where the flags begin to be read. The shortened
    // record has 42 bytes, so a reader that looked for the flags anyway would run past its end.
    // The source had both flags at 0; the 1 found below is what the object held before.
    ReadRecord(old, read, 0x1FFFF);
    EXPECT_EQ(read.IsPointMarkerPrintable(), 1);
    EXPECT_EQ(read.IsLineWidthPrintable(), 1);
    // The field before the flags was read, so the older record was used and not skipped.
    EXPECT_EQ(read.GetRangeMode(), PlotRangePrintRange);

    const int five = 5;
    // Overwrites the two flags, which fill the last eight bytes: offsets 42 and 46 of 50. The
    // stored 5 must come back as 1, so reading reduces the value just as the setter does.
    std::memcpy(&bytes[bytes.size() - 8], &five, 4);
    std::memcpy(&bytes[bytes.size() - 4], &five, 4);
    ReadRecord(bytes, read, CURRENT_VERSION);
    EXPECT_EQ(read.IsPointMarkerPrintable(), 1);
    EXPECT_EQ(read.IsLineWidthPrintable(), 1);

    // With 49 bytes the last flag is one byte short. A current record that is cut off must raise
    // the end-of-file error and not pass as an older one.
    bytes.pop_back();
    EXPECT_ARCHIVE_THROW(ReadRecord(bytes, read, CURRENT_VERSION), CArchiveException::endOfFile);
}

TEST(PlotSetting, RunTimeClassIsNotCreatable)
{
    PlotSetting s;
    EXPECT_TRUE(s.IsKindOf(RUNTIME_CLASS(PlotSetting)));
    // The class has run-time type information but no creation by class, so CreateObject yields
    // null.
    EXPECT_EQ(RUNTIME_CLASS(PlotSetting)->CreateObject(), nullptr);
}

} // namespace
