/*
 * Checks how FeatureResolver breaks a drawing feature into simpler ones and hands them to a
 * callback or returns them as a list. Two recorders collect what arrives: Pointers keeps raw
 * addresses to prove identity, while Collected keeps features that can be examined after the call.
 * A component must be linked to a definition table before it resolves, so several tests go through
 * Definitions, which fills such a table and links each component it places. Return values are
 * checked along with the features, because a 0 from the callback ends the walk and becomes the
 * result.
 */
#include "FeatureResolver.h"

#include "Feature2dList.h"
#include "GroupComponentTestUtil.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "OleObject2dFeature.h"
#include "Region2dFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace grouptest;

namespace {

// The cast yields null for a null pointer as well as for another feature type, so both fail at the
// assertion instead of being dereferenced. A failed ASSERT leaves this helper but not the calling
// test, which goes on with its next statement.
void ExpectLine(const Feature2dBase* feature, gp_Pnt2d start, gp_Pnt2d end)
{
    const auto* line = dynamic_cast<const Line2dFeature*>(feature);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetStartPoint().Distance(start), 0.0, 1e-12);
    EXPECT_NEAR(line->GetEndPoint().Distance(end), 0.0, 1e-12);
}

// A definition table with "line" (0): the unit line; "box" (1): the unit line and a circle
// on layer 7; "nest" (2): "line" placed at (5, 0).
struct Definitions {
    DrawComponent2dFeatureDefineTable table;
    Definitions()
    {
        Line2dFeature line = Line(0, 0, 1, 0);
        Circle2dFeature circle = Circle(0, 0, 1, 7);
        // Refers to its definition by the number 0, so it means "line" only as long as "line" is
        // the first definition added below.
        DrawComponent2dFeature placed = Component(0, 5, 0);
        DrawComponent2dFeatureDefine d0 = Define("line", {&line});
        DrawComponent2dFeatureDefine d1 = Define("box", {&line, &circle});
        DrawComponent2dFeatureDefine d2 = Define("nest", {&placed});
        // The table numbers definitions in the order they are added. The tests use 0, 1 and 2 as
        // literals, so reordering these calls would silently change what they place; the
        // expectations pin the numbers.
        EXPECT_EQ(table.AddComponentDefine(&d0), 0);
        EXPECT_EQ(table.AddComponentDefine(&d1), 1);
        EXPECT_EQ(table.AddComponentDefine(&d2), 2);
    }
    // Builds a component and links it to the table. Without the link, resolving it gives 0 and no
    // features, as the test of the unlinked component shows.
    DrawComponent2dFeature Placed(long id, double x = 0, double y = 0, double angle = 0, double sx = 1, double sy = 1,
        int layer = 0) const
    {
        DrawComponent2dFeature component = Component(id, x, y, angle, sx, sy, layer);
        EXPECT_EQ(table.LinkDrawComponentFeature(&component), 1);
        return component;
    }
};

// Records the addresses passed to the callback without owning or copying the features, so they may
// be compared but should not be dereferenced once the resolver has returned. The answer is what
// the callback returns: 0 asks the resolver to stop.
struct Pointers {
    std::vector<const Feature2dBase*> seen;
    int answer = 1;
    static int Proc(const DrawingFeatureBase*, const Feature2dBase* feature, void* user1, void*)
    {
        // The recorder travels through the first user pointer, so callers must pass its address
        // there; the second one is ignored.
        auto* self = static_cast<Pointers*>(user1);
        self->seen.push_back(feature);
        return self->answer;
    }
};

TEST(FeatureResolverGroupTest, PrimitivesAreHandedOverThemselves)
{
    Line2dFeature line = Line(0, 0, 1, 0);
    Pointers p;
    // A value other than 0 and 1 shows that for a primitive the callback's own return value comes
    // back unchanged.
    p.answer = 5;
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &line, Pointers::Proc, &p, nullptr), 5);
    EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &line, Pointers::Proc, &p, nullptr), 5);
    // The same address twice, once for each call: a primitive is passed on as it is, not as a
    // copy.
    EXPECT_EQ(p.seen, (std::vector<const Feature2dBase*>{&line, &line}));

    Image2dFeature image;
    OleObject2dFeature ole;
    Pointers none;
    // With 0 as the answer, a callback that did run would turn the result into 0. Getting 1
    // therefore shows that images and OLE objects are skipped and still count as success.
    none.answer = 0;
    for (const Feature2dBase* f : {static_cast<const Feature2dBase*>(&image), static_cast<const Feature2dBase*>(&ole)}) {
        EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, f, Pointers::Proc, &none, nullptr), 1);
        EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, f, Pointers::Proc, &none, nullptr), 1);
    }
    EXPECT_TRUE(none.seen.empty());
}

