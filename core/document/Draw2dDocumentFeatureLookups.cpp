// Reading the document's features: lookups by record id, states, effective attributes and
// boxes. Nothing here changes the document.
#include "Draw2dDocument.h"

#include "ColorFeatureTable.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureRecordTable.h"
#include "LayerFeatureTable.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"

// Lookups by record id.

const Feature2dBase* Draw2dDocument::GetFeature(int recordID) const
{
    return GetStoredFeature(recordID);
}

// Compares the given drawing by address with the one that the feature's record names.
int Draw2dDocument::IsExistFeature(const DrawingFeatureBase* drawing, int recordID) const
{
    const DrawingFeatureBase* owner = GetParentDrawingFeature(recordID);
    return owner == drawing ? 1 : 0;
}

// Returns -1 when no feature is stored under the id.
int Draw2dDocument::GetFeatureType(int recordID) const
{
    const Feature2dBase* feature = GetFeature(recordID);
    return feature ? static_cast<int>(feature->GetFeatureType()) : -1;
}

// The record holds the drawing's id, not a pointer, so the drawing is looked up anew on each call
// and the result is null if no drawing has that id.
const DrawingFeatureBase* Draw2dDocument::GetParentDrawingFeature(int recordID) const
{
    return GetDrawingFeature(GetFeatureRecord(recordID)->GetDrawingFeatureID());
}

int Draw2dDocument::IsSelectedFeature(int recordID) const
{
    return GetFeatureRecord(recordID)->IsSelected();
}

int Draw2dDocument::IsDeletedFeature(int recordID) const
{
    return GetFeatureRecord(recordID)->IsDeleted();
}

int Draw2dDocument::IsFeatureRecordID(int recordID) const
{
    // Record ids run from 1 to the record count. Only the range is tested, so the id of a feature
    // marked deleted passes as well.
    return recordID >= 1 && recordID <= m_recordTable->GetRecordCount() ? 1 : 0;
}

int Draw2dDocument::GetFeatureLayerID(int recordID) const
{
    return GetFeatureRecord(recordID)->GetLayerID();
}

int Draw2dDocument::GetFeatureNo(int recordID) const
{
    return GetFeatureRecord(recordID)->GetFeatureNo();
}

const Feature2dList* Draw2dDocument::GetResolveData(int recordID) const
{
    return GetFeatureRecord(recordID)->GetResolveFeatureList();
}

const Bnd_Box2d& Draw2dDocument::GetFeatureBox(int recordID) const
{
    return GetFeatureRecord(recordID)->GetBox();
}

void Draw2dDocument::GetFeatureBox(int recordID, Bnd_Box2d& box) const
{
    // Copies the box, while the overload above returns a reference into the record's data that
    // follows later changes.
    box = GetFeatureBox(recordID);
}

void Draw2dDocument::GetFeatureBox(int recordID, Bnd_Box2d& box, TColgp_SequenceOfPnt2d& points) const
{
    const FeatureRecordInfo* record = GetFeatureRecord(recordID);
    box = record->GetBox();
    record->GetPoints(points);
}

const TColgp_SequenceOfPnt2d* Draw2dDocument::GetFeaturePoints(int recordID) const
{
    return GetFeatureRecord(recordID)->GetPoints();
}

void Draw2dDocument::GetFeaturePoints(int recordID, TColgp_SequenceOfPnt2d& points) const
{
    GetFeatureRecord(recordID)->GetPoints(points);
}

// States.

int Draw2dDocument::IsDisplayDrawingFeature(const DrawingFeatureBase* drawing) const
{
    if (drawing == nullptr)
        return 0;
    // The active drawing counts as displayed whatever its own state says; IsEditableDrawingFeature
    // applies the same rule to editing.
    return drawing->IsDisplayDrawing() || drawing->GetDrawingID() == m_activeDrawingID ? 1 : 0;
}

int Draw2dDocument::IsEditableDrawingFeature(const DrawingFeatureBase* drawing) const
{
    if (drawing == nullptr)
        return 0;
    return drawing->IsEditableDrawing() || drawing->GetDrawingID() == m_activeDrawingID ? 1 : 0;
}

