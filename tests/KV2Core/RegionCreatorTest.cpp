/*
 * Runs FeatureCreator on picked edges and checks the regions and hatches it builds. Every edge in
 * a list is paired by position with a pick point that tells which piece of the edge bounds the
 * region, so edge list and pick sequence are filled together. The results are raw pointers that
 * the tests put into a unique_ptr at once. A refusal comes back as nullptr, or as 0 from the form
 * that adds holes to an existing hatch. OverrunSquare supplies the usual outline, and
 * ExpectSquareFromSecondEdge checks how it was trimmed.
 */
#include "ConvertGeom2dToFeature.h"
#include "FeatureCreator.h"
#include "Hatch2dFeature.h"
#include "MfcTestUtil.h"
#include "RegionTestUtil.h"

#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace regiontest;

namespace {

void ExpectNear(const gp_Pnt2d& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.X(), x, 1e-7) << what;
    EXPECT_NEAR(p.Y(), y, 1e-7) << what;
}

// Start and end are compared in order, so a line running the wrong way fails. The type is asserted
// before the cast because a static_cast to the wrong class would be undefined. A failed ASSERT
// leaves only this helper, and the caller goes on with its next edge.
void ExpectLine(const Feature2dBase* edge, double x1, double y1, double x2, double y2, const char* what)
{
    ASSERT_EQ(edge->GetFeatureType(), FeatureTypeLine) << what;
    const auto* line = static_cast<const Line2dFeature*>(edge);
    ExpectNear(line->GetStartPoint(), x1, y1, what);
    ExpectNear(line->GetEndPoint(), x2, y2, what);
}

TColgp_SequenceOfPnt2d Picks(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : points)
        s.Append(p);
    return s;
}

// Four lines overrunning the corners of the square (0, 0)-(10, 10), record ids 1 to 4:
// bottom, right, top, left.
struct OverrunSquare {
    Feature2dList edges;
    TColgp_SequenceOfPnt2d picks;

    // With repickFirst the list gets a fifth entry, the first line once more, and a fifth pick on
    // another point of it, (3, 0). Both entries are then the same object with record id 1.
    explicit OverrunSquare(bool repickFirst = false)
    {
        const Line2dFeature lines[] = {Line(-2, 0, 12, 0), Line(10, -2, 10, 12), Line(12, 10, -2, 10), Line(0, 12, 0, -2)};
        const gp_Pnt2d at[] = {gp_Pnt2d(5, 0), gp_Pnt2d(10, 5), gp_Pnt2d(5, 10), gp_Pnt2d(0, 5)};
        for (int i = 0; i < 4; ++i) {
            // Heap copies go in with 0 and are not deleted here. Features that something else
            // owns, such as stack objects or an edge already in a list, go in with 1.
            Feature2dBase* line = lines[i].CopyObject(Feature2dBase::CopyAllParts);
            line->SetRecordID(i + 1);
            edges.AddFeature(line, 0);
            picks.Append(at[i]);
        }
        if (repickFirst) {
            edges.AddFeature(edges[0], 1);
            picks.Append(gp_Pnt2d(3, 0));
        }
    }
};

// The outline starts at the second picked edge and the first comes last. Each line is cut at its
// neighbours and runs from one corner to the next: the bottom line, drawn from x = -2 to 12, comes
// back as (0, 0)-(10, 0).
void ExpectSquareFromSecondEdge(const Region2dFeature* region)
{
    ASSERT_NE(region, nullptr);
    // The count is asserted first because the calls below read edges 0 to 3.
    ASSERT_EQ(region->GetFeatureCount(), 4);
    ExpectLine(region->GetFeature(0), 10, 0, 10, 10, "second");
    ExpectLine(region->GetFeature(1), 10, 10, 0, 10, "third");
    ExpectLine(region->GetFeature(2), 0, 10, 0, 0, "fourth");
    ExpectLine(region->GetFeature(3), 0, 0, 10, 0, "first");
    EXPECT_EQ(region->IsValidConnection(), 1);
}

} // namespace

