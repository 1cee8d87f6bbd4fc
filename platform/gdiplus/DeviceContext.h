// The device context that an HDC names: a paint target (an image, a printer, a PDF or SVG
// generator) with its clip region.
#pragma once

#include "types.h"

#include <QRegion>

class QPaintDevice;

// Clip box kinds of GetClipBox.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

/// A device context over a paint target that it does not own. Without a clip region of its
/// own the whole target is drawable. Graphics made on it draw through one shared painter of
/// the target, so several may be open on one context at a time. A window's device context is
/// one over its front-buffer image.
class DeviceContext {
public:
    explicit DeviceContext(QPaintDevice* target);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    QPaintDevice* GetTarget() const { return m_target; }
    /// The target's size in device pixels.
    int GetWidth() const;
    int GetHeight() const;

    /// Limits drawing to the pixels of the region (device pixels); SIMPLEREGION,
    /// COMPLEXREGION or NULLREGION by what is left.
    int SelectClipRegion(const QRegion& region);
    /// Back to the whole target.
    void ResetClipRegion();
    BOOL HasClipRegion() const { return m_hasClip ? TRUE : FALSE; }
    /// The drawable pixels: the clip region within the target.
    QRegion GetClipRegion() const;
    /// The smallest rectangle holding the drawable pixels, and its kind; RGN_ERROR without a
    /// target or a rectangle to fill.
    int GetClipBox(RECT* rect) const;

private:
    QPaintDevice* m_target;
    QRegion m_clip;
    bool m_hasClip = false;
};

typedef DeviceContext* HDC;

/// The clip box of a device context (see DeviceContext::GetClipBox); RGN_ERROR for null.
int GetClipBox(HDC hdc, RECT* rect);
