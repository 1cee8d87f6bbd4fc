// The hatch commands and the registration of shape hatch patterns, replayed through the command
// manager over a real document.
#include "CannedDialogService.h"
#include "CommandBarTestUtil.h"
#include "DrawCommandTestUtil.h"

#include "BSplineCurve2dFeature.h"
#include "DoubleParameterItem.h"
#include "FeatureCreator.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "Hatch2dCommand.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "Region2dFeature.h"
#include "RegionSearcher.h"
#include "SelectionManager.h"
#include "TextParameterItem.h"
#include "ShapeHatchPattern.h"
#include "UserDefinedHatchFormat.h"

#include <functional>
#include <set>

namespace {

using namespace drawcommandtest;

// Drives three commands through the command manager: a hatch in one outline, a hatch with holes,
// and the registration of drawn features as a named hatch pattern. Inputs go in by parameter index
// as clicks, picks, texts or direct item values, and the tests read back the hatches, the pattern
// table, the messages and the undo steps. Most set-up lives in the fixtures, with one derived
// fixture that already has its outer region and one that already has two patterns. Where a test
// needs the exact step answer, it fills the item itself and calls Execute, because the manager
// reports just 1 or 0.
constexpr UINT kHatchId = 33572;
constexpr UINT kHollowHatchId = 33573;
constexpr UINT kRegisterId = 33574;

const QString kNotFound = QString::fromUtf8("ハッチングの領域が見つかりませんでした。");
const QString kOtherDrawings =
    QString::fromUtf8("異なる部分図上の図形をハッチングパターンに登録することはできません。");

// The first read fixes the time; every later one is an hour on, past any deadline.
class JumpingClock : public RegionSearchClock {
public:
    // The counter rises with each call, so the first read gives the start and the second already
    // gives the start plus one hour. The test also reads the counter to prove that the clock was
    // asked more than once.
    std::chrono::steady_clock::time_point Now() override
    {
        return reads++ == 0 ? m_start : m_start + std::chrono::hours(1);
    }
    int reads = 0;

private:
    std::chrono::steady_clock::time_point m_start{};
};

// Corners compare as points rounded to 1e-6.
using Corner = std::pair<long long, long long>;
// Makes nearly equal points equal as set keys: 99.9999999 and 100 both become 100000000. Comparing
// the raw doubles would split a corner that two lines reach with different rounding.
Corner Key(const gp_Pnt2d& p)
{
    return {std::llround(p.X() * 1e6), std::llround(p.Y() * 1e6)};
}

// The region is the square from (x, y) with the side: four lines that meet at its corners.
void ExpectSquare(const Region2dFeature* region, double x, double y, double side)
{
    // A fatal check in a helper leaves the helper and not the calling test, so the caller goes on
    // after a failure here.
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->GetFeatureCount(), 4);
    const std::set<Corner> corners = {Key(gp_Pnt2d(x, y)), Key(gp_Pnt2d(x + side, y)), Key(gp_Pnt2d(x + side, y + side)),
        Key(gp_Pnt2d(x, y + side))};
    // Four lines have eight ends, and these fall together into four keys when the lines meet at
    // the corners. A gap adds a fifth key and the comparison fails. The order and the direction of
    // the lines are left open.
    std::set<Corner> ends;
    for (int i = 0; i < 4; ++i) {
        // Guards the static_cast on the next line, which would be undefined for another feature
        // type.
        ASSERT_EQ(region->GetFeature(i)->GetFeatureType(), FeatureTypeLine);
        const auto* line = static_cast<const Line2dFeature*>(region->GetFeature(i));
        ends.insert(Key(line->GetStartPoint()));
        ends.insert(Key(line->GetEndPoint()));
    }
    EXPECT_EQ(ends, corners);
}

// Joins the pointer replay of the base with canned dialogs, and offers squares, hatch settings and
// patterns to build from. In this fixture the member called dialogs is the scope, while canned is
// the service that keeps the questions.
class HatchCommandTest : public PointerReplayTest {
protected:
    HatchCommandTest()
        : dialogs(&canned)
    {
        commandtest::AddTestRows();
        // The script table is reached through a free function, so an entry could outlive its test.
        // A fresh script also drops a callback that still captures an earlier fixture.
        commandtest::Scripts()[commandtest::KindNested] = commandtest::Script();
    }
    // The clock is set through a static function and points at a local of one test. Resetting it
    // here covers a test that a fatal check ends before its own reset, so no later test reads a
    // destroyed clock.
    ~HatchCommandTest() override { Hatch2dCommand::SetRegionSearchClock(nullptr); }

    // The four sides of the square from (x, y), counter-clockwise from the bottom: their ids.
    std::vector<int> AddSquare(double x, double y, double side, const DrawingFeatureBase* drawing = nullptr)
    {
        // The order is bottom, right, top, left, the same as in Sides, so that index i names the
        // same side in both.
        return {AddLine(gp_Pnt2d(x, y), gp_Pnt2d(x + side, y), drawing),
            AddLine(gp_Pnt2d(x + side, y), gp_Pnt2d(x + side, y + side), drawing),
            AddLine(gp_Pnt2d(x + side, y + side), gp_Pnt2d(x, y + side), drawing),
            AddLine(gp_Pnt2d(x, y + side), gp_Pnt2d(x, y), drawing)};
    }
    // The middles of those sides, where a user picks them.
    static std::vector<gp_Pnt2d> Sides(double x, double y, double side)
    {
        // For the square from (100, 100) with side 50 the half is 25, which gives (125, 100),
        // (150, 125), (125, 150) and (100, 125).
        const double h = side / 2;
        return {gp_Pnt2d(x + h, y), gp_Pnt2d(x + side, y + h), gp_Pnt2d(x + h, y + side), gp_Pnt2d(x, y + h)};
    }

