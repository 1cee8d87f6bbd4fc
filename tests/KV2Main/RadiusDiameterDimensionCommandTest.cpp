// The radius and diameter dimension commands.
#include "DimensionCommandTestUtil.h"

#include "DiameterDimension2dFeature.h"
#include "PointParameterItem.h"
#include "RadiusDiameterDimension2dCommands.h"
#include "RadiusDimension2dFeature.h"

#include <optional>

using namespace drawcommandtest;

namespace {

// The two command ids are passed to ExecuteCommand, and most tests loop over both or take one as a
// parameter, so that one body covers the radius and the diameter command.
constexpr UINT kRadiusId = 33556;
constexpr UINT kDiameterId = 33557;

// Rows: 図形, 寸法値の入力, 寸法値の位置, 配置点; with "手動" the text row comes at 2.
constexpr int kInputRow = 1;
constexpr int kPositionRow = 2;
// Holds only while the input list is on automatic. With the manual text row inserted at 2, the
// position list moves to 3 and the placement point to 4, which is why those tests pass a literal
// 4. The free text position adds its row after this one, so there the constant still fits.
constexpr int kPlacementRow = 3;

// Shared fixture of the tests below. Both helpers read the feature with the last id in FeatureIds,
// so they must be called before anything else is added to the document.
class RoundDimensionCommandTest : public DimensionCommandTest {
protected:
    // The start and end point of the last dimension, radius or diameter.
    std::optional<std::pair<gp_Pnt2d, gp_Pnt2d>> LastPoints() const
    {
        const std::vector<int> ids = FeatureIds();
        const Feature2dBase* feature = ids.empty() ? nullptr : doc.GetFeature(ids.back());
        // The casts tell the two kinds apart. If the last feature is still the picked circle, both
        // fail and the result is empty, so a command that added nothing shows up as a missing
        // value and not as wrong points.
        if (const auto* radius = dynamic_cast<const RadiusDimension2dFeature*>(feature))
            return std::pair{radius->GetStartPoint(), radius->GetEndPoint()};
        if (const auto* diameter = dynamic_cast<const DiameterDimension2dFeature*>(feature))
            return std::pair{diameter->GetStartPoint(), diameter->GetEndPoint()};
        return std::nullopt;
    }
    const Dimension2dFeatureBase* LastDimension() const
    {
        const std::vector<int> ids = FeatureIds();
        return ids.empty() ? nullptr : dynamic_cast<const Dimension2dFeatureBase*>(doc.GetFeature(ids.back()));
    }
};

void ExpectNear(const gp_Pnt2d& actual, const gp_Pnt2d& expected)
{
    // The distance alone does not show where the point went, so a failure also prints the actual
    // coordinates.
    EXPECT_NEAR(actual.Distance(expected), 0, 1e-9) << actual.X() << ", " << actual.Y();
}

TEST_F(RoundDimensionCommandTest, RowsAsSetUp)
{
    for (const UINT command : {kRadiusId, kDiameterId}) {
        ASSERT_EQ(manager->ExecuteCommand(command), 1);
        EXPECT_EQ(RowNames(), Names({"図形", "寸法値の入力", "寸法値の位置", "配置点"}));
        // The cast is unchecked. The type assertion after it stops the test before the
        // feature-specific getters are read from another kind of item.
        const auto* feature = static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(0));
        ASSERT_EQ(feature->GetType(), ParameterItemTypeFeature);
        EXPECT_EQ(feature->GetId(), 0);
        EXPECT_EQ(feature->GetFeatureFilter(), 24u);
        EXPECT_EQ(feature->GetRetention(), 0);
        EXPECT_EQ(Top()->GetParameter(0)->GetItemCount(), 1);
        ExpectValueLists(kInputRow, 1, kPositionRow, 5);
        // Item ids are not row indexes: the placement point has id 7 in row 3, the manual text id
        // 2, and the free text point id 6 in row 4. Rows shift with the chosen options, ids do
        // not.
        EXPECT_EQ(ItemId(kPlacementRow), 7);
        // The base point refers to the item with id 0, the feature row checked above. The base
        // point tests further down show the result: the centre of the picked circle.
        EXPECT_EQ(Top()->GetParameterItem(kPlacementRow)->GetBasePointItemId(), 0);
        manager->EndCommand();
    }
}

