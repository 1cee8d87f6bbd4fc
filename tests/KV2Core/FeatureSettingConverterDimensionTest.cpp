/*
 * Tests FeatureSettingConverter between a DimensionSetting and the dimension classes, in both
 * directions. Writing passes the defined fields to a dimension and returns 1, or refuses with 0
 * and changes nothing; reading fills a setting from one dimension or merges a list. The undefined
 * marks tie the two together: writing skips them, reading sets them for fields a type lacks, and
 * merging sets them where dimensions differ. Several tests compare the whole record before and
 * after, which also catches changes in fields that no getter here looks at.
 */
#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionSetting.h"
#include "Feature2dList.h"
#include "FeatureSettingConverter.h"
#include "FixedTextMeasurer.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "SettingConverterTestUtil.h"
#include "TextSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace converter_test;

namespace {

// A dimension class whose type code is no dimension type.
class OddDimension : public Dimension2dFeatureBase {
public:
    // A cast to the dimension base succeeds for this object, so a converter that went by the class
    // instead of the type code would accept it.
    OddDimension()
        : Dimension2dFeatureBase(FeatureTypeLine) { }
    Feature2dBase* CopyObject(WORD) const override { return new OddDimension(*this); }
};

// The types the converter accepts. Tests loop over them because the fields that are written and
// read differ from type to type.
constexpr FeatureType kDimensionTypes[] = {FeatureTypeLinearDimension, FeatureTypeRadiusDimension,
    FeatureTypeDiameterDimension, FeatureTypeAngularDimension,
    FeatureTypeArcDimension, FeatureTypeParallelDimension};

// Returns a dimension with a fixed value text and font, so that tests on text size and on
// unchanged records start from known content.
std::unique_ptr<Dimension2dFeatureBase> MakeDimension(FeatureType type)
{
    std::unique_ptr<Feature2dBase> made(Feature2dBase::CreateObject(type));
    auto* dimension = dynamic_cast<Dimension2dFeatureBase*>(made.get());
    EXPECT_NE(dimension, nullptr) << type;
    // Ownership moves from the base pointer to the dimension pointer. The first owner lets go
    // before the second takes over, so the object is deleted once.
    made.release();
    std::unique_ptr<Dimension2dFeatureBase> result(dimension);
    result->SetValueText(CString("12.50"));
    result->SetValueTextFontName(CString("Face"));
    // The layout rectangle depends on the text and its font, so it is computed after both are set.
    result->SetValueTextAutoLayoutRect();
    MarkIdentity(*result);
    return result;
}

// Gives a setting that writes nothing by itself; a test then defines just the fields it wants to
// reach the dimension.
DimensionSetting Undefined()
{
    DimensionSetting s;
    s.SetAllUndefValue();
    return s;
}

} // namespace

TEST(FeatureSettingConverterDimensionTest, AnUndefinedSettingLeavesEveryDimensionAsItWas)
{
    FixedTextMeasurer measurer;
    const DimensionSetting undefined = Undefined();
    for (FeatureType type : kDimensionTypes) {
        auto dimension = MakeDimension(type);
        const Bytes before = RecordOf(*dimension);
        // Having nothing to write counts as success, so the result is 1 and not 0.
        EXPECT_EQ(FeatureSettingConverter::SetDimensionSettingToFeature(dimension.get(), &undefined), 1) << type;
        EXPECT_EQ(RecordOf(*dimension), before) << type;
        ExpectIdentityKept(*dimension);
    }
}

