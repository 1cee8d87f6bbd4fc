// The command manager's keys, completion of input and the double click.
#include "CommandManager.h"

#include "CommandBase.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "Feature2dBase.h"
#include "FeatureSelectTypes.h"
#include "FeatureSequenceListParameterItem.h"
#include "FeatureTrackerBase.h"
#include "ParameterItemType.h"
#include "SelectionManager.h"

#include <QGuiApplication>
#include <QWidget>

#include <memory>

namespace {

// These values match the Windows virtual-key codes, so OnKeyDown has to be given keys in that
// numbering and not as Qt::Key values.
constexpr UINT kKeyBackspace = 8;
constexpr UINT kKeyEnter = 13;
constexpr UINT kKeyEscape = 27;
constexpr UINT kKeyPageUp = 33;
constexpr UINT kKeyPageDown = 34;
constexpr UINT kKeyLeft = 37;
constexpr UINT kKeyUp = 38;
constexpr UINT kKeyRight = 39;
constexpr UINT kKeyDown = 40;

constexpr double kKeyZoomFactor = 0.2;
constexpr int kKeyPanPixels = 30;
constexpr UINT kTextEditCommand = 33783;

// Shift or Ctrl held now: the range pick adds to what is there.
int IsAddModeHeld()
{
    // queryKeyboardModifiers asks the system for the present state, while keyboardModifiers would
    // give the state as of the last event Qt handled.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return (held & (Qt::ShiftModifier | Qt::ControlModifier)) ? 1 : 0;
}

// These types gather several picks into one value, so Enter must close the value through
// FinishInput instead of moving on to the next parameter.
bool IsMultiPartInput(int type)
{
    switch (type) {
    case ParameterItemTypePointArray:
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequenceList:
    case ParameterItemTypeFeatureSequence:
    case ParameterItemTypeFeatureGroup:
        return true;
    default:
        return false;
    }
}

} // namespace

// The result is 1 for every key, including those without a case and those whose handler had
// nothing to do.
int CommandManager::OnKeyDown(UINT key, UINT repeatCount, UINT /*flags*/)
{
    switch (key) {
    case kKeyBackspace:
        TakeBackInput();
        break;
    case kKeyEnter:
        CompleteInput();
        break;
    case kKeyEscape:
        CancelInput();
        break;
    case kKeyPageUp:
        ZoomIn(kKeyZoomFactor);
        break;
    case kKeyPageDown:
        ZoomOut(kKeyZoomFactor);
        break;
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
        MoveViewByKey(key, repeatCount);
        break;
    default:
        break;
    }
    return 1;
}

void CommandManager::MoveViewByKey(UINT key, UINT repeatCount)
{
    Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return;
    // An active tracker that is not being dragged takes the arrow keys. During a drag, or without
    // a tracker, they pan the view, and then repeatCount has no effect: each call moves by 30
    // pixels.
    if (FeatureTrackerBase* tracker = GetActiveTracker(); tracker != nullptr && !IsTracking()) {
        tracker->Move(view, key, repeatCount);
        return;
    }
    switch (key) {
    case kKeyLeft:
        MoveViewBy(kKeyPanPixels, 0);
        break;
    case kKeyUp:
        MoveViewBy(0, -kKeyPanPixels);
        break;
    case kKeyRight:
        MoveViewBy(-kKeyPanPixels, 0);
        break;
    case kKeyDown:
        MoveViewBy(0, kKeyPanPixels);
        break;
    default:
        break;
    }
}

// --- Enter -----------------------------------------------------------------------------------

int CommandManager::CompleteInput()
{
    // An open range pick comes first, so Enter closes the shape before it can finish or advance a
    // parameter.
    if (m_rangePickActive) {
        CompleteRangePick();
        return 1;
    }
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || command->GetKind() == 0)
        return 0;
    if (IsMultiPartInput(GetCurrentParameterType()))
        return FinishInput();
    // With three parameters, Enter on index 1 selects index 2. On index 2 there is nothing further
    // to select, and a negative index selects nothing; both still return 1.
    const int index = command->GetCurrentParameter();
    if (index >= 0 && index + 1 < command->GetParameterCount())
        SelectParameter(index + 1);
    return 1;
}

