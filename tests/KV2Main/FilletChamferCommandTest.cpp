// The fillet and chamfer commands replayed through the command manager over a real document
// and view: two picks and typed sizes, then the drawing and the undo history.
#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "Draw2dDocument.h"
#include "InfiniteLine2dFeature.h"
#include "FeatureParameterItem.h"
#include "ListParameterItem.h"
#include "SelectionManager.h"

#include <algorithm>
#include <set>
#include <string>

using namespace drawcommandtest;

namespace {

// Replays the fillet and chamfer commands on small drawings, then checks the geometry, the undo
// count and the values the command still holds. A typical test draws a cross through the origin,
// starts a command, clicks both lines and types the size last, because the last value needed is
// what runs the step. The fixture's two line ids tie the helpers together: AddCross stores them,
// LineOf looks the lines up again after an edit, and Added reports whatever is not one of them, so
// a test that draws its own pair and calls Added has to set both ids. Loops that replay a command
// for several cases delete the earlier features and cancel the command between passes.
enum : UINT {
    kFilletId = 33763,
    kChamferId = 33764,
};

// The parameter indices.
enum : int {
    First = 0,
    Second = 1,
    TrimMode = 2,
    // Index 3 is the radius in a fillet but the method list in a chamfer, so these constants are
    // only meaningful with the command that they are named after.
    FilletRadius = 3,
    ChamferMethod = 3,
    ChamferLength1 = 4,
    // Exists only while chamfer method 2 is chosen; with methods 0 and 1 the parameters end at
    // index 4.
    ChamferLength2 = 5,
};

class CornerCommandTest : public PointerReplayTest {
protected:
    // Several tests end with a command still active. Cancelling in the derived destructor happens
    // while the inherited document and manager are still alive, since base members are destroyed
    // afterwards.
    ~CornerCommandTest() override { manager->CancelAllCommands(); }

    // A failed ASSERT returns from this helper only, so the calling test carries on without a
    // running command.
    void Start(UINT id) { ASSERT_EQ(manager->ExecuteCommand(id), 1) << id; }
    // A list choice that leaves the current parameter where it is.
    int Choose(int index, int selection)
    {
        ListParameterItem item;
        item.SetSelection(selection);
        // Returns 1 even when the selection is already the current one, so the result does not
        // tell whether anything changed; the method test reads the command bar's calls for that.
        return manager->SetParameterValue(index, &item, 0);
    }
    int Length(int index, double value) { return manager->SetLengthParameter(index, value); }
    // Two lines crossing at the origin, along the axes from -50 to 50.
    void AddCross()
    {
        // Ids are kept instead of pointers, because a command may put another object under the
        // same id. Look the lines up through LineOf after each edit.
        horizontal = AddLine(gp_Pnt2d(-50, 0), gp_Pnt2d(50, 0));
        vertical = AddLine(gp_Pnt2d(0, -50), gp_Pnt2d(0, 50));
    }
    const Line2dFeature* LineOf(int id) const
    {
        // The type is checked before the cast, and both an unknown id and a feature of another
        // type give null, which ExpectEnds reports as a failure.
        const Feature2dBase* feature = doc.GetFeature(id);
        return feature && feature->GetFeatureType() == FeatureTypeLine ? static_cast<const Line2dFeature*>(feature)
                                                                       : nullptr;
    }
    // The features that are neither of the cross.
    std::vector<const Feature2dBase*> Added() const
    {
        // Walks every drawing in display order, so a piece that landed in a part drawing is found
        // as well as one on the paper. Other features drawn by the test itself are counted too:
        // the two far lines in the restart test bring its count to 3 after one chamfer.
        std::vector<const Feature2dBase*> added;
        for (const DrawingFeatureBase* drawing = doc.GetDrawingFeatureByDisplayOrder(0); drawing != nullptr;
             drawing = doc.GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID()))
            for (const int id : FeatureIds(drawing))
                if (id != horizontal && id != vertical)
                    added.push_back(doc.GetFeature(id));
        return added;
    }
    std::vector<std::string> Captions() const
    {
        // Converted to UTF-8 so that the names compare directly with the string literals in the
        // expected lists.
        std::vector<std::string> names;
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            names.push_back(CStringToUtf8(Top()->GetParameterItem(i)->GetName()));
        return names;
    }

