/*
 * Checks the boxes that CalculateFeatureBox finds for groups, components and component
 * definitions, and the copies that TransformFeature makes of groups and components. Most tests
 * place the same small L-shaped definition, since its unequal legs reveal a wrong turn, scale or
 * reflection. Box results are compared with extents worked out by hand. Transformed components are
 * resolved into plain lines before and after, and each end point is compared with the position
 * computed directly from the map. A component has to be linked to its definition before it can be
 * resolved, which LTable::Placed takes care of.
 */
#include "CalculateFeatureBox.h"
#include "FeatureResolver.h"
#include "TransformFeature.h"

#include "GroupComponentTestUtil.h"

#include <Bnd_Box2d.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace grouptest;

namespace {

struct Extent {
    double xmin, ymin, xmax, ymax;
};

void ExpectBox(const Bnd_Box2d& box, Extent e, double tolerance = 1e-9)
{
    // Get raises an exception on a void box, so the check has to leave this function first. It
    // ends only the helper, and the calling test goes on.
    ASSERT_FALSE(box.IsVoid());
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmin, e.xmin, tolerance);
    EXPECT_NEAR(ymin, e.ymin, tolerance);
    EXPECT_NEAR(xmax, e.xmax, tolerance);
    EXPECT_NEAR(ymax, e.ymax, tolerance);
}

// "L": the lines (0, 0)-(2, 0) and (0, 0)-(0, 1), a frame of 2 x 1.
struct LTable {
    DrawComponent2dFeatureDefineTable table;
    LTable()
    {
        Line2dFeature a = Line(0, 0, 2, 0), b = Line(0, 0, 0, 1);
        DrawComponent2dFeatureDefine define = Define("L", {&a, &b});
        // The 0 expected here is the same number that Placed hands to Component to refer to this
        // definition.
        EXPECT_EQ(table.AddComponentDefine(&define), 0);
    }
    DrawComponent2dFeature Placed(double x, double y, double angle, double sx = 1, double sy = 1) const
    {
        DrawComponent2dFeature component = Component(0, x, y, angle, sx, sy);
        // Without the link the component has no definition, and its box by primitives would stay
        // void, as the DefinitionBoxes test shows.
        table.LinkDrawComponentFeature(&component);
        return component;
    }
};

// The ends of every line the feature resolves into.
std::vector<gp_Pnt2d> LineEnds(const Feature2dBase* feature)
{
    Collected c;
    // Points are gathered in the order of resolution, start before end. Callers pair the lists
    // from before and after a transform by index, so that order must be the same for both.
    FeatureResolver::ResolveFeatureAll(nullptr, feature, Collected::Proc, &c, nullptr);
    std::vector<gp_Pnt2d> ends;
    for (const auto& f : c.features) {
        const auto* line = dynamic_cast<const Line2dFeature*>(f.get());
        EXPECT_NE(line, nullptr);
        if (line) {
            ends.push_back(line->GetStartPoint());
            ends.push_back(line->GetEndPoint());
        }
    }
    return ends;
}

TEST(GroupComponentBoxTest, GroupBoxIsThatOfItsPrimitives)
{
    Line2dFeature line = Line(-1, 0, 1, 0);
    Circle2dFeature circle = Circle(5, 5, 1);
    DrawGroup2dFeature inner = Group("inner", {&circle});
    DrawGroup2dFeature group = Group("g", {&line, &inner});
    Bnd_Box2d box;
    TColgp_SequenceOfPnt2d outline;
    CalculateFeatureBox::CalculateBox(&group, box, &outline, 0);
    // The line spans -1 to 1 at height 0 and the circle in the nested group reaches from 4 to 6
    // both ways, which together give (-1, 0) to (6, 6). The outline list stays empty for a group
    // even though one is passed.
    ExpectBox(box, {-1, 0, 6, 6});
    EXPECT_EQ(outline.Length(), 0);

    Bnd_Box2d none;
    DrawGroup2dFeature empty;
    CalculateFeatureBox::CalculateBox(&empty, none, nullptr, 0);
    EXPECT_TRUE(none.IsVoid());
}

