// The parallel line command: carriers, ends, the rows that follow the base, the preview and the
// start on a picked feature.
#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "CommandContextMenus.h"
#include "DoubleParameterItem.h"
#include "FeatureParameterItem.h"
#include "Polyline2dFeature.h"
#include "SelectionManager.h"
#include "Text2dFeature.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <optional>

using namespace drawcommandtest;

namespace {

// Opens the command through ExecuteCommand and is also the data of its menu action. The kind below
// is a different number: CanExecuteWithSelection takes it and the bar records it as "show 18", so
// the two cannot be swapped.
constexpr UINT kParallelId = 33416;
constexpr int kParallelKind = 18;

// Fixture for the parallel command. Its short helpers pass the manager's answer through unchanged,
// 1 for a value taken and 0 for one refused. Row indexes count the rows shown at that moment: with
// a spacing they are base, spacing, direction, start and end (0 to 4), with a pass point the
// direction is gone and start and end become 2 and 3.
class ParallelLineTest : public DrawCommandTest {
protected:
    int AddText(const gp_Pnt2d& at)
    {
        // A local that ends with the call, so tests go on with the returned id only.
        Text2dFeature text;
        text.SetText("T");
        text.SetPoint(at);
        text.SetLayerID(layer);
        return doc.AddFeature(&text, doc.GetActiveDrawingFeature(), 0);
    }
    void Select(int id, FeatureSelectShapeMode mode, const gp_Pnt2d& at)
    {
        // One point is handed over whatever the mode, even for a rectangle. Calling this twice
        // without UnselectAll in between is how the menu test gets its two groups.
        TColgp_SequenceOfPnt2d points;
        points.Append(at);
        doc.GetSelectionManager()->SelectFeature(id, mode, points, 0, 0);
    }
    // The point is where the feature was picked, not only a formality: on a polyline it decides
    // which segment is the base.
    int Feature(int index, int id, double x, double y) { return manager->SetFeatureParameter(index, id, gp_Pnt2d(x, y)); }
    int Length(int index, double value) { return manager->SetLengthParameter(index, value); }
    int Angle(int index, double value) { return manager->SetAngleParameter(index, value); }
    // The names of a row's alternatives, "|" between them.
    std::string Row(int index) const
    {
        const CommandParameter* parameter = Top()->GetParameter(index);
        std::string names;
        // The separator goes before every name but the first. A name's position in the result is
        // the index SelectParameterItem expects, so in "終点|長さ|図形" the length is 1 and the feature
        // 2.
        for (int i = 0; i < parameter->GetItemCount(); ++i)
            names += (i ? "|" : "") + std::string(CStringToUtf8(parameter->GetItem(i)->GetName()));
        return names;
    }
    static void ExpectArc(const Feature2dBase* feature, double radius, double start, double end)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(feature, nullptr);
        // Checked before the cast below, which does no check of its own.
        ASSERT_EQ(feature->GetFeatureType(), FeatureTypeArc);
        const auto* arc = static_cast<const Arc2dFeature*>(feature);
        // The centre is fixed at the origin, so only bases centred there can use this helper.
        EXPECT_NEAR(arc->GetCenterPoint().Distance(gp_Pnt2d(0, 0)), 0, 1e-9);
        EXPECT_NEAR(arc->GetRadius(), radius, 1e-9);
        EXPECT_NEAR(arc->GetStartAngle(), start, 1e-9);
        EXPECT_NEAR(arc->GetEndAngle(), end, 1e-9);
        // With the direction fixed, the order of the angles carries meaning: 0 to 90 is a quarter,
        // 90 to 0 the other three quarters.
        EXPECT_EQ(arc->GetDirection(), ArcDirectionCounterClockwise);
    }
};

// --- Straight bases ------------------------------------------------------------------------

struct StraightCase {
    // Becomes the last part of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    double spacing;
    // Only the side of the base it lies on counts: (3, 2) puts the carrier above a base on the x
    // axis, (3, -2) below it.
    gp_Pnt2d direction;
    // Need not lie on the carrier; its foot there is the start. With the carrier at y = 5, (2, 9)
    // becomes (2, 5).
    gp_Pnt2d start;
    std::optional<gp_Pnt2d> endPoint; // else the length
    // Measured along the carrier from the start's foot and read only when there is no end point.
    // It has to be positive to be accepted.
    double length;
    // Both ends of the expected line; empty means the last value must be refused and nothing
    // built.
    std::optional<std::pair<gp_Pnt2d, gp_Pnt2d>> result;
};

