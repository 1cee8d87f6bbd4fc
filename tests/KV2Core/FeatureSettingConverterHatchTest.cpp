/*
 * Tests how FeatureSettingConverter moves a HatchSetting to a hatch and back, and how
 * FeatureCreator applies one to a new hatch. The kind in the setting steers the writing: it
 * selects the format and the fields that are checked and stored, while the region fields are
 * handled without it. Most tests fill a HatchFields, turn it into a setting by Make, convert, and
 * then look at the hatch through its getters or its whole record. A setting that is refused leaves
 * the hatch as it was.
 */
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureSettingConverter.h"
#include "Hatch2dFeature.h"
#include "HatchSetting.h"
#include "PatternHatchFormat.h"
#include "RegionTestUtil.h"
#include "SettingConverterTestUtil.h"
#include "SolidHatchFormat.h"
#include "UserDefinedHatchFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace converter_test;

namespace {

// Raw values for a hatch setting, all undefined at first, so a test names only what it wants
// written. Being plain members they also take values such as kind 3 or colour number 300, which
// the converter has to refuse.
struct HatchFields {
    int kind = kUndefEnum, patternType = kUndefEnum;
    short solidColorNo = kUndefShort;
    COLORREF solidColor = kUndefColor;
    short patternColorNo = kUndefShort;
    COLORREF patternColor = kUndefColor;
    float transparency = kUndefFloat;
    int patternID = HatchSetting::UNDEF_PATTERN_ID;
    BYTE regionDisplay = kUndefFlag;
    short regionColorNo = kUndefShort;
    COLORREF regionColor = kUndefColor;
    short regionLineTypeNo = kUndefShort, regionLineWidthNo = kUndefShort;
    double regionLineWidth = kUndefDouble;

    HatchSetting Make() const
    {
        HatchSetting s;
        // The stream must match what the setting loads, in order and in size: a short takes two
        // bytes, a float four, a double eight. Changing a member's type or swapping two of them
        // would shift everything behind it.
        LoadSetting(s, [&](CArchive& ar) {
            ar << kind << patternType << solidColorNo << solidColor << patternColorNo << patternColor << transparency
               << patternID << regionDisplay << regionColorNo << regionColor << regionLineTypeNo << regionLineWidthNo
               << regionLineWidth;
        });
        return s;
    }
};

// A solid hatch over a square with one hole, in colour 4, transparency 0.5.
std::unique_ptr<Hatch2dFeature> MakeHatch(HatchFeatureType kind = HatchFeatureTypeSolid)
{
    auto hatch = std::make_unique<Hatch2dFeature>();
    const Region2dFeature outer = regiontest::Square(0, 0, 10);
    // The hole gives the hatch an inner region, so a test can tell whether region fields reach
    // more than the outer one.
    const Region2dFeature hole = regiontest::Square(2, 2, 1);
    hatch->SetOuterRegion(&outer);
    hatch->AddInnerRegions(&hole);
    hatch->SetHatchType(kind);
    hatch->SetColorNo(4);
    hatch->SetColor(RGB(4, 4, 4));
    // The kind decides which format the hatch holds, so this comes after SetHatchType and is done
    // for solid hatches only.
    if (kind == HatchFeatureTypeSolid)
        hatch->GetSolidHatchFormat()->SetTransparency(0.5f);
    MarkIdentity(*hatch);
    return hatch;
}

} // namespace

TEST(FeatureSettingConverterHatchTest, AnUndefinedKindSkipsTheFieldsOfEveryKind)
{
    auto hatch = MakeHatch();
    const Bytes before = RecordOf(*hatch);
    // Solid and pattern fields are filled in, but the kind stays undefined. The converter then has
    // no format to apply them to: it skips them all and still returns 1.
    HatchFields fields;
    fields.solidColorNo = 9;
    fields.solidColor = RGB(9, 9, 9);
    fields.transparency = 0.25f;
    fields.patternType = 3;
    fields.patternID = 5;
    const HatchSetting setting = fields.Make();
    ASSERT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), &setting), 1);
    EXPECT_EQ(RecordOf(*hatch), before);
    EXPECT_EQ(hatch->GetColorNo(), 4);
}

