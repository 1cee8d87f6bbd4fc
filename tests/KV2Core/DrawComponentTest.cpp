/*
 * Follows component definitions from their making to the table that holds them and the features
 * that place them. A definition copies its members and checks their types; the table gives out
 * ids, refuses duplicate names, cycles and too deep nesting, and sets the pointer from a placed
 * component to its definition. Only the id is stored, not the pointer, so loading has to link
 * again. Many tests work on a small table of one-line definitions; others write records by hand to
 * try old and damaged data.
 */
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"

#include "FeatureArchiveTestUtil.h"
#include "FeatureNesting.h"
#include "GroupComponentTestUtil.h"
#include "Image2dFeature.h"
#include "OleObject2dFeature.h"
#include "Region2dFeature.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>

using namespace featuretest;
using namespace grouptest;

namespace {

// Version handed to Serialize for the current layout; the tests of old records pass 0x10000
// instead.
constexpr DWORD kVersion = 0x20000;
// NaN makes every ordered comparison false, so a check for too small or too large alone would let
// it pass. The setters are therefore given NaN as well as infinity.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const DrawComponent2dFeature* ComponentAt(const DrawComponent2dFeatureDefine* define, int index)
{
    // Gives null for a member that isn't a placed component. The callers use the result unchecked,
    // so the index must be that of a component; an index out of range already throws in
    // GetFeature.
    return dynamic_cast<const DrawComponent2dFeature*>(define->GetFeature(index));
}

// A table of definitions "D0", "D1", ... each holding one line.
struct LineTable {
    DrawComponent2dFeatureDefineTable table;
    explicit LineTable(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The end point starts at x = 1, because a line with both ends at (0, 0) would make
            // the definition invalid and the table would refuse it.
            Line2dFeature line = Line(0, 0, 1 + i, 0);
            DrawComponent2dFeatureDefine define = Define(("D" + std::to_string(i)).c_str(), {&line});
            // In an empty table the ids come out as 0, 1, 2 and so on, and the tests rely on these
            // numbers. EXPECT is used because ASSERT returns from the function and can't stand in
            // a constructor.
            EXPECT_EQ(table.AddComponentDefine(&define), i);
        }
    }
};

FeatureAttribute Template(std::initializer_list<std::pair<LONG, const char*>> items)
{
    FeatureAttribute attribute;
    // Ids and names are passed on unchecked, so that a test can hand SetAttribute a set it has to
    // refuse.
    for (const auto& [id, name] : items)
        attribute.AddAttribute(FeatureAttributeItem(name, "default", id));
    return attribute;
}

// --- Definitions -----------------------------------------------------------------------

TEST(DrawComponentDefineTest, MembersAreFullCopiesWithoutNumbers)
{
    Line2dFeature line = Line(0, 0, 1, 0, 3);
    // The numbers are set so that the copy can be seen to drop them, while the layer and the
    // attributes are carried over.
    line.SetFeatureNo(12);
    line.SetRecordID(5);
    FeatureAttribute attribute;
    attribute.AddAttribute("a", "1", FALSE);
    line.SetAttribute(attribute);

    DrawComponent2dFeatureDefine define;
    EXPECT_EQ(define.GetComponentId(), -1);
    EXPECT_EQ(define.IsAttributePrompt(), 1);
    // The result is the new member's index. Adding the same line twice gives two members, as each
    // is a copy of its own.
    EXPECT_EQ(define.AddFeature(&line), 0);
    EXPECT_EQ(define.AddFeature(&line), 1);
    const Feature2dBase* member = define.GetFeature(0);
    EXPECT_EQ(member->GetFeatureNo(), -1);
    EXPECT_EQ(member->GetRecordID(), -1);
    EXPECT_EQ(member->GetLayerID(), 3);
    EXPECT_EQ(member->HasAttribute("a"), 1);
    // The copy belongs to the caller, unlike the pointer from GetFeature, which stays with the
    // definition.
    std::unique_ptr<Feature2dBase> copy(define.CopyFeature(1));
    EXPECT_EQ(copy->HasAttribute("a"), 1);
    EXPECT_MFC_THROW(define.GetFeature(2), CInvalidArgException);
    EXPECT_MFC_THROW(define.CopyFeature(-1), CInvalidArgException);
}

