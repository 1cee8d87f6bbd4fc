// The drawing surface: outlines, fills, images and cached bitmaps onto a paint target.
#pragma once

#include "Brush.h"
#include "DeviceContext.h"
#include "GdiplusEnums.h"
#include "GdiplusImage.h"
#include "GdiplusTypes.h"
#include "GraphicsPath.h"
#include "Matrix.h"
#include "Pen.h"
#include "Region.h"

#include <QImage>
#include <QRegion>
#include <QTransform>

#include <vector>

class QPainter;
class QPaintDevice;

namespace Gdiplus {

class CachedBitmap;
class ImageAttributes;

namespace detail {
struct SharedPainter;
}

typedef BOOL (*DrawImageAbort)(void*);

/// Draws onto an image, a device context's target, or any other paint target (a printer, a
/// PDF or SVG generator) with a painter.
///
/// Coordinates follow the platform convention that pixel centres lie on whole device
/// coordinates: a width-0 line at y = 10 lights row 10. Arc angles are polar angles on the
/// ellipse, in degrees from +x toward +y. Images land with their outer corners on the points
/// given, so an unscaled image at whole coordinates copies pixel for pixel. Shapes far beyond
/// the device are flattened and clipped to it before they are drawn.
class Graphics {
public:
    /// Draws onto the device context's target within its clip region.
    explicit Graphics(HDC hdc);
    /// Draws into the pixels of a bitmap; WrongState for an image that cannot be painted.
    explicit Graphics(Image* image);
    /// Draws onto any paint target.
    explicit Graphics(QPaintDevice* device);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }

    Status GetLastStatus() const { return m_status; }
    REAL GetDpiX() const;
    REAL GetDpiY() const;

    // ---- State ----
    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return m_state.smoothing; }
    /// Kept for callers; text is drawn as paths, so the hint changes no pixel.
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint() const { return m_state.textHint; }
    Status SetInterpolationMode(InterpolationMode mode);
    InterpolationMode GetInterpolationMode() const { return m_state.interpolation; }
    Status SetCompositingMode(CompositingMode mode);
    CompositingMode GetCompositingMode() const { return m_state.compositing; }
    Status SetPageUnit(Unit unit);
    Unit GetPageUnit() const { return m_state.pageUnit; }
    Status SetPageScale(REAL scale);
    REAL GetPageScale() const { return m_state.pageScale; }

    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

    /// The clip is kept as the device pixels whose centres the area covers (in world
    /// coordinates at the time it is set), always within the device context's own clip.
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
    Status IntersectClip(const Region* region) { return SetClip(region, CombineModeIntersect); }
    Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
    /// Narrows the clip to the region. On a raster target the same as IntersectClip; on any
    /// other (a printer, a PDF or SVG generator, a picture) the region's outline is kept as it
    /// is and given to the painter as a clip path, so that a curved area is one path rather
    /// than a rectangle per row of device pixels. Save, Restore and the containers keep it as
    /// the rest of the clip; a later clip of a mode other than replace or intersect folds it
    /// into device pixels first.
    Status IntersectClipExact(const Region* region);
    Status ResetClip();
    BOOL IsClipEmpty() const;
    /// The clip's bounds in device pixels (the device without a clip).
    Status GetClipBounds(RectF* rect) const;

    GraphicsState Save();
    Status Restore(GraphicsState state);
    /// Opens a nested drawing state. Inside it the world transform starts at the identity and
    /// is applied before the caller's (GetTransform and SetTransform see only the inner one);
    /// the page unit and scale start as the caller's and the innermost ones set apply; the clip
    /// starts empty of its own and every clip set inside, replacing ones included, stays within
    /// the caller's. EndContainer brings back the state the container was opened in.
    GraphicsContainer BeginContainer();
    Status EndContainer(GraphicsContainer container);

    // ---- Drawing ----
    /// Fills the clipped device with the colour, alpha included, replacing what was there.
    Status Clear(const Color& color);

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& p1, const PointF& p2) { return DrawLine(pen, p1.X, p1.Y, p2.X, p2.Y); }
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
    {
        return DrawRectangle(pen, RectF(x, y, width, height));
    }
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
    {
        return DrawEllipse(pen, RectF(x, y, width, height));
    }
    Status DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
    {
        return DrawArc(pen, RectF(x, y, width, height), startAngle, sweepAngle);
    }
    Status DrawPath(const Pen* pen, const GraphicsPath* path);

    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
    {
        return FillRectangle(brush, RectF(x, y, width, height));
    }
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate);
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
    {
        return FillEllipse(brush, RectF(x, y, width, height));
    }
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status FillRegion(const Brush* brush, const Region* region);

    /// The source rectangle of the image onto the parallelogram whose upper-left, upper-right
    /// and lower-left corners are the three points. Only pixel source units are known; the
    /// attributes and the abort callback are not used.
    Status DrawImage(Image* image, const PointF* destPoints, INT count, REAL srcX, REAL srcY, REAL srcWidth,
        REAL srcHeight, Unit srcUnit, const ImageAttributes* attributes = nullptr,
        DrawImageAbort callback = nullptr, void* callbackData = nullptr);
    /// The whole image onto the parallelogram of the three points.
    Status DrawImage(Image* image, const PointF* destPoints, INT count);
    Status DrawImage(Image* image, const RectF& rect);
    /// A plain copy of the cached pixels with their upper-left at (x, y) in device pixels,
    /// within the clip.
    Status DrawCachedBitmap(CachedBitmap* cachedBitmap, INT x, INT y);

    /// Copies the cached pixels that lie in the region (device pixels) onto the same places,
    /// filling its parts one by one: no pixel mask of the region is made.
    Status DrawCachedBitmap(CachedBitmap* cachedBitmap, const Region* region);
    /// The same from the pixels of an image.
    Status DrawImage(Image* image, const Region* region);

    /// The painter of the target, set up with this graphics' state (transform with the half
    /// pixel shift, clip, smoothing); null when the target cannot be painted.
    QPainter* GetPainter();
    /// World coordinates to device coordinates (pixel centres on whole numbers).
    QTransform GetWorldToDevice() const;
    /// The target; null when there is none.
    QPaintDevice* GetDevice() const { return m_device; }

