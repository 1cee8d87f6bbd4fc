/*
 * Checks how GeometryTool cuts 2D curves into pieces, first by parameter and then by polygon or
 * rectangle. Trimming keeps the named part and cutting keeps the remainder, so many tests run both
 * on the same input and expect opposite pieces. Pieces are compared by start, middle and end
 * point, which fixes their direction as well as their place. The clipping tests also read a return
 * code: 2 for a divided curve, 1 for one wholly inside, 0 for one wholly outside or an outline
 * without area, and -1 for corners that span no rectangle. Output lists are often handed over with
 * an old entry in them, to show that each call empties them first.
 */
#include "CurveTestUtil.h"

using namespace curvetest;

namespace {

// The point at 45 degrees on the unit circle, the middle of the quarter from (1, 0) to (0, 1).
// Negated it lies at 225 degrees, the middle of the remaining three quarters: (90 + 360) / 2 =
// 225.
const gp_Pnt2d kDiagonal(std::sqrt(0.5), std::sqrt(0.5));

// Start, a point halfway along and end of a piece.
void ExpectPiece(const Handle(Geom2d_Curve) & piece, const gp_Pnt2d& start, const gp_Pnt2d& middle,
    const gp_Pnt2d& end, double tolerance = 1e-9)
{
    // The reads below need a curve. A failed ASSERT leaves this helper only, so the calling test
    // still goes on to its next check.
    ASSERT_FALSE(piece.IsNull());
    EXPECT_TRUE(Near(Start(piece), start, tolerance)) << "start";
    // On a closed curve two pieces can share both ends, so the middle is what tells the short way
    // round from the long one.
    EXPECT_TRUE(Near(Middle(piece), middle, tolerance)) << "middle";
    EXPECT_TRUE(Near(End(piece), end, tolerance)) << "end";
}

// A segment piece along y = 0.5 from x = a to x = b.
void ExpectSpan(const Handle(Geom2d_Curve) & piece, double a, double b)
{
    // The order of a and b matters: a is the expected start, so a piece that runs backwards fails.
    // For a = -1 and b = 0 the middle is (-0.5, 0.5).
    ExpectPiece(piece, gp_Pnt2d(a, 0.5), gp_Pnt2d((a + b) / 2, 0.5), gp_Pnt2d(b, 0.5));
}

// A list that already holds one unrelated circle. If a clipping call appended instead of clearing
// first, a later length check would find one entry too many and an emptiness check would fail.
TColGeom2d_SequenceOfCurve Prefilled()
{
    TColGeom2d_SequenceOfCurve pieces;
    pieces.Append(Circle(9, 9, 1));
    return pieces;
}

} // namespace

TEST(GeometryToolTrim, DegenerateRangeGivesNull)
{
    // The handle type is spelled out on the first element because a braced list in a range-for
    // needs the same type for each element.
    for (const Handle(Geom2d_Curve) & curve : {Handle(Geom2d_Curve)(Circle(0, 0, 1)),
             Segment(0, 0, 10, 0)}) {
        // The type of the last argument picks the overload: the integer 1 here is the sense flag,
        // while 1.0 on the next line is a middle parameter. Writing one for the other silently
        // tests a different function.
        EXPECT_TRUE(GeometryTool::TrimCurve(curve, 1, 1 + 1e-10, 1).IsNull());
        EXPECT_TRUE(GeometryTool::TrimCurve(curve, 1.0, 1 + 1e-10, 1.0).IsNull());
        // A range of 1e-10 gives a null handle, not an empty sequence. That differs from cutting
        // away a whole segment, which gives a sequence of length 0, so callers have to test for
        // null before reading the length.
        EXPECT_TRUE(GeometryTool::CutCurve(curve, 1.0, 1 + 1e-10, 1.0).IsNull());
    }
}

