// The polyline, rectangle and regular-polygon commands: clicked point lists and their snap
// points, the two rectangle forms and their rows, the polygon methods and their rows,
// refusals and previews.
#include "DrawCommandTestUtil.h"

#include "DoubleParameterItem.h"
#include "IntegerParameterItem.h"
#include "ListParameterItem.h"
#include "PointArrayParameterItem.h"
#include "Polyline2dFeature.h"
#include "Snap.h"

using namespace drawcommandtest;

namespace {

// ExecuteCommand starts a command by one of these ids. GetRunningCommandKind answers from another
// set of numbers: the running polyline command reports 30, not 33432.
constexpr UINT kPolylineId = 33432;
constexpr UINT kRectangleId = 33433;
constexpr UINT kPolygonId = 33434;

// Compares type, point count and coordinates in order. A closed shape must list its first point
// again at the end, since the feature stores it twice. A failed ASSERT returns only from this
// helper, so a test that goes on to use the feature has to check it for null itself.
void ExpectPolyline(const Feature2dBase* feature, const std::vector<gp_Pnt2d>& points, double tolerance = 1e-9)
{
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypePolyline);
    // The cast relies on the type check just above; without it another kind of feature would be
    // read as a polyline.
    const auto* polyline = static_cast<const Polyline2dFeature*>(feature);
    ASSERT_EQ(polyline->GetPointSize(), static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        // GetPoint counts from 1 while the expected vector counts from 0, hence the + 1.
        EXPECT_NEAR(polyline->GetPoint(static_cast<int>(i) + 1).X(), points[i].X(), tolerance) << i;
        EXPECT_NEAR(polyline->GetPoint(static_cast<int>(i) + 1).Y(), points[i].Y(), tolerance) << i;
    }
}

// What the tests of this file share over either fixture.
template <class Base>
class PolylineTestBase : public Base {
protected:
    // The base depends on the template parameter, so inherited members are found only through
    // this->. The result is used unchecked by the row helpers, which therefore need a running
    // command.
    CommandBase* Top() const { return this->manager->GetRunningCommand(); }
    // Lists the item that each row shows at the moment, top to bottom. Where a row has
    // alternatives, only the selected one appears, so a switch of form or method shows up as a
    // different list.
    std::vector<int> RowIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            ids.push_back(Top()->GetParameterItemId(i));
        return ids;
    }
    // The index is the position of the row, not an item id. The two differ: in the width form of
    // the rectangle, row 3 holds the item with id 5.
    const ParameterItemBase* Row(int index) const { return Top()->GetParameterItem(index); }
    int Length(int index, double value) { return this->manager->SetLengthParameter(index, value); }
    int Angle(int index, double value) { return this->manager->SetAngleParameter(index, value); }
    // Serves the polygon command only, whose side count is in row 0.
    int Count(int value) { return this->manager->SetIntegerParameter(0, value); }
    // A list row takes its value from a parameter item, not from a plain number, so a local item
    // carries the selection into the call.
    int Choice(int index, int selection)
    {
        ListParameterItem item;
        item.SetSelection(selection);
        return this->manager->SetParameterValue(index, &item, 1);
    }
    // The row must hold a list, because the cast is unchecked. The start value -1 matches none of
    // the selections the tests expect.
    int Selection(int index) const
    {
        int selection = -1;
        static_cast<const ListParameterItem*>(Row(index))->GetSelection(selection);
        return selection;
    }
    // Picks one of the alternative items of a row, counted from 0. For the first rectangle row, 0
    // is the corner and 1 the width.
    int Switch(int index, int alternative) { return this->manager->SelectParameterItem(index, alternative); }
    int AddPoint(int index, double x, double y) { return this->manager->AddPointToPointList(index, gp_Pnt2d(x, y), 0, 0, 0); }
    // Returns null when nothing was added, which ExpectPolyline then reports. Tests that add
    // several features use this one; OnlyFeature fits where a single feature is expected.
    const Feature2dBase* LastFeature() const
    {
        const std::vector<int> ids = this->FeatureIds();
        return ids.empty() ? nullptr : this->doc.GetFeature(ids.back());
    }
    // The drawn pixels lie on the closed outline through the points and reach every vertex.
    void ExpectOutline(const std::vector<QPoint>& drawn, const std::vector<gp_Pnt2d>& vertices) const
    {
        // Without pixels there is nothing to measure, and the check for strays below would pass by
        // itself.
        ASSERT_FALSE(drawn.empty());
        std::vector<QPointF> corners;
        for (const gp_Pnt2d& vertex : vertices)
            corners.emplace_back(this->Client(vertex));
        // Distance in pixels from p to the nearest edge. The modulo joins the last corner to the
        // first, so callers give each vertex once, unlike the lists for ExpectPolyline.
        auto offOutline = [&corners](const QPointF& p) {
            double best = 1e9;
            for (size_t i = 0; i < corners.size(); ++i) {
                const QPointF a = corners[i], b = corners[(i + 1) % corners.size()];
                const QPointF d = b - a;
                const double length2 = d.x() * d.x() + d.y() * d.y();
                // The position of the foot along the edge is held to 0..1 so that the distance is
                // to the segment, not to its endless line. For a = (0, 0), b = (10, 0) and p =
                // (13, 4), the raw 1.3 becomes 1, the foot is (10, 0) and the distance 5. An edge
                // of no length uses its start point and avoids a division by zero.
                const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
                const QPointF foot = a + t * d;
                best = std::min(best, std::hypot(p.x() - foot.x(), p.y() - foot.y()));
            }
            return best;
        };
        int off = 0;
        // Counts pixels more than 2 away, which leaves room for rounding to whole pixels and for
        // the pen. The comparison binds tighter than the conditional, so each stray adds exactly
        // 1.
        for (const QPoint& pixel : drawn)
            off += offOutline(QPointF(pixel)) > 2.0 ? 1 : 0;
        EXPECT_EQ(off, 0) << "pixels off the outline";
        // The opposite direction: a preview that drew just one edge would have no stray pixels,
        // but would leave other corners without a pixel nearby.
        for (const QPointF& corner : corners) {
            double nearest = 1e9;
            for (const QPoint& pixel : drawn)
                nearest = std::min(nearest, std::hypot(pixel.x() - corner.x(), pixel.y() - corner.y()));
            EXPECT_LE(nearest, 2.0) << corner.x() << ", " << corner.y();
        }
    }
};

