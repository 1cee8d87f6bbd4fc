/*
 * Checks the creators that turn points, lengths, radii, angles and picked features into line,
 * circle, arc and ellipse features. A creator hands back a new object that the caller owns, or
 * null for refused input, so results go straight into a unique_ptr. Most cases sit in tables: a
 * row holds a call and the check for its result, and a loop runs the call, tests for null and then
 * checks the fields. Angles are in degrees and are expected in the range from 0 up to 360.
 * Creation and validation are separate steps, and a feature that was created can still be invalid.
 */
#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "GeometryTestUtil.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "ValidateFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

void ExpectPoint(const gp_Pnt2d& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.X(), x, tolerance);
    EXPECT_NEAR(p.Y(), y, tolerance);
}

const gp_Pnt2d kOrigin(0, 0);
// Lies off the origin, so a radius or angle measured from the origin by mistake shows up: (6, 8)
// is 5 from here but 10 from the origin.
const gp_Pnt2d kCenter(3, 4);

} // namespace

TEST(FeatureCreatorLineTest, LengthTowardsAPointAndDegenerateInput)
{
    const gp_Pnt2d p1(5, 5), left(-20, 5);
    // The last point gives only the direction; its own distance of 25 plays no part. From (5, 5)
    // towards (-20, 5) a length of 10 ends at (-5, 5).
    std::unique_ptr<Line2dFeature> line(FeatureCreator::CreateLineFeature(p1, 10, left));
    ASSERT_TRUE(line);
    ExpectPoint(line->GetStartPoint(), 5, 5);
    ExpectPoint(line->GetEndPoint(), -5, 5);
    // A negative length runs away from the direction point: 5 + 10 = 15. The reset also frees the
    // line made before.
    line.reset(FeatureCreator::CreateLineFeature(p1, -10, left));
    ASSERT_TRUE(line);
    ExpectPoint(line->GetEndPoint(), 15, 5);

    line.reset(FeatureCreator::CreateLineFeature(gp_Pnt2d(1, 2), gp_Pnt2d(4, 6)));
    ASSERT_TRUE(line);
    ExpectPoint(line->GetStartPoint(), 1, 2);
    ExpectPoint(line->GetEndPoint(), 4, 6);

    // From the origin towards -X the end lies exactly |length| away.
    const gp_Pnt2d west(-3, 0);
    // A length of 1e-7 or less in absolute value is refused, with the limit included, while 2e-7
    // below passes. Starting at (5, 5) would round the end point and blur this limit.
    for (double length : {0.0, 1e-7, -1e-7, 5e-8})
        EXPECT_EQ(FeatureCreator::CreateLineFeature(kOrigin, length, west), nullptr) << length;
    line.reset(FeatureCreator::CreateLineFeature(kOrigin, 2e-7, west));
    EXPECT_TRUE(line);
    // A direction point that coincides with the start gives no direction, whatever the length. The
    // next call shows that 1e-7 away still counts as coinciding.
    EXPECT_EQ(FeatureCreator::CreateLineFeature(p1, 10, p1), nullptr);
    EXPECT_EQ(FeatureCreator::CreateLineFeature(kOrigin, 10, gp_Pnt2d(1e-7, 0)), nullptr);
    // The two-point form has the same limit: ends that are equal or 1e-7 apart give no line.
    EXPECT_EQ(FeatureCreator::CreateLineFeature(p1, p1), nullptr);
    EXPECT_EQ(FeatureCreator::CreateLineFeature(kOrigin, gp_Pnt2d(0, 1e-7)), nullptr);
}

// What a creator should give: null, or a feature whose fields the check tests.
struct ConicCase {
    std::string name;
    // The object that the call returns belongs to whoever runs it; the loops put it into a
    // unique_ptr.
    std::function<Feature2dBase*()> make;
    std::function<void(const Feature2dBase&)> check; // empty: null expected
};

