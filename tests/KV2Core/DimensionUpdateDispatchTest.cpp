/*
 * Checks how FeatureCreator recomputes dimensions. The first tests send dimensions through the
 * common entry point and compare the outcome with the update for that kind called directly on an
 * identical copy, or expect 0 where no update fits. The last test drags the ends of an arc length
 * dimension and follows its angles, radius and text, including the drags that are refused. Whole
 * records are compared, so a change in any recorded field shows up.
 */
#include "ArcDimensionTestUtil.h"
#include "DimensionSettingTestUtil.h"
#include "DimensionTestUtil.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace arcdimtest;
using namespace dimensionsettingtest;

namespace {

// A dimension whose type code, 56, belongs to none of the kinds the dispatch test covers, used to
// reach the branch that answers 0.
class OddDimension : public Dimension2dFeatureBase {
public:
    OddDimension()
        : Dimension2dFeatureBase(static_cast<FeatureType>(56)) { }
    Feature2dBase* CopyObject(WORD) const override { return new OddDimension(*this); }
};

class DimensionUpdateDispatchTest : public ::testing::Test {
protected:
    FixedTextMeasurer measurer;
};

// Moves a dimension made by value to the heap. D is deduced from the argument, so the copy keeps
// its full type behind the base pointer and nothing is sliced off.
template <class D>
std::unique_ptr<Dimension2dFeatureBase> Own(D d)
{
    return std::make_unique<D>(d);
}

TEST_F(DimensionUpdateDispatchTest, EveryKindReachesItsUpdateWithRemeasure)
{
    // Each text asked well beyond an end, where only the automatic position moves it to 7.
    struct Case {
        const char* what;
        std::unique_ptr<Dimension2dFeatureBase> dimension;
        // The update for this kind, called without the dispatcher. Each one casts its argument
        // statically, so it may only be given the dimension of its own row.
        std::function<int(Dimension2dFeatureBase*, const DimensionSetting*)> direct;
    };
    Case cases[6];
    cases[0] = {"linear", Own(straightdimtest::Linear()), [](Dimension2dFeatureBase* d, const DimensionSetting* s) {
                    return FeatureCreator::UpdateLinearDimensionFeature(
                        static_cast<LinearDimension2dFeature*>(d), 1, s, 1);
                }};
    // Takes a copy of the linear row's function, so row 0 has to be filled first. A parallel
    // dimension is expected to go through the linear update.
    cases[1] = {"parallel", Own(straightdimtest::Linear<ParallelDimension2dFeature>()), cases[0].direct};
    cases[2] = {"radius", Own(straightdimtest::Round<RadiusDimension2dFeature>(gp_Pnt2d(10, 0), gp_Pnt2d(0, 0))),
        [](Dimension2dFeatureBase* d, const DimensionSetting* s) {
            return FeatureCreator::UpdateRadiusDimensionFeature(static_cast<RadiusDimension2dFeature*>(d), 1, s, 1);
        }};
    cases[3] = {"diameter",
        Own(straightdimtest::Round<DiameterDimension2dFeature>(gp_Pnt2d(-10, 0), gp_Pnt2d(10, 0))),
        [](Dimension2dFeatureBase* d, const DimensionSetting* s) {
            return FeatureCreator::UpdateDiameterDimensionFeature(static_cast<DiameterDimension2dFeature*>(d), 1, s,
                1);
        }};
    cases[4] = {"angular", Own(Angular(gp_Pnt2d(10, 0), gp_Pnt2d(0, 10), 50, gp_Pnt2d(0, 0))),
        [](Dimension2dFeatureBase* d, const DimensionSetting* s) {
            return FeatureCreator::UpdateAngularDimensionFeature(static_cast<AngularDimension2dFeature*>(d), 1, s, 1);
        }};
    cases[5] = {"arc length", Own(ArcLength(10, 0, 90, 5)), [](Dimension2dFeatureBase* d, const DimensionSetting* s) {
                    return FeatureCreator::UpdateArcDimensionFeature(static_cast<ArcDimension2dFeature*>(d), 1, s, 1);
                }};
    // Matched to the cases by index, so the two arrays have to keep the same order.
    const gp_Pnt2d farPoints[6] = {
        gp_Pnt2d(170, 25), gp_Pnt2d(170, 25), gp_Pnt2d(40, 0), gp_Pnt2d(40, 0), Polar(50, 170), Polar(20, 170)};

    DimensionSetting setting = UndefinedSetting();
    // The one value set here on top of the undefined setting; finding it in the dimension
    // afterwards shows that the setting was passed through.
    setting.SetPrecision(1);
    for (int i = 0; i < 6; ++i) {
        Case& c = cases[i];
        SCOPED_TRACE(c.what);
        c.dimension->SetValueText("typed");
        c.dimension->SetValueTextPoint(farPoints[i]);
        // Copied after the typed text and the far point are set but before either update, so both
        // routes start from the same state.
        std::unique_ptr<Feature2dBase> copy(c.dimension->CopyObject(0xFFFF));
        auto* direct = static_cast<Dimension2dFeatureBase*>(copy.get());

        ASSERT_EQ(FeatureCreator::UpdateDimensionFeature(c.dimension.get(), &setting, 1, 0.0, 0.0), 1);
        ASSERT_EQ(c.direct(direct, &setting), 1);
        EXPECT_EQ(dimensiontest::Record(*c.dimension), dimensiontest::Record(*direct));
        // The comparison above would also hold if neither route had done anything. These checks
        // show that the typed text was replaced by a measured one and the position was worked out.
        EXPECT_NE(ValueText(*c.dimension), "typed");
        EXPECT_EQ(c.dimension->GetPrecision(), 1);
        EXPECT_EQ(c.dimension->GetHorizonPos(), DimHorizonSpecified);
    }
}

TEST_F(DimensionUpdateDispatchTest, OtherTypesAnswerZeroUnchanged)
{
    OddDimension odd;
    odd.SetValueText("typed");
    const auto before = dimensiontest::Record(odd);
    const DimensionSetting setting = UndefinedSetting();
    EXPECT_EQ(FeatureCreator::UpdateDimensionFeature(&odd, &setting, 1, 1.0, 1.0), 0);
    EXPECT_EQ(dimensiontest::Record(odd), before);
    // A null dimension is answered with 0 as well, even with no setting.
    EXPECT_EQ(FeatureCreator::UpdateDimensionFeature(nullptr, nullptr, 0, 1.0, 1.0), 0);
}

TEST_F(DimensionUpdateDispatchTest, ArcLengthGrips)
{
    // Radius 10 from 0 to 180, the dimension arc 5 outside it.
    auto make = [] {
        // Returned by value, so each block below drags a fresh dimension and no drag builds on an
        // earlier one.
        ArcDimension2dFeature d = ArcLength(10, 0, 180, 5, gp_Pnt2d(0, 30));
        EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeature(&d, 1, nullptr, 0), 1);
        return d;
    };
    {
        ArcDimension2dFeature d = make();
        // The dragged point gives both the angle and the radius: (0, 20) lies at 90 degrees and 20
        // from the centre. The end angle and the projection length stay as they were.
        EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeaturByStartPoint(&d, gp_Pnt2d(0, 20)), 1);
        EXPECT_NEAR(d.GetStartAngle(), 90, 1e-12);
        EXPECT_NEAR(d.GetRadius(), 20, 1e-12);
        EXPECT_EQ(d.GetEndAngle(), 180);
        EXPECT_EQ(d.GetProjectionLength(), 5);
        EXPECT_EQ(ValueText(d), "31.42"); // a quarter of radius 20
    }
    {
        ArcDimension2dFeature d = make();
        EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeaturByEndPoint(&d, gp_Pnt2d(0, -20)), 1);
        EXPECT_NEAR(d.GetEndAngle(), 270, 1e-12);
        EXPECT_NEAR(d.GetRadius(), 20, 1e-12);
        // Three quarters of a circle of radius 20: 1.5 * pi * 20 = 94.25.
        EXPECT_EQ(ValueText(d), "94.25");
    }
    {
        ArcDimension2dFeature d = make();
        // The two points lie at different distances, 30 and 15. The end point decides the radius,
        // as it is applied after the start.
        EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeaturByStartAndEndPoint(&d, gp_Pnt2d(30, 0), gp_Pnt2d(0, 15)),
            1);
        EXPECT_EQ(d.GetStartAngle(), 0);
        EXPECT_NEAR(d.GetEndAngle(), 90, 1e-12);
        EXPECT_NEAR(d.GetRadius(), 15, 1e-12);
    }

    // A point on the centre, or a dimension arc that cannot be formed, changes nothing.
    const gp_Pnt2d centre(0, 0), off(0, 20);
    // Both points on the centre is not a row here, nor is the end alone in the double drag,
    // because these rows expect an unchanged record.
    const struct {
        const char* what;
        std::function<int(ArcDimension2dFeature*)> drag;
    } refusals[] = {
        {"start on the centre", [&](auto* d) { return FeatureCreator::UpdateArcDimensionFeaturByStartPoint(d, centre); }},
        {"end on the centre", [&](auto* d) { return FeatureCreator::UpdateArcDimensionFeaturByEndPoint(d, centre); }},
        {"both, start on the centre",
            [&](auto* d) { return FeatureCreator::UpdateArcDimensionFeaturByStartAndEndPoint(d, centre, off); }},
        {"a start that is no number", [&](auto* d) {
             return FeatureCreator::UpdateArcDimensionFeaturByStartPoint(d, gp_Pnt2d(std::nan(""), 0));
         }},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        ArcDimension2dFeature d = make();
        const auto before = dimensiontest::Record(d);
        EXPECT_EQ(r.drag(&d), 0);
        EXPECT_EQ(dimensiontest::Record(d), before);
    }
    // The start grip accepts this same point at radius 10 above, so here it is the stored radius
    // that makes the drag fail.
    for (double radius : {0.0, -5.0}) {
        ArcDimension2dFeature d = ArcLength(10, 0, 180, 5);
        d.SetRadius(radius);
        const auto before = dimensiontest::Record(d);
        EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeaturByStartPoint(&d, off), 0) << radius;
        EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeaturByEndPoint(&d, off), 0) << radius;
        EXPECT_EQ(dimensiontest::Record(d), before) << radius;
    }
    // The end point refused after the start: the new start angle stays.
    ArcDimension2dFeature d = make();
    EXPECT_EQ(FeatureCreator::UpdateArcDimensionFeaturByStartAndEndPoint(&d, gp_Pnt2d(0, 20), centre), 0);
    EXPECT_NEAR(d.GetStartAngle(), 90, 1e-12);
    // The radius is still 10, not the 20 that a start drag to this point gives when it is used
    // alone.
    EXPECT_EQ(d.GetRadius(), 10);
}

} // namespace
