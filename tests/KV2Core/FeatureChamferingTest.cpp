/*
 * Checks FeatureChamfering, which cuts the corner of two straight pieces with a line and trims the
 * pieces to it. A call takes both features with a pick on each, a size given as two distances, one
 * distance or the chamfer's own length, and a trim mode. It returns 1 or 0 and leaves up to three
 * features in the tool, read through getters. A further call on the same tool replaces them, and a
 * failed one clears them.
 */
#include "EditToolTestUtil.h"

#include "FeatureChamfering.h"

using namespace edittest;

namespace {

using Tool = FeatureChamfering;

// The qualified name is needed because this function hides the shared helper of the same name.
void ExpectNoResults(const Tool& tool)
{
    edittest::ExpectNoResults(tool, &Tool::GetChamferFeature);
}

} // namespace

// Distances run from the corner (10, 0): 2 back along the first line gives (8, 0), 3 up the second
// gives (10, 3). The chamfer starts on the first feature and ends on the second. It has the
// default colour, while the trimmed lines keep the common part of their sources.
TEST(FeatureChamfering, TwoDistancesAlongPerpendicularLines)
{
    const Line2dFeature first = Attributed(Line(0, 0, 10, 0));
    const Line2dFeature second = Attributed(Line(10, 0, 10, 10));
    Tool tool;
    ASSERT_EQ(tool.ChamferFeatureBy2Edge(&first, gp_Pnt2d(3, 0), &second, gp_Pnt2d(10, 6), 2, 3,
                  Tool::TrimBoth),
        1);
    ExpectLine(tool.GetChamferFeature(), gp_Pnt2d(8, 0), gp_Pnt2d(10, 3));
    EXPECT_EQ(tool.GetChamferFeature()->GetColorNo(), Line2dFeature().GetColorNo());
    ExpectLine(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), gp_Pnt2d(8, 0));
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(10, 3), gp_Pnt2d(10, 10));
    EXPECT_TRUE(SameCommonPart(tool.GetTrimmedFeature1(), &first));
    EXPECT_TRUE(SameCommonPart(tool.GetTrimmedFeature2(), &second));
}

// The carriers meet at (10, 0), which neither line reaches. The first grows from x = 6 to 8, and
// the second is lengthened down from y = 5 to 3.
TEST(FeatureChamfering, ShortLinesAreExtendedThenCutBack)
{
    const Line2dFeature first = Line(0, 0, 6, 0);
    const Line2dFeature second = Line(10, 5, 10, 10);
    Tool tool;
    ASSERT_EQ(tool.ChamferFeatureBy2Edge(&first, gp_Pnt2d(3, 0), &second, gp_Pnt2d(10, 6), 2, 3,
                  Tool::TrimBoth),
        1);
    ExpectLine(tool.GetChamferFeature(), gp_Pnt2d(8, 0), gp_Pnt2d(10, 3));
    ExpectLine(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), gp_Pnt2d(8, 0));
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(10, 3), gp_Pnt2d(10, 10));
}

// By face, the given length is that of the chamfer itself, with equal legs: at a right angle
// sqrt(2) means legs of 1. At 60 degrees the cut-off corner is an equilateral triangle, so a face
// of 3 has legs of 3 as well, which puts the start at (3, 0).
TEST(FeatureChamfering, ByFaceAndByOneDistance)
{
    const Line2dFeature first = Line(0, 0, 10, 0);
    const Line2dFeature second = Line(10, 0, 10, 10);
    Tool tool;
    ASSERT_EQ(tool.ChamferFeatureByFace(&first, gp_Pnt2d(3, 0), &second, gp_Pnt2d(10, 6),
                  std::sqrt(2.0), Tool::TrimBoth),
        1);
    ExpectLine(tool.GetChamferFeature(), gp_Pnt2d(9, 0), gp_Pnt2d(10, 1));
    ASSERT_EQ(tool.ChamferFeatureByEdge(&first, gp_Pnt2d(3, 0), &second, gp_Pnt2d(10, 6), 4,
                  Tool::TrimBoth),
        1);
    ExpectLine(tool.GetChamferFeature(), gp_Pnt2d(6, 0), gp_Pnt2d(10, 4));

    // Crossing at 60 degrees, picked on the arms: the chamfer line has the face length.
    const Line2dFeature slanted = Line(0, 0, 10 * std::cos(M_PI / 3), 10 * std::sin(M_PI / 3));
    ASSERT_EQ(tool.ChamferFeatureByFace(&first, gp_Pnt2d(5, 0), &slanted, gp_Pnt2d(2.5, 4.33), 3,
                  Tool::TrimBoth),
        1);
    const auto* line = static_cast<const Line2dFeature*>(tool.GetChamferFeature());
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetStartPoint().Distance(line->GetEndPoint()), 3, 1e-9);
    EXPECT_TRUE(Near(line->GetStartPoint(), gp_Pnt2d(3, 0), 1e-9));
}

