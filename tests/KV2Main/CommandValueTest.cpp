/*
 * Exercises how a CommandManager sets, refuses, clears and finishes the parameter values of a
 * running command. The fixture ties a document, a view and a manager together through fake sites,
 * and a scripted command decides whether a check or step accepts a value. After a call the tests
 * compare its answer with the item held by the command, the document's selection and the script's
 * counters. Scripts are shared by the whole program, so the fixture clears them on both sides of a
 * test. Further tests cover typed text, zooming, view operations and the progress dialog.
 */
#include "CommandTestUtil.h"

#include "CannedDialogService.h"
#include "DeviceContext.h"
#include "DrawComponentParameterItem.h"
#include "Image2dFeature.h"
#include "ListParameterItem.h"
#include "OleObject2dFeature.h"
#include "PropertyBarSink.h"

#include "CreateParameterItem.h"
#include "DoubleParameterItem.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "IntegerParameterItem.h"
#include "Circle2dFeature.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "MultiParameterItem.h"
#include "ScaleParameterItem.h"
#include "Cp932.h"
#include "Line2dFeature.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"
#include "TextParameterItem.h"

#include <QImage>

using namespace commandtest;

namespace {

// Makes an item that ClearParameter may empty. Tests that need another setting change the returned
// copy before handing it to OneItem.
template <class Item>
Item Clearable(int id)
{
    Item item;
    item.SetId(id);
    item.SetClearable(1);
    return item;
}

// Holds one editable layer, the paper as the active drawing and a view on it. Tests change the
// surroundings through the fakes, for example by setting tab.drawView to null.
class CommandValueTest : public ::testing::Test {
protected:
    CommandValueTest()
    {
        AddTestRows();
        // A test that stopped early could have left answers or hooks behind, and these would
        // change the steps of the next one.
        Scripts().clear();
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        paper = doc.GetPaperFeature();
        documentSite.document = &doc;
        manager = std::make_unique<CommandManager>();
        manager->SetCommandBarSink(&bar);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        // Device and world space share the proportions 400 to 300 of the fake window's client
        // area.
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        drawView.view = view.get();
        tab.drawView = &drawView;
    }
    ~CommandValueTest() override
    {
        // The manager goes before the scripts: a command still alive looks up its script by kind,
        // and doing so after the clear would create a new default entry.
        manager.reset();
        Scripts().clear();
    }

    // Puts the line on the fixture's editable layer in the active drawing and returns its id,
    // which the tests use for picks and selection.
    int AddLine(double x1, double y1, double x2, double y2)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        line.SetLayerID(layer);
        return doc.AddFeature(&line, doc.GetActiveDrawingFeature(), 0);
    }
    // Starts KindA with the parameters the set-up adds.
    void Start(std::function<void(CommandBase&)> setUp)
    {
        // Only setUp and remember are replaced. Counters, unused results and hooks from an earlier
        // Start in the same test stay in force.
        Scripts()[KindA].setUp = std::move(setUp);
        // With remembering off, values given to an earlier run should not fill the new one's
        // parameters.
        Scripts()[KindA].remember = 0;
        ASSERT_EQ(manager->StartCommand(KindA), 1);
    }
    CommandBase* Top() const { return manager->GetRunningCommand(); }
    Script& Own() { return Scripts()[KindA]; }
    SelectionManager& Selection() { return *doc.GetSelectionManager(); }
    // The row must hold a PointParameterItem, since the cast is unchecked. The point (-1, -1)
    // remains if the item writes none, and no test expects that value.
    gp_Pnt2d PointOf(int index)
    {
        gp_Pnt2d p(-1, -1);
        static_cast<PointParameterItem*>(Top()->GetParameterItem(index))->GetPoint(p);
        return p;
    }

    // Members are destroyed in reverse order, so the document outlives the view and the manager
    // that point to it.
    TestDocument doc;
    long layer = -1;
    const DrawingFeatureBase* paper = nullptr;
    FakeDocument documentSite;
    FakeBar bar;
    FakeTabView tab;
    FakeDrawView drawView;
    FakeWindow window;
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<CommandManager> manager;
};

// --- Common steps --------------------------------------------------------------------------

TEST_F(CommandValueTest, EqualValueAnswersOneWithoutAStep)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<LengthParameterItem>(1))); });
    EXPECT_EQ(manager->SetLengthParameter(0, 5), 1);
    EXPECT_EQ(Own().executes, 1);
    // Setting 5 over 5 counts as success but must not run the command's step again, so the counter
    // stays at 1.
    EXPECT_EQ(manager->SetLengthParameter(0, 5), 1);
    EXPECT_EQ(Own().executes, 1);
}

// There are two places where a value can be turned down: the check before the step and the step's
// own answer. After both attempts the item must still hold the 1 set first.
TEST_F(CommandValueTest, RefusedCheckOrStepKeepsTheOldValue)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<IntegerParameterItem>(1))); });
    ASSERT_EQ(manager->SetIntegerParameter(0, 1), 1);
    Own().check = [](int, ParameterItemBase*) { return 0; };
    EXPECT_EQ(manager->SetIntegerParameter(0, 2), 0);
    Own().check = nullptr;
    // The check accepts again here, so it is the step that turns 3 down.
    Own().results = {CommandStepUnchanged};
    EXPECT_EQ(manager->SetIntegerParameter(0, 3), 0);
    int value = 0;
    static_cast<IntegerParameterItem*>(Top()->GetParameterItem(0))->GetValue(value);
    EXPECT_EQ(value, 1);
}

// The step runs inside the setter and may destroy the very item being set, so the manager cannot
// count on that item once the step returns.
TEST_F(CommandValueTest, StepsThatEndTheCommandOrDropTheParameterTouchNoFreedItem)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<DoubleParameterItem>(1))); });
    Own().results = {CommandStepFinished};
    // Ending the command counts as accepting the value, hence 1 although there is no row left to
    // hold it.
    EXPECT_EQ(manager->SetDoubleParameter(0, 2), 1);
    EXPECT_EQ(manager->HasRunningCommand(), 0);

    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<DoubleParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<DoubleParameterItem>(2)));
    });
    Own().results = {CommandStepUnchanged};
    // Removes row 0 during its own step, so the second parameter moves up into its place.
    Own().onExecute = [this](CommandBase&, int) { manager->RemoveParameter(0); };
    EXPECT_EQ(manager->SetDoubleParameter(0, 2), 0);
    EXPECT_EQ(Top()->GetParameterCount(), 1);
    // The survivor must be empty: neither the refused 2 nor an old value may be written into the
    // row that now has index 0.
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
}

// Taking the draw view away refuses the new value 3, but the row that holds 2 can still be
// emptied.
TEST_F(CommandValueTest, WithoutAViewOnlyClearingPasses)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<DoubleParameterItem>(1))); });
    ASSERT_EQ(manager->SetDoubleParameter(0, 2), 1);
    tab.drawView = nullptr;
    EXPECT_EQ(manager->SetDoubleParameter(0, 3), 0);
    EXPECT_EQ(manager->ClearParameter(0, 0), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
}

