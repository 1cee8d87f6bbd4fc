// The rubber bands of the line commands, drawn with the cursor set as the pointer input sets it.
#include "DrawCommandTestUtil.h"

#include "Circle2dFeature.h"

using namespace drawcommandtest;

namespace {

// Starts line commands by their table ids, gives them some of their parameters and compares the
// pixels of the preview with the segment the command should show. Preview sets the cursor points
// and then calls DrawPreview on the running command, so ExecuteCommand has to succeed first. The
// expected points are local ones, which Client turns into pixels. An empty pixel list means that
// the command has nothing to show yet.
constexpr UINT kLineId = 33412;
constexpr UINT kHorizontalId = 33414;
constexpr UINT kAngledId = 33420;
constexpr UINT kInfiniteId = 33522;

class DrawCommandPreviewTest : public DrawCommandTest {
protected:
    // Every drawn pixel lies on the infinite client line through a and b.
    void ExpectOnLine(const std::vector<QPoint>& drawn, const gp_Pnt2d& a, const gp_Pnt2d& b) const
    {
        ASSERT_FALSE(drawn.empty());
        const QPointF p(Client(a)), q(Client(b));
        const QPointF d = q - p;
        const double length = std::hypot(d.x(), d.y());
        for (const QPoint& pixel : drawn) {
            const QPointF v = QPointF(pixel) - p;
            // The cross product of v and d divided by the length of d is the pixel's distance from
            // the line. Unlike ExpectSegment, nothing bounds the position along the line, so
            // pixels beyond a and b pass. a and b must fall on different pixels, or the length is
            // zero.
            EXPECT_LE(std::abs(v.x() * d.y() - v.y() * d.x()) / length, 2.0) << pixel.x() << ", " << pixel.y();
        }
    }
};

TEST_F(DrawCommandPreviewTest, LineFromTheStartToTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(50, 50)).empty());
    ASSERT_EQ(Point(0, 20, 20), 1);
    ExpectSegment(Preview(gp_Pnt2d(120, 70)), gp_Pnt2d(20, 20), gp_Pnt2d(120, 70));
    // Nothing stays behind in the document.
    EXPECT_TRUE(FeatureIds().empty());
}

TEST_F(DrawCommandPreviewTest, LineOfAStoredLengthTurnsWithTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    ASSERT_EQ(Point(0, 20, 20), 1);
    ASSERT_EQ(Text(2, "50"), 1);
    // The cursor gives the direction and the stored 50 the length: 20 + 50 = 70 along x, although
    // the cursor is 180 away.
    ExpectSegment(Preview(gp_Pnt2d(200, 20)), gp_Pnt2d(20, 20), gp_Pnt2d(70, 20));
    ExpectSegment(Preview(gp_Pnt2d(20, 200)), gp_Pnt2d(20, 20), gp_Pnt2d(20, 70));
}

TEST_F(DrawCommandPreviewTest, LineOfAStoredAngleRunsToTheFootOfTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    ASSERT_EQ(Point(0, 20, 20), 1);
    ASSERT_EQ(manager->SetAngleParameter(3, 0), 1);
    // Angle 0 fixes the line at y = 20, and the cursor (120, 70) projects onto it at (120, 20).
    ExpectSegment(Preview(gp_Pnt2d(120, 70)), gp_Pnt2d(20, 20), gp_Pnt2d(120, 20));
    // The cursor straight above the start: the foot is the start, nothing to draw.
    EXPECT_TRUE(Preview(gp_Pnt2d(20, 90)).empty());
}

TEST_F(DrawCommandPreviewTest, LengthTypedBeforeTheEndShowsTheLineTowardsTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    ASSERT_EQ(Text(0, "100, 100"), 1);
    ASSERT_EQ(Text(2, "5"), 1);
    ExpectSegment(Preview(gp_Pnt2d(100, 200)), gp_Pnt2d(100, 100), gp_Pnt2d(100, 105));
}

TEST_F(DrawCommandPreviewTest, AngledLineWaitsForAnAngle)
{
    ASSERT_EQ(manager->ExecuteCommand(kAngledId), 1);
    ASSERT_EQ(Point(1, 10, 10), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 50)).empty());
    ASSERT_EQ(manager->SetAngleParameter(0, 0), 1);
    ExpectSegment(Preview(gp_Pnt2d(100, 50)), gp_Pnt2d(10, 10), gp_Pnt2d(100, 10));
}

TEST_F(DrawCommandPreviewTest, AngledLineToTheFeatureUnderTheCursor)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(150, 100));
    circle.SetRadius(50);
    circle.SetLayerID(layer);
    const int id = doc.AddFeature(&circle, paper, 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(manager->ExecuteCommand(kAngledId), 1);
    ASSERT_EQ(manager->SetAngleParameter(0, 0), 1);
    // With this alternative the end comes from the feature under the cursor, so the preview
    // without a feature id stays empty.
    ASSERT_EQ(manager->SelectParameterItem(2, 2), 1);
    ASSERT_EQ(Point(1, 20, 100), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(198, 110)).empty());
    std::vector<QPoint> drawn = Preview(gp_Pnt2d(198, 110), id);
    // The circle itself lies under the band: keep the band's row only.
    std::erase_if(drawn, [this](const QPoint& p) { return std::abs(p.y() - Client(gp_Pnt2d(0, 100)).y()) > 2; });
    // The circle meets y = 100 at x = 100 and x = 200; the cursor at x = 198 is near the second.
    ExpectSegment(drawn, gp_Pnt2d(20, 100), gp_Pnt2d(200, 100));
}

TEST_F(DrawCommandPreviewTest, HorizontalLineAndItsLengthAlternative)
{
    ASSERT_EQ(manager->ExecuteCommand(kHorizontalId), 1);
    ASSERT_EQ(Point(0, 100, 100), 1);
    ExpectSegment(Preview(gp_Pnt2d(200, 160)), gp_Pnt2d(100, 100), gp_Pnt2d(200, 100));
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(50, 150)).empty());
    // The cursor's x of 50 lies left of the start, so the 30 is laid off that way: 100 - 30 = 70.
    ASSERT_EQ(manager->SetLengthParameter(1, 30), 1);
    // The pass point follows the cursor.
    ExpectSegment(Preview(gp_Pnt2d(50, 150)), gp_Pnt2d(100, 100), gp_Pnt2d(70, 100));
}

TEST_F(DrawCommandPreviewTest, InfiniteLineNeedsTwoDistinctPoints)
{
    ASSERT_EQ(manager->ExecuteCommand(kInfiniteId), 1);
    ASSERT_EQ(Point(0, 100, 100), 1);
    ExpectOnLine(Preview(gp_Pnt2d(200, 150)), gp_Pnt2d(100, 100), gp_Pnt2d(200, 150));
    // The preview takes points 1e-8 apart as one and has no direction to draw.
    EXPECT_TRUE(Preview(gp_Pnt2d(100 + 1e-8, 100)).empty());
    // The same points, given, make the line.
    EXPECT_EQ(Point(1, 100 + 1e-8, 100), 1);
    EXPECT_EQ(FeatureIds().size(), 1u);
}

} // namespace
