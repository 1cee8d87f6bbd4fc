// The document's selection filter: kept apart from the history, the notices and the owner's
// modified mark.
#include "Draw2dDocument.h"

int Draw2dDocument::SetSelectionFilter(const SelectionFilter* filter)
{
    if (filter == nullptr)
        return 0;
    m_selectionFilter = *filter;
    return 1;
}

int Draw2dDocument::SetSelectionFilterMode(int mode)
{
    m_selectionFilter.SetSelectionFilterMode(mode);
    return 1;
}
