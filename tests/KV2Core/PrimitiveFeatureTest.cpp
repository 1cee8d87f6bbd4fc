/*
 * Exercises the setters, getters and records of the 2d primitive features: lines, circles, arcs,
 * ellipses, markers, polylines and spline curves. Most checks apply a setter, read its answer of 1
 * for stored or 0 for refused, and then look at the feature through its getters or its serialized
 * record. Comparing record bytes before and after a call shows changes that no single getter would
 * reveal. The later tests turn to computed points, polyline closedness, index bounds, the two
 * forms of a knot vector and copying.
 */
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "BezierCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureArchiveTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace featuretest;

namespace {

// A comparison with NaN is false whichever way round it is written, so a range check can let it
// pass unnoticed. That is why the setter cases try it separately from values that are merely too
// large.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Builds the sequence from a braced list, so that point sets fit on one line of a test table. The
// order is kept, and the sequence counts from 1, so the first pair is Value(1).
TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> list)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : list)
        s.Append(p);
    return s;
}

// The record of a feature: equal bytes mean an unchanged feature.
Bytes Record(Feature2dBase& f)
{
    // The same second argument goes into each call, so two records made here differ only through
    // the features themselves.
    return StoreBytes([&](CArchive& ar) { f.Serialize(ar, 0x20000); });
}

// The tolerance is absolute, which suits the small coordinates used here. A failure is reported at
// these lines and not at the caller's, so a loop needs its own trace to tell its rounds apart.
void ExpectNear(const gp_Pnt2d& p, double x, double y)
{
    EXPECT_NEAR(p.X(), x, 1e-9);
    EXPECT_NEAR(p.Y(), y, 1e-9);
}

} // namespace

