/*
 * Runs the drawing passes of a GraphicManager and turns its display settings into pens, brushes
 * and colours. A pass starts with one of the BeginDraw methods, which set m_graphics and whether
 * the manager owns it, and ends with EndDraw; drawing code in between relies on that shared
 * pointer. An offscreen pass paints into m_offscreenBitmap, which outlives the pass, and
 * DrawOffscreen later copies it to a target through a cached copy. The AddRedrawClip methods
 * gather changed areas in m_clipRegion, so that DrawOffscreen can copy just those and then empty
 * the region. The mode setters answer the replaced value, so a caller can put it back.
 */
#include "GraphicManager.h"

#include "Graphics.h"
#include "Tolerance.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Pens wider than this many pixels are drawn this wide.
constexpr double kMaxPenPixels = 1e6;
// The widening of a registered path beyond its pen, in pixels.
constexpr float kClipPathMargin = 4.0f;
// The bytes of a new picture's band that ClearOffscreenBand clears.
constexpr int kClearBandBytes = 64 * 1024;

// Stores the value and answers the one it replaces.
template <class T>
T Exchange(T& field, T value)
{
    const T previous = field;
    field = value;
    return previous;
}

} // namespace

// ---- Conversions ----

double GraphicManager::ConvertLineWidth(double width) const
{
    // The negated comparison also catches NaN, which a plain width < 0.0 would let through.
    if (!(width >= 0.0))
        return 0.0;
    switch (m_lineWidthDisplayMode) {
    case LineWidthDisplayWorld:
        return width * m_lineScale;
    case LineWidthDisplayScreen:
        // A zero or negative scale gives width 0 instead of an infinite or negative one.
        return m_scale > 0.0 ? width / m_scale : 0.0;
    default:
        return 0.0;
    }
}

BYTE GraphicManager::ConvertTransparency(float transparency)
{
    // A float holds 0.2 as a shade above it, so (1 - 0.2f) x 255 falls just below 204: the
    // product gets a slack far above the float's error and far below one step.
    const double alpha = (1.0 - transparency) * 255.0 + 1e-4;
    // A transparency above 1 or NaN ends here as fully clear. The cast below cuts off the
    // fraction, so 0.5 gives 127.5001 and then 127, while 0 gives 255.0001 and is capped at 255.
    if (!(alpha > 0.0))
        return 0;
    if (alpha >= 255.0)
        return 255;
    return static_cast<BYTE>(alpha);
}

COLORREF GraphicManager::ConvertColor(COLORREF color) const
{
    // Exact black alone turns white; a near-black such as 0x010101 keeps its colour even with the
    // mode on.
    return color == 0 && m_convertColorMode ? 0xFFFFFF : color;
}

