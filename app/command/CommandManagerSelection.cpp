// Selection without a command: picks, toggles, range picks and grip handles in the drawing
// views, the selection commands of the edit menu, and the property bar kept showing the
// selected features.
#include "CommandManager.h"

#include "CMainFrame.h"
#include "CPropertyBar.h"
#include "CommandBase.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Exceptions.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "FeatureGroupParameterItem.h"
#include "FeaturePropertyBase.h"
#include "FeatureTrackerBase.h"
#include "GdiplusTypes.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"

#include <memory>
#include <unordered_set>

namespace {

/// The record's feature; null also for an id outside the document's records.
const Feature2dBase* ExistingFeature(const Draw2dDocument* document, long id)
{
    try {
        return document->GetFeature(static_cast<int>(id));
    } catch (CInvalidArgException* e) {
        // MFC throws its exceptions by pointer, so the catcher frees the object with Delete. The
        // null result lets callers skip a bad id instead of unwinding a whole loop over records.
        e->Delete();
        return nullptr;
    }
}

/// Property objects made for records; deleted with the holder unless released.
class PropertyObjects {
public:
    PropertyObjects() = default;
    // A copy would hold the same pointers, and both destructors would delete them.
    PropertyObjects(const PropertyObjects&) = delete;
    PropertyObjects& operator=(const PropertyObjects&) = delete;
    ~PropertyObjects()
    {
        for (INT_PTR i = 0; i < m_objects.GetSize(); ++i)
            delete static_cast<FeaturePropertyBase*>(m_objects.GetAt(i));
    }
    /// One object per record that has one.
    void Make(Draw2dDocument* document, const CDWordArray& ids)
    {
        // Empties the array and makes it grow by the number of ids, so the Add calls below need
        // one allocation at most. The old pointers are dropped without being deleted, so a holder
        // that still owns objects must not be filled again.
        m_objects.SetSize(0, ids.GetSize());
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            // Ids travel as DWORD. Going through int first restores the sign on platforms where
            // long has 64 bits: 0xFFFFFFFF becomes -1, not 4294967295.
            const long id = static_cast<long>(static_cast<int>(ids.GetAt(i)));
            if (ExistingFeature(document, id) == nullptr)
                continue;
            // The factory may answer null, and ids without a record are skipped above, so the
            // array can be shorter than ids. Its indexes must not be matched against those of ids.
            if (FeaturePropertyBase* property = FeaturePropertyBase::CreateFeatureProperty(document, id))
                m_objects.Add(property);
        }
    }
    // Only lends the array; the pointers in it stay owned by the holder until Release.
    const CPtrArray& Get() const { return m_objects; }
    int IsEmpty() const { return m_objects.IsEmpty() ? 1 : 0; }
    /// The bar took the objects over.
    void Release() { m_objects.RemoveAll(); }

private:
    CPtrArray m_objects;
};

// Mouse-key flags of the clicks.
constexpr UINT kSelectionShiftKey = 0x4;

// True when the group accepts all shapes. Both 0 and 0xFFFF count as no restriction, while a
// partial mask such as 0x3 gives false. Null gives false too, so callers can pass the result of a
// failed dynamic_cast straight in.
bool IsUnrestrictedGroup(const FeatureGroupParameterItem* group)
{
    if (group == nullptr)
        return false;
    const DWORD allowed = group->GetAllowedShapeModes();
    return allowed == 0 || allowed == 0xFFFF;
}

} // namespace

CPropertyBar* CommandManager::GetPropertyBarWindow() const
{
    // Gives null both when no bar is set and when the widget is of another class, which is why
    // callers test the result before use.
    return qobject_cast<CPropertyBar*>(m_propertyBar);
}

const SelectionFilter* CommandManager::GetActiveSelectionFilter() const
{
    // Null means that picks are unfiltered. The document's filter counts only while its filter
    // mode is 1, so a filter left in the document in another mode has no effect on the pick
    // methods or on CollectSelectableFeatures.
    const Draw2dDocument* document = GetDraw2dDocument();
    if (document == nullptr || document->GetSelectionFilterMode() != 1)
        return nullptr;
    return document->GetSelectionFilter();
}

// ---- one feature, several features ----