    // Returns a copy, so an edit has no effect on the document until it is passed to
    // SetHatchSetting.
    HatchSetting Setting() const { return *doc.GetHatchSetting(); }
    // A solid fill of colour 3 whose boundary shows in colour 4; the current colour is 5.
    void UseSolid()
    {
        // The three colours differ on purpose: a hatch that took the current colour 5, or swapped
        // fill and boundary, would be noticed.
        HatchSetting setting = Setting();
        ASSERT_EQ(setting.SetHatchType(HatchFeatureTypeSolid), 1);
        ASSERT_EQ(setting.SetSolidColorNo(3), 1);
        ASSERT_EQ(setting.SetRegionColorNo(4), 1);
        ASSERT_EQ(doc.SetHatchSetting(setting), 1);
        ASSERT_EQ(doc.SetCurrentColorNo(5), 1);
    }
    // A shape pattern of one line under the name: its id.
    LONG AddPattern(const char* name, double length = 1)
    {
        ShapeHatchPattern pattern;
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(length, 0));
        // AddFeature answers 0 here while the setters below answer 1, so the two kinds of result
        // must not be checked alike.
        EXPECT_EQ(pattern.AddFeature(&line), 0);
        EXPECT_EQ(pattern.SetSpace1(2), 1);
        EXPECT_EQ(pattern.SetSpace2(2), 1);
        EXPECT_EQ(pattern.SetAngle(0, 90), 1);
        EXPECT_EQ(pattern.SetPatternName(CStringFromUtf8(name)), 1);
        return doc.AddHatchPattern(&pattern);
    }
    void UseUserPattern(LONG id)
    {
        // Starts from the present setting, so the values not named here stay as they are. The id
        // has to be one that AddPattern returned.
        HatchSetting setting = Setting();
        ASSERT_EQ(setting.SetHatchType(HatchFeatureTypeUserDefined), 1);
        ASSERT_EQ(setting.SetPatternID(id), 1);
        ASSERT_EQ(doc.SetHatchSetting(setting), 1);
    }

    // The hatches of the active drawing.
    std::vector<const Hatch2dFeature*> Hatches() const
    {
        // The pointers are borrowed from the document and are not freed here. Fetch them again
        // after an undo or another change to the features.
        std::vector<const Hatch2dFeature*> hatches;
        for (const int id : FeatureIds())
            if (doc.GetFeature(id)->GetFeatureType() == FeatureTypeHatch)
                hatches.push_back(static_cast<const Hatch2dFeature*>(doc.GetFeature(id)));
        return hatches;
    }
    const Hatch2dFeature* OnlyHatch() const
    {
        const std::vector<const Hatch2dFeature*> hatches = Hatches();
        // Null stands for no hatch and also for two or more, so a caller's null check catches a
        // hatch that was made twice.
        return hatches.size() == 1 ? hatches.front() : nullptr;
    }
    // Counts since the start of the test or the last time the list was cleared, not since the last
    // click.
    int NotFoundMessages() const { return static_cast<int>(canned.asked.count(kNotFound)); }
    int Editable(int index) const { return Top()->GetParameterItem(index)->IsEditable(); }
    // Fills the item at the index without stepping, so that Execute's own answer can be read.
    template <class Item>
    Item* ItemAt(int index) const
    {
        // Looks at the item the parameter currently uses, so the type must fit the chosen
        // alternative: a point item for index 2 until its second alternative is selected. A
        // mismatch is reported and returns null.
        auto* item = dynamic_cast<Item*>(Top()->GetParameterItem(index));
        EXPECT_NE(item, nullptr);
        return item;
    }
    void Pick(int index, int id, const gp_Pnt2d& at) { ASSERT_EQ(manager->AddFeatureToSequence(index, id, at, 0), 1); }
    void PickIntoList(int index, int id, const gp_Pnt2d& at)
    {
        ASSERT_EQ(manager->AddFeatureToSequenceList(index, id, at, 0), 1);
    }

    // The scope is given this object's address, so the service has to be declared first and
    // thereby destroyed last.
    CannedDialogService canned;
    ScopedDialogService dialogs;
};

// --- Hatch: inputs ------------------------------------------------------------------------

TEST_F(HatchCommandTest, RowsOfBothKindsAndTheirEditableFlags)
{
    // One expected input: the parameter's index, the alternative within it, and then the id, type
    // and name of that item.
    struct Row {
        int index, alternative, id, type;
        const char* name;
    };
    const std::vector<Row> common = {
        {0, 0, 2, ParameterItemTypeDouble, "倍率"},
        {1, 0, 3, ParameterItemTypeAngle, "角度"},
        {2, 0, 0, ParameterItemTypePoint, "内部点"},
        {2, 1, 1, ParameterItemTypeFeatureSequence, "外形領域"},
    };
    // The command with holes has the same first three parameters and adds a fourth, again with a
    // point form and a picked form.
    std::vector<Row> holes = common;
    holes.push_back({3, 0, 4, ParameterItemTypePointArray, "中抜き領域の内部点列"});
    holes.push_back({3, 1, 5, ParameterItemTypeFeatureSequenceList, "中抜き領域のリスト"});
    for (const auto& [command, rows, count] : {std::tuple{kHatchId, common, 3}, std::tuple{kHollowHatchId, holes, 4}}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(manager->ExecuteCommand(command), 1);
        ASSERT_EQ(Top()->GetParameterCount(), count);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const CommandParameter* parameter = Top()->GetParameter(row.index);
            // Scale and angle have one form each, while the outline and the holes can each be
            // given in two ways.
            ASSERT_EQ(parameter->GetItemCount(), row.index < 2 ? 1 : 2);
            const ParameterItemBase* item = parameter->GetItem(row.alternative);
            EXPECT_EQ(item->GetId(), row.id);
            EXPECT_EQ(item->GetType(), row.type);
            EXPECT_EQ(item->GetName(), CStringFromUtf8(row.name));
            // Scale and angle carry retention 2 and the regions 0. This matches the later test in
            // which 2 and 30 are still there in a new run while the point has to be given again.
            EXPECT_EQ(item->GetRetention(), row.index < 2 ? 2 : 0);
        }
        EXPECT_EQ(static_cast<const FeatureSequenceParameterItem*>(Top()->GetParameter(2)->GetItem(1))->GetFeatureFilter(), 0x1FEu);
        if (count == 4) {
            const auto* list = static_cast<const FeatureSequenceListParameterItem*>(Top()->GetParameter(3)->GetItem(1));
            EXPECT_EQ(list->GetFeatureFilter(), 0x1FEu);
        }
        // The starting values differ from the expected 1 and 0, so a GetValue that answers 1
        // without writing anything would fail.
        double scale = 0, angle = -1;
        EXPECT_EQ(ItemAt<DoubleParameterItem>(0)->GetValue(scale), 1);
        EXPECT_EQ(ItemAt<DoubleParameterItem>(1)->GetValue(angle), 1);
        EXPECT_EQ(scale, 1.0);
        EXPECT_EQ(angle, 0.0);
        // The built-in pattern of a new document asks for neither.
        EXPECT_EQ(Editable(0), 0);
        EXPECT_EQ(Editable(1), 0);
        // With both values read-only, the input starts at the inner point instead of at index 0.
        EXPECT_EQ(Top()->GetCurrentParameter(), 2);
        manager->CancelAllCommands();
    }
    // The editable flags follow the document's hatch setting: the same command now opens with both
    // values open to input.
    UseUserPattern(AddPattern("U"));
    ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);
    EXPECT_EQ(Editable(0), 1);
    EXPECT_EQ(Editable(1), 1);
}

