/*
 * Checks how positions, angles, sizes and attached data come out when a TransformFeature is
 * applied to features of many types. A typical test builds a source, calls Transformed and holds
 * the returned object in a unique_ptr, because the caller owns the copy. It then compares the copy
 * with points sent through Apply, or with angles and radii worked out by hand. Arcs are also
 * converted to Geom2d curves to check their ends and the side they run on. The Transform...Feature
 * methods change their argument in place and return 1 or 0, and a 0 must leave that argument as it
 * was.
 */
#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "GeometryTestUtil.h"
#include "Hatch2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "PatternHatchFormat.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "RegionTestUtil.h"
#include "SemiInfiniteLine2dFeature.h"
#include "TransformFeature.h"
#include "UserDefinedHatchFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace geometrytest;

namespace {

// Sends a point through the matrix that GetTransform fills in, so an expected position does not
// depend on the rule for any feature type. Transforms overwrites the coordinates it is given,
// hence the local copy.
gp_Pnt2d Apply(const TransformFeature& t, const gp_Pnt2d& p)
{
    gp_GTrsf2d g;
    t.GetTransform(g);
    gp_XY xy = p.XY();
    g.Transforms(xy);
    return gp_Pnt2d(xy);
}

// A tolerance of 0 demands exactly equal coordinates. Tests use it where a refused call must not
// have touched a value at all.
void ExpectPoint(const gp_Pnt2d& p, const gp_Pnt2d& q, double tolerance = 1e-9,
    const std::string& what = "")
{
    EXPECT_NEAR(p.X(), q.X(), tolerance) << what;
    EXPECT_NEAR(p.Y(), q.Y(), tolerance) << what;
}

// The check is an EXPECT because the fatal ASSERT macros can only be used in functions that return
// void. The two points must be clearly apart, or SetMirror returns 0 and the check fails.
TransformFeature Mirror(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    TransformFeature t;
    EXPECT_EQ(t.SetMirror(p1, p2), 1);
    return t;
}

// Whether the point lies on the ellipse (centre, radii, axis angle in degrees).
double EllipseResidual(const gp_Pnt2d& c, double major, double minor, double angle,
    const gp_Pnt2d& p)
{
    // Turns the offset from the centre by minus the axis angle, so that x runs along the major
    // axis. The result is 0 on the ellipse, negative inside and positive outside. With radii 2 and
    // 1 at 90 degrees, the offset (0, 2) becomes (2, 0) and gives 4/4 + 0 - 1 = 0.
    const double a = angle * M_PI / 180;
    const double dx = p.X() - c.X(), dy = p.Y() - c.Y();
    const double x = std::cos(a) * dx + std::sin(a) * dy;
    const double y = -std::sin(a) * dx + std::cos(a) * dy;
    return x * x / (major * major) + y * y / (minor * minor) - 1.0;
}

// The common fields a transformed feature keeps.
void SetCommonFields(Feature2dBase& f)
{
    // These values are repeated in ExpectCommonFields, so change both together. The fields must be
    // set before the feature is transformed, since the check reads them from the copy.
    f.SetRecordID(12);
    f.SetFeatureNo(34);
    f.SetColorNo(5);
    f.SetLineTypeNo(3);
    f.SetLineWidthNo(2);
    f.SetLineWidth(0.35);
    f.SetLayerID(7);
}

// The line width is compared exactly: it must come through unscaled, even under transforms that
// enlarge the geometry.
void ExpectCommonFields(const Feature2dBase& f)
{
    EXPECT_EQ(f.GetRecordID(), 12);
    EXPECT_EQ(f.GetFeatureNo(), 34);
    EXPECT_EQ(f.GetColorNo(), 5);
    EXPECT_EQ(f.GetLineTypeNo(), 3);
    EXPECT_EQ(f.GetLineWidthNo(), 2);
    EXPECT_EQ(f.GetLineWidth(), 0.35);
    EXPECT_EQ(f.GetLayerID(), 7);
}

// Gives a source something to lose: circles and arcs that turn into another class must arrive
// without attributes.
FeatureAttribute OneAttribute()
{
    FeatureAttribute a;
    a.AddAttribute(CString("KEY"), "1", FALSE);
    return a;
}

// Some transforms of every kind: a reflection, rotations, unequal and negative scales.
std::vector<TransformFeature> SampleTransforms()
{
    // The constructor takes origin, X scale, Y scale, size scale, angle in degrees and the point
    // where the origin lands. The first, fifth and mirror entries have X and Y scales of equal
    // magnitude, so a circular arc stays circular under them; the other three make it elliptic.
    std::vector<TransformFeature> t;
    t.emplace_back(gp_Pnt2d(1, 2), 1, 1, 1, 30, gp_Pnt2d(-3, 4));
    t.emplace_back(gp_Pnt2d(0, 0), 1, 2, 1, 0, gp_Pnt2d(0, 0));
    t.emplace_back(gp_Pnt2d(2, -1), 3, 0.5, 1, 70, gp_Pnt2d(1, 1));
    t.emplace_back(gp_Pnt2d(0, 0), -2, 3, 1, 200, gp_Pnt2d(5, 0));
    t.emplace_back(gp_Pnt2d(1, 1), -1.5, -1.5, 1, 10, gp_Pnt2d(0, 0));
    t.push_back(Mirror(gp_Pnt2d(0, 1), gp_Pnt2d(3, 5)));
    return t;
}

} // namespace

