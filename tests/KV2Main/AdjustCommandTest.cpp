// The line adjustment command replayed through the command manager over a real document and
// view: picks, crossing lines, the method list and its inputs, then the drawing and the undo
// history.
#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureParameterItem.h"
#include "ListParameterItem.h"
#include "Polyline2dFeature.h"
#include "SelectionManager.h"

using namespace drawcommandtest;

namespace {

// The manager starts the command by this id, while the selection test asks by the kind below. Both
// must belong to the same command, or the two halves of a test would check different ones.
constexpr UINT kAdjustId = 33776;
constexpr int kAdjustKind = 390;

// Drives the command as a user would. Its three inputs are the features at index 0, the method at
// index 1 and, at index 2, an item whose type follows the method: a reference feature for 0, a
// point for 1, a length for 2 and 3. Once all three are filled the command runs, so a test picks
// first, sets the method next and gives the third input last.
class AdjustCommandTest : public PointerReplayTest {
protected:
    // A derived destructor runs before the base class's members go, so a command still waiting for
    // input is cancelled while its document and view exist.
    ~AdjustCommandTest() override { manager->CancelAllCommands(); }

    void Start() { ASSERT_EQ(manager->ExecuteCommand(kAdjustId), 1); }
    // Returns the manager's result, 1 when the method was taken. A new method also swaps the third
    // input, so it has to be set before that input is given.
    int Method(int method)
    {
        ListParameterItem item;
        item.SetSelection(method);
        return manager->SetParameterValue(1, &item, 1);
    }
    // Needs a running command: Top() is used without a null check, and the cast relies on index 0
    // holding the feature group.
    int GroupFeatureCount() const
    {
        return static_cast<const FeatureGroupParameterItem*>(Top()->GetParameterItem(0))->GetFeatureCount();
    }
    // Each call adds one group to the selection, with the shape that selected it and that shape's
    // points. The features are given by id, so the points need not touch them.
    void SelectGroup(const std::vector<int>& ids, FeatureSelectShapeMode mode, std::initializer_list<gp_Pnt2d> at)
    {
        CDWordArray list;
        for (int id : ids)
            list.Add(static_cast<DWORD>(id));
        TColgp_SequenceOfPnt2d points;
        for (const gp_Pnt2d& point : at)
            points.Append(point);
        ASSERT_EQ(doc.GetSelectionManager()->SelectFeatures(list, mode, points, 0, 0), 1);
    }
};

} // namespace

