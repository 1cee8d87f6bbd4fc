/*
 * Drives the document's undo and redo history with records that write what happens to them into a
 * log. The fixture hands the same log to its notice recorder, so one comparison checks both the
 * order of the records and the place of the notices among them. Tests open a step with Begin, add
 * records and close it with End, then undo, redo, trim or clear and compare the log and the lists
 * of step names. The tests at the end count destroyed OLE client items instead, to show when
 * dropping a step also frees the item its records refer to.
 */
#include "CKV2OleClientItem.h"
#include "DocumentTestUtil.h"
#include "FeatureOperationInfo.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "OperationHistoryManager.h"
#include "OperationInfoBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using doctest::DocumentProbe;
using doctest::EventLog;
using doctest::NoticeRecorder;
using doctest::RecordingServerDoc;

// A record that logs what the history asks of it and answers a given result. While it
// undoes or redoes, the history must refuse new steps and records.
class LoggedOperation : public OperationInfoBase {
    DECLARE_DYNCREATE(LoggedOperation)
public:
    // Static because the tests pass temporary records to AddOperation: what plays later is the
    // history's own copy, which must still reach the log of the running test. It is null outside a
    // fixture, and Log then does nothing.
    static EventLog* s_log;

    // DECLARE_DYNCREATE creates objects without arguments, so a default constructor must exist;
    // Copy can fill such an object afterwards.
    LoggedOperation() = default;
    explicit LoggedOperation(std::string name, int result = 1)
        : m_name(std::move(name)), m_result(result)
    {
    }

    int Undo(Draw2dDocument* document) override { return Play("undo", document); }
    int Redo(Draw2dDocument* document) override { return Play("redo", document); }
    // Takes over name and result, and leaves this record as it is when the other one has a
    // different type. If m_result were not copied, a record built to answer 0 would answer the
    // default 1 once the history plays its copy.
    void Copy(const OperationInfoBase* other) override
    {
        if (const auto* source = dynamic_cast<const LoggedOperation*>(other)) {
            m_name = source->m_name;
            m_result = source->m_result;
        }
    }
    // The "clear" entry is how a test sees that the history has let a record go: "clear s0" in the
    // log means that step s0 was dropped.
    void ClearOperation(OperationHistoryManager*) override { Log("clear " + m_name); }

private:
    // Logs the call first, then tries to open and close a step from inside the playback. Both
    // calls must answer 0; otherwise an extra entry lands in the log and breaks the exact
    // comparisons of the tests. The answer is the result given at construction, so a test can make
    // a record fail at will.
    int Play(const char* what, Draw2dDocument* document)
    {
        Log(std::string(what) + " " + m_name);
        if (document->BeginUndoOperation("inside") != 0 || document->EndUndoOperation() != 0)
            Log("bracket opened while playing");
        return m_result;
    }
    static void Log(const std::string& entry)
    {
        if (s_log)
            s_log->push_back(entry);
    }

    std::string m_name;
    int m_result = 1;
};
IMPLEMENT_DYNCREATE(LoggedOperation, OperationInfoBase)
EventLog* LoggedOperation::s_log = nullptr;

// Counts the client items that the history frees.
class CountedItem : public CKV2OleClientItem {
    DECLARE_DYNCREATE(CountedItem)
public:
    // Static, so the count can still be read when the items are gone. It also survives from one
    // test to the next, which is why each test that uses it sets it to 0 first.
    static int s_destroyed;
    ~CountedItem() override { ++s_destroyed; }
};
IMPLEMENT_DYNCREATE(CountedItem, CKV2OleClientItem)
int CountedItem::s_destroyed = 0;

namespace {

// Fixture with one document, one log and one notice recorder per test. The constructor points the
// records' static log at this fixture's log, so records and recorder write into the same sequence.
class HistoryTest : public ::testing::Test {
protected:
    HistoryTest()
        : recorder(doc, &log)
    {
        LoggedOperation::s_log = &log;
    }
    // The destructor body runs before the members are destroyed. Records that are cleared while
    // the document goes away therefore find a null log and write nothing.
    ~HistoryTest() override { LoggedOperation::s_log = nullptr; }

    OperationHistoryManager& History() { return *doc.GetOperationHistoryManager(); }

