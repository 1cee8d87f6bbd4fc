// The grid and rotating arranged-copy commands replayed through the command manager over a
// real document and view: typed values and choices, the parameter list as it reshapes, the
// drawing, the undo history and the progress dialog.
#include "DrawCommandTestUtil.h"

#include "CannedDialogService.h"
#include "FeatureGroupParameterItem.h"
#include "ListParameterItem.h"
#include "PointMarker2dFeature.h"
#include "RotateArrangeCopy2dCommand.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <utility>

using namespace drawcommandtest;

namespace {

enum : UINT {
    kGridId = 33737,
    kRotateId = 33738,
};

// Item ids of the grid command.
enum : int {
    // Tests address rows by these ids because the row index shifts when spacing rows come and go.
    // Id 0 is the row of chosen features.
    kColumns = 1,
    kRows = 2,
    kGridAngle = 3,
    kColumnSpacing = 4,
    kRowSpacing = 5,
};

// Item ids of the rotating command.
enum : int {
    // The numbers do not give the order on screen: the total and the step are listed before the
    // count.
    kCentre = 1,
    kTurn = 2,
    kBase = 3,
    kMethod = 4,
    kCount = 5,
    kTotal = 6,
    kStep = 7,
};

// Drives both commands by item id rather than by row. Values go in through the manager as a user's
// would, and the tests then read back the row ids, the positions in the drawing and the undo
// steps.
class ArrangeCopyCommandTest : public EditCommandFixture<PointerReplayTest> {
protected:
    // A typed value for the item of the id; 0 when the item is not in the list.
    int Type(int id, const char* utf8)
    {
        const int index = Top()->FindParameterIndex(id);
        return index >= 0 ? Text(index, utf8) : 0;
    }
    // Unlike Type, this passes the index on unchecked, so the item has to be in the list when it
    // is called.
    int Pick(int id, int option)
    {
        ListParameterItem item;
        item.SetSelection(option);
        return manager->SetParameterValue(Top()->FindParameterIndex(id), &item, 1);
    }
    // The result stays -1 if the item sets no selection. The id must belong to a list item that is
    // shown at the time.
    int Selection(int id) const
    {
        int option = -1;
        static_cast<const ListParameterItem*>(Top()->GetParameterItemById(id))->GetSelection(option);
        return option;
    }
    std::vector<int> ItemIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            ids.push_back(ItemId(i));
        return ids;
    }
    // The centres of the circles, the points of the markers, or the starts of the lines of the
    // paper, in order.
    std::vector<gp_Pnt2d> Positions() const
    {
        std::vector<gp_Pnt2d> points;
        for (int id : FeatureIds()) {
            const Feature2dBase* f = doc.GetFeature(id);
            if (f->GetFeatureType() == FeatureTypeCircle)
                points.push_back(static_cast<const Circle2dFeature*>(f)->GetCenterPoint());
            else if (f->GetFeatureType() == FeatureTypePointMarker)
                points.push_back(static_cast<const PointMarker2dFeature*>(f)->GetPoint());
            else if (f->GetFeatureType() == FeatureTypeLine)
                points.push_back(static_cast<const Line2dFeature*>(f)->GetStartPoint());
        }
        return points;
    }
    void ExpectPositions(const std::vector<gp_Pnt2d>& expected) const
    {
        const std::vector<gp_Pnt2d> points = Positions();
        // Stops here on different sizes, as the loop indexes both vectors.
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].X(), expected[i].X(), 1e-9) << i;
            EXPECT_NEAR(points[i].Y(), expected[i].Y(), 1e-9) << i;
        }
    }
    int AddMarker(const gp_Pnt2d& point)
    {
        PointMarker2dFeature marker;
        marker.SetPoint(point);
        marker.SetLayerID(layer);
        return doc.AddFeature(&marker, paper, 0);
    }
    // The circles have radius 1 and stand 3 apart from x = 0, so 40 of them end at x = 118 and a
    // column spacing of 200 keeps the copies clear of them.
    CDWordArray Circles(int count)
    {
        CDWordArray ids;
        for (int i = 0; i < count; ++i)
            ids.Add(static_cast<DWORD>(AddCircle(gp_Pnt2d(i * 3.0, 0), 1)));
        return ids;
    }
    // A grid run on the features: columns, rows and the spacings that the list asks for.
    void Grid(const CDWordArray& ids, const char* columns, const char* rows, const char* dx, const char* dy)
    {
        Start(kGridId);
        ASSERT_EQ(Choose(ids), 1);
        ASSERT_EQ(Type(kColumns, columns), 1);
        ASSERT_EQ(Type(kRows, rows), 1);
        if (dx != nullptr) {
            ASSERT_EQ(Type(kColumnSpacing, dx), 1);
        }
        if (dy != nullptr) {
            ASSERT_EQ(Type(kRowSpacing, dy), 1);
        }
    }

};

} // namespace