TEST(TransformFeatureRulesTest, MirrorOfCoincidentPointsChangesNothing)
{
    TransformFeature t(gp_Pnt2d(1, 2), 2, 3, 4, 50, gp_Pnt2d(5, 6));
    // Both pairs are too close together to give a mirror line a direction. The second pair is
    // sqrt(3^2 + 4^2) * 1e-8 = 5e-8 apart, although neither coordinate differs by that much.
    EXPECT_EQ(t.SetMirror(gp_Pnt2d(0, 0), gp_Pnt2d(1e-7, 0)), 0);
    EXPECT_EQ(t.SetMirror(gp_Pnt2d(5, 5), gp_Pnt2d(5 + 3e-8, 5 + 4e-8)), 0);
    double sx = 0, sy = 0;
    t.GetScale(sx, sy);
    EXPECT_EQ(sx, 2.0);
    EXPECT_EQ(sy, 3.0);
    EXPECT_EQ(t.GetSizeScale(), 4.0);
    EXPECT_EQ(t.GetAngle(), 50.0);
    ExpectPoint(t.GetOriginPoint(), gp_Pnt2d(1, 2), 0);
    ExpectPoint(t.GetLocate(), gp_Pnt2d(5, 6), 0);
    const TransformFeature same(gp_Pnt2d(1, 2), 2, 3, 4, 50, gp_Pnt2d(5, 6));
    // Comparing with an untouched twin at tolerance 0 shows that the matrix is unchanged too, not
    // just the values behind the getters.
    ExpectPoint(Apply(t, gp_Pnt2d(7, -3)), Apply(same, gp_Pnt2d(7, -3)), 0);
    // A zero factor would flatten the plane onto a line and is refused. A negative one is a
    // reflection and is accepted.
    EXPECT_EQ(t.SetScale(0, 1), 0);
    EXPECT_EQ(t.SetScale(-1, 1), 1);
}

TEST(TransformFeatureRulesTest, TranslationMovesEveryPointAndNoSize)
{
    // The two-point form carries the first point onto the second, which is a shift by (4 - 1, -1 -
    // 1) = (3, -2).
    const TransformFeature move(gp_Pnt2d(1, 1), gp_Pnt2d(4, -1));
    const gp_Vec2d d(3, -2);

    PointMarker2dFeature marker;
    marker.SetPoint(gp_Pnt2d(2, 2));
    marker.SetAngle(30);
    marker.SetSize(4);
    std::unique_ptr<Feature2dBase> m(move.Transformed(&marker));
    auto* movedMarker = dynamic_cast<PointMarker2dFeature*>(m.get());
    ASSERT_NE(movedMarker, nullptr);
    ExpectPoint(movedMarker->GetPoint(), gp_Pnt2d(5, 0));
    EXPECT_DOUBLE_EQ(movedMarker->GetAngle(), 30.0);
    EXPECT_EQ(movedMarker->GetSize(), 4.0);

    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(-1, 0));
    circle.SetRadius(2.5);
    std::unique_ptr<Feature2dBase> c(move.Transformed(&circle));
    auto* movedCircle = dynamic_cast<Circle2dFeature*>(c.get());
    ASSERT_NE(movedCircle, nullptr);
    ExpectPoint(movedCircle->GetCenterPoint(), gp_Pnt2d(2, -2));
    EXPECT_DOUBLE_EQ(movedCircle->GetRadius(), 2.5);

    EllipseArc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(0, 0));
    arc.SetRadius(3, 1);
    arc.SetAngle(20);
    arc.SetStartEndAngle(10, 100);
    std::unique_ptr<Feature2dBase> a(move.Transformed(&arc));
    auto* movedArc = dynamic_cast<EllipseArc2dFeature*>(a.get());
    ASSERT_NE(movedArc, nullptr);
    ExpectPoint(movedArc->GetCenterPoint(), gp_Pnt2d(3, -2));
    EXPECT_NEAR(movedArc->GetMajorRadius(), 3, 1e-12);
    EXPECT_NEAR(movedArc->GetMinorRadius(), 1, 1e-12);
    EXPECT_NEAR(movedArc->GetAngle(), 20, 1e-9);
    EXPECT_NEAR(movedArc->GetStartAngle(), 10, 1e-9);
    EXPECT_NEAR(movedArc->GetEndAngle(), 100, 1e-9);
    // The start point depends on centre, radii, axis angle and start angle together, so this
    // catches errors that the separate checks might miss in combination.
    ExpectPoint(movedArc->GetStartPoint(), arc.GetStartPoint().Translated(d));
}

