/*
 * Checks what TransformFeature::Transformed makes of each kind of dimension under moves, turns,
 * mirrors and scales. The usual path is to build a dimension, let FeatureCreator update it,
 * transform it, and compare the copy with points sent through the same map by Apply. The update
 * has to come first, because the copy is compared with computed values such as the value text. The
 * caller owns each returned copy, and a null result means that the dimension could not be
 * computed.
 */
#include "ArcDimensionTestUtil.h"
#include "DrawGroup2dFeature.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "Line2dFeature.h"
#include "TransformFeature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace arcdimtest;

namespace {

// The test framework builds a new fixture for each test, so the measurer exists before the body
// starts and outlives everything in it, including the calls made by the helpers.
class TransformFeatureDimensionTest : public ::testing::Test {
protected:
    FixedTextMeasurer measurer;
};

// Expected points come from the transform's own matrix, so a test need not work out the map by
// hand. Transforms changes the coordinates in place, which is why a copy is passed.
gp_Pnt2d Apply(const TransformFeature& t, const gp_Pnt2d& p)
{
    gp_GTrsf2d g;
    t.GetTransform(g);
    gp_XY xy = p.XY();
    g.Transforms(xy);
    return gp_Pnt2d(xy);
}

// The mirror line runs through both points. The check is an EXPECT because an ASSERT cannot be
// used in a function that returns a value.
TransformFeature Mirror(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    TransformFeature t;
    EXPECT_EQ(t.SetMirror(p1, p2), 1);
    return t;
}

void ExpectPoint(const gp_Pnt2d& p, const gp_Pnt2d& q, const std::string& what = "")
{
    EXPECT_NEAR(p.X(), q.X(), 1e-9) << what;
    EXPECT_NEAR(p.Y(), q.Y(), 1e-9) << what;
}

// The distance between two angles in degrees, the short way round.
double AngleGap(double a, double b)
{
    // The difference is first brought below one full turn. For 350 and 10 it is 340, and the short
    // way is 360 - 340 = 20; 0 and 360 come out equal.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// Takes ownership of a transformed feature and checks its class. A feature of another class is
// deleted here and null is returned, so callers must assert on the result before using it.
template <class D>
std::unique_ptr<D> Own(Feature2dBase* feature)
{
    auto* typed = dynamic_cast<D*>(feature);
    EXPECT_NE(typed, nullptr);
    if (!typed)
        delete feature;
    return std::unique_ptr<D>(typed);
}

// A level dimension over a span of 100 with its projection lines at 90 degrees, already updated. A
// projection length of 0 puts the dimension line through the start point.
LinearDimension2dFeature ComputedLinear(double projectionLength = 20)
{
    LinearDimension2dFeature d =
        straightdimtest::Linear(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 0, projectionLength, 90);
    EXPECT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);
    return d;
}

} // namespace

TEST_F(TransformFeatureDimensionTest, LinearDimensionsFollowARotation)
{
    // The numbers are two ratios, the size scale and the angle in degrees. With the same point at
    // both ends the map is a pure turn about that point.
    const TransformFeature turn(gp_Pnt2d(0, 0), 1, 1, 1, 30, gp_Pnt2d(0, 0));
    for (double length : {20.0, 0.0}) {
        const LinearDimension2dFeature d = ComputedLinear(length);
        auto t = Own<LinearDimension2dFeature>(turn.Transformed(&d));
        ASSERT_TRUE(t);
        // With no projection length the projection angle cannot come from the points.
        EXPECT_NEAR(t->GetProjectionAngle(), 120, 1e-9) << length;
        EXPECT_NEAR(t->GetProjectionLength(), length, 1e-9);
        EXPECT_NEAR(t->GetDimensionAngle(), 30, 1e-9);
        ExpectPoint(t->GetStartPoint(), Apply(turn, d.GetStartPoint()));
        ExpectPoint(t->GetEndPoint(), Apply(turn, d.GetEndPoint()));
        EXPECT_EQ(ValueText(*t), "100.00");
        // Compared through AngleGap because the same direction may be given a full turn apart.
        EXPECT_NEAR(AngleGap(t->GetValueTextAngle(), 30), 0, 1e-9);
    }
    // The parallel kind keeps its class.
    ParallelDimension2dFeature parallel = straightdimtest::Linear<ParallelDimension2dFeature>();
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&parallel, 1, nullptr, 0), 1);
    auto t = Own<ParallelDimension2dFeature>(turn.Transformed(&parallel));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetFeatureType(), FeatureTypeParallelDimension);
}

