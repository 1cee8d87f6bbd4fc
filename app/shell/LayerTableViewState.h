// The remembered settings of the layer table view.
#pragma once

#include "Mfc.h"

/// Settings of the layer table view kept between runs: two numbers and a list of DWORDs,
/// which the view gives their meaning.
class LayerTableViewState {
public:
    LayerTableViewState() = default;
    virtual ~LayerTableViewState() = default;
    LayerTableViewState(const LayerTableViewState&) = default;
    LayerTableViewState& operator=(const LayerTableViewState&) = default;

    /// Two int32, a count, that many DWORDs; archive exceptions pass to the caller, and a
    /// failed load may leave part of the record read.
    virtual void Serialize(CArchive& ar);

    int m_value1 = 0;
    int m_value2 = 0;
    CDWordArray m_values;
};
