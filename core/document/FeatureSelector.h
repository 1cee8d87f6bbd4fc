// Finding the features that a pick shape touches, and the hit tests behind it.
#pragma once

#include "FeatureEnumerateProc.h"
#include "FeatureSelectTypes.h"
#include "Mfc.h"

#include <Bnd_Box2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <unordered_set>

class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class Feature2dBase;
class Hatch2dFeature;
class Region2dFeature;
class SelectionFilter;
struct FeatureSelectorPick;

/// Finds the features of a view that a pick shape (a point with an aperture, a rectangle, a
/// polygon, a line or a polyline) touches, topmost first, within its settings: the side and
/// part modes, the boundary mode, a feature-type mask, a selection filter, the display-state
/// flag and a maximum count. Short-lived: made on the stack, set, used and dropped; it never
/// changes the document.
class FeatureSelector {
public:
    /// With boundary mode on, arcs, elliptic arcs, circles and ellipses behave as closed
    /// areas: a pick inside the area (an arc's sector) hits them.
    enum SelectBoundary : int {
        SelectBoundaryOff = 0,
        SelectBoundaryOn = 1,
    };
    /// The pick shapes.
    enum SelectShape : int {
        SelectShapePoint = 0,
        SelectShapeRectangle = 1,
        SelectShapePolygon = 2,
        SelectShapeLine = 3,
        SelectShapePolyline = 4,
    };

    FeatureSelector();
    /// The document may be null for the single-feature PickByPolygon.
    explicit FeatureSelector(Draw2dDocument* document);
    ~FeatureSelector();
    FeatureSelector(const FeatureSelector&) = delete;
    FeatureSelector& operator=(const FeatureSelector&) = delete;

    void SetSelectSide(FeatureSelectSideMode side) { m_side = side; }
    void SetSelectPart(FeatureSelectPartMode part) { m_part = part; }
    void SetSelectBoundary(SelectBoundary boundary) { m_boundary = boundary; }
    /// The pick stops once the result holds this many ids.
    void SetMaxSelectCount(int count) { m_maxCount = count; }
    /// The types that may be picked, in the bits of SelectionFeatureFilter; 0 lets none through.
    void SetFeatureFilter(unsigned long mask) { m_typeMask = mask; }
    /// Not owned; null for none.
    void SetSelectionFilter(const SelectionFilter* filter) { m_filter = filter; }
    /// Non-zero also examines features on drawings and layers that are only displayed.
    void SetDisplayStateSelectable(int selectable) { m_displayStateSelectable = selectable; }
    /// Only these record ids are examined while the list is not empty.
    void SetSourceRecordList(const CDWordArray& ids) { m_sourceIds = ids; }

    /// How one feature lies against the box of the polygon, the feature and the polygon in the
    /// same coordinates, without view or document: compound features are resolved afresh with
    /// all their members, and regions and hatches make no contains test (a hatch answers with
    /// its outer boundary). The selector's boundary mode applies. Outside for an empty polygon.
    FeatureMatchType PickByPolygon(const Feature2dBase* feature, const TColgp_SequenceOfPnt2d& polygon) const;

    // The picks of a view: each empties the result, picks topmost first and returns the number
    // of ids found. Coordinates are the view's world coordinates; abort may be null and
    // answers 0 to end the pick with what was found so far.
    /// The aperture is a world length.
    int PickByPoint(const Draw2dView* view, const gp_Pnt2d& point, double aperture, FeatureWalkBreakProc abort);
    int PickByRectangle(const Draw2dView* view, const gp_Pnt2d& p1, const gp_Pnt2d& p2, FeatureWalkBreakProc abort);
    int PickByPolygon(const Draw2dView* view, const TColgp_SequenceOfPnt2d& polygon, FeatureWalkBreakProc abort);
    /// Takes what the line crosses.
    int PickByLine(const Draw2dView* view, const gp_Pnt2d& p1, const gp_Pnt2d& p2, FeatureWalkBreakProc abort);
    /// Takes what the polyline crosses.
    int PickByPolyline(const Draw2dView* view, const TColgp_SequenceOfPnt2d& points, FeatureWalkBreakProc abort);

    // The result of the last pick, in the order found.
    int GetSelectedCount() const { return static_cast<int>(m_result.GetSize()); }
    /// An index outside the result raises CInvalidArgException.
    long GetSelectedObject(int index) const;
    const CDWordArray& GetAllSelectedObjects() const { return m_result; }
    void GetAllSelectedObjects(CDWordArray& ids) const { ids.Copy(m_result); }
    void ClearSelectedObject() { m_result.RemoveAll(); }

private:
    friend class FeatureSelectorTestPeer;

