/*
 * Draws shapes, images and clips through Qt painters, with one painter per target shared by the
 * graphics open on it. Setters change only the stored state and mark it as not applied; GetPainter
 * pushes that state into the painter when a drawing call needs it. Shapes become paths that end in
 * StrokeQPath or FillQPath, which let the painter do the work near the device and cut the geometry
 * down to the device area when it reaches far beyond. Clips are held in device pixels, as regions
 * or as exact outlines, and are combined from the current level, enclosing containers and the
 * device context. The target has to outlive the graphics attached to it, because the last one to
 * go ends the painter.
 */
#include "Graphics.h"

#include "PaintRange.h"
#include "SharedPainter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace Gdiplus {

namespace {

// Whether the painter records a picture (a QPicture, or the pages of a print preview).
bool IsRecording(QPainter* painter)
{
    // A painter that is not active has no engine, so the null test makes it count as not
    // recording.
    const QPaintEngine* engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Picture;
}

// Pixel centres lie on whole coordinates: the painter's are at half pixels. Aliased fills
// take pixels whose centres lie in [left, right); a shift one step of the rasteriser's fixed
// point (1/64) under one half keeps Qt's aliased edge rule from taking the pixel past the
// right edge instead.
constexpr double kShiftAntialiased = 0.5;
// This is 0.484375. A fill from 0 to 10 becomes 0.484 to 10.484, which takes in the centre of
// pixel 0 at 0.5 and leaves out the centre of pixel 10 at 10.5; a shift of one half would put that
// last centre exactly on the edge.
constexpr double kShiftAliased = 0.5 - 1.0 / 64.0;

QPointF ToQt(const PointF& p)
{
    return QPointF(p.X, p.Y);
}

// Guards the rectangle and ellipse calls, so that a NaN or an infinity is refused before it gets
// into a path.
bool IsFinite(const RectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

// Device pixels per world unit along a transform (its mean scale).
double ScaleOf(const QTransform& t)
{
    // The determinant is the factor by which areas grow, so its root is a mean length factor:
    // scaling by 2 and 8 gives 16 and hence 4. The absolute value lets mirrored transforms count
    // the same, and a flattened transform gives 0.
    const double det = std::fabs(t.m11() * t.m22() - t.m12() * t.m21());
    return det > 0.0 ? std::sqrt(det) : 0.0;
}

QPainterPath RectPath(const RectF& r)
{
    QPainterPath path;
    path.addRect(QRectF(r.X, r.Y, r.Width, r.Height));
    return path;
}

QPainterPath EllipsePath(const RectF& r)
{
    QPainterPath path;
    path.addEllipse(QRectF(r.X, r.Y, r.Width, r.Height));
    return path;
}

QRegion BoundsRegion(const QRectF& r)
{
    // Rounds outwards, so a partly covered pixel belongs to the region: 0.2 to 9.5 becomes pixels
    // 0 to 9.
    return QRegion(r.toAlignedRect());
}

// Callers check the pointer and the count first; nothing is checked here.
QPolygonF ToPolygon(const PointF* points, INT count)
{
    QPolygonF polygon;
    polygon.reserve(count);
    for (INT i = 0; i < count; ++i)
        polygon.append(ToQt(points[i]));
    return polygon;
}

} // namespace

namespace detail {

// One painter per target, shared by every graphics open on it: a target takes only one
// active painter, and overlays draw through the same device context as the view.
struct SharedPainter {
    QPainter painter;
    // Number of graphics attached to this painter. When it falls to zero the painter is ended and
    // its map entry erased.
    int users = 0;
    // The graphics whose state the painter now carries, or null when nobody's state can be relied
    // on. It is only compared, never followed, and does not own anything.
    const Graphics* current = nullptr;
};

} // namespace detail

namespace {

// The open painters by target address. An entry exists only while at least one graphics is
// attached, so finding one means that the device is already being painted on.
std::unordered_map<QPaintDevice*, std::unique_ptr<detail::SharedPainter>>& Painters()
{
    static std::unordered_map<QPaintDevice*, std::unique_ptr<detail::SharedPainter>> painters;
    return painters;
}

} // namespace

namespace detail {

// Runs the callback with a painter in plain device pixels, whether or not a graphics is open on
// the device. Returns false without calling it when the device is null or cannot be painted on.
bool PaintOnDevice(QPaintDevice* device, const std::function<void(QPainter&)>& paint)
{
    if (device == nullptr)
        return false;
    auto& painters = Painters();
    auto it = painters.find(device);
    // Nobody has the device open, so a painter for this call alone is enough; it ends when it goes
    // out of scope.
    if (it == painters.end()) {
        QPainter painter;
        if (!painter.begin(device))
            return false;
        paint(painter);
        return true;
    }
    SharedPainter& shared = *it->second;
    QPainter& p = shared.painter;
    // Borrowing the shared painter needs the transform, clip, antialiasing and composition of its
    // current user put aside, so the callback starts much as it would on a fresh painter. Pen and
    // brush stay as they were, so the callback has to set the ones it uses.
    p.save();
    p.resetTransform();
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paint(p);
    p.restore();
    // The graphics whose state the painter held sets it up again at its next drawing.
    shared.current = nullptr;
    return true;
}

} // namespace detail

Graphics::Graphics(HDC hdc)
{
    if (hdc == nullptr || hdc->GetTarget() == nullptr) {
        m_status = InvalidParameter;
        return;
    }
    // The clip is copied once, here. It lies beneath the graphics' own clips and is not touched by
    // SetClip or ResetClip.
    if (hdc->HasClipRegion()) {
        m_hasBaseClip = true;
        m_baseClip = hdc->GetClipRegion();
    }
    Attach(hdc->GetTarget());
}

// Paints straight into the image's own pixels, so the image must stay alive and in place as long
// as this object.
Graphics::Graphics(Image* image)
{
    if (image == nullptr || image->m_image.isNull()) {
        m_status = InvalidParameter;
        return;
    }
    Attach(&image->m_image);
}

Graphics::Graphics(QPaintDevice* device)
{
    if (device == nullptr) {
        m_status = InvalidParameter;
        return;
    }
    Attach(device);
}

// Joins the painter already open on the device or starts a new one. The device may be attached
// only once per object, since the destructor gives back a single use.
void Graphics::Attach(QPaintDevice* device)
{
    auto& painters = Painters();
    auto it = painters.find(device);
    if (it == painters.end()) {
        auto shared = std::make_unique<detail::SharedPainter>();
        // The entry is stored only after the painter has started, so a failure leaves nothing in
        // the map. m_shared then stays null, and later drawing calls return WrongState.
        if (!shared->painter.begin(device)) {
            m_status = WrongState;
            return;
        }
        it = painters.emplace(device, std::move(shared)).first;
    }
    m_shared = it->second.get();
    ++m_shared->users;
    m_device = device;
}

// Gives back this object's use of the shared painter; an object that never attached has nothing to
// give back.
Graphics::~Graphics()
{
    if (m_shared == nullptr)
        return;
    // Without this the shared painter would keep the address of a destroyed object, and a new
    // graphics at the same address could pass for the one whose state is set.
    if (m_shared->current == this)
        m_shared->current = nullptr;
    if (--m_shared->users == 0) {
        // The painter has to end while the device still exists. Erasing the entry then destroys
        // the shared painter, so m_shared must not be used after it.
        m_shared->painter.end();
        Painters().erase(m_device);
    }
}

REAL Graphics::GetDpiX() const
{
    // Without a device the usual 96 dots per inch are assumed, which keeps page unit calculations
    // defined.
    return m_device ? static_cast<REAL>(m_device->logicalDpiX()) : 96.0f;
}

REAL Graphics::GetDpiY() const
{
    return m_device ? static_cast<REAL>(m_device->logicalDpiY()) : 96.0f;
}

// Notes a failure in m_status and passes the result on. A success does not clear an earlier
// failure.
Status Graphics::Finish(Status status)
{
    if (status != Ok)
        m_status = status;
    return status;
}

bool Graphics::IsAntialiased() const
{
    return m_state.smoothing == SmoothingModeAntiAlias || m_state.smoothing == SmoothingModeHighQuality;
}

QTransform Graphics::GetWorldToDevice() const
{
    // Pixels per page unit. At 96 dots per inch a millimetre is 96 / 25.4, about 3.78 pixels, and
    // a point is 96 / 72, about 1.33. Units not listed below count as one pixel.
    double unit = 1.0;
    switch (m_state.pageUnit) {
    case UnitInch:
        unit = GetDpiX();
        break;
    case UnitPoint:
        unit = GetDpiX() / 72.0;
        break;
    case UnitDocument:
        unit = GetDpiX() / 300.0;
        break;
    case UnitMillimeter:
        unit = GetDpiX() / 25.4;
        break;
    default:
        break;
    }
    const double page = unit * m_state.pageScale;
    // Qt applies the left factor first: the world transform, then that of the enclosing
    // containers, then the page scale. Translations are therefore scaled by the page too: with
    // millimetres at 96 dots per inch, moving by 10 moves about 37.8 pixels.
    return m_state.world * m_state.outer * QTransform::fromScale(page, page);
}

QTransform Graphics::GetPainterTransform() const
{
    const double shift = IsAntialiased() ? kShiftAntialiased : kShiftAliased;
    // The shift comes last, so it is a fraction of a device pixel at any zoom.
    return GetWorldToDevice() * QTransform::fromTranslate(shift, shift);
}

QRectF Graphics::GetDeviceRect() const
{
    return m_device ? QRectF(0.0, 0.0, m_device->width(), m_device->height()) : QRectF();
}

// Combines only the region clips; the outline clips are handled apart. With no clip set the result
// is an empty region, which would hide everything if used as a clip, so callers ask HasPixelClip
// first.
QRegion Graphics::GetDrawableClip() const
{
    // The first clip that is set, intersected with the others that are.
    const QRegion* parts[3] = {m_state.hasClip ? &m_state.clip : nullptr,
        m_state.hasOuterClip ? &m_state.outerClip : nullptr, m_hasBaseClip ? &m_baseClip : nullptr};
    QRegion clip;
    // An empty region is a valid clip that lets nothing through, so emptiness cannot tell whether
    // a part has been taken yet; this flag does.
    bool first = true;
    for (const QRegion* part : parts) {
        if (part == nullptr)
            continue;
        clip = first ? *part : clip.intersected(*part);
        first = false;
    }
    return clip;
}

// Returns the shared painter carrying this object's state, or null when not attached. Call it at
// the start of each drawing operation, since another graphics on the same target may have drawn in
// between.
QPainter* Graphics::GetPainter()
{
    if (m_shared == nullptr)
        return nullptr;
    QPainter& p = m_shared->painter;
    // State is set up again only after a setter changed it or another user took the painter, so a
    // run of drawings by one graphics skips the work.
    if (m_shared->current != this || !m_applied) {
        // Qt maps clips through the transform in force when they are set. These are already in
        // device pixels, so the transform must be the identity until the clips are in place.
        p.resetTransform();
        if (HasPixelClip())
            p.setClipRegion(GetDrawableClip());
        else
            p.setClipping(false);
        // The first outline replaces whatever clip an earlier user left, unless a region clip was
        // just set; from then on each one narrows the result. Starting with a replace after the
        // region would lose the region.
        bool clipped = HasPixelClip();
        const double shift = IsAntialiased() ? kShiftAntialiased : kShiftAliased;
        const QTransform shifted = QTransform::fromTranslate(shift, shift);
        for (const std::vector<QPainterPath>* paths : {&m_state.outerClipPaths, &m_state.clipPaths}) {
            for (const QPainterPath& path : *paths) {
                p.setClipPath(shifted.map(path), clipped ? Qt::IntersectClip : Qt::ReplaceClip);
                clipped = true;
            }
        }
        p.setTransform(GetPainterTransform());
        p.setRenderHint(QPainter::Antialiasing, IsAntialiased());
        p.setRenderHint(QPainter::SmoothPixmapTransform,
            m_state.interpolation != InterpolationModeNearestNeighbor);
        p.setCompositionMode(m_state.compositing == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                              : QPainter::CompositionMode_SourceOver);
        // Between drawings the painter holds no pen and no brush. Drawing code that sets either
        // must put it back, because this setup is not repeated for the next call.
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::NoPen);
        m_shared->current = this;
        m_applied = true;
    }
    return &p;
}