TEST(FeatureSettingConverterDimensionTest, RefusalsLeaveTheDimensionAsItWas)
{
    FixedTextMeasurer measurer;
    // Every case starts from this font and changes at most one value, so a refusal has a single
    // cause.
    TextFields undefinedFont;
    struct Case {
        const char* what;
        TextFields font;
        short toleranceAnglePrecision;
        // Set for a value that only angular dimensions look at; the other types must accept the
        // same setting.
        bool angularOnly;
    };
    Case cases[] = {
        {"value text colour number -1", undefinedFont, DimensionSetting::UNDEF_TOLERANCE_ANGLE_PRECISION, false},
        {"font name of 257 bytes", undefinedFont, DimensionSetting::UNDEF_TOLERANCE_ANGLE_PRECISION, false},
        {"width ratio 0", undefinedFont, DimensionSetting::UNDEF_TOLERANCE_ANGLE_PRECISION, false},
        {"tolerance angle precision -1", undefinedFont, -1, true},
    };
    cases[0].font.colorNo = -1;
    cases[1].font.font = CString(std::string(257, 'F').c_str());
    cases[2].font.ratio = 0;
    for (const Case& c : cases) {
        DimensionSetting setting = Undefined();
        setting.SetZeroVisible(0); // a valid field ahead of the failing one
        TextSetting font;
        // Loading from an archive puts the raw values into the font, even those out of range, so
        // the refusal has to come from the converter.
        LoadSetting(font, [&](CArchive& ar) { c.font.Write(ar); });
        setting.SetDimTextFont(font);
        // The undefined mark means that the case leaves this field alone. The setter itself
        // accepts -1, so that value is refused only when the setting is written to a dimension.
        if (c.toleranceAnglePrecision != DimensionSetting::UNDEF_TOLERANCE_ANGLE_PRECISION) {
            ASSERT_EQ(setting.SetToleranceAnglePrecision(c.toleranceAnglePrecision), 1) << c.what;
        }
        for (FeatureType type : kDimensionTypes) {
            auto dimension = MakeDimension(type);
            const Bytes before = RecordOf(*dimension);
            // The angle tolerance precision is used by angular dimensions alone, so with -1 they
            // return 0 and the other types 1.
            const int expected = c.angularOnly && type != FeatureTypeAngularDimension ? 1 : 0;
            ASSERT_EQ(FeatureSettingConverter::SetDimensionSettingToFeature(dimension.get(), &setting), expected)
                << c.what << ", type " << type;
            // After a refusal not even the valid zero-visible value may have arrived, so a
            // converter that stores fields one by one until it meets a bad one would fail here.
            // After a success the value must be there.
            if (expected == 0) {
                EXPECT_EQ(RecordOf(*dimension), before) << c.what << ", type " << type;
            } else {
                EXPECT_EQ(dimension->GetZeroVisible(), 0) << c.what << ", type " << type;
            }
        }
    }
}

TEST(FeatureSettingConverterDimensionTest, OnlyTypes50To55AreDimensions)
{
    OddDimension odd;
    const DimensionSetting undefined = Undefined();
    // Even a setting with nothing to write is refused for a wrong type code, and a null dimension
    // gives 0 in the same way.
    EXPECT_EQ(FeatureSettingConverter::SetDimensionSettingToFeature(&odd, &undefined), 0);
    EXPECT_EQ(FeatureSettingConverter::SetDimensionSettingToFeature(nullptr, &undefined), 0);

    // A list read skips it; a single read leaves the setting as it was.
    DimensionSetting setting;
    FeatureSettingConverter::GetDimensionSettingFromFeature(&odd, &setting);
    EXPECT_TRUE(setting == DimensionSetting());
    Feature2dList list;
    // The new object is handed over to the list with 0. Where a unique_ptr goes on owning the
    // feature, the tests pass 1.
    list.AddFeature(new OddDimension, 0);
    FeatureSettingConverter::GetDimensionSettingFromFeature(&list, &setting);
    EXPECT_TRUE(setting == DimensionSetting());
}

