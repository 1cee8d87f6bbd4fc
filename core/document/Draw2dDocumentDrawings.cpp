// The document's drawings: adding, deleting, activating, ordering and finding them.
#include "Draw2dDocument.h"

#include "DrawDataOperationInfo.h"
#include "DrawingFeatureBase.h"
#include "DrawingOperationInfo.h"
#include "NotifyInfo.h"
#include "OwnedFeature.h"
#include "Paper2dFeature.h"
#include "PartDrawing2dFeature.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace {

// The document owns the images of its image features.
void DeleteDrawing(DrawingFeatureBase* drawing)
{
    // The walk goes on from a position whose feature has just been deleted, so it relies on
    // positions that still lead to the next one after a deletion.
    for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
        Feature2dBase* feature = drawing->GetFeature(pos);
        // The feature leaves the drawing before it is destroyed, so the drawing does not keep a
        // pointer to a freed feature.
        drawing->DeleteFeature(pos);
        OwnedFeature::Destroy(feature);
    }
    delete drawing;
}

// Names compared exactly, letter case counting.
int FindExactName(const std::vector<DrawingFeatureBase*>& drawings, const CString& name, DrawingType type)
{
    for (const DrawingFeatureBase* drawing : drawings) {
        // The type must match too: a paper called "A" is not found when a part "A" is asked for.
        // GetDrawingFeature by name differs in both points, as it ignores letter case and type.
        if (drawing->GetDrawingType() == type && drawing->GetDrawingName().Compare(name) == 0)
            return drawing->GetDrawingID();
    }
    return -1;
}

} // namespace

bool Draw2dDocument::IsValidDrawingName(const CString& name)
{
    return name.GetLength() > 0 && name.GetLength() <= MaxDrawingNameLength;
}

int Draw2dDocument::AddPaper(const CString& name)
{
    // A document gets at most one paper from here; a second call adds nothing and returns 0, while
    // failures return -1.
    if (GetPaperFeature())
        return 0;
    if (!IsValidDrawingName(name))
        return -1;
    auto paper = std::make_unique<Paper2dFeature>();
    paper->SetDrawingName(name);
    // The unique_ptr stays the owner until the id is known to be valid. On -1 nothing was added to
    // the list and the paper is freed on return; on success the list holds the pointer and
    // release() must follow.
    const int drawingID = AddDrawingFeature(paper.get());
    if (drawingID == -1)
        return -1;
    SendDrawingNotice(UpdatedDrawingInfo::CodeAdded, paper.release()); // the document's now
    return drawingID;
}

int Draw2dDocument::AddPartDrawingFeature(const char* name)
{
    if (GetDrawingFeatureCount() >= MaxDrawingCount)
        return -1;
    // A null name asks for a generated one. A given name that is already in use is refused, not
    // altered.
    const CString drawingName = name ? CString(name) : GetNewPartDrawingName();
    if (!IsValidDrawingName(drawingName) || GetDrawingFeature(drawingName))
        return -1;
    auto part = std::make_unique<PartDrawing2dFeature>();
    part->SetDrawingName(drawingName);
    const int drawingID = AddDrawingFeature(part.get());
    if (drawingID == -1)
        return -1;
    DrawingFeatureBase* added = part.release(); // the document's now
    if (IsRecordingOperation()) {
        DrawingOperationInfo record;
        // The id is all the record gets, so it can be made only after AddDrawingFeature has
        // assigned one.
        record.SetAddOperation(drawingID);
        AddOperation(record);
    }
    SendDrawingNotice(UpdatedDrawingInfo::CodeAdded, added);
    MarkOwnerModified();
    return drawingID;
}

// Counts up from 1 and takes the first number that no part drawing uses. With numbers 1 and 3
// taken the result ends in 2, so numbers of deleted drawings are used again.
CString Draw2dDocument::GetNewPartDrawingName() const
{
    const CString base = CStringFromUtf8("部分図");
    // At most 0x7FFF drawings: one of the first 0x8000 names is free.
    for (int n = 1;; ++n) {
        CString name;
        name.Format("%s %d", base.GetString(), n);
        const bool taken = std::any_of(m_drawings.begin(), m_drawings.end(), [&](const DrawingFeatureBase* drawing) {
            return drawing->IsPartFeature() && drawing->GetDrawingName().CompareNoCase(name) == 0;
        });
        if (!taken)
            return name;
    }
}