TEST(DrawComponentDefineTest, RefusedMemberTypes)
{
    DrawComponent2dFeatureDefine define;
    Region2dFeature region;
    DrawGroup2dFeature group;
    // Places id 0 though there is no table here: a definition checks the type of its members, and
    // whether the id exists is checked when a table takes the definition.
    DrawComponent2dFeature component = Component(0);
    Image2dFeature image;
    OleObject2dFeature ole;
    EXPECT_EQ(define.AddFeature(&image), -1);
    EXPECT_EQ(define.AddFeature(&ole), -1);
    EXPECT_EQ(define.AddFeature(nullptr), -1);
    EXPECT_EQ(define.AddFeature(&region), -1);
    EXPECT_EQ(define.AddFeature(&group), -1);
    EXPECT_EQ(define.GetFeatureCount(), 0);
    // Placed components nest.
    EXPECT_EQ(define.AddFeature(&component), 0);
    // The same rule asked by type number; arrows are refused too, though no arrow object is tried
    // above.
    for (int type : {FeatureTypeArrow, FeatureTypeRegion, FeatureTypeDrawGroup, FeatureTypeImage, FeatureTypeOleObject})
        EXPECT_EQ(DrawComponent2dFeatureDefine::IsMemberType(type), 0) << type;
}

TEST(DrawComponentDefineTest, NameAndTemplateRules)
{
    DrawComponent2dFeatureDefine define;
    EXPECT_EQ(define.SetComponentName(""), 0);
    // Names of 1 to 256 characters are accepted; 257 and 256 are tried side by side to pin the
    // limit.
    EXPECT_EQ(define.SetComponentName(CString(std::string(257, 'n').c_str())), 0);
    EXPECT_EQ(define.SetComponentName(CString(std::string(256, 'n').c_str())), 1);

    struct Case {
        FeatureAttribute attribute;
        int expected;
    } cases[] = {
        {Template({{0, "a"}, {1, "b"}}), 1},
        {Template({{0, "a"}, {1, "A"}}), 1}, // names compared with regard to case here
        {Template({{0, "a"}, {1, "a"}}), 0},
        {Template({{0, "a"}, {0, "b"}}), 0},
        {Template({{-1, "a"}}), 0},
        {Template({{0, ""}}), 0},
    };
    for (const Case& c : cases) {
        DrawComponent2dFeatureDefine target;
        // Set beforehand so that a refused template can be seen to leave the old one, whose count
        // is 1.
        target.SetAttribute(Template({{7, "kept"}}));
        EXPECT_EQ(target.SetAttribute(c.attribute), c.expected);
        EXPECT_EQ(target.GetAttribute().GetAttributeCount(), c.expected ? c.attribute.GetAttributeCount() : 1);
    }
    define.SetAttributePrompt(5);
    EXPECT_EQ(define.IsAttributePrompt(), 1);
    define.SetAttributePrompt(FALSE);
    EXPECT_EQ(define.IsAttributePrompt(), 0);
}

TEST(DrawComponentDefineTest, RecordRoundTripsAndOldRecordsHaveNoTemplate)
{
    Line2dFeature line = Line(0, 0, 1, 0);
    // Id 4 belongs to no definition here. A definition read by itself keeps the id of its member
    // all the same.
    DrawComponent2dFeature component = Component(4, 1, 2, 30, 2, -1);
    DrawComponent2dFeatureDefine define = Define("部品", {&line, &component});
    define.SetComponentId(9);
    define.SetAttribute(Template({{3, "name"}}));
    define.SetAttributePrompt(FALSE);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { define.Serialize(ar, kVersion); });
    DrawComponent2dFeatureDefine loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kVersion); });
    EXPECT_EQ(loaded.GetComponentId(), 9);
    EXPECT_EQ(loaded.GetComponentName(), define.GetComponentName());
    ASSERT_EQ(loaded.GetFeatureCount(), 2);
    EXPECT_EQ(ComponentAt(&loaded, 1)->GetDefineID(), 4);
    EXPECT_EQ(loaded.GetAttribute().GetAttributeCount(), 1);
    EXPECT_EQ(loaded.IsAttributePrompt(), 0);
    // Storing the loaded object again also covers the fields no getter above looks at.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Serialize(ar, kVersion); }), bytes);

    // Version 1.0: id, name, one line (its common record has no attribute flag), nothing more.
    const Bytes old = RecordBytes()
                          .I32(2)
                          .Str("old")
                          .I32(1)
                          .I32(FeatureTypeLine)
                          .I32(-1)
                          .I16(0)
                          .U32(0)
                          .I16(0)
                          .I16(0)
                          .F64(0.0)
                          .I32(0)
                          .F64(0)
                          .F64(0)
                          .F64(5)
                          .F64(0)
                          .Get();
    DrawComponent2dFeatureDefine fromOld;
    // An old record carries neither a template nor a flag. Both are set beforehand to see that
    // loading puts them back to empty and 1 rather than leaving what was there.
    fromOld.SetAttributePrompt(FALSE);
    fromOld.SetAttribute(Template({{1, "x"}}));
    LoadBytes(old, [&](CArchive& ar) { fromOld.Serialize(ar, 0x10000); });
    EXPECT_EQ(fromOld.GetComponentId(), 2);
    EXPECT_EQ(fromOld.GetFeatureCount(), 1);
    EXPECT_EQ(fromOld.GetAttribute().GetAttributeCount(), 0);
    EXPECT_EQ(fromOld.IsAttributePrompt(), 1);
}

