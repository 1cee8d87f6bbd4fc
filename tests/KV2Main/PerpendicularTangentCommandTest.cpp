// The perpendicular, tangent and two-curve tangent line commands.
#include "DrawCommandTestUtil.h"

#include "FeatureParameterItem.h"
#include "InfiniteLine2dFeature.h"

#include <cmath>
#include <optional>

using namespace drawcommandtest;

namespace {

constexpr UINT kPerpendicularId = 33417;
constexpr UINT kTangentId = 33418;
constexpr UINT kTangent2Id = 33419;

// The tests built on this fixture share one path: ExecuteCommand starts a command, Feature and
// Point fill its parameters by index, and the pick that fills the last one adds the line to the
// document. Point and Feature return 1 when the value is taken and 0 when it is refused, so those
// results are checked along with the geometry.
class LineConstructionTest : public DrawCommandTest {
protected:
    // The point is where the feature was picked, not just a detail of the call: where a curve
    // allows several lines, the one nearest this point is built.
    int Feature(int index, int id, double x, double y) { return manager->SetFeatureParameter(index, id, gp_Pnt2d(x, y)); }
    // Relies on the newest feature coming last in FeatureIds and on the list not being empty,
    // since back() on an empty list is undefined. The tests add a base feature first.
    const Feature2dBase* Last() const { return doc.GetFeature(FeatureIds().back()); }
    // The caption of each row, "|" between them.
    std::string Rows() const
    {
        // The separator goes before each caption except the first, so three rows read "a|b|c" and
        // no rows give an empty string. One comparison therefore checks the count, order and text
        // of the rows together.
        std::string names;
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            names += (i ? "|" : "") + std::string(CStringToUtf8(Top()->GetParameterItem(i)->GetName()));
        return names;
    }
    int AddInfiniteLine(const gp_Pnt2d& point, const gp_Dir2d& direction)
    {
        InfiniteLine2dFeature line;
        line.SetPoint(point);
        line.SetDirection(direction);
        line.SetLayerID(layer);
        return doc.AddFeature(&line, doc.GetActiveDrawingFeature(), 0);
    }
};

// --- Perpendicular -------------------------------------------------------------------------

TEST_F(LineConstructionTest, PerpendicularFromTheFootOnTheBase)
{
    // The pick (3, 1) drops onto the base at (3, 0), which fixes the perpendicular as x = 3. The
    // end (7, 5) is then projected onto that line, so only its height counts and the line ends at
    // (3, 5).
    const int base = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(manager->ExecuteCommand(kPerpendicularId), 1);
    EXPECT_EQ(Rows(), "基準図形|垂線の足の点|終点");
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(0))->GetFeatureFilter(), 0xDFEu);
    ASSERT_EQ(Feature(0, base, 5, 0), 1);
    ASSERT_EQ(Point(1, 3, 1), 1);
    EXPECT_EQ(Point(2, 7, 5), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectLine(Last(), gp_Pnt2d(3, 0), gp_Pnt2d(3, 5));
    // All three picks together make one undo step, and the command then waits at parameter 0 for
    // the next line.
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

// The start is the same in both cases; only the pick decides which of the two feet on the circle
// is expected.
struct FootCase {
    const char* name;
    gp_Pnt2d pick;
    gp_Pnt2d foot;
};

class PerpendicularFootTest : public LineConstructionTest, public ::testing::WithParamInterface<FootCase> { };

// The start (3, 4) is 5 from the centre, so the line through the centre meets the circle of radius
// 2 at 2/5 of that vector: (1.2, 1.6) on the near side and (-1.2, -1.6) on the far side.
TEST_P(PerpendicularFootTest, FromTheStartToTheFootNearestThePick)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 2);
    ASSERT_EQ(manager->ExecuteCommand(kPerpendicularId), 1);
    // Choice 1 at parameter 0 switches to the layout that begins with the start point. It has to
    // come before the picks because the indexes mean different things in the two layouts.
    ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
    ASSERT_EQ(Point(0, 3, 4), 1);
    EXPECT_EQ(Feature(1, circle, GetParam().pick.X(), GetParam().pick.Y()), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectLine(Last(), gp_Pnt2d(3, 4), GetParam().foot);
}

INSTANTIATE_TEST_SUITE_P(Cases, PerpendicularFootTest,
    ::testing::Values(FootCase{"FarSide", {-1, -1.5}, {-1.2, -1.6}}, FootCase{"NearSide", {1, 1.5}, {1.2, 1.6}}),
    [](const ::testing::TestParamInfo<FootCase>& info) { return std::string(info.param.name); });