TEST(TransformFeatureRulesTest, CirclesStayCirclesOnlyUnderEqualScales)
{
    Circle2dFeature circle;
    SetCommonFields(circle);
    circle.SetAttribute(OneAttribute());
    circle.SetCenterPoint(gp_Pnt2d(1, 0));
    circle.SetRadius(1.5);

    // The scales differ by 5e-8, which still counts as equal. The expected radius 1.5 * 2 = 3
    // shows that the X scale is used, because the Y scale would give 3.000000075 and fail the
    // check.
    const TransformFeature nearlyEqual(gp_Pnt2d(0, 0), 2, 2.00000005, 1, 0, gp_Pnt2d(0, 0));
    std::unique_ptr<Feature2dBase> same(nearlyEqual.Transformed(&circle));
    ASSERT_EQ(same->GetFeatureType(), FeatureTypeCircle);
    auto* c = static_cast<Circle2dFeature*>(same.get());
    EXPECT_DOUBLE_EQ(c->GetRadius(), 3.0);
    ExpectPoint(c->GetCenterPoint(), gp_Pnt2d(2, 0));
    ExpectCommonFields(*c);

    for (double angle : {0.0, 30.0}) {
        // The radii are 1.5 * 3 = 4.5 and 1.5 * 2 = 3. The longer one comes from the Y scale, so
        // the major axis lies 90 degrees on from the transform's angle.
        const TransformFeature unequal(gp_Pnt2d(0, 0), 2, 3, 1, angle, gp_Pnt2d(0, 0));
        std::unique_ptr<Feature2dBase> other(unequal.Transformed(&circle));
        ASSERT_EQ(other->GetFeatureType(), FeatureTypeEllipse);
        auto* e = static_cast<Ellipse2dFeature*>(other.get());
        EXPECT_DOUBLE_EQ(e->GetMajorRadius(), 4.5);
        EXPECT_DOUBLE_EQ(e->GetMinorRadius(), 3.0);
        EXPECT_DOUBLE_EQ(e->GetAngle(), angle + 90);
        ExpectPoint(e->GetCenterPoint(), Apply(unequal, gp_Pnt2d(1, 0)));
        ExpectCommonFields(*e);
        // Common fields survive the change from circle to ellipse, but the attribute set on the
        // circle does not.
        EXPECT_EQ(e->HasAttributes(), 0);
    }
    // The larger scale along X keeps the transform's angle.
    const TransformFeature wide(gp_Pnt2d(0, 0), -3, 2, 1, 15, gp_Pnt2d(0, 0));
    // The axes are chosen by magnitude: |-3| is greater than 2, so X gives the major axis, and the
    // minus sign adds no half turn to the angle.
    std::unique_ptr<Feature2dBase> w(wide.Transformed(&circle));
    ASSERT_EQ(w->GetFeatureType(), FeatureTypeEllipse);
    EXPECT_DOUBLE_EQ(static_cast<Ellipse2dFeature*>(w.get())->GetAngle(), 15.0);

    // A radius that the scale takes out of range gives no copy.
    const TransformFeature crush(gp_Pnt2d(0, 0), 1e-8, 1e-8, 1, 0, gp_Pnt2d(0, 0));
    // The radius would be 1.5 * 1e-8 = 1.5e-8. The caller gets a null pointer rather than a
    // degenerate circle, so callers have to test the result.
    EXPECT_EQ(crush.Transformed(&circle), nullptr);
}

TEST(TransformFeatureRulesTest, EllipseAxesUnderUnequalScales)
{
    Ellipse2dFeature ellipse;
    SetCommonFields(ellipse);
    ellipse.SetCenterPoint(gp_Pnt2d(1, 1));
    ellipse.SetRadius(2, 1);
    const TransformFeature t13(gp_Pnt2d(0, 0), 1, 3, 1, 0, gp_Pnt2d(0, 0));
    std::unique_ptr<Feature2dBase> copy(t13.Transformed(&ellipse));
    auto* e = dynamic_cast<Ellipse2dFeature*>(copy.get());
    ASSERT_NE(e, nullptr);
    // The semi-axes 2 along X and 1 along Y become 2 and 3. The Y axis is now the longer one, so
    // the radii swap roles and the angle becomes 90.
    EXPECT_NEAR(e->GetMajorRadius(), 3, 1e-12);
    EXPECT_NEAR(e->GetMinorRadius(), 2, 1e-12);
    EXPECT_NEAR(e->GetAngle(), 90, 1e-12);
    ExpectPoint(e->GetCenterPoint(), gp_Pnt2d(1, 3));
    ExpectCommonFields(*e);

    // Axes that the map does not keep perpendicular: the mapped axis ends are only conjugate
    // semi-diameters. The image ellipse holds the image of every point of the old one, and the
    // product of its radii is |det| times the old product.
    struct Case {
        // The cases cover a tilted ellipse, a negative scale combined with a rotation, an ellipse
        // with equal radii that really becomes elongated, and a pure reflection.
        double major, minor, angle;
        TransformFeature t;
    } cases[] = {
        {2, 1, 45, TransformFeature(gp_Pnt2d(0, 0), 1, 3, 1, 0, gp_Pnt2d(0, 0))},
        {5, 2, 20, TransformFeature(gp_Pnt2d(1, 2), -2, 0.5, 1, 35, gp_Pnt2d(-4, 3))},
        {3, 3, 0, TransformFeature(gp_Pnt2d(0, 0), 1, 4, 1, 60, gp_Pnt2d(0, 0))},
        {4, 1, 120, Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(1, 2))},
    };
    for (Case& c : cases) {
        Ellipse2dFeature source;
        source.SetCenterPoint(gp_Pnt2d(2, -1));
        source.SetRadius(c.major, c.minor);
        source.SetAngle(c.angle);
        // TransformEllipseFeature overwrites its argument, so a copy is transformed and the source
        // stays available for the sample points.
        Ellipse2dFeature image = source;
        ASSERT_EQ(c.t.TransformEllipseFeature(&image), 1);
        double sx = 0, sy = 0;
        c.t.GetScale(sx, sy);
        // The area factor of the map is |sx * sy|, since rotation and shift do not change areas.
        // In the second case it is |-2 * 0.5| = 1, so the product of the radii stays 5 * 2 = 10.
        EXPECT_NEAR(image.GetMajorRadius() * image.GetMinorRadius(),
            std::fabs(sx * sy) * c.major * c.minor, 1e-9);
        EXPECT_GE(image.GetMajorRadius(), image.GetMinorRadius());
        // Twenty-four points around the old ellipse are mapped and must satisfy the new ellipse's
        // equation. This ties down centre, radii and angle together without fixing which parameter
        // each point gets.
        for (double u = 0; u < 360; u += 15) {
            const gp_Pnt2d p = Apply(c.t, source.GetPoint(u));
            EXPECT_NEAR(EllipseResidual(image.GetCenterPoint(), image.GetMajorRadius(),
                            image.GetMinorRadius(), image.GetAngle(), p),
                0.0, 1e-9)
                << "angle " << c.angle << " at " << u;
        }
    }
    // 2/1 at 45 under 1 and 3: the squared radii add up to the squared lengths of the mapped
    // semi-diameters, 20 + 5 = 25, and multiply to 6^2.
    Ellipse2dFeature turned;
    turned.SetRadius(2, 1);
    turned.SetAngle(45);
    t13.TransformEllipseFeature(&turned);
    // The squared radii solve z^2 - 25z + 36 = 0, so they are 12.5 plus and minus about 10.966.
    // That gives radii of about 4.844 and 1.239, whose product is 6 again.
    EXPECT_NEAR(turned.GetMajorRadius(), std::sqrt(12.5 + std::sqrt(12.5 * 12.5 - 36)), 1e-12);
    EXPECT_NEAR(turned.GetMinorRadius(), std::sqrt(12.5 - std::sqrt(12.5 * 12.5 - 36)), 1e-12);
}

