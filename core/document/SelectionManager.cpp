/*
 * Keeps the set of selected record ids and, beside it, groups that remember the shape and points a
 * part of the selection was picked with. New ids enter through AddToSet, which also sets the flag
 * in the record table; the calling method then adds the group, the tracker and the redraw notice
 * as its arguments ask. Unselecting takes an id out of the set first and then prunes the groups
 * and a single tracker, so that nothing refers to an id that is no longer selected. The picks
 * configure a FeatureSelector and feed what it finds into the same path.
 */
#include "SelectionManager.h"

#include "Draw2dDocument.h"
#include "Feature2dBase.h"
#include "FeatureRecordTable.h"
#include "FeatureSelector.h"
#include "FeatureTrackerBase.h"

#include <TColStd_MapIteratorOfMapOfInteger.hxx>

#include <initializer_list>

IMPLEMENT_DYNAMIC(SelectionManager, CObject)

namespace {

// The types that have a grip tracker; arrows, regions and Bezier curves have none.
bool HasTracker(FeatureType type)
{
    switch (type) {
    case FeatureTypePointMarker:
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
    case FeatureTypeText:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeHatch:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
    case FeatureTypeDrawGroup:
    case FeatureTypeDrawComponent:
    case FeatureTypeImage:
    case FeatureTypeOleObject:
        return true;
    // A type not listed above gets no tracker, so a new feature type with grips must be added to
    // the list before SetFeatureTracker will ask the factory for it.
    default:
        return false;
    }
}

// Duplicates collapse on the way: the array 5, 5, 7 gives the map {5, 7}.
TColStd_MapOfInteger MapOf(const CDWordArray& ids)
{
    TColStd_MapOfInteger map;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        map.Add(static_cast<int>(ids[i]));
    return map;
}

TColgp_SequenceOfPnt2d PointsOf(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d sequence;
    for (const gp_Pnt2d& p : points)
        sequence.Append(p);
    return sequence;
}

} // namespace

// Without a document the set and the groups still work, but no record flag is written, no redraw
// notice goes out and no single tracker can be made.
SelectionManager::SelectionManager()
    : SelectionManager(nullptr)
{
}

SelectionManager::SelectionManager(Draw2dDocument* document)
    : m_document(document), m_tracker(nullptr)
{
}

SelectionManager::~SelectionManager()
{
    m_selected.Clear();
    for (SelectionGroup* group : m_groups)
        delete group;
    delete m_tracker;
}

int SelectionManager::GetSelectedFeatureMap(TColStd_MapOfInteger& ids) const
{
    ids = m_selected;
    return ids.Extent();
}

int SelectionManager::GetSelectedFeatureList(CDWordArray& ids) const
{
    ids.RemoveAll();
    // The order is that of the hash map, not the order in which the ids were selected.
    for (TColStd_MapIteratorOfMapOfInteger it(m_selected); it.More(); it.Next())
        ids.Add(static_cast<DWORD>(it.Key()));
    return static_cast<int>(ids.GetSize());
}

const SelectionGroup& SelectionManager::GroupAt(int index) const
{
    // The range is checked on the signed value, since -1 cast to size_t would become a huge index.
    // The reference returned stays good while other groups are added, because the vector holds
    // pointers, but it dies with its group when that is emptied or the selection is reset.
    if (index < 0 || index >= GetSelectionGroupCount())
        AfxThrowInvalidArgException();
    return *m_groups[static_cast<size_t>(index)];
}

const TColStd_MapOfInteger& SelectionManager::GetSelectionGroup(int index) const
{
    return GroupAt(index).m_ids;
}

FeatureSelectShapeMode SelectionManager::GetSelectionGroupSelectShapeMode(int index) const
{
    return GroupAt(index).m_mode;
}

const TColgp_SequenceOfPnt2d& SelectionManager::GetSelectionGroupPointList(int index) const
{
    return GroupAt(index).m_points;
}

int SelectionManager::GetSelectionGroup(int index, CDWordArray& ids) const
{
    // The output is emptied before the index is checked, so an index that raises the exception
    // still leaves the caller's array empty.
    ids.RemoveAll();
    const SelectionGroup& group = GroupAt(index);
    for (TColStd_MapIteratorOfMapOfInteger it(group.m_ids); it.More(); it.Next())
        ids.Add(static_cast<DWORD>(it.Key()));
    return static_cast<int>(ids.GetSize());
}

