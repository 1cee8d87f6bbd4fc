/*
 * Exercises the calls that change a document's features: adding, updating, deleting, restoring,
 * undoing and redoing them, and checking their attributes and layers. The tests start from the
 * fixture's document, make a feature in code, hand it to the document and keep the record id that
 * comes back. That id outlives the feature, so the later steps use it to look at the stored copy,
 * its number, layer and attributes. Notices caught by the recorder, calls counted on the owner and
 * the result of EndUndoOperation show whether a call left a trace. An undo step has to be open
 * around a change for that change to be undone later.
 */
#include "CKV2OleClientItem.h"
#include "DocumentFeatureTestUtil.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeatureTable.h"
#include "FeatureOperationInfo.h"
#include "FeatureRecordTable.h"
#include "GdiplusImage.h"
#include "GroupComponentTestUtil.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "Image2dFeature.h"
#include "LineHatchPattern.h"
#include "OleObject2dFeature.h"
#include "OperationHistoryManager.h"
#include "RegionTestUtil.h"
#include "UserDefinedHatchFormat.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using docfeaturetest::DocumentFeatureFixture;
using docfeaturetest::MakeLine;
using docfeaturetest::UserHatch;
using docfeaturetest::WithRawAttribute;

namespace {

// The items go in by name with FALSE, whereas the component template in AttributeCheck passes
// TRUE. Names that differ only in case pass through here and through SetAttribute, so the
// document's own check is what the tests reach with them.
FeatureAttribute Attribute(std::initializer_list<std::pair<const char*, const char*>> items)
{
    FeatureAttribute attribute;
    for (const auto& [name, value] : items)
        attribute.AddAttribute(name, value, FALSE);
    return attribute;
}

// A null feature or one without attributes gives an empty string, so the result of GetFeature can
// be passed in directly and a missing feature shows up as a failed comparison instead of a crash.
CString AttributeValue(const Feature2dBase* feature, const char* name)
{
    CString value;
    if (feature && feature->GetAttribute())
        feature->GetAttribute()->GetAttributeValue(name, value);
    return value;
}

// Returns the id the table gave the pattern. Tests take this id plus 1 as the id of a pattern that
// the table lacks, so nothing may be added between this call and that use.
LONG AddPattern(HatchPatternTable& table, const char* name)
{
    const LineHatchPattern pattern = docfeaturetest::LinePattern(name);
    return table.AddHatchPattern(&pattern);
}

// A client item that counts the live ones.
class TrackedItem : public CKV2OleClientItem {
public:
    explicit TrackedItem(COleDocument* container)
        : CKV2OleClientItem(container) { ++live; }
    ~TrackedItem() override { --live; }
    // The count is shared by all tests of the process, so a test notes the value it starts with
    // and compares against that, not against zero.
    static int live;
};
int TrackedItem::live = 0;

// The feature does not keep the item alive: AClientItemFollowsItsFeature sees the item destroyed
// while the feature made here is still in scope. After that point the feature's item pointer must
// not be used.
OleObject2dFeature OleFeature(CKV2OleClientItem* item, int layer)
{
    OleObject2dFeature ole;
    ole.SetPoint(gp_Pnt2d(1, 1));
    ole.SetWidth(20);
    ole.SetHeight(10);
    ole.SetContainerItem(item);
    ole.SetLayerID(layer);
    return ole;
}

// Counts records, not features. A deleted feature leaves its record behind, so this number and
// GetFeatureCount can differ, and a refused addition has to leave both as they were.
int RecordCount(doctest::DocumentProbe& doc)
{
    return doc.GetFeatureRecordTable()->GetRecordCount();
}

} // namespace

using DocumentFeatureEdit = DocumentFeatureFixture;

