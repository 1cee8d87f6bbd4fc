/*
 * Holds an area either as the infinite flag or as a list of painter paths whose union is the area,
 * an empty list meaning nothing. Unions only append to the list. Intersections and exclusions go
 * through Combine, which first folds the list into one path with MergeParts and then applies the
 * path operation to it. Tests for emptiness, bounds and points walk the parts unmerged, while
 * GetQPainterPath merges them even on a const region.
 */
#include "Region.h"

#include "GraphicsPath.h"
#include "Matrix.h"
#include "PaintRange.h"

#include <cmath>

namespace Gdiplus {

namespace {

// The infinite region's extent, and the square pixel regions are cut to (whole numbers of
// pixels fit an int well inside it).
constexpr double kInfiniteHalf = 4194304.0;

QRectF InfiniteSquare()
{
    return QRectF(-kInfiniteHalf, -kInfiniteHalf, 2 * kInfiniteHalf, 2 * kInfiniteHalf);
}

QPainterPath RectPath(const RectF& rect)
{
    QPainterPath path;
    path.addRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    return path;
}

// Judges by the box of the control points, which is cheap and encloses all curves. It drops empty
// paths and flat ones, such as a rectangle of width 0; a slanting line still passes.
bool HasArea(const QPainterPath& path)
{
    if (path.isEmpty())
        return false;
    const QRectF r = path.controlPointRect();
    return r.width() > 0.0 && r.height() > 0.0;
}

} // namespace

Region::Region() = default;

Region::Region(const RectF& rect)
    : m_infinite(false)
{
    m_parts.push_back(RectPath(rect));
}

// A null path leaves an empty region, not an infinite one, with the failure kept in m_status.
Region::Region(const GraphicsPath* path)
    : m_infinite(false)
{
    if (path)
        m_parts.push_back(path->GetQPainterPath());
    else
        m_status = InvalidParameter;
}

Status Region::MakeEmpty()
{
    m_infinite = false;
    m_parts.clear();
    return Ok;
}

Status Region::MakeInfinite()
{
    m_infinite = true;
    m_parts.clear();
    return Ok;
}

// Five parts become three, then two, then one; an odd last part is carried over unchanged. The
// area stays the same, which is why this may run on a const region, but references into the list
// from GetParts do not survive it.
void Region::MergeParts() const
{
    // Pairwise, so that each part takes part in about log n merges.
    while (m_parts.size() > 1) {
        std::vector<QPainterPath> merged;
        merged.reserve((m_parts.size() + 1) / 2);
        for (size_t i = 0; i < m_parts.size(); i += 2)
            merged.push_back(i + 1 < m_parts.size() ? m_parts[i].united(m_parts[i + 1]) : m_parts[i]);
        m_parts.swap(merged);
    }
}

// Modes other than union, intersect and exclude return NotImplemented and leave the region alone.
Status Region::Combine(const QPainterPath& other, CombineMode mode)
{
    switch (mode) {
    case CombineModeUnion:
        // An infinite region already covers the shape, and shapes without area would only lengthen
        // the list.
        if (!m_infinite && HasArea(other))
            m_parts.push_back(other);
        return Ok;
    case CombineModeIntersect:
        // Everything cut to a shape is that shape, so no path operation is needed.
        if (m_infinite) {
            m_infinite = false;
            m_parts = {other};
            return Ok;
        }
        MergeParts();
        if (!m_parts.empty())
            m_parts.front() = m_parts.front().intersected(other);
        return Ok;
    case CombineModeExclude:
        // Nothing would be removed, so the costly merge is skipped too.
        if (!HasArea(other))
            return Ok;
        // The infinite region turns into the large square with a hole, and is finite from here on.
        if (m_infinite) {
            QPainterPath all;
            all.addRect(InfiniteSquare());
            m_infinite = false;
            m_parts = {all.subtracted(other)};
            return Ok;
        }
        MergeParts();
        if (!m_parts.empty())
            m_parts.front() = m_parts.front().subtracted(other);
        return Ok;
    default:
        return NotImplemented;
    }
}

Status Region::Union(const RectF& rect)
{
    return Combine(RectPath(rect), CombineModeUnion);
}

Status Region::Union(const GraphicsPath* path)
{
    if (path == nullptr)
        return InvalidParameter;
    return Combine(path->GetQPainterPath(), CombineModeUnion);
}

Status Region::Union(const Region* region)
{
    if (region == nullptr)
        return InvalidParameter;
    if (region->m_infinite)
        return MakeInfinite();
    // The other region's parts are copied unmerged. Uniting a region with itself changes nothing,
    // and inserting a vector's own range into it is not allowed.
    if (!m_infinite && region != this)
        m_parts.insert(m_parts.end(), region->m_parts.begin(), region->m_parts.end());
    return Ok;
}

Status Region::Intersect(const RectF& rect)
{
    return Combine(RectPath(rect), CombineModeIntersect);
}

Status Region::Intersect(const GraphicsPath* path)
{
    if (path == nullptr)
        return InvalidParameter;
    return Combine(path->GetQPainterPath(), CombineModeIntersect);
}

Status Region::Intersect(const Region* region)
{
    if (region == nullptr)
        return InvalidParameter;
    // Neither an infinite region nor the region itself can cut anything away.
    if (region->m_infinite || region == this)
        return Ok;
    return Combine(region->GetQPainterPath(), CombineModeIntersect);
}

Status Region::Exclude(const RectF& rect)
{
    return Combine(RectPath(rect), CombineModeExclude);
}

Status Region::Exclude(const GraphicsPath* path)
{
    if (path == nullptr)
        return InvalidParameter;
    return Combine(path->GetQPainterPath(), CombineModeExclude);
}

Status Region::Exclude(const Region* region)
{
    if (region == nullptr)
        return InvalidParameter;
    if (region->m_infinite || region == this)
        return MakeEmpty();
    return Combine(region->GetQPainterPath(), CombineModeExclude);
}

// An infinite region has no parts, so it stays infinite here and in Transform.
Status Region::Translate(REAL dx, REAL dy)
{
    for (QPainterPath& part : m_parts)
        part.translate(dx, dy);
    return Ok;
}

Status Region::Transform(const Matrix* matrix)
{
    if (matrix == nullptr)
        return InvalidParameter;
    for (QPainterPath& part : m_parts) {
        // The fill rule is set again after mapping, because a self-crossing shape covers a
        // different area under the other rule.
        const Qt::FillRule rule = part.fillRule();
        part = matrix->GetQTransform().map(part);
        part.setFillRule(rule);
    }
    return Ok;
}

BOOL Region::IsEmpty(const Graphics*) const
{
    if (m_infinite)
        return FALSE;
    // The list may hold a path that an intersection left empty, so its size alone does not answer
    // the question.
    for (const QPainterPath& part : m_parts)
        if (HasArea(part))
            return FALSE;
    return TRUE;
}

BOOL Region::IsInfinite(const Graphics*) const
{
    return m_infinite ? TRUE : FALSE;
}

Status Region::GetBounds(RectF* bounds, const Graphics*) const
{
    if (bounds == nullptr)
        return InvalidParameter;
    QRectF r;
    if (m_infinite) {
        r = InfiniteSquare();
    } else {
        // The null rectangle stands for no part seen yet. Parts at (0, 0) and (20, 5), each 10 by
        // 10, give (0, 0, 30, 15); an empty region gives all zeros.
        for (const QPainterPath& part : m_parts)
            if (HasArea(part))
                r = r.isNull() ? part.boundingRect() : r.united(part.boundingRect());
    }
    *bounds = RectF(static_cast<REAL>(r.x()), static_cast<REAL>(r.y()), static_cast<REAL>(r.width()),
        static_cast<REAL>(r.height()));
    return Ok;
}

BOOL Region::IsVisible(const PointF& point, const Graphics*) const
{
    if (m_infinite)
        return TRUE;
    // Being inside one part is enough, as the area is their union.
    for (const QPainterPath& part : m_parts)
        if (part.contains(QPointF(point.X, point.Y)))
            return TRUE;
    return FALSE;
}

QPainterPath Region::GetQPainterPath() const
{
    QPainterPath path;
    if (m_infinite) {
        path.addRect(InfiniteSquare());
        return path;
    }
    MergeParts();
    return m_parts.empty() ? path : m_parts.front();
}

QRegion Region::GetPixelRegion(const QTransform& toDevice) const
{
    // The transform is not applied to an infinite region.
    if (m_infinite)
        return QRegion(InfiniteSquare().toRect());
    QRegion pixels;
    // Each part is turned into pixels alone and the pixels are united, which avoids merging the
    // paths.
    for (const QPainterPath& part : m_parts) {
        if (!HasArea(part))
            continue;
        // Clipping after the transform keeps the coordinates within the range of the integer
        // polygon made from them.
        const QPainterPath device = PaintRange::ClipFill(toDevice.map(part), InfiniteSquare());
        // Pixel centres lie on whole coordinates, as the polygon fill of a region samples them.
        pixels += QRegion(device.toFillPolygon().toPolygon(), part.fillRule());
    }
    return pixels;
}

} // namespace Gdiplus