// --- Grid ----------------------------------------------------------------------------------

TEST_F(ArrangeCopyCommandTest, GridCopiesOneCircleToFiveCellsInOneStep)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 1);
    Start(kGridId);
    // The spacing rows are not offered until the counts are known.
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kColumns, kRows, kGridAngle}));
    ASSERT_EQ(Choose({circle}), 1);
    ASSERT_EQ(Type(kColumns, "3"), 1);
    ASSERT_EQ(Type(kRows, "2"), 1);
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kColumns, kRows, kGridAngle, kColumnSpacing, kRowSpacing}));
    ASSERT_EQ(Type(kColumnSpacing, "10"), 1);
    ASSERT_EQ(Type(kRowSpacing, "20"), 1);

    // The cells are filled row by row, starting from the source.
    ExpectPositions({{0, 0}, {10, 0}, {20, 0}, {0, 20}, {10, 20}, {20, 20}});
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(FeatureIds(), std::vector<int>{circle});
    // Everything but the angle is asked again.
    ASSERT_NE(Top(), nullptr);
    for (int i = 0; i < Top()->GetParameterCount(); ++i)
        EXPECT_EQ(IsParameterEmpty(i), ItemId(i) == kGridAngle ? 0 : 1) << ItemId(i);
    EXPECT_EQ(dialogs.progress.opened, 0);
}

// At 90 degrees the column spacing (10, 0) turns to (0, 10) and the row spacing (0, 20) to (-20,
// 0), so the second row lies to the left of the first.
TEST_F(ArrangeCopyCommandTest, GridSpacingsTurnWithTheAngle)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 1);
    Start(kGridId);
    ASSERT_EQ(Choose({circle}), 1);
    ASSERT_EQ(Type(kGridAngle, "90"), 1);
    ASSERT_EQ(Type(kColumns, "2"), 1);
    ASSERT_EQ(Type(kRows, "2"), 1);
    ASSERT_EQ(Type(kColumnSpacing, "10"), 1);
    ASSERT_EQ(Type(kRowSpacing, "20"), 1);
    ExpectPositions({{0, 0}, {0, 10}, {-20, 0}, {-20, 10}});
}

TEST_F(ArrangeCopyCommandTest, OneColumnDropsItsSpacingUntilTheStepIsDone)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 1);
    Start(kGridId);
    ASSERT_EQ(Choose({circle}), 1);
    ASSERT_EQ(Type(kColumns, "1"), 1);
    ASSERT_EQ(Type(kRows, "4"), 1);
    // One column has no neighbour to keep a distance from, so its spacing is not asked and the
    // input moves on to the row spacing.
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kColumns, kRows, kGridAngle, kRowSpacing}));
    EXPECT_EQ(Top()->GetCurrentParameter(), Top()->FindParameterIndex(kRowSpacing));
    ASSERT_EQ(Type(kRowSpacing, "10"), 1);

    ExpectPositions({{0, 0}, {0, 10}, {0, 20}, {0, 30}});
    // Once the step is done the counts are open again, and both spacing rows are back in the list.
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kColumns, kRows, kGridAngle, kColumnSpacing, kRowSpacing}));
}

TEST_F(ArrangeCopyCommandTest, GridCountsOutsideTheLimitsOrASmallSpacingChangeNothing)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 1);
    const struct {
        const char* what;
        int id;
        const char* text;
    } cases[] = {
        {"no columns", kColumns, "0"},
        {"too many rows", kRows, "32768"},
        {"a spacing below 1e-7", kColumnSpacing, "0.00000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(kGridId);
        ASSERT_EQ(Choose({circle}), 1);
        // The spacing row is not in the list before both counts are given, and Type would answer 0
        // for that reason alone.
        if (c.id == kColumnSpacing) {
            // The counts come first.
            ASSERT_EQ(Type(kColumns, "3"), 1);
            ASSERT_EQ(Type(kRows, "2"), 1);
        }
        EXPECT_EQ(Type(c.id, c.text), 0) << "refused";
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(IsParameterEmpty(Top()->FindParameterIndex(c.id)), 1);
        // Ends the command, so the next case starts without the values typed here.
        manager->CancelAllCommands();
    }
    // One cell is no arrangement.
    Start(kGridId);
    ASSERT_EQ(Choose({circle}), 1);
    ASSERT_EQ(Type(kColumns, "1"), 1);
    // The refusal comes with the second count, when the product of 1 is known.
    EXPECT_EQ(Type(kRows, "1"), 0);
    EXPECT_EQ(FeatureIds(), std::vector<int>{circle});
    EXPECT_EQ(UndoSteps(), 0);
}

