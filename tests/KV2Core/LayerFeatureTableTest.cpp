/*
 * Checks LayerFeatureTable, a tree of layers and groups below a fixed root with id -1, in which
 * each entry is reached by its id. The tests edit the tree through add, delete, rename and move
 * calls, then read back the child lists, the display order, the paths and the counts, which have
 * to agree after every change. A refused edit is told by its return value, 0 or -1, and has to
 * leave the tree unchanged. The last part works on archive bytes, either stored by a table or
 * built field by field, to show what loading keeps, works out anew or refuses. Helpers in the
 * unnamed namespace supply the sample tree, the lists and the bytes.
 */
#include "LayerFeatureTable.h"

#include "MfcTestUtil.h"

#include <string>
#include <vector>

namespace {

// root -> {layer A, group G -> {layer B, group H -> {layer C}}, layer D}
struct SampleTree {
    LayerFeatureTable table;
    // Ids as the table returned them. Layers and groups share one run of ids, so they rise in the
    // order of the calls below, from A to D.
    long A, G, B, H, C, D;

    SampleTree()
    {
        A = table.AddLayer(-1, "A", LayerFeatureStateEditable);
        G = table.AddLayerGroup(-1, "G");
        B = table.AddLayer(G, "B", LayerFeatureStateEditable);
        H = table.AddLayerGroup(G, "H");
        C = table.AddLayer(H, "C", LayerFeatureStateEditable);
        D = table.AddLayer(-1, "D", LayerFeatureStateEditable);
    }
};

// Returns the layers in display order. Groups have no place in this order and do not appear.
std::vector<long> DisplayOrder(const LayerFeatureTable& table)
{
    CDWordArray ids;
    table.GetDisplayOrderList(ids);
    std::vector<long> out;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        out.push_back(static_cast<LONG>(ids[i]));
    return out;
}

// Returns the direct children in list order, layers and groups mixed, so that a test can tell a
// wrong place in the list from a wrong display order.
std::vector<long> Children(const LayerFeatureTable& table, long id)
{
    std::vector<long> out;
    for (int i = 0; i < table.GetChildLayerFeatureCount(id); ++i)
        out.push_back(table.GetChildLayerID(id, i));
    return out;
}

// A layer record with every field chosen by the test, for files the table never writes.
struct Record {
    LONG id;
    const char* name;
    BYTE group;
    LONG parent;
    std::vector<LONG> children;
    // 15 is the flag value of an editable layer, as the state test below confirms.
    LONG flags = 15;
    WORD colorNo = 1;
    LONG reserved1 = 0;
    WORD lineTypeNo = 1;
    WORD lineWidthNo = 1;
    double reserved2 = 0.0;
    // -1 is what a group carries, as it has no display order; a loaded layer gets its number from
    // the table, whatever stands here.
    LONG displayOrder = -1;
};

// Writes records exactly as given, with counts that need not be true. An entryCount of -2 means
// the real number of records; -1 could not serve for that, since a test writes it as a broken
// count.
std::vector<BYTE> TableBytes(const std::vector<Record>& records, LONG groupCount = 0, LONG layerCount = 0,
    LONG entryCount = -2)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << groupCount << layerCount << (entryCount == -2 ? static_cast<LONG>(records.size()) : entryCount);
    for (const Record& r : records) {
        // The order and the widths of the fields are the file format: the group mark is one byte,
        // the colour and line numbers are words, the second reserved field is a double. The child
        // count has to come straight before the child ids.
        ar << r.id << CString(r.name) << r.flags << r.colorNo << r.reserved1 << r.lineTypeNo << r.lineWidthNo
           << r.reserved2 << r.displayOrder << r.group << r.parent << static_cast<LONG>(r.children.size());
        for (LONG c : r.children)
            ar << c;
    }
    return ArchiveBytes(ar, file);
}

std::vector<BYTE> StoreTable(const LayerFeatureTable& table)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // Serialize both loads and stores, so it is not const. With a storing archive the table is
    // just written out, and the cast lets const tables be passed.
    const_cast<LayerFeatureTable&>(table).Serialize(ar);
    return ArchiveBytes(ar, file);
}

void LoadTable(LayerFeatureTable& table, const std::vector<BYTE>& bytes)
{
    LoadFile in(bytes);
    CArchive ar(&in.file(), CArchive::load);
    table.Serialize(ar);
}

} // namespace

TEST(LayerFeatureTableTest, NewTableHoldsOnlyTheRoot)
{
    LayerFeatureTable table;
    EXPECT_EQ(LayerFeatureTable::GetRootLayerID(), -1);
    EXPECT_TRUE(table.IsExistLayerID(-1));
    EXPECT_TRUE(table.IsGroup(-1));
    EXPECT_EQ(table.GetChildLayerFeatureCount(-1), 0);
    EXPECT_EQ(table.GetLayerLevel(-1), 0);
    // A group counts itself as one level, so the root without children gives 1. A layer gives 0,
    // as the next test shows.
    EXPECT_EQ(table.GetChildLayerLevel(-1), 1);
    EXPECT_EQ(table.GetLayerCount(), 0);
    EXPECT_EQ(table.GetLayerGroupCount(), 0);
    // Index 0 of the table order is the root, because its id -1 is lower than the others.
    EXPECT_EQ(table.GetLayerID(0), -1);
    EXPECT_MFC_THROW(table.GetLayerID(1), CInvalidArgException);
    // From the root, next means the first layer and previous the last. A table without layers has
    // neither, and this raises instead of giving -1.
    EXPECT_MFC_THROW(table.GetNextLayerID(-1), CInvalidArgException);
    EXPECT_MFC_THROW(table.GetPrevLayerID(-1), CInvalidArgException);
    EXPECT_TRUE(table.IsKindOf(RUNTIME_CLASS(LayerFeatureTable)));
}

