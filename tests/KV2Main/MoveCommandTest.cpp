// The move, copy, rotate and scale commands replayed through the command manager over a real
// document and view: clicks and typed values, then the drawing and the undo history.
#include "DrawCommandTestUtil.h"

#include "CKV2CntrItem.h"
#include "CKV2Doc.h"
#include "CannedDialogService.h"
#include "Dimension2dFeatureBase.h"
#include "Drag.h"
#include "Ellipse2dFeature.h"
#include "FeatureAttribute.h"
#include "FeatureCreator.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureTransformStep.h"
#include "Hatch2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "NotifyInfo.h"
#include "OleObject2dFeature.h"
#include "Region2dFeature.h"
#include "SelectionManager.h"

#include <initializer_list>
#include <set>

using namespace drawcommandtest;

namespace {

enum : UINT {
    kMoveId = 33723,
    kCopyId = 33724,
    kRotateId = 33725,
    kScaleId = 33726,
    kRotateMoveId = 33727,
    kScaleMoveId = 33728,
    kScaleRotateMoveId = 33729,
    kRotateCopyId = 33732,
    kScaleCopyId = 33733,
    kScaleRotateCopyId = 33734,
};

// The helpers reach the document through Model(), so MoveObjectTest can reuse them after swapping
// the site's document. Tests that name doc directly mean the fixture's own document.
class MoveCommandTest : public EditCommandFixture<PointerReplayTest> {
protected:
    // The model the commands work on; the fixture's own unless a test hands over another.
    Draw2dDocument& Model() const { return *documentSite.document; }

    // Called before Start, this makes the command begin with its features already chosen. The
    // assertion leaves only this helper on failure, not the calling test.
    void Select(std::initializer_list<int> ids)
    {
        CDWordArray list;
        for (int id : ids)
            list.Add(static_cast<DWORD>(id));
        ASSERT_EQ(Model().GetSelectionManager()->SelectFeatures(list, 0, 0), 1);
    }
    // Reads the feature group in item 0 of the running command, so a command must be running. The
    // set is empty when item 0 is no group or gives no ids, and it hides the order of the ids.
    std::set<int> Chosen() const
    {
        std::set<int> ids;
        CDWordArray list;
        if (const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(Top()->GetParameterItem(0)); group && group->GetFeatureIds(list))
            for (INT_PTR i = 0; i < list.GetSize(); ++i)
                ids.insert(static_cast<int>(list[i]));
        return ids;
    }
    // Without a drawing the feature goes to the paper of the current model. The layer is the
    // fixture's, which a derived fixture must update when it changes the model.
    int AddFeature(Feature2dBase& feature, const DrawingFeatureBase* drawing = nullptr)
    {
        feature.SetLayerID(layer);
        return Model().AddFeature(&feature, drawing ? drawing : Model().GetPaperFeature(), 0);
    }
    // A square hatch of the side with its lower-left corner at (x, y).
    int AddHatch(double x, double y, double side)
    {
        Region2dFeature outer;
        const gp_Pnt2d corners[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
        for (int i = 0; i < 4; ++i) {
            Line2dFeature edge;
            // The modulo closes the outline: edge 3 runs from corner 3 back to corner 0.
            edge.SetPoint(corners[i], corners[(i + 1) % 4]);
            outer.AddFeature(&edge);
        }
        Hatch2dFeature hatch;
        // ASSERT macros return without a value and so cannot be used in a function returning int;
        // a failure here is recorded and the hatch is still added.
        EXPECT_EQ(hatch.SetOuterRegion(&outer), 1);
        return AddFeature(hatch);
    }

};

// Walks the drawing by position, where -1 both starts the walk and marks its end. Positions are
// not record ids, so each one is translated before it is stored.
std::vector<int> Ids(const DrawingFeatureBase* drawing)
{
    std::vector<int> ids;
    for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos))
        ids.push_back(drawing->GetFeatureRecordID(pos));
    return ids;
}

} // namespace