    using PickShape = FeatureSelectorPick;
    // The aperture is a world length.
    static PickShape MakePointPick(const gp_Pnt2d& point, double aperture);
    static PickShape MakeRectanglePick(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    static PickShape MakePolygonPick(const TColgp_SequenceOfPnt2d& polygon);
    static PickShape MakeLinePick(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    static PickShape MakePolylinePick(const TColgp_SequenceOfPnt2d& points);

    // What a match knows beside the feature.
    struct MatchContext {
        // Null: compound features are resolved afresh, with every member.
        const Draw2dDocument* document = nullptr;
        // Null: parts are taken as they are, and regions and hatches make no contains test.
        const Draw2dView* view = nullptr;
        // Groups and components are matched by their members on this layer.
        int layerID = 0;
        SelectBoundary boundary = SelectBoundaryOff;
        const PickShape* pick = nullptr;
        // Asked before every tenth member of a group or component; 0 ends the loop.
        FeatureWalkBreakProc abort = nullptr;
    };

    // The hit tests. The feature, its box and its outline points (the frame of a text, image
    // or OLE object) are in world coordinates.
    static FeatureMatchType MatchFeature(const Feature2dBase* feature, const Bnd_Box2d& box,
        const TColgp_SequenceOfPnt2d& points, const MatchContext& context);
    // GeometryTool::GetOverlapBox as an answer: inside, apart, or crossing for anything else.
    static FeatureMatchType GetOverlapBox(const Bnd_Box2d& pickBox, const Bnd_Box2d& featureBox);
    // Point markers, lines, polylines and curves, by their type.
    static FeatureMatchType MatchPrimitive(const Feature2dBase* feature, SelectBoundary boundary, const PickShape& pick);
    // Texts, images and OLE objects: the box while the frame is not turned, else its outline.
    static FeatureMatchType MatchFrame(const Bnd_Box2d& box, const TColgp_SequenceOfPnt2d& outline, bool turned,
        const PickShape& pick);
    // Leads, balloons, dimensions, groups and components, by their resolved parts.
    static FeatureMatchType MatchParts(const Feature2dBase* feature, const MatchContext& context);
    static FeatureMatchType MatchRegion(const Region2dFeature* region, const MatchContext& context);
    static FeatureMatchType MatchHatch(const Hatch2dFeature* hatch, const MatchContext& context);
    // The answer of parts taken together: a new part's answer joined to the answer so far;
    // stop is set when the part's answer decides the whole.
    static FeatureMatchType CombineMatch(FeatureMatchType sofar, FeatureMatchType part, bool& stop);

    // The common steps of the view picks.
    int Pick(const Draw2dView* view, const PickShape& pick, FeatureWalkBreakProc abort);
    // The listed ids, in list order.
    void PickFromSourceList(const Draw2dView* view, const PickShape& pick, FeatureWalkBreakProc abort);
    // The view's features walked backwards in display order: 0 when the list cannot be made.
    int PickByWalk(const Draw2dView* view, const PickShape& pick, FeatureWalkBreakProc abort);
    // The same picks through the document's spatial index; false when it cannot serve them.
    bool PickByIndex(const Draw2dView* view, const PickShape& pick, FeatureWalkBreakProc abort);
    // Whether a layer entry of the display-order list is walked.
    bool IsLayerEntryPickable(int layerID) const;
    // The type mask, the drawing's state and the filter; null drawing when a check fails.
    const DrawingFeatureBase* GetPickableDrawing(int recordID, const Feature2dBase* feature) const;
    // The record's feature tested against the pick on the layer; true when it is taken.
    bool IsPicked(const Draw2dView* view, int recordID, const DrawingFeatureBase* drawing, int layerID,
        const PickShape& pick, FeatureWalkBreakProc abort) const;
    // Appends the id once: true when the result is full.
    bool Take(int recordID);

    Draw2dDocument* m_document;
    CDWordArray m_sourceIds;
    CDWordArray m_result;
    FeatureSelectSideMode m_side;
    FeatureSelectPartMode m_part;
    SelectBoundary m_boundary;
    unsigned long m_typeMask;
    const SelectionFilter* m_filter;
    int m_displayStateSelectable;
    int m_maxCount;
    // The ids taken by the running pick.
    std::unordered_set<int> m_taken;
};

/// A pick in world coordinates, as the hit tests see it: its shape, its polyline (closed for
/// a point, a rectangle and a polygon), its box (a point pick's holds the aperture), and the
/// point the contains tests use: the click point of a point pick, else the first pick point.
struct FeatureSelectorPick {
    FeatureSelector::SelectShape shape = FeatureSelector::SelectShapePoint;
    TColgp_SequenceOfPnt2d polyline;
    Bnd_Box2d box;
    gp_Pnt2d point;
};
