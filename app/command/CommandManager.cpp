/*
 * Runs interactive commands on a stack and feeds values into the parameters of the top one. A
 * value typed or picked usually goes through SetParameterValue, which filters and checks a copy,
 * and StoreAndStep, which stores it, mirrors the held features into the document's selection and
 * has StepCommand run the command; the step's result decides whether the command goes on, starts
 * over or ends. While command code runs, m_busy is above zero, and starts, ends and document
 * switches are queued until RunDeferred finds it at zero again. The stack and the remembered
 * parameter sets own their command objects, so a command pointer must be compared with the running
 * command again after a call that may have ended it.
 */
#include "CommandManager.h"

#include "CKV2Doc.h"
#include "CKV2TabView.h"

#include "CommandBase.h"
#include "CommandParameter.h"
#include "CommandTable.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "Drag.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawComponentParameterItem.h"
#include "EditCommandClasses.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "IntegerParameterItem.h"
#include "MultiParameterItem.h"
#include "NotifyInfo.h"
#include "NumberTextReaders.h"
#include "ParameterModifierBase.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "PropertyBarSink.h"
#include "ScaleParameterItem.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"
#include "SettingCommandClasses.h"
#include "ShellCommandClasses.h"

#include <gp_Trsf2d.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>

namespace {

bool IsFeatureKind(int type)
{
    // The range test relies on the feature types being numbered without gaps for other types:
    // whatever is numbered between the two bounds counts as a feature kind. The multi type is
    // named on its own because it may hold a feature as one of its alternatives.
    return (type >= ParameterItemTypeFeature && type <= ParameterItemTypeFeatureGroup) || type == ParameterItemTypeMulti;
}

// The features the item holds (for a multi item, its chosen feature alternative's).
void HeldFeatures(const ParameterItemBase* item, CDWordArray& ids)
{
    // Cleared before the early return, so a null or empty item gives an empty array and not the
    // ids of the caller's previous use.
    ids.RemoveAll();
    if (item == nullptr || item->IsEmpty())
        return;
    switch (item->GetType()) {
    case ParameterItemTypeFeature: {
        int id = -1;
        if (static_cast<const FeatureParameterItem*>(item)->GetFeatureID(id))
            ids.Add(static_cast<DWORD>(id));
        break;
    }
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequence:
        static_cast<const FeaturePickArrayItem*>(item)->GetFeatureIds(ids);
        break;
    case ParameterItemTypeFeatureSequenceList: {
        const auto* list = static_cast<const FeatureSequenceListParameterItem*>(item);
        // The sequences are read one by one into a fresh array and appended, so the ids come out
        // in sequence order and an id picked in two sequences is listed twice.
        for (int s = 0; s < list->GetSequenceCount(); ++s) {
            CDWordArray part;
            list->GetFeatureIds(s, part);
            ids.Append(part);
        }
        break;
    }
    case ParameterItemTypeFeatureGroup:
        static_cast<const FeatureGroupParameterItem*>(item)->GetFeatureIds(ids);
        break;
    case ParameterItemTypeMulti: {
        const auto* multi = static_cast<const MultiParameterItem*>(item);
        const ParameterItemBase* chosen = multi->GetCurrentItem();
        // Only a feature alternative is followed, so the recursion goes one level deep. The inner
        // call clears ids again, which loses nothing because this branch has added none.
        if (chosen != nullptr && chosen->GetType() == ParameterItemTypeFeature)
            HeldFeatures(chosen, ids);
        break;
    }
    default:
        break;
    }
}

// Drops the deleted features of the item (and ids of records the document no longer has):
// 1 when anything went.
int DropDeletedFeatures(ParameterItemBase* item, const Draw2dDocument* document)
{
    auto deleted = [document](DWORD id) { return CommandBase::IsRemovedFeature(document, static_cast<int>(id)) != 0; };
    int removed = 0;
    switch (item->GetType()) {
    case ParameterItemTypeFeature: {
        int id = -1;
        // The id is read first and the item cleared only when that id is gone. The answer follows
        // Clear, so an item that refuses to be cleared isn't reported as changed.
        if (static_cast<FeatureParameterItem*>(item)->GetFeatureID(id) && deleted(static_cast<DWORD>(id)))
            removed = item->Clear() ? 1 : 0;
        break;
    }
    case ParameterItemTypeFeatureList: {
        auto* list = static_cast<FeatureListParameterItem*>(item);
        CDWordArray ids;
        list->GetFeatureIds(ids);
        // The loop runs over a copy of the ids, so removing one from the item doesn't shift the
        // entries still to be visited.
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (deleted(ids[i]))
                removed |= list->RemoveFeature(static_cast<int>(ids[i]));
        }
        break;
    }
    case ParameterItemTypeFeatureGroup: {
        auto* group = static_cast<FeatureGroupParameterItem*>(item);
        CDWordArray ids;
        group->GetFeatureIds(ids);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (deleted(ids[i]))
                removed |= group->RemoveId(static_cast<int>(ids[i]));
        }
        break;
    }
    case ParameterItemTypeFeatureSequence: {
        auto* sequence = static_cast<FeatureSequenceParameterItem*>(item);
        CDWordArray ids, keptIds;
        TColgp_SequenceOfPnt2d points, keptPoints;
        sequence->GetFeatureIds(ids);
        sequence->GetPoints(points);
        // The sequence is rebuilt from what stays, which keeps the order and keeps each pick point
        // with its feature. The ids count from 0 and the OCCT points from 1: for ids 4, 7, 9 with
        // 7 deleted, ids 4 and 9 are kept with points 1 and 3.
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (deleted(ids[i])) {
                removed = 1;
                continue;
            }
            keptIds.Add(ids[i]);
            if (i < points.Length())
                keptPoints.Append(points.Value(static_cast<int>(i) + 1));
        }
        if (removed) {
            // Read before the item is cleared or refilled and written back afterwards, so the loss
            // of a feature doesn't change whether the sequence counts as finished, whatever those
            // calls do to the flag.
            const int finished = sequence->IsFinished();
            if (keptIds.GetSize() == 0)
                sequence->Clear();
            else
                sequence->SetFeatures(keptIds, keptPoints);
            sequence->SetFinished(finished);
        }
        break;
    }
    case ParameterItemTypeFeatureSequenceList: {
        auto* list = static_cast<FeatureSequenceListParameterItem*>(item);
        // The remaining picks are replayed into an empty list, sequence by sequence. A sequence
        // whose features are all deleted adds nothing and so disappears.
        FeatureSequenceListParameterItem rebuilt;
        for (int s = 0; s < list->GetSequenceCount(); ++s) {
            const FeatureSequenceParameterItem* sequence = list->GetSequence(s);
            CDWordArray ids;
            TColgp_SequenceOfPnt2d points;
            sequence->GetFeatureIds(ids);
            sequence->GetPoints(points);
            int added = 0;
            for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
                if (deleted(ids[i]))
                    continue;
                // A feature without a stored pick point gets the origin, so the ids stay usable
                // even when fewer points than ids were kept.
                const gp_Pnt2d pick = i < points.Length() ? points.Value(static_cast<int>(i) + 1) : gp_Pnt2d(0, 0);
                added |= rebuilt.AddPick(static_cast<int>(ids[i]), pick);
            }
            // Without the test of added, a sequence that lost all its picks would finish the one
            // rebuilt before it, since FinishLastSequence acts on whatever is last.
            if (added && sequence->IsFinished())
                rebuilt.FinishLastSequence();
        }
        rebuilt.SetFinished(list->IsFinished());
        // Changes are found by comparing the two lists, not by counting deletions. The finished
        // flag was copied just above, so it can't be the difference.
        if (!list->IsEqual(&rebuilt)) {
            removed = 1;
            if (rebuilt.GetSequenceCount() == 0)
                list->Clear();
            else
                list->SetValueFrom(&rebuilt);
        }
        break;
    }
    case ParameterItemTypeMulti: {
        auto* multi = static_cast<MultiParameterItem*>(item);
        const ParameterItemBase* chosen = multi->GetCurrentItem();
        // The alternative is examined directly, but the clearing is done on the multi item, so it
        // is the outer item that becomes empty.
        if (chosen != nullptr && chosen->GetType() == ParameterItemTypeFeature) {
            int id = -1;
            if (static_cast<const FeatureParameterItem*>(chosen)->GetFeatureID(id) && deleted(static_cast<DWORD>(id)))
                removed = multi->Clear() ? 1 : 0;
        }
        break;
    }
    default:
        break;
    }
    return removed;
}

} // namespace

/// Holds the life-cycle calls back while a command's own operation runs.
class CommandManager::BusyScope {
public:
    explicit BusyScope(CommandManager* manager)
        : m_manager(manager)
    {
        // A counter and not a flag, because scopes nest: when Execute sets a parameter itself, the
        // count goes 0, 1, 2, 1, 0, and held-back calls have to wait for the outermost scope to
        // close.
        ++m_manager->m_busy;
    }
    // Leaving the scope only counts down. The queued calls are started by RunDeferred, which the
    // callers invoke once the command's own method has returned.
    ~BusyScope() { --m_manager->m_busy; }
    // A copied scope would count down a second time for a single count up, and m_busy would no
    // longer come back to zero, the value RunDeferred waits for.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CommandManager* m_manager;
};

// Prepares the table's id map and the three groups of command classes up front, since
// CreateCommand later looks a row up in the table and finds its class by name in MFC's runtime
// class list.
CommandManager::CommandManager()
{
    CommandTable::FillIdMap();
    LinkEditCommandClasses();
    LinkSettingCommandClasses();
    LinkShellCommandClasses();
}

CommandManager::~CommandManager()
{
    // The queued calls capture this object. They are dropped without being run, so that none of
    // them starts a command or switches the document during the teardown.
    m_deferred.clear();
    CancelAllCommandsNow();
    DropRangePoints();
    // This has to come after the commands are cancelled, because DropCommand saves each
    // remembering command into this very list.
    ClearRememberedParameters();
    m_history.RemoveAll();
    m_viewCommand.Reset();
}

