// The multi-line command: parallels of a clicked or picked path, the rows that follow the
// counts and the spacing method, refusals, snapping to the clicked points and the preview.
#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "DoubleParameterItem.h"
#include "FeatureParameterItem.h"
#include "IntegerParameterItem.h"
#include "ListParameterItem.h"
#include "PointArrayParameterItem.h"
#include "Polyline2dFeature.h"
#include "Snap.h"

#include <optional>

using namespace drawcommandtest;

namespace {

constexpr UINT kMultiLineId = 33435;

enum : int {
    DrawPathId = 0,
    LeftCountId = 1,
    RightCountId = 2,
    MethodId = 3,
    SpacingId = 4,
    LeftSpacingId = 5,
    RightSpacingId = 6,
    PointsId = 7,
    FeatureId = 8
};

// A clicked path is a polyline, and so are its parallels.
void ExpectPolyline(const Feature2dBase* feature, const std::vector<gp_Pnt2d>& points)
{
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypePolyline);
    const auto* polyline = static_cast<const Polyline2dFeature*>(feature);
    ASSERT_EQ(polyline->GetPointSize(), static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(polyline->GetPoint(static_cast<int>(i) + 1).X(), points[i].X(), 1e-9) << i;
        EXPECT_NEAR(polyline->GetPoint(static_cast<int>(i) + 1).Y(), points[i].Y(), 1e-9) << i;
    }
}

// What the tests of this file share over either fixture.
template <class Base>
class MultiLineTestBase : public Base {
protected:
    CommandBase* Top() const { return this->manager->GetRunningCommand(); }
    int IndexOf(int id) const { return Top()->FindParameterIndex(id); }
    std::vector<int> RowIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            ids.push_back(Top()->GetParameterItemId(i));
        return ids;
    }
    int Count(int id, int value) { return this->manager->SetIntegerParameter(IndexOf(id), value); }
    int Spacing(int id, double value) { return this->manager->SetLengthParameter(IndexOf(id), value); }
    int Choose(int id, int selection)
    {
        ListParameterItem item;
        item.SetSelection(selection);
        return this->manager->SetParameterValue(IndexOf(id), &item, 1);
    }
    int AddPoint(double x, double y, int finish = 0)
    {
        return this->manager->AddPointToPointList(IndexOf(PointsId), gp_Pnt2d(x, y), finish, 0, 0);
    }
    const PointArrayParameterItem* Points() const
    {
        return dynamic_cast<const PointArrayParameterItem*>(Top()->GetParameterItemById(PointsId));
    }
    int IntegerValue(int id) const
    {
        int value = -99;
        const auto* item = dynamic_cast<const IntegerParameterItem*>(Top()->GetParameterItemById(id));
        return item != nullptr && item->GetValue(value) ? value : -99;
    }
    double LengthValue(int id) const
    {
        double value = -99;
        const auto* item = dynamic_cast<const LengthParameterItem*>(Top()->GetParameterItemById(id));
        return item != nullptr && item->GetValue(value) ? value : -99;
    }
    int Selection(int id) const
    {
        int value = -99;
        const auto* item = dynamic_cast<const ListParameterItem*>(Top()->GetParameterItemById(id));
        return item != nullptr && item->GetSelection(value) ? value : -99;
    }
    // The live features of the drawing, which the tests expect to be lines.
    std::vector<const Feature2dBase*> Features() const
    {
        std::vector<const Feature2dBase*> features;
        for (const int id : this->FeatureIds())
            features.push_back(this->doc.GetFeature(id));
        return features;
    }
    // The features of the drawing are horizontal segments from x 0 to 10 at these y, in order.
    void ExpectHorizontalLines(const std::vector<double>& ys) const
    {
        const std::vector<const Feature2dBase*> features = Features();
        ASSERT_EQ(features.size(), ys.size());
        for (size_t i = 0; i < ys.size(); ++i)
            ExpectPolyline(features[i], {gp_Pnt2d(0, ys[i]), gp_Pnt2d(10, ys[i])});
    }
};

using MultiLineCommandTest = MultiLineTestBase<DrawCommandTest>;
using MultiLineReplayTest = MultiLineTestBase<PointerReplayTest>;

