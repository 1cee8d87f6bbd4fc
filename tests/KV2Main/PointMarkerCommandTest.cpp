// The point-marker commands: at a point, relative to a base point, at intersections and at
// division points, replayed through the command manager.
#include "DrawCommandTestUtil.h"

#include "FeatureParameterItem.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"
#include "Polyline2dFeature.h"

#include <algorithm>
#include <optional>

using namespace drawcommandtest;

namespace {

// Ids given to ExecuteCommand. The tests reach the commands through these numbers and the row
// indexes alone.
constexpr UINT kPointId = 33402;
constexpr UINT kRelativeId = 33403;
constexpr UINT kIntersectionId = 33404;
constexpr UINT kDivisionId = 33405;

// What GetBasePointItemId is expected to give while an item is tied to no other item; the
// relative-point tests compare the link of the base row with it.
constexpr WORD kNoBasePoint = 0xFFFF;

// Fixture shared by the command tests. The constructor fills the document with a marker setting
// that differs from the current drawing style, the helpers read back what a command left in the
// active drawing, and ExpectInputsCleared checks that the command is ready for the next round.
class PointMarkerCommandTest : public DrawCommandTest {
protected:
    // Gives the setting and the current style different colours, 7 against 5, so a marker that
    // took its look from the wrong place fails in ExpectSettingLook. The setters answer 1 when
    // they take a value, and a refused one would make the later comparisons meaningless.
    PointMarkerCommandTest()
    {
        PointMarkerSetting setting;
        setting.SetType(PointMarkerCircle);
        EXPECT_EQ(setting.SetColorNo(7), 1);
        EXPECT_EQ(setting.SetSize(3.5), 1);
        EXPECT_EQ(setting.SetRotateAngle(30), 1);
        EXPECT_EQ(doc.SetPointMarkerSetting(setting), 1);
        // A style the markers must not take.
        EXPECT_EQ(doc.SetCurrentColorNo(5), 1);
        EXPECT_EQ(doc.SetCurrentLineTypeNo(2), 1);
        EXPECT_EQ(doc.SetCurrentLineWidthNo(3), 1);
        // The calls above are preparation. With the history emptied here, UndoSteps in a test
        // counts just what the command adds.
        doc.ClearUndoRedoHistory();
    }