TEST(FeatureCreatorConicTest, CirclesAndArcs)
{
    // Builds a check from the expected values. The inner lambda copies them, since it runs long
    // after this call has returned.
    auto circle = [](double x, double y, double r) {
        return [=](const Feature2dBase& f) {
            // The kind must be settled before the static_cast, which does no check at run time. A
            // failed ASSERT leaves the lambda before the cast is reached.
            ASSERT_EQ(f.GetFeatureType(), FeatureTypeCircle);
            const auto& c = static_cast<const Circle2dFeature&>(f);
            ExpectPoint(c.GetCenterPoint(), x, y);
            EXPECT_NEAR(c.GetRadius(), r, 1e-9);
        };
    };
    auto arc = [](double x, double y, double r, double start, double end, ArcDirection dir) {
        return [=](const Feature2dBase& f) {
            ASSERT_EQ(f.GetFeatureType(), FeatureTypeArc);
            const auto& a = static_cast<const Arc2dFeature&>(f);
            ExpectPoint(a.GetCenterPoint(), x, y);
            EXPECT_NEAR(a.GetRadius(), r, 1e-9);
            EXPECT_NEAR(a.GetStartAngle(), start, 1e-9);
            EXPECT_NEAR(a.GetEndAngle(), end, 1e-9);
            EXPECT_EQ(a.GetDirection(), dir);
        };
    };
    // Despite its name the radius is 2. Arcs placed on this circle must take over its centre (3,
    // 4) and that radius.
    Circle2dFeature unit;
    unit.SetCenterPoint(kCenter);
    unit.SetRadius(2);
    // Named variables because the generic creators take addresses, each with a kind number that
    // tells how to read it: 0 for a value, 1 for a point, 2 for a picked feature with its pick
    // point.
    const double zero = 0.0, ninety = 90.0;
    const gp_Pnt2d up(3, 10), pick(0, 0);
    Text2dFeature text;
    // All three lie on the circle of radius 10 about (10, 0), with p1 at its top. The order in
    // which they are passed decides the direction of the arc.
    const gp_Pnt2d p0(0, 0), p1(10, 10), p2(20, 0);

    // The lambdas capture by reference, so they must run while the locals above exist, as the loop
    // below does. In the circle rows a radius of 0 or less gives null, whereas a positive one out
    // of range, such as 5e-8 or 1e15, gives a circle whose radius stays 0.
    const ConicCase cases[] = {
        {"circle r 5", [&] { return FeatureCreator::CreateCircleFeature(kCenter, 5.0); },
            circle(3, 4, 5)},
        {"circle r 5e-8 keeps radius 0",
            [&] { return FeatureCreator::CreateCircleFeature(kCenter, 5e-8); }, circle(3, 4, 0)},
        {"circle r 1e15 keeps radius 0",
            [&] { return FeatureCreator::CreateCircleFeature(kCenter, 1e15); }, circle(3, 4, 0)},
        {"circle r 0", [&] { return FeatureCreator::CreateCircleFeature(kCenter, 0.0); }, {}},
        {"circle r -1", [&] { return FeatureCreator::CreateCircleFeature(kCenter, -1.0); }, {}},
        {"circle through point",
            [&] { return FeatureCreator::CreateCircleFeature(kCenter, gp_Pnt2d(6, 8)); },
            circle(3, 4, 5)},
        {"circle through its centre",
            [&] { return FeatureCreator::CreateCircleFeature(kCenter, kCenter); }, {}},
        {"circle through three points",
            [&] {
                // The angle at (0, 0) is a right one, so the other two points span a diameter: the
                // centre is (5, 5) and the radius sqrt(200) / 2 = sqrt(50).
                return FeatureCreator::CreateCircleFeature(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0),
                    gp_Pnt2d(0, 10));
            },
            circle(5, 5, std::sqrt(50.0))},
        {"circle through three collinear points",
            [&] {
                return FeatureCreator::CreateCircleFeature(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1),
                    gp_Pnt2d(2, 2));
            },
            {}},
        {"circle through coincident points",
            [&] { return FeatureCreator::CreateCircleFeature(p0, p0, p1); }, {}},
        {"circle through one point thrice",
            [&] { return FeatureCreator::CreateCircleFeature(p1, p1, p1); }, {}},
        {"circle through points 1e-7 apart",
            [&] { return FeatureCreator::CreateCircleFeature(p0, p1, gp_Pnt2d(10, 10 + 1e-7)); }, {}},
        {"circle through nearly collinear points",
            [&] {
                // The middle point is 1e-13 off the chord of length 2. An exact circle would have
                // a radius of about 1 / (2 * 1e-13) = 5e12; the points count as collinear instead.
                return FeatureCreator::CreateCircleFeature(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1e-13),
                    gp_Pnt2d(2, 0));
            },
            {}},
        {"arc from values",
            [&] {
                // Angles are brought into one turn: -30 + 360 = 330 and 400 - 360 = 40. The
                // direction is kept as given.
                return FeatureCreator::CreateArcFeature(kCenter, 10, -30, 400, ArcDirectionClockwise);
            },
            arc(3, 4, 10, 330, 40, ArcDirectionClockwise)},
        {"arc 0 to 360 has two angles 0",
            [&] { return FeatureCreator::CreateArcFeature(kCenter, 10, 0, 360, ArcDirection(0)); },
            arc(3, 4, 10, 0, 0, ArcDirectionCounterClockwise)},
        {"arc 30 to 30",
            [&] { return FeatureCreator::CreateArcFeature(kCenter, 10, 30, 30, ArcDirection(0)); },
            {}},
        {"arc direction 7 runs counter-clockwise",
            [&] { return FeatureCreator::CreateArcFeature(kCenter, 10, 10, 80, ArcDirection(7)); },
            arc(3, 4, 10, 10, 80, ArcDirectionCounterClockwise)},
        {"arc radius 0",
            [&] { return FeatureCreator::CreateArcFeature(kCenter, 0, 10, 80, ArcDirection(0)); },
            {}},
        {"arc on a circle",
            [&] { return FeatureCreator::CreateArcFeature(&unit, 10, 80, ArcDirectionClockwise); },
            arc(3, 4, 2, 10, 80, ArcDirectionClockwise)},
        {"arc on no circle",
            [&] {
                // The cast gives the null pointer a type and so selects the overload that takes a
                // circle.
                return FeatureCreator::CreateArcFeature(static_cast<const Circle2dFeature*>(nullptr),
                    10, 80, ArcDirection(0));
            },
            {}},
        {"three-point arc over the top runs clockwise",
            [&] { return FeatureCreator::CreateArcFeature(p0, p1, p2); },
            arc(10, 0, 10, 180, 0, ArcDirectionClockwise)},
        {"three-point arc reversed runs counter-clockwise",
            [&] { return FeatureCreator::CreateArcFeature(p2, p1, p0); },
            arc(10, 0, 10, 0, 180, ArcDirectionCounterClockwise)},
        {"three-point arc through collinear points",
            [&] {
                return FeatureCreator::CreateArcFeature(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0), gp_Pnt2d(3, 0));
            },
            {}},
        {"three-point arc with coincident ends",
            [&] { return FeatureCreator::CreateArcFeature(p0, p1, gp_Pnt2d(0, 5e-8)); }, {}},
        {"generic arc by value and point",
            [&] {
                // The end comes from the point (3, 10), straight above the centre, so its angle is
                // 90. Its distance of 6 has no effect on the radius 2.
                return FeatureCreator::CreateArcFeature(&unit, 0, &zero, nullptr, 1, &up, nullptr,
                    ArcDirection(0));
            },
            arc(3, 4, 2, 0, 90, ArcDirectionCounterClockwise)},
        {"generic arc by a text", [&] {
             // A text has no curve that could meet the circle, so no angle results even though a
             // pick point is given.
             return FeatureCreator::CreateArcFeature(&unit, 2, &text, &pick, 0, &ninety, nullptr,
                 ArcDirection(0));
         },
            {}},
        {"generic arc without a value", [&] {
             // Kind 0 promises a value, and a null address in its place is refused.
             return FeatureCreator::CreateArcFeature(&unit, 0, &zero, nullptr, 0, nullptr, nullptr,
                 ArcDirection(0));
         },
            {}},
        {"generic arc with a picked feature but no pick point", [&] {
             // The line y = x passes about 0.71 from the centre and so does cross the circle of
             // radius 2, at two points. Without a pick point nothing tells which one is meant.
             Line2dFeature line;
             line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10));
             return FeatureCreator::CreateArcFeature(&unit, 0, &zero, nullptr, 2, &line, nullptr,
                 ArcDirection(0));
         },
            {}},
        {"generic arc with an unknown kind", [&] {
             // The address is a good one, but kind 3 does not say how to read it, so the whole
             // call is refused.
             return FeatureCreator::CreateArcFeature(&unit, 0, &zero, nullptr, 3, &ninety, nullptr,
                 ArcDirection(0));
         },
            {}},
    };
    for (const ConicCase& c : cases) {
        // Adds the row's name to a failure message, because the rows all share the same checks.
        SCOPED_TRACE(c.name);
        std::unique_ptr<Feature2dBase> f(c.make());
        if (!c.check) {
            EXPECT_EQ(f, nullptr);
            // A row that expects null has an empty check, and calling an empty std::function would
            // throw.
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetColorNo(), 0); // the common part stays at its defaults
        EXPECT_EQ(f->GetFeatureNo(), -1);
        c.check(*f);
    }
}

