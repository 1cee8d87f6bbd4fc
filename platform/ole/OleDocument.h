// The container side of embedded objects: a document's list of its client items.
#pragma once

#include "Collections.h"
#include "Document.h"

class COleClientItem;

/// The client items of a document, in the order they were added. Items on the list when the
/// document is destroyed are destroyed with it.
class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument() = default;
    ~COleDocument() override;

    /// Lists the item (once) and makes this its document; an item listed elsewhere moves here.
    virtual void AddItem(COleClientItem* pItem);
    /// Unlists the item; it no longer has a document.
    virtual void RemoveItem(COleClientItem* pItem);

    POSITION GetStartPosition() const { return m_items.GetHeadPosition(); }
    COleClientItem* GetNextItem(POSITION& pos) const;
    INT_PTR GetItemCount() const { return m_items.GetCount(); }

private:
    CPtrList m_items;
};