    // The markers of the active drawing, in order.
    std::vector<const PointMarker2dFeature*> Markers() const
    {
        // Uses EXPECT because the ASSERT macros need a function returning void. The cast relies on
        // the type check before it, so a test whose drawing also holds lines picks its marker out
        // by id instead of calling this. The pointers are borrowed from the document.
        std::vector<const PointMarker2dFeature*> markers;
        for (int id : FeatureIds()) {
            const Feature2dBase* feature = doc.GetFeature(id);
            EXPECT_EQ(feature->GetFeatureType(), FeatureTypePointMarker);
            markers.push_back(static_cast<const PointMarker2dFeature*>(feature));
        }
        return markers;
    }
    // The setting's type, colour, angle and size times the factor; the style numbers the
    // constructor gives; the current layer.
    void ExpectSettingLook(const PointMarker2dFeature* marker, double sizeFactor = 1.0) const
    {
        // A failed ASSERT leaves this helper but not the test that called it; it keeps the lines
        // below from reading through a null pointer.
        ASSERT_NE(marker, nullptr);
        // A default-made marker supplies the expected line type and width. The current numbers 2
        // and 3 set in the constructor must not show up in the marker.
        const PointMarker2dFeature plain;
        EXPECT_EQ(marker->GetPointMarkerType(), PointMarkerCircle);
        EXPECT_EQ(marker->GetColorNo(), 7);
        EXPECT_DOUBLE_EQ(marker->GetAngle(), 30);
        // The factor is the inverse of the drawing's scale on the paper: 3.5 on its own, 3.5 * 2 =
        // 7 in a part shown at 1/2.
        EXPECT_DOUBLE_EQ(marker->GetSize(), 3.5 * sizeFactor);
        EXPECT_EQ(marker->GetLineTypeNo(), plain.GetLineTypeNo());
        EXPECT_EQ(marker->GetLineWidthNo(), plain.GetLineWidthNo());
        EXPECT_EQ(marker->GetLayerID(), layer);
    }
    // The x of each marker, which all stand on y = 0.
    std::vector<double> MarkerXs() const
    {
        // Keeps the order of the features in the drawing, without sorting, so a caller comparing
        // index by index also checks the order in which the markers were made.
        std::vector<double> xs;
        for (const PointMarker2dFeature* marker : Markers()) {
            EXPECT_NEAR(marker->GetPoint().Y(), 0, 1e-9);
            xs.push_back(marker->GetPoint().X());
        }
        return xs;
    }
    // After a reset or a repeat: every input empty and the first current.
    void ExpectInputsCleared() const
    {
        // A command that has finished a round stays on top of the manager; without one there would
        // be no rows to ask.
        ASSERT_NE(Top(), nullptr);
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            EXPECT_EQ(IsParameterEmpty(i), 1) << i;
        EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    }
    // A part drawing at scale 1/2 placed at (100, 50), made the active drawing of the paper
    // view.
    const DrawingFeatureBase* ActivateHalfScalePart()
    {
        // The part is handed over as a raw pointer and from then on reached through the document
        // by its id.
        auto* part = new commandtest::TestPart;
        part->SetDrawingName("P");
        EXPECT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
        // With scale 1/2 and this origin, a local point (x, y) stands on the paper at (100 + x/2,
        // 50 + y/2). Local (20, 0) is therefore paper (110, 50), which the pick positions of the
        // part tests rely on.
        EXPECT_EQ(part->SetOrigin(gp_Pnt2d(100, 50)), 1);
        const int id = doc.AddDrawingFeature(part);
        EXPECT_NE(id, -1);
        const DrawingFeatureBase* placed = doc.GetDrawingFeatureByID(id);
        EXPECT_EQ(doc.ActivateDrawingFeature(placed, 0), 1);
        // The document and the view each hold an active drawing, so both are set; the tests need
        // them to agree.
        view->SetActiveDrawingFeature(placed);
        // Placing and activating the part must not count in UndoSteps.
        doc.ClearUndoRedoHistory();
        return placed;
    }
    // Adds the vertices in the given order to the active drawing and returns the new id. No
    // closing segment is added: a closed outline repeats its first vertex at the end, as the
    // square in the self-intersection test does.
    int AddPolyline(std::initializer_list<gp_Pnt2d> vertices)
    {
        TColgp_SequenceOfPnt2d points;
        for (const gp_Pnt2d& p : vertices)
            points.Append(p);
        Polyline2dFeature polyline;
        EXPECT_EQ(polyline.SetPointArray(points), 1);
        polyline.SetLayerID(layer);
        return doc.AddFeature(&polyline, doc.GetActiveDrawingFeature(), 0);
    }
};

// --- Point ---------------------------------------------------------------------------------

TEST_F(PointMarkerCommandTest, PointTakesTheSettingAndTheCurrentLayerInOneUndoStep)
{
    // The command has a single row, so giving that one point completes the input and makes the
    // marker at once.
    ASSERT_EQ(manager->ExecuteCommand(kPointId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 1);
    EXPECT_EQ(Top()->GetParameterItem(0)->GetName(), CStringFromUtf8("配置点"));
    EXPECT_EQ(Point(0, 1, 2), 1);

    const std::vector<const PointMarker2dFeature*> markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(markers[0]->GetPoint().IsEqual(gp_Pnt2d(1, 2), 1e-12));
    ExpectSettingLook(markers[0]);
    EXPECT_EQ(UndoSteps(), 1);
    // Making a marker does not end the command. It goes back to an empty first row, and the next
    // point would make another marker without a new start.
    ExpectInputsCleared();
    EXPECT_EQ(manager->GetRunningCommandKind(), 1);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_TRUE(FeatureIds().empty());
}

// The setting's size is a size on the paper. In a part shown at 1/2 the marker must be stored
// twice as large, 7 instead of 3.5, to appear at 3.5. The point itself is not converted: the typed
// (1, 2) is already in the part's coordinates.
TEST_F(PointMarkerCommandTest, PointInAHalfScalePartOnThePaperHasTwiceTheSize)
{
    const DrawingFeatureBase* part = ActivateHalfScalePart();
    ASSERT_EQ(manager->ExecuteCommand(kPointId), 1);
    EXPECT_EQ(Point(0, 1, 2), 1);
    ASSERT_EQ(FeatureIds(part).size(), 1u);
    const std::vector<const PointMarker2dFeature*> markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(markers[0]->GetPoint().IsEqual(gp_Pnt2d(1, 2), 1e-12));
    ExpectSettingLook(markers[0], 2.0);
    // The marker belongs to the active part, so the paper itself stays empty.
    EXPECT_TRUE(FeatureIds(paper).empty());

    // Shown on its own the part is at scale 1: the setting's size.
    view->SetDrawingFeature(part);
    EXPECT_EQ(Point(0, 3, 4), 1);
    // The same running command made this second marker, and the factor was worked out anew from
    // the view: one part now holds sizes 7 and 3.5.
    ASSERT_EQ(Markers().size(), 2u);
    ExpectSettingLook(Markers()[1], 1.0);
}

TEST_F(PointMarkerCommandTest, PointWithoutAViewIsNotMade)
{
    ASSERT_EQ(manager->ExecuteCommand(kPointId), 1);
    // Removed after the start, so the command is running normally and the lack of a view is met
    // when the point arrives.
    tab.drawView = nullptr;
    // The refusal answers 0 and leaves neither a feature nor an undo step, yet the typed point is
    // dropped and the row is empty again.
    EXPECT_EQ(Point(0, 1, 2), 0);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(UndoSteps(), 0);
    ExpectInputsCleared();
}

// --- Relative point ------------------------------------------------------------------------

struct RelativeCase {
    const char* name;
    // False leaves the rows at X distance and Y distance; byAngle is then not looked at.
    bool byLength;
    bool byAngle; // with the length: the angle instead of the direction point
    gp_Pnt2d base;
    double first;    // X distance or length
    gp_Pnt2d second; // Y distance as x, or the direction point, or the angle as x
    // Empty when the command must refuse the input: the last call answers 0 and no marker is made.
    std::optional<gp_Pnt2d> result;
};

class RelativePointTableTest : public PointMarkerCommandTest, public ::testing::WithParamInterface<RelativeCase> { };

// Chooses the row alternatives of the case, fills the base point and the first value, then gives
// the third value through the call that fits its kind. That last input alone decides between a
// marker and a reset.
TEST_P(RelativePointTableTest, MarkerAtTheOffset)
{
    const RelativeCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kRelativeId), 1);
    if (c.byLength) {
        // Alternative 1 of the second row is the length. It has to be chosen before any value is
        // typed into the third row, because the switch replaces that row.
        ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
        if (c.byAngle) {
            // The angle is the second alternative of the third row and exists only while the
            // length is chosen; beside an X distance the third row has a single item.
            ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
        }
    }
    ASSERT_EQ(Point(0, c.base.X(), c.base.Y()), 1);
    ASSERT_EQ(manager->SetLengthParameter(1, c.first), 1);
    // Two of three inputs are in. Nothing may be made before the last one.
    EXPECT_TRUE(FeatureIds().empty());
    int accepted = 0;
    // The second value shares one field of type point: its x carries the Y distance or the angle
    // in degrees, and both coordinates count just for a direction point.
    if (!c.byLength)
        accepted = manager->SetLengthParameter(2, c.second.X());
    else if (c.byAngle)
        accepted = manager->SetAngleParameter(2, c.second.X());
    else
        accepted = Point(2, c.second.X(), c.second.Y());

