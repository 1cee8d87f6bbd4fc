#pragma once

#include "ParameterItemBase.h"

/// A choice among option texts: the index of the chosen option. Any index is stored, also one
/// outside the options; items compare their selections only.
class ListParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(ListParameterItem)

public:
    ListParameterItem();
    ListParameterItem(const ListParameterItem& other);
    ~ListParameterItem() override;

    void ApplyDefault() override;
    /// Takes the other's selection; its options are not taken over.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;

    /// The options become the pieces of the text between "|" characters (empty pieces count);
    /// the selection is dropped and the item emptied. 1.
    int SetOptionsText(const CString& text);
    /// The options become a copy of the texts; the selection is dropped and the item emptied.
    void SetOptions(const CStringArray& options);
    int GetOptionCount() const { return static_cast<int>(m_options.GetSize()); }
    /// The option at an index; empty outside the options.
    CString GetOptionText(int index) const;

    /// Stores any index and fills the item; 1.
    int SetSelection(int index);
    /// 0 when empty, else 1 and the index.
    int GetSelection(int& index) const;
    /// Stores the default index; 1.
    int SetDefaultSelection(int index);

private:
    CStringArray m_options;
    int m_selection;
    int m_defaultSelection;
};