int Draw2dDocument::IsDisplayLayerID(int layerID) const
{
    // The current layer is tested first, so it counts as displayed even when it is layer 0 or is
    // switched off in the table.
    if (layerID == m_currentLayerID)
        return 1;
    if (layerID == 0)
        return 0;
    return m_layerTable->IsDisplayLayer(layerID) ? 1 : 0;
}

int Draw2dDocument::IsEditableLayerID(int layerID) const
{
    if (layerID == m_currentLayerID)
        return 1;
    return m_layerTable->IsEditableLayer(layerID) ? 1 : 0;
}

// A feature passes if it is not deleted, its layer is on and its drawing is on. A nonzero display
// asks whether layer and drawing are displayed, zero whether they are editable.
int Draw2dDocument::IsFeatureSelectable(int recordID, int display) const
{
    const FeatureRecordInfo* record = GetFeatureRecord(recordID);
    if (record->IsDeleted())
        return 0;
    const int layerID = record->GetLayerID();
    // Layer 0 and the current layer pass without asking the table.
    if (layerID != 0 && layerID != m_currentLayerID) {
        const BOOL layerOn = display ? m_layerTable->IsDisplayLayer(layerID) : m_layerTable->IsEditableLayer(layerID);
        if (!layerOn)
            return 0;
    }
    const DrawingFeatureBase* drawing = GetDrawingFeature(record->GetDrawingFeatureID());
    // A drawing that was not found is null here, and both tests answer 0 for it.
    return display ? IsDisplayDrawingFeature(drawing) : IsEditableDrawingFeature(drawing);
}

int Draw2dDocument::IsFeatureEditable(int recordID) const
{
    return IsFeatureSelectable(recordID, 0);
}

// Effective attributes. The layer table answers -1 for a layer group and for an id it lacks.

short Draw2dDocument::GetFeatureColorNo(short colorNo, int layerID) const
{
    // Number 0 means that the layer decides; any other number, -1 included, is returned as it is.
    // Line types and line widths follow the same rule.
    return colorNo != 0 ? colorNo : m_layerTable->GetLayerColorNo(layerID);
}

short Draw2dDocument::GetFeatureColorNo(const Feature2dBase* feature) const
{
    return feature ? GetFeatureColorNo(feature->GetColorNo(), feature->GetLayerID()) : -1;
}

// Resolves a colour number to a colour. With 16 table colours, number 0 on a layer with colour 3
// gives table entry 3, number 0 on a layer that answers -1 gives ownColor, and number 40 gives 0,
// which is black.
COLORREF Draw2dDocument::GetFeatureColor(short colorNo, COLORREF ownColor, int layerID) const
{
    short number = colorNo;
    if (number == 0) {
        number = m_layerTable->GetLayerColorNo(layerID);
        // A layer may use table entry 0, so the range starts at 0 here. A feature's own 0 already
        // means "by layer", which is why the later test starts at 1.
        if (number >= 0 && number < m_colorTable->GetColorSize())
            return m_colorTable->GetColorRef(number);
    }
    // Reached with the feature's own -1 or with the layer's; both select the colour stored in the
    // feature.
    if (number == -1)
        return ownColor;
    if (number >= 1 && number < m_colorTable->GetColorSize())
        return m_colorTable->GetColorRef(number);
    return 0;
}

COLORREF Draw2dDocument::GetFeatureColor(const Feature2dBase* feature) const
{
    return feature ? GetFeatureColor(feature->GetColorNo(), feature->GetColor(), feature->GetLayerID()) : 0;
}

short Draw2dDocument::GetFeatureLineTypeNo(short lineTypeNo, int layerID) const
{
    return lineTypeNo != 0 ? lineTypeNo : m_layerTable->GetLayerLineTypeNo(layerID);
}

short Draw2dDocument::GetFeatureLineTypeNo(const Feature2dBase* feature) const
{
    return feature ? GetFeatureLineTypeNo(feature->GetLineTypeNo(), feature->GetLayerID()) : -1;
}

void Draw2dDocument::GetFeatureLineTypeArray(short lineTypeNo, int layerID, CArray<double, double>& lengths) const
{
    lengths.RemoveAll();
    // The number is resolved through the layer first, so the table is asked for the line type in
    // effect and not for the 0 that stands for the layer.
    m_lineTypeTable->GetLineTypeSegmentByNo(GetFeatureLineTypeNo(lineTypeNo, layerID), lengths);
}