    if (c.result) {
        EXPECT_EQ(accepted, 1);
        const std::vector<const PointMarker2dFeature*> markers = Markers();
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_NEAR(markers[0]->GetPoint().X(), c.result->X(), 1e-9);
        EXPECT_NEAR(markers[0]->GetPoint().Y(), c.result->Y(), 1e-9);
        ExpectSettingLook(markers[0]);
        EXPECT_EQ(UndoSteps(), 1);
    } else {
        // The refusal shows in the answer to the last input, since the base and the first value
        // were accepted on their own.
        EXPECT_EQ(accepted, 0);
        EXPECT_TRUE(FeatureIds().empty());
        EXPECT_EQ(UndoSteps(), 0);
    }
    // Holds after a marker and after a refusal alike, so the user never continues with the values
    // of a failed round.
    ExpectInputsCleared();
}

// XAndY adds the distances: (10 + 5, 10 - 2) = (15, 8). For the negative length the direction from
// (1, 1) to (4, 5) is (3, 4), of unit vector (0.6, 0.8); times -2 that is (-1.2, -1.6), which
// gives (-0.2, -0.6). The last two cases have no result: a length of 5e-8 counts as zero, and a
// direction point on the base gives no direction, whatever the length.
INSTANTIATE_TEST_SUITE_P(Cases, RelativePointTableTest,
    ::testing::Values(RelativeCase{"XAndY", false, false, {10, 10}, 5, {-2, 0}, gp_Pnt2d(15, 8)},
        RelativeCase{"LengthAlongAnAngle", true, true, {0, 0}, 5, {90, 0}, gp_Pnt2d(0, 5)},
        RelativeCase{"LengthTowardsADirectionPoint", true, false, {0, 0}, 5, {0, -1}, gp_Pnt2d(0, -5)},
        RelativeCase{"NegativeLengthAwayFromTheDirection", true, false, {1, 1}, -2, {4, 5}, gp_Pnt2d(-0.2, -0.6)},
        RelativeCase{"LengthBelowTheTolerance", true, true, {0, 0}, 0.00000005, {90, 0}, {}},
        RelativeCase{"DirectionPointOnTheBase", true, false, {3, 4}, 5, {3, 4}, {}}),
    [](const ::testing::TestParamInfo<RelativeCase>& info) { return std::string(info.param.name); });

// Reads the rows themselves instead of the markers: which alternatives a row offers, which one is
// current and which item the base point is tied to.
class RelativePointRowsTest : public PointMarkerCommandTest {
protected:
    // The link of the base point item. It names the direction point's item while that alternative
    // is current and kNoBasePoint otherwise, so it must be renewed at each switch that brings in
    // or removes the direction point.
    WORD BaseLink() const { return Top()->GetParameterItem(0)->GetBasePointItemId(); }
    const CommandParameter* Row(int index) const { return Top()->GetParameter(index); }
};