// Builds a new drawing from the snapshot and does not take over the snapshot itself. It returns 1
// once the drawing is in the list, even if the move to its position does nothing.
int Draw2dDocument::RestorePartDrawingFeature(const PartDrawing2dFeature* snapshot, int, int position)
{
    if (snapshot == nullptr || GetDrawingFeatureCount() >= MaxDrawingCount)
        return 0;
    const CString name = snapshot->GetDrawingName();
    // Both the name and the id must be free, since lookups return the first match and a duplicate
    // would hide one of the two drawings.
    if (!IsValidDrawingName(name) || GetDrawingFeature(name) || GetDrawingFeature(snapshot->GetDrawingID()))
        return 0;
    auto part = std::make_unique<PartDrawing2dFeature>();
    // No new id is assigned here: the restored drawing relies on getting its old one from the
    // copied settings.
    part->CopyDrawingFeatureSetting(snapshot);
    m_drawings.push_back(part.get());
    DrawingFeatureBase* restored = part.release(); // the document's now
    SendDrawingNotice(UpdatedDrawingInfo::CodeAdded, restored);
    // The file changes with the drawing, also when it is restored by an undo.
    MarkOwnerModified();
    // The drawing was appended at the end and is now moved to its place. With three others and
    // position 1 it goes from index 3 to 1; with position 3 it is already there and the call
    // changes nothing.
    SetDrawingDisplayOrder(restored->GetDrawingID(), position);
    return 1;
}

int Draw2dDocument::DeleteDrawingFeature(const CString& name, int redraw)
{
    DrawingFeatureBase* drawing = GetDrawingFeature(name);
    if (drawing == nullptr || drawing->IsPaperFeature())
        return 0;
    return RemovePartDrawing(drawing, redraw);
}

int Draw2dDocument::DeleteDrawingFeature(int drawingID)
{
    DrawingFeatureBase* drawing = GetDrawingFeature(drawingID);
    if (drawing == nullptr || drawing->IsPaperFeature())
        return 0;
    return RemovePartDrawing(drawing, 0);
}

// The features go first, each as a recorded deletion, so that an undo restores the drawing
// before its features. The deletion is reported while the drawing still exists.
int Draw2dDocument::RemovePartDrawing(DrawingFeatureBase* drawing, int redraw)
{
    const int drawingID = drawing->GetDrawingID();
    const bool wasActive = drawingID == m_activeDrawingID;
    // The ids are collected first because DeleteFeature changes the very list that the loop walks
    // through.
    std::vector<int> recordIDs;
    for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos))
        recordIDs.push_back(drawing->GetFeatureRecordID(pos));
    for (int recordID : recordIDs) {
        // Record ids start at 1. A feature without one cannot be deleted through the records; it
        // stays in the drawing and is destroyed with it in DeleteDrawing.
        if (recordID > 0)
            DeleteFeature(recordID, 0);
    }
    // Taken while the drawing is still alive, because the deletion is recorded only after the
    // drawing has been freed.
    std::unique_ptr<DrawingFeatureBase> snapshot(DrawingOperationInfo::CreateSnapshot(drawing));

    const int index = FindDrawingIndex(drawing);
    // Another drawing becomes active before the erase, while the index still fits the list.
    // Deleting index 2 activates index 0, and deleting index 0 activates index 1. With a single
    // drawing next is 1, which is not below the size of 1, so no drawing is active afterwards.
    if (wasActive) {
        const size_t next = index == 0 ? 1 : 0;
        if (next < m_drawings.size())
            ActivateDrawingFeature(m_drawings[next], 0);
        else
            m_activeDrawingID = -1;
    }
    SendDrawingNotice(UpdatedDrawingInfo::CodeDeleted, drawing);
    // The pointer leaves the list before the drawing is freed, so no lookup can meet a dangling
    // one.
    m_drawings.erase(m_drawings.begin() + index);
    DeleteDrawing(drawing);
    if (IsRecordingOperation()) {
        DrawingOperationInfo record;
        // This record follows the one of the activation above. Undone in reverse order, the
        // drawing is back in the list before it is made active again.
        record.SetDeleteOperation(drawingID, snapshot.get(), index);
        AddOperation(record);
    }
    // Deleting an empty drawing changes the file too.
    MarkOwnerModified();
    if (redraw)
        UpdateAllFeatures(1);
    return 1;
}