// --- Progress ------------------------------------------------------------------------------

TEST_F(ArrangeCopyCommandTest, BigGridsShowTheProgressDialogSmallOnesDoNot)
{
    Grid(Circles(40), "3", "1", "200", nullptr);
    EXPECT_EQ(dialogs.progress.opened, 1) << "40 x 3 = 120";
    EXPECT_EQ(dialogs.progress.text, CStringFromUtf8("コマンドを実行中"));
    EXPECT_EQ(dialogs.progress.low, 0);
    // The range counts the three cells of the grid, not the 120 features.
    EXPECT_EQ(dialogs.progress.high, 3);
    EXPECT_EQ(dialogs.progress.step, 1);
    EXPECT_EQ(dialogs.progress.steps, 2) << "the source cell takes no step";
    EXPECT_EQ(dialogs.progress.open, 0);
    EXPECT_EQ(FeatureIds().size(), 120u);
    manager->CancelAllCommands();

    // The dialog counter runs on from the first grid, so a value still at 1 means this one, with
    // 25 x 4 = 100 features, opened none.
    Grid(Circles(25), "2", "2", "200", "200");
    EXPECT_EQ(dialogs.progress.opened, 1) << "50, 50 and 4";
    EXPECT_EQ(FeatureIds().size(), 120u + 100u);
}

TEST_F(ArrangeCopyCommandTest, CancelLeavesNoCopyAndRedoBringsBackThoseMadeBefore)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 1);
    // Set before the run, because the copying goes through within the Choose call that completes
    // the input.
    dialogs.progress.cancelAtStep = 500;
    Grid(CDWordArray(), "40", "25", "3", "3");
    ASSERT_EQ(Choose({circle}), 1);

    EXPECT_EQ(dialogs.progress.opened, 1);
    EXPECT_EQ(dialogs.progress.high, 1000);
    EXPECT_EQ(dialogs.progress.steps, 500);
    // The 500 copies made before the cancel are taken back as a step that can be redone. Redo
    // therefore brings the drawing to 500 copies and the source, 501 features.
    EXPECT_EQ(FeatureIds(), std::vector<int>{circle});
    EXPECT_EQ(UndoSteps(), 0);
    ASSERT_NE(Top(), nullptr) << "a cancelled step counts as done";
    ASSERT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(FeatureIds().size(), 501u);
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// A cancel before any copy was stored leaves no step; the user's previous step stays.
TEST_F(ArrangeCopyCommandTest, CancelBeforeAnyCopyKeepsThePreviousStep)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 1);
    // Adds the line inside an undo operation so that it counts as a step of the user. A cancel
    // that undid the latest step without checking for copies would remove this line.
    doc.BeginUndoOperation(nullptr);
    const int previous = AddLine(gp_Pnt2d(0, 50), gp_Pnt2d(10, 50));
    doc.EndUndoOperation();
    ASSERT_EQ(UndoSteps(), 1);
    dialogs.progress.cancelAtOnce = 1;
    // 110 cells are enough for the progress dialog to open, which the cancel needs.
    Grid(CDWordArray(), "11", "10", "3", "3");
    ASSERT_EQ(Choose({circle}), 1);

    EXPECT_EQ(dialogs.progress.opened, 1);
    EXPECT_EQ(FeatureIds(), (std::vector<int>{circle, previous}));
    EXPECT_EQ(UndoSteps(), 1);
}

// --- Rotating ------------------------------------------------------------------------------

namespace {

// The point at this radius and angle, counter-clockwise from the x axis about the origin.
gp_Pnt2d Polar(double radius, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return gp_Pnt2d(radius * std::cos(a), radius * std::sin(a));
}

} // namespace