TEST_F(HatchCommandTest, AClickInsideASquareOfAPartDrawingHatchesItThere)
{
    UseSolid();
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    // Scale and origin are set away from the defaults, so a hatch stored in paper coordinates
    // would not match the square and the point checked below.
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    ASSERT_EQ(part->SetOrigin(gp_Pnt2d(100, 50)), 1);
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    const DrawingFeatureBase* drawing = doc.GetDrawingFeatureByID(partId);
    ASSERT_EQ(doc.ActivateDrawingFeature(drawing, 0), 1);
    // The document and the view each hold an active drawing, and both are switched so that the
    // click and the new features refer to the part.
    view->SetActiveDrawingFeature(drawing);
    AddSquare(0, 0, 100);
    doc.ClearUndoRedoHistory();

    ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);
    // The click is meant in the part's own coordinates: it lies inside the square from 0 to 100
    // and comes back as the hatch point (30, 40) despite the scale and the origin.
    Click(30, 40);
    const Hatch2dFeature* hatch = OnlyHatch();
    ASSERT_NE(hatch, nullptr);
    ExpectSquare(&hatch->GetOuterRegion(), 0, 0, 100);
    EXPECT_NEAR(hatch->GetPoint().X(), 30, 1e-6);
    EXPECT_NEAR(hatch->GetPoint().Y(), 40, 1e-6);
    EXPECT_EQ(hatch->GetHatchType(), HatchFeatureTypeSolid);
    EXPECT_EQ(hatch->GetColorNo(), 3);
    EXPECT_EQ(hatch->GetRegionColorNo(), 4);
    EXPECT_EQ(hatch->GetLayerID(), layer);
    EXPECT_EQ(hatch->GetInnerRegionCount(), 0);
    EXPECT_TRUE(canned.asked.isEmpty());
    EXPECT_EQ(Editable(0), 0);
    EXPECT_EQ(Editable(1), 0);

    // The command waits for the next point; one undo takes the hatch away.
    ASSERT_EQ(Top()->GetKind(), 140);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 2);
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_TRUE(Hatches().empty());
    // The undo removes the hatch and leaves the four lines it was built from.
    EXPECT_EQ(FeatureIds().size(), 4u);
}

// --- Hatch: no region ---------------------------------------------------------------------

TEST_F(HatchCommandTest, AClickOutsideEveryOutlineShowsTheMessageOnceAndWaits)
{
    // The square covers 100 to 150 in both directions, so (20, 20) lies outside it and the later
    // click at (120, 130) inside.
    AddSquare(100, 100, 50);
    ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);
    Click(20, 20);
    EXPECT_EQ(NotFoundMessages(), 1);
    EXPECT_EQ(canned.askedTypes.back(), static_cast<UINT>(MB_OK));
    EXPECT_TRUE(Hatches().empty());
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    // The point given again is its answer 4 (reset).
    ItemAt<PointParameterItem>(2)->SetPoint(gp_Pnt2d(20, 20));
    EXPECT_EQ(Top()->Execute(2), CommandStepReset);
    EXPECT_EQ(NotFoundMessages(), 2);
    // Execute was called directly, so nobody acted on the reset answer and the point is still in
    // the item. It has to go before the next click.
    ItemAt<PointParameterItem>(2)->Clear();
    Click(120, 130);
    EXPECT_EQ(Hatches().size(), 1u);
    // Still two messages: the click that succeeds must not add a third.
    EXPECT_EQ(NotFoundMessages(), 2);
}

TEST_F(HatchCommandTest, ASearchPastItsDeadlineFindsNothing)
{
    AddSquare(100, 100, 50);
    JumpingClock clock;
    Hatch2dCommand::SetRegionSearchClock(&clock);
    ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);
    // The point is well inside the square, so an empty result can come from the clock alone.
    ItemAt<PointParameterItem>(2)->SetPoint(gp_Pnt2d(120, 130));
    EXPECT_EQ(Top()->Execute(2), CommandStepReset);
    // One read starts the time and at least one more finds it over. With a single read the
    // deadline would never have been tested.
    EXPECT_GE(clock.reads, 2);
    EXPECT_EQ(NotFoundMessages(), 1);
    EXPECT_TRUE(Hatches().empty());
    // The steady clock again.
    Hatch2dCommand::SetRegionSearchClock(nullptr);
    // The point from the first attempt is still in the item, so the same input now succeeds and
    // nothing but the clock has changed.
    EXPECT_EQ(Top()->Execute(2), CommandStepRepeat);
    EXPECT_EQ(Hatches().size(), 1u);
}

