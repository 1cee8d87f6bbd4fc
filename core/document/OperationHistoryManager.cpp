/*
 * Records changes as undo steps and moves the steps between two lists, each with the next step to
 * play at its tail. BeginOperationGroup opens a step, AddOperation fills it and EndOperationGroup
 * closes it; m_state keeps recording and playing apart, so a record offered during Undo or Redo is
 * refused. Storing a record of an OLE feature also counts a hold on its client item in
 * m_itemCounts. ReleaseOleClientItem takes a hold back, and deletes the item with the last one
 * unless the document still has it.
 */
#include "OperationHistoryManager.h"

#include "CKV2OleClientItem.h"
#include "Draw2dDocument.h"
#include "FeatureOperationInfo.h"
#include "OleObject2dFeature.h"
#include "OleServerDoc.h"
#include "OperationGroup.h"
#include "OperationInfoBase.h"

IMPLEMENT_DYNAMIC(OperationHistoryManager, CObject)

OperationHistoryManager::OperationHistoryManager(Draw2dDocument* document)
    : m_document(document), m_state(StateIdle), m_maxUndoSize(DefaultMaxUndoSize)
{
}

OperationHistoryManager::~OperationHistoryManager()
{
    // The lists do not delete their elements, and the groups hand this manager to their records as
    // they go, so they must be dropped while its members still exist.
    ClearHistory();
}

int OperationHistoryManager::BeginOperationGroup(const char* name)
{
    // Steps do not nest: a second Begin is refused and the open step stays as it is.
    if (m_state != StateIdle)
        return 0;
    m_state = StateOperating;
    // The open step is already in the undo list, so the list may exceed the maximum by one until
    // EndOperationGroup trims it.
    m_undoList.AddTail(new OperationGroup(this, name));
    return 1;
}

int OperationHistoryManager::EndOperationGroup()
{
    if (m_state != StateOperating)
        return 0;
    m_state = StateIdle;
    if (m_undoList.IsEmpty())
        return 0;
    auto* group = static_cast<OperationGroup*>(m_undoList.GetTail());
    // A step without records is taken out again, and the redo steps survive because nothing was
    // changed.
    if (group->GetOperationCount() == 0) {
        m_undoList.RemoveTail();
        delete group;
        return 0;
    }
    // With a maximum of 0 this drops even the step just closed, and the result is still 1.
    TrimUndoList();
    ClearRedoHistory();
    return 1;
}

int OperationHistoryManager::AddOperation(const OperationInfoBase* record)
{
    if (m_state != StateOperating || m_undoList.IsEmpty() || record == nullptr)
        return 0;
    // The caller keeps its own record; the group receives and later destroys the copy.
    OperationInfoBase* copy = record->CopyObject();
    if (copy == nullptr)
        return 0;
    static_cast<OperationGroup*>(m_undoList.GetTail())->AddOperation(copy);
    // The hold is taken for the feature in the stored copy, once for each record, so two records
    // showing one item raise its count to 2.
    if (const auto* featureRecord = dynamic_cast<const FeatureOperationInfo*>(copy)) {
        const auto* ole = dynamic_cast<const OleObject2dFeature*>(featureRecord->GetFeature());
        if (ole && ole->GetContainerItem())
            AddRefOleClientItem(ole->GetContainerItem());
    }
    return 1;
}

int OperationHistoryManager::PlaySteps(CObList& from, CObList& to, int count, int (OperationGroup::*play)(Draw2dDocument*))
{
    int result = 1;
    // A negative count plays every step. A count above the number of steps stops when the list is
    // empty, which is no failure.
    for (int done = 0; (count < 0 || done < count) && !from.IsEmpty(); ++done) {
        auto* group = static_cast<OperationGroup*>(from.GetTail());
        if (!(group->*play)(m_document))
            result = 0;
        // A step changes lists even when it failed. Undoing two of A, B, C moves C and then B, so
        // B is at the tail of the redo list and is redone first.
        from.RemoveTail();
        to.AddTail(group);
    }
    return result;
}