// Method 0 takes a total and a count, method 1 a step and a count, method 2 a total and a step. A
// full turn by 4 is divided by 4, since a copy at 360 would fall on the source, but 90 by 4 is
// divided by 3 to reach both ends. For 100 by 30 the last copy stands at 90. Four at a step of 100
// are refused although the third copy would stand at 300.
TEST_F(ArrangeCopyCommandTest, RotatingCopiesAPointByEachMethod)
{
    const struct {
        const char* what;
        int method;
        const char* total;
        const char* step;
        const char* count;
        std::vector<double> angles; // of the copies; empty: the step resets
    } cases[] = {
        {"full turn, 4", 0, "360", nullptr, "4", {90, 180, 270}},
        {"90, 4", 0, "90", nullptr, "4", {30, 60, 90}},
        {"100 by 30", 2, "100", "30", nullptr, {30, 60, 90}},
        {"full turn by 90", 2, "360", "90", nullptr, {90, 180, 270}},
        {"-90 by -45", 2, "-90", "-45", nullptr, {-45, -90}},
        {"step 100, 4", 1, nullptr, "100", "4", {}},
        {"step 90, 4", 1, nullptr, "90", "4", {90, 180, 270}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int marker = AddMarker(gp_Pnt2d(10, 0));
        // Taken afresh for each case, because the runs before it leave their own steps in the
        // history.
        const int steps = UndoSteps();
        Start(kRotateId);
        ASSERT_EQ(Choose({marker}), 1);
        ASSERT_EQ(Point(Top()->FindParameterIndex(kCentre), 0, 0), 1);
        ASSERT_EQ(Pick(kMethod, c.method), 1);
        if (c.total != nullptr) {
            ASSERT_EQ(Type(kTotal, c.total), 1);
        }
        if (c.step != nullptr && c.count != nullptr) {
            ASSERT_EQ(Type(kStep, c.step), 1);
        }
        // The value typed last starts the run, so its answer tells whether the arrangement was
        // accepted. That is the count where the case has one, and the step otherwise.
        const char* last = c.count != nullptr ? c.count : c.step;
        const int lastId = c.count != nullptr ? kCount : kStep;
        EXPECT_EQ(Type(lastId, last), c.angles.empty() ? 0 : 1);

        std::vector<gp_Pnt2d> expected = {{10, 0}};
        for (double angle : c.angles)
            expected.push_back(Polar(10, angle));
        ExpectPositions(expected);
        EXPECT_EQ(UndoSteps(), c.angles.empty() ? steps : steps + 1);
        if (c.angles.empty()) {
            ASSERT_NE(Top(), nullptr);
            EXPECT_EQ(IsParameterEmpty(0), 1) << "reset";
        }
        manager->CancelAllCommands();
        // Empties the drawing, so that the positions of the next case start with its own marker.
        for (int id : FeatureIds())
            doc.DeleteFeature(id, 0);
    }
}

// The base point (10, 0) travels around the centre to (0, 10), (-10, 0) and (0, -10), and the line
// goes along without turning. A copy that turned would run from (0, 9) to (0, 11) at the first
// stop instead of staying horizontal.
TEST_F(ArrangeCopyCommandTest, CopiesKeepTheirOrientationAroundABasePoint)
{
    const int line = AddLine(gp_Pnt2d(9, 0), gp_Pnt2d(11, 0));
    Start(kRotateId);
    ASSERT_EQ(Choose({line}), 1);
    ASSERT_EQ(Point(Top()->FindParameterIndex(kCentre), 0, 0), 1);
    // This choice brings the base row into the list, so it has to precede the base point.
    ASSERT_EQ(Pick(kTurn, 1), 1);
    ASSERT_EQ(Point(Top()->FindParameterIndex(kBase), 10, 0), 1);
    ASSERT_EQ(Type(kTotal, "360"), 1);
    ASSERT_EQ(Type(kCount, "4"), 1);

    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 4u);
    ExpectLine(doc.GetFeature(ids[1]), gp_Pnt2d(-1, 10), gp_Pnt2d(1, 10));
    ExpectLine(doc.GetFeature(ids[2]), gp_Pnt2d(-11, 0), gp_Pnt2d(-9, 0));
    ExpectLine(doc.GetFeature(ids[3]), gp_Pnt2d(-1, -10), gp_Pnt2d(1, -10));
    EXPECT_EQ(UndoSteps(), 1);
}