TEST_F(CommandValueTest, NoCommandOrUnknownTypesAreRefused)
{
    EXPECT_EQ(manager->SetDoubleParameter(0, 1), 0);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<TextParameterItem>(1))); });
    // An item of the base class has no concrete value type, so the text row cannot take it.
    ParameterItemBase base;
    EXPECT_EQ(manager->SetParameterValue(0, &base, 1), 0);
    // None of these types fits a text row. The zero counters below show that the refusal comes
    // before the command's check and step.
    for (int type : {12, 15, 16, 17, 18, 19, 20, 21, 23}) {
        std::unique_ptr<ParameterItemBase> value(CreateParameterItem(type));
        ASSERT_NE(value, nullptr) << type;
        EXPECT_EQ(manager->SetParameterValue(0, value.get(), 1), 0) << type;
    }
    EXPECT_EQ(Own().executes, 0);
    EXPECT_EQ(Own().checks, 0);
}

// --- Selection mirror ----------------------------------------------------------------------

TEST_F(CommandValueTest, ANewFeatureReplacesTheOldInTheSelectionAndARefusalRestoresBoth)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<FeatureParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<FeatureGroupParameterItem>(2)));
    });
    ASSERT_EQ(manager->SetFeatureParameter(0, a, gp_Pnt2d(1, 0)), 1);
    EXPECT_TRUE(Selection().IsFeatureSelected(a));
    ASSERT_EQ(manager->SetFeatureParameter(0, b, gp_Pnt2d(1, 5)), 1);
    // Feature a was held by this parameter alone, so replacing it with b also takes it out of the
    // selection.
    EXPECT_FALSE(Selection().IsFeatureSelected(a));
    EXPECT_TRUE(Selection().IsFeatureSelected(b));

    // This step refuses the change from b back to a, so the selection has to return to b alone: a
    // is taken out and b put back.
    Own().results = {CommandStepUnchanged};
    EXPECT_EQ(manager->SetFeatureParameter(0, a, gp_Pnt2d(1, 0)), 0);
    EXPECT_FALSE(Selection().IsFeatureSelected(a));
    EXPECT_TRUE(Selection().IsFeatureSelected(b));

    // A group holding the old feature keeps it selected.
    FeatureGroupParameterItem group;
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(b));
    group.AddIds(ids);
    ASSERT_EQ(manager->SetParameterValue(1, &group, 0), 1);
    // The parameter moves from b to a, but b stays selected because the group in row 1 still
    // contains it.
    ASSERT_EQ(manager->SetFeatureParameter(0, a, gp_Pnt2d(1, 0)), 1);
    EXPECT_TRUE(Selection().IsFeatureSelected(b));
}

// The same filter is set on two item types. A group takes what passes and drops the rest, while a
// list with one unsuitable feature is refused as a whole.
TEST_F(CommandValueTest, FilteredFeaturesLeaveAGroupButRefuseAList)
{
    const int line = AddLine(0, 0, 10, 0);
    Circle2dFeature circleFeature;
    circleFeature.SetCenterPoint(gp_Pnt2d(50, 50));
    circleFeature.SetRadius(5);
    circleFeature.SetLayerID(layer);
    const int circle = doc.AddFeature(&circleFeature, doc.GetActiveDrawingFeature(), 0);
    // The filter is a bit mask of feature types; this bit lets circles through and keeps lines
    // out.
    const DWORD circles = SelectionFeatureFilter::GetFeatureTypeBit(doc.GetFeature(circle)->GetFeatureType());
    Start([circles](CommandBase& c) {
        auto group = Clearable<FeatureGroupParameterItem>(1);
        group.SetFeatureFilter(circles);
        c.AddParameter(OneItem(group));
        auto list = Clearable<FeatureListParameterItem>(2);
        list.SetFeatureFilter(circles);
        c.AddParameter(OneItem(list));
    });
    FeatureGroupParameterItem group;
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(line));
    ids.Add(static_cast<DWORD>(circle));
    group.AddIds(ids);
    EXPECT_EQ(manager->SetParameterValue(0, &group, 1), 1);
    // Of the two ids given, only the circle is held, and only the circle is selected.
    const auto* held = static_cast<FeatureGroupParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(held->GetFeatureCount(), 1);
    EXPECT_EQ(held->Contains(circle), 1);
    EXPECT_TRUE(Selection().IsFeatureSelected(circle));
    EXPECT_FALSE(Selection().IsFeatureSelected(line));

    FeatureListParameterItem list;
    list.ToggleFeature(circle, gp_Pnt2d(55, 50));
    list.ToggleFeature(line, gp_Pnt2d(1, 0));
    // Setting the group has already run steps, so the list is judged by whether this count
    // changes.
    const int executes = Own().executes;
    EXPECT_EQ(manager->SetParameterValue(1, &list, 1), 0);
    EXPECT_EQ(Own().executes, executes);
    EXPECT_EQ(Top()->IsParameterEmpty(1), 1);
}

// The layer decides whether a feature is editable: two equal lines differ only in that one lies on
// a display-only layer.
TEST_F(CommandValueTest, AnEditableOnlyGroupDropsAFeatureOnALockedLayer)
{
    const int open = AddLine(0, 0, 10, 0);
    const long locked = doc.AddLayer(-1, "B", LayerFeatureStateDisplayOnly);
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 5), gp_Pnt2d(10, 5));
    line.SetLayerID(locked);
    const int fixed = doc.AddFeature(&line, doc.GetActiveDrawingFeature(), 0);
    // Makes sure the line really is locked; otherwise the group would rightly keep both.
    ASSERT_EQ(doc.IsFeatureEditable(fixed), 0);
    Start([](CommandBase& c) {
        auto group = Clearable<FeatureGroupParameterItem>(1);
        group.SetEditableOnly(1);
        c.AddParameter(OneItem(group));
    });
    FeatureGroupParameterItem group;
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(open));
    ids.Add(static_cast<DWORD>(fixed));
    group.AddIds(ids);
    EXPECT_EQ(manager->SetParameterValue(0, &group, 1), 1);
    const auto* held = static_cast<FeatureGroupParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(held->GetFeatureCount(), 1);
    EXPECT_EQ(held->Contains(open), 1);
}

// --- Points --------------------------------------------------------------------------------

TEST_F(CommandValueTest, AnAcceptedPointIsTheLastInputPointInWorldCoordinates)
{
    // Handed over to the document by AddDrawingFeature; the test does not delete it.
    auto* part = new TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    part->SetOrigin(gp_Pnt2d(100, 0));
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    view->SetActiveDrawingFeature(doc.GetDrawingFeatureByID(partId));
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<PointParameterItem>(1))); });
    // The part has its origin at (100, 0) and draws at half size, so local (10, 0) lies at world x
    // = 100 + 10 / 2 = 105. The site must receive this world point, not the local one.
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(10, 0), 0, 0), 1);
    EXPECT_NEAR(documentSite.last.X(), 105, 1e-9);
    EXPECT_NEAR(documentSite.last.Y(), 0, 1e-9);
}

