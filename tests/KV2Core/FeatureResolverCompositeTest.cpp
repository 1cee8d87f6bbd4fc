// Resolution of groups and components that hold leads and balloons, and the curve sequence of
// composite features.

#include "Arrow2dFeature.h"
#include "Balloon2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "FeatureResolver.h"
#include "FixedTextMeasurer.h"
#include "GroupComponentTestUtil.h"
#include "Lead2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <vector>

using namespace grouptest;

namespace {

TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> list)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : list)
        s.Append(p);
    return s;
}

// A lead from (0, 0) to (100, 0) with a 30 x 5 text, an open head and an underline.
Lead2dFeature MakeLead()
{
    Lead2dFeature lead;
    lead.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)}));
    lead.SetText(CString("ABCDEFGHIJKL"));
    return lead;
}

Balloon2dFeature MakeBalloon()
{
    Balloon2dFeature balloon;
    balloon.SetBalloonSize(10);
    balloon.SetLeadPointArray(Points({gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)}));
    balloon.SetText(CString("1"));
    return balloon;
}

class FeatureResolverCompositeTest : public ::testing::Test {
protected:
    // No test uses it by name; as a member it exists before the test body starts and until it has
    // ended.
    FixedTextMeasurer m_measurer;
};

// The order matters as well as the kinds, because the tests below pick pieces by index. The arrow
// stays whole here and isn't broken down into its polyline.
const std::vector<int> kLeadPieces = {FeatureTypeText, FeatureTypeArrow, FeatureTypePolyline, FeatureTypeLine};

TEST_F(FeatureResolverCompositeTest, GroupHandsOverALeadWholeOrInPieces)
{
    Lead2dFeature lead = MakeLead();
    DrawGroup2dFeature group = Group("g", {&lead}, 2);
    // The lead gets no record ID of its own, so the 30 found on it and on its pieces can only come
    // from the group.
    group.SetRecordID(30);

    Collected one;
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &group, Collected::Proc, &one, nullptr), 1);
    EXPECT_EQ(one.Types(), (std::vector<int>{FeatureTypeLead}));
    EXPECT_EQ(one.features[0]->GetRecordID(), 30);

    // The full walk goes on through the lead to its pieces, and the group's record ID and layer
    // must reach each of them, not just the direct member.
    Collected all;
    EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &group, Collected::Proc, &all, nullptr), 1);
    EXPECT_EQ(all.Types(), kLeadPieces);
    for (const auto& piece : all.features) {
        EXPECT_EQ(piece->GetRecordID(), 30);
        EXPECT_EQ(piece->GetLayerID(), 2);
    }
}

TEST_F(FeatureResolverCompositeTest, ZeroForABalloonsFirstPrimitiveEndsTheWalk)
{
    Balloon2dFeature balloon = MakeBalloon();
    Line2dFeature line = Line(0, 0, 1, 0);
    // The line stands after the balloon, so a walk that ignored the 0 would record more than one
    // feature.
    DrawGroup2dFeature group = Group("g", {&balloon, &line});
    for (const Feature2dBase* feature : {static_cast<const Feature2dBase*>(&balloon),
             static_cast<const Feature2dBase*>(&group)}) {
        Collected c;
        // The first call gets 0. For the balloon, and for the full walk of the group, that call
        // carries the balloon's first primitive; for one level of the group it carries the whole
        // balloon. The count is 1 in each case.
        c.stopAt = 0;
        EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, feature, Collected::Proc, &c, nullptr), 0);
        EXPECT_EQ(c.features.size(), 1u);
        Collected d;
        d.stopAt = 0;
        EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, feature, Collected::Proc, &d, nullptr), 0);
        EXPECT_EQ(d.features.size(), 1u);
    }
}