TEST(FeatureResolverGroupTest, ListFormCopiesWithoutAttributes)
{
    Hatch2dFeature hatch;
    Circle2dFeature circle = Circle(0, 0, 1);
    hatch.GetOuterRegion().AddFeature(&circle);
    FeatureAttribute attribute;
    attribute.AddAttribute("a", "1", FALSE);
    hatch.SetAttribute(attribute);
    // The list form returns an object the caller must delete, hence the unique_ptr. Its entries
    // are copies, so they differ in address from the source and carry no attributes even though
    // the hatch has one.
    std::unique_ptr<Feature2dList> list(FeatureResolver::ResolveFeatureAll(nullptr, &hatch));
    ASSERT_EQ(list->GetFeatureSize(), 1);
    EXPECT_NE(list->GetFeature(0), &hatch);
    EXPECT_EQ(list->GetFeature(0)->GetFeatureType(), FeatureTypeHatch);
    EXPECT_EQ(list->GetFeature(0)->GetAttribute(), nullptr);

    Image2dFeature image;
    // A feature that resolves into nothing gives an empty list rather than null, so callers can
    // ask for its size directly.
    std::unique_ptr<Feature2dList> empty(FeatureResolver::ResolveFeatureAll(nullptr, &image));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetFeatureSize(), 0);
}

TEST(FeatureResolverGroupTest, GroupMembersTakeTheGroupsRecordIdAndNonZeroLayer)
{
    // The members start on different layers, 2 and 4, so that keeping their own layers can be told
    // from taking the group's.
    Line2dFeature a = Line(0, 0, 1, 0, 2), b = Line(0, 0, 0, 1, 4);
    // Group layer 0 leaves the members on 2 and 4; group layer 5 moves both to 5.
    struct Case {
        int groupLayer;
        std::vector<int> layers;
    } cases[] = {{0, {2, 4}}, {5, {5, 5}}};
    for (const Case& c : cases) {
        DrawGroup2dFeature group = Group("g", {&a, &b}, c.groupLayer);
        group.SetRecordID(42);
        Collected one;
        EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &group, Collected::Proc, &one, nullptr), 1);
        ASSERT_EQ(one.features.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            // The record id is taken over whatever the group's layer is, so a resolved member can
            // be traced back to the group's record.
            EXPECT_EQ(one.features[i]->GetRecordID(), 42);
            EXPECT_EQ(one.features[i]->GetLayerID(), c.layers[i]);
        }
        // The group itself is left as it was.
        EXPECT_EQ(group.GetFeature(0)->GetRecordID(), -1);
        EXPECT_EQ(group.GetFeature(0)->GetLayerID(), 2);
    }
    // An empty group is a success without callbacks: the result is 1, not the 0 that means
    // stopped.
    DrawGroup2dFeature empty;
    Collected none;
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &empty, Collected::Proc, &none, nullptr), 1);
    EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &empty, Collected::Proc, &none, nullptr), 1);
    EXPECT_TRUE(none.features.empty());
}

