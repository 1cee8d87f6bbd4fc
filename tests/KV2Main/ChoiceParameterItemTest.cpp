// Choices, texts, table numbers, drawings and component definitions.
#include "ColorParameterItem.h"
#include "DrawComponentParameterItem.h"
#include "DrawingParameterItem.h"
#include "LayerParameterItem.h"
#include "LineTypeParameterItem.h"
#include "LineWidthParameterItem.h"
#include "ListParameterItem.h"
#include "TextParameterItem.h"

#include "Cp932.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "Draw2dDocument.h"
#include "Paper2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Turns the options into plain strings in index order, so that a whole list can be compared in one
// check.
std::vector<std::string> Options(const ListParameterItem& list)
{
    std::vector<std::string> options;
    for (int i = 0; i < list.GetOptionCount(); ++i)
        options.push_back(list.GetOptionText(i).str());
    return options;
}

// Every bar separates two options, so n bars give n + 1 of them, empty ones included: the three
// bars of "a||b|" give four options, and an empty text gives a single empty one.
TEST(ListParameterItem, SetOptionsTextSplitsAtEveryBar)
{
    struct Case {
        const char* text;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"a||b|", {"a", "", "b", ""}},
        {"", {""}},
        {"|", {"", ""}},
        {"one", {"one"}},
        {"x|y", {"x", "y"}},
    };
    for (const Case& c : cases) {
        ListParameterItem list;
        // A selection is set beforehand to show that new options clear it, since the old index may
        // mean something else in the new list.
        list.SetSelection(1);
        EXPECT_EQ(list.SetOptionsText(c.text), 1);
        EXPECT_EQ(Options(list), c.options) << c.text;
        EXPECT_EQ(list.IsEmpty(), 1);
    }
}

TEST(ListParameterItem, SetOptionsTextKeepsDoubleByteCharactersWhole)
{
    // The second byte of "ポ" in code page 932 is the "|" byte.
    const CString po = CStringFromUtf8("ポイント");
    // The test depends on this byte. Splitting byte by byte would cut inside the first character
    // and give three options instead of two.
    ASSERT_EQ(po.GetAt(1), '|');
    ListParameterItem list;
    list.SetOptionsText(po + "|" + CStringFromUtf8("線"));
    ASSERT_EQ(list.GetOptionCount(), 2);
    EXPECT_EQ(list.GetOptionText(0), po);
    EXPECT_EQ(list.GetOptionText(1), CStringFromUtf8("線"));
}

// With two options the valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside on
// either side.
TEST(ListParameterItem, OptionTextOutsideTheOptionsIsEmpty)
{
    ListParameterItem list;
    list.SetOptionsText("a|b");
    EXPECT_TRUE(list.GetOptionText(-1).IsEmpty());
    EXPECT_TRUE(list.GetOptionText(2).IsEmpty());
    EXPECT_EQ(list.GetOptionText(1), "b");
}

TEST(ListParameterItem, StoresAnySelection)
{
    ListParameterItem list;
    list.SetOptionsText("a|b");
    int selection = 5;
    // Without a selection the getter returns 0 and leaves the caller's variable as it was, here 5.
    EXPECT_EQ(list.GetSelection(selection), 0);
    EXPECT_EQ(selection, 5);
    // The index is not checked against the two options: 9 and -4 are stored and returned
    // unchanged, so a caller that needs a real option has to check the range itself.
    for (int index : {1, 9, -4}) {
        EXPECT_EQ(list.SetSelection(index), 1);
        ASSERT_EQ(list.GetSelection(selection), 1);
        EXPECT_EQ(selection, index);
    }
    CStringArray options;
    options.Add("p");
    // Options given as an array clear the selection just as options given as text do.
    list.SetOptions(options);
    EXPECT_EQ(list.IsEmpty(), 1);
    EXPECT_EQ(Options(list), std::vector<std::string>{"p"});
}

TEST(ListParameterItem, SetValueFromCopiesOnlyTheSelection)
{
    ListParameterItem source;
    source.SetOptionsText("x|y|z");
    source.SetSelection(2);
    ListParameterItem target;
    target.SetOptionsText("a|b");
    EXPECT_EQ(target.SetValueFrom(&source), 1);
    EXPECT_EQ(Options(target), (std::vector<std::string>{"a", "b"}));
    int selection = -1;
    ASSERT_EQ(target.GetSelection(selection), 1);
    // The source's index 2 is taken over although the target has just the options 0 and 1. It is
    // neither limited nor refused.
    EXPECT_EQ(selection, 2);

    // An empty source clears as Clear does: not at all when not clearable.
    ListParameterItem empty;
    target.SetClearable(0);
    EXPECT_EQ(target.SetValueFrom(&empty), 0);
    EXPECT_EQ(target.IsEmpty(), 0);
}

TEST(ListParameterItem, DefaultSelectionApplies)
{
    ListParameterItem list;
    // Without a default there is nothing to apply, and the item stays empty.
    list.ApplyDefault();
    EXPECT_EQ(list.IsEmpty(), 1);
    list.SetDefaultSelection(1);
    list.ApplyDefault();
    int selection = -1;
    ASSERT_EQ(list.GetSelection(selection), 1);
    EXPECT_EQ(selection, 1);
}