TEST(FeatureCreatorConicTest, ArcZeroToThreeSixtyIsInvalid)
{
    std::unique_ptr<Arc2dFeature> arc(
        FeatureCreator::CreateArcFeature(kCenter, 10, 0, 360, ArcDirection(0)));
    ASSERT_TRUE(arc);
    // The angles 0 and 360 differ as given, so creation goes ahead, unlike for 30 and 30. After
    // 360 has become 0 both are equal, and the validator refuses the arc.
    EXPECT_EQ(ValidateFeature::IsValidFeature(arc.get()), 0);
}

TEST(FeatureCreatorConicTest, EllipsesAndEllipticArcs)
{
    // The centre is fixed in the check because the rows that yield an ellipse are all built about
    // kCenter.
    auto ellipse = [](double major, double minor, double angle) {
        return [=](const Feature2dBase& f) {
            ASSERT_EQ(f.GetFeatureType(), FeatureTypeEllipse);
            const auto& e = static_cast<const Ellipse2dFeature&>(f);
            ExpectPoint(e.GetCenterPoint(), 3, 4);
            EXPECT_NEAR(e.GetMajorRadius(), major, 1e-9);
            EXPECT_NEAR(e.GetMinorRadius(), minor, 1e-9);
            EXPECT_NEAR(e.GetAngle(), angle, 1e-9);
        };
    };
    auto ellipseArc = [](double major, double minor, double angle, double start, double end,
                          ArcDirection dir) {
        return [=](const Feature2dBase& f) {
            ASSERT_EQ(f.GetFeatureType(), FeatureTypeEllipseArc);
            const auto& e = static_cast<const EllipseArc2dFeature&>(f);
            ExpectPoint(e.GetCenterPoint(), 3, 4);
            EXPECT_NEAR(e.GetMajorRadius(), major, 1e-9);
            EXPECT_NEAR(e.GetMinorRadius(), minor, 1e-9);
            EXPECT_NEAR(e.GetAngle(), angle, 1e-9);
            EXPECT_NEAR(e.GetStartAngle(), start, 1e-9);
            EXPECT_NEAR(e.GetEndAngle(), end, 1e-9);
            EXPECT_EQ(e.GetDirection(), dir);
        };
    };
    // The ellipse that the arcs below are placed on. Its angle of 30 matters, because it is taken
    // off the angles that come from points.
    Ellipse2dFeature base;
    base.SetCenterPoint(kCenter);
    base.SetRadius(8, 2);
    base.SetAngle(30);
    // Points seen from the centre at given polar angles.
    const gp_Pnt2d at10 = geometrytest::PolarPoint(kCenter, 5, 10);
    const gp_Pnt2d at120 = geometrytest::PolarPoint(kCenter, 5, 120);
    // Used for a radius, where only its distance of 6 from the centre counts and the 200 degrees
    // are ignored.
    const gp_Pnt2d r6 = geometrytest::PolarPoint(kCenter, 6, 200);
    const double four = 4.0, sixty = 60.0;

    // The radii may come in either order and the larger becomes the major one, so 5, 10 is stored
    // as 10, 5; the angle is not turned by this exchange. As with the arcs, kind 0 is a value and
    // kind 1 a point, but kind 2 is unknown to the ellipse creator.
    const ConicCase cases[] = {
        {"ellipse 5, 10 at 30",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, 5, 10, 30); },
            ellipse(10, 5, 30)},
        {"ellipse angle normalised",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, 10, 5, -330); },
            ellipse(10, 5, 30)},
        {"ellipse radius below 1e-7",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, 10, 0.99e-7, 0); }, {}},
        {"ellipse radius 1e15 stays 0",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, 1e15, 5, 0); },
            ellipse(0, 5, 0)},
        {"ellipse r1 from a point",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, r6, 2.0, 10); },
            ellipse(6, 2, 10)},
        {"ellipse r2 from a point",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, 2.0, r6, 10); },
            ellipse(6, 2, 10)},
        {"ellipse both from points",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, r6, at10, 10); },
            ellipse(6, 5, 10)},
        {"ellipse by kinds",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, 0, &four, 1, &r6, 1, &at120); },
            ellipse(6, 4, 120)},
        {"ellipse by kinds, angle by value",
            [&] {
                // Equal radii are accepted, and the result stays an ellipse with its angle instead
                // of turning into a circle.
                return FeatureCreator::CreateEllipseFeature(kCenter, 0, &four, 0, &four, 0, &sixty);
            },
            ellipse(4, 4, 60)},
        {"ellipse by an unknown kind",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, 0, &four, 2, &r6, 0, &sixty); },
            {}},
        {"ellipse angle by an unknown kind",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, 0, &four, 0, &four, 2, &at10); },
            {}},
        {"ellipse without a value",
            [&] { return FeatureCreator::CreateEllipseFeature(kCenter, 0, &four, 0, &four, 0, nullptr); },
            {}},
        {"elliptic arc from values",
            [&] {
                // Three adjustments at once: the radii 2, 8 are stored as 8, 2, the ellipse angle
                // 390 becomes 30 and the start angle -10 becomes 350.
                return FeatureCreator::CreateEllipseArcFeature(kCenter, 2, 8, 390, -10, 100,
                    ArcDirectionClockwise);
            },
            ellipseArc(8, 2, 30, 350, 100, ArcDirectionClockwise)},
        {"elliptic arc with equal angles",
            [&] {
                return FeatureCreator::CreateEllipseArcFeature(kCenter, 2, 8, 0, 45, 45,
                    ArcDirection(0));
            },
            {}},
        {"elliptic arc radius below 1e-7",
            [&] {
                // Here a radius of 5e-8 gives null, unlike the circle creator, which returns a
                // circle of radius 0 for it.
                return FeatureCreator::CreateEllipseArcFeature(kCenter, 2, 5e-8, 0, 0, 45,
                    ArcDirection(0));
            },
            {}},
        {"elliptic arc direction 5 runs counter-clockwise",
            [&] {
                // A direction outside the two named ones is not refused but read as
                // counter-clockwise.
                return FeatureCreator::CreateEllipseArcFeature(kCenter, 2, 8, 0, 0, 45, ArcDirection(5));
            },
            ellipseArc(8, 2, 0, 0, 45, ArcDirectionCounterClockwise)},
        {"elliptic arc on an ellipse",
            [&] { return FeatureCreator::CreateEllipseArcFeature(&base, 20, 40, ArcDirection(0)); },
            ellipseArc(8, 2, 30, 20, 40, ArcDirectionCounterClockwise)},
        {"elliptic arc on no ellipse",
            [&] {
                return FeatureCreator::CreateEllipseArcFeature(
                    static_cast<const Ellipse2dFeature*>(nullptr), 20, 40, ArcDirection(0));
            },
            {}},
        {"elliptic arc from a start point: polar angle less the ellipse angle",
            [&] { return FeatureCreator::CreateEllipseArcFeature(&base, at10, 90, ArcDirection(0)); },
            ellipseArc(8, 2, 30, 340, 90, ArcDirectionCounterClockwise)},
        {"elliptic arc from two points",
            [&] {
                // The stored angles count from the major axis at 30 degrees: 10 - 30 = -20 becomes
                // 340, and 120 - 30 = 90. These are plain polar angles; the ellipse parameter for
                // the first point would be about 304.
                return FeatureCreator::CreateEllipseArcFeature(&base, at10, at120,
                    ArcDirectionClockwise);
            },
            ellipseArc(8, 2, 30, 340, 90, ArcDirectionClockwise)},
        {"elliptic arc by value and point",
            [&] {
                // A value is used as it stands, already counted from the major axis, so 60 stays
                // 60. The end point at 10 degrees still has the 30 taken off and gives 340.
                return FeatureCreator::CreateEllipseArcFeature(&base, 0, &sixty, nullptr, 1, &at10,
                    nullptr, ArcDirection(0));
            },
            ellipseArc(8, 2, 30, 60, 340, ArcDirectionCounterClockwise)},
        {"elliptic arc by an unknown kind",
            [&] {
                return FeatureCreator::CreateEllipseArcFeature(&base, 0, &sixty, nullptr, 5, &at10,
                    nullptr, ArcDirection(0));
            },
            {}},
        {"elliptic arc with a picked feature but no pick point",
            [&] {
                // This line also passes about 0.71 from the centre, less than the minor radius 2,
                // so it crosses the ellipse. The null comes from the absent pick point and not
                // from a miss.
                Line2dFeature line;
                line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10));
                return FeatureCreator::CreateEllipseArcFeature(&base, 0, &sixty, nullptr, 2, &line,
                    nullptr, ArcDirection(0));
            },
            {}},
    };
    for (const ConicCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Feature2dBase> f(c.make());
        if (!c.check) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        ASSERT_NE(f, nullptr);
        c.check(*f);
    }
}

