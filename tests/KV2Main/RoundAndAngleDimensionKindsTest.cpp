// What the radius, diameter, angular and arc-length dimension commands do alike: which
// selections start them, and the sizes of a dimension made in a part drawing on the paper.
#include "DimensionCommandTestUtil.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DrawCommandClasses.h"
#include "RadiusDimension2dFeature.h"

#include <array>

using namespace drawcommandtest;

namespace {

// `kind` is the number for the selection test, `command` the one that ExecuteCommand takes, and
// `placementId` the id of the parameter that receives the last point. That id is not an index: it
// goes through FindParameterIndex first.
struct Kind {
    int kind;
    UINT command;
    int placementId;
};
// The order matters: position k here is also the position in SelectionCase::passes and in the
// heights gathered by the scale test. 156, the angular dimension, is the one with a different
// placement id.
constexpr std::array<Kind, 4> kKinds = {{{154, 33556, 7}, {155, 33557, 7}, {156, 33558, 10}, {157, 33559, 7}}};

// The arrow sizes of a dimension of the four kinds (the radius has one arrow).
std::pair<double, double> ArrowSizes(const Feature2dBase* feature)
{
    switch (feature->GetFeatureType()) {
    case FeatureTypeRadiusDimension: {
        // The single arrow size is returned twice, so the second value says nothing new about a
        // radius dimension.
        const double size = static_cast<const RadiusDimension2dFeature*>(feature)->GetArrowSize1();
        return {size, size};
    }
    case FeatureTypeDiameterDimension: {
        const auto* d = static_cast<const DiameterDimension2dFeature*>(feature);
        return {d->GetArrowSize1(), d->GetArrowSize2()};
    }
    case FeatureTypeAngularDimension: {
        const auto* d = static_cast<const AngularDimension2dFeature*>(feature);
        return {d->GetArrowSize1(), d->GetArrowSize2()};
    }
    case FeatureTypeArcDimension: {
        const auto* d = static_cast<const ArcDimension2dFeature*>(feature);
        return {d->GetArrowSize1(), d->GetArrowSize2()};
    }
    default:
        // Any other type gives zeros, which fail a comparison with a setting whose arrow size is
        // not zero.
        return {0, 0};
    }
}

class DimensionKindsTest : public DimensionCommandTest {
protected:
    DimensionKindsTest() { LinkDrawCommandClasses(); }