TEST(DrawComponentDefineTest, DamagedRecordsRaise)
{
    DrawGroup2dFeature group;
    // Complete but for its one member being a group: id, name, count, type and member, then an
    // empty template and the prompt flag. The member's type is what has to raise the exception.
    const Bytes withGroup = StoreBytes([&](CArchive& ar) {
        ar << 0 << CString("g") << 1 << static_cast<int>(FeatureTypeDrawGroup);
        group.Serialize(ar, kVersion);
        FeatureAttribute().Serialize(ar, kVersion);
        ar << static_cast<BYTE>(1);
    });
    DrawComponent2dFeatureDefine define;
    EXPECT_ARCHIVE_THROW(LoadBytes(withGroup, [&](CArchive& ar) { define.Serialize(ar, kVersion); }),
        CArchiveException::genericException);
    // A negative count is refused as such. A huge one is not: with 50000000 the reading starts and
    // fails at the end of the data, hence the other cause below.
    EXPECT_ARCHIVE_THROW(
        LoadBytes(RecordBytes().I32(0).Str("g").I32(-2).Get(), [&](CArchive& ar) { define.Serialize(ar, kVersion); }),
        CArchiveException::genericException);
    EXPECT_ARCHIVE_THROW(LoadBytes(RecordBytes().I32(0).Str("g").I32(50000000).Get(),
                             [&](CArchive& ar) { define.Serialize(ar, kVersion); }),
        CArchiveException::endOfFile);
}

// --- The table -------------------------------------------------------------------------

TEST(DrawComponentDefineTableTest, IdsFollowTheGreatestId)
{
    LineTable t(2);
    EXPECT_EQ(t.table.GetComponentDefineID(0), 0);
    EXPECT_EQ(t.table.GetComponentDefineID(1), 1);
    EXPECT_EQ(t.table.GetComponentDefineID(2), -1);
    EXPECT_EQ(t.table.GetComponentDefineByIndex(-1), nullptr);
    // A new id is the greatest one in use plus 1. With 1 gone the greatest is 0, so 1 is given out
    // again.
    EXPECT_EQ(t.table.DeleteComponentDefine(1), 1);
    Line2dFeature line = Line(0, 0, 1, 0);
    DrawComponent2dFeatureDefine again = Define("again", {&line});
    EXPECT_EQ(t.table.AddComponentDefine(&again), 1);

    LineTable u(2);
    // Here 1 stays in use, so the new id is 2 and the gap at 0 isn't filled.
    EXPECT_EQ(u.table.DeleteComponentDefine(0), 1);
    EXPECT_EQ(u.table.DeleteComponentDefine(0), 0);
    EXPECT_EQ(u.table.AddComponentDefine(&again), 2);
    EXPECT_EQ(u.table.GetComponentDefineCount(), 2);

    // The greatest id leaves no new one.
    DrawComponent2dFeatureDefine last = Define("last", {&line});
    // Restoring keeps the id it is given. After INT32_MAX the next id would overflow, so the table
    // reports -1 and takes no new definitions, though lower ids are free.
    last.SetComponentId(INT32_MAX);
    EXPECT_EQ(u.table.RestoreComponentDefine(&last), 1);
    EXPECT_EQ(u.table.GetNewComponentId(), -1);
    DrawComponent2dFeatureDefine more = Define("more", {&line});
    EXPECT_EQ(u.table.AddComponentDefine(&more), -1);
}

TEST(DrawComponentDefineTableTest, LookupsAndValidity)
{
    LineTable t(2);
    // A CString argument looks up a name, a long an id. Names match without regard to case, so d1
    // finds D1.
    EXPECT_EQ(t.table.GetComponentDefineID(CString("d1")), 1);
    EXPECT_EQ(t.table.GetComponentDefine(CString("D9")), nullptr);
    EXPECT_EQ(t.table.GetComponentDefine(1L)->GetComponentName(), CString("D1"));
    EXPECT_EQ(t.table.GetComponentDefine(5L), nullptr);
    EXPECT_EQ(t.table.IsComponentIdExists(0), 1);
    EXPECT_EQ(t.table.IsComponentNameExists("d0"), 1);
    EXPECT_EQ(t.table.GetComponentDefineName(0), CString("D0"));
    EXPECT_TRUE(t.table.GetComponentDefineName(7).IsEmpty());

    Line2dFeature line = Line(0, 0, 1, 0);
    Line2dFeature degenerate; // both ends at (0, 0)
    DrawComponent2dFeatureDefine caseOnly = Define("d0", {&line});
    DrawComponent2dFeatureDefine empty = Define("empty", {});
    DrawComponent2dFeatureDefine unnamed = Define("", {&line});
    DrawComponent2dFeatureDefine invalid = Define("bad", {&line, &degenerate});
    // AddComponentDefine has to refuse what IsValidateComponentDefine rejects: a name that differs
    // only in case, no members, no name, and one degenerate line among good ones.
    for (const auto* define : {&caseOnly, &empty, &unnamed, &invalid}) {
        EXPECT_EQ(t.table.IsValidateComponentDefine(define), 0);
        EXPECT_EQ(t.table.AddComponentDefine(define), -1);
    }
    EXPECT_EQ(t.table.GetComponentDefineCount(), 2);
}

