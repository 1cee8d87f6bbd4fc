// Behaviour shared by the feature settings that are written to drawing files.
#include "BalloonSetting.h"
#include "DimensionSetting.h"
#include "GeneralFeatureSetting.h"
#include "HatchSetting.h"
#include "LeadSetting.h"
#include "PointMarkerSetting.h"
#include "SettingTestSupport.h"
#include "TextSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using namespace setting_test;

namespace {

template <class S>
class FeatureSettings : public ::testing::Test {
};

using SettingClasses = ::testing::Types<GeneralFeatureSetting, PointMarkerSetting, TextSetting, LeadSetting,
    BalloonSetting, DimensionSetting, HatchSetting>;
TYPED_TEST_SUITE(FeatureSettings, SettingClasses);

// The tests below build on MakeDifferent, so its result is checked first: if it equalled a default
// setting, merging and overlaying the two would prove nothing.
TYPED_TEST(FeatureSettings, DifferentSettingDiffersAndIsValid)
{
    TypeParam standard;
    TypeParam different;
    MakeDifferent(different);
    EXPECT_FALSE(standard == different);
    EXPECT_EQ(TypeParam::IsValidSetting(&standard), 1);
    EXPECT_EQ(TypeParam::IsValidSetting(&different), 1);
}

TYPED_TEST(FeatureSettings, MergeWithAnEqualSettingChangesNothing)
{
    TypeParam a;
    MakeDifferent(a);
    TypeParam b;
    b = a;
    a &= b;
    EXPECT_TRUE(a == b);
    // Merging a setting with itself reads and writes the same object, and no field may become
    // undefined by it.
    a &= a;
    EXPECT_TRUE(a == b);
}

// A merge keeps a field on which both sides agree and makes it undefined where they differ. The
// merged object starts with default values and MakeDifferent changes them all, so nothing defined
// is left, and such a setting no longer counts as valid.
TYPED_TEST(FeatureSettings, MergeOfDifferingSettingsLeavesEveryFieldUndefined)
{
    TypeParam standard;
    TypeParam different;
    MakeDifferent(different);
    TypeParam merged;
    merged &= different;
    EXPECT_EQ(merged.IsForEqualXYScaleSetting(), 0);
    EXPECT_EQ(TypeParam::IsValidSetting(&merged), 0);

    // Every field undefined: overlaying it changes neither of the two sources.
    TypeParam target = standard;
    target |= merged;
    EXPECT_TRUE(target == standard);
    target = different;
    target |= merged;
    EXPECT_TRUE(target == different);

    // Undefined fields stay undefined in later merges, with either source.
    TypeParam again = merged;
    again &= standard;
    again &= different;
    EXPECT_TRUE(again == merged);
}

// The target starts with default values, so a field that the overlay forgot would keep its default
// and make the comparison fail.
TYPED_TEST(FeatureSettings, OverlayCopiesEveryDefinedField)
{
    TypeParam target;
    TypeParam different;
    MakeDifferent(different);
    target |= different;
    EXPECT_TRUE(target == different);
}

// The steps build on each other through one object: the merge leaves it undefined, the overlay
// then fills it with the values of the different setting, and the copy makes it undefined again.
TYPED_TEST(FeatureSettings, VirtualOperationsForwardToTheOperators)
{
    TypeParam a;
    TypeParam different;
    MakeDifferent(different);
    FeatureSettingBase* base = &a;
    EXPECT_EQ(base->IsEqual(&different), 0);
    base->SettingAndSetting(&different);
    TypeParam merged;
    merged &= different;
    EXPECT_EQ(base->IsEqual(&merged), 1);
    base->SetOnlyDefValue(&different);
    EXPECT_TRUE(a == different);
    base->Copy(&merged);
    EXPECT_TRUE(a == merged);
}

TYPED_TEST(FeatureSettings, CopyObjectGivesAnEqualObjectOfTheSameClass)
{
    TypeParam source;
    MakeDifferent(source);
    const FeatureSettingBase& base = source;
    // The caller owns the object that CopyObject returns, so it goes straight into a unique_ptr.
    std::unique_ptr<FeatureSettingBase> copy(base.CopyObject());
    ASSERT_NE(copy, nullptr);
    // Comparing the runtime class catches a copy made as a base object, and the cast in the next
    // check depends on it.
    EXPECT_EQ(copy->GetRuntimeClass(), TypeParam::GetThisClass());
    EXPECT_TRUE(*static_cast<TypeParam*>(copy.get()) == source);
    EXPECT_EQ(copy->IsEqual(&source), 1);
}

TYPED_TEST(FeatureSettings, ArgumentOfAnotherClassChangesNothing)
{
    TypeParam different;
    MakeDifferent(different);
    // A base object and a setting of another class, both with every field of their own unlike ours.
    FeatureSettingBase plainBase;
    plainBase.SetForEqualXYScaleSettingFlg(2);
    BalloonSetting balloon;
    GeneralFeatureSetting general;
    // Balloon settings are tested against a general setting, all other classes against a balloon
    // setting, so the argument is foreign in every case.
    FeatureSettingBase* other = std::is_same_v<TypeParam, BalloonSetting>
        ? static_cast<FeatureSettingBase*>(&general)
        : static_cast<FeatureSettingBase*>(&balloon);
    MakeDifferent(balloon);
    MakeDifferent(general);

    // The null pointer is cast because the elements of a braced list in a range-based for must all
    // have the same type.
    for (const FeatureSettingBase* argument : {other, &plainBase, static_cast<FeatureSettingBase*>(nullptr)}) {
        // A fresh target for each argument, so that a change caused by one cannot be hidden or
        // repeated by the next.
        TypeParam target;
        FeatureSettingBase* base = &target;
        base->Copy(argument);
        base->SettingAndSetting(argument);
        base->SetOnlyDefValue(argument);
        EXPECT_TRUE(target == TypeParam());
        EXPECT_EQ(base->IsEqual(argument), 0);
    }
}

TYPED_TEST(FeatureSettings, RecordsRoundTrip)
{
    TypeParam standard;
    TypeParam different;
    MakeDifferent(different);
    TypeParam merged;
    merged &= different; // every field undefined, "\n" texts included

    for (TypeParam* source : {&standard, &different, &merged}) {
        // Reading does not restore the flag, and the merge has set it to 0 in one of the sources;
        // without this line the comparison could fail for a reason unrelated to the record.
        source->SetForEqualXYScaleSettingFlg(1); // the flag is not in the record
        const std::vector<BYTE> bytes = RecordOf(*source);
        TypeParam read;
        ReadRecord(bytes, read, CURRENT_VERSION);
        EXPECT_TRUE(read == *source);
        // Equal bytes on a second writing show that undefined values also survive the way through
        // the record.
        EXPECT_EQ(RecordOf(read), bytes);
    }
}

TYPED_TEST(FeatureSettings, BaseFlagIsNotWritten)
{
    TypeParam one;
    TypeParam zero;
    zero.SetForEqualXYScaleSettingFlg(0);
    EXPECT_EQ(RecordOf(one), RecordOf(zero));
}

TYPED_TEST(FeatureSettings, TruncatedRecordRaisesEndOfFile)
{
    TypeParam source;
    std::vector<BYTE> bytes = RecordOf(source);
    // One byte less than the shortest complete record of this object must already be noticed, and
    // not read as a default value.
    bytes.pop_back();
    TypeParam read;
    EXPECT_ARCHIVE_THROW(ReadRecord(bytes, read, CURRENT_VERSION), CArchiveException::endOfFile);
}

} // namespace