// The id returned by AddFeature is the record id, while the feature number is counted separately
// from 1. The caller's line keeps -1 for both, which is why the same object can be added a second
// time further down.
TEST_F(DocumentFeatureEdit, AddStoresAnOwnCopyAndRecordsIt)
{
    Line2dFeature line = MakeLine(0, 0, 10, 0, layerA);
    const FeatureAttribute attribute = Attribute({{"品番", "A-1"}});
    ASSERT_EQ(line.SetAttribute(attribute), 1);
    // With a step open, EndUndoOperation tells by its result whether the addition left an undo
    // record: 1 here, 0 for the refused additions of the next test.
    ASSERT_EQ(doc.BeginUndoOperation("add"), 1);
    const int id = doc.AddFeature(&line, paper, 0);
    ASSERT_GT(id, 0);

    const Feature2dBase* stored = doc.GetFeature(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &line);
    EXPECT_EQ(line.GetFeatureNo(), -1);
    EXPECT_EQ(line.GetRecordID(), -1);
    EXPECT_EQ(stored->GetRecordID(), id);
    EXPECT_EQ(stored->GetFeatureNo(), 1);
    EXPECT_EQ(doc.GetFeatureNo(id), 1);
    EXPECT_EQ(AttributeValue(stored, "品番"), CString("A-1"));
    EXPECT_EQ(doc.GetFeatureLayerID(id), layerA);
    EXPECT_EQ(doc.GetFeatureType(id), FeatureTypeLine);
    EXPECT_EQ(doc.GetParentDrawingFeature(id), paper);
    EXPECT_FALSE(doc.GetFeatureBox(id).IsVoid());

    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].kind, NotifyInfoKindFeature);
    EXPECT_EQ(recorder.notices[0].code, UpdatedFeatureInfo::CodeAdded);
    // Additions, deletions and restorations are announced with -1 in place of the id; only a
    // change names its record.
    EXPECT_EQ(recorder.notices[0].recordID, -1);
    EXPECT_EQ(owner.modifiedCalls, 1);
    EXPECT_EQ(doc.EndUndoOperation(), 1); // the step holds the kind-0 record

    // By drawing name.
    owner.ResetCounts();
    // The last argument is 1 here and was 0 before. With 1 the view notice and the owner's update
    // call appear as well; with 0 there was only the feature notice.
    const int second = doc.AddFeature(&line, CStringFromUtf8("用紙"), 1);
    EXPECT_EQ(doc.GetFeatureNo(second), 2);
    EXPECT_EQ(doc.GetFeatureCount(), 2);
    // The redraw comes before the feature notice.
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{NotifyInfoKindFeature, NotifyInfoKindView, NotifyInfoKindFeature}));
    EXPECT_EQ(owner.updateCalls, 1);
}

// Each case must fail with -1 and leave no undo record, notice, modified mark, new record or
// feature. A check that ran only after the record had been made would show up in the record count.
TEST_F(DocumentFeatureEdit, RefusedAdditionsChangeNothing)
{
    const LONG patternID = AddPattern(doc.HatchPatterns(), "P");
    PartDrawing2dFeature stranger;
    stranger.SetDrawingName("x");
    const Line2dFeature good = MakeLine(0, 0, 10, 0, layerA);
    const Line2dFeature degenerate = MakeLine(1, 1, 1, 1, layerA);
    Line2dFeature caseTwins = good;
    // SetAttribute accepts the two names, so the refusal expected below comes from AddFeature.
    ASSERT_EQ(caseTwins.SetAttribute(Attribute({{"Name", "1"}, {"NAME", "2"}})), 1);
    // No definition has been added to this document, so the id 5 cannot be resolved.
    const DrawComponent2dFeature orphan = grouptest::Component(5, 0, 0, 0, 1, 1, layerA);
    const Hatch2dFeature missingPattern = UserHatch(patternID + 1, layerA);

    struct Case {
        const char* what;
        // Runs before the counts are taken, so what it puts into the document belongs to the
        // starting state and is not mistaken for a result of the addition.
        std::function<void()> prepare;
        std::function<int()> add;
    };
    // The case with the exhausted numbers has to stay last. Its prepare step leaves a record
    // numbered 0x7FFFFFFF, the largest 32-bit int, in the document; every addition after it would
    // find no higher number and be refused for that reason instead of its own.
    const Case cases[] = {
        {"drawing of no document", nullptr, [&] { return doc.AddFeature(&good, &stranger, 0); }},
        {"unknown drawing name", nullptr, [&] { return doc.AddFeature(&good, CString("none"), 0); }},
        {"invalid feature", nullptr, [&] { return doc.AddFeature(&degenerate, paper, 0); }},
        {"attribute names equal but for case", nullptr, [&] { return doc.AddFeature(&caseTwins, paper, 0); }},
        {"component without definition", nullptr, [&] { return doc.AddFeature(&orphan, paper, 0); }},
        {"hatch of a missing user pattern", nullptr, [&] { return doc.AddFeature(&missingPattern, paper, 0); }},
        {"numbers exhausted",
            [&] { doc.GetFeatureRecordTable()->AddRecordWithFeatureNo(paper->GetDrawingID(), layerA, 1, 0x7FFFFFFF); },
            [&] { return doc.AddFeature(&good, paper, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.prepare)
            c.prepare();
        const int records = RecordCount(doc);
        recorder.Clear();
        owner.ResetCounts();
        ASSERT_EQ(doc.BeginUndoOperation("refused"), 1);
        EXPECT_EQ(c.add(), -1);
        EXPECT_EQ(doc.EndUndoOperation(), 0); // nothing recorded
        EXPECT_TRUE(recorder.notices.empty());
        EXPECT_EQ(owner.modifiedCalls, 0);
        EXPECT_EQ(RecordCount(doc), records);
        // This holds even in the last case, where a record was added by hand: a record without a
        // feature is not counted.
        EXPECT_EQ(doc.GetFeatureCount(), 0);
    }
}

// The changed line is the middle one of three, so a change done as a removal and a new addition
// would be seen at once: the walk would end with it and its number would no longer be 2.
TEST_F(DocumentFeatureEdit, UpdateKeepsPlaceIdAndNumber)
{
    const int first = AddLine(paper, 0, layerA);
    Line2dFeature line = MakeLine(0, 5, 10, 5, layerA);
    ASSERT_EQ(line.SetAttribute(Attribute({{"k", "old"}})), 1);
    const int id = doc.AddFeature(&line, paper, 0);
    const int last = AddLine(paper, 9, layerA);
    recorder.Clear();

    // Flags 3: the stored attributes stay whatever the caller's copy holds.
    Line2dFeature moved = MakeLine(0, 50, 10, 50, layerB);
    ASSERT_EQ(moved.SetAttribute(Attribute({{"k", "new"}})), 1);
    EXPECT_EQ(doc.UpdateFeature(id, &moved, 0, Feature2dBase::CopyWithoutAttributes), 1);
    EXPECT_EQ(WalkAll(), (std::vector<int>{first, id, last}));
    EXPECT_EQ(doc.GetFeatureNo(id), 2);
    EXPECT_EQ(doc.GetFeature(id)->GetRecordID(), id);
    EXPECT_EQ(doc.GetFeatureLayerID(id), layerB);
    EXPECT_EQ(AttributeValue(doc.GetFeature(id), "k"), CString("old"));
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    doc.GetFeatureBox(id).Get(xmin, ymin, xmax, ymax);
    // The box follows the new geometry: the line was at y 5 and now lies at y 50, so a box kept
    // from before the change would fail here.
    EXPECT_NEAR(ymin, 50, 1e-6);
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].code, UpdatedFeatureInfo::CodeChanged);
    EXPECT_EQ(recorder.notices[0].recordID, id);

    // All flags: the new attributes are taken, and checked.
    EXPECT_EQ(doc.UpdateFeature(id, &moved, 0, Feature2dBase::CopyAllParts), 1);
    EXPECT_EQ(AttributeValue(doc.GetFeature(id), "k"), CString("new"));
    Line2dFeature twins = moved;
    ASSERT_EQ(twins.SetAttribute(Attribute({{"a", "1"}, {"A", "2"}})), 1);
    recorder.Clear();
    // The two refusals have different results: -1 for attributes that do not pass the check, 0 for
    // a feature that is itself invalid. Neither sends a notice or touches the stored attributes.
    EXPECT_EQ(doc.UpdateFeature(id, &twins, 0, Feature2dBase::CopyAllParts), -1);
    const Line2dFeature degenerate = MakeLine(3, 3, 3, 3, layerA);
    EXPECT_EQ(doc.UpdateFeature(id, &degenerate, 0, Feature2dBase::CopyAllParts), 0);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(AttributeValue(doc.GetFeature(id), "k"), CString("new"));
}