// The last two arguments choose how the pair is read: the first makes it relative to the last
// input point, the second makes it a distance and an angle in degrees.
TEST_F(CommandValueTest, PointModes)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<PointParameterItem>(1))); });
    // Distance 10 at 90 degrees gives (0, 10).
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(10, 90), 0, 1), 1);
    EXPECT_NEAR(PointOf(0).X(), 0, 1e-9);
    EXPECT_NEAR(PointOf(0).Y(), 10, 1e-9);
    documentSite.last = gp_Pnt2d(5, 5);
    // Relative to (5, 5), the pair (1, 2) gives (6, 7), which also becomes the new last input
    // point.
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(1, 2), 1, 0), 1);
    EXPECT_NEAR(PointOf(0).X(), 6, 1e-9);
    EXPECT_NEAR(PointOf(0).Y(), 7, 1e-9);
    // Both modes at once: the last point is (6, 7) from the call before, and 10 at 90 degrees adds
    // (0, 10), giving (6, 17).
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(10, 90), 1, 1), 1);
    EXPECT_NEAR(PointOf(0).X(), 6, 1e-9);
    EXPECT_NEAR(PointOf(0).Y(), 17, 1e-9);
}

// Adds points one by one and then sets a whole list, to tell apart what changes the points, what
// finishes the list and what asks the check.
TEST_F(CommandValueTest, PointListKeepsRepeatsOnceAndAsksTheCheckOnlyWhenAdvancing)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<PointArrayParameterItem>(1))); });
    ASSERT_EQ(manager->AddPointToPointList(0, gp_Pnt2d(1, 1), 0, 0, 0), 1);
    EXPECT_EQ(Own().checks, 0);
    // The same point again with the third argument set: nothing is appended, but the list becomes
    // finished and the call succeeds.
    EXPECT_EQ(manager->AddPointToPointList(0, gp_Pnt2d(1, 1), 1, 0, 0), 1);
    const auto* list = static_cast<PointArrayParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(list->GetPointCount(), 1);
    EXPECT_EQ(list->IsFinished(), 1);
    // A point 5e-8 away from the stored one is not added either, and this call answers 0.
    EXPECT_EQ(manager->AddPointToPointList(0, gp_Pnt2d(1 + 5e-8, 1), 0, 0, 0), 0);
    EXPECT_EQ(list->GetPointCount(), 1);
    EXPECT_EQ(manager->RemoveLastPoint(0), 1);
    EXPECT_EQ(list->GetPointCount(), 0);

    PointArrayParameterItem value;
    value.AddPoint(gp_Pnt2d(3, 3));
    EXPECT_EQ(manager->SetParameterValue(0, &value, 1), 1);
    // The counter runs from the start of the test, so one check was asked in all the calls
    // together.
    EXPECT_EQ(Own().checks, 1);
}

// --- Finishing, clearing -------------------------------------------------------------------

TEST_F(CommandValueTest, FinishInput)
{
    const int a = AddLine(0, 0, 10, 0);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<FeatureSequenceListParameterItem>(1))); });
    auto* list = static_cast<FeatureSequenceListParameterItem*>(Top()->GetParameterItem(0));
    // Filled on the item directly, so no step runs and the executes counted below come from
    // FinishInput.
    list->AddPick(a, gp_Pnt2d(1, 0));
    // Finishing works from the inside out: the first call closes the open sequence, the second the
    // list around it.
    EXPECT_EQ(manager->FinishInput(), 1);
    EXPECT_EQ(list->IsLastSequenceFinished(), 1);
    EXPECT_EQ(list->IsFinished(), 0);
    EXPECT_EQ(manager->FinishInput(), 1);
    EXPECT_EQ(list->IsFinished(), 1);
    manager->EndCommand();

    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<TextParameterItem>(1))); });
    EXPECT_EQ(manager->FinishInput(), 0);
    // The 2 comes from the two finishing calls above, as the counter survives the second Start.
    // The text row refused to finish and added no step.
    EXPECT_EQ(Own().executes, 2);
}

// Runs the add and remove operations on a list and a sequence side by side, then tries the group
// filter on an empty group and on a row that is not a group.
TEST_F(CommandValueTest, FeatureListAndSequenceOperations)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<FeatureListParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<FeatureSequenceParameterItem>(2)));
        c.AddParameter(OneItem(Clearable<FeatureGroupParameterItem>(3)));
        c.AddParameter(OneItem(Clearable<DoubleParameterItem>(4)));
    });
    EXPECT_EQ(manager->AddFeatureToList(0, a, gp_Pnt2d(1, 0), 0), 1);
    EXPECT_EQ(manager->AddFeatureToList(0, b, gp_Pnt2d(1, 5), 0), 1);
    EXPECT_EQ(static_cast<FeatureListParameterItem*>(Top()->GetParameterItem(0))->GetFeatureCount(), 2);
    EXPECT_TRUE(Selection().IsFeatureSelected(a) && Selection().IsFeatureSelected(b));

    EXPECT_EQ(manager->AddFeatureToSequence(1, a, gp_Pnt2d(2, 0), 0), 1);
    EXPECT_EQ(manager->AddFeatureToSequence(1, b, gp_Pnt2d(2, 5), 0), 1);
    const auto* sequence = static_cast<FeatureSequenceParameterItem*>(Top()->GetParameterItem(1));
    EXPECT_EQ(sequence->GetFeatureCount(), 2);
    // Removes from the end, so b goes and a remains.
    EXPECT_EQ(manager->RemoveLastFeature(1), 1);
    EXPECT_EQ(sequence->GetFeatureCount(), 1);

    SelectionFilter all;
    EXPECT_EQ(manager->FilterGroupParameter(2, all), 0); // empty group
    EXPECT_EQ(manager->FilterGroupParameter(3, all), 1); // another type
}

// Two flags protect a value in different ways. Row 0 is not clearable and keeps its value on
// ClearParameter; row 1 has retention and keeps it on ResetParameter; row 2 has neither protection
// and is emptied.
TEST_F(CommandValueTest, ClearAndReset)
{
    Start([](CommandBase& c) {
        DoubleParameterItem fixed;
        fixed.SetClearable(0);
        c.AddParameter(OneItem(fixed));
        auto kept = Clearable<DoubleParameterItem>(2);
        kept.SetRetention(1);
        c.AddParameter(OneItem(kept));
        c.AddParameter(OneItem(Clearable<DoubleParameterItem>(3)));
    });
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(manager->SetDoubleParameter(i, 1), 1);
    EXPECT_EQ(manager->ClearParameter(0, 0), 0);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 0);
    EXPECT_EQ(manager->ResetParameter(1), 0);
    EXPECT_EQ(Top()->IsParameterEmpty(1), 0);
    EXPECT_EQ(manager->ResetParameter(2), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(2), 1);
}

// Row 0 keeps its value through retention, row 1 is empty but read-only, and row 2 is emptied by
// the reset. That makes row 2 the first one where input is both needed and possible.
TEST_F(CommandValueTest, ResetAllMakesTheFirstEmptyEditableParameterCurrent)
{
    Start([](CommandBase& c) {
        auto kept = Clearable<DoubleParameterItem>(1);
        kept.SetRetention(1);
        c.AddParameter(OneItem(kept));
        auto readOnly = Clearable<DoubleParameterItem>(2);
        readOnly.SetEditable(0);
        c.AddParameter(OneItem(readOnly));
        c.AddParameter(OneItem(Clearable<DoubleParameterItem>(3)));
    });
    ASSERT_EQ(manager->SetDoubleParameter(0, 1), 1);
    ASSERT_EQ(manager->SetDoubleParameter(2, 1), 1);
    // Starts from row 0, so that ending on row 2 is the work of the reset.
    manager->SelectParameter(0);
    EXPECT_EQ(manager->ResetAllParameters(), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 0);
    EXPECT_EQ(Top()->IsParameterEmpty(2), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 2);
}

