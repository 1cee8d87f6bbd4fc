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

// The ordered sweep alone, and the box sweep that goes before it on ordinary outlines, agree;
// their answer.
int BothSweeps(const TColgp_SequenceOfPnt2d& p, int closed)
{
    const int ordered = HasSegmentChainCrossing(p, closed, 0);
    const int mixed = HasSegmentChainCrossing(p, closed);
    EXPECT_EQ(ordered, mixed);
    return ordered;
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
        EXPECT_EQ(BothSweeps(c.points, polyline.IsClosed()), c.crossing) << c.what;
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
            ASSERT_EQ(BothSweeps(points, closed), expected) << "round " << round << " closed " << closed;
            (expected ? crossings : clear) += 1;
        }
    }
    // Both answers were met often.
    EXPECT_GT(crossings, 500);
    EXPECT_GT(clear, 500);
}

namespace {

TColgp_SequenceOfPnt2d Sequence(const std::vector<gp_Pnt2d>& points)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : points)
        s.Append(p);
    return s;
}

// A closed star around (offset, offset): one vertex per angle step at a random radius between
// scale / 2 and scale, the closing point repeated. It never crosses itself.
std::vector<gp_Pnt2d> Star(std::mt19937& random, int vertices, double scale, double offset)
{
    std::uniform_real_distribution<double> radius(0.5 * scale, scale);
    std::vector<gp_Pnt2d> points;
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2.0 * M_PI * i / vertices;
        const double r = radius(random);
        points.emplace_back(offset + r * std::cos(angle), offset + r * std::sin(angle));
    }
    points.push_back(points.front());
    return points;
}

} // namespace

// Stars whose every segment the sweep must pass, at several sizes and far from the origin,
// with one vertex moved onto another segment or vertex, or a hair either side of it (at and
// about the tolerance, where the answer turns), or with collinear vertices and spurs added.
// Also asked open and in reverse order.
TEST(SegmentChainSweep, StarsTouchedAtTheToleranceAnswerAsEveryPair)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double scales[] = {1e-3, 1.0, 1000.0};
    const double hairs[] = {0.0, 1e-12, -1e-12, 1e-9, -1e-9, 5e-8, -5e-8, 1e-7, -1e-7, 1.2e-7,
        -1.2e-7, 1e-6, -1e-6, 1e-4, -1e-4};
    int crossings = 0, clear = 0;
    for (int round = 0; round < 1500; ++round) {
        const int n = std::uniform_int_distribution<int>(6, round % 10 == 0 ? 400 : 40)(random);
        const double scale = scales[round % 3];
        const double offset = (round / 3) % 2 == 0 ? 0.0 : 12345.678 * scale;
        std::vector<gp_Pnt2d> points = Star(random, n, scale, offset);
        // Points 1 .. n - 1 of the zero-based list are the vertices away from the seam.
        auto vertex = [&] { return std::uniform_int_distribution<int>(1, n - 1)(random); };
        const int kind = std::uniform_int_distribution<int>(0, 5)(random);
        if (kind == 1 || kind == 2) {
            // A vertex onto a segment that does not hold it (kind 1), or onto a vertex (kind 2),
            // shifted by a hair across the segment, in units of the segment's length.
            const int k = vertex();
            int m = std::uniform_int_distribution<int>(0, n - 1)(random);
            if (m == k || m == k - 1)
                m = (k + 2) % n;
            const gp_Pnt2d a = points[m], b = points[m + 1];
            const double u = kind == 1 ? unit(random) : (random() % 2 ? 0.0 : 1.0);
            const double hair = hairs[random() % std::size(hairs)];
            const gp_XY along = b.XY() - a.XY();
            const gp_XY normal(-along.Y(), along.X());
            points[k] = gp_Pnt2d(a.XY() + u * along + hair * normal);
        } else if (kind == 3) {
            // Collinear vertices along segments: a point inside a few of them.
            for (int times = 0; times < 3; ++times) {
                const int k = vertex();
                const gp_XY mid = points[k - 1].XY() + unit(random) * (points[k].XY() - points[k - 1].XY());
                points.insert(points.begin() + k, gp_Pnt2d(mid));
            }
        } else if (kind == 4) {
            // A spur back along the segment before a vertex, as far as a fraction of it or past
            // its start: overlapping it, and the segment before it where it goes past.
            const int k = vertex();
            const double back = std::uniform_real_distribution<double>(0.2, 1.5)(random);
            const gp_XY tip = points[k].XY() + back * (points[k - 1].XY() - points[k].XY());
            points.insert(points.begin() + k + 1, {gp_Pnt2d(tip), points[k]});
        } else if (kind == 5) {
            points[vertex()] = gp_Pnt2d(offset + scale * (2 * unit(random) - 1), offset + scale * (2 * unit(random) - 1));
        }
        for (int form = 0; form < 3; ++form) {
            std::vector<gp_Pnt2d> chain = points;
            if (form == 1)
                chain.pop_back(); // open
            if (form == 2)
                std::reverse(chain.begin(), chain.end());
            const TColgp_SequenceOfPnt2d sequence = Sequence(chain);
            for (int closed : {0, 1}) {
                const int expected = EveryPair(sequence, closed);
                ASSERT_EQ(BothSweeps(sequence, closed), expected)
                    << "round " << round << " kind " << kind << " form " << form << " closed " << closed;
                (expected ? crossings : clear) += 1;
            }
        }
    }
    EXPECT_GT(crossings, 1500);
    EXPECT_GT(clear, 1500);
}

