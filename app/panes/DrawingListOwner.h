// What the drawing list tells the window that owns it.
#pragma once

#include "Mfc.h"

/// The owner of a CDrawingListCtrl (the drawing table view). The list changes nothing in the
/// document: it reports the user's presses, typed values and drops here. Presses and drops
/// come as queued calls once the event that caused them has returned; the values typed into
/// the in-place editor come at once. A row is passed by its index at the time of the call; a
/// queued call whose row has left the list by then is dropped.
class DrawingListOwner {
public:
    virtual ~DrawingListOwner() = default;

    /// A press on a row's current marker, a double click on its name (report view) or on its
    /// thumbnail, label or state icon (icon views): make it the active drawing.
    virtual void OnDrawingListCurrent(int row) = 0;
    /// A press on a row's state icon: the next state (0 → 1, 1 → 2, 2 → 0).
    virtual void OnDrawingListState(int row, int state) = 0;
    /// Values committed in the in-place editor over a part drawing's row.
    virtual void OnDrawingListOrigin(int row, double x, double y) = 0;
    virtual void OnDrawingListAngle(int row, double angle) = 0;
    virtual void OnDrawingListScale(int row, double numerator, double denominator) = 0;
    /// A press on the print box: the inverse of the row's flag.
    virtual void OnDrawingListPrint(int row, int print) = 0;
    /// The set of selected rows changed.
    virtual void OnDrawingListSelectionChanged() = 0;
    /// The selected rows were dropped before (0) or after (1) the row.
    virtual void OnDrawingListDrop(int row, int position) = 0;
    /// A name edit ended with the text (a cancelled edit reports nothing); the row keeps its
    /// old name until the document's notice refreshes it.
    virtual void OnDrawingListEndLabelEdit(int row, const CString& text) = 0;
    /// The row gained the focus state (it had another state or none before); told at once.
    virtual void OnDrawingListFocusedRow(int row) = 0;
    /// The list took the keyboard focus.
    virtual void OnDrawingListFocus() = 0;
};