TEST_F(TransformFeatureDimensionTest, AMirroredLinearDimensionKeepsItsEnds)
{
    LinearDimension2dFeature d = straightdimtest::Linear();
    // The two ends get different arrows and sizes, so an exchange of the ends would show.
    d.SetArrowType1(ArrowType(1));
    d.SetArrowType2(ArrowType(3));
    d.SetArrowSize1(3);
    d.SetArrowSize2(4);
    d.SetHorizonPos(DimHorizonOutsideStart);
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&d, 1, nullptr, 0), 1);

    // The mirror line is the Y axis: the end goes from 100 to -100 and the dimension angle from 0
    // to 180, while the projection direction of 90 lies along the axis and stays. Start remains
    // start, so arrows and text position stay as they were.
    const TransformFeature mirror = Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(0, 10));
    auto t = Own<LinearDimension2dFeature>(mirror.Transformed(&d));
    ASSERT_TRUE(t);
    ExpectPoint(t->GetStartPoint(), gp_Pnt2d(0, 0));
    ExpectPoint(t->GetEndPoint(), gp_Pnt2d(-100, 0));
    EXPECT_NEAR(t->GetProjectionAngle(), 90, 1e-9);
    EXPECT_NEAR(t->GetProjectionLength(), 20, 1e-9);
    EXPECT_NEAR(t->GetDimensionAngle(), 180, 1e-9);
    EXPECT_EQ(t->GetArrowType1(), ArrowType(1));
    EXPECT_EQ(t->GetArrowType2(), ArrowType(3));
    EXPECT_EQ(t->GetArrowSize1(), 3);
    EXPECT_EQ(t->GetArrowSize2(), 4);
    EXPECT_EQ(t->GetHorizonPos(), DimHorizonOutsideStart);

    // A mirror of a dimension line through the start point turns the projection direction too.
    const LinearDimension2dFeature flat = ComputedLinear(0);
    auto flipped = Own<LinearDimension2dFeature>(Mirror(gp_Pnt2d(0, -5), gp_Pnt2d(10, -5)).Transformed(&flat));
    ASSERT_TRUE(flipped);
    // The mirror line is level, so the upward 90 becomes 270. With a projection length of 0 the
    // points give no hint of that, and the stored angle itself has to be mirrored.
    EXPECT_NEAR(flipped->GetProjectionAngle(), 270, 1e-9);
}