TEST(GeometryToolTrim, SenseFlag)
{
    // A circle's parameter is its angle in radians, so 0 is (1, 0), M_PI / 2 is (0, 1) and 3 *
    // M_PI / 2 is (0, -1).
    const Handle(Geom2d_Curve) circle = Circle(0, 0, 1);
    ExpectPiece(GeometryTool::TrimCurve(circle, 0, M_PI / 2, 1), gp_Pnt2d(1, 0), kDiagonal,
        gp_Pnt2d(0, 1));
    // The same quarter, the other way round.
    ExpectPiece(GeometryTool::TrimCurve(circle, 0, M_PI / 2, 0), gp_Pnt2d(0, 1), kDiagonal,
        gp_Pnt2d(1, 0));
    // Forward across the seam.
    ExpectPiece(GeometryTool::TrimCurve(circle, 3 * M_PI / 2, M_PI / 2, 1), gp_Pnt2d(0, -1),
        gp_Pnt2d(1, 0), gp_Pnt2d(0, 1));

    // A segment's parameter is the distance from its start, here equal to x. The flag is 1 in both
    // calls below, so it is the order of the two parameters that sets the direction.
    const Handle(Geom2d_Curve) segment = Segment(0, 0, 10, 0);
    ExpectPiece(GeometryTool::TrimCurve(segment, 2, 8, 1), gp_Pnt2d(2, 0), gp_Pnt2d(5, 0),
        gp_Pnt2d(8, 0));
    // Falling parameters on an open curve are no error: 8 to 2 gives the same stretch turned
    // round, starting at (8, 0).
    ExpectPiece(GeometryTool::TrimCurve(segment, 8, 2, 1), gp_Pnt2d(8, 0), gp_Pnt2d(5, 0),
        gp_Pnt2d(2, 0));

    // A B-spline piece runs from the point at u1 to the point at u2 whatever the flag.
    const Handle(Geom2d_Curve) polyline =
        Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2)});
    // The polyline has one unit of parameter per edge: 0.5 is (1, 0), the corner (2, 0) is at 1
    // and 1.5 is (2, 1). From 1.5 back to 0.5 the middle is therefore the corner.
    ExpectPiece(GeometryTool::TrimCurve(polyline, 1.5, 0.5, 1), gp_Pnt2d(2, 1), gp_Pnt2d(2, 0),
        gp_Pnt2d(1, 0));
}

TEST(GeometryToolTrim, SenseFlagOnPeriodicSpline)
{
    const Handle(Geom2d_BSplineCurve) spline = PeriodicSpline();
    const double first = spline->FirstParameter(), last = spline->LastParameter();
    // The start is at 70 % of the period and the end at 20 %, so the forward run covers 70 to 100
    // and then 0 to 20, half of the curve with the seam inside it.
    const double u1 = first + 0.7 * (last - first), u2 = first + 0.2 * (last - first);
    // Forward from u1 across the seam to u2.
    const Handle(Geom2d_Curve) piece = GeometryTool::TrimCurve(spline, u1, u2, 1);
    ASSERT_FALSE(piece.IsNull());
    EXPECT_TRUE(Near(Start(piece), spline->Value(u1)));
    EXPECT_TRUE(Near(End(piece), spline->Value(u2)));
    // The seam point has to lie on the piece. The next check takes the parameter halfway between
    // u1 and u2, at 45 % of the period, which belongs to the part left out.
    EXPECT_TRUE(GeometryTool::IsPointOnCurve(piece, spline->Value(first)));
    EXPECT_FALSE(GeometryTool::IsPointOnCurve(piece, spline->Value((u1 + u2) / 2)));
    EXPECT_TRUE(spline->IsPeriodic()); // the input is not changed
}

TEST(GeometryToolTrim, MiddleParameterOnCircle)
{
    // With a floating-point last argument the piece still starts at u1 and ends at u2. The third
    // parameter decides only which of the two ways round is taken, so the direction may turn
    // against the circle's own.
    const Handle(Geom2d_Curve) circle = Circle(0, 0, 1);
    // u3 on the quarter: the quarter counter-clockwise.
    ExpectPiece(GeometryTool::TrimCurve(circle, 0.0, M_PI / 2, M_PI / 4), gp_Pnt2d(1, 0), kDiagonal,
        gp_Pnt2d(0, 1));
    // u3 on the rest: the three-quarter arc clockwise from (1, 0) to (0, 1).
    ExpectPiece(GeometryTool::TrimCurve(circle, 0.0, M_PI / 2, M_PI), gp_Pnt2d(1, 0),
        gp_Pnt2d(-kDiagonal.X(), -kDiagonal.Y()), gp_Pnt2d(0, 1));
}