// Gives the drawing an id and appends it to the list. On -1 the list is untouched and the caller
// still owns the drawing.
int Draw2dDocument::AddDrawingFeature(DrawingFeatureBase* drawing)
{
    if (drawing == nullptr)
        return -1;
    const int drawingID = GetNewDrawingID();
    if (drawingID == -1)
        return -1;
    drawing->SetDrawingID(drawingID);
    m_drawings.push_back(drawing);
    return drawingID;
}

// One above the largest id while that is possible. After the largest id the first gap in
// ascending order is taken, so that the id is free whatever the display order is.
int Draw2dDocument::GetNewDrawingID() const
{
    if (m_drawings.empty())
        return 0;
    // The ids are widened to 64 bits so that adding 1 to INT_MAX cannot overflow.
    std::vector<int64_t> ids;
    ids.reserve(m_drawings.size());
    for (const DrawingFeatureBase* drawing : m_drawings)
        ids.push_back(drawing->GetDrawingID());
    std::sort(ids.begin(), ids.end());
    // Ids 0, 1 and 4 give 5; the gaps at 2 and 3 are left alone. If all ids are negative the
    // result is 0, so a new id is never negative.
    if (ids.back() < INT_MAX)
        return static_cast<int>(std::max<int64_t>(ids.back() + 1, 0));
    // With ids 0, 1 and INT_MAX, the first step tries 1, which is not below its neighbour 1; the
    // second tries 2, which is below INT_MAX and is returned.
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        const int64_t candidate = std::max<int64_t>(ids[i] + 1, 0);
        if (candidate < ids[i + 1])
            return static_cast<int>(candidate);
    }
    // No gap lies between the ids, but there may be room below them: with INT_MAX as the only id,
    // 0 is free. The -1 below is left for the case where all ids from 0 to INT_MAX are in use.
    if (ids.front() > 0)
        return 0;
    return -1;
}

// Sends no notice and records nothing. Until clear() runs the list holds freed pointers, so
// nothing may look up a drawing during the loop.
void Draw2dDocument::DeleteAllDrawingFeatures()
{
    for (DrawingFeatureBase* drawing : m_drawings)
        DeleteDrawing(drawing);
    m_drawings.clear();
    m_activeDrawingID = -1;
}

int Draw2dDocument::ActivateDrawingFeature(const DrawingFeatureBase* drawing, int redraw)
{
    // The argument is only compared by address, so it is not dereferenced unless it is in the
    // list. The list also supplies the non-const pointer that the notice needs.
    const int index = FindDrawingIndex(drawing);
    if (index < 0)
        return 0;
    DrawingFeatureBase* target = m_drawings[static_cast<size_t>(index)];
    if (target->GetDrawingID() == m_activeDrawingID)
        return 1;
    if (IsRecordingOperation()) {
        DrawDataOperationInfo record;
        // Records the drawing that was active so far, so this must come before the assignment
        // below. The id may be -1 when none was active.
        record.SetActiveDrawingOperation(m_activeDrawingID);
        AddOperation(record);
    }
    m_activeDrawingID = target->GetDrawingID();
    SendDrawingNotice(UpdatedDrawingInfo::CodeActivated, target);
    if (redraw)
        UpdateAllFeatures(1);
    return 1;
}

int Draw2dDocument::ActivateDrawingFeature(const CString& name, int redraw)
{
    const DrawingFeatureBase* drawing = GetDrawingFeature(name);
    return drawing ? ActivateDrawingFeature(drawing, redraw) : 0;
}

