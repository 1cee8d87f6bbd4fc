/*
 * Exercises a drawing document's layer operations: adding, moving, changing, choosing and deleting
 * layers and groups, plus the undo records behind them. Calls run inside Recorded, which tells
 * whether anything went on the undo history, while a recorder collects the notices sent and an
 * owner counts the modifications. The layer table is turned into bytes before and after, so a
 * refusal or an undo can be checked against the whole table. ResetCounts has to run before a step
 * whose notices or modifications are counted, since both pile up over the calls.
 */
#include "DocumentFeatureTestUtil.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawDataOperationInfo.h"
#include "GroupComponentTestUtil.h"
#include "LayerTableOperationInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The table is compared as its serialized bytes, so a change in a stored value that no getter here
// asks for still shows up. Serialize is not const because it also loads; the cast is there to call
// it for storing.
std::vector<BYTE> TableBytes(const LayerFeatureTable& table)
{
    return kv2test::StoreBytes([&](CArchive& ar) { const_cast<LayerFeatureTable&>(table).Serialize(ar); });
}

} // namespace

// The tests work on the fixture's ready layers: A, which is current, and B at the top level, and C
// inside the group G.
class DocumentLayers : public docfeaturetest::DocumentFeatureFixture {
protected:
    const LayerFeatureTable& Table() const { return *doc.GetLayerTable(); }
    // The layer notices so far.
    std::vector<doctest::Notice> LayerNotices() const
    {
        // Returns a copy in the order of sending and leaves out the view notices, so index 0 is
        // the first layer notice even when a redraw came before it.
        std::vector<doctest::Notice> notices;
        for (const doctest::Notice& n : recorder.notices) {
            if (n.kind == NotifyInfoKindLayer)
                notices.push_back(n);
        }
        return notices;
    }
};

TEST_F(DocumentLayers, LayersAndGroupsAreAddedOnlyUnderGroups)
{
    ResetCounts();
    // Five ways to be refused: a plain layer as parent for a layer and for a group, an unknown
    // parent 999 in both overloads, and a name in use at the top level, which is written as parent
    // -1. Each answers -1 and leaves no undo step.
    EXPECT_FALSE(Recorded([&] {
        EXPECT_EQ(doc.AddLayer("A2", layerA), -1);
        EXPECT_EQ(doc.AddLayerGroup("G2", layerA), -1);
        EXPECT_EQ(doc.AddLayer("X", 999), -1);
        EXPECT_EQ(doc.AddLayer(999, "X", LayerFeatureStateEditable), -1);
        EXPECT_EQ(doc.AddLayer("B", -1), -1); // the name is taken
    }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);

    const std::vector<BYTE> before = TableBytes(Table());
    long d = -1;
    long h = -1;
    long e = -1;
    EXPECT_TRUE(Recorded([&] {
        // All three additions share one undo step. E goes into H, so H must exist first; its id is
        // taken from the call just before.
        d = doc.AddLayer("D", groupG);
        h = doc.AddLayerGroup("H", groupG);
        e = doc.AddLayer(h, "E", LayerFeatureStateDisplayOnly);
    }));
    ASSERT_NE(d, -1);
    ASSERT_NE(h, -1);
    ASSERT_NE(e, -1);
    EXPECT_EQ(Table().GetLayerState(d), LayerFeatureStateEditable);
    EXPECT_EQ(Table().GetLayerState(e), LayerFeatureStateDisplayOnly);
    EXPECT_TRUE(Table().IsGroup(h));
    // Code 1 reports an addition: layerID is the new layer, secondID its parent group, and thirdID
    // stays -1. For E the parent is H, made a moment earlier in the same step.
    const std::vector<doctest::Notice> notices = LayerNotices();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].code, 1);
    EXPECT_EQ(notices[0].layerID, d);
    EXPECT_EQ(notices[0].secondID, groupG);
    EXPECT_EQ(notices[0].thirdID, -1);
    EXPECT_EQ(notices[0].flag, 0);
    EXPECT_EQ(notices[2].secondID, h);
    EXPECT_EQ(owner.modifiedCalls, 3);

    // A layer can also be added from a filled LayerFeature. Colour 7 on the new layer shows that
    // the attributes are taken over along with the name.
    LayerFeature templ;
    templ.SetLayerName("T");
    templ.SetColorNo(7);
    long t = -1;
    EXPECT_TRUE(Recorded([&] { t = doc.AddLayer(-1, templ); }));
    ASSERT_NE(t, -1);
    EXPECT_EQ(Table().GetLayerColorNo(t), 7);

    // Two undo steps are enough for four additions: the first takes back T, the second D, H and E
    // together. The table then has the same bytes as before.
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(TableBytes(Table()), before);
}