TEST(FeatureSettingConverterDimensionTest, AnglePrecisionsReplaceThePrecisionsOfAngularDimensions)
{
    FixedTextMeasurer measurer;
    DimensionSetting setting = Undefined();
    // Four different numbers show where each result came from: an angular dimension must end with
    // 3 and 5, the others with 1 and 4.
    ASSERT_EQ(setting.SetPrecision(1), 1);
    ASSERT_EQ(setting.SetAnglePrecision(3), 1);
    ASSERT_EQ(setting.SetTolerancePrecision(4), 1);
    ASSERT_EQ(setting.SetToleranceAnglePrecision(5), 1);
    for (FeatureType type : kDimensionTypes) {
        auto dimension = MakeDimension(type);
        ASSERT_EQ(FeatureSettingConverter::SetDimensionSettingToFeature(dimension.get(), &setting), 1) << type;
        const bool angular = type == FeatureTypeAngularDimension;
        EXPECT_EQ(dimension->GetPrecision(), angular ? 3 : 1) << type;
        EXPECT_EQ(dimension->GetTolerancePrecision(), angular ? 5 : 4) << type;
    }
}

TEST(FeatureSettingConverterDimensionTest, ALinearSettingReachesEveryField)
{
    FixedTextMeasurer measurer;
    DimensionSetting setting = Undefined();
    TextSetting font;
    // With all font fields undefined first, only the name, height, bold flag and colour number set
    // below are written to the value text.
    font.SetAllUndefValue();
    font.SetFontName(CString("Other"));
    font.SetTextHeight(3.5);
    font.SetBold(1);
    font.SetColorNo(9);
    setting.SetDimTextFont(font);
    // For the fields that exist once for each end, only one end is set. A value written to the
    // wrong end would be missed by the matching getter below.
    setting.SetArrowType2(ArrowClosedTriangle);
    setting.SetArrowSize2(4);
    setting.SetOutsideLength2(7);
    setting.SetProjectionLineMode(DimProjectionLength);
    setting.SetProjectionExtension1(1.5);
    setting.SetProjectionShow2(0);
    setting.SetRound(0.5);
    setting.SetSeparateTextType(DimSeparateComma);
    setting.SetProjectionColorDifferentDim(1);
    setting.SetProjectionColorNo(33);
    setting.SetProjectionWidth(0.7);
    setting.SetPreAddText(CString("M"));
    setting.SetDistance(-3);
    setting.SetDimValuePosAngle(45);
    setting.SetColorNo(12);
    setting.SetLineTypeNo(4);
    setting.SetAutoHorizonPos(0);
    setting.SetAddRPhi(0); // a diameter field: not in the linear row
    auto dimension = MakeDimension(FeatureTypeLinearDimension);
    ASSERT_EQ(FeatureSettingConverter::SetDimensionSettingToFeature(dimension.get(), &setting), 1);
    auto* linear = static_cast<LinearDimension2dFeature*>(dimension.get());
    EXPECT_EQ(linear->GetValueTextFontName(), CString("Other"));
    EXPECT_EQ(linear->GetValueTextHeight(), 3.5);
    EXPECT_EQ(linear->GetValueTextBold(), 1);
    EXPECT_EQ(linear->GetDimTextColorNo(), 9);
    EXPECT_EQ(linear->GetArrowType2(), ArrowClosedTriangle);
    EXPECT_EQ(linear->GetArrowSize2(), 4.0);
    EXPECT_EQ(linear->GetOutsideLength2(), 7.0);
    EXPECT_EQ(linear->GetProjectionLineMode(), DimProjectionLength);
    EXPECT_EQ(linear->GetProjectionExtension1(), 1.5);
    EXPECT_EQ(linear->GetProjectionShow2(), 0);
    EXPECT_EQ(linear->GetRound(), 0.5);
    EXPECT_EQ(linear->GetSeparateTextType(), DimSeparateComma);
    EXPECT_EQ(linear->GetProjectionColorDifferentDim(), 1);
    EXPECT_EQ(linear->GetProjectionColorNo(), 33);
    EXPECT_EQ(linear->GetProjectionWidth(), 0.7);
    EXPECT_EQ(linear->GetPreAddText(), CString("M"));
    EXPECT_EQ(linear->GetDistance(), -3.0);
    // Some fields have another name on the dimension: DimValuePosAngle arrives as the value text
    // angle, and the colour number of the font as DimTextColorNo.
    EXPECT_EQ(linear->GetValueTextAngle(), 45.0);
    EXPECT_EQ(linear->GetColorNo(), 12);
    EXPECT_EQ(linear->GetLineTypeNo(), 4);
    ExpectIdentityKept(*linear);
    // The value text's box follows the new font: "12.50" at height 3.5.
    Text2dFeature text;
    linear->GetTextFeature(text);
    // Five characters of half the height each give 5 * 0.5 * 3.5 = 8.75, and the single line is
    // 3.5 high. With the old box the text would keep a size that no longer fits its font.
    EXPECT_NEAR(text.GetLayoutWidth(), 5 * 0.5 * 3.5, 1e-9);
    EXPECT_NEAR(text.GetLayoutHeight(), 3.5, 1e-9);

    // Read back, every written field comes back, and the automatic flag stays undefined.
    DimensionSetting back;
    FeatureSettingConverter::GetDimensionSettingFromFeature(dimension.get(), &back);
    EXPECT_EQ(back.GetArrowSize2(), 4.0);
    EXPECT_EQ(back.GetProjectionWidth(), 0.7);
    EXPECT_EQ(back.GetRound(), 0.5);
    EXPECT_EQ(back.GetDimValuePosAngle(), 45.0);
    EXPECT_EQ(back.GetAutoHorizonPos(), kUndefFlag);
    // AddRPhi was defined in the setting written above, but a linear dimension does not hold it,
    // so it cannot come back. The angle precision is likewise read from angular dimensions only.
    EXPECT_EQ(back.GetAddRPhi(), kUndefFlag);
    EXPECT_EQ(back.GetAnglePrecision(), DimensionSetting::UNDEF_PRECISION);
    TextSetting backFont;
    back.GetDimTextFont(backFont);
    EXPECT_EQ(backFont.GetFontName(), CString("Other"));
    EXPECT_EQ(backFont.GetColorNo(), 9);
    // Writing what was read changes nothing.
    const Bytes before = RecordOf(*dimension);
    ASSERT_EQ(FeatureSettingConverter::SetDimensionSettingToFeature(dimension.get(), &back), 1);
    EXPECT_EQ(RecordOf(*dimension), before);
}

