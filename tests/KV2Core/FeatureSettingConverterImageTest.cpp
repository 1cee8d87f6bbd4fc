/*
 * Moves settings onto image and OLE features through the converter and reads them back, with
 * features and items that live on the stack. A field that holds an undefined marker leaves the
 * feature's value alone, while a defined one is written. A result of 1 means the setting was
 * accepted, even if a value in it was passed over, and 0 means it was refused. The OLE cases rest
 * on one fixture whose object size differs from its item's natural size, so a result shows which
 * of the two a scale was applied to.
 */
#include "CKV2OleClientItem.h"
#include "Feature2dList.h"
#include "FeatureSettingConverter.h"
#include "Image2dFeature.h"
#include "ImageSetting.h"
#include "OleObject2dFeature.h"
#include "OleObjectSetting.h"
#include "SettingConverterTestUtil.h"

#include <gtest/gtest.h>

using namespace converter_test;

namespace {

// An object of 30 x 20 on an item whose natural size is 21 x 29.7.
struct OleFixture {
    // Declared ahead of the feature, which keeps a pointer to it: members are destroyed in reverse
    // order, so the item outlives the feature.
    CKV2OleClientItem item;
    OleObject2dFeature feature;

    OleFixture()
    {
        // An extent of 2100 x 2970 comes out as an item size of 21 x 29.7, a hundredth of each
        // number.
        item.SetCachedExtent(SIZE{2100, 2970});
        item.UpdateItemExtent();
        feature.SetContainerItem(&item);
        feature.SetWidth(30);
        feature.SetHeight(20);
        feature.SetBackColor(RGB(1, 2, 3));
        MarkIdentity(feature);
    }
};

// Every field undefined but the ones the case sets; the background mode has no undefined
// setter value and stays 0, the feature's own.
OleObjectSetting UndefinedOle()
{
    // A fresh setting is not undefined: it holds real values such as an original height of 0 and a
    // scale of 1. Without these calls a case would also apply fields it never meant to set.
    OleObjectSetting s;
    s.SetWidth(kUndefDouble);
    s.SetHeight(kUndefDouble);
    s.SetOriginalWidth(kUndefDouble);
    s.SetOriginalHeight(kUndefDouble);
    s.SetScaleX(kUndefFloat);
    s.SetScaleY(kUndefFloat);
    s.SetBackColorNo(kUndefShort);
    s.SetBackColor(kUndefColor);
    return s;
}

} // namespace

