// The offset command replayed through the command manager over a real document and view:
// picks, typed distances and clicks, then the drawing and the undo history.
#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "Ellipse2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "PointParameterItem.h"
#include "SelectionManager.h"
#include "Text2dFeature.h"

using namespace drawcommandtest;

namespace {

// Plays the offset command the way a user would and then inspects the document. A test adds its
// sources first and notes their ids, Start puts the command on the manager, and Click, Text or
// SetFeatureParameter fill the rows in order: feature, distance, direction. Filling the last row
// runs the command, so the drawing, the undo count and the emptied rows are checked straight after
// it. Added tells the new features from the sources by their ids.
constexpr UINT kOffsetId = 33774;
// Goes to CanExecuteWithSelection only; ExecuteCommand takes kOffsetId, and the two numbers are
// not interchangeable.
constexpr int kOffsetKind = 380;

class OffsetCommandTest : public PointerReplayTest {
protected:
    // A command may still be waiting when a test ends. This destructor runs before the base
    // fixture's, so the command is cancelled while the inherited manager still exists.
    ~OffsetCommandTest() override { manager->CancelAllCommands(); }

    // A failed ASSERT in a helper returns from the helper only; the test body goes on after it.
    void Start() { ASSERT_EQ(manager->ExecuteCommand(kOffsetId), 1); }
    // The features added after the ones given.
    std::vector<int> Added(const std::vector<int>& before) const
    {
        // Keeps the order of FeatureIds. Ids in before that have since been deleted do no harm, as
        // only the present features are walked.
        std::vector<int> added;
        for (int id : FeatureIds())
            if (std::find(before.begin(), before.end(), id) == before.end())
                added.push_back(id);
        return added;
    }
    // Stands for a pick made before the command starts. The point goes along with the id because
    // the selection is made with the point shape.
    void SelectPicked(int id, double x, double y)
    {
        TColgp_SequenceOfPnt2d points;
        points.Append(gp_Pnt2d(x, y));
        ASSERT_EQ(doc.GetSelectionManager()->SelectFeature(id, FeatureSelectShapePoint, points, 0, 0), 1);
    }
};

} // namespace

TEST_F(OffsetCommandTest, ALineOffsetToTheLeftInTheCurrentStyleAndTheDistanceStaysForTheNext)
{
    // The current layer, colour, line type and width are set apart from the source's layer and
    // colour 1, so an offset that copied its source's style would fail the checks below.
    const long current = doc.AddLayer(-1, "B", LayerFeatureStateEditable);
    ASSERT_EQ(doc.SetCurrentLayerID(current, 0), 1);
    doc.SetCurrentColorNo(4);
    doc.SetCurrentLineTypeNo(2);
    doc.SetCurrentLineWidthNo(3);
    Line2dFeature source;
    source.SetPoint(gp_Pnt2d(100, 100), gp_Pnt2d(110, 100));
    source.SetLayerID(layer);
    source.SetColorNo(1);
    const int line = doc.AddFeature(&source, paper, 0);
    Start();
    Click(105, 100);
    ASSERT_EQ(Text(1, "10"), 1);
    // This point only chooses the side: y 120 lies above the line at 100, so the offset lands at
    // 100 + 10 = 110 and not at 120.
    Click(105, 120);

    std::vector<int> added = Added({line});
    ASSERT_EQ(added.size(), 1u);
    const Feature2dBase* offset = doc.GetFeature(added[0]);
    ExpectLine(offset, gp_Pnt2d(100, 110), gp_Pnt2d(110, 110));
    EXPECT_EQ(offset->GetLayerID(), current);
    EXPECT_EQ(offset->GetColorNo(), 4);
    EXPECT_EQ(offset->GetLineTypeNo(), 2);
    EXPECT_EQ(offset->GetLineWidthNo(), 3);
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(100, 100), gp_Pnt2d(110, 100));
    EXPECT_EQ(UndoSteps(), 1);

    // The distance stays; a pick and a click make the next one, below this time.
    ASSERT_NE(Top(), nullptr);
    // After a run the command waits again with the feature and the direction emptied and the
    // distance still 10, so two clicks are enough for the next offset.
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(1), 0);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    Click(105, 100);
    Click(105, 50);
    // The argument is built from the old list before the assignment replaces it, so both the
    // source and the first offset are left out.
    added = Added({line, added[0]});
    ASSERT_EQ(added.size(), 1u);
    ExpectLine(doc.GetFeature(added[0]), gp_Pnt2d(100, 90), gp_Pnt2d(110, 90));
    EXPECT_EQ(UndoSteps(), 2);
    // One undo takes back the second offset alone; the source and the first offset remain, hence
    // 2.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(FeatureIds().size(), 2u);
}