TEST_F(MoveCommandTest, RotateTurnsTheLineUnderItsRecordAndUndoRestoresIt)
{
    const int line = AddLine(gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    Start(kRotateId);
    // The first click lies on the line and picks it, the second sets the base point, and the typed
    // angle in item 2 completes the inputs.
    Click(15, 0);
    EXPECT_EQ(Chosen(), std::set<int>{line});
    Click(10, 0);
    ASSERT_EQ(Text(2, "90"), 1);

    // The start is the base point and stays. The end lies 10 to its right, so a turn of 90 degrees
    // puts it 10 above, at (10, 10).
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10));
    EXPECT_EQ(FeatureIds(), std::vector<int>{line});
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(MoveCommandTest, UnequalScalesTurnACircleIntoAnEllipseUnderItsRecord)
{
    const int circle = AddCircle(gp_Pnt2d(1, 1), 1);
    Start(kScaleId);
    ASSERT_EQ(Choose({circle}), 1);
    Click(0, 0);
    // Two typed numbers give separate x and y scales. About (0, 0) the centre (1, 1) goes to (2,
    // 3), and the radius 1 becomes 2 along x and 3 along y, so the major radius is 3.
    ASSERT_EQ(Text(2, "2, 3"), 1);

    EXPECT_EQ(FeatureIds(), std::vector<int>{circle});
    const Feature2dBase* feature = doc.GetFeature(circle);
    ASSERT_NE(feature, nullptr);
    // The type must be confirmed before the unchecked cast below.
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeEllipse);
    const auto* ellipse = static_cast<const Ellipse2dFeature*>(feature);
    EXPECT_NEAR(ellipse->GetCenterPoint().X(), 2, 1e-9);
    EXPECT_NEAR(ellipse->GetCenterPoint().Y(), 3, 1e-9);
    EXPECT_NEAR(ellipse->GetMajorRadius(), 3, 1e-9);
    EXPECT_NEAR(ellipse->GetMinorRadius(), 2, 1e-9);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(MoveCommandTest, CopyPlacesOneSelectionThreeTimesInItsDrawingAndStyle)
{
    // Colour, line type, width and an attribute are all set on the source, so that a copy which
    // loses one of them shows up in the checks below.
    Line2dFeature source;
    source.SetPoint(gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    source.SetColorNo(5);
    source.SetLineTypeNo(2);
    source.SetLineWidthNo(1);
    FeatureAttribute attribute;
    attribute.AddAttribute(CStringFromUtf8("部品"), "A-1", FALSE);
    source.SetAttribute(attribute);
    const int line = AddFeature(source);
    ASSERT_GT(line, 0);

    Start(kCopyId);
    Click(15, 0);
    Click(0, 0);
    for (double y : {10.0, 20.0, 30.0}) {
        // The first typed relative to the last input point, the base point.
        if (y > 10.0)
            Click(0, y);
        else
            ASSERT_EQ(Text(2, "@0, 10"), 1);
        // After each copy the features and the base point stay and only the target is emptied,
        // which lets the next click place another copy from the same base.
        EXPECT_EQ(IsParameterEmpty(0), 0);
        EXPECT_EQ(IsParameterEmpty(1), 0);
        EXPECT_EQ(IsParameterEmpty(2), 1);
    }
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->GetCurrentParameter(), 2);

    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], line);
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const Feature2dBase* copy = doc.GetFeature(ids[static_cast<size_t>(i)]);
        // The base point is (0, 0), so the target (0, 10 * i) is also the displacement: copy 2
        // runs from (10, 20) to (20, 20). This relies on the ids coming in the order the copies
        // were made.
        ExpectLine(copy, gp_Pnt2d(10, 10.0 * i), gp_Pnt2d(20, 10.0 * i));
        EXPECT_EQ(doc.GetParentDrawingFeature(ids[static_cast<size_t>(i)]), paper);
        EXPECT_EQ(copy->GetLayerID(), layer);
        EXPECT_EQ(copy->GetColorNo(), 5);
        EXPECT_EQ(copy->GetLineTypeNo(), 2);
        EXPECT_EQ(copy->GetLineWidthNo(), 1);
        ASSERT_NE(copy->GetAttribute(), nullptr);
        CString value;
        EXPECT_EQ(copy->GetAttribute()->GetAttributeValue(CStringFromUtf8("部品"), value), 1);
        EXPECT_EQ(value, CString("A-1"));
    }
    // Only the source stays highlighted, as item 0 holds it; no copy is selected.
    EXPECT_EQ(doc.GetSelectionManager()->GetSelectedFeatureCount(), 1);
    EXPECT_EQ(doc.GetSelectionManager()->IsFeatureSelected(line), 1);
    // Each placement is an undo step of its own, so one undo takes back the third copy and leaves
    // the source and two copies.
    EXPECT_EQ(UndoSteps(), 3);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(FeatureIds().size(), 3u);
}

