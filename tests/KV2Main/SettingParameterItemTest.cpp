// Setting items own one copy of a setting while filled and merge settings field by field.
#include "SettingParameterItem.h"

#include "Draw2dDocument.h"
#include "GeneralFeatureSetting.h"
#include "ImageSetting.h"
#include "TextSetting.h"

#include <gtest/gtest.h>

namespace {

// Checks how a setting item stores, compares, merges and copies the setting it is given. The tests
// build small settings with General, hand them to items through SetSetting, and read them back
// through HeldGeneral or GetSetting. The source setting is often changed or compared by address
// afterwards, because an item must keep a copy independent of its source. The last test covers the
// image variant, which carries a dialog value besides the setting.
GeneralFeatureSetting General(short colorNo, short lineTypeNo = 2, double lineWidth = 0.35)
{
    GeneralFeatureSetting setting;
    setting.SetColorNo(colorNo);
    setting.SetLineTypeNo(lineTypeNo);
    setting.SetLineWidthNo(3);
    setting.SetLineWidth(lineWidth);
    return setting;
}

// Returns null for an empty item and also for a setting of another class, so the cast below is
// reached only with the right type. The pointer belongs to the item and must not be used after the
// item is set again or cleared.
const GeneralFeatureSetting* HeldGeneral(const SettingParameterItem& item)
{
    const FeatureSettingBase* setting = nullptr;
    if (!item.GetSetting(setting) || setting == nullptr || !setting->IsKindOf(RUNTIME_CLASS(GeneralFeatureSetting)))
        return nullptr;
    return static_cast<const GeneralFeatureSetting*>(setting);
}

TEST(SettingParameterItem, HoldsItsOwnCopy)
{
    GeneralFeatureSetting setting = General(3);
    SettingParameterItem item;
    EXPECT_EQ(item.SetSetting(&setting), 1);
    EXPECT_EQ(item.IsEmpty(), 0);
    const GeneralFeatureSetting* held = HeldGeneral(item);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &setting);
    // Changing the source from 3 to 8 must not reach the held copy, which still answers 3 until
    // SetSetting is called again.
    setting.SetColorNo(8);
    EXPECT_EQ(held->GetColorNo(), 3);

    // Setting it again replaces the copy (the sanitizers would see a second one leak).
    EXPECT_EQ(item.SetSetting(&setting), 1);
    EXPECT_EQ(item.SetSetting(&setting), 1);
    ASSERT_NE(HeldGeneral(item), nullptr);
    EXPECT_EQ(HeldGeneral(item)->GetColorNo(), 8);
}

TEST(SettingParameterItem, TakesTheSettingItHoldsAlready)
{
    SettingParameterItem item;
    GeneralFeatureSetting setting = General(5);
    item.SetSetting(&setting);
    const FeatureSettingBase* held = nullptr;
    ASSERT_EQ(item.GetSetting(held), 1);
    // The argument is the item's own held object. Freeing the old setting before copying the new
    // one would read freed memory here.
    EXPECT_EQ(item.SetSetting(held), 1);
    ASSERT_NE(HeldGeneral(item), nullptr);
    EXPECT_EQ(HeldGeneral(item)->GetColorNo(), 5);
}

TEST(SettingParameterItem, NullOrClearFreesTheSetting)
{
    GeneralFeatureSetting setting = General(3);
    SettingParameterItem item;
    item.SetSetting(&setting);
    EXPECT_EQ(item.SetSetting(nullptr), 1);
    EXPECT_EQ(item.IsEmpty(), 1);
    // Preset to a known address, to show that a failed GetSetting leaves the output pointer
    // untouched.
    const FeatureSettingBase* held = &setting;
    EXPECT_EQ(item.GetSetting(held), 0);
    EXPECT_EQ(held, &setting);

    item.SetSetting(&setting);
    // Even with clearable set to 0, Clear empties the item and returns 1.
    item.SetClearable(0);
    EXPECT_EQ(item.Clear(), 1);
    EXPECT_EQ(item.IsEmpty(), 1);
    EXPECT_EQ(HeldGeneral(item), nullptr);
}

TEST(SettingParameterItem, EqualityFollowsTheSettings)
{
    GeneralFeatureSetting a = General(3);
    GeneralFeatureSetting b = General(3);
    SettingParameterItem first;
    SettingParameterItem second;
    first.SetSetting(&a);
    second.SetSetting(&b);
    EXPECT_EQ(first.IsEqual(&second), 1);
    b.SetLineTypeNo(4);
    // The item has to be given b again, since the change to line type 4 was made to b and not to
    // the held copy.
    second.SetSetting(&b);
    EXPECT_EQ(first.IsEqual(&second), 0);
    // Settings of different kinds are never equal.
    TextSetting text;
    second.SetSetting(&text);
    EXPECT_EQ(first.IsEqual(&second), 0);
}