TEST_F(DocumentLayers, APathMakesItsGroupsAndLayerOnce)
{
    ResetCounts();
    // Makes three levels from the path P\Q\R. The missing parents P and Q become groups and the
    // last element becomes a plain layer, whose id is the result.
    const long r = doc.AddLayerPath("P\\Q\\R", '\\');
    ASSERT_NE(r, -1);
    const long q = Table().GetParentLayerID(r);
    const long p = Table().GetParentLayerID(q);
    EXPECT_FALSE(Table().IsGroup(r));
    EXPECT_TRUE(Table().IsGroup(q));
    EXPECT_TRUE(Table().IsGroup(p));
    EXPECT_EQ(Table().GetParentLayerID(p), -1);
    EXPECT_EQ(Table().GetLayerName(q), CString("Q"));
    // One notice for each element made, so three for P, Q and R.
    EXPECT_EQ(LayerNotices().size(), 3u);

    ResetCounts();
    EXPECT_EQ(doc.AddLayerPath("p\\\\q\\R\\", '\\'), r); // letter case, repeated and trailing separators
    EXPECT_TRUE(recorder.notices.empty());
    // An empty path and one of separators alone contain no name, so there is nothing to make or
    // find.
    EXPECT_EQ(doc.AddLayerPath("", '\\'), -1);
    EXPECT_EQ(doc.AddLayerPath("\\\\", '\\'), -1);
    // A refused element gives -1; what was made before it stays.
    EXPECT_EQ(doc.AddLayerPath("N\\" + CString('n', 300) + "\\Z", '\\'), -1);
    EXPECT_NE(Table().GetLayerGroupIDFromName(-1, "N"), -1);

    // 表 ends in the byte of the backslash; the path does not split inside it.
    const CString omote = CStringFromUtf8("表");
    // These two checks secure the premise: in the code page used, the character takes two bytes
    // and the second equals the separator. Without that, the path below would say nothing about
    // splitting.
    ASSERT_EQ(omote.GetLength(), 2);
    ASSERT_EQ(static_cast<BYTE>(omote[1]), 0x5C);
    const long x = doc.AddLayerPath(omote + "\\X", '\\');
    ASSERT_NE(x, -1);
    // The parent's name is both bytes of the character, so the split came at the real separator
    // after it. The lookup by path must split in the same way as the creation, or it would miss
    // the layer.
    EXPECT_EQ(Table().GetLayerName(Table().GetParentLayerID(x)), omote);
    EXPECT_EQ(Table().GetLayerIDFromPath(omote + "\\X", '\\'), x);
}

