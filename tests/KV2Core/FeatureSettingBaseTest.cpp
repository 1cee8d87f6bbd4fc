/*
 * Checks what FeatureSettingBase gives to every setting derived from it: static range checks, a
 * scale flag with its merge and overlay rules, copying by run-time class, and the marks that stand
 * for an undefined value. In the flag tests, merging two unlike settings makes the flag undefined,
 * and overlaying an undefined flag changes nothing.
 */
#include "FeatureSettingBase.h"
#include "GeneralFeatureSetting.h"
#include "TextSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Opens the protected range checks to the tests.
struct RangeChecks : FeatureSettingBase {
    using FeatureSettingBase::IsValidColorRefValue;
    using FeatureSettingBase::IsValidDoubleValue;
    using FeatureSettingBase::IsValidLongValue;
    using FeatureSettingBase::IsValidShortValue;
};

TEST(FeatureSettingBase, ColorRefValueMustBePlainRgb)
{
    // The top byte must be zero: 0x00FFFFFF is the largest value that passes and 0x01000000, the
    // next one, is refused.
    EXPECT_EQ(RangeChecks::IsValidColorRefValue(0x00FFFFFF), 1);
    EXPECT_EQ(RangeChecks::IsValidColorRefValue(0x00000000), 1);
    EXPECT_EQ(RangeChecks::IsValidColorRefValue(0x01000000), 0);
    EXPECT_EQ(RangeChecks::IsValidColorRefValue(0xFFFFFFFF), 0);
}

TEST(FeatureSettingBase, DoubleRangeBoundsFollowTheirFlags)
{
    // The two flags matter only for a value equal to a bound: 0 in 0..1e15 fails with includeLower
    // 0 and passes with 1, while -1e-300 lies below the range under either flag.
    struct Case {
        double value, lower, upper;
        int includeLower, includeUpper, expected;
    };
    // NaN is neither below nor above a bound, so a check that only refuses values outside would
    // let it through. These rows demand a refusal for every pair of flags, even between the
    // infinities.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 0, 1e15, 0, 0, 0},
        {0, 0, 1e15, 1, 0, 1},
        {1e15, 0, 1e15, 1, 0, 0},
        {1e15, 0, 1e15, 1, 1, 1},
        {-1e-300, 0, 1e15, 1, 1, 0},
        {0.5, 0, 1e15, 0, 0, 1},
        {INFINITY, 0, 1e15, 1, 1, 0},
        {nan, 0, 1e15, 0, 0, 0},
        {nan, 0, 1e15, 1, 0, 0},
        {nan, 0, 1e15, 0, 1, 0},
        {nan, 0, 1e15, 1, 1, 0},
        {nan, -INFINITY, INFINITY, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RangeChecks::IsValidDoubleValue(c.value, c.lower, c.upper, c.includeLower, c.includeUpper),
            c.expected)
            << c.value << " in " << c.lower << ".." << c.upper << " flags " << c.includeLower << c.includeUpper;
}

TEST(FeatureSettingBase, ShortAndLongRangesAreSigned)
{
    EXPECT_EQ(RangeChecks::IsValidShortValue(-1, -1, 15, 1, 1), 1);
    // As a short 0xFFFF is -1, so it falls below the lower bound 0.
    EXPECT_EQ(RangeChecks::IsValidShortValue(static_cast<short>(0xFFFF), 0, 15, 1, 1), 0);
    EXPECT_EQ(RangeChecks::IsValidShortValue(0x7FFF, 0, 32766, 1, 1), 0);
    // The value equals an upper bound that is not included; 255 would be the last to pass.
    EXPECT_EQ(RangeChecks::IsValidShortValue(256, 0, 256, 1, 0), 0);
    EXPECT_EQ(RangeChecks::IsValidLongValue(-1, 0, 11, 1, 1), 0);
    EXPECT_EQ(RangeChecks::IsValidLongValue(11, 0, 11, 1, 1), 1);
}