// The line (0, 0)-(10, 0) picked near one end, by each method; ten times that size and moved
// by (100, 100), so that picks and references lie well apart on the view.
TEST_F(AdjustCommandTest, EachMethodMovesThePickedEnd)
{
    // The end nearer the pick moves and the other stays. Method 2 adds its length, so "50" takes x
    // from 200 to 250 and "-50" to 150. Method 3 sets the whole length: "40" from the fixed end at
    // 200 puts the start at 160. Method 1 drops the point (300, 150) onto the line's direction,
    // giving (300, 100).
    const struct {
        const char* name;
        gp_Pnt2d pick;
        int method;
        const char* length; // methods 2 and 3
        gp_Pnt2d point;     // method 1, or the x of method 0's vertical reference line
        gp_Pnt2d start, end;
    } cases[] = {
        {"by 5 at the right end", {190, 100}, 2, "50", {}, {100, 100}, {250, 100}},
        {"by -5 at the right end", {190, 100}, 2, "-50", {}, {100, 100}, {150, 100}},
        {"to 4 long at the left end", {110, 100}, 3, "40", {}, {160, 100}, {200, 100}},
        {"to the foot of a point", {190, 100}, 1, nullptr, {300, 150}, {100, 100}, {300, 100}},
        {"out to a reference line", {190, 100}, 0, nullptr, {220, 0}, {100, 100}, {220, 100}},
        {"back to a reference line", {190, 100}, 0, nullptr, {170, 0}, {100, 100}, {170, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
        // The vertical reference runs from y 50 to 250 and so meets the line's direction at y 100.
        // Without a reference the id is -1, which the clean-up below checks.
        const int reference = c.method == 0 ? AddLine(gp_Pnt2d(c.point.X(), 50), gp_Pnt2d(c.point.X(), 250)) : -1;
        Start();
        Click(c.pick);
        ASSERT_EQ(GroupFeatureCount(), 1);
        ASSERT_EQ(Method(c.method), 1);
        // The reference is clicked at y 200, well away from the line at y 100, so the pick cannot
        // take the line instead.
        if (c.method == 0)
            Click(c.point.X(), 200);
        else if (c.method == 1)
            Click(c.point);
        else
            ASSERT_EQ(Text(2, c.length), 1);

        ExpectLine(doc.GetFeature(line), c.start, c.end);
        EXPECT_EQ(UndoSteps(), 1);
        // It repeats with the features and the third input cleared, the method kept.
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(IsParameterEmpty(0), 1);
        EXPECT_EQ(IsParameterEmpty(1), 0);
        EXPECT_EQ(IsParameterEmpty(2), 1);
        // The repeated command is ended before the features are deleted, so it does not wait on a
        // document changing under it.
        manager->CancelAllCommands();
        doc.DeleteFeature(line, 0);
        if (reference > 0)
            doc.DeleteFeature(reference, 0);
        // The deletions and this case's own step would otherwise still be counted when the next
        // case expects exactly one undo step.
        doc.ClearUndoRedoHistory();
    }
}

// The refused reference is not taken: the features and the method stay for another one.
TEST_F(AdjustCommandTest, TheLastFeatureToAdjustAsItsOwnReferenceAnswers3)
{
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    Start();
    Click(190, 100);
    ASSERT_EQ(Method(0), 1);
    // This point lies on the line that is already the feature to adjust, so the click offers it as
    // its own reference.
    Click(130, 100);
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    // Puts the same line into the item directly, past the check made for clicks. The item takes
    // it, so the next line shows that Execute refuses it by itself and leaves the drawing and the
    // undo history alone.
    ASSERT_EQ(static_cast<FeatureParameterItem*>(Top()->GetParameterItem(2))->SetFeature(line, gp_Pnt2d(130, 100)), 1);
    EXPECT_EQ(Top()->Execute(-1), CommandStepUnchanged);
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(AdjustCommandTest, ACrossingLineAdjustsEveryLineItCrossesInOneUndoStep)
{
    const int lines[] = {AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(150, 100)),
        AddLine(gp_Pnt2d(100, 110), gp_Pnt2d(150, 110)), AddLine(gp_Pnt2d(100, 120), gp_Pnt2d(150, 120))};
    Start();
    // Clicks beside the lines start the crossing line.
    Click(145, 90);
    // The crossing line runs at x 145 from y 90 to 130 and meets the lines at y 100, 110 and 120.
    // It crosses them 5 from their right ends, so those ends move, from 150 to 155.
    Click(145, 130);
    ASSERT_EQ(GroupFeatureCount(), 3);
    ASSERT_EQ(Method(2), 1);
    ASSERT_EQ(Text(2, "5"), 1);

    for (int i = 0; i < 3; ++i)
        ExpectLine(doc.GetFeature(lines[i]), gp_Pnt2d(100, 100 + 10 * i), gp_Pnt2d(155, 100 + 10 * i));
    EXPECT_EQ(UndoSteps(), 1);
    // A single undo must bring back all three lines, which separate steps per line would not do.
    ASSERT_EQ(doc.Undo(1), 1);
    for (int i = 0; i < 3; ++i)
        ExpectLine(doc.GetFeature(lines[i]), gp_Pnt2d(100, 100 + 10 * i), gp_Pnt2d(150, 100 + 10 * i));
}

TEST_F(AdjustCommandTest, ACrossingLineSelectionIsTakenOnceAndTheCommandRunsOnce)
{
    const int a = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(150, 100));
    const int b = AddLine(gp_Pnt2d(100, 110), gp_Pnt2d(150, 110));
    // The selection is made before the command starts, so the command finds its features ready and
    // asks for the method next.
    SelectGroup({a, b}, FeatureSelectShapeLine, {gp_Pnt2d(145, 90), gp_Pnt2d(145, 130)});
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(kAdjustKind, &doc), 1);
    Start();
    const auto* group = static_cast<const FeatureGroupParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(group->GetFeatureCount(), 2);
    // Both lines came from one crossing line and form one range. Two ranges would mean that the
    // selection was taken twice.
    EXPECT_EQ(group->GetRangeCount(), 1);
    ASSERT_EQ(Method(2), 1);
    ASSERT_EQ(Text(2, "5"), 1);

    ExpectLine(doc.GetFeature(a), gp_Pnt2d(100, 100), gp_Pnt2d(155, 100));
    ExpectLine(doc.GetFeature(b), gp_Pnt2d(100, 110), gp_Pnt2d(155, 110));
    // Started from a selection, the command ends after its run, whereas after picks it stays for
    // the next features.
    EXPECT_EQ(Top(), nullptr);
}

TEST_F(AdjustCommandTest, FeaturesOfTwoPartDrawingsStayInTheirDrawings)
{
    const DrawingFeatureBase* half = doc.GetDrawingFeature(doc.AddPartDrawingFeature("Half"));
    const DrawingFeatureBase* whole = doc.GetDrawingFeature(doc.AddPartDrawingFeature("Whole"));
    ASSERT_NE(half, nullptr);
    ASSERT_NE(whole, nullptr);
    // The scale 1:2 makes 200 in this drawing 100 on the paper. The clicks below are paper
    // positions, so one crossing line at x 145 meets the lines of both drawings.
    ASSERT_EQ(doc.SetPartDrawingScale(half->GetDrawingName(), 1, 2, 0, 1, 2, 0), 1);
    // On the paper: (100, 100)-(150, 100) and (100, 110)-(150, 110).
    const int a = AddLine(gp_Pnt2d(200, 200), gp_Pnt2d(300, 200), half);
    const int b = AddLine(gp_Pnt2d(100, 110), gp_Pnt2d(150, 110), whole);
    Start();
    Click(145, 90);
    Click(145, 130);
    ASSERT_EQ(GroupFeatureCount(), 2);
    ASSERT_EQ(Method(2), 1);
    ASSERT_EQ(Text(2, "5"), 1);

    // The features are changed in place: each drawing still holds just its own id, and nothing has
    // been added to the paper.
    EXPECT_EQ(FeatureIds(half), std::vector<int>{a});
    EXPECT_EQ(FeatureIds(whole), std::vector<int>{b});
    EXPECT_TRUE(FeatureIds(paper).empty());
    // 5 on the paper is 10 in the half-scale drawing.
    ExpectLine(doc.GetFeature(a), gp_Pnt2d(200, 200), gp_Pnt2d(310, 200));
    ExpectLine(doc.GetFeature(b), gp_Pnt2d(100, 110), gp_Pnt2d(155, 110));
}