using PolylineCommandTest = PolylineTestBase<DrawCommandTest>;
using PolylineReplayTest = PolylineTestBase<PointerReplayTest>;

// --- Polyline --------------------------------------------------------------------------------

TEST_F(PolylineReplayTest, ClicksAndEnterAddOnePolylineInTheCurrentStyle)
{
    // Values picked for the test, so that the new feature can be seen to take the current style.
    // Clearing the history afterwards lets UndoSteps count the polyline alone.
    ASSERT_EQ(doc.SetCurrentColorNo(5), 1);
    ASSERT_EQ(doc.SetCurrentLineTypeNo(2), 1);
    ASSERT_EQ(doc.SetCurrentLineWidthNo(3), 1);
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kPolylineId), 1);
    EXPECT_EQ(Row(0)->GetName(), CStringFromUtf8("点列"));
    EXPECT_EQ(Row(0)->GetBasePointItemId(), 0);

    Click(0, 0);
    Click(10, 0);
    Click(10, 10);
    // Clicks only collect points; the document stays unchanged until Enter.
    EXPECT_TRUE(FeatureIds().empty());
    PressEnter();

    const Feature2dBase* polyline = OnlyFeature();
    ExpectPolyline(polyline, {{0, 0}, {10, 0}, {10, 10}});
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->GetColorNo(), 5);
    EXPECT_EQ(polyline->GetLineTypeNo(), 2);
    EXPECT_EQ(polyline->GetLineWidthNo(), 3);
    EXPECT_EQ(polyline->GetLayerID(), layer);
    EXPECT_EQ(UndoSteps(), 1);
    // After adding, the command keeps running with an empty list, ready for the next polyline.
    EXPECT_EQ(IsParameterEmpty(0), 1);
    ASSERT_EQ(manager->GetRunningCommandKind(), 30);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_TRUE(FeatureIds().empty());
}

// A polyline needs two points. Enter with just one neither adds a feature nor drops the point, so
// the two later clicks complete a polyline of three points that starts at (20, 20).
TEST_F(PolylineReplayTest, OnePointAndEnterAddNothingAndTheListGoesOn)
{
    ASSERT_EQ(manager->ExecuteCommand(kPolylineId), 1);
    Click(20, 20);
    PressEnter();
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(UndoSteps(), 0);
    ASSERT_EQ(manager->GetRunningCommandKind(), 30);
    const auto* list = static_cast<const PointArrayParameterItem*>(Row(0));
    EXPECT_EQ(list->GetPointCount(), 1);

    Click(30, 20);
    Click(30, 40);
    PressEnter();
    ExpectPolyline(OnlyFeature(), {{20, 20}, {30, 20}, {30, 40}});
}