TEST(FeatureSettingConverterDimensionTest, ReadingLeavesTheFieldsATypeLacksUndefined)
{
    FixedTextMeasurer measurer;
    // A radius dimension: one end, no projection lines.
    auto radius = MakeDimension(FeatureTypeRadiusDimension);
    DimensionSetting setting;
    FeatureSettingConverter::GetDimensionSettingFromFeature(radius.get(), &setting);
    // The undefined mark of an enum field is a plain number and no enumerator, so it is cast
    // before the comparison.
    EXPECT_EQ(setting.GetArrowType2(), static_cast<ArrowType>(kUndefEnum));
    EXPECT_EQ(setting.GetArrowSize2(), kUndefDouble);
    EXPECT_EQ(setting.GetOutsideLength2(), kUndefDouble);
    EXPECT_EQ(setting.GetProjectionLineMode(), static_cast<DimProjectionLineMode>(kUndefEnum));
    EXPECT_EQ(setting.GetProjectionOffsetOrLineLength1(), kUndefDouble);
    EXPECT_EQ(setting.GetProjectionExtension2(), kUndefDouble);
    EXPECT_EQ(setting.GetProjectionShow1(), kUndefFlag);
    EXPECT_EQ(setting.GetProjectionColorDifferentDim(), kUndefFlag);
    EXPECT_EQ(setting.GetProjectionColorNo(), kUndefShort);
    EXPECT_EQ(setting.GetProjectionColorRef(), kUndefColor);
    EXPECT_EQ(setting.GetProjectionLTypeNo(), kUndefShort);
    EXPECT_EQ(setting.GetProjectionWidthNo(), kUndefShort);
    EXPECT_EQ(setting.GetProjectionWidth(), kUndefDouble);
    EXPECT_EQ(setting.GetArrowSize1(), static_cast<RadiusDimension2dFeature*>(radius.get())->GetArrowSize1());
    EXPECT_EQ(setting.GetAddRPhi(), 1);
    TextSetting font;
    setting.GetDimTextFont(font);
    EXPECT_EQ(font.GetLocateOrigin(), LocateTopLeft);
    EXPECT_EQ(font.GetFontName(), CString("Face"));
    EXPECT_EQ(font.GetTextHeight(), radius->GetValueTextHeight());

    // An angular dimension: both precisions from the one, no rounding step or grouping.
    auto angular = MakeDimension(FeatureTypeAngularDimension);
    ASSERT_EQ(angular->SetPrecision(2), 1);
    ASSERT_EQ(angular->SetTolerancePrecision(4), 1);
    // The setting still holds the values of the radius dimension. AddRPhi going from 1 to
    // undefined shows that reading overwrites a field the type lacks and does not leave the old
    // value there.
    FeatureSettingConverter::GetDimensionSettingFromFeature(angular.get(), &setting);
    EXPECT_EQ(setting.GetPrecision(), 2);
    EXPECT_EQ(setting.GetAnglePrecision(), 2);
    EXPECT_EQ(setting.GetTolerancePrecision(), 4);
    EXPECT_EQ(setting.GetToleranceAnglePrecision(), 4);
    EXPECT_EQ(setting.GetRound(), kUndefDouble);
    EXPECT_EQ(setting.GetSeparateTextType(), static_cast<DimSeparateTextType>(kUndefEnum));
    EXPECT_EQ(setting.GetAddRPhi(), kUndefFlag);
    EXPECT_EQ(setting.GetArrowSize2(), static_cast<AngularDimension2dFeature*>(angular.get())->GetArrowSize2());

    // The value horizontal position automatic flag is never read.
    for (FeatureType type : kDimensionTypes) {
        DimensionSetting read;
        // The temporary dimension lives until the end of this statement, so the pointer stays
        // valid for the whole call.
        FeatureSettingConverter::GetDimensionSettingFromFeature(MakeDimension(type).get(), &read);
        EXPECT_EQ(read.GetAutoHorizonPos(), kUndefFlag) << type;
    }
}