TEST(TextParameterItem, TextsCompareCaseSensitively)
{
    TextParameterItem a;
    TextParameterItem b;
    a.SetText("Part");
    b.SetText("part");
    EXPECT_EQ(a.IsEqual(&b), 0);
    b.SetText("Part");
    EXPECT_EQ(a.IsEqual(&b), 1);
    // An empty text is a value.
    TextParameterItem blank;
    blank.SetText("");
    EXPECT_EQ(blank.IsEmpty(), 0);
    // Starts as "x", so the empty result shows that GetText really wrote the stored text.
    CString text("x");
    EXPECT_EQ(blank.GetText(text), 1);
    EXPECT_TRUE(text.IsEmpty());
}

// The copy constructor takes the editor flags as well as the value, so a copy made for editing
// behaves like its original.
TEST(TextParameterItem, CopyTakesTheEditorFlags)
{
    TextParameterItem text;
    text.SetMultiLine(1);
    text.SetEmptyTextAllowed(1);
    TextParameterItem copy(text);
    EXPECT_EQ(copy.IsMultiLine(), 1);
    EXPECT_EQ(copy.IsEmptyTextAllowed(), 1);
}

TEST(TableNumberParameterItems, CompareTheNumbersAndCopyTheirTables)
{
    // The document is declared first and so outlives the items, which hold pointers to its tables.
    Draw2dDocument document;
    ColorParameterItem color;
    color.SetColorTable(document.GetColorFeatureTable());
    color.SetPickerMode(3);
    color.SetSecondNo(7);
    color.SetColorNo(5);
    ColorParameterItem copy(color);
    EXPECT_EQ(copy.GetColorTable(), document.GetColorFeatureTable());
    EXPECT_EQ(copy.GetPickerMode(), 3);
    EXPECT_EQ(copy.GetSecondNo(), 7);
    short number = 0;
    ASSERT_EQ(copy.GetColorNo(number), 1);
    EXPECT_EQ(number, 5);

    // Taking a value brings the numbers, not the table.
    ColorParameterItem target;
    EXPECT_EQ(target.SetValueFrom(&color), 1);
    EXPECT_EQ(target.GetColorTable(), nullptr);
    EXPECT_EQ(target.GetSecondNo(), 7);
    // The two are equal although the target has no table, because the comparison looks at the
    // numbers and leaves the tables out.
    EXPECT_EQ(target.IsEqual(&color), 1);
    target.SetColorNo(6);
    EXPECT_EQ(target.IsEqual(&color), 0);

    LineTypeParameterItem lineType;
    lineType.SetLineTypeTable(document.GetLineTypeFeatureTable());
    lineType.SetLineTypeNo(2);
    LineTypeParameterItem other;
    other.SetLineTypeNo(2);
    // The same holds for line types: one item has a table and the other has none, yet number 2
    // equals number 2.
    EXPECT_EQ(lineType.IsEqual(&other), 1);
    EXPECT_EQ(LineTypeParameterItem(lineType).GetLineTypeTable(), document.GetLineTypeFeatureTable());

    // This item refers to the document itself, and a copy takes that pointer together with the
    // list mode and the layer id.
    LayerParameterItem layer;
    layer.SetDocument(&document);
    layer.SetListMode(15);
    layer.SetLayerId(3);
    LayerParameterItem layerCopy(layer);
    EXPECT_EQ(layerCopy.GetDocument(), &document);
    EXPECT_EQ(layerCopy.GetListMode(), 15);
    int layerId = -1;
    ASSERT_EQ(layerCopy.GetLayerId(layerId), 1);
    EXPECT_EQ(layerId, 3);
}

TEST(LineWidthParameterItem, ComparesNumbersAndAsksForAWidthOfItsOwn)
{
    // NaN stands for a width that was not given, and it matters only when the number is -1.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        short number;
        short otherNumber;
        double otherWidth;
        int equal;
    };
    // The number -1 means that the item has a width of its own. Such items are equal when both
    // widths are real numbers, even different ones: 0.25 and 0.7 pass, 0.25 and NaN do not. For a
    // table number such as 2 the width is ignored altogether.
    const Case cases[] = {
        {2, 2, 0.7, 1},  // widths are not compared
        {2, 2, nan, 1},  // a table number needs no width
        {2, 3, 0.25, 0}, // numbers differ
        {-1, -1, 0.7, 1},
        {-1, -1, nan, 0}, // a width of its own must be a number
        {-1, 2, 0.25, 0},
    };
    for (const Case& c : cases) {
        LineWidthParameterItem item;
        LineWidthParameterItem other;
        item.SetLineWidth(c.number, 0.25);
        other.SetLineWidth(c.otherNumber, c.otherWidth);
        EXPECT_EQ(item.IsEqual(&other), c.equal) << c.number << " vs " << c.otherNumber << ", " << c.otherWidth;
    }
    LineWidthParameterItem target;
    LineWidthParameterItem source;
    source.SetLineWidth(-1, 0.35);
    ASSERT_EQ(target.SetValueFrom(&source), 1);
    short number = 0;
    double width = 0.0;
    ASSERT_EQ(target.GetLineWidth(number, width), 1);
    EXPECT_EQ(number, -1);
    // Here the width must come along with the number, since -1 alone does not tell it. It is
    // copied and not calculated, so an exact comparison is right.
    EXPECT_EQ(width, 0.35);
}