struct PlacementCase {
    const char* name;
    UINT command;
    bool arc; // the quarter arc 0 to 90 degrees instead of the whole circle
    // The placement click, as an offset from the centre.
    gp_Pnt2d q;
    // Expected ends, also as offsets. The start lies on the side of the click; the end is the
    // centre for a radius and the opposite point of the circle for a diameter.
    gp_Pnt2d start, end;
};

class RoundPlacementTest : public RoundDimensionCommandTest, public ::testing::WithParamInterface<PlacementCase> { };

// Radius 10 about (100, 100); the expected points are relative to the centre.
TEST_P(RoundPlacementTest, OnTheLineThroughTheCentre)
{
    const PlacementCase& c = GetParam();
    const gp_Pnt2d centre(100, 100);
    const int feature = c.arc ? AddArc(centre, 10, 0, 90) : AddCircle(centre, 10);
    // Drops the step of adding the circle or arc, so that the undo count checked below is that of
    // the command alone.
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(c.command), 1);
    // The point at 0 degrees lies on the whole circle and is also the start of the quarter arc, so
    // the same pick serves both shapes.
    ASSERT_EQ(Pick(0, feature, 110, 100), 1);
    // The pick jumps from row 0 to row 3, since the two lists in between already hold an option.
    EXPECT_EQ(Top()->GetCurrentParameter(), kPlacementRow);
    ASSERT_EQ(Point(kPlacementRow, 100 + c.q.X(), 100 + c.q.Y()), 1);

    ASSERT_EQ(FeatureIds().size(), 2u);
    const auto points = LastPoints();
    ASSERT_TRUE(points.has_value());
    EXPECT_EQ(doc.GetFeature(FeatureIds().back())->GetFeatureType(),
        c.command == kRadiusId ? FeatureTypeRadiusDimension : FeatureTypeDiameterDimension);
    ExpectNear(points->first, centre.Translated(gp_Vec2d(c.start.XY())));
    ExpectNear(points->second, centre.Translated(gp_Vec2d(c.end.XY())));
    const Dimension2dFeatureBase* d = LastDimension();
    EXPECT_EQ(d->GetLayerID(), layer);
    EXPECT_EQ(d->GetValueTextManualMode(), 0);
    // The whole dimension must be undone in a single step.
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LastUndoName(), CString());
    // Waiting for the next circle, the lists kept.
    EXPECT_EQ(manager->GetRunningCommand(), Top());
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(kPlacementRow), 1);
    EXPECT_EQ(IsParameterEmpty(kInputRow), 0);
}