TEST_F(PolylineReplayTest, EnteredVerticesAreSnapPointsUntilThePolylineIsAdded)
{
    options.values["SnapEnabled"] = 1;
    options.values["SnapType"] = SnapPointTypeEnd;
    // The box has to reach from the click at (11, 1) to the vertex at (10, 0), or the fourth point
    // would not be caught.
    options.values["SnapBoxSize"] = 7;
    ASSERT_EQ(manager->ExecuteCommand(kPolylineId), 1);
    // The same place gives no snap while the list is empty, which shows that the later catch comes
    // from the entered vertex.
    Move(11, 1);
    EXPECT_EQ(manager->GetSnapKind(), 0);

    Click(0, 0);
    Click(10, 0);
    Click(10, 10);
    EXPECT_EQ(Top()->GetTrackPoints().Length(), 3);
    // No feature lies there: only the entered vertex catches the click.
    Click(11, 1);
    EXPECT_EQ(Top()->GetTrackPoints().Length(), 4);
    PressEnter();
    const Feature2dBase* polyline = OnlyFeature();
    ExpectPolyline(polyline, {{0, 0}, {10, 0}, {10, 10}, {10, 0}});
    ASSERT_NE(polyline, nullptr);
    // Compared without tolerance: the snapped point must take over the coordinates of the vertex
    // exactly, not a position worked back from pixels.
    const gp_Pnt2d& last = static_cast<const Polyline2dFeature*>(polyline)->GetPoint(4);
    EXPECT_EQ(last.X(), 10.0);
    EXPECT_EQ(last.Y(), 0.0);

    // The next polyline starts without them.
    EXPECT_EQ(Top()->GetTrackPoints().Length(), 0);
    Click(100, 100);
    EXPECT_EQ(Top()->GetTrackPoints().Length(), 1);
}

TEST_F(PolylineCommandTest, PreviewRunsThroughThePointsToTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kPolylineId), 1);
    // With no point entered there is nothing to connect to the cursor.
    EXPECT_TRUE(Preview(gp_Pnt2d(250, 150)).empty());
    ASSERT_EQ(AddPoint(0, 50, 150), 1);
    ExpectSegment(Preview(gp_Pnt2d(250, 150)), gp_Pnt2d(50, 150), gp_Pnt2d(250, 150));
    ASSERT_EQ(AddPoint(0, 250, 150), 1);
    std::vector<QPoint> drawn = Preview(gp_Pnt2d(250, 50));
    // Screen y grows downwards, so pixels with a smaller y than model height 148 belong to the
    // horizontal segment at 150 and the rest to the vertical one. The x of the point plays no
    // part.
    const int below = Client(gp_Pnt2d(0, 148)).y();
    std::vector<QPoint> first, second;
    for (const QPoint& p : drawn)
        (p.y() < below ? first : second).push_back(p);
    ExpectSegment(first, gp_Pnt2d(50, 150), gp_Pnt2d(250, 150));
    // Starts at 148 instead of 150 because the split above gave the topmost pixels of this segment
    // to the first group.
    ExpectSegment(second, gp_Pnt2d(250, 148), gp_Pnt2d(250, 50));
}

// --- Rectangle -------------------------------------------------------------------------------

enum : int {
    // Item ids of the rectangle command, as RowIds reports them. They are not row positions: the
    // corner form uses 0 and 1, the width form 2 to 6 in its rows 0 to 4.
    Corner1Id = 0,
    Corner2Id = 1,
    WidthId = 2,
    HeightId = 3,
    RectangleAngleId = 4,
    AnchorId = 5,
    PlaceId = 6
};