TEST_F(MultiLineReplayTest, ClickedPathFinishedWithEnterGivesBothSidesInOneStep)
{
    ASSERT_EQ(doc.SetCurrentColorNo(5), 1);
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kMultiLineId), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{DrawPathId, LeftCountId, RightCountId, MethodId, SpacingId, PointsId}));
    EXPECT_EQ(Top()->GetParameterItem(0)->GetName(), CStringFromUtf8("基準線も描く"));
    EXPECT_EQ(Top()->GetParameterItem(5)->GetBasePointItemId(), PointsId);
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameter(5)->GetItem(1))->GetFeatureFilter(), 0xD1Eu);
    EXPECT_EQ(Selection(DrawPathId), 1);
    EXPECT_EQ(IntegerValue(LeftCountId), 1);
    EXPECT_EQ(IntegerValue(RightCountId), 1);
    // The spacing is the first empty row; once typed, input moves on to the path.
    EXPECT_EQ(Top()->GetCurrentParameter(), IndexOf(SpacingId));
    ASSERT_EQ(Spacing(SpacingId, 2), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), IndexOf(PointsId));

    Click(0, 0);
    Click(10, 0);
    EXPECT_TRUE(FeatureIds().empty());
    PressEnter();

    ExpectHorizontalLines({2, -2});
    for (const Feature2dBase* line : Features()) {
        EXPECT_EQ(line->GetColorNo(), 5);
        EXPECT_EQ(line->GetLayerID(), layer);
    }
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(FeatureIds().size(), 2u);

    // Counts, spacing, method and choice stay; the path is empty and current.
    EXPECT_EQ(IntegerValue(LeftCountId), 1);
    EXPECT_EQ(IntegerValue(RightCountId), 1);
    EXPECT_EQ(LengthValue(SpacingId), 2);
    EXPECT_EQ(Selection(MethodId), 0);
    EXPECT_EQ(Selection(DrawPathId), 1);
    EXPECT_EQ(IsParameterEmpty(IndexOf(PointsId)), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), IndexOf(PointsId));
    EXPECT_EQ(Top()->GetTrackPoints().Length(), 0);

    // With the path drawn too, finished by a double click: the path comes first.
    ASSERT_EQ(Choose(DrawPathId, 0), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), IndexOf(PointsId));
    Click(0, 20);
    Click(10, 20);
    DoubleClick(10, 20);
    const std::vector<const Feature2dBase*> features = Features();
    ASSERT_EQ(features.size(), 5u);
    ExpectPolyline(features[2], {gp_Pnt2d(0, 20), gp_Pnt2d(10, 20)});
    ExpectPolyline(features[3], {gp_Pnt2d(0, 22), gp_Pnt2d(10, 22)});
    ExpectPolyline(features[4], {gp_Pnt2d(0, 18), gp_Pnt2d(10, 18)});
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(FeatureIds().size(), 2u);
}

struct CountCase {
    const char* name;
    int left;
    int right;
    double spacing;
    std::vector<double> ys;
};

class MultiLineCountTest : public MultiLineCommandTest, public ::testing::WithParamInterface<CountCase> { };

