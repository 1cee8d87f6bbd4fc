// What every item class shares: the factory, the initial flags, cloning, copying, equality
// and taking values, run over every type code the factory makes.
#include "ColorParameterItem.h"
#include "CreateParameterItem.h"
#include "DoubleParameterItem.h"
#include "DrawComponentParameterItem.h"
#include "DrawingParameterItem.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "IntegerParameterItem.h"
#include "LayerParameterItem.h"
#include "LineTypeParameterItem.h"
#include "LineWidthParameterItem.h"
#include "ListParameterItem.h"
#include "MultiParameterItem.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"
#include "SettingParameterItem.h"
#include "TextParameterItem.h"

#include "Draw2dDocument.h"
#include "GeneralFeatureSetting.h"
#include "ImageSetting.h"
#include "Paper2dFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ItemPtr = std::unique_ptr<ParameterItemBase>;

// The codes that the looping tests run over. A code added to the factory needs a higher limit
// here, a value in ValueFiller::Fill and a change to the null test, which expects 25 to be
// unknown.
const std::vector<int>& BuiltCodes()
{
    // Filled by the lambda on the first call and kept for the rest of the run, so returning a
    // reference is sound.
    static const std::vector<int> codes = [] {
        std::vector<int> all;
        for (int code = 1; code <= 24; ++code)
            all.push_back(code);
        return all;
    }();
    return codes;
}

ItemPtr Make(int code)
{
    // The caller owns the new item. For an unknown code the pointer is null, so it has to be
    // tested before use.
    return ItemPtr(CreateParameterItem(code));
}

// Gives the item one of two different values of its kind.
class ValueFiller {
public:
    // Sets A and B apart in one field each, which is enough for items holding them to compare as
    // different.
    ValueFiller()
    {
        m_generalA.SetColorNo(3);
        m_generalB.SetColorNo(4);
        m_imageA.SetContrast(0.5f);
        m_imageB.SetContrast(0.25f);
    }