class ParallelStraightTest : public ParallelLineTest, public ::testing::WithParamInterface<StraightCase> { };

// Fills all five rows in order and checks what the last one triggers. In the first case spacing 5
// and direction (3, 2) give the carrier y = 5, on which start (2, 9) and end (8, -1) drop to (2,
// 5) and (8, 5).
TEST_P(ParallelStraightTest, AlongTheBaseLine)
{
    const StraightCase& c = GetParam();
    const int base = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    // Five rows because the spacing is the alternative in force when the command opens; the pass
    // point would leave four.
    ASSERT_EQ(Top()->GetParameterCount(), 5);
    ASSERT_EQ(Feature(0, base, 5, 0), 1);
    ASSERT_EQ(Length(1, c.spacing), 1);
    ASSERT_EQ(Point(2, c.direction.X(), c.direction.Y()), 1);
    ASSERT_EQ(Point(3, c.start.X(), c.start.Y()), 1);
    // Taking the last value also builds the line, with no separate confirmation, so this answer
    // tells whether the command ran.
    int accepted = 0;
    if (c.endPoint) {
        accepted = Point(4, c.endPoint->X(), c.endPoint->Y());
    } else {
        // The end row opens on its point alternative, so the length has to be chosen before a
        // length can be given.
        ASSERT_EQ(manager->SelectParameterItem(4, 1), 1);
        accepted = Length(4, c.length);
    }
    if (!c.result) {
        EXPECT_EQ(accepted, 0);
        // Only the base is there. Adding it left no undo step, so a count of 0 shows that the
        // refused run recorded nothing.
        EXPECT_EQ(FeatureIds().size(), 1u);
        EXPECT_EQ(UndoSteps(), 0);
        return;
    }
    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    // The base was added first and has index 0, so the new line is at index 1.
    ExpectLine(doc.GetFeature(FeatureIds()[1]), c.result->first, c.result->second);
    EXPECT_EQ(UndoSteps(), 1);
    // The spacing stays, the base and the points go, and the base is asked for again.
    double spacing = 0;
    EXPECT_EQ(IsParameterEmpty(1), 0);
    EXPECT_EQ(static_cast<const LengthParameterItem*>(Top()->GetParameterItem(1))->GetValue(spacing), 1);
    // For the case with spacing 0 this comparison would also pass on the untouched variable; there
    // the two checks before it show that a value is held.
    EXPECT_EQ(spacing, c.spacing);
    for (int i : {0, 2, 3, 4})
        EXPECT_EQ(IsParameterEmpty(i), 1) << i;
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

// The last two cases differ from OfALength only in the length, so their refusal can come from
// nothing else. In OfALength the start (3, 7) drops to (3, 5), and 4 further along the base
// direction is (7, 5).
INSTANTIATE_TEST_SUITE_P(Cases, ParallelStraightTest,
    ::testing::Values(
        StraightCase{"AboveTheBase", 5, {3, 2}, {2, 9}, gp_Pnt2d(8, -1), 0, std::pair{gp_Pnt2d(2, 5), gp_Pnt2d(8, 5)}},
        StraightCase{"BelowTheBase", 5, {3, -2}, {2, 9}, gp_Pnt2d(8, -1), 0, std::pair{gp_Pnt2d(2, -5), gp_Pnt2d(8, -5)}},
        StraightCase{"OnTheBase", 0, {3, 2}, {2, 9}, gp_Pnt2d(8, -1), 0, std::pair{gp_Pnt2d(2, 0), gp_Pnt2d(8, 0)}},
        StraightCase{"OfALength", 5, {3, 2}, {3, 7}, {}, 4, std::pair{gp_Pnt2d(3, 5), gp_Pnt2d(7, 5)}},
        StraightCase{"OfNoLength", 5, {3, 2}, {3, 7}, {}, 0, {}},
        StraightCase{"OfANegativeLength", 5, {3, 2}, {3, 7}, {}, -4, {}}),
    [](const ::testing::TestParamInfo<StraightCase>& info) { return std::string(info.param.name); });

TEST_F(ParallelLineTest, ThroughAPassPointUpToAPickedLine)
{
    const int base = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    // Ends at y = -5, short of the carrier at y = 3, so a meeting point exists only on the wall's
    // extension.
    const int wall = AddLine(gp_Pnt2d(20, -10), gp_Pnt2d(20, -5));
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    // Done before any other row is filled, since it removes the direction row: from here on 2 is
    // the start and 3 the end.
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Feature(0, base, 5, 0), 1);
    // Lies far beyond the base, which ends at x = 10. The base counts as an unbounded line, and
    // only the point's distance of 3 from it matters.
    ASSERT_EQ(Point(1, 50, 3), 1);
    ASSERT_EQ(Point(2, 4, 100), 1);
    ASSERT_EQ(manager->SelectParameterItem(3, 2), 1);
    EXPECT_EQ(Feature(3, wall, 20, -7), 1);
    ASSERT_EQ(FeatureIds().size(), 3u);
    // The wall is met where its own line crosses the carrier.
    ExpectLine(doc.GetFeature(FeatureIds()[2]), gp_Pnt2d(4, 3), gp_Pnt2d(20, 3));
}