TEST_P(MultiLineCountTest, LinesOnEachSide)
{
    const CountCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kMultiLineId), 1);
    ASSERT_EQ(Count(LeftCountId, c.left), 1);
    ASSERT_EQ(Count(RightCountId, c.right), 1);
    ASSERT_EQ(Spacing(SpacingId, c.spacing), 1);
    ASSERT_EQ(AddPoint(0, 0), 1);
    ASSERT_EQ(AddPoint(10, 0, 1), 1);
    ExpectHorizontalLines(c.ys);
    EXPECT_EQ(UndoSteps(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiLineCountTest,
    ::testing::Values(CountCase{"OneAndOne", 1, 1, 2, {2, -2}},
        CountCase{"LeftOnly", 2, 0, 3, {3, 6}},
        CountCase{"RightOnly", 0, 3, 1.5, {-1.5, -3, -4.5}},
        CountCase{"TwoAndOne", 2, 1, 1, {1, 2, -1}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(MultiLineCommandTest, RowsFollowTheCountsAndTheMethod)
{
    ASSERT_EQ(manager->ExecuteCommand(kMultiLineId), 1);
    const std::vector<int> same{DrawPathId, LeftCountId, RightCountId, MethodId, SpacingId, PointsId};
    const std::vector<int> single{DrawPathId, LeftCountId, RightCountId, SpacingId, PointsId};
    const std::vector<int> sides{DrawPathId, LeftCountId, RightCountId, MethodId, LeftSpacingId, RightSpacingId, PointsId};
    ASSERT_EQ(Spacing(SpacingId, 4), 1);

    // A side without lines needs no method; the one spacing stays with its value.
    ASSERT_EQ(Count(LeftCountId, 0), 1);
    EXPECT_EQ(RowIds(), single);
    EXPECT_TRUE(bar.Has("remove 3"));
    EXPECT_EQ(LengthValue(SpacingId), 4);

    // Back to lines on both sides: the method returns before the spacing, not clearable.
    bar.calls.clear();
    ASSERT_EQ(Count(LeftCountId, 1), 1);
    EXPECT_EQ(RowIds(), same);
    EXPECT_TRUE(bar.Has("insert 3"));
    EXPECT_EQ(Selection(MethodId), 0);
    EXPECT_EQ(Top()->GetParameterItemById(MethodId)->IsClearable(), 0);
    EXPECT_EQ(Top()->GetParameterItemById(MethodId)->GetRetention(), 2);

    // Left and right spacings right after the method, and back.
    ASSERT_EQ(Choose(MethodId, 1), 1);
    EXPECT_EQ(RowIds(), sides);
    EXPECT_EQ(Top()->GetParameterItemById(LeftSpacingId)->GetName(), CStringFromUtf8("左側の間隔"));
    EXPECT_EQ(Top()->GetParameterItemById(RightSpacingId)->GetName(), CStringFromUtf8("右側の間隔"));
    ASSERT_EQ(Choose(MethodId, 0), 1);
    EXPECT_EQ(RowIds(), same);
    EXPECT_EQ(Top()->GetParameterItemById(SpacingId)->GetName(), CStringFromUtf8("間隔"));

    // A side dropped while the sides have their own spacings: one spacing takes the method's place.
    ASSERT_EQ(Choose(MethodId, 1), 1);
    ASSERT_EQ(Count(RightCountId, 0), 1);
    EXPECT_EQ(RowIds(), single);
    EXPECT_TRUE(IsParameterEmpty(IndexOf(SpacingId)));
    EXPECT_TRUE(FeatureIds().empty());
}

TEST_F(MultiLineCommandTest, LeftAndRightSpacingsApart)
{
    ASSERT_EQ(manager->ExecuteCommand(kMultiLineId), 1);
    ASSERT_EQ(Choose(MethodId, 1), 1);
    ASSERT_EQ(Spacing(LeftSpacingId, 1), 1);
    ASSERT_EQ(AddPoint(0, 0), 1);
    // The right spacing is still missing: the finished path waits for it.
    ASSERT_EQ(AddPoint(10, 0, 1), 1);
    EXPECT_TRUE(FeatureIds().empty());
    ASSERT_EQ(Spacing(RightSpacingId, 3), 1);
    ExpectHorizontalLines({1, -3});
}

TEST_F(MultiLineCommandTest, RefusedValuesAreTakenBack)
{
    ASSERT_EQ(manager->ExecuteCommand(kMultiLineId), 1);
    for (const int count : {257, -1}) {
        EXPECT_EQ(Count(LeftCountId, count), 0) << count;
        EXPECT_EQ(IntegerValue(LeftCountId), 1) << count;
    }
    EXPECT_EQ(Count(LeftCountId, 256), 1);
    ASSERT_EQ(Count(LeftCountId, 0), 1);
    EXPECT_EQ(Count(RightCountId, 0), 0);
    EXPECT_EQ(IntegerValue(RightCountId), 1);
    ASSERT_EQ(Count(LeftCountId, 1), 1);

    for (const double spacing : {0.0, -1.0, 1e-8}) {
        EXPECT_EQ(Spacing(SpacingId, spacing), 0) << spacing;
        EXPECT_EQ(IsParameterEmpty(IndexOf(SpacingId)), 1) << spacing;
    }
    ASSERT_EQ(Spacing(SpacingId, 2), 1);
    EXPECT_EQ(Spacing(SpacingId, 0), 0);
    EXPECT_EQ(LengthValue(SpacingId), 2);

    // Doubling back along the last segment is refused; the list keeps its points and the
    // command its track points.
    ASSERT_EQ(AddPoint(0, 0), 1);
    ASSERT_EQ(AddPoint(10, 0), 1);
    EXPECT_EQ(AddPoint(5, 0), 0);
    ASSERT_NE(Points(), nullptr);
    EXPECT_EQ(Points()->GetPointCount(), 2);
    EXPECT_EQ(Top()->GetTrackPoints().Length(), 2);
    // A turn is fine.
    EXPECT_EQ(AddPoint(10, 5), 1);
    EXPECT_EQ(Top()->GetTrackPoints().Length(), 3);
    EXPECT_TRUE(FeatureIds().empty());
}

TEST_F(MultiLineCommandTest, PickedArcGivesConcentricArcs)
{
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(100, 100));
    arc.SetRadius(10);
    arc.SetStartAngle(0);
    arc.SetEndAngle(90);
    arc.SetLayerID(layer);
    const int arcId = doc.AddFeature(&arc, paper, 0);
    ASSERT_GT(arcId, 0);

    ASSERT_EQ(manager->ExecuteCommand(kMultiLineId), 1);
    ASSERT_EQ(Spacing(SpacingId, 2), 1);
    const int path = IndexOf(PointsId);
    ASSERT_EQ(manager->SelectParameterItem(path, 1), 1);
    EXPECT_EQ(ItemId(path), FeatureId);
    ASSERT_EQ(manager->SetFeatureParameter(path, arcId, gp_Pnt2d(110, 100)), 1);

    const std::vector<const Feature2dBase*> features = Features();
    ASSERT_EQ(features.size(), 3u);
    EXPECT_EQ(features[0], doc.GetFeature(arcId));
    std::vector<double> radii;
    for (size_t i = 1; i < features.size(); ++i) {
        ASSERT_EQ(features[i]->GetFeatureType(), FeatureTypeArc);
        const auto* parallel = static_cast<const Arc2dFeature*>(features[i]);
        EXPECT_NEAR(parallel->GetCenterPoint().Distance(gp_Pnt2d(100, 100)), 0, 1e-9);
        radii.push_back(parallel->GetRadius());
    }
    EXPECT_NEAR(radii[0], 8, 1e-9);
    EXPECT_NEAR(radii[1], 12, 1e-9);
    EXPECT_EQ(UndoSteps(), 1);
    // The picked arc is no longer shown selected and the path waits for the next pick.
    EXPECT_EQ(doc.IsSelectedFeature(arcId), 0);
    EXPECT_EQ(IsParameterEmpty(path), 1);
}

TEST_F(MultiLineReplayTest, ClickedPointsAreOwnSnapPoints)
{
    options.values["SnapEnabled"] = 1;
    options.values["SnapType"] = SnapPointTypeEnd;
    options.values["SnapBoxSize"] = 7;
    ASSERT_EQ(manager->ExecuteCommand(kMultiLineId), 1);
    ASSERT_EQ(Spacing(SpacingId, 2), 1);
    Move(21, 21);
    EXPECT_EQ(manager->GetSnapKind(), 0);
    Click(20, 20);
    Move(21, 21);
    EXPECT_EQ(manager->GetSnapKind(), static_cast<int>(SnapPointTypeEnd));
    EXPECT_NEAR(manager->GetCursorLocalPoint().Distance(gp_Pnt2d(20, 20)), 0, 1e-9);
    // Switching to a picked path drops the clicked points, also when switching back.
    const int path = IndexOf(PointsId);
    ASSERT_EQ(manager->SelectParameterItem(path, 1), 1);
    ASSERT_EQ(manager->SelectParameterItem(path, 0), 1);
    Move(21, 21);
    EXPECT_EQ(manager->GetSnapKind(), 0);
}

TEST_F(MultiLineCommandTest, PreviewRunsAlongThePointsAndTheCursorOnceASpacingIsStored)
{
    ASSERT_EQ(manager->ExecuteCommand(kMultiLineId), 1);
    ASSERT_EQ(AddPoint(50, 150), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(250, 150)).empty());

    ASSERT_EQ(Spacing(SpacingId, 20), 1);
    std::vector<QPoint> drawn = Preview(gp_Pnt2d(250, 150));
    const int middle = Client(gp_Pnt2d(0, 150)).y();
    std::vector<QPoint> above, below;
    for (const QPoint& p : drawn)
        (p.y() < middle ? above : below).push_back(p);
    // Client y grows downwards: the left line (y 170) is drawn above the middle.
    ExpectSegment(above, gp_Pnt2d(50, 170), gp_Pnt2d(250, 170));
    ExpectSegment(below, gp_Pnt2d(50, 130), gp_Pnt2d(250, 130));

    // With the cursor doubling back along the points nothing is drawn.
    ASSERT_EQ(AddPoint(250, 150), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(150, 150)).empty());
    EXPECT_FALSE(Preview(gp_Pnt2d(250, 50)).empty());
    EXPECT_TRUE(FeatureIds().empty());
}

} // namespace
