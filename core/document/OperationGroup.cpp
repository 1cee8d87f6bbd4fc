/*
 * Plays the records of one step against the document, backwards to undo and forwards to redo, and
 * reports the feature records among them in a single notice. The notice is collected before any
 * record plays, then sent after the work of an undo but ahead of the work of a redo. The group
 * owns its records, and keeps the history pointer only to hand it to them when they are dropped.
 */
#include "OperationGroup.h"

#include "Draw2dDocument.h"
#include "FeatureOperationInfo.h"
#include "NotifyInfo.h"
#include "OperationInfoBase.h"

OperationGroup::OperationGroup(OperationHistoryManager* history, const char* name)
    : m_history(history), m_name(name ? name : "")
{
}

OperationGroup::~OperationGroup()
{
    ClearOperations();
}

void OperationGroup::AddOperation(OperationInfoBase* record)
{
    if (record)
        m_records.AddTail(record);
}

void OperationGroup::ClearOperations()
{
    // Each record leaves the list before it is destroyed, so the list never holds a freed pointer.
    // ClearOperation has to come before the delete, as the destructor is not given the history.
    while (!m_records.IsEmpty()) {
        auto* record = static_cast<OperationInfoBase*>(m_records.RemoveHead());
        record->ClearOperation(m_history);
        delete record;
    }
}

void OperationGroup::CollectUndoNotice(UndoNotifyInfo& notice) const
{
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        // Records of other classes are skipped. Both arrays grow in the same pass, which keeps
        // their indexes paired; a drawing changed twice is listed twice.
        const auto* record = dynamic_cast<const FeatureOperationInfo*>(m_records.GetPrev(pos));
        if (record == nullptr)
            continue;
        notice.m_drawingIDs.Add(static_cast<DWORD>(record->GetDrawingID()));
        notice.m_boxes.Add(record->GetBox());
    }
}

void OperationGroup::SendUndoNotice(Draw2dDocument* document, UndoNotifyInfo& notice)
{
    if (document && !notice.m_drawingIDs.IsEmpty())
        document->SendNotifyInfo(&notice);
}

int OperationGroup::Undo(Draw2dDocument* document)
{
    if (m_records.IsEmpty())
        return 0;
    // The notice carries what the records held before anything was undone.
    UndoNotifyInfo notice;
    CollectUndoNotice(notice);
    int result = 1;
    // Later changes can rest on earlier ones, hence the reverse order. A failure does not stop the
    // loop: if the second of three records fails, the first is still undone and the result is 0.
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        auto* record = static_cast<OperationInfoBase*>(m_records.GetPrev(pos));
        if (!record->Undo(document))
            result = 0;
    }
    SendUndoNotice(document, notice);
    return result;
}

int OperationGroup::Redo(Draw2dDocument* document)
{
    if (m_records.IsEmpty())
        return 0;
    UndoNotifyInfo notice;
    CollectUndoNotice(notice);
    // Receivers get this notice while the document is still in its undone state.
    SendUndoNotice(document, notice);
    int result = 1;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        auto* record = static_cast<OperationInfoBase*>(m_records.GetNext(pos));
        if (!record->Redo(document))
            result = 0;
    }
    return result;
}