    // Set by AddCross or by a test that draws its own pair. Added leaves out exactly these two
    // ids, whatever direction the lines really have.
    int horizontal = -1;
    int vertical = -1;
};

// The line's ends, in either order, are the two points.
void ExpectEnds(const Line2dFeature* line, const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    // Stops before the null pointer is used, but only leaves this helper; the test that called it
    // goes on.
    ASSERT_NE(line, nullptr);
    const gp_Pnt2d& s = line->GetStartPoint();
    const gp_Pnt2d& e = line->GetEndPoint();
    // Both ends must match within one direction. Testing each end against either point would let a
    // line collapsed onto a single point pass.
    const bool forward = s.Distance(a) < 1e-6 && e.Distance(b) < 1e-6;
    const bool backward = s.Distance(b) < 1e-6 && e.Distance(a) < 1e-6;
    EXPECT_TRUE(forward || backward) << "(" << s.X() << ", " << s.Y() << ")-(" << e.X() << ", " << e.Y() << ")";
}

// Adds one feature as a point pick, with the pick position that a click would have supplied. Call
// it once per feature, before the command starts.
void SelectPicked(Draw2dDocument& document, int id, const gp_Pnt2d& pick)
{
    TColgp_SequenceOfPnt2d points;
    points.Append(pick);
    document.GetSelectionManager()->SelectFeature(id, FeatureSelectShapePoint, points, 0, 0);
}

} // namespace

// --- Fillet --------------------------------------------------------------------------------

TEST_F(CornerCommandTest, RadiusZeroMakesCrossingLinesMeetAtTheCrossingOnThePicksSides)
{
    AddCross();
    Start(kFilletId);
    Click(30, 0);
    // The picks decide which halves survive: x = 30 keeps the right half of the horizontal line
    // and y = -30 the lower half of the vertical one.
    Click(0, -30);
    ASSERT_EQ(Length(FilletRadius, 0), 1);

    // Radius 0 needs no arc, so the lines are only cut back to the crossing: -50..50 becomes 0..50
    // and 0..-50.
    EXPECT_TRUE(Added().empty());
    ExpectEnds(LineOf(horizontal), gp_Pnt2d(0, 0), gp_Pnt2d(50, 0));
    ExpectEnds(LineOf(vertical), gp_Pnt2d(0, 0), gp_Pnt2d(0, -50));
    EXPECT_EQ(UndoSteps(), 1);
    // Both trims belong to one undo step, so a single Undo must bring back both full lines.
    ASSERT_EQ(doc.Undo(1), 1);
    ExpectEnds(LineOf(horizontal), gp_Pnt2d(-50, 0), gp_Pnt2d(50, 0));
    ExpectEnds(LineOf(vertical), gp_Pnt2d(0, -50), gp_Pnt2d(0, 50));
}

// Runs the same corner in all four quadrants, so a sign error that happens to work for positive
// picks shows up in one of the others.
TEST_F(CornerCommandTest, TheArcLiesInTheQuadrantOfThePicks)
{
    const struct {
        double sx, sy; // the quadrant's signs
    } cases[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + ", " + std::to_string(c.sy));
        // Clears the lines and the arc of the previous pass. The undo history may keep growing
        // here, since this test does not count steps.
        for (const int id : FeatureIds(paper))
            doc.DeleteFeature(id, 0);
        AddCross();
        Start(kFilletId);
        Click(30 * c.sx, 0);
        Click(0, 30 * c.sy);
        ASSERT_EQ(Length(FilletRadius, 10), 1);

        const std::vector<const Feature2dBase*> added = Added();
        ASSERT_EQ(added.size(), 1u);
        ASSERT_EQ(added[0]->GetFeatureType(), FeatureTypeArc);
        const auto* arc = static_cast<const Arc2dFeature*>(added[0]);
        // A circle of radius 10 touching both axes has its centre 10 from each, and it touches
        // them 10 from the origin. For signs (-1, 1) that is centre (-10, 10), with the lines cut
        // to (-10, 0)..(-50, 0) and (0, 10)..(0, 50).
        EXPECT_LT(arc->GetCenterPoint().Distance(gp_Pnt2d(10 * c.sx, 10 * c.sy)), 1e-6);
        EXPECT_NEAR(arc->GetRadius(), 10, 1e-9);
        EXPECT_EQ(arc->GetLayerID(), layer);
        ExpectEnds(LineOf(horizontal), gp_Pnt2d(10 * c.sx, 0), gp_Pnt2d(50 * c.sx, 0));
        ExpectEnds(LineOf(vertical), gp_Pnt2d(0, 10 * c.sy), gp_Pnt2d(0, 50 * c.sy));
        // The radius stays for the next two picks.
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(IsParameterEmpty(First), 1);
        EXPECT_EQ(IsParameterEmpty(Second), 1);
        EXPECT_EQ(IsParameterEmpty(FilletRadius), 0);
        // The command stays active and is back at the first pick. With the radius still held, two
        // more clicks would already make another arc.
        EXPECT_EQ(Top()->GetCurrentParameter(), First);
        manager->CancelAllCommands();
    }
}