// The answer tells the caller whether there was anything to do: 0 for an empty selection, 1 after
// a feature was taken out.
TEST_F(CommandValueTest, UnselectAllAnswersWhetherAnythingWasSelected)
{
    const int a = AddLine(0, 0, 10, 0);
    EXPECT_EQ(manager->UnselectAll(), 0);
    Selection().SelectFeature(a, 0);
    EXPECT_EQ(manager->UnselectAll(), 1);
    EXPECT_FALSE(Selection().IsFeatureSelected(a));
}

// --- Typed input ---------------------------------------------------------------------------

TEST_F(CommandValueTest, TypedTextIsReadByTheItemType)
{
    // The index in the cases below is the place in this order: length, integer, scale, point.
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<LengthParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<IntegerParameterItem>(2)));
        c.AddParameter(OneItem(Clearable<ScaleParameterItem>(3)));
        c.AddParameter(OneItem(Clearable<PointParameterItem>(4)));
    });
    documentSite.last = gp_Pnt2d(100, 100);
    struct Case {
        int index;
        const char* text;
        int accepted;
        double x;
        double y; // the scale's y or the point's y
    };
    // Examples of the forms: a length takes a fraction, 100/3 giving 33.33. An integer drops the
    // decimals towards zero, so -7.9 gives -7. A single scale number counts for both axes. For a
    // point, 50<30 is distance 50 at 30 degrees, about (43.30, 25), and a leading @ adds the last
    // input point (100, 100), giving about (143.30, 125). Full-width digits pass for lengths and
    // points but not for integers and scales, and a space before the @ refuses the text.
    const Case cases[] = {
        {0, "100/3", 1, 100.0 / 3, 0},
        {0, "１２", 1, 12, 0},
        {1, "7.9", 1, 7, 0},
        {1, "-7.9", 1, -7, 0},
        {1, "１２", 0, 0, 0},
        {2, "3", 1, 3, 3},
        {2, "1,2", 1, 1, 2},
        {2, "３", 0, 0, 0},
        {3, "10,20", 1, 10, 20},
        {3, "10、20", 1, 10, 20},
        {3, "１０,２０", 1, 10, 20},
        {3, "@10,0", 1, 110, 100},
        {3, "50<30", 1, 50 * std::cos(M_PI / 6), 25},
        {3, "@50<30", 1, 100 + 50 * std::cos(M_PI / 6), 125},
        {3, " @10,0", 0, 0, 0},
        {3, "10", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Every case starts from a cleared row and last input point (100, 100).
        manager->ClearParameter(c.index, 0);
        // An accepted point becomes the last input point. Without this reset, "@10,0" would start
        // from the point of the case before it and not from (100, 100).
        documentSite.last = gp_Pnt2d(100, 100);
        EXPECT_EQ(manager->SetParameterText(c.index, CStringFromUtf8(c.text)), c.accepted) << c.text;
        ParameterItemBase* item = Top()->GetParameterItem(c.index);
        // A refused text must leave the cleared row empty, so no half-read value gets in.
        EXPECT_EQ(item->IsEmpty(), c.accepted ? 0 : 1) << c.text;
        if (!c.accepted)
            continue;
        double x = 0, y = 0;
        // Reads the value back through the item's own type, as the static casts check nothing.
        // Lengths and integers leave y at 0, matching the table.
        switch (item->GetType()) {
        case ParameterItemTypeLength:
            static_cast<DoubleParameterItem*>(item)->GetValue(x);
            break;
        case ParameterItemTypeInteger: {
            int value = 0;
            static_cast<IntegerParameterItem*>(item)->GetValue(value);
            x = value;
            break;
        }
        case ParameterItemTypeScale:
            static_cast<ScaleParameterItem*>(item)->GetScale(x, y);
            break;
        // Of the four rows only the point is left here.
        default: {
            gp_Pnt2d p;
            static_cast<PointParameterItem*>(item)->GetPoint(p);
            x = p.X();
            y = p.Y();
        }
        }
        EXPECT_NEAR(x, c.x, 1e-9) << c.text;
        EXPECT_NEAR(y, c.y, 1e-9) << c.text;
    }
    // An empty text clears and advances.
    ASSERT_EQ(manager->SetParameterText(0, "5"), 1);
    EXPECT_EQ(manager->SetParameterText(0, ""), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
}

// Text and feature rows refuse typed input outright, while a row of alternatives picks the
// alternative from the form of the text.
TEST_F(CommandValueTest, TypedTextOnRowsWithoutTextOrOfAlternatives)
{
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<TextParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<FeatureParameterItem>(2)));
        MultiParameterItem multi;
        multi.SetId(3);
        multi.SetClearable(1);
        // The mask offers a point and a length, but no angle; the last part of the test depends on
        // this.
        multi.SetAllowedInput(MultiParameterInputPoint | MultiParameterInputLength);
        c.AddParameter(OneItem(multi));
    });
    EXPECT_EQ(manager->SetParameterText(0, "abc"), 0);
    EXPECT_EQ(manager->SetParameterText(1, "1"), 0);
    EXPECT_EQ(manager->SetModifierParameterText(0, "1"), 0);
    EXPECT_EQ(Own().executes, 0);

    const auto* multi = static_cast<MultiParameterItem*>(Top()->GetParameterItem(2));
    // A single number can only be the length here, and a pair with a comma is the point, so the
    // second text switches the row over.
    ASSERT_EQ(manager->SetParameterText(2, "5"), 1);
    EXPECT_EQ(multi->GetCurrentKind(), ParameterItemTypeLength);
    ASSERT_EQ(manager->SetParameterText(2, "1,2"), 1);
    EXPECT_EQ(multi->GetCurrentKind(), ParameterItemTypePoint);

    // A value whose alternative the row does not offer is refused.
    MultiParameterItem angle;
    // The value has to allow an angle itself before it can take one. It is the row's own mask that
    // refuses it, and the point set before remains.
    angle.SetAllowedInput(MultiParameterInputAngle);
    AngleParameterItem degrees;
    degrees.SetValue(30);
    ASSERT_EQ(angle.SetValueFrom(&degrees), 1);
    EXPECT_EQ(manager->SetParameterValue(2, &angle, 1), 0);
    EXPECT_EQ(multi->GetCurrentKind(), ParameterItemTypePoint);
}

// --- Services ------------------------------------------------------------------------------