TEST(GroupComponentBoxTest, RotatedComponentBoxWithAndWithoutOutline)
{
    LTable t;
    const DrawComponent2dFeature component = t.Placed(0, 0, 45);
    const double h = std::sqrt(0.5);

    Bnd_Box2d primitives;
    CalculateFeatureBox::CalculateBox(&component, primitives, nullptr, 0);
    // With no outline list only the lines count: (2, 0) turns to (2h, 2h) and (0, 1) to (-h, h),
    // so the top is at 2h.
    ExpectBox(primitives, {-h, 0, 2 * h, 2 * h});

    Bnd_Box2d framed;
    TColgp_SequenceOfPnt2d outline;
    CalculateFeatureBox::CalculateBox(&component, framed, &outline, 0);
    // With an outline list the whole 2 x 1 frame counts. Its corner (2, 1), which no line touches,
    // turns to (2h - h, 2h + h) = (h, 3h) and raises the top to 3h.
    ExpectBox(framed, {-h, 0, 2 * h, 3 * h});
    ASSERT_EQ(outline.Length(), 5);
    EXPECT_NEAR(outline.Value(3).Distance(gp_Pnt2d(h, 3 * h)), 0.0, 1e-12);
    // The outline is closed by repeating its first point exactly, hence four corners and a length
    // of 5.
    EXPECT_TRUE(outline.Value(5).IsEqual(outline.Value(1), 0.0));
}

TEST(GroupComponentBoxTest, OutlineFormPlacesWhatTheListHeld)
{
    LTable t;
    const DrawComponent2dFeature component = t.Placed(10, 0, 0, 2, 3);
    TColgp_SequenceOfPnt2d outline;
    outline.Append(gp_Pnt2d(1, 1));
    Bnd_Box2d box;
    CalculateFeatureBox::CalculateDrawComponentFeatureBox(&component, box, &outline);
    // The list now has the point it held, four frame corners and a closing point. The held point
    // is mapped like the corners: (1, 1) becomes (1 * 2 + 10, 1 * 3) = (12, 3). The closing point
    // repeats the first entry of the list, not the first corner of the frame.
    ASSERT_EQ(outline.Length(), 6);
    EXPECT_TRUE(outline.Value(1).IsEqual(gp_Pnt2d(12, 3), 1e-12));
    EXPECT_TRUE(outline.Value(4).IsEqual(gp_Pnt2d(14, 3), 1e-12));
    EXPECT_TRUE(outline.Value(6).IsEqual(outline.Value(1), 0.0));
    ExpectBox(box, {10, 0, 14, 3});
}

TEST(GroupComponentBoxTest, DefinitionBoxes)
{
    LTable t;
    Bnd_Box2d box;
    // The box starts far larger than the definition, so the small result shows that the old extent
    // is discarded and not merged.
    box.Update(-100, -100, 100, 100);
    EXPECT_EQ(CalculateFeatureBox::CalculateDrawComponentDefineBox(t.table.GetComponentDefine(0L), box), 1);
    ExpectBox(box, {0, 0, 2, 1});

    DrawComponent2dFeatureDefine empty;
    // A result of 1 does not promise a filled box: an empty definition also returns 1 and leaves
    // the box void, so callers have to test IsVoid.
    EXPECT_EQ(CalculateFeatureBox::CalculateDrawComponentDefineBox(&empty, box), 1);
    EXPECT_TRUE(box.IsVoid());

    // Without a definition the outline form leaves box and list as they were.
    DrawComponent2dFeature unlinked = Component(0, 0, 0, 30);
    Bnd_Box2d kept;
    kept.Update(1, 1, 2, 2);
    TColgp_SequenceOfPnt2d outline;
    outline.Append(gp_Pnt2d(1, 1));
    CalculateFeatureBox::CalculateBox(&unlinked, kept, &outline, 0);
    ExpectBox(kept, {1, 1, 2, 2});
    ASSERT_EQ(outline.Length(), 1);
    EXPECT_TRUE(outline.Value(1).IsEqual(gp_Pnt2d(1, 1), 0.0));
    Bnd_Box2d unresolved;
    CalculateFeatureBox::CalculateBox(&unlinked, unresolved, nullptr, 0);
    EXPECT_TRUE(unresolved.IsVoid());
}