int SelectionManager::GetSelectionGroup(int index, TColStd_MapOfInteger& ids, FeatureSelectShapeMode& mode,
    TColgp_SequenceOfPnt2d& points) const
{
    if (index < 0 || index >= GetSelectionGroupCount())
        return 0;
    const SelectionGroup& group = *m_groups[static_cast<size_t>(index)];
    ids = group.m_ids;
    mode = group.m_mode;
    points = group.m_points;
    return 1;
}

bool SelectionManager::AddToSet(long id)
{
    // Add reports false for an id already in the set. The record's flag is then already set, and
    // the callers use the result to tell a real change from a repeat.
    if (!m_selected.Add(static_cast<int>(id)))
        return false;
    if (m_document != nullptr)
        m_document->GetFeatureRecordTable()->SetRecordSelect(static_cast<int>(id), 1);
    return true;
}

// Neither condition on a group is checked here: the caller must pass a map that is not empty and
// whose ids are already in the set. Groups are never merged, so one id can be in several of them.
void SelectionManager::AppendGroup(const TColStd_MapOfInteger& ids, FeatureSelectShapeMode mode,
    const TColgp_SequenceOfPnt2d& points)
{
    auto* group = new SelectionGroup;
    group->m_ids = ids;
    group->m_mode = mode;
    group->m_points = points;
    m_groups.push_back(group);
}

void SelectionManager::FollowTracker(long firstID, int tracker)
{
    if (!tracker)
        return;
    // The count is that of the whole selection, not of the ids just added, so the set must be
    // updated before this call. With 3 selected, adding 4 gives a count of 2 and the tracker goes.
    // A count of 1 means that firstID, which the caller has just added, is the one selected id.
    if (m_selected.Extent() == 1)
        SetFeatureTracker(firstID, 1);
    else
        DeleteTracker();
}

void SelectionManager::DeleteTracker()
{
    delete m_tracker;
    // The pointer is reset because the destructor and SetFeatureTracker look at it again; a stale
    // one would be deleted twice.
    m_tracker = nullptr;
}

void SelectionManager::Redraw()
{
    if (m_document != nullptr)
        m_document->UpdateAllFeatures(1);
}

int SelectionManager::SelectFeature(long id, int redraw)
{
    if (!AddToSet(id))
        return 0;
    if (redraw)
        Redraw();
    return 1;
}

int SelectionManager::SelectFeatures(const CDWordArray& ids, int redraw, int tracker)
{
    if (ids.IsEmpty())
        return 0;
    // The results are ignored: the call returns 1 for any array that is not empty, even when all
    // its ids were selected before.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        AddToSet(static_cast<int>(ids[i]));
    FollowTracker(static_cast<int>(ids[0]), tracker);
    if (redraw)
        Redraw();
    return 1;
}

int SelectionManager::SelectFeature(long id, FeatureSelectShapeMode mode, const TColgp_SequenceOfPnt2d& points,
    int redraw, int tracker)
{
    if (!AddToSet(id))
        return 0;
    TColStd_MapOfInteger ids;
    ids.Add(static_cast<int>(id));
    AppendGroup(ids, mode, points);
    FollowTracker(id, tracker);
    if (redraw)
        Redraw();
    return 1;
}

int SelectionManager::SelectFeatures(const CDWordArray& ids, FeatureSelectShapeMode mode,
    const TColgp_SequenceOfPnt2d& points, int redraw, int tracker)
{
    if (ids.IsEmpty())
        return 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        AddToSet(static_cast<int>(ids[i]));
    // The group takes the whole array, not just the new ids. With 3 already selected, the ids 3,
    // 3, 5 make the group {3, 5}.
    AppendGroup(MapOf(ids), mode, points);
    FollowTracker(static_cast<int>(ids[0]), tracker);
    if (redraw)
        Redraw();
    return 1;
}

int SelectionManager::UnselectFeature(long id, int redraw)
{
    const int key = static_cast<int>(id);
    if (!m_selected.Remove(key))
        return 0;
    if (m_document != nullptr)
        m_document->GetFeatureRecordTable()->SetRecordSelect(key, 0);
    // An id may sit in several groups, so the loop visits them all. Only a group that this removal
    // empties is deleted: unselecting 4 from the groups {4} and {4, 9} deletes the first and
    // leaves {9}. Erase returns the next position, which is why the iterator advances only in the
    // other branch.
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        SelectionGroup* group = *it;
        if (group->m_ids.Remove(key) && group->m_ids.IsEmpty()) {
            delete group;
            it = m_groups.erase(it);
        } else {
            ++it;
        }
    }
    // A single tracker is dropped only when it belongs to this id; the tracker of another feature
    // stays.
    if (m_tracker != nullptr && !m_tracker->IsMultiFeature() && m_tracker->GetFeatureRecordID() == id)
        DeleteTracker();
    if (redraw)
        Redraw();
    return 1;
}