TEST_F(CommandValueTest, WithATableTabTheViewServicesDoNothing)
{
    tab.drawView = nullptr;
    EXPECT_EQ(manager->GetDraw2dView(), nullptr);
    // A recognisable start value: a conversion that fails must leave its output untouched.
    gp_Pnt2d out(7, 7);
    EXPECT_EQ(manager->ConvertPointLocalToWorld(gp_Pnt2d(1, 1), out), 0);
    EXPECT_EQ(manager->ConvertPointWorldToLocal(gp_Pnt2d(1, 1), out), 0);
    EXPECT_TRUE(out.IsEqual(gp_Pnt2d(7, 7), 0));
    EXPECT_EQ(manager->ZoomInAt(0.2, CPoint(10, 10)), 0);
    EXPECT_EQ(manager->ZoomAll(), 0);
    // Works without a draw view because it needs just the tab site; once that is null as well, the
    // answer becomes 0.
    EXPECT_EQ(manager->ShowLayerTable(), 1);
    manager->SetTabViewSite(nullptr);
    EXPECT_EQ(manager->ShowLayerTable(), 0);
    EXPECT_EQ(manager->ShowDrawingTable(), 0);
}

// Compares widths of the visible world: smaller after zooming in, and larger than at the start
// after zooming out twice against zooming in once.
TEST_F(CommandValueTest, ZoomInAndOutAtAClientPoint)
{
    gp_Pnt2d min, max;
    view->GetWorldSpace(min, max);
    const double width = max.X() - min.X();
    ASSERT_EQ(manager->ZoomInAt(0.2, CPoint(100, 100)), 1);
    view->GetWorldSpace(min, max);
    EXPECT_LT(max.X() - min.X(), width);
    ASSERT_EQ(manager->ZoomOutAt(0.2, CPoint(100, 100)), 1);
    ASSERT_EQ(manager->ZoomOutAt(0.2, CPoint(100, 100)), 1);
    view->GetWorldSpace(min, max);
    EXPECT_GT(max.X() - min.X(), width);
}

// --- Selection mirror, continued -----------------------------------------------------------

TEST_F(CommandValueTest, ARefusedStepKeepsWhatAGroupHoldsAndAListHoldsNothing)
{
    // Three lines for three situations: a is held by row 0, b will be held by the group, and c is
    // held by no parameter.
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    const int c = AddLine(0, 9, 10, 9);
    Start([](CommandBase& cmd) {
        cmd.AddParameter(OneItem(Clearable<FeatureParameterItem>(1)));
        cmd.AddParameter(OneItem(Clearable<FeatureGroupParameterItem>(2)));
        cmd.AddParameter(OneItem(Clearable<FeatureListParameterItem>(3)));
    });
    ASSERT_EQ(manager->SetFeatureParameter(0, a, gp_Pnt2d(1, 0)), 1);
    FeatureGroupParameterItem group;
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(b));
    group.AddIds(ids);
    // Row 0 holds a and the group holds b, which sets up the two refusals that follow.
    ASSERT_EQ(manager->SetParameterValue(1, &group, 0), 1);

    // The refused step takes its new feature out again, but not the one the group holds.
    Own().results = {CommandStepUnchanged};
    EXPECT_EQ(manager->SetFeatureParameter(0, b, gp_Pnt2d(1, 5)), 0);
    EXPECT_TRUE(Selection().IsFeatureSelected(a));
    EXPECT_TRUE(Selection().IsFeatureSelected(b));
    // Set again because the step before has used up its answer.
    Own().results = {CommandStepUnchanged};
    EXPECT_EQ(manager->SetFeatureParameter(0, c, gp_Pnt2d(1, 9)), 0);
    EXPECT_TRUE(Selection().IsFeatureSelected(a));
    // No parameter holds c, so the refused step has to take it out of the selection again.
    EXPECT_FALSE(Selection().IsFeatureSelected(c));

    // A list holding the old feature does not keep it selected.
    ASSERT_EQ(manager->AddFeatureToList(2, a, gp_Pnt2d(1, 0), 0), 1);
    ASSERT_EQ(manager->SetFeatureParameter(0, c, gp_Pnt2d(1, 9)), 1);
    EXPECT_FALSE(Selection().IsFeatureSelected(a));
    EXPECT_TRUE(Selection().IsFeatureSelected(c));
}

// Uses a single-feature row, a filtered list and a filtered group to show that images and OLE
// objects go the same way as lines and circles.
TEST_F(CommandValueTest, ImagesAndOleObjectsPassLikeAnyFeature)
{
    Image2dFeature imageFeature;
    imageFeature.SetPoint(gp_Pnt2d(20, 20));
    imageFeature.SetWidth(10);
    imageFeature.SetHeight(10);
    imageFeature.SetLayerID(layer);
    const int image = doc.AddFeature(&imageFeature, doc.GetActiveDrawingFeature(), 0);
    OleObject2dFeature oleFeature;
    oleFeature.SetPoint(gp_Pnt2d(40, 20));
    oleFeature.SetWidth(10);
    oleFeature.SetHeight(10);
    oleFeature.SetLayerID(layer);
    const int ole = doc.AddFeature(&oleFeature, doc.GetActiveDrawingFeature(), 0);
    ASSERT_NE(image, -1);
    ASSERT_NE(ole, -1);
    // One bit per feature type joined into a single mask, so the filter admits both kinds.
    const DWORD both = SelectionFeatureFilter::GetFeatureTypeBit(doc.GetFeature(image)->GetFeatureType())
        | SelectionFeatureFilter::GetFeatureTypeBit(doc.GetFeature(ole)->GetFeatureType());
    // Without a type bit the filtered rows below would not show that these two types get through.
    ASSERT_NE(both, 0u);
    Start([both](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<FeatureParameterItem>(1)));
        auto list = Clearable<FeatureListParameterItem>(2);
        list.SetFeatureFilter(both);
        c.AddParameter(OneItem(list));
        auto group = Clearable<FeatureGroupParameterItem>(3);
        group.SetFeatureFilter(both);
        c.AddParameter(OneItem(group));
    });
    EXPECT_EQ(manager->SetFeatureParameter(0, image, gp_Pnt2d(25, 25)), 1);
    EXPECT_EQ(manager->SetFeatureParameter(0, ole, gp_Pnt2d(45, 25)), 1);
    EXPECT_EQ(manager->AddFeatureToList(1, image, gp_Pnt2d(25, 25), 0), 1);
    EXPECT_EQ(manager->AddFeatureToList(1, ole, gp_Pnt2d(45, 25), 0), 1);
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(image));
    ids.Add(static_cast<DWORD>(ole));
    EXPECT_EQ(manager->UpdateFeatureGroup(2, ids, 0, TColgp_SequenceOfPnt2d(), 0, 1, 0), 1);
    EXPECT_EQ(static_cast<FeatureGroupParameterItem*>(Top()->GetParameterItem(2))->GetFeatureCount(), 2);
}

// Both lines are selected, but a is also the value of row 0. Asked to unselect it, the manager
// answers 0 and leaves it, while b, picked directly and held by no parameter, goes.
TEST_F(CommandValueTest, UnselectFeatureUnlessHeldKeepsAFeatureAParameterHolds)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<FeatureParameterItem>(1))); });
    ASSERT_EQ(manager->SetFeatureParameter(0, a, gp_Pnt2d(1, 0)), 1);
    Selection().SelectFeature(b, 0);
    EXPECT_EQ(manager->UnselectFeatureUnlessHeld(a, -1, -1, 0), 0);
    EXPECT_TRUE(Selection().IsFeatureSelected(a));
    EXPECT_EQ(manager->UnselectFeatureUnlessHeld(b, -1, -1, 0), 1);
    EXPECT_FALSE(Selection().IsFeatureSelected(b));
}

