#include "OleDocument.h"

#include "OleClientItem.h"

IMPLEMENT_DYNAMIC(COleDocument, CDocument)

COleDocument::~COleDocument()
{
    while (!m_items.IsEmpty()) {
        auto* item = static_cast<COleClientItem*>(m_items.RemoveHead());
        item->m_pDocument = nullptr;
        delete item;
    }
}

void COleDocument::AddItem(COleClientItem* pItem)
{
    if (pItem == nullptr || pItem->m_pDocument == this)
        return;
    if (pItem->m_pDocument)
        pItem->m_pDocument->RemoveItem(pItem);
    m_items.AddTail(pItem);
    pItem->m_pDocument = this;
}

void COleDocument::RemoveItem(COleClientItem* pItem)
{
    if (pItem == nullptr)
        return;
    if (POSITION pos = m_items.Find(pItem))
        m_items.RemoveAt(pos);
    if (pItem->m_pDocument == this)
        pItem->m_pDocument = nullptr;
}

COleClientItem* COleDocument::GetNextItem(POSITION& pos) const
{
    return static_cast<COleClientItem*>(m_items.GetNext(pos));
}