    // Finds the item's class by trying casts in turn, so a derived class has to be tried before
    // its base if it needs a value of its own. Variant 0 gives the first value, any other number
    // the second. Several branches add to the contents instead of replacing them, so it is meant
    // for a new item.
    void Fill(ParameterItemBase* item, int variant) const
    {
        const bool a = variant == 0;
        if (auto* number = dynamic_cast<DoubleParameterItem*>(item)) {
            // Length and angle items end up here too, as they derive from the double item.
            number->SetValue(a ? 12.5 : -3.0);
        } else if (auto* integer = dynamic_cast<IntegerParameterItem*>(item)) {
            integer->SetValue(a ? 7 : -7);
        } else if (auto* text = dynamic_cast<TextParameterItem*>(item)) {
            // The two texts differ only in case, so equality has to be case-sensitive to tell them
            // apart.
            text->SetText(a ? "abc" : "ABC");
        } else if (auto* list = dynamic_cast<ListParameterItem*>(item)) {
            // A new list has no options, so they are set before one is selected. Both variants
            // share them and differ in the selection alone.
            list->SetOptionsText("a|b|c");
            list->SetSelection(a ? 1 : 2);
        } else if (auto* scale = dynamic_cast<ScaleParameterItem*>(item)) {
            scale->SetScale(a ? 2.0 : 1.0, a ? 3.0 : 1.0);
        } else if (auto* point = dynamic_cast<PointParameterItem*>(item)) {
            // Only y differs, so a comparison that stopped at x would be noticed.
            point->SetPoint(a ? gp_Pnt2d(1, 2) : gp_Pnt2d(1, 3));
        } else if (auto* points = dynamic_cast<PointArrayParameterItem*>(item)) {
            // The first point is the same in both variants; the difference is in the second, so
            // the whole array has to be compared.
            points->AddPoint(gp_Pnt2d(0, 0));
            points->AddPoint(a ? gp_Pnt2d(5, 0) : gp_Pnt2d(0, 5));
        } else if (auto* color = dynamic_cast<ColorParameterItem*>(item)) {
            color->SetColorNo(a ? 2 : 9);
        } else if (auto* lineType = dynamic_cast<LineTypeParameterItem*>(item)) {
            lineType->SetLineTypeNo(a ? 1 : 4);
        } else if (auto* lineWidth = dynamic_cast<LineWidthParameterItem*>(item)) {
            lineWidth->SetLineWidth(a ? 2 : 5, a ? 0.25 : 0.5);
        } else if (auto* layer = dynamic_cast<LayerParameterItem*>(item)) {
            layer->SetLayerId(a ? 1 : 2);
        } else if (auto* drawing = dynamic_cast<DrawingParameterItem*>(item)) {
            // Both variants name the same paper feature and differ only in the second argument.
            drawing->SetDrawing(m_document.GetPaperFeature(), a ? 0 : 1);
        } else if (auto* image = dynamic_cast<ImageSettingParameterItem*>(item)) {
            // This branch must stay ahead of the next one: an image setting item is also a
            // SettingParameterItem and would otherwise be given a general setting.
            image->SetSetting(a ? &m_imageA : &m_imageB);
        } else if (auto* setting = dynamic_cast<SettingParameterItem*>(item)) {
            setting->SetSetting(a ? &m_generalA : &m_generalB);
        } else if (auto* component = dynamic_cast<DrawComponentParameterItem*>(item)) {
            component->SetDefineId(a ? 4 : 5);
        } else if (auto* path = dynamic_cast<FilePathParameterItem*>(item)) {
            // File path items have a branch of their own because they do not derive from the text
            // item. Again only the case differs.
            path->SetText(a ? "/tmp/a.kvc" : "/tmp/A.kvc");
        } else if (auto* feature = dynamic_cast<FeatureParameterItem*>(item)) {
            // The pick point is the same, so the id alone has to make the two items unequal.
            feature->SetFeature(a ? 11 : 12, gp_Pnt2d(1, 2));
        } else if (auto* list = dynamic_cast<FeatureListParameterItem*>(item)) {
            list->ToggleFeature(11, gp_Pnt2d(0, 0));
            list->ToggleFeature(a ? 12 : 13, gp_Pnt2d(1, 0));
        } else if (auto* sequence = dynamic_cast<FeatureSequenceParameterItem*>(item)) {
            sequence->AppendFeature(11, gp_Pnt2d(0, 0));
            // Variant 0 appends feature 11 twice, which a sequence can hold; the other variant has
            // 11 and then 12.
            sequence->AppendFeature(a ? 11 : 12, gp_Pnt2d(1, 0));
        } else if (auto* sequences = dynamic_cast<FeatureSequenceListParameterItem*>(item)) {
            // Both variants make the same two picks. Variant 0 finishes the sequence after 11, so
            // 12 begins another, while the other variant keeps both together. Equality therefore
            // has to see where a sequence ends, not only which features it holds.
            sequences->AddPick(11, gp_Pnt2d(0, 0));
            if (a)
                sequences->FinishLastSequence();
            sequences->AddPick(12, gp_Pnt2d(1, 0));
        } else if (auto* group = dynamic_cast<FeatureGroupParameterItem*>(item)) {
            CDWordArray ids;
            ids.Add(11);
            ids.Add(a ? 12 : 13);
            group->AddIds(ids);
        } else if (auto* multi = dynamic_cast<MultiParameterItem*>(item)) {
            // A new multi item allows no input at all, so the kinds must be allowed before the
            // length is offered to it.
            multi->SetAllowedInput(MultiParameterInputPoint | MultiParameterInputLength);
            LengthParameterItem length;
            length.SetValue(a ? 4.0 : 5.0);
            multi->SetValueFrom(&length);
        } else {
            // Reached by an item class without a branch above. It fails the test instead of
            // letting an item without a value go unnoticed.
            ADD_FAILURE() << "no value for type " << item->GetType();
        }
    }

private:
    // Supplies the paper feature for drawing items. The tests declare the filler ahead of the
    // items, so this and the settings below are still there when the items are destroyed.
    Draw2dDocument m_document;
    GeneralFeatureSetting m_generalA;
    GeneralFeatureSetting m_generalB;
    ImageSetting m_imageA;
    ImageSetting m_imageB;
};

