// A command's input slot: alternatives held as clones, one of them current.
#include "CommandParameter.h"
#include "DoubleParameterItem.h"
#include "PointParameterItem.h"
#include "SettingParameterItem.h"

#include "GeneralFeatureSetting.h"
#include "MfcTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the item by value, so tests hold it as a local and pass its address to AddItem. That is
// sound because the parameter stores a clone and keeps no pointer to the local.
LengthParameterItem Length(int id, double value)
{
    LengthParameterItem item;
    item.SetId(id);
    item.SetValue(value);
    return item;
}

double ValueOf(const ParameterItemBase* item)
{
    // The preset of -1.0 is a value no test here stores, so a read that writes nothing also fails
    // the caller's comparison. The cast is unchecked: item must really be a DoubleParameterItem or
    // derive from one.
    double value = -1.0;
    EXPECT_EQ(static_cast<const DoubleParameterItem*>(item)->GetValue(value), 1);
    return value;
}

TEST(CommandParameter, StartsWithoutACurrentItem)
{
    CommandParameter parameter;
    EXPECT_EQ(parameter.GetCurrentItem(), nullptr);
    EXPECT_EQ(parameter.GetCurrentItemIndex(), -1);
    EXPECT_MFC_THROW(parameter.GetCurrentItemType(), CInvalidArgException);
    LengthParameterItem length = Length(0, 1.0);
    EXPECT_EQ(parameter.AddItem(&length), 0);
    // Adding does not select. The slot holds one item but has no current one until SetCurrentItem,
    // and asking for the current type throws until then.
    EXPECT_EQ(parameter.GetCurrentItem(), nullptr);
    EXPECT_MFC_THROW(parameter.GetCurrentItemType(), CInvalidArgException);
    EXPECT_EQ(parameter.SetCurrentItem(0), 1);
    EXPECT_EQ(parameter.GetCurrentItemType(), ParameterItemTypeLength);
}

TEST(CommandParameter, AddItemKeepsIndependentClones)
{
    CommandParameter parameter;
    LengthParameterItem length = Length(0, 1.0);
    EXPECT_EQ(parameter.AddItem(&length), 0);
    // The same item twice is no duplicate to the parameter: it gets a second clone at index 1.
    EXPECT_EQ(parameter.AddItem(&length), 1);
    ASSERT_EQ(parameter.GetItemCount(), 2);
    EXPECT_NE(parameter.GetItem(0), &length);
    EXPECT_NE(parameter.GetItem(0), parameter.GetItem(1));

    length.SetValue(5.0);
    EXPECT_EQ(ValueOf(parameter.GetItem(0)), 1.0);
    EXPECT_EQ(ValueOf(parameter.GetItem(1)), 1.0);
    // Writing through the returned pointer changes the stored clone itself, so this shows that the
    // two clones do not share a value either.
    static_cast<LengthParameterItem*>(parameter.GetItem(0))->SetValue(2.0);
    EXPECT_EQ(ValueOf(parameter.GetItem(1)), 1.0);
    EXPECT_MFC_THROW(parameter.GetItem(2), CInvalidArgException);
}

TEST(CommandParameter, AddItemRefusesWhatCannotBeCloned)
{
    CommandParameter parameter;
    EXPECT_EQ(parameter.AddItem(nullptr), -1);
    // The base class itself yields no item to store. AddItem then answers -1, as for null, and the
    // count stays 0.
    ParameterItemBase base;
    EXPECT_EQ(parameter.AddItem(&base), -1);
    EXPECT_EQ(parameter.GetItemCount(), 0);
}

TEST(CommandParameter, SetCurrentItemOutOfRangeKeepsTheCurrentIndex)
{
    CommandParameter parameter;
    LengthParameterItem length = Length(0, 1.0);
    PointParameterItem point;
    parameter.AddItem(&length);
    parameter.AddItem(&point);
    ASSERT_EQ(parameter.SetCurrentItem(1), 1);
    // The indices lie just below the range, at the item count and far above it. A refused call
    // returns 0 and leaves index 1 current.
    for (int index : {-1, 2, 100}) {
        EXPECT_EQ(parameter.SetCurrentItem(index), 0) << index;
        EXPECT_EQ(parameter.GetCurrentItemIndex(), 1);
    }
    EXPECT_EQ(parameter.GetCurrentItemType(), ParameterItemTypePoint);
}