// The setting's own setters keep contrast and brightness in [0, 1], so the converter's check of
// that range cannot be reached from here.
TEST(FeatureSettingConverterImageTest, ImageSettingWritesTheDefinedFields)
{
    struct Case {
        const char* what;
        float contrast, brightness;
        int result;
        float expectedContrast, expectedBrightness;
    };
    // Zero counts as a defined value: the last case writes contrast 0 over 0.25. The numbers are
    // exact in binary, so they can be compared without a tolerance.
    const Case cases[] = {
        {"both undefined", kUndefFloat, kUndefFloat, 1, 0.25f, 0.75f},
        {"contrast only", 1.0f, kUndefFloat, 1, 1.0f, 0.75f},
        {"both", 0.0f, 0.5f, 1, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Image2dFeature image;
        image.SetContrast(0.25f);
        image.SetBrightness(0.75f);
        MarkIdentity(image);
        ImageSetting setting;
        setting.SetContrast(c.contrast);
        setting.SetBrightness(c.brightness);
        // Makes sure the setter let the value through unchanged, the undefined marker included; a
        // marker pulled into [0, 1] would turn the case into a different one.
        ASSERT_EQ(setting.GetContrast(), c.contrast) << c.what;
        EXPECT_EQ(FeatureSettingConverter::SetImageSettingToFeature(&image, &setting), c.result) << c.what;
        EXPECT_EQ(image.GetContrast(), c.expectedContrast) << c.what;
        EXPECT_EQ(image.GetBrightness(), c.expectedBrightness) << c.what;
        ExpectIdentityKept(image);
    }

    Image2dFeature a, b;
    a.SetContrast(0.5f);
    b.SetContrast(0.5f);
    b.SetBrightness(0.1f);
    Feature2dList list;
    list.AddFeature(&a, 1);
    list.AddFeature(&b, 1);
    ImageSetting merged;
    // Starts at the contrast both images share, so the expected 0.5 holds even if the incoming
    // value takes part in the merge. Brightness differs between the images and therefore becomes
    // undefined.
    merged.SetContrast(0.5f);
    FeatureSettingConverter::GetImageSettingFromFeature(&list, &merged);
    EXPECT_EQ(merged.GetContrast(), 0.5f);
    EXPECT_EQ(merged.GetBrightness(), kUndefFloat);
}

TEST(FeatureSettingConverterImageTest, OleScaleWithoutWidthScalesTheNaturalSize)
{
    OleFixture f;
    OleObjectSetting setting = UndefinedOle();
    setting.SetScaleX(2.0f);
    ASSERT_EQ(FeatureSettingConverter::SetOleObjectSettingToFeature(&f.feature, &setting), 1);
    // The scale applies to the item's 21, giving 42; applied to the object's current width of 30
    // it would give 60. The height has neither a size nor a scale and stays 20.
    EXPECT_DOUBLE_EQ(f.feature.GetWidth(), 42.0);
    EXPECT_EQ(f.feature.GetHeight(), 20.0);
    ExpectIdentityKept(f.feature);
    EXPECT_EQ(f.feature.GetContainerItem(), &f.item);

    // A defined width wins over the scale.
    setting.SetWidth(5);
    // The horizontal scale of 2 is still in the setting, so the width of 5 really competes with
    // it. The vertical scale gives 29.7 * 0.5 = 14.85, again from the natural size.
    setting.SetScaleY(0.5f);
    ASSERT_EQ(FeatureSettingConverter::SetOleObjectSettingToFeature(&f.feature, &setting), 1);
    EXPECT_EQ(f.feature.GetWidth(), 5.0);
    EXPECT_DOUBLE_EQ(f.feature.GetHeight(), 14.85);
}

TEST(FeatureSettingConverterImageTest, OleSizeRules)
{
    struct Case {
        const char* what;
        double width;
        float scaleX;
        bool withItem;
        int result;
        double expectedWidth;
    };
    // The smallest accepted width is 1e-7 itself. A width given directly below that refuses the
    // setting, but a scaled one is only skipped: 21 * 1e-9 = 2.1e-8 leaves the width at 30 and the
    // result at 1.
    const Case cases[] = {
        {"width 0.5e-7", 0.5e-7, kUndefFloat, true, 0, 30},
        {"width 1e-7", 1e-7, kUndefFloat, true, 1, 1e-7},
        {"a scaled width below 1e-7 stays", kUndefDouble, 1e-9f, true, 1, 30},
        {"no item: the scale is not used", kUndefDouble, 2.0f, false, 1, 30},
    };
    for (const Case& c : cases) {
        OleFixture f;
        if (!c.withItem)
            f.feature.SetContainerItem(nullptr);
        OleObjectSetting setting = UndefinedOle();
        setting.SetWidth(c.width);
        setting.SetScaleX(c.scaleX);
        // Shows whether the rest of the setting got through: 9 arrives when the setting is
        // accepted, even where the width was skipped, and the feature keeps its 1 when it is
        // refused.
        setting.SetBackColorNo(9);
        EXPECT_EQ(FeatureSettingConverter::SetOleObjectSettingToFeature(&f.feature, &setting), c.result) << c.what;
        EXPECT_EQ(f.feature.GetWidth(), c.expectedWidth) << c.what;
        EXPECT_EQ(f.feature.GetBackColorNo(), c.result ? 9 : 1) << c.what;
    }
}

// Original size and background colour stay unwritten even when defined. The background mode 5
// reads back from the feature as 1, and the negative colour number -3 is taken as it is.
TEST(FeatureSettingConverterImageTest, OleBackgroundAndFieldsNeverWritten)
{
    OleFixture f;
    OleObjectSetting setting = UndefinedOle();
    setting.SetOriginalWidth(99);
    setting.SetOriginalHeight(98);
    setting.SetBackColor(RGB(200, 100, 50));
    setting.SetBackgroundMode(5);
    setting.SetBackColorNo(-3);
    ASSERT_EQ(FeatureSettingConverter::SetOleObjectSettingToFeature(&f.feature, &setting), 1);
    EXPECT_EQ(f.feature.GetWidth(), 30.0);
    EXPECT_EQ(f.feature.GetHeight(), 20.0);
    EXPECT_EQ(f.feature.GetBackColor(), RGB(1, 2, 3));
    EXPECT_EQ(f.feature.GetBackgroundMode(), 1);
    EXPECT_EQ(f.feature.GetBackColorNo(), -3);
    // The original width of 99 must not reach the item either, since later scales are worked out
    // from its natural size.
    EXPECT_EQ(f.item.GetItemWidth(), 21.0);
}

TEST(FeatureSettingConverterImageTest, OleReadGivesScalesOfTheNaturalSize)
{
    OleFixture f;
    f.feature.SetWidth(42);
    f.feature.SetHeight(29.7);
    f.feature.SetBackgroundMode(1);
    f.feature.SetBackColorNo(12);
    OleObjectSetting setting;
    FeatureSettingConverter::GetOleObjectSettingFromFeature(&f.feature, &setting);
    EXPECT_EQ(setting.GetWidth(), 42.0);
    EXPECT_EQ(setting.GetHeight(), 29.7);
    EXPECT_EQ(setting.GetOriginalWidth(), 21.0);
    EXPECT_DOUBLE_EQ(setting.GetOriginalHeight(), 29.7);
    // The scale is the object's size over the natural one: 42 / 21 = 2 across and 29.7 / 29.7 = 1
    // down.
    EXPECT_EQ(setting.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(setting.GetScaleY(), 1.0f);
    EXPECT_EQ(setting.GetBackgroundMode(), 1);
    EXPECT_EQ(setting.GetBackColorNo(), 12);
    EXPECT_EQ(setting.GetBackColor(), RGB(1, 2, 3));

    // Without an item the original size and the scales keep what the setting held.
    OleObjectSetting held;
    // Only these two fields are set, so the original height of 0 and vertical scale of 1 expected
    // below are the setting's initial values. The same setting goes on into the last step, which
    // relies on the scale of 3.
    held.SetOriginalWidth(7);
    held.SetScaleX(3.0f);
    f.feature.SetContainerItem(nullptr);
    FeatureSettingConverter::GetOleObjectSettingFromFeature(&f.feature, &held);
    EXPECT_EQ(held.GetWidth(), 42.0);
    EXPECT_EQ(held.GetOriginalWidth(), 7.0);
    EXPECT_EQ(held.GetOriginalHeight(), 0.0);
    EXPECT_EQ(held.GetScaleX(), 3.0f);
    EXPECT_EQ(held.GetScaleY(), 1.0f);

    // An item with no natural size leaves the scales.
    CKV2OleClientItem empty;
    f.feature.SetContainerItem(&empty);
    FeatureSettingConverter::GetOleObjectSettingFromFeature(&f.feature, &held);
    // The original width is overwritten, from 7 to 0, while the scale stays at 3 because a natural
    // size of 0 gives nothing to divide by.
    EXPECT_EQ(held.GetOriginalWidth(), 0.0);
    EXPECT_EQ(held.GetScaleX(), 3.0f);
}