// The click gives only a direction, and its offset is scaled to the radius. For {30, 40} the
// distance is 50, so the factor 10/50 gives {6, 8}; for {-3, 4}, inside the circle, the distance
// is 5 and the factor 2 gives {-6, 8}. A click on the centre has no direction and falls back to
// the X axis. The case names become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RoundPlacementTest,
    ::testing::Values(PlacementCase{"Radius", kRadiusId, false, {30, 40}, {6, 8}, {0, 0}},
        PlacementCase{"Diameter", kDiameterId, false, {30, 40}, {6, 8}, {-6, -8}},
        PlacementCase{"RadiusInside", kRadiusId, false, {-3, 4}, {-6, 8}, {0, 0}},
        PlacementCase{"RadiusOnTheCentre", kRadiusId, false, {0, 0}, {10, 0}, {0, 0}},
        PlacementCase{"DiameterOnTheCentre", kDiameterId, false, {0, 0}, {10, 0}, {-10, 0}},
        // An arc counts as its whole circle.
        PlacementCase{"RadiusBeyondTheArc", kRadiusId, true, {-30, -40}, {-6, -8}, {0, 0}},
        PlacementCase{"DiameterBeyondTheArc", kDiameterId, true, {0, -20}, {0, -10}, {0, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundDimensionCommandTest, ManualStartsAsTheAutomaticText)
{
    for (const UINT command : {kRadiusId, kDiameterId}) {
        const int circle = AddCircle({100, 100}, 10);
        ASSERT_EQ(manager->ExecuteCommand(command), 1);
        ASSERT_EQ(Pick(0, circle, 110, 100), 1);
        ASSERT_EQ(Point(kPlacementRow, 130, 140), 1);
        const CString automatic = LastDimension()->GetValueText();
        // The value is the radius 10 or the diameter 20 with two decimals. A search is used so
        // that other characters around the number do not matter.
        EXPECT_NE(Utf8(automatic).find(command == kRadiusId ? "10.00" : "20.00"), std::string::npos)
            << Utf8(automatic);

        ASSERT_EQ(Pick(0, circle, 110, 100), 1);
        // Forgets the earlier calls, so that the "update 2" found below can only come from
        // switching to manual.
        bar.calls.clear();
        ASSERT_EQ(Option(kInputRow, 1), 1);
        EXPECT_EQ(RowNames(), Names({"図形", "寸法値の入力", "(寸法値文字)", "寸法値の位置", "配置点"}));
        EXPECT_EQ(ItemId(2), 2);
        // The circle is already picked when the option changes, so the new row starts with the
        // text the automatic mode would have written.
        EXPECT_EQ(RowText(2), automatic);
        EXPECT_TRUE(bar.Has("update 2"));
        // Typed over, the text is the value.
        ASSERT_EQ(TypeText(2, "R十"), 1);
        ASSERT_EQ(Point(4, 90, 120), 1);
        EXPECT_EQ(Utf8(LastDimension()->GetValueText()), "R十");
        EXPECT_EQ(LastDimension()->GetValueTextManualMode(), 1);
        manager->EndCommand();
        // The lists come back as left: set "自動" for the next kind.
        ASSERT_EQ(manager->ExecuteCommand(command), 1);
        // Without this the diameter pass would open with five rows, and kPlacementRow would point
        // at the position list.
        ASSERT_EQ(Option(kInputRow, 0), 1);
        manager->EndCommand();
        for (const int id : FeatureIds())
            doc.DeleteFeature(id, 0);
    }
}

TEST_F(RoundDimensionCommandTest, TooLongATextResetsTheInputs)
{
    const int circle = AddCircle({100, 100}, 10);
    ASSERT_EQ(manager->ExecuteCommand(kRadiusId), 1);
    // Here manual is chosen before the circle is picked, the reverse of the order in the test
    // above.
    ASSERT_EQ(Option(kInputRow, 1), 1);
    ASSERT_EQ(Pick(0, circle, 110, 100), 1);
    const std::string text(257, 'a');
    ASSERT_EQ(TypeText(2, text.c_str()), 1);
    // The creator refuses the text: nothing added, and the inputs start over.
    EXPECT_EQ(Point(4, 130, 140), 0);
    EXPECT_EQ(FeatureIds().size(), 1u);
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    EXPECT_EQ(IsParameterEmpty(4), 1);
    // Only the inputs are cleared. The list stays on manual, so the five rows remain and the retry
    // below can use rows 2 and 4 again without restarting the command.
    EXPECT_EQ(ListOption(kInputRow), 1);
    EXPECT_EQ(RowNames(), Names({"図形", "寸法値の入力", "(寸法値文字)", "寸法値の位置", "配置点"}));
    // 256 bytes are taken.
    ASSERT_EQ(Pick(0, circle, 110, 100), 1);
    // The limit is inclusive: 256 passes where 257 was refused. Each 'a' is one byte, so
    // characters and bytes agree here.
    ASSERT_EQ(TypeText(2, std::string(256, 'a').c_str()), 1);
    ASSERT_EQ(Point(4, 130, 140), 1);
    EXPECT_EQ(FeatureIds().size(), 2u);
}

TEST_F(RoundDimensionCommandTest, FreeTextPosition)
{
    const int circle = AddCircle({100, 100}, 10);
    ASSERT_EQ(manager->ExecuteCommand(kDiameterId), 1);
    ASSERT_EQ(Option(kPositionRow, 2), 1);
    EXPECT_EQ(RowNames(), Names({"図形", "寸法値の入力", "寸法値の位置", "配置点", "寸法値配置点"}));
    EXPECT_EQ(ItemId(4), 6);
    ASSERT_EQ(Pick(0, circle, 110, 100), 1);
    ASSERT_EQ(Point(kPlacementRow, 130, 140), 1);
    // The placement point no longer finishes the command. The document still holds only the circle
    // until the text point in row 4 is given.
    EXPECT_EQ(FeatureIds().size(), 1u);
    ASSERT_EQ(Point(4, 160, 170), 1);
    const Dimension2dFeatureBase* d = LastDimension();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetValueTextPosFreeMode(), DimTextPosFreeWithLeader);
    // The text point is kept exactly as clicked and is not moved onto the dimension line.
    ExpectNear(d->GetValueTextPoint(), gp_Pnt2d(160, 170));
}

// --- Base point ----------------------------------------------------------------------------

TEST_F(RoundDimensionCommandTest, NoBasePointOutsideThePlacement)
{
    const int circle = AddCircle({100, 100}, 10);
    ASSERT_EQ(manager->ExecuteCommand(kRadiusId), 1);
    gp_Pnt2d point;
    // "図形" still empty.
    EXPECT_EQ(Top()->GetParameterPoint(kPlacementRow, point), 0);
    ASSERT_EQ(Pick(0, circle, 110, 100), 1);
    // The rows before the placement have no base point even with a circle picked, and neither has
    // index 7, which lies beyond the four rows.
    for (const int index : {0, kInputRow, kPositionRow, 7})
        EXPECT_EQ(Top()->GetParameterPoint(index, point), 0) << index;
    ASSERT_EQ(Top()->GetParameterPoint(kPlacementRow, point), 1);
    ExpectNear(point, gp_Pnt2d(100, 100));
}

// Moves over the view with the angular snap on: the snap's base point is the reference the
// command gives.
class RoundBasePointTest : public RoundDimensionCommandTest {
protected:
    RoundBasePointTest()
    {
        // Of these three settings only the angular snap is on, so that a snapped move can be put
        // down to it.
        options.values = {{"SnapEnabled", 0}, {"SnapAngularEnabled", 1}, {"GridSnapMode", 0}};
        manager->SetOptions(&options);
        site.view = view.get();
        tab.drawView = &site;
    }
    // The world point of the snap base after a move to the local point.
    std::optional<gp_Pnt2d> SnapBaseAt(const gp_Pnt2d& local)
    {
        const QPoint client = Client(local);
        manager->OnMouseMove(0, CPoint(client.x(), client.y()));
        // A move that did not snap gives no value, which lets the tests tell a missing snap from a
        // wrong base point.
        if (!manager->IsAngularSnapped())
            return std::nullopt;
        return manager->GetSnapBasePoint();
    }

    ReplayOptions options;
    PointerViewSite site;
};

TEST_F(RoundBasePointTest, CentreOfThePickedCircle)
{
    const int circle = AddCircle({100, 100}, 10);
    ASSERT_EQ(manager->ExecuteCommand(kDiameterId), 1);
    ASSERT_EQ(Pick(0, circle, 110, 100), 1);
    // The offset from the centre is (30.3, 29.7), about 44.4 degrees. That is close enough to the
    // diagonal for the angular snap to take hold, yet not exactly on it.
    const auto base = SnapBaseAt({130.3, 129.7});
    ASSERT_TRUE(base.has_value());
    ExpectNear(*base, gp_Pnt2d(100, 100));
}

TEST_F(RoundBasePointTest, CentreOfACircleOfAPartDrawingAtHalfScale)
{
    const DrawingFeatureBase* part = ActivateHalfScalePart({100, 50});
    const gp_Pnt2d centre(40, 60);
    const int circle = AddCircle(centre, 10, part);
    gp_Pnt2d world;
    part->ConvertPointLocalToWorld(centre, world);
    // Makes sure the two coordinate systems really differ for this point. Otherwise the last check
    // could not tell a world centre from a local one.
    ASSERT_GT(world.Distance(centre), 1.0);

    ASSERT_EQ(manager->ExecuteCommand(kRadiusId), 1);
    gp_Pnt2d pick;
    // The local point (50, 60) is the centre moved by the radius along X, so it lies on the
    // circle. It is converted because the pick is given in world coordinates.
    part->ConvertPointLocalToWorld(gp_Pnt2d(50, 60), pick);
    ASSERT_EQ(Pick(0, circle, pick.X(), pick.Y()), 1);
    // The part is active here, so the move is given in its coordinates: (30.2, 29.8) from the
    // local centre, again near the diagonal. The base point still comes back in world coordinates.
    const auto base = SnapBaseAt({70.2, 89.8});
    ASSERT_TRUE(base.has_value());
    ExpectNear(*base, world);
}

TEST_F(RoundBasePointTest, CentreOfAPartDrawingCirclePickedOnThePaper)
{
    const DrawingFeatureBase* part = ActivateHalfScalePart({100, 50});
    const int circle = AddCircle({40, 60}, 10, part);
    // The paper is made active in both the document and the view, so that the circle is picked
    // from outside the part that owns it.
    ASSERT_EQ(doc.ActivateDrawingFeature(paper, 0), 1);
    view->SetActiveDrawingFeature(paper);
    gp_Pnt2d world, pick;
    part->ConvertPointLocalToWorld(gp_Pnt2d(40, 60), world);
    part->ConvertPointLocalToWorld(gp_Pnt2d(50, 60), pick);

    ASSERT_EQ(manager->ExecuteCommand(kRadiusId), 1);
    ASSERT_EQ(Pick(0, circle, pick.X(), pick.Y()), 1);
    const auto base = SnapBaseAt(world.Translated(gp_Vec2d(20.2, 19.8)));
    ASSERT_TRUE(base.has_value());
    ExpectNear(*base, world);
    // The dimension of the copy lies in the paper's coordinates.
    ASSERT_EQ(Point(kPlacementRow, world.X() + 30, world.Y()), 1);
    const auto points = LastPoints();
    ASSERT_TRUE(points.has_value());
    // The radius of 10 measures 5 on the paper at half scale, and the click straight to the right
    // puts the start at (5, 0) from the centre.
    ExpectNear(points->first, world.Translated(gp_Vec2d(5, 0)));
}

// --- Preview -------------------------------------------------------------------------------

TEST_F(RoundDimensionCommandTest, PreviewShowsWhatAClickAdds)
{
    for (const UINT command : {kRadiusId, kDiameterId}) {
        const int circle = AddCircle({200, 150}, 40);
        ASSERT_EQ(manager->ExecuteCommand(command), 1);
        ASSERT_EQ(Pick(0, circle, 240, 150), 1);
        const gp_Pnt2d q(260, 230);
        // Must be taken before the click, because the click completes the dimension and empties
        // the feature and placement rows.
        const std::vector<QPoint> drawn = Preview(q);
        ASSERT_FALSE(drawn.empty());
        ASSERT_EQ(Point(kPlacementRow, q.X(), q.Y()), 1);
        ASSERT_NE(LastDimension(), nullptr);
        // The preview has to match, point for point, the added dimension drawn in the same
        // rubberband manner.
        EXPECT_EQ(drawn, DrawnAsRubberband(LastDimension()));
        manager->EndCommand();
        for (const int id : FeatureIds())
            doc.DeleteFeature(id, 0);
    }
}

TEST_F(RoundDimensionCommandTest, PreviewOverAFeatureUnderTheCursor)
{
    const int circle = AddCircle({200, 150}, 40);
    const int line = AddLine({50, 50}, {150, 50});
    // A circle far too small to dimension. The check after it makes sure it was really added, so
    // that the empty preview below comes from its size.
    const int tiny = AddCircle({300, 250}, 1e-7);
    ASSERT_NE(tiny, -1);
    ASSERT_EQ(manager->ExecuteCommand(kRadiusId), 1);
    // Nothing is picked yet in any of these calls. Hovering over a usable circle is enough for a
    // preview, while a line, the tiny circle and empty space draw nothing.
    EXPECT_FALSE(Preview(gp_Pnt2d(240, 150), circle).empty());
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 50), line).empty());
    EXPECT_TRUE(Preview(gp_Pnt2d(300, 250), tiny).empty());
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 100)).empty());
}

} // namespace