// The order changes the saved file: the owner is marked modified.
int Draw2dDocument::SetDrawingDisplayOrder(int drawingID, int position)
{
    DrawingFeatureBase* drawing = GetDrawingFeature(drawingID);
    const int index = FindDrawingIndex(drawing);
    // A null drawing has index -1 and is refused here. Moving a drawing to the place it already
    // has also returns 0, with no record or redraw.
    if (index < 0 || position < 0 || position >= GetDrawingFeatureCount() || position == index)
        return 0;
    const bool recording = IsRecordingOperation() != 0;
    DrawingOperationInfo record;
    if (recording)
        record.SetDisplayIndexOperation(drawingID, index);
    m_drawings.erase(m_drawings.begin() + index);
    // The position is the final index, because the drawing was taken out first. Moving A from 0 to
    // 2 in A B C D leaves B C D, and inserting at 2 gives B C A D.
    m_drawings.insert(m_drawings.begin() + position, drawing);
    if (recording)
        AddOperation(record);
    UpdateAllFeatures(1);
    SendDrawingNotice(UpdatedDrawingInfo::CodeMoved, drawing, position);
    MarkOwnerModified();
    return 1;
}

int Draw2dDocument::SetDrawingDisplayOrderList(const CDWordArray& drawingIDs)
{
    if (drawingIDs.GetSize() != GetDrawingFeatureCount())
        return 0;
    std::vector<DrawingFeatureBase*> order;
    order.reserve(m_drawings.size());
    for (DWORD id : drawingIDs) {
        DrawingFeatureBase* drawing = GetDrawingFeature(static_cast<int>(id));
        // Equal counts, known ids and no repeats together make the list a permutation of the
        // drawings. For three drawings the ids 0, 1, 1 fail at the second 1. All of this is
        // checked before anything changes.
        if (drawing == nullptr || std::find(order.begin(), order.end(), drawing) != order.end())
            return 0;
        order.push_back(drawing);
    }
    if (IsRecordingOperation()) {
        CDWordArray old;
        // The old order must be read before the swap below.
        GetDrawingDisplayOrderList(old);
        DrawingOperationInfo record;
        record.SetDisplayOrderOperation(old);
        AddOperation(record);
    }
    // The local vector takes the old order and frees only its array of pointers on return; the
    // drawings live on in m_drawings.
    m_drawings.swap(order);
    UpdateAllFeatures(1);
    UpdatedDrawingInfo notice;
    notice.m_code = UpdatedDrawingInfo::CodeOrderReplaced;
    notice.m_order.Copy(drawingIDs);
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    return 1;
}

int Draw2dDocument::GetDrawingDisplayOrder(int drawingID) const
{
    return FindDrawingIndex(GetDrawingFeature(drawingID));
}

int Draw2dDocument::GetDrawingDisplayOrder(const CString& name) const
{
    return FindDrawingIndex(GetDrawingFeature(name));
}

int Draw2dDocument::GetDrawingDisplayOrderList(CDWordArray& drawingIDs) const
{
    drawingIDs.RemoveAll();
    // The cast to DWORD is undone by the cast to int in SetDrawingDisplayOrderList, so a list read
    // here can be passed back there unchanged.
    for (const DrawingFeatureBase* drawing : m_drawings)
        drawingIDs.Add(static_cast<DWORD>(drawing->GetDrawingID()));
    return 1;
}

const DrawingFeatureBase* Draw2dDocument::GetNextDrawingFeatureByDisplayOrder(int drawingID) const
{
    const int index = GetDrawingDisplayOrder(drawingID);
    // An id that is not in the list, such as -1, gives index -1 and so starts at the first
    // drawing. A caller can begin a walk that way and end it on null.
    const size_t next = index < 0 ? 0 : static_cast<size_t>(index) + 1;
    return next < m_drawings.size() ? m_drawings[next] : nullptr;
}

const DrawingFeatureBase* Draw2dDocument::GetPrevDrawingFeatureByDisplayOrder(int drawingID) const
{
    const int index = GetDrawingDisplayOrder(drawingID);
    // The mirror of the forward step: an unknown id starts at the last drawing, and the first
    // drawing has no predecessor.
    if (index < 0)
        return m_drawings.empty() ? nullptr : m_drawings.back();
    return index > 0 ? m_drawings[static_cast<size_t>(index) - 1] : nullptr;
}

const DrawingFeatureBase* Draw2dDocument::GetDrawingFeatureByDisplayOrder(int position) const
{
    if (position < 0 || position >= GetDrawingFeatureCount())
        return nullptr;
    return m_drawings[static_cast<size_t>(position)];
}

