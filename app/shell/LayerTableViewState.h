// The remembered settings of the layer table view.
#pragma once

#include "Mfc.h"

/// How the layer table view was last shown, kept for the whole program and between runs: the
/// view type (0 details, 1 thumbnails, 2 enlarged), the thumbnail range (0 paper, 1 all
/// features, 2 the layers' features) and the report columns' widths (empty until set).
class LayerTableViewState {
public:
    LayerTableViewState() = default;
    virtual ~LayerTableViewState() = default;
    LayerTableViewState(const LayerTableViewState&) = default;
    LayerTableViewState& operator=(const LayerTableViewState&) = default;

    void SetViewType(int type) { m_value1 = type; }
    int GetViewType() const { return m_value1; }
    void SetThumbnailRange(int range) { m_value2 = range; }
    int GetThumbnailRange() const { return m_value2; }
    void GetColumnWidths(CDWordArray& widths) const;
    void SetColumnWidths(const CDWordArray& widths);

    /// View type, range and a 32-bit count as int32, then that many DWORDs. A load first
    /// empties the widths; a count beyond the bytes left throws. Archive exceptions pass to
    /// the caller, and a failed load may leave part of the record read.
    virtual void Serialize(CArchive& ar);

    int m_value1 = 0;
    int m_value2 = 0;
    CDWordArray m_values;
};