TEST(LayerFeatureTableTest, TreeQueriesAndDisplayOrder)
{
    SampleTree s;
    const LayerFeatureTable& t = s.table;
    // The order comes from walking the tree depth first: A, then B inside G, then C inside H, then
    // D.
    EXPECT_EQ(DisplayOrder(t), (std::vector<long>{s.A, s.B, s.C, s.D}));
    const long layers[] = {s.A, s.B, s.C, s.D};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.GetLayerDisplayOrder(layers[i]), i + 1);
    EXPECT_EQ(t.GetLayerDisplayOrder(s.G), -1);

    EXPECT_EQ(t.GetNextLayerID(s.B), s.C);
    EXPECT_EQ(t.GetPrevLayerID(s.A), -1);
    EXPECT_EQ(t.GetNextLayerID(s.D), -1);
    // A group is not part of the order, so it has no neighbours. The root is the exception: it
    // leads to the first layer and the last.
    EXPECT_EQ(t.GetNextLayerID(s.G), -1);
    EXPECT_EQ(t.GetNextLayerID(-1), s.A);
    EXPECT_EQ(t.GetPrevLayerID(-1), s.D);
    EXPECT_EQ(t.GetPrevLayerID(s.C), s.B);

    // GetChildLayerCount counts layers and leaves groups out: A and D directly below the root, or
    // all four with TRUE. GetChildLayerFeatureCount counts direct children of both kinds, here A,
    // G and D.
    EXPECT_EQ(t.GetChildLayerCount(-1, FALSE), 2);
    EXPECT_EQ(t.GetChildLayerCount(-1, TRUE), 4);
    EXPECT_EQ(t.GetChildLayerCount(s.G, TRUE), 2);
    EXPECT_EQ(t.GetChildLayerFeatureCount(-1), 3);
    // Two different measures: GetLayerLevel counts down from the root, with G at 1, H at 2 and C
    // at 3, whereas GetChildLayerLevel counts the levels of a subtree, so G gives 3 for G, H and
    // C.
    EXPECT_EQ(t.GetLayerLevel(s.C), 3);
    EXPECT_EQ(t.GetChildLayerLevel(s.G), 3);
    EXPECT_EQ(t.GetChildLayerLevel(s.H), 2);
    EXPECT_EQ(t.GetChildLayerLevel(s.C), 0);
    EXPECT_EQ(t.IsChildLayerFeature(-1, s.C, TRUE), 1);
    EXPECT_EQ(t.IsChildLayerFeature(-1, s.C, FALSE), 0);
    EXPECT_EQ(t.IsChildLayerFeature(s.H, s.C, FALSE), 1);
    // Any ancestor counts as a parent here, not just the direct one: C lies in H, and H in G.
    EXPECT_EQ(t.IsParentLayerFeature(s.G, s.C), 1);
    EXPECT_EQ(t.IsParentLayerFeature(-1, s.A), 1);
    EXPECT_EQ(t.IsParentLayerFeature(s.C, s.G), 0);
    EXPECT_EQ(t.IsParentLayerFeature(s.G, -1), 0);
    EXPECT_EQ(t.GetParentLayerID(s.C), s.H);

    CDWordArray ids;
    ids.Add(99); // appended to, not emptied
    t.GetChildLayerList(-1, ids, TRUE);
    ASSERT_EQ(ids.GetSize(), 5);
    EXPECT_EQ(ids[1], static_cast<DWORD>(s.A));
    EXPECT_EQ(ids[2], static_cast<DWORD>(s.B));
    EXPECT_EQ(ids[3], static_cast<DWORD>(s.C));
    EXPECT_EQ(ids[4], static_cast<DWORD>(s.D));
    CDWordArray direct;
    t.GetChildLayerList(-1, direct, FALSE);
    EXPECT_EQ(direct.GetSize(), 2);

    // Names are looked up without regard to case, and layers and groups are searched apart: "G"
    // exists, but not as a layer.
    EXPECT_EQ(t.GetLayerIDFromName(-1, "a"), s.A);
    EXPECT_EQ(t.GetLayerIDFromName(-1, "G"), -1);
    EXPECT_EQ(t.GetLayerGroupIDFromName(-1, "g"), s.G);
    // The last argument names an entry to leave out of the search. With D left out its own name is
    // free, which is what a rename has to ask; -1 leaves no sibling out.
    EXPECT_TRUE(t.IsExistLayerName(-1, "d", -1));
    EXPECT_FALSE(t.IsExistLayerName(-1, "d", s.D));
    EXPECT_TRUE(t.IsExistGroupName(s.G, "h", -1));

    LayerFeature copy;
    ASSERT_TRUE(t.GetChildLayerFeature(s.G, 1, copy));
    EXPECT_EQ(copy.GetLayerID(), s.H);
    EXPECT_EQ(copy.GetChildLayerCount(), 1);
    // A bad index is answered in two ways: the form that fills a copy raises, while
    // GetChildLayerID gives -1.
    EXPECT_MFC_THROW(t.GetChildLayerFeature(s.G, 2, copy), CInvalidArgException);
    EXPECT_EQ(t.GetChildLayerID(s.G, 2), -1);
    EXPECT_EQ(t.GetChildLayerID(s.G, -1), -1);
}

TEST(LayerFeatureTableTest, UnknownIdsGetTheNoneAnswer)
{
    SampleTree s;
    const LayerFeatureTable& t = s.table;
    const long missing = 77;
    LayerFeature copy;
    CDWordArray ids;
    CStringArray names;
    EXPECT_FALSE(t.IsExistLayerID(missing));
    EXPECT_EQ(t.GetLayerFeature(missing), nullptr);
    EXPECT_FALSE(t.GetLayerFeature(missing, copy));
    EXPECT_FALSE(t.IsGroup(missing));
    EXPECT_TRUE(t.GetLayerName(missing).IsEmpty());
    // -1 is also the id of the root, so this answer alone does not tell an unknown id from an
    // entry directly below the root. IsExistLayerID does.
    EXPECT_EQ(t.GetParentLayerID(missing), -1);
    EXPECT_EQ(t.GetLayerDisplayOrder(missing), -1);
    EXPECT_EQ(t.GetLayerState(missing), -1);
    EXPECT_FALSE(t.IsDisplayLayer(missing));
    EXPECT_FALSE(t.IsEditableLayer(missing));
    EXPECT_FALSE(t.IsLayerPrintable(missing));
    EXPECT_EQ(t.GetLayerColorNo(missing), -1);
    EXPECT_EQ(t.GetChildLayerFeatureCount(missing), 0);
    EXPECT_EQ(t.GetChildLayerID(missing, 0), -1);
    EXPECT_FALSE(t.GetChildLayerFeature(missing, 0, copy));
    EXPECT_EQ(t.GetChildLayerCount(missing, TRUE), 0);
    t.GetChildLayerList(missing, ids, TRUE);
    EXPECT_EQ(ids.GetSize(), 0);
    EXPECT_FALSE(t.IsParentLayerFeature(-1, missing));
    EXPECT_FALSE(t.IsChildLayerFeature(missing, s.A, TRUE));
    EXPECT_EQ(t.GetLayerIDFromName(missing, "A"), -1);
    EXPECT_EQ(t.GetLayerLevel(missing), -1);
    EXPECT_EQ(t.GetChildLayerLevel(missing), -1);
    EXPECT_EQ(t.GetLayerGroupState(missing), LayerFeatureStateNotUsed);
    EXPECT_EQ(t.GetLayerGroupColorNo(missing), -1);
    EXPECT_EQ(t.GetNextLayerID(missing), -1);
    EXPECT_EQ(t.GetPrevLayerID(missing), -1);
    EXPECT_TRUE(t.GetLayerPath(missing, '\\').IsEmpty());
    EXPECT_FALSE(t.GetLayerPath(missing, names));

    // The same table again, without const, for the calls that change it. They answer an unknown id
    // with 0.
    LayerFeatureTable& e = s.table;
    EXPECT_EQ(e.SetLayerColorNo(missing, 3), 0);
    EXPECT_EQ(e.SetLayerState(missing, LayerFeatureStateEditable), 0);
    EXPECT_EQ(e.SetLayerName(missing, "X"), 0);
    EXPECT_EQ(e.SetLayerFeature(missing, copy), 0);
    EXPECT_EQ(e.DeleteLayer(missing), 0);
}

