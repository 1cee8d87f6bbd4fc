// The property objects of drawings and layers in the property bar: their rows, what an edit
// does to the document, and what the document's notices make the bar do.
#include "ShapePropertyTestUtil.h"

#include "ColorParameterItem.h"
#include "DoubleParameterItem.h"
#include "DrawingFeatureProperty.h"
#include "IntegerParameterItem.h"
#include "LayerFeatureProperty.h"
#include "LayerFeatureTable.h"
#include "ListParameterItem.h"
#include "Paper2dFeature.h"
#include "TextParameterItem.h"

#include <memory>
#include <vector>

namespace {

using shapepropertytest::ShapePropertyTest;

// Works the bar as a user would: a Show helper puts a property object in the bar, then Choose,
// TypeNumber and Rename edit a row through the fixture's Edit, which gives 1 when the edit was
// taken and 0 when it was refused. The tests then compare the document with what the rows show.
// Some tests skip the bar and call a property object directly, to see its answers to single rows
// and notices.
class DrawingLayerPropertyTest : public ShapePropertyTest {
protected:
    int ShowDrawing(const DrawingFeatureBase* drawing)
    {
        // The object dies when this helper returns, while the tests go on using the rows. That
        // works because the bar keeps a copy of its own.
        std::unique_ptr<FeaturePropertyBase> property(
            FeaturePropertyBase::CreateDrawingFeatureProperty(&doc, drawing->GetDrawingID()));
        EXPECT_NE(property, nullptr);
        return property ? bar.SetProperty(property.get(), 0) : 0;
    }
    int ShowLayer(long id)
    {
        // An id of -1 is valid here and stands for the root group. The id is printed on failure
        // because the factory gives null for an id the document doesn't know.
        std::unique_ptr<FeaturePropertyBase> property(FeaturePropertyBase::CreateLayerFeatureProperty(&doc, id));
        EXPECT_NE(property, nullptr) << id;
        return property ? bar.SetProperty(property.get(), 0) : 0;
    }
    int Choose(int rowId, int index)
    {
        return Edit<ListParameterItem>(rowId, [index](ListParameterItem& item) { item.SetSelection(index); });
    }
    int TypeNumber(int rowId, double value)
    {
        return Edit<DoubleParameterItem>(rowId, [value](DoubleParameterItem& item) { item.SetValue(value); });
    }
    int Rename(const char* name)
    {
        // The name sits in a different row for each kind of target: 98 for a drawing, 89 for a
        // layer, 90 for a group. Looking for the row that is present lets one helper serve them
        // all.
        const int rowId = RowIndex(98) >= 0 ? 98 : (RowIndex(89) >= 0 ? 89 : 90);
        return Edit<TextParameterItem>(rowId, [name](TextParameterItem& item) { item.SetText(CStringFromUtf8(name)); });
    }
    CString Caption(int rowId)
    {
        // A missing row gives "?", so a caption comparison fails with a readable message instead
        // of using a null pointer.
        const ParameterItemBase* item = RowItem(rowId);
        return item ? item->GetName() : CString("?");
    }
    int Enabled(int rowId)
    {
        // -1 for a missing row differs from both 0 and 1, so an absent row can't pass for a
        // disabled one.
        const ParameterItemBase* item = RowItem(rowId);
        return item ? item->IsEditable() : -1;
    }
    // The row's list selection, -1 for none.
    int Selection(int rowId)
    {
        const auto* list = Row<ListParameterItem>(rowId);
        int index = -1;
        return list != nullptr && list->GetSelection(index) ? index : -1;
    }
    std::vector<int> Rows()
    {
        // A rebuild that follows a document notice may still be waiting for idle time. Running the
        // idle update first makes the ids those of the rebuilt list; straight after a Show helper,
        // plain RowIds() is enough.
        List().OnIdleUpdate();
        return RowIds();
    }
    const Paper2dFeature& Paper() const { return *doc.GetPaperFeature(); }
};

// ---- drawings ----

TEST_F(DrawingLayerPropertyTest, APartDrawingWithEqualScalesEnablesTheYScaleOnlyWhenAskedTo)
{
    // The drawing starts at 1/2 in both directions. With equal scales the Y rows 106 and 107 are
    // shown but disabled, and row 105 has its first choice, a Y scale that is off.
    const DrawingFeatureBase* part = AddPart("P", 2, 2);
    ASSERT_EQ(ShowDrawing(part), 1);
    EXPECT_EQ(bar.GetShownKind(), FeaturePropertyBase::KindDrawing);
    EXPECT_EQ(RowIds(), (std::vector<int>{98, 100, 101, 102, 105, 103, 104, 106, 107, 108}));
    EXPECT_EQ(Caption(98), CStringFromUtf8("部分図名称"));
    EXPECT_EQ(Caption(103), CStringFromUtf8("スケール分子"));
    EXPECT_EQ(Caption(104), CStringFromUtf8("スケール分母"));
    EXPECT_EQ(Enabled(106), 0);
    EXPECT_EQ(Enabled(107), 0);
    EXPECT_EQ(Selection(105), 0);

    const int steps = UndoSteps();
    // Turning the Y scale on is a single undo step and changes none of the four numbers: X and Y
    // both stay 1/2. What changes in the bar is that rows 106 and 107 open up and the captions of
    // 103 and 104 gain an X.
    ASSERT_EQ(Choose(105, 1), 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(part->IsScaleYEnabled(), 1);
    EXPECT_EQ(part->GetScaleNumeratorX(), 1);
    EXPECT_EQ(part->GetScaleDenominatorX(), 2);
    EXPECT_EQ(part->GetScaleNumeratorY(), 1);
    EXPECT_EQ(part->GetScaleDenominatorY(), 2);
    EXPECT_EQ(Caption(103), CStringFromUtf8("X スケール分子"));
    EXPECT_EQ(Caption(104), CStringFromUtf8("X スケール分母"));
    EXPECT_EQ(Enabled(106), 1);
    EXPECT_EQ(Enabled(107), 1);

    // Each scale row writes its own number and keeps the other three.
    ASSERT_EQ(TypeNumber(107, 5), 1);
    EXPECT_EQ(part->GetScaleDenominatorY(), 5);
    EXPECT_EQ(part->GetScaleDenominatorX(), 2);
    ASSERT_EQ(TypeNumber(103, 3), 1);
    EXPECT_EQ(part->GetScaleNumeratorX(), 3);
    EXPECT_EQ(part->GetScaleDenominatorY(), 5);
    // The document refuses a scale below 1e-7.
    EXPECT_EQ(TypeNumber(104, 0), 0);
    // The refused 0 leaves the denominator at 2, so a failed edit doesn't reach the drawing.
    EXPECT_EQ(part->GetScaleDenominatorX(), 2);
}

TEST_F(DrawingLayerPropertyTest, APartDrawingsOriginAndAngleGoToTheDocument)
{
    const DrawingFeatureBase* part = AddPart("P", 1, 1);
    ASSERT_EQ(ShowDrawing(part), 1);
    // The point is written as one value, so both coordinates arrive in a single edit.
    ASSERT_EQ(Edit<PointParameterItem>(101, [](PointParameterItem& item) { item.SetPoint(gp_Pnt2d(30, 40)); }), 1);
    EXPECT_TRUE(part->GetOrigin().IsEqual(gp_Pnt2d(30, 40), 1e-12));
    ASSERT_EQ(Edit<AngleParameterItem>(102, [](AngleParameterItem& item) { item.SetValue(30); }), 1);
    // The angle is stored as typed, 30 in the row and 30 in the drawing, with no change of unit on
    // the way.
    EXPECT_DOUBLE_EQ(part->GetAngle(), 30);
    // The point row must still be found after the angle edit, as the edit may refresh the rows but
    // not lose them.
    EXPECT_EQ(Row<PointParameterItem>(101) != nullptr, true);
}

TEST_F(DrawingLayerPropertyTest, ThePapersSizeRowsAreEnabledOnlyForAGivenSize)
{
    // Fixes the start at A3 portrait, 297 wide and 420 high, which the numbers below depend on.
    ASSERT_EQ(doc.SetPaperSizeType(PaperSizeA3, 0), 1);
    ASSERT_EQ(doc.SetPaperOrientType(PaperOrientPortrait, 0), 1);
    ASSERT_EQ(ShowDrawing(paper), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{98, 100, 111, 112, 113, 114, 108}));
    EXPECT_EQ(Caption(98), CStringFromUtf8("用紙名称"));
    // Row 111 lists the sizes, with A3 at index 3, A4 at 4 and the given size at 5. Row 112 has
    // portrait at 0 and landscape at 1.
    EXPECT_EQ(Selection(111), 3);
    EXPECT_EQ(Selection(112), 0);
    EXPECT_EQ(Enabled(113), 0);
    EXPECT_EQ(Enabled(114), 0);
    double value = 0;
    ASSERT_TRUE(Row<DoubleParameterItem>(113)->GetValue(value));
    EXPECT_DOUBLE_EQ(value, 297);

    // A width keeps the height; the shape makes the paper landscape and of a given size.
    ASSERT_EQ(TypeNumber(113, 500), 1);
    double width = 0;
    double height = 0;
    Paper().GetPaperSize(width, height);
    EXPECT_DOUBLE_EQ(width, 500);
    EXPECT_DOUBLE_EQ(height, 420);
    EXPECT_EQ(Paper().GetPaperSizeType(), PaperSizeUser);
    EXPECT_EQ(Paper().GetOrientType(), PaperOrientLandscape);
    EXPECT_EQ(Selection(111), 5);
    EXPECT_EQ(Selection(112), 1);
    EXPECT_EQ(Enabled(113), 1);
    EXPECT_EQ(Enabled(114), 1);

    // Choosing a standard size again closes the width row, so the enabled state follows the size
    // type both ways.
    ASSERT_EQ(Choose(111, 4), 1);
    EXPECT_EQ(Paper().GetPaperSizeType(), PaperSizeA4);
    EXPECT_EQ(Enabled(113), 0);
}

TEST_F(DrawingLayerPropertyTest, ThePrintRowSetsAndClearsThePrintableFlag)
{
    const DrawingFeatureBase* part = AddPart("P", 1, 1);
    // The cast gives both list elements one pointer type, without which the loop's initializer
    // list could not be deduced.
    for (const DrawingFeatureBase* drawing : {static_cast<const DrawingFeatureBase*>(paper), part}) {
        ASSERT_EQ(ShowDrawing(drawing), 1);
        // Index 1 means not printed and clears bit 0x8, index 0 sets it again. Clearing comes
        // first, so the later check proves that the row really sets the bit and didn't just find
        // it set.
        ASSERT_EQ(Choose(108, 1), 1);
        EXPECT_EQ(drawing->GetStateBits() & 0x8, 0) << drawing->GetDrawingID();
        EXPECT_EQ(Selection(108), 1);
        ASSERT_EQ(Choose(108, 0), 1);
        EXPECT_EQ(drawing->GetStateBits() & 0x8, 0x8) << drawing->GetDrawingID();
        // Row 100 holds the state, with display-only at index 1 and hidden at index 2. It works
        // the same for the paper and for a part.
        ASSERT_EQ(Choose(100, 1), 1);
        EXPECT_EQ(drawing->GetDrawingState(), DrawingStateDisplayOnly);
    }
}

TEST_F(DrawingLayerPropertyTest, RenamingADrawingToItsOwnNameSucceedsWithoutAnUndoStep)
{
    const DrawingFeatureBase* part = AddPart("P", 1, 1);
    AddPart("Q", 1, 1);
    ASSERT_EQ(ShowDrawing(part), 1);
    // Counted after both drawings are added, so that the difference below comes from the renames
    // alone.
    const int steps = UndoSteps();
    EXPECT_EQ(Rename("P"), 1);
    EXPECT_EQ(UndoSteps(), steps);
    // A name held by another drawing and an empty name are both refused, and neither leaves an
    // undo step. Of the four renames here, the one to R is the one that adds a step.
    EXPECT_EQ(Rename("Q"), 0);
    EXPECT_EQ(Rename(""), 0);
    EXPECT_EQ(part->GetDrawingName(), CString("P"));
    EXPECT_EQ(Rename("R"), 1);
    EXPECT_EQ(part->GetDrawingName(), CString("R"));
    EXPECT_EQ(UndoSteps(), steps + 1);
    // The name is read afresh: the next edit goes to the renamed drawing.
    ASSERT_EQ(Choose(100, 2), 1);
    EXPECT_EQ(part->GetDrawingState(), DrawingStateHidden);
}

TEST_F(DrawingLayerPropertyTest, RowsOfTheOtherDrawingTypeAreNeitherShownNorWritten)
{
    const DrawingFeatureBase* part = AddPart("P", 1, 1);
    // Both objects are called directly, because the bar would not offer the rows being tried here.
    DrawingFeatureProperty paperObject(&doc, paper);
    DrawingFeatureProperty partObject(&doc, part);
    ListParameterItem choice;
    // Six options make index 5 a valid selection. On the paper it would mean the given size, so
    // the refusals below are due to the row and not to a bad index.
    choice.SetOptionsText(CString("a|b|c|d|e|f"));
    choice.SetSelection(5);
    DoubleParameterItem number;
    number.SetValue(2);
    EXPECT_EQ(partObject.GetRowValue(111, &choice, 1), 0);
    EXPECT_EQ(partObject.SetRowValue(111, &choice), 0);
    EXPECT_EQ(partObject.SetRowValue(113, &number), 0);
    // Scale rows belong to parts, and 97 is a row of layers. The paper takes neither, though the
    // item passed in holds a good value.
    EXPECT_EQ(paperObject.SetRowValue(103, &number), 0);
    EXPECT_EQ(paperObject.SetRowValue(97, &number), 0);
    EXPECT_EQ(Paper().GetPaperSizeType(), PaperSizeA3);
    // An item that was never given a value is refused even for a row the paper does have, so an
    // empty field can't overwrite the width.
    DoubleParameterItem empty;
    EXPECT_EQ(paperObject.SetRowValue(113, &empty), 0);
    // Two objects have the same target when they stand for the same drawing; being separate
    // objects doesn't matter.
    EXPECT_EQ(paperObject.IsSameTarget(&partObject), 0);
    DrawingFeatureProperty again(&doc, paper);
    EXPECT_EQ(paperObject.IsSameTarget(&again), 1);
}

TEST_F(DrawingLayerPropertyTest, DeletingTheShownDrawingEmptiesTheBarAndItsChangesRefreshIt)
{
    const DrawingFeatureBase* part = AddPart("P", 1, 1);
    AddPart("Q", 1, 1);
    DrawingFeatureProperty object(&doc, part);
    // Builds the rows first, since the answer to a notice can depend on what the object shows at
    // that time.
    object.ResetRows();

    UpdatedDrawingInfo changed;
    changed.m_code = UpdatedDrawingInfo::CodeChanged;
    changed.m_drawing = const_cast<DrawingFeatureBase*>(part);
    // CheckNotify answers with what the bar has to do: 0 nothing, 1 rebuild the rows, 2 refresh
    // their values, 3 let go of the target. A change to the object's own drawing needs a refresh,
    // one to another drawing or to the colours needs nothing.
    EXPECT_EQ(object.CheckNotify(&changed), 2);
    changed.m_drawing = const_cast<DrawingFeatureBase*>(doc.GetDrawingFeatureByName(CString("Q")));
    EXPECT_EQ(object.CheckNotify(&changed), 0);
    UpdatedColorInfo colors;
    EXPECT_EQ(object.CheckNotify(&colors), 0);

    ASSERT_EQ(ShowDrawing(part), 1);
    ASSERT_EQ(doc.DeleteDrawingFeature(CString("P"), 0), 1);
    // The bar is checked without an idle update: the deletion has to empty it at once, so that no
    // row is left for a drawing that is gone.
    EXPECT_EQ(bar.GetShownKind(), 0);
    EXPECT_EQ(List().GetRowCount(), 0);
}

TEST_F(DrawingLayerPropertyTest, AnObjectWhoseDrawingWasFreedByUndoShowsAndTakesNothing)
{
    // The undo operation around the addition gives Undo(1) a step to take back, which removes the
    // drawing while the object still stands for it.
    doc.BeginUndoOperation(nullptr);
    const int id = doc.AddPartDrawingFeature("P");
    doc.EndUndoOperation();
    DrawingFeatureProperty object(&doc, doc.GetDrawingFeatureByID(id));
    ASSERT_EQ(doc.Undo(1), 1);
    // The rest of the test has a meaning only if the drawing is really gone.
    ASSERT_EQ(doc.GetDrawingFeatureByID(id), nullptr);

    DoubleParameterItem number;
    // With its drawing gone, the object must answer 0 for reading and writing instead of touching
    // freed memory.
    EXPECT_EQ(object.GetRowValue(103, &number, 1), 0);
    number.SetValue(3);
    EXPECT_EQ(object.SetRowValue(103, &number), 0);
    object.ResetRows();
    EXPECT_EQ(object.GetRowCount(), 0);
    UpdatedDrawingInfo any;
    any.m_code = UpdatedDrawingInfo::CodeAdded;
    // The notice tells of an addition, yet the answer is 3: a missing target outweighs what the
    // notice is about.
    EXPECT_EQ(object.CheckNotify(&any), 3);
    EXPECT_EQ(FeaturePropertyBase::CreateDrawingFeatureProperty(&doc, id), nullptr);
}

TEST_F(DrawingLayerPropertyTest, TheBarsCopyStandsForTheSameDrawing)
{
    // The factory and the copy the bar keeps: the same drawing, by id.
    const DrawingFeatureBase* part = AddPart("P", 1, 1);
    std::unique_ptr<FeaturePropertyBase> made(FeaturePropertyBase::CreateDrawingFeatureProperty(&doc, part->GetDrawingID()));
    ASSERT_NE(made, nullptr);
    // The clone belongs to the caller, hence the unique_ptr. The bar can outlive the object it was
    // given because of this copy.
    std::unique_ptr<FeaturePropertyBase> copy(made->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPropertyKind(), FeaturePropertyBase::KindDrawing);
    EXPECT_EQ(copy->IsSameTarget(made.get()), 1);
    // The cast to a reference throws if the clone has lost its type, so a copy made as the base
    // class fails the test.
    EXPECT_EQ(dynamic_cast<DrawingFeatureProperty&>(*copy).GetDrawing(), part);
}

// ---- layers ----

class LayerPropertyTest : public DrawingLayerPropertyTest {
protected:
    // One group with two layers that agree in state but differ in colour, 1 and 2, so the group
    // tests have both a shared and a mixed value to look at. The colours are checked with EXPECT
    // because a fatal ASSERT can't be used in a constructor.
    LayerPropertyTest()
    {
        group = doc.AddLayerGroup("G", -1);
        first = doc.AddLayer(group, "L1", LayerFeatureStateEditable);
        second = doc.AddLayer(group, "L2", LayerFeatureStateEditable);
        EXPECT_EQ(doc.SetLayerColorNo(first, 1, 0), 1);
        EXPECT_EQ(doc.SetLayerColorNo(second, 2, 0), 1);
    }
    short ColorOf(long id) const { return doc.GetLayerTable()->GetLayerColorNo(id); }

