// The picks of a view: which features are examined, in which order, and which are taken.
#include "FeatureSelector.h"

#include "CalculateFeatureBox.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureRecordInfo.h"
#include "FeatureRecordLayerList.h"
#include "FeatureRecordTable.h"
#include "FeatureSpatialIndex.h"
#include "GeometryTool.h"
#include "LayerFeatureTable.h"
#include "SelectionFilter.h"
#include "TransformFeature.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Abort is asked before every this many ids.
constexpr int kIdsPerAbort = 50;
// How far beyond the pick box the index is asked, in world units: more than the 1e-7 by which
// the box test lets boxes apart pass.
constexpr double kIndexTolerance = 1e-6;

bool HasFrame(FeatureType type)
{
    // These have to be the types that MatchFeature sends to MatchFrame, because the points
    // IsPicked shears for them are the outline tested there.
    return type == FeatureTypeText || type == FeatureTypeImage || type == FeatureTypeOleObject;
}

} // namespace

int FeatureSelector::PickByPoint(const Draw2dView* view, const gp_Pnt2d& point, double aperture,
    FeatureWalkBreakProc abort)
{
    return Pick(view, MakePointPick(point, aperture), abort);
}

int FeatureSelector::PickByRectangle(const Draw2dView* view, const gp_Pnt2d& p1, const gp_Pnt2d& p2,
    FeatureWalkBreakProc abort)
{
    return Pick(view, MakeRectanglePick(p1, p2), abort);
}

int FeatureSelector::PickByPolygon(const Draw2dView* view, const TColgp_SequenceOfPnt2d& polygon,
    FeatureWalkBreakProc abort)
{
    return Pick(view, MakePolygonPick(polygon), abort);
}

int FeatureSelector::PickByLine(const Draw2dView* view, const gp_Pnt2d& p1, const gp_Pnt2d& p2,
    FeatureWalkBreakProc abort)
{
    return Pick(view, MakeLinePick(p1, p2), abort);
}

int FeatureSelector::PickByPolyline(const Draw2dView* view, const TColgp_SequenceOfPnt2d& points,
    FeatureWalkBreakProc abort)
{
    return Pick(view, MakePolylinePick(points), abort);
}

long FeatureSelector::GetSelectedObject(int index) const
{
    if (index < 0 || index >= GetSelectedCount())
        AfxThrowInvalidArgException();
    // Take stores the id as a DWORD; the step through int restores its sign, so an id of -1,
    // stored as 4294967295, comes back as -1.
    return static_cast<long>(static_cast<int>(m_result[index]));
}

int FeatureSelector::Pick(const Draw2dView* view, const PickShape& pick, FeatureWalkBreakProc abort)
{
    // The old result goes before the checks, so a pick that cannot run leaves an empty result and
    // not that of the pick before.
    m_result.RemoveAll();
    m_taken.clear();
    if (m_document == nullptr || view == nullptr || view->GetDrawingFeature() == nullptr ||
        view->GetActiveDrawingFeature() == nullptr)
        return 0;
    // A source list takes precedence over both other ways. The index serves inside picks alone,
    // because an outside pick also wants features far from the pick box, which a query around that
    // box would not return. PickByIndex answers false before it has taken anything, so the walk
    // starts from an empty result.
    if (!m_sourceIds.IsEmpty())
        PickFromSourceList(view, pick, abort);
    else if (m_side != FeatureSelectSideInside || !PickByIndex(view, pick, abort))
        PickByWalk(view, pick, abort);
    m_taken.clear();
    return GetSelectedCount();
}

