// The document's drawings: adding, activating and finding them.
#include "Draw2dDocument.h"

#include "DrawDataOperationInfo.h"
#include "DrawingFeatureBase.h"
#include "OwnedFeature.h"
#include "NotifyInfo.h"
#include "Paper2dFeature.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace {

bool IsValidDrawingName(const CString& name)
{
    return name.GetLength() > 0 && name.GetLength() <= Draw2dDocument::MaxDrawingNameLength;
}

// The document owns the images of its image features.
void DeleteDrawing(DrawingFeatureBase* drawing)
{
    for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
        Feature2dBase* feature = drawing->GetFeature(pos);
        drawing->DeleteFeature(pos);
        OwnedFeature::Destroy(feature);
    }
    delete drawing;
}

// Names compared exactly, letter case counting.
int FindExactName(const std::vector<DrawingFeatureBase*>& drawings, const CString& name, DrawingType type)
{
    for (const DrawingFeatureBase* drawing : drawings) {
        if (drawing->GetDrawingType() == type && drawing->GetDrawingName().Compare(name) == 0)
            return drawing->GetDrawingID();
    }
    return -1;
}

} // namespace

int Draw2dDocument::AddPaper(const CString& name)
{
    if (GetPaperFeature())
        return 0;
    if (!IsValidDrawingName(name))
        return -1;
    auto paper = std::make_unique<Paper2dFeature>();
    paper->SetDrawingName(name);
    const int drawingID = AddDrawingFeature(paper.get());
    if (drawingID == -1)
        return -1;
    UpdatedDrawingInfo notice;
    notice.m_code = UpdatedDrawingInfo::CodeAdded;
    notice.m_drawing = paper.release(); // the document's now
    SendNotifyInfo(&notice);
    return drawingID;
}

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
    std::vector<int64_t> ids;
    ids.reserve(m_drawings.size());
    for (const DrawingFeatureBase* drawing : m_drawings)
        ids.push_back(drawing->GetDrawingID());
    std::sort(ids.begin(), ids.end());
    if (ids.back() < INT_MAX)
        return static_cast<int>(std::max<int64_t>(ids.back() + 1, 0));
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        const int64_t candidate = std::max<int64_t>(ids[i] + 1, 0);
        if (candidate < ids[i + 1])
            return static_cast<int>(candidate);
    }
    if (ids.front() > 0)
        return 0;
    return -1;
}

void Draw2dDocument::DeleteAllDrawingFeatures()
{
    for (DrawingFeatureBase* drawing : m_drawings)
        DeleteDrawing(drawing);
    m_drawings.clear();
    m_activeDrawingID = -1;
}

int Draw2dDocument::ActivateDrawingFeature(const DrawingFeatureBase* drawing, int redraw)
{
    const int index = FindDrawingIndex(drawing);
    if (index < 0)
        return 0;
    DrawingFeatureBase* target = m_drawings[static_cast<size_t>(index)];
    if (target->GetDrawingID() == m_activeDrawingID)
        return 1;
    if (IsRecordingOperation()) {
        DrawDataOperationInfo record;
        record.SetActiveDrawingOperation(m_activeDrawingID);
        AddOperation(record);
    }
    m_activeDrawingID = target->GetDrawingID();
    UpdatedDrawingInfo notice;
    notice.m_code = UpdatedDrawingInfo::CodeActivated;
    notice.m_drawing = target;
    SendNotifyInfo(&notice);
    if (redraw)
        UpdateAllFeatures(1);
    return 1;
}

int Draw2dDocument::ActivateDrawingFeature(const CString& name, int redraw)
{
    const DrawingFeatureBase* drawing = GetDrawingFeature(name);
    return drawing ? ActivateDrawingFeature(drawing, redraw) : 0;
}

const DrawingFeatureBase* Draw2dDocument::GetActiveDrawingFeature() const
{
    return m_activeDrawingID == -1 ? nullptr : GetDrawingFeature(m_activeDrawingID);
}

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
    width = 0.0;
    height = 0.0;
    if (const Paper2dFeature* paper = GetPaperFeature())
        paper->GetPaperSize(width, height);
}
