// Pointer input of the drawing views: snapping, picks, range picks, feedback, cursor and pan.
#include "CommandManager.h"

#include "CalculateFeatureBox.h"
#include "CommandBase.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSelector.h"
#include "FeatureSequenceListParameterItem.h"
#include "FeatureTrackerBase.h"
#include "GeometryTool.h"
#include "LayerFeatureTable.h"
#include "MultiParameterItem.h"
#include "ParameterModifierBase.h"
#include "PointParameterItem.h"
#include "ProgramCursors.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"
#include "Snap.h"

#include "Cursor.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <Bnd_Box2d.hxx>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

// The mouse-key flags of the view messages.
constexpr UINT kLeftButton = 0x1;
constexpr UINT kRightButton = 0x2;
constexpr UINT kShiftKey = 0x4;
constexpr UINT kMiddleButton = 0x10;
// The client area as a hit-test code.
constexpr UINT kHitClient = 1;
// View operations.
constexpr int kRealtimeZoom = 1;
constexpr int kTwoPointZoom = 2;
constexpr int kRealtimePan = 9;
// The candidate records between two questions to the abort callback.
constexpr int kRecordsPerAbort = 10;

// The running hover search: the time it may take (about one render slice) and the view whose
// input monitor may stop it. Outside a search the callback only asks the monitor.
struct HoverSearch {
    // While this is false, the callback ignores the other fields here and asks g_monitoredView
    // instead.
    bool active = false;
    // Stays true once set, until the scope ends, so a search made of several walks ends as a whole
    // and its owner can tell a cut-short result from a complete one.
    bool stopped = false;
    std::chrono::steady_clock::time_point deadline;
    CommandDrawViewSite* site = nullptr;
};
// Kept at file scope because the abort callback takes no argument and has to find the budget of
// the running search by itself.
HoverSearch g_hover;
// Set by OnMouseMove for the length of one move and null otherwise; with null and no hover search,
// the callback lets work run to its end.
CommandDrawViewSite* g_monitoredView = nullptr;

// Opens the budget of one hover search for its lifetime.
class HoverSearchScope {
public:
    // RenderSliceBudget counts milliseconds: a budget of 8 becomes 8000 microseconds. The steady
    // clock is used so that a change of the system time can neither stretch nor cut the search. A
    // null site leaves the deadline as the one limit.
    explicit HoverSearchScope(CommandDrawViewSite* site)
    {
        g_hover.active = true;
        g_hover.stopped = false;
        g_hover.site = site;
        g_hover.deadline = std::chrono::steady_clock::now() +
            std::chrono::microseconds(static_cast<long long>(Draw2dView::RenderSliceBudget * 1000.0));
        if (site != nullptr)
            site->BeginNoteInput();
    }
    // Resets the whole record, including the stopped flag, so Stopped() has to be read while the
    // scope is still alive. Scopes do not nest: the end of an inner one would also close the
    // budget of the outer.
    ~HoverSearchScope() { g_hover = HoverSearch(); }
    HoverSearchScope(const HoverSearchScope&) = delete;
    HoverSearchScope& operator=(const HoverSearchScope&) = delete;
    static bool Stopped() { return g_hover.stopped; }
};

bool IsPointType(int type)
{
    return type == ParameterItemTypePoint || type == ParameterItemTypePointArray;
}

// A range test on the enum: it depends on the feature kinds standing side by side, from
// ParameterItemTypeFeature to ParameterItemTypeFeatureGroup. A new kind placed between them counts
// as a feature type here at once.
bool IsFeatureType(int type)
{
    return type >= ParameterItemTypeFeature && type <= ParameterItemTypeFeatureGroup;
}

// The record ids of a pick, as one array.
CDWordArray OneId(long id)
{
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(id));
    return ids;
}

TColgp_SequenceOfPnt2d OnePoint(const gp_Pnt2d& point)
{
    TColgp_SequenceOfPnt2d points;
    points.Append(point);
    return points;
}

} // namespace

// Answers 0 to make the asking walk stop and 1 to let it go on. During a hover search the deadline
// and the input noted by its site decide; outside one, the input noted by the monitored view alone
// decides.
int IsRedrawInterruptRequested()
{
    if (g_hover.active) {
        if (g_hover.stopped)
            return 0;
        if (std::chrono::steady_clock::now() > g_hover.deadline ||
            (g_hover.site != nullptr && g_hover.site->IsInputNoted())) {
            // Recorded before returning, since a walk that stops early just returns fewer records;
            // HoverSearchScope::Stopped() is how the caller learns that these are incomplete.
            g_hover.stopped = true;
            return 0;
        }
        return 1;
    }
    return g_monitoredView != nullptr && g_monitoredView->IsInputNoted() ? 0 : 1;
}

// Being inside the rectangle is not enough: widgetAt gives the topmost widget at the pointer, so a
// popup or another window lying over the view makes this 0.
int CommandDrawViewSite::IsPointerOverView() const
{
    QWidget* window = GetViewWindow();
    if (window == nullptr || !window->isVisible())
        return 0;
    const QPoint global = QCursor::pos();
    if (QApplication::widgetAt(global) != window)
        return 0;
    return window->rect().contains(window->mapFromGlobal(global)) ? 1 : 0;
}

/// What a snap search is given beside the cursor.
struct CommandManager::SnapQuery {
    // Points of the running command itself, offered as end points in addition to the features
    // found in the document.
    TColgp_SequenceOfPnt2d ownPoints; // world
    bool hasReference = false;
    gp_Pnt2d reference; // world
    double referenceAngle = 0.0;
};

/// What a snap search found.
struct CommandManager::SnapAnswer {
    // Holds only if a point was delivered as well; kind may be set while this is still false, so
    // callers test this field first.
    bool found = false;
    // The search was cut short and says nothing about whether a snap exists. The hover callers
    // then leave the cursor at the raw pointer position and do not fall back to the grid.
    bool aborted = false;
    int kind = 0;
    int angular = 0;
    gp_Pnt2d point;
    gp_Pnt2d base;
    double angle = 0.0;
    double referenceAngle = 0.0;
};

// --- State ---------------------------------------------------------------------------------

CommandDrawViewSite* CommandManager::GetActiveDrawViewSite() const
{
    return m_tabViewSite ? m_tabViewSite->GetActiveDrawView() : nullptr;
}

int CommandManager::IsPointerInputReady() const
{
    return m_tabViewSite != nullptr && GetDraw2dDocument() != nullptr && GetDraw2dView() != nullptr ? 1 : 0;
}

// The fallback serves twice: it is returned when there is no option store, and it is handed to the
// store as the default. Readers of one option should therefore pass the same fallback.
int CommandManager::GetOption(const char* name, int fallback) const
{
    return m_options ? m_options->GetOptionValue(name, fallback) : fallback;
}

// The snapped point and the base point keep their old values. That does no harm to the drawing
// code here, which reads them only while m_snapKind or m_angularSnap is non-zero.
void CommandManager::ResetSnapFields()
{
    m_snapKind = 0;
    m_angularSnap = 0;
    m_snapAngle = 0.0;
    m_referenceAngle = 0.0;
    m_featureUnderCursor = -1;
}

// Derives the three forms of the cursor position in order: client from the event, world from
// client, and local from world in the active drawing. The world point is raw again afterwards, so
// an earlier snap is lost and snapping has to follow this call.
void CommandManager::UpdateCursorPoint(UINT flags, const CPoint& point)
{
    const Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return;
    m_cursorClientPoint = point;
    m_mouseKeyFlags = flags;
    view->ConvertPointClientToWorld(point, m_cursorWorldPoint, 0);
    view->ConvertPointWorldToLocal(view->GetActiveDrawingFeature(), m_cursorWorldPoint, m_cursorLocalPoint);
}