// ---- State ----

Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    if (mode == SmoothingModeInvalid)
        return InvalidParameter;
    m_state.smoothing = mode;
    // The painter is left alone here; the next GetPainter call passes the change on, so several
    // setters in a row cost one setup.
    m_applied = false;
    return Ok;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint)
{
    // GetPainter does not pass this hint to the painter, so the applied state remains valid.
    m_state.textHint = hint;
    return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode)
{
    if (mode == InterpolationModeInvalid)
        return InvalidParameter;
    m_state.interpolation = mode;
    m_applied = false;
    return Ok;
}

Status Graphics::SetCompositingMode(CompositingMode mode)
{
    m_state.compositing = mode;
    m_applied = false;
    return Ok;
}

Status Graphics::SetPageUnit(Unit unit)
{
    // The test relies on the enum running from UnitWorld to UnitMillimeter without other meanings
    // in between.
    if (unit < UnitWorld || unit > UnitMillimeter)
        return InvalidParameter;
    m_state.pageUnit = unit;
    m_applied = false;
    return Ok;
}

Status Graphics::SetPageScale(REAL scale)
{
    // A zero scale would flatten the drawing to a point and leave no inverse, which FillRegion
    // needs. NaN is caught by the finite test.
    if (!std::isfinite(scale) || scale <= 0.0f)
        return InvalidParameter;
    m_state.pageScale = scale;
    m_applied = false;
    return Ok;
}

