// The window that a Draw2dView paints, as the core sees it.
#pragma once

#include "Mfc.h"

class CDocument;

/// The program's drawing window implements this for its Draw2dView: the core has no widgets.
class Draw2dViewWindow {
public:
    virtual ~Draw2dViewWindow() = default;

    /// The window's document, or null.
    virtual CDocument* GetDocument() const = 0;
    /// The client area in pixels (left and top 0).
    virtual void GetClientRect(RECT& rect) const = 0;
    /// Marks the whole client area for repainting, without erasing it first.
    virtual void Invalidate() = 0;
};