void CommandManager::Shutdown()
{
    // Cancelling deletes the command objects. With m_busy set, a method of one of them is still on
    // the call stack, so the whole shutdown is put off until it has returned.
    if (m_busy) {
        Deferred([this] { Shutdown(); });
        return;
    }
    CancelAllCommandsNow();
    DropRangePoints();
    ClearRememberedParameters();
}

// --- Sites ---------------------------------------------------------------------------------

void CommandManager::SetMainFrame(CMainFrame* frame)
{
    m_mainFrame = frame;
    // The unique_ptr owns the site, and m_frameSite is a bare pointer to the same object. Both are
    // set together, since the assignment here destroys the previous site.
    m_ownFrameSite = MakeCommandFrameSite(frame);
    m_frameSite = m_ownFrameSite.get();
}

void CommandManager::SetDocumentSite(CommandDocumentSite* site)
{
    if (site == m_documentSite)
        return;
    if (m_busy) {
        Deferred([this, site] { SetDocumentSite(site); });
        return;
    }
    // The old site is still in place here on purpose: the top command is told about the document
    // it loses, and the cancelling below needs that document to unselect the features its
    // parameters hold. Only then is m_documentSite replaced.
    if (CommandBase* top = GetRunningCommand())
        top->OnDocumentDeactivate(GetDraw2dDocument());
    CancelAllCommandsNow();
    DropRangePoints();
    m_documentSite = site;
    OnDocumentSwitched();
}

void CommandManager::SetActiveDocument(CKV2Doc* document)
{
    if (m_busy) {
        // The commands end with the switch; not while one of them is inside its own step.
        Deferred([this, document] { SetActiveDocument(document); });
        return;
    }
    // The same document again is no change, with one exception: a null document while some site is
    // still set. That happens when the site was given directly to SetDocumentSite, and the null
    // then has to replace it.
    if (document == m_activeDocument && (document != nullptr || m_documentSite == nullptr))
        return;
    std::unique_ptr<CommandDocumentSite> site = MakeCommandDocumentSite(document);
    // The new site is installed before the old one is released. SetDocumentSite still works
    // through the old site while it cancels the commands, and the move on the next line is what
    // destroys it. Since m_busy was tested above, the call acts at once and isn't queued with a
    // pointer to a local object.
    SetDocumentSite(site.get());
    m_ownDocumentSite = std::move(site);
    m_activeDocument = document;
}

void CommandManager::SetActiveTabView(CKV2TabView* tabView)
{
    if (tabView == m_activeTabView && (tabView != nullptr || m_tabViewSite == nullptr))
        return;
    // Another window (or none) ends the view operation on the old one.
    EndViewOperation();
    if (tabView != nullptr) {
        // The view's document becomes the active one; the same one again changes nothing.
        auto* document = dynamic_cast<CKV2Doc*>(static_cast<CView*>(tabView)->GetDocument());
        if (document != m_activeDocument)
            SetActiveDocument(document);
    }
    std::unique_ptr<CommandTabViewSite> site = MakeCommandTabViewSite(tabView);
    // As with the documents, the new site is activated while the old one still exists, and the old
    // one is destroyed by the move that follows.
    ActivateTabViewSite(site.get());
    m_ownTabViewSite = std::move(site);
    m_activeTabView = tabView;
}

// --- Table ---------------------------------------------------------------------------------

CString CommandManager::GetCommandDisplayName(UINT commandId) const
{
    const CommandTableEntry* row = CommandTable::FindById(commandId);
    return row ? CString(row->displayName) : CString();
}

int CommandManager::GetCommandIdOfKind(int kind) const
{
    const CommandTableEntry* row = CommandTable::FindByKind(kind);
    return row ? static_cast<int>(row->commandId) : -1;
}

CommandBase* CommandManager::CreateCommand(int kind)
{
    // Looks for a normal table row first and then for a row that has a kind only. An unknown kind,
    // an unregistered class name or a class that can't be created gives null, and the object goes
    // to the caller to own.
    const CommandTableEntry* row = CommandTable::FindByKind(kind);
    if (row == nullptr)
        row = CommandTable::FindKindOnlyRow(kind);
    if (row == nullptr)
        return nullptr;
    CRuntimeClass* type = CRuntimeClass::FromName(row->className);
    // CreateObject returns a CObject pointer, so this test is what makes the static_cast below
    // valid when a row names a class that isn't a command.
    if (type == nullptr || !type->IsDerivedFrom(RUNTIME_CLASS(CommandBase)))
        return nullptr;
    auto* command = static_cast<CommandBase*>(type->CreateObject());
    // The kind comes from the row and the name from its text, so a created command knows its own
    // kind. SaveParameters and FindRememberedParameters match commands by it.
    if (command != nullptr)
        command->SetCreationData(this, row->kind, CString(row->displayName));
    return command;
}

// --- Held-back calls -----------------------------------------------------------------------

int CommandManager::Deferred(std::function<void()> call)
{
    m_deferred.push_back(std::move(call));
    // The constant 0 goes out through the start methods, so a start that was held back answers
    // "not started" even if it succeeds later from the queue.
    return 0;
}

void CommandManager::RunDeferred()
{
    // Both conditions are tested again on each pass, because a call may add to the queue. The
    // calls run in the order they were queued.
    while (m_busy == 0 && !m_deferred.empty()) {
        // The call is taken out of the queue before it runs. It may be a start that gets back here
        // itself through its own RunDeferred, and an entry still at the front would then run
        // twice.
        std::function<void()> call = std::move(m_deferred.front());
        m_deferred.erase(m_deferred.begin());
        call();
    }
}

// --- Starting ------------------------------------------------------------------------------

int CommandManager::ExecuteCommand(UINT commandId)
{
    if (m_busy)
        return Deferred([this, commandId] { ExecuteCommand(commandId); });
    const CommandTableEntry* row = CommandTable::FindById(commandId);
    // An id without a table row becomes kind 0, which StartCommandNow refuses before it touches
    // the running commands.
    const int started = StartCommandNow(row ? row->kind : 0);
    // Only an id that really started enters the history, and it does so before the queue runs, so
    // a command started from the queue is recorded after this one.
    if (started)
        m_history.Add(commandId);
    RunDeferred();
    return started;
}

int CommandManager::ExecuteNestedCommand(UINT commandId)
{
    if (m_busy)
        return Deferred([this, commandId] { ExecuteNestedCommand(commandId); });
    const CommandTableEntry* row = CommandTable::FindById(commandId);
    // Differs from ExecuteCommand only in the start: the running commands stay on the stack
    // beneath the new one.
    const int started = StartNestedCommandNow(row ? row->kind : 0);
    if (started)
        m_history.Add(commandId);
    RunDeferred();
    return started;
}

int CommandManager::StartCommand(int kind)
{
    // Starting by kind brings no command id, so these two methods leave the history alone. When
    // busy, the kind is captured by value and the start is repeated from the queue.
    if (m_busy)
        return Deferred([this, kind] { StartCommand(kind); });
    const int started = StartCommandNow(kind);
    RunDeferred();
    return started;
}

int CommandManager::StartNestedCommand(int kind)
{
    if (m_busy)
        return Deferred([this, kind] { StartNestedCommand(kind); });
    const int started = StartNestedCommandNow(kind);
    RunDeferred();
    return started;
}

int CommandManager::StartCommandNow(int kind)
{
    if (kind == 0)
        return 0;
    DropRangePoints();
    // A plain start replaces the whole stack. The running commands are already gone when the
    // document or the class turns out to be absent, so a return of 0 below doesn't mean that
    // nothing changed.
    CancelAllCommandsNow();
    EndViewOperation();
    if (GetDraw2dDocument() == nullptr)
        return 0;
    CommandBase* command = CreateCommand(kind);
    if (command == nullptr)
        return 0;
    return Launch(command, 1);
}

int CommandManager::StartNestedCommandNow(int kind)
{
    if (kind == 0)
        return 0;
    // A nested start leaves the stack, the range points and the view operation as they are. If the
    // command can't be created, the one on top simply goes on.
    CommandBase* command = CreateCommand(kind);
    if (command == nullptr)
        return 0;
    return Launch(command, 0);
}

// Puts a created command on the stack, fills what can be filled and runs Begin. It returns 1 once
// Begin has accepted, even if the step at the end has already finished and deleted the command.
int CommandManager::Launch(CommandBase* command, int plain)
{
    // From here on the stack owns the command. It is pushed before anything else because the
    // helpers below work on the running command and would otherwise act on the one beneath.
    m_stack.push_back(command);
    command->SetUp();
    // Only a plain start gets the remembered values. They go in before the selection is taken
    // over, and the first empty parameter is looked for after both, so input that is already there
    // isn't asked for again.
    if (plain) {
        if (const CommandBase* remembered = FindRememberedParameters(command->GetKind()))
            command->RestoreParametersFrom(remembered);
    }
    ShowParameterSelection();
    if (command->GetParameterCount() > 0) {
        if (command->GetCurrentParameter() < 0) {
            const int first = command->FindFirstEmptyParameter();
            if (first >= 0)
                command->SetCurrentParameter(first);
        }
        // The value -1 means that no parameter takes pointer input yet. An index the command chose
        // itself in SetUp is kept.
        if (command->GetPointerInputParameter() == -1)
            command->UpdatePointerInputParameter();
    }
    if (plain)
        RefreshStatusPrompt();
    int begun = 0;
    {
        BusyScope busy(this);
        // Run under the scope so that a start or end requested inside Begin is queued, and the
        // command object still exists when Begin returns.
        begun = command->Begin();
    }
    // A refusal takes the normal way out, so the features taken from the selection are released,
    // CleanUp runs and a command beneath is resumed.
    if (!begun) {
        EndCommandNow();
        return 0;
    }
    ShowInBar(command);
    // A command without parameters will get no input to trigger a step, and one completed by the
    // selection needs none, so both step right away. The step may delete the command, so the
    // pointer must not be used after it.
    if (command->GetParameterCount() == 0 || command->IsInputComplete())
        StepCommand(-1, 1);
    return 1;
}