// Each case makes a feature in a known state, applies one setter and says whether it
// stores; a refusal must leave the feature's record unchanged.
TEST(PrimitiveFeatureTest, GeometrySetterRules)
{
    using Make = std::function<std::unique_ptr<Feature2dBase>()>;
    // The start state matters to the cases below: with the ends at (0, 0) and (1, 0), a new start
    // at (1, 0) collapses the line, and a new end at (0, 5e-8) comes too close to the start.
    Make line = [] {
        // The lambda yields a pointer to the derived class, which std::function converts to the
        // base pointer named in Make.
        auto f = std::make_unique<Line2dFeature>();
        f->SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
        return f;
    };
    Make circle = [] {
        auto f = std::make_unique<Circle2dFeature>();
        f->SetRadius(5);
        return f;
    };
    // The angles 10 and 20 differ from those of the storing case, 30 to 60. Equal values would
    // leave the record as it was and fail the check for a change.
    Make arc = [] {
        auto f = std::make_unique<Arc2dFeature>();
        f->SetRadius(5);
        f->SetAngle(10, 20);
        return f;
    };
    // Major 5 and minor 2 leave room for the case that sets a minor radius of 7, above the major
    // one.
    Make ellipse = [] {
        auto f = std::make_unique<Ellipse2dFeature>();
        f->SetRadius(5, 2);
        return f;
    };
    Make ellipseArc = [] {
        auto f = std::make_unique<EllipseArc2dFeature>();
        f->SetRadius(5, 2);
        f->SetStartEndAngle(10, 20);
        return f;
    };
    // Marker and infinite line start from their constructor defaults, so the storing cases must
    // use values other than these defaults.
    Make marker = [] { return std::make_unique<PointMarker2dFeature>(); };
    Make infinite = [] { return std::make_unique<InfiniteLine2dFeature>(); };

    // These casts are unchecked. A case must pair its maker with the cast for the same class,
    // since a mismatch is undefined behaviour and not a test failure.
    auto asLine = [](Feature2dBase& f) -> Line2dFeature& { return static_cast<Line2dFeature&>(f); };
    auto asCircle = [](Feature2dBase& f) -> Circle2dFeature& { return static_cast<Circle2dFeature&>(f); };
    auto asArc = [](Feature2dBase& f) -> Arc2dFeature& { return static_cast<Arc2dFeature&>(f); };
    auto asEllipse = [](Feature2dBase& f) -> Ellipse2dFeature& { return static_cast<Ellipse2dFeature&>(f); };
    auto asEllipseArc = [](Feature2dBase& f) -> EllipseArc2dFeature& {
        return static_cast<EllipseArc2dFeature&>(f);
    };
    auto asMarker = [](Feature2dBase& f) -> PointMarker2dFeature& {
        return static_cast<PointMarker2dFeature&>(f);
    };

    // The limits are tested from both sides. Line ends exactly 1e-7 apart are refused and 1.5e-7
    // is stored, while a circle accepts a radius of 1e-7 itself and refuses 0.99e-7. At the upper
    // end 9.99e14 passes and 1e15 does not. An ellipse takes 1e16 when both radii are set
    // together, but not through SetMajorRadius.
    struct Case {
        const char* what;
        // Arc angles that coincide after whole turns are refused: 390 - 360 = 30, so 30 to 390 has
        // no extent left, and 0 to 360 on the elliptic arc is the same case. A marker angle is not
        // reduced at all: 360 and -10 are refused, and 359.9 is stored.
        Make make;
        std::function<int(Feature2dBase&)> set;
        // Serves twice: as the answer expected from the setter, and as the choice between an
        // unchanged and a changed record.
        int stored;
    } cases[] = {
        {"line 1e-7 apart", line, [&](Feature2dBase& f) { return asLine(f).SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1e-7, 0)); }, 0},
        {"line 1.5e-7 apart", line, [&](Feature2dBase& f) { return asLine(f).SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1.5e-7, 0)); }, 1},
        {"line NaN point", line, [&](Feature2dBase& f) { return asLine(f).SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(kNaN, 0)); }, 0},
        {"start onto end", line, [&](Feature2dBase& f) { return asLine(f).SetStartPoint(gp_Pnt2d(1, 0)); }, 0},
        {"end onto start", line, [&](Feature2dBase& f) { return asLine(f).SetEndPoint(gp_Pnt2d(0, 5e-8)); }, 0},
        {"new start", line, [&](Feature2dBase& f) { return asLine(f).SetStartPoint(gp_Pnt2d(-1, 0)); }, 1},
        {"circle radius 1e-7", circle, [&](Feature2dBase& f) { return asCircle(f).SetRadius(1e-7); }, 1},
        {"circle radius 0.99e-7", circle, [&](Feature2dBase& f) { return asCircle(f).SetRadius(0.99e-7); }, 0},
        {"circle radius below 1e15", circle, [&](Feature2dBase& f) { return asCircle(f).SetRadius(9.99e14); }, 1},
        {"circle radius 1e15", circle, [&](Feature2dBase& f) { return asCircle(f).SetRadius(1e15); }, 0},
        {"circle radius NaN", circle, [&](Feature2dBase& f) { return asCircle(f).SetRadius(kNaN); }, 0},
        {"arc radius 1e15", arc, [&](Feature2dBase& f) { return asArc(f).SetRadius(1e15); }, 0},
        {"arc 30 to 390", arc, [&](Feature2dBase& f) { return asArc(f).SetAngle(30, 390); }, 0},
        {"arc 30 to 60", arc, [&](Feature2dBase& f) { return asArc(f).SetAngle(30, 60); }, 1},
        {"arc NaN angle", arc, [&](Feature2dBase& f) { return asArc(f).SetAngle(kNaN, 60); }, 0},
        {"arc direction 2", arc, [&](Feature2dBase& f) { return asArc(f).SetDirection(static_cast<ArcDirection>(2)); }, 0},
        {"arc direction 1", arc, [&](Feature2dBase& f) { return asArc(f).SetDirection(ArcDirectionClockwise); }, 1},
        {"ellipse radii 1e16 and 5", ellipse, [&](Feature2dBase& f) { return asEllipse(f).SetRadius(1e16, 5); }, 1},
        {"ellipse radii inf and 5", ellipse, [&](Feature2dBase& f) { return asEllipse(f).SetRadius(kInf, 5); }, 0},
        {"ellipse radii 5 and 0.5e-7", ellipse, [&](Feature2dBase& f) { return asEllipse(f).SetRadius(5, 0.5e-7); }, 0},
        {"major radius 1e16", ellipse, [&](Feature2dBase& f) { return asEllipse(f).SetMajorRadius(1e16); }, 0},
        {"minor radius above major", ellipse, [&](Feature2dBase& f) { return asEllipse(f).SetMinorRadius(7); }, 1},
        {"elliptic arc 0 to 360", ellipseArc, [&](Feature2dBase& f) { return asEllipseArc(f).SetStartEndAngle(0, 360); }, 0},
        {"elliptic arc radii NaN", ellipseArc, [&](Feature2dBase& f) { return asEllipseArc(f).SetRadius(kNaN, 1); }, 0},
        {"elliptic arc direction -1", ellipseArc, [&](Feature2dBase& f) { return asEllipseArc(f).SetDirection(static_cast<ArcDirection>(-1)); }, 0},
        {"marker angle 360", marker, [&](Feature2dBase& f) { return asMarker(f).SetAngle(360); }, 0},
        {"marker angle 359.9", marker, [&](Feature2dBase& f) { return asMarker(f).SetAngle(359.9); }, 1},
        {"marker angle -10", marker, [&](Feature2dBase& f) { return asMarker(f).SetAngle(-10); }, 0},
        {"marker angle NaN", marker, [&](Feature2dBase& f) { return asMarker(f).SetAngle(kNaN); }, 0},
        {"marker size 0", marker, [&](Feature2dBase& f) { return asMarker(f).SetSize(0); }, 0},
        {"marker size -3", marker, [&](Feature2dBase& f) { return asMarker(f).SetSize(-3); }, 1},
        {"marker size NaN", marker, [&](Feature2dBase& f) { return asMarker(f).SetSize(kNaN); }, 0},
        {"marker size inf", marker, [&](Feature2dBase& f) { return asMarker(f).SetSize(kInf); }, 0},
        {"direction (0, 1)", infinite, [&](Feature2dBase& f) { return static_cast<InfiniteLine2dFeature&>(f).SetDirection(gp_Dir2d(0, 1)); }, 1},
    };
    for (const Case& c : cases) {
        // A new feature for each case, so that no case depends on what an earlier one stored.
        std::unique_ptr<Feature2dBase> f = c.make();
        // The record has to be taken before the setter runs, as there is no other trace of the old
        // state.
        const Bytes before = Record(*f);
        EXPECT_EQ(c.set(*f), c.stored) << c.what;
        if (!c.stored) {
            EXPECT_EQ(Record(*f), before) << c.what;
        } else {
            // An answer of 1 alone would not show that the value arrived; the bytes must differ
            // too. A new storing case therefore needs a value unlike the one its maker sets.
            EXPECT_NE(Record(*f), before) << c.what;
        }
    }
}