int CommandManager::SelectFeatureAt(long id, const gp_Pnt2d& pickPoint, int toggle)
{
    if (HasRunningCommand() || id == -1)
        return 0;
    Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = GetSelectionManager();
    if (document == nullptr || selection == nullptr)
        return 0;
    CPropertyBar* bar = GetPropertyBarWindow();
    // With toggle set, a feature already selected is taken out of the selection and the bar, and
    // the call ends there. Without toggle, the older selection is not cleared here; SelectAtPoint
    // does that before it calls.
    if (toggle && selection->IsFeatureSelected(id)) {
        selection->UnselectFeature(id, 1);
        if (bar != nullptr)
            bar->RemoveFeature(id);
        return 1;
    }
    TColgp_SequenceOfPnt2d points;
    points.Append(pickPoint);
    selection->SelectFeature(id, FeatureSelectShapePoint, points, 1, 1);
    if (bar != nullptr) {
        // The object is deleted at the end of this block whatever SetProperty answers. This
        // differs from SelectFeatures, where the bar takes over the objects passed to
        // SetProperties.
        std::unique_ptr<FeaturePropertyBase> property(FeaturePropertyBase::CreateFeatureProperty(document, id));
        if (property != nullptr)
            bar->SetProperty(property.get(), toggle);
    }
    return 1;
}

// Replaces the selection, or toggles each id in it. With 3 and 5 selected and ids 5 and 8, toggle
// unselects 5 and adds 8, leaving 3 and 8; without toggle the result is 5 and 8.
int CommandManager::SelectFeatures(const CDWordArray& ids, int shape, const TColgp_SequenceOfPnt2d& points, int toggle)
{
    if (HasRunningCommand() || ids.IsEmpty())
        return 0;
    Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = GetSelectionManager();
    if (document == nullptr || selection == nullptr)
        return 0;
    CPropertyBar* bar = GetPropertyBarWindow();
    CDWordArray chosen;
    if (toggle) {
        // The ids are sorted into two lists before the selection changes. An id given twice
        // therefore lands twice in the same list instead of being switched on and off again.
        CDWordArray unselected;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const long id = static_cast<long>(static_cast<int>(ids.GetAt(i)));
            (selection->IsFeatureSelected(id) ? unselected : chosen).Add(ids.GetAt(i));
        }
        if (!unselected.IsEmpty()) {
            selection->UnselectFeatures(unselected, 1);
            if (bar != nullptr)
                bar->RemoveFeatures(unselected);
        }
    } else {
        // Selection and bar are emptied together, so the bar does not go on showing features that
        // the new set lacks.
        selection->UnselectAll(1);
        if (bar != nullptr)
            bar->ClearProperty(FeaturePropertyBase::KindShape);
        chosen.Copy(ids);
    }
    // Empty when toggle found all ids already selected. The call still refreshes the document and
    // returns 1, since the selection did change.
    if (!chosen.IsEmpty()) {
        // Shape 0 stands for a selection made without a pick shape, as SelectAll and
        // InvertSelection do; points is then ignored.
        if (shape != 0)
            selection->SelectFeatures(chosen, static_cast<FeatureSelectShapeMode>(shape), points, 1, 1);
        else
            selection->SelectFeatures(chosen, 1, 1);
        if (bar != nullptr) {
            PropertyObjects objects;
            objects.Make(document, chosen);
            // The bar takes the objects over; when it refuses them they are deleted here.
            if (!objects.IsEmpty() && bar->SetProperties(objects.Get(), toggle, 0))
                objects.Release();
        }
    }
    document->UpdateAllFeatures(1);
    return 1;
}

int CommandManager::UnselectFeatures(const CDWordArray& ids)
{
    if (HasRunningCommand())
        return 0;
    SelectionManager* selection = GetSelectionManager();
    if (selection == nullptr)
        return 0;
    // Ids that are not selected are left out first, so the result is 1 only when something was
    // really unselected.
    CDWordArray selected;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (selection->IsFeatureSelected(static_cast<long>(static_cast<int>(ids.GetAt(i)))))
            selected.Add(ids.GetAt(i));
    }
    if (selected.IsEmpty())
        return 0;
    selection->UnselectFeatures(selected, 1);
    if (CPropertyBar* bar = GetPropertyBarWindow())
        bar->RemoveFeatures(selected);
    return 1;
}