TEST_F(TransformFeatureDimensionTest, AMirroredAngularDimensionExchangesItsEnds)
{
    // Positions that name a side change to the other side; the centre and a specified position
    // name none and stay.
    const struct {
        DimValuePosHorizonPos before, after;
    } positions[] = {
        {DimHorizonCenter, DimHorizonCenter},
        {DimHorizonStartSide, DimHorizonEndSide},
        {DimHorizonEndSide, DimHorizonStartSide},
        {DimHorizonOutsideStart, DimHorizonOutsideEnd},
        {DimHorizonOutsideEnd, DimHorizonOutsideStart},
        {DimHorizonOnStartProjection, DimHorizonOnEndProjection},
        {DimHorizonOnEndProjection, DimHorizonOnStartProjection},
        {DimHorizonSpecified, DimHorizonSpecified},
    };
    // The Y axis, the diagonal and a sloping line that misses the origin. The last one also moves
    // the centre.
    const TransformFeature mirrors[] = {
        Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(0, 10)),
        Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10)),
        Mirror(gp_Pnt2d(5, -3), gp_Pnt2d(12, -1)),
    };
    for (const TransformFeature& mirror : mirrors) {
        for (const auto& p : positions) {
            AngularDimension2dFeature d = Angular(gp_Pnt2d(30, 0), gp_Pnt2d(0, 30), 40, gp_Pnt2d(30, 30));
            d.SetArrowType1(ArrowType(1));
            d.SetArrowType2(ArrowType(3));
            d.SetArrowSize1(3);
            d.SetArrowSize2(4);
            d.SetHorizonPos(p.before);
            ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 1);
            auto t = Own<AngularDimension2dFeature>(mirror.Transformed(&d));
            ASSERT_TRUE(t);
            ExpectPoint(t->GetCenterPoint(), Apply(mirror, gp_Pnt2d(0, 0)));
            // An angle runs counterclockwise from start to end, and a mirror reverses that sense.
            // Across the Y axis the start at 0 degrees goes to 180 and the end at 90 stays. Read
            // from 180 to 90 the angle would be 270, so the ends are exchanged and it runs from 90
            // to 180, still 90 degrees.
            ExpectPoint(t->GetStartPoint(), Apply(mirror, gp_Pnt2d(0, 30)));
            ExpectPoint(t->GetEndPoint(), Apply(mirror, gp_Pnt2d(30, 0)));
            EXPECT_NEAR(t->GetRadius(), 40, 1e-9);
            // The arrows belong to their ends and move with them, so types 1 and 3 and sizes 3 and
            // 4 change places.
            EXPECT_EQ(t->GetArrowType1(), ArrowType(3));
            EXPECT_EQ(t->GetArrowType2(), ArrowType(1));
            EXPECT_EQ(t->GetArrowSize1(), 4);
            EXPECT_EQ(t->GetArrowSize2(), 3);
            EXPECT_EQ(t->GetHorizonPos(), p.after) << p.before;
            EXPECT_EQ(ValueText(*t), "90.00ﾟ");
        }
    }
    // A rotation exchanges nothing.
    AngularDimension2dFeature d = Angular(gp_Pnt2d(30, 0), gp_Pnt2d(0, 30), 40, gp_Pnt2d(30, 30));
    d.SetHorizonPos(DimHorizonOutsideStart);
    ASSERT_EQ(FeatureCreator::UpdateAngularDimensionFeature(&d, 1, nullptr, 0), 1);
    const TransformFeature turn(gp_Pnt2d(0, 0), 1, 1, 1, 90, gp_Pnt2d(0, 0));
    auto t = Own<AngularDimension2dFeature>(turn.Transformed(&d));
    ASSERT_TRUE(t);
    // The start at (30, 0) turns to (0, 30) and is still the start.
    ExpectPoint(t->GetStartPoint(), gp_Pnt2d(0, 30));
    EXPECT_EQ(t->GetHorizonPos(), DimHorizonOutsideStart);
}

TEST_F(TransformFeatureDimensionTest, ArcLengthDimensionsKeepTheirDimensionArc)
{
    // Angles are in degrees, counterclockwise from start to end: 300 to 60 sweeps 120, and 200 to
    // 100 sweeps 260. The sign of the length tells on which side of the measured arc the dimension
    // arc lies.
    const struct {
        double start, end, length;
    } arcs[] = {
        {30, 120, 10},  // below 180, outside
        {30, 120, -6},  // below 180, inside
        {0, 270, 10},   // above 180, outside
        {300, 60, 8},   // across 0
        {200, 100, -4}, // above 180, inside
    };
    const struct {
        const char* what;
        TransformFeature transform;
    } transforms[] = {
        {"translation", TransformFeature(gp_Pnt2d(0, 0), gp_Pnt2d(5, 7))},
        {"rotation", TransformFeature(gp_Pnt2d(3, 4), 1, 1, 1, 90, gp_Pnt2d(3, 4))},
        {"mirror", Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(0, 10))},
    };
    for (const auto& a : arcs) {
        for (const auto& [what, transform] : transforms) {
            ArcDimension2dFeature d = ArcLength(20, a.start, a.end, a.length);
            ASSERT_EQ(FeatureCreator::UpdateArcDimensionFeature(&d, 1, nullptr, 0), 1);
            auto t = Own<ArcDimension2dFeature>(transform.Transformed(&d));
            ASSERT_TRUE(t) << what;
            const gp_Pnt2d centre = Apply(transform, gp_Pnt2d(0, 0));
            // The expected angles are read from the mapped end points as seen from the mapped
            // centre, so the same code serves all three transforms.
            double start = DirectionOf(Apply(transform, Polar(20, a.start)), centre);
            double end = DirectionOf(Apply(transform, Polar(20, a.end)), centre);
            // A mirror reverses the sweep, so the image of the start becomes the end. The arc from
            // 30 to 120 maps to 150 and 60 across the Y axis; exchanged, it runs from 60 to 150
            // and keeps its sweep of 90, where the other order would give 270.
            if (std::string(what) == "mirror")
                std::swap(start, end);
            const std::string label = std::string(what) + " " + std::to_string(a.start) + ".." +
                std::to_string(a.end) + " " + std::to_string(a.length);
            ExpectPoint(t->GetCenterPoint(), centre, label);
            EXPECT_NEAR(t->GetRadius(), 20, 1e-9) << label;
            EXPECT_NEAR(AngleGap(t->GetStartAngle(), start), 0, 1e-9) << label;
            EXPECT_NEAR(AngleGap(t->GetEndAngle(), end), 0, 1e-9) << label;
            // The length keeps its sign as well as its size, so an inside arc stays inside even
            // when mirrored.
            EXPECT_NEAR(t->GetProjectionLength(), a.length, 1e-9) << label;
            EXPECT_EQ(ValueText(*t), ValueText(d)) << label;
        }
    }
}