TEST(TransformFeatureRulesTest, ArcsUnderAMirrorKeepTheirClass)
{
    Arc2dFeature arc;
    SetCommonFields(arc);
    arc.SetCenterPoint(gp_Pnt2d(1, 1));
    arc.SetRadius(2);
    arc.SetAngle(10, 80);
    const TransformFeature mirror = Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10));
    std::unique_ptr<Feature2dBase> copy(mirror.Transformed(&arc));
    ASSERT_EQ(copy->GetFeatureType(), FeatureTypeArc);
    auto* m = static_cast<Arc2dFeature*>(copy.get());
    // ScaledAngle(-1, 1) gives 180 - a, plus the mirror's -90.
    EXPECT_NEAR(m->GetStartAngle(), 80, 1e-9);
    EXPECT_NEAR(m->GetEndAngle(), 10, 1e-9);
    // A reflection reverses the sense of travel. Had only the angles changed, the arc from 80 to
    // 10 would run counter-clockwise the long way round, 290 degrees instead of 70.
    EXPECT_EQ(m->GetDirection(), ArcDirectionClockwise);
    EXPECT_DOUBLE_EQ(m->GetRadius(), 2.0);
    ExpectPoint(m->GetCenterPoint(), gp_Pnt2d(1, 1));
    ExpectCommonFields(*m);
    // The curve runs through the images of the old start, middle and end points.
    const Handle(Geom2d_Curve) curve =
        Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(m));
    ExpectPoint(curve->Value(curve->FirstParameter()), Apply(mirror, arc.GetStartPoint()));
    ExpectPoint(curve->Value(curve->LastParameter()), Apply(mirror, arc.GetEndPoint()));
    // The ends alone cannot tell an arc from the rest of its circle, so a point halfway along is
    // checked as well. At 45 degrees it lies on the mirror line and maps to itself.
    EXPECT_TRUE(PassesThrough(curve, Apply(mirror, PolarPoint(gp_Pnt2d(1, 1), 2, 45))));

    // Toggled back by a second reflection.
    std::unique_ptr<Feature2dBase> twice(mirror.Transformed(m));
    EXPECT_EQ(static_cast<Arc2dFeature*>(twice.get())->GetDirection(), ArcDirectionCounterClockwise);
}

