/*
 * Exercises modifiers, which are attached to a parameter of the running command and work out its
 * value from sub-inputs, such as a length from two points. A test starts a scripted command,
 * attaches a modifier by its code, feeds the sub-inputs as points, features or typed text, and
 * then looks at the command, its script record and the calls logged by the bar. Filling the last
 * sub-input removes the modifier and offers the result to the parameter, after which the command
 * steps on as for a direct entry.
 */
#include "ModifierTestUtil.h"

#include "CommandRouter.h"
#include "Cp932.h"
#include "ParameterModifierCommands.h"
#include "TextParameterItem.h"

#include <algorithm>

using namespace modifiertest;

namespace {

class CommandModifierTest : public ModifierTest {
protected:
    // The item comes by value, so fill works on a local copy before OneItem makes a parameter of
    // it. Callers must name Item, because it cannot be deduced from a lambda passed for a
    // std::function.
    template <class Item>
    static CommandParameter* Filled(Item item, const std::function<void(Item&)>& fill)
    {
        fill(item);
        return OneItem(item);
    }
    static CommandParameter* FilledLength(int id, double value)
    {
        return Filled<LengthParameterItem>(Editable<LengthParameterItem>(id), [value](LengthParameterItem& i) { i.SetValue(value); });
    }
    static CommandParameter* FilledPoint(int id, const gp_Pnt2d& p)
    {
        return Filled<PointParameterItem>(Editable<PointParameterItem>(id), [p](PointParameterItem& i) { i.SetPoint(p); });
    }
    // The calls logged since the mark.
    std::vector<std::string> CallsSince(size_t mark) const { return {bar.calls.begin() + static_cast<long>(mark), bar.calls.end()}; }
};

// --- Choosing the parameter ----------------------------------------------------------------

TEST_F(CommandModifierTest, AnAwaitedFeatureStopsTheSearch)
{
    // The length at index 1 is empty and would fit code 1, but the search ends at the feature
    // awaited at index 0. Nothing is attached and the current parameter stays.
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Editable<FeatureParameterItem>(1)));
        c.AddParameter(OneItem(Editable<LengthParameterItem>(2)));
    });
    EXPECT_EQ(manager->ApplyParameterModifier(1), 0);
    EXPECT_EQ(Top()->HasModifier(), 0);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

TEST_F(CommandModifierTest, AnAwaitedPointIsPassedOverForALaterLength)
{
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Editable<PointParameterItem>(1)));
        c.AddParameter(OneItem(Editable<LengthParameterItem>(2)));
    });
    ASSERT_EQ(Top()->GetCurrentParameter(), 0);
    // Unlike an awaited feature, the point does not end the search: the length at index 1 becomes
    // current and carries the modifier. The input now belongs to the modifier, whose sub-input 0
    // wants a point.
    EXPECT_EQ(manager->ApplyParameterModifier(1), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    EXPECT_EQ(Top()->IsModifierOnParameter(1), 1);
    EXPECT_EQ(manager->HasModifierInput(), 1);
    EXPECT_EQ(manager->GetModifierParameterIndex(), 0);
    EXPECT_EQ(manager->GetCurrentInputType(), ParameterItemTypePoint);
    EXPECT_TRUE(Logged("select 1"));
    EXPECT_TRUE(Logged("showmodifier 1 1"));
}