// Zero distances count as success without a chamfer line: the getter gives null, yet both lines
// are extended to the corner (10, 0).
TEST(FeatureChamfering, DistancesZeroMeetAtTheCorner)
{
    const Line2dFeature first = Line(0, 0, 6, 0);
    const Line2dFeature second = Line(10, 5, 10, 10);
    Tool tool;
    ASSERT_EQ(tool.ChamferFeatureBy2Edge(&first, gp_Pnt2d(3, 0), &second, gp_Pnt2d(10, 6), 0, 0,
                  Tool::TrimBoth),
        1);
    EXPECT_EQ(tool.GetChamferFeature(), nullptr);
    ExpectLine(tool.GetTrimmedFeature1(), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10));
}

// The lines cross at (4, 0), and each pick names the side that stays: x above 4 on the first, y
// below 0 on the second. The chamfer's ends lie 1 from the crossing on those sides.
TEST(FeatureChamfering, CrossingLinesKeepTheirPickedSides)
{
    const Line2dFeature first = Line(0, 0, 10, 0);
    const Line2dFeature second = Line(4, -5, 4, 5);
    Tool tool;
    ASSERT_EQ(tool.ChamferFeatureByEdge(&first, gp_Pnt2d(8, 0), &second, gp_Pnt2d(4, -3), 1,
                  Tool::TrimBoth),
        1);
    ExpectLine(tool.GetChamferFeature(), gp_Pnt2d(5, 0), gp_Pnt2d(4, -1));
    ExpectLine(tool.GetTrimmedFeature1(), gp_Pnt2d(5, 0), gp_Pnt2d(10, 0));
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(4, -5), gp_Pnt2d(4, -1));
}

TEST(FeatureChamfering, FailuresLeaveNoResults)
{
    const Line2dFeature first = Line(0, 0, 10, 0);
    const Line2dFeature second = Line(10, 0, 10, 10);
    const Line2dFeature crossing = Line(4, -5, 4, 5);
    const Line2dFeature parallel = Line(0, 4, 10, 4);
    const Circle2dFeature circle = Circle(10, 5, 5);
    const Arc2dFeature arc = Arc(10, 5, 5, 180, 360);
    struct Case {
        const char* name;
        const Feature2dBase* other;
        gp_Pnt2d pick1, pick2;
        double distance;
    };
    // The corner with second is 10 from the far end of first, so a distance of 10 would use up the
    // whole line and is refused just like 12.
    for (const Case& c : {
             Case{"distance of the whole segment", &second, gp_Pnt2d(3, 0), gp_Pnt2d(10, 6), 10},
             Case{"distance longer than the segment", &second, gp_Pnt2d(3, 0), gp_Pnt2d(10, 6), 12},
             // The corner lies inside the first line: 6 remain from it to the far end.
             Case{"distance of the kept part", &crossing, gp_Pnt2d(8, 0), gp_Pnt2d(4, -3), 6},
             Case{"distance past the kept part", &crossing, gp_Pnt2d(8, 0), gp_Pnt2d(4, -3), 7},
             Case{"parallel lines", &parallel, gp_Pnt2d(3, 0), gp_Pnt2d(3, 4), 1},
             Case{"circle", &circle, gp_Pnt2d(3, 0), gp_Pnt2d(5, 5), 1},
             Case{"arc", &arc, gp_Pnt2d(3, 0), gp_Pnt2d(5, 5), 1},
             Case{"null", nullptr, gp_Pnt2d(3, 0), gp_Pnt2d(5, 5), 1},
         }) {
        SCOPED_TRACE(c.name);
        Tool tool;
        // A chamfer that works comes first, so that the failing call has results to clear; on a
        // fresh tool the check after it would prove little.
        ASSERT_EQ(tool.ChamferFeatureByEdge(&first, gp_Pnt2d(3, 0), &second, gp_Pnt2d(10, 6), 1,
                      Tool::TrimBoth),
            1);
        EXPECT_EQ(tool.ChamferFeatureByEdge(&first, c.pick1, c.other, c.pick2, c.distance,
                      Tool::TrimBoth),
            0);
        ExpectNoResults(tool);
    }
    // By face: a negative length, and lines that do not meet.
    Tool tool;
    for (const Line2dFeature* other : {&second, &parallel}) {
        ASSERT_EQ(tool.ChamferFeatureByEdge(&first, gp_Pnt2d(3, 0), &second, gp_Pnt2d(10, 6), 1,
                      Tool::TrimBoth),
            1);
        // The negative length is paired with second, which does meet first, and the length 1 with
        // parallel, which does not.
        EXPECT_EQ(tool.ChamferFeatureByFace(&first, gp_Pnt2d(3, 0), other, gp_Pnt2d(3, 4),
                      other == &second ? -1 : 1, Tool::TrimBoth),
            0);
        ExpectNoResults(tool);
    }
}