// Mode 0 shortens both lines, mode 1 only the first and mode 2 neither. The arc is added in each
// mode.
TEST_F(CornerCommandTest, TrimModesChooseWhichLinesAreShortened)
{
    const struct {
        int mode;
        bool first, second; // shortened
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        for (const int id : FeatureIds(paper))
            doc.DeleteFeature(id, 0);
        // Empties the history so that the count below is of this case alone; otherwise the steps
        // of earlier passes would be included.
        doc.ClearUndoRedoHistory();
        AddCross();
        Start(kFilletId);
        ASSERT_EQ(Choose(TrimMode, c.mode), 1);
        // The vertical line is clicked first on purpose: "first" in the trim mode follows the
        // order of the picks, not the order in which the lines were drawn.
        Click(0, 30);
        Click(30, 0);
        ASSERT_EQ(Length(FilletRadius, 10), 1);

        ASSERT_EQ(Added().size(), 1u);
        if (c.first)
            ExpectEnds(LineOf(vertical), gp_Pnt2d(0, 10), gp_Pnt2d(0, 50));
        else
            ExpectEnds(LineOf(vertical), gp_Pnt2d(0, -50), gp_Pnt2d(0, 50));
        if (c.second)
            ExpectEnds(LineOf(horizontal), gp_Pnt2d(10, 0), gp_Pnt2d(50, 0));
        else
            ExpectEnds(LineOf(horizontal), gp_Pnt2d(-50, 0), gp_Pnt2d(50, 0));
        EXPECT_EQ(UndoSteps(), 1);
        manager->CancelAllCommands();
    }
}