TEST(SettingParameterItem, MergeLeavesTheDifferingFieldsUndefined)
{
    GeneralFeatureSetting a = General(3);
    GeneralFeatureSetting b = General(4);
    SettingParameterItem item;
    SettingParameterItem other;
    item.SetSetting(&a);
    other.SetSetting(&b);
    // Colours 3 and 4 differ, so the colour number becomes UNDEF_SHORT; line type 2, width number
    // 3 and width 0.35 agree on both sides and stay.
    EXPECT_EQ(item.MergeValue(&other), 1);
    const GeneralFeatureSetting* merged = HeldGeneral(item);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetColorNo(), FeatureSettingBase::UNDEF_SHORT);
    EXPECT_EQ(merged->GetLineTypeNo(), 2);
    EXPECT_EQ(merged->GetLineWidthNo(), 3);
    EXPECT_EQ(merged->GetLineWidth(), 0.35);
    EXPECT_EQ(merged->GetColor(), a.GetColor());
    EXPECT_EQ(item.IsEmpty(), 0);

    // Nothing changes when either is empty.
    SettingParameterItem empty;
    // The result is 1 even though nothing was merged, so it does not tell a caller that a value
    // changed.
    EXPECT_EQ(item.MergeValue(&empty), 1);
    EXPECT_EQ(item.IsEmpty(), 0);
    EXPECT_EQ(empty.MergeValue(&other), 1);
    EXPECT_EQ(empty.IsEmpty(), 1);
}

TEST(SettingParameterItem, TakesNoValueFromAnotherItem)
{
    GeneralFeatureSetting setting = General(3);
    SettingParameterItem source;
    source.SetSetting(&setting);
    SettingParameterItem target;
    // A refused transfer returns 0 and leaves the target as it was: an empty one stays empty, and
    // below a filled one stays filled.
    EXPECT_EQ(target.SetValueFrom(&source), 0);
    EXPECT_EQ(target.IsEmpty(), 1);
    SettingParameterItem empty;
    EXPECT_EQ(source.SetValueFrom(&empty), 0);
    EXPECT_EQ(source.IsEmpty(), 0);
}

TEST(SettingParameterItem, CopyIsDeepAndKeepsTheDocument)
{
    Draw2dDocument document;
    GeneralFeatureSetting setting = General(3);
    SettingParameterItem item;
    item.SetDocument(&document);
    item.SetSetting(&setting);
    // The copy shares the document pointer but gets a setting of its own, hence the different
    // addresses below.
    SettingParameterItem copy(item);
    EXPECT_EQ(copy.GetDocument(), &document);
    ASSERT_NE(HeldGeneral(copy), nullptr);
    EXPECT_NE(HeldGeneral(copy), HeldGeneral(item));
    // Emptying the source frees its setting; the copy still reads colour 3 only because it does
    // not share that object.
    item.SetSetting(nullptr);
    EXPECT_EQ(HeldGeneral(copy)->GetColorNo(), 3);

    // Copying an empty item drops the held setting.
    copy.CopyFrom(&item);
    EXPECT_EQ(copy.IsEmpty(), 1);
    EXPECT_EQ(HeldGeneral(copy), nullptr);
}

TEST(ImageSettingParameterItem, CopiesItsDialogValue)
{
    ImageSetting setting;
    // 0.5 has an exact float form, and the value is only copied, so the plain equality check at
    // the end is sound.
    setting.SetBrightness(0.5f);
    ImageSettingParameterItem item;
    item.SetDialogValue(9);
    item.SetSetting(&setting);
    ImageSettingParameterItem copy(item);
    // The dialog value is a member of the image item, so copying the setting alone would lose the
    // 9.
    EXPECT_EQ(copy.GetDialogValue(), 9);
    EXPECT_EQ(copy.IsEqual(&item), 1);
    const FeatureSettingBase* held = nullptr;
    ASSERT_EQ(copy.GetSetting(held), 1);
    ASSERT_TRUE(held->IsKindOf(RUNTIME_CLASS(ImageSetting)));
    EXPECT_EQ(static_cast<const ImageSetting*>(held)->GetBrightness(), 0.5f);
}

} // namespace