    // Gives the running command the points it still waits for, about the circle's centre,
    // the placement last.
    void FinishAbout(const Kind& kind, const gp_Pnt2d& c)
    {
        for (const auto& [id, offset] : {std::pair{0, gp_Vec2d(20, 0)}, std::pair{2, gp_Vec2d(0, 20)}}) {
            // Only the arc-length kind, 157, has extra points here, its parameters 0 and 2. The
            // other kinds get -1 and skip the step. Points that the picked arc has already
            // supplied are not empty and are left alone, so this works for circles and arcs alike.
            const int index = kind.kind == 157 ? Top()->FindParameterIndex(id) : -1;
            if (index >= 0 && IsParameterEmpty(index)) {
                ASSERT_EQ(Point(index, c.X() + offset.X(), c.Y() + offset.Y()), 1);
            }
        }
        // The placement lies 50 from the centre (30 across, 40 up), outside the circles and arcs
        // of radius 10 and 20 used in the tests.
        ASSERT_EQ(Point(Top()->FindParameterIndex(kind.placementId), c.X() + 30, c.Y() + 40), 1);
    }
};

struct SelectionCase {
    const char* name;
    // The first number is a position in both the `features` and the `picks` array of the test, so
    // the two arrays must keep the same order.
    std::vector<std::pair<int, FeatureSelectShapeMode>> groups; // feature index, shape
    std::array<int, 4> passes;                                  // for the kinds 154 to 157
};

class DimensionSelectionTest : public DimensionKindsTest, public ::testing::WithParamInterface<SelectionCase> { };

TEST_P(DimensionSelectionTest, StartsOnlyOnItsFeatures)
{
    const SelectionCase& c = GetParam();
    const gp_Pnt2d centre(100, 100);
    // In order: a full circle, its upper half as an arc, a horizontal line and a vertical line.
    // The two lines cross at (50, 200).
    const int features[] = {AddCircle(centre, 20), AddArc(centre, 20, 0, 180), AddLine({0, 200}, {100, 200}),
        AddLine({50, 150}, {50, 290})};
    // Each point lies on the feature at the same position: (120, 100) and (100, 120) are both 20
    // from the centre, and the last two are on the lines.
    const gp_Pnt2d picks[] = {{120, 100}, {100, 120}, {80, 200}, {50, 250}};
    for (size_t k = 0; k < kKinds.size(); ++k) {
        const Kind& kind = kKinds[k];
        doc.GetSelectionManager()->UnselectAll(0);
        for (const auto& [feature, shape] : c.groups)
            Select(features[feature], shape, picks[feature]);
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(kind.kind, &doc), c.passes[k]) << kind.kind;
        const size_t before = FeatureIds().size();
        ASSERT_EQ(manager->ExecuteCommand(kind.command), 1);
        EXPECT_EQ(Top()->IsStartedWithSelection(), c.passes[k]) << kind.kind;
        // A selection that does not fit does not stop the command from starting: it runs with an
        // empty first parameter. It is ended here so that the next kind does not start on top of
        // it.
        if (!c.passes[k]) {
            EXPECT_EQ(IsParameterEmpty(0), 1) << kind.kind;
            manager->EndCommand();
            continue;
        }
        // Taken at its pick; one dimension, then the command ends.
        const auto* item = static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(0));
        int id = -1;
        gp_Pnt2d pick;
        ASSERT_TRUE(item->GetFeatureID(id) && item->GetPickPoint(pick)) << kind.kind;
        EXPECT_EQ(id, features[c.groups.front().first]) << kind.kind;
        EXPECT_NEAR(pick.Distance(picks[c.groups.front().first]), 0, 1e-9) << kind.kind;
        // Everything but the placement comes from an arc or two lines.
        if (c.groups.front().first != 0) {
            EXPECT_EQ(ItemId(Top()->GetCurrentParameter()), kind.placementId) << kind.kind;
        }
        // The angle lies between two lines, so a placement about the circle's centre would make no
        // sense. (70, 230) is up and right of the crossing at (50, 200), between the two picked
        // arms.
        if (kind.kind == 156 && c.groups.size() == 2)
            ASSERT_EQ(Point(Top()->FindParameterIndex(kind.placementId), 70, 230), 1);
        else
            FinishAbout(kind, centre);
        EXPECT_EQ(FeatureIds().size(), before + 1) << kind.kind;
        EXPECT_EQ(manager->GetRunningCommand(), nullptr) << kind.kind;
    }
}