TEST_F(CommandModifierTest, WithEveryParameterFilledTheFirstMatchOrOtherKindIsCleared)
{
    // The point is of a counted kind that does not match: passed over; the length matches.
    Start([](CommandBase& c) {
        c.AddParameter(FilledPoint(1, gp_Pnt2d(1, 1)));
        c.AddParameter(FilledLength(2, 7));
    });
    // With every parameter filled there is no current one, and ApplyParameterModifier would then
    // attach nothing. Setting the index gives the search its starting place.
    Top()->SetCurrentParameter(0);
    const int executes = Own().executes;
    EXPECT_EQ(manager->ApplyParameterModifier(1), 1);
    EXPECT_EQ(Top()->IsModifierOnParameter(1), 1);
    EXPECT_EQ(Top()->GetParameterItem(1)->IsEmpty(), 1);
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 0);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1); // cleared without advance, then chosen
    EXPECT_EQ(Own().executes, executes + 1);    // the clearing stepped once
    manager->EndCommand();

    // A text (none of the four kinds) comes first from the current one on: cleared, and the
    // attachment fails there.
    Start([](CommandBase& c) {
        c.AddParameter(FilledLength(1, 7));
        c.AddParameter(Filled<TextParameterItem>(Editable<TextParameterItem>(2), [](TextParameterItem& t) { t.SetText(CStringFromUtf8("x")); }));
        c.AddParameter(FilledLength(3, 8));
    });
    // The search starts at index 1, so the length before it is not considered. It ends at the
    // text, so the length at index 2 keeps its value 8 as well.
    Top()->SetCurrentParameter(1);
    EXPECT_EQ(manager->ApplyParameterModifier(1), 0);
    EXPECT_EQ(Top()->HasModifier(), 0);
    EXPECT_EQ(Top()->GetParameterItem(1)->IsEmpty(), 1);
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 0);
    EXPECT_EQ(Top()->GetParameterItem(2)->IsEmpty(), 0);
}

TEST_F(CommandModifierTest, APointListBeingEnteredKeepsItsPoints)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Editable<PointArrayParameterItem>(1))); });
    ASSERT_EQ(manager->AddPointToPointList(0, gp_Pnt2d(0, 0), 0, 0, 0), 1);
    ASSERT_EQ(manager->AddPointToPointList(0, gp_Pnt2d(10, 0), 0, 0, 0), 1);
    // A filled length is cleared when a modifier is attached, but the list under entry keeps both
    // points. The result, halfway between (10, 10) and (20, 10), becomes the third.
    EXPECT_EQ(manager->ApplyParameterModifier(21), 1);
    EXPECT_EQ(static_cast<PointArrayParameterItem*>(Top()->GetParameterItem(0))->GetPointCount(), 2);
    // The midpoint is appended to them.
    ASSERT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(10, 10), 0, 0), 1);
    ASSERT_EQ(manager->SetModifierPoint(1, gp_Pnt2d(20, 10), 0, 0), 1);
    auto* list = static_cast<PointArrayParameterItem*>(Top()->GetParameterItem(0));
    ASSERT_EQ(list->GetPointCount(), 3);
    gp_Pnt2d last;
    list->GetLastPoint(last);
    EXPECT_NEAR(last.X(), 15, 1e-9);
    EXPECT_NEAR(last.Y(), 10, 1e-9);
}

TEST_F(CommandModifierTest, DirectEntryClearRefusesEveryCode)
{
    Start([](CommandBase& c) {
        auto length = Editable<LengthParameterItem>(1);
        length.SetDirectEntry(0);
        auto angle = Editable<AngleParameterItem>(2);
        angle.SetDirectEntry(0);
        auto point = Editable<PointParameterItem>(3);
        point.SetDirectEntry(0);
        c.AddParameter(OneItem(length));
        c.AddParameter(OneItem(angle));
        c.AddParameter(OneItem(point));
        c.AddParameter(OneItem(Editable<LengthParameterItem>(4)));
    });
    for (int code : {1, 2, 10, 11, 12, 20, 21}) {
        SCOPED_TRACE(code);
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(Top()->AttachModifier(index, code), 0);
    }
    // Codes that fit no type, and a type that fits no code.
    EXPECT_EQ(Top()->AttachModifier(3, 10), 0);
    EXPECT_EQ(Top()->AttachModifier(3, 3), 0);
    EXPECT_EQ(Top()->AttachModifier(3, 1), 1);
    // The command has parameters 0 to 3, so index 4 raises an exception instead of returning 0. It
    // is thrown as a pointer, so the handler has to call Delete.
    bool raised = false;
    try {
        Top()->AttachModifier(4, 1);
    } catch (CInvalidArgException* e) {
        raised = true;
        e->Delete();
    }
    EXPECT_TRUE(raised);
}