TEST_F(PolylineCommandTest, TwoCornersGiveTheClosedAxisParallelRectangle)
{
    ASSERT_EQ(doc.SetCurrentColorNo(4), 1);
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kRectangleId), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{Corner1Id, Corner2Id}));
    // The first row offers both forms: its second item is the width, and selecting that one
    // changes the whole command to the width form.
    EXPECT_EQ(Top()->GetParameter(0)->GetItemCount(), 2);
    EXPECT_EQ(Top()->GetParameter(0)->GetItem(1)->GetName(), CStringFromUtf8("幅"));

    ASSERT_EQ(Point(0, 30, 20), 1);
    ASSERT_EQ(Point(1, 0, 0), 1);
    const Feature2dBase* rectangle = OnlyFeature();
    // The outline starts at the lowest x and y and runs counterclockwise, although the corners
    // were entered the other way round. The second corner completes the input, so no separate
    // confirmation is needed.
    ExpectPolyline(rectangle, {{0, 0}, {30, 0}, {30, 20}, {0, 20}, {0, 0}});
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->GetColorNo(), 4);
    EXPECT_EQ(rectangle->GetLayerID(), layer);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(1), 1);

    // Equal corners are refused and the second corner is taken back.
    ASSERT_EQ(Point(0, 5, 5), 1);
    EXPECT_EQ(Point(1, 5, 5), 0);
    // Execute answers 2 here because the refused corner was cleared and its row is empty again;
    // the first rectangle remains the only feature.
    EXPECT_EQ(Top()->Execute(1), 2);
    EXPECT_EQ(FeatureIds().size(), 1u);
    EXPECT_EQ(IsParameterEmpty(1), 1);
}

TEST_F(PolylineCommandTest, WidthFormPlacesTheAnchorOnThePoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kRectangleId), 1);
    ASSERT_EQ(Switch(0, 1), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{WidthId, HeightId, RectangleAngleId, AnchorId, PlaceId}));
    EXPECT_EQ(Row(3)->GetName(), CStringFromUtf8("配置基準点"));
    EXPECT_EQ(Selection(3), 4);
    // The angle row already has a value at the start, so only the sizes and the placement point
    // must be entered.
    EXPECT_EQ(IsParameterEmpty(2), 0);

    ASSERT_EQ(Length(0, 30), 1);
    ASSERT_EQ(Length(1, 20), 1);
    ASSERT_EQ(Choice(3, 0), 1);
    ASSERT_EQ(Point(4, 0, 0), 1);
    // Anchor 0 is the lower left corner, which therefore lands on the placement point.
    ExpectPolyline(LastFeature(), {{0, 0}, {30, 0}, {30, 20}, {0, 20}, {0, 0}});

    // Centred by default, and turned about the placement point.
    ASSERT_EQ(Choice(3, 4), 1);
    ASSERT_EQ(Angle(2, 90), 1);
    ASSERT_EQ(Point(4, 100, 100), 1);
    // Centred, the first corner lies at (-15, -10) from the placement point. A turn by 90 degrees
    // makes that (10, -15), which gives (110, 85). Width and height are still those entered for
    // the first rectangle.
    ExpectPolyline(LastFeature(), {{110, 85}, {110, 115}, {90, 115}, {90, 85}, {110, 85}}, 1e-7);
    EXPECT_EQ(FeatureIds().size(), 2u);
}

// One refused size. refusedIndex is the row that must refuse its value: 0 for the width, 1 for the
// height.
struct SizeCase {
    const char* name;
    double width;
    double height;
    int refusedIndex;
};

class RectangleSizeTest : public PolylineCommandTest, public ::testing::WithParamInterface<SizeCase> { };

TEST_P(RectangleSizeTest, SizesNotAboveZeroAreRefused)
{
    const SizeCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kRectangleId), 1);
    ASSERT_EQ(Switch(0, 1), 1);
    // The point goes in first, so that in the height cases the height is the last value missing:
    // had it been accepted, a rectangle would have been added.
    ASSERT_EQ(Point(4, 10, 10), 1);
    if (c.refusedIndex == 1) {
        ASSERT_EQ(Length(0, c.width), 1);
    }
    EXPECT_EQ(Length(c.refusedIndex, c.refusedIndex == 0 ? c.width : c.height), 0);
    EXPECT_EQ(IsParameterEmpty(c.refusedIndex), 1);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(UndoSteps(), 0);
}