// The middle segment crosses x = 6 at (6, 0). Picked at x = 3, the polyline keeps what comes
// before and ends at 5; picked at x = 8, it keeps what follows and starts at 7.
TEST(FeatureChamfering, PolylinePickedOnAMiddleSegment)
{
    const Polyline2dFeature polyline = Attributed(Polyline({gp_Pnt2d(0, -10), gp_Pnt2d(0, 0),
        gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)}));
    const Line2dFeature line = Line(6, -5, 6, 5);
    Tool tool;
    // Picked before the crossing: the vertices before it remain.
    ASSERT_EQ(tool.ChamferFeatureByEdge(&polyline, gp_Pnt2d(3, 0), &line, gp_Pnt2d(6, 3), 1,
                  Tool::TrimBoth),
        1);
    ExpectLine(tool.GetChamferFeature(), gp_Pnt2d(5, 0), gp_Pnt2d(6, 1));
    ExpectPolyline(tool.GetTrimmedFeature1(), {gp_Pnt2d(0, -10), gp_Pnt2d(0, 0), gp_Pnt2d(5, 0)});
    EXPECT_TRUE(SameCommonPart(tool.GetTrimmedFeature1(), &polyline));
    ExpectLine(tool.GetTrimmedFeature2(), gp_Pnt2d(6, 1), gp_Pnt2d(6, 5));
    // Picked after it: the vertices after it remain.
    ASSERT_EQ(tool.ChamferFeatureByEdge(&polyline, gp_Pnt2d(8, 0), &line, gp_Pnt2d(6, 3), 1,
                  Tool::TrimBoth),
        1);
    ExpectPolyline(tool.GetTrimmedFeature1(), {gp_Pnt2d(7, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)});
}

// The chamfer line is made whatever the mode, which only decides which trimmed features exist. The
// value -3 acts like TrimNone.
TEST(FeatureChamfering, TrimModeChoosesTheTrimmedFeatures)
{
    const Line2dFeature first = Line(0, 0, 10, 0);
    const Line2dFeature second = Line(10, 0, 10, 10);
    struct Case {
        int mode;
        bool first, second;
    };
    for (const Case& c : {Case{Tool::TrimBoth, true, true}, Case{Tool::TrimFirst, true, false},
             Case{Tool::TrimNone, false, false}, Case{-3, false, false}}) {
        SCOPED_TRACE(c.mode);
        Tool tool;
        ASSERT_EQ(tool.ChamferFeatureBy2Edge(&first, gp_Pnt2d(3, 0), &second, gp_Pnt2d(10, 6), 2,
                      3, static_cast<Tool::TrimMode>(c.mode)),
            1);
        EXPECT_NE(tool.GetChamferFeature(), nullptr);
        EXPECT_EQ(tool.GetTrimmedFeature1() != nullptr, c.first);
        EXPECT_EQ(tool.GetTrimmedFeature2() != nullptr, c.second);
    }
}

TEST(FeatureChamfering, CopiesOwnCopiesOfTheResults)
{
    const Line2dFeature first = Line(0, 0, 10, 0);
    const Line2dFeature second = Line(10, 0, 10, 10);
    Tool tool;
    ASSERT_EQ(tool.ChamferFeatureBy2Edge(&first, gp_Pnt2d(3, 0), &second, gp_Pnt2d(10, 6), 2, 3,
                  Tool::TrimBoth),
        1);
    Tool copy(tool);
    Tool assigned;
    assigned = tool;
    for (const Tool* other : {&copy, &assigned}) {
        ASSERT_NE(other->GetChamferFeature(), nullptr);
        // Different pointers with equal geometry show that copy construction and assignment
        // duplicate the features; a shared pointer would tie one tool's results to the life of
        // another.
        EXPECT_NE(other->GetChamferFeature(), tool.GetChamferFeature());
        EXPECT_NE(other->GetTrimmedFeature2(), tool.GetTrimmedFeature2());
        ExpectLine(other->GetChamferFeature(), gp_Pnt2d(8, 0), gp_Pnt2d(10, 3));
        ExpectLine(other->GetTrimmedFeature2(), gp_Pnt2d(10, 3), gp_Pnt2d(10, 10));
    }
}