    // One step of the named records; End's result.
    int Step(const char* name, std::initializer_list<const char*> records = {}, int result = 1)
    {
        EXPECT_EQ(doc.BeginUndoOperation(name), 1);
        for (const char* record : records)
            EXPECT_EQ(doc.AddOperation(LoggedOperation(record, result)), 1);
        // The answer depends on whether the step holds a record, not on what its records will
        // answer: 0 for an empty list, 1 otherwise. Records with result 0 still close with 1, as
        // their result counts only when they are played.
        return doc.EndUndoOperation();
    }
    // Steps s<from> to s<to - 1>, each with one record of the same name.
    void Steps(int from, int to)
    {
        // With from 0 and to 50 this makes s0 to s49. A failing ASSERT leaves just this helper, so
        // the calling test goes on with fewer steps.
        for (int i = from; i < to; ++i) {
            const std::string name = "s" + std::to_string(i);
            ASSERT_EQ(Step(name.c_str(), {name.c_str()}), 1);
        }
    }
    // The names come with the step that would be undone next in front, so the newest step is first
    // and the oldest last. The returned count is checked against the array on each call.
    std::vector<std::string> UndoNames()
    {
        CStringArray names;
        const int count = History().GetUndoOperationName(names);
        EXPECT_EQ(count, names.GetSize());
        return Strings(names);
    }
    std::vector<std::string> RedoNames()
    {
        CStringArray names;
        const int count = History().GetRedoOperationName(names);
        EXPECT_EQ(count, names.GetSize());
        return Strings(names);
    }
    static std::vector<std::string> Strings(const CStringArray& names)
    {
        std::vector<std::string> out;
        for (const CString& name : names)
            out.push_back(name.str());
        return out;
    }
    // Tells whether the entry occurs at all, not when or how often. Tests that depend on order
    // compare the whole log instead.
    bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

    // The order of these members matters: the recorder is built from the document and the log, so
    // both must exist before it and outlive it. Members are constructed from top to bottom and
    // destroyed in reverse.
    EventLog log;
    DocumentProbe doc;
    NoticeRecorder recorder;
};

} // namespace

TEST_F(HistoryTest, AnEmptyBracketLeavesNoStepAndKeepsTheRedo)
{
    ASSERT_EQ(Step("A", {"a1"}), 1);
    // Moves step A to the redo list, so that there is something the following empty bracket could
    // wrongly drop.
    ASSERT_EQ(doc.Undo(1), 1);
    ASSERT_TRUE(doc.CanRedo());

    EXPECT_EQ(Step("empty"), 0);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.CanRedo());
    EXPECT_EQ(RedoNames(), (std::vector<std::string>{"A"}));

    // A change inside a bracket closes a step and drops the redo list.
    EXPECT_EQ(Step("B", {"b1"}), 1);
    EXPECT_FALSE(doc.CanRedo());
    // Dropping the redo list also clears the records in it: a1 belonged to the undone step A,
    // which can no longer be redone.
    EXPECT_TRUE(Logged("clear a1"));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"B"}));
}

TEST_F(HistoryTest, ASecondBeginDoesNotNest)
{
    ASSERT_EQ(doc.BeginUndoOperation("outer"), 1);
    EXPECT_TRUE(doc.IsRecordingOperation());
    doc.AddOperation(LoggedOperation("r1"));
    // The refused Begin leaves the outer step open under its own name. Record r2 therefore joins
    // r1 in "outer", and no step called "inner" appears in the list.
    EXPECT_EQ(doc.BeginUndoOperation("inner"), 0);
    doc.AddOperation(LoggedOperation("r2"));
    // Undo and redo are refused while a step is open.
    EXPECT_EQ(doc.Undo(1), 0);
    EXPECT_EQ(doc.Redo(1), 0);
    EXPECT_EQ(doc.EndUndoOperation(), 1);
    // One End was enough to close the step. The refused Begin added no level that a second End
    // would have to match, so this one finds nothing open and answers 0.
    EXPECT_EQ(doc.EndUndoOperation(), 0);
    EXPECT_FALSE(doc.IsRecordingOperation());
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"outer"}));

    log.clear();
    EXPECT_EQ(doc.Undo(1), 1);
    // A single undo plays both records, which proves that they share one step. The redraw notice
    // follows once, after the last record.
    EXPECT_EQ(log, (EventLog{"undo r2", "undo r1", "notice 2"}));
    // Redo refuses while a step is open, too.
    ASSERT_EQ(doc.BeginUndoOperation("open"), 1);
    EXPECT_EQ(doc.Redo(1), 0);
    // The bracket held no record, so closing it answers 0 and leaves the redo list alone. That is
    // why the redo that was just refused succeeds on the next line.
    EXPECT_EQ(doc.EndUndoOperation(), 0);
    EXPECT_EQ(doc.Redo(1), 1);
}

