// Walks over the document's features in the order they are drawn, also layer by layer.
#include "Draw2dDocument.h"

#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureRecordLayerList.h"
#include "FeatureRecordTable.h"
#include "LayerFeatureTable.h"

#include <algorithm>
#include <vector>

namespace {

// The display-order list asks whether to go on before every 30th feature.
constexpr int kBreakInterval = 30;

bool IsGroupOrComponent(const Feature2dBase* feature)
{
    const FeatureType type = feature->GetFeatureType();
    return type == FeatureTypeDrawGroup || type == FeatureTypeDrawComponent;
}

} // namespace

// A group or component on layer 0 lies on every layer of its resolved features.
bool Draw2dDocument::IsFeatureOnLayer(const Feature2dBase* feature, int layerID) const
{
    // The own layer is compared first, so a group on layer 0 answers for layer 0 itself whatever
    // layers its primitives have. On any other own layer, its primitives' layers are not looked
    // at.
    const int own = feature->GetLayerID();
    if (own == layerID)
        return true;
    if (own != 0 || !IsGroupOrComponent(feature))
        return false;
    const Feature2dList* resolved = GetFeatureRecord(feature->GetRecordID())->GetResolveFeatureList();
    if (resolved == nullptr)
        return false;
    for (int i = 0; i < resolved->GetFeatureSize(); ++i) {
        if (resolved->GetFeature(i)->GetLayerID() == layerID)
            return true;
    }
    return false;
}

// The layer in the record settles most of the work without touching the feature. When it differs,
// the stored feature is fetched so that a layer-0 group can answer through its primitives; a
// record with no live feature is on no further layer.
bool Draw2dDocument::IsRecordOnLayer(const FeatureRecordInfo* record, int recordID, int layerID) const
{
    if (record->GetLayerID() == layerID)
        return true;
    const Feature2dBase* feature = GetStoredFeature(recordID);
    return feature && IsFeatureOnLayer(feature, layerID);
}

// Gives the record id of the next feature after the position, or -1 at the drawing's end; position
// -1 starts at the first feature. A null layer pointer means no layer filter, which keeps layer
// ids, 0 included, free to be real filters.
int Draw2dDocument::NextRecordInDrawing(const DrawingFeatureBase* drawing, int position, const int* layerID) const
{
    for (int pos = drawing->GetNextFeaturePosition(position); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
        const Feature2dBase* feature = drawing->GetFeature(pos);
        if (layerID == nullptr || IsFeatureOnLayer(feature, *layerID))
            return feature->GetRecordID();
    }
    return -1;
}

// The walk over all drawings starts after the record (or at the first drawing for -1).
int Draw2dDocument::NextRecordInDocument(int recordID, const int* layerID) const
{
    size_t index = 0;
    int position = -1;
    if (recordID != -1) {
        const FeatureRecordInfo* record = GetFeatureRecord(recordID);
        // A record that belongs to no drawing has no place to go on from, so the walk ends here
        // instead of starting over.
        if (record->GetDrawingFeatureID() == -1)
            return -1;
        // A record that a layer-0 group answered lies on the layer through its primitives.
        if (layerID && !IsRecordOnLayer(record, recordID, *layerID))
            return -1;
        const int drawingIndex = FindDrawingIndex(GetDrawingFeature(record->GetDrawingFeatureID()));
        if (drawingIndex < 0)
            AfxThrowInvalidArgException();
        index = static_cast<size_t>(drawingIndex);
        position = record->GetPosition();
    }
    // Only the drawing of the given record is entered in the middle. With three drawings and a
    // record at position 5 of the second, the loop starts with index 1 and position 5, then takes
    // index 2 with position -1, that is from its first feature.
    for (; index < m_drawings.size(); ++index, position = -1) {
        const int next = NextRecordInDrawing(m_drawings[index], position, layerID);
        if (next != -1)
            return next;
    }
    return -1;
}

int Draw2dDocument::GetNextFeatureRecordID(int recordID) const
{
    return NextRecordInDocument(recordID, nullptr);
}

int Draw2dDocument::GetNextFeatureRecordID(int layerID, int recordID) const
{
    // The address of the by-value parameter is enough, since the walk uses the pointer only during
    // this call.
    return NextRecordInDocument(recordID, &layerID);
}