TEST(LayerFeatureTableTest, GroupSettingsPassDownToEveryLayer)
{
    SampleTree s;
    LayerFeatureTable& t = s.table;
    // Setting a value on a group writes it to the layers below, B and C. The group's own record
    // stays at 1, and GetLayerGroupColorNo works out its answer from the layers.
    EXPECT_EQ(t.SetLayerColorNo(s.G, 5), 1);
    EXPECT_EQ(t.GetLayerColorNo(s.B), 5);
    EXPECT_EQ(t.GetLayerColorNo(s.C), 5);
    EXPECT_EQ(t.GetLayerColorNo(s.A), 1);
    EXPECT_EQ(t.GetLayerFeature(s.G)->GetColorNo(), 1);
    EXPECT_EQ(t.GetLayerGroupColorNo(s.G), 5);
    // The question for a single layer's colour has no answer for a group, even when its layers
    // agree.
    EXPECT_EQ(t.GetLayerColorNo(s.G), -1);
    EXPECT_EQ(t.GetLayerGroupColorNo(-1), -1); // A differs

    EXPECT_EQ(t.SetLayerPenAttribute(s.H, 7, 8, 9), 1);
    EXPECT_EQ(t.GetLayerGroupLineTypeNo(s.H), 8);
    EXPECT_EQ(t.GetLayerGroupLineWidthNo(s.H), 9);
    // H holds just C, so it has a common line type. G also holds B, which still has its old one,
    // and the two no longer agree.
    EXPECT_EQ(t.GetLayerGroupLineTypeNo(s.G), -1);
    EXPECT_EQ(t.SetLayerLineWidthNo(-1, 2), 1);
    EXPECT_EQ(t.GetLayerGroupLineWidthNo(-1), 2);

    EXPECT_EQ(t.SetLayerHide(s.G, TRUE), 1);
    EXPECT_EQ(t.GetLayerGroupHide(s.G), 1);
    // B and C are hidden while A and D are not: -1 stands for a mixed answer next to 0 and 1.
    EXPECT_EQ(t.GetLayerGroupHide(-1), -1);
    EXPECT_EQ(t.SetLayerPrintable(-1, FALSE), 1);
    EXPECT_EQ(t.GetLayerGroupPrintable(-1), 0);

    EXPECT_EQ(t.SetLayerState(s.G, LayerFeatureStateDisplayOnly), 1);
    EXPECT_EQ(t.GetLayerGroupState(s.G), LayerFeatureStateDisplayOnly);
    EXPECT_EQ(t.GetLayerGroupState(-1), LayerFeatureStateNotUsed); // A is editable

    // A group without layers has no common value.
    const long empty = t.AddLayerGroup(-1, "E");
    EXPECT_EQ(t.GetLayerGroupState(empty), LayerFeatureStateNotUsed);
    EXPECT_EQ(t.GetLayerGroupColorNo(empty), -1);
    EXPECT_EQ(t.GetLayerGroupHide(empty), -1);
    // There is no layer to change, yet the call counts as done, and the next state query would
    // still find no common value.
    EXPECT_EQ(t.SetLayerState(empty, LayerFeatureStateEditable), 1);
}

TEST(LayerFeatureTableTest, TableStateAcceptsOnlyTheThreeUserStates)
{
    SampleTree s;
    LayerFeatureTable& t = s.table;
    // NotUsed is an answer of GetLayerGroupState and cannot be set on a layer or a group. The
    // flags still being 15 shows that the refused call wrote nothing.
    EXPECT_EQ(t.SetLayerState(s.A, LayerFeatureStateNotUsed), 0);
    EXPECT_EQ(t.GetLayerFeature(s.A)->GetLayerStateFlags(), 15);
    EXPECT_EQ(t.SetLayerState(s.G, LayerFeatureStateNotUsed), 0);
    EXPECT_EQ(t.SetLayerState(s.A, static_cast<LayerFeatureState>(9)), 0);
    EXPECT_EQ(t.SetLayerState(s.A, LayerFeatureStateNotDisplay), 1);
    EXPECT_EQ(t.GetLayerState(s.A), LayerFeatureStateNotDisplay);
    EXPECT_FALSE(t.IsDisplayLayer(s.A));

    // Hidden in state 0: neither displayed nor editable, and the state stays 0.
    EXPECT_EQ(t.SetLayerHide(s.D, TRUE), 1);
    EXPECT_TRUE(t.IsLayerHide(s.D));
    EXPECT_FALSE(t.IsDisplayLayer(s.D));
    EXPECT_FALSE(t.IsEditableLayer(s.D));
    EXPECT_EQ(t.GetLayerState(s.D), LayerFeatureStateEditable);
}