private:
    struct State {
        QTransform world;
        Unit pageUnit = UnitPixel;
        REAL pageScale = 1.0f;
        SmoothingMode smoothing = SmoothingModeNone;
        TextRenderingHint textHint = TextRenderingHintSystemDefault;
        InterpolationMode interpolation = InterpolationModeBilinear;
        CompositingMode compositing = CompositingModeSourceOver;
        bool hasClip = false;
        QRegion clip; // device pixels
        // What the enclosing containers fix: their world transforms, applied after this
        // level's, and the clip this level stays within.
        QTransform outer;
        bool hasOuterClip = false;
        QRegion outerClip; // device pixels
        // Exact clips of this level and of the enclosing ones, intersected with the pixel
        // clips (in the painter's device space, the half-pixel shift included).
        std::vector<QPainterPath> clipPaths;
        std::vector<QPainterPath> outerClipPaths;
    };
    void Attach(QPaintDevice* device);
    bool IsAntialiased() const;
    // World to the painter's device space (the half-pixel shift included).
    QTransform GetPainterTransform() const;
    QRectF GetDeviceRect() const;
    QRegion GetDrawableClip() const;
    bool HasPixelClip() const { return m_state.hasClip || m_state.hasOuterClip || m_hasBaseClip; }
    bool HasAnyClip() const
    {
        return HasPixelClip() || !m_state.clipPaths.empty() || !m_state.outerClipPaths.empty();
    }
    // The pixel clip narrowed by the exact clips' pixels.
    QRegion GetClipPixels() const;
    // Folds this level's exact clips into its pixel clip.
    void FoldClipPaths();
    Status SetClipPixels(const QRegion& pixels, CombineMode mode);
    Status StrokeQPath(const Pen* pen, const QPainterPath& path);
    Status StrokePoints(const Pen* pen, const QPointF* points, int count);
    Status FillQPath(const Brush* brush, const QPainterPath& path);
    void AddTriangleEnds(QPainter* painter, const Pen* pen, const QPainterPath& devicePath, double width);
    Status Finish(Status status);
    Status CopyInRegion(const QImage& image, const Region* region);

    QPaintDevice* m_device = nullptr;
    detail::SharedPainter* m_shared = nullptr;
    bool m_hasBaseClip = false;
    QRegion m_baseClip; // the device context's clip, device pixels
    State m_state;
    std::vector<std::pair<GraphicsState, State>> m_saved;
    GraphicsState m_nextState = 1;
    bool m_applied = false;
    Status m_status = Ok;
};

/// The pixels of a bitmap in the format of a graphics' target, opaque, for fast plain copies.
class CachedBitmap {
public:
    CachedBitmap(Bitmap* bitmap, Graphics* graphics);
    Status GetLastStatus() const { return m_status; }
    const QImage& GetQImage() const { return m_image; }

private:
    QImage m_image;
    Status m_status = Ok;
};

} // namespace Gdiplus
