// Areas of the plane for clipping and filling, made of rectangles and paths.
#pragma once

#include "GdiplusEnums.h"
#include "GdiplusTypes.h"

#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <vector>

namespace Gdiplus {

class Graphics;
class GraphicsPath;
class Matrix;

/// An area: infinite, empty, or the exact shape of rectangles and paths combined. Unions are
/// kept as a list of parts and only merged into one shape when an intersection or exclusion
/// needs it, so registering many small areas stays cheap.
class Region {
public:
    /// The infinite region.
    Region();
    explicit Region(const RectF& rect);
    explicit Region(const GraphicsPath* path);
    Region* Clone() const { return new Region(*this); }
    Status GetLastStatus() const { return m_status; }

    Status MakeEmpty();
    Status MakeInfinite();
    Status Union(const RectF& rect);
    Status Union(const GraphicsPath* path);
    Status Union(const Region* region);
    Status Intersect(const RectF& rect);
    Status Intersect(const GraphicsPath* path);
    Status Intersect(const Region* region);
    Status Exclude(const RectF& rect);
    Status Exclude(const GraphicsPath* path);
    Status Exclude(const Region* region);
    Status Translate(REAL dx, REAL dy);
    Status Transform(const Matrix* matrix);

    /// The graphics is not consulted: regions are kept in the units they were given in.
    BOOL IsEmpty(const Graphics* graphics = nullptr) const;
    BOOL IsInfinite(const Graphics* graphics = nullptr) const;
    Status GetBounds(RectF* bounds, const Graphics* graphics = nullptr) const;
    BOOL IsVisible(const PointF& point, const Graphics* graphics = nullptr) const;

    /// The paths whose union is the area, as they were added (none for the infinite region).
    const std::vector<QPainterPath>& GetParts() const { return m_parts; }
    /// The area as one path (the infinite region as a very large square).
    QPainterPath GetQPainterPath() const;
    /// The device pixels whose centres lie in the area after the transform (pixel centres on
    /// whole coordinates), within a very large square.
    QRegion GetPixelRegion(const QTransform& toDevice = QTransform()) const;

private:
    // Merges the parts into one (the same area).
    void MergeParts() const;
    Status Combine(const QPainterPath& other, CombineMode mode);

    bool m_infinite = true;
    // The union of these parts; one part once an exact operation merged them.
    mutable std::vector<QPainterPath> m_parts;
    Status m_status = Ok;
};

} // namespace Gdiplus