TEST(GeometryToolTrim, CutCircle)
{
    const Handle(Geom2d_Curve) circle = Circle(0, 0, 1);
    // The third parameter names the part to remove. With M_PI / 4 the quarter goes, and what stays
    // runs counter-clockwise from 90 to 360 degrees with its middle at 225.
    Handle(TColGeom2d_HSequenceOfCurve) rest = GeometryTool::CutCurve(circle, 0, M_PI / 2, M_PI / 4);
    ASSERT_FALSE(rest.IsNull());
    // The result is a sequence because an open curve can leave two remainders; a closed one leaves
    // a single run here. Open CASCADE sequences count from 1.
    ASSERT_EQ(rest->Length(), 1);
    ExpectPiece(rest->Value(1), gp_Pnt2d(0, 1), gp_Pnt2d(-kDiagonal.X(), -kDiagonal.Y()),
        gp_Pnt2d(1, 0));

    // Now M_PI lies on the long way round, so the three quarters are removed and the quarter from
    // u1 to u2 is left.
    rest = GeometryTool::CutCurve(circle, 0, M_PI / 2, M_PI);
    ASSERT_FALSE(rest.IsNull());
    ASSERT_EQ(rest->Length(), 1);
    ExpectPiece(rest->Value(1), gp_Pnt2d(1, 0), kDiagonal, gp_Pnt2d(0, 1));
}

TEST(GeometryToolTrim, MiddleParameterAndCutOnPeriodicSpline)
{
    const Handle(Geom2d_BSplineCurve) spline = PeriodicSpline();
    const double first = spline->FirstParameter(), last = spline->LastParameter();
    // Turns a fraction of the period into a parameter, so the cases do not depend on where the
    // spline's range begins or how long it is.
    auto at = [&](double fraction) { return first + fraction * (last - first); };
    const double u1 = at(0.2), u2 = at(0.6);
    const gp_Pnt2d inner = spline->Value(at(0.4)); // on the run from u1 forward to u2
    const gp_Pnt2d outer = spline->Value(at(0.9)); // on the other run
    // kept and dropped are meant from the trim's point of view; the cut checks below use them the
    // other way round. They are references, so inner and outer have to outlive the table.
    struct Case {
        double u3;
        const gp_Pnt2d& kept;
        const gp_Pnt2d& dropped;
    } cases[] = {{at(0.4), inner, outer}, {at(0.9), outer, inner}};
    for (const Case& c : cases) {
        const Handle(Geom2d_Curve) piece = GeometryTool::TrimCurve(spline, u1, u2, c.u3);
        ASSERT_FALSE(piece.IsNull());
        // Both cases start at u1 and end at u2. For u3 at 0.9 the piece therefore runs backwards
        // from 0.2 over the seam and past 0.9 down to 0.6.
        EXPECT_TRUE(Near(Start(piece), spline->Value(u1)));
        EXPECT_TRUE(Near(End(piece), spline->Value(u2)));
        EXPECT_TRUE(GeometryTool::IsPointOnCurve(piece, c.kept));
        EXPECT_FALSE(GeometryTool::IsPointOnCurve(piece, c.dropped));

        // Cutting that piece away leaves the other run.
        Handle(TColGeom2d_HSequenceOfCurve) rest = GeometryTool::CutCurve(spline, u1, u2, c.u3);
        ASSERT_FALSE(rest.IsNull());
        ASSERT_EQ(rest->Length(), 1);
        EXPECT_TRUE(GeometryTool::IsPointOnCurve(rest->Value(1), c.dropped)) << "u3 " << c.u3;
        EXPECT_FALSE(GeometryTool::IsPointOnCurve(rest->Value(1), c.kept)) << "u3 " << c.u3;
    }
}