TEST_F(MoveCommandTest, InPlaceKindsAskAgainKeepingScaleAndAngleAndASelectionRunsOnce)
{
    const int line = AddLine(gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    Start(kScaleRotateMoveId);
    // The items are the features, the base point, the scale, the angle and the target, in that
    // order.
    ASSERT_EQ(Top()->GetParameterCount(), 5);
    Click(15, 0);
    Click(10, 0);
    ASSERT_EQ(Text(2, "2"), 1);
    ASSERT_EQ(Text(3, "90"), 1);
    Click(50, 50);
    // The line starts at the base point, so its start lands on the target (50, 50). Its length 10
    // is doubled to 20 and turned upwards, which puts the end at (50, 70).
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(50, 50), gp_Pnt2d(50, 70));
    ASSERT_NE(Top(), nullptr);
    // Features, base point and target are emptied for the next round, while scale and angle keep
    // their values.
    const int empty[] = {1, 1, 0, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(IsParameterEmpty(i), empty[i]) << i;
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    manager->CancelAllCommands();

    // Started on a selection: one step, then the command ends.
    Select({line});
    Start(kMoveId);
    EXPECT_EQ(Chosen(), std::set<int>{line});
    // The selection already fills item 0, so the first click is the base point and not a pick. The
    // second click then moves the line by (10, 0).
    Click(50, 50);
    Click(60, 50);
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(60, 50), gp_Pnt2d(60, 70));
    EXPECT_EQ(Top(), nullptr);
}