// Zero counts as a wrong argument and raises an exception. The id of a deleted feature is a normal
// case by contrast, answered with 0 or a null pointer, as DeleteThenRestoreUnderTheSameRecord
// shows.
TEST_F(DocumentFeatureEdit, RecordIdZeroRaisesInEveryMutator)
{
    const Line2dFeature line = MakeLine(0, 0, 1, 0, layerA);
    EXPECT_MFC_THROW(doc.UpdateFeature(0, &line, 0, Feature2dBase::CopyAllParts), CInvalidArgException);
    EXPECT_MFC_THROW(doc.DeleteFeature(0, 0), CInvalidArgException);
    EXPECT_MFC_THROW(doc.RestoreFeature(0, &line, 0), CInvalidArgException);
    EXPECT_MFC_THROW(doc.GetFeature(0), CInvalidArgException);
}

// Two obstacles are tried apart from each other: onB lies on a layer that is only displayed,
// onPart lies on an editable layer in a drawing that is only displayed. Either one is enough to
// refuse the change.
TEST_F(DocumentFeatureEdit, UpdateNeedsAnEditableLayerAndDrawing)
{
    DrawingFeatureBase* part = AddPart("部分図 1");
    const int onB = AddLine(paper, 0, layerB);
    const int onPart = AddLine(part, 0, layerA);
    const Line2dFeature other = MakeLine(0, 3, 4, 3, layerB);
    // The states change only after the lines are in place, so the refusals can come from nothing
    // but the updates.
    doc.Layers().SetLayerState(layerB, LayerFeatureStateDisplayOnly);
    part->SetDrawingState(DrawingStateDisplayOnly);
    recorder.Clear();

    EXPECT_EQ(doc.UpdateFeature(onB, &other, 0, 3), 0);
    EXPECT_EQ(doc.UpdateFeature(onPart, &other, 0, 3), 0);
    EXPECT_TRUE(recorder.notices.empty());

    // The current layer is editable whatever its state; an active drawing is editable too.
    doc.SetCurrentLayer(layerB);
    EXPECT_EQ(doc.UpdateFeature(onB, &other, 0, 3), 1);
    // Layer B goes back to being display-only in effect once A is current again. The next update
    // still succeeds although its new copy lies on B, because the layer that counts is the one the
    // stored feature is on before the change.
    doc.SetCurrentLayer(layerA);
    ASSERT_EQ(doc.ActivateDrawingFeature(part, 0), 1);
    EXPECT_EQ(doc.UpdateFeature(onPart, &other, 0, 3), 1);
    // The update before this one moved the feature from A to B, so the same call is now refused by
    // the layer even though the drawing is active.
    EXPECT_EQ(doc.UpdateFeature(onPart, &other, 0, 3), 0); // it lies on B now
}