Status Graphics::SetTransform(const Matrix* matrix)
{
    if (matrix == nullptr)
        return InvalidParameter;
    m_state.world = matrix->GetQTransform();
    m_applied = false;
    return Ok;
}

Status Graphics::GetTransform(Matrix* matrix) const
{
    if (matrix == nullptr)
        return InvalidParameter;
    *matrix = Matrix(m_state.world);
    return Ok;
}

Status Graphics::ResetTransform()
{
    // Clears only the current level; the transform taken over from enclosing containers stays in
    // m_state.outer.
    m_state.world.reset();
    m_applied = false;
    return Ok;
}

Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    if (matrix == nullptr)
        return InvalidParameter;
    // Works on a copy through Matrix, so the order argument has the same meaning here as for
    // matrices themselves.
    Matrix world(m_state.world);
    world.Multiply(matrix, order);
    m_state.world = world.GetQTransform();
    m_applied = false;
    return Ok;
}

// Builds the step as a matrix of its own and leaves it to MultiplyTransform to put it before or
// after the current one. ScaleTransform and RotateTransform work the same way.
Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    Matrix m;
    m.Translate(dx, dy);
    return MultiplyTransform(&m, order);
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    Matrix m;
    m.Scale(sx, sy);
    return MultiplyTransform(&m, order);
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order)
{
    Matrix m;
    m.Rotate(angle);
    return MultiplyTransform(&m, order);
}

