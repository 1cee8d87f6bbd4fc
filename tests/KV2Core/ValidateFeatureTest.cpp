/*
 * Checks which features ValidateFeature accepts, with 1 for valid and 0 for invalid. A table of
 * small factories covers the size, order and count rules for each kind of geometry, and further
 * tests cover unsupported types, a null pointer, the arc direction and values that are not finite.
 * Many bad values are put in by way of Reloaded, which passes the stored bytes of a good feature
 * to a callback for patching and gives back the feature read from them. Those tests therefore
 * depend on the order in which the fields are stored.
 */
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "GeometryTestUtil.h"
#include "GeometryTool.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "ValidateFeature.h"

#include <Geom2d_BSplineCurve.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace geometrytest;

namespace {

// NaN compares false with every number, itself included, so a rule written as "reject if too
// small" would let it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Starts from a line from (0, 0) to (1, 0) and overwrites the second double from the end, the x of
// the end point, so that x is the length. The value reaches the feature without passing through
// SetPoint.
std::unique_ptr<Line2dFeature> LineOfLength(double length)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    return Reloaded(line, [&](std::vector<BYTE>& b) { SetTrailingDouble(b, 2, length); });
}

std::unique_ptr<Circle2dFeature> CircleOfRadius(double radius)
{
    Circle2dFeature circle;
    circle.SetRadius(1);
    return Reloaded(circle, [&](std::vector<BYTE>& b) { SetTrailingDouble(b, 1, radius); });
}

// The end angle is the last stored double and the start angle the one before it. Patching them
// keeps the values as given, 390 for instance, without going through SetAngle.
std::unique_ptr<Arc2dFeature> ArcOf(double start, double end)
{
    Arc2dFeature arc;
    arc.SetRadius(1);
    arc.SetAngle(10, 20);
    return Reloaded(arc, [&](std::vector<BYTE>& b) {
        SetTrailingDouble(b, 2, start);
        SetTrailingDouble(b, 1, end);
    });
}

std::unique_ptr<Ellipse2dFeature> EllipseOf(double major, double minor)
{
    auto e = std::make_unique<Ellipse2dFeature>();
    e->SetMajorRadius(major);
    e->SetMinorRadius(minor);
    return e;
}

// A cubic open B-spline through four poles, with its uniform knot vector.
std::unique_ptr<BSplineCurve2dFeature> Cubic()
{
    auto s = std::make_unique<BSplineCurve2dFeature>();
    s->SetDegree(3);
    s->SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(1, 2), gp_Pnt2d(3, 2), gp_Pnt2d(4, 0)}));
    TColStd_SequenceOfReal weights;
    for (int i = 0; i < 4; ++i)
        weights.Append(1.0);
    s->SetWeights(weights);
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger mults;
    // Four poles at degree 3 need multiplicities that add up to 4 + 3 + 1 = 8. The variants below
    // start from this valid curve and break one thing at a time.
    GeometryTool::CreateOpenUniformKnot(3, 4, 0, knots, mults);
    s->SetKnots(knots, mults);
    return s;
}

// Values and multiplicities come as separate lists so that their lengths can differ. The poles,
// weights and degree stay those of Cubic.
std::unique_ptr<BSplineCurve2dFeature> CubicWithKnots(std::vector<double> k, std::vector<int> m)
{
    auto s = Cubic();
    TColStd_SequenceOfReal knots;
    TColStd_SequenceOfInteger mults;
    for (double v : k)
        knots.Append(v);
    for (int v : m)
        mults.Append(v);
    s->SetKnots(knots, mults);
    return s;
}

} // namespace