// Walks through the switches there and back. The ids tell the items apart: 2 is the Y distance, 3
// the length, 4 the direction point and 5 the angle. The row count stays 3 throughout; what
// changes is the content of the third row and the base link.
TEST_F(RelativePointRowsTest, TheLengthReshapesTheThirdRowAndLinksTheBasePoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kRelativeId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    EXPECT_EQ(BaseLink(), kNoBasePoint);
    ASSERT_EQ(Row(1)->GetItemCount(), 2);
    EXPECT_EQ(Row(1)->GetItem(0)->GetName(), CStringFromUtf8("X 方向の距離"));
    EXPECT_EQ(Row(1)->GetItem(1)->GetName(), CStringFromUtf8("長さ"));
    ASSERT_EQ(Row(2)->GetItemCount(), 1);
    EXPECT_EQ(ItemId(2), 2);
    EXPECT_EQ(Row(2)->GetItem(0)->GetName(), CStringFromUtf8("Y 方向の距離"));

    // The current alternative is refused, of either row.
    EXPECT_EQ(manager->SelectParameterItem(1, 0), 0);
    EXPECT_EQ(manager->SelectParameterItem(2, 0), 0);

    // Forgets the calls recorded at the start, so the two entries looked for below can come only
    // from this switch.
    bar.calls.clear();
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    // The row is taken out of the bar and put in again, because its set of alternatives differs:
    // one item beside the X distance, two beside the length.
    EXPECT_TRUE(bar.Has("remove 2"));
    EXPECT_TRUE(bar.Has("insert 2"));
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    EXPECT_EQ(ItemId(1), 3);
    ASSERT_EQ(Row(2)->GetItemCount(), 2);
    EXPECT_EQ(ItemId(2), 4);
    EXPECT_EQ(Row(2)->GetItem(0)->GetName(), CStringFromUtf8("方向点"));
    EXPECT_EQ(Row(2)->GetItem(0)->GetBasePointItemId(), 0);
    EXPECT_EQ(Row(2)->GetItem(1)->GetName(), CStringFromUtf8("角度"));
    EXPECT_EQ(Row(2)->GetItem(1)->GetType(), ParameterItemTypeAngle);
    // The tie runs both ways: the direction point names item 0, the base point, and the base point
    // names item 4.
    EXPECT_EQ(BaseLink(), 4);

    ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    EXPECT_EQ(ItemId(2), 5);
    // An angle is measured without a second point, so the tie goes as soon as the angle is
    // current, and it returns with the direction point below.
    EXPECT_EQ(BaseLink(), kNoBasePoint);
    EXPECT_EQ(manager->SelectParameterItem(2, 1), 0);
    ASSERT_EQ(manager->SelectParameterItem(2, 0), 1);
    EXPECT_EQ(BaseLink(), 4);

    // Back to the X distance while the direction point is still current: its row goes away, and
    // the base must not keep a link to an item that is no longer there.
    ASSERT_EQ(manager->SelectParameterItem(1, 0), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    ASSERT_EQ(Row(2)->GetItemCount(), 1);
    EXPECT_EQ(ItemId(2), 2);
    EXPECT_EQ(Row(2)->GetItem(0)->GetType(), ParameterItemTypeLength);
    EXPECT_EQ(BaseLink(), kNoBasePoint);
}

// The chosen alternatives outlive the command. A new start has to rebuild the length layout in
// full, with the third row and the base link, rather than just mark the length as current.
TEST_F(RelativePointRowsTest, TheLayoutComesBackAtTheNextStart)
{
    ASSERT_EQ(manager->ExecuteCommand(kRelativeId), 1);
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kRelativeId), 1);
    EXPECT_EQ(ItemId(1), 3);
    EXPECT_EQ(ItemId(2), 4);
    EXPECT_EQ(BaseLink(), 4);
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(manager->SetLengthParameter(1, 2), 1);
    // The direction point gives a direction and not a distance: it lies 3 away from the base, but
    // the marker stands at the typed length 2, at (0, 2).
    ASSERT_EQ(Point(2, 0, 3), 1);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_TRUE(Markers()[0]->GetPoint().IsEqual(gp_Pnt2d(0, 2), 1e-9));
}

// --- Intersections -------------------------------------------------------------------------

TEST_F(PointMarkerCommandTest, IntersectionRowsAreTwoCurvePicks)
{
    ASSERT_EQ(manager->ExecuteCommand(kIntersectionId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const ParameterItemBase* item = Top()->GetParameterItem(i);
        ASSERT_EQ(item->GetType(), ParameterItemTypeFeature);
        // Both items carry the same id, so the two picks are told apart by row index and not by
        // item id.
        EXPECT_EQ(item->GetId(), 0);
        // The mask decides which kinds of feature can be picked and must be the same in both rows,
        // so that two curves can be picked in either order.
        EXPECT_EQ(static_cast<const FeatureParameterItem*>(item)->GetFeatureFilter(), 0xDFEu);
    }
    EXPECT_EQ(Top()->GetParameterItem(1)->GetName(), CStringFromUtf8("図形 2"));
}

TEST_F(PointMarkerCommandTest, TwoCrossingLinesGetOneMarkerInOneUndoStep)
{
    const int a = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10));
    const int b = AddLine(gp_Pnt2d(0, 10), gp_Pnt2d(10, 0));
    ASSERT_EQ(manager->ExecuteCommand(kIntersectionId), 1);
    ASSERT_EQ(manager->SetFeatureParameter(0, a, gp_Pnt2d(1, 1)), 1);
    // The first pick is just remembered; the drawing still holds the two lines alone.
    EXPECT_EQ(FeatureIds().size(), 2u);
    ASSERT_EQ(manager->SetFeatureParameter(1, b, gp_Pnt2d(1, 9)), 1);
    const std::vector<int> ids = FeatureIds();
    // Features are listed in the order they were added, so the marker follows the two lines at
    // index 2.
    ASSERT_EQ(ids.size(), 3u);
    const auto* marker = static_cast<const PointMarker2dFeature*>(doc.GetFeature(ids[2]));
    ASSERT_EQ(marker->GetFeatureType(), FeatureTypePointMarker);
    // The lines are y = x and y = 10 - x, which meet at x = 5.
    EXPECT_TRUE(marker->GetPoint().IsEqual(gp_Pnt2d(5, 5), 1e-9));
    ExpectSettingLook(marker);
    EXPECT_EQ(UndoSteps(), 1);
    ExpectInputsCleared();
    // Picking a line selects it while the command waits for the second one. When the round is over
    // the selection must be released too.
    EXPECT_EQ(doc.IsSelectedFeature(a), 0);
}