TEST(DrawComponentDefineTableTest, ReplacingKeepsIdAndObject)
{
    LineTable t(2);
    // Kept to show that replacing writes into the stored object. Placed components hold pointers
    // to it, which a new object would leave dangling.
    const DrawComponent2dFeatureDefine* stored = t.table.GetComponentDefine(0L);
    DrawComponent2dFeatureDefine modified(*stored);
    Circle2dFeature circle = Circle(0, 0, 1);
    modified.AddFeature(&circle);
    // The id inside the replacement is ignored; the stored definition stays 0.
    modified.SetComponentId(77);
    EXPECT_EQ(t.table.SetComponentDefine(0, &modified), 1);
    EXPECT_EQ(t.table.GetComponentDefine(0L), stored);
    EXPECT_EQ(stored->GetComponentId(), 0);
    EXPECT_EQ(stored->GetFeatureCount(), 2);

    DrawComponent2dFeatureDefine renamed(*stored);
    // D1 is taken by the other definition. The replacement above kept D0, so a definition's own
    // name is no clash.
    renamed.SetComponentName("D1");
    EXPECT_EQ(t.table.SetComponentDefine(0, &renamed), 0);
    EXPECT_EQ(t.table.SetComponentDefine(5, &modified), 0);
    EXPECT_EQ(stored->GetComponentName(), CString("D0"));
}

TEST(DrawComponentDefineTableTest, NestingLinksAndGuardsDeletion)
{
    LineTable t(1);
    DrawComponent2dFeature placed = Component(0, 5, 0);
    DrawComponent2dFeatureDefine outer = Define("outer", {&placed});
    ASSERT_EQ(t.table.AddComponentDefine(&outer), 1);
    const DrawComponent2dFeatureDefine* stored = t.table.GetComponentDefine(1L);
    // The component had no link when its definition was added; the table linked the stored copy on
    // taking it in.
    EXPECT_EQ(ComponentAt(stored, 0)->GetComponentDefine(), t.table.GetComponentDefine(0L));
    EXPECT_EQ(t.table.IsNestedComponentDefine(0), 1);
    EXPECT_EQ(t.table.IsNestedComponentDefine(1), 0);
    // Refused while outer places it, as the nested component would be left pointing to a deleted
    // definition.
    EXPECT_EQ(t.table.DeleteComponentDefine(0), 0);
    EXPECT_EQ(t.table.GetComponentDefineCount(), 2);

    // No definition has id 8, so a definition placing it is not taken and the component itself
    // can't be linked; its pointer stays null.
    DrawComponent2dFeature missing = Component(8);
    DrawComponent2dFeatureDefine broken = Define("broken", {&missing});
    EXPECT_EQ(t.table.AddComponentDefine(&broken), -1);

    DrawComponent2dFeature linked = Component(1);
    EXPECT_EQ(t.table.LinkDrawComponentFeature(&linked), 1);
    EXPECT_EQ(linked.GetComponentDefine(), stored);
    EXPECT_EQ(t.table.LinkDrawComponentFeature(&missing), 0);
    EXPECT_EQ(missing.GetComponentDefine(), nullptr);
}