// The pick (10, 6) is on the second segment, x = 10. Spacing 2 towards (20, 5) gives the carrier x
// = 12, where (0, 1) and (0, 4) have their feet at (12, 1) and (12, 4). Had the first segment been
// taken, the result would be horizontal.
TEST_F(ParallelLineTest, APolylineTakesPartThroughTheSegmentNearestThePick)
{
    Polyline2dFeature polyline;
    TColgp_SequenceOfPnt2d points;
    for (const gp_Pnt2d& p : {gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)})
        points.Append(p);
    ASSERT_EQ(polyline.SetPointArray(points), 1);
    polyline.SetLayerID(layer);
    const int id = doc.AddFeature(&polyline, doc.GetActiveDrawingFeature(), 0);
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    ASSERT_EQ(Feature(0, id, 10, 6), 1);
    ASSERT_EQ(Length(1, 2), 1);
    ASSERT_EQ(Point(2, 20, 5), 1);
    ASSERT_EQ(Point(3, 0, 1), 1);
    EXPECT_EQ(Point(4, 0, 4), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectLine(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(12, 1), gp_Pnt2d(12, 4));
}

// --- Circular bases ------------------------------------------------------------------------

TEST_F(ParallelLineTest, ConcentricArcsBetweenTwoAngles)
{
    // The direction point (20, 0) used below lies outside this circle, so spacing 2 adds to the
    // radius: 10 + 2 = 12.
    const int circle = AddCircle(gp_Pnt2d(0, 0), 10);
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    const struct {
        // Degrees, in the order they are given. The second pair must not be sorted to 0 and 90: it
        // stands for the arc running counterclockwise from 90 through 180 and 270 to 0.
        double start, end;
    } cases[] = {{0, 90}, {90, 0}};
    // The command is opened once for both arcs. After the first one it asks for a base again, so
    // the second round fills the rows anew without another ExecuteCommand.
    for (const auto& c : cases) {
        const size_t before = FeatureIds().size();
        ASSERT_EQ(Feature(0, circle, 10, 0), 1);
        ASSERT_EQ(Length(1, 2), 1);
        ASSERT_EQ(Point(2, 20, 0), 1);
        // Has to follow the base: alternative 1 is an angle only once a circle is given. With a
        // line it would be the feature in this row and the length in the next.
        ASSERT_EQ(manager->SelectParameterItem(3, 1), 1);
        ASSERT_EQ(Angle(3, c.start), 1);
        ASSERT_EQ(manager->SelectParameterItem(4, 1), 1);
        EXPECT_EQ(Angle(4, c.end), 1);
        ASSERT_EQ(FeatureIds().size(), before + 1);
        ExpectArc(doc.GetFeature(FeatureIds().back()), 12, c.start, c.end);
    }
    // Index 1 is the first arc, 0 to 90. Its end at (0, 12) confirms that the angles are degrees
    // counted from the x axis.
    const auto* quarter = static_cast<const Arc2dFeature*>(doc.GetFeature(FeatureIds()[1]));
    EXPECT_TRUE(quarter->GetStartPoint().IsEqual(gp_Pnt2d(12, 0), 1e-9));
    EXPECT_TRUE(quarter->GetEndPoint().IsEqual(gp_Pnt2d(0, 12), 1e-9));
}

