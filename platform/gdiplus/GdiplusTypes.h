// The value types of the imaging and drawing stand-ins: status codes, pixel formats, points,
// sizes, rectangles and colours.
#pragma once

#include "types.h"

namespace Gdiplus {

typedef float REAL;
typedef ULONG PROPID;

/// The result of an imaging call.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

/// Pixel formats by their usual numeric codes (bits per pixel in the second byte).
typedef INT PixelFormat;
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

/// A point in device pixels with float coordinates.
struct PointF {
    REAL X = 0.0f;
    REAL Y = 0.0f;

    PointF() = default;
    PointF(REAL x, REAL y)
        : X(x), Y(y) { }

    bool Equals(const PointF& p) const { return X == p.X && Y == p.Y; }
};

/// A size in device units with float extents.
struct SizeF {
    REAL Width = 0.0f;
    REAL Height = 0.0f;

    SizeF() = default;
    SizeF(REAL width, REAL height)
        : Width(width), Height(height) { }
};

/// A rectangle with float coordinates: left, top, width, height.
struct RectF {
    REAL X = 0.0f;
    REAL Y = 0.0f;
    REAL Width = 0.0f;
    REAL Height = 0.0f;

    RectF() = default;
    RectF(REAL x, REAL y, REAL width, REAL height)
        : X(x), Y(y), Width(width), Height(height) { }
    RectF(const PointF& location, const SizeF& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) { }

    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    void GetLocation(PointF* point) const { *point = PointF(X, Y); }
    void GetSize(SizeF* size) const { *size = SizeF(Width, Height); }
    /// TRUE when the width or the height is not positive.
    BOOL IsEmptyArea() const { return Width <= 0.0f || Height <= 0.0f; }
    BOOL Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const PointF& p) const { return Contains(p.X, p.Y); }
    BOOL Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    void Inflate(REAL dx, REAL dy)
    {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    void Offset(REAL dx, REAL dy)
    {
        X += dx;
        Y += dy;
    }
    BOOL IntersectsWith(const RectF& r) const
    {
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() && GetBottom() > r.GetTop();
    }
    /// The common part of a and b in c; FALSE when they do not overlap.
    static BOOL Intersect(RectF& c, const RectF& a, const RectF& b);
    /// The smallest rectangle holding a and b in c; FALSE when it has no area.
    static BOOL Union(RectF& c, const RectF& a, const RectF& b);
};

inline BOOL RectF::Intersect(RectF& c, const RectF& a, const RectF& b)
{
    const REAL left = a.X > b.X ? a.X : b.X;
    const REAL top = a.Y > b.Y ? a.Y : b.Y;
    const REAL right = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
    const REAL bottom = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
    c = RectF(left, top, right - left, bottom - top);
    return !c.IsEmptyArea();
}

inline BOOL RectF::Union(RectF& c, const RectF& a, const RectF& b)
{
    const REAL left = a.X < b.X ? a.X : b.X;
    const REAL top = a.Y < b.Y ? a.Y : b.Y;
    const REAL right = a.GetRight() > b.GetRight() ? a.GetRight() : b.GetRight();
    const REAL bottom = a.GetBottom() > b.GetBottom() ? a.GetBottom() : b.GetBottom();
    c = RectF(left, top, right - left, bottom - top);
    return !c.IsEmptyArea();
}

/// An integer rectangle: left, top, width, height.
struct Rect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;

    Rect() = default;
    Rect(INT x, INT y, INT width, INT height)
        : X(x), Y(y), Width(width), Height(height) { }
};

typedef DWORD ARGB;

/// A colour with opacity, packed as alpha·2^24 + red·2^16 + green·2^8 + blue.
class Color {
public:
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b)
        : m_argb(MakeARGB(255, r, g, b)) { }
    Color(BYTE a, BYTE r, BYTE g, BYTE b)
        : m_argb(MakeARGB(a, r, g, b)) { }
    explicit Color(ARGB argb)
        : m_argb(argb) { }

    static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
    }

    BYTE GetAlpha() const { return static_cast<BYTE>(m_argb >> 24); }
    BYTE GetA() const { return GetAlpha(); }
    BYTE GetRed() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetR() const { return GetRed(); }
    BYTE GetGreen() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetG() const { return GetGreen(); }
    BYTE GetBlue() const { return static_cast<BYTE>(m_argb); }
    BYTE GetB() const { return GetBlue(); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    /// The colour of a COLORREF (0x00BBGGRR), opaque.
    void SetFromCOLORREF(COLORREF rgb) { m_argb = MakeARGB(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
    COLORREF ToCOLORREF() const { return RGB(GetRed(), GetGreen(), GetBlue()); }

private:
    ARGB m_argb = 0xFF000000u;
};

} // namespace Gdiplus