// An update has to point the stored component at the definition held by this document, whatever
// table the caller's copy was linked to, and must refuse ids that the document cannot resolve.
TEST_F(DocumentFeatureEdit, UpdateLinksAndChecksWhatTheNewCopyNames)
{
    const Line2dFeature member = MakeLine(0, 0, 5, 0, layerA);
    const DrawComponent2dFeatureDefine define = grouptest::Define("部品", {&member});
    const long defineID = doc.Defines().AddComponentDefine(&define);
    ASSERT_GE(defineID, 0);
    const DrawComponent2dFeature component = grouptest::Component(defineID, 0, 0, 0, 1, 1, layerA);
    const int id = doc.AddFeature(&component, paper, 0);
    ASSERT_GT(id, 0);

    // A caller's component linked into another table is linked to this document's.
    DrawComponent2dFeatureDefineTable foreign;
    // Both tables must give the same id. Only then does the id fit this document while the
    // caller's copy points at a different definition object, which the pointer comparison below
    // can tell apart.
    ASSERT_EQ(foreign.AddComponentDefine(&define), defineID);
    DrawComponent2dFeature moved = grouptest::Component(defineID, 30, 0, 0, 1, 1, layerA);
    ASSERT_EQ(foreign.LinkDrawComponentFeature(&moved), 1);
    EXPECT_EQ(doc.UpdateFeature(id, &moved, 0, 3), 1);
    const auto* stored = dynamic_cast<const DrawComponent2dFeature*>(doc.GetFeature(id));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetComponentDefine(), doc.Defines().GetComponentDefine(defineID));
    EXPECT_NE(doc.GetResolveData(id), nullptr);

    // A missing definition or user pattern refuses the change and keeps the old feature.
    recorder.Clear();
    const DrawComponent2dFeature orphan = grouptest::Component(defineID + 7, 0, 0, 0, 1, 1, layerA);
    EXPECT_EQ(doc.UpdateFeature(id, &orphan, 0, 3), 0);
    const LONG patternID = AddPattern(doc.HatchPatterns(), "P");
    const Hatch2dFeature hatch = UserHatch(patternID + 1, layerA);
    EXPECT_EQ(doc.UpdateFeature(id, &hatch, 0, 3), 0);
    EXPECT_TRUE(recorder.notices.empty());
    // Compares pointers: after both refusals the very same object is still stored, so the old
    // feature was not replaced and then put back as a copy.
    EXPECT_EQ(doc.GetFeature(id), stored);
}

// Deleting empties the record but keeps it. The number stays 1 and the id stays usable, while
// GetFeature gives null and the type reads -1, and RestoreFeature later fills the same record
// again.
TEST_F(DocumentFeatureEdit, DeleteThenRestoreUnderTheSameRecord)
{
    const int id = AddLine(paper, 0, layerA);
    const int other = AddLine(paper, 5, layerA);
    // The copy is made while the feature exists, since the pointer from GetFeature is of no use
    // after the deletion and RestoreFeature needs a feature to store.
    const Line2dFeature copy = *dynamic_cast<const Line2dFeature*>(doc.GetFeature(id));
    recorder.Clear();

    EXPECT_EQ(doc.DeleteFeature(id, 0), 1);
    EXPECT_EQ(doc.DeleteFeature(id, 0), 0);
    EXPECT_EQ(doc.GetFeature(id), nullptr);
    EXPECT_EQ(doc.GetFeatureType(id), -1);
    EXPECT_EQ(doc.GetFeatureNo(id), 1);
    EXPECT_EQ(doc.IsDeletedFeature(id), 1);
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].code, UpdatedFeatureInfo::CodeDeleted);
    EXPECT_EQ(recorder.notices[0].recordID, -1);

    const Line2dFeature degenerate = MakeLine(2, 2, 2, 2, layerA);
    // An invalid feature gives -1 and leaves the record empty, so the good copy can still be
    // restored right after. The 0 further down means that the record already holds a feature.
    EXPECT_EQ(doc.RestoreFeature(id, &degenerate, 0), -1);
    EXPECT_EQ(doc.RestoreFeature(id, &copy, 0), 1);
    EXPECT_EQ(doc.RestoreFeature(id, &copy, 0), 0); // a live record is not restored twice
    EXPECT_EQ(doc.GetFeatureNo(id), 1);
    EXPECT_EQ(doc.GetFeature(id)->GetRecordID(), id);
    // The order was id, other before the deletion. Restoring appends to the drawing, so the place
    // in display order is not recovered, unlike the id and the number.
    EXPECT_EQ(WalkAll(), (std::vector<int>{other, id})); // drawn last now
    EXPECT_EQ(recorder.notices.back().code, UpdatedFeatureInfo::CodeRestored);
    EXPECT_EQ(recorder.notices.back().recordID, -1);
}