TEST_F(DocumentLayers, EachMutatorSendsItsCodeAndRedrawsInItsOrder)
{
    // Where the view notice stands relative to the layer notice, with None for operations that
    // redraw nothing.
    enum Redraw {
        None,
        Before,
        After
    };
    // One row of the table below: a call that must return 1, and the single layer notice it must
    // send. Ids that a notice does not use are -1.
    struct Case {
        const char* what;
        // Kept as a function so that the call runs inside the loop, after the counts are reset,
        // and not while the table is built.
        std::function<int()> call;
        int code;
        long layerID;
        // For a move into a group this is the target group; for a move beside another layer that
        // neighbour is in thirdID instead.
        long secondID;
        long thirdID;
        // In the attribute and delete rows it is 0 for the layer B and 1 for the group G. The
        // three move rows expect 1 although a plain layer is moved.
        int flag;
        Redraw redraw;
    };
    // The rows do not build on one another, because each is undone at the end of its turn. That is
    // why B can still be made current in the last row after an earlier one deleted it.
    const Case cases[] = {
        {"move in", [&] { return doc.MoveInLayer(layerB, groupG, -1, 1); }, 3, layerB, groupG, -1, 1, After},
        {"move after", [&] { return doc.MoveAfterLayer(layerA, layerB, 1); }, 4, layerA, -1, layerB, 1, After},
        {"move before", [&] { return doc.MoveBeforeLayer(layerB, layerA, 1); }, 5, layerB, -1, layerA, 1, After},
        {"state", [&] { return doc.SetLayerState(layerB, LayerFeatureStateDisplayOnly, 1); }, 8, layerB, -1, -1, 0,
            After},
        {"group state", [&] { return doc.SetLayerState(groupG, LayerFeatureStateNotDisplay, 1); }, 8, groupG, -1, -1,
            1, After},
        {"printable", [&] { return doc.SetLayerPrintable(layerB, 0); }, 9, layerB, -1, -1, 0, None},
        {"hide", [&] { return doc.SetLayerHide(layerB, 1, 1); }, 10, layerB, -1, -1, 0, Before},
        {"colour", [&] { return doc.SetLayerColorNo(layerB, 5, 1); }, 11, layerB, -1, -1, 0, Before},
        {"group colour", [&] { return doc.SetLayerColorNo(groupG, 5, 1); }, 11, groupG, -1, -1, 1, Before},
        {"line type", [&] { return doc.SetLayerLineTypeNo(layerB, 3, 1); }, 12, layerB, -1, -1, 0, Before},
        {"line width", [&] { return doc.SetLayerLineWidthNo(groupG, 4, 1); }, 13, groupG, -1, -1, 1, Before},
        {"name", [&] { return doc.SetLayerName(layerB, "BB"); }, 7, layerB, -1, -1, 0, None},
        {"delete", [&] { return doc.DeleteLayer(layerB, 1); }, 2, layerB, -1, -1, 0, After},
        {"delete group", [&] { return doc.DeleteLayer(groupG, 1); }, 2, groupG, -1, -1, 1, After},
        {"current", [&] { return doc.SetCurrentLayerID(layerB, 1); }, 6, layerB, -1, -1, 0, After},
    };
    // Gives C a colour of its own directly in the table, before the bytes are taken. When the
    // group colour row sets 5 on G, its undo must bring back this 3 and not a common value for the
    // group.
    ASSERT_EQ(doc.Layers().SetLayerColorNo(layerC, 3), 1);
    const std::vector<BYTE> before = TableBytes(Table());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCounts();
        // Two things are checked at once: the call itself returns 1, and it leaves an undo step,
        // which the Undo further down relies on.
        EXPECT_TRUE(Recorded([&] { EXPECT_EQ(c.call(), 1); }));
        // For example, "hide" is marked Before and expects view then layer, "delete" is marked
        // After and expects layer then view, and "printable" expects the layer notice alone.
        const std::vector<int> expected = c.redraw == Before ? std::vector<int>{NotifyInfoKindView, NotifyInfoKindLayer}
            : c.redraw == After                              ? std::vector<int>{NotifyInfoKindLayer, NotifyInfoKindView}
                                                             : std::vector<int>{NotifyInfoKindLayer};
        EXPECT_EQ(recorder.Kinds(), expected);
        const std::vector<doctest::Notice> notices = LayerNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].code, c.code);
        EXPECT_EQ(notices[0].layerID, c.layerID);
        EXPECT_EQ(notices[0].secondID, c.secondID);
        EXPECT_EQ(notices[0].thirdID, c.thirdID);
        EXPECT_EQ(notices[0].flag, c.flag);
        EXPECT_EQ(owner.modifiedCalls, 1);
        // Undo puts the table back as it was, also the single colours below a group.
        EXPECT_EQ(doc.Undo(1), 1);
        EXPECT_EQ(TableBytes(Table()), before);
        // Asked separately for the sake of the last row, where B had become current and the undo
        // must return to A.
        EXPECT_EQ(doc.GetCurrentLayerID(), layerA);
    }
    EXPECT_EQ(Table().GetLayerColorNo(layerC), 3);

    // Replacing the whole table: unrecorded, code 14 with the flag set.
    LayerFeatureTable other = Table();
    // The new layer goes into a copy, so the document's table differs from it until it is
    // replaced.
    ASSERT_NE(other.AddLayer(-1, "New", LayerFeatureStateEditable), -1);
    ResetCounts();
    // A replacement leaves no undo step, so no Undo follows it. The -1 in layerID fits a notice
    // that concerns the whole table and no single layer.
    EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.SetLayerTable(&other, 1), 1); }));
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindLayer, NotifyInfoKindView}));
    EXPECT_EQ(LayerNotices()[0].code, 14);
    EXPECT_EQ(LayerNotices()[0].layerID, -1);
    EXPECT_EQ(LayerNotices()[0].flag, 1);
    EXPECT_EQ(TableBytes(Table()), TableBytes(other));
    EXPECT_EQ(doc.SetLayerTable(nullptr, 0), 0);
}