Status Graphics::SetClipPixels(const QRegion& pixels, CombineMode mode)
{
    // A replace makes the outlines obsolete, and an intersection can leave them as they are, since
    // the order of intersections does not matter. The other modes need one region to work on, so
    // the outlines are folded in first, before the current clip is read below.
    if (mode == CombineModeReplace)
        m_state.clipPaths.clear();
    else if (mode != CombineModeIntersect)
        FoldClipPaths();
    const QRegion device = BoundsRegion(GetDeviceRect());
    // No clip means that the whole device can be drawn on, so combining starts from the device
    // area.
    const QRegion current = m_state.hasClip ? m_state.clip : device;
    QRegion next;
    switch (mode) {
    case CombineModeReplace:
        next = pixels;
        break;
    case CombineModeIntersect:
        next = current.intersected(pixels);
        break;
    case CombineModeUnion:
        next = current.united(pixels);
        break;
    case CombineModeXor:
        next = current.xored(pixels);
        break;
    case CombineModeExclude:
        next = current.subtracted(pixels);
        break;
    // The reverse of exclude. With a current clip of 0 to 10 and new pixels 5 to 15, exclude
    // leaves 0 to 5 and complement leaves 10 to 15.
    case CombineModeComplement:
        next = pixels.subtracted(current);
        break;
    default:
        return InvalidParameter;
    }
    m_state.clip = next;
    m_state.hasClip = true;
    m_applied = false;
    return Ok;
}

Status Graphics::SetClip(const Region* region, CombineMode mode)
{
    if (region == nullptr)
        return InvalidParameter;
    // An unbounded region needs no pixels for these two modes: replacing with it removes the clip,
    // and intersecting with it changes nothing.
    if (region->IsInfinite() && (mode == CombineModeReplace || mode == CombineModeIntersect)) {
        if (mode == CombineModeReplace)
            return ResetClip();
        return Ok;
    }
    // The region is turned into pixels with the transform in force now, so later transform changes
    // do not move the clip.
    return SetClipPixels(region->GetPixelRegion(GetWorldToDevice()), mode);
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode)
{
    const Region region(rect);
    return SetClip(&region, mode);
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode)
{
    if (path == nullptr)
        return InvalidParameter;
    const Region region(path);
    return SetClip(&region, mode);
}

// Keeps the outline itself as the clip where the target is not a raster image, such as a recorded
// picture, so its edges are not reduced to pixel steps. Raster targets, unbounded regions and
// unattached graphics take the ordinary pixel route.
Status Graphics::IntersectClipExact(const Region* region)
{
    if (region == nullptr)
        return InvalidParameter;
    QPaintEngine* engine = m_shared ? m_shared->painter.paintEngine() : nullptr;
    if (engine == nullptr || engine->type() == QPaintEngine::Raster || region->IsInfinite())
        return SetClip(region, CombineModeIntersect);
    // Stored in device coordinates but without the pixel centre shift. GetPainter adds it, since
    // it depends on the smoothing mode at the time of drawing.
    m_state.clipPaths.push_back(GetWorldToDevice().map(region->GetQPainterPath()));
    m_applied = false;
    return Ok;
}

// Turns the outlines of the current level into pixels and merges them into its region clip.
// Outlines of enclosing containers are left alone.
void Graphics::FoldClipPaths()
{
    if (m_state.clipPaths.empty())
        return;
    QRegion clip = m_state.hasClip ? m_state.clip : BoundsRegion(GetDeviceRect());
    for (const QPainterPath& path : m_state.clipPaths) {
        const GraphicsPath devicePath(path);
        clip = clip.intersected(Region(&devicePath).GetPixelRegion());
    }
    m_state.clipPaths.clear();
    m_state.clip = clip;
    m_state.hasClip = true;
    m_applied = false;
}

// Works out the whole effective clip in pixels, containers and device context included, without
// changing any state.
QRegion Graphics::GetClipPixels() const
{
    QRegion clip = HasPixelClip() ? GetDrawableClip() : BoundsRegion(GetDeviceRect());
    for (const std::vector<QPainterPath>* paths : {&m_state.outerClipPaths, &m_state.clipPaths}) {
        for (const QPainterPath& path : *paths) {
            const GraphicsPath devicePath(path);
            clip = clip.intersected(Region(&devicePath).GetPixelRegion());
        }
    }
    return clip;
}

Status Graphics::ResetClip()
{
    // Only the current level is cleared; clips of enclosing containers and of the device context
    // still apply.
    m_state.hasClip = false;
    m_state.clip = QRegion();
    m_state.clipPaths.clear();
    m_applied = false;
    return Ok;
}

BOOL Graphics::IsClipEmpty() const
{
    if (!HasAnyClip())
        return GetDeviceRect().isEmpty() ? TRUE : FALSE;
    // A clip that lies wholly outside the device counts as empty, because nothing could show
    // through it.
    return GetClipPixels().intersected(BoundsRegion(GetDeviceRect())).isEmpty() ? TRUE : FALSE;
}