TEST_F(FeatureResolverCompositeTest, ComponentPlacesTheLeadsPiecesAsResolvedInItsDefinition)
{
    DrawComponent2dFeatureDefineTable table;
    Lead2dFeature lead = MakeLead();
    DrawComponent2dFeatureDefine define = Define("lead", {&lead});
    ASSERT_EQ(table.AddComponentDefine(&define), 0);
    DrawComponent2dFeature component = Component(0, 10, 0, 90, 2, 1, 6);
    // The table must already hold the definition when the component is linked to it.
    table.LinkDrawComponentFeature(&component);

    Collected own;
    // The lead resolved on its own gives the points before placement, which the mapping below
    // carries over to the expected ones.
    FeatureResolver::ResolveFeatureAll(nullptr, &lead, Collected::Proc, &own, nullptr);
    Collected placed;
    EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &component, Collected::Proc, &placed, nullptr), 1);
    // This has to hold before going on, since the casts below rely on the kind at each index.
    ASSERT_EQ(placed.Types(), kLeadPieces);
    // (x, y) -> (10, 0) + R(90)(2x, y).
    auto map = [](const gp_Pnt2d& p) { return gp_Pnt2d(10 - p.Y(), 2 * p.X()); };
    // The x scale is 2 and the y scale 1, so a lead laid out again after placement would differ
    // from one whose finished pieces are moved. For example, (100, 0) is stretched to (200, 0),
    // turned to (0, 200) and shifted to (10, 200).
    const auto& before = static_cast<const Polyline2dFeature&>(*own.features[2]).GetPointArray();
    const auto& after = static_cast<const Polyline2dFeature&>(*placed.features[2]).GetPointArray();
    ASSERT_EQ(after.Length(), before.Length());
    for (int i = 1; i <= after.Length(); ++i)
        EXPECT_NEAR(after.Value(i).Distance(map(before.Value(i))), 0.0, 1e-9) << i;
    const auto& underline = static_cast<const Line2dFeature&>(*placed.features[3]);
    EXPECT_NEAR(underline.GetEndPoint().Distance(map(static_cast<const Line2dFeature&>(*own.features[3]).GetEndPoint())),
        0.0, 1e-9);
    // The head sits at the lead's first point, (0, 0), which the mapping sends to (10, 0).
    EXPECT_NEAR(static_cast<const Arrow2dFeature&>(*placed.features[1]).GetPoint().Distance(gp_Pnt2d(10, 0)), 0.0,
        1e-9);
    for (const auto& piece : placed.features)
        EXPECT_EQ(piece->GetLayerID(), 6);

    // One level hands over the placed lead itself.
    Collected one;
    FeatureResolver::ResolveFeature(nullptr, &component, Collected::Proc, &one, nullptr);
    EXPECT_EQ(one.Types(), (std::vector<int>{FeatureTypeLead}));
}

TEST_F(FeatureResolverCompositeTest, SequenceOfALeadHoldsItsLinesAndHeadButNotItsText)
{
    Lead2dFeature lead = MakeLead();
    // The open head is a polyline of two segments; then the line of the lead and the underline.
    Handle(TColGeom2d_HSequenceOfGeometry) sequence = new TColGeom2d_HSequenceOfGeometry;
    // The text gives no curve, so the four are two head segments, the lead line and the underline,
    // in that order.
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(&lead, sequence), 4);
    for (int i = 1; i <= sequence->Length(); ++i)
        EXPECT_FALSE(Handle(Geom2d_TrimmedCurve)::DownCast(sequence->Value(i)).IsNull()) << i;
    // The third curve is the lead line. It still starts at (0, 0) because the open head cuts
    // nothing off it.
    Handle(Geom2d_TrimmedCurve) line = Handle(Geom2d_TrimmedCurve)::DownCast(sequence->Value(3));
    EXPECT_TRUE(line->StartPoint().IsEqual(gp_Pnt2d(0, 0), 1e-9));
    EXPECT_TRUE(line->EndPoint().IsEqual(gp_Pnt2d(100, 0), 1e-9));

    // An arrow alone gives its head.
    Arrow2dFeature arrow;
    arrow.SetPoint(gp_Pnt2d(0, 0));
    // The sequence isn't emptied between calls and the result is its total length: the four curves
    // of the lead plus two for this head.
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(&arrow, sequence), 6);
    // A filled head's hatch adds nothing.
    arrow.SetArrowType(ArrowFilledTriangle);
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(&arrow, sequence), 6);

    Balloon2dFeature balloon = MakeBalloon();
    Handle(TColGeom2d_HSequenceOfGeometry) balloonCurves = new TColGeom2d_HSequenceOfGeometry;
    // Head (two segments), the cut lead line, the circle.
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(&balloon, balloonCurves), 4);
}

} // namespace