// Shows what the getters return once a setter has put its input into normal form, and which values
// are kept just as given.
TEST(PrimitiveFeatureTest, StoredValues)
{
    Ellipse2dFeature ellipse;
    // The radii are passed smaller first; the setter sorts them, so 10 becomes the major and 5 the
    // minor radius.
    ellipse.SetRadius(5, 10);
    EXPECT_EQ(ellipse.GetMajorRadius(), 10);
    EXPECT_EQ(ellipse.GetMinorRadius(), 5);
    // Angles are brought into one turn: -30 + 360 = 330.
    ellipse.SetAngle(-30);
    EXPECT_DOUBLE_EQ(ellipse.GetAngle(), 330);

    Arc2dFeature arc;
    arc.SetStartAngle(-90);
    // Two whole turns come off, 720 - 2 * 360 = 0, so the upper end of the range is stored as 0
    // and not as 360.
    arc.SetEndAngle(720);
    EXPECT_DOUBLE_EQ(arc.GetStartAngle(), 270);
    EXPECT_EQ(arc.GetEndAngle(), 0);

    PointMarker2dFeature marker;
    // These two values are the constructor's defaults, read before any setter has run.
    EXPECT_EQ(marker.GetPointMarkerType(), PointMarkerDot);
    EXPECT_EQ(marker.GetSize(), 2.5);
    // A negative size keeps its sign; only zero and values that are not finite are refused in the
    // table above.
    marker.SetSize(-3);
    EXPECT_EQ(marker.GetSize(), -3);
}