TEST(ValidateFeatureTest, Rows)
{
    using Make = std::function<std::unique_ptr<Feature2dBase>()>;
    // The factories return pointers to different feature classes, which std::function converts to
    // the base pointer. Each row builds its feature when it is run, so no state passes between
    // rows.
    struct Case {
        const char* what;
        Make make;
        int expected;
    } cases[] = {
        {"line of length 1e-8", [] { return LineOfLength(1e-8); }, 0},
        {"line of length 2e-7", [] { return LineOfLength(2e-7); }, 1},
        {"default line", [] { return std::make_unique<Line2dFeature>(); }, 0},
        {"circle of radius 1e-7", [] { return CircleOfRadius(1e-7); }, 1},
        {"circle of radius 0.99e-7", [] { return CircleOfRadius(0.99e-7); }, 0},
        {"circle of radius 1e15", [] { return CircleOfRadius(1e15); }, 0},
        {"ellipse with equal radii", [] { return EllipseOf(2, 2); }, 1},
        {"ellipse with minor above major", [] { return EllipseOf(2, 3); }, 0},
        {"ellipse without a minor radius", [] { return EllipseOf(2, 0); }, 0},
        {"arc from 30 to 30", [] { return ArcOf(30, 30); }, 0},
        {"arc holding 30 and 390", [] { return ArcOf(30, 390); }, 1},
        {"arc from 30 to 40", [] { return ArcOf(30, 40); }, 1},
        {"marker of size -3",
            [] {
                auto m = std::make_unique<PointMarker2dFeature>();
                m->SetSize(-3);
                return m;
            },
            0},
        {"default marker", [] { return std::make_unique<PointMarker2dFeature>(); }, 1},
        {"marker of type 10",
            [] {
                auto m = std::make_unique<PointMarker2dFeature>();
                // The cast gives the marker a type number that its validity rule does not accept,
                // while the rest of it stays at the defaults, which are valid by the row above.
                m->SetPointMarkerType(static_cast<PointMarkerType>(10));
                return m;
            },
            0},
        {"marker of size 2.5e15",
            [] {
                auto m = std::make_unique<PointMarker2dFeature>();
                m->SetSize(2.5e15);
                return m;
            },
            0},
        {"polyline of two points",
            [] {
                auto p = std::make_unique<Polyline2dFeature>();
                p->SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(0, 1)}));
                return p;
            },
            1},
        {"empty polyline", [] { return std::make_unique<Polyline2dFeature>(); }, 0},
        {"cubic B-spline", [] { return Cubic(); }, 1},
        {"B-spline with knots not increasing",
            [] {
                // The multiplicities still add up to 8, so the count is right and the repeated
                // knot value alone makes the curve invalid.
                return CubicWithKnots({0, 0}, {4, 4});
            },
            0},
        {"B-spline with decreasing knots",
            [] {
                return CubicWithKnots({1, 0}, {4, 4});
            },
            0},
        {"B-spline with a pole count other than NbPoles",
            [] {
                // These multiplicities add up to 9, which calls for 9 - 3 - 1 = 5 poles, but the
                // curve has 4.
                return CubicWithKnots({0, 1, 2}, {4, 1, 4});
            },
            0},
        {"B-spline with more multiplicities than knots",
            [] {
                return CubicWithKnots({0, 1}, {4, 4, 1});
            },
            0},
        {"B-spline without knots", [] { return CubicWithKnots({}, {}); }, 0},
        {"B-spline with a zero weight",
            [] {
                auto s = Cubic();
                s->SetWeight(1, 0.0);
                return s;
            },
            0},
        {"B-spline of degree 0",
            [] {
                auto s = Cubic();
                s->SetDegree(0);
                return s;
            },
            0},
        {"B-spline above the maximum degree",
            [] {
                auto s = Cubic();
                // Taking the limit from OCCT keeps this row just above it, whatever the limit is.
                s->SetDegree(Geom2d_BSplineCurve::MaxDegree() + 1);
                return s;
            },
            0},
        {"infinite line", [] { return std::make_unique<InfiniteLine2dFeature>(); }, 1},
        {"ray", [] { return std::make_unique<SemiInfiniteLine2dFeature>(); }, 1},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Feature2dBase> feature = c.make();
        // Each row goes through the static call and through an object built on the feature, and
        // the two must agree.
        EXPECT_EQ(ValidateFeature::IsValidFeature(feature.get()), c.expected) << c.what;
        EXPECT_EQ(ValidateFeature(feature.get()).IsValidFeature(), c.expected) << c.what;
    }
}