// The form that takes one feature needs a closed outline that does not cross itself. The bow tie
// does return to its start, but its segments (0, 0)-(4, 4) and (4, 0)-(0, 4) cross at (2, 2), so
// it is refused like the open shapes.
TEST(RegionCreatorTest, OneClosedFeature)
{
    Circle2dFeature circle = Circle(1, 1, 2);
    Polyline2dFeature square = Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(4, 0), gp_Pnt2d(4, 4), gp_Pnt2d(0, 4), gp_Pnt2d(0, 0)});
    Polyline2dFeature open = Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(4, 0), gp_Pnt2d(4, 4)});
    Polyline2dFeature bowTie = Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(4, 4), gp_Pnt2d(4, 0), gp_Pnt2d(0, 4), gp_Pnt2d(0, 0)});
    Line2dFeature line = Line(0, 0, 1, 1);
    // The casts give all tuples the same type, without which the braced list could not be deduced.
    for (auto [what, feature, built] : {std::tuple{"circle", static_cast<const Feature2dBase*>(&circle), true},
             std::tuple{"closed polyline", static_cast<const Feature2dBase*>(&square), true},
             std::tuple{"open polyline", static_cast<const Feature2dBase*>(&open), false},
             std::tuple{"bow tie", static_cast<const Feature2dBase*>(&bowTie), false},
             std::tuple{"line", static_cast<const Feature2dBase*>(&line), false},
             std::tuple{"null", static_cast<const Feature2dBase*>(nullptr), false}}) {
        std::unique_ptr<Region2dFeature> region(FeatureCreator::CreateRegionFeature(feature));
        EXPECT_EQ(region != nullptr, built) << what;
        if (region) {
            ASSERT_EQ(region->GetFeatureCount(), 1);
            EXPECT_EQ(region->GetFeature(0)->GetFeatureType(), feature->GetFeatureType());
        }
    }
}

TEST(RegionCreatorTest, LensOfTwoCircles)
{
    // The centres are 1 apart, so each circle runs through the centre of the other. The pick (1,
    // 0) on the left circle is therefore inside the right one, and (0, 0) the other way round.
    Circle2dFeature left = Circle(0, 0, 1), right = Circle(1, 0, 1);
    // Each picked on its arc inside the other circle.
    std::unique_ptr<Region2dFeature> lens(
        FeatureCreator::CreateRegionFeature(&left, gp_Pnt2d(1, 0), &right, gp_Pnt2d(0, 0)));
    ASSERT_NE(lens, nullptr);
    ASSERT_EQ(lens->GetFeatureCount(), 2);
    // The circles cross halfway between the centres, at x = 0.5, where y = ±sqrt(1 - 0.25), about
    // ±0.866.
    const double h = std::sqrt(3.0) / 2;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(lens->GetFeature(i)->GetFeatureType(), FeatureTypeArc);
        const auto* arc = static_cast<const Arc2dFeature*>(lens->GetFeature(i));
        EXPECT_NEAR(arc->GetRadius(), 1, 1e-9);
        // Both arcs end at the two crossing points.
        for (const gp_Pnt2d& p : {arc->GetStartPoint(), arc->GetEndPoint()}) {
            EXPECT_NEAR(p.X(), 0.5, 1e-7);
            // The sign is dropped because either end of an arc may be the upper crossing.
            EXPECT_NEAR(std::fabs(p.Y()), h, 1e-7);
        }
    }
    // The first arc is the piece of the left circle through (1, 0).
    const auto* first = static_cast<const Arc2dFeature*>(lens->GetFeature(0));
    // Radius and end points are the same for both arcs, so only the centre tells which circle the
    // arc came from.
    ExpectNear(first->GetCenterPoint(), 0, 0, "first centre");
    EXPECT_EQ(lens->IsValidConnection(), 1);

    // Circles that do not cross enclose nothing together.
    Circle2dFeature far = Circle(5, 0, 1);
    // The centres are 5 apart and the radii add up to 2, which leaves a gap of 3.
    EXPECT_EQ(FeatureCreator::CreateRegionFeature(&left, gp_Pnt2d(1, 0), &far, gp_Pnt2d(4, 0)), nullptr);
}