TEST_F(TransformFeatureDimensionTest, RadiusAndDiameterPointsFollowTheMap)
{
    // Doubles and turns the geometry and also moves it, with a size scale of 1, so an error in any
    // part of the map shows in the points.
    const TransformFeature t(gp_Pnt2d(1, 1), 2, 2, 1, 90, gp_Pnt2d(4, 0));
    RadiusDimension2dFeature r = straightdimtest::Round<RadiusDimension2dFeature>(gp_Pnt2d(10, 0), gp_Pnt2d(0, 0));
    ASSERT_EQ(FeatureCreator::UpdateRadiusDimensionFeature(&r, 1, nullptr, 0), 1);
    auto tr = Own<RadiusDimension2dFeature>(t.Transformed(&r));
    ASSERT_TRUE(tr);
    ExpectPoint(tr->GetStartPoint(), Apply(t, gp_Pnt2d(10, 0)));
    ExpectPoint(tr->GetEndPoint(), Apply(t, gp_Pnt2d(0, 0)));
    // Kept as stored, although the circle is now twice as large.
    EXPECT_EQ(ValueText(*tr), ValueText(r));

    DiameterDimension2dFeature d =
        straightdimtest::Round<DiameterDimension2dFeature>(gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0));
    ASSERT_EQ(FeatureCreator::UpdateDiameterDimensionFeature(&d, 1, nullptr, 0), 1);
    auto td = Own<DiameterDimension2dFeature>(t.Transformed(&d));
    ASSERT_TRUE(td);
    ExpectPoint(td->GetStartPoint(), Apply(t, gp_Pnt2d(-10, 0)));
    ExpectPoint(td->GetEndPoint(), Apply(t, gp_Pnt2d(10, 0)));
}