// --- Groups, sequence lists, components, alternatives --------------------------------------

TEST_F(CommandValueTest, UpdateFeatureGroupReplacesOrTogglesAndStepsOnlyWhenAsked)
{
    const int a = AddLine(0, 0, 10, 0);
    const int b = AddLine(0, 5, 10, 5);
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<FeatureGroupParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<DoubleParameterItem>(2)));
    });
    const auto* group = static_cast<FeatureGroupParameterItem*>(Top()->GetParameterItem(0));
    CDWordArray both;
    both.Add(static_cast<DWORD>(a));
    both.Add(static_cast<DWORD>(b));
    // The two corners of the selection rectangle; the group keeps them as the outline of the
    // range, next to the ids.
    TColgp_SequenceOfPnt2d corners;
    corners.Append(gp_Pnt2d(-1, -1));
    corners.Append(gp_Pnt2d(11, 6));
    // Replaces the content and asks for a step. The kind 1 and both corners are read back from the
    // range below.
    ASSERT_EQ(manager->UpdateFeatureGroup(0, both, 1, corners, 0, 1, 1), 1);
    EXPECT_EQ(Own().executes, 1);
    EXPECT_EQ(group->GetFeatureCount(), 2);
    ASSERT_EQ(group->GetRangeCount(), 1);
    CDWordArray rangeIds;
    int kind = 0;
    TColgp_SequenceOfPnt2d outline;
    ASSERT_EQ(group->GetRange(0, rangeIds, kind, outline), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(outline.Length(), 2);
    EXPECT_TRUE(Selection().IsFeatureSelected(a) && Selection().IsFeatureSelected(b));

    // A toggle without step and advance: b leaves the group and the selection, no step.
    bar.calls.clear();
    CDWordArray justB;
    justB.Add(static_cast<DWORD>(b));
    EXPECT_EQ(manager->UpdateFeatureGroup(0, justB, 0, TColgp_SequenceOfPnt2d(), 1, 0, 0), 1);
    EXPECT_EQ(Own().executes, 1);
    // The log was emptied just before, so this entry comes from the toggle: the bar is told about
    // the change even though the command gets no step.
    EXPECT_TRUE(bar.Has("update 0"));
    EXPECT_EQ(group->GetFeatureCount(), 1);
    EXPECT_EQ(group->Contains(a), 1);
    EXPECT_FALSE(Selection().IsFeatureSelected(b));

    // Replacing steps again.
    EXPECT_EQ(manager->UpdateFeatureGroup(0, justB, 0, TColgp_SequenceOfPnt2d(), 0, 1, 0), 1);
    // The new content is b alone, so a leaves the group and, being held nowhere else, the
    // selection too.
    EXPECT_EQ(Own().executes, 2);
    EXPECT_EQ(group->Contains(a), 0);
    EXPECT_EQ(group->Contains(b), 1);
    EXPECT_FALSE(Selection().IsFeatureSelected(a));

    // Row 1 holds a number, so the group update is refused.
    EXPECT_EQ(manager->UpdateFeatureGroup(1, justB, 0, TColgp_SequenceOfPnt2d(), 0, 1, 0), 0);
}

// Filtering an existing group runs a step only if it removes something. The first filter refuses
// nothing and the second lets circles alone through.
TEST_F(CommandValueTest, FilterGroupParameterDropsRefusedFeaturesAndSteps)
{
    const int a = AddLine(0, 0, 10, 0);
    Circle2dFeature circleFeature;
    circleFeature.SetCenterPoint(gp_Pnt2d(50, 50));
    circleFeature.SetRadius(5);
    circleFeature.SetLayerID(layer);
    const int circle = doc.AddFeature(&circleFeature, doc.GetActiveDrawingFeature(), 0);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<FeatureGroupParameterItem>(1))); });
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(a));
    ids.Add(static_cast<DWORD>(circle));
    // The group starts with a line and a circle, so the circle filter has exactly one feature to
    // remove.
    ASSERT_EQ(manager->UpdateFeatureGroup(0, ids, 0, TColgp_SequenceOfPnt2d(), 0, 1, 0), 1);
    const int executes = Own().executes;

    SelectionFilter all;
    EXPECT_EQ(manager->FilterGroupParameter(0, all), 1);
    EXPECT_EQ(Own().executes, executes); // nothing dropped, no step

    SelectionFeatureFilter circleType;
    circleType.SetFeatureFilter(SelectionFeatureFilter::GetFeatureTypeBit(doc.GetFeature(circle)->GetFeatureType()));
    SelectionFilter circlesOnly;
    circlesOnly.SetFeatureFilter(circleType);
    circlesOnly.SetSelectionFilterMode(1);
    EXPECT_EQ(manager->FilterGroupParameter(0, circlesOnly), 1);
    EXPECT_EQ(Own().executes, executes + 1);
    const auto* group = static_cast<FeatureGroupParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(group->GetFeatureCount(), 1);
    EXPECT_EQ(group->Contains(circle), 1);
    EXPECT_FALSE(Selection().IsFeatureSelected(a));
}

// Follows one sequence list through the outcomes of an addition: filtered out, accepted, refused
// by the check, refused by the step, no view, command ended and row removed.
TEST_F(CommandValueTest, AddFeatureToSequenceList)
{
    const int a = AddLine(0, 0, 10, 0);
    Circle2dFeature circleFeature;
    circleFeature.SetCenterPoint(gp_Pnt2d(50, 50));
    circleFeature.SetRadius(5);
    circleFeature.SetLayerID(layer);
    const int circle = doc.AddFeature(&circleFeature, doc.GetActiveDrawingFeature(), 0);
    const DWORD lines = SelectionFeatureFilter::GetFeatureTypeBit(doc.GetFeature(a)->GetFeatureType());
    Start([lines](CommandBase& c) {
        auto list = Clearable<FeatureSequenceListParameterItem>(1);
        list.SetFeatureFilter(lines);
        c.AddParameter(OneItem(list));
    });
    const auto* list = static_cast<FeatureSequenceListParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(manager->AddFeatureToSequenceList(0, circle, gp_Pnt2d(55, 50), 0), 0);
    // The type filter comes first; the circle is turned down before the command is asked.
    EXPECT_EQ(Own().checks, 0);

    ASSERT_EQ(manager->AddFeatureToSequenceList(0, a, gp_Pnt2d(1, 0), 0), 1);
    EXPECT_EQ(Own().checks, 1);
    EXPECT_EQ(Own().executes, 1);
    EXPECT_EQ(list->GetLastSequenceCount(), 1);
    EXPECT_TRUE(Selection().IsFeatureSelected(a));

    // A refused check or step keeps the list as it was.
    Own().check = [](int, ParameterItemBase*) { return 0; };
    EXPECT_EQ(manager->AddFeatureToSequenceList(0, a, gp_Pnt2d(2, 0), 0), 0);
    Own().check = nullptr;
    // This time the check passes and the step refuses, so the pick has already been tried and must
    // be taken back.
    Own().results = {CommandStepUnchanged};
    EXPECT_EQ(manager->AddFeatureToSequenceList(0, a, gp_Pnt2d(3, 0), 0), 0);
    // Still the one pick that was accepted, after the two refusals.
    EXPECT_EQ(list->GetLastSequenceCount(), 1);

    // Without a drawing view nothing is added.
    tab.drawView = nullptr;
    EXPECT_EQ(manager->AddFeatureToSequenceList(0, a, gp_Pnt2d(4, 0), 0), 0);
    tab.drawView = &drawView;

    // A step that ends the command leaves no stray selection and touches no freed item.
    Own().results = {CommandStepFinished};
    // The finishing step counts as accepted. From here on the pointer list must not be used, as
    // the command that held its item has ended.
    EXPECT_EQ(manager->AddFeatureToSequenceList(0, a, gp_Pnt2d(5, 0), 0), 1);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
    EXPECT_FALSE(Selection().IsFeatureSelected(a));

    // A step that removes the parameter: the value is simply not accepted.
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<FeatureSequenceListParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<DoubleParameterItem>(2)));
    });
    Own().results = {CommandStepUnchanged};
    // The hook removes the row being set while the step runs, so one parameter, the number,
    // remains.
    Own().onExecute = [this](CommandBase&, int) { manager->RemoveParameter(0); };
    EXPECT_EQ(manager->AddFeatureToSequenceList(0, a, gp_Pnt2d(1, 0), 0), 0);
    EXPECT_EQ(Top()->GetParameterCount(), 1);
    // The pick is not held by a parameter any more, so it may not stay selected.
    EXPECT_FALSE(Selection().IsFeatureSelected(a));
}

