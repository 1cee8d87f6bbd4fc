/*
 * Checks the three hatch formats on their own: which values their setters take, what bytes they
 * store and what they make of bytes that hold refused values. The setters answer 1 when they store
 * a value and 0 when they leave the field alone, so the tests check both the answer and the field.
 * Expected records are written by hand in field order, which ties the stored layout down
 * independently of Serialize. The version number matters to the pattern format, whose type is
 * present from 0x10001 on.
 */
#include "FeatureArchiveTestUtil.h"
#include "HatchPatternType.h"
#include "PatternHatchFormat.h"
#include "SolidHatchFormat.h"
#include "UserDefinedHatchFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace featuretest;

namespace {

const float kNaNf = std::numeric_limits<float>::quiet_NaN();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Copying the bits instead of converting the value lets a NaN be put into a record like any other
// float.
RecordBytes& F32(RecordBytes& r, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return r.U32(bits);
}

// The default version selects the layout in which a pattern format begins with its type.
Bytes Store(HatchFormatBase& format, DWORD version = 0x20000)
{
    return StoreBytes([&](CArchive& ar) { format.Serialize(ar, version); });
}

} // namespace

TEST(HatchFormatTest, PatternNames)
{
    EXPECT_EQ(HATCH_PATTERN_TYPE_COUNT, 53);
    EXPECT_STREQ(HATCH_PATTERN_TYPE_NAMES[HatchPatternHorizontal], "Horizontal");
    // Names are sampled at the start, in the middle and at the end, because one missing or doubled
    // entry would shift those after it. The count of 53 matches a last index of 52.
    EXPECT_STREQ(HATCH_PATTERN_TYPE_NAMES[6], "05Percent");
    EXPECT_STREQ(HATCH_PATTERN_TYPE_NAMES[30], "DashedDownwardDiagonal");
    EXPECT_STREQ(HATCH_PATTERN_TYPE_NAMES[52], "SolidDiamond");
    EXPECT_EQ(HatchPatternSolidDiamond, 52);
}

TEST(HatchFormatTest, Transparency)
{
    // Both ends of the range 0 to 1 are allowed. NaN needs its own row since it compares false
    // with everything, so a check for below 0 or above 1 alone would let it in.
    struct Case {
        float value;
        int stored;
    } cases[] = {{0.0f, 1}, {1.0f, 1}, {0.5f, 1}, {1.01f, 0}, {-0.01f, 0}, {kNaNf, 0},
        {std::numeric_limits<float>::infinity(), 0}};
    for (const Case& c : cases) {
        SolidHatchFormat solid;
        PatternHatchFormat pattern;
        // Starting at 0.25 tells a refused value, which leaves 0.25, from one that resets the
        // field to its default of 0.
        solid.SetTransparency(0.25f);
        pattern.SetTransparency(0.25f);
        EXPECT_EQ(solid.SetTransparency(c.value), c.stored) << c.value;
        EXPECT_EQ(pattern.SetTransparency(c.value), c.stored) << c.value;
        EXPECT_EQ(solid.GetTransparency(), c.stored ? c.value : 0.25f);
        EXPECT_EQ(pattern.GetTransparency(), c.stored ? c.value : 0.25f);
    }
}

TEST(HatchFormatTest, PatternSetters)
{
    PatternHatchFormat format;
    EXPECT_EQ(format.GetPatternType(), HatchPatternHorizontal);
    EXPECT_EQ(format.GetPatternColorNo(), 1);
    // 53 and -1 are the nearest values outside the valid range 0 to 52.
    EXPECT_EQ(format.SetPatternType(static_cast<HatchPatternType>(53)), 0);
    EXPECT_EQ(format.SetPatternType(static_cast<HatchPatternType>(-1)), 0);
    EXPECT_EQ(format.SetPatternType(HatchPatternSolidDiamond), 1);
    EXPECT_EQ(format.SetPatternColorNo(257), 0);
    EXPECT_EQ(format.SetPatternColorNo(-1), 1);
    EXPECT_EQ(format.SetPatternColor(RGB(1, 2, 3)), 1);
    // Read back after the refusals to show that each field holds the last value accepted.
    EXPECT_EQ(format.GetPatternType(), HatchPatternSolidDiamond);
    EXPECT_EQ(format.GetPatternColorNo(), -1);

    PatternHatchFormat copy;
    copy.Copy(&format);
    EXPECT_EQ(Store(copy), Store(format));
}

TEST(HatchFormatTest, UserDefinedSetters)
{
    UserDefinedHatchFormat format;
    EXPECT_EQ(format.GetPatternID(), -1);
    EXPECT_EQ(format.GetPatternScale(), 1.0);
    // The rows run in order on one format, so a refused row expects the value left by the row
    // before. Angles are brought into one turn: -90 becomes 270 and 720 becomes 0, while NaN and
    // infinity leave 45.
    struct AngleCase {
        double angle, stored;
        int result;
    } angles[] = {{-90, 270, 1}, {720, 0, 1}, {45, 45, 1}, {kNaN, 45, 0}, {kInf, 45, 0}};
    for (const AngleCase& c : angles) {
        EXPECT_EQ(format.SetPatternAngle(c.angle), c.result) << c.angle;
        EXPECT_DOUBLE_EQ(format.GetPatternAngle(), c.stored) << c.angle;
    }
    // The limits apply to the size of the scale and not its sign: -2 is taken, 0.9e-7 is too
    // small, 1e-7 is just enough and -1e15 is too large. These rows also build on one another.
    struct ScaleCase {
        double scale, stored;
        int result;
    } scales[] = {{-2, -2, 1}, {0, -2, 0}, {0.9e-7, -2, 0}, {1e-7, 1e-7, 1}, {-1e15, 1e-7, 0},
        {kNaN, 1e-7, 0}, {9e14, 9e14, 1}};
    for (const ScaleCase& c : scales) {
        EXPECT_EQ(format.SetPatternScale(c.scale), c.result) << c.scale;
        EXPECT_EQ(format.GetPatternScale(), c.stored) << c.scale;
    }
    EXPECT_EQ(format.SetPatternID(12345), 1);
    UserDefinedHatchFormat copy;
    copy.Copy(&format);
    EXPECT_EQ(Store(copy), Store(format));
}