    // As a parent, -1 means the root group; from AddLayer it means failure.
    long group = -1;
    long first = -1;
    long second = -1;
};

TEST_F(LayerPropertyTest, ALayerShowsItsRowsAndItsDisplayOrderIsNeverEditable)
{
    ASSERT_EQ(ShowLayer(first), 1);
    EXPECT_EQ(bar.GetShownKind(), FeaturePropertyBase::KindLayer);
    EXPECT_EQ(RowIds(), (std::vector<int>{89, 91, 92, 93, 94, 95, 96, 97}));
    EXPECT_EQ(Caption(89), CStringFromUtf8("レイヤ名称"));
    EXPECT_EQ(Caption(97), CStringFromUtf8("表示順序"));
    short number = 0;
    ASSERT_TRUE(Row<ColorParameterItem>(92)->GetColorNo(number));
    EXPECT_EQ(number, 1);
    // Row 95 asks whether the layer is hidden and row 96 whether it is printed. In both, index 0
    // is yes, so a new visible and printable layer shows 1 and 0.
    EXPECT_EQ(Selection(95), 1);
    EXPECT_EQ(Selection(96), 0);
    int order = 0;
    ASSERT_TRUE(Row<IntegerParameterItem>(97)->GetValue(order));
    EXPECT_EQ(order, doc.GetLayerTable()->GetLayerDisplayOrder(first));
    EXPECT_EQ(Enabled(97), 0);
    // The disabled row also refuses an edit made in code, so the display order can't be changed
    // from here.
    EXPECT_EQ(Edit<IntegerParameterItem>(97, [](IntegerParameterItem& item) { item.SetValue(1); }), 0);

    // Hidden "はい" sets the flag, print "しない" clears the printable flag.
    ASSERT_EQ(Choose(95, 0), 1);
    EXPECT_TRUE(doc.GetLayerTable()->IsLayerHide(first));
    ASSERT_EQ(Choose(96, 1), 1);
    EXPECT_FALSE(doc.GetLayerTable()->IsLayerPrintable(first));
    ASSERT_EQ(Choose(91, 1), 1);
    EXPECT_EQ(doc.GetLayerTable()->GetLayerState(first), LayerFeatureStateDisplayOnly);
    // The name of the neighbouring layer is refused, a free name is taken.
    EXPECT_EQ(Rename("L2"), 0);
    EXPECT_EQ(Rename("L3"), 1);
    EXPECT_EQ(doc.GetLayerTable()->GetLayerName(first), CString("L3"));
}

TEST_F(LayerPropertyTest, AGroupShowsWhatItsLayersShareAndAColourSetThereReachesThemAll)
{
    ASSERT_EQ(ShowLayer(group), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{90, 91, 92, 93, 94, 95, 96}));
    EXPECT_EQ(Caption(90), CStringFromUtf8("レイヤグループ名称"));
    const auto* color = Row<ColorParameterItem>(92);
    ASSERT_NE(color, nullptr);
    // The colours 1 and 2 differ, so the row stays empty instead of showing one of them. The state
    // is the same in both layers, so row 91 has a selection.
    EXPECT_TRUE(color->IsEmpty());
    EXPECT_EQ(Selection(91), 0);

