// The enclosing command replayed through the command manager over a real document and view:
// two corners, then the drawing and the undo history.
#include "DrawCommandTestUtil.h"

#include "FeatureRecordTable.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "SelectionManager.h"

#include <climits>
#include <set>

using namespace drawcommandtest;

namespace {

constexpr UINT kAroundCatcherId = 33775;
constexpr int kAroundCatcherKind = 400;

// The document's record table, which issues the feature numbers.
struct RecordTableOpener : DrawTestDocument {
    // Naming the member through the derived struct meets the rule for protected access. The
    // pointer it yields has the type of the class that declares the member, so it can be applied
    // to a document that is not a RecordTableOpener.
    static FeatureRecordTable* Of(Draw2dDocument& document)
    {
        return (document.*(&RecordTableOpener::GetFeatureRecordTable))();
    }
};

// Sets up lines on the paper and on a scaled part drawing and reads each drawing back as text, so
// that a test can compare the whole content before and after a run.
class AroundCatcherCommandTest : public PointerReplayTest {
protected:
    // Runs before the base destructor, so a command that a test left running ends while the
    // fixture it works on still exists.
    ~AroundCatcherCommandTest() override { manager->CancelAllCommands(); }

    void Start() { ASSERT_EQ(manager->ExecuteCommand(kAroundCatcherId), 1); }

    // The lines of the drawing as "x1,y1-x2,y2", sorted.
    std::set<std::string> Lines(const DrawingFeatureBase* drawing) const
    {
        std::set<std::string> out;
        for (const int id : FeatureIds(drawing)) {
            const auto* line = dynamic_cast<const Line2dFeature*>(doc.GetFeature(id));
            // ASSERT cannot be used in a function that returns a value, so the failure is recorded
            // here and the null is skipped by hand.
            EXPECT_NE(line, nullptr);
            if (line == nullptr)
                continue;
            // Four %g numbers take at most 13 characters each, so 52 with 3 separators and the
            // terminator fit well within 96.
            char text[96];
            std::snprintf(text, sizeof text, "%g,%g-%g,%g", line->GetStartPoint().X(), line->GetStartPoint().Y(),
                line->GetEndPoint().X(), line->GetEndPoint().Y());
            out.insert(text);
        }
        return out;
    }

    // A square from (100, 100) to (200, 200) on the paper, each side 20 longer at both ends:
    // the bottom and left sides on the paper, the right and top sides on a part drawing at 1/2.
    void AddSquare()
    {
        part = doc.GetDrawingFeature(doc.AddPartDrawingFeature("Half"));
        ASSERT_NE(part, nullptr);
        // At 1/2 a length on the part is twice that on the paper, so x = 200 on the paper is x =
        // 400 in the part's own coordinates.
        ASSERT_EQ(doc.SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 2, 0), 1);
        AddLine(gp_Pnt2d(80, 100), gp_Pnt2d(220, 100), paper);
        AddLine(gp_Pnt2d(100, 220), gp_Pnt2d(100, 80), paper);
        // On the paper this side runs from (200, 80) to (200, 220), and the next one from (220,
        // 200) to (80, 200).
        AddLine(gp_Pnt2d(400, 160), gp_Pnt2d(400, 440), part);
        AddLine(gp_Pnt2d(440, 400), gp_Pnt2d(160, 400), part);
    }
    // What Lines() gives for the untouched square, each line from its start to its end. These two
    // sets must change together with AddSquare.
    const std::set<std::string> kSquareSides = {"80,100-220,100", "100,220-100,80"};
    // In the part's own coordinates, not those of the paper.
    const std::set<std::string> kPartSides = {"400,160-400,440", "440,400-160,400"};

    // Null until AddSquare has run, so a test calls that before it reads the part's lines.
    const DrawingFeatureBase* part = nullptr;
};

} // namespace

// The rectangle from 70 to 230 holds all four lines with their overhangs. Each line is cut where
// it crosses its neighbours and keeps its direction, so 80,100-220,100 becomes 100,100-200,100. On
// the part the overhang is 40 units, so 160 to 440 becomes 200 to 400.
TEST_F(AroundCatcherCommandTest, ASquareCaughtWholeComesBackCutAtItsCornersInItsDrawings)
{
    AddSquare();
    Start();
    Click(70, 70);
    Click(230, 230);

    EXPECT_EQ(Lines(paper), (std::set<std::string>{"100,100-200,100", "100,200-100,100"}));
    EXPECT_EQ(Lines(part), (std::set<std::string>{"400,200-400,400", "400,400-200,400"}));
    // The changes to both drawings form one step, so a single undo brings back all four lines.
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_NE(Top(), nullptr);
    // The command stays running with both corners empty, ready for the next rectangle.
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Lines(paper), kSquareSides);
    EXPECT_EQ(Lines(part), kPartSides);
}