// Gives the item an id, texts and flags that differ from the initial ones (clearable stays 1).
void Dress(ParameterItemBase* item)
{
    // Each value is the opposite of, or far from, what the factory gives: editable goes from 1 to
    // 0, retention from 0 to 2, the base point item from 0xFFFF to 3. A field forgotten in copying
    // would show its initial value.
    item->SetId(0x10007);
    item->SetName("name");
    item->SetDescription("prompt.");
    item->SetMessageText("message");
    item->SetEditable(0);
    item->SetOptional(1);
    item->SetDirectEntry(0);
    item->SetRetention(2);
    item->SetBasePointItemId(3);
}

// Covers everything an item carries besides its value, which IsEqual does not look at. The checks
// are EXPECTs, so one run reports all the fields that differ.
void ExpectSameDress(const ParameterItemBase& actual, const ParameterItemBase& expected)
{
    EXPECT_EQ(actual.GetType(), expected.GetType());
    EXPECT_EQ(actual.GetId(), expected.GetId());
    EXPECT_EQ(actual.GetName(), expected.GetName());
    EXPECT_EQ(actual.GetDescription(), expected.GetDescription());
    EXPECT_EQ(actual.GetMessageText(), expected.GetMessageText());
    EXPECT_EQ(actual.IsEditable(), expected.IsEditable());
    EXPECT_EQ(actual.IsOptional(), expected.IsOptional());
    EXPECT_EQ(actual.IsDirectEntry(), expected.IsDirectEntry());
    EXPECT_EQ(actual.IsClearable(), expected.IsClearable());
    EXPECT_EQ(actual.GetRetention(), expected.GetRetention());
    EXPECT_EQ(actual.HasNoDefault(), expected.HasNoDefault());
    EXPECT_EQ(actual.GetBasePointItemId(), expected.GetBasePointItemId());
}

// A new item of the code holding value 0 or 1, dressed when asked.
ItemPtr MakeFilled(int code, const ValueFiller& filler, int variant, bool dressed = false)
{
    // Dressing comes before filling, so the value is set on an item already marked as not
    // editable.
    ItemPtr item = Make(code);
    if (dressed)
        Dress(item.get());
    filler.Fill(item.get(), variant);
    // Guards the tests that follow: two items left empty would compare as equal whatever values
    // were meant.
    EXPECT_EQ(item->IsEmpty(), 0) << code;
    return item;
}

bool IsSettingCode(int code)
{
    // Setting items are left out of the SetValueFrom test and are emptied by Clear even when they
    // are not clearable.
    return code == ParameterItemTypeSetting || code == ParameterItemTypeImageSetting;
}

// The items whose Clear drops their contents whether or not they may be cleared.
bool DropsContentsOnClear(int code)
{
    // The second part is a range, so it relies on the feature codes being consecutive. A new code
    // numbered between the two ends would be expected to behave the same way.
    return code == ParameterItemTypePointArray || (code >= ParameterItemTypeFeature && code <= ParameterItemTypeFeatureGroup);
}

TEST(CreateParameterItem, AnswersNullOutsideTheCodes)
{
    // 0 and 25 are the nearest neighbours of the range 1 to 24; the negative values show that the
    // sign is not dropped.
    for (int code : {0, -1, -24, 25, 1000})
        EXPECT_EQ(Make(code), nullptr) << code;
}

