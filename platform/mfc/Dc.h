// MFC's device-context wrapper and its pens, brushes and bitmaps, over the raster drawing of a
// DeviceContext.
#pragma once

#include "DeviceContext.h"
#include "MfcPoint.h"
#include "MfcRect.h"
#include "types.h"

#include <memory>
#include <vector>

// Stock objects of GetStockObject and CDC::SelectStockObject.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

/// A pen, a brush or a bitmap: a plain description, valid once created.
class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    BOOL IsCreated() const { return m_created ? TRUE : FALSE; }
    /// Forgets the object; TRUE when there was one.
    BOOL DeleteObject();
    /// Brushes are aligned to the device anew at each use: nothing to do.
    BOOL UnrealizeObject() { return m_created ? TRUE : FALSE; }

protected:
    bool m_created = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    /// Only cosmetic pens are known: the width is ignored.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreateStockObject(int index);
    const GdiPen& GetGdiPen() const { return m_pen; }

private:
    friend class CDC;
    GdiPen m_pen;
};

/// A monochrome bitmap, as pattern brushes use (at most 8 × 8 pixels are kept).
class CBitmap : public CGdiObject {
public:
    /// Rows padded to 16 bits, as the platform stores them; only 1 plane of 1 bit is known.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    /// Row y (0 to 7) of the 8 × 8 pattern, the leftmost pixel in the high bit.
    uint8_t GetPatternRow(int y) const { return m_rows[static_cast<size_t>(y & 7)]; }

private:
    int m_width = 0;
    int m_height = 0;
    uint8_t m_rows[8] = {};
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    /// The bitmap repeated from its top-left 8 × 8 pixels.
    BOOL CreatePatternBrush(const CBitmap* bitmap);
    BOOL CreateStockObject(int index);
    const GdiBrush& GetGdiBrush() const { return m_brush; }

private:
    friend class CDC;
    GdiBrush m_brush;
};

/// A device context as MFC wraps one: it neither owns nor frees the context it is given.
/// SelectObject answers the previous object as one the wrapper keeps until it is destroyed.
class CDC {
public:
    CDC() = default;
    explicit CDC(HDC hdc)
        : m_hDC(hdc) { }
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    BOOL Attach(HDC hdc);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }

    int SaveDC();
    BOOL RestoreDC(int level);
    int SetMapMode(int mode);
    CPoint SetViewportOrg(int x, int y);
    CPoint SetWindowOrg(int x, int y);

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    /// A stock pen or brush; null for an unknown index.
    CGdiObject* SelectStockObject(int index);

    int SetBkMode(int mode);
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    int SetROP2(int rop);
    int GetROP2() const;

    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Polyline(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);

    HDC m_hDC = nullptr;

private:
    template <typename T>
    T* Keep(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        m_kept.push_back(std::move(object));
        return raw;
    }
    std::vector<std::unique_ptr<CGdiObject>> m_kept;
};