TEST_F(ParallelLineTest, AnArcBaseGivesAnArcOfItsWholeCircleFromPointToPoint)
{
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(0, 0));
    ASSERT_EQ(arc.SetRadius(10), 1);
    // The base covers 0 to 45 degrees only, while the expected result runs from 180 to 270, so the
    // base's own span must not limit the new arc.
    ASSERT_EQ(arc.SetAngle(0, 45), 1);
    arc.SetLayerID(layer);
    const int id = doc.AddFeature(&arc, doc.GetActiveDrawingFeature(), 0);
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Feature(0, id, 7, 7), 1);
    // At distance 5 from the centre, so the carrier has radius 5, inside the base. No direction
    // row exists here, since the point already settles the side.
    ASSERT_EQ(Point(1, 0, -5), 1);
    // This and the next point lie at radius 1 and are carried outwards to the carrier, giving 180
    // and 270 degrees.
    ASSERT_EQ(Point(2, -1, 0), 1);
    EXPECT_EQ(Point(3, 0, -1), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectArc(doc.GetFeature(FeatureIds()[1]), 5, 180, 270);
}

// --- Rows ----------------------------------------------------------------------------------

TEST_F(ParallelLineTest, RowsInOrder)
{
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 5);
    // The names are compared in order, since the other tests choose alternatives by these
    // positions.
    EXPECT_EQ(Row(0), "図形");
    EXPECT_EQ(Row(1), "間隔|通過点");
    EXPECT_EQ(Row(2), "方向点");
    EXPECT_EQ(Row(3), "始点|図形");
    EXPECT_EQ(Row(4), "終点|長さ|図形");
    const auto* base = static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(0));
    EXPECT_EQ(base->GetFeatureFilter(), 0xC1Eu);
    EXPECT_EQ(base->TakesSelection(), 1);
    EXPECT_EQ(Top()->GetParameterItem(1)->GetRetention(), 1);
    // The feature is not the alternative in force in the end rows, so it is reached through the
    // row and its index instead of GetParameterItem.
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameter(3)->GetItem(1))->GetFeatureFilter(), 0xDFEu);
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameter(4)->GetItem(2))->GetFeatureFilter(), 0xDFEu);
}

TEST_F(ParallelLineTest, ACircleAfterALineRebuildsTheEndRowsAndAnotherLineKeepsThem)
{
    const int line1 = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    const int line2 = AddLine(gp_Pnt2d(0, 20), gp_Pnt2d(10, 20));
    const int circle = AddCircle(gp_Pnt2d(50, 50), 10);
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    ASSERT_EQ(Feature(0, line1, 5, 0), 1);
    // Rows can be filled out of order. The spacing stays empty throughout this test, so giving
    // both ends builds nothing and their values can be watched.
    ASSERT_EQ(Point(3, 2, 9), 1);
    ASSERT_EQ(Point(4, 8, 1), 1);

    // Forgets what the bar recorded so far, so the check for "remove 3" speaks only of the change
    // to the second line.
    bar.calls.clear();
    ASSERT_EQ(Feature(0, line2, 5, 20), 1);
    // Both bases are lines and offer the same alternatives, so the rows are left in place with
    // their values.
    EXPECT_EQ(IsParameterEmpty(3), 0);
    EXPECT_EQ(IsParameterEmpty(4), 0);
    EXPECT_FALSE(bar.Has("remove 3"));

    ASSERT_EQ(Feature(0, circle, 60, 50), 1);
    EXPECT_EQ(Row(3), "始点|開始角|図形");
    EXPECT_EQ(Row(4), "終点|終了角|図形");
    // The replaced rows start empty: points given for a line are not carried over to a circle.
    EXPECT_EQ(IsParameterEmpty(3), 1);
    EXPECT_EQ(IsParameterEmpty(4), 1);
    // Each row is taken out and put back at its own index, so the numbering of the rows does not
    // change.
    EXPECT_TRUE(bar.Has("remove 3") && bar.Has("insert 3") && bar.Has("remove 4") && bar.Has("insert 4"));

    ASSERT_EQ(Feature(0, line1, 5, 0), 1);
    EXPECT_EQ(Row(3), "始点|図形");
    EXPECT_EQ(Row(4), "終点|長さ|図形");
}

