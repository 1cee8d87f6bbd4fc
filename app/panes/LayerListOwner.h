// What the layer list tells the window that owns it.
#pragma once

#include "Mfc.h"

/// The owner of a CLayerListCtrl (the layer table view). The list changes nothing in the
/// document: it reports the user's presses, picks and drops here, each as a queued call once
/// the event that caused it has returned. A row is passed by its index at the time of the call;
/// a call whose row has left the list by then is dropped.
class LayerListOwner {
public:
    virtual ~LayerListOwner() = default;

    /// A press on a layer row's marker, a double click on its name (report view) or on its
    /// thumbnail, label or state icon (icon views): make it the current layer.
    virtual void OnLayerListCurrent(int row) = 0;
    /// A press on a row's state icon: the next state (0 → 1, 1 → 2, 2 or 3 → 0).
    virtual void OnLayerListState(int row, int state) = 0;
    /// A press on the hide box: 1 to hide, 0 to show.
    virtual void OnLayerListHide(int row, int hide) = 0;
    /// A press on the print box: 1 to print, 0 not to.
    virtual void OnLayerListPrint(int row, int print) = 0;
    /// The set of selected rows changed.
    virtual void OnLayerListSelectionChanged() = 0;
    /// A colour, line type or line width picked in the row's in-place picker.
    virtual void OnLayerListColor(int row, int colorNo) = 0;
    virtual void OnLayerListLineType(int row, int lineTypeNo) = 0;
    virtual void OnLayerListLineWidth(int row, int lineWidthNo) = 0;
    /// The selected rows were dropped before (0), after (1) or into (2, a group) the row.
    virtual void OnLayerListDrop(int row, int position) = 0;
    /// The user resized a column; the list holds the eight new widths.
    virtual void OnLayerListColumnsResized() = 0;
    /// A name edit ended with the text (a cancelled edit reports nothing); the row keeps its
    /// old name until the document's notice refreshes it.
    virtual void OnLayerListEndLabelEdit(int row, const CString& text) = 0;
    /// A double click, on the row or -1 on no row (after the list's own handling).
    virtual void OnLayerListDoubleClick(int row) = 0;
    /// The list took the keyboard focus.
    virtual void OnLayerListFocus() = 0;
};