// Grids of small and tiny cells: where the cells are tiny, the tolerance's determinant turns
// crossings down, and crossings of nearly parallel segments along the grid's long diagonals
// go either way.
TEST(SegmentChainSweep, TinyGridChainsAnswerAsEveryPair)
{
    std::mt19937 random(17);
    const double cells[] = {1.0, 1e-4, 3e-4, 1e-3};
    int crossings = 0, clear = 0;
    for (int round = 0; round < 2000; ++round) {
        const double cell = cells[round % 4];
        const int n = std::uniform_int_distribution<int>(4, round % 7 == 0 ? 60 : 14)(random);
        std::vector<gp_Pnt2d> points;
        while (static_cast<int>(points.size()) < n) {
            const gp_Pnt2d p(cell * std::uniform_int_distribution<int>(0, 6)(random),
                cell * std::uniform_int_distribution<int>(0, 6)(random));
            if (points.empty() || p.Distance(points.back()) > 1e-7)
                points.push_back(p);
        }
        if (round % 5 == 0)
            points.push_back(points.front());
        const TColgp_SequenceOfPnt2d sequence = Sequence(points);
        for (int closed : {0, 1}) {
            const int expected = EveryPair(sequence, closed);
            ASSERT_EQ(BothSweeps(sequence, closed), expected) << "round " << round << " closed " << closed;
            (expected ? crossings : clear) += 1;
        }
    }
    EXPECT_GT(crossings, 500);
    EXPECT_GT(clear, 500);
}

// A path along a line and back over points computed another way, so that the way back lies a
// rounding off the way out: its segments overlap those going out nearly parallel, which the
// tolerance never counts, so many that the sweep gives way to testing pairs of boxes. A last
// segment from one side of the path crosses it, or stays on that side.
TEST(SegmentChainSweep, PathsBackOverThemselvesAnswerAsEveryPair)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int crossings = 0, clear = 0;
    for (int round = 0; round < 60; ++round) {
        const int steps = std::uniform_int_distribution<int>(20, 200)(random);
        const double angle = 2.0 * M_PI * unit(random);
        const gp_XY origin(1000.0 * unit(random), 1000.0 * unit(random));
        const gp_XY direction(std::cos(angle), std::sin(angle));
        const double length = 10.0 + 100.0 * unit(random);
        std::vector<gp_Pnt2d> points;
        for (int k = 0; k <= steps; ++k)
            points.emplace_back(origin + (length * k / steps) * direction);
        for (int k = steps - 1; k >= 0; --k)
            points.emplace_back(origin + length * direction - (length * (steps - k) / steps) * direction);
        const gp_XY normal(-direction.Y(), direction.X());
        const double side = 0.1 * length;
        points.emplace_back(origin + length * unit(random) * direction + side * normal);
        points.emplace_back(origin + length * unit(random) * direction + (round % 2 ? side : -side) * normal);
        const TColgp_SequenceOfPnt2d sequence = Sequence(points);
        for (int closed : {0, 1}) {
            const int expected = EveryPair(sequence, closed);
            ASSERT_EQ(BothSweeps(sequence, closed), expected) << "round " << round << " closed " << closed;
            (expected ? crossings : clear) += 1;
        }
    }
    EXPECT_GT(crossings, 10);
    EXPECT_GT(clear, 10);
}