// ---- the selection click ----

void CommandManager::SelectAtPoint(const gp_Pnt2d& world, UINT flags, int mayStartRange)
{
    // A click is tried in a fixed order: finishing a range pick, ending a running drag, hitting a
    // grip handle, picking a feature, and last starting a new range. Each stage that uses the
    // click returns, so the order decides which one wins.
    Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = GetSelectionManager();
    Draw2dView* view = GetDraw2dView();
    if (document == nullptr || selection == nullptr || view == nullptr)
        return;
    const int shift = (flags & kSelectionShiftKey) ? 1 : 0;
    const SelectionFilter* filter = GetActiveSelectionFilter();
    const int displayState = GetOption("SelectionDisplayStateMode", 0);

    // The second and later clicks of a range pick.
    if (m_rangePickActive && !m_rangePoints.IsEmpty()) {
        if (!shift)
            UnselectAll();
        // The shape is read at each click. Rectangle and line are complete with the second point;
        // other shapes go on collecting points in m_rangePoints.
        const int shape = GetOption("SelectionShapeMode", FeatureSelectShapeRectangle);
        if (shape != FeatureSelectShapeRectangle && shape != FeatureSelectShapeLine) {
            // Polygons and polylines end with Enter or a double click.
            m_rangePoints.Append(world);
            return;
        }
        // The first point is copied out before DropRangePoints discards the stored ones. Clicks at
        // (0,0) and (10,5) give exactly these two points, in click order and not sorted into
        // minimum and maximum.
        TColgp_SequenceOfPnt2d points;
        points.Append(m_rangePoints.First());
        points.Append(world);
        DropRangePoints();
        CDWordArray ids;
        if (shape == FeatureSelectShapeRectangle) {
            selection->PickByRectangle(view, points.First(), world,
                static_cast<FeatureSelectPartMode>(GetOption("SelectionPartMode", 1)),
                static_cast<FeatureSelectSideMode>(GetOption("SelectionSideMode", 1)), displayState, filter, ids, 0);
        } else {
            selection->PickByLine(view, points.First(), world, displayState, filter, ids, 0);
        }
        // A range that catches nothing selects nothing: after a plain click the selection has
        // already been cleared above, and with Shift it stays as it was.
        if (!ids.IsEmpty())
            SelectFeatures(ids, shape, points, shift);
        return;
    }

    // A body drag still running ends here.
    FeatureTrackerBase* tracker = GetActiveTracker();
    // While a drag runs, the click is used up here and selects nothing under the cursor. When
    // mayStartRange is 0, the drag simply goes on.
    if (tracker != nullptr && tracker->IsTracking()) {
        if (mayStartRange) {
            // Snapping comes before EndTrack, which is given m_cursorWorldPoint and not the
            // clicked point. If the drag made copies, they replace the selection, because toggle
            // is 0.
            SnapTrackerPoint(0);
            CDWordArray copies;
            if (tracker->EndTrack(view, m_cursorWorldPoint) && tracker->GetCopyFeatureRecordID(copies) > 0)
                SelectFeatures(copies, 0, TColgp_SequenceOfPnt2d(), 0);
        }
        return;
    }

    // Grip handles of the selected feature.
    if (tracker != nullptr) {
        // Handles are tested in client pixels, so the tolerance covers the same distance on screen
        // at any zoom.
        CPoint client;
        ConvertPointWorldToClient(world, client);
        const Gdiplus::PointF point(static_cast<float>(client.x), static_cast<float>(client.y));
        const auto tolerance = static_cast<float>(GetOption("SnapBoxSize", 7));
        const int handle = tracker->HitTest(view, point, tolerance, 1);
        // Shift chooses a handle only for results from 0 up, while a plain click starts a drag for
        // anything except -1. A result of -2 thus starts a drag without Shift, but with Shift
        // falls through to the feature pick.
        if (handle >= 0 && shift) {
            tracker->SelectHandle(view, handle);
            view->InvalidateView();
            return;
        }
        if (handle != -1 && !shift) {
            tracker->BeginTrack(view, point, tolerance);
            return;
        }
    }
    // A plain click away from the handles: nothing stays chosen, nor shown in the property bar
    // (which may still show features whose selection went without its hearing).
    if (!shift && !UnselectAll() && m_propertyBarSink)
        m_propertyBarSink->ClearFeatureProperties();

    // Starts as -1, which SelectFeatureAt refuses, so a hit reported without an id changes
    // nothing.
    long id = -1;
    if (selection->PickByPoint(view, world, GetPickAperture(), displayState, static_cast<unsigned long>(-1), filter, id,
            0)) {
        SelectFeatureAt(id, world, shift);
        return;
    }
    // The click hit nothing, so it becomes the first point of a range. Flag and point are set
    // together because the next click looks at both to enter the range branch above.
    if (mayStartRange) {
        m_rangePoints.Clear();
        m_rangePoints.Append(world);
        m_rangePickActive = 1;
    }
}

