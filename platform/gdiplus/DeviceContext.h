// The device context that an HDC names: a paint target (an image, a printer, a PDF or SVG
// generator) with its clip region.
#pragma once

#include "types.h"

#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <vector>

class QPaintDevice;
class QPainter;

// Clip box kinds of GetClipBox.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Binary raster operations of lines and fills (SetROP2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Pattern raster operations of PatBlt.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
/// The inverted pattern.
constexpr DWORD NOTPATCOPY = 0x000F0001;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Pen and brush styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_PATTERN = 3;

constexpr int MM_TEXT = 1;

/// A cosmetic pen (one pixel wide whatever its width).
struct GdiPen {
    int style = PS_SOLID;
    COLORREF color = 0;
};

/// A brush: a colour, nothing, or an 8 × 8 monochrome pattern (row bits, the leftmost pixel in
/// the high bit) whose set bits take the background colour and clear bits the text colour.
struct GdiBrush {
    int style = BS_SOLID;
    COLORREF color = 0xFFFFFF;
    uint8_t pattern[8] = {};
};

/// A device context over a paint target that it does not own. Without a clip region of its
/// own the whole target is drawable. Graphics made on it draw through one shared painter of
/// the target, so several may be open on one context at a time. A window's device context is
/// one over its front-buffer image. Subclasses that own their target (a printer's context) free
/// it in their destructor, so DeleteDC frees both.
class DeviceContext {
public:
    explicit DeviceContext(QPaintDevice* target);
    virtual ~DeviceContext();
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

    /// The device measure of a GetDeviceCaps index (DeviceCaps.h), from the target: a paged
    /// device (printer, PDF writer) by its page layout at its resolution, with the printable
    /// area and its offset from the sheet's top-left corner; any other by its size and
    /// resolution, the whole of it printable. 0 for other indexes or without a target.
    virtual int GetDeviceCaps(int index) const;

    // ---- Raster drawing (DeviceContextRaster.cpp) ----
    // Pixels are addressed as GDI does: lines leave out their last pixel, rectangles their
    // right and bottom edges. Drawing goes through the painter that open graphics share.

    GdiPen SelectPen(const GdiPen& pen);
    GdiBrush SelectBrush(const GdiBrush& brush);
    const GdiPen& GetPen() const { return m_gdi.pen; }
    const GdiBrush& GetBrush() const { return m_gdi.brush; }
    /// The previous value each; an unknown raster operation or mode is refused with 0.
    int SetROP2(int rop);
    int GetROP2() const { return m_gdi.rop2; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_gdi.bkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_gdi.bkColor; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_gdi.textColor; }
    /// Only MM_TEXT is known: the previous mode, 0 for another one.
    int SetMapMode(int mode);
    /// Logical (x, y) lands on device (x − window origin + viewport origin).
    POINT SetViewportOrg(int x, int y);
    POINT SetWindowOrg(int x, int y);
    /// Saves the pen, brush, modes, colours, origins and position: the level (1, 2, …).
    int SaveDC();
    /// Back to a saved level (negative: relative to the newest); FALSE for none.
    BOOL RestoreDC(int level);

    POINT MoveTo(int x, int y);
    /// From the current position to (x, y), which becomes the current position.
    BOOL LineTo(int x, int y);
    BOOL Polyline(const POINT* points, int count);
    /// The outline with the pen and the inside with the brush; without a pen the filled area
    /// is one pixel smaller to the right and below.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL FillRect(const RECT& rect, const GdiBrush& brush);
    /// A one-pixel frame inside the rectangle.
    BOOL FrameRect(const RECT& rect, const GdiBrush& brush);

private:
    struct GdiState {
        GdiPen pen;
        GdiBrush brush;
        int rop2 = R2_COPYPEN;
        int bkMode = OPAQUE;
        COLORREF bkColor = 0xFFFFFF;
        COLORREF textColor = 0;
        int mapMode = MM_TEXT;
        POINT viewportOrg;
        POINT windowOrg;
        POINT position;
    };
    // The pixels of a pen stroke from the current position through the points.
    void StrokePixels(const POINT* points, int count, bool startAtPosition, std::vector<QPoint>& on,
        std::vector<QPoint>& off) const;
    BOOL PaintPixels(const std::vector<QPoint>& on, const std::vector<QPoint>& off);
    // Fills device rectangles with a brush under a composition mode of its own.
    BOOL FillDeviceRect(const QRect& rect, const GdiBrush& brush, int mode);
    BOOL Paint(const std::function<void(QPainter&)>& paint);
    QPoint ToDevice(int x, int y) const;

    QPaintDevice* m_target;
    QRegion m_clip;
    bool m_hasClip = false;
    GdiState m_gdi;
    std::vector<GdiState> m_saved;
};

typedef DeviceContext* HDC;

/// Deletes a context made by CreateDC (and whatever it owns); FALSE for null.
BOOL DeleteDC(HDC hdc);

/// The clip box of a device context (see DeviceContext::GetClipBox); RGN_ERROR for null.
int GetClipBox(HDC hdc, RECT* rect);