TEST_F(AroundCatcherCommandTest, CoincidingCornersOrNothingCaughtChangeNothing)
{
    AddSquare();
    Start();
    ASSERT_EQ(Point(0, 70, 70), 1);
    // Refused: the first corner stays for another second corner.
    EXPECT_EQ(Point(1, 70 + 5e-8, 70), 0);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(IsParameterEmpty(0), 0);
    // Puts the point into the item directly, past the check made on input, to show that Execute
    // refuses coinciding corners by itself.
    ASSERT_EQ(static_cast<PointParameterItem*>(Top()->GetParameterItem(1))->SetPoint(gp_Pnt2d(70 + 5e-8, 70)), 1);
    EXPECT_EQ(Top()->Execute(-1), CommandStepUnchanged);
    EXPECT_EQ(UndoSteps(), 0);

    // Drops the corners kept from the refused input, so the next click is a first corner again.
    manager->CancelAllCommands();
    Start();
    // No line of the square reaches this rectangle: on the paper they end at 220.
    Click(300, 250);
    Click(350, 280);
    EXPECT_NE(Top(), nullptr);
    EXPECT_EQ(Lines(paper), kSquareSides);
    EXPECT_EQ(Lines(part), kPartSides);
    EXPECT_EQ(UndoSteps(), 0);
}

// The pieces are added before the caught lines go: a refused piece loses no line.
TEST_F(AroundCatcherCommandTest, ARefusedPieceTakesBackTheOthersAndKeepsTheLines)
{
    AddSquare();
    // One feature number is left: the first piece takes it, the second is refused.
    FeatureRecordTable* records = RecordTableOpener::Of(doc);
    // Issuing INT_MAX - 1 by hand and deleting that record does not wind the numbering back, so
    // INT_MAX is the one number still to be given out. The square has to be added before this, as
    // its four lines need numbers too.
    const int last = records->AddRecordWithFeatureNo(paper->GetDrawingID(), static_cast<int>(layer), -1, INT_MAX - 1);
    ASSERT_GT(last, 0);
    records->DeleteRecord(last);
    Start();
    Click(70, 70);
    Click(230, 230);

    EXPECT_EQ(Lines(paper), kSquareSides);
    EXPECT_EQ(Lines(part), kPartSides);
    ASSERT_NE(Top(), nullptr);
    // The first corner is kept after the refusal, so giving the second one again is enough for
    // another attempt.
    EXPECT_EQ(IsParameterEmpty(0), 0);
    ASSERT_EQ(static_cast<PointParameterItem*>(Top()->GetParameterItem(1))->SetPoint(gp_Pnt2d(230, 230)), 1);
    // A repeated attempt through Execute itself must also report no change and leave the lines in
    // place.
    EXPECT_EQ(Top()->Execute(-1), CommandStepUnchanged);
    EXPECT_EQ(Lines(paper), kSquareSides);
    EXPECT_EQ(Lines(part), kPartSides);
}

TEST_F(AroundCatcherCommandTest, TheRectangleFollowsTheCursorAfterTheFirstCorner)
{
    Start();
    // Without a first corner there is no rectangle to draw.
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 100)).empty());
    Click(100, 100);
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(200, 150));
    ASSERT_FALSE(drawn.empty());
    // Every pixel on the outline, and each side drawn.
    const QPoint low = Client(gp_Pnt2d(100, 100)), high = Client(gp_Pnt2d(200, 150));
    std::set<char> sides;
    for (const QPoint& p : drawn) {
        // Two pixels of play allow for rounding and the width of the pen. A pixel at a corner
        // counts for both sides that meet there.
        const bool onLeft = std::abs(p.x() - low.x()) <= 2, onRight = std::abs(p.x() - high.x()) <= 2;
        const bool onBottom = std::abs(p.y() - low.y()) <= 2, onTop = std::abs(p.y() - high.y()) <= 2;
        EXPECT_TRUE(onLeft || onRight || onBottom || onTop) << p.x() << ", " << p.y();
        if (onLeft)
            sides.insert('l');
        if (onRight)
            sides.insert('r');
        if (onBottom)
            sides.insert('b');
        if (onTop)
            sides.insert('t');
    }
    EXPECT_EQ(sides.size(), 4u);
}

// The selection fits when it is one group, picked at a point, holding a line or a polyline. Each
// refused case breaks one of these conditions.
TEST_F(AroundCatcherCommandTest, SelectionTestTakesOnePickedLineOrPolyline)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Polyline2dFeature polyline;
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(0, 20));
    points.Append(gp_Pnt2d(10, 20));
    points.Append(gp_Pnt2d(10, 30));
    polyline.SetPointArray(points);
    polyline.SetLayerID(layer);
    const int polylineId = doc.AddFeature(&polyline, paper, 0);
    const int circle = AddCircle(gp_Pnt2d(50, 50), 5);

    const struct {
        const char* name;
        SelectionGroups groups;
        int expected;
    } cases[] = {
        {"nothing", {}, 0},
        {"a line", {{line, FeatureSelectShapePoint}}, 1},
        {"a polyline", {{polylineId, FeatureSelectShapePoint}}, 1},
        {"a circle", {{circle, FeatureSelectShapePoint}}, 0},
        {"by a rectangle", {{line, FeatureSelectShapeRectangle}}, 0},
        {"two groups", {{line, FeatureSelectShapePoint}, {polylineId, FeatureSelectShapePoint}}, 0},
    };
    for (const auto& c : cases) {
        SelectGroups(doc, c.groups);
        // The question is put by command kind, not by the id that starts the command, and no
        // command has to be running for it.
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(kAroundCatcherKind, &doc), c.expected) << c.name;
    }
}