TEST_F(MoveCommandTest, PartDrawingFeaturesMoveByThePaperDistanceInTheirOwnScale)
{
    const DrawingFeatureBase* part = doc.GetDrawingFeature(doc.AddPartDrawingFeature("Half"));
    ASSERT_NE(part, nullptr);
    // At scale 1:2 a length in the part drawing appears half as long on the paper, so a paper
    // distance has to be doubled before it is applied to the part's own coordinates.
    ASSERT_EQ(doc.SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 2, 0), 1);
    const int paperLine = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), paper);
    const int partLine = AddLine(gp_Pnt2d(0, 100), gp_Pnt2d(10, 100), part);
    Select({paperLine, partLine});
    Start(kMoveId);
    // The two clicks give a paper displacement of (10, 0), whatever the position of the features.
    Click(100, 200);
    Click(110, 200);

    ExpectLine(doc.GetFeature(paperLine), gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    // In the part's coordinates the same move is (20, 0), taking x from 0 to 20 and from 10 to 30.
    ExpectLine(doc.GetFeature(partLine), gp_Pnt2d(20, 100), gp_Pnt2d(30, 100));
    // On the paper both moved by (10, 0).
    const auto* moved = static_cast<const Line2dFeature*>(doc.GetFeature(partLine));
    gp_Pnt2d start;
    // Converted back to the paper, the new start (20, 100) becomes (10, 50); before the move it
    // stood at (0, 50).
    part->ConvertPointLocalToWorld(moved->GetStartPoint(), start);
    EXPECT_NEAR(start.X(), 10, 1e-9);
    EXPECT_NEAR(start.Y(), 50, 1e-9);
    // Features of two drawings moved together still make a single undo step.
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(MoveCommandTest, ScalingRecomputesADimensionsValueText)
{
    std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(100, 0), 20, 90, 0, 0, "", 0, gp_Pnt2d(50, 25), 0, nullptr, 0));
    ASSERT_NE(dimension, nullptr);
    const int id = AddFeature(*dimension);
    // Checking the text before the command runs shows that the later value comes from scaling and
    // was not there from the start.
    ASSERT_EQ(static_cast<const Dimension2dFeatureBase*>(doc.GetFeature(id))->GetValueText(), CString("100.00"));
    Start(kScaleId);
    ASSERT_EQ(Choose({id}), 1);
    Click(0, 0);
    ASSERT_EQ(Text(2, "2"), 1);
    // The checked cast also proves that the dimension is still a linear one after scaling. Its
    // measured length goes from 100 to 200.
    const auto* scaled = dynamic_cast<const LinearDimension2dFeature*>(doc.GetFeature(id));
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->GetValueText(), CString("200.00"));
}

// A feature whose transform or check fails stays; the others are stored in the same step and
// the command ends, silently.
TEST_F(MoveCommandTest, AFeatureThatFailsStaysWhileTheOthersAreStoredAndTheCommandEnds)
{
    // Flattened, the unit square's sides are 1e-7 long, which no line takes: the hatch has no
    // image.
    const struct {
        const char* what;
        const char* scale;
        bool hatch; // else a line too short for the scale
    } cases[] = {
        {"hatch flattened", "1, 0.0000001", true},
        {"line collapsed", "0.0000001, 1", false},
    };
    // Both cases share one document and the first one's features stay in it, so the undo count is
    // compared with the value taken in the same pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int other = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(100, 50));
        // In the second case the 0.5 long line shrinks to 5e-8 and fails, while the other line
        // still spans 50 in y and can be stored.
        const int failing = c.hatch ? AddHatch(0, 0, 1) : AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(0.5, 0));
        ASSERT_GT(failing, 0);
        // A stored replacement is a new object: the same one means untouched.
        const Feature2dBase* before = doc.GetFeature(failing);
        const int steps = UndoSteps();
        Start(kScaleId);
        ASSERT_EQ(Choose({other, failing}), 1);
        Click(0, 0);
        ASSERT_EQ(Text(2, c.scale), 1);

        // An in-place kind started without a selection would otherwise ask for the next features,
        // so a null command here is the effect of the failure.
        EXPECT_EQ(Top(), nullptr);
        EXPECT_EQ(UndoSteps(), steps + 1);
        const auto* moved = static_cast<const Line2dFeature*>(doc.GetFeature(other));
        // The end point of the other line must have left (100, 50): its y shrinks to 5e-6 in the
        // first case and its x to 1e-5 in the second.
        EXPECT_FALSE(moved->GetEndPoint().IsEqual(gp_Pnt2d(100, 50), 1e-9));
        EXPECT_EQ(doc.GetFeature(failing), before) << "the failing feature changed";
        EXPECT_TRUE(dialogs.asked.isEmpty());
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(MoveCommandTest, StepsWaitForEveryInputOfTheKind)
{
    const int line = AddLine(gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    Start(kScaleMoveId);
    // Execute is called by hand after each input. While one is missing it must return Continue and
    // leave the drawing alone.
    EXPECT_EQ(Top()->Execute(-1), CommandStepContinue);
    ASSERT_EQ(Choose({line}), 1);
    EXPECT_EQ(Top()->Execute(-1), CommandStepContinue);
    Click(10, 0);
    EXPECT_EQ(Top()->Execute(-1), CommandStepContinue);
    ASSERT_EQ(Text(2, "3"), 1);
    // Features, base point and scale are set now, and the target alone is missing.
    EXPECT_EQ(Top()->Execute(-1), CommandStepContinue);
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    Click(40, 0);
    // The click supplies the target and runs the step: the start goes to (40, 0) and the length 10
    // becomes 30, so the end is at (70, 0).
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(40, 0), gp_Pnt2d(70, 0));
    ASSERT_NE(Top(), nullptr);
    // One step in total shows that the early Execute calls left nothing in the history.
    EXPECT_EQ(UndoSteps(), 1);
}