void FeatureSelector::PickFromSourceList(const Draw2dView* view, const PickShape& pick, FeatureWalkBreakProc abort)
{
    for (INT_PTR i = 0; i < m_sourceIds.GetSize(); ++i) {
        // First asked before the 50th id, so a shorter list is never interrupted here.
        if ((i + 1) % kIdsPerAbort == 0 && abort != nullptr && abort() == 0)
            return;
        const int recordID = static_cast<int>(m_sourceIds[i]);
        const Feature2dBase* feature = m_document->GetFeature(recordID);
        // A null feature is turned down in this call, so a drawing that is not null also vouches
        // for the feature read below.
        const DrawingFeatureBase* drawing = GetPickableDrawing(recordID, feature);
        if (drawing == nullptr)
            continue;
        const int layerID = feature->GetLayerID();
        // Layer 0 passes without a look at its state.
        if (layerID != 0) {
            const int shown = m_displayStateSelectable ? m_document->IsDisplayLayerID(layerID)
                                                       : m_document->IsEditableLayerID(layerID);
            if (!shown)
                continue;
        }
        // The caller's list may name an id twice. One that was already taken is skipped before the
        // costly hit test.
        if (m_taken.count(recordID) != 0)
            continue;
        if (IsPicked(view, recordID, drawing, layerID, pick, abort) && Take(recordID))
            return;
    }
}

int FeatureSelector::PickByWalk(const Draw2dView* view, const PickShape& pick, FeatureWalkBreakProc abort)
{
    const DrawingFeatureBase* shown = view->GetDrawingFeature();
    // A paper view shows all drawings, so the list covers the document; another view gets the list
    // of its own drawing.
    FeatureRecordLayerList list;
    const int built = shown->IsPaperFeature() ? m_document->GetFeatureRecordListInDisplayOrder(list, abort)
                                              : m_document->GetFeatureRecordListInDisplayOrder(shown->GetDrawingID(),
                                                    list, abort);
    if (built != 1)
        return 0;
    // The counter also moves on for skipped ids and once per entry. If the top entry has 30 ids
    // and is skipped, the next entry starts at 32, and abort is asked before its 19th id, where
    // the counter reaches 50.
    int counter = 1;
    // Display order runs from bottom to top, so both loops run backwards to meet the topmost
    // feature first. With a maximum count of 1 the pick therefore ends at the uppermost hit.
    for (int entry = list.GetLayerCount() - 1; entry >= 0; --entry, ++counter) {
        const int layerID = list.GetLayerID(entry);
        const CDWordArray* ids = list.GetFeatureRecordIDList(entry);
        if (!IsLayerEntryPickable(layerID)) {
            counter += static_cast<int>(ids->GetSize());
            continue;
        }
        for (INT_PTR i = ids->GetSize() - 1; i >= 0; --i, ++counter) {
            if (counter % kIdsPerAbort == 0 && abort != nullptr && abort() == 0)
                return 1;
            const int recordID = static_cast<int>((*ids)[i]);
            const DrawingFeatureBase* drawing = GetPickableDrawing(recordID, m_document->GetFeature(recordID));
            // A record can stand under several layers, as a group does whose members lie on
            // different ones. Once taken it is not tested again, but a miss under one layer leaves
            // it open for the next.
            if (drawing == nullptr || m_taken.count(recordID) != 0)
                continue;
            if (IsPicked(view, recordID, drawing, layerID, pick, abort) && Take(recordID))
                return 1;
        }
    }
    // 1 says that the list was made, not that something was hit; an aborted or full pick returns
    // it as well.
    return 1;
}

bool FeatureSelector::IsLayerEntryPickable(int layerID) const
{
    const LayerFeatureTable* layers = m_document->GetLayerTable();
    // The current layer qualifies whatever its state. Layer 0 is refused in the displayed mode
    // below unless it is the current one.
    bool pickable = layerID == m_document->GetCurrentLayerID();
    if (!pickable) {
        pickable = m_displayStateSelectable ? layerID != 0 && layers->IsDisplayLayer(layerID)
                                            : layers->IsEditableLayer(layerID) != 0;
    }
    // The filter can only narrow the choice, and it does so for the current layer too. It has no
    // say on layers while its mode is off.
    if (pickable && m_filter != nullptr && m_filter->GetSelectionFilterMode())
        pickable = m_filter->GetLayerFilter()->IsLayerSelectable(layerID) != 0;
    return pickable;
}