// The last argument names each case after its name field. GoogleTest needs these names to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RectangleSizeTest,
    ::testing::Values(SizeCase{"ZeroWidth", 0, 20, 0}, SizeCase{"NegativeWidth", -3, 20, 0},
        SizeCase{"NegativeHeight", 30, -1, 1}, SizeCase{"ZeroHeight", 30, 0, 1}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(PolylineCommandTest, SwitchingTheFirstRowRebuildsTheRowsAfterIt)
{
    ASSERT_EQ(manager->ExecuteCommand(kRectangleId), 1);
    // Only the first row switches, and only to the other form.
    EXPECT_EQ(Switch(0, 0), 0);
    EXPECT_EQ(Switch(1, 0), 0);
    ASSERT_EQ(Switch(0, 1), 1);
    // Moves the anchor off its default 4, so that the check after switching there and back shows a
    // rebuilt row and not a kept one.
    ASSERT_EQ(Choice(3, 8), 1);
    EXPECT_EQ(Switch(4, 0), 0);
    EXPECT_EQ(Switch(3, 0), 1);

    ASSERT_EQ(Switch(0, 0), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{Corner1Id, Corner2Id}));
    const CommandParameter* second = Top()->GetParameter(1);
    // The rebuilt row must hold the corner point alone, with nothing left over from the height
    // that stood there.
    ASSERT_EQ(second->GetItemCount(), 1);
    EXPECT_EQ(second->GetItem(0)->GetType(), ParameterItemTypePoint);
    EXPECT_EQ(second->GetItem(0)->GetName(), CStringFromUtf8("対角点 2"));
    EXPECT_EQ(second->GetItem(0)->GetDescription(), CStringFromUtf8("2 つ目の対角点の座標を入力します。"));
    EXPECT_EQ(IsParameterEmpty(1), 1);

    ASSERT_EQ(Switch(0, 1), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{WidthId, HeightId, RectangleAngleId, AnchorId, PlaceId}));
    EXPECT_EQ(Selection(3), 4);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    EXPECT_EQ(IsParameterEmpty(4), 1);
    for (const char* call : {"remove 1", "insert 1", "insert 4"})
        EXPECT_TRUE(bar.Has(call)) << call;
}

TEST_F(PolylineCommandTest, WidthAndHeightStayForTheNextRectangleTheAnchorAlsoForTheNextStart)
{
    ASSERT_EQ(manager->ExecuteCommand(kRectangleId), 1);
    ASSERT_EQ(Switch(0, 1), 1);
    ASSERT_EQ(Length(0, 30), 1);
    ASSERT_EQ(Length(1, 20), 1);
    ASSERT_EQ(Choice(3, 2), 1);
    ASSERT_EQ(Point(4, 50, 50), 1);
    // Anchor 2 is the lower right corner: with a width of 30 and the point at (50, 50), the
    // rectangle reaches from x = 20 to 50 and upwards to y = 70.
    ExpectPolyline(LastFeature(), {{20, 50}, {50, 50}, {50, 70}, {20, 70}, {20, 50}});
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(IsParameterEmpty(1), 0);
    EXPECT_EQ(Selection(3), 2);
    EXPECT_EQ(IsParameterEmpty(4), 1);
    // Only the placement point was cleared, so a single new point adds another rectangle.
    ASSERT_EQ(Point(4, 100, 50), 1);
    EXPECT_EQ(FeatureIds().size(), 2u);

    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kRectangleId), 1);
    // The chosen form outlives the end of the command as the anchor does, while the sizes must be
    // entered again.
    EXPECT_EQ(RowIds(), (std::vector<int>{WidthId, HeightId, RectangleAngleId, AnchorId, PlaceId}));
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    EXPECT_EQ(Selection(3), 2);
}

TEST_F(PolylineCommandTest, RectanglePreviewFollowsTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kRectangleId), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(250, 150)).empty());
    ASSERT_EQ(Point(0, 50, 50), 1);
    // The cursor stands in for the missing second corner.
    ExpectOutline(Preview(gp_Pnt2d(250, 150)), {{50, 50}, {250, 50}, {250, 150}, {50, 150}});

    // The width form draws nothing until the width is given.
    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kRectangleId), 1);
    ASSERT_EQ(Switch(0, 1), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty());
    ASSERT_EQ(Length(0, 100), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty());
    ASSERT_EQ(Length(1, 60), 1);
    // The cursor serves as placement point of the centred anchor: 200 ± 50 and 150 ± 30. A width
    // without a height was not enough to draw.
    ExpectOutline(Preview(gp_Pnt2d(200, 150)), {{150, 120}, {250, 120}, {250, 180}, {150, 180}});
}

// --- Regular polygon -------------------------------------------------------------------------