TEST(HatchFormatTest, Records)
{
    SolidHatchFormat solid;
    solid.SetTransparency(0.5f);
    RecordBytes solidRecord;
    F32(solidRecord, 0.5f);
    EXPECT_EQ(Store(solid), solidRecord.Get());

    PatternHatchFormat pattern;
    pattern.SetPatternType(static_cast<HatchPatternType>(7));
    pattern.SetPatternColorNo(12);
    pattern.SetPatternColor(0x00ABCDEF);
    pattern.SetTransparency(0.75f);
    RecordBytes patternRecord;
    // The order is type, colour number in 16 bits, colour and transparency.
    patternRecord.I32(7).I16(12).U32(0x00ABCDEF);
    F32(patternRecord, 0.75f);
    EXPECT_EQ(Store(pattern), patternRecord.Get());

    UserDefinedHatchFormat user;
    user.SetPatternID(3);
    user.SetPatternAngle(30);
    user.SetPatternScale(-2.5);
    RecordBytes userRecord;
    userRecord.I32(3).F64(30).F64(-2.5);
    EXPECT_EQ(Store(user), userRecord.Get());

    // Each record read back writes the same bytes.
    HatchFormatBase* formats[] = {&solid, &pattern, &user};
    // The targets hold defaults, so a field that Serialize failed to read would show as a
    // difference when they are stored again.
    SolidHatchFormat solidIn;
    PatternHatchFormat patternIn;
    UserDefinedHatchFormat userIn;
    HatchFormatBase* loaded[] = {&solidIn, &patternIn, &userIn};
    for (int i = 0; i < 3; ++i) {
        const Bytes bytes = Store(*formats[i]);
        LoadBytes(bytes, [&](CArchive& ar) { loaded[i]->Serialize(ar, 0x20000); });
        EXPECT_EQ(Store(*loaded[i]), bytes) << i;
    }
}

TEST(HatchFormatTest, OldPatternRecordHasNoType)
{
    RecordBytes record;
    // At 0x10000 the record starts with the colour number. A reader expecting a type would take
    // its bytes from the colour fields and run out of data.
    record.I16(-1).U32(0x0000FF00);
    F32(record, 0.25f);
    PatternHatchFormat format;
    LoadBytes(record.Get(), [&](CArchive& ar) { format.Serialize(ar, 0x10000); });
    EXPECT_EQ(format.GetPatternType(), HatchPatternHorizontal);
    EXPECT_EQ(format.GetPatternColorNo(), -1);
    EXPECT_EQ(format.GetPatternColor(), 0x0000FF00u);
    EXPECT_EQ(format.GetTransparency(), 0.25f);

    RecordBytes current;
    // 0x10001 is the first version with the type in front, so the same fields now follow a 9.
    current.I32(9).I16(-1).U32(0x0000FF00);
    F32(current, 0.25f);
    LoadBytes(current.Get(), [&](CArchive& ar) { format.Serialize(ar, 0x10001); });
    EXPECT_EQ(format.GetPatternType(), 9);
}

// Values read that the setters refuse keep the defaults, so a type read never indexes the
// names out of range.
TEST(HatchFormatTest, RefusedValuesReadKeepDefaults)
{
    RecordBytes pattern;
    // Type 99 and colour number 300 are refused, but the colour 5 between them and the NaN is
    // still taken: a refused field does not stop the rest from being read.
    pattern.I32(99).I16(300).U32(5);
    F32(pattern, kNaNf);
    PatternHatchFormat p;
    LoadBytes(pattern.Get(), [&](CArchive& ar) { p.Serialize(ar, 0x20000); });
    EXPECT_EQ(p.GetPatternType(), HatchPatternHorizontal);
    EXPECT_EQ(p.GetPatternColorNo(), 1);
    EXPECT_EQ(p.GetPatternColor(), 5u);
    EXPECT_EQ(p.GetTransparency(), 0.0f);

    RecordBytes solid;
    F32(solid, 1.5f);
    SolidHatchFormat s;
    LoadBytes(solid.Get(), [&](CArchive& ar) { s.Serialize(ar, 0x20000); });
    EXPECT_EQ(s.GetTransparency(), 0.0f);

    RecordBytes user;
    // The NaN angle and the zero scale are dropped, while the id before them is kept.
    user.I32(4).F64(kNaN).F64(0);
    UserDefinedHatchFormat u;
    LoadBytes(user.Get(), [&](CArchive& ar) { u.Serialize(ar, 0x20000); });
    EXPECT_EQ(u.GetPatternID(), 4);
    EXPECT_EQ(u.GetPatternAngle(), 0.0);
    EXPECT_EQ(u.GetPatternScale(), 1.0);
}