// Angles are in degrees, counterclockwise from the x axis, and the expected points can be worked
// out by hand.
TEST(PrimitiveFeatureTest, PointsOnConics)
{
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(1, 1));
    arc.SetRadius(2);
    arc.SetAngle(90, 180);
    // At 90 degrees the point lies a radius of 2 above the centre (1, 1), at (1, 3); at 180
    // degrees it lies 2 to the left, at (-1, 1).
    ExpectNear(arc.GetStartPoint(), 1, 3);
    ExpectNear(arc.GetEndPoint(), -1, 1);

    Circle2dFeature circle;
    circle.SetRadius(3);
    ExpectNear(circle.GetPoint(270), 0, -3);

    Ellipse2dFeature ellipse;
    ellipse.SetRadius(2, 1);
    // The quarter turn puts the major axis on y. The point at 0 moves from (2, 0) to (0, 2), and
    // the one at 90 from (0, 1) to (-1, 0).
    ellipse.SetAngle(90);
    ExpectNear(ellipse.GetPoint(0), 0, 2);
    ExpectNear(ellipse.GetPoint(90), -1, 0);

    // The elliptic arc's start is seen from the centre at its polar angle, in either direction.
    for (ArcDirection direction : {ArcDirectionCounterClockwise, ArcDirectionClockwise}) {
        EllipseArc2dFeature e;
        e.SetRadius(2, 1);
        e.SetStartEndAngle(45, 135);
        e.SetDirection(direction);
        // The ellipse parameter t for a polar angle of 45 degrees satisfies sin t = 2 cos t, so
        // tan t = 2. The start is then about (0.894, 0.894). Taking 45 degrees as the parameter
        // itself would give about (1.414, 0.707).
        const double t = std::atan(2.0);
        ExpectNear(e.GetStartPoint(), 2 * std::cos(t), std::sin(t));
        ExpectNear(e.GetEndPoint(), -2 * std::cos(t), std::sin(t));
        // Equal coordinates state the 45 degrees directly, without relying on the formula for t.
        EXPECT_NEAR(e.GetStartPoint().X(), e.GetStartPoint().Y(), 1e-12);
    }
}