TEST(LayerFeatureTableTest, AddingGivesDefaultNamesAndNewIds)
{
    LayerFeatureTable t;
    const long first = t.AddLayer(-1, "", LayerFeatureStateEditable);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(t.GetLayerName(1), CStringFromUtf8("新しいレイヤ 1"));
    EXPECT_EQ(t.GetLayerDisplayOrder(1), 1);
    EXPECT_EQ(t.AddLayer(-1, "", LayerFeatureStateEditable), 2);
    EXPECT_EQ(t.GetLayerName(2), CStringFromUtf8("新しいレイヤ 2"));
    // The number in a default name is counted for each kind separately: this group has id 3 but is
    // number 1 among the group names.
    EXPECT_EQ(t.AddLayerGroup(-1, ""), 3);
    EXPECT_EQ(t.GetLayerName(3), CStringFromUtf8("新しいグループ 1"));
    EXPECT_EQ(t.GetLayerCount(), 2);
    EXPECT_EQ(t.GetLayerGroupCount(), 1);

    // Deleting layer 2 frees its name but not its id. The next layer gets id 4, as ids go on after
    // the last one given, and the lowest free name number, 2.
    EXPECT_EQ(t.DeleteLayer(2), 1);
    EXPECT_EQ(t.AddLayer(-1, "", LayerFeatureStateEditable), 4);
    EXPECT_EQ(t.GetLayerName(4), CStringFromUtf8("新しいレイヤ 2"));
    EXPECT_EQ(DisplayOrder(t), (std::vector<long>{1, 4}));

    LayerFeature tmpl;
    tmpl.SetLayerID(4);
    EXPECT_EQ(t.AddLayer(-1, tmpl), -1); // id in use
    for (long bad : {0L, -2L, 0x80000000L}) {
        tmpl.SetLayerID(bad);
        EXPECT_EQ(t.AddLayer(-1, tmpl), -1) << bad;
    }
    // The refused templates left nothing behind: layers 1 and 4 are still the whole count.
    EXPECT_EQ(t.GetLayerCount(), 2);

    // A template gives its id, flags and numbers; its children are not taken over.
    tmpl.SetLayerID(10);
    tmpl.SetLayerName("T");
    tmpl.SetLayerStateFlags(0x1B);
    tmpl.SetColorNo(6);
    tmpl.SetLineTypeNo(7);
    tmpl.SetLineWidthNo(8);
    // The group mark is ignored, because AddLayer makes a layer whatever the template says. The
    // parent also comes from the argument, here group 3.
    tmpl.SetGroup(TRUE);
    EXPECT_EQ(t.AddLayer(3, tmpl), 10);
    const LayerFeature* added = t.GetLayerFeature(10);
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->IsGroup());
    EXPECT_EQ(added->GetParentID(), 3);
    EXPECT_EQ(added->GetLayerStateFlags(), 0x1B);
    EXPECT_EQ(added->GetColorNo(), 6);
    EXPECT_EQ(added->GetLineTypeNo(), 7);
    EXPECT_EQ(added->GetLineWidthNo(), 8);
    // Taking id 10 from a template moves the numbering on, so the next id is 11 and not 5.
    EXPECT_EQ(t.AddLayer(-1, "", LayerFeatureStateEditable), 11);
    EXPECT_EQ(t.GetLayerID(1), 1); // table order is by id
}

TEST(LayerFeatureTableTest, AddingChecksParentAndNames)
{
    SampleTree s;
    LayerFeatureTable& t = s.table;
    // A name has to be unique among the siblings of the same kind. A refused add gives -1, which
    // no added entry can have, since that is the root's id.
    EXPECT_EQ(t.AddLayer(-1, "a", LayerFeatureStateEditable), -1); // letter case ignored
    EXPECT_EQ(t.AddLayerGroup(-1, "g"), -1);
    EXPECT_NE(t.AddLayerGroup(-1, "A"), -1); // a group may share a layer's name
    EXPECT_NE(t.AddLayer(-1, "G", LayerFeatureStateEditable), -1);
    EXPECT_EQ(t.AddLayer(s.A, "X", LayerFeatureStateEditable), -1); // not a group
    EXPECT_EQ(t.AddLayer(500, "X", LayerFeatureStateEditable), -1); // no such parent
    EXPECT_EQ(t.AddLayerGroup(500, "X"), -1);

    // Default names skip the names of children of either kind.
    LayerFeatureTable u;
    u.AddLayerGroup(-1, CStringFromUtf8("新しいレイヤ 1"));
    EXPECT_EQ(u.GetLayerName(u.AddLayer(-1, "", LayerFeatureStateEditable)), CStringFromUtf8("新しいレイヤ 2"));
}

TEST(LayerFeatureTableTest, IdsAreReusedOnlyAfterTheHighestIdIsTaken)
{
    LayerFeatureTable t;
    t.AddLayer(-1, "", LayerFeatureStateEditable); // 1
    t.AddLayer(-1, "", LayerFeatureStateEditable); // 2
    t.AddLayer(-1, "", LayerFeatureStateEditable); // 3
    LayerFeature last;
    // The largest id a signed 32-bit number can hold. Nothing can follow it, so the table has to
    // look for gaps between the ids in use: first 2, which was deleted, then 4 after 3.
    last.SetLayerID(0x7FFFFFFF);
    EXPECT_EQ(t.AddLayer(-1, last), 0x7FFFFFFF);
    t.DeleteLayer(2);
    EXPECT_EQ(t.AddLayer(-1, "", LayerFeatureStateEditable), 2);
    EXPECT_EQ(t.AddLayer(-1, "", LayerFeatureStateEditable), 4);

    // Below the first entry there is no gap to take: ids stay positive.
    LayerFeatureTable u;
    last.SetLayerName("L");
    // The ids in use are -1 and 0x7FFFFFFF. A plain search for the first gap above -1 would give
    // 0, which is not a valid id; 1 is expected.
    EXPECT_EQ(u.AddLayer(-1, last), 0x7FFFFFFF);
    EXPECT_EQ(u.AddLayer(-1, "", LayerFeatureStateEditable), 1);
}