TEST_F(HatchCommandTest, ALockedLayerTakesPartOnlyInTheDisplayedMode)
{
    const long locked = doc.AddLayer(-1, "L", LayerFeatureStateDisplayOnly);
    ASSERT_NE(locked, -1);
    const long current = layer;
    // The helpers draw on the fixture's current layer, so it is swapped for the four sides and
    // then put back.
    layer = locked;
    AddSquare(100, 100, 50);
    layer = current;
    for (const auto& [mode, found] : {std::pair{0, false}, std::pair{1, true}}) {
        SCOPED_TRACE(mode);
        // Set before the command starts, so that the whole run sees one mode.
        options.values["SelectionDisplayStateMode"] = mode;
        ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);
        Click(120, 130);
        EXPECT_EQ(Hatches().size(), found ? 1u : 0u);
        // One message in both passes: the first pass adds it because it finds no region, and the
        // second finds the square and adds none.
        EXPECT_EQ(NotFoundMessages(), 1);
        manager->CancelAllCommands();
    }
}

// --- Hatch: user-defined patterns -----------------------------------------------------------

TEST_F(HatchCommandTest, AUserPatternTakesTheScaleAndAngle)
{
    const LONG pattern = AddPattern("U");
    UseUserPattern(pattern);
    AddSquare(100, 100, 50);
    ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);

    // Cleared, each is asked for again.
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index);
        // With a user pattern the hatch needs both values. While one is missing, a valid point
        // gives the answer to continue and not a hatch.
        ASSERT_EQ(manager->ClearParameter(index, 0), 1);
        ItemAt<PointParameterItem>(2)->SetPoint(gp_Pnt2d(120, 130));
        EXPECT_EQ(Top()->Execute(2), CommandStepContinue);
        ItemAt<PointParameterItem>(2)->Clear();
        // Refilled with the default, 1 for the scale and 0 for the angle, so the next pass lacks
        // just the other value.
        ASSERT_EQ(Text(index, index == 0 ? "1" : "0"), 1);
    }
    EXPECT_TRUE(Hatches().empty());

    ASSERT_EQ(Text(0, "2"), 1);
    ASSERT_EQ(Text(1, "30"), 1);
    Click(120, 130);
    const Hatch2dFeature* hatch = OnlyHatch();
    ASSERT_NE(hatch, nullptr);
    const UserDefinedHatchFormat* format = hatch->GetUserDefinedHatchFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->GetPatternID(), pattern);
    EXPECT_DOUBLE_EQ(format->GetPatternScale(), 2);
    EXPECT_DOUBLE_EQ(format->GetPatternAngle(), 30);

    // Both stay for the next hatch and the next run.
    manager->CancelAllCommands();
    // A new run starts with 2 and 30 and not with the defaults 1 and 0, since these two inputs are
    // retained.
    ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);
    double scale = 0, angle = 0;
    EXPECT_EQ(ItemAt<DoubleParameterItem>(0)->GetValue(scale), 1);
    EXPECT_EQ(ItemAt<DoubleParameterItem>(1)->GetValue(angle), 1);
    EXPECT_EQ(scale, 2);
    EXPECT_EQ(angle, 30);
}

TEST_F(HatchCommandTest, ASettingChangedWhileTheCommandWaitsTakesEffectOnResume)
{
    const LONG pattern = AddPattern("U");
    // Kept as a copy, so the second pass can bring the original setting back after the first has
    // replaced it.
    const HatchSetting builtIn = Setting();
    HatchSetting user = builtIn;
    ASSERT_EQ(user.SetHatchType(HatchFeatureTypeUserDefined), 1);
    ASSERT_EQ(user.SetPatternID(pattern), 1);
    AddSquare(100, 100, 50);
    ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);
    commandtest::Script& nested = commandtest::Scripts()[commandtest::KindNested];

    for (const auto& [setting, editable] : {std::pair{user, 1}, std::pair{builtIn, 0}}) {
        SCOPED_TRACE(editable);
        // The nested command changes the setting and finishes in one step, so the waiting hatch
        // command is resumed before ExecuteNestedCommand returns.
        nested.results = {CommandStepFinished};
        // Copied into a plain variable because C++17 lambdas cannot capture a structured binding.
        const HatchSetting next = setting;
        nested.onExecute = [this, next](CommandBase&, int) { ASSERT_EQ(doc.SetHatchSetting(next), 1); };
        // Emptied on each pass, so the row updates looked for below cannot come from an earlier
        // one.
        bar.calls.clear();
        ASSERT_EQ(manager->ExecuteNestedCommand(commandtest::IdNested), 1);
        ASSERT_EQ(Top()->GetKind(), 140);
        EXPECT_EQ(Editable(0), editable);
        EXPECT_EQ(Editable(1), editable);
        EXPECT_TRUE(bar.Has("update 0"));
        EXPECT_TRUE(bar.Has("update 1"));
        EXPECT_EQ(Top()->GetCurrentParameter(), 2);
        if (editable) {
            // The scale cleared and current: read-only again, it hands the input on.
            ASSERT_EQ(manager->ClearParameter(0, 0), 1);
            // Leaves the scale empty and current for the second pass. When the built-in setting
            // then makes it read-only, the current parameter must move from 0 to 2.
            ASSERT_EQ(manager->SelectParameter(0), 1);
        }
    }
    // Neither is needed now, though the scale is empty.
    Click(120, 130);
    const Hatch2dFeature* hatch = OnlyHatch();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->GetHatchType(), HatchFeatureTypePattern);
}

// --- Hatch: picked outlines ----------------------------------------------------------------

