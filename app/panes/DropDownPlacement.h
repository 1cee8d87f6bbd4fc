// Where the drop-down tree of a drawing or layer combo box opens.
#pragma once

#include <QRect>
#include <QSize>

/// The rectangle of a combo's drop-down, in the coordinates of the rectangles given: the
/// content's width capped to 200 when wider (else at least the combo's width) and its height
/// capped to 300; directly below the combo, or above it when the bottom would pass the
/// bounds' bottom, or at the bounds' top when the combo's bottom lies above it; left-aligned
/// with the combo, shifted to end at the bounds' right edge and moved right to start at
/// their left edge. The bounds are the work area (drawing combo) or the combo's monitor
/// (layer combo).
QRect PlaceDropDown(const QRect& combo, const QSize& content, const QRect& bounds);
