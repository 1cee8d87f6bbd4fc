#pragma once

#include "Mfc.h"

/// The command ids the user ran, oldest first, each id once.
class CommandHistory : public CObject {
    DECLARE_DYNAMIC(CommandHistory)

public:
    CommandHistory() = default;

    /// Moves the id to the end (appends it when new); 1.
    int Add(UINT commandId);
    int GetCount() const { return static_cast<int>(m_ids.GetSize()); }
    /// The id at the index counted from the newest (0); -1 outside the ids.
    int GetAt(int index) const;
    void RemoveAll() { m_ids.RemoveAll(); }

private:
    CDWordArray m_ids;
};