// Moves the world and local points together but leaves the client point at the pointer. Input thus
// takes the snapped position while the crosshair and the marquee end stay under the mouse.
void CommandManager::SetCursorWorldPoint(const gp_Pnt2d& world)
{
    m_cursorWorldPoint = world;
    if (const Draw2dView* view = GetDraw2dView())
        view->ConvertPointWorldToLocal(view->GetActiveDrawingFeature(), world, m_cursorLocalPoint);
}

// Turns the snap box size from device units into world units, so the catch distance looks the same
// at every zoom. With size 7 and a ratio of 2 device units per world unit the result is 3.5. A
// ratio of 0 returns the size itself to avoid a division by zero.
double CommandManager::GetPickAperture() const
{
    const Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return 0.0;
    const double size = GetOption("SnapBoxSize", 7);
    const double scale = view->GetGraphicManager().GetRatioWorldToDevice();
    return scale == 0.0 ? size : size / scale;
}

FeatureTrackerBase* CommandManager::GetActiveTracker() const
{
    const SelectionManager* selection = GetSelectionManager();
    return selection ? selection->GetFeatureTracker() : nullptr;
}

int CommandManager::IsTracking() const
{
    const FeatureTrackerBase* tracker = GetActiveTracker();
    return tracker != nullptr && tracker->IsTracking() ? 1 : 0;
}

// --- Targets and their selection settings ---------------------------------------------------

int CommandManager::GetPointInputTarget() const
{
    const CommandBase* command = GetRunningCommand();
    if (command == nullptr || command->GetKind() == 0)
        return -1;
    if (command->HasModifierInput())
        return command->GetActiveModifier()->GetPointInputIndex();
    const int index = command->GetPointerInputParameter();
    return index >= 0 && index < command->GetParameterCount() ? index : -1;
}

namespace {

// The feature group item of the command's parameter, or null.
const FeatureGroupParameterItem* FeatureGroupItemAt(const CommandBase* command, int index)
{
    const ParameterItemBase* item = command && index >= 0 && index < command->GetParameterCount()
        ? command->GetParameterItem(index)
        : nullptr;
    return item && item->GetType() == ParameterItemTypeFeatureGroup
        ? static_cast<const FeatureGroupParameterItem*>(item)
        : nullptr;
}

} // namespace

// The user option is a proposal that a feature group item may overrule with ChooseShapeMode. For
// other items, a bad index or no command, the option is returned unchanged. The part and side
// modes work the same way.
int CommandManager::GetParameterShapeMode(int index) const
{
    const int option = GetOption("SelectionShapeMode", 1);
    const FeatureGroupParameterItem* group = FeatureGroupItemAt(GetRunningCommand(), index);
    return group ? group->ChooseShapeMode(option) : option;
}

int CommandManager::GetParameterPartMode(int index) const
{
    const int option = GetOption("SelectionPartMode", 1);
    const FeatureGroupParameterItem* group = FeatureGroupItemAt(GetRunningCommand(), index);
    return group ? group->ChoosePartMode(option) : option;
}

int CommandManager::GetParameterSideMode(int index) const
{
    const int option = GetOption("SelectionSideMode", 1);
    const FeatureGroupParameterItem* group = FeatureGroupItemAt(GetRunningCommand(), index);
    return group ? group->ChooseSideMode(option) : option;
}

namespace {

// The item a click target names: a sub-parameter of the active modifier while it has input.
const ParameterItemBase* PointInputItem(const CommandBase* command, int index)
{
    if (command == nullptr)
        return nullptr;
    // The index counts the modifier's sub-parameters here, so the parameter count of the command
    // would be the wrong bound for it.
    if (command->HasModifierInput())
        return command->GetActiveModifier()->GetSubParameter(index);
    return index >= 0 && index < command->GetParameterCount() ? command->GetParameterItem(index) : nullptr;
}

// Whether the item takes editable features only, and its feature-type filter (0 for items
// that take no features).
bool IsEditableOnlyItem(const ParameterItemBase* item)
{
    switch (item ? item->GetType() : 0) {
    case ParameterItemTypeFeature:
        return static_cast<const FeatureParameterItem*>(item)->IsEditableOnly() != 0;
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequence:
        return static_cast<const FeaturePickArrayItem*>(item)->IsEditableOnly() != 0;
    case ParameterItemTypeFeatureSequenceList:
        return static_cast<const FeatureSequenceListParameterItem*>(item)->IsEditableOnly() != 0;
    case ParameterItemTypeFeatureGroup:
        return static_cast<const FeatureGroupParameterItem*>(item)->IsEditableOnly() != 0;
    case ParameterItemTypeMulti: {
        // A multi item has feature settings that count only while feature input is allowed;
        // without it the item is treated like one that takes no features.
        const auto* multi = static_cast<const MultiParameterItem*>(item);
        return (multi->GetAllowedInput() & MultiParameterInputFeature) && multi->GetFeatureItem().IsEditableOnly();
    }
    default:
        return false;
    }
}

DWORD FeatureFilterOf(const ParameterItemBase* item)
{
    switch (item ? item->GetType() : 0) {
    case ParameterItemTypeFeature:
        return static_cast<const FeatureParameterItem*>(item)->GetFeatureFilter();
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequence:
        return static_cast<const FeaturePickArrayItem*>(item)->GetFeatureFilter();
    case ParameterItemTypeFeatureSequenceList:
        return static_cast<const FeatureSequenceListParameterItem*>(item)->GetFeatureFilter();
    case ParameterItemTypeFeatureGroup:
        return static_cast<const FeatureGroupParameterItem*>(item)->GetFeatureFilter();
    case ParameterItemTypeMulti: {
        const auto* multi = static_cast<const MultiParameterItem*>(item);
        return (multi->GetAllowedInput() & MultiParameterInputFeature) ? multi->GetFeatureItem().GetFeatureFilter() : 0;
    }
    default:
        return 0;
    }
}

} // namespace

// An item for editable features overrules the user option with 0, so a user setting cannot widen
// its picks. A missing item falls back to the option.
int CommandManager::GetParameterDisplayStateMode(int index) const
{
    const CommandBase* command = GetRunningCommand();
    const ParameterItemBase* item = command && index >= 0 && index < command->GetParameterCount()
        ? command->GetParameterItem(index)
        : nullptr;
    return IsEditableOnlyItem(item) ? 0 : GetOption("SelectionDisplayStateMode", 0);
}

DWORD CommandManager::GetParameterFeatureFilter(int index) const
{
    const CommandBase* command = GetRunningCommand();
    const ParameterItemBase* item = command && index >= 0 && index < command->GetParameterCount()
        ? command->GetParameterItem(index)
        : nullptr;
    return FeatureFilterOf(item);
}

// The counterpart of GetParameterDisplayStateMode for the sub-parameters of the active modifier.
// The two are kept apart because the same index names different items in the command and in its
// modifier.
int CommandManager::GetModifierDisplayStateMode(int index) const
{
    const CommandBase* command = GetRunningCommand();
    const ParameterModifierBase* active = command ? command->GetActiveModifier() : nullptr;
    const ParameterItemBase* item = active ? active->GetSubParameter(index) : nullptr;
    return IsEditableOnlyItem(item) ? 0 : GetOption("SelectionDisplayStateMode", 0);
}

DWORD CommandManager::GetModifierFeatureFilter(int index) const
{
    const CommandBase* command = GetRunningCommand();
    const ParameterModifierBase* active = command ? command->GetActiveModifier() : nullptr;
    return FeatureFilterOf(active ? active->GetSubParameter(index) : nullptr);
}