int CommandManager::CompleteRangePick()
{
    if (!m_rangePickActive)
        return 0;
    // The modifiers are read once, before any picking, so the whole completion uses one answer
    // even if the key is released meanwhile.
    const int add = IsAddModeHeld();
    if (CommandBase* command = GetRunningCommand()) {
        const int index = command->GetCurrentParameter();
        const int shape = GetParameterShapeMode(index);
        // Only a feature group with a polygon or polyline shape can use the points. In other cases
        // Enter is taken but the points stay and the pick remains open.
        if (GetCurrentInputType() != ParameterItemTypeFeatureGroup
            || (shape != FeatureSelectShapePolygon && shape != FeatureSelectShapePolyline))
            return 1;
        // The points are copied because the pick below may lead to m_rangePoints being emptied
        // while its argument is still in use.
        const TColgp_SequenceOfPnt2d points = m_rangePoints;
        // The last three arguments are 1, 0, 0 with Shift or Ctrl held and 0, 1, 1 without.
        PickRangeParameter(index, shape, points, add, add ? 0 : 1, add ? 0 : 1);
        EndRangePick();
        return 1;
    }
    // With no command there is no parameter to give the shape, so it comes from the selection
    // option.
    const int shape = GetOption("SelectionShapeMode", 1);
    if (shape != FeatureSelectShapePolygon && shape != FeatureSelectShapePolyline)
        return 1;
    const TColgp_SequenceOfPnt2d points = m_rangePoints;
    SelectRange(shape, points, add);
    EndRangePick();
    return 1;
}

void CommandManager::EndRangePick()
{
    // The points go before the view is restored and the overlay redrawn, so the abandoned shape is
    // not drawn again.
    DropRangePoints();
    RestoreView();
    if (CommandDrawViewSite* site = GetActiveDrawViewSite())
        DrawOverlay(site->GetViewWindow(), nullptr);
}

// --- Backspace -------------------------------------------------------------------------------

int CommandManager::TakeBackRangePoint()
{
    if (!m_rangePickActive)
        return 0;
    // The sequence counts from 1, so its length is also the index of the last point: with three
    // points, Remove(3) leaves two.
    if (m_rangePoints.Length() > 0)
        m_rangePoints.Remove(m_rangePoints.Length());
    // Taking back the last remaining point drops the range input as a whole instead of leaving an
    // empty one.
    if (m_rangePoints.IsEmpty())
        DropRangePoints();
    RestoreView();
    if (CommandDrawViewSite* site = GetActiveDrawViewSite())
        DrawOverlay(site->GetViewWindow(), nullptr);
    return 1;
}

int CommandManager::TakeBackInput()
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return TakeBackRangePoint();
    const int index = command->GetCurrentParameter();
    // The current parameter's type decides what one step back means. For a feature group it is a
    // corner of the range being drawn, not a feature already picked; types not listed ignore the
    // key.
    switch (GetCurrentParameterType()) {
    case ParameterItemTypePointArray:
        return RemoveLastPoint(index);
    case ParameterItemTypeFeatureSequence:
        return RemoveLastFeature(index);
    case ParameterItemTypeFeatureSequenceList:
        return RemoveLastSequenceFeature(index);
    case ParameterItemTypeFeatureGroup:
        return TakeBackRangePoint();
    default:
        return 0;
    }
}