TEST(FeatureSettingConverterDimensionTest, ReadingTakesOnlyFontValuesASettingCanHold)
{
    auto dimension = MakeDimension(FeatureTypeLinearDimension);
    // The dimension takes a spacing of -2, but a text setting cannot hold it. Reading then skips
    // the value, and the font keeps the spacing of a fresh TextSetting.
    dimension->SetValueTextSpace(-2);
    DimensionSetting setting;
    FeatureSettingConverter::GetDimensionSettingFromFeature(dimension.get(), &setting);
    TextSetting font;
    setting.GetDimTextFont(font);
    EXPECT_EQ(font.GetSpace(), TextSetting().GetSpace());
}

TEST(FeatureSettingConverterDimensionTest, ListsMergeOverTheDimensions)
{
    auto linear = MakeDimension(FeatureTypeLinearDimension);
    auto radius = MakeDimension(FeatureTypeRadiusDimension);
    Feature2dList list;
    // The unique pointers go on owning both dimensions, so the list is given 1 and must not delete
    // them.
    list.AddFeature(linear.get(), 1);
    list.AddFeature(radius.get(), 1);
    DimensionSetting setting;
    FeatureSettingConverter::GetDimensionSettingFromFeature(&list, &setting);
    // Shared values stay, fields the radius lacks become undefined.
    EXPECT_EQ(setting.GetPrecision(), linear->GetPrecision());
    EXPECT_EQ(setting.GetArrowSize2(), kUndefDouble);
    EXPECT_EQ(setting.GetProjectionExtension1(), kUndefDouble);

    // An empty list leaves the setting as it was.
    Feature2dList empty;
    DimensionSetting untouched;
    FeatureSettingConverter::GetDimensionSettingFromFeature(&empty, &untouched);
    // Equality with a fresh setting shows that no field was touched, not even turned to undefined.
    EXPECT_TRUE(untouched == DimensionSetting());
}