// A click on empty space is an input too: it clears the sub-parameter instead of leaving the
// former feature in place.
int CommandManager::PickModifierFeature(int index, const gp_Pnt2d& world)
{
    long id = -1;
    if (PickAtPoint(world, GetModifierDisplayStateMode(index), GetModifierFeatureFilter(index), id))
        return SetModifierFeature(index, static_cast<int>(id), world);
    return ClearModifierParameter(index, 1);
}

// Decides who shows the pointer. OnSetCursor keeps the system cursor on 1 and blanks it on 0,
// while DrawCursorMarks draws the crosshair on 0, so both must go by this answer or the user sees
// two pointers or none. Both treat a running drag as 0. A command without a current input item
// also gives 0.
int CommandManager::UsesSystemCursor() const
{
    if (m_viewCommand.GetMode() != 0 || m_panActive)
        return 0;
    const CommandBase* command = GetRunningCommand();
    if (command == nullptr || command->GetKind() == 0)
        return 1;
    const ParameterItemBase* item = GetCurrentInputItem();
    return item != nullptr && IsFeatureType(item->GetType()) ? 1 : 0;
}

// --- Buttons -------------------------------------------------------------------------------

void CommandManager::OnLButtonDown(UINT flags, const CPoint& point)
{
    if (!IsPointerInputReady())
        return;
    Draw2dView* view = GetDraw2dView();
    ResetSnapFields();
    UpdateCursorPoint(flags, point);
    if (m_documentSite->GetInPlaceActiveItem(view) != nullptr) {
        // Embedded objects stay passive: nothing is in place active to close.
        return;
    }
    if (m_viewCommand.GetMode() != 0) {
        const double client[2] = {static_cast<double>(point.x), static_cast<double>(point.y)};
        m_viewCommand.AddPoint(client);
    } else if (GetRunningCommandKind() != 0) {
        PointInput(m_cursorWorldPoint, flags);
    } else {
        SelectAtPoint(m_cursorWorldPoint, flags, 1);
    }
    // The view is fetched and tested again instead of reused, because the click may have run a
    // whole command step in between.
    if (Draw2dView* now = GetDraw2dView())
        now->InvalidateView();
}

// Routes a click by the type of the target item. Point items are snapped first and receive the
// local point; feature items get the raw world point, since a pick should hit what lies under the
// pointer and not what lies at a snap point. Shift has an effect for feature groups alone.
void CommandManager::PointInput(const gp_Pnt2d& world, UINT flags)
{
    const int index = GetPointInputTarget();
    if (index < 0)
        return;
    const CommandBase* command = GetRunningCommand();
    const ParameterItemBase* item = PointInputItem(command, index);
    const int type = item ? item->GetType() : 0;
    if (command->HasModifierInput()) {
        // A point list inside a modifier takes no click.
        if (type == ParameterItemTypePoint) {
            // Has to run before the next line: it passes its result on through m_cursorLocalPoint,
            // which is the value then stored.
            SnapPointInput(index);
            SetModifierPoint(index, m_cursorLocalPoint, 0, 0);
        } else if (type == ParameterItemTypeFeature) {
            FeaturePickInput(index, world, (flags & kShiftKey) ? 1 : 0);
        }
        return;
    }
    if (IsPointType(type)) {
        SnapPointInput(index);
        if (type == ParameterItemTypePoint)
            SetPointParameter(index, m_cursorLocalPoint, 0, 0);
        else
            AddPointToPointList(index, m_cursorLocalPoint, 0, 0, 0);
    } else if (IsFeatureType(type)) {
        FeaturePickInput(index, world, (flags & kShiftKey) ? 1 : 0);
    } else if (type == ParameterItemTypeMulti) {
        PickMultiParameter(index);
    }
}

void CommandManager::OnLButtonUp(UINT flags, const CPoint& point)
{
    if (!IsPointerInputReady())
        return;
    Draw2dView* view = GetDraw2dView();
    const int mode = m_viewCommand.GetMode();
    if (mode == 0) {
        FeatureTrackerBase* tracker = GetActiveTracker();
        if (tracker == nullptr)
            return;
        // Works on the point left by the last move. That move's search may have been cut short by
        // its time budget, so it is repeated here without a limit and the drop position does not
        // depend on how fast the machine was.
        if (tracker->IsTracking())
            SnapTrackerPoint(0);
        if (tracker->IsDragMode()) {
            // Saved because UpdateCursorPoint, still needed for the client point and the key
            // flags, overwrites the world point with the raw release position. The comparison
            // below uses a tolerance of 0.0, so even the smallest difference brings the saved
            // point back.
            const gp_Pnt2d snapped = m_cursorWorldPoint;
            const int snappedKind = m_snapKind;
            UpdateCursorPoint(flags, point);
            // The snapped point stands for the pointer where the snap applied.
            if (snappedKind != 0 || !snapped.IsEqual(m_cursorWorldPoint, 0.0))
                SetCursorWorldPoint(snapped);
            // The conditions are order-dependent: the tracker is asked for copies only after
            // EndTrack has succeeded. If the drag made copies, they become the selection, with 4
            // as the shape code that a single feature pick also passes on.
            CDWordArray copies;
            if (tracker->EndTrack(view, m_cursorWorldPoint) && tracker->GetCopyFeatureRecordID(copies) &&
                copies.GetSize() > 0)
                SelectFeatures(copies, 4, OnePoint(m_cursorWorldPoint), 0);
        }
        // Fetched again because ending the drag and selecting the copies may have changed or
        // removed the tracker.
        if (FeatureTrackerBase* still = GetActiveTracker())
            still->SetCursor(view, static_cast<float>(GetOption("SnapBoxSize", 7)), 0);
    } else if (mode == kRealtimeZoom || mode == kRealtimePan) {
        // Releasing the button ends one drag but not the operation: the mode stays set and the
        // next press starts from an empty point list. Two-point zoom is left out because its first
        // point has to outlive the release.
        m_viewCommand.ClearPoints();
    }
}

// The right button ends a view operation if there is one. With no command and nothing selected it
// picks at the pointer, while an existing selection is left as it is. During a command it does
// neither.
void CommandManager::OnRButtonDown(UINT flags, const CPoint& point)
{
    if (!IsPointerInputReady())
        return;
    ResetSnapFields();
    UpdateCursorPoint(flags, point);
    if (m_viewCommand.GetMode() != 0) {
        EndViewOperation();
    } else if (GetRunningCommandKind() == 0) {
        const SelectionManager* selection = GetSelectionManager();
        if (selection != nullptr && selection->GetSelectedFeatureCount() == 0)
            SelectAtPoint(m_cursorWorldPoint, flags, 0);
    }
    // Reached on each of the paths above, so an unfinished range is given up even when the click
    // only ended a view operation.
    DropRangePoints();
    if (Draw2dView* view = GetDraw2dView())
        view->InvalidateView();
}

// Panning may start during a command or a view operation, since neither is asked here; only an
// item that is active in place prevents it.
void CommandManager::OnMButtonDown(UINT flags, const CPoint& point)
{
    if (!IsPointerInputReady())
        return;
    m_mouseKeyFlags = flags;
    if (m_documentSite->GetInPlaceActiveItem(GetDraw2dView()) == nullptr)
        BeginPan(point);
}

void CommandManager::OnMButtonUp(UINT flags, const CPoint& /*point*/)
{
    if (!IsPointerInputReady())
        return;
    m_mouseKeyFlags = flags;
    if (m_panActive)
        EndPan();
}

// --- Snapping -------------------------------------------------------------------------------