// The caller gives just an id; the table it refers to comes from the document behind the document
// site.
TEST_F(CommandValueTest, SetDrawComponentParameterUsesTheActiveDocumentsTable)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<DrawComponentParameterItem>(1))); });
    const auto* item = static_cast<DrawComponentParameterItem*>(Top()->GetParameterItem(0));
    ASSERT_EQ(manager->SetDrawComponentParameter(0, 3), 1);
    int id = -1;
    ASSERT_EQ(item->GetDefineId(id), 1);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(item->GetDefineTable(), doc.GetComponentDefineTable());
    // The id -1 means no component: the call succeeds and empties the row.
    EXPECT_EQ(manager->SetDrawComponentParameter(0, -1), 1);
    EXPECT_EQ(item->IsEmpty(), 1);
}

// The value carries its own mask and must hold an alternative before it is passed on; the row then
// reports the same kind, a length. A null value is refused.
TEST_F(CommandValueTest, SetMultiParameterSetsAValueOfAlternatives)
{
    Start([](CommandBase& c) {
        MultiParameterItem multi;
        multi.SetId(1);
        multi.SetClearable(1);
        multi.SetAllowedInput(MultiParameterInputLength);
        c.AddParameter(OneItem(multi));
    });
    MultiParameterItem value;
    value.SetAllowedInput(MultiParameterInputLength);
    LengthParameterItem length;
    length.SetValue(4);
    ASSERT_EQ(value.SetValueFrom(&length), 1);
    EXPECT_EQ(manager->SetMultiParameter(0, &value, 1), 1);
    EXPECT_EQ(static_cast<MultiParameterItem*>(Top()->GetParameterItem(0))->GetCurrentKind(), ParameterItemTypeLength);
    EXPECT_EQ(manager->SetMultiParameter(0, nullptr, 1), 0);
}

// A list item has no reading of typed text, so even a plain "1" is refused and the row stays
// empty.
TEST_F(CommandValueTest, ChoiceRowsTakeNoTypedText)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<ListParameterItem>(1))); });
    EXPECT_EQ(manager->SetParameterText(0, "1"), 0);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
}

// Unlike a sequence list, which needs two calls, a point list is finished by a single FinishInput,
// and that call runs exactly one step.
TEST_F(CommandValueTest, FinishInputMarksAPointListFinishedAndSteps)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<PointArrayParameterItem>(1))); });
    ASSERT_EQ(manager->AddPointToPointList(0, gp_Pnt2d(1, 1), 0, 0, 0), 1);
    const int executes = Own().executes;
    EXPECT_EQ(manager->FinishInput(), 1);
    EXPECT_EQ(static_cast<PointArrayParameterItem*>(Top()->GetParameterItem(0))->IsFinished(), 1);
    EXPECT_EQ(Own().executes, executes + 1);
}

// The last input point is kept in world coordinates but the offset is local, so the point has to
// be converted before the two are added.
TEST_F(CommandValueTest, RelativeInputAddsTheLastPointInTheActiveDrawing)
{
    auto* part = new TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    part->SetOrigin(gp_Pnt2d(100, 0));
    const int partId = doc.AddDrawingFeature(part);
    view->SetActiveDrawingFeature(doc.GetDrawingFeatureByID(partId));
    Start([](CommandBase& c) { c.AddParameter(OneItem(Clearable<PointParameterItem>(1))); });
    documentSite.last = gp_Pnt2d(105, 0); // local (10, 0)
    // Local (10, 0) plus (1, 2) gives (11, 2). Adding in world coordinates would give (106, 2),
    // which is local (12, 4) in this half-size part.
    ASSERT_EQ(manager->SetPointParameter(0, gp_Pnt2d(1, 2), 1, 0), 1);
    EXPECT_NEAR(PointOf(0).X(), 11, 1e-9);
    EXPECT_NEAR(PointOf(0).Y(), 2, 1e-9);
}

// --- Services, continued -------------------------------------------------------------------

TEST_F(CommandValueTest, ZoomAtAClientPointKeepsItsWorldPointAndScalesByTheFactor)
{
    gp_Pnt2d min, max, before, after;
    view->GetWorldSpace(min, max);
    const double width = max.X() - min.X();
    // The world point under the client point must be the same before and after, which fixes the
    // centre of the zoom.
    view->ConvertPointClientToWorld(CPoint(100, 100), before, 0);
    ASSERT_EQ(manager->ZoomInAt(0.2, CPoint(100, 100)), 1);
    view->ConvertPointClientToWorld(CPoint(100, 100), after, 0);
    EXPECT_NEAR(after.X(), before.X(), 1e-6);
    EXPECT_NEAR(after.Y(), before.Y(), 1e-6);
    view->GetWorldSpace(min, max);
    // A factor of 0.2 takes a fifth off the visible width: 400 would become 320.
    EXPECT_NEAR(max.X() - min.X(), width * 0.8, 1e-6);
}

namespace {

// Counts the clear calls, which is all the next test has to know about the property bar.
class FakePropertyBar : public PropertyBarSink {
public:
    void ClearFeatureProperties() override { ++clears; }
    int clears = 0;
};

} // namespace

// The bar is cleared only along with a real change of the selection, so an UnselectAll on an empty
// selection leaves it alone.
TEST_F(CommandValueTest, UnselectAllClearsThePropertyBarOnlyWhenSomethingWasSelected)
{
    FakePropertyBar propertyBar;
    manager->SetPropertyBarSink(&propertyBar);
    const int a = AddLine(0, 0, 10, 0);
    EXPECT_EQ(manager->UnselectAll(), 0);
    EXPECT_EQ(propertyBar.clears, 0);
    Selection().SelectFeature(a, 0);
    EXPECT_EQ(manager->UnselectAll(), 1);
    EXPECT_EQ(propertyBar.clears, 1);
    // The bar is a local of this test while the manager lives until the fixture is torn down, so
    // it has to be detached first.
    manager->SetPropertyBarSink(nullptr);
}