TEST(GroupComponentTransformTest, ComponentOriginAngleAndSignedScales)
{
    LTable t;
    const DrawComponent2dFeature component = t.Placed(1, 0, 30, 2, -1);
    const TransformFeature transform(gp_Pnt2d(0, 0), 3, 3, 3, 90, gp_Pnt2d(5, 5));
    // The caller owns the new feature that Transformed returns, so it is held in a unique_ptr, and
    // placed is only a view of it.
    std::unique_ptr<Feature2dBase> moved(transform.Transformed(&component));
    const auto* placed = dynamic_cast<const DrawComponent2dFeature*>(moved.get());
    ASSERT_NE(placed, nullptr);
    // The origin (1, 0) is scaled by 3 to (3, 0), turned by 90 degrees to (0, 3) and shifted to
    // (5, 8). The angle adds up to 30 + 90, and the scales are multiplied with their signs kept: 2
    // * 3 and -1 * 3.
    EXPECT_TRUE(placed->GetOrigin().IsEqual(gp_Pnt2d(5, 8), 1e-12));
    EXPECT_DOUBLE_EQ(placed->GetAngle(), 120);
    EXPECT_DOUBLE_EQ(placed->GetScaleX(), 6);
    EXPECT_DOUBLE_EQ(placed->GetScaleY(), -3);
    EXPECT_EQ(placed->GetComponentDefine(), component.GetComponentDefine());

    // A uniform map carries every resolved point where the transform takes it.
    const std::vector<gp_Pnt2d> before = LineEnds(&component), after = LineEnds(placed);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // The same map written out for a point: scaling by 3 and a quarter turn take (x, y) to
        // (-3y, 3x), then 5 is added to both.
        gp_Pnt2d expected(-3 * before[i].Y() + 5, 3 * before[i].X() + 5);
        EXPECT_NEAR(after[i].Distance(expected), 0.0, 1e-9) << i;
    }

    // A scale that leaves the range makes no copy.
    const TransformFeature huge(gp_Pnt2d(0, 0), 1e15, 1, 1, 0, gp_Pnt2d(0, 0));
    EXPECT_EQ(std::unique_ptr<Feature2dBase>(huge.Transformed(&component)), nullptr);
}

TEST(GroupComponentTransformTest, MirroredComponentLandsOnTheMirrorImage)
{
    LTable t;
    const DrawComponent2dFeature component = t.Placed(3, 1, 30, 2, 1);
    // The mirror lines are the y axis, the x axis and a line through (1, 1) at 30 degrees, which
    // is parallel to the component's own x direction and misses the origin.
    struct Mirror {
        gp_Pnt2d p1, p2;
    } mirrors[] = {{gp_Pnt2d(0, 0), gp_Pnt2d(0, 10)}, {gp_Pnt2d(0, 0), gp_Pnt2d(10, 0)},
        {gp_Pnt2d(1, 1), gp_Pnt2d(1 + std::cos(M_PI / 6), 1 + std::sin(M_PI / 6))}};
    for (const Mirror& m : mirrors) {
        TransformFeature transform;
        ASSERT_EQ(transform.SetMirror(m.p1, m.p2), 1);
        std::unique_ptr<Feature2dBase> mirrored(transform.Transformed(&component));
        ASSERT_NE(mirrored, nullptr);
        const std::vector<gp_Pnt2d> before = LineEnds(&component), after = LineEnds(mirrored.get());
        ASSERT_EQ(before.size(), after.size());
        const gp_Vec2d axis = gp_Vec2d(m.p1, m.p2).Normalized();
        for (size_t i = 0; i < before.size(); ++i) {
            // The reflection of the point in the mirror line.
            const gp_Vec2d v(m.p1, before[i]);
            // The axis must have unit length for this to be the projection of v. For the point (3,
            // 1) and the y axis, along is (0, 1) and the image is (0, 2) - (3, 1) = (-3, 1).
            const gp_Vec2d along = axis * v.Dot(axis);
            const gp_Pnt2d expected = m.p1.Translated(along * 2 - v);
            EXPECT_NEAR(after[i].Distance(expected), 0.0, 1e-9) << i;
        }
    }
}

TEST(GroupComponentTransformTest, GroupKeepsCommonPartNameAndTheMembersThatCanBeMapped)
{
    // Under the scale 1e-8 the unit line collapses; the long one keeps a length of 1.
    Line2dFeature collapsing = Line(0, 0, 1, 0, 2), kept = Line(0, 0, 1e8, 0, 3);
    DrawGroup2dFeature group = Group("moved", {&collapsing, &kept}, 4);
    group.SetColorNo(6);
    FeatureAttribute attribute;
    attribute.AddAttribute("a", "1", FALSE);
    group.SetAttribute(attribute);
    const TransformFeature transform(gp_Pnt2d(0, 0), 1e-8, 1e-8, 1, 0, gp_Pnt2d(0, 0));
    std::unique_ptr<Feature2dBase> moved(transform.Transformed(&group));
    const auto* result = dynamic_cast<const DrawGroup2dFeature*>(moved.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetGroupName(), CString("moved"));
    EXPECT_EQ(result->GetLayerID(), 4);
    EXPECT_EQ(result->GetColorNo(), 6);
    EXPECT_EQ(result->GetAttribute(), nullptr);
    // A member that cannot be mapped is dropped without failing the whole group. The survivor
    // moves up to index 0 and keeps its own layer 3, not the group's layer 4.
    ASSERT_EQ(result->GetFeatureCount(), 1);
    EXPECT_EQ(result->GetFeature(0)->GetLayerID(), 3);
    const auto* line = dynamic_cast<const Line2dFeature*>(result->GetFeature(0));
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetEndPoint().X(), 1.0, 1e-9);
}

} // namespace
