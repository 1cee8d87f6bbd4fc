// The notices of the grid control and the interface of the window that receives them.
#pragma once

#include "types.h"

#include <QVariant>

class CGridCtrl;

/// The notice codes of the grid control.
enum GridNotifyCode : UINT {
    /// A value was committed, cleared or changed by a click (once per changed row); value empty.
    GRIDN_VALUECHANGED = 32989,
    /// Before an edited or cleared text is stored, with the new value; a non-zero answer refuses.
    GRIDN_VALUECHANGING = 32990,
    /// The current cell changed; row and column -1 for none.
    GRIDN_CURRENTCHANGED = 32991,
    /// A row's selection was requested or all rows were selected or cleared; the current cell.
    GRIDN_SELECTIONCHANGED = 32992,
    /// An entry was chosen in a drop-down editor; the current cell.
    GRIDN_DROPDOWNSELECT = 32993,
    /// A column header was clicked; row -1 and the column.
    GRIDN_HEADERCLICK = 32994,
};

/// The header of a grid notice: the grid, its control id and the code.
struct GridNotifyHeader {
    CGridCtrl* grid = nullptr;
    int controlId = 0;
    UINT code = 0;
};

/// One grid notice. It lives on the sender's stack for the call only.
struct NMGRID {
    GridNotifyHeader hdr;
    int row = -1;
    int column = -1;
    /// Empty unless the code says otherwise.
    QVariant value;
};

/// What receives the grid's notices: the grid's owner, or else the nearest ancestor widget that
/// implements it.
class GridNotifySink {
public:
    virtual ~GridNotifySink() = default;

    /// The answer of a notice; a non-zero answer to GRIDN_VALUECHANGING refuses the change.
    virtual int OnGridNotify(CGridCtrl& grid, NMGRID& notice) = 0;
};