TEST_F(HistoryTest, ClearingTheHistoryDropsTheOpenStep)
{
    ASSERT_EQ(doc.BeginUndoOperation("open"), 1);
    doc.AddOperation(LoggedOperation("r1"));
    // Clearing frees the records of the open step but does not close its bracket. Until End is
    // called the document still counts as recording, yet it refuses records, so r2 cannot slip
    // into a step whose first half is gone.
    doc.ClearUndoRedoHistory();
    EXPECT_TRUE(Logged("clear r1"));
    EXPECT_TRUE(doc.IsRecordingOperation());
    EXPECT_EQ(doc.AddOperation(LoggedOperation("r2")), 0);
    // Answers 0 because no step is left to keep, but the call is still needed: it ends the
    // recording state, and a later Begin works again.
    EXPECT_EQ(doc.EndUndoOperation(), 0);
    EXPECT_FALSE(doc.CanUndo());
    // The history is usable again.
    EXPECT_EQ(Step("next", {"n1"}), 1);
}

TEST_F(HistoryTest, RecordsOutsideAStepAreRefused)
{
    EXPECT_EQ(doc.AddOperation(LoggedOperation("r1")), 0);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.Undo(1), 0);
    EXPECT_EQ(doc.Redo(1), 0);
    EXPECT_TRUE(recorder.notices.empty()); // a refused undo does not redraw
}

TEST_F(HistoryTest, TheOldestStepGoesBeyondTheMaximum)
{
    // Fifty steps just fill the default maximum, so nothing has been dropped yet.
    Steps(0, 50);
    EXPECT_EQ(UndoNames().size(), 50u);
    EXPECT_FALSE(Logged("clear s0"));
    Steps(50, 51);
    const auto names = UndoNames();
    // Step 51 pushes out the oldest one: s0 to s50 would be 51 names, and s1 to s50 remain. The
    // newest name stands in front.
    ASSERT_EQ(names.size(), 50u);
    EXPECT_EQ(names.front(), "s50");
    EXPECT_EQ(names.back(), "s1");
    EXPECT_TRUE(Logged("clear s0"));
}

TEST_F(HistoryTest, AMaximumOfZeroKeepsNoStep)
{
    EXPECT_EQ(History().SetMaxUndoSize(0), 1);
    // End still answers 1, because the step did hold a record. The step is then trimmed at once,
    // and its record is cleared without ever having been played.
    EXPECT_EQ(Step("A", {"a1"}), 1);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(log, (EventLog{"clear a1"}));
}

TEST_F(HistoryTest, SetMaxUndoSizeChecksAndTrims)
{
    // The accepted range runs from 0 to 100, both ends included. A refused value changes nothing,
    // so the maximum is still 50 after these two calls.
    EXPECT_EQ(History().SetMaxUndoSize(101), 0);
    EXPECT_EQ(History().SetMaxUndoSize(-1), 0);
    EXPECT_EQ(History().GetMaxUndoSize(), 50);
    EXPECT_EQ(History().SetMaxUndoSize(100), 1);

    Steps(0, 30);
    // Lowering the maximum trims right away, oldest first. Of s0 to s29 the ten newest stay, s20
    // to s29, so s19 is the last one to be cleared.
    EXPECT_EQ(History().SetMaxUndoSize(10), 1);
    EXPECT_EQ(History().GetMaxUndoSize(), 10);
    const auto names = UndoNames();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "s29");
    EXPECT_EQ(names.back(), "s20");
    EXPECT_TRUE(Logged("clear s19"));
    EXPECT_FALSE(Logged("clear s20"));
}

TEST_F(HistoryTest, AMaximumLoweredAfterAnUndoTrimsAtTheRedo)
{
    Steps(0, 5);
    ASSERT_EQ(doc.Undo(3), 1);
    // The maximum is held against the undo list, not against both lists together. After undoing
    // three of five steps, two are left to undo and three to redo; two is within the new maximum
    // of 3, so nothing is dropped here.
    EXPECT_EQ(History().SetMaxUndoSize(3), 1);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"s1", "s0"}));
    EXPECT_EQ(RedoNames(), (std::vector<std::string>{"s2", "s3", "s4"}));
    EXPECT_FALSE(Logged("clear s0"));

    // The redo would bring the undo list to five steps, two more than allowed. The two oldest, s0
    // and s1, are cleared, and the three steps just redone remain.
    ASSERT_EQ(doc.Redo(3), 1);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"s4", "s3", "s2"}));
    EXPECT_TRUE(Logged("clear s0"));
    EXPECT_TRUE(Logged("clear s1"));
}