TEST(DrawComponentDefineTableTest, ADefinitionNeverReachesItself)
{
    // 0 holds a line, 1 places 0, 2 places 1.
    LineTable t(1);
    DrawComponent2dFeature place0 = Component(0), place1 = Component(1), place2 = Component(2);
    DrawComponent2dFeatureDefine one = Define("one", {&place0});
    DrawComponent2dFeatureDefine two = Define("two", {&place1});
    ASSERT_EQ(t.table.AddComponentDefine(&one), 1);
    ASSERT_EQ(t.table.AddComponentDefine(&two), 2);

    Line2dFeature line = Line(0, 0, 1, 0);
    DrawComponent2dFeatureDefine self = Define("D0", {&line, &place0});
    // Comes back to 0 in three steps: 0 places 2, 2 places 1, 1 places 0. The check has to follow
    // the members all the way down, not just look at the direct ones.
    DrawComponent2dFeatureDefine around = Define("D0", {&line, &place2});
    EXPECT_EQ(t.table.SetComponentDefine(0, &self), 0);
    EXPECT_EQ(t.table.SetComponentDefine(0, &around), 0);
    EXPECT_EQ(t.table.GetComponentDefine(0L)->GetFeatureCount(), 1);
    // Nesting another definition is fine.
    DrawComponent2dFeatureDefine lineOnly = Define("lineOnly", {&line});
    // Gets a new id and places nothing itself, so putting it into 0 closes no cycle.
    const long lineId = t.table.AddComponentDefine(&lineOnly);
    DrawComponent2dFeature placeLine = Component(lineId);
    DrawComponent2dFeatureDefine nests = Define("D0", {&line, &placeLine});
    EXPECT_EQ(t.table.SetComponentDefine(0, &nests), 1);
    EXPECT_EQ(ComponentAt(t.table.GetComponentDefine(0L), 1)->GetComponentDefine(), t.table.GetComponentDefine(lineId));

    // Put back under its own id, the same holds.
    DrawComponent2dFeatureDefine restored = Define("two", {&place2});
    restored.SetComponentId(2);
    // Allowed, as nothing in the table places 2. The id has to be free for a restore; the last
    // restore below fails because it is taken again.
    ASSERT_EQ(t.table.DeleteComponentDefine(2), 1);
    EXPECT_EQ(t.table.RestoreComponentDefine(&restored), 0);
    restored = two;
    restored.SetComponentId(2);
    EXPECT_EQ(t.table.RestoreComponentDefine(&restored), 1);
    EXPECT_EQ(t.table.RestoreComponentDefine(&restored), 0);
    EXPECT_EQ(t.table.GetComponentDefineID(2), 2);
}

TEST(DrawComponentDefineTableTest, NestingDepthIsLimited)
{
    LineTable t(1);
    // Builds a chain in which each definition places the one before. Were the limit 3, the loop
    // would run for 0 and 1 and leave ids 0 to 2, three levels deep, which is just allowed.
    for (long id = 0; id + 1 < MAX_FEATURE_NESTING_DEPTH; ++id) {
        DrawComponent2dFeature placed = Component(id);
        DrawComponent2dFeatureDefine define = Define(("N" + std::to_string(id)).c_str(), {&placed});
        ASSERT_EQ(t.table.AddComponentDefine(&define), id + 1);
    }
    const long deepest = MAX_FEATURE_NESTING_DEPTH - 1;
    DrawComponent2dFeature placed = Component(deepest);
    DrawComponent2dFeatureDefine tooDeep = Define("tooDeep", {&placed});
    EXPECT_EQ(t.table.AddComponentDefine(&tooDeep), -1);

    // Deepening the innermost definition would push the outermost past the limit.
    Line2dFeature line = Line(0, 0, 1, 0);
    DrawComponent2dFeatureDefine lineOnly = Define("lineOnly", {&line});
    const long spareId = t.table.AddComponentDefine(&lineOnly);
    ASSERT_GT(spareId, 0);
    // The new definition 0 would be only two levels deep itself. It is refused because the
    // definitions that place it, directly or through others, would each become one level deeper,
    // and the last is at the limit already.
    DrawComponent2dFeature placeSpare = Component(spareId);
    DrawComponent2dFeatureDefine deeper = Define("D0", {&placeSpare});
    EXPECT_EQ(t.table.SetComponentDefine(0, &deeper), 0);
    EXPECT_EQ(t.table.GetComponentDefine(0L)->GetFeature(0)->GetFeatureType(), FeatureTypeLine);

    // Reading the table back keeps within the limit.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { t.table.Serialize(ar, kVersion); });
    DrawComponent2dFeatureDefineTable loaded;
    // A chain at full depth has to load again, so reading and adding must count the levels alike.
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kVersion); });
    EXPECT_EQ(loaded.GetComponentDefineCount(), t.table.GetComponentDefineCount());
}

TEST(DrawComponentDefineTableTest, NamesAndTemplates)
{
    LineTable t(2);
    EXPECT_EQ(t.table.SetComponentDefineName(5, "x"), 0);
    // Renaming a definition to the name it already has, in the same or another case, returns 0
    // like a clash.
    EXPECT_EQ(t.table.SetComponentDefineName(0, "D0"), 0);
    EXPECT_EQ(t.table.SetComponentDefineName(0, "d0"), 0);
    EXPECT_EQ(t.table.SetComponentDefineName(0, "d1"), 0);
    EXPECT_EQ(t.table.SetComponentDefineName(0, ""), 0);
    EXPECT_EQ(t.table.SetComponentDefineName(0, "new"), 1);
    EXPECT_EQ(t.table.GetComponentDefineName(0), CString("new"));

    EXPECT_EQ(t.table.SetComponentDefineAttribute(5, Template({{0, "a"}}), FALSE), 0);
    EXPECT_EQ(t.table.SetComponentDefineAttribute(0, Template({{0, "a"}}), FALSE), 1);
    const DrawComponent2dFeatureDefine* define = t.table.GetComponentDefine(0L);
    EXPECT_EQ(define->IsAttributePrompt(), 0);
    // A refused template leaves the flag as it was too.
    EXPECT_EQ(t.table.SetComponentDefineAttribute(0, Template({{1, "b"}, {1, "c"}}), TRUE), 0);
    EXPECT_EQ(define->IsAttributePrompt(), 0);
    EXPECT_EQ(define->GetAttribute().GetAttributeName(0), CString("a"));
}

