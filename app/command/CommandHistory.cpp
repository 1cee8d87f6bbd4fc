/*
 * Keeps the ids in a plain array without duplicates: running an id again moves it to the end, and
 * reading counts back from there.
 */
#include "CommandHistory.h"

IMPLEMENT_DYNAMIC(CommandHistory, CObject)

int CommandHistory::Add(UINT commandId)
{
    for (INT_PTR i = 0; i < m_ids.GetSize(); ++i) {
        if (m_ids[i] == commandId) {
            m_ids.RemoveAt(i);
            break;
        }
    }
    m_ids.Add(commandId);
    return 1;
}

int CommandHistory::GetAt(int index) const
{
    const int count = GetCount();
    if (index < 0 || index >= count)
        return -1;
    // With three ids, index 0 reads element 2, the newest.
    return static_cast<int>(m_ids[count - 1 - index]);
}