TEST(FeatureSettingBase, ForEqualXYScaleFlagMergesToUndefined)
{
    FeatureSettingBase a;
    FeatureSettingBase b;
    EXPECT_EQ(a.IsForEqualXYScaleSetting(), 1);
    b.SetForEqualXYScaleSettingFlg(0);
    EXPECT_EQ(b.IsForEqualXYScaleSetting(), 0);
    EXPECT_EQ(a.IsEqual(&b), 0);

    // The flags 1 and 0 disagree, so the result is undefined. The getter reports that as 0 too,
    // which is why the checks below use IsEqual to tell undefined from a real 0.
    a.SettingAndSetting(&b);
    EXPECT_EQ(a.IsForEqualXYScaleSetting(), 0);
    // Undefined (2) stays undefined whatever comes next, and is not overlaid.
    FeatureSettingBase one;
    a.SettingAndSetting(&one);
    FeatureSettingBase zero;
    zero.SetForEqualXYScaleSettingFlg(0);
    // Overlaying the undefined flag of a must leave the 0 in b, whereas the defined 1 of the next
    // overlay replaces it.
    b.SetOnlyDefValue(&a);
    EXPECT_EQ(b.IsEqual(&zero), 1);
    b.SetOnlyDefValue(&one);
    EXPECT_EQ(b.IsForEqualXYScaleSetting(), 1);

    FeatureSettingBase two;
    two.SetForEqualXYScaleSettingFlg(2);
    EXPECT_EQ(a.IsEqual(&two), 1);
    two.SetForEqualXYScaleSettingFlg(0x101); // the low byte is stored
    EXPECT_EQ(two.IsForEqualXYScaleSetting(), 1);
}

TEST(FeatureSettingBase, CopyObjectKeepsTheRunTimeClass)
{
    FeatureSettingBase base;
    base.SetForEqualXYScaleSettingFlg(0);
    // The caller owns the copy and has to delete it.
    std::unique_ptr<FeatureSettingBase> copy(base.CopyObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(FeatureSettingBase));
    EXPECT_EQ(copy->IsEqual(&base), 1);

    TextSetting text;
    text.SetTextHeight(7.5);
    const FeatureSettingBase& asBase = text;
    // Although called through a base reference, the copy must be a full TextSetting, since the
    // cast below reads a field of the derived class.
    std::unique_ptr<FeatureSettingBase> textCopy(asBase.CopyObject());
    ASSERT_NE(textCopy, nullptr);
    EXPECT_TRUE(textCopy->IsKindOf(RUNTIME_CLASS(TextSetting)));
    EXPECT_EQ(static_cast<TextSetting*>(textCopy.get())->GetTextHeight(), 7.5);
}

TEST(FeatureSettingBase, UndefinedValuesAreRecognisedByBitPattern)
{
    // The mark is the largest finite double, matched exactly: infinity and the next smaller double
    // both count as ordinary values.
    EXPECT_TRUE(FeatureSettingBase::IsUndefDouble(1.7976931348623157e308));
    EXPECT_FALSE(FeatureSettingBase::IsUndefDouble(INFINITY));
    EXPECT_FALSE(FeatureSettingBase::IsUndefDouble(std::nextafter(1.7976931348623157e308, 0.0)));
    EXPECT_TRUE(FeatureSettingBase::IsUndefFloat(3.4028234663852886e38f));
    EXPECT_FALSE(FeatureSettingBase::IsUndefFloat(INFINITY));
    // The undefined text is two characters, a backslash and a small n, and not a line feed.
    EXPECT_TRUE(FeatureSettingBase::IsUndefText(CString("\\n")));
    EXPECT_FALSE(FeatureSettingBase::IsUndefText(CString("\n")));
    EXPECT_FALSE(FeatureSettingBase::IsUndefText(CString("\\N")));
}

} // namespace
