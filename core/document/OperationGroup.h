// One undo step of the operation history.
#pragma once

#include "Mfc.h"

class Draw2dDocument;
class OperationHistoryManager;
class OperationInfoBase;
class UndoNotifyInfo;

/// The records of one step in the order the changes were made, and the step's display name.
/// Destroying a group drops its records as ClearOperations does.
class OperationGroup : public CObject {
public:
    OperationGroup(OperationHistoryManager* history, const char* name);
    OperationGroup(const OperationGroup&) = delete;
    OperationGroup& operator=(const OperationGroup&) = delete;
    ~OperationGroup() override;

    /// Undoes the records from the last to the first, then sends the undo notice of its
    /// feature records; the AND of the results, 0 for a step without records.
    virtual int Undo(Draw2dDocument* document);
    /// Sends the undo notice of its feature records first, then redoes the records from the
    /// first to the last; the AND of the results, 0 for a step without records.
    virtual int Redo(Draw2dDocument* document);

    /// Appends a record; the group owns it from now on.
    void AddOperation(OperationInfoBase* record);
    /// Runs each record's ClearOperation, first to last, and destroys it.
    void ClearOperations();
    CString GetName() const { return m_name; }
    INT_PTR GetOperationCount() const { return m_records.GetCount(); }

private:
    // The drawing ids and boxes of the feature records, last to first.
    void CollectUndoNotice(UndoNotifyInfo& notice) const;
    // Nothing is sent for a step without feature records.
    static void SendUndoNotice(Draw2dDocument* document, UndoNotifyInfo& notice);

    OperationHistoryManager* m_history;
    CObList m_records;
    CString m_name;
};