// The fillet centre must lie 5 above the line and 5 + 5 = 10 from the circle's centre (0, 12). At
// y = 5 the height difference is 7, so x = sqrt(100 - 49), about 7.14 on either side.
TEST_F(CornerCommandTest, ALineAndACircleGetAnArcAndTheCircleStaysWhole)
{
    const int line = AddLine(gp_Pnt2d(-50, 0), gp_Pnt2d(50, 0));
    const int circle = AddCircle(gp_Pnt2d(0, 12), 5);
    const Feature2dBase* circleBefore = doc.GetFeature(circle);
    Start(kFilletId);
    Click(30, 0);
    Click(5, 12);
    ASSERT_EQ(Length(FilletRadius, 5), 1);

    const std::vector<int> ids = FeatureIds(paper);
    ASSERT_EQ(ids.size(), 3u);
    // The new arc is expected last in the list, after the line and the circle that were drawn
    // before it.
    ASSERT_EQ(doc.GetFeature(ids[2])->GetFeatureType(), FeatureTypeArc);
    const auto* arc = static_cast<const Arc2dFeature*>(doc.GetFeature(ids[2]));
    EXPECT_NEAR(arc->GetRadius(), 5, 1e-9);
    // Tangent to the line from above and to the circle from outside.
    EXPECT_NEAR(arc->GetCenterPoint().Y(), 5, 1e-6);
    EXPECT_NEAR(arc->GetCenterPoint().Distance(gp_Pnt2d(0, 12)), 10, 1e-6);
    // The mirrored solution at about x = -7.14 is just as tangent; the picks at x = 30 and x = 5
    // ask for the right-hand one.
    EXPECT_GT(arc->GetCenterPoint().X(), 0);
    const Line2dFeature* trimmed = LineOf(line);
    ASSERT_NE(trimmed, nullptr);
    // The line is cut at the tangent point, which lies straight below the arc's centre, and keeps
    // the picked side.
    ExpectEnds(trimmed, gp_Pnt2d(arc->GetCenterPoint().X(), 0), gp_Pnt2d(50, 0));
    // Compares object addresses, so even a swap for an identical copy of the circle would be
    // noticed.
    EXPECT_EQ(doc.GetFeature(circle), circleBefore) << "the circle was replaced";
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(CornerCommandTest, TheSameFeatureTwiceChangesNothing)
{
    AddCross();
    Start(kFilletId);
    ASSERT_EQ(manager->SetFeatureParameter(First, horizontal, gp_Pnt2d(30, 0)), 1);
    ASSERT_EQ(Length(FilletRadius, 10), 1);
    // The manager refuses a feature that another parameter holds; the command refuses it too.
    EXPECT_EQ(manager->SetFeatureParameter(Second, horizontal, gp_Pnt2d(-30, 0)), 0);
    // Writes straight into the parameter item, past the manager's refusal just checked, so that
    // the command's own test for equal features is reached.
    ASSERT_EQ(static_cast<FeatureParameterItem*>(Top()->GetParameterItem(Second))->SetFeature(horizontal, gp_Pnt2d(-30, 0)),
        1);
    // The step reports that nothing changed: no trim, no new feature, no undo entry, and the first
    // pick and the radius remain for another try.
    EXPECT_EQ(Top()->Execute(Second), CommandStepUnchanged);
    ExpectEnds(LineOf(horizontal), gp_Pnt2d(-50, 0), gp_Pnt2d(50, 0));
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(IsParameterEmpty(First), 0);
    EXPECT_EQ(IsParameterEmpty(FilletRadius), 0);
}

TEST_F(CornerCommandTest, TheNewPieceTakesTheSharedStyleElseTheCurrentOne)
{
    // The current colour 7, line type 3 and layer C differ from the values on both lines, so the
    // checks can tell which source the new piece took its style from.
    ASSERT_EQ(doc.SetCurrentColorNo(7), 1);
    ASSERT_EQ(doc.SetCurrentLineTypeNo(3), 1);
    const long otherLayer = doc.AddLayer(-1, "B", LayerFeatureStateEditable);
    const long current = doc.AddLayer(-1, "C", LayerFeatureStateEditable);
    doc.SetCurrentLayerID(current, 0);
    // In the first case both lines have colour 5, line type 2 and the same layer, and the piece
    // takes these. In the second all three differ, and the piece takes 7, 3 and layer C.
    const struct {
        const char* name;
        short colour2, lineType2;
        bool otherLayer;
        short colour, lineType;
        bool onFirstLayer;
    } cases[] = {
        {"shared", 5, 2, false, 5, 2, true},
        {"different", 6, 4, true, 7, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int id : FeatureIds(paper))
            doc.DeleteFeature(id, 0);
        // The lines are built by hand because each needs its own colour, line type and layer.
        Line2dFeature first, second;
        first.SetPoint(gp_Pnt2d(-50, 0), gp_Pnt2d(50, 0));
        first.SetColorNo(5);
        first.SetLineTypeNo(2);
        first.SetLayerID(layer);
        second.SetPoint(gp_Pnt2d(0, -50), gp_Pnt2d(0, 50));
        second.SetColorNo(c.colour2);
        second.SetLineTypeNo(c.lineType2);
        second.SetLayerID(c.otherLayer ? otherLayer : layer);
        horizontal = doc.AddFeature(&first, paper, 0);
        vertical = doc.AddFeature(&second, paper, 0);
        // Both commands work on the same pair. The fillet leaves the lines starting 4 from the
        // crossing, so the clicks at 30 still hit them for the chamfer.
        for (const UINT command : {kFilletId, kChamferId}) {
            SCOPED_TRACE(command);
            Start(command);
            Click(30, 0);
            Click(0, 30);
            ASSERT_EQ(Length(command == kFilletId ? FilletRadius : ChamferLength1, 4), 1);
            manager->CancelAllCommands();
        }
        const std::vector<const Feature2dBase*> added = Added();
        // One arc from the fillet and one line from the chamfer.
        ASSERT_EQ(added.size(), 2u);
        for (const Feature2dBase* piece : added) {
            EXPECT_EQ(piece->GetColorNo(), c.colour);
            EXPECT_EQ(piece->GetLineTypeNo(), c.lineType);
            EXPECT_EQ(piece->GetLayerID(), c.onFirstLayer ? layer : current);
        }
    }
}

TEST_F(CornerCommandTest, FeaturesOfTwoDrawingsStayInTheirOwnAndTheArcGoesToTheActiveOne)
{
    // A part drawing at 1/2: its local lengths are twice the paper's.
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByID(doc.AddPartDrawingFeature("Half"));
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(doc.SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 2, 0), 1);
    horizontal = AddLine(gp_Pnt2d(-50, 0), gp_Pnt2d(50, 0));
    // Given in the part's own coordinates: 100 there is 50 on the paper, so on screen this matches
    // the usual cross.
    vertical = AddLine(gp_Pnt2d(0, -100), gp_Pnt2d(0, 100), part);
    ASSERT_GT(vertical, 0);
    Start(kFilletId);
    Click(30, 0);
    // Clicks are in paper coordinates; this one hits the part's line at local y = 60.
    Click(0, 30);
    ASSERT_EQ(Length(FilletRadius, 10), 1);

    EXPECT_EQ(doc.GetParentDrawingFeature(horizontal), paper);
    EXPECT_EQ(doc.GetParentDrawingFeature(vertical), part);
    ExpectEnds(LineOf(horizontal), gp_Pnt2d(10, 0), gp_Pnt2d(50, 0));
    // The arc touches the vertical line at 10 on the paper, which is 20 in the part's coordinates.
    // A trim that forgot the scale would leave 10 here.
    ExpectEnds(LineOf(vertical), gp_Pnt2d(0, 20), gp_Pnt2d(0, 100));
    const std::vector<int> onPaper = FeatureIds(paper);
    ASSERT_EQ(onPaper.size(), 2u);
    const auto* arc = dynamic_cast<const Arc2dFeature*>(doc.GetFeature(onPaper[1]));
    ASSERT_NE(arc, nullptr);
    EXPECT_LT(arc->GetCenterPoint().Distance(gp_Pnt2d(10, 10)), 1e-6);
    // The part still holds just its own line; the arc went to the paper, which is the active
    // drawing.
    EXPECT_EQ(FeatureIds(part).size(), 1u);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(CornerCommandTest, StartedOnTwoPointPickedLinesItWaitsForTheSizeThenRunsOnce)
{
    AddCross();
    SelectPicked(doc, horizontal, gp_Pnt2d(30, 0));
    SelectPicked(doc, vertical, gp_Pnt2d(0, 30));
    // The selection test is asked with 360 for the fillet and 361 for the chamfer, not with the
    // ids that ExecuteCommand takes.
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(360, &doc), 1);
    Start(kFilletId);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(IsParameterEmpty(First), 0);
    EXPECT_EQ(IsParameterEmpty(Second), 0);
    // Both picks come from the selection, so the command moves straight on to the radius.
    EXPECT_EQ(Top()->GetCurrentParameter(), FilletRadius);
    ASSERT_EQ(Length(FilletRadius, 10), 1);
    // A command started on a selection ends after its one run, unlike one started empty, which
    // returns to the first pick for another corner.
    EXPECT_EQ(Top(), nullptr);
    ASSERT_EQ(Added().size(), 1u);
}