TEST_F(HatchCommandTest, FourLinesPickedInTurnMakeAHatchWithoutAPoint)
{
    const std::vector<int> sides = AddSquare(100, 100, 50);
    const std::vector<gp_Pnt2d> picks = Sides(100, 100, 50);
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);
    // Switches parameter 2 from its first form, the inner point, to its second, the picked
    // outline.
    ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    for (int i = 0; i < 4; ++i)
        Pick(2, sides[i], picks[i]);
    // Not finished: still asked for.
    EXPECT_EQ(Top()->Execute(2), CommandStepContinue);
    EXPECT_TRUE(Hatches().empty());
    ASSERT_EQ(manager->FinishInput(), 1);
    const Hatch2dFeature* hatch = OnlyHatch();
    ASSERT_NE(hatch, nullptr);
    ExpectSquare(&hatch->GetOuterRegion(), 100, 100, 50);
    // No point was clicked, so the hatch must keep the one a default-made hatch has. It is
    // compared with such an object and not with a fixed number.
    EXPECT_EQ(hatch->GetPoint().X(), Hatch2dFeature().GetPoint().X());
    EXPECT_EQ(hatch->GetPoint().Y(), Hatch2dFeature().GetPoint().Y());
    EXPECT_EQ(hatch->GetLayerID(), layer);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    EXPECT_TRUE(canned.asked.isEmpty());
}

