// The document's layer table: adding, moving, renaming, setting and deleting layers and layer
// groups, replacing the table and choosing the current layer.
#include "Draw2dDocumentVisit.h"

#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawDataOperationInfo.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "LayerFeatureTable.h"
#include "LayerTableOperationInfo.h"
#include "NotifyInfo.h"

#include <algorithm>
#include <vector>

namespace {

// Codes of UpdatedLayerInfo.
enum : int {
    // These values go out in m_code, and EndLayerChange also picks m_flag by them; a new code
    // keeps the default flag unless it gets a case there.
    CodeAdded = 1,
    CodeDeleted = 2,
    CodeMovedIn = 3,
    CodeMovedAfter = 4,
    CodeMovedBefore = 5,
    CodeCurrent = 6,
    CodeRenamed = 7,
    CodeState = 8,
    CodePrintable = 9,
    CodeHide = 10,
    CodeColor = 11,
    CodeLineType = 12,
    CodeLineWidth = 13,
    CodeTable = 14,
};

} // namespace

// Shared end of a successful layer change: sends the notice, marks the owner modified and redraws
// if asked. redrawFirst decides whether the features are updated before the notice goes out or
// after it.
void Draw2dDocument::EndLayerChange(int code, long layerID, long secondID, long thirdID, int redraw, bool redrawFirst)
{
    if (redraw && redrawFirst)
        UpdateAllFeatures(1);
    UpdatedLayerInfo notice;
    notice.m_code = code;
    notice.m_layerID = static_cast<int>(layerID);
    notice.m_secondID = static_cast<int>(secondID);
    notice.m_thirdID = static_cast<int>(thirdID);
    switch (code) {
    case CodeMovedIn:
    case CodeMovedAfter:
    case CodeMovedBefore:
    case CodeTable:
        notice.m_flag = 1;
        break;
    case CodeState:
    case CodePrintable:
    case CodeHide:
    case CodeColor:
    case CodeLineType:
    case CodeLineWidth:
        // For property changes the flag tells whether the id is a group. The table is asked now,
        // so the id must still exist.
        notice.m_flag = m_layerTable->IsGroup(layerID) ? 1 : 0;
        break;
    default:
        break;
    }
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    if (redraw && !redrawFirst)
        UpdateAllFeatures(1);
}

// Runs a change with the whole table as its undo record. The record is taken before the change and
// added only when the change answers 1, so callables must return 1 for success and nothing else.
template <class Change>
int Draw2dDocument::ChangeLayerTable(Change change)
{
    const bool recording = IsRecordingOperation() != 0;
    LayerTableOperationInfo record;
    if (recording)
        record.SetTableOperation(*m_layerTable);
    const int result = change();
    if (result == 1 && recording)
        AddOperation(record);
    return result;
}

// Records just the one layer and the kind of property. A group goes through ChangeLayerTable
// instead, with the whole table as its record. The id must exist, because the layer is
// dereferenced here; the callers check that first.
template <class Change>
int Draw2dDocument::ChangeLayerEntry(long id, int kind, Change change)
{
    if (m_layerTable->IsGroup(id))
        return ChangeLayerTable(change);
    const bool recording = IsRecordingOperation() != 0;
    LayerTableOperationInfo record;
    if (recording)
        record.SetLayerOperation(kind, *m_layerTable->GetLayerFeature(id));
    const int result = change();
    if (result == 1 && recording)
        AddOperation(record);
    return result;
}