TEST(TransformFeatureRulesTest, ArcsBecomeEllipticArcsUnderUnequalScales)
{
    for (ArcDirection direction : {ArcDirectionCounterClockwise, ArcDirectionClockwise}) {
        Arc2dFeature arc;
        SetCommonFields(arc);
        arc.SetAttribute(OneAttribute());
        arc.SetCenterPoint(gp_Pnt2d(1, 1));
        arc.SetRadius(2);
        arc.SetAngle(30, 120);
        arc.SetDirection(direction);
        // The angle halfway along the arc depends on direction. Counter-clockwise from 30 to 120
        // it is 75; clockwise the arc runs from 30 down to -240, with its middle at -105, which is
        // 255.
        const double middle = direction == ArcDirectionCounterClockwise ? 75 : 255;
        for (const TransformFeature& t : SampleTransforms()) {
            double sx = 0, sy = 0;
            t.GetScale(sx, sy);
            std::unique_ptr<Feature2dBase> copy(t.Transformed(&arc));
            ASSERT_NE(copy, nullptr);
            const Handle(Geom2d_Curve) curve =
                Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(copy.get()));
            ASSERT_FALSE(curve.IsNull());
            // The copy must start at the image of the old start, even after a reflection. An
            // implementation that swapped the ends to keep the direction would fail here.
            ExpectPoint(curve->Value(curve->FirstParameter()), Apply(t, arc.GetStartPoint()), 1e-9);
            ExpectPoint(curve->Value(curve->LastParameter()), Apply(t, arc.GetEndPoint()), 1e-9);
            EXPECT_TRUE(PassesThrough(curve, Apply(t, PolarPoint(gp_Pnt2d(1, 1), 2, middle))));
            ExpectCommonFields(*copy);
            // Magnitudes are compared, so (-1.5, -1.5) and the mirror's pair of 1 and -1 count as
            // equal and leave a circular arc.
            if (std::fabs(std::fabs(sx) - std::fabs(sy)) <= 1e-7) {
                EXPECT_EQ(copy->GetFeatureType(), FeatureTypeArc);
            } else {
                EXPECT_EQ(copy->GetFeatureType(), FeatureTypeEllipseArc);
                EXPECT_EQ(copy->HasAttributes(), 0);
            }
        }
    }
    // Under 1 and 2 the quarter arc about (0, 0) becomes a quarter of the ellipse 2/1 at 90.
    Arc2dFeature quarter;
    quarter.SetRadius(1);
    quarter.SetAngle(0, 90);
    const TransformFeature t12(gp_Pnt2d(0, 0), 1, 2, 1, 0, gp_Pnt2d(0, 0));
    std::unique_ptr<Feature2dBase> copy(t12.Transformed(&quarter));
    ASSERT_EQ(copy->GetFeatureType(), FeatureTypeEllipseArc);
    auto* e = static_cast<EllipseArc2dFeature*>(copy.get());
    EXPECT_NEAR(e->GetMajorRadius(), 2, 1e-12);
    EXPECT_NEAR(e->GetMinorRadius(), 1, 1e-12);
    EXPECT_NEAR(e->GetAngle(), 90, 1e-12);
    // Angles are measured from the new major axis, which points along +Y. The start (1, 0) stays
    // in place and lies 90 degrees before that axis, hence 270. The end (0, 1) goes to (0, 2), on
    // the axis itself, so it reads 0 and not 360.
    EXPECT_NEAR(e->GetStartAngle(), 270, 1e-9);
    EXPECT_NEAR(e->GetEndAngle(), 0, 1e-9);
    EXPECT_EQ(e->GetDirection(), ArcDirectionCounterClockwise);
}

TEST(TransformFeatureRulesTest, EllipticArcsFollowTheirPoints)
{
    // The sources include arcs that pass through angle 0, such as 350 to 80, and one that runs
    // clockwise, so wrapping and direction are tested together with the transforms.
    struct Source {
        double r1, r2, angle, start, end;
        ArcDirection direction;
    } sources[] = {
        {3, 1, 20, 10, 100, ArcDirectionCounterClockwise},
        {2, 1.5, 300, 200, 40, ArcDirectionClockwise},
        {4, 1, 45, 350, 80, ArcDirectionCounterClockwise},
    };
    for (const Source& s : sources) {
        EllipseArc2dFeature arc;
        arc.SetCenterPoint(gp_Pnt2d(-1, 2));
        arc.SetRadius(s.r1, s.r2);
        arc.SetAngle(s.angle);
        arc.SetStartEndAngle(s.start, s.end);
        arc.SetDirection(s.direction);
        const Handle(Geom2d_Curve) before =
            Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(&arc));
        // The middle is taken from the converted curve's own parameter range, which spares the
        // test from working out the direction and the wrap at 360 by hand.
        const gp_Pnt2d middle = before->Value((before->FirstParameter() + before->LastParameter()) / 2);
        for (const TransformFeature& t : SampleTransforms()) {
            std::unique_ptr<Feature2dBase> copy(t.Transformed(&arc));
            ASSERT_NE(copy, nullptr);
            ASSERT_EQ(copy->GetFeatureType(), FeatureTypeEllipseArc);
            const Handle(Geom2d_Curve) after =
                Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(copy.get()));
            ASSERT_FALSE(after.IsNull());
            ExpectPoint(after->Value(after->FirstParameter()), Apply(t, before->Value(before->FirstParameter())), 1e-9);
            ExpectPoint(after->Value(after->LastParameter()), Apply(t, before->Value(before->LastParameter())), 1e-9);
            // This separates the right arc from its complement, which would share both end points.
            EXPECT_TRUE(PassesThrough(after, Apply(t, middle)));
        }
    }
}

