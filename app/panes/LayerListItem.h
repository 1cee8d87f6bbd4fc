// One row of the layer list.
#pragma once

#include "Mfc.h"

#include <QPixmap>

/// The values of one row of CLayerListCtrl: a layer, or a layer group with the merged values
/// of the layers inside it. The list owns its rows; the thumbnail and the feature count are
/// caches the list fills when a view paints the row.
class LayerListItem {
public:
    long m_layerId = -1;
    CString m_name;
    /// 0 editable, 1 display only, 2 not displayed, 3 none (an empty group or mixed states).
    int m_state = 3;
    /// -1 for none (or layers that differ).
    short m_colorNo = -1;
    short m_lineTypeNo = -1;
    short m_lineWidthNo = -1;
    /// The layer's display order for a layer row made by a fill or an append; -1 for group
    /// rows and after any update.
    long m_displayOrder = -1;
    /// 0 shown, 1 hidden; for a group -1 when its layers differ or it holds none.
    int m_hide = -1;
    /// 0 not printed, 1 printed; -1 as for hide.
    int m_print = -1;
    BOOL m_group = FALSE;
    /// For a group: whether a layer lies inside it at any depth.
    BOOL m_groupHasLayers = FALSE;
    BOOL m_thumbnailStale = TRUE;
    BOOL m_current = FALSE;
    /// Cached feature count; -1 while not counted.
    int m_featureCount = -1;
    /// The rendered thumbnail (null until the row is first painted as one).
    QPixmap m_thumbnail;

    /// Whether the row's state, check boxes and numbers mean anything: a layer, or a group
    /// with a layer inside it.
    bool HasValues() const { return !m_group || m_groupHasLayers; }
};