// The shorter value is built by replaying all picks but the last into a cleared clone. It is then
// checked, put into the live item and offered to the command, and the old value is restored if the
// command refuses it.
int CommandManager::RemoveLastSequenceFeature(int index)
{
    CommandBase* command = GetRunningCommand();
    auto* current = command ? dynamic_cast<FeatureSequenceListParameterItem*>(command->GetParameterItem(index)) : nullptr;
    // A closed last sequence stays as it is.
    if (current == nullptr || current->GetSequenceCount() == 0 || current->IsLastSequenceFinished())
        return 0;
    std::unique_ptr<FeatureSequenceListParameterItem> shorter(
        static_cast<FeatureSequenceListParameterItem*>(current->Clone()));
    shorter->Clear();
    const int last = current->GetSequenceCount() - 1;
    int removed = -1;
    // With sequences 3, 5 and 8, 9, the first is replayed and finished, the second gets only 8,
    // and removed becomes 9.
    for (int s = 0; s <= last; ++s) {
        CDWordArray ids;
        TColgp_SequenceOfPnt2d points;
        current->GetFeatureIds(s, ids);
        current->GetPoints(s, points);
        INT_PTR keep = ids.GetSize();
        if (s == last && keep > 0) {
            --keep;
            removed = static_cast<int>(ids[keep]);
        }
        for (INT_PTR i = 0; i < keep; ++i) {
            // Ids count from 0 and points from 1, so ids[i] belongs to point i + 1. An id without
            // a stored point is replayed with (0, 0).
            const gp_Pnt2d pick = i < points.Length() ? points.Value(static_cast<int>(i) + 1) : gp_Pnt2d(0, 0);
            shorter->AddPick(static_cast<int>(ids[i]), pick);
        }
        // Earlier sequences must be finished, or the next pick would join them. The last one stays
        // open so that picking can go on.
        if (s < last && keep > 0)
            shorter->FinishLastSequence();
    }
    // The feature taken back was the only one, so the parameter is cleared instead of being set to
    // an empty list.
    if (shorter->GetSequenceCount() == 0)
        return ClearParameter(index, 0);
    if (!CheckParameterValue(index, shorter.get()))
        return 0;
    // The check may have ended the command or replaced the item. The command is compared first, so
    // the old pointer is not followed unless it is still the running one.
    if (GetRunningCommand() != command || index >= command->GetParameterCount() || command->GetParameterItem(index) != current)
        return 0;
    // The live item is changed in place, so its old value has to be saved before the command can
    // refuse the new one.
    std::unique_ptr<ParameterItemBase> backup(current->Clone());
    current->SetValueFrom(shorter.get());
    const int accepted = StepCommand(index, 0);
    // The step can also end the command or replace the item. Neither current nor the backup may be
    // applied to it unless this holds.
    const bool same = GetRunningCommand() == command && index < command->GetParameterCount()
        && command->GetParameterItem(index) == current;
    if (!accepted) {
        if (same)
            current->SetValueFrom(backup.get());
        return 0;
    }
    // The feature loses its selection only when nothing else needs it. If a sequence 4, 6, 4 loses
    // its last 4, the first 4 still holds the feature and it stays selected.
    if (same && removed != -1 && !IsFeatureHeldByOtherParameter(index, removed)) {
        int stillHeld = 0;
        for (int s = 0; s < current->GetSequenceCount() && !stillHeld; ++s) {
            CDWordArray ids;
            current->GetFeatureIds(s, ids);
            for (INT_PTR i = 0; i < ids.GetSize(); ++i)
                stillHeld |= static_cast<int>(ids[i]) == removed ? 1 : 0;
        }
        SelectionManager* selection = GetSelectionManager();
        if (!stillHeld && selection != nullptr)
            selection->UnselectFeature(removed, 1);
    }
    UpdateParameterRow(index);
    return 1;
}

// --- Esc -------------------------------------------------------------------------------------

void CommandManager::RefreshTrackerCursor()
{
    const CommandDrawViewSite* site = GetActiveDrawViewSite();
    QWidget* window = site ? site->GetViewWindow() : nullptr;
    // OnSetCursor gets the first chance to choose a cursor; the arrow is set only when it returns
    // 0.
    if (window != nullptr && !OnSetCursor(window, 1, 0))
        window->setCursor(Qt::ArrowCursor);
}

// Each Esc cancels one thing and returns, in this order: view operation, range pick, drag,
// selection. A second press is needed to reach the next one.
void CommandManager::CancelInput()
{
    if (m_viewCommand.GetMode() != 0) {
        EndViewOperation();
        return;
    }
    if (m_rangePickActive) {
        EndRangePick();
        return;
    }
    if (IsTracking()) {
        FeatureTrackerBase* tracker = GetActiveTracker();
        Draw2dView* view = GetDraw2dView();
        if (tracker != nullptr)
            tracker->CancelTrack(view);
        if (view != nullptr)
            view->InvalidateView();
        // The drag cursor no longer applies once tracking is cancelled, and it should not have to
        // wait for a mouse move to change.
        RefreshTrackerCursor();
        return;
    }
    const SelectionManager* selection = GetSelectionManager();
    if (!HasRunningCommand() && selection != nullptr && !selection->IsSelectionEmpty()) {
        FeatureTrackerBase* tracker = GetActiveTracker();
        const Draw2dView* view = GetDraw2dView();
        // The handle test must come before UnselectAll, since the tracker may go away with the
        // selection. Only the result is kept for afterwards.
        int overHandle = 0;
        if (tracker != nullptr && view != nullptr) {
            const float tolerance = static_cast<float>(GetOption("SnapBoxSize", 8));
            gp_Pnt2d world = m_cursorWorldPoint;
            Gdiplus::PointF client;
            view->ConvertPointWorldToClient(world, client);
            overHandle = tracker->HitTest(view, client, tolerance, 0) ? 1 : 0;
        }
        UnselectAll();
        // The cursor needs resetting only if it was over a handle that has just lost its
        // selection.
        if (overHandle)
            RefreshTrackerCursor();
        return;
    }
    // Reached when nothing above applied, also with a command running: that command is not ended
    // here, and Esc goes to the frame's command bar.
    if (m_frameSite)
        m_frameSite->ActivateCommandBar(1);
    return;
}