Status Graphics::GetClipBounds(RectF* rect) const
{
    if (rect == nullptr)
        return InvalidParameter;
    // The bounds are in device pixels, whatever the transform, and never reach outside the device.
    QRect r = GetDeviceRect().toAlignedRect();
    if (HasAnyClip())
        r = GetClipPixels().intersected(QRegion(r)).boundingRect();
    *rect = RectF(r.x(), r.y(), r.width(), r.height());
    return Ok;
}

GraphicsState Graphics::Save()
{
    // Ids come from a counter that only goes up, so the id of a dropped state does not match a
    // newer one.
    const GraphicsState id = m_nextState++;
    m_saved.emplace_back(id, m_state);
    return id;
}

Status Graphics::Restore(GraphicsState state)
{
    // Searches from the newest. The entry found and those saved after it are dropped: after saves
    // 1, 2 and 3, restoring 2 leaves only 1, and neither 2 nor 3 can be restored again. An unknown
    // id changes nothing.
    for (size_t i = m_saved.size(); i-- > 0;) {
        if (m_saved[i].first == state) {
            m_state = m_saved[i].second;
            m_saved.resize(i);
            m_applied = false;
            return Ok;
        }
    }
    return InvalidParameter;
}

GraphicsContainer Graphics::BeginContainer()
{
    // Saving first is what lets EndContainer bring everything back through Restore; containers and
    // saved states share one stack and one run of ids.
    const GraphicsContainer id = Save();
    State inner = m_state;
    // The present transform becomes the base for the container, which starts with an identity of
    // its own. With an outer scale of 2, moving by 5 inside moves 10 units outside. Page unit and
    // scale are carried over and still applied once, at the end.
    inner.outer = m_state.world * m_state.outer;
    inner.world.reset();
    // The clips so far become the outer clip, and the container starts with none of its own.
    // Replacing or resetting the clip inside can therefore not reveal anything the outside had
    // hidden.
    if (m_state.hasClip || m_state.hasOuterClip) {
        QRegion clip = m_state.hasClip ? m_state.clip : m_state.outerClip;
        if (m_state.hasClip && m_state.hasOuterClip)
            clip = clip.intersected(m_state.outerClip);
        inner.hasOuterClip = true;
        inner.outerClip = clip;
    }
    inner.hasClip = false;
    inner.clip = QRegion();
    inner.outerClipPaths.insert(inner.outerClipPaths.end(), m_state.clipPaths.begin(), m_state.clipPaths.end());
    inner.clipPaths.clear();
    m_state = inner;
    m_applied = false;
    return id;
}

Status Graphics::EndContainer(GraphicsContainer container)
{
    return Finish(Restore(container));
}

// ---- Drawing ----

Status Graphics::Clear(const Color& color)
{
    QPainter* p = GetPainter();
    if (p == nullptr)
        return Finish(WrongState);
    p->save();
    p->resetTransform();
    // Source mode writes the colour as it is, so clearing with a transparent colour erases instead
    // of blending. The clip set by GetPainter still limits the area.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(GetDeviceRect(), ToQColor(color));
    p->restore();
    return Ok;
}

void Graphics::AddTriangleEnds(QPainter* painter, const Pen* pen, const QPainterPath& devicePath, double width)
{
    // A triangle of height half the width on each end of an open figure.
    const double half = width / 2.0;
    // At a width of one pixel or less the triangles would be too small to matter.
    if (half <= 0.5)
        return;
    Color color;
    pen->GetColor(&color);
    painter->save();
    painter->resetTransform();
    painter->setPen(Qt::NoPen);
    painter->setBrush(ToQColor(color));
    for (const QPolygonF& figure : devicePath.toSubpathPolygons()) {
        // A figure whose first and last points coincide is closed and has no ends.
        if (figure.size() < 2 || figure.first() == figure.last())
            continue;
        for (int end = 0; end < 2; ++end) {
            const QPointF tip = end == 0 ? figure.first() : figure.last();
            QPointF from = tip;
            // Skips points that repeat the end point, as they give no direction. If the whole
            // figure is a single spot the length stays zero and no triangle is drawn.
            for (int k = 1; k < figure.size() && from == tip; ++k)
                from = end == 0 ? figure[k] : figure[figure.size() - 1 - k];
            const QPointF d = tip - from;
            const double len = std::hypot(d.x(), d.y());
            if (len == 0.0)
                continue;
            // u points outwards along the line and n across it. For a width of 6 and a line
            // arriving at (10, 0) from the left, the triangle is (10, 3), (10, -3), (13, 0).
            const QPointF u = d / len;
            const QPointF n(-u.y(), u.x());
            const QPointF triangle[3] = {tip + n * half, tip - n * half, tip + u * half};
            painter->drawPolygon(triangle, 3);
        }
    }
    painter->restore();
}