TEST_F(DocumentLayers, RefusalsRecordAndReportNothing)
{
    // C lies in G, so its path is "G\" and the name. With 256 bytes that makes 258, over the limit
    // of 256; with 254 bytes, tried at the end, it is exactly 256 and is accepted.
    const CString longName('n', 256);
    // Besides the unknown id 999, the rows try a group moved into itself, an empty name, a name
    // that A already has, and -1 as the layer to delete. The document answers 0 to all of them,
    // also where the table's own answer is -1.
    const std::function<int()> refused[] = {
        [&] { return doc.MoveInLayer(999, groupG, -1, 1); },
        [&] { return doc.MoveInLayer(groupG, groupG, -1, 1); }, // into itself
        [&] { return doc.MoveAfterLayer(layerA, 999, 1); },
        [&] { return doc.MoveBeforeLayer(999, layerA, 1); },
        [&] { return doc.SetLayerState(999, LayerFeatureStateEditable, 1); },
        [&] { return doc.SetLayerPrintable(999, 1); },
        [&] { return doc.SetLayerHide(999, 1, 1); },
        [&] { return doc.SetLayerColorNo(999, 2, 1); },
        [&] { return doc.SetLayerLineTypeNo(999, 2, 1); },
        [&] { return doc.SetLayerLineWidthNo(999, 2, 1); },
        [&] { return doc.SetLayerName(999, "Z"); },
        [&] { return doc.SetLayerName(layerB, ""); },
        [&] { return doc.SetLayerName(layerB, "A"); },
        // G\ and the name make a path over 256 bytes: the table answers -1.
        [&] { return doc.SetLayerName(layerC, longName); },
        [&] { return doc.DeleteLayer(999, 1); },
        [&] { return doc.DeleteLayer(-1, 1); },
        [&] { return doc.SetCurrentLayerID(999, 1); },
    };
    const std::vector<BYTE> before = TableBytes(Table());
    ResetCounts();
    // Each call gets its own Recorded, so a single refusal that left an undo step would fail by
    // itself.
    for (const auto& call : refused)
        EXPECT_FALSE(Recorded([&] { EXPECT_EQ(call(), 0); }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
    EXPECT_EQ(TableBytes(Table()), before);
    EXPECT_EQ(doc.SetLayerName(layerC, CString('n', 254)), 1); // G\ and 254 bytes
}

TEST_F(DocumentLayers, TheCurrentLayerIsAPlainLayer)
{
    ResetCounts();
    EXPECT_FALSE(Recorded([&] {
        // Two different outcomes without a trace: a group cannot be current and gives 0, while
        // choosing the layer that is current already gives 1 but records and reports nothing.
        EXPECT_EQ(doc.SetCurrentLayerID(groupG, 1), 0);
        EXPECT_EQ(doc.SetCurrentLayerID(layerA, 1), 1);
    }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);

    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.SetCurrentLayerID(layerC, 0), 1); }));
    // The notice names the group that holds the new current layer. B, chosen in the table of
    // mutators, lies at the top level and gives -1 there.
    EXPECT_EQ(LayerNotices()[0].secondID, groupG);
    EXPECT_EQ(doc.GetCurrentLayerID(), layerC);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetCurrentLayerID(), layerA);
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(doc.GetCurrentLayerID(), layerC);

    // A record of a layer that is gone keeps its id.
    DrawDataOperationInfo record;
    // A record filled by hand. Undo normally exchanges its id with the document's, so a failed one
    // must leave 999 in place and not take over the current id.
    record.SetCurrentLayerOperation(999);
    EXPECT_EQ(record.Undo(&doc), 0);
    EXPECT_EQ(record.GetLayerID(), 999);
}