TEST(TransformFeatureRulesTest, PointMarkers)
{
    PointMarker2dFeature marker;
    SetCommonFields(marker);
    marker.SetPoint(gp_Pnt2d(1, 0));
    marker.SetAngle(30);
    marker.SetSize(2);
    // The mirror line runs at 45 degrees, so a marker at angle a ends up at 90 - a, here 60, and
    // the coordinates of its point swap.
    std::unique_ptr<Feature2dBase> m(Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10)).Transformed(&marker));
    auto* mirrored = static_cast<PointMarker2dFeature*>(m.get());
    EXPECT_NEAR(mirrored->GetAngle(), 60, 1e-9);
    ExpectPoint(mirrored->GetPoint(), gp_Pnt2d(0, 1));
    EXPECT_EQ(mirrored->GetSize(), 2.0);
    ExpectCommonFields(*mirrored);

    // A rotation past 360 keeps the angle in range; the size follows |size scale|.
    const TransformFeature turn(gp_Pnt2d(0, 0), 1, 1, -3, 350, gp_Pnt2d(0, 0));
    // The angle is 30 + 350 = 380, reduced to 20. The size is 2 * 3 = 6: the size scale acts on
    // the marker's size, whereas the X and Y scales of 1 act on its position.
    std::unique_ptr<Feature2dBase> r(turn.Transformed(&marker));
    EXPECT_NEAR(static_cast<PointMarker2dFeature*>(r.get())->GetAngle(), 20, 1e-9);
    EXPECT_EQ(static_cast<PointMarker2dFeature*>(r.get())->GetSize(), 6.0);
}

TEST(TransformFeatureRulesTest, LinesAndInfiniteLines)
{
    Line2dFeature line;
    SetCommonFields(line);
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(2, 1));
    const TransformFeature t(gp_Pnt2d(1, 1), -2, 3, 5, 90, gp_Pnt2d(0, 4));
    std::unique_ptr<Feature2dBase> copy(t.Transformed(&line));
    auto* l = dynamic_cast<Line2dFeature*>(copy.get());
    ASSERT_NE(l, nullptr);
    // For (0, 0) the offset from the origin is (-1, -1), scaled to (2, -3), turned to (3, 2) and
    // placed at (3, 6). The size scale of 5 plays no part in the position of a line's ends.
    ExpectPoint(l->GetStartPoint(), Apply(t, gp_Pnt2d(0, 0)));
    ExpectPoint(l->GetEndPoint(), Apply(t, gp_Pnt2d(2, 1)));
    ExpectCommonFields(*l);
    const TransformFeature crush(gp_Pnt2d(0, 0), 1e-9, 1e-9, 1, 0, gp_Pnt2d(0, 0));
    // The ends would lie only about 2.2e-9 apart. Transformed reports this as null and the
    // in-place method as 0, and the line given to both keeps its exact end point.
    EXPECT_EQ(crush.Transformed(&line), nullptr);
    EXPECT_EQ(crush.TransformLineFeature(&line), 0);
    ExpectPoint(line.GetEndPoint(), gp_Pnt2d(2, 1), 0);

    InfiniteLine2dFeature infinite;
    infinite.SetPoint(gp_Pnt2d(2, 2));
    infinite.SetDirection(gp_Dir2d(1, 1));
    SemiInfiniteLine2dFeature ray;
    ray.SetPoint(gp_Pnt2d(2, 2));
    ray.SetDirection(gp_Dir2d(1, 1));
    // The direction follows the linear part only: (1, 1) scaled by (-2, 3), turned a quarter.
    const gp_Dir2d expected(-3, -2);
    // Both types go through one loop because they must follow the same rule; the accessors are
    // reached by casting back to the concrete class.
    for (Feature2dBase* f : {static_cast<Feature2dBase*>(&infinite), static_cast<Feature2dBase*>(&ray)}) {
        std::unique_ptr<Feature2dBase> moved(t.Transformed(f));
        ASSERT_NE(moved, nullptr);
        ASSERT_EQ(moved->GetFeatureType(), f->GetFeatureType());
        gp_Pnt2d p;
        gp_Dir2d d;
        if (f == &infinite) {
            p = static_cast<InfiniteLine2dFeature*>(moved.get())->GetPoint();
            d = static_cast<InfiniteLine2dFeature*>(moved.get())->GetDirection();
        } else {
            p = static_cast<SemiInfiniteLine2dFeature*>(moved.get())->GetPoint();
            d = static_cast<SemiInfiniteLine2dFeature*>(moved.get())->GetDirection();
        }
        ExpectPoint(p, Apply(t, gp_Pnt2d(2, 2)));
        // A gp_Dir2d has unit length, so these comparisons check the direction's sense as well as
        // its slope. The reversed direction would fail.
        EXPECT_NEAR(d.X(), expected.X(), 1e-12);
        EXPECT_NEAR(d.Y(), expected.Y(), 1e-12);
    }
}

TEST(TransformFeatureRulesTest, TypesWithoutARuleGiveNull)
{
    const TransformFeature t(gp_Pnt2d(0, 0), 2, 2, 1, 0, gp_Pnt2d(0, 0));
    // The stub reports a type number for which Transformed has no rule. The result is null rather
    // than an unchanged copy, so callers cannot mistake it for a transformed feature.
    for (int type : {8, 99, 0}) {
        StubFeature stub(type);
        EXPECT_EQ(t.Transformed(&stub), nullptr) << type;
    }
    EXPECT_EQ(t.Transformed(nullptr), nullptr);

    // The static form builds its own object.
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(1, 0), gp_Pnt2d(2, 0));
    std::unique_ptr<Feature2dBase> copy(
        TransformFeature::Transformed(&line, gp_Pnt2d(1, 0), 1, 1, 1, 90, gp_Pnt2d(0, 0)));
    // The end (2, 0) lies at offset (1, 0) from the origin point. A quarter turn makes that (0,
    // 1), and the shift to (0, 0) leaves it there.
    ExpectPoint(static_cast<Line2dFeature*>(copy.get())->GetEndPoint(), gp_Pnt2d(0, 1));
}