// Offers the document's selection to the top command as parameter values, then makes the selection
// show what the parameters hold. Returns what TakeSelection answered, or 0 without a command or a
// document.
int CommandManager::ShowParameterSelection()
{
    CommandBase* command = GetRunningCommand();
    Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    if (command == nullptr || selection == nullptr)
        return 0;
    const int taken = command->TakeSelection(document);
    // The selection the command asks to clear leaves the property bar with it.
    if (command->IsClearSelection())
        UnselectAll();
    // Runs after the clearing above, so the features that went into single feature or group
    // parameters are selected again even when the command asked for an empty selection.
    if (taken) {
        for (int i = 0; i < command->GetParameterCount(); ++i) {
            const ParameterItemBase* item = command->GetParameterItem(i);
            if (item == nullptr || (item->GetType() != ParameterItemTypeFeature && item->GetType() != ParameterItemTypeFeatureGroup))
                continue;
            CDWordArray ids;
            HeldFeatures(item, ids);
            if (ids.GetSize() > 0)
                selection->SelectFeatures(ids, 1, 0);
        }
    }
    return taken;
}

// --- Stepping ------------------------------------------------------------------------------

int CommandManager::StepCommand(int index, int advance)
{
    // Runs Execute for the parameter at the index (-1 for none) and acts on the result. It answers
    // 1 for a finished, repeated or continued step and 0 otherwise; StoreAndStep and
    // AddFeatureToSequenceList take the 0 as a refusal of the value they stored.
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    int result = 0;
    {
        BusyScope busy(this);
        result = command->Execute(index);
    }
    // These two outlive the command that was stepped. StoreAndStep reads the result to recognize a
    // reset, and EnterParameterText compares the count to learn whether its input caused a step at
    // all.
    m_lastStepResult = result;
    ++m_stepCount;
    Draw2dView* view = GetDraw2dView();
    int answer = 0;
    switch (result) {
    case CommandStepFinished:
        // The command is deleted here and a queued call may start another one, so this case
        // returns directly and doesn't reach the tests on the command below.
        EndCommandNow();
        RunDeferred();
        return 1;
    case CommandStepRepeat:
        // The row is updated first, because the reset below only touches the rows of parameters it
        // clears. A retained parameter would otherwise keep showing its earlier value.
        UpdateParameterRow(index);
        ResetParametersForRepeat();
        command->ResetForRepeat();
        if (view)
            view->UpdateView(0, 1);
        answer = 1;
        break;
    case CommandStepContinue:
        if (advance)
            AdvanceParameter();
        UpdateParameterRow(index);
        if (view)
            view->InvalidateView();
        answer = 1;
        break;
    case CommandStepReset:
        // The inputs are cleared as for a repeat, but the answer stays 0. StoreAndStep tells this
        // case from a plain refusal by the stored step result and doesn't put the old value back
        // into a cleared item.
        ResetParametersForRepeat();
        command->ResetForRepeat();
        break;
    default:
        break;
    }
    // A command without parameters ends after a single step whatever its result, as no input could
    // step it again. One that was started with a selection runs once and isn't repeated, since its
    // input came from that selection.
    if (command->GetParameterCount() == 0 || (result == CommandStepRepeat && command->IsStartedWithSelection()))
        EndCommandNow();
    RunDeferred();
    return answer;
}

int CommandManager::CheckParameterValue(int index, ParameterItemBase* value)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    int accepted = 0;
    {
        BusyScope busy(this);
        // The command gets a pointer it may write through, so it can adjust the value while
        // checking it. Callers pass a copy, which keeps the parameter itself untouched until the
        // check has passed.
        accepted = command->CheckParameter(index, value);
    }
    return accepted;
}

// --- Ending --------------------------------------------------------------------------------

void CommandManager::EndCommand()
{
    if (m_busy) {
        // The Esc or menu end meant the command on top now, not whatever is on top later.
        CommandBase* meant = GetRunningCommand();
        Deferred([this, meant] {
            // The remembered pointer is only compared and not dereferenced, because the command
            // may have been deleted by the time the queue runs.
            if (meant != nullptr && GetRunningCommand() == meant)
                EndCommand();
        });
        return;
    }
    EndCommandNow();
    RunDeferred();
}

void CommandManager::EndCommandNow()
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return;
    // The bar was given this pointer by ShowInBar, so it lets go of the command before DropCommand
    // deletes it.
    if (m_barSink && m_barCommand == command) {
        m_barSink->ClearCommand();
        m_barCommand = nullptr;
    }
    DropCommand(command);
    RefreshStatusPrompt();
    // The command beneath is on top now. The nested one may have deleted features it holds, so its
    // parameters are revised after it is back in the bar, where the changed rows can be shown.
    if (CommandBase* resumed = GetRunningCommand()) {
        ShowInBar(resumed);
        ReviseParameters();
    }
}

void CommandManager::DropCommand(CommandBase* command)
{
    // The order matters: the values are saved and the held features unselected while the
    // parameters are still filled, and only then does CleanUp run. The command must be the top
    // one, since pop_back removes the last entry whichever pointer was passed. The prompt and the
    // resuming are left to the callers.
    SaveParameters(command);
    UnselectParameterFeatures(command);
    command->CleanUp();
    if (m_barCommand == command)
        m_barCommand = nullptr;
    m_stack.pop_back();
    delete command;
}

void CommandManager::CancelAllCommands()
{
    if (m_busy) {
        Deferred([this] { CancelAllCommands(); });
        return;
    }
    CancelAllCommandsNow();
    RunDeferred();
}

void CommandManager::CancelAllCommandsNow()
{
    // Taken from the top down, without resuming the commands in between, because each of them is
    // dropped next.
    while (CommandBase* command = GetRunningCommand())
        DropCommand(command);
    if (m_barSink) {
        m_barSink->ClearCommand();
        m_barCommand = nullptr;
    }
    RefreshStatusPrompt();
}

void CommandManager::CancelNestedCommands()
{
    if (m_busy) {
        Deferred([this] { CancelNestedCommands(); });
        return;
    }
    CancelNestedCommandsNow();
    RunDeferred();
}

void CommandManager::CancelNestedCommandsNow()
{
    // With a single command there is nothing nested to end, and returning here keeps it from being
    // resumed without having been suspended.
    if (m_stack.size() <= 1)
        return;
    // The first command stays: from a stack of three, two are dropped. The bar and the parameters
    // are then brought up to date once, for the command that remains.
    while (m_stack.size() > 1)
        DropCommand(m_stack.back());
    ShowInBar(m_stack.back());
    ReviseParameters();
}

void CommandManager::UnselectParameterFeatures(CommandBase* command)
{
    int any = 0;
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        const ParameterItemBase* item = command->GetParameterItem(i);
        // Forced, because the command's features are released together and another parameter
        // holding the same one is no reason to keep it selected.
        if (item != nullptr && IsFeatureKind(item->GetType()))
            any |= UnselectFeatures(command, i, 1);
    }
    // The single changes are made without a redraw and collected in any, so the document is
    // updated once at most.
    if (any) {
        if (Draw2dDocument* document = GetDraw2dDocument())
            document->UpdateAllFeatures(1);
    }
}

int CommandManager::UnselectFeatures(CommandBase* command, int index, int force)
{
    Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    // The index is checked here because callers also pass indexes that come straight from outside.
    // A null command or a missing document counts as nothing unselected.
    if (command == nullptr || selection == nullptr || index < 0 || index >= command->GetParameterCount())
        return 0;
    CDWordArray ids;
    HeldFeatures(command->GetParameterItem(index), ids);
    int any = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        // A feature that another parameter still holds stays selected unless forced. The question
        // is only asked for the running command, because IsFeatureHeldByOtherParameter looks at
        // that one's parameters.
        if (!force && command == GetRunningCommand() && IsFeatureHeldByOtherParameter(index, id))
            continue;
        any |= selection->UnselectFeature(id, 0);
    }
    return any;
}

int CommandManager::UnselectFeaturesOfParameter(int index, int force, int refresh)
{
    const int any = UnselectFeatures(GetRunningCommand(), index, force);
    if (any && refresh) {
        if (Draw2dDocument* document = GetDraw2dDocument())
            document->UpdateAllFeatures(1);
    }
    return any;
}

int CommandManager::IsFeatureHeldByOtherParameter(int index, int featureId) const
{
    const CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        if (i == index)
            continue;
        // Lists and sequences hold no feature for the selection mirror.
        const ParameterItemBase* item = command->GetParameterItem(i);
        if (item == nullptr || (item->GetType() != ParameterItemTypeFeature && item->GetType() != ParameterItemTypeFeatureGroup && item->GetType() != ParameterItemTypeMulti))
            continue;
        CDWordArray ids;
        HeldFeatures(item, ids);
        for (INT_PTR k = 0; k < ids.GetSize(); ++k) {
            if (static_cast<int>(ids[k]) == featureId)
                return 1;
        }
    }
    return 0;
}

// --- Remembered sets -----------------------------------------------------------------------

int CommandManager::SaveParameters(CommandBase* command)
{
    if (command == nullptr || !command->IsRememberParameters())
        return 0;
    CommandBase* set = nullptr;
    // One set is kept for each kind. It is a command object of the same kind that stays off the
    // stack and serves only as a container for the values.
    const auto found = std::find_if(m_remembered.begin(), m_remembered.end(),
        [command](const CommandBase* s) { return s->GetKind() == command->GetKind(); });
    if (found != m_remembered.end()) {
        set = *found;
        // Only the pointer leaves the list; the object is reused and inserted at the front again
        // below, so the kinds ended last come first.
        m_remembered.erase(found);
    } else {
        set = CreateCommand(command->GetKind());
        if (set == nullptr)
            return 0;
    }
    m_remembered.insert(m_remembered.begin(), set);
    set->CopyParametersFrom(command);
    return 1;
}

CommandBase* CommandManager::FindRememberedParameters(int kind) const
{
    for (CommandBase* set : m_remembered) {
        if (set->GetKind() == kind)
            return set;
    }
    return nullptr;
}

int CommandManager::ClearRememberedParameters()
{
    // The sets are owned by this list alone, so they are deleted here before the pointers are
    // dropped.
    for (CommandBase* set : m_remembered)
        delete set;
    m_remembered.clear();
    return 1;
}

// --- The top command's parameters ----------------------------------------------------------

