// The base of the records that an undo step keeps of each change.
#pragma once

#include "Mfc.h"

class Draw2dDocument;
class OperationHistoryManager;

/// What one change of a document destroyed, and how to undo and redo it through the
/// document's own operations. A mutator fills a record on its stack; the history stores a
/// copy made by CopyObject. Every subclass is creatable by its run-time class, owns the
/// snapshots it holds and deletes them in its destructor, and declares its own assignment
/// forwarding to this one (the implicit one would copy owned pointers).
class OperationInfoBase : public CObject {
    DECLARE_DYNCREATE(OperationInfoBase)
public:
    OperationInfoBase();
    OperationInfoBase(const OperationInfoBase&) = delete;
    ~OperationInfoBase() override;

    /// Calls Copy unless both are the same object.
    OperationInfoBase& operator=(const OperationInfoBase& other);

    // The base undoes and redoes nothing (0), copies nothing and releases nothing.
    virtual int Undo(Draw2dDocument* document);
    virtual int Redo(Draw2dDocument* document);
    /// Copies every field of a record of the same class, snapshots deep.
    virtual void Copy(const OperationInfoBase* other);
    /// Called when the step holding the record is dropped from the history.
    virtual void ClearOperation(OperationHistoryManager* history);

    /// A new record of this record's run-time class filled by its Copy; the caller owns it.
    /// Null when the class cannot be created.
    OperationInfoBase* CopyObject() const;
};