TEST_F(OffsetCommandTest, ACircleGrowsOrShrinksByTheSideOfTheDirectionPoint)
{
    // The radius is 20. A point 40 from the centre lies outside and gives 20 + 5 = 25; a point 5
    // from the centre lies inside and gives 20 - 5 = 15.
    const struct {
        const char* name;
        gp_Pnt2d direction;
        double radius;
    } cases[] = {
        {"outside", {100, 140}, 25},
        {"inside", {100, 105}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int circle = AddCircle(gp_Pnt2d(100, 100), 20);
        Start();
        Click(120, 100);
        ASSERT_EQ(Text(1, "5"), 1);
        Click(c.direction);
        const std::vector<int> added = Added({circle});
        ASSERT_EQ(added.size(), 1u);
        const Feature2dBase* offset = doc.GetFeature(added[0]);
        ASSERT_EQ(offset->GetFeatureType(), FeatureTypeCircle);
        EXPECT_NEAR(static_cast<const Circle2dFeature*>(offset)->GetRadius(), c.radius, 1e-9);
        EXPECT_TRUE(static_cast<const Circle2dFeature*>(offset)->GetCenterPoint().IsEqual(gp_Pnt2d(100, 100), 1e-9));
        // The command is waiting for another pick at this point. It is cancelled before its
        // features are deleted, and the next case begins with an empty drawing.
        manager->CancelAllCommands();
        doc.DeleteFeature(added[0], 0);
        doc.DeleteFeature(circle, 0);
    }
}

TEST_F(OffsetCommandTest, ThroughPointModeDropsTheDirectionRowAndTheLinePassesThroughThePoint)
{
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(140, 100));
    Start();
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    // Only the second parameter switches, and only to the other alternative.
    EXPECT_EQ(manager->SelectParameterItem(0, 0), 0);
    EXPECT_EQ(manager->SelectParameterItem(1, 0), 0);
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 2);
    // ItemId names the parameter, not the row: the distance is 1, the through point 2 and the
    // direction 3. Row 1 now holds the through point.
    EXPECT_EQ(ItemId(1), 2);

    Click(120, 100);
    // The point lies beyond the line's end at x 140. Only its height counts: the offset moves to y
    // 73 and keeps the source's span from 100 to 140.
    Click(170, 73);
    const std::vector<int> added = Added({line});
    ASSERT_EQ(added.size(), 1u);
    ExpectLine(doc.GetFeature(added[0]), gp_Pnt2d(100, 73), gp_Pnt2d(140, 73));
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    // Unlike the distance, the through point is emptied after a run.
    EXPECT_EQ(IsParameterEmpty(1), 1);

    // Back to the distance: the direction row comes back, last.
    ASSERT_EQ(manager->SelectParameterItem(1, 0), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    EXPECT_EQ(ItemId(1), 1);
    EXPECT_EQ(ItemId(2), 3);
}

TEST_F(OffsetCommandTest, WhatCannotBeOffsetEndsTheCommandWithoutAChange)
{
    const int circle = AddCircle(gp_Pnt2d(100, 100), 20);
    const int line = AddLine(gp_Pnt2d(100, 200), gp_Pnt2d(140, 200));
    const struct {
        const char* name;
        int feature;
        gp_Pnt2d pick;
        const char* distance;
        gp_Pnt2d direction;
    } cases[] = {
        {"distance 0", line, {120, 200}, "0", {120, 250}},
        {"a circle shrunk past its centre", circle, {120, 100}, "25", {100, 105}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // The feature is given by id together with its pick point, so the case does not depend on
        // what a click would hit.
        ASSERT_EQ(manager->SetFeatureParameter(0, c.feature, c.pick), 1);
        ASSERT_EQ(Text(1, c.distance), 1);
        Click(c.direction);
        // A radius of 20 less 25 would be negative, so there is no circle to add. The command
        // leaves the manager here instead of waiting, and each case therefore calls Start again.
        EXPECT_EQ(Top(), nullptr);
        EXPECT_EQ(FeatureIds(), (std::vector<int>{circle, line}));
        EXPECT_EQ(UndoSteps(), 0);
    }
}

TEST_F(OffsetCommandTest, AFeatureOfAPartDrawingGivesTheOffsetOfItsImageOnTheActiveDrawing)
{
    const DrawingFeatureBase* part = doc.GetDrawingFeature(doc.AddPartDrawingFeature("Half"));
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(doc.SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 2, 0), 1);
    // On the paper it runs from (0, 50) to (10, 50).
    const int line = AddLine(gp_Pnt2d(0, 100), gp_Pnt2d(20, 100), part);
    Start();
    // The pick is in paper coordinates: (5, 50) lies on the line's image, not on the line as
    // stored at y 100.
    ASSERT_EQ(manager->SetFeatureParameter(0, line, gp_Pnt2d(5, 50)), 1);
    ASSERT_EQ(Text(1, "10"), 1);
    Click(5, 70);

    EXPECT_EQ(FeatureIds(part), std::vector<int>{line});
    const std::vector<int> added = FeatureIds(paper);
    ASSERT_EQ(added.size(), 1u);
    // The distance is measured on the paper: 50 + 10 = 60. Measured in the part it would give 110
    // halved, which is 55.
    ExpectLine(doc.GetFeature(added[0]), gp_Pnt2d(0, 60), gp_Pnt2d(10, 60));
}