Gdiplus::Color GraphicManager::MakeColor(COLORREF color, BYTE alpha) const
{
    const COLORREF c = ConvertColor(color);
    return Gdiplus::Color(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

// ---- Drawing passes ----

void GraphicManager::ApplySmoothingMode()
{
    // SetLineSmoothingMode may call this between passes, when there is nothing to apply the mode
    // to; SetUpGraphics applies the stored mode when the next pass begins.
    if (m_graphics)
        m_graphics->SetSmoothingMode(m_lineSmoothingMode == LineSmoothingAntiAlias ? Gdiplus::SmoothingModeHighQuality
                                                                                   : Gdiplus::SmoothingModeNone);
}

// Needs m_graphics to be set already, as it is used below without a test. An offscreen pass takes
// the single-bit text hint whatever m_textRenderingHintMode says.
void GraphicManager::SetUpGraphics(bool offscreen)
{
    ApplySmoothingMode();
    Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintSystemDefault;
    if (offscreen)
        hint = Gdiplus::TextRenderingHintSingleBitPerPixel;
    else if (m_textRenderingHintMode == TextRenderingHintAntiAliased)
        hint = Gdiplus::TextRenderingHintAntiAlias;
    else if (m_textRenderingHintMode == TextRenderingHintClearType)
        hint = Gdiplus::TextRenderingHintClearTypeGridFit;
    m_graphics->SetTextRenderingHint(hint);
    // Pens, paths and rectangles are computed in device pixels, so the page unit must not scale
    // them again.
    m_graphics->SetPageUnit(Gdiplus::UnitPixel);
}

int GraphicManager::BeginDraw(HDC hdc)
{
    if (!HasDrawableSpaces())
        return FALSE;
    if (hdc == nullptr)
        return FALSE;
    auto graphics = std::make_unique<Gdiplus::Graphics>(hdc);
    if (graphics->GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    // The old pass ends only once the new graphics has proved usable, so a failed call leaves a
    // running pass as it was.
    EndDraw();
    m_graphics = graphics.release();
    // Marks the graphics as the manager's own, which makes EndDraw delete it.
    m_ownsGraphics = 1;
    m_offscreenPass = false;
    SetUpGraphics(false);
    return TRUE;
}

int GraphicManager::BeginDraw(Gdiplus::Graphics* graphics)
{
    if (!HasDrawableSpaces())
        return FALSE;
    if (graphics == nullptr)
        return FALSE;
    // Passing the graphics of the running pass keeps the pass and its ownership. Ending it here
    // would delete an owned object that the caller has just handed in, and setting it up again
    // would then use freed memory.
    if (graphics != m_graphics) {
        EndDraw();
        m_graphics = graphics;
        // The caller's graphics is borrowed: EndDraw forgets it without deleting it.
        m_ownsGraphics = 0;
        m_offscreenPass = false;
    }
    SetUpGraphics(false);
    return TRUE;
}

int GraphicManager::BeginDrawOffscreen(HDC hdc)
{
    if (!HasDrawableSpaces())
        return FALSE;
    // Any running pass ends before the bitmap is looked at, so a failure further down leaves no
    // pass active.
    EndDraw();
    // An existing picture is drawn on again with its contents; a new one is made just when none is
    // held.
    if (!m_offscreenBitmap && !CreateOffscreenBitmap(hdc))
        return FALSE;
    // The cached copy shows the picture before this pass and would be out of date after the first
    // stroke.
    ClearCachedBitmap();
    auto graphics = std::make_unique<Gdiplus::Graphics>(static_cast<Gdiplus::Image*>(m_offscreenBitmap.get()));
    if (graphics->GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    m_graphics = graphics.release();
    m_ownsGraphics = 1;
    m_offscreenPass = true;
    SetUpGraphics(true);
    return TRUE;
}

// Can be called without a running pass: the ownership flag is then 0 and the fields are simply
// reset. The BeginDraw methods depend on this.
int GraphicManager::EndDraw()
{
    if (m_ownsGraphics)
        delete m_graphics;
    m_graphics = nullptr;
    m_ownsGraphics = 0;
    m_offscreenPass = false;
    return TRUE;
}

int GraphicManager::EndDrawOffscreen()
{
    if (!m_offscreenBitmap)
        return FALSE;
    // Makes the next DrawOffscreen build its cached copy from the finished picture.
    ClearCachedBitmap();
    return EndDraw();
}

int GraphicManager::CreateOffscreenBitmap(HDC)
{
    // Every target takes the same premultiplied picture; the cached copy has its format.
    if (m_deviceWidth <= 0 || m_deviceHeight <= 0)
        return FALSE;
    // The opaque picture comes from a QImage, whose pixels start out undefined. For this reason
    // its full height is recorded below as uncleared, and ClearOffscreenBand works it off.
    auto bitmap = m_opaqueOffscreen
        ? std::make_unique<Gdiplus::Bitmap>(QImage(m_deviceWidth, m_deviceHeight, QImage::Format_RGB32))
        : std::make_unique<Gdiplus::Bitmap>(m_deviceWidth, m_deviceHeight, Gdiplus::PixelFormat32bppPARGB);
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    m_offscreenBitmap = std::move(bitmap);
    // A transparent picture was cleared when it was made.
    m_unclearedOffscreenRows = m_opaqueOffscreen ? m_deviceHeight : 0;
    return TRUE;
}

// Whitens the next band of a new opaque picture and answers the rows still left, so the clearing
// can be spread over several calls. At 1000 x 1000 pixels a band has 65536 / 4000 = 16 rows, and
// the 63rd call clears the last 8.
int GraphicManager::ClearOffscreenBand()
{
    // Outside an offscreen pass the count comes back unchanged, so a loop that waits for 0 has to
    // run within one.
    if (!m_offscreenPass || m_graphics == nullptr || m_unclearedOffscreenRows <= 0)
        return m_unclearedOffscreenRows;
    // A row wider than the byte budget would give 0 rows, so at least one is taken; the outer
    // minimum keeps the last band inside the picture.
    const int rows = std::min(std::max(1, kClearBandBytes / (4 * std::max(1, m_deviceWidth))), m_unclearedOffscreenRows);
    // Bands run from the top down: with 968 of 1000 rows left, the next one starts at row 32.
    const int first = m_deviceHeight - m_unclearedOffscreenRows;
    // The band is given in pixels and Clear fills the current clip, so transform and clip are
    // replaced for the moment. Restore gives the pass its own back.
    const Gdiplus::GraphicsState state = m_graphics->Save();
    m_graphics->ResetTransform();
    m_graphics->SetClip(Gdiplus::RectF(0.0f, static_cast<float>(first), static_cast<float>(m_deviceWidth),
        static_cast<float>(rows)));
    m_graphics->Clear(Gdiplus::Color(255, 255, 255, 255));
    m_graphics->Restore(state);
    m_unclearedOffscreenRows -= rows;
    return m_unclearedOffscreenRows;
}

int GraphicManager::ClearOffscreenBitmap()
{
    // The pass paints into the bitmap, so it has to end before the bitmap is destroyed.
    if (m_offscreenPass)
        EndDraw();
    m_offscreenBitmap.reset();
    m_unclearedOffscreenRows = 0;
    m_clipRegion->MakeEmpty();
    return TRUE;
}

int GraphicManager::ClearCachedBitmap()
{
    m_cachedBitmap.reset();
    return TRUE;
}

// Copies the offscreen picture to the target, either whole or, with useRedrawClip, just the
// gathered areas. FALSE also means that there was nothing to copy, not just that a call failed.
int GraphicManager::DrawOffscreen(HDC hdc, int useRedrawClip)
{
    if (!m_offscreenBitmap || hdc == nullptr)
        return FALSE;
    Gdiplus::Graphics graphics(hdc);
    if (graphics.GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    if (useRedrawClip) {
        if (m_clipRegion->IsEmpty(&graphics))
            return FALSE;
    } else {
        RECT box;
        // A null region means that no part of the target is visible, so the copy is skipped.
        const int kind = hdc->GetClipBox(&box);
        if (kind == RGN_ERROR || kind == NULLREGION)
            return FALSE;
    }
    // The copy is built on first use and serves later calls until an offscreen pass begins or
    // ends, or the picture is taken away.
    if (!m_cachedBitmap) {
        auto cached = std::make_unique<Gdiplus::CachedBitmap>(m_offscreenBitmap.get(), &graphics);
        if (cached->GetLastStatus() != Gdiplus::Ok) {
            // The gathered areas are dropped here as well, so they do not carry over into the next
            // call.
            m_clipRegion->MakeEmpty();
            return FALSE;
        }
        m_cachedBitmap = std::move(cached);
    }
    // The registered areas are copied part by part, without a pixel mask of their union.
    Gdiplus::Status status = Gdiplus::Ok;
    if (useRedrawClip)
        status = graphics.DrawCachedBitmap(m_cachedBitmap.get(), m_clipRegion.get());
    else
        status = graphics.DrawCachedBitmap(m_cachedBitmap.get(), 0, 0);
    // A whole copy has brought the gathered areas up to date too, so the region is emptied on both
    // routes.
    m_clipRegion->MakeEmpty();
    return status == Gdiplus::Ok ? TRUE : FALSE;
}

Gdiplus::Bitmap* GraphicManager::GetOffscreenBitmap() const
{
    if (!m_offscreenBitmap)
        return nullptr;
    // The copy is deep, so later drawing does not change it. The caller owns the new bitmap and
    // must delete it.
    return new Gdiplus::Bitmap(m_offscreenBitmap->GetQImage().copy());
}

std::unique_ptr<Gdiplus::Bitmap> GraphicManager::TakeOffscreenBitmap()
{
    // During an offscreen pass m_graphics still paints into the bitmap, so it cannot be given
    // away.
    if (m_offscreenPass)
        return nullptr;
    ClearCachedBitmap();
    // The count belongs to the picture that leaves, not to the next one. After the move the member
    // is null, and BeginDrawOffscreen makes a new picture unless ReuseOffscreenBitmap supplies one
    // first.
    m_unclearedOffscreenRows = 0;
    return std::move(m_offscreenBitmap);
}

// Takes back a picture of the same size and format while none is held. The argument is passed by
// value, so a refused bitmap is destroyed on return.
int GraphicManager::ReuseOffscreenBitmap(std::unique_ptr<Gdiplus::Bitmap> bitmap)
{
    if (!bitmap || m_offscreenBitmap || !m_opaqueOffscreen)
        return FALSE;
    const QImage& image = bitmap->GetQImage();
    if (image.width() != m_deviceWidth || image.height() != m_deviceHeight || image.format() != QImage::Format_RGB32)
        return FALSE;
    // The old pixels stay and no rows are marked for clearing, so the next pass draws over what is
    // there.
    m_offscreenBitmap = std::move(bitmap);
    return TRUE;
}

int GraphicManager::DrawClear(COLORREF color)
{
    if (m_graphics == nullptr)
        return TRUE;
    // The colour is used as given, without ConvertColor, so black stays black in the converting
    // mode too.
    m_graphics->Clear(Gdiplus::Color(255, GetRValue(color), GetGValue(color), GetBValue(color)));
    return TRUE;
}

// ---- Redraw clips ----

int GraphicManager::AddRedrawClip(const Gdiplus::RectF& rect)
{
    // Grows the area by one pixel on each side: x from 10 to 20 becomes 9 to 21.
    m_clipRegion->Union(Gdiplus::RectF(rect.X - 1.0f, rect.Y - 1.0f, rect.Width + 2.0f, rect.Height + 2.0f));
    return TRUE;
}

int GraphicManager::AddRedrawClip(const Gdiplus::GraphicsPath* path, float penWidth)
{
    if (path == nullptr)
        return TRUE;
    // The margin is shared by both sides of the line: a pen of 3 becomes 7 and reaches 3.5 pixels
    // from the path instead of 1.5. The square caps carry the area past open ends as well.
    Gdiplus::Pen pen(Gdiplus::Color(0, 0, 0), penWidth + kClipPathMargin);
    pen.SetStartCap(Gdiplus::LineCapSquare);
    pen.SetEndCap(Gdiplus::LineCapSquare);
    // Widen and Outline change the path they work on, so they get a copy of the caller's.
    Gdiplus::GraphicsPath widened(*path);
    widened.Widen(&pen, nullptr, 0.25f);
    widened.Outline();
    m_clipRegion->Union(&widened);
    return TRUE;
}

int GraphicManager::AddRedrawClip(const Gdiplus::Region* region)
{
    if (region)
        m_clipRegion->Union(region);
    return TRUE;
}

// ---- Pens and brushes ----

int GraphicManager::SetPen(COLORREF color, BYTE alpha, double width, const CArray<double, double>* pitches)
{
    // Refuses a negative or NaN width before the pen is touched.
    if (!(width >= 0.0))
        return FALSE;
    // Widths are cut to whole pixels: 2.9 becomes 2, and anything below one pixel becomes 0.
    double pixels = std::trunc(ConvertLineWidth(width) * m_ratioWorldToDevice);
    // Catches the NaN that zero times infinity would give.
    if (!(pixels >= 0.0))
        pixels = 0.0;
    if (pixels > kMaxPenPixels)
        pixels = kMaxPenPixels;
    if (m_pen->SetWidth(static_cast<float>(pixels)) != Gdiplus::Ok)
        return FALSE;
    m_penPixelWidth = static_cast<float>(pixels);
    if (m_pen->SetColor(MakeColor(color, alpha)) != Gdiplus::Ok)
        return FALSE;
    m_pen->SetDashOffset(0.0f);

    if (pitches && pitches->GetSize() >= 2 && m_linePitchDisplayMode != LinePitchDisplaySolid) {
        std::vector<float> dashes;
        double period = 0.0;
        bool valid = true;
        for (double p : *pitches) {
            double d = p;
            if (m_linePitchProportionalMode == LinePitchProportionalBaseWidth)
                d *= m_baseLineWidth;
            else if (m_linePitchProportionalMode == LinePitchProportionalWidth)
                d *= width;
            // Pitches follow the line scale in each display mode, after the optional factor of
            // base or actual line width.
            d *= m_lineScale;
            if (m_linePitchDisplayMode == LinePitchDisplayWorld)
                d *= m_ratioWorldToDevice;
            else if (m_linePitchDisplayMode == LinePitchDisplayScreen)
                d *= m_ratioPageToDevice;
            // The period is summed in pixels, before the division below, because the test for a
            // repeat within one pixel needs device lengths.
            period += d;
            // Dash lengths count in pen widths. Pitches of 3 and 1.5 in world mode, with line
            // scale 1, ratio 4 and a pen of 2 pixels, are 12 and 6 pixels long: period 18, dashes
            // 6 and 3. At width 0 they stay in pixels.
            if (pixels > 0.0)
                d /= pixels;
            // A tiny positive double can become 0 as a float, so the converted value is tested as
            // well.
            valid = valid && std::isfinite(d) && d > 0.0 && static_cast<float>(d) > 0.0f;
            dashes.push_back(static_cast<float>(d));
        }
        // A pattern that cannot be drawn, or repeats within a pixel, draws solid.
        if (valid && std::isfinite(period) && period >= 1.0 &&
            m_pen->SetDashPattern(dashes.data(), static_cast<INT>(dashes.size())) == Gdiplus::Ok)
            return TRUE;
    }
    // The pen is shared between calls, so a pattern left by an earlier SetPen has to be removed.
    if (m_pen->GetDashStyle() != Gdiplus::DashStyleSolid)
        m_pen->SetDashStyle(Gdiplus::DashStyleSolid);
    return TRUE;
}

float GraphicManager::GetPenPixelWidth() const
{
    return m_penPixelWidth;
}

int GraphicManager::SetSolidBrush(COLORREF color, BYTE alpha)
{
    m_solidBrush->SetColor(MakeColor(color, alpha));
    return TRUE;
}

Gdiplus::LinearGradientBrush* GraphicManager::CreateLinearGradientBrush(COLORREF c1, BYTE a1,
    const Gdiplus::PointF& p1, COLORREF c2, BYTE a2,
    const Gdiplus::PointF& p2) const
{
    // The caller owns the brush and must delete it.
    auto* brush = new Gdiplus::LinearGradientBrush(p1, p2, MakeColor(c1, a1), MakeColor(c2, a2));
    brush->SetWrapMode(Gdiplus::WrapModeTile);
    return brush;
}

// ---- Display modes ----

int GraphicManager::SetLineWidthDisplayMode(int mode)
{
    // A pen that is already set keeps its width; SetPen reads the mode the next time it runs.
    return Exchange(m_lineWidthDisplayMode, mode);
}

int GraphicManager::SetLinePitchDisplayMode(int mode)
{
    return Exchange(m_linePitchDisplayMode, mode);
}

int GraphicManager::SetLinePitchProportionalMode(int mode)
{
    return Exchange(m_linePitchProportionalMode, mode);
}

int GraphicManager::SetLineSmoothingMode(int mode)
{
    const int previous = Exchange(m_lineSmoothingMode, mode);
    // Smoothing changes at once, even in the middle of a pass.
    ApplySmoothingMode();
    return previous;
}

int GraphicManager::SetTextRenderingHintMode(int mode)
{
    // A running pass keeps its text hint; SetUpGraphics reads the new mode when a pass is next
    // begun.
    return Exchange(m_textRenderingHintMode, mode);
}

void GraphicManager::ApplyLineCapMode()
{
    switch (m_lineCapMode) {
    case LineCapModeFlat:
        m_pen->SetLineCap(Gdiplus::LineCapFlat, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat);
        break;
    case LineCapModeSquare:
        // GDI+ has no square dash cap, so dashes end flat while the ends of the line are square.
        m_pen->SetLineCap(Gdiplus::LineCapSquare, Gdiplus::LineCapSquare, Gdiplus::DashCapFlat);
        break;
    case LineCapModeTriangle:
        m_pen->SetLineCap(Gdiplus::LineCapTriangle, Gdiplus::LineCapTriangle, Gdiplus::DashCapTriangle);
        break;
    // Round caps also serve mode values that have no case of their own.
    default:
        m_pen->SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound);
        break;
    }
}

void GraphicManager::ApplyLineJoinMode()
{
    switch (m_lineJoinMode) {
    case LineJoinModeMiterClipped:
        m_pen->SetLineJoin(Gdiplus::LineJoinMiterClipped);
        break;
    case LineJoinModeBevel:
        m_pen->SetLineJoin(Gdiplus::LineJoinBevel);
        break;
    default:
        m_pen->SetLineJoin(Gdiplus::LineJoinRound);
        break;
    }
}

int GraphicManager::SetLineCapMode(int mode)
{
    const int previous = Exchange(m_lineCapMode, mode);
    // SetPen does not touch caps or joins, so the shared pen has to get them here.
    ApplyLineCapMode();
    return previous;
}

int GraphicManager::SetLineJoinMode(int mode)
{
    const int previous = Exchange(m_lineJoinMode, mode);
    ApplyLineJoinMode();
    return previous;
}

double GraphicManager::SetBaseLineWidth(double width)
{
    // Zero, negative and NaN widths are refused and the old one stays. The answer -1 cannot be
    // mistaken for a width this setter has stored.
    if (!(width > 0.0))
        return -1.0;
    return Exchange(m_baseLineWidth, width);
}

double GraphicManager::SetLineScale(double scale)
{
    if (!(scale > 0.0))
        return -1.0;
    return Exchange(m_lineScale, scale);
}

void GraphicManager::SetImageAbortProc(ImageAbortProc proc, void* context)
{
    m_imageAbortProc = proc;
    m_imageAbortContext = context;
}

int GraphicManager::DrawImageAbort(void*)
{
    return TRUE;
}