// Fixes the state that every item starts in. Dress chooses its values against this list, so a
// changed initial value may call for a change there.
TEST(CreateParameterItem, MakesAnEmptyItemOfEachCodeWithTheInitialFlags)
{
    for (int code : BuiltCodes()) {
        // Adds the code to every failure below, which would otherwise not say which item class it
        // was.
        SCOPED_TRACE(code);
        ItemPtr item = Make(code);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetType(), code);
        EXPECT_EQ(item->IsEmpty(), 1);
        EXPECT_EQ(item->GetId(), 0);
        EXPECT_TRUE(item->GetName().IsEmpty());
        EXPECT_TRUE(item->GetDescription().IsEmpty());
        EXPECT_TRUE(item->GetMessageText().IsEmpty());
        EXPECT_EQ(item->IsEditable(), 1);
        EXPECT_EQ(item->IsOptional(), 0);
        EXPECT_EQ(item->IsDirectEntry(), 1);
        EXPECT_EQ(item->IsClearable(), 1);
        EXPECT_EQ(item->GetRetention(), 0);
        EXPECT_EQ(item->HasNoDefault(), 1);
        EXPECT_EQ(item->GetBasePointItemId(), 0xFFFF);
        // Made through the run-time class of the code.
        EXPECT_TRUE(item->IsKindOf(RUNTIME_CLASS(ParameterItemBase)));
        // Creates a second item from the first one's own run-time class. A class that lacked its
        // own run-time information would create an object of its base and so report another type.
        // The result is owned here as well.
        ItemPtr byClass(static_cast<ParameterItemBase*>(item->GetRuntimeClass()->CreateObject()));
        ASSERT_NE(byClass, nullptr);
        EXPECT_EQ(byClass->GetType(), code);
    }
}

TEST(CreateParameterItem, KeepsTheClassTree)
{
    // The temporary item lives until the end of the statement, so using its raw pointer here is
    // fine.
    EXPECT_TRUE(Make(ParameterItemTypeLength)->IsKindOf(RUNTIME_CLASS(DoubleParameterItem)));
    EXPECT_TRUE(Make(ParameterItemTypeAngle)->IsKindOf(RUNTIME_CLASS(DoubleParameterItem)));
    EXPECT_TRUE(Make(ParameterItemTypeImageSetting)->IsKindOf(RUNTIME_CLASS(SettingParameterItem)));
    EXPECT_FALSE(Make(ParameterItemTypeLength)->IsKindOf(RUNTIME_CLASS(AngleParameterItem)));
    EXPECT_FALSE(Make(ParameterItemTypeSetting)->IsKindOf(RUNTIME_CLASS(ImageSettingParameterItem)));
    // A file path also holds a text, yet it is no text item, so code that handles text items will
    // not see it.
    EXPECT_FALSE(Make(ParameterItemTypeFilePath)->IsKindOf(RUNTIME_CLASS(TextParameterItem)));
    // Every other class derives from the base directly.
    for (int code : BuiltCodes()) {
        // These three are checked above; they are the ones with a more specific parent.
        if (code == ParameterItemTypeLength || code == ParameterItemTypeAngle || code == ParameterItemTypeImageSetting)
            continue;
        // Compares the direct parent, where IsKindOf would accept any ancestor. The feature list
        // and the feature sequence share the C++ base FeaturePickArrayItem, but their run-time
        // classes are expected to name ParameterItemBase as parent.
        EXPECT_EQ(Make(code)->GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(ParameterItemBase)) << code;
    }
}