TEST(DrawComponentDefineTableTest, CopiesLinkToTheirOwnDefinitions)
{
    // Held by pointer so that it can be destroyed before the checks: a copy still linked to the
    // source's definitions would then point to freed memory.
    auto source = std::make_unique<LineTable>(1);
    DrawComponent2dFeature placed = Component(0);
    DrawComponent2dFeatureDefine outer = Define("outer", {&placed});
    source->table.AddComponentDefine(&outer);

    DrawComponent2dFeatureDefineTable copy(source->table);
    DrawComponent2dFeatureDefineTable assigned;
    assigned = source->table;
    source.reset();
    for (const auto* table : {&copy, &assigned}) {
        ASSERT_EQ(table->GetComponentDefineCount(), 2);
        EXPECT_EQ(ComponentAt(table->GetComponentDefine(1L), 0)->GetComponentDefine(), table->GetComponentDefine(0L));
    }
    // Self-assignment must not clear the table before copying from it.
    copy = copy;
    EXPECT_EQ(copy.GetComponentDefineCount(), 2);
    copy.DeleteAllDefines();
    EXPECT_EQ(copy.GetComponentDefineCount(), 0);
}

TEST(DrawComponentDefineTableTest, LoadingLinksOnlyToEarlierDefinitions)
{
    // Written by hand in the file's order: 0 places 0 and 1; 1 places 0.
    Line2dFeature line = Line(0, 0, 1, 0);
    DrawComponent2dFeature place0 = Component(0), place1 = Component(1);
    DrawComponent2dFeatureDefine first = Define("first", {&line, &place0, &place1});
    // Set by hand, as the definitions are written without going through a table, which would
    // refuse one that places itself.
    first.SetComponentId(0);
    DrawComponent2dFeatureDefine second = Define("second", {&place0});
    second.SetComponentId(1);
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        // A table's record is the count, followed by the definitions in order.
        ar << 2;
        first.Serialize(ar, kVersion);
        second.Serialize(ar, kVersion);
    });
    DrawComponent2dFeatureDefineTable table;
    LoadBytes(bytes, [&](CArchive& ar) { table.Serialize(ar, kVersion); });
    const DrawComponent2dFeatureDefine* loaded0 = table.GetComponentDefine(0L);
    const DrawComponent2dFeatureDefine* loaded1 = table.GetComponentDefine(1L);
    ASSERT_NE(loaded0, nullptr);
    ASSERT_NE(loaded1, nullptr);
    // Linking only to definitions already read means that loading can't close a cycle of pointers.
    // The members without a link stay in place with their ids, which the comparison of bytes
    // confirms.
    EXPECT_EQ(ComponentAt(loaded0, 1)->GetComponentDefine(), nullptr); // itself
    EXPECT_EQ(ComponentAt(loaded0, 2)->GetComponentDefine(), nullptr); // not read yet
    EXPECT_EQ(ComponentAt(loaded1, 0)->GetComponentDefine(), loaded0);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { table.Serialize(ar, kVersion); }), bytes);
}

TEST(DrawComponentDefineTableTest, DamagedTablesRaise)
{
    Line2dFeature line = Line(0, 0, 1, 0);
    DrawComponent2dFeatureDefine define = Define("d", {&line});
    define.SetComponentId(3);
    DrawComponent2dFeatureDefine other = Define("e", {&line});
    other.SetComponentId(3);
    const Bytes duplicate = StoreBytes([&](CArchive& ar) {
        ar << 2;
        define.Serialize(ar, kVersion);
        other.Serialize(ar, kVersion);
    });
    DrawComponent2dFeatureDefineTable table;
    EXPECT_ARCHIVE_THROW(LoadBytes(duplicate, [&](CArchive& ar) { table.Serialize(ar, kVersion); }),
        CArchiveException::genericException);
    // The same two counts as for a single definition: the negative one is refused, the large one
    // runs into the end of the data.
    EXPECT_ARCHIVE_THROW(LoadBytes(RecordBytes().I32(-1).Get(), [&](CArchive& ar) { table.Serialize(ar, kVersion); }),
        CArchiveException::genericException);
    EXPECT_ARCHIVE_THROW(
        LoadBytes(RecordBytes().I32(100000000).Get(), [&](CArchive& ar) { table.Serialize(ar, kVersion); }),
        CArchiveException::endOfFile);

    // A chain one level deeper than the limit, each definition placing the one before.
    const Bytes chain = StoreBytes([&](CArchive& ar) {
        // Ids run from 0 to MAX_FEATURE_NESTING_DEPTH, which is one definition too many. They are
        // stored without a table, since AddComponentDefine would refuse the last.
        ar << MAX_FEATURE_NESTING_DEPTH + 1;
        for (int id = 0; id <= MAX_FEATURE_NESTING_DEPTH; ++id) {
            DrawComponent2dFeature placed = Component(id - 1);
            DrawComponent2dFeatureDefine link = id == 0 ? Define("c0", {&line}) : Define("c", {&placed});
            link.SetComponentId(id);
            link.Serialize(ar, kVersion);
        }
    });
    EXPECT_ARCHIVE_THROW(LoadBytes(chain, [&](CArchive& ar) { table.Serialize(ar, kVersion); }),
        CArchiveException::genericException);
}