TEST(GeometryToolTrim, OpenCurvesIgnoreMiddleParameter)
{
    const Handle(Geom2d_Curve) segment = Segment(0, 0, 10, 0);
    ExpectPiece(GeometryTool::TrimCurve(segment, 8.0, 2.0, 5.0), gp_Pnt2d(8, 0), gp_Pnt2d(5, 0),
        gp_Pnt2d(2, 0));
    // A third parameter of 100 lies far beyond the segment's end at 10 and still gives the same
    // piece as 5, which lies between the two ends.
    ExpectPiece(GeometryTool::TrimCurve(segment, 8.0, 2.0, 100.0), gp_Pnt2d(8, 0), gp_Pnt2d(5, 0),
        gp_Pnt2d(2, 0));

    // An arc is periodic but not closed: the piece stays on the arc.
    const Handle(Geom2d_Curve) arc = UnitArc(0, 180);
    // On a full circle, 3.0 would choose the long way round, since it lies outside the range from
    // 0 to M_PI / 2. On the open arc it has no effect and the short piece is returned, from (0, 1)
    // back to (1, 0).
    ExpectPiece(GeometryTool::TrimCurve(arc, M_PI / 2, 0.0, 3.0), gp_Pnt2d(0, 1), kDiagonal,
        gp_Pnt2d(1, 0));

    const Handle(Geom2d_Curve) polyline =
        Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2)});
    ExpectPiece(GeometryTool::TrimCurve(polyline, 1.5, 0.5, 0.0), gp_Pnt2d(2, 1), gp_Pnt2d(2, 0),
        gp_Pnt2d(1, 0));
    // Beyond the B-spline's range the curve library refuses: no piece.
    EXPECT_TRUE(GeometryTool::TrimCurve(polyline, -1.0, 5.0, 0.0).IsNull());
}

TEST(GeometryToolTrim, CutOpenCurves)
{
    const Handle(Geom2d_Curve) segment = Segment(0, 0, 10, 0);
    // Removing 3 to 7 from a segment of length 10 leaves 0 to 3 and 7 to 10, listed along the
    // curve and in its direction.
    Handle(TColGeom2d_HSequenceOfCurve) rest = GeometryTool::CutCurve(segment, 3, 7, 0);
    ASSERT_FALSE(rest.IsNull());
    ASSERT_EQ(rest->Length(), 2);
    ExpectPiece(rest->Value(1), gp_Pnt2d(0, 0), gp_Pnt2d(1.5, 0), gp_Pnt2d(3, 0));
    ExpectPiece(rest->Value(2), gp_Pnt2d(7, 0), gp_Pnt2d(8.5, 0), gp_Pnt2d(10, 0));

    // A cut that begins at the segment's own start leaves one remainder; no piece of zero length
    // is listed for the empty side.
    rest = GeometryTool::CutCurve(segment, 0, 7, 0);
    ASSERT_EQ(rest->Length(), 1);
    ExpectPiece(rest->Value(1), gp_Pnt2d(7, 0), gp_Pnt2d(8.5, 0), gp_Pnt2d(10, 0));
    // Removing the whole segment gives a valid sequence without entries, so its length can be read
    // directly.
    EXPECT_EQ(GeometryTool::CutCurve(segment, 0, 10, 0)->Length(), 0);

    const Handle(Geom2d_Curve) polyline =
        Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0), gp_Pnt2d(2, 2)});
    // The parameters 0.5 and 1.5 are the middles of the two edges, so the removed part contains
    // the corner and each remainder is half an edge.
    rest = GeometryTool::CutCurve(polyline, 0.5, 1.5, 0);
    ASSERT_EQ(rest->Length(), 2);
    ExpectPiece(rest->Value(1), gp_Pnt2d(0, 0), gp_Pnt2d(0.5, 0), gp_Pnt2d(1, 0));
    ExpectPiece(rest->Value(2), gp_Pnt2d(2, 1), gp_Pnt2d(2, 1.5), gp_Pnt2d(2, 2));
}