void CommandManager::ReviseParameters()
{
    // Brings a command up to date when the ones nested on it have ended: deleted features leave
    // its parameters and its dragged copies, it is told about them, and then it is resumed.
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return;
    Draw2dDocument* document = GetDraw2dDocument();
    int removed = 0;
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ParameterItemBase* item = command->GetParameterItem(i);
        if (item == nullptr || item->IsEmpty())
            continue;
        if (document != nullptr)
            removed |= DropDeletedFeatures(item, document);
        // Refreshes the row of each filled parameter, changed or not, because the bar has just
        // been switched back to this command.
        UpdateParameterRow(i);
    }
    // The nested command's changes are all in: a removal it queued is answered here.
    m_removalCheckQueued = 0;
    // Called before the test and not inside it: the call also resets the flag for dropped copies,
    // and a short-circuited condition would leave that flag set for a later, unrelated check.
    const int dragged = TakeRemovedDragCopies(command, document);
    if (removed || dragged)
        command->OnFeaturesRemoved();
    // The command may have ended itself or started another one in that notice, and the pointer may
    // then no longer be valid.
    if (GetRunningCommand() != command)
        return;
    if (command->GetDrag())
        command->GetDrag()->ClearDragData();
    command->OnResume();
    if (removed && document != nullptr)
        document->UpdateAllFeatures(1);
}

int CommandManager::TakeRemovedDragCopies(CommandBase* command, const Draw2dDocument* document)
{
    // Reads and resets the flag in one go, so dropped copies are reported once. The flag is needed
    // because those copies have already left the drag data and the search below can't find them.
    const int dropped = m_dragCopiesDropped;
    m_dragCopiesDropped = 0;
    const Drag* drag = command->GetDrag();
    if (dropped || drag == nullptr || document == nullptr)
        return dropped;
    // Otherwise looks for a copy whose record the document no longer has. The first one found is
    // enough for the answer.
    for (int i = 0; i < drag->GetFeatureSize(); ++i) {
        if (CommandBase::IsRemovedFeature(document, drag->GetFeature(i)->GetRecordID()))
            return 1;
    }
    return 0;
}

void CommandManager::OnFeaturesRemoved(const NotifyInfoBase* notice)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return;
    // The copies of a drawing that goes are dropped while the drawing still exists, also from
    // the suspended commands: copies without a record of their own would point at it.
    if (notice->m_kind == NotifyInfoKindDrawing) {
        // The cast relies on the kind tested just above. The drawing pointer is only compared with
        // the owners of the copies.
        const DrawingFeatureBase* gone = static_cast<const UpdatedDrawingInfo*>(notice)->m_drawing;
        for (CommandBase* held : m_stack) {
            Drag* drag = held->GetDrag();
            if (drag && drag->RemoveFeatures([gone](const DrawingFeatureBase* drawing, const Feature2dBase*) { return drawing == gone; }))
                m_dragCopiesDropped = 1;
        }
    }
    // A command's own step (or a nested one) may remove many features: one check after it.
    if (m_busy) {
        // Many removals within one step queue a single check: the first notice sets the flag and
        // the later ones find it set. The queued call tests the flag again because
        // ReviseParameters may have done the work meanwhile and cleared it.
        if (!m_removalCheckQueued) {
            m_removalCheckQueued = 1;
            Deferred([this] {
                if (m_removalCheckQueued)
                    DropRemovedFeatures();
            });
        }
        return;
    }
    DropRemovedFeatures();
}

int CommandManager::DropRemovedFeatures()
{
    // Cleared first, so that a removal caused by the notices below can queue a new check.
    m_removalCheckQueued = 0;
    CommandBase* command = GetRunningCommand();
    Draw2dDocument* document = GetDraw2dDocument();
    // Without a command or a document nobody is left to be told, so the record of dropped copies
    // is discarded and doesn't reach the next command.
    if (command == nullptr || document == nullptr) {
        m_dragCopiesDropped = 0;
        return 0;
    }
    int removed = 0;
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ParameterItemBase* item = command->GetParameterItem(i);
        // The last condition does the work: it removes the deleted features and answers whether
        // there were any. It has to stay last, behind the null and empty tests.
        if (item == nullptr || item->IsEmpty() || !DropDeletedFeatures(item, document))
            continue;
        removed = 1;
        UpdateParameterRow(i);
    }
    const int dragged = TakeRemovedDragCopies(command, document);
    if (!removed && !dragged)
        return 0;
    // Told only after all parameters and the drag copies are cleaned, so the command doesn't meet
    // a deleted feature when it reacts.
    command->OnFeaturesRemoved();
    if (GetRunningCommand() == command) {
        // The preview drawn again without them.
        RestoreView();
        if (CommandDrawViewSite* site = GetActiveDrawViewSite())
            DrawOverlay(site->GetViewWindow(), nullptr);
    }
    return 1;
}

void CommandManager::ResetParametersForRepeat()
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return;
    EndModifierInput();
    int any = 0;
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        const ParameterItemBase* item = command->GetParameterItem(i);
        // Only parameters with retention 0 are cleared; the others carry their value over into the
        // next run.
        if (item == nullptr || item->GetRetention() != 0)
            continue;
        // The ids are read from the item, so this comes before the clearing. Not being forced, it
        // keeps features that a retained parameter still holds. If parameters 0 and 2 hold feature
        // 7 and both are cleared, it stays selected at 0 and is unselected at 2, when 0 is already
        // empty.
        any |= UnselectFeatures(command, i, 0);
        command->GetParameter(i)->ClearItems();
        if (m_barSink && m_barCommand == command) {
            m_barSink->ClearParameterRow(i);
            m_barSink->TakeFocus();
        }
    }
    command->ClearTrackPoints();
    if (any) {
        if (Draw2dDocument* document = GetDraw2dDocument())
            document->UpdateAllFeatures(1);
    }
}

int CommandManager::AdvanceParameter()
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    const int count = command->GetParameterCount();
    const int current = command->GetCurrentParameter();
    // Searches circularly from the one after the current parameter and leaves the current one out.
    // With four parameters and current 1, start is 2 and three are examined: 2, 3, 0. Without a
    // valid current one all are examined from 0. With no parameters nothing is examined, so the
    // modulo below is never taken by zero.
    const int examined = current >= 0 && current < count ? count - 1 : count;
    const int start = current >= 0 && current < count ? current + 1 : 0;
    for (int k = 0; k < examined; ++k) {
        const int i = (start + k) % count;
        // Only an empty and editable parameter is chosen. When there is none, the current one
        // stays and the answer is 0.
        const ParameterItemBase* item = command->GetParameterItem(i);
        if (item != nullptr && item->IsEmpty() && item->IsEditable())
            return SelectParameter(i);
    }
    return 0;
}

int CommandManager::SelectParameter(int index)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    // Ended before the switch, since a modifier's input belongs to the parameter being left.
    EndModifierInput();
    if (index != command->GetCurrentParameter()) {
        command->SetCurrentParameter(index);
        command->UpdatePointerInputParameter();
        RefreshStatusPrompt();
    }
    // The range points and the bar row are handled even when the index doesn't change, so
    // selecting the current parameter again drops a range that was begun.
    DropRangePoints();
    if (m_barSink && m_barCommand == command)
        m_barSink->SelectParameterRow(index);
    return 1;
}

int CommandManager::SelectParameterItem(int index, int alternative)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    if (index < 0 || index >= command->GetParameterCount())
        return 0;
    CommandParameter* parameter = command->GetParameter(index);
    if (parameter == nullptr)
        return 0;
    int result = 0;
    // The range test comes first, so the command is only asked about an alternative that exists.
    // It may refuse the change, and the value then stays as it is.
    if (alternative >= 0 && alternative < parameter->GetItemCount() && command->OnSelectParameterItem(index, alternative)) {
        if (ParameterItemBase* item = parameter->GetCurrentItem()) {
            // The outgoing alternative gives up its features before it is cleared, because the ids
            // are read from it. The clearing keeps an old value from turning up again when the
            // user switches back.
            if (IsFeatureKind(item->GetType()))
                UnselectFeaturesOfParameter(index, 0, 1);
            item->Clear();
        }
        result = parameter->SetCurrentItem(alternative);
        command->UpdatePointerInputParameter();
        UpdateParameterRow(index);
        RefreshStatusPrompt();
    }
    DropRangePoints();
    return result;
}

int CommandManager::AddParameter(CommandParameter* parameter)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || parameter == nullptr)
        return 0;
    command->AddParameter(parameter);
    // The row is added only when the bar shows this very command; a bar showing another one would
    // get a row that isn't its own. The new parameter is the last, hence the count less one.
    if (m_barSink && m_barCommand == command)
        m_barSink->InsertParameterRow(command->GetParameterCount() - 1);
    return 1;
}

int CommandManager::InsertParameter(int index, CommandParameter* parameter)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || parameter == nullptr)
        return 0;
    // Limited here so that the command and the bar insert at the same place. An index past the end
    // appends.
    index = std::clamp(index, 0, command->GetParameterCount());
    int current = command->GetCurrentParameter();
    command->InsertParameter(index, parameter);
    if (m_barSink && m_barCommand == command)
        m_barSink->InsertParameterRow(index);
    // The current parameter keeps its identity and moves up when something is inserted at or
    // before it: with current 2 and index 1 it becomes 3. A current of -1 is below any limited
    // index and stays.
    if (current >= index)
        ++current;
    if (current >= 0) {
        // Set directly first. SelectParameter then sees no change of the current index and only
        // ends the modifier input, drops the range points and marks the row.
        command->SetCurrentParameter(current);
        SelectParameter(current);
    }
    return 1;
}