// Closed means that the last point returns to the first and that the path is more than a trip out
// and back: three points ending where they began stay open. The shared end point is not a
// self-intersection. In the figure eight, the segments (0, 0) to (10, 10) and (10, 0) to (0, 10)
// cross at (5, 5).
TEST(PrimitiveFeatureTest, PolylineClosedness)
{
    struct Case {
        const char* what;
        TColgp_SequenceOfPnt2d points;
        int closed;
        int selfIntersecting;
    } cases[] = {
        {"closed triangle", Points({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), 1, 0},
        {"there and back", Points({{0, 0}, {10, 0}, {0, 0}}), 0, 0},
        {"closed square", Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 1, 0},
        {"figure eight", Points({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), 0, 1},
        {"closed figure eight", Points({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}), 1, 1},
        {"open zigzag", Points({{0, 0}, {1, 1}, {2, 0}, {3, 1}}), 0, 0},
    };
    for (const Case& c : cases) {
        Polyline2dFeature p;
        // A refused array would make the two answers below meaningless, so the whole test stops
        // here and the remaining cases are not run.
        ASSERT_EQ(p.SetPointArray(c.points), 1) << c.what;
        EXPECT_EQ(p.IsClosed(), c.closed) << c.what;
        EXPECT_EQ(p.HasSelfIntersection(), c.selfIntersecting) << c.what;
    }
}

// An array needs at least two points, finite coordinates and neighbours that do not coincide.
// Moving a single vertex is held to the same distance rule against the vertices on both sides.
TEST(PrimitiveFeatureTest, PolylineVertexRules)
{
    Polyline2dFeature p;
    EXPECT_EQ(p.SetPointArray(Points({{0, 0}, {0, 0}, {1, 1}})), 0);
    EXPECT_EQ(p.SetPointArray(Points({{0, 0}})), 0);
    EXPECT_EQ(p.SetPointArray(Points({{0, 0}, {kNaN, 1}})), 0);
    // The three refused arrays left nothing behind, not even their valid leading points.
    EXPECT_EQ(p.GetPointSize(), 0);
    ASSERT_EQ(p.SetPointArray(Points({{0, 0}, {1, 0}, {2, 0}})), 1);
    // Vertex 2 would come within 5e-8 of vertex 3 at (2, 0).
    EXPECT_EQ(p.SetPoint(2, gp_Pnt2d(2, 5e-8)), 0);
    // This time the clash is with the vertex before it, at (0, 0).
    EXPECT_EQ(p.SetPoint(2, gp_Pnt2d(0, 0)), 0);
    // The polyline has three vertices, so 4 is the first index past the end; SetPoint does not
    // append.
    EXPECT_EQ(p.SetPoint(4, gp_Pnt2d(9, 9)), 0);
    EXPECT_EQ(p.SetPoint(2, gp_Pnt2d(1, 1)), 1);
    ExpectNear(p[2], 1, 1);
    ExpectNear(p.GetPoint(3), 2, 0);
    TColgp_SequenceOfPnt2d out;
    p.GetPointArray(out);
    EXPECT_EQ(out.Length(), 3);
}

// An index outside the points raises the program's own exception, not the sequence's; the
// polyline counts from 1, the curve from 0, and the setters keep answering 0.
TEST(PrimitiveFeatureTest, PointIndicesOutsideTheSequenceRaise)
{
    Polyline2dFeature polyline;
    ASSERT_EQ(polyline.SetPointArray(Points({{0, 0}, {1, 0}, {2, 1}})), 1);
    BSplineCurve2dFeature spline;
    ASSERT_EQ(spline.SetPointArray(Points({{0, 0}, {1, 1}, {2, 0}})), 1);
    // Valid indices are 1 to 3. The 0 catches a caller who counts from 0, and the 4 is one past
    // the end.
    for (int i : {-1, 0, 4}) {
        SCOPED_TRACE(i);
        EXPECT_MFC_THROW(polyline.GetPoint(i), CInvalidArgException);
        EXPECT_MFC_THROW(polyline[i], CInvalidArgException);
        EXPECT_EQ(polyline.SetPoint(i, gp_Pnt2d(5, 5)), 0);
    }
    // Here 0 is a valid pole, so the first index past the end is 3.
    for (int i : {-1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_MFC_THROW(spline.GetPoint(i), CInvalidArgException);
        EXPECT_EQ(spline.SetPoint(i, gp_Pnt2d(5, 5)), 0);
    }
    // The first and last valid indices still give the original points, so the refused calls with
    // (5, 5) wrote nothing at either end.
    ExpectNear(polyline.GetPoint(1), 0, 0);
    ExpectNear(polyline[3], 2, 1);
    ExpectNear(spline.GetPoint(0), 0, 0);
    ExpectNear(spline.GetPoint(2), 2, 0);
    // A record read with no vertices has no first vertex either.
    const Polyline2dFeature empty;
    EXPECT_MFC_THROW(empty.GetPoint(1), CInvalidArgException);
}

// Follows a knot vector from the flat form, where repeated values are written out, into distinct
// knots with multiplicities and back again. The poles, weights and copy are then checked on the
// same curve, so the later steps build on the earlier ones.
TEST(PrimitiveFeatureTest, BSplineKnotsAndPoles)
{
    BSplineCurve2dFeature s;
    TColStd_SequenceOfReal flat;
    // Nine values with three distinct ones: 0 four times, 1 once and 2 four times, so the
    // multiplicities 4, 1 and 4 add up to 9.
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 2.0, 2.0, 2.0})
        flat.Append(k);
    EXPECT_EQ(s.SetKnotsArray(flat), 1);
    ASSERT_EQ(s.GetKnots().Length(), 3);
    EXPECT_EQ(s.GetKnots().Value(1), 0);
    EXPECT_EQ(s.GetKnots().Value(2), 1);
    EXPECT_EQ(s.GetKnots().Value(3), 2);
    ASSERT_EQ(s.GetMultiplicities().Length(), 3);
    EXPECT_EQ(s.GetMultiplicities().Value(1), 4);
    EXPECT_EQ(s.GetMultiplicities().Value(2), 1);
    EXPECT_EQ(s.GetMultiplicities().Value(3), 4);
    // The flag is reduced to 0 or 1: the 5 given here reads back as 1 from the copy at the end.
    s.SetPeriodic(5);
    TColStd_SequenceOfReal back;
    // A leftover entry shows whether the output is replaced or appended to; with the 99 kept, the
    // length would be 10 and not 9.
    back.Append(99);
    EXPECT_EQ(s.GetKnotsArray(back), 1);
    ASSERT_EQ(back.Length(), flat.Length());
    for (int i = 1; i <= flat.Length(); ++i)
        EXPECT_EQ(back.Value(i), flat.Value(i));
    // An empty knot vector is refused, and the three knots stored before remain.
    EXPECT_EQ(s.SetKnotsArray(TColStd_SequenceOfReal()), 0);
    EXPECT_EQ(s.GetKnots().Length(), 3);

    // Poles count from 0.
    ASSERT_EQ(s.SetPointArray(Points({{0, 0}, {1, 1}, {2, 0}})), 1);
    EXPECT_EQ(s.SetPoint(3, gp_Pnt2d(5, 5)), 0);
    EXPECT_EQ(s.SetPoint(-1, gp_Pnt2d(5, 5)), 0);
    // Pole 1 would fall on pole 2 at (2, 0), so neighbouring poles are kept apart just as polyline
    // vertices are.
    EXPECT_EQ(s.SetPoint(1, gp_Pnt2d(2, 0)), 0);
    EXPECT_EQ(s.SetPoint(0, gp_Pnt2d(-1, 0)), 1);
    ExpectNear(s.GetPoint(0), -1, 0);
    EXPECT_EQ(s.SetWeight(0, 2.0), 0); // no weights yet
    TColStd_SequenceOfReal w;
    w.Append(1);
    w.Append(1);
    w.Append(1);
    // One weight for each of the three poles; from here on SetWeight accepts the indices 0 to 2.
    s.SetWeights(w);
    EXPECT_EQ(s.SetWeight(2, 0.5), 1);
    EXPECT_EQ(s.GetWeight(2), 0.5);
    EXPECT_EQ(s.SetWeight(3, 0.5), 0);

    // The copy constructor copies everything.
    s.SetDegree(2);
    s.SetLayerID(4);
    BSplineCurve2dFeature copy(s);
    EXPECT_EQ(copy.GetDegree(), 2);
    EXPECT_EQ(copy.IsPeriodic(), 1);
    EXPECT_EQ(copy.GetLayerID(), 4);
    // The byte comparison also covers what the getters above do not check on the copy, such as the
    // poles.
    EXPECT_EQ(Record(copy), Record(s));
}

TEST(PrimitiveFeatureTest, BezierCopiesOnlyTheCommonPart)
{
    // The local class implements CopyObject through Copy alone, so whatever the new object holds
    // comes from its constructor or from Copy.
    class Bezier : public BezierCurve2dFeature {
    public:
        Feature2dBase* CopyObject(WORD flags) const override
        {
            auto* c = new Bezier;
            c->Copy(this, flags);
            return c;
        }
    };
    Bezier b;
    b.SetLayerID(6);
    // CopyObject returns an object made with new, and the caller has to delete it; the smart
    // pointer does so even when an expectation fails.
    std::unique_ptr<Feature2dBase> copy(b.CopyObject(3));
    EXPECT_EQ(copy->GetFeatureType(), FeatureTypeBezierCurve);
    EXPECT_EQ(copy->GetLayerID(), 6);
    // Its record is the common record alone.
    EXPECT_EQ(Record(b).size(), RecordBytes().DefaultCommon().Get().size());
}