TEST_F(CommandModifierTest, WithoutACurrentParameterNothingIsAttached)
{
    Start([](CommandBase& c) { c.AddParameter(FilledLength(1, 2)); });
    ASSERT_EQ(Top()->GetCurrentParameter(), -1);
    EXPECT_EQ(manager->ApplyParameterModifier(1), 0);
    EXPECT_EQ(Top()->HasModifier(), 0);
}

TEST_F(CommandModifierTest, AttachingAtAGivenParameterClearsIt)
{
    Start([](CommandBase& c) {
        c.AddParameter(FilledLength(1, 2));
        c.AddParameter(FilledLength(2, 3));
    });
    // The 0 returned here does not mean a refusal: the modifier sits on parameter 1, the value 3
    // is gone and the row is shown. Whether it was attached has to be read from the command.
    EXPECT_EQ(manager->ApplyParameterModifierAt(1, 1), 0);
    EXPECT_EQ(Top()->IsModifierOnParameter(1), 1);
    EXPECT_EQ(Top()->GetParameterItem(1)->IsEmpty(), 1);
    EXPECT_TRUE(Logged("showmodifier 1 1"));
    // A second one replaces it.
    manager->ApplyParameterModifierAt(0, 2);
    EXPECT_EQ(Top()->IsModifierOnParameter(0), 1);
    // Depth 1 shows that the new modifier took the place of the old one instead of being stacked
    // on it.
    EXPECT_EQ(Top()->GetModifierDepth(), 1);
    EXPECT_EQ(Modifier()->GetCode(), 2);
    EXPECT_EQ(manager->ApplyParameterModifierAt(5, 1), 0);
}

// --- Flow ----------------------------------------------------------------------------------

TEST_F(CommandModifierTest, TwoClicksGiveTheLengthAndTheCommandStepsOn)
{
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Editable<LengthParameterItem>(1)));
        c.AddParameter(OneItem(Editable<LengthParameterItem>(2)));
    });
    ASSERT_EQ(manager->ApplyParameterModifier(1), 1);
    const int executes = Own().executes;
    size_t mark = bar.calls.size();
    ASSERT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(0, 0), 0, 0), 1);
    EXPECT_EQ(Modifier()->GetSubParameter(0)->IsEmpty(), 0);
    EXPECT_EQ(manager->GetModifierParameterIndex(), 1);
    // After the first click the selection moves to sub-input 1 before row 0 is updated. The
    // command itself does not step, because there is no result yet.
    EXPECT_EQ(CallsSince(mark), (std::vector<std::string>{"selectmodifier 1", "updatemodifier 0 1"}));
    EXPECT_EQ(Own().executes, executes);

    mark = bar.calls.size();
    ASSERT_EQ(manager->SetModifierPoint(1, gp_Pnt2d(3, 4), 0, 0), 1);
    EXPECT_EQ(Top()->HasModifier(), 0);
    // The points (0, 0) and (3, 4) are 5 apart. The step is reported for parameter 0, and only
    // then does the input move on to parameter 1.
    EXPECT_NEAR(LengthOf(0), 5, 1e-12);
    EXPECT_EQ(Own().executedIndexes.back(), 0);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1); // the advance of the clicks
    const std::vector<std::string> calls = CallsSince(mark);
    // The modifier's rows must go before the parameter is selected again, so "select 0" has to
    // follow the removal directly.
    const auto removed = std::find(calls.begin(), calls.end(), "removelastmodifiers");
    ASSERT_NE(removed, calls.end());
    ASSERT_NE(removed + 1, calls.end());
    EXPECT_EQ(*(removed + 1), "select 0");
}