TEST_F(HatchCommandTest, OutlinesThatCannotBeBuiltShowTheMessage)
{
    // A part drawing at half scale, in which a circle of radius 1.5e-7 has no copy on the paper.
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    const DrawingFeatureBase* partDrawing = doc.GetDrawingFeatureByID(partId);
    struct Case {
        const char* name;
        // A function and not ready data, so that the features of a case are drawn when its turn
        // comes.
        std::function<std::pair<std::vector<int>, std::vector<gp_Pnt2d>>()> outline;
    };
    const std::vector<Case> cases = {
        {"a B-spline curve closing the square",
            [&] {
                std::vector<int> sides = AddSquare(100, 100, 50);
                // The left side is removed and a curve takes its place in the list. Its poles run
                // straight down x = 100 from y = 150 to 100, so the outline still closes and the
                // pick at (100, 125) still lies on it.
                doc.DeleteFeature(sides[3], 0);
                TColgp_SequenceOfPnt2d poles;
                for (const double y : {150.0, 140.0, 110.0, 100.0})
                    poles.Append(gp_Pnt2d(100, y));
                std::unique_ptr<Feature2dBase> curve(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(poles, 3, 0));
                EXPECT_NE(curve, nullptr);
                curve->SetLayerID(layer);
                // The unique_ptr keeps ownership and deletes the curve at the end of the function,
                // so the document must not depend on this object.
                sides[3] = doc.AddFeature(curve.get(), paper, 0);
                return std::pair{sides, Sides(100, 100, 50)};
            }},
        {"a circle whose copy cannot be made",
            [&] {
                // At half scale the radius 1.5e-7 becomes 0.75e-7 on the paper, and the pick is
                // placed at that distance from the centre.
                return std::pair{std::vector<int>{AddCircle(gp_Pnt2d(0, 0), 1.5e-7, partDrawing)},
                    std::vector<gp_Pnt2d>{gp_Pnt2d(0.75e-7, 0)}};
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [ids, picks] = c.outline();
        for (const int id : ids)
            ASSERT_GT(id, 0);
        // Cleared for each case, so the count of one message below belongs to this case.
        canned.asked.clear();
        ASSERT_EQ(manager->ExecuteCommand(kHatchId), 1);
        ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
        for (size_t i = 0; i < ids.size(); ++i)
            Pick(2, ids[i], picks[i]);
        // The picks themselves are accepted; the outline fails when the input is completed, and
        // the command resets and stays open.
        EXPECT_EQ(manager->FinishInput(), 0);
        EXPECT_TRUE(Hatches().empty());
        EXPECT_EQ(NotFoundMessages(), 1);
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(IsParameterEmpty(2), 1);
        manager->CancelAllCommands();
    }
}

// --- Hatch: holes --------------------------------------------------------------------------

class HollowHatchTest : public HatchCommandTest {
protected:
    // Leaves each test with the outer region given and the holes still to come. The checks are
    // EXPECT because fatal ones cannot be used in a constructor.
    HollowHatchTest()
    {
        AddSquare(0, 0, 100);
        inner1 = AddSquare(10, 10, 20);
        inner2 = AddSquare(60, 60, 20);
        doc.ClearUndoRedoHistory();
        EXPECT_EQ(manager->ExecuteCommand(kHollowHatchId), 1);
        // The point is inside the outer square and outside both inner ones, which cover 10 to 30
        // and 60 to 80. A point in one of those would be inside a smaller outline.
        Click(50, 40);
        EXPECT_TRUE(Hatches().empty());
        EXPECT_EQ(Top()->GetCurrentParameter(), 3);
    }
    void ExpectHoles(const Hatch2dFeature* hatch) const
    {
        // The holes must come in the order in which they were given. The step count relies on the
        // history cleared in the constructor.
        ASSERT_NE(hatch, nullptr);
        ExpectSquare(&hatch->GetOuterRegion(), 0, 0, 100);
        ASSERT_EQ(hatch->GetInnerRegionCount(), 2);
        ExpectSquare(hatch->GetInnerRegion(0), 10, 10, 20);
        ExpectSquare(hatch->GetInnerRegion(1), 60, 60, 20);
        EXPECT_EQ(UndoSteps(), 1);
    }
    std::vector<int> inner1, inner2;
};

TEST_F(HollowHatchTest, HolePointsOutsideEveryOutlineAreSkipped)
{
    // The middle point lies beyond the outer square. It is dropped without a message, and the two
    // others still make their holes.
    for (const gp_Pnt2d& p : {gp_Pnt2d(20, 20), gp_Pnt2d(150, 150), gp_Pnt2d(70, 70)})
        ASSERT_EQ(manager->AddPointToPointList(3, p, 0, 0, 0), 1);
    EXPECT_TRUE(Hatches().empty());
    ASSERT_EQ(manager->FinishInput(), 1);
    ExpectHoles(OnlyHatch());
    EXPECT_TRUE(canned.asked.isEmpty());
    EXPECT_EQ(IsParameterEmpty(2), 1);
    EXPECT_EQ(IsParameterEmpty(3), 1);
}

TEST_F(HollowHatchTest, NoHoleFoundMakesNoHatch)
{
    ASSERT_EQ(manager->AddPointToPointList(3, gp_Pnt2d(150, 150), 0, 0, 0), 1);
    EXPECT_EQ(manager->FinishInput(), 0);
    // The outer region was found, yet a hatch without its holes must not be made in its place.
    // Both region inputs are emptied, so the outer point has to be given again too.
    EXPECT_TRUE(Hatches().empty());
    EXPECT_EQ(NotFoundMessages(), 1);
    EXPECT_EQ(UndoSteps(), 0);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    EXPECT_EQ(IsParameterEmpty(3), 1);
}

TEST_F(HollowHatchTest, TwoFinishedSequencesAroundTheInnerSquaresAreTwoHoles)
{
    ASSERT_EQ(manager->SelectParameterItem(3, 1), 1);
    // Pointers to the fixture's id lists, paired by index with the corner of each square: 10 for
    // the first and 60 for the second.
    const std::vector<int>* squares[] = {&inner1, &inner2};
    const double corners[] = {10, 60};
    for (int k = 0; k < 2; ++k) {
        const std::vector<gp_Pnt2d> picks = Sides(corners[k], corners[k], 20);
        for (int i = 0; i < 4; ++i)
            PickIntoList(3, (*squares[k])[i], picks[i]);
        ASSERT_EQ(manager->FinishInput(), 1); // the sequence
    }
    // The list itself is not finished yet.
    EXPECT_EQ(Top()->Execute(3), CommandStepContinue);
    EXPECT_TRUE(Hatches().empty());
    ASSERT_EQ(manager->FinishInput(), 1);
    ExpectHoles(OnlyHatch());
}

// --- Registration --------------------------------------------------------------------------

class RegisterPatternTest : public HatchCommandTest {
protected:
    RegisterPatternTest()
    {
        // Two lines that start at (10, 10) and a circle at (15, 15). The base point given later is
        // that shared corner.
        features = {AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(20, 10)), AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(10, 25)),
            AddCircle(gp_Pnt2d(15, 15), 3)};
        // Index 0 is Q and index 1 is P1. Each holds a single line, so a replaced pattern is told
        // apart by its three features.
        existing = {AddPattern("Q", 7), AddPattern("P1", 7)};
        doc.ClearUndoRedoHistory();
    }
    // Starts the command and picks the features (null: the fixture's).
    void Start(const std::vector<int>* picked = nullptr)
    {
        ASSERT_EQ(manager->ExecuteCommand(kRegisterId), 1);
        CDWordArray ids;
        for (const int id : picked ? *picked : features)
            ids.Add(static_cast<DWORD>(id));
        // The group is completed in this call, which is why the current parameter has already
        // moved on to the base point at index 1.
        ASSERT_EQ(manager->UpdateFeatureGroup(0, ids, 0, TColgp_SequenceOfPnt2d(), 0, 1, 1), 1);
        ASSERT_EQ(Top()->GetCurrentParameter(), 1);
    }
    // The base point and the texts of spacings, angles and name: the last one's answer.
    int Give(const char* space1, const char* angle1, const char* space2, const char* angle2, const char* name)
    {
        // Inputs 1 to 5 must each be accepted even in the tests of refusal, since the values are
        // judged together when the name arrives. Just the answer to the name is returned.
        EXPECT_EQ(Point(1, 10, 10), 1);
        EXPECT_EQ(Text(2, space1), 1);
        EXPECT_EQ(Text(3, angle1), 1);
        EXPECT_EQ(Text(4, space2), 1);
        EXPECT_EQ(Text(5, angle2), 1);
        return Name(name);
    }
    // The name as the command bar's row gives it.
    int Name(const char* name)
    {
        TextParameterItem value;
        value.SetText(CString(name));
        return manager->SetParameterValue(6, &value, 1);
    }
    const HatchPatternTable& Table() const { return *doc.GetHatchPatternTable(); }
    const ShapeHatchPattern* Stored(LONG id) const
    {
        // Null both for an id the table does not have and for a pattern that is not a shape
        // pattern.
        return dynamic_cast<const ShapeHatchPattern*>(Table().GetHatchPattern(id));
    }

    std::vector<int> features;
    std::vector<LONG> existing;
};

TEST_F(RegisterPatternTest, ValuesTypedIntoTheCommandBarReachTheDialog)
{
    CommandBarDriver typing(manager.get());
    // Set before any input, because the dialog is opened while the last value is being taken.
    canned.result = IDOK;
    Start();
    CommandBarDriver::ProcessEvents();
    Click(10, 10);
    CommandBarDriver::ProcessEvents();
    EXPECT_EQ(IsParameterEmpty(1), 0);
    ASSERT_EQ(Top()->GetCurrentParameter(), 2);
    EXPECT_EQ(typing.List().GetSelectedIndex(), 2);
    // Row numbers equal parameter indexes here. Row 2 takes the first text, and after each entry
    // the command moves on to the next row.
    const char* typed[] = {"2", "0", "3", "90"};
    for (int row = 2; row <= 5; ++row) {
        typing.TypeInto(row, typed[row - 2]);
        EXPECT_EQ(IsParameterEmpty(row), 0) << row;
        EXPECT_EQ(Top()->GetCurrentParameter(), row + 1) << row;
    }
    // The name is the last input, so typing it runs the command and asks the dialog.
    typing.TypeInto(6, "N1");
    ASSERT_EQ(canned.hatchPatternsAsked.size(), 1u);
    const ShapeHatchPattern& shown = *canned.hatchPatternsAsked[0].pattern;
    EXPECT_DOUBLE_EQ(shown.GetSpace1(), 2.0);
    EXPECT_DOUBLE_EQ(shown.GetAngle1(), 0.0);
    EXPECT_DOUBLE_EQ(shown.GetSpace2(), 3.0);
    EXPECT_DOUBLE_EQ(shown.GetAngle2(), 90.0);
    EXPECT_EQ(CStringToUtf8(shown.GetPatternName()), "N1");
    EXPECT_TRUE(Table().IsPatternNameExists(CString("N1")));
}