// The shared step skips records whose feature is gone and redraws once.
TEST_F(MoveCommandTest, TheTransformStepSkipsGoneRecordsAndRedrawsOnce)
{
    const int live = AddLine(gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    const int gone = AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(20, 10));
    ASSERT_EQ(doc.DeleteFeature(gone, 0), 1);
    // The move command only serves as the owner that FeatureTransformStep needs; its own inputs
    // stay empty.
    Start(kMoveId);
    int redraws = 0;
    // The lambda captures nothing and gets the counter through the user pointer. Notices other
    // than UpdatedViewInfo are accepted without being counted.
    doc.SetNotifyFunction(
        [](NotifyInfoBase* notice, void* user) {
            if (dynamic_cast<UpdatedViewInfo*>(notice))
                ++*static_cast<int*>(user);
            return 1;
        },
        &redraws);
    // Taken after the deletion, so that only the step below is measured.
    const int steps = UndoSteps();
    {
        // The inner block sets the lifetime of the step. The redraw comes when the step is
        // destroyed, so the count is 0 inside the block and 1 after it.
        FeatureTransformStep step(*Top());
        CDWordArray ids;
        ids.Add(static_cast<DWORD>(gone));
        ids.Add(static_cast<DWORD>(live));
        // Unit scales, angle 0 and a target 5 to the right of the base make this a plain shift by
        // (5, 0). The deleted record comes first, which shows that skipping it does not stop the
        // one after it.
        EXPECT_EQ(step.TransformFeatures(ids, gp_Pnt2d(0, 0), 1, 1, 0, gp_Pnt2d(5, 0), FeatureTransformStep::StoreInPlace), 1);
        EXPECT_EQ(redraws, 0);
    }
    // The notify function holds the address of a local counter, so it must be removed before the
    // test returns.
    doc.SetNotifyFunction(nullptr, nullptr);
    EXPECT_EQ(redraws, 1);
    ExpectLine(doc.GetFeature(live), gp_Pnt2d(15, 0), gp_Pnt2d(25, 0));
    EXPECT_EQ(UndoSteps(), steps + 1);
}

// --- Preview -------------------------------------------------------------------------------

TEST_F(MoveCommandTest, PreviewFollowsTheCursor)
{
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(140, 100));
    // The base point clicked below is the line's start, so the preview starts at the cursor. The
    // 40 long line then runs to the right, or upwards where 90 degrees are typed.
    const struct {
        UINT id;
        const char* angle; // typed into item 5 when given
        gp_Pnt2d a, b;     // the preview line for the cursor at (200, 150)
    } cases[] = {
        {kCopyId, nullptr, {200, 150}, {240, 150}},
        {kMoveId, nullptr, {200, 150}, {240, 150}},
        {kRotateCopyId, "90", {200, 150}, {200, 190}},
        {kScaleRotateMoveId, "90", {200, 150}, {200, 190}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Start(c.id);
        ASSERT_EQ(Choose({line}), 1);
        EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty()) << "no base point yet";
        Click(100, 100);
        // The position of the scale row differs by kind, so it is looked up by item id. A negative
        // index means the kind has no scale; where it has one, 1 keeps the length at 40.
        if (const int scale = Top()->FindParameterIndex(4); scale >= 0)
            ASSERT_EQ(Text(scale, "1"), 1);
        if (c.angle != nullptr) {
            EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty()) << "no angle yet";
            ASSERT_EQ(Text(Top()->FindParameterIndex(5), c.angle), 1);
        }
        ExpectSegment(Preview(gp_Pnt2d(200, 150)), c.a, c.b);
        // Cancelling lets the next kind start without the inputs of this one.
        manager->CancelAllCommands();
    }

    // Scaling in place shows nothing.
    Start(kScaleId);
    ASSERT_EQ(Choose({line}), 1);
    Click(100, 100);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty());
}