namespace {

// A half disc: the arc from 0 to 180 about (0, 0) and the diameter back.
Region2dFeature HalfDisc()
{
    // The arc ends at (-2, 0), where the diameter starts, and the diameter ends at (2, 0), where
    // the arc starts. The order matters, since the test reads the arc as edge 0 and the line as
    // edge 1.
    Region2dFeature region;
    Arc2dFeature arc = regiontest::Arc(0, 0, 2, 0, 180);
    Line2dFeature diameter = regiontest::Line(-2, 0, 2, 0);
    region.AddFeature(&arc);
    region.AddFeature(&diameter);
    return region;
}

} // namespace

TEST(TransformFeatureRulesTest, RegionEdgesAreReplacedByTheirImages)
{
    Region2dFeature region = HalfDisc();
    SetCommonFields(region);
    const TransformFeature t12(gp_Pnt2d(0, 0), 1, 2, 1, 0, gp_Pnt2d(1, 1));
    std::unique_ptr<Feature2dBase> copy(t12.Transformed(&region));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetFeatureType(), FeatureTypeRegion);
    auto* r = static_cast<Region2dFeature*>(copy.get());
    ExpectCommonFields(*r);
    ASSERT_EQ(r->GetFeatureCount(), 2);
    // An edge may change class inside its region. The arc becomes elliptic under scales 1 and 2,
    // while the line stays a line.
    EXPECT_EQ(r->GetFeature(0)->GetFeatureType(), FeatureTypeEllipseArc);
    EXPECT_EQ(r->GetFeature(1)->GetFeatureType(), FeatureTypeLine);
    auto* line = static_cast<const Line2dFeature*>(r->GetFeature(1));
    ExpectPoint(line->GetStartPoint(), gp_Pnt2d(-1, 1));
    // The edges are mapped separately, so their images must still meet end to end for the region
    // to remain a closed outline.
    EXPECT_EQ(r->IsValidConnection(), 1);
    // The original keeps its arc.
    EXPECT_EQ(region.GetFeature(0)->GetFeatureType(), FeatureTypeArc);

    // An edge that the map collapses leaves the region as it was.
    const TransformFeature crush(gp_Pnt2d(0, 0), 1e-9, 1e-9, 1, 0, gp_Pnt2d(0, 0));
    // The in-place call must not leave some edges mapped and others not. The edge count and the
    // arc's radius of 2 are read afterwards to show that nothing was changed.
    EXPECT_EQ(crush.TransformRegionFeature(&region), 0);
    ASSERT_EQ(region.GetFeatureCount(), 2);
    EXPECT_DOUBLE_EQ(static_cast<const Arc2dFeature*>(region.GetFeature(0))->GetRadius(), 2.0);
    EXPECT_EQ(crush.Transformed(&region), nullptr);
}

TEST(TransformFeatureRulesTest, HatchesTransformTheirRegionsAndTheirPattern)
{
    Hatch2dFeature hatch;
    SetCommonFields(hatch);
    const Region2dFeature outer = regiontest::Square(0, 0, 10);
    const Region2dFeature hole = regiontest::Square(2, 2, 3);
    hatch.SetOuterRegion(&outer);
    hatch.AddInnerRegions(&hole);
    hatch.SetPoint(gp_Pnt2d(1, 1));
    ASSERT_EQ(hatch.SetHatchType(HatchFeatureTypeUserDefined), 1);
    hatch.GetUserDefinedHatchFormat()->SetPatternAngle(10);
    hatch.GetUserDefinedHatchFormat()->SetPatternScale(2);

    // The pattern turns with the transform's angle, and its scale is multiplied by the signed X
    // scale. A steep mirror line gives an X scale of -1 and so -2; a horizontal one has an X scale
    // of 1 and keeps 2. In the second case 10 - 53.13 is negative, so 360 is added to give about
    // 316.87. The last case gives 10 + 30 = 40 and 2 * 3 = 6.
    const struct Case {
        TransformFeature t;
        double angle, scale;
    } cases[] = {
        {Mirror(gp_Pnt2d(20, 0), gp_Pnt2d(20, 10)), 10, -2},
        {Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(1, 2)), 10 + 2 * std::atan2(2, 1) * 180 / M_PI - 180 + 360, -2},
        {Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0)), 10, 2},
        {TransformFeature(gp_Pnt2d(0, 0), 3, 1, 1, 30, gp_Pnt2d(0, 0)), 40, 6},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Feature2dBase> copy(c.t.Transformed(&hatch));
        ASSERT_NE(copy, nullptr);
        auto* h = static_cast<Hatch2dFeature*>(copy.get());
        ExpectCommonFields(*h);
        ASSERT_NE(h->GetUserDefinedHatchFormat(), nullptr);
        EXPECT_NEAR(h->GetUserDefinedHatchFormat()->GetPatternAngle(), c.angle, 1e-9);
        EXPECT_DOUBLE_EQ(h->GetUserDefinedHatchFormat()->GetPatternScale(), c.scale);
        ExpectPoint(h->GetPoint(), Apply(c.t, gp_Pnt2d(1, 1)));
        // Edge 1 of the outer square starts at (10, 0), and edge 2 of the hole starts at (5, 5).
        // Checking one edge of each shows that outer and inner regions move with the same map.
        auto* outerEdge = static_cast<const Line2dFeature*>(h->GetOuterRegion().GetFeature(1));
        ExpectPoint(outerEdge->GetStartPoint(), Apply(c.t, gp_Pnt2d(10, 0)));
        ASSERT_EQ(h->GetInnerRegionCount(), 1);
        auto* innerEdge = static_cast<const Line2dFeature*>(h->GetInnerRegion(0)->GetFeature(2));
        ExpectPoint(innerEdge->GetStartPoint(), Apply(c.t, gp_Pnt2d(5, 5)));
    }

    // Solid and pattern hatches keep their formats.
    ASSERT_EQ(hatch.SetHatchType(HatchFeatureTypePattern), 1);
    hatch.GetPatternHatchFormat()->SetPatternType(static_cast<HatchPatternType>(7));
    const TransformFeature mirror = Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(0, 1));
    std::unique_ptr<Feature2dBase> pattern(mirror.Transformed(&hatch));
    auto* p = static_cast<Hatch2dFeature*>(pattern.get());
    EXPECT_EQ(p->GetHatchType(), HatchFeatureTypePattern);
    EXPECT_EQ(p->GetPatternHatchFormat()->GetPatternType(), 7);
    ASSERT_EQ(hatch.SetHatchType(HatchFeatureTypeSolid), 1);
    std::unique_ptr<Feature2dBase> solid(mirror.Transformed(&hatch));
    EXPECT_EQ(static_cast<Hatch2dFeature*>(solid.get())->GetHatchType(), HatchFeatureTypeSolid);
    EXPECT_NE(static_cast<Hatch2dFeature*>(solid.get())->GetSolidHatchFormat(), nullptr);

    // A region that has no image leaves the whole hatch as it was.
    const TransformFeature crush(gp_Pnt2d(0, 0), 1e-9, 1e-9, 1, 0, gp_Pnt2d(0, 0));
    // The hatch point is compared at tolerance 0 because a failure in the regions must not leave
    // the point already moved.
    EXPECT_EQ(crush.TransformHatchFeature(&hatch), 0);
    ExpectPoint(hatch.GetPoint(), gp_Pnt2d(1, 1), 0);
    EXPECT_EQ(crush.Transformed(&hatch), nullptr);
}