TEST_F(RegisterPatternTest, TheConfirmedPatternIsAddedUnderANewId)
{
    canned.result = IDOK;
    Start();
    EXPECT_EQ(Give("5", "0", "5", "90", "N1"), 1);
    EXPECT_EQ(Top(), nullptr);

    ASSERT_EQ(canned.hatchPatternsAsked.size(), 1u);
    const CannedDialogService::HatchPatternQuestion& asked = canned.hatchPatternsAsked[0];
    EXPECT_EQ(asked.document, &doc);
    EXPECT_EQ(asked.confirmOverwrite, 1);
    // The dialog is told the names already in the table, in the order they were added, and does
    // not yet see the new one.
    EXPECT_EQ(asked.names, (std::vector<CString>{"Q", "P1"}));
    const ShapeHatchPattern& shown = *asked.pattern;
    EXPECT_EQ(shown.GetPatternName(), CString("N1"));
    EXPECT_EQ(shown.GetSpace1(), 5);
    EXPECT_EQ(shown.GetSpace2(), 5);
    EXPECT_EQ(shown.GetAngle1(), 0);
    EXPECT_EQ(shown.GetAngle2(), 90);
    ASSERT_EQ(shown.GetFeatureCount(), 3);
    // The copies are moved so that the base point (10, 10) becomes the origin: the line to (20,
    // 10) now ends at (10, 0), the one to (10, 25) at (0, 15), and the circle's centre (15, 15)
    // becomes (5, 5).
    ExpectLine(shown.GetFeature(0), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ExpectLine(shown.GetFeature(1), gp_Pnt2d(0, 0), gp_Pnt2d(0, 15));
    ASSERT_EQ(shown.GetFeature(2)->GetFeatureType(), FeatureTypeCircle);
    const auto* circle = static_cast<const Circle2dFeature*>(shown.GetFeature(2));
    EXPECT_NEAR(circle->GetCenterPoint().X(), 5, 1e-9);
    EXPECT_NEAR(circle->GetCenterPoint().Y(), 5, 1e-9);

    ASSERT_EQ(Table().GetHatchPatternCount(), 3);
    // Looked up by name, since the command does not report the id it gave.
    const LONG id = Table().GetHatchPatternID(CString("N1"));
    EXPECT_NE(id, -1);
    EXPECT_NE(id, existing[0]);
    EXPECT_NE(id, existing[1]);
    ASSERT_NE(Stored(id), nullptr);
    EXPECT_EQ(Stored(id)->GetFeatureCount(), 3);
    // The features stay where they were; one undo takes the pattern away.
    EXPECT_EQ(FeatureIds().size(), 3u);
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Table().GetHatchPatternCount(), 2);
}

TEST_F(RegisterPatternTest, AnExistingNameReplacesThatPatternUnderItsId)
{
    struct Case {
        const char* typed;
        const char* renamed; // in the dialog; null keeps the name
        int replaced;        // index into existing
    };
    // Names match without regard to case: p1 finds P1 and q finds Q. In the last case the typed
    // name is new and the dialog changes it to an existing one, so the name that counts is the one
    // the dialog hands back.
    for (const Case& c : std::vector<Case>{{"P1", nullptr, 1}, {"p1", nullptr, 1}, {"N1", "q", 0}}) {
        SCOPED_TRACE(c.typed);
        canned.result = IDOK;
        // The callback refers to this pass's case and is replaced at the start of the next pass,
        // before it could run again.
        canned.editHatchPattern = [&c](ShapeHatchPattern& pattern) {
            if (c.renamed)
                ASSERT_EQ(pattern.SetPatternName(CString(c.renamed)), 1);
        };
        Start();
        EXPECT_EQ(Give("5", "0", "5", "90", c.typed), 1);
        EXPECT_EQ(Top(), nullptr);
        ASSERT_EQ(Table().GetHatchPatternCount(), 2);
        const ShapeHatchPattern* stored = Stored(existing[c.replaced]);
        ASSERT_NE(stored, nullptr);
        // The stored name takes the new spelling, so P1 is called p1 afterwards, while the id
        // stays the same.
        EXPECT_EQ(stored->GetPatternName(), CString(c.renamed ? c.renamed : c.typed));
        EXPECT_EQ(stored->GetFeatureCount(), 3);
        EXPECT_EQ(stored->GetSpace1(), 5);
        // The other pattern is untouched.
        const ShapeHatchPattern* other = Stored(existing[1 - c.replaced]);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->GetFeatureCount(), 1);
        EXPECT_EQ(UndoSteps(), 1);
        ASSERT_EQ(doc.Undo(1), 1);
        // Back to one feature, so the following case starts from the same two patterns. Clearing
        // the history then also drops the redo entry.
        EXPECT_EQ(Stored(existing[c.replaced])->GetFeatureCount(), 1);
        doc.ClearUndoRedoHistory();
    }
}