void CommandManager::PrepareSnapQuery(int index, SnapQuery& query) const
{
    CommandBase* command = GetRunningCommand();
    const Draw2dView* view = GetDraw2dView();
    if (command == nullptr || view == nullptr)
        return;
    const DrawingFeatureBase* active = view->GetActiveDrawingFeature();
    if (GetOption("SnapEnabled", 1)) {
        for (const gp_Pnt2d& local : command->GetTrackPoints()) {
            gp_Pnt2d world;
            view->ConvertPointLocalToWorld(active, local, world);
            query.ownPoints.Append(world);
        }
    }
    gp_Pnt2d reference;
    ParameterModifierBase* modifier = command->HasModifierInput() ? command->GetActiveModifier() : nullptr;
    // The reference is the point already held by the target, taken from the modifier or from the
    // command according to who has the input. A negative index means no target and therefore no
    // reference.
    const int found = index < 0 ? 0
        : modifier != nullptr       ? modifier->GetParameterPoint(index, reference)
                                    : command->GetParameterPoint(index, reference);
    if (found) {
        view->ConvertPointLocalToWorld(active, reference, query.reference);
        query.hasReference = true;
    }
    const DrawingFeatureBase* shown = view->GetDrawingFeature();
    // On paper the active drawing may be rotated, so angles are counted from its own direction. If
    // that drawing is turned by 30, the reference angle is 30; when the shown drawing is not
    // paper, it is 0.
    query.referenceAngle = shown != nullptr && shown->IsPaperFeature() && active != nullptr ? active->GetAngle() : 0.0;
}

// Gathers candidates near the cursor, then lets Snap choose the best one. It changes no member, so
// a caller can inspect or discard the answer before ApplySnap makes it count. With interruptible
// set, a HoverSearchScope must be open, since its stopped flag is read here.
void CommandManager::SearchSnapPoint(const gp_Pnt2d& world, const SnapQuery& query, int interruptible,
    SnapAnswer& answer) const
{
    answer = SnapAnswer();
    Draw2dDocument* document = GetDraw2dDocument();
    const Draw2dView* view = GetDraw2dView();
    if (document == nullptr || view == nullptr)
        return;
    const FeatureWalkBreakProc abort = interruptible ? &IsRedrawInterruptRequested : nullptr;
    const double aperture = GetPickAperture();
    const DWORD types = static_cast<DWORD>(GetOption("SnapType", 0x3FF));

    Snap snap;
    if (GetOption("SnapEnabled", 1)) {
        // Every displayed feature is looked at; the display-state mode decides below.
        FeatureSelector selector(document);
        selector.SetDisplayStateSelectable(1);
        selector.PickByPoint(view, world, aperture, abort);
        // A stopped walk leaves a partial selection. Snapping to it could pick a different point
        // than the full search would, so it is thrown away.
        if (interruptible && HoverSearchScope::Stopped()) {
            answer.aborted = true;
            return;
        }
        const int allStates = GetOption("SnapDisplayStateMode", 0);
        const DrawingFeatureBase* active = view->GetActiveDrawingFeature();
        const LayerFeatureTable* layers = document->GetLayerTable();
        const int currentLayer = document->GetCurrentLayerID();
        Bnd_Box2d apertureBox;
        apertureBox.Update(world.X() - aperture, world.Y() - aperture, world.X() + aperture, world.Y() + aperture);
        for (int i = 0; i < selector.GetSelectedCount(); ++i) {
            // Asked at records 0, 10, 20 and so on: often enough to keep to the budget without
            // reading the clock for each record.
            if (abort != nullptr && i % kRecordsPerAbort == 0 && abort() == 0) {
                answer.aborted = true;
                return;
            }
            const int id = static_cast<int>(selector.GetSelectedObject(i));
            const Feature2dBase* feature = document->GetFeature(id);
            const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);
            if (feature == nullptr || drawing == nullptr)
                continue;
            // Unless the option admits all states, a feature counts only if its drawing is
            // editable or active and its layer is 0, the current one, or editable. A feature on a
            // locked layer 5 is thus skipped while layer 3 is current, but kept once 5 becomes the
            // current layer.
            if (!allStates) {
                const int layer = feature->GetLayerID();
                const bool drawingOk = drawing->IsEditableDrawing() || drawing == active;
                const bool layerOk = layer == 0 || layer == currentLayer || layers->IsEditableLayer(layer);
                if (!drawingOk || !layerOk)
                    continue;
            }
            const FeatureType type = feature->GetFeatureType();
            // Compound features are represented by the simpler features they resolve to. Null
            // means there is no such data and the feature itself is used.
            const Feature2dList* resolved = document->GetResolveData(id);
            if (resolved == nullptr) {
                if (type == FeatureTypeText || type == FeatureTypeImage) {
                    // Texts and images are offered through their defining points, brought to world
                    // coordinates one by one. Hatches without resolved data add nothing.
                    TColgp_SequenceOfPnt2d local, points;
                    document->GetFeaturePoints(id, local);
                    for (const gp_Pnt2d& p : local) {
                        gp_Pnt2d w;
                        view->ConvertPointLocalToWorld(drawing, p, w);
                        points.Append(w);
                    }
                    if (type == FeatureTypeText)
                        snap.AddSnappedTextFeature(points);
                    else
                        snap.AddSnappedImageFeature(points);
                } else if (type != FeatureTypeHatch) {
                    // The conversion yields a new feature that this code owns and frees at the end
                    // of the block, so Snap must have taken what it needs by then. A failed
                    // conversion is skipped.
                    const std::unique_ptr<Feature2dBase> copy(view->ConvertFeatureLocalToWorld(drawing, feature));
                    if (copy)
                        snap.AddSnappedFeature(copy.get());
                }
                continue;
            }
            // Members of a group or component can lie far from the cursor although the whole was
            // hit. They are tested against the aperture one at a time, which keeps distant members
            // out of the search.
            const bool members = type == FeatureTypeDrawGroup || type == FeatureTypeDrawComponent;
            for (int k = 0; k < resolved->GetFeatureSize(); ++k) {
                const std::unique_ptr<Feature2dBase> copy(view->ConvertFeatureLocalToWorld(drawing, resolved->GetFeature(k)));
                if (!copy)
                    continue;
                if (members) {
                    Bnd_Box2d box;
                    CalculateFeatureBox::CalculateBox(copy.get(), box, nullptr, 0);
                    // A result of 1 is taken to mean that the two boxes do not meet.
                    if (GeometryTool::GetOverlapBox(apertureBox, box) == 1)
                        continue;
                }
                snap.AddSnappedFeature(copy.get());
            }
        }
        // These points come from the command and not from the document, so the display-state and
        // layer tests above do not apply to them.
        for (const gp_Pnt2d& p : query.ownPoints)
            snap.AddSnappedPoint(SnapPointTypeEnd, p);
        const int division = GetOption("SnapDivisionCount", 4);
        if ((types & SnapPointTypeDivision) && division > 0)
            snap.SetDivisionCount(division);
    }

    // This part runs even with feature snapping switched off: Snap then has no candidates, but
    // angular snapping from a reference point can still give a result.
    DWORD kinds = types;
    int angularMode = 0;
    if (query.hasReference) {
        snap.SetSnapOrigin(query.reference, GeometryTool::CorrectAngle(query.referenceAngle));
        if (GetOption("SnapAngularEnabled", 0)) {
            snap.SetSnapAngle(GeometryTool::CorrectAngle(m_options ? m_options->GetOptionReal("SnapAngle", 15.0) : 15.0));
            // 0 leaves angular snapping off, and the option chooses between modes 1 and 2. It is
            // considered only with a reference, because an angle needs a point to start from.
            angularMode = GetOption("SnapAngularMode", 0) ? 2 : 1;
        }
    } else {
        // Perpendicular and tangent points are defined by a line from a start point; without a
        // reference they cannot be determined, so their bits are removed from the wanted kinds.
        kinds &= ~static_cast<DWORD>(SnapPointTypePerpendicular | SnapPointTypeTangent);
    }
    const int found = snap.UpdateSnapPoint(world, kinds, angularMode, aperture, abort);
    if (interruptible && HoverSearchScope::Stopped()) {
        answer.aborted = true;
        return;
    }
    if (!found)
        return;
    answer.kind = static_cast<int>(snap.GetSnapPointType());
    answer.angular = snap.IsAngularSnapped();
    // Neither a point kind nor an angle was hit, so found stays false and the callers may try the
    // grid.
    if (answer.kind == 0 && !answer.angular)
        return;
    answer.found = snap.GetSnapPoint(answer.point) != 0;
    snap.GetSnapOrigin(answer.base);
    if (answer.angular) {
        answer.angle = snap.GetSnapAngle();
        answer.referenceAngle = query.referenceAngle;
    }
}