// Has the form of a bsearch comparison: the key points to an id, the element to a drawing pointer.
// A search with it needs an array sorted by id, which the display order does not ensure.
int Draw2dDocument::CompareSearchDrawingID(const void* key, const void* element)
{
    const int32_t id = *static_cast<const int32_t*>(key);
    const int32_t other = (*static_cast<const DrawingFeatureBase* const*>(element))->GetDrawingID();
    return id < other ? -1 : (id > other ? 1 : 0);
}

void Draw2dDocument::SendDrawingNotice(int code, DrawingFeatureBase* drawing, int index)
{
    // The notice lives on the stack, so a receiver can use its address only during the call.
    UpdatedDrawingInfo notice;
    notice.m_code = code;
    notice.m_drawing = drawing;
    notice.m_index = index;
    SendNotifyInfo(&notice);
}

const DrawingFeatureBase* Draw2dDocument::GetActiveDrawingFeature() const
{
    return m_activeDrawingID == -1 ? nullptr : GetDrawingFeature(m_activeDrawingID);
}

// Ignores letter case and returns the first match in display order, paper or part. The name checks
// for adding, renaming and restoring build on this lookup.
DrawingFeatureBase* Draw2dDocument::GetDrawingFeature(const CString& name) const
{
    for (DrawingFeatureBase* drawing : m_drawings) {
        if (drawing->GetDrawingName().CompareNoCase(name) == 0)
            return drawing;
    }
    return nullptr;
}

DrawingFeatureBase* Draw2dDocument::GetDrawingFeature(int drawingID) const
{
    for (DrawingFeatureBase* drawing : m_drawings) {
        if (drawing->GetDrawingID() == drawingID)
            return drawing;
    }
    return nullptr;
}

const DrawingFeatureBase* Draw2dDocument::GetDrawingFeatureByName(const CString& name) const
{
    return GetDrawingFeature(name);
}

const DrawingFeatureBase* Draw2dDocument::GetDrawingFeatureByID(int drawingID) const
{
    return GetDrawingFeature(drawingID);
}

int Draw2dDocument::GetDrawingIDFromName(const CString& name) const
{
    const DrawingFeatureBase* drawing = GetDrawingFeature(name);
    return drawing ? drawing->GetDrawingID() : -1;
}

int Draw2dDocument::GetPartIDFromName(const CString& name) const
{
    return FindExactName(m_drawings, name, DrawingTypePart);
}

int Draw2dDocument::GetPaperIDFromName(const CString& name) const
{
    return FindExactName(m_drawings, name, DrawingTypePaper);
}

// Searches by address without reading the drawing; -1 means null or not in the list.
int Draw2dDocument::FindDrawingIndex(const DrawingFeatureBase* drawing) const
{
    if (drawing == nullptr)
        return -1;
    const auto it = std::find(m_drawings.begin(), m_drawings.end(), drawing);
    return it == m_drawings.end() ? -1 : static_cast<int>(it - m_drawings.begin());
}

int Draw2dDocument::IsDrawingFeatureExists(const CString& name) const
{
    return GetDrawingFeature(name) ? 1 : 0;
}

int Draw2dDocument::IsDrawingFeatureExists(const DrawingFeatureBase* drawing) const
{
    return FindDrawingIndex(drawing) >= 0 ? 1 : 0;
}

int Draw2dDocument::IsDrawingFeatureExists(int drawingID) const
{
    return GetDrawingFeature(drawingID) ? 1 : 0;
}

const Paper2dFeature* Draw2dDocument::GetPaperFeature() const
{
    for (const DrawingFeatureBase* drawing : m_drawings) {
        // The type test comes before the cast, which makes no check of its own.
        if (drawing->IsPaperFeature())
            return static_cast<const Paper2dFeature*>(drawing);
    }
    return nullptr;
}

int Draw2dDocument::GetPaperFeatureID() const
{
    const Paper2dFeature* paper = GetPaperFeature();
    return paper ? paper->GetDrawingID() : -1;
}

void Draw2dDocument::GetPaperSize(double& width, double& height) const
{
    // Zeroed first, so a document without a paper reports a size of 0 by 0.
    width = 0.0;
    height = 0.0;
    if (const Paper2dFeature* paper = GetPaperFeature())
        paper->GetPaperSize(width, height);
}