// Both accessors also have an answer when there is nothing to ask: type 0 without a running
// command, and a null drawing without a document site.
TEST_F(CommandValueTest, AccessorsOfTheActiveDrawingAndTheCurrentParameter)
{
    EXPECT_EQ(manager->GetActiveDrawingFeature(), doc.GetActiveDrawingFeature());
    EXPECT_EQ(manager->GetCurrentParameterType(), 0);
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Clearable<PointParameterItem>(1)));
        c.AddParameter(OneItem(Clearable<LengthParameterItem>(2)));
    });
    EXPECT_EQ(manager->GetCurrentParameterType(), ParameterItemTypePoint);
    manager->SelectParameter(1);
    EXPECT_EQ(manager->GetCurrentParameterType(), ParameterItemTypeLength);
    manager->SetDocumentSite(nullptr);
    EXPECT_EQ(manager->GetActiveDrawingFeature(), nullptr);
}

TEST_F(CommandValueTest, TheTwoPointZoomDrawsItsRectangleAfterTheFirstCorner)
{
    // A view over a front buffer, so that the rectangle can be drawn.
    class FrontWindow : public FakeWindow {
    public:
        // The image is declared before the device context, so it exists when the context is built
        // on it.
        FrontWindow()
            : front(400, 300, QImage::Format_ARGB32_Premultiplied), dc(&front)
        {
            // A new QImage has undefined pixels until it is filled.
            front.fill(Qt::white);
        }
        HDC GetDC() override { return &dc; }
        QImage front;
        DeviceContext dc;
    };
    FrontWindow frontWindow;
    Draw2dView frontView(&frontWindow);
    frontView.SetDrawDocument(&doc);
    frontView.SetDrawingFeature(paper);
    frontView.SetActiveDrawingFeature(paper);
    ASSERT_EQ(frontView.GetGraphicManager().SetDeviceSize(400, 300), TRUE);
    // Puts the drawable view in place of the fixture's own for this test.
    drawView.view = &frontView;

    EXPECT_EQ(manager->DrawViewOperation(0, CPoint(50, 50)), 0); // none runs
    manager->BeginViewOperation(2);
    EXPECT_EQ(manager->GetViewCommand().GetMode(), 2);
    EXPECT_EQ(manager->DrawViewOperation(0, CPoint(50, 50)), 0); // no corner yet
    const double corner[2] = {10, 10};
    manager->GetViewCommand().AddPoint(corner);
    // With one corner known the cursor supplies the other, so there is now a rectangle to draw.
    EXPECT_EQ(manager->DrawViewOperation(0, CPoint(50, 50)), 1);
    tab.drawView = nullptr;
    EXPECT_EQ(manager->DrawViewOperation(0, CPoint(50, 50)), 0);
    tab.drawView = &drawView;
    // Beginning another operation drops the corner collected so far, so again there is nothing to
    // draw.
    manager->BeginViewOperation(9);
    EXPECT_EQ(manager->GetViewCommand().GetPoints().Length(), 0);
    EXPECT_EQ(manager->DrawViewOperation(0, CPoint(50, 50)), 0);
    manager->EndViewOperation();
    // The front view ends with this test, so the fixture's own view goes back in before the
    // pointer goes stale.
    drawView.view = view.get();
}

// Goes through the life of the dialog: none open, opened, a second one refused, stepped,
// cancelled, ended, and one that could not be shown.
TEST_F(CommandValueTest, ProgressDialog)
{
    CannedDialogService dialogs;
    // Declared after the service it points to, so it is destroyed before that service.
    ScopedDialogService scope(&dialogs);
    EXPECT_EQ(manager->StepProgress(), 0);
    EXPECT_EQ(manager->IsProgressCancelled(), 0);
    EXPECT_EQ(manager->EndProgress(), 0);

    ASSERT_EQ(manager->BeginProgress(CStringFromUtf8("複写中"), 0, 10, 2), 1);
    EXPECT_EQ(dialogs.progress.title, CString("KV!!"));
    EXPECT_EQ(dialogs.progress.cancelText, CStringFromUtf8("キャンセル"));
    EXPECT_EQ(dialogs.progress.text, CStringFromUtf8("複写中"));
    EXPECT_EQ(dialogs.progress.low, 0);
    EXPECT_EQ(dialogs.progress.high, 10);
    EXPECT_EQ(dialogs.progress.step, 2);
    // While one dialog is open another cannot begin, and the first keeps its text and range.
    EXPECT_EQ(manager->BeginProgress(CString("again"), 0, 5, 1), 0);
    EXPECT_EQ(dialogs.progress.opened, 1);
    EXPECT_EQ(dialogs.progress.open, 1);
    EXPECT_EQ(dialogs.progress.text, CStringFromUtf8("複写中"));

    dialogs.progress.cancelAtStep = 2;
    EXPECT_EQ(manager->StepProgress(), 1);
    EXPECT_EQ(manager->IsProgressCancelled(), 0);
    // The step in which the user cancels still answers 1; the cancelling is seen only by asking
    // IsProgressCancelled, which a long command has to do itself.
    EXPECT_EQ(manager->StepProgress(), 1);
    EXPECT_EQ(manager->IsProgressCancelled(), 1);

    const int invalidations = window.invalidations;
    EXPECT_EQ(manager->EndProgress(), 1);
    EXPECT_EQ(dialogs.progress.open, 0);
    // Ending the dialog also has the view redrawn.
    EXPECT_GT(window.invalidations, invalidations);
    EXPECT_EQ(manager->EndProgress(), 0);
    // The cancelled state goes with the dialog and does not leak into the next one.
    EXPECT_EQ(manager->IsProgressCancelled(), 0);

    // A dialog that cannot be shown leaves none open.
    dialogs.refuseProgress = 1;
    EXPECT_EQ(manager->BeginProgress(CString("x"), 0, 1, 1), 0);
    EXPECT_EQ(manager->StepProgress(), 0);
}

// Ending the dialog from inside its own step must not destroy it while that step is still running
// on it.
TEST_F(CommandValueTest, AProgressDialogEndedInsideItsOwnStepGoesAfterTheStep)
{
    CannedDialogService dialogs;
    ScopedDialogService scope(&dialogs);
    ASSERT_EQ(manager->BeginProgress(CString("x"), 0, 3, 1), 1);
    // Stands for a handler that runs during the step and ends the progress; its own call already
    // reports success.
    dialogs.progress.onStep = [this] { EXPECT_EQ(manager->EndProgress(), 1); };
    EXPECT_EQ(manager->StepProgress(), 1);
    EXPECT_EQ(dialogs.progress.open, 0);
    // The dialog is closed by the time StepProgress returns, but was not freed before the step was
    // over.
    EXPECT_EQ(dialogs.progress.freedInStep, 0);
    EXPECT_EQ(manager->StepProgress(), 0);
    // The next long command may open its own.
    dialogs.progress.onStep = nullptr;
    // Succeeds only if the postponed ending has left no dialog registered as open.
    EXPECT_EQ(manager->BeginProgress(CString("y"), 0, 3, 1), 1);
    EXPECT_EQ(manager->EndProgress(), 1);
}

} // namespace