TEST_F(CommandModifierTest, ARefusedResultStillEndsTheModifier)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Editable<LengthParameterItem>(1))); });
    ASSERT_EQ(manager->ApplyParameterModifier(1), 1);
    // The command's check turns down the result, not the click: SetModifierPoint still returns 1,
    // the modifier is gone and the length stays empty.
    Own().check = [](int, ParameterItemBase*) { return 0; };
    ASSERT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(0, 0), 0, 0), 1);
    EXPECT_EQ(manager->SetModifierPoint(1, gp_Pnt2d(3, 4), 0, 0), 1);
    EXPECT_EQ(Top()->HasModifier(), 0);
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 1);

    // Refused by the step of a length that holds a value: the value stays.
    Own().check = nullptr;
    ASSERT_EQ(manager->SetLengthParameter(0, 2), 1);
    // Attaching through the command itself leaves the value 2 in place, unlike the manager's
    // calls, which clear it. The result 5 then meets a step that answers unchanged, and the length
    // is 2 again.
    ASSERT_EQ(Top()->AttachModifier(0, 1), 1);
    Own().results = {CommandStepUnchanged};
    ASSERT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(0, 0), 0, 0), 1);
    EXPECT_EQ(manager->SetModifierPoint(1, gp_Pnt2d(3, 4), 0, 0), 1);
    EXPECT_EQ(Top()->HasModifier(), 0);
    EXPECT_NEAR(LengthOf(0), 2, 1e-12);
}

TEST_F(CommandModifierTest, AResultThatEndsTheCommandTouchesNothingAfterwards)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Editable<LengthParameterItem>(1))); });
    ASSERT_EQ(manager->ApplyParameterModifier(1), 1);
    Own().results = {CommandStepFinished};
    ASSERT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(0, 0), 0, 0), 1);
    // The second click completes the length and the step finishes the command, so it is gone when
    // the call returns. Only the manager may be asked after that.
    EXPECT_EQ(manager->SetModifierPoint(1, gp_Pnt2d(3, 4), 0, 0), 1);
    EXPECT_EQ(manager->HasRunningCommand(), 0);
}

TEST_F(CommandModifierTest, ARefusedSubValueLeavesSubInputAndSelection)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Editable<AngleParameterItem>(1))); });
    ASSERT_EQ(manager->ApplyParameterModifier(10), 1);
    ASSERT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(1, 1), 0, 0), 1);
    const size_t mark = bar.calls.size();
    // Two equal points give no direction, so no angle can be found. The second point is refused,
    // sub-input 1 stays empty and remains the current one.
    EXPECT_EQ(manager->SetModifierPoint(1, gp_Pnt2d(1, 1), 0, 0), 0); // answered 4
    EXPECT_EQ(Modifier()->GetSubParameter(1)->IsEmpty(), 1);
    EXPECT_EQ(manager->GetModifierParameterIndex(), 1);
    // rfind with position 0 tests only the beginning of the string, so this rules out "select" and
    // "selectmodifier" alike.
    for (const std::string& call : CallsSince(mark))
        EXPECT_EQ(call.rfind("select", 0), std::string::npos) << call;
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 1);
}

// --- Typed rows ----------------------------------------------------------------------------