TEST(LayerFeatureTableTest, LevelAndPathLimits)
{
    LayerFeatureTable t;
    // Slot 0 is the root, so the index of a group in this array is also its level.
    long groups[9] = {-1};
    for (int level = 1; level <= 8; ++level) {
        groups[level] = t.AddLayerGroup(groups[level - 1], "g");
        ASSERT_NE(groups[level], -1) << level;
        EXPECT_EQ(t.GetLayerLevel(groups[level]), level);
    }
    // Level 8 is the deepest that adding allows, for groups and for layers: a layer fits into the
    // group at level 7 but not into the one at level 8.
    EXPECT_EQ(t.AddLayerGroup(groups[8], "g"), -1);
    EXPECT_NE(t.AddLayer(groups[7], "x", LayerFeatureStateEditable), -1);
    EXPECT_EQ(t.AddLayer(groups[8], "x", LayerFeatureStateEditable), -1);
    const long top = t.AddLayer(-1, "top", LayerFeatureStateEditable);
    // A move is measured differently from an add: the target's level plus the GetChildLayerLevel
    // of what is moved. A layer contributes 0, so it can end up at level 9.
    EXPECT_EQ(t.MoveInLayer(top, groups[8], -1), 1); // 8 + 0 does not exceed 8
    EXPECT_EQ(t.GetLayerLevel(top), 9);

    // A group carrying one level below it fits under level 6, not under level 7.
    const long sub = t.AddLayerGroup(-1, "sub");
    t.AddLayer(sub, "s", LayerFeatureStateEditable);
    EXPECT_EQ(t.MoveInLayer(sub, groups[7], -1), 0);
    EXPECT_EQ(t.GetParentLayerID(sub), -1);
    EXPECT_EQ(t.MoveInLayer(sub, groups[6], -1), 1);

    // Paths: "G\" + name, 256 bytes accepted, 257 refused.
    LayerFeatureTable p;
    const long g = p.AddLayerGroup(-1, "G");
    // A layer directly below the root has no prefix, so its name can use the whole 256 bytes.
    // Inside G the prefix takes two bytes and leaves 254.
    EXPECT_NE(p.AddLayer(-1, std::string(256, 'a').c_str(), LayerFeatureStateEditable), -1);
    EXPECT_EQ(p.AddLayer(-1, std::string(257, 'b').c_str(), LayerFeatureStateEditable), -1);
    const long inG = p.AddLayer(g, std::string(254, 'c').c_str(), LayerFeatureStateEditable);
    EXPECT_NE(inG, -1);
    EXPECT_EQ(p.AddLayer(g, std::string(255, 'd').c_str(), LayerFeatureStateEditable), -1);
    // A path that is too long gives -1 here, not the 0 of other refused renames, so callers have
    // to tell three results apart.
    EXPECT_EQ(p.SetLayerName(inG, CString(std::string(255, 'e'))), -1);
    EXPECT_EQ(p.SetLayerName(inG, CString(std::string(254, 'e'))), 1);
    LayerFeature renamed = *p.GetLayerFeature(inG);
    renamed.SetLayerName(CString(std::string(255, 'f')));
    EXPECT_EQ(p.SetLayerFeature(inG, renamed), -1);
    // Both refused calls left the last accepted name in place.
    EXPECT_EQ(p.GetLayerName(inG), CString(std::string(254, 'e')));
}

TEST(LayerFeatureTableTest, LayerCountIsLimited)
{
    LayerFeatureTable t;
    long group = -1;
    CString name;
    for (int i = 0; i < LayerFeatureTable::MaxLayerCount; ++i) {
        // Starts a new group after every 256 layers, named after the index of its first layer, so
        // a single child list stays short while the table fills up.
        if (i % 256 == 0) {
            name.Format("g%d", i);
            group = t.AddLayerGroup(-1, name);
        }
        name.Format("l%d", i);
        ASSERT_NE(t.AddLayer(group, name, LayerFeatureStateEditable), -1) << i;
    }
    EXPECT_EQ(t.GetLayerCount(), 32767);
    EXPECT_EQ(t.AddLayer(-1, "one more", LayerFeatureStateEditable), -1);
    EXPECT_NE(t.AddLayerGroup(-1, "groups have no limit"), -1);
    // The last layer has index 32766 and falls into the group that began at 127 * 256 = 32512. As
    // the groups were added in turn, it is also last in the display order, which counts from 1.
    EXPECT_EQ(t.GetLayerDisplayOrder(t.GetLayerIDFromPath("g32512\\l32766", '\\')), 32767);
}

TEST(LayerFeatureTableTest, DeletingRemovesEverythingBelow)
{
    {
        LayerFeatureTable t;
        // A table that has a layer must keep at least one, so the last layer cannot be deleted.
        // Neither can the root.
        const long only = t.AddLayer(-1, "only", LayerFeatureStateEditable);
        EXPECT_EQ(t.DeleteLayer(only), 0);
        EXPECT_EQ(t.DeleteLayer(-1), 0);
    }
    SampleTree s;
    LayerFeatureTable& t = s.table;
    EXPECT_EQ(t.DeleteLayer(-1), 0);
    // B, H and C go together with G, so both groups are gone and two layers remain. D moves up
    // from fourth to second place.
    EXPECT_EQ(t.DeleteLayer(s.G), 1);
    for (long gone : {s.G, s.B, s.H, s.C})
        EXPECT_FALSE(t.IsExistLayerID(gone)) << gone;
    EXPECT_EQ(t.GetLayerCount(), 2);
    EXPECT_EQ(t.GetLayerGroupCount(), 0);
    EXPECT_EQ(Children(t, -1), (std::vector<long>{s.A, s.D}));
    EXPECT_EQ(DisplayOrder(t), (std::vector<long>{s.A, s.D}));
    EXPECT_EQ(t.GetLayerDisplayOrder(s.D), 2);

    // A group holding every layer stays.
    const long all = t.AddLayerGroup(-1, "all");
    EXPECT_EQ(t.MoveInLayer(s.A, all, -1), 1);
    EXPECT_EQ(t.MoveInLayer(s.D, all, -1), 1);
    // The group now holds A and D, the only layers left, and deleting it would empty the table. A
    // can go by itself; after that D is the last layer and has to stay.
    EXPECT_EQ(t.DeleteLayer(all), 0);
    EXPECT_EQ(t.DeleteLayer(s.A), 1);
    EXPECT_EQ(t.DeleteLayer(s.D), 0);
}

TEST(LayerFeatureTableTest, RenamingAndReplacing)
{
    SampleTree s;
    LayerFeatureTable& t = s.table;
    // A refused rename gives 0: the present name, even in another case, a name held by a sibling
    // layer, an empty name, or the root as target. "G" is accepted, since its holder is a group.
    EXPECT_EQ(t.SetLayerName(s.A, "A"), 0);
    EXPECT_EQ(t.SetLayerName(s.A, "a"), 0);
    EXPECT_EQ(t.SetLayerName(s.A, "D"), 0);
    EXPECT_EQ(t.SetLayerName(s.A, ""), 0);
    EXPECT_EQ(t.SetLayerName(-1, "root"), 0);
    EXPECT_EQ(t.SetLayerName(s.A, "G"), 1);
    EXPECT_EQ(t.GetLayerName(s.A), "G");
    EXPECT_EQ(t.SetLayerName(s.H, "h2"), 1);
    EXPECT_EQ(t.SetLayerName(s.G, "H2"), 1); // the group's child is no sibling

    // Works on a copy of the record, which is then handed back as a whole; what the table takes
    // from it depends on the kind of the entry.
    LayerFeature change = *t.GetLayerFeature(s.B);
    change.SetLayerName("b"); // its own name in another case is allowed here
    change.SetLayerStateFlags(0x0B);
    change.SetColorNo(4);
    change.SetLineTypeNo(5);
    change.SetLineWidthNo(6);
    // Id and group mark are set to wrong values on purpose. The table takes the name, flags and
    // numbers, but keeps the entry's own id, kind and parent.
    change.SetLayerID(999);
    change.SetGroup(TRUE);
    EXPECT_EQ(t.SetLayerFeature(s.B, change), 1);
    const LayerFeature* b = t.GetLayerFeature(s.B);
    EXPECT_EQ(b->GetLayerName(), "b");
    EXPECT_EQ(b->GetLayerStateFlags(), 0x0B);
    EXPECT_EQ(b->GetColorNo(), 4);
    EXPECT_EQ(b->GetLineTypeNo(), 5);
    EXPECT_EQ(b->GetLineWidthNo(), 6);
    EXPECT_EQ(b->GetLayerID(), s.B);
    EXPECT_FALSE(b->IsGroup());
    EXPECT_EQ(b->GetParentID(), s.G);

    change.SetLayerName("");
    EXPECT_EQ(t.SetLayerFeature(s.B, change), 0);
    change.SetLayerName("D");
    EXPECT_EQ(t.SetLayerFeature(s.A, change), 0); // another layer of the root has it
    change.SetLayerName("h2");
    change.SetColorNo(9);
    // For a group the present name is refused, unlike the layer above that could take its own name
    // in another case.
    EXPECT_EQ(t.SetLayerFeature(s.H, change), 0); // its own name again
    change.SetLayerName("H3");
    EXPECT_EQ(t.SetLayerFeature(s.H, change), 1); // a group takes only the name
    EXPECT_EQ(t.GetLayerName(s.H), "H3");
    // The replacement asked for colour 9, and the group's record still has 1.
    EXPECT_EQ(t.GetLayerFeature(s.H)->GetColorNo(), 1);
}

