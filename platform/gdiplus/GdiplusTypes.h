// The value types of the imaging and drawing stand-ins: status codes, pixel formats, points
// and rectangles.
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

} // namespace Gdiplus