// A start angle taken from a picked feature: where its carrier curve meets the circle or
// ellipse nearest the pick point.
TEST(FeatureCreatorConicTest, AnglesFromPickedFeatures)
{
    // The centre is left at its default, the origin, as it is for the ellipse below. The expected
    // angles rest on that.
    Circle2dFeature circle;
    circle.SetRadius(10);
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(20, 10);
    ellipse.SetAngle(30);

    // The first segment lies wholly outside the circle, but its extension y = 5 meets it at X =
    // 8.66 and -8.66, which gives 30 and 150 degrees.
    Line2dFeature line, high;
    line.SetPoint(gp_Pnt2d(20, 5), gp_Pnt2d(30, 5));
    // Misses both curves even when extended: the circle reaches up to Y = 10, and the tilted
    // ellipse up to sqrt(20^2 * 0.25 + 10^2 * 0.75), about 13.2.
    high.SetPoint(gp_Pnt2d(20, 15), gp_Pnt2d(30, 15));
    Polyline2dFeature polyline; // not extended: it never reaches the circle
    // The same two points as `line`, so the difference in the result comes from the kind of
    // feature alone.
    polyline.SetPointArray(geometrytest::Points({gp_Pnt2d(20, 5), gp_Pnt2d(30, 5)}));
    // Two circles of radius 10 with centres 10 apart meet at X = 5, Y = 8.66 and -8.66, hence 60
    // and 300 degrees.
    Circle2dFeature other;
    other.SetCenterPoint(gp_Pnt2d(10, 0));
    other.SetRadius(10);
    Arc2dFeature arc; // the arc of `other` away from the circle still counts as its circle
    arc.SetCenterPoint(gp_Pnt2d(10, 0));
    arc.SetRadius(10);
    // Seen from (10, 0) the upper meeting lies at 120 degrees, outside this span from -45 to 45.
    arc.SetAngle(-45, 45);
    Line2dFeature diagonal; // through the ellipse's centre at 60 degrees
    // The segment starts 60 away from the centre, far outside the ellipse. Extended, it meets the
    // ellipse at 60 and 240 degrees, which less the ellipse angle are 30 and 210.
    diagonal.SetPoint(gp_Pnt2d(30, 30 * std::sqrt(3.0)), gp_Pnt2d(40, 40 * std::sqrt(3.0)));

    struct Case {
        const char* name;
        const Feature2dBase* picked;
        gp_Pnt2d pick;
        // Selects the creator in the loop and, with it, the type that the result is cast to.
        bool onEllipse;
        double start; // < 0: null expected
    };
    const Case cases[] = {
        {"line extended, picked right", &line, gp_Pnt2d(9, 5), false, 30},
        {"line extended, picked left", &line, gp_Pnt2d(-9, 5), false, 150},
        {"line that misses", &high, gp_Pnt2d(9, 5), false, -1},
        {"polyline that does not reach", &polyline, gp_Pnt2d(9, 5), false, -1},
        {"circle, upper meeting", &other, gp_Pnt2d(5, 9), false, 60},
        {"circle, lower meeting", &other, gp_Pnt2d(5, -9), false, 300},
        {"arc as its circle", &arc, gp_Pnt2d(5, 9), false, 60},
        {"ellipse: polar angle less the ellipse angle", &diagonal, gp_Pnt2d(1, 2), true, 30},
        {"ellipse: the opposite meeting", &diagonal, gp_Pnt2d(-1, -2), true, 210},
        {"ellipse and a line that misses", &high, gp_Pnt2d(0, 0), true, -1},
    };
    // The end is the same plain value in all rows, so only the start depends on the picked
    // feature. As a value it needs no pick point, hence the nullptr that follows its address.
    const double end = 90.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Feature2dBase> f;
        if (c.onEllipse)
            f.reset(FeatureCreator::CreateEllipseArcFeature(&ellipse, 2, c.picked, &c.pick, 0, &end,
                nullptr, ArcDirection(0)));
        else
            f.reset(FeatureCreator::CreateArcFeature(&circle, 2, c.picked, &c.pick, 0, &end, nullptr,
                ArcDirection(0)));
        // Stored angles are brought into 0 to 360, so a negative number is free to mark the rows
        // that expect null.
        if (c.start < 0) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        ASSERT_NE(f, nullptr);
        // The cast follows the flag that chose the creator above, so the type fits the object; the
        // two classes are read separately for their start angles.
        const double start = c.onEllipse ? static_cast<EllipseArc2dFeature&>(*f).GetStartAngle()
                                         : static_cast<Arc2dFeature&>(*f).GetStartAngle();
        EXPECT_NEAR(start, c.start, 1e-7);
    }
}