// Makes an answer current: input then reads the moved cursor, and DrawCursorMarks reads the stored
// kind, base and angles. All fields are written together, so no marker of an earlier snap can mix
// with the new one.
void CommandManager::ApplySnap(const SnapAnswer& answer)
{
    SetCursorWorldPoint(answer.point);
    m_snappedPoint = answer.point;
    m_snapKind = answer.kind;
    m_angularSnap = answer.angular;
    m_snapBasePoint = answer.base;
    m_snapAngle = answer.angle;
    m_referenceAngle = answer.referenceAngle;
}

// The snap for a click. It runs without a time limit, because the result is stored and not merely
// shown. Features go before the grid; if neither applies, the cursor stays at the raw position.
void CommandManager::SnapPointInput(int index)
{
    const Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return;
    SnapQuery query;
    PrepareSnapQuery(index, query);
    SnapAnswer answer;
    SearchSnapPoint(m_cursorWorldPoint, query, 0, answer);
    if (!answer.found) {
        gp_Pnt2d grid;
        if (!view->HitGrid(m_cursorWorldPoint, grid, GetPickAperture(), GetOption("GridSnapMode", 0)))
            return;
        // Reset first because a failed search may have left a kind or an angle in the answer. A
        // grid hit carries kind 0, so no snap mark is drawn for it.
        answer = SnapAnswer();
        answer.found = true;
        answer.point = grid;
    }
    ApplySnap(answer);
}

// --- Hover ---------------------------------------------------------------------------------

void CommandManager::UpdateCursorTarget(int interruptible)
{
    // While a range is being drawn, clicks supply its corners, so neither points nor features are
    // searched.
    if (m_rangePickActive)
        return;
    const int index = GetPointInputTarget();
    if (index < 0)
        return;
    const CommandBase* command = GetRunningCommand();
    const bool modifierInput = command->HasModifierInput() != 0;
    const ParameterItemBase* item = PointInputItem(command, index);
    const int type = item ? item->GetType() : 0;
    bool lookForPoint = IsPointType(type);
    bool lookForFeature = IsFeatureType(type);
    // A multi item may take points, features or both, as its input flags say. Only with both do
    // the two searches below compete.
    if (type == ParameterItemTypeMulti) {
        const WORD allowed = static_cast<const MultiParameterItem*>(item)->GetAllowedInput();
        lookForPoint = (allowed & MultiParameterInputPoint) != 0;
        lookForFeature = (allowed & MultiParameterInputFeature) != 0;
    }
    if (!lookForPoint && !lookForFeature)
        return;
    Draw2dDocument* document = GetDraw2dDocument();
    const Draw2dView* view = GetDraw2dView();
    // Lives until the function returns, so the point search and the feature search share one
    // budget. If the first uses it up, the second does not start afresh.
    std::unique_ptr<HoverSearchScope> scope;
    if (interruptible)
        scope = std::make_unique<HoverSearchScope>(GetActiveDrawViewSite());

    const gp_Pnt2d raw = m_cursorWorldPoint;
    bool hasCandidate = false;
    SnapAnswer candidate;
    if (lookForPoint) {
        SnapQuery query;
        PrepareSnapQuery(index, query);
        SnapAnswer answer;
        SearchSnapPoint(raw, query, interruptible, answer);
        if (answer.aborted)
            return;
        // A nearest point exists almost anywhere along a curve and would nearly always beat the
        // feature itself. It is therefore held back as a candidate, while end points and the other
        // kinds are applied at once.
        if (answer.found && answer.kind != static_cast<int>(SnapPointTypeNear)) {
            ApplySnap(answer);
            return;
        }
        if (answer.found) {
            candidate = answer;
            hasCandidate = true;
        } else {
            gp_Pnt2d grid;
            // A grid point equal to the raw position would change nothing, so it does not count as
            // a candidate.
            if (view->HitGrid(raw, grid, GetPickAperture(), GetOption("GridSnapMode", 0)) && !grid.IsEqual(raw, 0.0)) {
                candidate.point = grid;
                candidate.found = true;
                hasCandidate = true;
            }
        }
    }
    if (lookForFeature) {
        FeatureSelector selector(document);
        selector.SetDisplayStateSelectable(
            modifierInput ? GetModifierDisplayStateMode(index) : GetParameterDisplayStateMode(index));
        selector.SetFeatureFilter(modifierInput ? GetModifierFeatureFilter(index) : GetParameterFeatureFilter(index));
        selector.PickByPoint(view, raw, GetPickAperture(), interruptible ? &IsRedrawInterruptRequested : nullptr);
        // An empty or partial selection from a stopped search proves nothing, so the held-back
        // candidate is not applied either.
        if (interruptible && HoverSearchScope::Stopped())
            return;
        if (selector.GetSelectedCount() > 0) {
            m_featureUnderCursor = static_cast<int>(selector.GetSelectedObject(0));
            return;
        }
    }
    if (!hasCandidate)
        return;
    // A kind of 0 can only be a grid point at this stage, because angular snaps without a kind
    // were applied above. It moves the cursor without touching the snap fields.
    if (candidate.kind != 0) {
        ApplySnap(candidate);
    } else {
        SetCursorWorldPoint(candidate.point);
    }
}

// The drag counterpart of SnapPointInput. Moves call it with a time limit, the button release
// without one. The snapped cursor is what the tracker then receives in Tracking or EndTrack.
void CommandManager::SnapTrackerPoint(int interruptible)
{
    FeatureTrackerBase* tracker = GetActiveTracker();
    const Draw2dView* view = GetDraw2dView();
    if (tracker == nullptr || view == nullptr || !tracker->IsTrackStarted())
        return;
    std::unique_ptr<HoverSearchScope> scope;
    if (interruptible)
        scope = std::make_unique<HoverSearchScope>(GetActiveDrawViewSite());
    SnapQuery query;
    const DrawingFeatureBase* shown = view->GetDrawingFeature();
    const DrawingFeatureBase* active = view->GetActiveDrawingFeature();
    query.referenceAngle = shown != nullptr && shown->IsPaperFeature() && active != nullptr ? active->GetAngle() : 0.0;
    // Passed in with the drawing's angle and possibly changed by the tracker. The changed value is
    // adopted only together with the origin, so a tracker without an origin leaves the default in
    // force.
    double angle = query.referenceAngle;
    if (tracker->GetTrackingSnapOrigin(view, query.reference, angle)) {
        query.hasReference = true;
        query.referenceAngle = angle;
    }
    SnapAnswer answer;
    SearchSnapPoint(m_cursorWorldPoint, query, interruptible, answer);
    if (answer.aborted)
        return;
    if (!answer.found) {
        gp_Pnt2d grid;
        if (!view->HitGrid(m_cursorWorldPoint, grid, GetPickAperture(), GetOption("GridSnapMode", 0)))
            return;
        answer = SnapAnswer();
        answer.found = true;
        answer.point = grid;
    }
    ApplySnap(answer);
}