// The picks stand for the whole lines through the segments. One lies on y = 0 and ends at x = 1,
// the other on x = 5 and starts at y = 1; neither reaches (5, 0), where the marker is expected.
TEST_F(PointMarkerCommandTest, SegmentsApartGetAMarkerWhereTheirLinesCross)
{
    const int a = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    const int b = AddLine(gp_Pnt2d(5, 1), gp_Pnt2d(5, 5));
    ASSERT_EQ(manager->ExecuteCommand(kIntersectionId), 1);
    ASSERT_EQ(manager->SetFeatureParameter(0, a, gp_Pnt2d(0.5, 0)), 1);
    ASSERT_EQ(manager->SetFeatureParameter(1, b, gp_Pnt2d(5, 3)), 1);
    ASSERT_EQ(FeatureIds().size(), 3u);
    const auto* marker = static_cast<const PointMarker2dFeature*>(doc.GetFeature(FeatureIds()[2]));
    EXPECT_TRUE(marker->GetPoint().IsEqual(gp_Pnt2d(5, 0), 1e-9));
}

TEST_F(PointMarkerCommandTest, OneFeatureTwiceAsksForItsSelfIntersections)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10));
    // Crossing its first segment twice.
    const int crossing = AddPolyline({{0, 0}, {10, 0}, {10, 5}, {5, -5}, {0, 5}});
    // Neighbouring sides share corners and the end meets the start, but touching at a vertex is
    // not counted as crossing itself, so this one is refused like the straight line.
    const int square = AddPolyline({{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}});
    ASSERT_EQ(manager->ExecuteCommand(kIntersectionId), 1);

    struct Case {
        int id;
        std::vector<double> xs; // markers on y = 0; none: reset
    };
    // The polyline goes from (10, 5) to (5, -5), passing y = 0 at x = 7.5, then from (5, -5) to
    // (0, 5), passing it again at x = 2.5. Its first segment lies on y = 0, hence the two
    // crossings.
    const Case cases[] = {{line, {}}, {square, {}}, {crossing, {2.5, 7.5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // All cases share one drawing and one running command, so each is judged by the difference
        // from this state.
        const std::vector<int> before = FeatureIds();
        const int steps = UndoSteps();
        // The first pick is accepted even for a feature that cannot cross itself. That becomes
        // known when the second pick names the same id.
        ASSERT_EQ(manager->SetFeatureParameter(0, c.id, gp_Pnt2d(0, 0)), 1);
        const int accepted = manager->SetFeatureParameter(1, c.id, gp_Pnt2d(0, 0));
        ExpectInputsCleared();
        if (c.xs.empty()) {
            EXPECT_EQ(accepted, 0);
            EXPECT_EQ(FeatureIds(), before);
            EXPECT_EQ(UndoSteps(), steps);
            continue;
        }
        EXPECT_EQ(accepted, 1);
        EXPECT_EQ(UndoSteps(), steps + 1);
        std::vector<double> xs;
        for (int id : FeatureIds()) {
            // Skips what stood there before the picks; whatever remains was made by this round and
            // must be a marker.
            if (std::find(before.begin(), before.end(), id) != before.end())
                continue;
            const Feature2dBase* feature = doc.GetFeature(id);
            ASSERT_EQ(feature->GetFeatureType(), FeatureTypePointMarker);
            const auto* marker = static_cast<const PointMarker2dFeature*>(feature);
            EXPECT_NEAR(marker->GetPoint().Y(), 0, 1e-9);
            xs.push_back(marker->GetPoint().X());
        }
        // The order in which the crossings are found is left open here, so the values are sorted
        // before the comparison.
        std::sort(xs.begin(), xs.end());
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-9);
        // Both markers go with one undo.
        EXPECT_EQ(doc.Undo(1), 1);
        EXPECT_EQ(FeatureIds(), before);
    }
}

// The pick positions are paper coordinates while the lines are stored in the part's own. Local (1,
// 1) on the first line is paper (100 + 0.5, 50 + 0.5), and local (1, 9) on the second is (100.5,
// 54.5). The marker is stored at the local crossing (5, 5), not at its place on the paper.
TEST_F(PointMarkerCommandTest, IntersectionInAHalfScalePartStandsAtTheLocalCrossing)
{
    const DrawingFeatureBase* part = ActivateHalfScalePart();
    const int a = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10), part);
    const int b = AddLine(gp_Pnt2d(0, 10), gp_Pnt2d(10, 0), part);
    ASSERT_EQ(manager->ExecuteCommand(kIntersectionId), 1);
    ASSERT_EQ(manager->SetFeatureParameter(0, a, gp_Pnt2d(100.5, 50.5)), 1);
    ASSERT_EQ(manager->SetFeatureParameter(1, b, gp_Pnt2d(100.5, 54.5)), 1);
    const std::vector<int> ids = FeatureIds(part);
    ASSERT_EQ(ids.size(), 3u);
    const auto* marker = static_cast<const PointMarker2dFeature*>(doc.GetFeature(ids[2]));
    ASSERT_EQ(marker->GetFeatureType(), FeatureTypePointMarker);
    EXPECT_TRUE(marker->GetPoint().IsEqual(gp_Pnt2d(5, 5), 1e-9));
    ExpectSettingLook(marker, 2.0);
}