int CommandManager::RemoveParameter(int index)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || index < 0 || index >= command->GetParameterCount())
        return 0;
    // The features are released while the parameter still exists, because UnselectFeatures reads
    // them from its item. Those held by another parameter stay selected.
    if (const ParameterItemBase* item = command->GetParameterItem(index); item && IsFeatureKind(item->GetType()))
        UnselectFeaturesOfParameter(index, 0, 1);
    int current = command->GetCurrentParameter();
    command->RemoveParameter(index);
    if (m_barSink && m_barCommand == command)
        m_barSink->RemoveParameterRow(index);
    // Examples with three parameters: current 2 and index 0 give 1; current 1 and index 1 stay at
    // 1, now the one that followed; current 2 and index 2 give 1, the new last one. Removing the
    // only parameter gives -1, and nothing is selected below.
    if (current > index || (current == index && current >= command->GetParameterCount()))
        --current;
    if (current >= 0) {
        command->SetCurrentParameter(current);
        // Called here because SelectParameter, finding the index already current, would skip it,
        // although another parameter may now stand at that index.
        command->UpdatePointerInputParameter();
        SelectParameter(current);
    }
    return 1;
}

void CommandManager::UpdateParameterRow(int index)
{
    CommandBase* command = GetRunningCommand();
    // A negative index comes from a step that belongs to no parameter, such as the one Launch
    // makes, and is ignored.
    if (index >= 0 && m_barSink && command && m_barCommand == command)
        m_barSink->UpdateParameterRow(index);
}

void CommandManager::ShowInBar(CommandBase* command)
{
    if (m_barSink == nullptr)
        return;
    m_barSink->ShowCommand(command);
    // Remembers whom the bar shows. The row calls compare this with the running command, so rows
    // of another command are left alone.
    m_barCommand = command;
}

// --- View operation, range points ----------------------------------------------------------

void CommandManager::EndViewOperation()
{
    // Mode 0 means that no view operation is running. Leaving then spares the view a restore it
    // doesn't need.
    if (m_viewCommand.GetMode() == 0)
        return;
    m_viewCommand.Reset();
    // The cursor and the feedback overlay are set anew by the pointer input.
    if (Draw2dView* view = GetDraw2dView())
        view->RestoreView();
}

void CommandManager::DropRangePoints()
{
    m_rangePoints.Clear();
    m_rangePickActive = 0;
}

void CommandManager::ClearRubberband()
{
    DropRangePoints();
}

void CommandManager::SetCursorPoints(const gp_Pnt2d& world, const gp_Pnt2d& local, int featureUnderCursor)
{
    m_cursorWorldPoint = world;
    m_cursorLocalPoint = local;
    m_featureUnderCursor = featureUnderCursor;
}

// --- Queries -------------------------------------------------------------------------------

int CommandManager::GetRunningCommandKind() const
{
    const CommandBase* command = GetRunningCommand();
    return command ? command->GetKind() : 0;
}

CommandBase* CommandManager::GetCommand(int index) const
{
    return index >= 0 && index < GetCommandCount() ? m_stack[static_cast<size_t>(index)] : nullptr;
}

int CommandManager::GetCurrentInputType() const
{
    const CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    // An active modifier goes before the parameter it belongs to, here and in GetCurrentInputItem,
    // so both must make the same choice for the type to match the item.
    if (command->HasModifierInput())
        return command->GetCurrentModifierParameterType();
    return command->GetCurrentParameterType();
}

ParameterItemBase* CommandManager::GetCurrentInputItem() const
{
    const CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return nullptr;
    if (command->HasModifierInput())
        return command->GetModifierParameterItem();
    return command->GetCurrentParameterItem();
}

CString CommandManager::GetStatusPrompt() const
{
    const CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return CString();
    const ParameterItemBase* item = nullptr;
    if (const ParameterModifierBase* modifier = command->GetActiveModifier()) {
        // While a modifier is active, the prompt speaks of the modifier's own point input and not
        // of the command's parameter.
        item = modifier->GetSubParameter(modifier->GetPointInputIndex());
    } else {
        const int index = command->GetPointerInputParameter();
        if (index < 0 || index >= command->GetParameterCount())
            return CString();
        item = command->GetParameterItem(index);
    }
    if (item == nullptr)
        return CString();
    // The message text is preferred, with the description as a fallback, and the result is cut at
    // the first Japanese full stop. Of two sentences the first remains, without its mark; a text
    // without the mark is used whole.
    CString text = item->GetMessageText().IsEmpty() ? item->GetDescription() : item->GetMessageText();
    static const CString stop = CStringFromUtf8("。");
    const int at = text.Find(stop);
    return at >= 0 ? text.Left(at) : text;
}

void CommandManager::RefreshStatusPrompt() const
{
    if (m_frameSite)
        m_frameSite->RefreshStatusPrompt();
}

Draw2dDocument* CommandManager::GetDraw2dDocument() const
{
    // Asked from the site anew on each call and null without one, so callers test the result and
    // don't store it across a document switch.
    return m_documentSite ? m_documentSite->GetDraw2dDocument() : nullptr;
}

Draw2dView* CommandManager::GetDraw2dView() const
{
    CommandDrawViewSite* view = m_tabViewSite ? m_tabViewSite->GetActiveDrawView() : nullptr;
    return view ? view->GetDraw2dView() : nullptr;
}

SelectionManager* CommandManager::GetSelectionManager() const
{
    const Draw2dDocument* document = GetDraw2dDocument();
    return document ? document->GetSelectionManager() : nullptr;
}

int CommandManager::GetSelectionRangeKind() const
{
    // Without stored options the mode is 1. The option is only a wish when the current parameter
    // is a feature group, because that item then chooses the mode itself.
    const int option = m_options ? m_options->GetOptionValue("SelectionShapeMode", 1) : 1;
    const ParameterItemBase* item = GetRunningCommand() ? GetRunningCommand()->GetCurrentParameterItem() : nullptr;
    if (item == nullptr || item->GetType() != ParameterItemTypeFeatureGroup)
        return option;
    return static_cast<const FeatureGroupParameterItem*>(item)->ChooseShapeMode(option);
}

int CommandManager::IsSelectionRangeKindAllowed(int shapeMode) const
{
    const ParameterItemBase* item = GetRunningCommand() ? GetRunningCommand()->GetCurrentParameterItem() : nullptr;
    if (item == nullptr || item->GetType() != ParameterItemTypeFeatureGroup)
        return 1;
    // The allowed modes are bits. With 5 allowed, mode 4 gives 4 and is accepted, while mode 2
    // gives 0 and is refused.
    return (static_cast<const FeatureGroupParameterItem*>(item)->GetAllowedShapeModes() & static_cast<DWORD>(shapeMode)) != 0
        ? 1
        : 0;
}

// --- Values --------------------------------------------------------------------------------

namespace {

bool IsSettableType(int type)
{
    // The first part is a range over the type numbers, so a type inserted between its bounds
    // becomes settable without being named here.
    return (type >= ParameterItemTypeDouble && type <= ParameterItemTypeFeatureList) || type == ParameterItemTypeFeatureSequence || type == ParameterItemTypeFeatureGroup || type == ParameterItemTypeDrawComponent || type == ParameterItemTypeMulti;
}

int PassesFilter(const Draw2dDocument* document, int id, DWORD mask)
{
    const Feature2dBase* feature = document ? document->GetFeature(id) : nullptr;
    // A feature that isn't found is put to the filter as type -1, so the filter also answers for a
    // missing document or a stale id.
    const FeatureType type = feature ? feature->GetFeatureType() : static_cast<FeatureType>(-1);
    SelectionFeatureFilter filter;
    filter.SetFeatureFilter(mask);
    return filter.IsFeatureSelectable(type);
}

bool Contains(const CDWordArray& ids, DWORD id)
{
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (ids[i] == id)
            return true;
    }
    return false;
}

} // namespace

int CommandManager::PassesFeatureChecks(const ParameterItemBase* current, ParameterItemBase* value) const
{
    // Tests the features of a new value against the filter of the parameter's own item. A single
    // feature, a list or a sequence is refused as a whole, whereas a group only loses the refused
    // ones and passes, even if none are left. Types that hold no feature pass.
    const Draw2dDocument* document = GetDraw2dDocument();
    switch (value->GetType()) {
    case ParameterItemTypeFeature: {
        int id = -1;
        static_cast<const FeatureParameterItem*>(value)->GetFeatureID(id);
        // The cast gives null when the parameter's item has another type, and the filter mask is
        // then 0.
        const auto* item = dynamic_cast<const FeatureParameterItem*>(current);
        return PassesFilter(document, id, item ? item->GetFeatureFilter() : 0);
    }
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequence: {
        CDWordArray ids;
        static_cast<const FeaturePickArrayItem*>(value)->GetFeatureIds(ids);
        const auto* item = dynamic_cast<const FeaturePickArrayItem*>(current);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (!PassesFilter(document, static_cast<int>(ids[i]), item ? item->GetFeatureFilter() : 0))
                return 0;
        }
        return 1;
    }
    case ParameterItemTypeFeatureGroup: {
        auto* group = static_cast<FeatureGroupParameterItem*>(value);
        const auto* item = dynamic_cast<const FeatureGroupParameterItem*>(current);
        CDWordArray ids;
        group->GetFeatureIds(ids);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const int id = static_cast<int>(ids[i]);
            // For an item restricted to editable features, those the document reports as not
            // editable are dropped along with the ones the filter refuses. The loop uses a copy of
            // the ids, so removing from the group is harmless to it.
            const bool locked = item && item->IsEditableOnly() && document && !document->IsFeatureEditable(id);
            if (locked || !PassesFilter(document, id, item ? item->GetFeatureFilter() : 0))
                group->RemoveId(id);
        }
        return 1;
    }
    case ParameterItemTypeMulti: {
        // The chosen alternative must be one the parameter's item offers.
        const auto* multi = static_cast<const MultiParameterItem*>(value);
        const auto* item = dynamic_cast<const MultiParameterItem*>(current);
        const int kind = multi->GetCurrentKind();
        // Translates the chosen alternative's kind into the flag that must be set in the
        // parameter's allowed input. Other kinds give 0 and are refused below, as is a parameter
        // that isn't a multi item.
        const WORD needed = kind == 1 ? MultiParameterInputNumber
            : kind == 2               ? MultiParameterInputLength
            : kind == 3               ? MultiParameterInputAngle
            : kind == 8               ? MultiParameterInputPoint
            : kind == 10              ? MultiParameterInputFeature
                                      : 0;
        if (item == nullptr || needed == 0 || (item->GetAllowedInput() & needed) == 0)
            return 0;
        if (kind == 10) {
            int id = -1;
            multi->GetFeatureItem().GetFeatureID(id);
            return PassesFilter(document, id, item->GetFeatureItem().GetFeatureFilter());
        }
        return 1;
    }
    default:
        return 1;
    }
}

