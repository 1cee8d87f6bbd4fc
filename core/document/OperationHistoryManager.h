// The undo and redo history of a document.
#pragma once

#include "Mfc.h"

class COleClientItem;
class Draw2dDocument;
class OperationGroup;
class OperationInfoBase;

/// The undo list (oldest step at the head, the open step at the tail) and the redo list (the
/// next step to redo at the tail) of one document, at most the maximum number of steps (0 to
/// 100, 50 at first) kept for undo. Counts the stored records that hold each OLE client item,
/// so that an item deleted from the drawing lives as long as a step can bring it back.
class OperationHistoryManager : public CObject {
    DECLARE_DYNAMIC(OperationHistoryManager)
public:
    enum : int {
        StateIdle = 0,
        StateOperating = 1,
        StateUndoing = 2,
        StateRedoing = 3,
    };
    enum : int {
        DefaultMaxUndoSize = 50,
        MaxUndoSizeLimit = 100,
    };

    explicit OperationHistoryManager(Draw2dDocument* document);
    OperationHistoryManager(const OperationHistoryManager&) = delete;
    OperationHistoryManager& operator=(const OperationHistoryManager&) = delete;
    /// Drops the undo list, then the redo list, releasing client items as dropping does.
    ~OperationHistoryManager() override;

    Draw2dDocument* GetDrawDocument() const { return m_document; }
    int GetMaxUndoSize() const { return m_maxUndoSize; }
    int IsOperating() const { return m_state == StateOperating ? 1 : 0; }
    int IsUndoing() const { return m_state == StateUndoing ? 1 : 0; }
    int IsRedoing() const { return m_state == StateRedoing ? 1 : 0; }
    /// No step is open and nothing is being undone or redone.
    int IsIdle() const { return m_state == StateIdle ? 1 : 0; }

    /// Opens a step named name (empty for null); 0 unless idle: steps do not nest.
    int BeginOperationGroup(const char* name);
    /// Closes the open step: 1 when it holds records (the redo list is then emptied and the
    /// oldest steps beyond the maximum dropped); 0 when none was open or it was empty, and an
    /// empty step leaves no trace.
    int EndOperationGroup();
    /// Stores a copy of the record in the open step; 0 when no step is open.
    int AddOperation(const OperationInfoBase* record);

    /// Undoes up to count steps (all for a negative count), newest first, then redraws the
    /// document; the AND of the steps' results. 0 when nothing can be undone or not idle.
    int Undo(int count);
    /// Redoes up to count steps in the order they were undone, then redraws.
    int Redo(int count);
    int CanUndo() const { return m_undoList.IsEmpty() ? 0 : 1; }
    int CanRedo() const { return m_redoList.IsEmpty() ? 0 : 1; }

    /// The names of the steps, the next to undo (or redo) first; returns how many.
    int GetUndoOperationName(CStringArray& names) const;
    int GetRedoOperationName(CStringArray& names) const;

    /// 0 for a value outside 0 to 100; drops the oldest steps beyond the new maximum.
    int SetMaxUndoSize(int maximum);

    void ClearUndoHistory();
    void ClearRedoHistory();
    /// Drops both lists whatever the state; an open step goes too.
    void ClearHistory();

    int AddRefOleClientItem(COleClientItem* item);
    /// 1 while a stored record holds the item.
    int IsOleClientItemHeld(COleClientItem* item) const;
    /// When no stored record holds the item any more, deletes it unless it still belongs to
    /// the drawing: listed by the owning document, or, in a document without owner, shown by
    /// a live OLE object feature.
    int ReleaseOleClientItem(COleClientItem* item);

protected:
    void ClearFirstUndoHistory();

private:
    // Plays up to count steps from the tail of one list and moves them to the other; the AND
    // of their results. A step that fails still moves.
    int PlaySteps(CObList& from, CObList& to, int count, int (OperationGroup::*play)(Draw2dDocument*));
    static int GetOperationNames(const CObList& list, CStringArray& names);
    static void DropSteps(CObList& list);
    void TrimUndoList();
    bool BelongsToDocument(COleClientItem* item) const;

    Draw2dDocument* m_document;
    int m_state;
    int m_maxUndoSize;
    CObList m_undoList; // of OperationGroup, owned
    CObList m_redoList; // of OperationGroup, owned
    CMap<COleClientItem*, COleClientItem*, int, int> m_itemCounts;
};