TEST(GeometryToolTrim, ClipSegmentByClosedSquare)
{
    const Handle(Geom2d_Curve) segment = Segment(-1, 0.5, 2, 0.5);
    TColGeom2d_SequenceOfCurve inside = Prefilled(), outside = Prefilled();
    // The segment crosses the outline at x = 0 and x = 1. The middle stretch goes to the first
    // list and the two ends to the second, in order along the segment.
    ASSERT_EQ(GeometryTool::TrimCurve(segment, ClosedSquare(), &inside, &outside), 2);
    ASSERT_EQ(inside.Length(), 1);
    ExpectSpan(inside.Value(1), 0, 1);
    ASSERT_EQ(outside.Length(), 2);
    ExpectSpan(outside.Value(1), -1, 0);
    ExpectSpan(outside.Value(2), 1, 2);

    // The forms that take a reference fill one list: TrimCurve with the inside pieces and CutCurve
    // with the outside ones. Their return code is the same 2.
    TColGeom2d_SequenceOfCurve kept = Prefilled();
    ASSERT_EQ(GeometryTool::TrimCurve(segment, ClosedSquare(), kept), 2);
    ASSERT_EQ(kept.Length(), 1);
    ExpectSpan(kept.Value(1), 0, 1);
    TColGeom2d_SequenceOfCurve rest = Prefilled();
    ASSERT_EQ(GeometryTool::CutCurve(segment, ClosedSquare(), rest), 2);
    ASSERT_EQ(rest.Length(), 2);
    ExpectSpan(rest.Value(1), -1, 0);
    ExpectSpan(rest.Value(2), 1, 2);

    // Only the wanted list: the other side is not asked for.
    TColGeom2d_SequenceOfCurve only;
    // Either list pointer stands for a side the caller may not want. A null first pointer is
    // accepted, and the code and the outside pieces stay the same.
    ASSERT_EQ(GeometryTool::TrimCurve(segment, ClosedSquare(), nullptr, &only), 2);
    EXPECT_EQ(only.Length(), 2);
}

TEST(GeometryToolTrim, ClipWholeCurveInsideOrOutside)
{
    // When nothing is divided the lists stay empty, even for a curve that lies inside. A caller
    // has to read the code, 1 or 0, and take the original curve itself.
    struct Case {
        const char* name;
        Handle(Geom2d_Curve) curve;
        int code;
    } cases[] = {
        {"segment inside", Segment(0.2, 0.5, 0.8, 0.5), 1},
        {"segment on the outline", Segment(0, 0, 1, 0), 1},
        {"circle around the square", Circle(0.5, 0.5, 2), 0},
        {"segment outside", Segment(2, 0, 3, 0), 0},
    };
    // A segment lying on the outline counts as inside. The large circle encloses the square
    // without meeting it and counts as outside, because the judgement is about the curve and not
    // about the area it surrounds.
    for (const Case& c : cases) {
        TColGeom2d_SequenceOfCurve inside = Prefilled(), outside = Prefilled();
        EXPECT_EQ(GeometryTool::TrimCurve(c.curve, ClosedSquare(), &inside, &outside), c.code)
            << c.name;
        EXPECT_TRUE(inside.IsEmpty()) << c.name;
        EXPECT_TRUE(outside.IsEmpty()) << c.name;
        TColGeom2d_SequenceOfCurve kept = Prefilled(), rest = Prefilled();
        EXPECT_EQ(GeometryTool::TrimCurve(c.curve, ClosedSquare(), kept), c.code) << c.name;
        EXPECT_EQ(GeometryTool::CutCurve(c.curve, ClosedSquare(), rest), c.code) << c.name;
        EXPECT_TRUE(kept.IsEmpty()) << c.name;
        EXPECT_TRUE(rest.IsEmpty()) << c.name;
    }
}