int CommandManager::SetParameterValue(int index, ParameterItemBase* value, int advance, int step)
{
    // The common way in for a new value. With advance set, a step that continues moves on to the
    // next empty parameter; step makes a group run the command even without advance. Returns 1
    // when the value is accepted or already there, and 0 when it is refused.
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || command->GetKind() == 0 || value == nullptr)
        return 0;
    ParameterItemBase* current = command->GetParameterItem(index);
    if (current == nullptr || !IsSettableType(value->GetType()))
        return 0;
    // A filled value needs a view, as points are converted through it, but clearing a parameter
    // works without one.
    if (!value->IsEmpty() && GetDraw2dView() == nullptr)
        return 0;
    // Setting the value a parameter already has counts as success and runs neither check nor step,
    // so a repeated input doesn't execute the command twice.
    if (current->IsEqual(value))
        return 1;

    // Feature checks work on a copy, so that a group may lose its refused features.
    std::unique_ptr<ParameterItemBase> checked(value->Clone());
    if (checked == nullptr)
        return 0;
    if (!checked->IsEmpty() && !PassesFeatureChecks(current, checked.get()))
        return 0;
    const int type = checked->GetType();
    // Points added to an array one at a time arrive without advance and skip the command's check;
    // they still go through the step below.
    if (type != ParameterItemTypePointArray || advance) {
        if (!CheckParameterValue(index, checked.get()))
            return 0;
        // The check may have ended the command or replaced the parameter.
        if (GetRunningCommand() != command || index >= command->GetParameterCount() || command->GetParameterItem(index) != current)
            return 0;
    }

    gp_Pnt2d world;
    const bool filledPoint = type == ParameterItemTypePoint && !checked->IsEmpty() && static_cast<const PointParameterItem*>(checked.get())->GetPoint(world);
    // Converted before the step, while the view's active drawing is the one the point was given
    // in. The point is passed as a temporary copy because the same variable also receives the
    // result.
    if (filledPoint)
        ConvertPointLocalToWorld(gp_Pnt2d(world), world);

    // A group that is still being collected is stored and shown in the selection, but the command
    // isn't run. The step comes when a caller sets step or advance.
    if (type == ParameterItemTypeFeatureGroup && !step && !advance) {
        CDWordArray before;
        HeldFeatures(current, before);
        current->SetValueFrom(checked.get());
        CDWordArray after;
        HeldFeatures(current, after);
        SelectionManager* selection = GetSelectionManager();
        int any = 0;
        for (INT_PTR i = 0; selection && i < before.GetSize(); ++i) {
            // For a group changing from 3, 5 to 5, 8 this releases 3, unless another parameter
            // holds it, and the loop below offers 5 and 8 to the selection.
            if (!Contains(after, before[i]) && !IsFeatureHeldByOtherParameter(index, static_cast<int>(before[i])))
                any |= selection->UnselectFeature(static_cast<long>(before[i]), 0);
        }
        for (INT_PTR i = 0; selection && i < after.GetSize(); ++i)
            any |= selection->SelectFeature(static_cast<long>(after[i]), 0);
        if (any)
            GetDraw2dDocument()->UpdateAllFeatures(1);
        UpdateParameterRow(index);
        return 1;
    }
    const int accepted = StoreAndStep(index, current, checked.get(), advance);
    // Only an accepted point becomes the last input point, in world coordinates.
    // ApplyPointInputMode adds relative input to it, so a refused point must not move that base.
    if (accepted && filledPoint && m_documentSite)
        m_documentSite->SetLastInputPoint(world);
    return accepted;
}

int CommandManager::StoreAndStep(int index, ParameterItemBase* current, const ParameterItemBase* value, int advance)
{
    CommandBase* command = GetRunningCommand();
    // Stores the value, shows it in the selection and runs the step. This copy of the old value is
    // what a refused step is rolled back to, so without it nothing is stored.
    std::unique_ptr<ParameterItemBase> backup(current->Clone());
    if (backup == nullptr)
        return 0;
    CDWordArray before;
    HeldFeatures(current, before);
    current->SetValueFrom(value);
    CDWordArray after;
    HeldFeatures(current, after);

    SelectionManager* selection = GetSelectionManager();
    // Only features whose state really changed are noted. A feature that was already selected
    // isn't in the list, and a rollback therefore leaves it selected.
    CDWordArray unselected;
    CDWordArray selected;
    for (INT_PTR i = 0; selection && i < before.GetSize(); ++i) {
        const int id = static_cast<int>(before[i]);
        if (!Contains(after, before[i]) && !IsFeatureHeldByOtherParameter(index, id) && selection->UnselectFeature(id, 0))
            unselected.Add(before[i]);
    }
    for (INT_PTR i = 0; selection && i < after.GetSize(); ++i) {
        if (selection->SelectFeature(static_cast<long>(after[i]), 0))
            selected.Add(after[i]);
    }
    // Drawn before the step, so the selection on screen already shows the new value while the
    // command executes.
    if (unselected.GetSize() + selected.GetSize() > 0)
        GetDraw2dDocument()->UpdateAllFeatures(1);

    if (StepCommand(index, advance))
        return 1;
    // A reset step cleared the inputs, this one with them.
    if (m_lastStepResult == CommandStepReset)
        return 0;

    // Execute may have ended the command or replaced its parameters: put the old value back
    // only into the item that took the new one.
    if (GetRunningCommand() == command && index < command->GetParameterCount() && command->GetParameterItem(index) == current) {
        current->SetValueFrom(backup.get());
        const int type = value->GetType();
        // The selection is rolled back only for single feature and multi values. If replacing
        // feature 3 by 5 is refused, 5 is unselected again, unless another parameter holds it, and
        // 3 is selected again.
        if (selection && (type == ParameterItemTypeFeature || type == ParameterItemTypeMulti)) {
            int any = 0;
            for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
                if (!IsFeatureHeldByOtherParameter(index, static_cast<int>(selected[i])))
                    any |= selection->UnselectFeature(static_cast<long>(selected[i]), 0);
            }
            for (INT_PTR i = 0; i < unselected.GetSize(); ++i)
                any |= selection->SelectFeature(static_cast<long>(unselected[i]), 0);
            if (any)
                GetDraw2dDocument()->UpdateAllFeatures(1);
        }
        UpdateParameterRow(index);
    }
    return 0;
}

int CommandManager::SetIntegerParameter(int index, int value)
{
    // This and the setters that follow wrap a plain value in a temporary item. A local object is
    // enough, because SetParameterValue works on a clone and copies the value over.
    IntegerParameterItem item;
    item.SetValue(value);
    return SetParameterValue(index, &item, 1);
}

int CommandManager::SetDoubleParameter(int index, double value)
{
    DoubleParameterItem item;
    item.SetValue(value);
    return SetParameterValue(index, &item, 1);
}

int CommandManager::SetLengthParameter(int index, double value)
{
    LengthParameterItem item;
    item.SetValue(value);
    return SetParameterValue(index, &item, 1);
}

int CommandManager::SetAngleParameter(int index, double angle)
{
    AngleParameterItem item;
    item.SetValue(angle);
    return SetParameterValue(index, &item, 1);
}

int CommandManager::SetScaleParameter(int index, double x, double y)
{
    ScaleParameterItem item;
    // A pair the item itself refuses doesn't reach the command.
    if (!item.SetScale(x, y))
        return 0;
    return SetParameterValue(index, &item, 1);
}

int CommandManager::SetPointParameter(int index, const gp_Pnt2d& point, int relative, int polar)
{
    PointParameterItem item;
    // Relative and polar input is resolved first, so the parameter holds a plain point in the
    // drawing's coordinates.
    item.SetPoint(ApplyPointInputMode(point, relative, polar));
    return SetParameterValue(index, &item, 1);
}

int CommandManager::SetFeatureParameter(int index, int featureId, const gp_Pnt2d& pickPoint)
{
    FeatureParameterItem item;
    item.SetFeature(featureId, pickPoint);
    return SetParameterValue(index, &item, 1);
}

int CommandManager::AddPointToPointList(int index, const gp_Pnt2d& point, int finish, int relative, int polar)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    const auto* current = dynamic_cast<const PointArrayParameterItem*>(command->GetParameterItem(index));
    if (current == nullptr)
        return 0;
    // The parameter's own item isn't touched. SetParameterValue compares the copy with it to see
    // whether there is a change, and needs the old value for a rollback.
    std::unique_ptr<PointArrayParameterItem> copy(static_cast<PointArrayParameterItem*>(current->Clone()));
    const gp_Pnt2d local = ApplyPointInputMode(point, relative, polar);
    gp_Pnt2d last;
    // A point exactly equal to the last one isn't added again, but the call goes on, so the same
    // place can be given once more just to finish the list.
    const bool same = copy->GetLastPoint(last) && last.X() == local.X() && last.Y() == local.Y();
    if (!same && !copy->AddPoint(local))
        return 0;
    copy->SetFinished(finish);
    // Starts as the local point, which stays in use when there is no view to convert it. It is
    // recorded here because SetParameterValue records the last input only for single points.
    gp_Pnt2d world = local;
    ConvertPointLocalToWorld(local, world);
    const int accepted = SetParameterValue(index, copy.get(), 0);
    if (accepted && m_documentSite)
        m_documentSite->SetLastInputPoint(world);
    return accepted;
}

int CommandManager::RemoveLastPoint(int index)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    const auto* current = dynamic_cast<const PointArrayParameterItem*>(command->GetParameterItem(index));
    if (current == nullptr)
        return 0;
    std::unique_ptr<PointArrayParameterItem> copy(static_cast<PointArrayParameterItem*>(current->Clone()));
    copy->RemoveLastPoint();
    // Taking a point back reopens the list, so further points can follow.
    copy->SetFinished(0);
    return SetParameterValue(index, copy.get(), 0);
}