// One step holds an addition, a change and a deletion, so a single Undo has to reverse all three
// and a single Redo has to repeat them. Ids taken before the step must stay good throughout.
TEST_F(DocumentFeatureEdit, UndoAndRedoGiveBackIdsNumbersAndAttributes)
{
    Line2dFeature kept = MakeLine(0, 0, 10, 0, layerA);
    ASSERT_EQ(kept.SetAttribute(Attribute({{"name", "kept"}})), 1);
    Line2dFeature doomed = MakeLine(0, 5, 10, 5, layerA);
    ASSERT_EQ(doomed.SetAttribute(Attribute({{"name", "doomed"}})), 1);
    const int changed = doc.AddFeature(&kept, paper, 0);
    const int deleted = doc.AddFeature(&doomed, paper, 0);

    ASSERT_EQ(doc.BeginUndoOperation("edit"), 1);
    const Line2dFeature fresh = MakeLine(0, 9, 10, 9, layerB);
    const int added = doc.AddFeature(&fresh, paper, 0);
    Line2dFeature moved = MakeLine(0, 20, 10, 20, layerB);
    ASSERT_EQ(moved.SetAttribute(Attribute({{"name", "moved"}})), 1);
    ASSERT_EQ(doc.UpdateFeature(changed, &moved, 0, Feature2dBase::CopyAllParts), 1);
    ASSERT_EQ(doc.DeleteFeature(deleted, 0), 1);
    ASSERT_EQ(doc.EndUndoOperation(), 1);

    auto expectBefore = [&] {
        EXPECT_EQ(doc.GetFeature(added), nullptr);
        // The undone addition keeps its record with number 3, which lets Redo bring the feature
        // back under the id that the test already holds.
        EXPECT_EQ(doc.GetFeatureNo(added), 3);
        EXPECT_EQ(AttributeValue(doc.GetFeature(changed), "name"), CString("kept"));
        EXPECT_EQ(doc.GetFeatureLayerID(changed), layerA);
        EXPECT_EQ(doc.GetFeatureNo(changed), 1);
        EXPECT_EQ(AttributeValue(doc.GetFeature(deleted), "name"), CString("doomed"));
        EXPECT_EQ(doc.GetFeatureNo(deleted), 2);
    };
    auto expectAfter = [&] {
        ASSERT_NE(doc.GetFeature(added), nullptr);
        EXPECT_EQ(doc.GetFeatureNo(added), 3);
        EXPECT_EQ(AttributeValue(doc.GetFeature(changed), "name"), CString("moved"));
        EXPECT_EQ(doc.GetFeatureLayerID(changed), layerB);
        EXPECT_EQ(doc.GetFeatureNo(changed), 1);
        EXPECT_EQ(doc.GetFeature(deleted), nullptr);
    };
    // The second round works on what the first Undo and Redo left in the records. A record that
    // gave its feature away without taking the other one back would pass once and fail here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(doc.Undo(1), 1);
        expectBefore();
        ASSERT_EQ(doc.Redo(1), 1);
        expectAfter();
    }
    // Two remain after the last Redo: the changed line and the added one. The deleted line is not
    // counted.
    EXPECT_EQ(doc.GetFeatureCount(), 2);
}

// Undoing a change swaps the feature in the record with the one in the document. When the swap is
// impossible, both sides must keep what they have, otherwise a later attempt would have nothing to
// work with.
TEST_F(DocumentFeatureEdit, AChangeRecordThatCannotExchangeKeepsItsFeature)
{
    const LONG first = AddPattern(doc.HatchPatterns(), "P1");
    const LONG second = AddPattern(doc.HatchPatterns(), "P2");
    const Hatch2dFeature before = UserHatch(first, layerA);
    const int id = doc.AddFeature(&before, paper, 0);
    // The record is made by hand and not taken from the document's history, so its Undo and Redo
    // can be called directly and the feature it holds can be inspected between the calls.
    FeatureOperationInfo record;
    // Has to come before the update, because the record takes the feature as it is at this moment,
    // with the first pattern.
    record.SetUpdateOperation(doc.GetFeature(id), paper->GetDrawingID(), doc.GetFeatureBox(id));
    const Hatch2dFeature after = UserHatch(second, layerA);
    ASSERT_EQ(doc.UpdateFeature(id, &after, 0, 3), 1);

    // Gives -1 for a null pointer or another kind of feature, so a lost feature fails the
    // comparison and is not dereferenced.
    auto patternOf = [](const Feature2dBase* feature) {
        const auto* hatch = dynamic_cast<const Hatch2dFeature*>(feature);
        return hatch ? hatch->GetUserDefinedHatchFormat()->GetPatternID() : -1;
    };
    // The stored hatch names a pattern that is gone: the exchange fails and changes nothing.
    std::unique_ptr<HatchPatternBase> removed(doc.GetHatchPatternTable()->GetHatchPattern(first)->CopyObject());
    ASSERT_EQ(doc.HatchPatterns().DeleteHatchPattern(first), 1);
    EXPECT_EQ(record.Undo(&doc), 0);
    EXPECT_EQ(patternOf(record.GetFeature()), first);
    EXPECT_EQ(patternOf(doc.GetFeature(id)), second);

    ASSERT_EQ(doc.HatchPatterns().RestoreHatchPattern(removed.get()), 1);
    EXPECT_EQ(record.Undo(&doc), 1);
    // The swap has now happened: the record holds the second pattern, ready for a redo, and the
    // document shows the first again.
    EXPECT_EQ(patternOf(record.GetFeature()), second);
    EXPECT_EQ(patternOf(doc.GetFeature(id)), first);

    // A record whose feature is gone cannot exchange either.
    ASSERT_EQ(doc.DeleteFeature(id, 0), 1);
    EXPECT_EQ(record.Redo(&doc), 0);
    EXPECT_EQ(patternOf(record.GetFeature()), second);
}

