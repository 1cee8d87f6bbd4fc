#pragma once

#include "Mfc.h"

class CPropertyListWnd;
class PropertyListItem;

/// The notices a property list sends its owner.
enum PropertyListNotifyCode : UINT {
    /// A temporary copy of the row carries a new value.
    PropertyListNotifyNewValue = 0x8001,
    /// The text typed into the row's edit box.
    PropertyListNotifyTypedText = 0x8002,
    /// Enter on an empty multi-value row.
    PropertyListNotifyCompleteInput = 0x8003,
    /// Esc outside the editors.
    PropertyListNotifyCancel = 0x8004,
    /// The previous or next alternative of a row.
    PropertyListNotifyAlternative = 0x800a,
};

/// The header of a notice: the list, its control id and the code.
struct PropertyListNotifyHeader {
    CPropertyListWnd* list = nullptr;
    int controlId = 0;
    UINT code = 0;
};

/// One notice of a property list.
struct PropertyListNotifyInfo {
    PropertyListNotifyHeader header;
    /// The row concerned.
    int rowIndex = -1;
    /// A copy carrying the new value (deleted by the list after the call), or the row itself
    /// (typed text, complete input).
    PropertyListItem* row = nullptr;
    /// The typed text.
    CString text;
    /// The commit's return-focus flag; 1 for complete input.
    int flag = 0;
    /// For the alternative notice: 0 previous, 1 next.
    int direction = 0;
};

/// What a property list reports to: the bar that holds it. The owner may change or empty the
/// list while it answers.
class PropertyListOwner {
public:
    virtual ~PropertyListOwner();

    /// The selected row changed to the index.
    virtual void OnPropertyListSelectionChanged(CPropertyListWnd* list, int index) = 0;
    /// Non-zero takes the value; 0 refuses it and the list gives the editor the focus back.
    virtual int OnPropertyListNotify(const PropertyListNotifyInfo& info) = 0;
};