// Strokes a path given in world units. The painter does it directly when that is within safe
// range; otherwise the path is flattened, cut to the device area and drawn in device pixels.
Status Graphics::StrokeQPath(const Pen* pen, const QPainterPath& path)
{
    if (pen == nullptr)
        return Finish(InvalidParameter);
    QPainter* p = GetPainter();
    if (p == nullptr)
        return Finish(WrongState);
    const QTransform toDevice = GetPainterTransform();
    const double scale = ScaleOf(toDevice);
    QPen qpen = pen->GetQPen(scale);
    // Pen width in device pixels; a cosmetic pen is one pixel wide at any zoom.
    const double width = qpen.isCosmetic() ? 1.0 : pen->GetWidth() * scale;
    QRectF bounds = toDevice.mapRect(path.controlPointRect());
    // Widened by a full width on each side, twice what a straight stroke covers, which leaves room
    // for caps and triangle ends.
    bounds.adjust(-width, -width, width, width);
    const bool triangles = pen->HasTriangleEnds();
    const bool dashed = qpen.style() == Qt::CustomDashLine;
    // A recorded picture is played back at scales unknown here, and Qt strokes the dashes of a
    // pen under a pixel wide a pixel per unit instead of a width: the dashes are laid out here,
    // at the recording's resolution, and stroked solid.
    const bool layDashes = dashed && IsRecording(p);
    if (!layDashes && PaintRange::IsSafe(bounds, GetDeviceRect())) {
        p->strokePath(path, qpen);
        if (triangles)
            AddTriangleEnds(p, pen, toDevice.map(path), width);
        return Ok;
    }

    // Far beyond the device: stroke only the pieces near it, in device pixels, each dash
    // pattern continued from where its piece starts along the figure.
    const QPainterPath device = toDevice.map(path);
    // The margin grows with the pen, so the ends made by cutting, and their caps, lie outside the
    // visible area.
    const QRectF box = GetDeviceRect().adjusted(-width - 2.0, -width - 2.0, width + 2.0, width + 2.0);
    // Qt counts dash lengths in pen widths. With a width of 4 pixels, a pattern of 3 and 1 becomes
    // 12 and 4 pixels, and the period is 16.
    const double unit = qpen.isCosmetic() ? 1.0 : width;
    // The transform is reset below, so the pen has to carry its width in pixels itself.
    if (!qpen.isCosmetic())
        qpen.setWidthF(width);
    double period = 0.0;
    QList<qreal> pattern;
    if (dashed) {
        for (qreal d : qpen.dashPattern()) {
            pattern.append(d * unit);
            period += d * unit;
        }
    }
    QPainterPath dashes;
    p->save();
    p->resetTransform();
    for (const QPolygonF& figure : PaintRange::Flatten(device, box)) {
        for (const PaintRange::Run& run : PaintRange::ClipPolyline(figure, box, period)) {
            if (layDashes) {
                PaintRange::AddDashes(run.points, pattern, pen->GetDashOffset() * unit + run.offset, dashes);
                continue;
            }
            // The distance to the start of the piece is turned into pen widths and reduced to one
            // period. A piece starting 40 pixels along, at a width of 4 and a period of 16 pixels,
            // has an offset of 10, which becomes 2 within a period of 4.
            if (dashed)
                qpen.setDashOffset(std::fmod(pen->GetDashOffset() + run.offset / unit, period / unit));
            p->setPen(qpen);
            p->drawPolyline(run.points);
        }
    }
    // The dashes are already separate pieces, so the pen must be solid here or they would be
    // dashed a second time.
    if (layDashes) {
        qpen.setStyle(Qt::SolidLine);
        p->strokePath(dashes, qpen);
    }
    p->restore();
    // Taken from the uncut figures, since each cut piece would otherwise get triangles where it
    // was merely cut off.
    if (triangles) {
        QPainterPath ends;
        for (const QPolygonF& figure : PaintRange::Flatten(device, box))
            ends.addPolygon(figure);
        AddTriangleEnds(p, pen, ends, width);
    }
    return Ok;
}

// Strokes a connected run of points in world units. Callers guarantee a valid pointer and at least
// two points.
Status Graphics::StrokePoints(const Pen* pen, const QPointF* points, int count)
{
    // Lines and line runs near the device go straight to the painter's line drawing.
    if (pen == nullptr)
        return Finish(InvalidParameter);
    QPainter* p = GetPainter();
    if (p == nullptr)
        return Finish(WrongState);
    const QTransform toDevice = GetPainterTransform();
    const double scale = ScaleOf(toDevice);
    const QPen qpen = pen->GetQPen(scale);
    const double width = qpen.isCosmetic() ? 1.0 : pen->GetWidth() * scale;
    double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x());
        x1 = std::max(x1, points[i].x());
        y0 = std::min(y0, points[i].y());
        y1 = std::max(y1, points[i].y());
    }
    QRectF bounds = toDevice.mapRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    bounds.adjust(-width, -width, width, width);
    // The cases that need cutting, triangle ends or dashes laid out by hand go to StrokeQPath,
    // which handles them for any path.
    if (!PaintRange::IsSafe(bounds, GetDeviceRect()) || pen->HasTriangleEnds() ||
        (qpen.style() == Qt::CustomDashLine && IsRecording(p))) {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        return StrokeQPath(pen, path);
    }
    p->setPen(qpen);
    if (count == 2)
        p->drawLine(points[0], points[1]);
    else
        p->drawPolyline(points, count);
    // Restores the empty pen that GetPainter promises, or a later drawing that uses the painter's
    // pen would get an outline.
    p->setPen(Qt::NoPen);
    return Ok;
}

