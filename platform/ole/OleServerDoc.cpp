#include "OleServerDoc.h"

COleServerDoc::~COleServerDoc() = default;

void COleServerDoc::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified ? TRUE : FALSE;
}

BOOL COleServerDoc::IsModified()
{
    return m_bModified;
}

void COleServerDoc::UpdateAllItems(COleServerItem*, LPARAM, CObject*, DVASPECT)
{
}