// The two curves live in different coordinate systems, so the paper line is brought into the
// active part first: (110 - 100) * 2 = 20. The part's line ends at x = 10 and is extended to meet
// it at (20, 0).
TEST_F(PointMarkerCommandTest, IntersectionOfAPaperLineAndAPartLineInThePart)
{
    const DrawingFeatureBase* part = ActivateHalfScalePart();
    // Paper x = 110 is local x = 20 of the part.
    const int paperLine = AddLine(gp_Pnt2d(110, 0), gp_Pnt2d(110, 100), paper);
    const int partLine = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), part);
    ASSERT_EQ(manager->ExecuteCommand(kIntersectionId), 1);
    ASSERT_EQ(manager->SetFeatureParameter(0, paperLine, gp_Pnt2d(110, 60)), 1);
    ASSERT_EQ(manager->SetFeatureParameter(1, partLine, gp_Pnt2d(102, 50)), 1);
    const std::vector<int> ids = FeatureIds(part);
    ASSERT_EQ(ids.size(), 2u);
    const auto* marker = static_cast<const PointMarker2dFeature*>(doc.GetFeature(ids[1]));
    ASSERT_EQ(marker->GetFeatureType(), FeatureTypePointMarker);
    EXPECT_TRUE(marker->GetPoint().IsEqual(gp_Pnt2d(20, 0), 1e-9));
    // The marker goes to the active drawing even though one of the curves belongs to the paper,
    // which still holds its line and nothing more.
    EXPECT_EQ(FeatureIds(paper).size(), 1u);
}

// --- Division points -----------------------------------------------------------------------

struct DivisionCase {
    const char* name;
    // The segment starts at (0, 0) in each case, so this end point gives its length and direction.
    gp_Pnt2d end;
    bool bySpacing;
    // The number of parts or the spacing. It is a double for both, and the number is cast to int
    // where it is used.
    double value;
    std::vector<double> xs; // none: reset
};

class DivisionTableTest : public PointMarkerCommandTest, public ::testing::WithParamInterface<DivisionCase> { };

// Fills the two end points first and the number or the spacing last, so the answer to that last
// call tells whether markers were made.
TEST_P(DivisionTableTest, MarkersAlongTheSegment)
{
    const DivisionCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kDivisionId), 1);
    if (c.bySpacing) {
        // A fresh command asks for the number of parts; alternative 1 of the third row is the
        // spacing.
        ASSERT_EQ(manager->SelectParameterItem(2, 1), 1);
    }
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(Point(1, c.end.X(), c.end.Y()), 1);
    const int accepted = c.bySpacing ? manager->SetLengthParameter(2, c.value)
                                     : manager->SetIntegerParameter(2, static_cast<int>(c.value));
    ExpectInputsCleared();
    if (c.xs.empty()) {
        EXPECT_EQ(accepted, 0);
        EXPECT_TRUE(FeatureIds().empty());
        EXPECT_EQ(UndoSteps(), 0);
        return;
    }
    EXPECT_EQ(accepted, 1);
    // The expected values run from the start point to the end, and the markers are compared in
    // that order.
    const std::vector<double> xs = MarkerXs();
    ASSERT_EQ(xs.size(), c.xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], c.xs[i], 1e-9) << i;
    ExpectSettingLook(Markers()[0]);
    EXPECT_EQ(UndoSteps(), 1);
}

// N parts have N - 1 inner points: 10 / 5 gives steps of 2 and markers at 2, 4, 6 and 8. A spacing
// loses its fraction first, so 3.7 works as 3 and gives 3, 6, 9, while 0.5 becomes 0 and is
// refused. A spacing of 5 would land on the end point at 10 as well, but the ends get no marker,
// which leaves 5 alone.
INSTANTIATE_TEST_SUITE_P(Cases, DivisionTableTest,
    ::testing::Values(DivisionCase{"FiveParts", {10, 0}, false, 5, {2, 4, 6, 8}},
        DivisionCase{"SpacingTruncated", {10, 0}, true, 3.7, {3, 6, 9}},
        DivisionCase{"SpacingReachingTheEnd", {10, 0}, true, 5, {5}},
        DivisionCase{"OnePart", {10, 0}, false, 1, {}},
        DivisionCase{"ZeroParts", {10, 0}, false, 0, {}},
        DivisionCase{"SpacingBelowOne", {10, 0}, true, 0.5, {}},
        DivisionCase{"NegativeSpacing", {10, 0}, true, -2, {}},
        DivisionCase{"SpacingBeyondTheEnd", {10, 0}, true, 12, {}},
        DivisionCase{"EqualPoints", {0, 0}, false, 5, {}}),
    [](const ::testing::TestParamInfo<DivisionCase>& info) { return std::string(info.param.name); });

// The limit applies to the markers and not to the parts: 10001 parts leave 10000 inner points and
// pass, 10002 parts leave 10001 and are refused. With spacing 1 a length of 10001 just fits.
// Beyond the limit nothing is placed at all, not even the first 10000.
TEST_F(PointMarkerCommandTest, DivisionPlacesAtMostTenThousandMarkers)
{
    struct Case {
        gp_Pnt2d end;
        bool bySpacing;
        double value;
        int markers; // 0: refused
    };
    const Case cases[] = {
        {{10, 0}, false, 10002, 0},
        {{20000, 0}, true, 1, 0},
        {{10, 0}, false, 2147483647.0, 0},
        {{10001, 0}, true, 1, 10000},
        {{10, 0}, false, 10001, 10000},
    };
    ASSERT_EQ(manager->ExecuteCommand(kDivisionId), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The history restarts for each case, but the features pile up, so they are counted
        // against the number before.
        doc.ClearUndoRedoHistory();
        const size_t before = FeatureIds().size();
        const int wanted = c.bySpacing ? 1 : 0;
        // The alternative of the previous case is still current. A switch is asked for only when
        // it differs, since selecting the current alternative can be answered with 0, as the
        // relative-point rows show.
        if (Top()->GetParameter(2)->GetCurrentItemIndex() != wanted) {
            ASSERT_EQ(manager->SelectParameterItem(2, wanted), 1);
        }
        ASSERT_EQ(Point(0, 0, 0), 1);
        ASSERT_EQ(Point(1, c.end.X(), c.end.Y()), 1);
        const int accepted = c.bySpacing ? manager->SetLengthParameter(2, c.value)
                                         : manager->SetIntegerParameter(2, static_cast<int>(c.value));
        EXPECT_EQ(accepted, c.markers > 0 ? 1 : 0);
        EXPECT_EQ(FeatureIds().size(), before + static_cast<size_t>(c.markers));
        EXPECT_EQ(UndoSteps(), c.markers > 0 ? 1 : 0);
        ExpectInputsCleared();
    }
}