TEST(TransformFeatureRulesTest, ArrowsCarryTheirDirection)
{
    Arrow2dFeature arrow;
    SetCommonFields(arrow);
    arrow.SetPoint(gp_Pnt2d(1, 2));
    arrow.SetAngle(30);
    arrow.SetSize(2);
    arrow.SetArrowType(ArrowFilledTriangle);
    // The direction (cos 30, sin 30) becomes (cos 30, 3 * sin 30) under scales 1 and 3, which is
    // 60 degrees. The arrow follows the mapped direction instead of just adding the transform's
    // angle.
    const double t30 = std::atan2(3 * std::sin(M_PI / 6), std::cos(M_PI / 6)) * 180 / M_PI;
    // Unlike markers, arrows report angles above -180 and up to 180, so 30 + 200 = 230 reads -130.
    // In the last case two negative scales act as a half turn, and 30 + 180 + 150 = 360 reads 0.
    // The size follows only the size scale: a Y scale of 3 leaves it at 2, while a size scale of
    // -3 makes it 6.
    const struct Case {
        TransformFeature t;
        double angle, size;
    } cases[] = {
        {Mirror(gp_Pnt2d(5, 0), gp_Pnt2d(5, 1)), 150, 2},
        {Mirror(gp_Pnt2d(0, 5), gp_Pnt2d(1, 5)), -30, 2},
        {TransformFeature(gp_Pnt2d(0, 0), 1, 3, 1, 0, gp_Pnt2d(0, 0)), t30, 2},
        {TransformFeature(gp_Pnt2d(0, 0), 1, 1, -3, 200, gp_Pnt2d(0, 0)), -130, 6},
        {TransformFeature(gp_Pnt2d(0, 0), -1, -1, 1, 150, gp_Pnt2d(0, 0)), 0, 2},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Feature2dBase> copy(c.t.Transformed(&arrow));
        ASSERT_NE(copy, nullptr);
        auto* a = static_cast<Arrow2dFeature*>(copy.get());
        EXPECT_NEAR(a->GetAngle(), c.angle, 1e-9);
        EXPECT_GT(a->GetAngle(), -180.0);
        EXPECT_LE(a->GetAngle(), 180.0);
        EXPECT_EQ(a->GetSize(), c.size);
        EXPECT_EQ(a->GetArrowType(), ArrowFilledTriangle);
        ExpectPoint(a->GetPoint(), Apply(c.t, gp_Pnt2d(1, 2)));
        ExpectCommonFields(*a);
    }
    // A direction that comes out exactly opposite the X axis reads 180, not -180.
    arrow.SetAngle(0);
    const TransformFeature flip(gp_Pnt2d(0, 0), -1, 1, 1, 0, gp_Pnt2d(0, 0));
    std::unique_ptr<Feature2dBase> f(flip.Transformed(&arrow));
    // The comparison is exact because both signs describe the same direction, and only 180 lies in
    // the allowed range.
    EXPECT_EQ(static_cast<Arrow2dFeature*>(f.get())->GetAngle(), 180.0);
}