TEST(GeometryToolTrim, ClipByOutlineWithoutClosingPoint)
{
    // The outline given below lacks its left edge at x = 0, which the segment would otherwise
    // cross on its way from x = -1.
    const Handle(Geom2d_Curve) segment = Segment(-1, 0.5, 2, 0.5);
    // The one-list form closes the outline itself.
    TColGeom2d_SequenceOfCurve kept;
    ASSERT_EQ(GeometryTool::TrimCurve(segment, OpenSquare(), kept), 2);
    ASSERT_EQ(kept.Length(), 1);
    ExpectSpan(kept.Value(1), 0, 1);

    // The others cross only the three edges given; the piece that reaches across the missing edge
    // is judged at its middle, (0, 0.5), which lies on the outline: inside.
    TColGeom2d_SequenceOfCurve inside, outside;
    ASSERT_EQ(GeometryTool::TrimCurve(segment, OpenSquare(), &inside, &outside), 2);
    ASSERT_EQ(inside.Length(), 1);
    ExpectSpan(inside.Value(1), -1, 1);
    ASSERT_EQ(outside.Length(), 1);
    ExpectSpan(outside.Value(1), 1, 2);
    TColGeom2d_SequenceOfCurve rest;
    // CutCurve treats the open outline like the two-list form: the stretch from -1 to 1 counts as
    // inside, so only 1 to 2 is left.
    ASSERT_EQ(GeometryTool::CutCurve(segment, OpenSquare(), rest), 2);
    ASSERT_EQ(rest.Length(), 1);
    ExpectSpan(rest.Value(1), 1, 2);

    // Two points are no area for the one-list form.
    EXPECT_EQ(GeometryTool::TrimCurve(segment, Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 1)}), kept), 0);
}

TEST(GeometryToolTrim, ClipByTooSmallPolygonKeepsCurveOutside)
{
    const Handle(Geom2d_Curve) segment = Segment(-1, 0.5, 2, 0.5);
    // One polygon is empty and the other is a single point that lies on the segment itself; even
    // that contact does not divide the curve.
    for (const TColgp_SequenceOfPnt2d& polygon :
        {TColgp_SequenceOfPnt2d(), Points({gp_Pnt2d(0, 0.5)})}) {
        TColGeom2d_SequenceOfCurve inside = Prefilled(), outside = Prefilled(), rest = Prefilled();
        EXPECT_EQ(GeometryTool::TrimCurve(segment, polygon, &inside, &outside), 0);
        EXPECT_TRUE(inside.IsEmpty());
        EXPECT_TRUE(outside.IsEmpty());
        // Nothing lies inside, so nothing is cut away.
        EXPECT_EQ(GeometryTool::CutCurve(segment, polygon, rest), 0);
        EXPECT_TRUE(rest.IsEmpty());
    }
}

TEST(GeometryToolTrim, ClipByRectangle)
{
    const Handle(Geom2d_Curve) segment = Segment(-1, 0.5, 2, 0.5);
    TColGeom2d_SequenceOfCurve inside = Prefilled(), outside = Prefilled();
    // Corners in either order.
    ASSERT_EQ(GeometryTool::TrimCurve(segment, gp_Pnt2d(1, 1), gp_Pnt2d(0, 0), &inside, &outside), 2);
    ASSERT_EQ(inside.Length(), 1);
    ExpectSpan(inside.Value(1), 0, 1);
    EXPECT_EQ(outside.Length(), 2);
    TColGeom2d_SequenceOfCurve kept, rest;
    // The other diagonal of the same square, so the corners need not be the lowest and the
    // highest.
    EXPECT_EQ(GeometryTool::TrimCurve(segment, gp_Pnt2d(0, 1), gp_Pnt2d(1, 0), kept), 2);
    EXPECT_EQ(kept.Length(), 1);
    EXPECT_EQ(GeometryTool::CutCurve(segment, gp_Pnt2d(0, 1), gp_Pnt2d(1, 0), rest), 2);
    EXPECT_EQ(rest.Length(), 2);

    // Corners sharing an x (or a y): no rectangle.
    inside = Prefilled();
    // The lists are filled again so that the emptiness checks at the end show they are cleared
    // when the call returns -1 as well.
    outside = Prefilled();
    kept = Prefilled();
    rest = Prefilled();
    EXPECT_EQ(GeometryTool::TrimCurve(segment, gp_Pnt2d(0.5, 0), gp_Pnt2d(0.5, 1), &inside,
                  &outside),
        -1);
    EXPECT_EQ(GeometryTool::TrimCurve(segment, gp_Pnt2d(0, 0.5), gp_Pnt2d(1, 0.5), kept), -1);
    EXPECT_EQ(GeometryTool::CutCurve(segment, gp_Pnt2d(0.5, 0), gp_Pnt2d(0.5, 1), rest), -1);
    EXPECT_TRUE(inside.IsEmpty());
    EXPECT_TRUE(outside.IsEmpty());
    EXPECT_TRUE(kept.IsEmpty());
    EXPECT_TRUE(rest.IsEmpty());
}