TEST_F(DocumentLayers, DeletingRefusesWhatADrawingStillNeeds)
{
    // A component definition with a member on B, and a group with a member on C.
    const Line2dFeature onB = docfeaturetest::MakeLine(0, 0, 1, 0, layerB);
    const DrawComponent2dFeatureDefine define = grouptest::Define("部品", {&onB});
    ASSERT_NE(doc.AddDrawComponentDefine(&define), -1);
    const Line2dFeature onC = docfeaturetest::MakeLine(0, 0, 1, 0, layerC);
    // The group feature itself lies on A and only its member on C, so refusing to delete C takes a
    // look inside the group.
    const DrawGroup2dFeature group = grouptest::Group("G1", {&onC}, layerA);
    ASSERT_GT(doc.AddFeature(&group, paper, 0), 0);

    const std::vector<BYTE> before = TableBytes(Table());
    ResetCounts();
    EXPECT_FALSE(Recorded([&] {
        // Four reasons to refuse, each giving 0 with no undo step. G is refused for what lies on
        // C, so the check has to cover the layers below a group.
        EXPECT_EQ(doc.DeleteLayer(layerA, 1), 0); // current
        EXPECT_EQ(doc.DeleteLayer(layerB, 1), 0); // a definition's member
        EXPECT_EQ(doc.DeleteLayer(layerC, 1), 0); // a group's member
        EXPECT_EQ(doc.DeleteLayer(groupG, 1), 0); // the same, through the group
    }));
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(TableBytes(Table()), before);

    // The group holding the current layer, the only layer left, and a group of all layers.
    doctest::DocumentProbe single;
    const long top = single.Layers().AddLayerGroup(-1, "Top");
    const long only = single.Layers().AddLayer(top, "Only", LayerFeatureStateEditable);
    const long other = single.Layers().AddLayer(-1, "Other", LayerFeatureStateEditable);
    single.SetCurrentLayer(only);
    // Top is not current itself but holds the current layer, which is enough to refuse. Once Other
    // is current the same call succeeds, and Other is then the only layer left.
    EXPECT_EQ(single.DeleteLayer(top, 0), 0);
    single.SetCurrentLayer(other);
    EXPECT_EQ(single.DeleteLayer(top, 0), 1);
    EXPECT_EQ(single.DeleteLayer(other, 0), 0);
    const long all = single.AddLayerGroup("All", -1);
    ASSERT_EQ(single.MoveInLayer(other, all, -1, 0), 1);
    // With no current layer, that reason to refuse is gone. What remains is that All contains the
    // last layer and deleting it would leave none.
    single.SetCurrentLayer(-1);
    EXPECT_EQ(single.DeleteLayer(all, 0), 0);
}