// ---- the property bar ----

int CommandManager::ShowSelectionProperties()
{
    Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = GetSelectionManager();
    CPropertyBar* bar = GetPropertyBarWindow();
    if (document == nullptr || selection == nullptr || bar == nullptr)
        return 0;
    if (GetRunningCommandKind() != 0 || selection->IsSelectionEmpty())
        return 0;
    // A bar already showing shape properties is left alone, so repeated calls do not rebuild it.
    if (bar->GetShownKind() == FeaturePropertyBase::KindShape)
        return 0;
    CDWordArray ids;
    selection->GetSelectedFeatureList(ids);
    PropertyObjects objects;
    objects.Make(document, ids);
    if (objects.IsEmpty())
        return 0;
    // Release is not called here, so the objects are deleted on return, unlike in SelectFeatures,
    // which passes 0 as the last argument and hands them over.
    bar->SetProperties(objects.Get(), 0, 1);
    return 1;
}

// Returns 0 only for an empty list. A result of 1 does not prove that the bar shows anything, as
// it also comes back when there is no bar or no record has a property object.
int CommandManager::ShowFeatureProperties(const CDWordArray& ids, int show)
{
    if (ids.IsEmpty())
        return 0;
    Draw2dDocument* document = GetDraw2dDocument();
    CPropertyBar* bar = GetPropertyBarWindow();
    if (document == nullptr || bar == nullptr)
        return 1;
    PropertyObjects objects;
    objects.Make(document, ids);
    if (objects.IsEmpty())
        return 1;
    bar->SetProperties(objects.Get(), 0, 1);
    if (show && m_mainFrame != nullptr)
        m_mainFrame->ActivatePropertyBar(1);
    return 1;
}

// ---- the selection commands ----

int CommandManager::CollectSelectableFeatures(int displayState, const std::unordered_set<int>* excluded,
    CDWordArray& ids) const
{
    const Draw2dView* view = GetDraw2dView();
    const Draw2dDocument* document = GetDraw2dDocument();
    if (view == nullptr || document == nullptr)
        return 0;
    const SelectionFilter* filter = GetActiveSelectionFilter();
    // The walk starts from -1 and ends when the view answers -1; each id found is the key to the
    // next.
    for (int id = view->GetNextSelectableFeatureRecordID(-1, displayState); id != -1;
         id = view->GetNextSelectableFeatureRecordID(id, displayState)) {
        if (excluded != nullptr && excluded->count(id))
            continue;
        if (filter != nullptr && !filter->IsFeatureSelectable(document, document->GetFeature(id)))
            continue;
        ids.Add(static_cast<DWORD>(id));
    }
    // Counts the whole array, including ids present on entry, so callers pass an empty one.
    return static_cast<int>(ids.GetSize());
}

int CommandManager::SelectAll()
{
    if (GetDraw2dView() == nullptr)
        return 0;
    // Gives up a range pick in progress, so that the next click does not complete it over the new
    // selection. This happens even when the call then returns 0.
    DropRangePoints();
    CDWordArray ids;
    // During a command the features go into its current parameter instead of the selection, and
    // only if that is a group without shape limits.
    if (CommandBase* command = GetRunningCommand()) {
        const int index = command->GetCurrentParameter();
        const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(command->GetParameterItem(index));
        if (!IsUnrestrictedGroup(group))
            return 0;
        if (CollectSelectableFeatures(GetParameterDisplayStateMode(index), nullptr, ids) == 0)
            return 0;
        return UpdateFeatureGroup(index, ids, 0, TColgp_SequenceOfPnt2d(), 0, 1, 1);
    }
    if (CollectSelectableFeatures(GetOption("SelectionDisplayStateMode", 0), nullptr, ids) == 0)
        return 0;
    return SelectFeatures(ids, 0, TColgp_SequenceOfPnt2d(), 0);
}