// Which rule applies depends on the kind of feature. Plain features need distinct, non-empty names
// and the id -1; components need values without names whose ids occur once and exist in the
// definition's template; groups are as good as their members.
TEST_F(DocumentFeatureEdit, AttributeCheck)
{
    const Line2dFeature member = MakeLine(0, 0, 5, 0, layerA);
    DrawComponent2dFeatureDefine define = grouptest::Define("部品", {&member});
    FeatureAttribute templ;
    templ.AddAttribute("品番", "", TRUE); // id 1
    templ.AddAttribute("数量", "", TRUE); // id 2
    ASSERT_EQ(define.SetAttribute(templ), 1);
    const long defineID = doc.Defines().AddComponentDefine(&define);
    ASSERT_GE(defineID, 0);

    // Builds a component whose values are not filtered on the way in. The component is stored, the
    // last 4 bytes are cut off, the stored values take their place, and the whole is loaded back.
    // This depends on the attribute part being the end of what Serialize writes and on its taking
    // 4 bytes while it is empty.
    auto component = [&](std::initializer_list<FeatureAttributeItem> items) {
        DrawComponent2dFeature c = grouptest::Component(defineID, 0, 0, 0, 1, 1, layerA);
        FeatureAttribute values;
        for (const FeatureAttributeItem& item : items)
            values.AddAttribute(item);
        // Through the record, which keeps names and repeated ids.
        std::vector<BYTE> bytes = kv2test::StoreBytes([&](CArchive& ar) { c.Serialize(ar, 0x20000); });
        bytes.resize(bytes.size() - 4);
        const std::vector<BYTE> valueBytes = kv2test::StoreBytes([&](CArchive& ar) { values.Serialize(ar, 0x20000); });
        bytes.insert(bytes.end(), valueBytes.begin(), valueBytes.end());
        kv2test::LoadBytes(bytes, [&](CArchive& ar) { c.Serialize(ar, 0x20000); });
        return c;
    };
    // Does the same for a plain line, where WithRawAttribute splices the items into the stored
    // bytes. It returns a new object, so the unique_ptr takes charge of it.
    auto raw = [&](std::initializer_list<FeatureAttributeItem> items) {
        FeatureAttribute attribute;
        for (const FeatureAttributeItem& item : items)
            attribute.AddAttribute(item);
        return std::unique_ptr<Feature2dBase>(WithRawAttribute(member, attribute));
    };
    Line2dFeature caseTwins = member;
    ASSERT_EQ(caseTwins.SetAttribute(Attribute({{"Size", "1"}, {"SIZE", "2"}})), 1);
    Line2dFeature distinct = member;
    ASSERT_EQ(distinct.SetAttribute(Attribute({{"Size", "1"}, {"Mass", "2"}})), 1);
    const DrawComponent2dFeature goodValues = component({FeatureAttributeItem("", "A-1", 1)});
    // The template has the ids 1 and 2, so 3 is the first id it lacks.
    const DrawComponent2dFeature unknownId = component({FeatureAttributeItem("", "x", 3)});
    const DrawComponent2dFeature named = component({FeatureAttributeItem("品番", "A-1", 1)});
    const DrawComponent2dFeature repeated = component({FeatureAttributeItem("", "a", 1), FeatureAttributeItem("", "b", 1)});
    const std::unique_ptr<Feature2dBase> emptyName = raw({FeatureAttributeItem("", "v", -1)});
    const std::unique_ptr<Feature2dBase> withId = raw({FeatureAttributeItem("n", "v", 4)});
    // The groups differ only in the component they hold, so the bad result must come from looking
    // into the members.
    const DrawGroup2dFeature goodGroup = grouptest::Group("G1", {&member, &goodValues}, layerA);
    const DrawGroup2dFeature badGroup = grouptest::Group("G2", {&member, &unknownId}, layerA);

    struct Case {
        const char* what;
        const Feature2dBase* feature;
        int expected;
    };
    const Case cases[] = {
        {"no attribute", &member, 1},
        {"distinct names", &distinct, 1},
        {"names equal but for case", &caseTwins, 0},
        {"an empty name", emptyName.get(), 0},
        {"an id other than -1", withId.get(), 0},
        {"component values of its template", &goodValues, 1},
        {"a value id the template lacks", &unknownId, 0},
        {"a value with a name", &named, 0},
        {"a value id twice", &repeated, 0},
        {"a group of good members", &goodGroup, 1},
        {"a group with a bad member", &badGroup, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(doc.CheckFeatureAttribute(c.feature), c.expected);
    }
}

// The check works as a silent clean-up: features go, yet no undo record, notice or modified mark
// results. Layer 0 counts as a valid place, a layer group does not.
TEST_F(DocumentFeatureEdit, LayerCheckRemovesWhatLiesOnNoLayer)
{
    const int onA = AddLine(paper, 0, layerA);
    const int onZero = AddLine(paper, 1, 0);
    const int onGroup = AddLine(paper, 2, groupG);
    const int onMissing = AddLine(paper, 3, 99);
    const Line2dFeature lost = MakeLine(0, 4, 5, 4, 99);
    const Line2dFeature fine = MakeLine(0, 5, 5, 5, layerB);
    // Both groups lie on layer A themselves, so what decides is the layer of their members. A
    // group that loses its last member goes as well; one that keeps a member stays with the rest.
    const DrawGroup2dFeature emptied = grouptest::Group("lost", {&lost}, layerA);
    const DrawGroup2dFeature trimmed = grouptest::Group("trimmed", {&lost, &fine}, layerA);
    const int emptiedID = doc.AddFeature(&emptied, paper, 0);
    const int trimmedID = doc.AddFeature(&trimmed, paper, 0);
    ASSERT_GT(emptiedID, 0);
    recorder.Clear();
    owner.ResetCounts();

    ASSERT_EQ(doc.BeginUndoOperation("check"), 1);
    doc.CheckFeatureLayer();
    EXPECT_EQ(doc.EndUndoOperation(), 0);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
    EXPECT_NE(doc.GetFeature(onA), nullptr);
    EXPECT_NE(doc.GetFeature(onZero), nullptr);
    EXPECT_EQ(doc.GetFeature(onGroup), nullptr);
    EXPECT_EQ(doc.GetFeature(onMissing), nullptr);
    EXPECT_EQ(doc.GetFeature(emptiedID), nullptr);
    const auto* group = dynamic_cast<const DrawGroup2dFeature*>(doc.GetFeature(trimmedID));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetFeatureCount(), 1);
    // Of the six features added, three are left: the line on A, the line on layer 0 and the
    // trimmed group.
    EXPECT_EQ(doc.GetFeatureCount(), 3);
}

