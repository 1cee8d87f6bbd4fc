#pragma once

#include "Mfc.h"

class ParameterItemBase;

/// One input slot of a command: one or more alternative items, of which one is current.
/// The parameter owns private clones of the items it is given. Everything that reads or writes
/// the slot's value works on the current alternative.
class CommandParameter : public CObject {
    DECLARE_DYNAMIC(CommandParameter)

public:
    CommandParameter();
    CommandParameter(const CommandParameter&) = delete;
    CommandParameter& operator=(const CommandParameter&) = delete;
    ~CommandParameter() override;

    /// Appends a clone of the item; the index of the new alternative, or -1 when the item
    /// cannot be cloned (null, or of a class the item factory does not make).
    int AddItem(const ParameterItemBase* item);
    /// Makes the alternative at the index current; 0 and no change outside the items.
    int SetCurrentItem(int index);
    /// Makes the first alternative whose id has the same low 16 bits current; 0 when none.
    int SetCurrentItemById(int id);
    /// The current alternative; null when none is current.
    ParameterItemBase* GetCurrentItem() const;
    /// The type code of the current alternative; raises CInvalidArgException when none is
    /// current.
    int GetCurrentItemType() const;
    /// -1 when none is current.
    int GetCurrentItemIndex() const { return m_current; }
    int GetItemCount() const { return static_cast<int>(m_items.GetSize()); }
    /// The alternative at the index; raises CInvalidArgException outside the items.
    ParameterItemBase* GetItem(int index) const;

    /// Clears every alternative in order (each as far as it may be cleared).
    void ClearItems();
    /// Deletes every alternative; none is current afterwards.
    void RemoveAllItems();
    /// A new parameter with clones of the alternatives and the same current index; the
    /// caller owns it.
    CommandParameter* Clone() const;

private:
    CObArray m_items;
    int m_current;
};