TEST(FeatureResolverGroupTest, FullResolutionTakesNestedGroupsApartAndStopsAtTheFirstZero)
{
    Line2dFeature line = Line(0, 0, 1, 0);
    Circle2dFeature circle = Circle(0, 0, 1);
    // Holds the same two shapes as the outer group but in reverse order, so the expected sequence
    // shows where the inner group was opened.
    DrawGroup2dFeature inner = Group("inner", {&circle, &line}, 3);
    DrawGroup2dFeature outer = Group("outer", {&line, &inner, &circle});
    outer.SetRecordID(8);

    Collected one;
    FeatureResolver::ResolveFeature(nullptr, &outer, Collected::Proc, &one, nullptr);
    // One level of resolution hands over the inner group as a whole.
    EXPECT_EQ(one.Types(), (std::vector<int>{FeatureTypeLine, FeatureTypeDrawGroup, FeatureTypeCircle}));

    Collected all;
    EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &outer, Collected::Proc, &all, nullptr), 1);
    // Full resolution goes depth first: the outer line, then the inner circle and line in place of
    // the inner group, then the outer circle. The outer record id reaches the members of the inner
    // group too.
    EXPECT_EQ(all.Types(),
        (std::vector<int>{FeatureTypeLine, FeatureTypeCircle, FeatureTypeLine, FeatureTypeCircle}));
    for (const auto& f : all.features)
        EXPECT_EQ(f->GetRecordID(), 8);
    // Index 1 is the inner group's circle, which takes that group's layer 3.
    EXPECT_EQ(all.features[1]->GetLayerID(), 3);

    // The stop value is the index of the feature answered with 0, so stop 2 records three
    // features. Indexes 1 and 2 lie in the inner group, which shows that a 0 from there ends the
    // outer walk as well.
    for (int stop = 0; stop < 4; ++stop) {
        Collected stopped;
        stopped.stopAt = stop;
        EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &outer, Collected::Proc, &stopped, nullptr), 0);
        EXPECT_EQ(static_cast<int>(stopped.features.size()), stop + 1);
    }
    std::unique_ptr<Feature2dList> list(FeatureResolver::ResolveFeatureAll(nullptr, &outer));
    EXPECT_EQ(list->GetFeatureSize(), 4);
}

TEST(FeatureResolverGroupTest, PlacedComponentMapsItsDefinition)
{
    Definitions d;
    // Placed at (10, 0), turned by 90 degrees, scaled by 2 along x and 1 along y.
    DrawComponent2dFeature component = d.Placed(0, 10, 0, 90, 2, 1);
    component.SetRecordID(11);
    Collected c;
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &component, Collected::Proc, &c, nullptr), 1);
    ASSERT_EQ(c.features.size(), 1u);
    // Scaling comes before turning: the end (1, 0) becomes (2, 0), turns to (0, 2) and moves to
    // (10, 2). Turning first would give (0, 1), which the x scale leaves alone, and so (10, 1).
    ExpectLine(c.features[0].get(), gp_Pnt2d(10, 0), gp_Pnt2d(10, 2));
    EXPECT_EQ(c.features[0]->GetRecordID(), 11);
    // The definition is left as it was.
    ExpectLine(d.table.GetComponentDefine(0L)->GetFeature(0), gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
}

TEST(FeatureResolverGroupTest, ComponentLayerAppliesUnlessZero)
{
    Definitions d;
    for (int layer : {0, 3}) {
        // Definition 1 has its line on layer 0 and its circle on layer 7, so the circle tells
        // whether the component's layer replaced the member's own.
        DrawComponent2dFeature component = d.Placed(1, 0, 0, 0, 1, 1, layer);
        Collected c;
        FeatureResolver::ResolveFeatureAll(nullptr, &component, Collected::Proc, &c, nullptr);
        ASSERT_EQ(c.features.size(), 2u);
        EXPECT_EQ(c.features[0]->GetLayerID(), layer);
        EXPECT_EQ(c.features[1]->GetLayerID(), layer == 0 ? 7 : 3);
    }
    // Through nested components too.
    DrawComponent2dFeature nested = d.Placed(2, 0, 0, 0, 1, 1, 3);
    Collected c;
    FeatureResolver::ResolveFeatureAll(nullptr, &nested, Collected::Proc, &c, nullptr);
    ASSERT_EQ(c.features.size(), 1u);
    EXPECT_EQ(c.features[0]->GetLayerID(), 3);
}

TEST(FeatureResolverGroupTest, NestedComponentsResolveFullyThroughBothPlacements)
{
    Definitions d;
    // "nest" places "line" at (5, 0); placed itself at (0, 1) turned by 90 degrees.
    DrawComponent2dFeature component = d.Placed(2, 0, 1, 90, 1, 1);
    component.SetRecordID(6);
    Collected one;
    FeatureResolver::ResolveFeature(nullptr, &component, Collected::Proc, &one, nullptr);
    // A single level opens the outer component and hands over the placed "line" component
    // unopened.
    EXPECT_EQ(one.Types(), (std::vector<int>{FeatureTypeDrawComponent}));

    Collected all;
    EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &component, Collected::Proc, &all, nullptr), 1);
    ASSERT_EQ(all.features.size(), 1u);
    // The unit line first moves to (5, 0)-(6, 0), then turns to (0, 5)-(0, 6), then rises by 1 to
    // (0, 6)-(0, 7). Applying the placements in the other order would give another line.
    ExpectLine(all.features[0].get(), gp_Pnt2d(0, 6), gp_Pnt2d(0, 7));
    EXPECT_EQ(all.features[0]->GetRecordID(), 6);

    // In a group, as in the document.
    DrawGroup2dFeature group = Group("g", {&component});
    Collected grouped;
    FeatureResolver::ResolveFeatureAll(nullptr, &group, Collected::Proc, &grouped, nullptr);
    ASSERT_EQ(grouped.features.size(), 1u);
    ExpectLine(grouped.features[0].get(), gp_Pnt2d(0, 6), gp_Pnt2d(0, 7));
}