// The four flags follow the kinds 154 to 157. Every accepted case is made of clicks: the same
// circle or lines taken with a rectangle start nothing, and neither does a circle together with an
// arc.
INSTANTIATE_TEST_SUITE_P(Cases, DimensionSelectionTest,
    ::testing::Values(SelectionCase{"ClickedCircle", {{0, FeatureSelectShapePoint}}, {1, 1, 0, 1}},
        SelectionCase{"ClickedArc", {{1, FeatureSelectShapePoint}}, {1, 1, 1, 1}},
        SelectionCase{"TwoClickedLines", {{2, FeatureSelectShapePoint}, {3, FeatureSelectShapePoint}}, {0, 0, 1, 0}},
        SelectionCase{"OneClickedLine", {{2, FeatureSelectShapePoint}}, {0, 0, 0, 0}},
        SelectionCase{"CircleInARectangle", {{0, FeatureSelectShapeRectangle}}, {0, 0, 0, 0}},
        SelectionCase{"LinesInRectangles", {{2, FeatureSelectShapeRectangle}, {3, FeatureSelectShapeRectangle}},
            {0, 0, 0, 0}},
        SelectionCase{"ClickedCircleAndArc", {{0, FeatureSelectShapePoint}, {1, FeatureSelectShapePoint}},
            {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DimensionKindsTest, PartDrawingAtHalfScaleOnThePaper)
{
    // The sizes on the paper itself, by the setting.
    std::array<double, 4> heights {};
    for (size_t k = 0; k < kKinds.size(); ++k) {
        const Kind& kind = kKinds[k];
        const gp_Pnt2d centre(100, 100);
        // For kind 156 the arc is added later, once item 1 of the first parameter is chosen, so
        // the -1 is never picked.
        const int feature = kind.kind == 156 ? -1 : AddArc(centre, 10, 0, 90);
        ASSERT_EQ(manager->ExecuteCommand(kind.command), 1);
        if (kind.kind == 156) {
            ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
            ASSERT_EQ(Pick(0, AddArc(centre, 10, 0, 90), 110, 100), 1);
        } else {
            ASSERT_EQ(Pick(0, feature, 110, 100), 1);
        }
        FinishAbout(kind, centre);
        const Feature2dBase* d = doc.GetFeature(FeatureIds().back());
        ASSERT_TRUE(dynamic_cast<const Dimension2dFeatureBase*>(d) != nullptr) << kind.kind;
        heights[k] = static_cast<const Dimension2dFeatureBase*>(d)->GetValueTextHeight();
        EXPECT_GT(heights[k], 0) << kind.kind;
        EXPECT_DOUBLE_EQ(ArrowSizes(d).first, Setting().GetArrowSize1()) << kind.kind;
        manager->EndCommand();
    }

    const DrawingFeatureBase* part = ActivateHalfScalePart({50, 20});
    for (size_t k = 0; k < kKinds.size(); ++k) {
        const Kind& kind = kKinds[k];
        const gp_Pnt2d centre(40, 60);
        const int arc = AddArc(centre, 10, 0, 90, ArcDirectionCounterClockwise, part);
        gp_Pnt2d pick;
        // The arc's start (50, 60) is in the part's own coordinates, while Pick is given world
        // coordinates. The centre passed to FinishAbout below stays in the part's coordinates.
        part->ConvertPointLocalToWorld(gp_Pnt2d(50, 60), pick);
        ASSERT_EQ(manager->ExecuteCommand(kind.command), 1);
        // Item 1 may already be current, since this command was run with it in the first loop, so
        // it is chosen only when needed.
        if (kind.kind == 156 && Top()->GetParameter(0)->GetCurrentItemIndex() != 1) {
            ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
        }
        ASSERT_EQ(Pick(0, arc, pick.X(), pick.Y()), 1);
        FinishAbout(kind, centre);
        const auto* d = dynamic_cast<const Dimension2dFeatureBase*>(doc.GetFeature(FeatureIds(part).back()));
        ASSERT_NE(d, nullptr) << kind.kind;
        // A part at half scale is drawn at half size, so the stored sizes are doubled to look the
        // same on the paper: a height of 3 is stored as 6 and shown as 3.
        EXPECT_NEAR(d->GetValueTextHeight(), 2 * heights[k], 1e-9) << kind.kind;
        const auto [arrow1, arrow2] = ArrowSizes(d);
        EXPECT_NEAR(arrow1, 2 * Setting().GetArrowSize1(), 1e-9) << kind.kind;
        // The radius is skipped because ArrowSizes repeats its first size, which must not be
        // compared with the setting's second.
        if (kind.kind != 154)
            EXPECT_NEAR(arrow2, 2 * Setting().GetArrowSize2(), 1e-9) << kind.kind;
        // The value is measured in the part drawing.
        EXPECT_EQ(d->GetValueTextManualMode(), 0) << kind.kind;
        // The text compared is a backslash followed by the letter n, not a line break.
        EXPECT_NE(d->GetValueText(), CString("\\n")) << kind.kind;
        manager->EndCommand();
    }
}

} // namespace