// The fillet also takes a circle or an infinite line beside a line, while the chamfer takes two
// lines only. Both refuse one group, three groups, or a pair in which one group is a rectangle
// selection.
TEST_F(CornerCommandTest, ContextMenuTestsTakeTwoPointPickedGroupsOfTheirTypes)
{
    AddCross();
    const int circle = AddCircle(gp_Pnt2d(100, 100), 5);
    InfiniteLine2dFeature infinite;
    infinite.SetPoint(gp_Pnt2d(0, 200));
    infinite.SetDirection(gp_Dir2d(1, 0));
    infinite.SetLayerID(layer);
    const int infiniteId = doc.AddFeature(&infinite, paper, 0);
    const struct {
        const char* name;
        SelectionGroups groups;
        int fillet, chamfer;
    } cases[] = {
        {"two lines", {{horizontal, FeatureSelectShapePoint}, {vertical, FeatureSelectShapePoint}}, 1, 1},
        {"line and circle", {{horizontal, FeatureSelectShapePoint}, {circle, FeatureSelectShapePoint}}, 1, 0},
        {"line and infinite line", {{horizontal, FeatureSelectShapePoint}, {infiniteId, FeatureSelectShapePoint}}, 1,
            0},
        {"one line", {{horizontal, FeatureSelectShapePoint}}, 0, 0},
        {"a range group", {{horizontal, FeatureSelectShapePoint}, {vertical, FeatureSelectShapeRectangle}}, 0, 0},
        {"three lines",
            {{horizontal, FeatureSelectShapePoint}, {vertical, FeatureSelectShapePoint},
                {circle, FeatureSelectShapePoint}},
            0, 0},
    };
    for (const auto& c : cases) {
        SelectGroups(doc, c.groups);
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(360, &doc), c.fillet) << c.name;
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(361, &doc), c.chamfer) << c.name;
    }
}