    // Hiding one layer of two makes the answers differ, and the shown row drops its selection to
    // -1.
    ASSERT_EQ(doc.SetLayerHide(first, 1, 0), 1);
    EXPECT_EQ(Selection(95), -1);

    const int steps = UndoSteps();
    ASSERT_EQ(Edit<ColorParameterItem>(92, [](ColorParameterItem& item) { item.SetColorNo(5); }), 1);
    // Two layers are written but one undo step is added, so a single undo takes the whole edit
    // back. Afterwards both have 5 and the row has a value to show.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(ColorOf(first), 5);
    EXPECT_EQ(ColorOf(second), 5);
    short number = 0;
    ASSERT_TRUE(Row<ColorParameterItem>(92)->GetColorNo(number));
    EXPECT_EQ(number, 5);
}

TEST_F(LayerPropertyTest, AGroupWithoutLayersHasOnlyItsNameUntilItsFirstLayerComes)
{
    const long empty = doc.AddLayerGroup("E", -1);
    // The group inside holds no layer either, so E still counts as empty. It takes the new layer
    // below, which shows that layers are found through nested groups.
    const long inner = doc.AddLayerGroup("F", empty);
    ASSERT_EQ(ShowLayer(empty), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{90}));

    LayerFeatureProperty object(&doc, empty);
    // The object now has the name row alone, and the first answer to the notice rests on that.
    object.ResetRows();
    ColorParameterItem color;
    EXPECT_EQ(object.GetRowValue(92, &color, 1), 0);
    UpdatedLayerInfo added;
    added.m_code = 1;
    // The new id goes into the notice within the check itself, so a failed addition stops the test
    // before the notice is used.
    ASSERT_NE(added.m_layerID = doc.AddLayer(inner, "N", LayerFeatureStateEditable), -1);
    added.m_secondID = inner;
    // The first layer brings rows that weren't there, so the answer is 1, rebuild. Once the rows
    // are reset the same notice gives 2, as the rows already fit and just their values may be old.
    EXPECT_EQ(object.CheckNotify(&added), 1);
    object.ResetRows();
    EXPECT_EQ(object.CheckNotify(&added), 2);

    // The bar heard the same addition and rebuilt its rows.
    EXPECT_EQ(Rows(), (std::vector<int>{90, 91, 92, 93, 94, 95, 96}));
}