namespace {

// The sizes that the size scale multiplies, and the value text height; 0 for what a kind
// lacks.
struct Sizes {
    // A size that stays 0 passes under any factor, so the scale test can compare the full set for
    // each kind without asking which sizes it has.
    double arrow1 = 0, arrow2 = 0, offset1 = 0, offset2 = 0, extension1 = 0, extension2 = 0, outside1 = 0,
           outside2 = 0, distance = 0, textHeight = 0;
};

// Serves the linear, angular and arc kinds, whose getters have the same names. Distance and text
// height are left to Read, which takes them from the base class.
template <class D>
void ReadProjected(const D& d, Sizes& s)
{
    s.arrow1 = d.GetArrowSize1();
    s.arrow2 = d.GetArrowSize2();
    s.offset1 = d.GetProjectionOffsetOrLineLength1();
    s.offset2 = d.GetProjectionOffsetOrLineLength2();
    s.extension1 = d.GetProjectionExtension1();
    s.extension2 = d.GetProjectionExtension2();
    s.outside1 = d.GetOutsideLength1();
    s.outside2 = d.GetOutsideLength2();
}

// Fills in what Sized does not set for all kinds. Each pair gets two different values, so a mix-up
// of the two ends shows.
template <class D>
void SetProjected(D& d)
{
    d.SetArrowSize2(4);
    d.SetProjectionOffsetOrLineLength1(1);
    d.SetProjectionOffsetOrLineLength2(1.5);
    d.SetProjectionExtension1(2);
    d.SetProjectionExtension2(2.5);
    d.SetOutsideLength2(7);
}

Sizes Read(const Dimension2dFeatureBase& base)
{
    Sizes s;
    // The feature type decides the cast, and a static_cast checks nothing at run time, so a kind
    // added to EveryKind needs its own case here unless it is a linear one. The default branch
    // takes the linear and the parallel kind.
    switch (base.GetFeatureType()) {
    case FeatureTypeRadiusDimension: {
        const auto& d = static_cast<const RadiusDimension2dFeature&>(base);
        s.arrow1 = d.GetArrowSize1();
        s.outside1 = d.GetOutsideLength1();
        break;
    }
    case FeatureTypeDiameterDimension: {
        const auto& d = static_cast<const DiameterDimension2dFeature&>(base);
        s.arrow1 = d.GetArrowSize1();
        s.arrow2 = d.GetArrowSize2();
        s.outside1 = d.GetOutsideLength1();
        s.outside2 = d.GetOutsideLength2();
        break;
    }
    case FeatureTypeAngularDimension:
        ReadProjected(static_cast<const AngularDimension2dFeature&>(base), s);
        break;
    case FeatureTypeArcDimension:
        ReadProjected(static_cast<const ArcDimension2dFeature&>(base), s);
        break;
    default:
        ReadProjected(static_cast<const LinearDimension2dFeature&>(base), s);
        break;
    }
    s.distance = base.GetDistance();
    s.textHeight = base.GetValueTextHeight();
    return s;
}

// Arrows outside and no automatic arrows or outside lengths, so that the update keeps every
// size it is given.
template <class D>
std::unique_ptr<Dimension2dFeatureBase> Sized(D d)
{
    // These settings have to be in place before the update at the end, which could otherwise
    // choose arrow sides and outside lengths itself.
    d.SetAutoArrowPosition(0);
    d.SetArrowPosition(DimArrowOutside);
    d.SetAutoOutsideLength(0);
    d.SetArrowSize1(3);
    d.SetOutsideLength1(6);
    d.SetDistance(1.5);
    // The choice is made at compile time because the branches call setters that not every kind
    // has. A radius dimension has only one arrow and one outside length, which are already set
    // above.
    if constexpr (std::is_same_v<D, DiameterDimension2dFeature>) {
        d.SetArrowSize2(4);
        d.SetOutsideLength2(7);
    } else if constexpr (!std::is_same_v<D, RadiusDimension2dFeature>) {
        SetProjected(d);
    }
    // The heap copy keeps its real class behind the base pointer, which Read and the transform
    // rely on.
    auto owned = std::make_unique<D>(d);
    EXPECT_EQ(FeatureCreator::UpdateDimensionFeature(owned.get(), nullptr, 0, 1, 1), 1);
    return owned;
}

// Every call builds new, updated dimensions, so no case of the scale test sees what another one
// did.
std::vector<std::unique_ptr<Dimension2dFeatureBase>> EveryKind()
{
    std::vector<std::unique_ptr<Dimension2dFeatureBase>> kinds;
    kinds.push_back(Sized(straightdimtest::Linear()));
    kinds.push_back(Sized(straightdimtest::Linear<ParallelDimension2dFeature>()));
    kinds.push_back(Sized(straightdimtest::Round<RadiusDimension2dFeature>(gp_Pnt2d(30, 0), gp_Pnt2d(0, 0))));
    kinds.push_back(Sized(straightdimtest::Round<DiameterDimension2dFeature>(gp_Pnt2d(-30, 0), gp_Pnt2d(30, 0))));
    kinds.push_back(Sized(Angular(gp_Pnt2d(30, 0), gp_Pnt2d(0, 30), 40, gp_Pnt2d(30, 30))));
    kinds.push_back(Sized(ArcLength(20, 30, 120, 10)));
    return kinds;
}

} // namespace