TEST(CreateParameterItem, GivesEachClassItsInitialSettings)
{
    // The casts in this test are unchecked and rest on the factory making the right class for each
    // code, which the tests above cover.
    ItemPtr point = Make(ParameterItemTypePoint);
    EXPECT_EQ(static_cast<PointParameterItem*>(point.get())->IsPointerInput(), 1);
    ItemPtr points = Make(ParameterItemTypePointArray);
    EXPECT_EQ(static_cast<PointArrayParameterItem*>(points.get())->GetPointCount(), 0);
    EXPECT_EQ(static_cast<PointArrayParameterItem*>(points.get())->IsFinished(), 0);
    ItemPtr list = Make(ParameterItemTypeList);
    EXPECT_EQ(static_cast<ListParameterItem*>(list.get())->GetOptionCount(), 0);
    ItemPtr text = Make(ParameterItemTypeText);
    EXPECT_EQ(static_cast<TextParameterItem*>(text.get())->IsMultiLine(), 0);
    EXPECT_EQ(static_cast<TextParameterItem*>(text.get())->IsEmptyTextAllowed(), 0);
    ItemPtr color = Make(ParameterItemTypeColor);
    EXPECT_EQ(static_cast<ColorParameterItem*>(color.get())->GetColorTable(), nullptr);
    EXPECT_EQ(static_cast<ColorParameterItem*>(color.get())->GetSecondNo(), -1);
    EXPECT_EQ(static_cast<ColorParameterItem*>(color.get())->GetPickerMode(), 1);
    ItemPtr lineType = Make(ParameterItemTypeLineType);
    EXPECT_EQ(static_cast<LineTypeParameterItem*>(lineType.get())->GetLineTypeTable(), nullptr);
    EXPECT_EQ(static_cast<LineTypeParameterItem*>(lineType.get())->GetPickerMode(), 1);
    ItemPtr lineWidth = Make(ParameterItemTypeLineWidth);
    EXPECT_EQ(static_cast<LineWidthParameterItem*>(lineWidth.get())->GetLineWidthTable(), nullptr);
    EXPECT_EQ(static_cast<LineWidthParameterItem*>(lineWidth.get())->GetSecondNo(), -1);
    EXPECT_EQ(static_cast<LineWidthParameterItem*>(lineWidth.get())->GetPickerMode(), 1);
    ItemPtr layer = Make(ParameterItemTypeLayer);
    EXPECT_EQ(static_cast<LayerParameterItem*>(layer.get())->GetDocument(), nullptr);
    EXPECT_EQ(static_cast<LayerParameterItem*>(layer.get())->GetListMode(), 27);
    ItemPtr drawing = Make(ParameterItemTypeDrawing);
    EXPECT_EQ(static_cast<DrawingParameterItem*>(drawing.get())->GetDocument(), nullptr);
    EXPECT_EQ(static_cast<DrawingParameterItem*>(drawing.get())->GetListMode(), 3);
    ItemPtr component = Make(ParameterItemTypeDrawComponent);
    EXPECT_EQ(static_cast<DrawComponentParameterItem*>(component.get())->GetDefineTable(), nullptr);
    ItemPtr image = Make(ParameterItemTypeImageSetting);
    EXPECT_EQ(static_cast<ImageSettingParameterItem*>(image.get())->GetDocument(), nullptr);
    EXPECT_EQ(static_cast<ImageSettingParameterItem*>(image.get())->GetDialogValue(), 0);

    ItemPtr feature = Make(ParameterItemTypeFeature);
    auto* single = static_cast<FeatureParameterItem*>(feature.get());
    EXPECT_EQ(single->GetFeatureFilter(), 0xFFFFFFFFu);
    EXPECT_EQ(single->TakesSelection(), 0);
    EXPECT_EQ(single->IsEditableOnly(), 0);
    // Sets an id without saying where the feature was picked.
    single->SetFeatureID(5);
    // Starts away from the origin, so the check two lines on shows that the call really wrote to
    // it.
    gp_Pnt2d pick(9, 9);
    EXPECT_EQ(single->GetPickPoint(pick), 1);
    // With a tolerance of 0 the point has to be the origin exactly.
    EXPECT_TRUE(pick.IsEqual(gp_Pnt2d(0, 0), 0.0));
    for (int code : {ParameterItemTypeFeatureList, ParameterItemTypeFeatureSequence}) {
        ItemPtr picks = Make(code);
        // Both classes share this base, so one set of checks serves the two of them.
        auto* array = static_cast<FeaturePickArrayItem*>(picks.get());
        EXPECT_EQ(array->GetFeatureFilter(), 0xFFFFFFFFu);
        EXPECT_EQ(array->GetFeatureCount(), 0);
        EXPECT_EQ(array->IsFinished(), 0);
        EXPECT_EQ(array->IsEditableOnly(), 0);
    }
    ItemPtr featureList = Make(ParameterItemTypeFeatureList);
    EXPECT_EQ(static_cast<FeatureListParameterItem*>(featureList.get())->GetFurtherSetting(), 0);
    ItemPtr sequences = Make(ParameterItemTypeFeatureSequenceList);
    auto* sequenceList = static_cast<FeatureSequenceListParameterItem*>(sequences.get());
    EXPECT_EQ(sequenceList->GetFeatureFilter(), 0xFFFFFFFFu);
    EXPECT_EQ(sequenceList->GetSequenceCount(), 0);
    EXPECT_EQ(sequenceList->IsFinished(), 0);
    EXPECT_EQ(sequenceList->IsEditableOnly(), 0);
    ItemPtr groupItem = Make(ParameterItemTypeFeatureGroup);
    auto* group = static_cast<FeatureGroupParameterItem*>(groupItem.get());
    EXPECT_EQ(group->GetFeatureFilter(), 0xFFFFFFFFu);
    EXPECT_EQ(group->TakesSelection(), 0);
    EXPECT_EQ(group->IsEditableOnly(), 0);
    EXPECT_EQ(group->GetToggleMode(), 1);
    EXPECT_EQ(group->GetAllowedSideModes(), 0xFFFFu);
    EXPECT_EQ(group->GetAllowedPartModes(), 0xFFFFu);
    EXPECT_EQ(group->GetAllowedShapeModes(), 0xFFFFu);
    EXPECT_EQ(group->GetRangeCount(), 0);
    ItemPtr multiItem = Make(ParameterItemTypeMulti);
    auto* multi = static_cast<MultiParameterItem*>(multiItem.get());
    // Nothing is allowed until SetAllowedInput is called, which is why ValueFiller does that
    // first.
    EXPECT_EQ(multi->GetAllowedInput(), 0);
    EXPECT_EQ(multi->GetCurrentKind(), 0);
    // The point, number and feature items below exist from the start, but none of them is current
    // until a value is given.
    EXPECT_EQ(multi->GetCurrentItem(), nullptr);
    EXPECT_EQ(multi->GetPointItem().IsEmpty(), 1);
    EXPECT_EQ(multi->GetPointItem().IsPointerInput(), 1);
    EXPECT_EQ(multi->GetNumberItem().IsEmpty(), 1);
    // The inner number item is a plain double, even though the multi item also takes its value
    // from a length.
    EXPECT_EQ(multi->GetNumberItem().GetType(), ParameterItemTypeDouble);
    EXPECT_EQ(multi->GetFeatureItem().IsEmpty(), 1);
    EXPECT_EQ(multi->GetFeatureItem().GetFeatureFilter(), 0xFFFFFFFFu);
    EXPECT_EQ(multi->GetFeatureItem().TakesSelection(), 0);
    EXPECT_EQ(multi->GetFeatureItem().IsEditableOnly(), 0);
}