TEST_F(LineConstructionTest, PerpendicularRefusesAnInfiniteLine)
{
    const int line = AddInfiniteLine(gp_Pnt2d(0, 0), gp_Dir2d(1, 0));
    ASSERT_EQ(manager->ExecuteCommand(kPerpendicularId), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
    ASSERT_EQ(Point(0, 3, 4), 1);
    // A refused pick must leave no trace: the one feature counted is the infinite line itself,
    // there is no undo step, and the parameter stays empty for another pick.
    EXPECT_EQ(Feature(1, line, 3, 0), 0);
    EXPECT_EQ(FeatureIds().size(), 1u);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(IsParameterEmpty(1), 1);
}

TEST_F(LineConstructionTest, PerpendicularLayoutsSwapWithParameterZero)
{
    const int base = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(manager->ExecuteCommand(kPerpendicularId), 1);
    // Choosing the layout already shown, or choice 0 at parameter 1, returns 0. Only a real change
    // of layout returns 1.
    EXPECT_EQ(manager->SelectParameterItem(0, 0), 0);
    EXPECT_EQ(manager->SelectParameterItem(1, 0), 0);

    ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
    EXPECT_EQ(Rows(), "始点|基準図形");
    EXPECT_EQ(ItemId(1), 0);
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(1))->GetFeatureFilter(), 0xDFEu);
    EXPECT_EQ(manager->SelectParameterItem(0, 1), 0);

    // A success keeps the layout.
    ASSERT_EQ(Point(0, 4, 6), 1);
    ASSERT_EQ(Feature(1, base, 5, 0), 1);
    ExpectLine(Last(), gp_Pnt2d(4, 6), gp_Pnt2d(4, 0));
    EXPECT_EQ(Rows(), "始点|基準図形");

    ASSERT_EQ(manager->SelectParameterItem(0, 0), 1);
    EXPECT_EQ(Rows(), "基準図形|垂線の足の点|終点");
    // The foot row comes back empty, so nothing entered in the other layout shows up in it.
    EXPECT_EQ(IsParameterEmpty(1), 1);
}

TEST_F(LineConstructionTest, PerpendicularPreviewToTheFeatureUnderTheCursor)
{
    const int base = AddLine(gp_Pnt2d(50, 50), gp_Pnt2d(250, 50));
    ASSERT_EQ(manager->ExecuteCommand(kPerpendicularId), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
    ASSERT_EQ(Point(0, 120, 150), 1);
    // The same start gives no preview while no feature is under the cursor. With the base there,
    // the segment drops from (120, 150) to (120, 50), and the document still holds only the base.
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 200)).empty());
    ExpectSegment(Preview(gp_Pnt2d(200, 50), base), gp_Pnt2d(120, 150), gp_Pnt2d(120, 50));
    EXPECT_EQ(FeatureIds().size(), 1u);
}

// --- Tangent to one curve ------------------------------------------------------------------

struct TouchCase {
    const char* name;
    gp_Pnt2d pick;
    gp_Pnt2d touch;
};

class TangentTouchTest : public LineConstructionTest, public ::testing::WithParamInterface<TouchCase> { };

// With radius 5 and the start 10 from the centre, the touch points lie 5 * 5 / 10 = 2.5 along the
// axis and 5 * sqrt(1 - 0.25), about 4.33, to either side. The pick at the top or bottom chooses
// between them.
TEST_P(TangentTouchTest, FromTheStartToTheTouchNearestThePick)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 5);
    ASSERT_EQ(manager->ExecuteCommand(kTangentId), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
    EXPECT_EQ(Rows(), "始点|基準図形");
    ASSERT_EQ(Point(0, 10, 0), 1);
    EXPECT_EQ(Feature(1, circle, GetParam().pick.X(), GetParam().pick.Y()), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectLine(Last(), gp_Pnt2d(10, 0), GetParam().touch);
}

INSTANTIATE_TEST_SUITE_P(Cases, TangentTouchTest,
    ::testing::Values(TouchCase{"Top", {0, 5}, {2.5, 5 * std::sqrt(0.75)}},
        TouchCase{"Bottom", {0, -5}, {2.5, -5 * std::sqrt(0.75)}}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// The pick (0, 6) is off the circle and is moved to the nearest point on it, (0, 5). The tangent
// there is y = 5, and the end (8, 5) already lies on it.
TEST_F(LineConstructionTest, TangentAtTheFootOfTheTouchPoint)
{
    const int circle = AddCircle(gp_Pnt2d(0, 0), 5);
    ASSERT_EQ(manager->ExecuteCommand(kTangentId), 1);
    EXPECT_EQ(Rows(), "基準図形|接点|終点");
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(0))->GetFeatureFilter(), 0x1F8u);
    ASSERT_EQ(Feature(0, circle, 0, 5), 1);
    ASSERT_EQ(Point(1, 0, 6), 1);
    EXPECT_EQ(Point(2, 8, 5), 1);
    ExpectLine(Last(), gp_Pnt2d(0, 5), gp_Pnt2d(8, 5));
    // And back from layout B.
    ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 0), 1);
    EXPECT_EQ(Rows(), "基準図形|接点|終点");
}