TEST(FeatureSettingConverterHatchTest, TheKindDecidesWhichFieldsAreWritten)
{
    // The same kind keeps the format and takes the solid fields.
    {
        auto hatch = MakeHatch();
        HatchFields fields;
        fields.kind = HatchFeatureTypeSolid;
        // Here -1 is a valid colour number, unlike for the value text of a dimension, where the
        // converter refuses it.
        fields.solidColorNo = -1;
        fields.solidColor = RGB(9, 9, 9);
        fields.patternID = 5;
        const HatchSetting setting = fields.Make();
        ASSERT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), &setting), 1);
        EXPECT_EQ(hatch->GetColorNo(), -1);
        EXPECT_EQ(hatch->GetColor(), RGB(9, 9, 9));
        // The setting left the transparency undefined, so the 0.5 from MakeHatch is still there. A
        // format built anew would have lost it.
        EXPECT_EQ(hatch->GetSolidHatchFormat()->GetTransparency(), 0.5f);
        ExpectIdentityKept(*hatch);
    }
    // A new kind replaces the format; the pattern fields go into the new one.
    {
        auto hatch = MakeHatch();
        HatchFields fields;
        fields.kind = HatchFeatureTypePattern;
        fields.patternType = HatchPatternCross;
        fields.patternColorNo = 12;
        fields.patternColor = RGB(1, 2, 3);
        // The setting has one transparency field for solid and pattern hatches; the kind decides
        // which format receives it.
        fields.transparency = 0.75f;
        fields.patternID = 5;
        const HatchSetting setting = fields.Make();
        ASSERT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), &setting), 1);
        ASSERT_EQ(hatch->GetHatchType(), HatchFeatureTypePattern);
        const PatternHatchFormat* pattern = hatch->GetPatternHatchFormat();
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->GetPatternType(), HatchPatternCross);
        EXPECT_EQ(pattern->GetPatternColorNo(), 12);
        EXPECT_EQ(pattern->GetPatternColor(), RGB(1, 2, 3));
        EXPECT_EQ(pattern->GetTransparency(), 0.75f);
        // The pattern colour is stored in the format. The colour number of the hatch itself is
        // written for the solid kind only and stays 4.
        EXPECT_EQ(hatch->GetColorNo(), 4);
    }
    // The user pattern id only for kind 2.
    {
        auto hatch = MakeHatch();
        HatchFields fields;
        fields.kind = HatchFeatureTypeUserDefined;
        fields.patternID = 5;
        fields.solidColorNo = 300; // not read for kind 2
        fields.patternType = 99;
        const HatchSetting setting = fields.Make();
        // This succeeds although 300 is refused for a solid hatch, since only the fields of the
        // chosen kind are checked.
        ASSERT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), &setting), 1);
        ASSERT_NE(hatch->GetUserDefinedHatchFormat(), nullptr);
        EXPECT_EQ(hatch->GetUserDefinedHatchFormat()->GetPatternID(), 5);
        EXPECT_EQ(hatch->GetColorNo(), 4);

        fields.patternID = HatchSetting::UNDEF_PATTERN_ID;
        const HatchSetting keep = fields.Make();
        // The kind is the same as before, so the format is kept, and the undefined id leaves the 5
        // of the first write in it.
        ASSERT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), &keep), 1);
        EXPECT_EQ(hatch->GetUserDefinedHatchFormat()->GetPatternID(), 5);
    }
}

TEST(FeatureSettingConverterHatchTest, RegionFieldsGoToEveryRegionButColourValueAndWidth)
{
    auto hatch = MakeHatch();
    // Both values are taken before the write because the converter passes on the colour and width
    // numbers of a region, but not its colour value and width.
    const COLORREF regionColor = hatch->GetOuterRegion().GetColor();
    const double regionWidth = hatch->GetOuterRegion().GetLineWidth();
    HatchFields fields;
    fields.regionDisplay = 1;
    fields.regionColorNo = 7;
    fields.regionColor = RGB(200, 0, 0);
    fields.regionLineTypeNo = 3;
    fields.regionLineWidthNo = 2;
    fields.regionLineWidth = 0.9;
    const HatchSetting setting = fields.Make();
    ASSERT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), &setting), 1);
    // Through the const reference both entries become pointers to const regions; the braced list
    // needs a single type.
    const Hatch2dFeature& h = *hatch;
    for (const Region2dFeature* region : {&h.GetOuterRegion(), h.GetInnerRegion(0)}) {
        EXPECT_EQ(region->IsDisplay(), 1);
        EXPECT_EQ(region->GetColorNo(), 7);
        EXPECT_EQ(region->GetLineTypeNo(), 3);
        EXPECT_EQ(region->GetLineWidthNo(), 2);
        EXPECT_EQ(region->GetColor(), regionColor);
        EXPECT_EQ(region->GetLineWidth(), regionWidth);
    }
}

TEST(FeatureSettingConverterHatchTest, RefusalsLeaveTheHatchAsItWas)
{
    struct Case {
        const char* what;
        std::function<void(HatchFields&)> change;
    };
    // Each change to a solid or pattern field sets its kind as well, because without a kind the
    // bad value would be skipped and not refused. The region cases need no kind.
    const Case cases[] = {
        {"kind 3", [](HatchFields& f) { f.kind = 3; }},
        {"solid colour number 300", [](HatchFields& f) { f.kind = 0, f.solidColorNo = 300; }},
        {"transparency 2", [](HatchFields& f) { f.kind = 0, f.transparency = 2.0f; }},
        {"pattern transparency -1", [](HatchFields& f) { f.kind = 1, f.transparency = -1.0f; }},
        {"pattern type 53", [](HatchFields& f) { f.kind = 1, f.patternType = 53; }},
        {"pattern colour number 257", [](HatchFields& f) { f.kind = 1, f.patternColorNo = 257; }},
        {"region colour number 257", [](HatchFields& f) { f.regionColorNo = 257; }},
        {"region line-width number 16", [](HatchFields& f) { f.regionLineWidthNo = 16; }},
    };
    for (const Case& c : cases) {
        auto hatch = MakeHatch();
        const Bytes before = RecordOf(*hatch);
        HatchFields fields;
        fields.regionDisplay = 1; // a valid field besides the failing one
        c.change(fields);
        const HatchSetting setting = fields.Make();
        EXPECT_EQ(FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), &setting), 0) << c.what;
        // The display flag was valid, but it must not have been stored either: a setting is
        // applied as a whole or not at all.
        EXPECT_EQ(RecordOf(*hatch), before) << c.what;
    }
}