TEST(ParameterItemBase, CloneOfAFilledItemIsEqualWithTheSameDress)
{
    ValueFiller filler;
    for (int code : BuiltCodes()) {
        SCOPED_TRACE(code);
        // Dressed, so that a clone made with the factory's flags does not pass.
        ItemPtr item = MakeFilled(code, filler, 0, true);
        ItemPtr clone(item->Clone());
        ASSERT_NE(clone, nullptr);
        // Guards against a clone made by a base class, which might still report plausible values.
        EXPECT_EQ(clone->GetRuntimeClass(), item->GetRuntimeClass());
        // Asked from both sides, since the answer comes from the item on the left and the two
        // might disagree.
        EXPECT_EQ(clone->IsEqual(item.get()), 1);
        EXPECT_EQ(item->IsEqual(clone.get()), 1);
        EXPECT_EQ(clone->IsEmpty(), 0);
        // Needed besides IsEqual, which compares values and ignores id, texts and flags.
        ExpectSameDress(*clone, *item);
    }
}

TEST(ParameterItemBase, CopyFromItselfChangesNothing)
{
    ValueFiller filler;
    for (int code : BuiltCodes()) {
        SCOPED_TRACE(code);
        ItemPtr item = MakeFilled(code, filler, 0, true);
        // A separate record of the state before. Comparing the item with itself afterwards would
        // prove nothing.
        ItemPtr before(item->Clone());
        // A copy that first clears its target and then reads the source would lose the value here,
        // since both are the same item.
        item->CopyFrom(item.get());
        EXPECT_EQ(item->IsEqual(before.get()), 1);
        EXPECT_EQ(item->IsEmpty(), 0);
        ExpectSameDress(*item, *before);
    }
}

