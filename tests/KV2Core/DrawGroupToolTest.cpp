/*
 * Checks the static helpers that work through a drawing group and the groups inside it: linking
 * components to their definitions, checking hatch patterns, dropping members whose layer is gone,
 * finding the layers in use and visiting groups through a callback. Tables and Layers fill the
 * tables a helper needs in their constructors, and the tests refer to entries by the ids given
 * there. The helpers change or read the group's own members, so results are looked up through the
 * group and not through the local features it was built from.
 */
#include "DrawGroupTool.h"

#include "DrawGroup2dFeatureTable.h"
#include "GroupComponentTestUtil.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "LayerFeatureTable.h"
#include "LineHatchPattern.h"
#include "LineHatchPatternLineItem.h"
#include "UserDefinedHatchFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace grouptest;

namespace {

// Gives null for a member of another type. Callers use the result at once, so the index must match
// the order in which the group was built.
const DrawComponent2dFeature* MemberComponent(const DrawGroup2dFeature& group, int index)
{
    return dynamic_cast<const DrawComponent2dFeature*>(group.GetFeature(index));
}

const DrawGroup2dFeature* MemberGroup(const DrawGroup2dFeature& group, int index)
{
    return dynamic_cast<const DrawGroup2dFeature*>(group.GetFeature(index));
}

// A user-defined hatch of the pattern id over a unit circle.
Hatch2dFeature UserHatch(LONG patternId)
{
    Hatch2dFeature hatch;
    hatch.SetHatchType(HatchFeatureTypeUserDefined);
    hatch.GetUserDefinedHatchFormat()->SetPatternID(patternId);
    Circle2dFeature circle = Circle(0, 0, 1);
    hatch.GetOuterRegion().AddFeature(&circle);
    return hatch;
}

// One component definition and one hatch pattern, both with id 0. Tests use other ids, such as 4
// and 9, for entries that do not exist.
struct Tables {
    DrawComponent2dFeatureDefineTable defines;
    HatchPatternTable patterns;
    Tables()
    {
        Line2dFeature line = Line(0, 0, 1, 0);
        DrawComponent2dFeatureDefine define = Define("D", {&line});
        EXPECT_EQ(defines.AddComponentDefine(&define), 0);
        LineHatchPattern pattern;
        pattern.SetPatternName("P");
        pattern.AddLineItem(LineHatchPatternLineItem());
        EXPECT_EQ(patterns.AddHatchPattern(&pattern), 0);
    }
};

TEST(DrawGroupToolTest, AddingLinksComponentsAtAnyDepth)
{
    Tables t;
    DrawComponent2dFeature known = Component(0);
    DrawGroup2dFeature inner = Group("inner", {&known});
    Hatch2dFeature hatch = UserHatch(0);
    DrawGroup2dFeature outer = Group("outer", {&known, &inner, &hatch});
    EXPECT_EQ(DrawGroupTool::AddDrawGroupFeature(&outer, t.defines, t.patterns), 1);
    const DrawComponent2dFeatureDefine* define = t.defines.GetComponentDefine(0L);
    // Compared by address: both the direct member and the one inside the inner group point at the
    // table's own entry, not at a copy.
    EXPECT_EQ(MemberComponent(outer, 0)->GetComponentDefine(), define);
    EXPECT_EQ(MemberComponent(*MemberGroup(outer, 1), 0)->GetComponentDefine(), define);
}

TEST(DrawGroupToolTest, AddingFailsAtAMissingDefinitionOrPattern)
{
    Tables t;
    DrawComponent2dFeature known = Component(0), missing = Component(4);
    Line2dFeature line = Line(0, 0, 1, 0);
    // The missing component lies two groups below outer and behind a valid line, so the failure
    // has to be found past a good member and passed up through both levels.
    DrawGroup2dFeature innermost = Group("innermost", {&line, &missing});
    DrawGroup2dFeature inner = Group("inner", {&innermost});
    DrawGroup2dFeature outer = Group("outer", {&known, &inner});
    EXPECT_EQ(DrawGroupTool::AddDrawGroupFeature(&outer, t.defines, t.patterns), 0);
    // What was checked before the failure keeps its link.
    EXPECT_NE(MemberComponent(outer, 0)->GetComponentDefine(), nullptr);

    Hatch2dFeature unknownPattern = UserHatch(9);
    DrawGroup2dFeature withHatch = Group("hatch", {&unknownPattern});
    EXPECT_EQ(DrawGroupTool::AddDrawGroupFeature(&withHatch, t.defines, t.patterns), 0);
    DrawGroup2dFeature nestedHatch = Group("nested", {&withHatch});
    EXPECT_EQ(DrawGroupTool::AddDrawGroupFeature(&nestedHatch, t.defines, t.patterns), 0);

    // A solid hatch names no pattern.
    Hatch2dFeature solid = UserHatch(9);
    // Only the type differs from the hatch that failed above with the same id 9, so the pattern is
    // looked up for user-defined hatches and not for solid ones.
    solid.SetHatchType(HatchFeatureTypeSolid);
    DrawGroup2dFeature withSolid = Group("solid", {&solid});
    EXPECT_EQ(DrawGroupTool::AddDrawGroupFeature(&withSolid, t.defines, t.patterns), 1);
}

TEST(DrawGroupToolTest, RemovingTakesTheNameOutOfTheTable)
{
    DrawGroup2dFeatureTable names;
    names.AddGroup("G", 0);
    DrawGroup2dFeature group = Group("g", {});
    // The group is called "g" and the entry "G", so the match ignores case. The second call
    // answers 0 because the name is already gone.
    EXPECT_EQ(DrawGroupTool::RemoveDrawGroupFeature(&group, names), 1);
    EXPECT_EQ(names.GetGroupCount(), 0);
    EXPECT_EQ(DrawGroupTool::RemoveDrawGroupFeature(&group, names), 0);
}

// root -> {layer A, group G -> {layer B}}; the ids of a deleted layer and of the group are
// no layers.
struct Layers {
    LayerFeatureTable table;
    long A, G, B, deleted;
    Layers()
    {
        // A parent of -1 puts the entry at the root. G has to be added before B, which needs its
        // id as parent.
        A = table.AddLayer(-1, "A", LayerFeatureStateEditable);
        G = table.AddLayerGroup(-1, "G");
        B = table.AddLayer(G, "B", LayerFeatureStateEditable);
        // Added and then deleted, so that its id is one the table did give out but no longer
        // holds.
        deleted = table.AddLayer(-1, "X", LayerFeatureStateEditable);
        EXPECT_EQ(table.DeleteLayer(deleted), 1);
    }
};

TEST(DrawGroupToolTest, LayerCheckRemovesMembersOffTheTable)
{
    Layers l;
    Line2dFeature onA = Line(0, 0, 1, 0, l.A), onDeleted = Line(0, 0, 2, 0, l.deleted);
    Line2dFeature onGroup = Line(0, 0, 3, 0, l.G), onNone = Line(0, 0, 4, 0, 0);
    // Its own layer exists, but both members are on the deleted one. Having lost them all, the
    // group is itself removed from its parent.
    DrawGroup2dFeature emptied = Group("emptied", {&onDeleted, &onDeleted}, l.A);
    DrawGroup2dFeature kept = Group("kept", {&onDeleted, &onNone}, 0);
    // Of the six members onA, kept and onNone stay: onDeleted and onGroup have ids that are no
    // layers, and emptied ends up without members. Layer id 0 is accepted although the table was
    // given no such layer, so kept holds on to its one line.
    DrawGroup2dFeature group = Group("g", {&onA, &onDeleted, &emptied, &onGroup, &kept, &onNone}, l.A);

    DrawGroupTool::CheckDrawGroupFeatureLayer(&group, l.table);
    ASSERT_EQ(group.GetFeatureCount(), 3);
    EXPECT_EQ(group.GetFeature(0)->GetLayerID(), l.A);
    ASSERT_NE(MemberGroup(group, 1), nullptr);
    EXPECT_EQ(MemberGroup(group, 1)->GetFeatureCount(), 1);
    EXPECT_EQ(group.GetFeature(2)->GetLayerID(), 0);

    // Two neighbours must both go; a loop that steps forward after each removal would skip the
    // second. The outermost group has no parent to take it out, so it remains, with no members.
    DrawGroup2dFeature allDeleted = Group("all", {&onDeleted, &onDeleted}, l.A);
    DrawGroupTool::CheckDrawGroupFeatureLayer(&allDeleted, l.table);
    EXPECT_EQ(allDeleted.GetFeatureCount(), 0);
}

TEST(DrawGroupToolTest, LayerUseLooksAtMembersOnly)
{
    Layers l;
    Line2dFeature onB = Line(0, 0, 1, 0, l.B);
    DrawGroup2dFeature inner = Group("inner", {&onB}, l.A);
    DrawGroup2dFeature outer = Group("outer", {&inner}, l.A);
    EXPECT_EQ(DrawGroupTool::IsUsedDrawGroupLayerID(&outer, l.B), 1);
    // The groups' own layer does not count.
    EXPECT_EQ(DrawGroupTool::IsUsedDrawGroupLayerID(&outer, l.A), 0);

    // The array holds plain pointers and deletes nothing, so the groups must outlive it.
    CPtrArray groups;
    groups.Add(&outer);
    EXPECT_EQ(DrawGroupTool::IsUsedDrawGroupLayerID(l.B, l.table, groups), 1);
    // No member lies on G itself. It counts as used because B, the layer below it, is used.
    EXPECT_EQ(DrawGroupTool::IsUsedDrawGroupLayerID(l.G, l.table, groups), 1);
    EXPECT_EQ(DrawGroupTool::IsUsedDrawGroupLayerID(l.A, l.table, groups), 0);
    CPtrArray none;
    EXPECT_EQ(DrawGroupTool::IsUsedDrawGroupLayerID(l.G, l.table, none), 0);
}

struct Visits {
    std::vector<std::string> names;
    std::string stopAt;
    // A static function has no object of its own, so the Visits to fill comes in through user1.
    // Returning 0 ends the enumeration, 1 lets it go on.
    static int Proc(const DrawGroup2dFeature* group, void* user1, void*)
    {
        auto* self = static_cast<Visits*>(user1);
        self->names.push_back(group->GetGroupName().str());
        return self->names.back() == self->stopAt ? 0 : 1;
    }
};

TEST(DrawGroupToolTest, EnumerationVisitsMemberGroupsBeforeTheirParent)
{
    Line2dFeature line = Line(0, 0, 1, 0);
    DrawGroup2dFeature d = Group("D", {&line});
    DrawGroup2dFeature b = Group("B", {&line});
    DrawGroup2dFeature c = Group("C", {&line, &d});
    // A holds B, a line and C, and C holds D. B comes first, then D before its parent C, and A
    // last; lines are not reported.
    DrawGroup2dFeature a = Group("A", {&b, &line, &c});

    Visits all;
    EXPECT_EQ(DrawGroupTool::EnumerateDrawGroupFeature(&a, Visits::Proc, &all, nullptr), 1);
    EXPECT_EQ(all.names, (std::vector<std::string>{"B", "D", "C", "A"}));

    Visits stopped;
    stopped.stopAt = "D";
    // The stop at D inside C must also end the walk in A, so neither C nor A is reported and the
    // outer call answers 0.
    EXPECT_EQ(DrawGroupTool::EnumerateDrawGroupFeature(&a, Visits::Proc, &stopped, nullptr), 0);
    EXPECT_EQ(stopped.names, (std::vector<std::string>{"B", "D"}));
}

} // namespace