// Before an angle is entered, an angle modifier turns the preview live: at the cursor, or on
// the base point for the kind that turns in place.
TEST_F(MoveCommandTest, PreviewTurnsWithAnAngleModifier)
{
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(140, 100));
    const struct {
        UINT id;
        gp_Pnt2d a, b; // the preview line for the cursor at (100, 200)
    } cases[] = {
        {kRotateCopyId, {100, 200}, {100, 240}},
        {kRotateId, {100, 100}, {100, 140}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Start(c.id);
        ASSERT_EQ(Choose({line}), 1);
        Click(100, 100);
        const int angle = Top()->FindParameterIndex(5);
        // The modifier is applied to the angle row while that row is still empty; the point set
        // next is the origin from which it measures the direction to the cursor.
        manager->ApplyParameterModifierAt(angle, 10);
        ASSERT_EQ(Top()->HasModifier(), 1);
        ASSERT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(100, 100), 0, 0), 1);
        // The direction from (100, 100) to the cursor is 90 degrees.
        ExpectSegment(Preview(gp_Pnt2d(100, 200)), c.a, c.b);
        // The preview uses the angle under the cursor without storing it, so the row must still be
        // empty afterwards.
        EXPECT_EQ(IsParameterEmpty(angle), 1);
        manager->CancelAllCommands();
    }
}

TEST_F(MoveCommandTest, NewScaleBasePointOrFeaturesDropThePreviewTheSameScaleKeepsIt)
{
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(140, 100));
    const int other = AddLine(gp_Pnt2d(100, 120), gp_Pnt2d(140, 120));
    Start(kScaleCopyId);
    ASSERT_EQ(Choose({line}), 1);
    Click(100, 100);
    ASSERT_EQ(Text(2, "2"), 1);
    // The pointer is fetched once and read to the end of the test, so the command has to keep the
    // same Drag object through all the changes.
    const Drag* drag = Top()->GetDrag();
    // The drag data is built when a preview is drawn. This draws one and reports whether data is
    // now held, which resets the starting point before each change below.
    const auto built = [&] {
        Preview(gp_Pnt2d(200, 150));
        return drag->IsEmptyDragData() == 0;
    };
    ASSERT_TRUE(built());
    // Entering an equal value again must not throw away data that still fits.
    ASSERT_EQ(Text(2, "2"), 1);
    EXPECT_EQ(drag->IsEmptyDragData(), 0) << "same scale";
    // Only the y scale changes, from 2 to 1, and that is enough to make the data stale.
    ASSERT_EQ(Text(2, "2, 1"), 1);
    EXPECT_NE(drag->IsEmptyDragData(), 0) << "new scale";
    ASSERT_TRUE(built());
    // The base point is already filled, so it is replaced by its index instead of by a click,
    // which would go to the current item.
    ASSERT_EQ(manager->SetPointParameter(1, gp_Pnt2d(90, 100), 0, 0), 1);
    EXPECT_NE(drag->IsEmptyDragData(), 0) << "new base point";
    ASSERT_TRUE(built());
    ASSERT_EQ(Choose({line, other}), 1);
    EXPECT_NE(drag->IsEmptyDragData(), 0) << "new features";
    ASSERT_TRUE(built());
    // A size of 2 shows that the data was rebuilt from the new features and not kept from the
    // single line.
    EXPECT_EQ(drag->GetFeatureSize(), 2);
}