TEST_F(TransformFeatureDimensionTest, TheSizeScaleMultipliesTheSizesAndTheTextOnce)
{
    // The last two columns are the expected factors. With ratio 2 an arrow of 3 becomes 6 and the
    // text doubles; a factor of 4 would mean that the text was scaled twice. With scale 3 and a
    // size scale of 1 the arrow stays 3 while the text triples.
    const struct {
        const char* what;
        TransformFeature transform;
        double sizes, text;
    } cases[] = {
        // A move with ratio 2: the text grows with the geometry, the sizes by the size scale.
        {"ratio 2", TransformFeature(gp_Pnt2d(0, 0), 2, 2, 2, 0, gp_Pnt2d(10, 0)), 2, 2},
        // The geometry alone: the sizes stay, the text follows the geometry.
        {"scale 3", TransformFeature(gp_Pnt2d(0, 0), 3, 3, 1, 0, gp_Pnt2d(0, 0)), 1, 3},
        // A size scale that is not the X ratio scales the text once more.
        {"size scale 2", TransformFeature(gp_Pnt2d(0, 0), 1, 1, 2, 0, gp_Pnt2d(0, 0)), 2, 2},
    };
    for (const auto& c : cases) {
        for (const auto& d : EveryKind()) {
            const Sizes before = Read(*d);
            // Transformed returns a new feature that the caller must delete, so it goes straight
            // into a unique_ptr. The original stays in the list, and its sizes were read
            // beforehand.
            std::unique_ptr<Feature2dBase> copy(c.transform.Transformed(d.get()));
            const std::string label = std::string(c.what) + " type " + std::to_string(d->GetFeatureType());
            ASSERT_TRUE(copy) << label;
            const Sizes after = Read(static_cast<const Dimension2dFeatureBase&>(*copy));
            EXPECT_NEAR(after.arrow1, before.arrow1 * c.sizes, 1e-9) << label;
            EXPECT_NEAR(after.arrow2, before.arrow2 * c.sizes, 1e-9) << label;
            EXPECT_NEAR(after.offset1, before.offset1 * c.sizes, 1e-9) << label;
            EXPECT_NEAR(after.offset2, before.offset2 * c.sizes, 1e-9) << label;
            EXPECT_NEAR(after.extension1, before.extension1 * c.sizes, 1e-9) << label;
            EXPECT_NEAR(after.extension2, before.extension2 * c.sizes, 1e-9) << label;
            EXPECT_NEAR(after.outside1, before.outside1 * c.sizes, 1e-9) << label;
            EXPECT_NEAR(after.outside2, before.outside2 * c.sizes, 1e-9) << label;
            EXPECT_NEAR(after.distance, before.distance * c.sizes, 1e-9) << label;
            EXPECT_NEAR(after.textHeight, before.textHeight * c.text, 1e-9) << label;
        }
    }
}

TEST_F(TransformFeatureDimensionTest, ADimensionWhoseRuleFailsIsLeftOut)
{
    // A dimension line along the projection lines never meets the end-side one.
    LinearDimension2dFeature broken = straightdimtest::Linear(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 90, 20, 90);
    // Both dimensions go in without an update, so their failure first shows in Transformed, which
    // returns null. Even a plain move is enough to bring it out.
    const TransformFeature move(gp_Pnt2d(0, 0), gp_Pnt2d(5, 5));
    EXPECT_EQ(move.Transformed(&broken), nullptr);

    // An arc-length dimension whose measured arc has no radius.
    ArcDimension2dFeature flat = ArcLength(0, 30, 120, 10);
    EXPECT_EQ(move.Transformed(&flat), nullptr);

    DrawGroup2dFeature group;
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    // The failing dimension goes in first, so a transform that stopped at the first failure would
    // lose the line too.
    ASSERT_EQ(group.AddFeature(&broken, 1), 1);
    ASSERT_EQ(group.AddFeature(&line, 1), 1);
    std::unique_ptr<Feature2dBase> moved(move.Transformed(&group));
    ASSERT_TRUE(moved);
    const auto& members = static_cast<const DrawGroup2dFeature&>(*moved);
    // A member that fails is dropped without failing the group, and the line moves up from index 1
    // to 0. The count is asserted first because GetFeature(0) needs a member to return.
    ASSERT_EQ(members.GetFeatureCount(), 1);
    EXPECT_EQ(members.GetFeature(0)->GetFeatureType(), FeatureTypeLine);
}