TEST_F(HistoryTest, RecordsPlayBackwardsOnUndoAndForwardsOnRedo)
{
    ASSERT_EQ(Step("A", {"a1", "a2", "a3"}), 1);
    log.clear();
    EXPECT_EQ(doc.Undo(1), 1);
    // The last change is taken back first, since a later record may build on the state that an
    // earlier one left. Redo runs in the order of recording for the same reason.
    EXPECT_EQ(log, (EventLog{"undo a3", "undo a2", "undo a1", "notice 2"}));
    log.clear();
    EXPECT_EQ(doc.Redo(1), 1);
    EXPECT_EQ(log, (EventLog{"redo a1", "redo a2", "redo a3", "notice 2"}));
    EXPECT_FALSE(Logged("bracket opened while playing"));
}

TEST_F(HistoryTest, CountsRunSeveralStepsAndAndTheirResults)
{
    ASSERT_EQ(Step("A", {"a1"}), 1);
    ASSERT_EQ(Step("B", {"b1", "b2"}, 0), 1);
    log.clear();
    // A count of 0 runs nothing but still redraws.
    EXPECT_EQ(doc.Undo(0), 1);
    EXPECT_EQ(log, (EventLog{"notice 2"}));

    log.clear();
    // The count is larger than the two steps on the list, so the run ends when the list is empty.
    // B's records answer 0, which makes the whole result 0 but stops nothing: b1 still plays after
    // b2, and A after B. One redraw notice closes the run, not one per step.
    EXPECT_EQ(doc.Undo(3), 0);
    EXPECT_EQ(log, (EventLog{"undo b2", "undo b1", "undo a1", "notice 2"}));
    // A failed step still moved.
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(RedoNames(), (std::vector<std::string>{"A", "B"}));

    EXPECT_EQ(doc.Redo(1), 1);
    // A count of -1 runs all the steps that are left. Here that is B, whose records answer 0,
    // hence the result 0 although the redo list was emptied. The undo below takes back both steps
    // in the same way.
    EXPECT_EQ(doc.Redo(-1), 0);
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.Undo(-1), 0);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(HistoryTest, NamesListTheNextStepFirst)
{
    // A null name is accepted and listed as an empty string. Such a step still takes its place in
    // the list.
    ASSERT_EQ(doc.BeginUndoOperation(nullptr), 1);
    doc.AddOperation(LoggedOperation("r"));
    ASSERT_EQ(doc.EndUndoOperation(), 1);
    ASSERT_EQ(Step("線を描く", {"r"}), 1);
    ASSERT_EQ(Step("C", {"r"}), 1);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"C", "線を描く", ""}));
    ASSERT_EQ(doc.Undo(2), 1);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{""}));
    // The redo list also starts with the step that comes next. C was undone first and the other
    // step after it, so C is redone last.
    EXPECT_EQ(RedoNames(), (std::vector<std::string>{"線を描く", "C"}));

    CStringArray names;
    // A leftover entry shows that the call empties the array before filling it, even when there
    // are no steps to list.
    names.Add("stale");
    doc.ClearUndoRedoHistory();
    EXPECT_EQ(History().GetUndoOperationName(names), 0);
    EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(HistoryTest, TheUndoNoticeCarriesTheFeatureRecordsOfTheStep)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 5));
    Bnd_Box2d first, second;
    first.Update(0, 0, 10, 5);
    second.Update(20, 20, 30, 30);
    ASSERT_EQ(doc.BeginUndoOperation("features"), 1);
    FeatureOperationInfo added;
    // Drawing numbers 3 and 4 and the two separate boxes make the records distinguishable in the
    // notice. The logged record between them shows when the notice comes relative to the playing
    // of records.
    added.SetAddOperation(&line, 3, first);
    doc.AddOperation(added);
    doc.AddOperation(LoggedOperation("x"));
    FeatureOperationInfo deleted;
    deleted.SetDeleteOperation(&line, 4, second);
    doc.AddOperation(deleted);
    ASSERT_EQ(doc.EndUndoOperation(), 1);

    // Undo: the records first, then the notice; redo: the notice first.
    log.clear();
    recorder.Clear();
    doc.Undo(1);
    EXPECT_EQ(log, (EventLog{"undo x", "notice 13", "notice 2"}));
    ASSERT_EQ(recorder.notices.size(), 2u);
    const doctest::Notice& undo = recorder.notices[0];
    // One notice collects the feature records of the step, in the order of the undo: the deletion
    // in drawing 4 was recorded last and comes first. The boxes follow the same order, so xmin 20
    // belongs to the second box and xmax 10 to the first.
    EXPECT_EQ(undo.drawingIDs, (std::vector<DWORD>{4, 3}));
    ASSERT_EQ(undo.boxes.size(), 2u);
    double xmin, ymin, xmax, ymax;
    undo.boxes[0].Get(xmin, ymin, xmax, ymax);
    EXPECT_EQ(xmin, 20.0);
    undo.boxes[1].Get(xmin, ymin, xmax, ymax);
    EXPECT_EQ(xmax, 10.0);

    log.clear();
    doc.Redo(1);
    EXPECT_EQ(log, (EventLog{"notice 13", "redo x", "notice 2"}));

    // A step without feature records sends no undo notice.
    ASSERT_EQ(Step("plain", {"p"}), 1);
    log.clear();
    doc.Undo(1);
    EXPECT_EQ(log, (EventLog{"undo p", "notice 2"}));
}