// --- Previews ------------------------------------------------------------------------------

class PointMarkerPreviewTest : public PointMarkerCommandTest {
protected:
    // Every drawn pixel lies near one of the points and each point has drawn pixels near it.
    void ExpectMarksAt(const std::vector<QPoint>& drawn, std::initializer_list<gp_Pnt2d> points) const
    {
        // The reach in pixels round a point. It leaves room for the drawn size of a marker, so the
        // test fixes where the marks are and not their exact outline.
        constexpr double kReach = 10.0;
        // With no pixels the loop below would have nothing to object to, so an empty preview is
        // caught here.
        ASSERT_FALSE(drawn.empty());
        std::vector<int> hits(points.size(), 0);
        for (const QPoint& pixel : drawn) {
            bool near = false;
            int k = 0;
            for (const gp_Pnt2d& p : points) {
                const QPoint c = Client(p);
                if (std::hypot(pixel.x() - c.x(), pixel.y() - c.y()) <= kReach) {
                    near = true;
                    // A pixel is counted for each point within reach, so points closer together
                    // than the reach would share hits. The tests keep theirs further apart.
                    ++hits[static_cast<size_t>(k)];
                }
                ++k;
            }
            EXPECT_TRUE(near) << pixel.x() << ", " << pixel.y();
        }
        for (size_t k = 0; k < hits.size(); ++k)
            EXPECT_GT(hits[k], 0) << k;
    }
};

TEST_F(PointMarkerPreviewTest, PointFollowsTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kPointId), 1);
    ExpectMarksAt(Preview(gp_Pnt2d(50, 60)), {gp_Pnt2d(50, 60)});
    // A pixel left near the earlier place (50, 60) would fail the check, so the marker has moved
    // and was not drawn a second time.
    ExpectMarksAt(Preview(gp_Pnt2d(300, 200)), {gp_Pnt2d(300, 200)});
    EXPECT_TRUE(FeatureIds().empty());
}

TEST_F(PointMarkerPreviewTest, RelativePointWithTheCursorAsTheMissingPoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kRelativeId), 1);
    // The distances typed first: the base follows the cursor.
    ASSERT_EQ(manager->SetLengthParameter(1, 30), 1);
    // The cursor can stand in for one missing point, but the second distance is missing too, so
    // there is nothing to show yet.
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 100)).empty());
    ASSERT_EQ(manager->SetLengthParameter(2, -20), 1);
    // The cursor plays the base point: (100 + 30, 100 - 20) = (130, 80).
    ExpectMarksAt(Preview(gp_Pnt2d(100, 100)), {gp_Pnt2d(130, 80)});
    // Starts over so that the typed distances do not remain in the rows of the second half.
    manager->EndCommand();

    ASSERT_EQ(manager->ExecuteCommand(kRelativeId), 1);
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Point(0, 100, 100), 1);
    ASSERT_EQ(manager->SetLengthParameter(1, 50), 1);
    // Here the cursor is the direction point. It lies 150 away, but the marker stands at the typed
    // 50, so at (100, 150); moved to the right it gives (150, 100).
    ExpectMarksAt(Preview(gp_Pnt2d(100, 250)), {gp_Pnt2d(100, 150)});
    ExpectMarksAt(Preview(gp_Pnt2d(300, 100)), {gp_Pnt2d(150, 100)});
    // The direction point on the base: no marker.
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 100)).empty());
    EXPECT_TRUE(FeatureIds().empty());
}

TEST_F(PointMarkerPreviewTest, IntersectionWithTheCurveUnderTheCursor)
{
    const int a = AddLine(gp_Pnt2d(50, 50), gp_Pnt2d(250, 250));
    const int b = AddLine(gp_Pnt2d(50, 250), gp_Pnt2d(250, 50));
    ASSERT_EQ(manager->ExecuteCommand(kIntersectionId), 1);
    // Nothing picked yet: a click would only pick.
    EXPECT_TRUE(Preview(gp_Pnt2d(60, 60), a).empty());
    ASSERT_EQ(manager->SetFeatureParameter(0, a, gp_Pnt2d(60, 60)), 1);
    // The first line is picked, but no curve is under the cursor, so there is no second partner to
    // cross it with.
    EXPECT_TRUE(Preview(gp_Pnt2d(300, 60)).empty());
    // The cursor is at (60, 240) on the second line, whose points have x + y = 300. It crosses y =
    // x at (150, 150), and the mark belongs there and not at the cursor.
    ExpectMarksAt(Preview(gp_Pnt2d(60, 240), b), {gp_Pnt2d(150, 150)});
    // The same line under the cursor has no crossing with itself.
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 200), a).empty());
    EXPECT_EQ(FeatureIds().size(), 2u);
}