TEST_F(ParallelLineTest, TheDirectionPointComesAndGoesWithTheSpacing)
{
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    // Choosing the alternative already in force answers 0 and must leave the rows alone.
    EXPECT_EQ(manager->SelectParameterItem(1, 0), 0);
    ASSERT_EQ(Point(2, 3, 3), 1);

    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 4);
    // The start row has moved up from 3 to 2. Code that keeps row indexes across this switch would
    // address the wrong row.
    EXPECT_EQ(Row(2), "始点|図形");
    EXPECT_TRUE(bar.Has("remove 2"));
    EXPECT_EQ(manager->SelectParameterItem(1, 1), 0);

    ASSERT_EQ(manager->SelectParameterItem(1, 0), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 5);
    EXPECT_EQ(Row(2), "方向点");
    // The point (3, 3) given before the switch is gone; the row that returns is a new, empty one.
    EXPECT_EQ(IsParameterEmpty(2), 1);
    EXPECT_TRUE(bar.Has("insert 2"));
    // Other rows switch freely.
    EXPECT_EQ(manager->SelectParameterItem(4, 2), 1);
    EXPECT_EQ(Top()->GetParameterCount(), 5);
}

// --- Preview -------------------------------------------------------------------------------

class ParallelPreviewTest : public ParallelLineTest {
protected:
    // Every drawn pixel lies on the client row of y, and the drawing reaches both view edges.
    void ExpectWholeRow(const std::vector<QPoint>& drawn, double y) const
    {
        // Comes first because an empty drawing would skip the loop and say nothing about the row.
        ASSERT_FALSE(drawn.empty());
        const int row = Client(gp_Pnt2d(0, y)).y();
        // Both begin beyond any real pixel, so the first one drawn replaces them.
        int left = 1000, right = -1;
        for (const QPoint& pixel : drawn) {
            // One pixel of tolerance for the rounding of the line and of the client position.
            EXPECT_LE(std::abs(pixel.y() - row), 1) << pixel.x() << ", " << pixel.y();
            left = std::min(left, pixel.x());
            right = std::max(right, pixel.x());
        }
        // This limit and the next leave a few pixels at either edge. They depend on the width of
        // the test view and must move with it.
        EXPECT_LE(left, 2);
        EXPECT_GE(right, 397);
    }
};

TEST_F(ParallelPreviewTest, TheWholeCarrierWhileNoEndIsGiven)
{
    // Only 10 units long, so a drawing that reaches both edges cannot be the base itself or a line
    // of its length.
    const int base = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(110, 100));
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    ASSERT_EQ(Feature(0, base, 105, 100), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(150, 200)).empty()); // no spacing yet
    // With the spacing known, the cursor at (150, 20) stands in for the direction point. It is
    // below the base, so the carrier is drawn at 100 - 5 = 95.
    ASSERT_EQ(Length(1, 5), 1);
    // The direction point follows the cursor until it is given.
    ExpectWholeRow(Preview(gp_Pnt2d(150, 20)), 95);
    // Above the base, so the carrier moves to 105 and stays there although the cursor is still
    // below.
    ASSERT_EQ(Point(2, 103, 102), 1);
    ExpectWholeRow(Preview(gp_Pnt2d(150, 20)), 105);
    // Once an end is there, the line Execute would build, to the cursor's foot.
    ASSERT_EQ(Point(3, 102, 109), 1);
    ExpectSegment(Preview(gp_Pnt2d(180, 20)), gp_Pnt2d(102, 105), gp_Pnt2d(180, 105));
    // Previewing adds nothing to the document; the base is still the only feature.
    EXPECT_EQ(FeatureIds().size(), 1u);
}