// Within one drawing; a position of another drawing's record means nothing here.
int Draw2dDocument::NextRecordOfDrawing(const DrawingFeatureBase* drawing, int recordID, const int* layerID) const
{
    // A drawing that is not among the document's own gives -1, the same answer as the end of the
    // walk.
    if (FindDrawingIndex(drawing) < 0)
        return -1;
    int position = -1;
    if (recordID != -1) {
        const FeatureRecordInfo* record = GetFeatureRecord(recordID);
        if (record->GetDrawingFeatureID() != drawing->GetDrawingID())
            return -1;
        position = record->GetPosition();
    }
    return NextRecordInDrawing(drawing, position, layerID);
}

int Draw2dDocument::GetNextFeatureRecordID(const DrawingFeatureBase* drawing, int recordID) const
{
    return NextRecordOfDrawing(drawing, recordID, nullptr);
}

int Draw2dDocument::GetNextFeatureRecordID(const DrawingFeatureBase* drawing, int layerID, int recordID) const
{
    return NextRecordOfDrawing(drawing, recordID, &layerID);
}

// Lists the drawing's live features under their layers; false when the break procedure asks
// to stop. A group or component on layer 0 goes under each layer of its primitives once.
bool Draw2dDocument::ListDrawingFeatures(const DrawingFeatureBase* drawing, FeatureRecordLayerList& list,
    FeatureWalkBreakProc breakProc, int& count) const
{
    // The buffer is shared by all the features of this walk, so that each group need not allocate
    // its own.
    std::vector<int> layers;
    for (int pos = drawing->GetFirstFeaturePosition(); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
        // The count goes up before the test and belongs to the caller. Features 1 to 29 are listed
        // without a question; at the 30th the procedure is asked first, and on 0 that feature
        // stays unlisted.
        if (++count % kBreakInterval == 0 && breakProc && breakProc() == 0)
            return false;
        ListDrawingFeature(drawing->GetFeature(pos), list, layers);
    }
    return true;
}

// Puts one feature into the list: a plain one under its own layer, a layer-0 group or component
// under the layers found in its resolved list. Such a group without a resolved list is left out
// altogether.
void Draw2dDocument::ListDrawingFeature(const Feature2dBase* feature, FeatureRecordLayerList& list,
    std::vector<int>& layers) const
{
    const int recordID = feature->GetRecordID();
    if (feature->GetLayerID() != 0 || !IsGroupOrComponent(feature)) {
        list.AddFeatureRecordID(feature->GetLayerID(), recordID);
        return;
    }
    const Feature2dList* resolved = GetFeatureRecord(recordID)->GetResolveFeatureList();
    if (resolved == nullptr)
        return;
    // Emptied for each group, as the buffer still holds the layers of the one before. Primitives
    // on layers 3, 5, 3 give the record once under 3 and once under 5.
    layers.clear();
    for (int i = 0; i < resolved->GetFeatureSize(); ++i) {
        const int layerID = resolved->GetFeature(i)->GetLayerID();
        if (std::find(layers.begin(), layers.end(), layerID) != layers.end())
            continue;
        layers.push_back(layerID);
        list.AddFeatureRecordID(layerID, recordID);
    }
}

// Builds the same list in slices. The answer is 3 when the callback asks to pause, 1 when all is
// listed and 0 for an unknown drawing. The caller must hand back the same list and place to go on,
// since the place holds the drawing index and the last position listed.
int Draw2dDocument::ContinueFeatureRecordListInDisplayOrder(int drawingID, FeatureRecordLayerList& list,
    FeatureListingPlace& place, const std::function<bool()>& over) const
{
    const DrawingFeatureBase* only = nullptr;
    if (drawingID != -1) {
        only = GetDrawingFeature(drawingID);
        if (only == nullptr)
            return 0;
    }
    // Only a place still at the very start empties the list and sets the layer order; a later
    // slice must keep what the earlier ones added.
    if (place.drawing == 0 && place.position == -1) {
        list.RemoveAll();
        CDWordArray order;
        m_layerTable->GetDisplayOrderList(order);
        list.SetLayerIDList(order);
    }
    const int drawings = only ? 1 : static_cast<int>(m_drawings.size());
    std::vector<int> layers;
    for (; place.drawing < drawings; ++place.drawing, place.position = -1) {
        // With a single drawing the index runs from 0 to 1 just to mark it as done, and does not
        // point into the document's drawings.
        const DrawingFeatureBase* drawing = only ? only : m_drawings[static_cast<size_t>(place.drawing)];
        for (int pos = drawing->GetNextFeaturePosition(place.position); pos != -1;
             pos = drawing->GetNextFeaturePosition(pos)) {
            if (over && over())
                return 3;
            ListDrawingFeature(drawing->GetFeature(pos), list, layers);
            // Moved on only after the feature is listed. A pause before position 7 leaves the
            // place at the position before it, so the next slice begins with 7 and neither skips
            // nor repeats a feature.
            place.position = pos;
        }
    }
    return 1;
}