int OperationHistoryManager::Undo(int count)
{
    if (m_undoList.IsEmpty() || m_state != StateIdle)
        return 0;
    // While this state is set, Begin, AddOperation and a nested Undo or Redo all return 0, so
    // changes made by the playing records are not recorded as new steps.
    m_state = StateUndoing;
    const int result = PlaySteps(m_undoList, m_redoList, count, &OperationGroup::Undo);
    if (m_document)
        m_document->UpdateAllFeatures(1);
    m_state = StateIdle;
    return result;
}

int OperationHistoryManager::Redo(int count)
{
    if (m_redoList.IsEmpty() || m_state != StateIdle)
        return 0;
    m_state = StateRedoing;
    const int result = PlaySteps(m_redoList, m_undoList, count, &OperationGroup::Redo);
    // The maximum may have been lowered since the steps were undone.
    TrimUndoList();
    if (m_document)
        m_document->UpdateAllFeatures(1);
    m_state = StateIdle;
    return result;
}

int OperationHistoryManager::GetOperationNames(const CObList& list, CStringArray& names)
{
    names.RemoveAll();
    // Walking from the tail puts the step that would play next at index 0.
    for (POSITION pos = list.GetTailPosition(); pos;)
        names.Add(static_cast<const OperationGroup*>(list.GetPrev(pos))->GetName());
    return static_cast<int>(names.GetSize());
}

int OperationHistoryManager::GetUndoOperationName(CStringArray& names) const
{
    return GetOperationNames(m_undoList, names);
}

int OperationHistoryManager::GetRedoOperationName(CStringArray& names) const
{
    return GetOperationNames(m_redoList, names);
}

int OperationHistoryManager::SetMaxUndoSize(int maximum)
{
    // A value out of range leaves the old maximum in force.
    if (maximum < 0 || maximum > MaxUndoSizeLimit)
        return 0;
    m_maxUndoSize = maximum;
    TrimUndoList();
    return 1;
}

void OperationHistoryManager::TrimUndoList()
{
    // The oldest steps go first: five steps under a maximum of 3 lose the first two.
    while (m_undoList.GetCount() > m_maxUndoSize)
        ClearFirstUndoHistory();
}

void OperationHistoryManager::ClearFirstUndoHistory()
{
    if (!m_undoList.IsEmpty())
        delete static_cast<OperationGroup*>(m_undoList.RemoveHead()); // its records are dropped
}

void OperationHistoryManager::DropSteps(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<OperationGroup*>(list.RemoveHead());
}

void OperationHistoryManager::ClearUndoHistory()
{
    DropSteps(m_undoList);
}

void OperationHistoryManager::ClearRedoHistory()
{
    DropSteps(m_redoList);
}

void OperationHistoryManager::ClearHistory()
{
    ClearUndoHistory();
    ClearRedoHistory();
}

int OperationHistoryManager::AddRefOleClientItem(COleClientItem* item)
{
    int count = 0;
    // Lookup leaves count untouched for an unknown item, so the first hold starts from 0 and
    // stores 1.
    m_itemCounts.Lookup(item, count);
    m_itemCounts.SetAt(item, count + 1);
    return 1;
}

int OperationHistoryManager::IsOleClientItemHeld(COleClientItem* item) const
{
    int count = 0;
    return m_itemCounts.Lookup(item, count) && count > 0 ? 1 : 0;
}

int OperationHistoryManager::ReleaseOleClientItem(COleClientItem* item)
{
    int count = 0;
    m_itemCounts.Lookup(item, count);
    if (--count != 0) {
        m_itemCounts.SetAt(item, count);
        return 1;
    }
    // The last hold is gone. The key is removed before the item can be deleted, so the map does
    // not keep a pointer to a destroyed item.
    m_itemCounts.RemoveKey(item);
    if (item && !BelongsToDocument(item))
        item->Delete(TRUE);
    return 1;
}

bool OperationHistoryManager::BelongsToDocument(COleClientItem* item) const
{
    if (m_document == nullptr)
        return false;
    if (const COleServerDoc* owner = m_document->GetServerDocument()) {
        for (POSITION pos = owner->GetStartPosition(); pos;) {
            if (owner->GetNextItem(pos) == item)
                return true;
        }
        // With an owner, its item list alone decides; the features are not asked.
        return false;
    }
    // Without an owner there is no item list: a live feature showing the item keeps it.
    return m_document->IsOleClientItemUsed(item) != 0;
}