// Common path of the AddLayer overloads and AddLayerGroup. A given layer takes precedence over
// group, and state matters only for a plain layer made from a name. Returns -1 if the parent is
// not a group or the table refuses.
long Draw2dDocument::AddLayerEntry(long parent, bool group, const char* name, const LayerFeature* layer,
    LayerFeatureState state)
{
    if (!m_layerTable->IsGroup(parent))
        return -1;
    long id = -1;
    ChangeLayerTable([&] {
        if (layer)
            id = m_layerTable->AddLayer(parent, *layer);
        else if (group)
            id = m_layerTable->AddLayerGroup(parent, name);
        else
            id = m_layerTable->AddLayer(parent, name, state);
        // Turns the new id into the 1 or 0 that ChangeLayerTable expects; an id passed through as
        // it is would be taken for a failure unless it happened to be 1.
        return id != -1 ? 1 : 0;
    });
    if (id != -1)
        EndLayerChange(CodeAdded, id, parent, -1, 0, false);
    return id;
}

long Draw2dDocument::AddLayer(long parent, const LayerFeature& layer)
{
    return AddLayerEntry(parent, false, nullptr, &layer, LayerFeatureStateEditable);
}

long Draw2dDocument::AddLayer(long parent, const char* name, LayerFeatureState state)
{
    return AddLayerEntry(parent, false, name, nullptr, state);
}

long Draw2dDocument::AddLayer(const char* name, long parent)
{
    return AddLayerEntry(parent, false, name, nullptr, LayerFeatureStateEditable);
}

long Draw2dDocument::AddLayerGroup(const char* name, long parent)
{
    return AddLayerEntry(parent, true, name, nullptr, LayerFeatureStateEditable);
}

// Finds or creates each part of the path and returns the id of the last. With '/' as separator,
// A/B/C gives groups A and B and layer C. Parts that exist are reused. Each created part has its
// own undo record and notice, and groups already made stay if a later part fails.
long Draw2dDocument::AddLayerPath(const CString& path, char separator)
{
    CStringArray names;
    LayerFeatureTable::SplitLayerPath(path, separator, names);
    if (names.GetSize() == 0)
        return -1;
    long parent = LayerFeatureTable::GetRootLayerID();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const bool last = i + 1 == names.GetSize();
        // Only the last part is looked up as a layer; those before it must be groups to serve as
        // the next parent.
        long id = last ? m_layerTable->GetLayerIDFromName(parent, names[i])
                       : m_layerTable->GetLayerGroupIDFromName(parent, names[i]);
        if (id == -1)
            id = last ? AddLayer(names[i], parent) : AddLayerGroup(names[i], parent);
        if (id == -1)
            return -1;
        parent = id;
    }
    return parent;
}

// An after of -1 is accepted and handed on to the table; any other value must be an existing id.
int Draw2dDocument::MoveInLayer(long layer, long group, long after, int redraw)
{
    if (!m_layerTable->IsExistLayerID(layer) || !m_layerTable->IsExistLayerID(group) ||
        (after != -1 && !m_layerTable->IsExistLayerID(after)))
        return 0;
    if (ChangeLayerTable([&] { return m_layerTable->MoveInLayer(layer, group, after); }) != 1)
        return 0;
    EndLayerChange(CodeMovedIn, layer, group, after, redraw, false);
    return 1;
}

int Draw2dDocument::MoveAfterLayer(long layer, long other, int redraw)
{
    if (!m_layerTable->IsExistLayerID(layer) || !m_layerTable->IsExistLayerID(other))
        return 0;
    if (ChangeLayerTable([&] { return m_layerTable->MoveAfterLayer(layer, other); }) != 1)
        return 0;
    // The parent is read after the move, so the notice carries the group the layer now stands in.
    // MoveBeforeLayer does the same.
    EndLayerChange(CodeMovedAfter, layer, m_layerTable->GetParentLayerID(layer), other, redraw, false);
    return 1;
}

int Draw2dDocument::MoveBeforeLayer(long layer, long other, int redraw)
{
    if (!m_layerTable->IsExistLayerID(layer) || !m_layerTable->IsExistLayerID(other))
        return 0;
    if (ChangeLayerTable([&] { return m_layerTable->MoveBeforeLayer(layer, other); }) != 1)
        return 0;
    EndLayerChange(CodeMovedBefore, layer, m_layerTable->GetParentLayerID(layer), other, redraw, false);
    return 1;
}