// --- Feature picks -------------------------------------------------------------------------

int CommandManager::PickAtPoint(const gp_Pnt2d& world, int displayState, DWORD filter, long& id) const
{
    Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = GetSelectionManager();
    const Draw2dView* view = GetDraw2dView();
    if (document == nullptr || selection == nullptr || view == nullptr)
        return 0;
    const SelectionFilter* active = document->GetSelectionFilterMode() == 1 ? document->GetSelectionFilter() : nullptr;
    return selection->PickByPoint(view, world, GetPickAperture(), displayState, filter, active, id, 0);
}

// What a miss does depends on the item: a single feature is cleared, while lists and sequences
// keep what they have, so a stray click does not lose earlier picks. Feature groups go their own
// way, because a miss there can start a range.
void CommandManager::FeaturePickInput(int index, const gp_Pnt2d& world, int shift)
{
    CommandBase* command = GetRunningCommand();
    if (command->HasModifierInput()) {
        PickModifierFeature(index, world);
        return;
    }
    const ParameterItemBase* item = command->GetParameterItem(index);
    long id = -1;
    switch (item ? item->GetType() : 0) {
    case ParameterItemTypeFeature:
        if (PickAtPoint(world, GetParameterDisplayStateMode(index), GetParameterFeatureFilter(index), id))
            SetFeatureParameter(index, static_cast<int>(id), world);
        else
            ClearParameter(index, 1);
        break;
    case ParameterItemTypeFeatureList:
        if (PickAtPoint(world, GetParameterDisplayStateMode(index), GetParameterFeatureFilter(index), id))
            AddFeatureToList(index, static_cast<int>(id), world, 0);
        break;
    case ParameterItemTypeFeatureSequence:
        if (PickAtPoint(world, GetParameterDisplayStateMode(index), GetParameterFeatureFilter(index), id))
            AddFeatureToSequence(index, static_cast<int>(id), world, 0);
        break;
    case ParameterItemTypeFeatureSequenceList:
        if (PickAtPoint(world, GetOption("SelectionDisplayStateMode", 0), GetParameterFeatureFilter(index), id))
            AddFeatureToSequenceList(index, static_cast<int>(id), world, 0);
        break;
    case ParameterItemTypeFeatureGroup:
        PickFeatureGroupParameter(index, world, shift);
        break;
    default:
        break;
    }
}

// Handles both clicks of a group input. The first either hits a feature, which settles the input,
// or becomes the first point of a range. A later click completes a rectangle or a line, or adds a
// corner to a polygon or polyline.
void CommandManager::PickFeatureGroupParameter(int index, const gp_Pnt2d& world, int shift)
{
    CommandBase* command = GetRunningCommand();
    const auto* group = static_cast<const FeatureGroupParameterItem*>(command->GetParameterItem(index));
    // Shift extends the group only if the item is in toggle mode 1. Otherwise the click starts a
    // new choice, and the old content is cleared below.
    const int add = group->GetToggleMode() == 1 && shift ? 1 : 0;
    // Read before the clearing step, because the item behind group may no longer exist after it.
    const DWORD allowed = group->GetAllowedShapeModes();
    if (!add && !group->IsEmpty())
        ClearParameter(index, 0);
    // The clearing step may have ended the command or replaced the parameter.
    if (GetRunningCommand() != command || index >= command->GetParameterCount() ||
        command->GetParameterItem(index) == nullptr ||
        command->GetParameterItem(index)->GetType() != ParameterItemTypeFeatureGroup) {
        DropRangePoints();
        return;
    }
    const int shape = GetParameterShapeMode(index);
    if (m_rangePickActive) {
        // Two points define a rectangle (1) or a line (8), so this click completes the range.
        // Polygons (2) and polylines (16) can have more corners, so the click is only collected
        // and the range stays open.
        if (shape == 1 || shape == 8) {
            TColgp_SequenceOfPnt2d points;
            points.Append(m_rangePoints.First());
            points.Append(world);
            // The first corner has been copied by now. The range is closed before the pick, so
            // that whatever the command does next no longer finds it active.
            DropRangePoints();
            // When adding, step and advance are both 0, so that further shift clicks can extend
            // the same group; otherwise both are 1.
            PickRangeParameter(index, shape, points, add, add ? 0 : 1, add ? 0 : 1);
        } else if (shape == 2 || shape == 16) {
            m_rangePoints.Append(world);
        }
        return;
    }
    long id = -1;
    if ((allowed & 4) && PickAtPoint(world, GetOption("SelectionDisplayStateMode", 0), GetParameterFeatureFilter(index), id)) {
        UpdateFeatureGroup(index, OneId(id), 4, OnePoint(world), add, add ? 0 : 1, add ? 0 : 1);
        return;
    }
    // Nothing was hit, so the click becomes the first corner. The old list is emptied first,
    // because DrawRangeMarquee goes by the number of points.
    m_rangePoints.Clear();
    m_rangePoints.Append(world);
    m_rangePickActive = 1;
}

// Runs the pick for a finished range and hands the records to the parameter. Rectangles and lines
// use only the first and last point, polygons and polylines use the full sequence. An unknown
// shape returns 0 and leaves the parameter alone. The empty sequence is refused early because
// First and Last need an element.
int CommandManager::PickRangeParameter(int index, int shape, const TColgp_SequenceOfPnt2d& points, int add, int step,
    int advance)
{
    Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = GetSelectionManager();
    const Draw2dView* view = GetDraw2dView();
    if (document == nullptr || selection == nullptr || view == nullptr || points.IsEmpty())
        return 0;
    const auto part = static_cast<FeatureSelectPartMode>(GetParameterPartMode(index));
    const auto side = static_cast<FeatureSelectSideMode>(GetParameterSideMode(index));
    const int displayState = GetParameterDisplayStateMode(index);
    const SelectionFilter* filter = document->GetSelectionFilterMode() == 1 ? document->GetSelectionFilter() : nullptr;
    CDWordArray ids;
    const gp_Pnt2d& first = points.First();
    const gp_Pnt2d& last = points.Last();
    switch (shape) {
    case 1:
        selection->PickByRectangle(view, first, last, part, side, displayState, filter, ids, 0);
        break;
    case 2:
        selection->PickByPolygon(view, points, part, side, displayState, filter, ids, 0);
        break;
    case 8:
        selection->PickByLine(view, first, last, displayState, filter, ids, 0);
        break;
    case 16:
        selection->PickByPolyline(view, points, displayState, filter, ids, 0);
        break;
    default:
        return 0;
    }
    if (ids.GetSize() == 0)
        return ClearParameter(index, advance);
    return UpdateFeatureGroup(index, ids, shape, points, add, step, advance);
}