TEST(ValidateFeatureTest, TypesWithoutARuleAreInvalid)
{
    // The stub has nothing but a type number to be judged by. The list includes 0 and 99, and the
    // null pointer below gets the same answer of 0.
    for (int type : {8, 10, 13, 30, 31, 32, 33, 50, 70, 71, 80, 90, 0, 99}) {
        StubFeature feature(type);
        EXPECT_EQ(ValidateFeature::IsValidFeature(&feature), 0) << type;
    }
    EXPECT_EQ(ValidateFeature::IsValidFeature(nullptr), 0);
}

TEST(ValidateFeatureTest, ArcDirectionMustBeZeroOrOne)
{
    Arc2dFeature arc;
    arc.SetRadius(1);
    arc.SetAngle(10, 20);
    auto bad = Reloaded(arc, [](std::vector<BYTE>& b) {
        const int32_t direction = 2;
        // The last 16 bytes are the start and end angles, two doubles, and the 4 bytes before them
        // hold the direction. The ASSERT that follows proves that the patch hit this field; if the
        // stored layout changed, the test would stop there.
        std::memcpy(&b[b.size() - 16 - 4], &direction, 4);
    });
    ASSERT_EQ(bad->GetDirection(), 2);
    EXPECT_EQ(ValidateFeature::IsValidFeature(bad.get()), 0);
}

// Values that are not finite fail every row, also where the size rules alone would pass them.
TEST(ValidateFeatureTest, NonFiniteValuesAreInvalid)
{
    for (double bad : {kNaN, kInf, -kInf}) {
        PointMarker2dFeature marker;
        // A default marker is valid by the table above, so the patched number is the sole reason
        // for the failure. The index counts doubles from the end of the stored data: 2 is the x
        // coordinate and 3 the angle.
        auto m = Reloaded(marker, [&](std::vector<BYTE>& b) { SetTrailingDouble(b, 2, bad); });
        EXPECT_EQ(ValidateFeature::IsValidFeature(m.get()), 0) << "marker x " << bad;

        auto angled = Reloaded(marker, [&](std::vector<BYTE>& b) { SetTrailingDouble(b, 3, bad); });
        EXPECT_EQ(ValidateFeature::IsValidFeature(angled.get()), 0) << "marker angle " << bad;

        Circle2dFeature circle;
        circle.SetRadius(1);
        // The radius is the last double and stays 1, so the circle passes its size rule and fails
        // by its centre.
        auto c = Reloaded(circle, [&](std::vector<BYTE>& b) { SetTrailingDouble(b, 3, bad); });
        EXPECT_EQ(ValidateFeature::IsValidFeature(c.get()), 0) << "circle centre " << bad;

        EXPECT_EQ(ValidateFeature::IsValidFeature(LineOfLength(bad).get()), 0) << "line " << bad;
        EXPECT_EQ(ValidateFeature::IsValidFeature(ArcOf(30, bad).get()), 0) << "arc " << bad;

        Ellipse2dFeature ellipse;
        ellipse.SetRadius(2, 1);
        auto e = Reloaded(ellipse, [&](std::vector<BYTE>& b) { SetTrailingDouble(b, 1, bad); });
        EXPECT_EQ(ValidateFeature::IsValidFeature(e.get()), 0) << "ellipse angle " << bad;

        Polyline2dFeature polyline;
        polyline.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(0, 1)}));
        auto p = Reloaded(polyline, [&](std::vector<BYTE>& b) { SetTrailingDouble(b, 1, bad); });
        EXPECT_EQ(ValidateFeature::IsValidFeature(p.get()), 0) << "polyline " << bad;

        InfiniteLine2dFeature infinite;
        auto i = Reloaded(infinite, [&](std::vector<BYTE>& b) { SetTrailingDouble(b, 4, bad); });
        EXPECT_EQ(ValidateFeature::IsValidFeature(i.get()), 0) << "infinite line " << bad;

        // The knot is set directly here, without patching bytes. With plus infinity the knots 0
        // and infinity still increase and the multiplicities still fit, so an order check alone
        // would accept the curve.
        auto knotted = CubicWithKnots({0, bad}, {4, 4});
        EXPECT_EQ(ValidateFeature::IsValidFeature(knotted.get()), 0) << "knot " << bad;
    }
}
