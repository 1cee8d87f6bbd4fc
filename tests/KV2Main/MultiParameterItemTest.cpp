// The item with alternatives: which values it takes, clearing, copies and equality.
#include "CommandParameter.h"
#include "DoubleParameterItem.h"
#include "FeatureParameterItem.h"
#include "MultiParameterItem.h"
#include "PointParameterItem.h"
#include "TextParameterItem.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The mask is a set of MultiParameterInput bits. 0x1F, used below, lets in all five kinds the
// tests try: number, length, angle, point and feature.
MultiParameterItem Multi(WORD mask)
{
    MultiParameterItem item;
    item.SetAllowedInput(mask);
    return item;
}

PointParameterItem Point(double x, double y)
{
    PointParameterItem item;
    item.SetPoint(gp_Pnt2d(x, y));
    return item;
}

// Works for any item class with SetValue(double). The kind a MultiParameterItem reports comes from
// the class given here, not from the number.
template <class Number>
Number NumberItem(double value)
{
    Number item;
    item.SetValue(value);
    return item;
}

FeatureParameterItem Feature(int id)
{
    FeatureParameterItem item;
    // The pick point is fixed at (1, 2); the copy test reads it back to see that it travels with
    // the feature.
    item.SetFeature(id, gp_Pnt2d(1, 2));
    return item;
}

TEST(MultiParameterItem, TakesOnlyTheAllowedAlternatives)
{
    MultiParameterItem item = Multi(MultiParameterInputLength);
    const PointParameterItem point = Point(1, 2);
    const AngleParameterItem angle = NumberItem<AngleParameterItem>(30);
    // A refusal returns 0 and writes nothing: the item stays empty with kind 0, and so do its
    // inner point and number items.
    EXPECT_EQ(item.SetValueFrom(&point), 0);
    EXPECT_EQ(item.SetValueFrom(&angle), 0);
    EXPECT_EQ(item.IsEmpty(), 1);
    EXPECT_EQ(item.GetCurrentKind(), 0);
    EXPECT_EQ(item.GetPointItem().IsEmpty(), 1);
    EXPECT_EQ(item.GetNumberItem().IsEmpty(), 1);

    const LengthParameterItem length = NumberItem<LengthParameterItem>(12.5);
    EXPECT_EQ(item.SetValueFrom(&length), 1);
    EXPECT_EQ(item.IsEmpty(), 0);
    EXPECT_EQ(item.GetCurrentKind(), ParameterItemTypeLength);
    // A length is held in the inner number item. GetCurrentItem gives the address of that inner
    // item, not of a copy, so it stays tied to the life of the multi item.
    EXPECT_EQ(item.GetCurrentItem(), &item.GetNumberItem());
    double value = 0;
    EXPECT_EQ(item.GetNumberItem().GetValue(value), 1);
    EXPECT_EQ(value, 12.5);
    EXPECT_EQ(item.GetValueText(), "12.5");

    // Refusals leave the value as it is.
    EXPECT_EQ(item.SetValueFrom(&point), 0);
    EXPECT_EQ(item.GetCurrentKind(), ParameterItemTypeLength);
    // A text item is refused even though "5" would read as a number: the class of the source
    // counts, not its contents. A null source also just returns 0.
    TextParameterItem text;
    text.SetText("5");
    EXPECT_EQ(item.SetValueFrom(&text), 0);
    EXPECT_EQ(item.SetValueFrom(nullptr), 0);
    EXPECT_EQ(item.GetCurrentKind(), ParameterItemTypeLength);
}