const DrawingFeatureBase* FeatureSelector::GetPickableDrawing(int recordID, const Feature2dBase* feature) const
{
    // Null is accepted, so callers can pass on the result of a lookup unchecked. The type mask
    // comes first because it needs nothing but the feature.
    if (feature == nullptr || !SelectionFeatureFilter::FilterFeature(feature->GetFeatureType(), m_typeMask))
        return nullptr;
    const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(recordID);
    if (drawing == nullptr)
        return nullptr;
    // Displayed is enough with the display-state flag set; otherwise the drawing has to be
    // editable.
    const int state = m_displayStateSelectable ? m_document->IsDisplayDrawingFeature(drawing)
                                               : m_document->IsEditableDrawingFeature(drawing);
    if (!state)
        return nullptr;
    if (m_filter != nullptr && !m_filter->IsFeatureSelectable(m_document, feature))
        return nullptr;
    return drawing;
}

bool FeatureSelector::IsPicked(const Draw2dView* view, int recordID, const DrawingFeatureBase* drawing, int layerID,
    const PickShape& pick, FeatureWalkBreakProc abort) const
{
    const Feature2dBase* feature = m_document->GetFeature(recordID);
    if (feature == nullptr)
        return false;
    const FeatureType type = feature->GetFeatureType();
    Bnd_Box2d localBox;
    TColgp_SequenceOfPnt2d localPoints;
    // A sector reaches beyond the box of its curve. An arc of radius 10 from 45 to 135 degrees has
    // a box from about 7.07 to 10 in height, so a click at (0, 3) lies in the sector but outside
    // that box. The box is therefore computed here with the last argument 1 and not taken from the
    // document. The points stay empty, as MatchArc does not use them.
    if (m_boundary == SelectBoundaryOn && (type == FeatureTypeArc || type == FeatureTypeEllipseArc))
        CalculateFeatureBox::CalculateBox(feature, localBox, nullptr, 1);
    else
        m_document->GetFeatureBox(recordID, localBox, localPoints);
    // Without a box there is nothing to place against the pick, so the feature is left out.
    if (localBox.IsVoid())
        return false;

    Bnd_Box2d box;
    view->ConvertBoxLocalToWorld(drawing, localBox, box);
    TColgp_SequenceOfPnt2d points;
    for (const gp_Pnt2d& p : localPoints) {
        gp_Pnt2d world;
        view->ConvertPointLocalToWorld(drawing, p, world);
        points.Append(world);
    }
    if (HasFrame(type)) {
        double sx = 1.0, sy = 1.0;
        drawing->GetScale(sx, sy);
        // Unequal scales pull the corners of a turned frame out of square, so the outline is
        // sheared and the box rebuilt from it. Both have to change together, as MatchFrame uses
        // the one or the other depending on the turn.
        if (sx != sy && !points.IsEmpty()) {
            TransformFeature::ShearFeaturePoints(feature, points, sx, sy);
            box.SetVoid();
            for (const gp_Pnt2d& p : points)
                box.Add(p);
        }
    }

    // The boxes can settle the answer before the feature is converted: 1 means apart, which rules
    // out an inside pick, and 0 means wholly within the pick, which rules out an outside pick. A
    // semi-infinite line skips this and goes straight to the exact test.
    if (type != FeatureTypeSemiInfiniteLine) {
        const int overlap = GeometryTool::GetOverlapBox(pick.box, box);
        if ((m_side == FeatureSelectSideInside && overlap == 1) || (m_side == FeatureSelectSideOutside && overlap == 0))
            return false;
    }

    // The hit tests expect world coordinates, so they get a converted feature, which is owned here
    // and released on return. MatchParts looks up the resolved parts by this feature's record id,
    // so the conversion has to keep that id.
    const std::unique_ptr<Feature2dBase> world(view->ConvertFeatureLocalToWorld(drawing, feature));
    if (!world)
        return false;
    MatchContext context;
    context.document = m_document;
    context.view = view;
    // This is the layer of the entry being examined, which for a group can differ from the group's
    // own. Just the members on it are matched, so a group may miss under one layer and hit under
    // another.
    context.layerID = layerID;
    context.boundary = m_boundary;
    context.pick = &pick;
    context.abort = abort;
    const FeatureMatchType match = MatchFeature(world.get(), box, points, context);

    switch (pick.shape) {
    case SelectShapePoint:
        // Inside, crossing and contains all count as a hit for a click; the part mode is not
        // asked.
        return match != FeatureMatchOutside && match != FeatureMatchUndetermined;
    case SelectShapeRectangle:
    case SelectShapePolygon:
        // In whole mode a feature cut by the pick's outline is dropped, whichever side is picked.
        if (match == FeatureMatchUndetermined || (m_part == FeatureSelectPartWhole && match == FeatureMatchCrossing))
            return false;
        // Both sides are defined by what they refuse. A crossing feature therefore passes for
        // either side unless whole mode has dropped it, and so does a region that contains the
        // pick point.
        return m_side == FeatureSelectSideOutside ? match != FeatureMatchInside : match != FeatureMatchOutside;
    default:
        // A line or polyline pick has no area, so touching it is the one way to be hit.
        return match == FeatureMatchCrossing;
    }
}