enum : int {
    // Item ids of the polygon command. Count and method stay in rows 0 and 1; what follows depends
    // on the method, so row 2 shows the centre or the first vertex.
    CountId = 0,
    MethodId = 1,
    CenterId = 2,
    RadiusPointId = 3,
    RadiusId = 4,
    SideId = 5,
    RotationPointId = 6,
    RotationId = 7,
    Vertex1Id = 8,
    Vertex2Id = 9
};

// The pair holds a side count and whether it is accepted; the cases sit on both sides of each
// limit.
class PolygonCountTest : public PolylineCommandTest, public ::testing::WithParamInterface<std::pair<int, bool>> { };

TEST_P(PolygonCountTest, SideCountsFromThreeTo1024)
{
    const auto [count, accepted] = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kPolygonId), 1);
    EXPECT_EQ(Count(count), accepted ? 1 : 0);
    EXPECT_EQ(IsParameterEmpty(0), accepted ? 0 : 1);
    ASSERT_EQ(Point(2, 200, 150), 1);
    // The preview of a count placed in the row by hand.
    static_cast<IntegerParameterItem*>(Top()->GetParameterItem(0))->SetValue(count);
    // SetValue on the item goes past the check in SetIntegerParameter, so the preview and Execute
    // have to reject a bad count themselves.
    EXPECT_EQ(Preview(gp_Pnt2d(250, 150)).empty(), !accepted);
    // The radius is missing in every case. A valid count gives 2 for the incomplete input, while a
    // count out of range gives 3 in spite of the missing radius.
    EXPECT_EQ(Top()->Execute(0), accepted ? 2 : 3);
    EXPECT_TRUE(FeatureIds().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PolygonCountTest,
    ::testing::Values(std::pair{2, false}, std::pair{3, true}, std::pair{1024, true}, std::pair{1025, false}));

TEST_F(PolylineCommandTest, SquareInscribedInAndCircumscribedAboutTheCircle)
{
    ASSERT_EQ(doc.SetCurrentColorNo(6), 1);
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kPolygonId), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{CountId, MethodId, CenterId, RadiusPointId, RotationPointId}));
    EXPECT_EQ(Selection(1), 0);
    // The radius and the rotation can each be given by a point or, as second alternative, by a
    // typed value.
    EXPECT_EQ(Top()->GetParameter(3)->GetItem(1)->GetId(), RadiusId);
    EXPECT_EQ(Top()->GetParameter(4)->GetItem(1)->GetId(), RotationId);
    EXPECT_EQ(Row(4)->GetBasePointItemId(), CenterId);

    ASSERT_EQ(Count(4), 1);
    ASSERT_EQ(Point(2, 0, 0), 1);
    ASSERT_EQ(Point(3, 1, 0), 1);
    // Only the direction from the centre counts, not the distance: (5, 0) means an angle of 0, so
    // the first vertex lies at (1, 0).
    ASSERT_EQ(Point(4, 5, 0), 1);
    const Feature2dBase* square = OnlyFeature();
    ExpectPolyline(square, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}}, 1e-12);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetColorNo(), 6);
    EXPECT_EQ(square->GetLayerID(), layer);
    EXPECT_EQ(UndoSteps(), 1);
    // The count stays; the points go.
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(IsParameterEmpty(2), 1);

    ASSERT_EQ(Choice(1, 1), 1);
    ASSERT_EQ(Point(2, 0, 0), 1);
    ASSERT_EQ(Point(3, 1, 0), 1);
    ASSERT_EQ(Point(4, 5, 0), 1);
    const Feature2dBase* outer = LastFeature();
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->GetFeatureType(), FeatureTypePolyline);
    const auto* polyline = static_cast<const Polyline2dFeature*>(outer);
    ASSERT_EQ(polyline->GetPointSize(), 5);
    // Here the circle of radius 1 touches the sides, so the vertices lie at 1 / cos(45°) = √2 from
    // the centre. The fifth point is the first one again.
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(polyline->GetPoint(i).Distance(gp_Pnt2d(0, 0)), std::sqrt(2.0), 1e-12) << i;
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(PolylineCommandTest, PointsOnTheCentre)
{
    ASSERT_EQ(manager->ExecuteCommand(kPolygonId), 1);
    ASSERT_EQ(Count(4), 1);
    ASSERT_EQ(Point(2, 0, 0), 1);
    // A radius point on the centre is refused; a rotation point there turns nothing.
    EXPECT_EQ(Point(3, 0, 0), 0);
    EXPECT_EQ(IsParameterEmpty(3), 1);
    // With no direction to take from this point, the angle is 0. It is accepted before the radius
    // is known: the rows may be filled in any order here, and the last missing one adds the
    // polygon.
    ASSERT_EQ(Point(4, 0, 0), 1);
    ASSERT_EQ(Point(3, 0, 2), 1);
    // The radius point (0, 2) gives only the distance 2. It does not turn the polygon, whose first
    // vertex stays on the x axis.
    ExpectPolyline(OnlyFeature(), {{2, 0}, {0, 2}, {-2, 0}, {0, -2}, {2, 0}}, 1e-12);
}