TEST(LayerFeatureTableTest, PathsSplitOnlyAtRealSeparators)
{
    SampleTree s;
    LayerFeatureTable& t = s.table;
    EXPECT_EQ(t.GetLayerPath(s.C, '\\'), "G\\H\\C");
    EXPECT_EQ(t.GetLayerPath(s.C, '/'), "G/H/C");
    EXPECT_EQ(t.GetLayerPath(-1, '\\'), "");
    CStringArray names;
    // The root has no path: the string form gives an empty text, the list form returns FALSE.
    EXPECT_FALSE(t.GetLayerPath(-1, names));
    ASSERT_TRUE(t.GetLayerPath(s.C, names));
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], "G");
    EXPECT_EQ(names[1], "H");
    EXPECT_EQ(names[2], "C");
    EXPECT_EQ(t.GetLayerIDFromPath(names), s.C);
    EXPECT_EQ(t.GetLayerIDFromPath(CStringArray()), -1);

    struct Case {
        const char* path;
        long expected;
    };
    // Empty parts from leading, doubled or trailing separators are skipped, and case is ignored.
    // The whole path has to lead to a layer: "G" ends at a group, "G\C" leaves out H, and
    // "G\H\C\X" goes on below a layer.
    const Case cases[] = {
        {"G\\H\\C", s.C},
        {"g\\h\\c", s.C},
        {"\\G\\\\H\\C\\", s.C},
        {"G", -1},
        {"A", s.A},
        {"", -1},
        {"G\\C", -1},
        {"G\\H\\C\\X", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.GetLayerIDFromPath(c.path, '\\'), c.expected) << c.path;
        EXPECT_EQ(t.IsExistLayerPath(c.path, '\\'), c.expected != -1) << c.path;
    }

    // 表 is 95 5C in code page 932: its trail byte is a backslash.
    const CString hyo = CStringFromUtf8("表");
    // Both checks make sure that the text really has the troublesome trail byte; otherwise the
    // lookups below would test nothing.
    ASSERT_EQ(hyo.GetLength(), 2);
    ASSERT_EQ(static_cast<BYTE>(hyo[1]), 0x5C);
    // The name is used once at the end of a path and once before a real separator, where the bytes
    // run 95 5C 5C 58. Splitting at each 5C byte would cut the name in half, so the split has to
    // step over two-byte characters.
    const long layer = t.AddLayer(s.G, hyo, LayerFeatureStateEditable);
    const long group = t.AddLayerGroup(-1, hyo);
    const long inside = t.AddLayer(group, "X", LayerFeatureStateEditable);
    EXPECT_EQ(t.GetLayerIDFromPath(t.GetLayerPath(layer, '\\'), '\\'), layer);
    EXPECT_EQ(t.GetLayerIDFromPath(t.GetLayerPath(inside, '\\'), '\\'), inside);
    EXPECT_EQ(t.GetLayerIDFromPath(hyo, '\\'), -1); // a group, not a layer
}

TEST(LayerFeatureTableTest, MovesKeepTheTreeAndRefuseCycles)
{
    SampleTree s;
    LayerFeatureTable& t = s.table;
    // B lies inside G, so placing G after it would put G into itself. The calls up to the list
    // checks are all refused with 0: cycles, the root as the moved entry or the anchor, a layer as
    // target, unknown ids and a move that changes nothing.
    EXPECT_EQ(t.MoveAfterLayer(s.G, s.B), 0);
    EXPECT_EQ(t.MoveAfterLayer(s.G, s.G), 0);
    EXPECT_EQ(t.MoveAfterLayer(s.A, -1), 0);
    EXPECT_EQ(t.MoveBeforeLayer(-1, s.A), 0);
    EXPECT_EQ(t.MoveInLayer(s.G, s.H, -1), 0);
    EXPECT_EQ(t.MoveInLayer(s.G, s.G, -1), 0);
    EXPECT_EQ(t.MoveInLayer(s.A, s.B, -1), 0); // not a group
    EXPECT_EQ(t.MoveInLayer(s.B, s.G, -1), 0); // already there
    EXPECT_EQ(t.MoveInLayer(s.A, 500, -1), 0);
    EXPECT_EQ(t.MoveInLayer(500, s.G, -1), 0);
    EXPECT_EQ(t.MoveAfterLayer(s.A, 500), 0);
    EXPECT_EQ(t.MoveInLayer(s.A, s.G, s.C), 0); // afterId not a child of the group
    EXPECT_EQ(t.MoveInLayer(s.A, s.G, 500), 0);
    // Checked after the whole run of refusals, since a move that took the entry out before finding
    // the error would show up as a gap here.
    EXPECT_EQ(Children(t, -1), (std::vector<long>{s.A, s.G, s.D}));
    EXPECT_EQ(Children(t, s.G), (std::vector<long>{s.B, s.H}));
    EXPECT_EQ(DisplayOrder(t), (std::vector<long>{s.A, s.B, s.C, s.D}));

    EXPECT_EQ(t.MoveBeforeLayer(s.D, s.A), 1);
    EXPECT_EQ(Children(t, -1), (std::vector<long>{s.D, s.A, s.G}));
    EXPECT_EQ(DisplayOrder(t), (std::vector<long>{s.D, s.A, s.B, s.C}));

    // Into a group after its direct layers, or after a given child.
    EXPECT_EQ(t.MoveInLayer(s.A, s.G, -1), 1);
    EXPECT_EQ(Children(t, s.G), (std::vector<long>{s.B, s.A, s.H}));
    EXPECT_EQ(t.MoveInLayer(s.D, s.G, s.H), 1);
    EXPECT_EQ(Children(t, s.G), (std::vector<long>{s.B, s.A, s.H, s.D}));
    EXPECT_EQ(t.GetParentLayerID(s.D), s.G);
    // -1 puts the entry after the child at the place of the group's layer count.
    EXPECT_EQ(t.MoveInLayer(s.C, s.G, -1), 1);
    EXPECT_EQ(Children(t, s.G), (std::vector<long>{s.B, s.A, s.H, s.C, s.D}));
    EXPECT_EQ(Children(t, s.H), (std::vector<long>{}));
    EXPECT_EQ(t.MoveInLayer(s.A, s.H, -1), 1); // an empty group: appended
    EXPECT_EQ(Children(t, -1), (std::vector<long>{s.G}));
    EXPECT_EQ(DisplayOrder(t), (std::vector<long>{s.B, s.A, s.C, s.D}));

    // A sibling of the same kind with the name refuses; within the group a move is allowed.
    const long other = t.AddLayer(-1, "B", LayerFeatureStateEditable);
    EXPECT_EQ(t.MoveAfterLayer(other, s.C), 0);
    EXPECT_EQ(t.MoveInLayer(other, s.G, -1), 0);
    EXPECT_EQ(t.GetParentLayerID(other), -1);
    // B stays in its parent, and its own name must not count as a clash with itself.
    EXPECT_EQ(t.MoveAfterLayer(s.B, s.D), 1);
    EXPECT_EQ(Children(t, s.G), (std::vector<long>{s.H, s.C, s.D, s.B}));
    EXPECT_EQ(DisplayOrder(t), (std::vector<long>{s.A, s.C, s.D, s.B, other}));
    EXPECT_EQ(t.GetNextLayerID(s.B), other);
}