// Features that are already in a drawing get their records afterwards and keep the numbers they
// came with, even when these are not in rising order.
TEST_F(DocumentFeatureEdit, RecordsOfALoadedDrawingKeepTheirNumbers)
{
    DrawingFeatureBase* part = AddPart("部分図 1");
    // Puts the feature straight into the drawing, past the document's AddFeature, so it has a
    // number but no record until AddDrawingFeatureRecord runs.
    auto place = [&](Feature2dBase* feature, int number) {
        feature->SetFeatureNo(number);
        part->AddFeature(feature);
    };
    Line2dFeature a = MakeLine(0, 0, 1, 0, layerA);
    DrawComponent2dFeature orphan = grouptest::Component(3, 0, 0, 0, 1, 1, layerA);
    Line2dFeature b = MakeLine(0, 1, 1, 1, layerA);
    place(a.CopyObject(Feature2dBase::CopyAllParts), 500);
    place(orphan.CopyObject(Feature2dBase::CopyAllParts), 501);
    place(b.CopyObject(Feature2dBase::CopyAllParts), 7);

    EXPECT_EQ(doc.AddDrawingFeatureRecord(part), 1);
    // The component without definition cannot have a record and leaves the drawing.
    std::vector<int> numbers;
    for (int id = doc.GetNextFeatureRecordID(part, -1); id != -1; id = doc.GetNextFeatureRecordID(part, id))
        numbers.push_back(doc.GetFeatureNo(id));
    // The order is that of the drawing, not of the numbers, and the result was 1 although one
    // feature was dropped.
    EXPECT_EQ(numbers, (std::vector<int>{500, 7}));
    EXPECT_EQ(part->GetFeatureCount(), 2);
    // New numbers go on from the highest recorded one: 500 + 1 = 501. The dropped component also
    // carried 501, but without a record it does not reserve the number.
    EXPECT_EQ(doc.GetFeatureNo(AddLine(paper, 0, layerA)), 501);
}