TEST_F(PolylineCommandTest, RotationPointTurnsTheFirstVertexAndTypedValuesServeToo)
{
    ASSERT_EQ(manager->ExecuteCommand(kPolygonId), 1);
    ASSERT_EQ(Count(4), 1);
    ASSERT_EQ(Point(2, 10, 10), 1);
    ASSERT_EQ(Point(3, 12, 10), 1);
    ASSERT_EQ(Point(4, 10, 15), 1);
    // The rotation point lies straight above the centre, an angle of 90 degrees, so the first
    // vertex is (10, 12), the radius of 2 above (10, 10).
    ExpectPolyline(LastFeature(), {{10, 12}, {8, 10}, {10, 8}, {12, 10}, {10, 12}}, 1e-12);

    ASSERT_EQ(Switch(3, 1), 1);
    ASSERT_EQ(Switch(4, 1), 1);
    ASSERT_EQ(Point(2, 0, 0), 1);
    // A typed radius of zero is refused just like a radius point on the centre.
    EXPECT_EQ(Length(3, 0), 0);
    ASSERT_EQ(Length(3, 2), 1);
    ASSERT_EQ(Angle(4, 90), 1);
    ExpectPolyline(LastFeature(), {{0, 2}, {-2, 0}, {0, -2}, {2, 0}, {0, 2}}, 1e-12);
    EXPECT_EQ(FeatureIds().size(), 2u);
}

TEST_F(PolylineCommandTest, TwoVerticesRowsAndBack)
{
    ASSERT_EQ(manager->ExecuteCommand(kPolygonId), 1);
    ASSERT_EQ(Count(4), 1);
    // Entered only to be lost: the change of method must discard this centre, and changing back
    // must not bring it up again.
    ASSERT_EQ(Point(2, 7, 7), 1);
    ASSERT_EQ(Choice(1, 3), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{CountId, MethodId, Vertex1Id, Vertex2Id}));
    EXPECT_EQ(Row(2)->GetName(), CStringFromUtf8("頂点 1"));
    EXPECT_EQ(Row(3)->GetName(), CStringFromUtf8("頂点 2"));
    // Each vertex names the other as its base point, so either one can be entered first.
    EXPECT_EQ(Row(2)->GetBasePointItemId(), Vertex2Id);
    EXPECT_EQ(Row(3)->GetBasePointItemId(), Vertex1Id);
    EXPECT_TRUE(FeatureIds().empty());

    EXPECT_EQ(Point(2, 0, 0), 1);
    EXPECT_EQ(Point(3, 0, 0), 0);
    ASSERT_EQ(Point(3, 1, 0), 1);
    // The polygon lies to the left of the direction from vertex 1 to vertex 2; here that is
    // upwards, to y = 1.
    ExpectPolyline(OnlyFeature(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1e-12);
    EXPECT_EQ(Selection(1), 3);

    ASSERT_EQ(Choice(1, 0), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{CountId, MethodId, CenterId, RadiusPointId, RotationPointId}));
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(IsParameterEmpty(i), 1) << i;
        // The rows are built anew, so no description may be carried over from the rows that stood
        // there before.
        EXPECT_TRUE(Row(i)->GetDescription().IsEmpty()) << i;
    }
    EXPECT_EQ(Row(2)->GetName(), CStringFromUtf8("中心点"));
    EXPECT_EQ(Row(3)->GetName(), CStringFromUtf8("半径を決める点"));
    EXPECT_EQ(Top()->GetParameter(3)->GetItem(1)->GetName(), CStringFromUtf8("半径"));
    EXPECT_EQ(Row(4)->GetName(), CStringFromUtf8("回転角を決める点"));
    EXPECT_EQ(Row(4)->GetBasePointItemId(), CenterId);
    EXPECT_EQ(Top()->GetParameter(4)->GetItem(1)->GetName(), CStringFromUtf8("回転角"));
}