TEST_F(AdjustCommandTest, AnotherMethodReplacesTheThirdInputAtOnce)
{
    Start();
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    // Before any method is set, the third input is already the one of method 0, the reference
    // feature.
    EXPECT_EQ(ItemId(2), 5);
    ASSERT_EQ(Method(2), 1);
    ASSERT_EQ(ItemId(2), 4);
    // Fills the third input so that the next change of method has something to clear. No feature
    // was picked, so the command does not run on it.
    ASSERT_EQ(Text(2, "5"), 1);
    EXPECT_EQ(IsParameterEmpty(2), 0);

    // Methods 2 and 3 share item id 4 and differ in the prompt. The first case goes from 2 to 3,
    // so it shows that the "5" is dropped even when the kind of item stays the same.
    const struct {
        int method;
        int id;
        const char* prompt;
    } cases[] = {
        {3, 4, "調整後の長さを入力します。"},
        {1, 3, "調整後の点を入力します。"},
        {0, 5, "線調整の基準となる図形を選択します。"},
        {2, 4, "調整する長さを入力します。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        ASSERT_EQ(Method(c.method), 1);
        ASSERT_EQ(Top()->GetParameterCount(), 3);
        EXPECT_EQ(ItemId(2), c.id);
        EXPECT_EQ(IsParameterEmpty(2), 1);
        EXPECT_EQ(Top()->GetParameterItem(2)->GetDescription(), CStringFromUtf8(c.prompt));
    }
}

TEST_F(AdjustCommandTest, SelectionTestTakesPointAndCrossingGroupsOfAdjustableFeatures)
{
    auto add = [this](Feature2dBase& feature) {
        feature.SetLayerID(layer);
        return doc.AddFeature(&feature, paper, 0);
    };
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Polyline2dFeature polyline;
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(0, 20));
    points.Append(gp_Pnt2d(10, 20));
    points.Append(gp_Pnt2d(10, 30));
    polyline.SetPointArray(points);
    const int polylineId = add(polyline);
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(50, 50));
    arc.SetRadius(10);
    arc.SetAngle(0, 90);
    const int arcId = add(arc);
    EllipseArc2dFeature ellipseArc;
    ellipseArc.SetCenterPoint(gp_Pnt2d(100, 100));
    ellipseArc.SetRadius(10, 5);
    ellipseArc.SetStartEndAngle(0, 90);
    const int ellipseArcId = add(ellipseArc);
    // A full circle has no end to move, so it is the feature that must make the test refuse a
    // group, even next to a line that would pass.
    const int circle = AddCircle(gp_Pnt2d(200, 200), 5);
    for (const int id : {line, polylineId, arcId, ellipseArcId, circle})
        ASSERT_GT(id, 0);

    using Group = std::pair<std::vector<int>, FeatureSelectShapeMode>;
    // A selection passes when it was made by a point, a line or a polyline and holds adjustable
    // features alone. One unfit group spoils the whole selection, as the last case shows with a
    // good group before the rectangle.
    const struct {
        const char* name;
        std::vector<Group> groups;
        int expected;
    } cases[] = {
        {"nothing", {}, 0},
        {"a picked line", {{{line}, FeatureSelectShapePoint}}, 1},
        {"a crossed polyline and arc", {{{polylineId, arcId}, FeatureSelectShapeLine}}, 1},
        {"an elliptic arc by a crossing polyline", {{{ellipseArcId}, FeatureSelectShapePolyline}}, 1},
        {"two groups", {{{line}, FeatureSelectShapePoint}, {{arcId}, FeatureSelectShapeLine}}, 1},
        {"a crossed circle", {{{line, circle}, FeatureSelectShapeLine}}, 0},
        {"by a rectangle", {{{line}, FeatureSelectShapeRectangle}}, 0},
        {"one group by a rectangle", {{{line}, FeatureSelectShapePoint}, {{arcId}, FeatureSelectShapeRectangle}}, 0},
    };
    for (const auto& c : cases) {
        // SelectGroup adds to what is selected, so the groups of the case before have to go first.
        doc.GetSelectionManager()->UnselectAll(0);
        for (const auto& [ids, mode] : c.groups)
            SelectGroup(ids, mode, {gp_Pnt2d(1, 0), gp_Pnt2d(2, 0)});
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(kAdjustKind, &doc), c.expected) << c.name;
    }
}