// --- Placed components -----------------------------------------------------------------

TEST(DrawComponentFeatureTest, SettersRefuseWhatCannotBePlaced)
{
    DrawComponent2dFeature component;
    EXPECT_EQ(component.GetDefineID(), -1);
    EXPECT_EQ(component.GetScaleX(), 1.0);
    EXPECT_EQ(component.GetComponentDefine(), nullptr);
    // The limit applies to the magnitude of each factor: 1e-7 just passes and 0.99e-7 does not,
    // while 1e15 is too large. The sign is free, so mirroring is allowed.
    struct Case {
        double x, y;
        int expected;
    } cases[] = {{0, 1, 0}, {1, 1e15, 0}, {-1, 1, 1}, {1e-7, -1e-7, 1}, {0.99e-7, 1, 0},
        {kNaN, 1, 0}, {1, kInf, 0}, {-kInf, 1, 0}, {2, 3, 1}};
    for (const Case& c : cases) {
        DrawComponent2dFeature target;
        // Values to fall back on. With (1, 1e15) x alone would be acceptable, but a refusal has to
        // leave both factors, so 5 and 6 are expected.
        target.SetScale(5, 6);
        EXPECT_EQ(target.SetScale(c.x, c.y), c.expected) << c.x << " " << c.y;
        EXPECT_EQ(target.GetScaleX(), c.expected ? c.x : 5.0);
        EXPECT_EQ(target.GetScaleY(), c.expected ? c.y : 6.0);
    }
    // The angle is kept as given and not reduced to a full turn, so 400 reads back as 400; NaN and
    // infinity leave it untouched.
    EXPECT_EQ(component.SetAngle(400), 1);
    EXPECT_EQ(component.GetAngle(), 400);
    EXPECT_EQ(component.SetAngle(kNaN), 0);
    EXPECT_EQ(component.SetAngle(kInf), 0);
    EXPECT_EQ(component.GetAngle(), 400);
    EXPECT_EQ(component.SetOrigin(gp_Pnt2d(kNaN, 0)), 0);
    EXPECT_EQ(component.SetOrigin(gp_Pnt2d(1, kInf)), 0);
    EXPECT_EQ(component.SetOrigin(gp_Pnt2d(1, 2)), 1);
    EXPECT_EQ(component.GetOrigin().Y(), 2);
}

TEST(DrawComponentFeatureTest, ValuesKeepOnlyItemsWithAValue)
{
    DrawComponent2dFeature component;
    FeatureAttribute values;
    // Only the id and the value survive; the name is dropped. The second item has no value and is
    // left out without the call failing.
    values.AddAttribute(FeatureAttributeItem("named", "x", 2));
    values.AddAttribute(FeatureAttributeItem("", "", 3));
    EXPECT_EQ(component.SetDrawComponentAttribute(values), 1);
    const FeatureAttribute& kept = component.GetDrawComponentAttribute();
    ASSERT_EQ(kept.GetAttributeCount(), 1);
    EXPECT_EQ(kept.GetAttributeId(0), 2);
    EXPECT_TRUE(kept.GetAttributeName(0).IsEmpty());
    EXPECT_EQ(kept.GetAttributeValue(0), CString("x"));

    // Unlike an empty value, a negative or repeated id refuses the whole set, and the values from
    // before stay.
    FeatureAttribute negative, twice;
    negative.AddAttribute(FeatureAttributeItem("", "v", -1));
    twice.AddAttribute(FeatureAttributeItem("", "v", 4));
    twice.AddAttribute(FeatureAttributeItem("", "w", 4));
    EXPECT_EQ(component.SetDrawComponentAttribute(negative), 0);
    EXPECT_EQ(component.SetDrawComponentAttribute(twice), 0);
    EXPECT_EQ(component.GetDrawComponentAttribute().GetAttributeCount(), 1);
    // The feature's own attributes stay out of reach.
    EXPECT_EQ(component.CreateAttribute(), 0);
}