bool FeatureSelector::Take(int recordID)
{
    m_taken.insert(recordID);
    m_result.Add(static_cast<DWORD>(recordID));
    // The id is added before the count is compared: with a maximum of 2 the second id returns true
    // and ends the pick. A maximum of 0 also ends it at the first hit, with that id in the result.
    return GetSelectedCount() >= m_maxCount;
}

namespace {

// One layer entry of a record as the backward walk meets it.
struct Candidate {
    // The index of the layer in the display-order list; a higher one lies further up.
    int layerOrder;
    // The index in the list of drawings searched, not the drawing's id.
    int drawingOrder;
    int position;
    // The layer the record is listed under, which for a group or component on layer 0 is that of a
    // member.
    int layerID;
    int recordID;
};

bool IsGroupOrComponent(const Feature2dBase* feature)
{
    const FeatureType type = feature->GetFeatureType();
    return type == FeatureTypeDrawGroup || type == FeatureTypeDrawComponent;
}

// Whether the view maps the drawing's boxes onto world boxes without turning them.
bool IsAxisAligned(const Draw2dView* view, const DrawingFeatureBase* drawing)
{
    // Angles such as 90, 180 or -270 leave a remainder of zero. For one such as 45 the answer is
    // false unless it is a part view, and PickByIndex then looks at all records of the drawing
    // instead of querying a box.
    return view->IsPartView() || std::fmod(drawing->GetAngle(), 90.0) == 0.0;
}

// The box of the world box's corners brought into the drawing by the inverse of the view's
// point conversion, the one the boxes of the records go to the world by; false when that
// conversion cannot be inverted.
bool LocalBoxOf(const Draw2dView* view, const DrawingFeatureBase* drawing, const Bnd_Box2d& world, Bnd_Box2d& local)
{
    // The images of the origin and the two unit points describe the whole conversion, as long as
    // it is linear apart from a shift. This way the inverse follows the view's own conversion and
    // need not repeat its rules.
    gp_Pnt2d o, ex, ey;
    view->ConvertPointLocalToWorld(drawing, gp_Pnt2d(0, 0), o);
    view->ConvertPointLocalToWorld(drawing, gp_Pnt2d(1, 0), ex);
    view->ConvertPointLocalToWorld(drawing, gp_Pnt2d(0, 1), ey);
    const gp_XY vx = ex.XY() - o.XY();
    const gp_XY vy = ey.XY() - o.XY();
    const double det = vx.X() * vy.Y() - vx.Y() * vy.X();
    // A determinant of zero means that the drawing collapses to a line or a point, which has no
    // inverse. The caller then falls back to all records of the drawing.
    if (!std::isfinite(det) || std::fabs(det) < 1e-300)
        return false;
    double xmin, ymin, xmax, ymax;
    // Get raises for a void box, so the world box must have content; PickByIndex turns a void pick
    // box away at its start.
    world.Get(xmin, ymin, xmax, ymax);
    local.SetVoid();
    // All four corners are needed, since a mirrored or quarter-turned drawing changes which of
    // them becomes the lowest.
    for (const gp_XY& corner : {gp_XY(xmin, ymin), gp_XY(xmax, ymin), gp_XY(xmax, ymax), gp_XY(xmin, ymax)}) {
        const gp_XY d = corner - o.XY();
        // The 2 by 2 system solved by determinants. With scale 2 and the origin at (10, 0), the
        // corner (14, 6) gives d = (4, 6) and det = 4, so x = 8 / 4 = 2 and y = 12 / 4 = 3.
        local.Add(gp_Pnt2d((d.X() * vy.Y() - d.Y() * vy.X()) / det, (vx.X() * d.Y() - vx.Y() * d.X()) / det));
    }
    local.Get(xmin, ymin, xmax, ymax);
    const double reach = std::fmax(std::fmax(std::fabs(xmin), std::fabs(xmax)), std::fmax(std::fabs(ymin), std::fabs(ymax)));
    // Rounding grows with the size of the coordinates, so the margin does too: a reach of 1e6 adds
    // 1e-6.
    local.Enlarge(reach * 1e-12);
    return true;
}

} // namespace