TEST_F(CommandModifierTest, TypedRows)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Editable<PointParameterItem>(1))); });
    ASSERT_EQ(manager->ApplyParameterModifier(20), 1);
    // The @ makes the entry relative to this last point: (5, 5) plus (1, 0) gives (6, 5).
    documentSite.last = gp_Pnt2d(5, 5);
    ASSERT_EQ(manager->SetModifierParameterText(0, CStringFromUtf8("@1, 0")), 1);
    EXPECT_NEAR(SubPoint(0).X(), 6, 1e-9);
    EXPECT_NEAR(SubPoint(0).Y(), 5, 1e-9);
    EXPECT_EQ(manager->GetModifierParameterIndex(), 1);
    ASSERT_EQ(manager->SetModifierParameterText(1, CStringFromUtf8("3+2")), 1);
    double dx = 0;
    static_cast<LengthParameterItem*>(Modifier()->GetSubParameter(1))->GetValue(dx);
    EXPECT_NEAR(dx, 5, 1e-12);
    EXPECT_EQ(manager->GetModifierParameterIndex(), 2);
    // Row 0 wants a point, so a single number is refused; row 1 takes expressions, but not an
    // incomplete one.
    EXPECT_EQ(manager->SetModifierParameterText(0, CStringFromUtf8("3")), 0);
    EXPECT_EQ(manager->SetModifierParameterText(1, CStringFromUtf8("2*")), 0);

    // An empty text clears with advance: to the next empty sub-input after it.
    manager->SelectModifierParameter(1);
    ASSERT_EQ(manager->SetModifierParameterText(1, CString()), 1);
    EXPECT_EQ(Modifier()->GetSubParameter(1)->IsEmpty(), 1);
    EXPECT_EQ(manager->GetModifierParameterIndex(), 2);

    // Polar: distance and angle.
    ASSERT_EQ(manager->SetModifierParameterText(0, CStringFromUtf8("2<90")), 1);
    // Without an @ the last point (5, 5) plays no part: distance 2 at 90 degrees is (0, 2) from
    // the origin.
    EXPECT_NEAR(SubPoint(0).X(), 0, 1e-9);
    EXPECT_NEAR(SubPoint(0).Y(), 2, 1e-9);
}

TEST_F(CommandModifierTest, AFeatureRowTakesNoText)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Editable<LengthParameterItem>(1))); });
    ASSERT_EQ(manager->ApplyParameterModifier(2), 1);
    // Code 2 takes a picked feature as its sub-input 0, so neither a number nor an empty text is
    // accepted. Index 3 has no row.
    EXPECT_EQ(manager->SetModifierParameterText(0, CStringFromUtf8("1")), 0);
    EXPECT_EQ(manager->SetModifierParameterText(0, CString()), 0);
    EXPECT_EQ(manager->SetModifierParameterText(3, CStringFromUtf8("1")), 0);
}

// --- Selection mirror ----------------------------------------------------------------------

TEST_F(CommandModifierTest, APickedFeatureIsSelectedWhileTheModifierHoldsIt)
{
    const int id = AddLine(0, 0, 10, 0);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Editable<LengthParameterItem>(1))); });
    ASSERT_EQ(manager->ApplyParameterModifier(2), 1);
    bool heldSelected = false;
    // One pick completes this modifier, and the line is already unselected when SetModifierFeature
    // returns. The selection can therefore be seen only from inside the call, when the bar updates
    // the row.
    bar.onUpdateModifierRow = [&](int, const ParameterItemBase* item) {
        if (item != nullptr && !item->IsEmpty())
            heldSelected = IsSelected(id);
    };
    ASSERT_EQ(manager->SetModifierFeature(0, id, gp_Pnt2d(5, 0)), 1);
    EXPECT_TRUE(heldSelected);
    EXPECT_FALSE(IsSelected(id));
    EXPECT_NEAR(LengthOf(0), 10, 1e-12);
}

