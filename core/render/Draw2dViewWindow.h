// The window that a Draw2dView paints, as the core sees it.
#pragma once

#include "DeviceContext.h"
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
    /// The device context over the window's front buffer (the picture the window shows), kept
    /// by the window; null when there is none.
    virtual HDC GetDC() { return nullptr; }
    /// Ends a drawing into the context that GetDC gave.
    virtual void ReleaseDC(HDC) { }
    /// Shows a pending repaint at once.
    virtual void UpdateWindow() { }
    /// Nonzero while the window is shown; the render of a hidden window waits a little, so that
    /// the shown windows are drawn first.
    virtual int IsShown() const { return 1; }
    /// Drawing outside a paint changed this rectangle of the front buffer (one call for each
    /// rectangle of the changed area): it is to be shown.
    virtual void FrontBufferChanged(const RECT&) { }

    // The mouse capture: while held, every mouse message reaches the window wherever the pointer is.
    virtual void SetCapture() { }
    virtual void ReleaseCapture() { }
    /// Nonzero while the window holds the capture.
    virtual int HasCapture() const { return 0; }
    /// Shows the cursor over the window (a handle of the platform's cursors).
    virtual void SetCursor(HICON) { }
    /// The pointer's position in client pixels: 0 when it is not known.
    virtual int GetCursorClientPos(POINT&) const { return 0; }

    // The input monitor of drag previews: mouse events of any kind and key-downs of Page Up,
    // Page Down and the arrow keys break a preview off.
    /// Starts noting such input afresh.
    virtual void BeginNoteDragBreakInput() { }
    /// Nonzero when such input was noted since the last BeginNoteDragBreakInput.
    virtual int IsDragBreakInputNoted() const { return 0; }
};