TEST_F(RegisterPatternTest, ValuesThePatternRefusesAnswer3WithoutTheDialog)
{
    struct Case {
        const char *space1, *angle1, *space2, *angle2;
    };
    // Equal angles, a spacing of 0 in either place, and the angles 100 and 120, which are refused
    // although they differ and both spacings are 5.
    for (const Case& c : std::vector<Case>{{"5", "30", "5", "30"}, {"0", "0", "5", "90"}, {"5", "0", "0", "90"},
             {"5", "100", "5", "120"}}) {
        SCOPED_TRACE(std::string(c.space1) + " " + c.angle1 + " " + c.space2 + " " + c.angle2);
        canned.result = IDOK;
        Start();
        EXPECT_EQ(Give(c.space1, c.angle1, c.space2, c.angle2, "N1"), 0);
        // The refused name went back; given again, the answer is 3.
        EXPECT_EQ(IsParameterEmpty(6), 1);
        // The manager answers just 0, so the name is put back into the item and Execute is called
        // directly to read which refusal it was.
        ItemAt<TextParameterItem>(6)->SetText(CString("N1"));
        EXPECT_EQ(Top()->Execute(6), CommandStepUnchanged);
        // Unchanged: the inputs before the name stay.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(IsParameterEmpty(i), 0) << i;
        EXPECT_TRUE(canned.hatchPatternsAsked.empty());
        EXPECT_EQ(Table().GetHatchPatternCount(), 2);
        // The refused command is still open with its first six inputs filled, so it is ended
        // before the next case starts another.
        manager->CancelAllCommands();
    }
}

TEST_F(RegisterPatternTest, FeaturesOfTwoDrawingsAreRefusedWithAWarning)
{
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    // A copy of the fixture's paper features with one line of the part added, so a single foreign
    // feature is enough for the refusal.
    std::vector<int> picked = features;
    picked.push_back(AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(5, 5), doc.GetDrawingFeatureByID(partId)));
    canned.result = IDOK;
    Start(&picked);
    EXPECT_EQ(Give("5", "0", "5", "90", "N1"), 0);
    ASSERT_EQ(canned.asked.size(), 1);
    EXPECT_EQ(canned.asked[0], kOtherDrawings);
    EXPECT_EQ(canned.askedTypes[0], static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_TRUE(canned.hatchPatternsAsked.empty());
    EXPECT_EQ(Table().GetHatchPatternCount(), 2);
    // Reset: the command waits for new features.
    ASSERT_NE(Top(), nullptr);
    // Here the answer is a reset, which empties the seven inputs. Values the pattern refuses leave
    // the first six in place.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(IsParameterEmpty(i), 1) << i;
}

TEST_F(RegisterPatternTest, ACancelledDialogRegistersNothingAndResets)
{
    canned.result = IDCANCEL;
    Start();
    EXPECT_EQ(Give("5", "0", "5", "90", "N1"), 0);
    // The dialog was really shown, so the empty result comes from its answer and not from an
    // earlier refusal.
    EXPECT_EQ(canned.hatchPatternsAsked.size(), 1u);
    EXPECT_EQ(Table().GetHatchPatternCount(), 2);
    EXPECT_EQ(UndoSteps(), 0);
    ASSERT_NE(Top(), nullptr);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(IsParameterEmpty(i), 1) << i;
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

TEST_F(RegisterPatternTest, APatternTheTableRefusesIsNotRegistered)
{
    // The dialog hands back a pattern without features, under a new name and an existing one.
    for (const char* name : {"N1", "Q"}) {
        SCOPED_TRACE(name);
        canned.result = IDOK;
        // The command must check the pattern as it comes back from the dialog, because the edit
        // happens after its own values were accepted.
        canned.editHatchPattern = [](ShapeHatchPattern& pattern) { pattern.DeleteAllFeatures(); };
        Start();
        EXPECT_EQ(Give("5", "0", "5", "90", name), 0);
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(IsParameterEmpty(0), 1);
        EXPECT_EQ(Table().GetHatchPatternCount(), 2);
        // A failed replacement must leave the old Q with its one line; removing it before the new
        // pattern is accepted would lose it.
        EXPECT_EQ(Stored(existing[0])->GetFeatureCount(), 1);
        EXPECT_EQ(UndoSteps(), 0);
        manager->CancelAllCommands();
    }
}

TEST_F(RegisterPatternTest, AFeatureWhoseCopyCannotBeMadeAnswers3)
{
    // A circle of a part drawing at half scale too small to have a copy on the paper.
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    const std::vector<int> picked = {AddCircle(gp_Pnt2d(0, 0), 1.5e-7, doc.GetDrawingFeatureByID(partId))};
    // The circle itself can be added to the part. It is the copy at half size, with radius
    // 0.75e-7, that cannot be made.
    ASSERT_GT(picked[0], 0);
    canned.result = IDOK;
    Start(&picked);
    EXPECT_EQ(Give("5", "0", "5", "90", "N1"), 0);
    // The first six inputs stay, features included, so this ends like refused values and not like
    // the reset for features of two drawings.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(IsParameterEmpty(i), 0) << i;
    ItemAt<TextParameterItem>(6)->SetText(CString("N1"));
    EXPECT_EQ(Top()->Execute(6), CommandStepUnchanged);
    EXPECT_TRUE(canned.hatchPatternsAsked.empty());
    EXPECT_EQ(Table().GetHatchPatternCount(), 2);
}

TEST_F(RegisterPatternTest, TheSelectionAtTheStartIsTakenAndTheCommandEnds)
{
    CDWordArray ids;
    for (const int id : features)
        ids.Add(static_cast<DWORD>(id));
    // Selected before the start, so the command opens with its feature input already filled and
    // waits for the base point.
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeatures(ids, 1, 0), 1);
    canned.result = IDOK;
    ASSERT_EQ(manager->ExecuteCommand(kRegisterId), 1);
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    EXPECT_EQ(Give("5", "0", "5", "90", "N1"), 1);
    // Once the pattern is registered the command is gone and does not wait for further features.
    EXPECT_EQ(Top(), nullptr);
    EXPECT_EQ(Table().GetHatchPatternCount(), 3);
}

} // namespace