Status Graphics::FillQPath(const Brush* brush, const QPainterPath& path)
{
    if (brush == nullptr)
        return Finish(InvalidParameter);
    QPainter* p = GetPainter();
    if (p == nullptr)
        return Finish(WrongState);
    const QTransform toDevice = GetPainterTransform();
    QBrush qbrush = brush->GetQBrush(toDevice);
    // The control points enclose their curves, so their bounds are a cheap and sufficient test of
    // the range.
    if (PaintRange::IsSafe(toDevice.mapRect(path.controlPointRect()), GetDeviceRect())) {
        p->fillPath(path, qbrush);
        return Ok;
    }
    const QRectF box = GetDeviceRect().adjusted(-2.0, -2.0, 2.0, 2.0);
    const QPainterPath device = PaintRange::ClipFill(toDevice.map(path), box);
    // The path is now in device pixels while the brush was made for world units. Adding the
    // transform to the brush keeps gradients and textures where the direct fill would put them.
    qbrush.setTransform(qbrush.transform() * toDevice);
    p->save();
    p->resetTransform();
    p->fillPath(device, qbrush);
    p->restore();
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return Finish(InvalidParameter);
    const QPointF points[2] = {QPointF(x1, y1), QPointF(x2, y2)};
    return StrokePoints(pen, points, 2);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    if (points == nullptr || count < 2)
        return Finish(InvalidParameter);
    const QPolygonF polygon = ToPolygon(points, count);
    return StrokePoints(pen, polygon.constData(), count);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    if (points == nullptr || count < 2)
        return Finish(InvalidParameter);
    QPainterPath path;
    path.addPolygon(ToPolygon(points, count));
    // Adding a polygon leaves it open; closing it draws the edge back to the first point.
    path.closeSubpath();
    return StrokeQPath(pen, path);
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect)
{
    if (!IsFinite(rect))
        return Finish(InvalidParameter);
    return StrokeQPath(pen, RectPath(rect));
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect)
{
    if (!IsFinite(rect))
        return Finish(InvalidParameter);
    return StrokeQPath(pen, EllipsePath(rect));
}

Status Graphics::DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    GraphicsPath path;
    // The path checks the arguments, and its failure is passed on as the result of this call.
    const Status status = path.AddArc(rect, startAngle, sweepAngle);
    if (status != Ok)
        return Finish(status);
    return StrokeQPath(pen, path.GetQPainterPath());
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (path == nullptr)
        return Finish(InvalidParameter);
    return StrokeQPath(pen, path->GetQPainterPath());
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    if (!IsFinite(rect))
        return Finish(InvalidParameter);
    return FillQPath(brush, RectPath(rect));
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode)
{
    if (points == nullptr || count < 2)
        return Finish(InvalidParameter);
    QPainterPath path;
    // The rule decides about self-crossing outlines: the centre of a five-pointed star is filled
    // with winding and left out with any other mode.
    path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    path.addPolygon(ToPolygon(points, count));
    path.closeSubpath();
    return FillQPath(brush, path);
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect)
{
    if (!IsFinite(rect))
        return Finish(InvalidParameter);
    return FillQPath(brush, EllipsePath(rect));
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    if (path == nullptr)
        return Finish(InvalidParameter);
    return FillQPath(brush, path->GetQPainterPath());
}

Status Graphics::FillRegion(const Brush* brush, const Region* region)
{
    if (region == nullptr)
        return Finish(InvalidParameter);
    if (region->IsInfinite()) {
        // The whole device, whatever the transform.
        QPainterPath all;
        // FillQPath applies the transform again, so the device area is first mapped back to world
        // units. Under a rotation this gives the enclosing rectangle, which covers more than the
        // device but never less.
        all.addRect(GetWorldToDevice().inverted().mapRect(GetDeviceRect()));
        return FillQPath(brush, all);
    }
    return FillQPath(brush, region->GetQPainterPath());
}