TEST_F(PointMarkerPreviewTest, DivisionTowardsTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kDivisionId), 1);
    ASSERT_EQ(Point(0, 20, 20), 1);
    // The cursor supplies the end point, but without a number of parts no place can be worked out.
    EXPECT_TRUE(Preview(gp_Pnt2d(220, 20)).empty());
    // The number is given before the second point. The command keeps it and waits, so nothing is
    // made and the moves below can use it.
    ASSERT_EQ(manager->SetIntegerParameter(2, 5), 1);
    // A length of 200 in 5 parts gives steps of 40 from x = 20. The vertical one below is 250
    // long, so its steps are 50.
    ExpectMarksAt(Preview(gp_Pnt2d(220, 20)), {gp_Pnt2d(60, 20), gp_Pnt2d(100, 20), gp_Pnt2d(140, 20), gp_Pnt2d(180, 20)});
    ExpectMarksAt(Preview(gp_Pnt2d(20, 270)), {gp_Pnt2d(20, 70), gp_Pnt2d(20, 120), gp_Pnt2d(20, 170), gp_Pnt2d(20, 220)});
    // The cursor on the start point leaves a segment without length, and there is nothing to
    // divide.
    EXPECT_TRUE(Preview(gp_Pnt2d(20, 20)).empty());
    // Beyond the cap, and a count that leaves no inner point: nothing.
    ASSERT_EQ(manager->SetIntegerParameter(2, 10002), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(220, 20)).empty());
    ASSERT_EQ(manager->SetIntegerParameter(2, 1), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(220, 20)).empty());
    EXPECT_TRUE(FeatureIds().empty());
}

// --- Replayed sessions ---------------------------------------------------------------------

class PointMarkerReplayTest : public PointerReplayTest { };

TEST_F(PointMarkerReplayTest, IntersectionPickedWithTheMouse)
{
    const int a = AddLine(gp_Pnt2d(50, 50), gp_Pnt2d(250, 250));
    AddLine(gp_Pnt2d(50, 250), gp_Pnt2d(250, 50));
    ASSERT_EQ(manager->ExecuteCommand(kIntersectionId), 1);
    // The click at (100, 100) hits the first line, which runs along y = x, and fills the first row
    // with its id.
    Click(gp_Pnt2d(100, 100));
    int picked = -1;
    ASSERT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(0))->GetFeatureID(picked), 1);
    EXPECT_EQ(picked, a);
    EXPECT_EQ(doc.IsSelectedFeature(a), 1);
    // Over the second line the band shows the marker at the crossing, away from the cursor.
    const QPoint crossing = Client(gp_Pnt2d(150, 150));
    // Counts the drawn pixels in a box of 6 pixels each way round the crossing, whatever else is
    // drawn elsewhere.
    const auto nearCrossing = [crossing](const std::vector<QPoint>& drawn) {
        return std::count_if(drawn.begin(), drawn.end(),
            [crossing](const QPoint& p) { return std::abs(p.x() - crossing.x()) <= 6 && std::abs(p.y() - crossing.y()) <= 6; });
    };
    // (300, 20) lies on neither line, so no marker is shown at the crossing although the first
    // line is already picked.
    EXPECT_EQ(nearCrossing(Move(gp_Pnt2d(300, 20))), 0);
    // (200, 100) lies on the second line, 50 from the crossing in both directions, so pixels found
    // there do not come from something drawn at the cursor.
    EXPECT_GT(nearCrossing(Move(gp_Pnt2d(200, 100))), 0);
    Click(gp_Pnt2d(200, 100));
    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 3u);
    const Feature2dBase* marker = doc.GetFeature(ids[2]);
    ASSERT_EQ(marker->GetFeatureType(), FeatureTypePointMarker);
    EXPECT_TRUE(static_cast<const PointMarker2dFeature*>(marker)->GetPoint().IsEqual(gp_Pnt2d(150, 150), 1e-9));
    // The selection shown after the first click is gone once the marker is made.
    EXPECT_EQ(doc.IsSelectedFeature(a), 0);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(PointMarkerReplayTest, DivisionClickedAndCounted)
{
    ASSERT_EQ(manager->ExecuteCommand(kDivisionId), 1);
    Click(gp_Pnt2d(20, 100));
    Click(gp_Pnt2d(320, 100));
    EXPECT_TRUE(FeatureIds().empty());
    // Two clicks fill the end points and move on to the third row, which waits for a number.
    EXPECT_EQ(Top()->GetCurrentParameter(), 2);
    // The typed text completes the input. The segment is 300 long, so 3 parts leave inner points
    // at 20 + 100 and 20 + 200.
    ASSERT_EQ(Text(2, "3"), 1);
    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 2u);
    const gp_Pnt2d expected[] = {gp_Pnt2d(120, 100), gp_Pnt2d(220, 100)};
    for (size_t i = 0; i < ids.size(); ++i) {
        const Feature2dBase* marker = doc.GetFeature(ids[i]);
        ASSERT_EQ(marker->GetFeatureType(), FeatureTypePointMarker);
        EXPECT_TRUE(static_cast<const PointMarker2dFeature*>(marker)->GetPoint().IsEqual(expected[i], 1e-6)) << i;
    }
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

} // namespace