TEST(FeatureSettingConverterHatchTest, ReadingTakesTheFieldsOfTheHatchKind)
{
    auto solid = MakeHatch();
    HatchSetting setting;
    FeatureSettingConverter::GetHatchSettingFromFeature(solid.get(), &setting);
    EXPECT_EQ(setting.GetHatchType(), HatchFeatureTypeSolid);
    EXPECT_EQ(setting.GetSolidColorNo(), 4);
    EXPECT_EQ(setting.GetSolidColor(), RGB(4, 4, 4));
    EXPECT_EQ(setting.GetTransparency(), 0.5f);
    // A solid hatch has no pattern colour, so this field keeps its earlier value. Dimensions
    // differ here: reading them sets the fields a type lacks to undefined.
    EXPECT_EQ(setting.GetPatternColorNo(), HatchSetting().GetPatternColorNo());
    EXPECT_EQ(setting.GetPatternID(), -1);
    EXPECT_EQ(setting.GetRegionDisplayMode(), solid->GetRegionDisplayMode());

    auto user = MakeHatch(HatchFeatureTypeUserDefined);
    user->GetUserDefinedHatchFormat()->SetPatternID(33);
    user->SetRegionColorNo(6);
    // The setting is used again on purpose, so that what the solid hatch left in it can be told
    // from what this read writes.
    FeatureSettingConverter::GetHatchSettingFromFeature(user.get(), &setting);
    EXPECT_EQ(setting.GetHatchType(), HatchFeatureTypeUserDefined);
    EXPECT_EQ(setting.GetPatternID(), 33);
    EXPECT_EQ(setting.GetSolidColorNo(), 4); // kept from the solid hatch
    EXPECT_EQ(setting.GetRegionColorNo(), 6);

    Feature2dList list;
    list.AddFeature(solid.get(), 1);
    list.AddFeature(user.get(), 1);
    HatchSetting merged;
    FeatureSettingConverter::GetHatchSettingFromFeature(&list, &merged);
    // One hatch is solid and the other user-defined, so the merged kind is undefined. Written
    // back, such a setting would skip the fields of every kind.
    EXPECT_EQ(merged.GetHatchType(), static_cast<HatchFeatureType>(kUndefEnum));
}

TEST(FeatureSettingConverterHatchTest, CreateHatchFeatureAppliesItsSetting)
{
    Feature2dList edges;
    TColgp_SequenceOfPnt2d picks;
    const Line2dFeature lines[] = {regiontest::Line(0, 0, 10, 0), regiontest::Line(10, 0, 10, 10),
        regiontest::Line(10, 10, 0, 10), regiontest::Line(0, 10, 0, 0)};
    // Each point is the middle of the line with the same index, so edge and pick point stay paired
    // when the loop adds them.
    const gp_Pnt2d at[] = {gp_Pnt2d(5, 0), gp_Pnt2d(10, 5), gp_Pnt2d(5, 10), gp_Pnt2d(0, 5)};
    for (int i = 0; i < 4; ++i) {
        // The lines belong to the local array, so the list is given 1 and must not delete them.
        edges.AddFeature(&lines[i], 1);
        picks.Append(at[i]);
    }
    HatchFields fields;
    fields.kind = HatchFeatureTypePattern;
    fields.patternType = HatchPatternVertical;
    const HatchSetting good = fields.Make();
    // The caller owns the new hatch. The setting is applied during creation, so the pattern kind
    // and type are already in place on return.
    std::unique_ptr<Hatch2dFeature> hatch(FeatureCreator::CreateHatchFeature(&edges, &picks, {}, {}, 0, &good));
    ASSERT_TRUE(hatch);
    ASSERT_EQ(hatch->GetHatchType(), HatchFeatureTypePattern);
    EXPECT_EQ(hatch->GetPatternHatchFormat()->GetPatternType(), HatchPatternVertical);
    // The four lines close one square, and each becomes one feature of the outer region.
    EXPECT_EQ(hatch->GetOuterRegion().GetFeatureCount(), 4);

    fields.patternType = 60;
    const HatchSetting bad = fields.Make();
    // The edges are still good, but pattern type 60 is refused, so the result is null and not a
    // hatch with some default pattern.
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(&edges, &picks, {}, {}, 0, &bad), nullptr);
}
