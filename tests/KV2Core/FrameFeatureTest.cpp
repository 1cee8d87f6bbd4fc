// The frame that image and OLE object features share.

#include "Image2dFeature.h"
#include "OleObject2dFeature.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects the corners for both types. GetBounds is reached through the concrete class, and its
// result is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
// The sequence counts from 1, the vector from 0.
std::vector<gp_Pnt2d> Outline(const Feature2dBase& f)
{
    TColgp_SequenceOfPnt2d points;
    if (auto* image = dynamic_cast<const Image2dFeature*>(&f))
        EXPECT_EQ(image->GetBounds(points), 1);
    else
        EXPECT_EQ(static_cast<const OleObject2dFeature&>(f).GetBounds(points), 1);
    std::vector<gp_Pnt2d> v;
    for (int i = 1; i <= points.Length(); ++i)
        v.push_back(points.Value(i));
    return v;
}

// The sizes must match before the loop, which uses the same index for both vectors. A failed
// ASSERT only leaves this helper; the calling test goes on.
void ExpectOutline(const std::vector<gp_Pnt2d>& seen, const std::vector<gp_Pnt2d>& expected)
{
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].X(), expected[i].X(), 1e-12) << i;
        EXPECT_NEAR(seen[i].Y(), expected[i].Y(), 1e-12) << i;
    }
}

} // namespace

// Each test body below runs once for Image2dFeature and once for OleObject2dFeature, so a
// difference between their frames shows up under the type's name.
template <class F>
class FrameFeatureTest : public ::testing::Test {
};
using FrameFeatures = ::testing::Types<Image2dFeature, OleObject2dFeature>;
TYPED_TEST_SUITE(FrameFeatureTest, FrameFeatures);

TYPED_TEST(FrameFeatureTest, NewFeatureHasAnEmptyFrame)
{
    TypeParam f;
    EXPECT_EQ(f.GetFeatureType(), (std::is_same_v<TypeParam, Image2dFeature> ? 80 : 90));
    EXPECT_EQ(f.GetAlignment(), LocateBottomLeft);
    EXPECT_EQ(f.GetWidth(), 0.0);
    EXPECT_EQ(f.GetHeight(), 0.0);
    EXPECT_EQ(f.GetAngle(), 0.0);
    // The factory must turn the type number back into the same class. The caller owns the object
    // it returns.
    std::unique_ptr<Feature2dBase> made(Feature2dBase::CreateObject(f.GetFeatureType()));
    EXPECT_NE(dynamic_cast<TypeParam*>(made.get()), nullptr);
}

// The frame is 4 × 2 about the location (10, 10), and the fifth point repeats the first to close
// the outline. Turned by 90 degrees, the corner at offset (4, 2) goes to (-2, 4), which is (8,
// 14).
TYPED_TEST(FrameFeatureTest, OutlineFollowsAlignmentAndAngle)
{
    struct Case {
        const char* what;
        LocateAlignment alignment;
        double angle;
        std::vector<gp_Pnt2d> outline;
    } cases[] = {
        {"centre", LocateMiddleCenter, 0, {{8, 9}, {12, 9}, {12, 11}, {8, 11}, {8, 9}}},
        {"upper right on the location", LocateTopRight, 0, {{6, 8}, {10, 8}, {10, 10}, {6, 10}, {6, 8}}},
        {"lower left, turned 90 degrees", LocateBottomLeft, 90, {{10, 10}, {10, 14}, {8, 14}, {8, 10}, {10, 10}}},
        {"bottom centre", LocateBottomCenter, 0, {{8, 10}, {12, 10}, {12, 12}, {8, 12}, {8, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam f;
        f.SetPoint(gp_Pnt2d(10, 10));
        ASSERT_EQ(f.SetAlignment(c.alignment), 1);
        ASSERT_EQ(f.SetWidth(4), 1);
        ASSERT_EQ(f.SetHeight(2), 1);
        ASSERT_EQ(f.SetAngle(c.angle), 1);
        ExpectOutline(Outline(f), c.outline);
    }
}

// A refused value returns 0 and leaves the old one: 5e-8 is too small, 1e-7 is just accepted.
// Angles are not refused but brought into one turn, so 360 reads back as 0 and -90 as 270.
TYPED_TEST(FrameFeatureTest, SettersRefuseOutOfRangeValues)
{
    TypeParam f;
    f.SetWidth(3);
    f.SetHeight(3);
    EXPECT_EQ(f.SetWidth(5e-8), 0);
    EXPECT_EQ(f.SetHeight(5e-8), 0);
    EXPECT_EQ(f.GetWidth(), 3.0);
    EXPECT_EQ(f.GetHeight(), 3.0);
    EXPECT_EQ(f.SetWidth(1e-7), 1);
    EXPECT_EQ(f.SetAlignment(static_cast<LocateAlignment>(9)), 0);
    EXPECT_EQ(f.SetAlignment(static_cast<LocateAlignment>(-1)), 0);
    EXPECT_EQ(f.GetAlignment(), LocateBottomLeft);
    EXPECT_EQ(f.SetAngle(360), 1);
    EXPECT_EQ(f.GetAngle(), 0.0);
    EXPECT_EQ(f.SetAngle(-90), 1);
    EXPECT_EQ(f.GetAngle(), 270.0);
}

TYPED_TEST(FrameFeatureTest, CopiesTakeTheFrame)
{
    TypeParam f;
    f.SetFeatureNo(7);
    f.SetPoint(gp_Pnt2d(1, 2));
    f.SetAlignment(LocateTopCenter);
    f.SetWidth(5);
    f.SetHeight(6);
    f.SetAngle(30);
    // The shape flag carries size, alignment and angle; the common flag carries the feature
    // number. A part left out has the value of a new feature, with -1 as the number.
    struct Case {
        WORD flags;
        bool shape;
        bool common;
    } cases[] = {{Feature2dBase::CopyAllParts, true, true},
        {Feature2dBase::CopyShape, true, false},
        {Feature2dBase::CopyCommonPart, false, true}};
    for (const Case& c : cases) {
        std::unique_ptr<Feature2dBase> copy(f.CopyObject(c.flags));
        auto* frame = dynamic_cast<TypeParam*>(copy.get());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetFeatureNo(), c.common ? 7 : -1);
        EXPECT_EQ(frame->GetWidth(), c.shape ? 5.0 : 0.0);
        EXPECT_EQ(frame->GetAlignment(), c.shape ? LocateTopCenter : LocateBottomLeft);
        EXPECT_EQ(frame->GetAngle(), c.shape ? 30.0 : 0.0);
    }
    TypeParam assigned;
    assigned = f;
    ExpectOutline(Outline(assigned), Outline(f));
}