TEST_F(PolylineCommandTest, SideLengthMethodSwapsTheRadiusForTheSide)
{
    ASSERT_EQ(manager->ExecuteCommand(kPolygonId), 1);
    // Switches the radius row to the typed value first, so that the change of method is tried from
    // a row that does not show its first alternative.
    ASSERT_EQ(Switch(3, 1), 1);
    ASSERT_EQ(Choice(1, 2), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{CountId, MethodId, CenterId, SideId, RotationPointId}));
    EXPECT_EQ(Row(3)->GetName(), CStringFromUtf8("1 辺の長さ"));
    EXPECT_EQ(Row(3)->GetType(), ParameterItemTypeLength);

    ASSERT_EQ(Count(4), 1);
    ASSERT_EQ(Point(2, 0, 0), 1);
    EXPECT_EQ(Length(3, -1), 0);
    ASSERT_EQ(Length(3, 2), 1);
    ASSERT_EQ(Point(4, 3, 0), 1);
    const Feature2dBase* square = OnlyFeature();
    ASSERT_NE(square, nullptr);
    const auto* polyline = static_cast<const Polyline2dFeature*>(square);
    ASSERT_EQ(polyline->GetPointSize(), 5);
    // Consecutive points are one side apart. Stopping at 4 keeps i + 1 within the five points, and
    // the closing side is covered as well.
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(polyline->GetPoint(i).Distance(polyline->GetPoint(i + 1)), 2, 1e-12) << i;

    // Back to a circle: the side goes, a radius comes.
    ASSERT_EQ(Choice(1, 1), 1);
    // The row comes back with the radius point, although it showed the typed radius before the
    // side replaced it.
    EXPECT_EQ(RowIds(), (std::vector<int>{CountId, MethodId, CenterId, RadiusPointId, RotationPointId}));
}

TEST_F(PolylineCommandTest, MethodAndRowsComeBackAtTheNextStartTheCountOnlyForTheNextPolygon)
{
    ASSERT_EQ(manager->ExecuteCommand(kPolygonId), 1);
    ASSERT_EQ(Count(5), 1);
    ASSERT_EQ(Choice(1, 3), 1);
    ASSERT_EQ(Point(2, 0, 0), 1);
    ASSERT_EQ(Point(3, 1, 0), 1);
    ASSERT_EQ(FeatureIds().size(), 1u);
    // The count survives a finished polygon but not the end of the command, whereas the method and
    // its rows survive both.
    EXPECT_EQ(IsParameterEmpty(0), 0);

    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kPolygonId), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{CountId, MethodId, Vertex1Id, Vertex2Id}));
    EXPECT_EQ(Selection(1), 3);
    EXPECT_EQ(IsParameterEmpty(0), 1);
}

TEST_F(PolylineCommandTest, PolygonPreviewTurnsTowardsTheCursorUntilAnAngleIsTyped)
{
    ASSERT_EQ(manager->ExecuteCommand(kPolygonId), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(250, 150)).empty());
    ASSERT_EQ(Count(3), 1);
    ASSERT_EQ(Switch(3, 1), 1);
    // The angle row is switched to typed input but left empty, so the cursor still sets the
    // rotation.
    ASSERT_EQ(Switch(4, 1), 1);
    ASSERT_EQ(Length(3, 50), 1);
    ASSERT_EQ(Point(2, 200, 150), 1);
    // Half the side of a triangle inscribed in a circle of radius 50, about 43.3. With the cursor
    // to the right, the vertices lie at 0, 120 and 240 degrees, so the last two have x = 200 - 25
    // and y = 150 ± h.
    const double h = 50 * std::sqrt(3.0) / 2;
    ExpectOutline(Preview(gp_Pnt2d(300, 150)), {{250, 150}, {175, 150 + h}, {175, 150 - h}});
    // The cursor straight above the centre means 90 degrees: the first vertex is at the top, the
    // others lie 25 below the centre and h to either side.
    ExpectOutline(Preview(gp_Pnt2d(200, 280)), {{200, 200}, {200 - h, 125}, {200 + h, 125}});
}

} // namespace