// Runs the hover logic again without a time limit, so the click gets what a completed hover would
// show. The outcome arrives through members: a feature id other than -1 means a feature, otherwise
// the cursor point counts.
void CommandManager::PickMultiParameter(int index)
{
    UpdateCursorTarget(0);
    CommandBase* command = GetRunningCommand();
    const auto* item = dynamic_cast<const MultiParameterItem*>(command->GetParameterItem(index));
    if (item == nullptr)
        return;
    const WORD allowed = item->GetAllowedInput();
    // The change is made on a clone, so a refused value leaves the command's own item untouched.
    // The clone stays owned here and is freed on return.
    std::unique_ptr<MultiParameterItem> copy(static_cast<MultiParameterItem*>(item->Clone()));
    if (m_featureUnderCursor == -1 && (allowed & MultiParameterInputPoint)) {
        PointParameterItem point;
        point.SetPoint(m_cursorLocalPoint);
        if (!copy->SetValueFrom(&point))
            return;
    } else if (m_featureUnderCursor != -1 && (allowed & MultiParameterInputFeature)) {
        FeatureParameterItem feature;
        feature.SetFeature(m_featureUnderCursor, m_cursorWorldPoint);
        if (!copy->SetValueFrom(&feature))
            return;
    } else {
        return;
    }
    SetMultiParameter(index, copy.get(), 1);
}

// --- Move and feedback ---------------------------------------------------------------------

void CommandManager::OnMouseMove(UINT flags, const CPoint& point)
{
    if (!IsPointerInputReady())
        return;
    // Previews drawn during the move may ask the view's input monitor.
    struct MonitorScope {
        // A scope object and not a plain assignment, so that the monitor is withdrawn on the early
        // returns below as well.
        explicit MonitorScope(CommandDrawViewSite* site) { g_monitoredView = site; }
        ~MonitorScope() { g_monitoredView = nullptr; }
    } monitor(GetActiveDrawViewSite());
    ResetSnapFields();
    UpdateCursorPoint(flags, point);
    if (m_viewCommand.GetMode() == 0 && !m_panActive) {
        // A command takes precedence over a drag: the tracker is snapped only when no command is
        // running. During a view operation or a pan neither search runs.
        if (GetRunningCommandKind() != 0)
            UpdateCursorTarget(1);
        else if (IsTracking())
            SnapTrackerPoint(1);
    }
    Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return;
    // Comes before the pan moves the view and before new feedback is drawn on it.
    view->RestoreView();
    if (m_panActive)
        PanTo(point);
    const int mode = m_viewCommand.GetMode();
    // Real-time operations follow the pointer only while the left button alone is held. With
    // another button down, the move adds no point.
    if ((mode == kRealtimeZoom || mode == kRealtimePan) && (flags & kLeftButton) &&
        !(flags & (kRightButton | kMiddleButton))) {
        const double client[2] = {static_cast<double>(point.x), static_cast<double>(point.y)};
        m_viewCommand.AddPoint(client);
    }
    if (m_documentSite->GetInPlaceActiveItem(view) != nullptr)
        return;
    CommandDrawViewSite* site = GetActiveDrawViewSite();
    if (!m_panActive && site != nullptr && site->IsPointerOverView())
        DrawFeedback(nullptr);
}

// Draws the feedback again outside a mouse move, as EndPan does. A null window stands for the
// active view; any other window must be the active view's own, so that the marks do not appear in
// a neighbouring view.
void CommandManager::DrawOverlay(QWidget* window, HDC dc)
{
    CommandDrawViewSite* site = GetActiveDrawViewSite();
    Draw2dView* view = GetDraw2dView();
    if (site == nullptr || view == nullptr || GetDraw2dDocument() == nullptr || m_panActive)
        return;
    if (window != nullptr && window != site->GetViewWindow())
        return;
    if (!site->IsPointerOverView())
        return;
    POINT pointer;
    if (view->GetView() != nullptr && view->GetView()->GetCursorClientPos(pointer)) {
        const CPoint client(pointer.x, pointer.y);
        // The cursor is updated only if the pointer has really moved. An unconditional update
        // would replace the snapped world point with the raw one, and the preview would jump off
        // its snap.
        if (client.x != m_cursorClientPoint.x || client.y != m_cursorClientPoint.y)
            UpdateCursorPoint(m_mouseKeyFlags, client);
    }
    DrawFeedback(dc);
}

// The preview comes first because it opens and closes its own drawing pass, which has to end
// before BeginDraw opens the next. The view is not tested here: both callers have done so.
void CommandManager::DrawFeedback(HDC dc)
{
    Draw2dView* view = GetDraw2dView();
    DrawInputPreview(dc);
    if (!view->BeginDraw(dc))
        return;
    const int mode = m_viewCommand.GetMode();
    // Two-point zoom keeps the cursor marks because the user still aims at points. Real-time zoom
    // and pan have a cursor of their own, set in OnSetCursor.
    if ((mode == 0 || mode == kTwoPointZoom) && !m_panActive)
        DrawCursorMarks();
    if (m_rangePickActive && mode == 0)
        DrawRangeMarquee();
    if (mode != 0)
        DrawViewOperation(m_mouseKeyFlags, m_cursorClientPoint);
    view->EndDraw();
}

// Shows the running command's preview or, without a command, the dragged features. Both are drawn
// between the begin and end calls for temporary features, so a return added between them must make
// the end call too.
void CommandManager::DrawInputPreview(HDC dc)
{
    if (m_viewCommand.GetMode() != 0 || m_panActive)
        return;
    Draw2dView* view = GetDraw2dView();
    CommandBase* command = GetRunningCommand();
    FeatureTrackerBase* tracker = command == nullptr ? GetActiveTracker() : nullptr;
    if (command == nullptr && (tracker == nullptr || !tracker->IsTracking()))
        return;
    // A preview is already being drawn, so a nested request returns instead of opening a second
    // pass inside the first.
    if (view->IsDrawingTemporaryFeature())
        return;
    if (!view->BeginDrawTemporaryFeature(dc)) {
        // A refused begin may still hold the context until the end call.
        if (view->IsDrawingTemporaryFeature())
            view->EndDrawTemporaryFeature();
        return;
    }
    if (command != nullptr) {
        // The modifier on the current parameter previews first, its nested chain before it.
        if (command->IsModifierOnParameter(command->GetCurrentParameter())) {
            // Modifiers can be nested and the active one is the innermost. The loop climbs to the
            // one without a parent, where the chain has to start.
            ParameterModifierBase* outer = command->GetActiveModifier();
            while (outer->GetParent() != nullptr)
                outer = outer->GetParent();
            outer->DrawPreviewChain(m_cursorClientPoint, m_cursorWorldPoint, m_cursorLocalPoint, m_mouseKeyFlags);
        }
        command->DrawPreview(m_cursorClientPoint, m_cursorWorldPoint, m_cursorLocalPoint, m_mouseKeyFlags);
    } else {
        const Gdiplus::PointF client(static_cast<Gdiplus::REAL>(m_cursorClientPoint.x),
            static_cast<Gdiplus::REAL>(m_cursorClientPoint.y));
        tracker->Tracking(view, client, m_cursorWorldPoint, static_cast<DWORD>(GetOption("SelectionColor", 0xFF)));
    }
    view->EndDrawTemporaryFeature();
}

