// The current selection of a document.
#pragma once

#include "FeatureSelectTypes.h"
#include "Mfc.h"

#include <TColStd_MapOfInteger.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <vector>

class Draw2dDocument;
class Draw2dView;
class FeatureTrackerBase;
class MultiFeatureTracker;
class SelectionFilter;

/// Record ids picked together, with the shape they were picked by and its points in world
/// coordinates.
struct SelectionGroup {
    TColStd_MapOfInteger m_ids;
    FeatureSelectShapeMode m_mode = FeatureSelectShapePoint;
    TColgp_SequenceOfPnt2d m_points;
};

/// Holds the selected record ids of one document (each record's selected flag follows the
/// set), the selection groups that remember how each part was picked, and the grip tracker.
/// A group is never empty, and every id a group holds is selected. The five picks wrap
/// FeatureSelector and can select what they find.
class SelectionManager : public CObject {
    DECLARE_DYNAMIC(SelectionManager)
public:
    SelectionManager();
    explicit SelectionManager(Draw2dDocument* document);
    SelectionManager(const SelectionManager&) = delete;
    SelectionManager& operator=(const SelectionManager&) = delete;
    /// Deletes the groups and the tracker; the records' flags are left as they are.
    ~SelectionManager() override;

    int GetSelectedFeatureCount() const { return m_selected.Extent(); }
    int IsSelectionEmpty() const { return m_selected.IsEmpty() ? 1 : 0; }
    int IsFeatureSelected(long id) const { return m_selected.Contains(static_cast<int>(id)) ? 1 : 0; }
    const TColStd_MapOfInteger& GetSelectedFeatureMap() const { return m_selected; }
    /// Copies the set: its size.
    int GetSelectedFeatureMap(TColStd_MapOfInteger& ids) const;
    /// Every selected id in the set's own order: the count.
    int GetSelectedFeatureList(CDWordArray& ids) const;

    int GetSelectionGroupCount() const { return static_cast<int>(m_groups.size()); }
    // An index outside the groups raises CInvalidArgException.
    const TColStd_MapOfInteger& GetSelectionGroup(int index) const;
    FeatureSelectShapeMode GetSelectionGroupSelectShapeMode(int index) const;
    const TColgp_SequenceOfPnt2d& GetSelectionGroupPointList(int index) const;
    /// The group's ids: their count.
    int GetSelectionGroup(int index, CDWordArray& ids) const;
    /// The whole group: 1; 0 with the outputs untouched for an index outside the groups.
    int GetSelectionGroup(int index, TColStd_MapOfInteger& ids, FeatureSelectShapeMode& mode,
        TColgp_SequenceOfPnt2d& points) const;

    /// Null when there is none.
    FeatureTrackerBase* GetFeatureTracker() const { return m_tracker; }

    // Selecting. redraw asks for the redraw notice, tracker for the tracker to follow the
    // selection (one selected id keeps its tracker, more leave none).
    /// No group and no tracker change: 0 when the id was selected already.
    int SelectFeature(long id, int redraw);
    /// No group: 0 for an empty array.
    int SelectFeatures(const CDWordArray& ids, int redraw, int tracker);
    /// A new group {id}: 0, with nothing made, when the id was selected already.
    int SelectFeature(long id, FeatureSelectShapeMode mode, const TColgp_SequenceOfPnt2d& points, int redraw,
        int tracker);
    /// One new group of all the ids, also those selected before: 0 for an empty array.
    int SelectFeatures(const CDWordArray& ids, FeatureSelectShapeMode mode, const TColgp_SequenceOfPnt2d& points,
        int redraw, int tracker);

    // Unselecting.
    /// Takes the id out of the set and of every group (deleting the groups it empties) and
    /// drops a single tracker of it: 0 when it was not selected.
    int UnselectFeature(long id, int redraw);
    /// 1 only when every id was selected; 0 for an empty array.
    int UnselectFeatures(const CDWordArray& ids, int redraw);
    /// Always sends the redraw notice when something was selected; 0 when nothing was.
    int UnselectAll(int redraw);
    /// Empties the set, the groups and the tracker without touching the records or sending
    /// anything: for when the record ids themselves are cleared or renumbered.
    void ResetSelection();

    // Picking through FeatureSelector with the settings named; select adds what was found with
    // one group of the pick's shape.
    /// The topmost feature under the aperture into id: 0 when there is none.
    int PickByPoint(const Draw2dView* view, const gp_Pnt2d& point, double aperture, int displayStateSelectable,
        unsigned long featureFilter, const SelectionFilter* filter, long& id, int select);
    /// The range picks fill ids in the selector's order and return their number.
    int PickByRectangle(const Draw2dView* view, const gp_Pnt2d& p1, const gp_Pnt2d& p2, FeatureSelectPartMode part,
        FeatureSelectSideMode side, int displayStateSelectable, const SelectionFilter* filter, CDWordArray& ids,
        int select);
    int PickByPolygon(const Draw2dView* view, const TColgp_SequenceOfPnt2d& polygon, FeatureSelectPartMode part,
        FeatureSelectSideMode side, int displayStateSelectable, const SelectionFilter* filter, CDWordArray& ids,
        int select);
    int PickByLine(const Draw2dView* view, const gp_Pnt2d& p1, const gp_Pnt2d& p2, int displayStateSelectable,
        const SelectionFilter* filter, CDWordArray& ids, int select);
    int PickByPolyline(const Draw2dView* view, const TColgp_SequenceOfPnt2d& points, int displayStateSelectable,
        const SelectionFilter* filter, CDWordArray& ids, int select);

protected:
    /// With multi and a tracker: the multiple tracker, which takes a single tracker's id and
    /// then this one. Otherwise the tracker of the feature's type: 0 when there is none.
    int SetFeatureTracker(long id, int multi);
    int SetFeatureTracker(const CDWordArray& ids, int multi);

private:
    // Adds the id and sets its record's flag: whether it was new.
    bool AddToSet(long id);
    void AppendGroup(const TColStd_MapOfInteger& ids, FeatureSelectShapeMode mode,
        const TColgp_SequenceOfPnt2d& points);
    void FollowTracker(long firstID, int tracker);
    void DeleteTracker();
    /// The multiple tracker, made in place of a single one, whose record it keeps when asked.
    MultiFeatureTracker* TakeMultiTracker(bool keepSingle);
    void Redraw();
    // The common end of the range picks.
    int EndRangePick(const CDWordArray& found, FeatureSelectShapeMode mode, const TColgp_SequenceOfPnt2d& points,
        CDWordArray& ids, int select);
    const SelectionGroup& GroupAt(int index) const;

    Draw2dDocument* m_document;
    TColStd_MapOfInteger m_selected;
    std::vector<SelectionGroup*> m_groups; // owned, in the order made
    FeatureTrackerBase* m_tracker;         // owned
};