TEST(DrawComponentFeatureTest, CopyBitsSelectGeometryAndValues)
{
    LineTable t(1);
    // Arguments in order: definition id, origin x and y, angle, the two scale factors, layer.
    DrawComponent2dFeature source = Component(0, 1, 2, 30, 2, -3, 4);
    t.table.LinkDrawComponentFeature(&source);
    FeatureAttribute values;
    values.AddAttribute(1, "v");
    source.SetDrawComponentAttribute(values);

    DrawComponent2dFeature shape;
    // This mode brings the id, link, scale and layer but not the values. The link is a plain
    // pointer, so both components refer to the same definition.
    shape.Copy(&source, Feature2dBase::CopyWithoutAttributes);
    EXPECT_EQ(shape.GetDefineID(), 0);
    EXPECT_EQ(shape.GetComponentDefine(), source.GetComponentDefine());
    EXPECT_EQ(shape.GetScaleY(), -3);
    EXPECT_EQ(shape.GetLayerID(), 4);
    EXPECT_EQ(shape.GetDrawComponentAttribute().GetAttributeCount(), 0);

    DrawComponent2dFeature valuesOnly;
    // The other way round: the values arrive and the definition id stays -1.
    valuesOnly.Copy(&source, Feature2dBase::CopyAttributes);
    EXPECT_EQ(valuesOnly.GetDefineID(), -1);
    EXPECT_EQ(valuesOnly.GetDrawComponentAttribute().GetAttributeCount(), 1);

    DrawComponent2dFeature assigned;
    assigned = source;
    DrawComponent2dFeature constructed(source);
    for (const auto* c : {&assigned, &constructed}) {
        EXPECT_EQ(c->GetAngle(), 30);
        EXPECT_EQ(c->GetComponentDefine(), source.GetComponentDefine());
        EXPECT_EQ(c->GetDrawComponentAttribute().GetAttributeCount(), 1);
    }
}

TEST(DrawComponentFeatureTest, RecordRoundTripsWithoutTheLink)
{
    LineTable t(1);
    DrawComponent2dFeature component = Component(0, 1.5, -2, 45, 2, -0.5, 3);
    // Linked before storing, so that the null pointer after loading shows that the link is not
    // part of the record.
    t.table.LinkDrawComponentFeature(&component);
    FeatureAttribute values;
    values.AddAttribute(6, "値");
    component.SetDrawComponentAttribute(values);
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        // The type number goes ahead of the record because CreateObject reads it to pick the
        // class; Serialize doesn't write it.
        ar << static_cast<int>(FeatureTypeDrawComponent);
        component.Serialize(ar, kVersion);
    });
    // The common part comes first and ends with layer 3 and attribute flag 0. Then follow
    // definition id 0, origin, angle and scale factors, and one value with id 6, an empty name and
    // its text. Changing this order would make stored records unreadable.
    const Bytes expected = RecordBytes()
                               .I32(FeatureTypeDrawComponent)
                               .I32(-1)
                               .I16(0)
                               .U32(0)
                               .I16(0)
                               .I16(0)
                               .F64(0.0)
                               .I32(3)
                               .U8(0)
                               .I32(0)
                               .F64(1.5)
                               .F64(-2)
                               .F64(45)
                               .F64(2)
                               .F64(-0.5)
                               .I32(1)
                               .I32(6)
                               .Str("")
                               .Str(CString("値").str())
                               .Get();
    EXPECT_EQ(bytes, expected);
    std::unique_ptr<Feature2dBase> loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.reset(Feature2dBase::CreateObject(ar, kVersion)); });
    const auto* read = dynamic_cast<const DrawComponent2dFeature*>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetComponentDefine(), nullptr);
    EXPECT_EQ(read->GetScaleY(), -0.5);
    EXPECT_EQ(read->GetDrawComponentAttribute().GetAttributeCount(), 1);

    // Before 2.0 there are no values and no attribute flag.
    const Bytes old = RecordBytes()
                          .I32(-1)
                          .I16(0)
                          .U32(0)
                          .I16(0)
                          .I16(0)
                          .F64(0.0)
                          .I32(0)
                          .I32(2)
                          .F64(0)
                          .F64(0)
                          .F64(0)
                          .F64(1)
                          .F64(1)
                          .Get();
    DrawComponent2dFeature fromOld;
    // No type number stands in front, as the record is read straight into the object. The
    // definition id 2 follows the layer directly.
    LoadBytes(old, [&](CArchive& ar) { fromOld.Serialize(ar, 0x10000); });
    EXPECT_EQ(fromOld.GetDefineID(), 2);
    EXPECT_EQ(fromOld.GetDrawComponentAttribute().GetAttributeCount(), 0);
}

} // namespace