TEST_F(ParallelPreviewTest, TheWholeOffsetCircle)
{
    const int circle = AddCircle(gp_Pnt2d(200, 150), 10);
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    ASSERT_EQ(Feature(0, circle, 210, 150), 1);
    ASSERT_EQ(Length(1, 2), 1);
    ASSERT_EQ(Point(2, 220, 150), 1);
    // The cursor is far from the circle, and the whole circle is expected all the same, as the
    // side is already given.
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(50, 50));
    ASSERT_FALSE(drawn.empty());
    const QPoint centre = Client(gp_Pnt2d(200, 150));
    // One flag for each quarter around the centre, so a partial arc at the right radius does not
    // pass.
    bool quadrants[4] = {};
    for (const QPoint& pixel : drawn) {
        const double dx = pixel.x() - centre.x(), dy = pixel.y() - centre.y();
        // Compares pixels with the radius 10 + 2 in drawing units, which works only while the view
        // shows one unit as one pixel.
        EXPECT_NEAR(std::hypot(dx, dy), 12, 2) << pixel.x() << ", " << pixel.y();
        // Left of the centre adds 1 and a smaller client y adds 2, so a pixel left of and above
        // the centre sets flag 3.
        quadrants[(dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2)] = true;
    }
    for (bool seen : quadrants)
        EXPECT_TRUE(seen);
}

TEST_F(ParallelPreviewTest, TheBaseUnderTheCursorBeforeOneIsPicked)
{
    const int base = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(110, 100));
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    ASSERT_EQ(Length(1, 5), 1);
    // Spacing and direction are given before the base, so the base is all the preview still lacks.
    ASSERT_EQ(Point(2, 103, 90), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(105, 100)).empty());
    // The second argument names the feature under the cursor, which serves as the base for this
    // drawing only. The direction (103, 90) is below it, hence 95.
    ExpectWholeRow(Preview(gp_Pnt2d(105, 100), base), 95);
}

// --- Start on a picked feature -------------------------------------------------------------

TEST_F(ParallelLineTest, TheFeatureMenuOffersTheParallelForOnePickedBase)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    const int other = AddLine(gp_Pnt2d(0, 30), gp_Pnt2d(10, 30));
    const int text = AddText(gp_Pnt2d(50, 50));
    const auto offered = [this] {
        // Built anew on every call, because the selection differs each time and the predicate asks
        // the command about the current one.
        const std::unique_ptr<QMenu> menu = BuildFeatureContextMenu(
            [this](int kind) { return CommandBase::CanExecuteWithSelection(kind, &doc); }, 1, 0);
        for (const QAction* action : menu->actions())
            if (action->data().toUInt() == kParallelId)
                return true;
        return false;
    };
    SelectionManager* selection = doc.GetSelectionManager();
    Select(line, FeatureSelectShapePoint, gp_Pnt2d(5, 0));
    EXPECT_EQ(CommandBase::CanExecuteWithSelection(kParallelKind, &doc), 1);
    EXPECT_TRUE(offered());

    // Each selection breaks one condition for a start: the kind of feature, a single group, or a
    // pick by point.
    const struct {
        const char* name;
        std::function<void()> select;
    } refused[] = {
        {"text", [&] { Select(text, FeatureSelectShapePoint, gp_Pnt2d(50, 50)); }},
        {"two groups",
            [&] {
                Select(line, FeatureSelectShapePoint, gp_Pnt2d(5, 0));
                Select(other, FeatureSelectShapePoint, gp_Pnt2d(5, 30));
            }},
        {"rectangle", [&] { Select(line, FeatureSelectShapeRectangle, gp_Pnt2d(-1, -1)); }},
    };
    for (const auto& c : refused) {
        // Clears the previous round first, so that the command opens with nothing picked and the
        // selection made afterwards reaches it only through TakeSelection.
        selection->UnselectAll(0);
        ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
        c.select();
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(kParallelKind, &doc), 0) << c.name;
        EXPECT_FALSE(offered()) << c.name;
        EXPECT_EQ(Top()->TakeSelection(&doc), 0) << c.name;
        // A refusal leaves no trace: the base row is still empty and the command does not count as
        // started on a selection, which would make it end after one parallel.
        EXPECT_EQ(IsParameterEmpty(0), 1) << c.name;
        EXPECT_EQ(Top()->IsStartedWithSelection(), 0) << c.name;
        manager->EndCommand();
    }
}

