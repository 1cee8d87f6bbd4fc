/*
 * Undoes and redoes changes to the document's drawings. A Set method records the kind and what
 * that kind needs; Undo and Redo then delete or restore for additions and deletions, in mirrored
 * order, and share Exchange for the rest. Deleting and exchanging capture the document's present
 * state first and store it only after the document accepts, which readies the record for the
 * opposite call.
 */
#include "DrawingOperationInfo.h"

#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "PartDrawing2dFeature.h"

#include <memory>

IMPLEMENT_DYNCREATE(DrawingOperationInfo, OperationInfoBase)

DrawingOperationInfo::DrawingOperationInfo()
    : m_kind(KindAdded), m_drawingID(-1), m_drawing(nullptr), m_displayIndex(-1)
{
}

DrawingOperationInfo::~DrawingOperationInfo()
{
    delete m_drawing;
}

DrawingFeatureBase* DrawingOperationInfo::CreateSnapshot(const DrawingFeatureBase* drawing)
{
    if (drawing == nullptr)
        return nullptr;
    // The object is created by drawing type so that the copy has the matching class. When none can
    // be created the result is null, so callers must allow for that.
    DrawingFeatureBase* snapshot = DrawingFeatureBase::CreateObject(drawing->GetDrawingType());
    if (snapshot)
        snapshot->CopyDrawingFeatureSetting(drawing);
    return snapshot;
}

void DrawingOperationInfo::StoreSnapshot(DrawingFeatureBase* snapshot)
{
    // The record owns its snapshot, so the argument must be null or a new object, not the one
    // already held.
    delete m_drawing;
    m_drawing = snapshot;
}

void DrawingOperationInfo::SetAddOperation(int drawingID)
{
    // The snapshot and display position are filled in by DeleteDrawing at the undo, so a redo
    // before any undo has nothing to restore and returns 0.
    StoreSnapshot(nullptr);
    m_kind = KindAdded;
    m_drawingID = drawingID;
}

void DrawingOperationInfo::SetChangeOperation(const DrawingFeatureBase* drawing)
{
    StoreSnapshot(CreateSnapshot(drawing));
    m_kind = KindChanged;
    m_drawingID = drawing ? drawing->GetDrawingID() : -1;
}

void DrawingOperationInfo::SetDeleteOperation(int drawingID, const DrawingFeatureBase* snapshot, int displayIndex)
{
    StoreSnapshot(CreateSnapshot(snapshot));
    m_kind = KindDeleted;
    m_drawingID = drawingID;
    m_displayIndex = displayIndex;
}

void DrawingOperationInfo::SetDisplayIndexOperation(int drawingID, int displayIndex)
{
    StoreSnapshot(nullptr);
    m_kind = KindDisplayIndex;
    m_drawingID = drawingID;
    m_displayIndex = displayIndex;
}

void DrawingOperationInfo::SetDisplayOrderOperation(const CDWordArray& order)
{
    StoreSnapshot(nullptr);
    m_kind = KindDisplayOrder;
    // MFC arrays cannot be assigned with the equals sign, so the elements are copied by Copy.
    m_order.Copy(order);
}

int DrawingOperationInfo::Undo(Draw2dDocument* document)
{
    if (document == nullptr)
        return 0;
    switch (m_kind) {
    case KindAdded:
        return DeleteDrawing(document);
    case KindDeleted:
        return RestoreDrawing(document);
    // Kinds that read the same in both directions land here; an unknown kind also does, and
    // Exchange answers 0.
    default:
        return Exchange(document);
    }
}

int DrawingOperationInfo::Redo(Draw2dDocument* document)
{
    if (document == nullptr)
        return 0;
    switch (m_kind) {
    case KindAdded:
        return RestoreDrawing(document);
    case KindDeleted:
        return DeleteDrawing(document);
    default:
        return Exchange(document);
    }
}

// The drawing's settings and position are taken first, so that a restore can put it back.
int DrawingOperationInfo::DeleteDrawing(Draw2dDocument* document)
{
    // The record holds an id while the deletion takes a name, so the drawing is looked up first.
    // Nothing after the deletion uses this pointer.
    const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(m_drawingID);
    if (drawing == nullptr)
        return 0;
    const int displayIndex = document->GetDrawingDisplayOrder(m_drawingID);
    std::unique_ptr<DrawingFeatureBase> snapshot(CreateSnapshot(drawing));
    if (!document->DeleteDrawingFeature(drawing->GetDrawingName(), 1))
        return 0;
    StoreSnapshot(snapshot.release());
    m_displayIndex = displayIndex;
    return 1;
}

int DrawingOperationInfo::RestoreDrawing(Draw2dDocument* document) const
{
    // The cast gives null both for a missing snapshot and for a drawing that is not a part
    // drawing, so either one returns 0. The snapshot stays with the record after a restore.
    const auto* part = dynamic_cast<const PartDrawing2dFeature*>(m_drawing);
    return part ? document->RestorePartDrawingFeature(part, -1, m_displayIndex) : 0;
}

int DrawingOperationInfo::Exchange(Draw2dDocument* document)
{
    switch (m_kind) {
    case KindChanged: {
        const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(m_drawingID);
        if (drawing == nullptr || m_drawing == nullptr)
            return 0;
        // Must be taken before the stored settings overwrite the drawing. The unique_ptr frees it
        // on a refusal, and the stored snapshot then stays.
        std::unique_ptr<DrawingFeatureBase> current(CreateSnapshot(drawing));
        if (!document->SetDrawingFeature(drawing->GetDrawingName(), m_drawing, 0))
            return 0;
        StoreSnapshot(current.release());
        return 1;
    }
    case KindDisplayIndex: {
        // With position 4 stored and the drawing at 1, success moves it to 4 and stores 1, ready
        // for the way back.
        const int current = document->GetDrawingDisplayOrder(m_drawingID);
        if (!document->SetDrawingDisplayOrder(m_drawingID, m_displayIndex))
            return 0;
        m_displayIndex = current;
        return 1;
    }
    case KindDisplayOrder: {
        // The whole order is read before it is replaced, as the setter keeps no old list for this
        // record.
        CDWordArray current;
        document->GetDrawingDisplayOrderList(current);
        if (!document->SetDrawingDisplayOrderList(m_order))
            return 0;
        m_order.Copy(current);
        return 1;
    }
    default:
        return 0;
    }
}

void DrawingOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const DrawingOperationInfo*>(other);
    if (source == nullptr || source == this)
        return;
    // The snapshot is cloned because each record deletes its own. Null stays null.
    StoreSnapshot(CreateSnapshot(source->m_drawing));
    m_kind = source->m_kind;
    m_drawingID = source->m_drawingID;
    m_displayIndex = source->m_displayIndex;
    m_order.Copy(source->m_order);
}
