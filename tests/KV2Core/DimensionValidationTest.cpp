/*
 * Checks which dimensions ValidateFeature accepts. Small builders make a valid dimension of each
 * kind, and each table row changes what it needs to and states the expected verdict, 1 or 0.
 * Values of the common dimension fields are put in by way of an edited record that is loaded back,
 * the rest through setters. A last test gives the dimension type codes to a class that is no
 * dimension.
 */
#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionTestUtil.h"
#include "GeometryTestUtil.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "ValidateFeature.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace dimensiontest;

namespace {

// Starts at the origin with the projection pointing along 90 degrees, so a row only chooses the
// end point and the direction of the dimension line. The type picks the linear or the parallel
// kind, and both must come out of CreateObject as a LinearDimension2dFeature.
std::unique_ptr<LinearDimension2dFeature> Linear(gp_Pnt2d end, double dimensionAngle,
    FeatureType type = FeatureTypeLinearDimension)
{
    std::unique_ptr<LinearDimension2dFeature> d(
        dynamic_cast<LinearDimension2dFeature*>(Feature2dBase::CreateObject(type)));
    d->SetPoint(gp_Pnt2d(0, 0), end);
    d->SetProjectionLength(20);
    d->SetProjectionAngle(90);
    d->SetDimensionAngle(dimensionAngle);
    return d;
}

// The centre is the origin, so each point's direction from the origin is the direction of its arm.
std::unique_ptr<AngularDimension2dFeature> Angular(gp_Pnt2d start, gp_Pnt2d end)
{
    auto d = std::make_unique<AngularDimension2dFeature>();
    d->SetCenterPoint(gp_Pnt2d(0, 0));
    d->SetPoint(start, end);
    d->SetRadius(5);
    return d;
}

std::unique_ptr<ArcDimension2dFeature> Arc(double radius, double start, double end)
{
    auto d = std::make_unique<ArcDimension2dFeature>();
    d->SetRadius(radius);
    d->SetStartAngle(start);
    d->SetEndAngle(end);
    d->SetProjectionLength(5);
    return d;
}

template <class D>
std::unique_ptr<D> WithPoints(gp_Pnt2d start, gp_Pnt2d end)
{
    auto d = std::make_unique<D>();
    d->SetPoint(start, end);
    return d;
}

// A linear dimension read from a record whose common dimension fields are those given.
std::unique_ptr<Feature2dBase> LinearFromRecord(const std::function<void(DimensionBaseRecord&)>& edit)
{
    // Supplies valid fields of its own, so that the verdict on the loaded feature depends on the
    // edited common fields.
    auto d = Linear(gp_Pnt2d(100, 0), 0);
    Bytes own = Record(*d);
    // The own fields follow the common record and the default common dimension record.
    RecordBytes prefix;
    // The prefix is built only to learn its length. The cut is right as long as the dimension made
    // above still has default common fields; a value text set on it would change the length and
    // leave the cut in the middle of a field.
    AppendCommonRecord(prefix, kCurrentVersion);
    DimensionBaseRecord().Append(prefix, kCurrentVersion);
    own.erase(own.begin(), own.begin() + static_cast<long>(prefix.Get().size()));
    DimensionBaseRecord base;
    // Edited after the cut, so a longer text, such as one of 257 bytes, lengthens the head without
    // disturbing the own fields that follow it.
    edit(base);
    RecordBytes head;
    AppendCommonRecord(head, kCurrentVersion);
    base.Append(head, kCurrentVersion);
    Bytes bytes = head.Get();
    bytes.insert(bytes.end(), own.begin(), own.end());
    return Load(FeatureTypeLinearDimension, bytes);
}

TEST(DimensionValidationTest, RowsOfTheSixDimensions)
{
    // The dimension line has to lead from the start towards the end point, and stay at least 1
    // degree away from the projection line in either direction: 89 and 271 pass, 270.5 does not.
    // Points 5e-8 apart count as coincident. An angular arm that ends on the centre counts as
    // pointing to 0 degrees, so it fails beside an arm at 0 and passes beside one at 90. Arc
    // angles of 0 and 360 are refused just as equal ones are.
    const struct {
        const char* what;
        // A function instead of a finished feature, so each row builds its own when its turn comes
        // and frees it before the next.
        std::function<std::unique_ptr<Feature2dBase>()> make;
        int expected;
    } cases[] = {
        {"linear, dimension angle 0", [] { return Linear(gp_Pnt2d(100, 0), 0); }, 1},
        {"linear, dimension angle 90 along the projection", [] { return Linear(gp_Pnt2d(100, 0), 90); }, 0},
        {"linear, dimension line turned away from the end", [] { return Linear(gp_Pnt2d(100, 0), 180); }, 0},
        {"linear, end point on the left, angle 180", [] { return Linear(gp_Pnt2d(-100, 0), 180); }, 1},
        {"linear, end point on the left, angle 0", [] { return Linear(gp_Pnt2d(-100, 0), 0); }, 0},
        {"linear, end point on the projection line", [] { return Linear(gp_Pnt2d(0, 100), 0); }, 0},
        {"linear, 1 degree off the projection line", [] { return Linear(gp_Pnt2d(100, 0), 271); }, 1},
        {"linear, 1 degree off the other way", [] { return Linear(gp_Pnt2d(100, 0), 89); }, 1},
        {"linear, below 1 degree off", [] { return Linear(gp_Pnt2d(100, 0), 270.5); }, 0},
        {"linear, coincident points", [] { return Linear(gp_Pnt2d(5e-8, 0), 0); }, 0},
        {"linear, negative projection length",
            [] {
                // This is the valid first row with one value spoiled, so the 0 can only come from
                // the negative length. The next two rows work the same way.
                auto d = Linear(gp_Pnt2d(100, 0), 0);
                d->SetProjectionLength(-1);
                return d;
            },
            0},
        {"linear, negative projection offset",
            [] {
                auto d = Linear(gp_Pnt2d(100, 0), 0);
                d->SetProjectionOffsetOrLineLength2(-1);
                return d;
            },
            0},
        {"linear, negative extension",
            [] {
                auto d = Linear(gp_Pnt2d(100, 0), 0);
                d->SetProjectionExtension1(-0.5);
                return d;
            },
            0},
        {"parallel, dimension angle 0", [] { return Linear(gp_Pnt2d(100, 0), 0, FeatureTypeParallelDimension); }, 1},
        {"parallel, dimension angle 90", [] { return Linear(gp_Pnt2d(100, 0), 90, FeatureTypeParallelDimension); }, 0},
        {"radius", [] { return WithPoints<RadiusDimension2dFeature>(gp_Pnt2d(10, 0), gp_Pnt2d(0, 0)); }, 1},
        {"radius, coincident points",
            [] { return WithPoints<RadiusDimension2dFeature>(gp_Pnt2d(1, 1), gp_Pnt2d(1, 1 + 1e-8)); }, 0},
        {"diameter", [] { return WithPoints<DiameterDimension2dFeature>(gp_Pnt2d(-5, 0), gp_Pnt2d(5, 0)); }, 1},
        {"diameter, coincident points",
            [] { return WithPoints<DiameterDimension2dFeature>(gp_Pnt2d(2, 2), gp_Pnt2d(2, 2)); }, 0},
        {"angular, right angle", [] { return Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10)); }, 1},
        {"angular, arms one way", [] { return Angular(gp_Pnt2d(10, 0), gp_Pnt2d(20, 0)); }, 0},
        {"angular, arm on the centre and the other at 0", [] { return Angular(gp_Pnt2d(0, 0), gp_Pnt2d(20, 0)); }, 0},
        {"angular, arm on the centre and the other at 90", [] { return Angular(gp_Pnt2d(0, 0), gp_Pnt2d(0, 3)); }, 1},
        {"angular, negative projection extension",
            [] {
                // The right angle row, which passes, with only the second extension made negative.
                auto d = Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10));
                d->SetProjectionExtension2(-1);
                return d;
            },
            0},
        {"arc length", [] { return Arc(10, 0, 90); }, 1},
        {"arc length, radius -1", [] { return Arc(-1, 0, 90); }, 0},
        {"arc length, equal angles", [] { return Arc(10, 30, 30); }, 0},
        {"arc length, 0 and 360", [] { return Arc(10, 0, 360); }, 0},
        {"value text of 257 bytes",
            [] { return LinearFromRecord([](DimensionBaseRecord& b) { b.text = std::string(257, '1'); }); }, 0},
        {"value text of 256 bytes",
            [] { return LinearFromRecord([](DimensionBaseRecord& b) { b.text = std::string(256, '1'); }); }, 1},
        {"distance 1e15", [] { return LinearFromRecord([](DimensionBaseRecord& b) { b.distance = 1e15; }); }, 0},
        {"tolerance ratio 0.2",
            [] { return LinearFromRecord([](DimensionBaseRecord& b) { b.toleranceRatio = 0.2; }); }, 0},
        {"after ratio 1.5", [] { return LinearFromRecord([](DimensionBaseRecord& b) { b.afterRatio = 1.5; }); }, 0},
        {"middle text of 257 bytes",
            [] { return LinearFromRecord([](DimensionBaseRecord& b) { b.middle2 = std::string(257, 'm'); }); }, 0},
        {"NaN value text point",
            [] {
                // Comparisons with NaN are false, so a check that only asks whether a value lies
                // outside its limits would let this point through.
                return LinearFromRecord(
                    [](DimensionBaseRecord& b) { b.x = std::numeric_limits<double>::quiet_NaN(); });
            },
            0},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Feature2dBase> f = c.make();
        // A record that fails to load stops the test here, so it can't be mistaken for a feature
        // judged invalid.
        ASSERT_NE(f, nullptr) << c.what;
        EXPECT_EQ(ValidateFeature::IsValidFeature(f.get()), c.expected) << c.what;
    }
}

TEST(DimensionValidationTest, ADimensionCodeOnAnotherClassIsInvalid)
{
    // These codes name dimension kinds, but the stub has none of their classes behind it. The
    // validator has to answer 0 from the actual class, because the code alone would lead it to
    // read fields that do not exist.
    for (int type = 50; type <= 55; ++type) {
        geometrytest::StubFeature stub(type);
        EXPECT_EQ(ValidateFeature::IsValidFeature(&stub), 0) << type;
    }
}

} // namespace