int CommandManager::AddFeatureToList(int index, int featureId, const gp_Pnt2d& pickPoint, int advance)
{
    CommandBase* command = GetRunningCommand();
    const auto* current = command ? dynamic_cast<const FeatureListParameterItem*>(command->GetParameterItem(index)) : nullptr;
    if (current == nullptr)
        return 0;
    std::unique_ptr<FeatureListParameterItem> copy(static_cast<FeatureListParameterItem*>(current->Clone()));
    // A feature already in the list counts as success and is left there. Since ToggleFeature is
    // reached only for an id that isn't in the list, it is used here for adding alone.
    if (current->Contains(featureId))
        return 1;
    copy->ToggleFeature(featureId, pickPoint);
    return SetParameterValue(index, copy.get(), advance);
}

int CommandManager::AddFeatureToSequence(int index, int featureId, const gp_Pnt2d& pickPoint, int advance)
{
    CommandBase* command = GetRunningCommand();
    const auto* current = command ? dynamic_cast<const FeatureSequenceParameterItem*>(command->GetParameterItem(index)) : nullptr;
    if (current == nullptr)
        return 0;
    std::unique_ptr<FeatureSequenceParameterItem> copy(static_cast<FeatureSequenceParameterItem*>(current->Clone()));
    // Appended without asking whether the feature is already there, unlike in AddFeatureToList, as
    // the order of the picks is part of a sequence's value.
    copy->AppendFeature(featureId, pickPoint);
    return SetParameterValue(index, copy.get(), advance);
}

int CommandManager::RemoveLastFeature(int index)
{
    CommandBase* command = GetRunningCommand();
    const auto* current = command ? dynamic_cast<const FeatureSequenceParameterItem*>(command->GetParameterItem(index)) : nullptr;
    if (current == nullptr)
        return 0;
    std::unique_ptr<FeatureSequenceParameterItem> copy(static_cast<FeatureSequenceParameterItem*>(current->Clone()));
    copy->RemoveLastFeature();
    // As with the points, removing the last feature reopens the sequence.
    copy->SetFinished(0);
    return SetParameterValue(index, copy.get(), 0);
}

int CommandManager::FilterGroupParameter(int index, const SelectionFilter& filter)
{
    CommandBase* command = GetRunningCommand();
    const ParameterItemBase* current = command ? command->GetParameterItem(index) : nullptr;
    if (current == nullptr)
        return 0;
    // Another type of parameter has nothing to filter and counts as success, but an empty group
    // gives 0, since it offers nothing to go on with.
    if (current->GetType() != ParameterItemTypeFeatureGroup)
        return 1;
    if (current->IsEmpty())
        return 0;
    const Draw2dDocument* document = GetDraw2dDocument();
    std::unique_ptr<FeatureGroupParameterItem> copy(static_cast<FeatureGroupParameterItem*>(current->Clone()));
    CDWordArray ids;
    copy->GetFeatureIds(ids);
    int dropped = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const Feature2dBase* feature = document ? document->GetFeature(id) : nullptr;
        // An id without a feature in the document is dropped like one the filter refuses, so the
        // filter is never asked about null.
        if (feature == nullptr || !filter.IsFeatureSelectable(document, feature)) {
            copy->RemoveId(id);
            dropped = 1;
        }
    }
    // If everything passed, the parameter isn't set again and no step runs. Otherwise the reduced
    // group is set with step and advance, so the command runs with it.
    if (!dropped)
        return 1;
    return SetParameterValue(index, copy.get(), 1, 1);
}

int CommandManager::ClearParameter(int index, int advance)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    const ParameterItemBase* current = command->GetParameterItem(index);
    if (current == nullptr || !current->IsClearable())
        return 0;
    // A copy is emptied and set like any other value, so the command can check the clearing, and a
    // refusal puts the old value back.
    std::unique_ptr<ParameterItemBase> empty(current->Clone());
    if (empty == nullptr || !empty->Clear())
        return 0;
    return SetParameterValue(index, empty.get(), advance);
}

int CommandManager::ResetParameter(int index)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    const ParameterItemBase* current = command->GetParameterItem(index);
    // Values with retention 1 or 2 survive a reset; the others are cleared without moving on to
    // another parameter.
    if (current == nullptr || current->GetRetention() == 1 || current->GetRetention() == 2)
        return 0;
    return ClearParameter(index, 0);
}

int CommandManager::ResetAllParameters()
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    EndModifierInput();
    // The features of all parameters are released together and before the clearing, while the
    // items can still name them.
    UnselectParameterFeatures(command);
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ResetParameter(i);
        // A reset step may end the command.
        if (GetRunningCommand() != command)
            return 0;
    }
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        // The input starts over at the first empty parameter that can be edited. A retained one
        // that still has its value is passed over.
        const ParameterItemBase* item = command->GetParameterItem(i);
        if (item != nullptr && item->IsEmpty() && item->IsEditable()) {
            SelectParameter(i);
            break;
        }
    }
    command->UpdatePointerInputParameter();
    for (int i = 0; i < command->GetParameterCount(); ++i)
        UpdateParameterRow(i);
    return 1;
}

int CommandManager::FinishInput()
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    const int index = command->GetCurrentParameter();
    if (index < 0 || index >= command->GetParameterCount())
        return 0;
    ParameterItemBase* item = command->GetParameterItem(index);
    if (item == nullptr)
        return 0;
    // Marks the current input as finished on the live item and then runs the step with advance. A
    // type without such an end of input is refused, so the caller learns that nothing was done.
    switch (item->GetType()) {
    case ParameterItemTypePointArray:
        static_cast<PointArrayParameterItem*>(item)->SetFinished(1);
        break;
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequence:
        static_cast<FeaturePickArrayItem*>(item)->SetFinished(1);
        break;
    case ParameterItemTypeFeatureSequenceList: {
        auto* list = static_cast<FeatureSequenceListParameterItem*>(item);
        // Finishing a list of sequences takes two calls: the first closes the open sequence, and
        // the next one, finding it closed, closes the whole list.
        if (list->IsLastSequenceFinished())
            list->SetFinished(1);
        else
            list->FinishLastSequence();
        break;
    }
    // A group gets no flag here; the step alone tells the command that the collecting is over.
    case ParameterItemTypeFeatureGroup:
        break;
    default:
        return 0;
    }
    return StepCommand(index, 1);
}

int CommandManager::UnselectAll()
{
    SelectionManager* selection = GetSelectionManager();
    // The property bar is cleared only when the selection really changed. A second call on an
    // empty selection returns 0.
    if (selection == nullptr || !selection->UnselectAll(1))
        return 0;
    if (m_propertyBarSink)
        m_propertyBarSink->ClearFeatureProperties();
    return 1;
}

gp_Pnt2d CommandManager::ApplyPointInputMode(const gp_Pnt2d& point, int relative, int polar) const
{
    gp_Pnt2d result = point;
    // For polar input X is the length and Y the angle in degrees: (10, 90) becomes (0, 10). With
    // relative input and a last point of (5, 5) in local coordinates, the result is then (5, 15).
    if (polar) {
        gp_Vec2d vector(point.X(), 0.0);
        gp_Trsf2d rotation;
        rotation.SetRotation(gp_Pnt2d(0, 0), point.Y() * M_PI / 180.0);
        vector.Transform(rotation);
        result.SetCoord(vector.X(), vector.Y());
    }
    if (relative && m_documentSite) {
        gp_Pnt2d last = m_documentSite->GetLastInputPoint();
        // The last point is stored in world coordinates, while the input is local to the active
        // drawing, so it is converted before the two are added. Without a view it is added
        // unconverted.
        ConvertPointWorldToLocal(gp_Pnt2d(last), last);
        result.SetCoord(result.X() + last.X(), result.Y() + last.Y());
    }
    return result;
}

int CommandManager::ConvertPointLocalToWorld(const gp_Pnt2d& local, gp_Pnt2d& world) const
{
    // Converts for the drawing that is active in the view. Without a view it returns 0 and leaves
    // the output as the caller set it, so callers fill it with a usable value beforehand.
    const Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return 0;
    view->ConvertPointLocalToWorld(view->GetActiveDrawingFeature(), local, world);
    return 1;
}

int CommandManager::ConvertPointWorldToLocal(const gp_Pnt2d& world, gp_Pnt2d& local) const
{
    const Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return 0;
    view->ConvertPointWorldToLocal(view->GetActiveDrawingFeature(), world, local);
    return 1;
}

int CommandManager::ConvertPointWorldToClient(const gp_Pnt2d& world, CPoint& client) const
{
    const Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return 0;
    view->ConvertPointWorldToClient(world, client);
    return 1;
}

int CommandManager::ZoomAll()
{
    // The view calls from here on go straight to the active view and answer 0 when there is none.
    Draw2dView* view = GetDraw2dView();
    return view ? view->ZoomAll() : 0;
}

int CommandManager::ZoomPaper()
{
    Draw2dView* view = GetDraw2dView();
    return view ? view->ZoomPaper() : 0;
}

int CommandManager::ZoomIn(double factor)
{
    Draw2dView* view = GetDraw2dView();
    return view ? view->ZoomIn(factor) : 0;
}

int CommandManager::ZoomOut(double factor)
{
    Draw2dView* view = GetDraw2dView();
    return view ? view->ZoomOut(factor) : 0;
}

int CommandManager::ZoomInAt(double factor, const CPoint& client)
{
    Draw2dView* view = GetDraw2dView();
    return view ? view->ZoomIn(client, factor) : 0;
}

int CommandManager::ZoomOutAt(double factor, const CPoint& client)
{
    Draw2dView* view = GetDraw2dView();
    return view ? view->ZoomOut(client, factor) : 0;
}

int CommandManager::MoveViewBy(int dx, int dy)
{
    Draw2dView* view = GetDraw2dView();
    return view ? view->MoveView(dx, dy) : 0;
}

int CommandManager::RestoreView()
{
    Draw2dView* view = GetDraw2dView();
    return view ? view->RestoreView() : 0;
}

int CommandManager::ShowLayerTable()
{
    if (m_tabViewSite == nullptr)
        return 0;
    m_tabViewSite->ShowLayerTableTab();
    return 1;
}

int CommandManager::ShowDrawingTable()
{
    if (m_tabViewSite == nullptr)
        return 0;
    m_tabViewSite->ShowDrawingTableTab();
    return 1;
}