Status Graphics::DrawImage(Image* image, const PointF* destPoints, INT count, REAL srcX, REAL srcY, REAL srcWidth,
    REAL srcHeight, Unit srcUnit, const ImageAttributes*, DrawImageAbort, void*)
{
    if (image == nullptr || destPoints == nullptr || count != 3 || srcWidth <= 0.0f || srcHeight <= 0.0f)
        return Finish(InvalidParameter);
    if (srcUnit != UnitPixel)
        return Finish(NotImplemented);
    const QImage& source = image->GetQImage();
    if (source.isNull())
        return Finish(InvalidParameter);
    QPainter* p = GetPainter();
    if (p == nullptr)
        return Finish(WrongState);
    const RectF srcRect(srcX, srcY, srcWidth, srcHeight);
    // Three points place the image: where the top left, top right and bottom left corners of the
    // source go. The fourth follows, so the result can be scaled, rotated or skewed.
    const Matrix placement(srcRect, destPoints);
    if (placement.GetLastStatus() != Ok)
        return Finish(InvalidParameter);
    // Images sit on pixel edges, without the half-pixel shift of shapes.
    const QTransform toDevice = placement.GetQTransform() * GetWorldToDevice();
    const QRectF src(srcX, srcY, srcWidth, srcHeight);
    p->save();
    if (PaintRange::IsSafe(toDevice.mapRect(src), GetDeviceRect())) {
        p->setTransform(toDevice);
        // Source and target are the same rectangle because the transform already does all the
        // placing and scaling.
        p->drawImage(src, source, src);
    } else {
        // Zoomed far in: fill only the visible part of the parallelogram with the pixels.
        const QRectF box = GetDeviceRect().adjusted(-2.0, -2.0, 2.0, 2.0);
        const QPolygonF visible = PaintRange::ClipPolygon(toDevice.map(QPolygonF(src)), box);
        if (visible.size() >= 3) {
            // A texture brush starts at the image origin, so with this transform each source pixel
            // lands where the direct drawing would put it. Fewer than three corners left means
            // nothing is visible, and the call still succeeds.
            QBrush texture(source);
            texture.setTransform(toDevice);
            p->resetTransform();
            p->setPen(Qt::NoPen);
            p->setBrush(texture);
            p->drawPolygon(visible);
        }
    }
    p->restore();
    return Ok;
}

Status Graphics::DrawImage(Image* image, const PointF* destPoints, INT count)
{
    if (image == nullptr)
        return Finish(InvalidParameter);
    return DrawImage(image, destPoints, count, 0.0f, 0.0f, static_cast<REAL>(image->GetWidth()),
        static_cast<REAL>(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, const RectF& rect)
{
    // For a rectangle at (10, 20) of size 30 by 40 the points are (10, 20), (40, 20) and (10, 60).
    const PointF points[3] = {PointF(rect.X, rect.Y), PointF(rect.GetRight(), rect.Y), PointF(rect.X, rect.GetBottom())};
    return DrawImage(image, points, 3);
}

Status Graphics::DrawCachedBitmap(CachedBitmap* cachedBitmap, INT x, INT y)
{
    if (cachedBitmap == nullptr || cachedBitmap->GetQImage().isNull())
        return Finish(InvalidParameter);
    QPainter* p = GetPainter();
    if (p == nullptr)
        return Finish(WrongState);
    p->save();
    // x and y are device pixels, so world transform and page scale do not apply; only the clip
    // does. Source mode overwrites the target instead of blending.
    p->resetTransform();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QPoint(x, y), cachedBitmap->GetQImage());
    p->restore();
    return Ok;
}

// Copies the parts of the image inside the region to the same positions on the target. Image and
// region are both taken in device pixels, with the image's corner at the device origin.
Status Graphics::CopyInRegion(const QImage& image, const Region* region)
{
    if (image.isNull() || region == nullptr)
        return Finish(InvalidParameter);
    QPainter* p = GetPainter();
    if (p == nullptr)
        return Finish(WrongState);
    p->save();
    p->resetTransform();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->setPen(Qt::NoPen);
    const QBrush pixels(image);
    if (region->IsInfinite()) {
        p->fillRect(QRect(QPoint(0, 0), image.size()), pixels);
    } else {
        // Copying is idempotent, so overlapping parts need no union; the shift puts pixel
        // centres on whole coordinates as the aliased fills do.
        for (const QPainterPath& part : region->GetParts())
            p->fillPath(part.translated(kShiftAliased, kShiftAliased), pixels);
    }
    p->restore();
    return Ok;
}

Status Graphics::DrawCachedBitmap(CachedBitmap* cachedBitmap, const Region* region)
{
    if (cachedBitmap == nullptr)
        return Finish(InvalidParameter);
    return CopyInRegion(cachedBitmap->GetQImage(), region);
}

Status Graphics::DrawImage(Image* image, const Region* region)
{
    if (image == nullptr)
        return Finish(InvalidParameter);
    return CopyInRegion(image->m_image, region);
}

CachedBitmap::CachedBitmap(Bitmap* bitmap, Graphics* graphics)
{
    if (bitmap == nullptr || graphics == nullptr || bitmap->GetQImage().isNull()) {
        m_status = InvalidParameter;
        return;
    }
    // Converting once here spares a conversion at each drawing. The target's own format is used
    // only if the target is an image without alpha and at least 16 bits deep; other targets get
    // 32-bit RGB.
    QImage::Format format = QImage::Format_RGB32;
    if (const auto* target = dynamic_cast<const QImage*>(graphics->GetDevice())) {
        if (!target->hasAlphaChannel() && target->format() != QImage::Format_Invalid && target->depth() >= 16)
            format = target->format();
    }
    m_image = bitmap->GetQImage().convertToFormat(format);
    // The source was checked above, so an empty result means that the converted copy could not be
    // made.
    if (m_image.isNull())
        m_status = OutOfMemory;
}

} // namespace Gdiplus