// --- Chamfer -------------------------------------------------------------------------------

TEST_F(CornerCommandTest, ChamferSizesAreMeasuredFromTheCornerOnEachPickedLine)
{
    // The face length is the length of the chamfer line itself. Across a right angle with equal
    // legs, a face of 10 leaves 10 / sqrt(2), about 7.07, on each line.
    const double half = 10.0 / std::sqrt(2.0);
    // onFirst and onSecond are where the trimmed lines must begin. With method 2 they follow the
    // pick order: 10 on the horizontal line, picked first, and 20 on the vertical one.
    const struct {
        const char* name;
        int method;
        double length1, length2;
        double onFirst, onSecond; // the distances from the corner
        bool line;
    } cases[] = {
        {"face length", 0, 10, 0, half, half, true},
        {"one edge length", 1, 8, 0, 8, 8, true},
        {"two edge lengths", 2, 10, 20, 10, 20, true},
        {"edge length 0", 1, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int id : FeatureIds(paper))
            doc.DeleteFeature(id, 0);
        doc.ClearUndoRedoHistory();
        AddCross();
        Start(kChamferId);
        // The method has to be chosen before the sizes, because method 2 is what adds the
        // parameter for the second length.
        ASSERT_EQ(Choose(ChamferMethod, c.method), 1);
        Click(30, 0);
        Click(0, 30);
        ASSERT_EQ(Length(ChamferLength1, c.length1), 1);
        // Method 2 runs only once the second length is in; for the other methods the first length
        // has already completed the step.
        if (c.method == 2) {
            ASSERT_EQ(Length(ChamferLength2, c.length2), 1);
        }

        const std::vector<const Feature2dBase*> added = Added();
        // Edge length 0 adds no line but still trims both lines to the corner, which also counts
        // as one undo step.
        ASSERT_EQ(added.size(), c.line ? 1u : 0u);
        if (c.line)
            ExpectEnds(static_cast<const Line2dFeature*>(added[0]), gp_Pnt2d(c.onFirst, 0), gp_Pnt2d(0, c.onSecond));
        ExpectEnds(LineOf(horizontal), gp_Pnt2d(c.onFirst, 0), gp_Pnt2d(50, 0));
        ExpectEnds(LineOf(vertical), gp_Pnt2d(0, c.onSecond), gp_Pnt2d(0, 50));
        EXPECT_EQ(UndoSteps(), 1);
        manager->CancelAllCommands();
    }
}

TEST_F(CornerCommandTest, ParallelLinesCannotBeChamfered)
{
    // Both lines are horizontal here; the two fields serve only to keep the pair out of Added.
    horizontal = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(50, 0));
    vertical = AddLine(gp_Pnt2d(0, 20), gp_Pnt2d(50, 20));
    Start(kChamferId);
    Click(30, 0);
    Click(30, 20);
    // The refused step keeps the picks; the size that caused it is not taken.
    EXPECT_EQ(manager->SetLengthParameter(ChamferLength1, 5), 0);
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(UndoSteps(), 0);
    ExpectEnds(LineOf(horizontal), gp_Pnt2d(0, 0), gp_Pnt2d(50, 0));
    // The picks are still held after the refusal, and neither the drawing nor the undo history was
    // touched.
    EXPECT_EQ(IsParameterEmpty(First), 0);
    EXPECT_EQ(IsParameterEmpty(Second), 0);
}