TEST(LayerFeatureTableTest, MovingChecksNameLengthsBelowTheEntry)
{
    LayerFeatureTable t;
    const long target = t.AddLayerGroup(-1, std::string(100, 't').c_str());
    const long moving = t.AddLayerGroup(-1, std::string(100, 'm').c_str());
    // target + moving + layer, without separators: 100 + 100 + 56 = 256 passes, 57 fails.
    const long fits = t.AddLayer(moving, std::string(56, 'a').c_str(), LayerFeatureStateEditable);
    ASSERT_NE(fits, -1);
    EXPECT_EQ(t.MoveInLayer(moving, target, -1), 1);
    // Back below the root, so that the second attempt starts from the same place as the first.
    EXPECT_EQ(t.MoveInLayer(moving, -1, -1), 1);
    t.AddLayer(moving, std::string(57, 'b').c_str(), LayerFeatureStateEditable);
    // Everything below the moved group is checked: one layer that is too long stops the move,
    // though the 56-byte layer beside it would fit.
    EXPECT_EQ(t.MoveInLayer(moving, target, -1), 0);
    EXPECT_EQ(t.GetParentLayerID(moving), -1);
}

TEST(LayerFeatureTableTest, CopiesAreIndependent)
{
    SampleTree s;
    LayerFeatureTable copy(s.table);
    LayerFeatureTable assigned;
    assigned = s.table;
    // Changes the source after both copies were made; if they shared entries with it, B, H and C
    // would be lost from them too.
    s.table.DeleteLayer(s.G);
    for (const LayerFeatureTable* t : {&copy, &assigned}) {
        EXPECT_EQ(t->GetLayerCount(), 4);
        EXPECT_EQ(t->GetLayerGroupCount(), 2);
        EXPECT_EQ(DisplayOrder(*t), (std::vector<long>{s.A, s.B, s.C, s.D}));
        EXPECT_EQ(t->GetLayerPath(s.C, '\\'), "G\\H\\C");
    }
    // The copy goes on numbering after the highest id it took over.
    EXPECT_EQ(copy.AddLayer(-1, "", LayerFeatureStateEditable), s.D + 1);
}

TEST(LayerFeatureTableTest, RecordRoundTripKeepsEveryField)
{
    // Written as the table writes it: ascending ids, the root first, true counts and orders.
    const CString hyo = CStringFromUtf8("表");
    // The root's child list, 5, 2, 9, is not in id order, although the records are, so the two
    // orders have to be kept apart. The unusual numbers, including those in the reserved fields,
    // show that nothing is rounded, cut short or reset on the way through the table.
    const std::vector<Record> records = {
        {-1, "", 1, -1, {5, 2, 9}},
        {2, "G", 1, -1, {7}, 0x0E},
        {5, "L5", 0, -1, {}, 0x19, 0xFFFF, 0x12345678, 17, 3, 2.5, 1},
        {7, "L7", 0, 2, {}, 0x0B, 4, -9, 2, 15, -1e300, 2},
        {9, hyo.GetString(), 0, -1, {}, 15, 1, 0, 1, 1, 0.0, 3},
    };
    const std::vector<BYTE> bytes = TableBytes(records, 1, 3);
    LayerFeatureTable t;
    LoadTable(t, bytes);
    EXPECT_EQ(StoreTable(t), bytes);

    EXPECT_EQ(t.GetLayerCount(), 3);
    EXPECT_EQ(t.GetLayerGroupCount(), 1);
    EXPECT_EQ(Children(t, -1), (std::vector<long>{5, 2, 9}));
    // The colour word 0xFFFF comes back as -1, the answer also given for an unknown id.
    EXPECT_EQ(t.GetLayerColorNo(5), -1);
    EXPECT_EQ(t.GetLayerLineTypeNo(5), 17);
    EXPECT_EQ(t.GetLayerPath(7, '\\'), "G\\L7");
    EXPECT_EQ(t.AddLayer(-1, "", LayerFeatureStateEditable), 10);
}