// --- Typed input ---------------------------------------------------------------------------

int CommandManager::EnterParameterText(int index, const CString& text)
{
    CommandBase* command = GetRunningCommand();
    // Taken before the input, so the test below can tell whether this text caused a step. Without
    // it, the stored step result might stem from an earlier input.
    const unsigned steps = m_stepCount;
    const int taken = SetParameterText(index, text);
    // A step that made something, reset or ended has chosen its next input itself.
    if (!taken || command == nullptr || GetRunningCommand() != command ||
        (m_stepCount != steps && m_lastStepResult != CommandStepContinue))
        return taken;
    // Goes to the next editable parameter in order, filled or not, and doesn't wrap around. This
    // differs from AdvanceParameter, which seeks empty ones in a circle, and it replaces the
    // choice made there. After the last editable one the current parameter stays.
    for (int next = index + 1; next < command->GetParameterCount(); ++next) {
        const ParameterItemBase* item = command->GetParameterItem(next);
        if (item != nullptr && item->IsEditable()) {
            if (next != command->GetCurrentParameter())
                SelectParameter(next);
            break;
        }
    }
    return taken;
}

int CommandManager::SetParameterText(int index, const CString& text)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || command->GetKind() == 0)
        return 0;
    const ParameterItemBase* current = command->GetParameterItem(index);
    if (current == nullptr)
        return 0;
    const int type = current->GetType();
    // Two ranges over the type numbers plus the multi type. Features can't be typed, so a text for
    // them is refused before it is read.
    const bool typed = (type >= ParameterItemTypeDouble && type <= ParameterItemTypeInteger) || (type >= ParameterItemTypeScale && type <= ParameterItemTypePointArray) || type == ParameterItemTypeMulti;
    if (!typed)
        return 0;
    // An empty text clears the parameter and moves on, and ClearParameter refuses this for an item
    // that can't be cleared.
    if (text.IsEmpty())
        return ClearParameter(index, 1);

    double number = 0;
    gp_Pnt2d point;
    int relative = 0;
    int polar = 0;
    switch (type) {
    case ParameterItemTypeDouble:
        // In each of these cases a text that can't be read gives 0 and leaves the parameter as it
        // is.
        return EvaluateNumberText(text, number) ? SetDoubleParameter(index, number) : 0;
    case ParameterItemTypeLength:
        return EvaluateNumberText(text, number) ? SetLengthParameter(index, number) : 0;
    case ParameterItemTypeAngle:
        return EvaluateNumberText(text, number) ? SetAngleParameter(index, number) : 0;
    case ParameterItemTypeInteger: {
        int value = 0;
        return EvaluateIntegerText(text, value) ? SetIntegerParameter(index, value) : 0;
    }
    case ParameterItemTypeScale: {
        double y = 0;
        return EvaluatePairText(text, number, y) ? SetScaleParameter(index, number, y) : 0;
    }
    case ParameterItemTypePoint:
        return EvaluatePointText(text, point, relative, polar) ? SetPointParameter(index, point, relative, polar) : 0;
    case ParameterItemTypePointArray:
        return EvaluatePointText(text, point, relative, polar)
            ? AddPointToPointList(index, point, 0, relative, polar)
            : 0;
    default:
        break;
    }

    // An item of alternatives: a point when offered and readable, else a number.
    const auto* multi = static_cast<const MultiParameterItem*>(current);
    const WORD offers = multi->GetAllowedInput();
    // Cloned from the parameter's item, so the typed value is put into an item that already has
    // the parameter's settings.
    std::unique_ptr<MultiParameterItem> copy(static_cast<MultiParameterItem*>(multi->Clone()));
    if ((offers & MultiParameterInputPoint) && EvaluatePointText(text, point, relative, polar)) {
        PointParameterItem value;
        value.SetPoint(ApplyPointInputMode(point, relative, polar));
        // If the copy doesn't take the point, the text is still tried as a number below.
        if (copy->SetValueFrom(&value))
            return SetMultiParameter(index, copy.get(), 1);
    }
    if (!(offers & (MultiParameterInputNumber | MultiParameterInputLength | MultiParameterInputAngle)) || !EvaluateNumberText(text, number))
        return 0;
    DoubleParameterItem asNumber;
    LengthParameterItem asLength;
    AngleParameterItem asAngle;
    // The first type on offer wins, in the order number, length, angle. If number and angle are
    // both allowed, a typed 45 is stored as a number. The casts give the three branches one common
    // pointer type.
    DoubleParameterItem* value = (offers & MultiParameterInputNumber) ? &asNumber
        : (offers & MultiParameterInputLength)                        ? static_cast<DoubleParameterItem*>(&asLength)
                                                                      : static_cast<DoubleParameterItem*>(&asAngle);
    value->SetValue(number);
    if (!copy->SetValueFrom(value))
        return 0;
    return SetMultiParameter(index, copy.get(), 1);
}

// --- Groups, sequence lists, components, alternatives --------------------------------------

int CommandManager::UpdateFeatureGroup(int index, const CDWordArray& ids, int rangeKind,
    const TColgp_SequenceOfPnt2d& points, int add, int step, int advance)
{
    CommandBase* command = GetRunningCommand();
    const auto* current = command ? dynamic_cast<const FeatureGroupParameterItem*>(command->GetParameterItem(index)) : nullptr;
    if (current == nullptr)
        return 0;
    std::unique_ptr<FeatureGroupParameterItem> copy(static_cast<FeatureGroupParameterItem*>(current->Clone()));
    // A range kind of 0 means that the ids come without a range shape, so the points are ignored.
    // The copy then takes the usual way; with step and advance both 0 it is stored without running
    // the command.
    if (add) {
        if (rangeKind != 0)
            copy->AddRange(ids, rangeKind, points);
        else
            copy->AddIds(ids);
    } else {
        if (rangeKind != 0)
            copy->ReplaceRange(ids, rangeKind, points);
        else
            copy->ReplaceIds(ids);
    }
    return SetParameterValue(index, copy.get(), advance, step);
}

int CommandManager::AddFeatureToSequenceList(int index, int featureId, const gp_Pnt2d& pickPoint, int advance)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || command->GetKind() == 0 || GetDraw2dView() == nullptr)
        return 0;
    auto* current = dynamic_cast<FeatureSequenceListParameterItem*>(command->GetParameterItem(index));
    if (current == nullptr || !PassesFilter(GetDraw2dDocument(), featureId, current->GetFeatureFilter()))
        return 0;
    std::unique_ptr<FeatureSequenceListParameterItem> copy(static_cast<FeatureSequenceListParameterItem*>(current->Clone()));
    // Tried on a copy first: if the pick changes nothing it counts as success, and the command can
    // check the resulting list before the parameter itself is touched.
    copy->AddPick(featureId, pickPoint);
    if (current->IsEqual(copy.get()))
        return 1;
    if (!CheckParameterValue(index, copy.get()))
        return 0;
    // The check may have ended the command or replaced the parameter, and the pointer to the live
    // item would then be stale.
    if (GetRunningCommand() != command || index >= command->GetParameterCount() || command->GetParameterItem(index) != current)
        return 0;

    std::unique_ptr<ParameterItemBase> backup(current->Clone());
    // The same pick is made on the live item, which the step then works on. In contrast to
    // StoreAndStep, the feature is selected only after the step has accepted it, so a refusal has
    // no selection to roll back.
    current->AddPick(featureId, pickPoint);
    const int accepted = StepCommand(index, advance);
    // The step may have ended the command (whose end unselected its features) or replaced
    // the parameter: select only for the command that still holds the pick, and put the
    // old value back only into the item that took the new one.
    const bool same = GetRunningCommand() == command && index < command->GetParameterCount()
        && command->GetParameterItem(index) == current;
    if (!accepted) {
        if (same)
            current->SetValueFrom(backup.get());
        return 0;
    }
    SelectionManager* selection = GetSelectionManager();
    if (same && selection && selection->SelectFeature(featureId, 0))
        GetDraw2dDocument()->UpdateAllFeatures(1);
    return 1;
}

int CommandManager::SetDrawComponentParameter(int index, int defineId)
{
    const Draw2dDocument* source = GetComponentSourceDocument();
    DrawComponentParameterItem item;
    // Without a source document the item gets a null table, and the id is set all the same;
    // whether that passes is left to SetParameterValue and the command.
    item.SetDefineTable(source ? source->GetComponentDefineTable() : nullptr);
    item.SetDefineId(defineId);
    return SetParameterValue(index, &item, 1);
}

int CommandManager::SetMultiParameter(int index, MultiParameterItem* value, int advance)
{
    if (value == nullptr || value->GetType() != ParameterItemTypeMulti)
        return 0;
    return SetParameterValue(index, value, advance);
}

int CommandManager::UnselectFeatureUnlessHeld(int featureId, int /*index*/, int modifierIndex, int refresh)
{
    const CommandBase* command = GetRunningCommand();
    SelectionManager* selection = GetSelectionManager();
    if (selection == nullptr)
        return 0;
    // One parameter holding the feature is enough to keep it selected. Only single feature
    // parameters are examined, and without a command the loop is skipped and the feature is
    // unselected.
    for (int i = 0; command != nullptr && i < command->GetParameterCount(); ++i) {
        const ParameterItemBase* item = command->GetParameterItem(i);
        int id = -1;
        if (item != nullptr && item->GetType() == ParameterItemTypeFeature
            && static_cast<const FeatureParameterItem*>(item)->GetFeatureID(id) && id == featureId)
            return 0;
    }
    if (const ParameterModifierBase* active = command ? command->GetActiveModifier() : nullptr) {
        for (int i = 0; i < active->GetSubParameterCount(); ++i) {
            const auto* sub = dynamic_cast<const FeatureParameterItem*>(active->GetSubParameter(i));
            // The modifier's own input at modifierIndex doesn't count, as it is the one giving the
            // feature up; the same feature in another of its inputs keeps it selected.
            if (i != modifierIndex && sub != nullptr && sub->IsSameFeature(featureId))
                return 0;
        }
    }
    return selection->UnselectFeature(featureId, refresh) ? 1 : 0;
}