TEST(RegionCreatorTest, ChainOfOverrunningLines)
{
    OverrunSquare square;
    std::unique_ptr<Region2dFeature> region(FeatureCreator::CreateRegionFeature(square.edges, square.picks));
    ExpectSquareFromSecondEdge(region.get());

    // Picking the first line again closes the chain on it.
    OverrunSquare repicked(true);
    // Five entries go in and four edges must come out: the repeated line may not appear twice.
    std::unique_ptr<Region2dFeature> closed(FeatureCreator::CreateRegionFeature(repicked.edges, repicked.picks));
    ExpectSquareFromSecondEdge(closed.get());

    // Features outside a document all carry record id -1: equal ids do not mean a re-pick.
    Feature2dList anonymous;
    for (int i = 0; i < 4; ++i) {
        // The copies are separate objects with the same geometry, so the result has to equal the
        // one for ids 1 to 4.
        Feature2dBase* copy = square.edges[i]->CopyObject(Feature2dBase::CopyAllParts);
        copy->SetRecordID(-1);
        anonymous.AddFeature(copy, 0);
    }
    std::unique_ptr<Region2dFeature> fromCopies(FeatureCreator::CreateRegionFeature(anonymous, square.picks));
    ExpectSquareFromSecondEdge(fromCopies.get());
}

TEST(RegionCreatorTest, ChainRefusals)
{
    OverrunSquare square;
    // Three picks for four edges: the two counts have to agree.
    TColgp_SequenceOfPnt2d short3 = Picks({gp_Pnt2d(5, 0), gp_Pnt2d(10, 5), gp_Pnt2d(5, 10)});
    EXPECT_EQ(FeatureCreator::CreateRegionFeature(square.edges, short3), nullptr);
    // Here the counts agree at zero, yet there is nothing to build from.
    EXPECT_EQ(FeatureCreator::CreateRegionFeature(Feature2dList(), TColgp_SequenceOfPnt2d()), nullptr);

    // A B-spline is refused by the chain form.
    TColgp_Array1OfPnt2d poles(1, 3);
    poles(1) = gp_Pnt2d(-2, 0);
    poles(2) = gp_Pnt2d(5, -1);
    poles(3) = gp_Pnt2d(12, 0);
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    // Multiplicity 3 at both ends of a degree 2 curve clamps it to its end poles, and the sum 6
    // equals 3 poles + 2 + 1 as the constructor requires. The curve thus spans (-2, 0) to (12, 0)
    // like the bottom line it replaces.
    mults(1) = mults(2) = 3;
    Handle(Geom2d_BSplineCurve) curve = new Geom2d_BSplineCurve(poles, knots, mults, 2);
    std::unique_ptr<Feature2dBase> bspline(ConvertGeom2dToFeature::ConvertBSplineCurve(curve));
    // Makes sure the refusal below is about a B-spline and not about some simpler feature the
    // converter might have returned.
    ASSERT_EQ(bspline->GetFeatureType(), FeatureTypeBSplineCurve);
    Feature2dList withSpline;
    withSpline.AddFeature(bspline.get(), 1);
    for (int i = 1; i < 4; ++i)
        withSpline.AddFeature(square.edges[i], 1);
    EXPECT_EQ(FeatureCreator::CreateRegionFeature(withSpline, square.picks), nullptr);

    // Two parallel lines never meet.
    Feature2dList parallel;
    // Three lines are needed to reach the chain form, since a list of two is handled as a pair.
    Line2dFeature a = Line(0, 0, 10, 0), b = Line(0, 1, 10, 1), c = Line(0, 2, 10, 2);
    parallel.AddFeature(&a, 1);
    parallel.AddFeature(&b, 1);
    parallel.AddFeature(&c, 1);
    EXPECT_EQ(FeatureCreator::CreateRegionFeature(parallel, Picks({gp_Pnt2d(1, 0), gp_Pnt2d(1, 1), gp_Pnt2d(1, 2)})),
        nullptr);

    // One and two edges take the other forms.
    Feature2dList one;
    Circle2dFeature circle = Circle(0, 0, 1);
    one.AddFeature(&circle, 1);
    std::unique_ptr<Region2dFeature> disc(FeatureCreator::CreateRegionFeature(one, Picks({gp_Pnt2d(1, 0)})));
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->GetFeature(0)->GetFeatureType(), FeatureTypeCircle);
    Feature2dList two;
    Circle2dFeature right = Circle(1, 0, 1);
    two.AddFeature(&circle, 1);
    two.AddFeature(&right, 1);
    std::unique_ptr<Region2dFeature> lens(
        FeatureCreator::CreateRegionFeature(two, Picks({gp_Pnt2d(1, 0), gp_Pnt2d(0, 0)})));
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->GetFeatureCount(), 2);
}