void Draw2dDocument::GetFeatureLineTypeArray(const Feature2dBase* feature, CArray<double, double>& lengths) const
{
    // Cleared before the null test, so a null feature leaves an empty array and not the caller's
    // old contents.
    lengths.RemoveAll();
    if (feature)
        GetFeatureLineTypeArray(feature->GetLineTypeNo(), feature->GetLayerID(), lengths);
}

short Draw2dDocument::GetFeatureLineWidthNo(short lineWidthNo, int layerID) const
{
    return lineWidthNo != 0 ? lineWidthNo : m_layerTable->GetLayerLineWidthNo(layerID);
}

short Draw2dDocument::GetFeatureLineWidthNo(const Feature2dBase* feature) const
{
    return feature ? GetFeatureLineWidthNo(feature->GetLineWidthNo(), feature->GetLayerID()) : -1;
}

double Draw2dDocument::GetFeatureLineWidth(short lineWidthNo, double ownWidth, int layerID) const
{
    // The layer is already resolved here, so one range test from 0 serves both sources. With a
    // table of 10 widths, number 2 gives entry 2, -1 gives the feature's own width and 12 gives
    // 0.0.
    const short number = GetFeatureLineWidthNo(lineWidthNo, layerID);
    if (number >= 0 && number < m_lineWidthTable->GetLineWidthSize())
        return m_lineWidthTable->GetLineWidth(number);
    return number == -1 ? ownWidth : 0.0;
}

double Draw2dDocument::GetFeatureLineWidth(const Feature2dBase* feature) const
{
    return feature ? GetFeatureLineWidth(feature->GetLineWidthNo(), feature->GetLineWidth(), feature->GetLayerID())
                   : 0.0;
}

// Boxes.

int Draw2dDocument::GetAllFeatureBox(const DrawingFeatureBase*, const Feature2dBase* feature, void* user1, void* user2)
{
    const FeatureType type = feature->GetFeatureType();
    // Infinite and half-infinite lines have no finite extent, so they are left out of the sum.
    if (type == FeatureTypeInfiniteLine || type == FeatureTypeSemiInfiniteLine)
        return 1;
    const auto* document = static_cast<const Draw2dDocument*>(user1);
    const Bnd_Box2d& recordBox = document->GetFeatureBox(feature->GetRecordID());
    if (!recordBox.IsVoid())
        static_cast<Bnd_Box2d*>(user2)->Add(recordBox);
    return 1;
}

void Draw2dDocument::GetDrawingFeatureBox(const DrawingFeatureBase* drawing, Bnd_Box2d& box) const
{
    box.SetVoid();
    // The const_cast is needed only because the callback argument is a plain void pointer; the
    // callback turns it back into a const document. For a null drawing the box stays void.
    if (drawing)
        drawing->EnumerateFeature(&Draw2dDocument::GetAllFeatureBox, const_cast<Draw2dDocument*>(this), &box);
}

void Draw2dDocument::GetAllFeatureBox(Bnd_Box2d& box) const
{
    box.SetVoid();
    // Adds up the boxes of all drawings, hidden ones included, in world coordinates.
    for (const DrawingFeatureBase* drawing : m_drawings) {
        Bnd_Box2d local;
        GetDrawingFeatureBox(drawing, local);
        // An empty drawing is skipped before the conversion, since a void box has no corners to
        // convert.
        if (local.IsVoid())
            continue;
        // Each drawing has its own origin, scale and angle, so its box must be converted before it
        // can be joined with the others.
        drawing->ConvertBoxLocalToWorld(local);
        box.Add(local);
    }
}

void Draw2dDocument::GetAllFeatureBox(const DrawingFeatureBase* drawing, Bnd_Box2d& box) const
{
    // The coordinates depend on the drawing: for the paper the box covers all drawings in world
    // coordinates, for a part only its own features in its local ones. Null goes to the second
    // branch and gives a void box.
    if (drawing && drawing->IsPaperFeature())
        GetAllFeatureBox(box);
    else
        GetDrawingFeatureBox(drawing, box);
}
