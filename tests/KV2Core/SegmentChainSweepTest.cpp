#include "GeometryTestUtil.h"
#include "GeometryTool.h"
#include "Polyline2dFeature.h"
#include "SegmentChainSweep.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using geometrytest::Points;

// Every pair in chain order, as the sweep must answer.
int EveryPair(const TColgp_SequenceOfPnt2d& p, int closed)
{
    const int n = p.Length();
    for (int i = 1; i <= n - 1; ++i) {
        for (int j = i + 2; j <= n - 1; ++j) {
            if (closed && i == 1 && j == n - 1)
                continue;
            if (GeometryTool::MatchSegments(p.Value(i), p.Value(i + 1), p.Value(j), p.Value(j + 1)))
                return 1;
        }
    }
    return 0;
}

} // namespace

TEST(SegmentChainSweep, AnswersTheCasesAsEveryPair)
{
    struct Case {
        const char* what;
        TColgp_SequenceOfPnt2d points;
        int crossing;
    } cases[] = {
        {"figure eight", Points({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), 1},
        {"closed figure eight", Points({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}), 1},
        {"closed square", Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 0},
        {"open zigzag", Points({{0, 0}, {1, 1}, {2, 0}, {3, 1}}), 0},
        {"there and back", Points({{0, 0}, {10, 0}, {0, 0}}), 0},
        // A segment that ends on an earlier one touches it; one that starts there does not.
        {"ends on an earlier side", Points({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 0}}), 1},
        {"starts on an earlier side", Points({{0, 0}, {10, 0}, {5, 0}, {5, 5}}), 0},
        {"back to an earlier corner", Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {10, 0}}), 1},
        // Parallel segments never cross, also where they overlap.
        {"collinear overlap", Points({{0, 0}, {10, 0}, {10, 1}, {20, 1}, {20, 0}, {5, 0}}), 0},
        {"closed with a crossing far from the seam",
            Points({{0, 0}, {20, 0}, {20, 10}, {12, 10}, {12, -5}, {8, -5}, {8, 10}, {0, 10}, {0, 0}}), 1},
        // Long segments spanning one another across the whole chain.
        {"comb of long teeth", Points({{0, 0}, {100, 1}, {0, 2}, {100, 3}, {0, 4}, {100, 5}}), 0},
        {"comb crossed by its last tooth", Points({{0, 0}, {100, 1}, {0, 2}, {100, 3}, {0, 4}, {50, -1}}), 1},
    };
    for (const Case& c : cases) {
        Polyline2dFeature polyline;
        ASSERT_EQ(polyline.SetPointArray(c.points), 1) << c.what;
        EXPECT_EQ(polyline.HasSelfIntersection(), c.crossing) << c.what;
        EXPECT_EQ(EveryPair(c.points, polyline.IsClosed()), c.crossing) << c.what;
    }
}

// Chains on a small grid touch and overlap all the time; long random chains sweep many
// segments at once. Both flags of closedness are asked.
TEST(SegmentChainSweep, RandomChainsAnswerAsEveryPair)
{
    std::mt19937 random(5);
    int crossings = 0, clear = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool grid = round % 3 != 0;
        const int n = grid ? std::uniform_int_distribution<int>(4, 14)(random)
                           : std::uniform_int_distribution<int>(4, 120)(random);
        TColgp_SequenceOfPnt2d points;
        while (points.Length() < n) {
            gp_Pnt2d p = grid ? gp_Pnt2d(std::uniform_int_distribution<int>(0, 4)(random),
                                    std::uniform_int_distribution<int>(0, 4)(random))
                              : gp_Pnt2d(std::uniform_real_distribution<double>(0, 100)(random),
                                    std::uniform_real_distribution<double>(0, 3)(random));
            if (points.IsEmpty() || p.Distance(points.Last()) > 1e-3)
                points.Append(p);
        }
        if (round % 5 == 0)
            points.Append(points.First());
        for (int closed : {0, 1}) {
            const int expected = EveryPair(points, closed);
            ASSERT_EQ(HasSegmentChainCrossing(points, closed), expected) << "round " << round << " closed " << closed;
            (expected ? crossings : clear) += 1;
        }
    }
    // Both answers were met often.
    EXPECT_GT(crossings, 500);
    EXPECT_GT(clear, 500);
}