int Draw2dDocument::GetFeatureRecordListInDisplayOrder(int drawingID, FeatureRecordLayerList& list,
    FeatureWalkBreakProc breakProc) const
{
    // Emptied before the drawing is looked up, so an unknown drawing answers 0 with an empty list.
    // Otherwise the answer is 1 for a full list and 2 for one that the break procedure cut short.
    list.RemoveAll();
    const DrawingFeatureBase* drawing = GetDrawingFeature(drawingID);
    if (drawing == nullptr)
        return 0;
    CDWordArray order;
    m_layerTable->GetDisplayOrderList(order);
    list.SetLayerIDList(order);
    int count = 0;
    return ListDrawingFeatures(drawing, list, breakProc, count) ? 1 : 2;
}

int Draw2dDocument::GetFeatureRecordListInDisplayOrder(FeatureRecordLayerList& list,
    FeatureWalkBreakProc breakProc) const
{
    list.RemoveAll();
    CDWordArray order;
    m_layerTable->GetDisplayOrderList(order);
    list.SetLayerIDList(order);
    // One count runs through all the drawings, so the break procedure is asked at the usual
    // interval even when each drawing holds fewer than 30 features.
    int count = 0;
    for (const DrawingFeatureBase* drawing : m_drawings) {
        if (!ListDrawingFeatures(drawing, list, breakProc, count))
            return 2;
    }
    return 1;
}

// Calls the procedure for the drawing's features on the layer: false when it stops the walk.
bool Draw2dDocument::EnumerateDrawingLayer(const DrawingFeatureBase* drawing, int layerID,
    FeatureRecordEnumerateProc proc, void* user1, void* user2) const
{
    for (int pos = drawing->GetFirstFeaturePosition(); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
        const Feature2dBase* feature = drawing->GetFeature(pos);
        // The layer passed on is the one being walked, not the feature's own: a layer-0 group is
        // reported under the layer where it was found.
        if (IsFeatureOnLayer(feature, layerID) && proc(feature->GetRecordID(), layerID, user1, user2) == 0)
            return false;
    }
    return true;
}

int Draw2dDocument::EnumerateFeatureRecordIDInDisplayOrder(int drawingID, FeatureRecordEnumerateProc proc,
    void* user1, void* user2) const
{
    const DrawingFeatureBase* drawing = GetDrawingFeature(drawingID);
    if (drawing == nullptr || proc == nullptr)
        return 0;
    CDWordArray order;
    m_layerTable->GetDisplayOrderList(order);
    // The drawing is walked once per layer, so a layer-0 group with primitives on two listed
    // layers reaches the procedure for each of them. A stop by the procedure gives 0, as an
    // unknown drawing or a null procedure does.
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        if (!EnumerateDrawingLayer(drawing, static_cast<int>(order[i]), proc, user1, user2))
            return 0;
    }
    return 1;
}

int Draw2dDocument::EnumerateFeatureRecordIDInDisplayOrder(FeatureRecordEnumerateProc proc, void* user1,
    void* user2) const
{
    if (proc == nullptr)
        return 0;
    CDWordArray order;
    m_layerTable->GetDisplayOrderList(order);
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        // The layers form the outer loop: the features of one layer in all the drawings come
        // before anything on the next layer.
        for (const DrawingFeatureBase* drawing : m_drawings) {
            if (!EnumerateDrawingLayer(drawing, static_cast<int>(order[i]), proc, user1, user2))
                return 0;
        }
    }
    return 1;
}

// The result is 1 in each case, so a caller has to read the two orders: -1 stands for one that was
// not found out.
int Draw2dDocument::GetFeatureDisplayOrder(const Feature2dBase* feature, int& layerOrder, int& drawingOrder) const
{
    layerOrder = -1;
    drawingOrder = -1;
    if (feature == nullptr)
        return 1;
    layerOrder = static_cast<int>(m_layerTable->GetLayerDisplayOrder(feature->GetLayerID()));
    // A feature with record id -1 or 0 is not tied to a record, so its parent drawing is not
    // looked up and the drawing order stays -1.
    if (feature->GetRecordID() != -1 && feature->GetRecordID() != 0)
        drawingOrder = FindDrawingIndex(GetParentDrawingFeature(feature->GetRecordID()));
    return 1;
}