// The records whose box may meet the pick box come from the index, each under the layer
// entries the display-order list would give it, in the backward walk's order; the tests are
// the walk's. Abort is asked before every candidate looked at.
bool FeatureSelector::PickByIndex(const Draw2dView* view, const PickShape& pick, FeatureWalkBreakProc abort)
{
    const FeatureSpatialIndex* index = m_document->GetFeatureSpatialIndex();
    // Both refusals come before the first Take, which lets Pick start the walk afterwards.
    if (index == nullptr || pick.box.IsVoid())
        return false;
    const DrawingFeatureBase* shown = view->GetDrawingFeature();
    std::vector<const DrawingFeatureBase*> drawings;
    // The choice of drawings has to match the one in PickByWalk, or the two ways would find
    // different features.
    if (shown->IsPaperFeature())
        drawings.assign(m_document->m_drawings.begin(), m_document->m_drawings.end());
    else if (m_document->GetDrawingFeatureByID(shown->GetDrawingID()) != nullptr)
        drawings.push_back(shown);

    CDWordArray order;
    m_document->GetLayerTable()->GetDisplayOrderList(order);
    std::unordered_map<int, int> layerOrder;
    for (INT_PTR i = 0; i < order.GetSize(); ++i)
        layerOrder.emplace(static_cast<int>(order[i]), static_cast<int>(i));

    // Grown so that no box within the tests' tolerance of the pick box is missed.
    Bnd_Box2d worldBox = pick.box;
    double xmin, ymin, xmax, ymax;
    worldBox.Get(xmin, ymin, xmax, ymax);
    const double reach = std::fmax(std::fmax(std::fabs(xmin), std::fabs(xmax)), std::fmax(std::fabs(ymin), std::fabs(ymax)));
    // At a reach of 1e6 the margin is 1e-6 + 1e-6 = 2e-6. Extra candidates cost just time, as
    // IsPicked tests them against the original pick box; a missed one would be lost.
    worldBox.Enlarge(kIndexTolerance + reach * 1e-12);

    const FeatureRecordTable* records = m_document->GetFeatureRecordTable();
    std::vector<Candidate> candidates;
    std::vector<int> ids;
    std::vector<int> layers;
    for (size_t d = 0; d < drawings.size(); ++d) {
        const DrawingFeatureBase* drawing = drawings[d];
        const int drawingID = drawing->GetDrawingID();
        ids.clear();
        Bnd_Box2d localBox;
        if (IsAxisAligned(view, drawing) && LocalBoxOf(view, drawing, worldBox, localBox)) {
            double sx = 1.0, sy = 1.0;
            drawing->GetScale(sx, sy);
            // The query is told of unequal scales because IsPicked then tests texts, images and
            // OLE objects by a sheared box and not by the one of the record.
            index->Query(drawingID, localBox, sx != sy, ids);
        } else {
            index->GetRecords(drawingID, ids);
        }
        for (int recordID : ids) {
            // An id from the index is used only after the record table and the drawing confirm it:
            // it must be in range, not deleted, still in this drawing, and found at the position
            // its record states.
            if (recordID > records->GetRecordCount())
                continue;
            const FeatureRecordInfo* record = records->GetRecord(recordID);
            if (record->IsDeleted() || record->GetDrawingFeatureID() != drawingID)
                continue;
            const Feature2dBase* feature = drawing->GetFeature(record->GetPosition());
            if (feature == nullptr || feature->GetRecordID() != recordID)
                continue;
            layers.clear();
            // A group or component on layer 0 is listed under the layers of its members, once for
            // each different layer. Members on layers 3, 5 and 3 give two candidates. Without a
            // resolved list it gives none.
            if (feature->GetLayerID() != 0 || !IsGroupOrComponent(feature)) {
                layers.push_back(feature->GetLayerID());
            } else if (const Feature2dList* resolved = record->GetResolveFeatureList()) {
                for (int i = 0; i < resolved->GetFeatureSize(); ++i) {
                    const int layerID = resolved->GetFeature(i)->GetLayerID();
                    if (std::find(layers.begin(), layers.end(), layerID) == layers.end())
                        layers.push_back(layerID);
                }
            }
            for (int layerID : layers) {
                const auto found = layerOrder.find(layerID);
                // A layer that is not in the display order yields no candidate.
                if (found != layerOrder.end())
                    candidates.push_back({found->second, static_cast<int>(d), record->GetPosition(), layerID, recordID});
            }
        }
    }
    // Descending on all three keys, to match the backward walk. Written as layer, drawing,
    // position, the entries (2, 0, 5), (2, 1, 1) and (3, 0, 0) come out as (3, 0, 0), (2, 1, 1),
    // (2, 0, 5). Repeated entries have equal keys and end up side by side, which the check in the
    // loop below relies on.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.layerOrder != b.layerOrder)
            return a.layerOrder > b.layerOrder;
        if (a.drawingOrder != b.drawingOrder)
            return a.drawingOrder > b.drawingOrder;
        return a.position > b.position;
    });

    std::unordered_map<int, bool> pickableLayers;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        // The same entry may come from the tree and from the lists of a drawing.
        if (i > 0 && c.layerID == candidates[i - 1].layerID && c.recordID == candidates[i - 1].recordID)
            continue;
        if (abort != nullptr && abort() == 0)
            break;
        // The layer's answer does not change during the pick, so it is worked out once and kept
        // for the candidates that follow.
        auto layer = pickableLayers.find(c.layerID);
        if (layer == pickableLayers.end())
            layer = pickableLayers.emplace(c.layerID, IsLayerEntryPickable(c.layerID)).first;
        // A group already taken under a higher layer is passed over here.
        if (!layer->second || m_taken.count(c.recordID) != 0)
            continue;
        const DrawingFeatureBase* drawing = GetPickableDrawing(c.recordID, m_document->GetFeature(c.recordID));
        if (drawing == nullptr)
            continue;
        if (IsPicked(view, c.recordID, drawing, c.layerID, pick, abort) && Take(c.recordID))
            break;
    }
    // True also after an abort or without a hit. False would make Pick start the walk and search
    // everything again.
    return true;
}