TEST(LayerFeatureTableTest, ReadingRecountsAndRenumbers)
{
    SampleTree s;
    s.table.SetLayerHide(s.B, TRUE);
    s.table.SetLayerColorNo(s.C, 12);
    LayerFeatureTable t;
    // A loaded table has to give the same bytes when stored again, which covers more than the few
    // queries in between.
    LoadTable(t, StoreTable(s.table));
    EXPECT_EQ(DisplayOrder(t), (std::vector<long>{s.A, s.B, s.C, s.D}));
    EXPECT_TRUE(t.IsLayerHide(s.B));
    EXPECT_EQ(t.GetLayerColorNo(s.C), 12);
    EXPECT_EQ(t.GetLayerPath(s.C, '\\'), "G\\H\\C");
    EXPECT_EQ(StoreTable(t), StoreTable(s.table));

    // Counts and display orders in the file are not believed; records may come in any order.
    const std::vector<Record> records = {
        {4, "late", 0, -1, {}, 15, 1, 0, 1, 1, 0.0, 40},
        {-1, "", 1, -1, {4, 3}},
        {3, "early", 0, -1, {}, 15, 1, 0, 1, 1, 0.0, 7},
    };
    // The table still holds the sample tree here; loading replaces it rather than adding to it.
    LoadTable(t, TableBytes(records, 55, 66));
    EXPECT_EQ(t.GetLayerCount(), 2);
    EXPECT_EQ(t.GetLayerGroupCount(), 0);
    EXPECT_EQ(t.GetLayerID(0), -1);
    EXPECT_EQ(t.GetLayerID(1), 3);
    EXPECT_EQ(DisplayOrder(t), (std::vector<long>{4, 3}));
    EXPECT_EQ(t.GetLayerDisplayOrder(4), 1);
    EXPECT_EQ(t.GetLayerDisplayOrder(3), 2);
    EXPECT_EQ(t.AddLayer(-1, "", LayerFeatureStateEditable), 5);

    // The root alone: the next id is 1.
    LoadTable(t, TableBytes({{-1, "", 1, -1, {}}}));
    EXPECT_EQ(t.AddLayer(-1, "", LayerFeatureStateEditable), 1);
}

TEST(LayerFeatureTableTest, BrokenTreesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<Record> records;
    };
    // Each row breaks a rule of the tree: one root that is a group, unique ids, children that
    // exist, and each entry listed once by the parent it names. In the cycle row the groups 1 and
    // 2 list each other with matching parents, so checks on single records pass, and only the fact
    // that the root does not lead to them gives it away.
    const Case cases[] = {
        {"no root", {{1, "a", 0, -1, {}}}},
        {"no entries", {}},
        {"root is a layer", {{-1, "", 0, -1, {}}}},
        {"repeated id", {{-1, "", 1, -1, {1}}, {1, "a", 0, -1, {}}, {1, "b", 0, -1, {}}}},
        {"missing child", {{-1, "", 1, -1, {1, 8}}, {1, "a", 0, -1, {}}}},
        {"child of a layer", {{-1, "", 1, -1, {1}}, {1, "a", 0, -1, {2}}, {2, "b", 0, 1, {}}}},
        {"wrong parent", {{-1, "", 1, -1, {1, 2}}, {1, "g", 1, -1, {}}, {2, "a", 0, 1, {}}}},
        {"listed twice", {{-1, "", 1, -1, {1, 2}}, {1, "g", 1, -1, {2}}, {2, "a", 0, -1, {}}}},
        {"twice in one list", {{-1, "", 1, -1, {1, 1}}, {1, "a", 0, -1, {}}}},
        {"not listed", {{-1, "", 1, -1, {1}}, {1, "a", 0, -1, {}}, {2, "b", 0, -1, {}}}},
        {"cycle apart from the root",
            {{-1, "", 1, -1, {}}, {1, "g", 1, 2, {2}}, {2, "h", 1, 1, {1}}}},
        {"root below a group", {{-1, "", 1, 1, {1}}, {1, "g", 1, -1, {-1}}}},
        {"group listing itself", {{-1, "", 1, -1, {1}}, {1, "g", 1, -1, {1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleTree s;
        // The table starts with a tree in it, so a load that changed the table before the checks
        // were done would be noticed below.
        EXPECT_ARCHIVE_THROW(LoadTable(s.table, TableBytes(c.records)), CArchiveException::genericException);
        // A refused file leaves the table as it was.
        EXPECT_EQ(DisplayOrder(s.table), (std::vector<long>{s.A, s.B, s.C, s.D})) << c.what;
        EXPECT_EQ(s.table.GetLayerCount(), 4) << c.what;
    }

    LayerFeatureTable t;
    // A negative entry count is a broken file. A huge one is found out when the data ends after
    // the first record, so the reader must not set memory aside for the stated number beforehand.
    EXPECT_ARCHIVE_THROW(LoadTable(t, TableBytes({}, 0, 0, -1)), CArchiveException::genericException);
    EXPECT_ARCHIVE_THROW(LoadTable(t, TableBytes({{-1, "", 1, -1, {}}}, 0, 0, 0x7FFFFFFF)),
        CArchiveException::endOfFile);
    std::vector<BYTE> truncated = StoreTable(SampleTree().table);
    // The last record belongs to D, which has no children, so the cut falls inside its four-byte
    // child count.
    truncated.resize(truncated.size() - 3);
    EXPECT_ARCHIVE_THROW(LoadTable(t, truncated), CArchiveException::endOfFile);
    // After three refused loads the table is still as constructed, with the root and no layers.
    EXPECT_EQ(t.GetLayerCount(), 0);
    EXPECT_TRUE(t.IsExistLayerID(-1));
}

TEST(LayerFeatureTableTest, DeepTreesFromFilesDoNotExhaustTheStack)
{
    // Far deeper than any edit makes; every walk over it must stay iterative.
    const LONG depth = 100000;
    std::vector<Record> records;
    records.push_back({-1, "", 1, -1, {1}});
    // Builds one chain: each group lists the next id as its child and names the previous id as its
    // parent, apart from group 1, whose parent is the root. The leaf at the end is the sole layer.
    for (LONG id = 1; id < depth; ++id)
        records.push_back({id, "g", 1, id == 1 ? -1 : id - 1, {id + 1}});
    records.push_back({depth, "leaf", 0, depth - 1, {}});
    LayerFeatureTable t;
    LoadTable(t, TableBytes(records));
    EXPECT_EQ(t.GetLayerCount(), 1);
    // The level limit of 8 applies to edits; a file may go deeper and is still loaded.
    EXPECT_EQ(t.GetLayerLevel(depth), depth);
    // Groups 1 to 99999 and the leaf make 100000 levels.
    EXPECT_EQ(t.GetChildLayerLevel(1), depth);
    EXPECT_EQ(t.GetChildLayerCount(-1, TRUE), 1);
    EXPECT_EQ(t.GetLayerDisplayOrder(depth), 1);
    EXPECT_EQ(t.SetLayerColorNo(-1, 3), 1);
    EXPECT_EQ(t.GetLayerGroupColorNo(1), 3);
    EXPECT_EQ(t.DeleteLayer(2), 0); // it holds the only layer
    // The target lies below the moved group itself, so the move would close a cycle.
    EXPECT_EQ(t.MoveInLayer(1, depth - 1, -1), 0);
}