TEST(GeometryToolTrim, ClipFullCircle)
{
    // Centred on the right edge: the left half inside, the right half outside.
    const Handle(Geom2d_Curve) crossing = Circle(1, 0.5, 0.25);
    TColGeom2d_SequenceOfCurve inside, outside;
    // The circle meets the edge x = 1 at y = 0.25 and y = 0.75. Its seam is at (1.25, 0.5), in the
    // outside half, and that half still comes back as one piece with the seam as its middle.
    ASSERT_EQ(GeometryTool::TrimCurve(crossing, ClosedSquare(), &inside, &outside), 2);
    ASSERT_EQ(inside.Length(), 1);
    ASSERT_EQ(outside.Length(), 1);
    ExpectPiece(inside.Value(1), gp_Pnt2d(1, 0.75), gp_Pnt2d(0.75, 0.5), gp_Pnt2d(1, 0.25));
    ExpectPiece(outside.Value(1), gp_Pnt2d(1, 0.25), gp_Pnt2d(1.25, 0.5), gp_Pnt2d(1, 0.75));

    // Touching the right edge once from outside.
    const Handle(Geom2d_Curve) touching = Circle(1.25, 0.5, 0.25);
    // The circle's leftmost point is 1.25 - 0.25 = 1, a single contact that divides nothing. Both
    // lists still hold the pieces from the call above, so the checks below also show that they are
    // cleared.
    EXPECT_EQ(GeometryTool::TrimCurve(touching, ClosedSquare(), &inside, &outside), 0);
    EXPECT_TRUE(inside.IsEmpty());
    EXPECT_TRUE(outside.IsEmpty());
    // And from inside.
    EXPECT_EQ(GeometryTool::TrimCurve(Circle(0.75, 0.5, 0.25), ClosedSquare(), &inside, &outside),
        1);
}

TEST(GeometryToolTrim, CutPeriodicSplineByPolygon)
{
    // The spline spans x from -2 to 2: the square of half size 1 around the origin cuts off both
    // ends; the opened copy keeps the seam at x = 2 between two outside pieces.
    const Handle(Geom2d_BSplineCurve) spline = PeriodicSpline();
    // The first corner is repeated at the end, which closes the outline; CutCurve adds no closing
    // edge by itself.
    const TColgp_SequenceOfPnt2d square = Points({gp_Pnt2d(-1, -2), gp_Pnt2d(1, -2), gp_Pnt2d(1, 2),
        gp_Pnt2d(-1, 2), gp_Pnt2d(-1, -2)});
    TColGeom2d_SequenceOfCurve rest;
    ASSERT_EQ(GeometryTool::CutCurve(spline, square, rest), 2);
    // Three pieces: from the seam to x = 1, the left end beyond x = -1, and from x = 1 back to the
    // seam.
    ASSERT_EQ(rest.Length(), 3);
    for (int i = 1; i <= rest.Length(); ++i)
        EXPECT_EQ(GeometryTool::JudgePointInPolygon(square, Middle(rest.Value(i))), 0) << i;
    const gp_Pnt2d seam = spline->Value(spline->FirstParameter());
    // The pieces follow the parameter, so the first begins at the seam and the last ends there.
    // Joining those two would give the whole right end.
    EXPECT_TRUE(Near(Start(rest.First()), seam, 1e-7));
    EXPECT_TRUE(Near(End(rest.Last()), seam, 1e-7));

    // The two-list form keeps the seam inside one piece.
    TColGeom2d_SequenceOfCurve inside, outside;
    ASSERT_EQ(GeometryTool::TrimCurve(spline, square, &inside, &outside), 2);
    // Inside are the upper and the lower run between x = -1 and x = 1. Outside there are two ends
    // instead of three pieces, because the right one is not split at the seam.
    EXPECT_EQ(inside.Length(), 2);
    EXPECT_EQ(outside.Length(), 2);
    EXPECT_TRUE(spline->IsPeriodic());
}