TEST(DrawingParameterItem, ANullDrawingEmptiesTheItem)
{
    Draw2dDocument document;
    const DrawingFeatureBase* paper = document.GetPaperFeature();
    const int partID = document.AddPartDrawingFeature(nullptr);
    const DrawingFeatureBase* part = document.GetDrawingFeatureByID(partID);
    // A null part would turn the next SetDrawing into the emptying case, so the test stops here if
    // the lookup fails.
    ASSERT_NE(part, nullptr);

    DrawingParameterItem item;
    item.SetDocument(&document);
    EXPECT_EQ(item.SetDrawing(part, 2), 1);
    const DrawingFeatureBase* drawing = nullptr;
    int value = 0;
    ASSERT_EQ(item.GetDrawing(drawing, value), 1);
    EXPECT_EQ(drawing, part);
    EXPECT_EQ(value, 2);

    // Giving no drawing counts as a success and returns 1, although it leaves the item empty and
    // GetDrawing then returns 0.
    EXPECT_EQ(item.SetDrawing(nullptr, 0), 1);
    EXPECT_EQ(item.IsEmpty(), 1);
    EXPECT_EQ(item.GetDrawing(drawing, value), 0);

    // Equal only with the same drawing and the same value.
    DrawingParameterItem a;
    DrawingParameterItem b;
    a.SetDrawing(paper, 1);
    b.SetDrawing(part, 1);
    EXPECT_EQ(a.IsEqual(&b), 0);
    b.SetDrawing(paper, 1);
    EXPECT_EQ(a.IsEqual(&b), 1);
    // The drawing is the same and only the value changes from 1 to 0, which is enough to make the
    // items differ.
    b.SetDrawing(paper, 0);
    EXPECT_EQ(a.IsEqual(&b), 0);
}

TEST(DrawComponentParameterItem, IdMinusOneEmptiesTheItemAndKeepsTheStoredId)
{
    DrawComponentParameterItem item;
    EXPECT_EQ(item.SetDefineId(4), 1);
    EXPECT_EQ(item.SetDefineId(-1), 1);
    EXPECT_EQ(item.IsEmpty(), 1);
    int id = 0;
    // The set with -1 was accepted, yet nothing can be read back from the item any more.
    EXPECT_EQ(item.GetDefineId(id), 0);
    // The stored id is still the one a copy carries.
    item.SetClearable(0);
    DrawComponentParameterItem copy(item);
    EXPECT_EQ(copy.IsEmpty(), 1);
    // Id 0 is an ordinary value and fills the item again, so a test for "no definition" has to
    // compare with -1 and not with 0.
    copy.SetDefineId(0);
    ASSERT_EQ(copy.GetDefineId(id), 1);
    EXPECT_EQ(id, 0);
}

TEST(DrawComponentParameterItem, SetValueFromTakesTheTableAlsoWhenItEmpties)
{
    // Two documents are needed to have two different definition tables, so that the checks can
    // tell whose table the item holds.
    Draw2dDocument source;
    Draw2dDocument target;
    DrawComponentParameterItem item;
    item.SetDefineTable(target.GetComponentDefineTable());
    item.SetDefineId(3);

    DrawComponentParameterItem none;
    none.SetDefineTable(source.GetComponentDefineTable());
    none.SetDefineId(-1);
    // The source is empty, yet its table still replaces the item's own while the id is cleared. A
    // caller that wants to keep the old table has to set it again.
    EXPECT_EQ(item.SetValueFrom(&none), 1);
    EXPECT_EQ(item.IsEmpty(), 1);
    EXPECT_EQ(item.GetDefineTable(), source.GetComponentDefineTable());

    DrawComponentParameterItem chosen;
    chosen.SetDefineTable(target.GetComponentDefineTable());
    chosen.SetDefineId(8);
    // The table and the id arrive together, which brings the item back to the target's table with
    // id 8.
    EXPECT_EQ(item.SetValueFrom(&chosen), 1);
    EXPECT_EQ(item.GetDefineTable(), target.GetComponentDefineTable());
    int id = -1;
    ASSERT_EQ(item.GetDefineId(id), 1);
    EXPECT_EQ(id, 8);

    // The same id of another table is another definition.
    DrawComponentParameterItem elsewhere;
    // The item now holds id 8 of the target's table, so this one differs from it by the table
    // alone. Colour and line type numbers, in contrast, are compared without their tables.
    elsewhere.SetDefineTable(source.GetComponentDefineTable());
    elsewhere.SetDefineId(8);
    EXPECT_EQ(item.IsEqual(&elsewhere), 0);
}

} // namespace