// --- Embedded objects ----------------------------------------------------------------------

namespace {

// The fixture's view and manager over a program document, whose items are container items.
class MoveObjectTest : public MoveCommandTest {
protected:
    // The base fixture has already set up the view and the site on its own document, so both are
    // redirected here. This must come before the AddFeature calls, which store into whatever
    // document the site names.
    MoveObjectTest()
    {
        EXPECT_TRUE(shell.OnNewDocument());
        model = shell.GetDrawDocument();
        documentSite.document = model;
        view->SetDrawDocument(model);
        view->SetDrawingFeature(model->GetPaperFeature());
        view->SetActiveDrawingFeature(model->GetPaperFeature());
        // AddFeature stamps this layer on its features, and the base fixture's value belongs to
        // the other document.
        layer = model->GetCurrentLayerID();

        auto* item = model->CreateOleClientItem();
        // The stored bytes and the picture make the item hold an object that can be cloned; a
        // later test empties both to get the opposite.
        item->SetStoredData({1, 2, 3, 4});
        item->SetCachedPicture({'<', 's', 'v', 'g', '/', '>'});
        // The extent of 2000 by 1000 corresponds to the 20 by 10 size that the copy test reads
        // from the item, a factor of 100.
        item->SetCachedExtent(SIZE{2000, 1000});
        item->UpdateItemExtent();
        OleObject2dFeature ole;
        ole.SetPoint(gp_Pnt2d(100, 100));
        ole.SetWidth(20);
        ole.SetHeight(10);
        ole.SetContainerItem(item);
        object = AddFeature(ole);
        Line2dFeature l;
        l.SetPoint(gp_Pnt2d(10, 10), gp_Pnt2d(20, 10));
        line = AddFeature(l);
    }
    // The shell is destroyed before the base fixture's members. Running commands are therefore
    // cancelled first, and the site and the view are handed back to a document that outlives them.
    ~MoveObjectTest() override
    {
        manager->CancelAllCommands();
        documentSite.document = &doc;
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(doc.GetPaperFeature());
        view->SetActiveDrawingFeature(doc.GetPaperFeature());
    }
    // Gives null when the record is missing or is not an embedded object, so callers that go on to
    // use the result need to know the id is right.
    const OleObject2dFeature* Object(int id) const
    {
        return dynamic_cast<const OleObject2dFeature*>(model->GetFeature(id));
    }
    // GetNextItem advances the position itself, and a null position ends the loop. The items come
    // in the order the shell keeps them.
    std::vector<COleClientItem*> Items() const
    {
        std::vector<COleClientItem*> items;
        for (POSITION pos = shell.GetStartPosition(); pos;)
            items.push_back(shell.GetNextItem(pos));
        return items;
    }

    // The model comes from this shell, so the pointer below is good only as long as the shell
    // lives.
    CKV2Doc shell;
    Draw2dDocument* model = nullptr;
    int object = -1;
    int line = -1;
};

} // namespace