TEST(ParameterItemBase, EmptinessDecidesEqualityBeforeTheValues)
{
    ValueFiller filler;
    for (int code : BuiltCodes()) {
        SCOPED_TRACE(code);
        ItemPtr empty1 = Make(code);
        ItemPtr empty2 = Make(code);
        ItemPtr filledA = MakeFilled(code, filler, 0);
        ItemPtr filledB = MakeFilled(code, filler, 1);
        // Two empty items of one type are equal, although neither holds a value to compare.
        EXPECT_EQ(empty1->IsEqual(empty2.get()), 1);
        EXPECT_EQ(empty1->IsEqual(filledA.get()), 0);
        EXPECT_EQ(filledA->IsEqual(empty1.get()), 0);
        // Both are filled, so here the values decide. This also proves that the filler's two
        // variants really differ for each code.
        EXPECT_EQ(filledA->IsEqual(filledB.get()), 0);
        // Null counts as unequal and must not be followed.
        EXPECT_EQ(filledA->IsEqual(nullptr), 0);
    }
}

TEST(ParameterItemBase, SetValueFromTakesTheValueAndKeepsTheDress)
{
    ValueFiller filler;
    for (int code : BuiltCodes()) {
        // The setting items are not covered here; the loop runs over the other 22 codes.
        if (IsSettingCode(code))
            continue;
        SCOPED_TRACE(code);
        ItemPtr item = MakeFilled(code, filler, 0, true);
        // Taken before the value changes, as the record of the id, texts and flags that have to
        // survive.
        ItemPtr dress(item->Clone());
        ItemPtr other = MakeFilled(code, filler, 1);
        EXPECT_EQ(item->SetValueFrom(other.get()), 1);
        // The other item is undressed, so this also shows that equality looks at the value alone.
        EXPECT_EQ(item->IsEqual(other.get()), 1);
        ExpectSameDress(*item, *dress);

        ItemPtr empty = Make(code);
        // An empty source is accepted as well: the answer is 1 and the target becomes empty,
        // though its dress stays. A result of 1 therefore does not mean that the item holds a
        // value.
        EXPECT_EQ(item->SetValueFrom(empty.get()), 1);
        EXPECT_EQ(item->IsEmpty(), 1);
        ExpectSameDress(*item, *dress);
    }
}

TEST(ParameterItemBase, ValueOperationsIgnoreItemsOfAnotherKind)
{
    ValueFiller filler;
    ItemPtr number = MakeFilled(ParameterItemTypeDouble, filler, 0);
    ItemPtr text = MakeFilled(ParameterItemTypeText, filler, 0);
    EXPECT_EQ(number->SetValueFrom(text.get()), 0);
    // Null is answered with 0, like an item of an unrelated kind.
    EXPECT_EQ(number->SetValueFrom(nullptr), 0);
    EXPECT_EQ(number->IsEqual(text.get()), 0);
    // CopyFrom is called here without an answer to check, so the refusal shows only in the number
    // keeping its type and still being filled.
    number->CopyFrom(text.get());
    EXPECT_EQ(number->GetType(), ParameterItemTypeDouble);
    EXPECT_EQ(number->IsEmpty(), 0);
    // A length takes the value of a plain number, but is not copied from one.
    ItemPtr length = Make(ParameterItemTypeLength);
    // The value passes from the base class to the derived one, and equality accepts the pair as
    // well.
    EXPECT_EQ(length->SetValueFrom(number.get()), 1);
    EXPECT_EQ(length->IsEqual(number.get()), 1);
    ItemPtr emptyLength = Make(ParameterItemTypeLength);
    // The same pair of classes as above, but here nothing is taken: copying asks for a closer
    // match of class than taking a value does.
    emptyLength->CopyFrom(number.get());
    EXPECT_EQ(emptyLength->GetType(), ParameterItemTypeLength);
    EXPECT_EQ(emptyLength->IsEmpty(), 1);
}