TEST(MultiParameterItem, EachAlternativeNeedsItsBit)
{
    const DoubleParameterItem number = NumberItem<DoubleParameterItem>(1);
    const LengthParameterItem length = NumberItem<LengthParameterItem>(2);
    const AngleParameterItem angle = NumberItem<AngleParameterItem>(3);
    const PointParameterItem point = Point(4, 5);
    const FeatureParameterItem feature = Feature(6);
    struct Case {
        const ParameterItemBase* value;
        WORD bit;
        int kind;
        const char* text;
    };
    const Case cases[] = {
        {&number, MultiParameterInputNumber, ParameterItemTypeDouble, "1"},
        {&length, MultiParameterInputLength, ParameterItemTypeLength, "2"},
        {&angle, MultiParameterInputAngle, ParameterItemTypeAngle, "3"},
        {&point, MultiParameterInputPoint, ParameterItemTypePoint, "4, 5"},
        {&feature, MultiParameterInputFeature, ParameterItemTypeFeature, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind is tried against all bits but its own, then against its own bit alone. So no
        // other bit can let a kind in, and none is needed besides its own.
        MultiParameterItem refusing = Multi(static_cast<WORD>(0x1F & ~c.bit));
        EXPECT_EQ(refusing.SetValueFrom(c.value), 0);
        EXPECT_EQ(refusing.IsEmpty(), 1);

        MultiParameterItem item = Multi(c.bit);
        EXPECT_EQ(item.SetValueFrom(c.value), 1);
        EXPECT_EQ(item.GetCurrentKind(), c.kind);
        ASSERT_NE(item.GetCurrentItem(), nullptr);
        EXPECT_EQ(item.GetCurrentItem()->IsEqual(c.value), 1);
        // A filled feature item has an empty value text, so an empty text does not prove that the
        // item is empty; ask IsEmpty for that.
        EXPECT_EQ(item.GetValueText(), c.text);
    }
}

TEST(MultiParameterItem, AnEmptyValueClearsWhateverTheMask)
{
    for (WORD mask : {WORD(0), WORD(MultiParameterInputPoint), WORD(0x1F)}) {
        MultiParameterItem item = Multi(0x1F);
        const PointParameterItem point = Point(1, 1);
        // The point goes in while the mask still allows it. Were the mask narrowed to 0 first, the
        // point would be refused and there would be nothing left to clear.
        item.SetValueFrom(&point);
        item.SetAllowedInput(mask);
        const LengthParameterItem emptyLength;
        // An empty source is taken before the mask matters: even with mask 0, an empty length
        // returns 1 and clears the item, its inner point included.
        EXPECT_EQ(item.SetValueFrom(&emptyLength), 1) << mask;
        EXPECT_EQ(item.IsEmpty(), 1);
        EXPECT_EQ(item.GetCurrentKind(), 0);
        EXPECT_EQ(item.GetPointItem().IsEmpty(), 1);
    }
}

TEST(MultiParameterItem, TakesTheCurrentAlternativeOfAnotherMultiItem)
{
    MultiParameterItem source = Multi(0x1F);
    const FeatureParameterItem feature = Feature(8);
    source.SetValueFrom(&feature);

    MultiParameterItem target = Multi(MultiParameterInputFeature);
    // The source is looked through to the alternative it holds. The mask is checked against the
    // feature kind, so no bit for multi items is needed.
    EXPECT_EQ(target.SetValueFrom(&source), 1);
    EXPECT_EQ(target.GetCurrentKind(), ParameterItemTypeFeature);
    EXPECT_EQ(target.IsEqual(&source), 1);
    EXPECT_EQ(target.GetFeatureItem().IsSameFeature(8), 1);

    // The kind of the other's number is its own, and this item's mask decides.
    const AngleParameterItem angle = NumberItem<AngleParameterItem>(45);
    source.SetValueFrom(&angle);
    // The target still allows features only, so the angle is refused until the mask is changed on
    // the next line.
    EXPECT_EQ(target.SetValueFrom(&source), 0);
    target.SetAllowedInput(MultiParameterInputAngle);
    EXPECT_EQ(target.SetValueFrom(&source), 1);
    EXPECT_EQ(target.GetCurrentKind(), ParameterItemTypeAngle);

    // A filled item holding no alternative gives nothing.
    MultiParameterItem stuck = Multi(0x1F);
    stuck.SetValueFrom(&angle);
    stuck.SetClearable(0);
    // Clear returns 0 for an item that is not clearable, yet the alternative is gone afterwards:
    // IsEmpty stays 0 while the kind becomes 0 and the text is empty. Code that reads such an item
    // has to check the kind as well as IsEmpty.
    EXPECT_EQ(stuck.Clear(), 0);
    EXPECT_EQ(stuck.IsEmpty(), 0);
    EXPECT_EQ(stuck.GetCurrentKind(), 0);
    EXPECT_EQ(stuck.GetValueText(), "");
    // As stuck is not empty, it does not act as a clearing value, and with no kind it has nothing
    // to hand over. The target keeps its angle.
    EXPECT_EQ(target.SetValueFrom(&stuck), 0);
    EXPECT_EQ(target.GetCurrentKind(), ParameterItemTypeAngle);
}

TEST(MultiParameterItem, CopiesAreWholeAndOwnTheirAlternatives)
{
    MultiParameterItem source = Multi(MultiParameterInputPoint | MultiParameterInputFeature);
    source.SetId(3);
    // These settings sit on the inner items, one of them not in use later, so the copies can be
    // checked for more than the current value.
    source.GetPointItem().SetPointerInput(0);
    source.GetFeatureItem().SetFeatureFilter(0x7E);
    FeatureParameterItem feature = Feature(9);
    feature.SetFeatureFilter(0x6);
    feature.SetEditableOnly(1);
    // The value brings its own settings along: the filter 0x7E set above gives way to the
    // feature's 0x6, and the editable-only flag is taken too, as the checks on the copies show.
    source.SetValueFrom(&feature);

    MultiParameterItem copy(source);
    MultiParameterItem assigned;
    assigned = source;
    // Clone hands over a new object that the caller has to delete, hence the unique_ptr. The
    // downcast in the loop relies on the type asserted next.
    std::unique_ptr<ParameterItemBase> clone(source.Clone());
    ASSERT_EQ(clone->GetType(), ParameterItemTypeMulti);
    for (const MultiParameterItem* item : {&copy, &assigned, static_cast<MultiParameterItem*>(clone.get())}) {
        const MultiParameterItem& multi = *item;
        EXPECT_EQ(multi.GetId(), 3);
        EXPECT_EQ(multi.GetAllowedInput(), source.GetAllowedInput());
        EXPECT_EQ(multi.GetCurrentKind(), ParameterItemTypeFeature);
        EXPECT_EQ(multi.IsEqual(&source), 1);
        EXPECT_EQ(multi.GetPointItem().IsPointerInput(), 0);
        gp_Pnt2d pick;
        EXPECT_EQ(multi.GetFeatureItem().GetPickPoint(pick), 1);
        EXPECT_TRUE(pick.IsEqual(gp_Pnt2d(1, 2), 0.0));
        EXPECT_EQ(multi.GetFeatureItem().GetFeatureFilter(), 0x6u);
        EXPECT_EQ(multi.GetFeatureItem().IsEditableOnly(), 1);
        // The current item must be the copy's own inner item. A pointer copied as it is would
        // still lead into the source.
        EXPECT_EQ(multi.GetCurrentItem(), &multi.GetFeatureItem());
    }
    // Changing the copy to feature 10 must leave the source at 9, which shows that the inner items
    // are not shared.
    copy.GetFeatureItem().SetFeatureID(10);
    EXPECT_EQ(source.GetFeatureItem().IsSameFeature(9), 1);

    // A parameter keeps a clone of the item, as of every other class.
    CommandParameter parameter;
    EXPECT_EQ(parameter.AddItem(&source), 0);
    EXPECT_EQ(parameter.GetItem(0)->IsEqual(&source), 1);
    EXPECT_NE(parameter.GetItem(0), &source);
}

TEST(MultiParameterItem, EqualityLooksAtTheCurrentAlternative)
{
    MultiParameterItem a = Multi(0x1F);
    MultiParameterItem b = Multi(0x1F);
    const PointParameterItem p1 = Point(1, 1);
    // The distances 5e-8 and 0.001 lie on either side of the point tolerance, so the first pair is
    // equal and the second is not.
    const PointParameterItem near = Point(1 + 5e-8, 1);
    const PointParameterItem far = Point(1.001, 1);
    a.SetValueFrom(&p1);
    b.SetValueFrom(&near);
    EXPECT_EQ(a.IsEqual(&b), 1);
    b.SetValueFrom(&far);
    EXPECT_EQ(a.IsEqual(&b), 0);

    // The same number as another kind is another value.
    const LengthParameterItem length = NumberItem<LengthParameterItem>(2);
    const DoubleParameterItem number = NumberItem<DoubleParameterItem>(2);
    a.SetValueFrom(&length);
    b.SetValueFrom(&number);
    // Both hold 2, but one as a length and the other as a plain number. The kind is compared along
    // with the value.
    EXPECT_EQ(a.IsEqual(&b), 0);
    b.SetValueFrom(&length);
    EXPECT_EQ(a.IsEqual(&b), 1);
    // The alternatives not in use do not count.
    b.GetPointItem().SetPoint(gp_Pnt2d(50, 50));
    EXPECT_EQ(a.IsEqual(&b), 1);
    // Equality does not unwrap as SetValueFrom does: a holds this very length, yet a plain length
    // item is not equal to a multi item.
    EXPECT_EQ(a.IsEqual(&length), 0);
}

} // namespace