TEST_F(CommandModifierTest, EndingTheModifierUnselectsItsFeaturesUnlessAParameterHoldsThem)
{
    const int id = AddLine(0, 0, 10, 0);
    const int other = AddLine(0, 5, 10, 5);
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Editable<FeatureParameterItem>(1)));
        c.AddParameter(OneItem(Editable<LengthParameterItem>(2)));
    });
    ASSERT_EQ(manager->SetFeatureParameter(0, other, gp_Pnt2d(5, 5)), 1);
    ASSERT_TRUE(IsSelected(other));
    ASSERT_EQ(manager->ApplyParameterModifier(2), 1);
    for (int feature : {id, other}) {
        // The sub-input is filled and the feature selected by hand, because SetModifierFeature
        // would complete the modifier and leave nothing for EndModifier. Afterwards only the line
        // held by parameter 0 is still selected.
        static_cast<FeatureParameterItem*>(Modifier()->GetSubParameter(0))->SetFeature(feature, gp_Pnt2d(5, 0));
        Selection().SelectFeature(feature, 0);
        EXPECT_EQ(manager->EndModifier(), 1);
        EXPECT_EQ(IsSelected(feature), feature == other);
        // EndModifier has removed the modifier, so the next pass needs a new one on the length.
        manager->ApplyParameterModifierAt(1, 2);
    }
}

TEST_F(CommandModifierTest, SelectingAParameterEndsTheModifierInput)
{
    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Editable<PointParameterItem>(1)));
        c.AddParameter(OneItem(Editable<LengthParameterItem>(2)));
    });
    ASSERT_EQ(manager->ApplyParameterModifier(1), 1);
    const size_t mark = bar.calls.size();
    // Choosing a parameter by hand drops the modifier first, before the bar hears of anything
    // else. The calls that need a modifier then return 0.
    EXPECT_EQ(manager->SelectParameter(0), 1);
    EXPECT_EQ(Top()->HasModifier(), 0);
    EXPECT_EQ(CallsSince(mark).front(), "removeallmodifiers");
    EXPECT_EQ(manager->EndModifierInput(), 0);
    EXPECT_EQ(manager->EndModifier(), 0);
    EXPECT_EQ(manager->SelectModifierParameter(0), 0);
    EXPECT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(1, 1), 0, 0), 0);
}

TEST_F(CommandModifierTest, ResettingTheInputEndsTheModifier)
{
    Start([](CommandBase& c) { c.AddParameter(OneItem(Editable<LengthParameterItem>(1))); });
    ASSERT_EQ(manager->ApplyParameterModifier(1), 1);
    EXPECT_EQ(manager->ResetAllParameters(), 1);
    EXPECT_EQ(Top()->HasModifier(), 0);
}

// --- The frame's menu commands -------------------------------------------------------------

TEST_F(CommandModifierTest, TheMenuCommandsApplyTheirCodes)
{
    CommandRouter router;
    int target = 0;
    // The address of target serves only as an identity: the commands are registered under it, and
    // the chain names it as the one place to look.
    router.SetChainProvider([&target] { return std::vector<const void*>{&target}; });
    RegisterParameterModifierCommands(router, &target, manager.get());
    CCmdUI state;
    state.m_nID = 37256;
    router.Update(state);
    EXPECT_FALSE(state.m_bEnabled); // no command runs

    Start([](CommandBase& c) {
        c.AddParameter(OneItem(Editable<LengthParameterItem>(1)));
        c.AddParameter(OneItem(Editable<AngleParameterItem>(2)));
        c.AddParameter(OneItem(Editable<PointParameterItem>(3)));
    });
    const int codes[] = {1, 2, 10, 11, 12, 20, 21};
    // The seven ids are consecutive, so id less 37256 is the place in codes: 37258 gives code 10.
    // One past the end, 37263, gives 0.
    for (UINT id = 37256; id <= 37262; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ParameterModifierCodeOfCommand(id), codes[id - 37256]);
        state.m_nID = id;
        router.Update(state);
        EXPECT_TRUE(state.m_bEnabled);
        // Starts the search at the length again, whichever parameter the former round left
        // current. A code that does not fit a length, such as 10, goes on to a later parameter.
        Top()->SetCurrentParameter(0);
        EXPECT_TRUE(router.Execute(id));
        ASSERT_NE(Modifier(), nullptr);
        EXPECT_EQ(Modifier()->GetCode(), codes[id - 37256]);
    }
    EXPECT_EQ(ParameterModifierCodeOfCommand(37263), 0);
}

} // namespace
