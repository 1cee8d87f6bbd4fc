// The dimension setting: defaults, setters, the precisions' own undefined values, validity,
// merges and the record with its version gates.
#include "DimensionSetting.h"
#include "SettingTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

using namespace setting_test;

namespace {

// Marks a floating-point field as undefined. The tests also hand it to setters, where it is stored
// and then leaves the setting invalid if the field is in use.
constexpr double U = DBL_MAX;
// Marks number fields such as the colour number as undefined, and of the four precisions only the
// tolerance angle precision. The other three use -1.
constexpr short US = 0x7FFF;
// NaN compares false with everything, so a range check that only looks for values outside the
// limits would let it through. The cases that use it expect a refusal.
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(DimensionSetting, Defaults)
{
    DimensionSetting s;
    EXPECT_EQ(s.GetArrowType1(), ArrowOpen);
    EXPECT_EQ(s.GetArrowType2(), ArrowOpen);
    EXPECT_EQ(s.GetArrowSize1(), 2.5);
    EXPECT_EQ(s.GetOutsideLength1(), 12.5);
    EXPECT_EQ(s.GetOutsideLength2(), 12.5);
    EXPECT_EQ(s.GetProjectionExtension1(), 2.5);
    EXPECT_EQ(s.GetProjectionExtension2(), 2.5);
    EXPECT_EQ(s.GetProjectionOffsetOrLineLength1(), 0.5);
    EXPECT_EQ(s.GetPrecision(), 2);
    EXPECT_EQ(s.GetToleranceAnglePrecision(), 2);
    EXPECT_EQ(s.GetLineTypeNo(), 1);
    EXPECT_EQ(s.GetProjectionLTypeNo(), 1);
    EXPECT_EQ(s.GetLineWidth(), 0.13);
    EXPECT_EQ(s.GetToleranceVerticalTrueUpType(), TextTrueUpBottom);
    EXPECT_EQ(s.GetOverTextArrowSizeMode(), OverTextArrowOutside);
    EXPECT_EQ(s.GetAutoHorizonPos(), 1);
    EXPECT_TRUE(s.GetPreAddText().IsEmpty());
    // The font is handed out through the parameter, so later changes to this copy have no effect
    // until it is set again.
    TextSetting font;
    s.GetDimTextFont(font);
    EXPECT_EQ(font.GetTextHeight(), 5.0);
    EXPECT_TRUE(font == TextSetting());
    EXPECT_EQ(DimensionSetting::IsValidSetting(&s), 1);
}

TEST(DimensionSetting, SettersStoreOrRefuseAndValidityFollows)
{
    // One call on a fresh setting and what must follow from it. Stored and valid are separate
    // answers: a setter may store a value that IsValidSetting then rejects, as with a precision of
    // -1, while a precision of 7 is refused at once and leaves the setting valid.
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything. They reach U, US and
        // NaN because these stand at namespace scope. Setters that report no result are wrapped to
        // return 1.
        int (*set)(DimensionSetting&);
        // 1 if the value was stored, 0 if it was refused.
        int result;
        // The answer of IsValidSetting after the call. It can depend on a second field: a
        // projection width of 0 passes with the default width number, but not when that number is
        // -1 and the width itself counts.
        int validAfter;
    };
    // clang-format off
    const Case cases[] = {
        {"precision 7", [](DimensionSetting& s) { return s.SetPrecision(7); }, 0, 1},
        {"precision -1", [](DimensionSetting& s) { return s.SetPrecision(-1); }, 1, 0},
        {"precision 0x7FFF", [](DimensionSetting& s) { return s.SetPrecision(US); }, 0, 1},
        {"precision 6", [](DimensionSetting& s) { return s.SetPrecision(6); }, 1, 1},
        {"angle precision -2", [](DimensionSetting& s) { return s.SetAnglePrecision(-2); }, 0, 1},
        {"tolerance precision -1", [](DimensionSetting& s) { return s.SetTolerancePrecision(-1); }, 1, 0},
        {"tolerance angle precision 0x7FFF", [](DimensionSetting& s) { return s.SetToleranceAnglePrecision(US); }, 0, 1},
        {"tolerance angle precision -1", [](DimensionSetting& s) { return s.SetToleranceAnglePrecision(-1); }, 1, 0},
        {"tolerance angle precision 0", [](DimensionSetting& s) { return s.SetToleranceAnglePrecision(0); }, 1, 1},
        {"round 1e15", [](DimensionSetting& s) { return s.SetRound(1e15); }, 1, 0},
        {"round -0.1", [](DimensionSetting& s) { return s.SetRound(-0.1); }, 0, 1},
        {"projection width 0", [](DimensionSetting& s) { return s.SetProjectionWidth(0); }, 1, 1},
        {"projection width 0 with own width", [](DimensionSetting& s) { s.SetProjectionWidthNo(-1); return s.SetProjectionWidth(0); }, 1, 0},
        {"projection width 1e15", [](DimensionSetting& s) { return s.SetProjectionWidth(1e15); }, 1, 1},
        {"line width 0", [](DimensionSetting& s) { return s.SetLineWidth(0); }, 0, 1},
        {"line width U", [](DimensionSetting& s) { return s.SetLineWidth(U); }, 1, 1},
        {"line width U with own width", [](DimensionSetting& s) { s.SetWidthNo(-1); return s.SetLineWidth(U); }, 1, 0},
        {"width no 16", [](DimensionSetting& s) { return s.SetWidthNo(16); }, 0, 1},
        {"distance -3", [](DimensionSetting& s) { return s.SetDistance(-3); }, 1, 1},
        {"distance 1e15", [](DimensionSetting& s) { return s.SetDistance(1e15); }, 0, 1},
        {"distance -1e15", [](DimensionSetting& s) { return s.SetDistance(-1e15); }, 0, 1},
        {"distance NaN", [](DimensionSetting& s) { return s.SetDistance(NaN); }, 0, 1},
        {"distance U", [](DimensionSetting& s) { return s.SetDistance(U); }, 1, 0},
        {"arrow size 2.5e15", [](DimensionSetting& s) { return s.SetArrowSize2(2.5e15); }, 0, 1},
        {"outside length 0", [](DimensionSetting& s) { return s.SetOutsideLength1(0); }, 1, 1},
        {"value angle 360", [](DimensionSetting& s) { return s.SetDimValuePosAngle(360); }, 0, 1},
        {"tolerance 1e15", [](DimensionSetting& s) { return s.SetTolerance1(1e15); }, 0, 1},
        {"tolerance ratio 0.2", [](DimensionSetting& s) { return s.SetToleranceTextSizeRatio(0.2); }, 0, 1},
        {"after ratio 1", [](DimensionSetting& s) { return s.SetAfterAddTextSizeRatio(1); }, 1, 1},
        {"middle ratio NaN", [](DimensionSetting& s) { return s.SetMiddleAddTextSizeRatio(NaN); }, 0, 1},
        {"colour no 257", [](DimensionSetting& s) { return s.SetColorNo(257); }, 0, 1},
        {"projection colour no -1", [](DimensionSetting& s) { return s.SetProjectionColorNo(-1); }, 1, 0},
        {"projection line type -1", [](DimensionSetting& s) { return s.SetProjectionLTypeNo(-1); }, 0, 1},
        {"pre text 257 bytes", [](DimensionSetting& s) { return s.SetPreAddText(CString('x', 257)); }, 0, 1},
        {"after text 256 bytes", [](DimensionSetting& s) { return s.SetAfterAddText2(CString('x', 256)); }, 1, 1},
        {"pre text U", [](DimensionSetting& s) { return s.SetPreAddText("\\n"); }, 1, 0},
        {"middle text U", [](DimensionSetting& s) { return s.SetMiddleAddText1("\\n"); }, 1, 0},
        {"arrow type 12", [](DimensionSetting& s) { s.SetArrowType1(static_cast<ArrowType>(12)); return 1; }, 1, 0},
        {"horizontal position 8", [](DimensionSetting& s) { s.SetHorizonPos(static_cast<DimValuePosHorizonPos>(8)); return 1; }, 1, 0},
        {"flag 2", [](DimensionSetting& s) { s.SetAutoOutsideLength(2); return 1; }, 1, 0},
        {"tolerance kind 7", [](DimensionSetting& s) { s.SetToleranceType(static_cast<DimToleranceType>(7)); return 1; }, 1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        DimensionSetting s;
        EXPECT_EQ(c.set(s), c.result) << c.what;
        // A refused value must leave no trace, so the setting has to equal a new one. For stored
        // values there is nothing general to compare with.
        if (c.result == 0) {
            EXPECT_TRUE(s == DimensionSetting()) << c.what;
        }
        EXPECT_EQ(DimensionSetting::IsValidSetting(&s), c.validAfter) << c.what;
    }
    // The table sees only results and validity. These calls check that the accepted negative
    // values are held unchanged, without being clamped or replaced.
    DimensionSetting s;
    s.SetPrecision(-1);
    EXPECT_EQ(s.GetPrecision(), -1);
    s.SetToleranceAnglePrecision(-1);
    EXPECT_EQ(s.GetToleranceAnglePrecision(), -1);
    s.SetDistance(-3);
    EXPECT_EQ(s.GetDistance(), -3);
}

TEST(DimensionSetting, ValueAngleKindMustSuitTheVerticalPosition)
{
    struct Case {
        DimValueVerticalPos vertical;
        DimValuePosAngleType angle;
        int valid;
    };
    // The horizontal and the given angle are valid only with the centre position. Parallel is
    // tried with the value below the line, where the other two fail.
    const Case cases[] = {
        {DimValueAbove, DimAngleHorizontal, 0},
        {DimValueCenter, DimAngleHorizontal, 1},
        {DimValueBelow, DimAngleHorizontal, 0},
        {DimValueAbove, DimAngleGiven, 0},
        {DimValueCenter, DimAngleGiven, 1},
        {DimValueBelow, DimAngleParallel, 1},
    };
    for (const Case& c : cases) {
        DimensionSetting s;
        // Neither setter looks at the other field, so the order of the two calls does not matter
        // and a bad pair is found only by the validity check.
        s.SetVerticalPos(c.vertical);
        s.SetPosAngle(c.angle);
        EXPECT_EQ(DimensionSetting::IsValidSetting(&s), c.valid) << c.vertical << " " << c.angle;
    }
}

TEST(DimensionSetting, InvalidFontMakesTheSettingInvalid)
{
    DimensionSetting s;
    TextSetting font;
    font.SetFontName("");
    // The setter takes the font although it is not valid. As with the precisions, the fault is
    // reported by IsValidSetting and not by the result of the setter.
    EXPECT_EQ(s.SetDimTextFont(font), 1);
    EXPECT_EQ(DimensionSetting::IsValidSetting(&s), 0);
    // Replacing the font makes the same setting valid again, so validity follows from the current
    // content and is not remembered.
    font.SetFontName("Arial");
    font.SetOrientType(TextOrientVertical); // any orientation is taken
    EXPECT_EQ(s.SetDimTextFont(font), 1);
    EXPECT_EQ(DimensionSetting::IsValidSetting(&s), 1);
}

TEST(DimensionSetting, PrecisionsHaveTheirOwnUndefinedValues)
{
    DimensionSetting undefined;
    // Set before the call, to a value other than the one a new setting has, so that the check can
    // tell a kept flag from one that was reset.
    undefined.SetForEqualXYScaleSettingFlg(0);
    undefined.SetAllUndefValue();
    EXPECT_EQ(undefined.IsForEqualXYScaleSetting(), 0); // the flag is kept
    EXPECT_EQ(undefined.GetPrecision(), -1);
    EXPECT_EQ(undefined.GetAnglePrecision(), -1);
    EXPECT_EQ(undefined.GetTolerancePrecision(), -1);
    // The odd one out: here the undefined value is 0x7FFF, because -1 counts as a value in this
    // field.
    EXPECT_EQ(undefined.GetToleranceAnglePrecision(), US);
    EXPECT_EQ(undefined.GetColorNo(), US);
    EXPECT_EQ(undefined.GetArrowType1(), static_cast<ArrowType>(-1));
    EXPECT_EQ(undefined.GetRound(), U);
    // The undefined text is the two characters backslash and n, not a line break.
    EXPECT_EQ(undefined.GetPreAddText(), CString("\\n"));
    // Flags use 0 and 1, so 2 is free to mean undefined.
    EXPECT_EQ(undefined.GetProjectionShow1(), 2);
    TextSetting font;
    undefined.GetDimTextFont(font);
    EXPECT_EQ(font.GetTextHeight(), U);

    // An overlay of the undefined setting changes nothing.
    DimensionSetting different;
    MakeDifferent(different);
    // The operator |= takes over only the defined fields of its right side. With nothing defined
    // there, the target must stay as it was.
    DimensionSetting target = different;
    target |= undefined;
    EXPECT_TRUE(target == different);

    // -1 in the tolerance angle precision is a value like any other.
    DimensionSetting minusOne;
    minusOne.SetAllUndefValue();
    // Now a single field is defined. IsValidSetting would reject -1 in it, but the overlay asks
    // only whether a field is undefined, so the value is carried over and the ordinary precision
    // stays.
    ASSERT_EQ(minusOne.SetToleranceAnglePrecision(-1), 1);
    target |= minusOne;
    EXPECT_EQ(target.GetToleranceAnglePrecision(), -1);
    EXPECT_EQ(target.GetPrecision(), different.GetPrecision());

    // The merge writes each precision's own undefined value.
    DimensionSetting merged;
    // The operator &= keeps fields that agree and makes the rest undefined. The left side holds
    // defaults, which MakeDifferent has changed throughout on the right.
    merged &= different;
    EXPECT_EQ(merged.GetPrecision(), -1);
    EXPECT_EQ(merged.GetAnglePrecision(), -1);
    EXPECT_EQ(merged.GetTolerancePrecision(), -1);
    EXPECT_EQ(merged.GetToleranceAnglePrecision(), US);
    // The comparison includes this flag, and the undefined setting above has it at 0, so it is
    // brought into line first.
    merged.SetForEqualXYScaleSettingFlg(0);
    EXPECT_TRUE(merged == undefined); // every field differed
}

TEST(DimensionSetting, MergeOfFontHeightsLeavesTheOtherFieldsDefined)
{
    DimensionSetting a;
    MakeDifferent(a);
    // The two settings differ in the font height and in nothing else.
    DimensionSetting b = a;
    TextSetting font;
    b.GetDimTextFont(font);
    font.SetTextHeight(7);
    b.SetDimTextFont(font);

    DimensionSetting merged = a;
    merged &= b;
    DimensionSetting expected = a;
    // Fetches the font of the first setting again, since the variable still holds the height 7
    // given to the second one.
    a.GetDimTextFont(font);
    // The merge works on the single fields of the font: just the height becomes undefined, and the
    // font name and the rest stay defined.
    font.SetTextHeight(U);
    expected.SetDimTextFont(font);
    EXPECT_TRUE(merged == expected);
    // One undefined field inside the font is enough to make the whole setting invalid.
    EXPECT_EQ(DimensionSetting::IsValidSetting(&merged), 0);
}

// The record as a file of the given version holds it, written field by field from the getters.
std::vector<BYTE> RecordOfVersion(const DimensionSetting& s, DWORD version)
{
    // The casts settle how wide a field is in the record: enumerations go out as int and flags as
    // one byte. Fields without a cast have the width of the getter's return type, so changing such
    // a type changes the expected bytes too.
    return WriteBytes([&](CArchive& ar) {
        TextSetting font;
        s.GetDimTextFont(font);
        ar << int(s.GetArrowType1()) << int(s.GetArrowType2()) << s.GetArrowSize1() << s.GetArrowSize2()
           << int(s.GetArrowPosition()) << s.GetOutsideLength1() << s.GetOutsideLength2();
        // The only field whose presence depends on the version. The line types are written at
        // every version, and reading decides whether they count.
        if (version >= 0x10046)
            ar << int(s.GetProjectionLineMode());
        ar << s.GetProjectionOffsetOrLineLength1() << s.GetProjectionOffsetOrLineLength2()
           << s.GetProjectionExtension1() << s.GetProjectionExtension2() << BYTE(s.GetProjectionShow1())
           << BYTE(s.GetProjectionShow2());
        // The font writes its own record, so this checks where it stands and that it is complete,
        // not its inner layout.
        font.Serialize(ar, version);
        ar << s.GetPrecision() << s.GetRound() << int(s.GetAngleUnit()) << s.GetAnglePrecision()
           << int(s.GetAngleDMSPrecision()) << BYTE(s.GetZeroVisible()) << int(s.GetSeparateTextType())
           << BYTE(s.GetAddRPhi()) << int(s.GetVerticalPos()) << int(s.GetHorizonPos()) << s.GetDistance()
           << int(s.GetPosAngle()) << s.GetDimValuePosAngle() << BYTE(s.GetToFullWidth())
           << int(s.GetToleranceType()) << s.GetTolerance1() << s.GetTolerance2() << BYTE(s.GetVisibleDimValue())
           << s.GetTolerancePrecision() << int(s.GetToleranceAngleUnit()) << s.GetToleranceAnglePrecision()
           << int(s.GetToleranceAngleDMSPrecision()) << BYTE(s.GetToleranceZeroVisible())
           << s.GetToleranceTextSizeRatio() << int(s.GetToleranceVerticalTrueUpType())
           << int(s.GetToleranceHorizonTrueUpType()) << BYTE(s.GetToleranceAddParenthesis()) << s.GetPreAddText()
           << int(s.GetMiddleAddTextType()) << s.GetMiddleAddText1() << s.GetMiddleAddText2()
           << s.GetMiddleAddTextSizeRatio() << int(s.GetMiddleAddTextVerticalTrueUpType())
           << int(s.GetMiddleAddTextHorizonTrueUpType()) << int(s.GetAfterAddTextType()) << s.GetAfterAddText1()
           << s.GetAfterAddText2() << s.GetAfterAddTextSizeRatio() << int(s.GetAfterAddTextVerticalTrueUpType())
           << int(s.GetAfterAddTextHorizonTrueUpType()) << s.GetColorNo() << s.GetColor() << s.GetLineTypeNo()
           << s.GetWidthNo() << s.GetLineWidth() << BYTE(s.GetProjectionColorDifferentDim())
           << s.GetProjectionColorNo() << s.GetProjectionColorRef() << BYTE(s.GetProjectionLTypeDifferentDim())
           << s.GetProjectionLTypeNo() << BYTE(s.GetProjectionWidthDifferentDim()) << s.GetProjectionWidthNo()
           << s.GetProjectionWidth() << BYTE(s.GetDimTextColorDifferentDim()) << BYTE(s.GetAutoArrowPosition())
           << BYTE(s.GetAutoOutsideLength()) << BYTE(s.GetAutoHorizonPos()) << int(s.GetOverTextArrowSizeMode());
    });
}

TEST(DimensionSetting, RecordHoldsTheFieldsInOrderWithTheWholeFontRecord)
{
    DimensionSetting different;
    MakeDifferent(different);
    different.SetForEqualXYScaleSettingFlg(1);
    EXPECT_EQ(RecordOf(different), RecordOfVersion(different, CURRENT_VERSION));
    DimensionSetting undefined;
    // Undefined values are written as they are, without being replaced by defaults, so a partly
    // defined setting can be stored.
    undefined.SetAllUndefValue();
    EXPECT_EQ(RecordOf(undefined), RecordOfVersion(undefined, CURRENT_VERSION));
}

TEST(DimensionSetting, VersionGatesOnReading)
{
    DimensionSetting different;
    MakeDifferent(different);
    // The flag has no place in the record, and reading leaves it alone. It must match that of a
    // new setting, or the comparisons below would fail because of it.
    different.SetForEqualXYScaleSettingFlg(1);

    // From 0x10046 on the projection line mode is in the record.
    DimensionSetting read;
    // The bytes must be built for the same version that the reader is told, here and in the calls
    // below.
    ReadRecord(RecordOfVersion(different, 0x10046), read, 0x10046);
    EXPECT_TRUE(read == different);

    // Before, it is not: the value held stays and the next field read is the projection offset.
    DimensionSetting old;
    ReadRecord(RecordOfVersion(different, 0x10045), old, 0x10045);
    EXPECT_EQ(old.GetProjectionLineMode(), DimProjectionOffset);
    EXPECT_EQ(old.GetProjectionOffsetOrLineLength1(), different.GetProjectionOffsetOrLineLength1());
    DimensionSetting expected = different;
    // Apart from the mode, all fields must have arrived, which the comparison of the whole
    // settings confirms.
    expected.SetProjectionLineMode(DimProjectionOffset);
    EXPECT_TRUE(old == expected);

    // Below 0x10002 both line types read as solid.
    DimensionSetting oldest;
    ReadRecord(RecordOfVersion(different, 0x10001), oldest, 0x10001);
    EXPECT_EQ(oldest.GetLineTypeNo(), 1);
    EXPECT_EQ(oldest.GetProjectionLTypeNo(), 1);
    // The expected setting still carries the default mode from the step before, so at 0x10001 both
    // version rules are checked together.
    expected.SetLineTypeNo(1);
    expected.SetProjectionLTypeNo(1);
    EXPECT_TRUE(oldest == expected);
    // 0x10002 is the first version at which the stored line types count: 3 and 4 come back, where
    // one version earlier both were 1.
    DimensionSetting gate;
    ReadRecord(RecordOfVersion(different, 0x10002), gate, 0x10002);
    EXPECT_EQ(gate.GetLineTypeNo(), 3);
    EXPECT_EQ(gate.GetProjectionLTypeNo(), 4);
}

} // namespace
