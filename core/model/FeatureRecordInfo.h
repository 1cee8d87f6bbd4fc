// The record that a document keeps for each feature it has held.
#pragma once

#include "types.h"

#include <Bnd_Box2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

class Feature2dList;

/// Where a feature lives (drawing id, layer id, position in the drawing's list), whether it
/// is deleted or selected, its feature number, and the display data cached for it: its box in
/// its drawing's coordinates, its significant points and, for compound features, the
/// primitives it resolves into. The record owns the points and the resolved list.
class FeatureRecordInfo {
public:
    FeatureRecordInfo();
    FeatureRecordInfo(int drawingID, int layerID, int position, int featureNo);
    virtual ~FeatureRecordInfo();
    FeatureRecordInfo(const FeatureRecordInfo&) = delete;
    FeatureRecordInfo& operator=(const FeatureRecordInfo&) = delete;

    int GetDrawingFeatureID() const { return m_drawingID; }
    void SetDrawingFeatureID(int drawingID) { m_drawingID = drawingID; }
    int GetLayerID() const { return m_layerID; }
    void SetLayerID(int layerID) { m_layerID = layerID; }
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    int GetFeatureNo() const { return m_featureNo; }
    void SetFeatureNo(int featureNo) { m_featureNo = featureNo; }
    int IsDeleted() const { return m_deleted; }
    void SetDelete(int deleted) { m_deleted = deleted ? 1 : 0; }
    int IsSelected() const { return m_selected; }
    void SetSelect(int selected) { m_selected = selected ? 1 : 0; }

    const Bnd_Box2d& GetBox() const { return m_box; }
    void GetBox(Bnd_Box2d& box) const { box = m_box; }
    void SetBox(const Bnd_Box2d& box) { m_box = box; }
    void ClearBox() { m_box.SetVoid(); }

    /// Null when there are none.
    const TColgp_SequenceOfPnt2d* GetPoints() const { return m_points; }
    /// Empties `points` when there are none.
    void GetPoints(TColgp_SequenceOfPnt2d& points) const;
    /// An empty sequence frees the points.
    void SetPoints(const TColgp_SequenceOfPnt2d& points);
    void ClearPoints();

    Feature2dList* GetResolveFeatureList() const { return m_resolved; }
    /// Deletes the old list and takes the new one (which may be null).
    void SetResolveFeatureList(Feature2dList* list);
    void ClearResolveFeatureList();

private:
    int m_drawingID;
    int m_layerID;
    int m_position;
    BYTE m_deleted;
    BYTE m_selected;
    Bnd_Box2d m_box;
    TColgp_SequenceOfPnt2d* m_points;
    Feature2dList* m_resolved;
    int m_featureNo;
};