TEST(CommandParameter, SetCurrentItemByIdComparesTheLowSixteenBits)
{
    CommandParameter parameter;
    LengthParameterItem first = Length(2, 1.0);
    LengthParameterItem second = Length(1, 2.0);
    LengthParameterItem third = Length(1, 3.0);
    parameter.AddItem(&first);
    parameter.AddItem(&second);
    parameter.AddItem(&third);
    // 0x10001 cut to sixteen bits is 1. Both index 1 and index 2 carry that id, and the first
    // match in order of adding wins.
    EXPECT_EQ(parameter.SetCurrentItemById(0x10001), 1);
    EXPECT_EQ(parameter.GetCurrentItemIndex(), 1);
    EXPECT_EQ(parameter.SetCurrentItemById(0x20002), 1);
    EXPECT_EQ(parameter.GetCurrentItemIndex(), 0);
    // No item has the id 3, so the call fails and the selection made by 0x20002, index 0, stays.
    EXPECT_EQ(parameter.SetCurrentItemById(3), 0);
    EXPECT_EQ(parameter.GetCurrentItemIndex(), 0);

    // Here the stored id is the wide one: 0x30004 is cut to 4 as well, so both sides of the
    // comparison lose their high bits.
    LengthParameterItem wide = Length(0x30004, 4.0);
    parameter.AddItem(&wide);
    EXPECT_EQ(parameter.SetCurrentItemById(4), 1);
    EXPECT_EQ(parameter.GetCurrentItemIndex(), 3);
}

TEST(CommandParameter, CloneCopiesItemsAndTheCurrentIndex)
{
    CommandParameter parameter;
    LengthParameterItem length = Length(0, 1.0);
    parameter.AddItem(&length);
    parameter.AddItem(&length);
    // The caller owns what Clone returns. An unset selection is copied as -1, although the clone
    // has two items.
    std::unique_ptr<CommandParameter> none(parameter.Clone());
    EXPECT_EQ(none->GetCurrentItemIndex(), -1);
    EXPECT_EQ(none->GetItemCount(), 2);

    parameter.SetCurrentItem(1);
    std::unique_ptr<CommandParameter> clone(parameter.Clone());
    EXPECT_EQ(clone->GetCurrentItemIndex(), 1);
    ASSERT_NE(clone->GetCurrentItem(), nullptr);
    // The clone's current item must be its own object: equal in value, but unaffected when the
    // source's item is set to 9.0 below.
    EXPECT_NE(clone->GetCurrentItem(), parameter.GetCurrentItem());
    EXPECT_EQ(clone->GetCurrentItem()->IsEqual(parameter.GetCurrentItem()), 1);
    static_cast<LengthParameterItem*>(parameter.GetCurrentItem())->SetValue(9.0);
    EXPECT_EQ(ValueOf(clone->GetCurrentItem()), 1.0);
}

TEST(CommandParameter, ClearItemsLeavesValuesThatMayNotBeCleared)
{
    CommandParameter parameter;
    LengthParameterItem kept = Length(0, 1.0);
    kept.SetClearable(0);
    LengthParameterItem cleared = Length(1, 2.0);
    GeneralFeatureSetting general;
    SettingParameterItem setting;
    // The flag is the same as on the kept length, yet ClearItems empties this item. Protection
    // from clearing therefore depends on the item type as well as on the flag.
    setting.SetClearable(0);
    setting.SetSetting(&general);
    parameter.AddItem(&kept);
    parameter.AddItem(&cleared);
    parameter.AddItem(&setting);
    parameter.ClearItems();
    EXPECT_EQ(ValueOf(parameter.GetItem(0)), 1.0);
    EXPECT_EQ(parameter.GetItem(1)->IsEmpty(), 1);
    EXPECT_EQ(parameter.GetItem(2)->IsEmpty(), 1);
}

TEST(CommandParameter, RemoveAllItemsDropsTheCurrentItem)
{
    CommandParameter parameter;
    LengthParameterItem length = Length(0, 1.0);
    parameter.AddItem(&length);
    parameter.SetCurrentItem(0);
    // Index and pointer must be reset along with the items, or the old index 0 would refer to an
    // item that is gone.
    parameter.RemoveAllItems();
    EXPECT_EQ(parameter.GetItemCount(), 0);
    EXPECT_EQ(parameter.GetCurrentItemIndex(), -1);
    EXPECT_EQ(parameter.GetCurrentItem(), nullptr);
}

} // namespace