int Draw2dDocument::SetLayerState(long id, LayerFeatureState state, int redraw)
{
    if (!m_layerTable->IsExistLayerID(id))
        return 0;
    if (ChangeLayerEntry(id, LayerTableOperationInfo::KindState,
            [&] { return m_layerTable->SetLayerState(id, state); }) != 1)
        return 0;
    EndLayerChange(CodeState, id, -1, -1, redraw, false);
    return 1;
}

// Takes no redraw argument and never updates the features.
int Draw2dDocument::SetLayerPrintable(long id, int printable)
{
    if (!m_layerTable->IsExistLayerID(id))
        return 0;
    if (ChangeLayerEntry(id, LayerTableOperationInfo::KindPrintable,
            [&] { return m_layerTable->SetLayerPrintable(id, printable); }) != 1)
        return 0;
    EndLayerChange(CodePrintable, id, -1, -1, 0, false);
    return 1;
}

int Draw2dDocument::SetLayerHide(long id, int hide, int redraw)
{
    if (!m_layerTable->IsExistLayerID(id))
        return 0;
    if (ChangeLayerEntry(id, LayerTableOperationInfo::KindHide, [&] { return m_layerTable->SetLayerHide(id, hide); }) !=
        1)
        return 0;
    // Features are updated before the notice here and for colour, line type and line width;
    // SetLayerState sends the notice first.
    EndLayerChange(CodeHide, id, -1, -1, redraw, true);
    return 1;
}

int Draw2dDocument::SetLayerColorNo(long id, short colorNo, int redraw)
{
    if (!m_layerTable->IsExistLayerID(id))
        return 0;
    if (ChangeLayerEntry(id, LayerTableOperationInfo::KindColor,
            [&] { return m_layerTable->SetLayerColorNo(id, colorNo); }) != 1)
        return 0;
    EndLayerChange(CodeColor, id, -1, -1, redraw, true);
    return 1;
}

int Draw2dDocument::SetLayerLineTypeNo(long id, short lineTypeNo, int redraw)
{
    if (!m_layerTable->IsExistLayerID(id))
        return 0;
    // Line type and line width record the whole table even for a single layer, unlike state,
    // printable, hide and colour, which go through ChangeLayerEntry.
    if (ChangeLayerTable([&] { return m_layerTable->SetLayerLineTypeNo(id, lineTypeNo); }) != 1)
        return 0;
    EndLayerChange(CodeLineType, id, -1, -1, redraw, true);
    return 1;
}

int Draw2dDocument::SetLayerLineWidthNo(long id, short lineWidthNo, int redraw)
{
    if (!m_layerTable->IsExistLayerID(id))
        return 0;
    if (ChangeLayerTable([&] { return m_layerTable->SetLayerLineWidthNo(id, lineWidthNo); }) != 1)
        return 0;
    EndLayerChange(CodeLineWidth, id, -1, -1, redraw, true);
    return 1;
}

// The table answers -1 for a path that would grow too long: every answer but 1 is a refusal.
int Draw2dDocument::SetLayerName(long id, const CString& name)
{
    if (!m_layerTable->IsExistLayerID(id))
        return 0;
    if (ChangeLayerTable([&] { return m_layerTable->SetLayerName(id, name) == 1 ? 1 : 0; }) != 1)
        return 0;
    EndLayerChange(CodeRenamed, id, -1, -1, 0, false);
    return 1;
}

// Lists the layers an operation on this id touches: the layers below a group, or the single layer
// itself. The array is emptied first, so an unknown id gives an empty list.
void Draw2dDocument::GetConcernedLayers(long id, CDWordArray& layers) const
{
    layers.RemoveAll();
    if (m_layerTable->IsGroup(id))
        m_layerTable->GetChildLayerList(id, layers, TRUE);
    else if (m_layerTable->IsExistLayerID(id))
        layers.Add(static_cast<DWORD>(id));
}