// --- Double click ----------------------------------------------------------------------------

void CommandManager::OnLButtonDblClk(UINT /*flags*/, const CPoint& point)
{
    Draw2dDocument* document = GetDraw2dDocument();
    Draw2dView* view = GetDraw2dView();
    if (m_tabViewSite == nullptr || document == nullptr)
        return;
    // Inside a command a double click only completes a point array or an open range pick. It never
    // goes on to open a text or an object.
    if (HasRunningCommand()) {
        if (GetCurrentParameterType() == ParameterItemTypePointArray)
            FinishInput();
        else if (m_rangePickActive)
            CompleteRangePick();
        return;
    }
    if (m_rangePickActive) {
        CompleteRangePick();
        return;
    }
    if (IsTracking() || view == nullptr)
        return;
    SelectionManager* selection = document->GetSelectionManager();
    if (selection == nullptr)
        return;
    gp_Pnt2d world;
    view->ConvertPointClientToWorld(point, world, 0);
    const int displayState = GetOption("SelectionDisplayStateMode", 0);
    // The filter counts only in mode 1; otherwise a null filter is passed to the pick.
    const SelectionFilter* filter = document->GetSelectionFilterMode() == 1 ? document->GetSelectionFilter() : nullptr;
    long id = -1;
    if (!selection->PickByPoint(view, world, GetPickAperture(), displayState, 0xFFFFFFFFul, filter, id, 0))
        return;
    const Feature2dBase* feature = document->GetFeature(static_cast<int>(id));
    if (feature == nullptr)
        return;
    switch (feature->GetFeatureType()) {
    case FeatureTypeText:
        // The text is selected before the edit command is posted, so the selection is in place
        // when that command is handled.
        SelectTextForEditing(id, world);
        if (m_frameSite)
            m_frameSite->PostCommand(kTextEditCommand);
        break;
    case FeatureTypeOleObject:
        // Embedded objects stay passive (with or without Ctrl): no server to open them with.
        DialogService::Current().ShowMessage(GetPassiveObjectMessage());
        break;
    default:
        break;
    }
}

CString CommandManager::GetPassiveObjectMessage()
{
    // The text tells the user that embedded objects cannot be opened in this environment. The
    // literal must stay UTF-8, because that is what the conversion expects.
    return CStringFromUtf8("埋め込みオブジェクトはこの環境では開けません。");
}

// --- Selection ---------------------------------------------------------------------------

void CommandManager::SelectTextForEditing(long id, const gp_Pnt2d& world)
{
    SelectionManager* selection = GetSelectionManager();
    if (selection == nullptr)
        return;
    TColgp_SequenceOfPnt2d points;
    points.Append(world);
    // The earlier selection goes first, so the text is the only feature selected when editing
    // starts.
    selection->UnselectAll(0);
    selection->SelectFeature(id, FeatureSelectShapePoint, points, 1, 1);
}

void CommandManager::SelectRange(int shape, const TColgp_SequenceOfPnt2d& points, int add)
{
    Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = GetSelectionManager();
    const Draw2dView* view = GetDraw2dView();
    // Without a view or any points the method leaves before picking, and the present selection is
    // untouched.
    if (document == nullptr || selection == nullptr || view == nullptr || points.IsEmpty())
        return;
    const int displayState = GetOption("SelectionDisplayStateMode", 0);
    const SelectionFilter* filter = document->GetSelectionFilterMode() == 1 ? document->GetSelectionFilter() : nullptr;
    CDWordArray ids;
    // Part and side modes are read only for a polygon. Any other shape is picked as a polyline, so
    // callers must limit the shape to these two, as CompleteRangePick does.
    if (shape == FeatureSelectShapePolygon) {
        const auto part = static_cast<FeatureSelectPartMode>(GetOption("SelectionPartMode", 1));
        const auto side = static_cast<FeatureSelectSideMode>(GetOption("SelectionSideMode", 1));
        selection->PickByPolygon(view, points, part, side, displayState, filter, ids, 0);
    } else {
        selection->PickByPolyline(view, points, displayState, filter, ids, 0);
    }
    // A range that hits nothing leaves the present selection as it was, even when add is 0.
    if (ids.GetSize() > 0)
        SelectFeatures(ids, shape, points, add);
}