// With 1 to 4 selectable and 2 and 3 selected, the result is 1 and 4. Nothing selected turns into
// SelectAll; everything selected ends in an empty selection.
int CommandManager::InvertSelection()
{
    if (GetDraw2dView() == nullptr)
        return 0;
    DropRangePoints();
    std::unordered_set<int> excluded;
    CDWordArray ids;
    if (CommandBase* command = GetRunningCommand()) {
        const int index = command->GetCurrentParameter();
        const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(command->GetParameterItem(index));
        if (!IsUnrestrictedGroup(group))
            return 0;
        // The group cannot be null here, since IsUnrestrictedGroup refuses null.
        if (group->GetFeatureCount() == 0)
            return SelectAll();
        CDWordArray held;
        group->GetFeatureIds(held);
        for (INT_PTR i = 0; i < held.GetSize(); ++i)
            excluded.insert(static_cast<int>(held.GetAt(i)));
        if (CollectSelectableFeatures(GetParameterDisplayStateMode(index), &excluded, ids) > 0)
            return UpdateFeatureGroup(index, ids, 0, TColgp_SequenceOfPnt2d(), 0, 1, 1);
        // The group already holds all that could be selected, so its inverse is empty and the
        // parameter is cleared.
        return ClearParameter(index, 0);
    }
    SelectionManager* selection = GetSelectionManager();
    if (selection == nullptr)
        return 0;
    if (selection->IsSelectionEmpty())
        return SelectAll();
    CDWordArray selected;
    selection->GetSelectedFeatureList(selected);
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        excluded.insert(static_cast<int>(selected.GetAt(i)));
    // SelectFeatures runs without toggle and clears the old selection first. Selected features
    // that the view does not list therefore lose their selection too.
    if (CollectSelectableFeatures(GetOption("SelectionDisplayStateMode", 0), &excluded, ids) > 0)
        return SelectFeatures(ids, 0, TColgp_SequenceOfPnt2d(), 0);
    return UnselectFeatures(selected);
}

void CommandManager::NarrowSelection()
{
    Draw2dDocument* document = GetDraw2dDocument();
    if (document == nullptr)
        return;
    SelectionFilter filter;
    if (DialogService::Current().EditSelectionConditions(m_mainFrame, CStringFromUtf8("選択図形の絞り込み"), document,
            filter)
        != IDOK)
        return;
    // Set after the dialog, so that the conditions apply whatever mode the dialog left in the
    // filter.
    filter.SetSelectionFilterMode(1);
    ApplySelectionFilter(filter);
}

// Only narrows: features that pass stay selected and none are added. With 4, 7 and 9 selected and
// a filter refusing 7, the result is 4 and 9. It returns 0 when nothing was refused. During a
// command the current parameter is filtered instead.
int CommandManager::ApplySelectionFilter(const SelectionFilter& filter)
{
    if (CommandBase* command = GetRunningCommand())
        return FilterGroupParameter(command->GetCurrentParameter(), filter);
    const Draw2dDocument* document = GetDraw2dDocument();
    SelectionManager* selection = GetSelectionManager();
    if (document == nullptr || selection == nullptr || selection->IsSelectionEmpty())
        return 0;
    CDWordArray selected;
    selection->GetSelectedFeatureList(selected);
    // Refused ids are gathered first and unselected in one call, which also removes them from the
    // property bar.
    CDWordArray refused;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
        const int id = static_cast<int>(selected.GetAt(i));
        if (!filter.IsFeatureSelectable(document, document->GetFeature(id)))
            refused.Add(selected.GetAt(i));
    }
    if (refused.IsEmpty())
        return 0;
    return UnselectFeatures(refused);
}