TEST_F(LayerPropertyTest, TheRootGroupHasNoNameRow)
{
    ASSERT_EQ(ShowLayer(-1), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{91, 92, 93, 94, 95, 96}));
    LayerFeatureProperty root(&doc, -1);
    TextParameterItem name;
    // The root refuses row 90 for reading and writing, so it can't be renamed even by a direct
    // call.
    EXPECT_EQ(root.GetRowValue(90, &name, 1), 0);
    name.SetText(CString("X"));
    EXPECT_EQ(root.SetRowValue(90, &name), 0);
    LayerFeatureProperty unbound;
    // An object made without a document has the same id as the root, so the id alone doesn't tell
    // the two apart.
    EXPECT_EQ(unbound.GetLayerID(), -1);
    EXPECT_EQ(unbound.GetPropertyKind(), FeaturePropertyBase::KindLayer);
    EXPECT_EQ(FeaturePropertyBase::CreateLayerFeatureProperty(&doc, 9999), nullptr);
}

TEST_F(LayerPropertyTest, NoticesAnswerByWhatTheyConcern)
{
    // Placed directly under the root, outside the group, so that its changes concern neither
    // object.
    const long other = doc.AddLayer(-1, "O", LayerFeatureStateEditable);
    LayerFeatureProperty groupObject(&doc, group);
    // With the rows built and the layers unchanged, the answers below are 0 or 2; a rebuild is
    // never due.
    groupObject.ResetRows();
    LayerFeatureProperty layerObject(&doc, first);
    layerObject.ResetRows();
    struct Case {
        int code;
        long id;
        int groupAnswer;
        int layerAnswer;
    };
    const Case cases[] = {
        {7, first, 2, 2},   // renamed: this layer, or a child of the group
        {11, group, 2, 2},  // the group's colour: a parent of the layer
        {11, -1, 2, 2},     // every layer
        {11, other, 0, 0},  // an unrelated layer
        {13, second, 2, 0}, // a sibling of the layer
        {14, -1, 2, 2},     // the table replaced
        {6, first, 0, 0},   // the current layer
    };
    for (const Case& c : cases) {
        UpdatedLayerInfo notice;
        notice.m_code = c.code;
        notice.m_layerID = static_cast<int>(c.id);
        EXPECT_EQ(groupObject.CheckNotify(&notice), c.groupAnswer) << c.code << " " << c.id;
        EXPECT_EQ(layerObject.CheckNotify(&notice), c.layerAnswer) << c.code << " " << c.id;
    }
    UpdatedColorInfo colors;
    // A changed colour table can alter how the layer's colour row looks, so it asks for a refresh;
    // the line type notice does not.
    EXPECT_EQ(layerObject.CheckNotify(&colors), 2);
    UpdatedLineTypeInfo lineTypes;
    EXPECT_EQ(layerObject.CheckNotify(&lineTypes), 0);
}

TEST_F(LayerPropertyTest, DeletingTheShownLayerEmptiesTheBar)
{
    ASSERT_EQ(ShowLayer(second), 1);
    ASSERT_EQ(doc.DeleteLayer(second, 0), 1);
    EXPECT_EQ(bar.GetShownKind(), 0);

    // A group that loses its last layer rebuilds down to its name.
    ASSERT_EQ(ShowLayer(group), 1);
    // The other layer was deleted above, so this one is the group's last. The group itself
    // remains, and the bar keeps it instead of going empty.
    ASSERT_EQ(doc.DeleteLayer(first, 0), 1);
    EXPECT_EQ(bar.GetShownKind(), FeaturePropertyBase::KindLayer);
    EXPECT_EQ(Rows(), (std::vector<int>{90}));
}

} // namespace