TEST_F(ParallelLineTest, StartedOnAPickedLineItEndsAfterOneParallel)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    // The selection must exist before ExecuteCommand, which takes it over as the base.
    Select(line, FeatureSelectShapePoint, gp_Pnt2d(4, 0));
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    int id = -1;
    gp_Pnt2d pick;
    const auto* base = static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(0));
    ASSERT_EQ(base->GetFeatureID(id), 1);
    EXPECT_EQ(id, line);
    ASSERT_EQ(base->GetPickPoint(pick), 1);
    // The selection's point arrives as the pick point, just as if the base had been clicked there.
    EXPECT_TRUE(pick.IsEqual(gp_Pnt2d(4, 0), 1e-12));
    // The base is already filled, so the command asks for the spacing first.
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    ASSERT_EQ(Length(1, 5), 1);
    ASSERT_EQ(Point(2, 3, 2), 1);
    ASSERT_EQ(Point(3, 2, 9), 1);
    ASSERT_EQ(Point(4, 8, -1), 1);
    ExpectLine(doc.GetFeature(FeatureIds().back()), gp_Pnt2d(2, 5), gp_Pnt2d(8, 5));
    // The command has closed itself. Opened without a selection it would stay and ask for the next
    // base.
    EXPECT_EQ(Top(), nullptr);
}

TEST_F(ParallelLineTest, StartedOnAPickedCircleItOffersTheAngles)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 10);
    Select(circle, FeatureSelectShapePoint, gp_Pnt2d(10, 0));
    // Leaves only the calls made while the command starts, which the checks below look at.
    bar.calls.clear();
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    EXPECT_EQ(Row(3), "始点|開始角|図形");
    EXPECT_EQ(Row(4), "終点|終了角|図形");
    // The bar shows the command with its rebuilt rows, not the rebuilding.
    EXPECT_FALSE(bar.Has("remove 3"));
    // 18 is the command's kind, not its id.
    EXPECT_TRUE(bar.Has("show 18"));
    ASSERT_EQ(Length(1, 2), 1);
    ASSERT_EQ(Point(2, 20, 0), 1);
    ASSERT_EQ(manager->SelectParameterItem(3, 1), 1);
    ASSERT_EQ(Angle(3, 0), 1);
    ASSERT_EQ(manager->SelectParameterItem(4, 1), 1);
    ASSERT_EQ(Angle(4, 90), 1);
    ExpectArc(doc.GetFeature(FeatureIds().back()), 12, 0, 90);
    EXPECT_EQ(Top(), nullptr);
}

TEST_F(ParallelLineTest, ARestartAfterACircleOffersTheLengthForALine)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 10);
    const int line = AddLine(gp_Pnt2d(0, 30), gp_Pnt2d(10, 30));
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    ASSERT_EQ(Feature(0, circle, 10, 0), 1);
    // Ended with a circle as its base, so the rows last had the circle's alternatives.
    manager->EndCommand();

    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    // The end row still has the circle's alternatives before a base is given. The rows must
    // therefore be matched to the new base when it arrives, not assumed to be those of a line.
    EXPECT_EQ(Row(4), "終点|終了角|図形");
    ASSERT_EQ(Feature(0, line, 5, 30), 1);
    EXPECT_EQ(Row(3), "始点|図形");
    EXPECT_EQ(Row(4), "終点|長さ|図形");
    ASSERT_EQ(Length(1, 5), 1);
    // Above the line at y = 30, so spacing 5 gives y = 35. The start drops to (3, 35), and length
    // 4 ends at (7, 35).
    ASSERT_EQ(Point(2, 0, 40), 1);
    ASSERT_EQ(Point(3, 3, 7), 1);
    ASSERT_EQ(manager->SelectParameterItem(4, 1), 1);
    EXPECT_EQ(Length(4, 4), 1);
    ExpectLine(doc.GetFeature(FeatureIds().back()), gp_Pnt2d(3, 35), gp_Pnt2d(7, 35));

    // And the other way round: a restart after a line, then a circle.
    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kParallelId), 1);
    // The rows now come from a line, so this base has to switch them in the opposite direction.
    ASSERT_EQ(Feature(0, circle, 10, 0), 1);
    EXPECT_EQ(Row(4), "終点|終了角|図形");
}

} // namespace