TEST_F(CornerCommandTest, TheMethodAddsOrRemovesTheSecondLengthAndRelabelsTheFirst)
{
    Start(kChamferId);
    // A chamfer begins here with the face length method, hence five parameters with a single
    // length at index 4.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"図形 1", "図形 2", "トリム方法", "面取り方法", "面の長さ"}));
    // The command bar shows the command once it has taken its first value.
    ASSERT_EQ(Choose(ChamferMethod, 0), 1);
    // The sequence adds the second length, removes it, adds it again, repeats the same choice and
    // removes it once more. Index 4 stays in place throughout and only changes its name and
    // prompt.
    const struct {
        int method;
        std::vector<std::string> lengths;
        const char* prompt;
        bool changed; // else the same choice again, which steps nothing
    } steps[] = {
        {2, {"辺 1 の長さ", "辺 2 の長さ"}, "1 つめの図形側の面取り部分の辺の長さを入力します。", true},
        {1, {"辺の長さ"}, "面取り部分の辺の長さを入力します。", true},
        {2, {"辺 1 の長さ", "辺 2 の長さ"}, "1 つめの図形側の面取り部分の辺の長さを入力します。", true},
        {2, {"辺 1 の長さ", "辺 2 の長さ"}, "1 つめの図形側の面取り部分の辺の長さを入力します。", false},
        {0, {"面の長さ"}, "面取り部分の面の長さを入力します。", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.method);
        // Cleared for each choice, so that an "update 4" found below can come only from this one.
        bar.calls.clear();
        ASSERT_EQ(Choose(ChamferMethod, step.method), 1);
        std::vector<std::string> expected = {"図形 1", "図形 2", "トリム方法", "面取り方法"};
        expected.insert(expected.end(), step.lengths.begin(), step.lengths.end());
        EXPECT_EQ(Captions(), expected);
        EXPECT_EQ(CStringToUtf8(Top()->GetParameterItem(ChamferLength1)->GetDescription()), step.prompt);
        // Relabelling the first length has to refresh its row in the command bar; repeating the
        // current choice must not.
        EXPECT_EQ(bar.Has("update 4"), step.changed);
    }
}

TEST_F(CornerCommandTest, ChamferSettingsSurviveARestartAndTheSizesEachRepeat)
{
    AddCross();
    // A second corner at (100, 100), away from the cross, for the repeat run. These two lines are
    // not in the fixture's ids, so Added counts them.
    const int far1 = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    const int far2 = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(100, 200));
    Start(kChamferId);
    ASSERT_EQ(Choose(TrimMode, 1), 1);
    ASSERT_EQ(Choose(ChamferMethod, 2), 1);
    Click(30, 0);
    Click(0, 30);
    ASSERT_EQ(Length(ChamferLength1, 10), 1);
    ASSERT_EQ(Length(ChamferLength2, 20), 1);
    ASSERT_EQ(Added().size(), 3u); // the far lines and the chamfer
    // The next corner with the same sizes: two picks only.
    Click(150, 100);
    Click(100, 150);
    // The trim mode, the method and both lengths were kept after the first chamfer, so the second
    // pick completes the step without any typing.
    ASSERT_EQ(Added().size(), 4u);
    // The first length, 10, is measured from the corner at x = 100, which puts the new end at 110.
    ExpectEnds(LineOf(far1), gp_Pnt2d(110, 100), gp_Pnt2d(200, 100));
    // Trim mode 1 keeps the second.
    ExpectEnds(LineOf(far2), gp_Pnt2d(100, 100), gp_Pnt2d(100, 200));
    manager->CancelAllCommands();

    Start(kChamferId);
    // Six parameters right after the start show that method 2 was brought back together with its
    // second length row.
    ASSERT_EQ(Top()->GetParameterCount(), 6);
    int selection = -1;
    // GetSelection reports success through its return value and writes the choice into the
    // argument, so both are checked.
    ASSERT_EQ(static_cast<const ListParameterItem*>(Top()->GetParameterItem(TrimMode))->GetSelection(selection), 1);
    EXPECT_EQ(selection, 1);
    ASSERT_EQ(static_cast<const ListParameterItem*>(Top()->GetParameterItem(ChamferMethod))->GetSelection(selection), 1);
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(CStringToUtf8(Top()->GetParameterItem(ChamferLength1)->GetName()), "辺 1 の長さ");
    // The two lengths differ across a restart: the first must be typed again, while the second is
    // still filled in.
    EXPECT_EQ(IsParameterEmpty(ChamferLength1), 1);
    EXPECT_EQ(IsParameterEmpty(ChamferLength2), 0);
}