// Draws the box, the crosshair, the snap marks, the text and the handle mark from the stored snap
// fields. Nothing is searched here except the tracker handle under the pointer, so the marks show
// exactly what the last search left behind.
void CommandManager::DrawCursorMarks()
{
    Draw2dView* view = GetDraw2dView();
    const FeatureTrackerBase* tracker = GetActiveTracker();
    const int boxSize = GetOption("SnapBoxSize", 7);
    const Gdiplus::PointF client(static_cast<Gdiplus::REAL>(m_cursorClientPoint.x),
        static_cast<Gdiplus::REAL>(m_cursorClientPoint.y));
    const int handle = tracker != nullptr ? tracker->HitTest(view, client, static_cast<float>(boxSize), 0) : -1;
    const bool dragging = tracker != nullptr && tracker->IsTracking();
    const bool overIdleHandle = handle != -1 && tracker != nullptr && !dragging;
    // The box is hidden during a range pick and over a handle that is not being dragged, where the
    // handle mark is shown instead.
    const int box = GetOption("SnapBoxVisible", 1) && !m_rangePickActive && !overIdleHandle ? 1 : 0;
    // The reverse of the rule in OnSetCursor: the crosshair appears when the system cursor is
    // blanked there, and during a drag in any case.
    const int cross = !UsesSystemCursor() || dragging ? 1 : 0;
    const auto snapKinds = static_cast<unsigned long>(m_snapKind);
    view->DrawMouseCursor(m_cursorClientPoint, box, boxSize, cross, static_cast<COLORREF>(GetOption("CursorColor", 0)),
        snapKinds);
    const auto markerColour = static_cast<COLORREF>(GetOption("SnapMarkerColor", 0xFF));
    if (GetOption("SnapMarkerVisible", 1)) {
        // The mark sits at the snapped point, which may lie away from the pointer. A point snap
        // and an angular snap can hold together, so the two tests are independent.
        if (m_snapKind != 0)
            view->DrawSnapMark(m_snappedPoint, GetOption("SnapMarkerSize", 5), markerColour, snapKinds);
        if (m_angularSnap)
            view->DrawAngularSnapLine(m_snapBasePoint, m_snapAngle, m_referenceAngle, markerColour);
    }
    if (GetOption("SnapToolTipVisible", 1))
        view->DrawSnapText(m_cursorClientPoint, boxSize, snapKinds, m_angularSnap, m_snapAngle);
    if (handle != -1)
        view->DrawFeatureTrackerHitMark(handle, markerColour);
}

void CommandManager::DrawRangeMarquee()
{
    Draw2dView* view = GetDraw2dView();
    if (view == nullptr || m_tabViewSite == nullptr)
        return;
    // Without a command the user options apply directly. With one, its current parameter may
    // overrule them, so the marquee has the form the pick will use.
    int shape = GetOption("SelectionShapeMode", 1);
    int part = GetOption("SelectionPartMode", 1);
    if (const CommandBase* command = GetRunningCommand()) {
        shape = GetParameterShapeMode(command->GetCurrentParameter());
        part = GetParameterPartMode(command->GetCurrentParameter());
    }
    // Corners are stored in world coordinates and converted for each drawing, so they stay on the
    // drawing when the view is panned or zoomed between two clicks.
    const int count = m_rangePoints.Length();
    CArray<CPoint, CPoint> clients;
    for (const gp_Pnt2d& p : m_rangePoints) {
        CPoint client;
        ConvertPointWorldToClient(p, client);
        clients.Add(client);
    }
    const auto partMode = static_cast<FeatureSelectPartMode>(part);
    if (shape == 1 && count == 1) {
        view->DrawRectangleMarquee(clients[0], m_cursorClientPoint, partMode);
    } else if (shape == 8 && count == 1) {
        view->DrawLineMarquee(clients[0], m_cursorClientPoint);
    } else if ((shape == 2 || shape == 16) && count >= 1) {
        // The pointer serves as a provisional last corner: three stored points give an outline of
        // four. It is added only to the local list, so m_rangePoints does not grow by moving the
        // mouse.
        clients.Add(m_cursorClientPoint);
        if (shape == 2)
            view->DrawPolygonMarquee(clients, partMode);
        else
            view->DrawPolylineMarquee(clients);
    }
}

// --- Cursor and pan ------------------------------------------------------------------------

void CommandManager::SetViewCursor(HICON cursor) const
{
    const Draw2dView* view = GetDraw2dView();
    if (view != nullptr && view->GetView() != nullptr)
        view->GetView()->SetCursor(cursor);
}

// Returns 1 when the cursor has been chosen here and 0 to leave it to the caller. Pan and
// real-time zoom come first and ignore the hit test, so their cursors hold wherever the pointer is
// in the view.
int CommandManager::OnSetCursor(QWidget* window, UINT hitTest, UINT message)
{
    CommandDrawViewSite* site = GetActiveDrawViewSite();
    Draw2dView* view = GetDraw2dView();
    if (site == nullptr || view == nullptr || window == nullptr || window != site->GetViewWindow())
        return 0;
    const int mode = m_viewCommand.GetMode();
    if (mode == kRealtimePan || m_panActive) {
        SetViewCursor(LoadProgramCursor(IDC_PROGRAM_PAN));
        return 1;
    }
    if (mode == kRealtimeZoom) {
        SetViewCursor(LoadProgramCursor(IDC_PROGRAM_ZOOM));
        return 1;
    }
    if (hitTest != kHitClient || QApplication::activePopupWidget() != nullptr)
        return 0;
    FeatureTrackerBase* tracker = GetActiveTracker();
    const bool dragging = tracker != nullptr && tracker->IsTracking();
    const bool inPlace = m_documentSite != nullptr && m_documentSite->GetInPlaceActiveItem(view) != nullptr;
    // With the system cursor in use, the tracker may still show its own cursor over a handle;
    // without a tracker the choice is left to the caller.
    if ((UsesSystemCursor() || inPlace) && !dragging) {
        if (tracker == nullptr)
            return 0;
        return tracker->SetCursor(view, static_cast<float>(GetOption("SnapBoxSize", 7)), message);
    }
    // The crosshair drawn by DrawCursorMarks takes the place of the pointer here, so the system
    // cursor is made invisible.
    SetViewCursor(LoadCursor(nullptr, IDC_BLANK));
    return 1;
}

void CommandManager::BeginPan(const CPoint& point)
{
    Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return;
    // The button's implicit grab stands in for the mouse capture.
    m_panActive = 1;
    m_panPoint = point;
    view->RestoreView();
    SetViewCursor(LoadProgramCursor(IDC_PROGRAM_PAN));
}

void CommandManager::PanTo(const CPoint& point)
{
    Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return;
    // Moves of at most one pixel in both directions are ignored without updating m_panPoint, so
    // slow movement adds up. From x 100, a move to 101 does nothing, and a move on to 102 pans by
    // 2.
    if (std::abs(point.x - m_panPoint.x) <= 1 && std::abs(point.y - m_panPoint.y) <= 1)
        return;
    // The vertical difference is reversed because client y grows downwards: dragging from y 100 to
    // 90 gives +10. m_panPoint follows only a successful move, so a refused distance is included
    // in the next attempt.
    if (view->MoveView(static_cast<int>(point.x - m_panPoint.x), static_cast<int>(m_panPoint.y - point.y)))
        m_panPoint = point;
}

void CommandManager::EndPan()
{
    // Cleared before anything else, because OnSetCursor and DrawOverlay below test this flag and
    // would otherwise keep the pan cursor and draw nothing.
    m_panActive = 0;
    Draw2dView* view = GetDraw2dView();
    Draw2dViewWindow* window = view ? view->GetView() : nullptr;
    if (window != nullptr && window->HasCapture())
        window->ReleaseCapture();
    // Qt sends no cursor request after the pan: the cursor is chosen again here.
    CommandDrawViewSite* site = GetActiveDrawViewSite();
    // A result of 0 means no cursor was chosen, so the arrow is set here; otherwise the pan cursor
    // would remain.
    if (site != nullptr && !OnSetCursor(site->GetViewWindow(), kHitClient, 0))
        SetViewCursor(LoadCursor(nullptr, IDC_ARROW));
    // Feedback was held back during the pan, so it is drawn now instead of waiting for the next
    // mouse move.
    if (site != nullptr)
        DrawOverlay(site->GetViewWindow(), nullptr);
}