// Every kind with a rotation drops the object from its selection and keeps the line. The plain
// move and the scaled copy, which do not turn anything, take both.
TEST_F(MoveObjectTest, RotatingKindsLeaveAnEmbeddedObjectOutOfTheSelection)
{
    const struct {
        UINT id;
        bool takesObject;
    } cases[] = {
        {kRotateId, false}, {kRotateMoveId, false}, {kScaleRotateMoveId, false}, {kRotateCopyId, false},
        {kScaleRotateCopyId, false}, {kMoveId, true}, {kScaleCopyId, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The selection is made afresh for each kind, because the command before it worked on the
        // selection and was cancelled.
        Select({object, line});
        Start(c.id);
        const std::set<int> expected = c.takesObject ? std::set<int>{object, line} : std::set<int>{line};
        EXPECT_EQ(Chosen(), expected);
        manager->CancelAllCommands();
    }
}

TEST_F(MoveObjectTest, ACopiedObjectGetsAnItemOfItsOwn)
{
    // Remembered before the copy, to show later that neither copying nor deleting the copy
    // replaces the source's item.
    CKV2OleClientItem* sourceItem = Object(object)->GetContainerItem();
    Select({object});
    Start(kCopyId);
    Click(0, 0);
    Click(50, 0);
    // Started on a selection, the command ends after one copy and does not ask for another target.
    EXPECT_EQ(Top(), nullptr);

    const std::vector<int> ids = Ids(model->GetPaperFeature());
    // The object, the line and the copy, with the copy last because it was added last.
    ASSERT_EQ(ids.size(), 3u);
    const OleObject2dFeature* copy = Object(ids.back());
    ASSERT_NE(copy, nullptr);
    // The displacement from (0, 0) to (50, 0) takes the insertion point from (100, 100) to (150,
    // 100).
    EXPECT_TRUE(copy->GetPoint().IsEqual(gp_Pnt2d(150, 100), 1e-9));
    CKV2OleClientItem* copyItem = copy->GetContainerItem();
    ASSERT_NE(copyItem, nullptr);
    EXPECT_NE(copyItem, sourceItem);
    EXPECT_NE(dynamic_cast<CKV2CntrItem*>(copyItem), nullptr);
    EXPECT_EQ(copyItem->GetDocument(), &shell);
    // The new item must point to the copy's record; with the source's id the item and its feature
    // would not match.
    EXPECT_EQ(copyItem->GetRecordID(), ids.back());
    EXPECT_EQ(copyItem->GetStoredData(), sourceItem->GetStoredData());
    EXPECT_EQ(copyItem->GetCachedPicture(), sourceItem->GetCachedPicture());
    EXPECT_DOUBLE_EQ(copyItem->GetItemWidth(), 20.0);
    EXPECT_DOUBLE_EQ(copyItem->GetItemHeight(), 10.0);
    // Exactly two items in this order: the clone was added to the shell once, after the source.
    EXPECT_EQ(Items(), (std::vector<COleClientItem*>{sourceItem, copyItem}));

    // Deleting the copy leaves the source's item as it was.
    model->BeginUndoOperation(nullptr);
    ASSERT_EQ(model->DeleteFeature(ids.back(), 0), 1);
    model->EndUndoOperation();
    EXPECT_EQ(Object(object)->GetContainerItem(), sourceItem);
    EXPECT_EQ(sourceItem->GetStoredData(), (std::vector<BYTE>{1, 2, 3, 4}));
    // Deleting the feature also takes its item out of the shell's list, so no item is left without
    // a feature.
    EXPECT_EQ(Items(), std::vector<COleClientItem*>{sourceItem});
}

// An item whose object cannot be cloned is skipped: nothing added, no failure.
TEST_F(MoveObjectTest, AnObjectThatCannotBeClonedIsSkippedWithoutFailing)
{
    // Without stored bytes and picture it holds no object (a picture alone is a static one).
    Object(object)->GetContainerItem()->SetStoredData({});
    Object(object)->GetContainerItem()->SetCachedPicture({});
    Start(kCopyId);
    ASSERT_EQ(Choose({object, line}), 1);
    Click(0, 0);
    Click(50, 0);
    // The features were chosen after the start, so a successful copy keeps the command open for
    // the next target. A failed step would have ended it.
    ASSERT_NE(Top(), nullptr) << "the step counts as done";
    const std::vector<int> ids = Ids(model->GetPaperFeature());
    // The two sources and one copy, which the type check below shows to be the line's.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(model->GetFeatureType(ids.back()), FeatureTypeLine);
    // Only the source's item is listed, so the skipped clone left no half-made item behind.
    EXPECT_EQ(Items().size(), 1u);
}