// The direction that met the gone feature is not taken; the feature and the distance stay.
TEST_F(OffsetCommandTest, AFeatureDeletedWhileWaitingAnswers3AndKeepsTheValues)
{
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(140, 100));
    Start();
    Click(120, 100);
    ASSERT_EQ(Text(1, "10"), 1);
    ASSERT_EQ(doc.DeleteFeature(line, 0), 1);
    // Fills the last row and so starts a run, which finds that the picked feature no longer
    // exists.
    Click(120, 130);
    ASSERT_NE(Top(), nullptr);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(IsParameterEmpty(1), 0);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    // The point is put on the item itself, so that Execute can be called directly and its answer
    // compared.
    ASSERT_EQ(static_cast<PointParameterItem*>(Top()->GetParameterItem(2))->SetPoint(gp_Pnt2d(120, 130)), 1);
    EXPECT_EQ(Top()->Execute(-1), CommandStepUnchanged);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(OffsetCommandTest, ThePreviewFollowsTheCursorsSideOrTheCursorItself)
{
    AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(140, 100));
    Start();
    EXPECT_TRUE(Preview(gp_Pnt2d(120, 100)).empty()) << "no feature yet";
    Click(120, 100);
    EXPECT_TRUE(Preview(gp_Pnt2d(120, 150)).empty()) << "no distance yet";
    ASSERT_EQ(Text(1, "20"), 1);
    // The cursor gives the side and the typed 20 gives the distance: 150 is above the line and
    // shows 120, 40 is below it and shows 80.
    ExpectSegment(Preview(gp_Pnt2d(120, 150)), gp_Pnt2d(100, 120), gp_Pnt2d(140, 120));
    ExpectSegment(Preview(gp_Pnt2d(120, 40)), gp_Pnt2d(100, 80), gp_Pnt2d(140, 80));

    manager->CancelAllCommands();
    Start();
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    Click(120, 100);
    ExpectSegment(Preview(gp_Pnt2d(170, 135)), gp_Pnt2d(100, 135), gp_Pnt2d(140, 135));
    // Previews add nothing to the document; the source is still its only feature.
    EXPECT_EQ(FeatureIds().size(), 1u);
}

TEST_F(OffsetCommandTest, StartedOnAPickedFeatureItRunsOnce)
{
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(140, 100));
    SelectPicked(line, 120, 100);
    Start();
    ASSERT_EQ(IsParameterEmpty(0), 0);
    ASSERT_EQ(Text(1, "5"), 1);
    Click(120, 130);
    EXPECT_EQ(Added({line}).size(), 1u);
    // Started from a selection, the command ends after one offset, where a command started without
    // one waits for the next pick.
    EXPECT_EQ(Top(), nullptr);
}

TEST_F(OffsetCommandTest, SelectionTestTakesOnePointPickedCurve)
{
    auto add = [this](Feature2dBase& feature) {
        feature.SetLayerID(layer);
        return doc.AddFeature(&feature, paper, 0);
    };
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(50, 50));
    arc.SetRadius(10);
    arc.SetAngle(0, 90);
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(100, 100));
    ellipse.SetRadius(10, 5);
    InfiniteLine2dFeature infinite;
    infinite.SetPoint(gp_Pnt2d(0, 200));
    infinite.SetDirection(gp_Dir2d(1, 0));
    Text2dFeature text;
    text.SetText("A");
    text.SetPoint(gp_Pnt2d(150, 150));
    const int lineId = add(line), arcId = add(arc), ellipseId = add(ellipse), infiniteId = add(infinite);
    const int textId = add(text);
    // An id that is not positive would let the cases expecting 0 pass for the wrong reason.
    for (const int id : {lineId, arcId, ellipseId, infiniteId, textId})
        ASSERT_GT(id, 0);

    // Acceptance needs exactly one group, picked by a point, whose feature is a curve. The last
    // three cases each break one of these conditions.
    const struct {
        const char* name;
        SelectionGroups groups;
        int expected;
    } cases[] = {
        {"nothing", {}, 0},
        {"a line", {{lineId, FeatureSelectShapePoint}}, 1},
        {"an arc", {{arcId, FeatureSelectShapePoint}}, 1},
        {"an ellipse", {{ellipseId, FeatureSelectShapePoint}}, 1},
        {"an infinite line", {{infiniteId, FeatureSelectShapePoint}}, 1},
        {"a text", {{textId, FeatureSelectShapePoint}}, 0},
        {"by a rectangle", {{lineId, FeatureSelectShapeRectangle}}, 0},
        {"two groups", {{lineId, FeatureSelectShapePoint}, {arcId, FeatureSelectShapePoint}}, 0},
    };
    for (const auto& c : cases) {
        SelectGroups(doc, c.groups);
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(kOffsetKind, &doc), c.expected) << c.name;
    }
}
