/*
 * Checks how a line is cut by a box, with the pieces outside it handed to a callback. A table of
 * horizontal lines runs against one fixed box through Separate, and a ResolveRecorder collects the
 * pieces so that their ends and attributes can be compared with the source line.
 */
#include <gtest/gtest.h>

#include "DimensionTool.h"
#include "FeatureResolver.h"
#include "Line2dFeature.h"
#include "ResolveRecorder.h"

using namespace resolvetest;

namespace {

// The box from x 4 to 6 around the X axis.
void Box(gp_Pnt2d& c1, gp_Pnt2d& c2, gp_Pnt2d& c3, gp_Pnt2d& c4)
{
    DimensionTool::GetOffsetSquare(gp_Pnt2d(4, -1), 0, 2, 2, 0, c1, c2, c3, c4);
}

// The four attribute values all differ, so a piece that lost or swapped one of them would show.
Line2dFeature Line(double x1, double x2)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x1, 0), gp_Pnt2d(x2, 0));
    line.SetRecordID(8);
    line.SetColorNo(3);
    line.SetLineTypeNo(2);
    line.SetLayerID(5);
    return line;
}

// The recorder supplies both user pointers, so its Proc must be passed together with them.
int Separate(const Line2dFeature& line, BOOL firstOnly, ResolveRecorder& r)
{
    gp_Pnt2d c1, c2, c3, c4;
    Box(c1, c2, c3, c4);
    return FeatureResolver::ResolveSeparateLineByBox(nullptr, &line, c1, c2, c3, c4, firstOnly, ResolveRecorder::Proc, &r,
        r.User2());
}

} // namespace

TEST(FeatureResolverSeparateTest, PiecesOutsideTheBox)
{
    // A line from 0 to 10 leaves 0 to 4 and 6 to 10; with firstOnly set, the walk ends after 0 to
    // 4 and still returns 1. A line wholly inside leaves nothing and returns 0.
    struct Case {
        const char* what;
        double x1, x2;
        BOOL firstOnly;
        int result;
        std::vector<std::pair<double, double>> pieces;
    } cases[] = {
        {"through", 0, 10, FALSE, 1, {{0, 4}, {6, 10}}},
        {"through, first only", 0, 10, TRUE, 1, {{0, 4}}},
        {"ending inside", 0, 5, FALSE, 1, {{0, 4}}},
        {"starting inside", 5, 10, FALSE, 1, {{6, 10}}},
        {"outside", 7, 10, FALSE, 1, {{7, 10}}},
        {"inside", 4.5, 5.5, FALSE, 0, {}},
    };
    for (const Case& c : cases) {
        ResolveRecorder r;
        EXPECT_EQ(Separate(Line(c.x1, c.x2), c.firstOnly, r), c.result) << c.what;
        ASSERT_EQ(r.Count(), static_cast<int>(c.pieces.size())) << c.what;
        for (int i = 0; i < r.Count(); ++i) {
            const auto& piece = r.As<Line2dFeature>(i);
            ExpectPoint(piece.GetStartPoint(), c.pieces[i].first, 0);
            ExpectPoint(piece.GetEndPoint(), c.pieces[i].second, 0);
            EXPECT_EQ(piece.GetRecordID(), 8);
            EXPECT_EQ(piece.GetColorNo(), 3);
            EXPECT_EQ(piece.GetLineTypeNo(), 2);
            EXPECT_EQ(piece.GetLayerID(), 5);
        }
    }
    // This recorder answers 0, so the second piece is not handed over and the result is 0.
    ResolveRecorder stopped(0);
    EXPECT_EQ(Separate(Line(0, 10), FALSE, stopped), 0);
    EXPECT_EQ(stopped.Count(), 1);
    // A line of no length draws nothing.
    ResolveRecorder none;
    EXPECT_EQ(Separate(Line2dFeature(), FALSE, none), 0);
    EXPECT_EQ(none.Count(), 0);
}