int SelectionManager::UnselectFeatures(const CDWordArray& ids, int redraw)
{
    if (ids.IsEmpty())
        return 0;
    int all = 1;
    // The & form does not short-circuit, so the remaining ids are still unselected after one
    // fails. An id given twice makes the result 0, because its second removal finds nothing. The
    // inner calls get 0 for redraw so that at most one notice follows the loop.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        all &= UnselectFeature(static_cast<int>(ids[i]), 0);
    if (redraw)
        Redraw();
    return all;
}

int SelectionManager::UnselectAll(int)
{
    if (m_selected.IsEmpty())
        return 0;
    // The ids are copied out first because UnselectFeature removes from m_selected, which must not
    // change under a running iterator.
    CDWordArray ids;
    GetSelectedFeatureList(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        UnselectFeature(static_cast<int>(ids[i]), 0);
    Redraw();
    return 1;
}

void SelectionManager::ResetSelection()
{
    m_selected.Clear();
    for (SelectionGroup* group : m_groups)
        delete group;
    // The vector holds deleted pointers until it is cleared, and the manager goes on being used
    // after a reset.
    m_groups.clear();
    DeleteTracker();
}

int SelectionManager::SetFeatureTracker(long id, int multi)
{
    // Multi has an effect only when a tracker exists already. The first feature gets the tracker
    // of its own type; the next call with multi turns that into a multiple tracker holding both.
    if (multi && m_tracker != nullptr) {
        TakeMultiTracker(true)->AddFeature(id);
        return 1;
    }
    // The old tracker goes before the new one is known to be possible, so a return of 0 from here
    // on leaves no tracker at all.
    DeleteTracker();
    const Feature2dBase* feature = m_document ? m_document->GetFeature(static_cast<int>(id)) : nullptr;
    const FeatureTrackerFactory factory = FeatureTrackerBase::GetTrackerFactory();
    if (feature == nullptr || factory == nullptr || !HasTracker(feature->GetFeatureType()))
        return 0;
    // The manager owns what the factory returns and deletes it in DeleteTracker or the destructor.
    m_tracker = factory(m_document, id, feature->GetFeatureType());
    return m_tracker != nullptr ? 1 : 0;
}

int SelectionManager::SetFeatureTracker(const CDWordArray& ids, int multi)
{
    if (ids.IsEmpty())
        return 0;
    // One id goes to the single version, so that it can get the tracker of its own type instead of
    // a multiple one.
    if (ids.GetSize() == 1)
        return SetFeatureTracker(static_cast<int>(ids[0]), multi);
    TakeMultiTracker(multi != 0)->AddFeatures(ids);
    return 1;
}

MultiFeatureTracker* SelectionManager::TakeMultiTracker(bool keepSingle)
{
    // -1 stands for no id to carry over. The id has to be read before DeleteTracker, as the
    // tracker is the only place it is taken from. With a single tracker on 7, a multi call for 9
    // builds a multiple tracker that receives 7 here and 9 from the caller.
    long remembered = -1;
    if (m_tracker != nullptr && !m_tracker->IsMultiFeature()) {
        if (keepSingle)
            remembered = m_tracker->GetFeatureRecordID();
        DeleteTracker();
    }
    if (m_tracker == nullptr)
        m_tracker = new MultiFeatureTracker(m_document);
    // The cast relies on the steps above: the tracker either answered yes to IsMultiFeature or was
    // just made as a MultiFeatureTracker.
    auto* tracker = static_cast<MultiFeatureTracker*>(m_tracker);
    if (remembered != -1)
        tracker->AddFeature(remembered);
    return tracker;
}

int SelectionManager::PickByPoint(const Draw2dView* view, const gp_Pnt2d& point, double aperture,
    int displayStateSelectable, unsigned long featureFilter, const SelectionFilter* filter, long& id, int select)
{
    FeatureSelector selector(m_document);
    selector.SetDisplayStateSelectable(displayStateSelectable);
    selector.SetFeatureFilter(featureFilter);
    selector.SetSelectionFilter(filter);
    // When nothing is hit the method leaves here, with id and the selection unchanged.
    if (selector.PickByPoint(view, point, aperture, nullptr) == 0)
        return 0;
    id = selector.GetSelectedObject(0);
    if (select) {
        // Picking a feature that is already selected sends no notice but still adds a group below,
        // unlike SelectFeature with a shape, which stops at a repeated id.
        if (AddToSet(id))
            Redraw();
        TColStd_MapOfInteger ids;
        ids.Add(static_cast<int>(id));
        AppendGroup(ids, FeatureSelectShapePoint, PointsOf({point}));
    }
    return 1;
}

int SelectionManager::EndRangePick(const CDWordArray& found, FeatureSelectShapeMode mode,
    const TColgp_SequenceOfPnt2d& points, CDWordArray& ids, int select)
{
    if (found.IsEmpty())
        return 0;
    ids.Copy(found);
    if (select) {
        // This overload makes no group, and the zeros hold back its tracker step and its notice.
        // The group is added next, so the one notice goes out when set and groups agree.
        SelectFeatures(ids, 0, 0);
        AppendGroup(MapOf(ids), mode, points);
        Redraw();
    }
    return static_cast<int>(ids.GetSize());
}

int SelectionManager::PickByRectangle(const Draw2dView* view, const gp_Pnt2d& p1, const gp_Pnt2d& p2,
    FeatureSelectPartMode part, FeatureSelectSideMode side, int displayStateSelectable, const SelectionFilter* filter,
    CDWordArray& ids, int select)
{
    // EndRangePick returns early without touching ids when nothing is found, so they are emptied
    // here; otherwise the caller would see the ids of an earlier pick. The other range picks do
    // the same.
    ids.RemoveAll();
    FeatureSelector selector(m_document);
    selector.SetSelectPart(part);
    selector.SetSelectSide(side);
    selector.SetDisplayStateSelectable(displayStateSelectable);
    selector.SetSelectionFilter(filter);
    // The result of the pick is read from the selector's object list, not from this call. The
    // selector lives for one pick, so its settings do not carry over to the next.
    selector.PickByRectangle(view, p1, p2, nullptr);
    return EndRangePick(selector.GetAllSelectedObjects(), FeatureSelectShapeRectangle, PointsOf({p1, p2}), ids, select);
}

int SelectionManager::PickByPolygon(const Draw2dView* view, const TColgp_SequenceOfPnt2d& polygon,
    FeatureSelectPartMode part, FeatureSelectSideMode side, int displayStateSelectable, const SelectionFilter* filter,
    CDWordArray& ids, int select)
{
    ids.RemoveAll();
    FeatureSelector selector(m_document);
    selector.SetSelectPart(part);
    selector.SetSelectSide(side);
    selector.SetDisplayStateSelectable(displayStateSelectable);
    selector.SetSelectionFilter(filter);
    selector.PickByPolygon(view, polygon, nullptr);
    return EndRangePick(selector.GetAllSelectedObjects(), FeatureSelectShapePolygon, polygon, ids, select);
}

int SelectionManager::PickByLine(const Draw2dView* view, const gp_Pnt2d& p1, const gp_Pnt2d& p2,
    int displayStateSelectable, const SelectionFilter* filter, CDWordArray& ids, int select)
{
    ids.RemoveAll();
    // Part and side are not set for a line or polyline pick, so the selector keeps its own initial
    // values for them.
    FeatureSelector selector(m_document);
    selector.SetDisplayStateSelectable(displayStateSelectable);
    selector.SetSelectionFilter(filter);
    selector.PickByLine(view, p1, p2, nullptr);
    return EndRangePick(selector.GetAllSelectedObjects(), FeatureSelectShapeLine, PointsOf({p1, p2}), ids, select);
}

int SelectionManager::PickByPolyline(const Draw2dView* view, const TColgp_SequenceOfPnt2d& points,
    int displayStateSelectable, const SelectionFilter* filter, CDWordArray& ids, int select)
{
    ids.RemoveAll();
    FeatureSelector selector(m_document);
    selector.SetDisplayStateSelectable(displayStateSelectable);
    selector.SetSelectionFilter(filter);
    selector.PickByPolyline(view, points, nullptr);
    return EndRangePick(selector.GetAllSelectedObjects(), FeatureSelectShapePolyline, points, ids, select);
}