// The caller, the stored feature and the undo records each need images that outlast the others, so
// the stored image must not be the caller's pointer.
TEST_F(DocumentFeatureEdit, AnImageCopyHasItsOwnImages)
{
    Image2dFeature image;
    image.SetPoint(gp_Pnt2d(0, 0));
    image.SetWidth(30);
    image.SetHeight(20);
    image.SetLayerID(layerA);
    // The test keeps ownership of this picture; the feature is only handed the raw pointer.
    std::unique_ptr<Gdiplus::Image> picture(new Gdiplus::Bitmap(QImage(4, 3, QImage::Format_ARGB32)));
    image.SetImage(picture.get());

    ASSERT_EQ(doc.BeginUndoOperation("image"), 1);
    const int id = doc.AddFeature(&image, paper, 0);
    ASSERT_GT(id, 0);
    const auto* stored = dynamic_cast<const Image2dFeature*>(doc.GetFeature(id));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->GetImage(), nullptr);
    EXPECT_NE(stored->GetImage(), picture.get());
    EXPECT_NE(stored->GetEditedImage(), nullptr);
    EXPECT_EQ(doc.GetFeaturePoints(id)->Length(), 5);

    // The caller's feature is reused with a new width, which puts an addition, a change and a
    // deletion of the same image feature into one step.
    image.SetWidth(60);
    ASSERT_EQ(doc.UpdateFeature(id, &image, 0, 3), 1);
    ASSERT_EQ(doc.DeleteFeature(id, 0), 1);
    ASSERT_EQ(doc.EndUndoOperation(), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetFeature(id), nullptr); // the addition was undone too
    ASSERT_EQ(doc.Redo(1), 1);
    // The record is empty after Redo too, this time because the step ends with the deletion. The
    // last Undo moves the step back once more, so its images are passed on in both directions.
    EXPECT_EQ(doc.GetFeature(id), nullptr);
    ASSERT_EQ(doc.Undo(1), 1);
}

// Follows one item through its life: it belongs to the owner while its feature exists, is held by
// the undo step after the deletion, and is destroyed when the history is cleared.
TEST_F(DocumentFeatureEdit, AClientItemFollowsItsFeature)
{
    const int live = TrackedItem::live;
    auto* item = new TrackedItem(&owner);
    ASSERT_EQ(owner.GetItemCount(), 1);
    const OleObject2dFeature ole = OleFeature(item, layerA);

    ASSERT_EQ(doc.BeginUndoOperation("ole"), 1);
    const int id = doc.AddFeature(&ole, paper, 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(item->GetRecordID(), id);
    ASSERT_EQ(doc.DeleteFeature(id, 0), 1);
    // The item has left the owner's list but has not been destroyed, as the live count shows after
    // the step is closed.
    EXPECT_EQ(owner.GetItemCount(), 0);
    ASSERT_EQ(doc.EndUndoOperation(), 1);
    EXPECT_EQ(TrackedItem::live, live + 1); // the step keeps it
    ASSERT_EQ(doc.Undo(1), 1);
    ASSERT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(TrackedItem::live, live + 1);
    doc.ClearUndoRedoHistory();
    EXPECT_EQ(TrackedItem::live, live);

    // Outside any step nothing holds the item of a deleted feature: it goes with it.
    const OleObject2dFeature other = OleFeature(new TrackedItem(&owner), layerA);
    const int otherID = doc.AddFeature(&other, paper, 0);
    ASSERT_GT(otherID, 0);
    ASSERT_EQ(doc.DeleteFeature(otherID, 0), 1);
    EXPECT_EQ(TrackedItem::live, live);
}

// The other way round from the test before: the history is cleared while the feature is back in
// the document, so clearing must not destroy the item.
TEST_F(DocumentFeatureEdit, AClientItemRejoinsItsOwnerOnRestore)
{
    const int live = TrackedItem::live;
    auto* item = new TrackedItem(&owner);
    const OleObject2dFeature ole = OleFeature(item, layerA);
    const int id = doc.AddFeature(&ole, paper, 0);
    ASSERT_EQ(doc.BeginUndoOperation("delete"), 1);
    ASSERT_EQ(doc.DeleteFeature(id, 0), 1);
    ASSERT_EQ(doc.EndUndoOperation(), 1);
    EXPECT_EQ(owner.GetItemCount(), 0);

    ASSERT_EQ(doc.Undo(1), 1);
    // Undo puts the same item object back into the owner's list, and the item names the same
    // record id as before.
    EXPECT_EQ(owner.GetItemCount(), 1);
    EXPECT_EQ(item->GetRecordID(), id);
    EXPECT_EQ(doc.GetFeatureType(id), FeatureTypeOleObject);
    doc.ClearUndoRedoHistory();
    EXPECT_EQ(TrackedItem::live, live + 1); // the live feature still shows it
}