TEST_F(LineConstructionTest, TangentToACircleOfAPartDrawingTouchesItWhereItIsShown)
{
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    ASSERT_EQ(part->SetOrigin(gp_Pnt2d(100, 0)), 1);
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    // Radius 10 at half scale: radius 5 about (100, 0) on the paper.
    const int circle = AddCircle(gp_Pnt2d(0, 0), 10, doc.GetDrawingFeatureByID(partId));
    // The start and the expected line are in paper coordinates, so the paper must still be the
    // active drawing after the part was added.
    ASSERT_EQ(doc.GetActiveDrawingFeature(), paper);
    ASSERT_EQ(manager->ExecuteCommand(kTangentId), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
    ASSERT_EQ(Point(0, 110, 0), 1);
    EXPECT_EQ(Feature(1, circle, 100, 5), 1);
    // The start is 10 from the shown centre (100, 0), so the touch point is 100 + 25 / 10 = 102.5
    // across and about 4.33 up. Using the stored radius of 10 would put the start on the circle
    // itself.
    ExpectLine(Last(), gp_Pnt2d(110, 0), gp_Pnt2d(102.5, 5 * std::sqrt(0.75)));
}

TEST_F(LineConstructionTest, TangentPreviewFollowsTheCursor)
{
    const int circle = AddCircle(gp_Pnt2d(200, 150), 50);
    ASSERT_EQ(manager->ExecuteCommand(kTangentId), 1);
    ASSERT_EQ(manager->SelectParameterItem(0, 1), 1);
    ASSERT_EQ(Point(0, 300, 150), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 200)).empty());
    // The start is 100 from the centre and the radius is 50, so the touch point is 2500 / 100 = 25
    // to the right of the centre. The cursor at the top of the circle selects the upper one.
    ExpectSegment(Preview(gp_Pnt2d(200, 200), circle), gp_Pnt2d(300, 150), gp_Pnt2d(225, 150 + 50 * std::sqrt(0.75)));
}

// --- Tangent to two curves -----------------------------------------------------------------

TEST_F(LineConstructionTest, TangentToTwoCirclesNearestBothPicks)
{
    // Two separate circles have four common tangents. Picks at the top of both select the outer
    // one, y = 1, from (0, 1) to (10, 1).
    const int left = AddCircle(gp_Pnt2d(0, 0), 1);
    const int right = AddCircle(gp_Pnt2d(10, 0), 1);
    ASSERT_EQ(manager->ExecuteCommand(kTangent2Id), 1);
    EXPECT_EQ(Rows(), "基準図形 1|基準図形 2");
    EXPECT_EQ(static_cast<const FeatureParameterItem*>(Top()->GetParameterItem(1))->GetFeatureFilter(), 0x78u);
    ASSERT_EQ(Feature(0, left, 0, 1), 1);
    EXPECT_EQ(Feature(1, right, 10, 1), 1);
    ASSERT_EQ(FeatureIds().size(), 3u);
    ExpectLine(Last(), gp_Pnt2d(0, 1), gp_Pnt2d(10, 1));

    // The same circle twice touches nothing.
    ASSERT_EQ(Feature(0, left, 0, 1), 1);
    EXPECT_EQ(Feature(1, left, 0, -1), 0);
    EXPECT_EQ(FeatureIds().size(), 3u);
    // The refused second attempt adds no undo step to the one from the first line.
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(LineConstructionTest, TangentToTwoCirclesPreviewWithTheSecondUnderTheCursor)
{
    const int left = AddCircle(gp_Pnt2d(100, 100), 10);
    const int right = AddCircle(gp_Pnt2d(300, 100), 10);
    ASSERT_EQ(manager->ExecuteCommand(kTangent2Id), 1);
    // Picking the bottom of the left circle asks for the lower outer tangent, y = 90. There is no
    // preview over empty paper or over the left circle again, since two different circles are
    // needed.
    ASSERT_EQ(Feature(0, left, 100, 90), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(300, 200)).empty());
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 90), left).empty());
    ExpectSegment(Preview(gp_Pnt2d(300, 90), right), gp_Pnt2d(100, 90), gp_Pnt2d(300, 90));
}

} // namespace