namespace {

// Records the deletion of an OLE object feature showing the item in one step.
void RecordOleDeletion(DocumentProbe& doc, CKV2OleClientItem* item, const char* name)
{
    // A local feature, gone when this function returns. The history is left with the record's own
    // copy, which still refers to the item.
    OleObject2dFeature ole;
    ole.SetContainerItem(item);
    ASSERT_EQ(doc.BeginUndoOperation(name), 1);
    FeatureOperationInfo record;
    record.SetDeleteOperation(&ole, 0, Bnd_Box2d());
    doc.AddOperation(record);
    ASSERT_EQ(doc.EndUndoOperation(), 1);
}

} // namespace

TEST(HistoryClientItemTest, AnItemGoesWithTheLastStepThatHoldsIt)
{
    CountedItem::s_destroyed = 0;
    RecordingServerDoc owner;
    {
        // The document lives in an inner scope, so the owner outlives it and the count can be read
        // once the history is gone but the owner is not.
        DocumentProbe doc(&owner);
        doc.SetCntrItemRTC(RUNTIME_CLASS(CountedItem));
        CKV2OleClientItem* deletedItem = doc.CreateOleClientItem();
        CKV2OleClientItem* keptItem = doc.CreateOleClientItem();
        ASSERT_EQ(owner.GetItemCount(), 2);
        // The feature showing deletedItem left the drawing, and its item the owner's list.
        owner.RemoveItem(deletedItem);

        RecordOleDeletion(doc, deletedItem, "first");
        RecordOleDeletion(doc, deletedItem, "second");
        RecordOleDeletion(doc, keptItem, "first kept");
        RecordOleDeletion(doc, keptItem, "second kept");
        OperationHistoryManager& history = *doc.GetOperationHistoryManager();

        // Four steps are recorded, two for each item. A maximum of 3 drops "first", but "second"
        // still holds deletedItem, so it must live. A maximum of 2 drops "second" as well, and the
        // item goes with it.
        ASSERT_EQ(history.SetMaxUndoSize(3), 1);
        EXPECT_EQ(CountedItem::s_destroyed, 0);
        ASSERT_EQ(history.SetMaxUndoSize(2), 1);
        EXPECT_EQ(CountedItem::s_destroyed, 1);

        // The owner still lists keptItem: dropping its steps leaves it alive.
        ASSERT_EQ(history.SetMaxUndoSize(0), 1);
        EXPECT_EQ(CountedItem::s_destroyed, 1);
        EXPECT_EQ(owner.GetItemCount(), 1);
    }
    // Destroying the document does not free keptItem either, because the owner still lists it.
    EXPECT_EQ(CountedItem::s_destroyed, 1);
}

TEST(HistoryClientItemTest, WithoutOwnerALiveFeatureKeepsItsItem)
{
    CountedItem::s_destroyed = 0;
    // Declared outside the scope because the item must still be reachable after the document is
    // gone.
    CKV2OleClientItem* shown = nullptr;
    {
        DocumentProbe doc;
        doc.SetCntrItemRTC(RUNTIME_CLASS(CountedItem));
        shown = doc.CreateOleClientItem();
        CKV2OleClientItem* gone = doc.CreateOleClientItem();
        auto* live = new OleObject2dFeature;
        live->SetContainerItem(shown);
        doc.GetDrawingFeature(0)->AddFeature(live);

        RecordOleDeletion(doc, shown, "shown");
        RecordOleDeletion(doc, gone, "gone");
        // Both steps go at once. No feature in the drawing shows "gone", so it is freed; "shown"
        // is spared because the live feature still refers to it. The count is therefore 1 and not
        // 2.
        doc.ClearUndoRedoHistory();
        EXPECT_EQ(CountedItem::s_destroyed, 1);
        (void)gone;
    }
    // The item of the live feature outlived the history; without an owner it is the caller's.
    EXPECT_EQ(CountedItem::s_destroyed, 1);
    // Must wait until the document is destroyed, as its live feature refers to the item until
    // then.
    delete shown;
}
