// The view options that changed when new application options were applied.
#pragma once

#include "types.h"

#include <optional>

/// Each member holds the new value when that option changed; the two paper background colours
/// travel together.
struct ViewOptionChanges {
    std::optional<COLORREF> paperColor;
    std::optional<COLORREF> paperBackColor1;
    std::optional<COLORREF> paperBackColor2;
    std::optional<COLORREF> partBackColor;
    std::optional<COLORREF> selectionColor;
    std::optional<COLORREF> tableViewThumbnailBackColor;
    std::optional<int> lineSmoothMode;

    bool IsEmpty() const
    {
        return !paperColor && !paperBackColor1 && !partBackColor && !selectionColor && !tableViewThumbnailBackColor && !lineSmoothMode;
    }
};