TEST(ParameterItemBase, CopyConstructorCopiesTheWholeItem)
{
    ValueFiller filler;
    // Uses the copy constructor itself on a plain local, where the tests above go through Clone.
    PointArrayParameterItem points;
    Dress(&points);
    filler.Fill(&points, 0);
    // Set after the points are added, and checked on its own below besides equality.
    points.SetFinished(1);
    PointArrayParameterItem copy(points);
    EXPECT_EQ(copy.IsEqual(&points), 1);
    EXPECT_EQ(copy.IsFinished(), 1);
    ExpectSameDress(copy, points);
}

// Covers Clear with the flag off, where the classes fall into four groups, and then with it on,
// where they all behave alike. Callers cannot rely on the answer alone: with the flag off it may
// be 1 for an item that is still filled.
TEST(ParameterItemBase, ClearRespectsTheClearableFlag)
{
    ValueFiller filler;
    for (int code : BuiltCodes()) {
        SCOPED_TRACE(code);
        ItemPtr item = MakeFilled(code, filler, 0);
        // Kept to tell an untouched item from one that has lost its contents, as both still count
        // as filled.
        ItemPtr before(item->Clone());
        item->SetClearable(0);
        const int result = item->Clear();
        if (DropsContentsOnClear(code)) {
            // Drops its points or features but stays filled.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(item->IsEmpty(), 0);
            // Both items are filled, so the difference can only lie in the contents that were
            // dropped.
            EXPECT_EQ(item->IsEqual(before.get()), 0);
        } else if (code == ParameterItemTypeMulti) {
            // Forgets which alternative holds the value but stays filled.
            EXPECT_EQ(result, 0);
            // Nothing is current any more, yet the item is not empty. Code that sees a filled
            // multi item must still be ready for GetCurrentItem to return null.
            EXPECT_EQ(item->IsEmpty(), 0);
            EXPECT_EQ(static_cast<MultiParameterItem*>(item.get())->GetCurrentKind(), 0);
            EXPECT_EQ(static_cast<MultiParameterItem*>(item.get())->GetCurrentItem(), nullptr);
        } else if (IsSettingCode(code)) {
            // The clearable flag does not hold these back: they are emptied at once.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(item->IsEmpty(), 1);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(item->IsEmpty(), 0);
            // The remaining classes obey the flag fully, and the value is unchanged.
            EXPECT_EQ(item->IsEqual(before.get()), 1);
        }
        // Continues with the same item, which may already have lost its contents or be empty.
        // Clear still has to answer 1 and leave it empty.
        item->SetClearable(1);
        EXPECT_EQ(item->Clear(), 1);
        EXPECT_EQ(item->IsEmpty(), 1);
    }
}

TEST(ParameterItemBase, MergeValueClearsOnDifference)
{
    ValueFiller filler;
    ItemPtr a = MakeFilled(ParameterItemTypeInteger, filler, 0);
    ItemPtr same = MakeFilled(ParameterItemTypeInteger, filler, 0);
    ItemPtr other = MakeFilled(ParameterItemTypeInteger, filler, 1);
    // Both hold 7, so the value stays.
    EXPECT_EQ(a->MergeValue(same.get()), 1);
    EXPECT_EQ(a->IsEmpty(), 0);
    // 7 meets -7 and the item is emptied, but the answer is 1 just as for equal values. Whether
    // they differed can be read only from IsEmpty.
    EXPECT_EQ(a->MergeValue(other.get()), 1);
    EXPECT_EQ(a->IsEmpty(), 1);
}

TEST(ParameterItemBase, QueriesAnswerYesForTheirClassesOnly)
{
    for (int code : BuiltCodes()) {
        SCOPED_TRACE(code);
        ItemPtr item = Make(code);
        // An image setting answers yes to this query and to Query2, a plain setting to this one
        // alone.
        EXPECT_EQ(item->Query1(), IsSettingCode(code) ? 1 : 0);
        EXPECT_EQ(item->Query2(), code == ParameterItemTypeImageSetting ? 1 : 0);
        // Only the file path item answers yes; the text item does not, although both hold a text.
        EXPECT_EQ(item->Query3(), code == ParameterItemTypeFilePath ? 1 : 0);
    }
}

} // namespace
