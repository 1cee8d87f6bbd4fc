// One row of the drawing list.
#pragma once

#include "Mfc.h"

#include <QPixmap>

/// The values of one row of CDrawingListCtrl: the paper or a part drawing. The list owns its
/// rows; the thumbnail and the feature count are caches the list fills when a view paints the
/// row.
class DrawingListItem {
public:
    int m_drawingId = -1;
    CString m_name;
    /// 0 editable, 1 display only, 2 hidden; any other value shows no state.
    int m_state = 0;
    /// The part drawing's placement on the paper (not used for the paper's row).
    double m_originX = 0.0;
    double m_originY = 0.0;
    /// Degrees.
    double m_angle = 0.0;
    double m_scaleNumerator = 1.0;
    double m_scaleDenominator = 1.0;
    /// 1 printable.
    int m_print = 1;
    /// 1 for the paper's row.
    int m_paper = 0;
    int m_thumbnailStale = 1;
    /// 1 for the active drawing's row (bold).
    int m_current = 0;
    /// Cached feature count; -1 while not counted.
    int m_featureCount = -1;
    /// The rendered thumbnail (null until the row is first painted as one).
    QPixmap m_thumbnail;
};