TEST_F(DocumentLayers, DeletingALayerWithFeaturesAndUndoing)
{
    // A second drawing beside the paper, so that the layer's features are spread over two parents.
    DrawingFeatureBase* part = AddPart("part");
    const int onB1 = AddLine(paper, 0, layerB);
    const int onA = AddLine(paper, 1, layerA);
    const int onB2 = AddLine(part, 2, layerB);
    const int onC = AddLine(part, 3, layerC);
    ASSERT_GT(onB1, 0);
    ASSERT_GT(onB2, 0);

    ResetCounts();
    // Deleting the layer takes its features with it in one undo step. The redraw argument is 0,
    // which is why no view notice follows.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.DeleteLayer(layerB, 0), 1); }));
    EXPECT_FALSE(Table().IsExistLayerID(layerB));
    EXPECT_EQ(doc.GetFeature(onB1), nullptr);
    EXPECT_EQ(doc.GetFeature(onB2), nullptr);
    EXPECT_NE(doc.GetFeature(onA), nullptr);
    // Two feature deletions, then the layer's notice.
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindFeature, NotifyInfoKindFeature, NotifyInfoKindLayer}));

    ResetCounts();
    // A single undo restores the layer and both lines, each with its old id, and puts onB2 back
    // into its own drawing.
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_TRUE(Table().IsExistLayerID(layerB));
    ASSERT_NE(doc.GetFeature(onB1), nullptr);
    ASSERT_NE(doc.GetFeature(onB2), nullptr);
    EXPECT_EQ(doc.GetFeatureLayerID(onB1), layerB);
    EXPECT_EQ(doc.GetParentDrawingFeature(onB2), part);
    // The layer table came back before the features.
    ASSERT_GE(recorder.notices.size(), 3u);
    // Code 14 is the notice of a replaced table: undo puts back the table as a whole. It must come
    // first, since the returning features refer to a layer that has to exist again.
    EXPECT_EQ(recorder.notices[0].kind, NotifyInfoKindLayer);
    EXPECT_EQ(recorder.notices[0].code, 14);
    EXPECT_EQ(recorder.notices[1].kind, NotifyInfoKindFeature);

    // A group goes with its layers and their features.
    EXPECT_TRUE(Recorded([&] { EXPECT_EQ(doc.DeleteLayer(groupG, 0), 1); }));
    EXPECT_FALSE(Table().IsExistLayerID(layerC));
    EXPECT_EQ(doc.GetFeature(onC), nullptr);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetFeatureLayerID(onC), layerC);
    EXPECT_EQ(Table().GetParentLayerID(layerC), groupG);
}

TEST_F(DocumentLayers, EntryRecordsExchangeOneValue)
{
    // Kinds 3 and 4 are filled by no mutator, but undo and redo know them.
    LayerFeature entry;
    // The entry is a copy of B's values, so the two setters change the copy only. The table gets
    // them when a record is undone.
    ASSERT_TRUE(Table().GetLayerFeature(layerB, entry));
    entry.SetLineTypeNo(5);
    entry.SetLineWidthNo(6);
    LayerTableOperationInfo lineType;
    lineType.SetLayerOperation(LayerTableOperationInfo::KindLineType, entry);
    // Undo and redo both swap: the table takes 5 and the record keeps the old value, then redo
    // swaps them back. The old value is not spelled out, only that it differs from 5.
    EXPECT_EQ(lineType.Undo(&doc), 1);
    EXPECT_EQ(Table().GetLayerLineTypeNo(layerB), 5);
    EXPECT_EQ(lineType.Redo(&doc), 1);
    EXPECT_NE(Table().GetLayerLineTypeNo(layerB), 5);
    LayerTableOperationInfo lineWidth;
    // The same entry serves again; the record's kind decides which of its values goes into the
    // table.
    lineWidth.SetLayerOperation(LayerTableOperationInfo::KindLineWidth, entry);
    EXPECT_EQ(lineWidth.Undo(&doc), 1);
    EXPECT_EQ(Table().GetLayerLineWidthNo(layerB), 6);

    // A copy is deep; a layer that is gone, and a kind outside 0 to 6, give 0.
    std::unique_ptr<OperationInfoBase> copy(lineWidth.CopyObject());
    // CopyObject returns the base class and the caller owns the result. The cast checks that the
    // copy has the full class, with its kind and layer.
    const auto* copied = dynamic_cast<const LayerTableOperationInfo*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetKind(), LayerTableOperationInfo::KindLineWidth);
    EXPECT_EQ(copied->GetLayer().GetLayerID(), layerB);
    entry.SetLayerID(999);
    LayerTableOperationInfo gone;
    // No layer has id 999, so the swap cannot take place and the record keeps its entry unchanged.
    gone.SetLayerOperation(LayerTableOperationInfo::KindColor, entry);
    EXPECT_EQ(gone.Undo(&doc), 0);
    EXPECT_EQ(gone.GetLayer().GetLayerID(), 999);
    LayerTableOperationInfo outside;
    outside.SetLayerOperation(7, entry);
    EXPECT_EQ(outside.Redo(&doc), 0);
}