// The method swaps the total, step and count rows, and the turn choice adds or drops the base row.
// The last part shows that both choices outlive the command that made them.
TEST_F(ArrangeCopyCommandTest, TheChoicesReshapeTheListAndSurviveTheNextRun)
{
    Start(kRotateId);
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kCentre, kTurn, kMethod, kTotal, kCount}));
    // Typed here to show that a value survives a change of method as long as its row stays in the
    // list.
    ASSERT_EQ(Type(kCount, "6"), 1);
    ASSERT_EQ(Pick(kMethod, 1), 1);
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kCentre, kTurn, kMethod, kStep, kCount}));
    EXPECT_EQ(IsParameterEmpty(Top()->FindParameterIndex(kCount)), 0) << "the count stays";
    ASSERT_EQ(Pick(kMethod, 2), 1);
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kCentre, kTurn, kMethod, kTotal, kStep}));
    ASSERT_EQ(Pick(kMethod, 0), 1);
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kCentre, kTurn, kMethod, kTotal, kCount}));
    ASSERT_EQ(Pick(kTurn, 1), 1);
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kCentre, kTurn, kBase, kMethod, kTotal, kCount}));
    ASSERT_EQ(Pick(kTurn, 0), 1);
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kCentre, kTurn, kMethod, kTotal, kCount}));

    ASSERT_EQ(Pick(kTurn, 1), 1);
    ASSERT_EQ(Pick(kMethod, 2), 1);
    manager->CancelAllCommands();
    Start(kRotateId);
    EXPECT_EQ(Selection(kTurn), 1);
    EXPECT_EQ(Selection(kMethod), 2);
    EXPECT_EQ(ItemIds(), (std::vector<int>{0, kCentre, kTurn, kBase, kMethod, kTotal, kStep}));
}

// A value that is out of range by itself, or against the total already given, is refused and the
// other inputs stay. This differs from an arrangement that does not fit the full turn, which
// resets the step.
TEST_F(ArrangeCopyCommandTest, RotatingInputsThatAllowNothingAnswerThree)
{
    const int marker = AddMarker(gp_Pnt2d(10, 0));
    const struct {
        const char* what;
        int method;
        int id;
        const char* text;
    } cases[] = {
        {"count below 2", 0, kCount, "1"},
        {"total above 360", 0, kTotal, "361"},
        {"no total", 0, kTotal, "0"},
        {"step above 360", 1, kStep, "400"},
        {"step of opposite sign", 2, kStep, "-30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(kRotateId);
        ASSERT_EQ(Choose({marker}), 1);
        ASSERT_EQ(Point(Top()->FindParameterIndex(kCentre), 0, 0), 1);
        ASSERT_EQ(Pick(kMethod, c.method), 1);
        // The inputs before the refused one, which are checked first.
        if (c.method == 2) {
            // The step of -30 is refused because it runs against this positive total; -90 by -45
            // is accepted in the test of the methods.
            ASSERT_EQ(Type(kTotal, "90"), 1);
        } else if (c.id != kCount) {
            ASSERT_EQ(Type(kCount, "4"), 1);
        }
        EXPECT_EQ(Type(c.id, c.text), 0);
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(IsParameterEmpty(0), 0) << "the inputs stay";
        manager->CancelAllCommands();
    }
    EXPECT_EQ(FeatureIds(), std::vector<int>{marker});
    EXPECT_EQ(UndoSteps(), 0);
}

// Checks the calculation on its own, without a command running. The positions include the source,
// so 100 by 30 gives 3 copies and 4 positions. At 360 by 120 the last position would meet the
// source, which leaves 3. Inputs that a method does not use are 0 in the table.
TEST(RotateArrangeCopyArrange, PositionsOfTheThreeMethods)
{
    const struct {
        int method, count;
        double total, step;
        bool ok;
        double angle;
        std::int64_t positions;
    } cases[] = {
        {0, 4, 360, 0, true, 90, 4},
        {0, 4, -360, 0, true, -90, 4},
        {0, 3, 90, 0, true, 45, 3},
        {0, 1, 90, 0, false, 0, 0},
        {1, 4, 0, 90, true, 90, 4},
        {1, 4, 0, 100, false, 0, 0},
        {2, 0, 100, 30, true, 30, 4},
        {2, 0, 360, 90, true, 90, 4},
        {2, 0, 360, 120, true, 120, 3},
        {2, 0, 30, 100, false, 0, 0},
        {2, 0, 0.3, 0.1, true, 0.1, 4}, // 0.3 / 0.1 truncates to 2 in doubles
    };
    for (const auto& c : cases) {
        // Names the case by its inputs, as the table has no labels.
        SCOPED_TRACE(testing::Message() << c.method << " " << c.count << " " << c.total << " " << c.step);
        double angle = 0;
        std::int64_t positions = 0;
        ASSERT_EQ(RotateArrangeCopy2dCommand::Arrange(c.method, c.count, c.total, c.step, angle, positions), c.ok);
        // For a refused arrangement the two outputs are not looked at.
        if (!c.ok)
            continue;
        EXPECT_NEAR(angle, c.angle, 1e-12);
        EXPECT_EQ(positions, c.positions);
    }
}