// The features go first, each recorded as a deletion; the table's record comes after them in
// the step, so an undo puts the layers back before the features.
int Draw2dDocument::DeleteLayer(long id, int redraw)
{
    if (!m_layerTable->IsExistLayerID(id) || id == LayerFeatureTable::GetRootLayerID())
        return 0;
    CDWordArray layers;
    GetConcernedLayers(id, layers);
    std::vector<long> concerned;
    // The ids are stored as DWORD; going through LONG restores the sign even where long is wider
    // than 32 bits.
    for (INT_PTR i = 0; i < layers.GetSize(); ++i)
        concerned.push_back(static_cast<long>(static_cast<LONG>(layers[i])));
    // The current layer must stay, whether it is named directly or lies inside the group being
    // deleted.
    for (long layer : concerned) {
        if (layer == m_currentLayerID)
            return 0;
    }
    CDWordArray defines;
    // Also refused while a component definition or a draw group uses the layer, or when no layer
    // would remain: a group holding all 3 layers of a table of 3 cannot go.
    if (FindComponentDefineIDUsingLayer(id, defines) > 0 || IsUsedDrawGroupLayerID(id) ||
        static_cast<int>(concerned.size()) >= m_layerTable->GetLayerCount())
        return 0;

    const bool recording = IsRecordingOperation() != 0;
    LayerTableOperationInfo record;
    if (recording)
        record.SetTableOperation(*m_layerTable);
    std::vector<int> recordIDs;
    // Only the ids are collected during the walk; deleting inside it would change the features
    // being walked. The callback returns false each time so that the walk is not cut short.
    AnyDrawingFeature([&](const Feature2dBase* feature) {
        if (std::find(concerned.begin(), concerned.end(), feature->GetLayerID()) != concerned.end())
            recordIDs.push_back(feature->GetRecordID());
        return false;
    });
    for (int recordID : recordIDs)
        DeleteFeature(recordID, 0);
    // Parent and kind are read now because the table can no longer answer for the id once it is
    // deleted.
    const long parent = m_layerTable->GetParentLayerID(id);
    const bool group = m_layerTable->IsGroup(id) != 0;
    if (m_layerTable->DeleteLayer(id) != 1)
        return 0;
    if (recording)
        AddOperation(record);
    // Built here and not in EndLayerChange, which sets no group flag for this code and could only
    // ask the table after the deletion.
    UpdatedLayerInfo notice;
    notice.m_code = CodeDeleted;
    notice.m_layerID = static_cast<int>(id);
    notice.m_secondID = static_cast<int>(parent);
    notice.m_flag = group ? 1 : 0;
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    if (redraw)
        UpdateAllFeatures(1);
    return 1;
}

// Adds no undo record. Passing the document's own table skips the assignment but still sends the
// notice, marks the owner and redraws if asked, which suits a table edited in place.
int Draw2dDocument::SetLayerTable(const LayerFeatureTable* table, int redraw)
{
    if (table == nullptr)
        return 0;
    if (table != m_layerTable.get())
        *m_layerTable = *table;
    EndLayerChange(CodeTable, -1, -1, -1, redraw, false);
    return 1;
}

// A group cannot be current. Choosing the layer that is already current returns 1 without a
// record, notice or redraw.
int Draw2dDocument::SetCurrentLayerID(long id, int redraw)
{
    if (!m_layerTable->IsExistLayerID(id) || m_layerTable->IsGroup(id))
        return 0;
    if (id == m_currentLayerID)
        return 1;
    if (IsRecordingOperation()) {
        DrawDataOperationInfo record;
        // Takes the old id, so it has to come before the assignment below.
        record.SetCurrentLayerOperation(m_currentLayerID);
        AddOperation(record);
    }
    m_currentLayerID = static_cast<int>(id);
    EndLayerChange(CodeCurrent, id, m_layerTable->GetParentLayerID(id), -1, redraw, false);
    return 1;
}
