// Finding the features that a pick shape touches, and the hit tests behind it.
#pragma once

#include "FeatureEnumerateProc.h"
#include "FeatureSelectTypes.h"
#include "Mfc.h"

#include <Bnd_Box2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class Draw2dDocument;
class Draw2dView;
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
