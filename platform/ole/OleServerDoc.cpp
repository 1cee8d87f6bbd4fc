/*
 * Supplies the do-nothing default refresh, which derived documents override.
 */
#include "OleServerDoc.h"

IMPLEMENT_DYNAMIC(COleServerDoc, COleDocument)

COleServerDoc::~COleServerDoc() = default;

void COleServerDoc::UpdateAllItems(COleServerItem*, LPARAM, CObject*, DVASPECT)
{
}