TEST(RegionCreatorTest, Hatches)
{
    OverrunSquare square;
    // Without hole arguments the hatch is solid and has only its outer region.
    std::unique_ptr<Hatch2dFeature> plain(FeatureCreator::CreateHatchFeature(&square.edges, &square.picks));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetOuterRegion().GetFeatureCount(), 4);
    EXPECT_EQ(plain->GetHatchType(), HatchFeatureTypeSolid);
    EXPECT_EQ(plain->GetInnerRegionCount(), 0);

    // Holes: a small circle, then two parallel lines that enclose nothing.
    Feature2dList holes[3];
    TColgp_SequenceOfPnt2d holePicks[3];
    Circle2dFeature circle = Circle(5, 5, 1);
    holes[0].AddFeature(&circle, 1);
    holePicks[0].Append(gp_Pnt2d(6, 5));
    Line2dFeature a = Line(1, 1, 3, 1), b = Line(1, 2, 3, 2);
    holes[1].AddFeature(&a, 1);
    holes[1].AddFeature(&b, 1);
    holePicks[1] = Picks({gp_Pnt2d(2, 1), gp_Pnt2d(2, 2)});
    Circle2dFeature other = Circle(8, 8, 0.5);
    holes[2].AddFeature(&other, 1);
    holePicks[2].Append(gp_Pnt2d(8.5, 8));

    // Count 1 uses only the first entry, though the arrays hold three.
    std::unique_ptr<Hatch2dFeature> one(
        FeatureCreator::CreateHatchFeature(&square.edges, &square.picks, holes, holePicks, 1, nullptr));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetInnerRegionCount(), 1);
    // Count 2 reaches the parallel lines. This form gives no hatch at all then, even though the
    // outline and the first hole are good.
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(&square.edges, &square.picks, holes, holePicks, 2, nullptr), nullptr);

    // The hole form keeps the holes added before the one that fails.
    Hatch2dFeature hatch = *plain;
    // Hole 0 is added, hole 1 fails and ends the call, and the valid hole 2 is never added. The
    // result is 0 although the hatch has changed.
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(&hatch, holes, holePicks, 3), 0);
    EXPECT_EQ(hatch.GetInnerRegionCount(), 1);
    Feature2dList reordered[2];
    reordered[0].Copy(holes[0]);
    reordered[1].Copy(holes[2]);
    TColgp_SequenceOfPnt2d reorderedPicks[2] = {holePicks[0], holePicks[2]};
    Hatch2dFeature two = *plain;
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(&two, reordered, reorderedPicks, 2), 1);
    EXPECT_EQ(two.GetInnerRegionCount(), 2);
    // Both holes lie inside the square and clear of each other: the centres are about 4.24 apart
    // and the radii add up to 1.5.
    EXPECT_EQ(two.IsValidRegion(), 1);

    // Counts that the arrays do not hold, or none at all.
    Hatch2dFeature untouched = *plain;
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(&untouched, reordered, reorderedPicks, 3), 0);
    // The span hands over a single pick sequence while two holes are asked for.
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(&untouched, reordered, std::span(reorderedPicks, 1), 2), 0);
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(&untouched, reordered, reorderedPicks, 0), 0);
    // The first hole is valid and still was not added, so a bad count is refused before the hatch
    // is touched, unlike a hole that fails on the way.
    EXPECT_EQ(untouched.GetInnerRegionCount(), 0);
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(&square.edges, &square.picks, holes, holePicks, 4, nullptr), nullptr);

    // An outline that encloses nothing gives no hatch.
    Feature2dList lines;
    lines.AddFeature(&a, 1);
    lines.AddFeature(&b, 1);
    TColgp_SequenceOfPnt2d linePicks = Picks({gp_Pnt2d(2, 1), gp_Pnt2d(2, 2)});
    EXPECT_EQ(FeatureCreator::CreateHatchFeature(&lines, &linePicks), nullptr);
}