TEST(FeatureResolverGroupTest, UnlinkedComponentResolvesIntoNothingAndZero)
{
    // The component names definition 0 but is never linked to a table. The recorder would answer
    // 1, so the 0 comes from the resolver itself.
    DrawComponent2dFeature component = Component(0);
    Pointers p;
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &component, Pointers::Proc, &p, nullptr), 0);
    EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &component, Pointers::Proc, &p, nullptr), 0);
    EXPECT_TRUE(p.seen.empty());
}

TEST(FeatureResolverGroupTest, MembersThatCannotBePlacedAreLeftOut)
{
    // Under the scale 1e-7 the short line's ends coincide; the long one survives.
    DrawComponent2dFeatureDefineTable table;
    // The short line shrinks to a length of 5e-8 and is dropped, while the long one becomes
    // exactly the unit line. Dropping a member does not count as a stop, so the result stays 1.
    Line2dFeature shortLine = Line(0, 0, 0.5, 0), longLine = Line(0, 0, 1e7, 0);
    DrawComponent2dFeatureDefine define = Define("d", {&shortLine, &longLine});
    ASSERT_EQ(table.AddComponentDefine(&define), 0);
    DrawComponent2dFeature component = Component(0, 0, 0, 0, 1e-7, 1e-7);
    table.LinkDrawComponentFeature(&component);
    // ResolveFeatureAll also has a form that returns a list, so the cast picks the callback
    // overload and gives both entries the same function pointer type.
    for (auto resolve : {&FeatureResolver::ResolveFeature,
             static_cast<int (*)(const DrawingFeatureBase*, const Feature2dBase*, FeatureEnumerateProc,
                 void*, void*)>(&FeatureResolver::ResolveFeatureAll)}) {
        Collected c;
        EXPECT_EQ(resolve(nullptr, &component, Collected::Proc, &c, nullptr), 1);
        ASSERT_EQ(c.features.size(), 1u);
        ExpectLine(c.features[0].get(), gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    }
}

TEST(FeatureResolverGroupTest, ComponentStopsAtTheFirstZero)
{
    Definitions d;
    DrawComponent2dFeature component = d.Placed(1);
    // Definition 1 has two members, so stop 1 covers a 0 given for the very last feature: nothing
    // is left to skip, yet the result must still be 0.
    for (int stop = 0; stop < 2; ++stop) {
        Collected c;
        c.stopAt = stop;
        EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &component, Collected::Proc, &c, nullptr), 0);
        EXPECT_EQ(static_cast<int>(c.features.size()), stop + 1);
    }
}

TEST(FeatureResolverGroupTest, DefinitionsResolveUntransformed)
{
    Definitions d;
    Collected c;
    // Definition 2 is resolved on its own, so there is no outer placement. The nested component is
    // still opened with its own, which puts the unit line at (5, 0)-(6, 0).
    EXPECT_EQ(FeatureResolver::ResolveDrawComponentDefine(nullptr, d.table.GetComponentDefine(2L), Collected::Proc,
                  &c, nullptr),
        1);
    ASSERT_EQ(c.features.size(), 1u);
    ExpectLine(c.features[0].get(), gp_Pnt2d(5, 0), gp_Pnt2d(6, 0));

    Collected stopped;
    stopped.stopAt = 0;
    EXPECT_EQ(FeatureResolver::ResolveDrawComponentDefine(nullptr, d.table.GetComponentDefine(1L), Collected::Proc,
                  &stopped, nullptr),
        0);
    EXPECT_EQ(stopped.features.size(), 1u);
}

} // namespace
