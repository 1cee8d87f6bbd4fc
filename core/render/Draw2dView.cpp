/*
 * Maps between client pixels, world coordinates and the local coordinates of drawings, and changes
 * the visible part of the world. Zooming and panning compute a new window or scale, hand it to the
 * graphic manager through SetWorldSpaceChanged or SetScaleChanged, and end in Changed, which marks
 * the view dirty, invalidates the window and restarts rendering. The manager holds the current
 * world window and device size, so conversions depend on the state at the time of the call. Local
 * conversions take one of two paths: a part view applies only the drawing's scale about the
 * origin, while other views leave the work to the drawing itself.
 */
#include "Draw2dView.h"

#include "Draw2dDocument.h"
#include "Draw2dViewRender.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "GdiplusImage.h"
#include "GeometryTool.h"
#include "Graphics.h"
#include "Paper2dFeature.h"
#include "Tolerance.h"
#include "TransformFeature.h"

#include <gp_Mat2d.hxx>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Pixel values far outside the window still give an int.
int TruncateToInt(double v)
{
    // The cast is undefined for NaN and for values beyond int, so these are settled first. The
    // rest is cut towards zero: both 0.9 and -0.9 give 0.
    if (std::isnan(v))
        return 0;
    if (v <= INT_MIN)
        return INT_MIN;
    if (v >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(v);
}

bool IsOpenAllSides(const Bnd_Box2d& box)
{
    return box.IsOpenXmin() && box.IsOpenXmax() && box.IsOpenYmin() && box.IsOpenYmax();
}

// Scales about the origin. The general transformation type is needed because gp_Trsf2d holds just
// one scale factor, while sx and sy may differ.
gp_GTrsf2d ScaleTransform(double sx, double sy)
{
    gp_Mat2d scale;
    scale.SetIdentity();
    scale.SetDiagonal(sx, sy);
    gp_GTrsf2d transform;
    transform.SetVectorialPart(scale);
    return transform;
}

// Rounds a non-negative magnitude to `decimals` places, or to a whole number for none.
double RoundMagnitude(double m, int decimals)
{
    if (decimals <= 0)
        return std::round(m);
    // Only the fraction is multiplied, which spares the digits of large coordinates. 12.3456 with
    // 2 decimals splits into 12 and 0.3456, and 34.56 rounds to 35, giving 12.35.
    const double whole = std::trunc(m);
    const double factor = std::pow(10.0, decimals);
    return whole + std::round(factor * (m - whole)) / factor;
}

} // namespace

Draw2dView::Draw2dView(Draw2dViewWindow* view)
    : m_view(view),
      m_dirty(0),
      m_drawing(nullptr),
      m_activeDrawing(nullptr),
      m_document(nullptr),
      m_axisColor(0x0000FF),
      m_paperFrameColor(0x000000),
      m_paperColor(0xFFFFFF),
      m_paperBackColor1(0xFFFFFF),
      m_paperBackColor2(0xFFBF7F),
      m_partBackColor(0x000000),
      m_selectedFeatureColor(0x00FFFF),
      m_lineSmoothMode(LineSmoothingAntiAlias),
      m_printRangeVisible(0),
      m_breakProc(nullptr),
      m_render(std::make_unique<Draw2dViewRenderState>())
{
    // Every pass begins with the background, which covers the window.
    m_graphicManager.SetOpaqueOffscreen(1);
}

CDocument* Draw2dView::GetDocument() const
{
    // Asks the window for its document; the methods below work with m_document instead.
    return m_view ? m_view->GetDocument() : nullptr;
}

int Draw2dView::IsPaperView() const
{
    return m_drawing && m_drawing->GetDrawingType() == DrawingTypePaper ? 1 : 0;
}

int Draw2dView::IsPartView() const
{
    return m_drawing && m_drawing->GetDrawingType() == DrawingTypePart ? 1 : 0;
}

int Draw2dView::GetNextFeatureRecordID(int recordID) const
{
    if (m_document == nullptr)
        return -1;
    // A part view walks only through the records of its own drawing, other views through those of
    // the whole document.
    if (IsPartView())
        return m_document->GetNextFeatureRecordID(m_drawing, recordID);
    return m_document->GetNextFeatureRecordID(recordID);
}

// Skips records that cannot be selected until one fits or -1 marks the end. Without a document the
// first step already yields -1, so the loop condition never reaches m_document.
int Draw2dView::GetNextSelectableFeatureRecordID(int recordID, int flag) const
{
    int id = recordID;
    do {
        id = GetNextFeatureRecordID(id);
    } while (id != -1 && !m_document->IsFeatureSelectable(id, flag));
    return id;
}

void Draw2dView::ResizeView()
{
    if (m_view == nullptr)
        return;
    RECT rect;
    m_view->GetClientRect(rect);
    // The new size has to be set before rendering restarts, as the pass works with the manager's
    // device size. Unlike Changed, this does not invalidate the window.
    m_graphicManager.SetDeviceSize(rect.right - rect.left, rect.bottom - rect.top);
    m_dirty = 1;
    RestartRender();
    ArmRenderDriver();
}

void Draw2dView::GetWorldSpace(gp_Pnt2d& min, gp_Pnt2d& max) const
{
    m_graphicManager.GetWorldSpace(min, max);
}

void Draw2dView::SetWorldSpace(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    // Sets the window without marking the view dirty or restarting the rendering;
    // SetWorldSpaceChanged does both.
    m_graphicManager.SetWorldSpace(p1, p2);
}

int Draw2dView::InvalidateView()
{
    if (m_view == nullptr)
        return 0;
    m_view->Invalidate();
    return 1;
}

// Common end of the setters and zoom methods. Without a window it does nothing, though the
// caller's new value is already stored.
void Draw2dView::Changed()
{
    if (m_view == nullptr)
        return;
    m_dirty = 1;
    m_view->Invalidate();
    RestartRender();
    ArmRenderDriver();
}

// Colours and modes.

void Draw2dView::SetPaperColor(COLORREF color)
{
    if (color == m_paperColor)
        return;
    m_paperColor = color;
    Changed();
}

void Draw2dView::SetPaperBackColor(COLORREF c1, COLORREF c2)
{
    if (c1 == m_paperBackColor1 && c2 == m_paperBackColor2)
        return;
    m_paperBackColor1 = c1;
    m_paperBackColor2 = c2;
    Changed();
}

void Draw2dView::SetPartBackColor(COLORREF color)
{
    if (color == m_partBackColor)
        return;
    m_partBackColor = color;
    Changed();
}

void Draw2dView::SetSelectedFeatureColor(COLORREF color)
{
    if (color == m_selectedFeatureColor)
        return;
    m_selectedFeatureColor = color;
    // The graphic manager keeps its own selection colour, which has to follow before the restart.
    m_graphicManager.SetSelectionColor(color);
    Changed();
}

void Draw2dView::SetLineSmoothMode(LineSmoothingMode mode)
{
    if (mode == m_lineSmoothMode)
        return;
    m_lineSmoothMode = mode;
    Changed();
}

void Draw2dView::SetPrintRangeVisible(int visible)
{
    // Reduced to 0 or 1 first, so that 5 after 1 counts as no change.
    const int value = visible ? 1 : 0;
    if (value == m_printRangeVisible)
        return;
    m_printRangeVisible = value;
    Changed();
}

// Zoom and pan.

int Draw2dView::SetWorldSpaceChanged(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    // Changed runs whatever the manager answers; its answer is only passed on.
    const int result = m_graphicManager.SetWorldSpace(p1, p2);
    Changed();
    return result;
}

int Draw2dView::SetScaleChanged(double scale)
{
    const int result = m_graphicManager.SetScale(scale);
    Changed();
    return result;
}

int Draw2dView::ZoomIn(double f)
{
    // Not undone by ZoomOut with the same f: 0.25 gives 1.25 times the scale, and 0.75 times that
    // is 0.9375 of the start.
    SetScaleChanged(m_graphicManager.GetScale() * (1.0 + f));
    return 1;
}

int Draw2dView::ZoomOut(double f)
{
    SetScaleChanged(m_graphicManager.GetScale() * (1.0 - f));
    return 1;
}

// Each corner k becomes c + factor·(k − c) about the world point c under the client point.
int Draw2dView::ZoomAbout(const CPoint& point, double factor)
{
    gp_Pnt2d c;
    // Taken without rounding, since a corrected point would no longer lie exactly under the
    // pointer and the picture would creep.
    ConvertPointClientToWorld(point, c, 0);
    gp_Pnt2d min, max;
    m_graphicManager.GetWorldSpace(min, max);
    // With c at 2, a window of 0 to 10 and factor 0.5, the new window is 1 to 6. The point lies a
    // fifth of the way across both times, so it stays under the pointer.
    const gp_Pnt2d newMin(c.X() + factor * (min.X() - c.X()), c.Y() + factor * (min.Y() - c.Y()));
    const gp_Pnt2d newMax(c.X() + factor * (max.X() - c.X()), c.Y() + factor * (max.Y() - c.Y()));
    SetWorldSpaceChanged(newMin, newMax);
    return 1;
}

int Draw2dView::ZoomIn(const CPoint& point, double f)
{
    // The factor applies to the window, not to the scale: f = 0.2 leaves 80 percent of the window
    // and so enlarges 1.25 times. f has to stay below 1, or the window collapses.
    return ZoomAbout(point, 1.0 - f);
}

int Draw2dView::ZoomOut(const CPoint& point, double f)
{
    return ZoomAbout(point, 1.0 + f);
}

int Draw2dView::ZoomRealtime(int dx, int dy)
{
    // The longer of the two movements counts, with dy winning a tie. Widening first keeps the
    // magnitude of the smallest int representable.
    const long long m = std::llabs(static_cast<long long>(dy)) < std::llabs(static_cast<long long>(dx)) ? dx : dy;
    if (m == 0)
        return 0;
    const double f = 1.0 + 0.005 * std::fabs(static_cast<double>(m));
    const double scale = m_graphicManager.GetScale();
    // Dividing for the opposite direction makes equal movements cancel out: 40 multiplies by 1.2
    // and -40 divides by 1.2.
    SetScaleChanged(m > 0 ? scale * f : scale / f);
    return 1;
}

int Draw2dView::ZoomWindow(const CPoint& p1, const CPoint& p2)
{
    if (p1.x == p2.x && p1.y == p2.y)
        return 0;
    gp_Pnt2d w1, w2;
    // Both corners are converted before the window changes, because the conversion depends on the
    // current one.
    ConvertPointClientToWorld(p1, w1, 0);
    ConvertPointClientToWorld(p2, w2, 0);
    SetWorldSpaceChanged(w1, w2);
    return 1;
}

int Draw2dView::ZoomLayout()
{
    // Works in any kind of view whose document has a paper feature, with a fixed border of 10
    // units. ZoomPaper asks for a paper view and takes its border from the paper size.
    const Paper2dFeature* paper = m_document ? m_document->GetPaperFeature() : nullptr;
    if (paper == nullptr)
        return 0;
    double w = 0.0, h = 0.0;
    paper->GetPaperSize(w, h);
    SetWorldSpaceChanged(gp_Pnt2d(-10.0, -10.0), gp_Pnt2d(w + 10.0, h + 10.0));
    return 1;
}

int Draw2dView::ZoomPaper()
{
    if (!IsPaperView() || m_document == nullptr)
        return 0;
    double w = 0.0, h = 0.0;
    m_document->GetPaperSize(w, h);
    // A paper 420 wide is shown from -21 to 441, a border of 5 percent on each side.
    return SetWorldSpaceChanged(gp_Pnt2d(-0.05 * w, -0.05 * h), gp_Pnt2d(1.05 * w, 1.05 * h));
}

int Draw2dView::ZoomAll()
{
    if (m_document == nullptr)
        return 0;
    Bnd_Box2d box;
    m_document->GetAllFeatureBox(m_drawing, box);
    // Has to come before Get, which raises an exception on a void box.
    if (box.IsVoid())
        return 0;
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    const double mx = 0.05 * (xmax - xmin);
    const double my = 0.05 * (ymax - ymin);
    gp_Pnt2d p1, p2;
    // The feature box is in the coordinates of m_drawing, so its corners are converted after the
    // border is added.
    ConvertPointLocalToWorld(m_drawing, gp_Pnt2d(xmin - mx, ymin - my), p1);
    ConvertPointLocalToWorld(m_drawing, gp_Pnt2d(xmax + mx, ymax + my), p2);
    return SetWorldSpaceChanged(p1, p2);
}

int Draw2dView::MoveView(double dx, double dy)
{
    if (std::fabs(dx) < POINT_TOLERANCE && std::fabs(dy) < POINT_TOLERANCE)
        return 0;
    gp_Pnt2d min, max;
    m_graphicManager.GetWorldSpace(min, max);
    // The window moves against the shift so that the content moves with it: dx = 10 turns 0 to 100
    // into -10 to 90, and the point 50 goes from the middle to 60 percent.
    SetWorldSpaceChanged(gp_Pnt2d(min.X() - dx, min.Y() - dy), gp_Pnt2d(max.X() - dx, max.Y() - dy));
    return 1;
}

int Draw2dView::MoveView(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    const double ppu = m_graphicManager.GetRatioWorldToDevice();
    // Turns pixels into world units, 50 pixels at 5 pixels per unit being 10 units; a ratio of 0
    // passes the number on unchanged. dy is not flipped, so a positive value moves the content up.
    const double wx = ppu == 0.0 ? dx : dx / ppu;
    const double wy = ppu == 0.0 ? dy : dy / ppu;
    return MoveView(wx, wy);
}

namespace {

// The shift of one axis that brings the nearer box edge onto the same window edge; 0 when
// the box spans part of the window's range.
double EnsureVisibleShift(double w0, double w1, double b0, double b1)
{
    // The box lies wholly below the window's range. For a window of 0 to 100 and a box of -30 to
    // -10 the shifts are 30 and 110, and the smaller puts the box at 0 to 20.
    if (w0 > b1)
        return std::min(w0 - b0, w1 - b1);
    // The mirrored case, with a negative shift: a box of 120 to 150 moves by -50 to 70 to 100.
    if (w1 < b0)
        return -std::min(b0 - w0, b1 - w1);
    return 0.0;
}

} // namespace

int Draw2dView::EnsureVisible(const Bnd_Box2d& box, int center)
{
    // Neither kind of box has a place to move to.
    if (box.IsVoid() || IsOpenAllSides(box))
        return 0;
    gp_Pnt2d min, max;
    m_graphicManager.GetWorldSpace(min, max);
    Bnd_Box2d window;
    window.Update(min.X(), min.Y(), max.X(), max.Y());
    if (GeometryTool::GetOverlapBox(box, window) != 1)
        return 1;
    double bx0, by0, bx1, by1;
    box.Get(bx0, by0, bx1, by1);
    // The difference of the two centres is the shift itself: a window centre of 50 and a box
    // centre of 130 give -80.
    if (center)
        return MoveView((min.X() + max.X()) / 2.0 - (bx0 + bx1) / 2.0, (min.Y() + max.Y()) / 2.0 - (by0 + by1) / 2.0);

    // A zero shift takes no margin, so an axis on which the box lies in the window stays.
    const double margin = ConvertLengthClientToWorld(10);
    // Adds the margin in the direction of the movement, so the box ends up inside the edge rather
    // than on it. With a margin of 2, a shift of 30 becomes 32 and a box at -30 to -10 lands at 2
    // to 22.
    auto withMargin = [margin](double shift) {
        if (shift > 0.0)
            return shift + margin;
        if (shift < 0.0)
            return shift - margin;
        return 0.0;
    };
    return MoveView(withMargin(EnsureVisibleShift(min.X(), max.X(), bx0, bx1)),
        withMargin(EnsureVisibleShift(min.Y(), max.Y(), by0, by1)));
}

int Draw2dView::HitGrid(const gp_Pnt2d& point, gp_Pnt2d& result, double aperture, int anyDistance) const
{
    if (!m_grid.IsShow())
        return 0;
    // What Hit answers is not passed on: the 1 means that the grid is shown and was asked. With a
    // hidden grid, result stays untouched.
    m_grid.Hit(this, point, result, aperture, anyDistance);
    return 1;
}

// Client, page and world.

void Draw2dView::ConvertPointClientToWorld(const CPoint& client, gp_Pnt2d& world, int correct) const
{
    ConvertPointClientToWorld(Gdiplus::PointF(static_cast<Gdiplus::REAL>(client.x), static_cast<Gdiplus::REAL>(client.y)),
        world, correct);
}

void Draw2dView::ConvertPointClientToWorld(const Gdiplus::PointF& client, gp_Pnt2d& world, int correct) const
{
    m_graphicManager.ConvertPointDeviceToWorld(client, world);
    if (correct)
        CorrectViewPoint(world);
}

void Draw2dView::ConvertPointWorldToClient(const gp_Pnt2d& world, Gdiplus::PointF& client) const
{
    m_graphicManager.ConvertPointWorldToDevice(world, client);
}

void Draw2dView::ConvertPointWorldToClient(const gp_Pnt2d& world, CPoint& client) const
{
    gp_Pnt2d min, max;
    m_graphicManager.GetWorldSpace(min, max);
    int width = 0, height = 0;
    m_graphicManager.GetDeviceSize(width, height);
    const double ppu = m_graphicManager.GetRatioWorldToDevice();
    client.x = TruncateToInt((world.X() - min.X()) * ppu);
    // Client y counts from the top: at height 600, 5 pixels per unit and 20 units above the lower
    // edge it is 500. Passing through float turns a near miss such as 499.99999999 into 500 before
    // the cut.
    client.y = TruncateToInt(static_cast<float>(height - (world.Y() - min.Y()) * ppu));
}

double Draw2dView::ConvertLengthClientToWorld(int length) const
{
    return m_graphicManager.ConvertLengthDeviceToWorld(length);
}

int Draw2dView::ConvertLengthWorldToClient(double length) const
{
    // Lengths shorter than one pixel become 0, as the value is cut and not rounded.
    return TruncateToInt(length * m_graphicManager.GetRatioWorldToDevice());
}

double Draw2dView::ConvertLengthPageToWorld(double length) const
{
    return m_graphicManager.ConvertLengthPageToWorld(length);
}

int Draw2dView::ConvertLengthPageToClient(double length) const
{
    return TruncateToInt(length * m_graphicManager.GetRatioPageToDevice());
}

void Draw2dView::CorrectViewPoint(gp_Pnt2d& point) const
{
    // Rounds to the coarsest power of ten that is no larger than a pixel, so the point shifts by
    // less than a pixel. At 50 pixels per unit a pixel is 0.02, its logarithm about -1.7, and 2
    // decimals turn 3.14159 into 3.14. Pixels of one unit or more give whole numbers.
    const double ppu = m_graphicManager.GetRatioWorldToDevice();
    const double unit = ppu == 0.0 ? 1.0 : 1.0 / ppu;
    const double d = std::log10(unit);
    const int decimals = d < 0.0 ? static_cast<int>(-std::floor(d)) : 0;
    auto correct = [decimals](double v) {
        const double m = RoundMagnitude(std::fabs(v), decimals);
        return v < 0.0 ? -m : m;
    };
    point.SetCoord(correct(point.X()), correct(point.Y()));
}

// Local and world.

void Draw2dView::GetDrawingScale(const DrawingFeatureBase* d, double& sx, double& sy)
{
    // Both factors are 1 for a null drawing, which lets the length conversions work without a test
    // of their own.
    sx = 1.0;
    sy = 1.0;
    if (d != nullptr)
        d->GetScale(sx, sy);
}

void Draw2dView::ConvertPointLocalToWorld(const DrawingFeatureBase* d, const gp_Pnt2d& in, gp_Pnt2d& out) const
{
    // Copied first, so that a null drawing or a scale of 1 returns the input unchanged.
    out = in;
    if (d == nullptr)
        return;
    // Outside a part view the drawing does its own conversion in place. The part view below uses
    // only its scale and leaves origin and angle out.
    if (!IsPartView()) {
        d->ConvertPointLocalToWorld(out);
        return;
    }
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    if (sx != 1.0 || sy != 1.0)
        out.SetCoord(sx * in.X(), sy * in.Y());
}

void Draw2dView::ConvertPointWorldToLocal(const DrawingFeatureBase* d, const gp_Pnt2d& in, gp_Pnt2d& out) const
{
    out = in;
    if (d == nullptr)
        return;
    if (!IsPartView()) {
        d->ConvertPointWorldToLocal(out);
        return;
    }
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    // The inverse of the scaling in ConvertPointLocalToWorld; neither factor may be 0.
    if (sx != 1.0 || sy != 1.0)
        out.SetCoord(in.X() / sx, in.Y() / sy);
}

void Draw2dView::ConvertBoxLocalToWorld(const DrawingFeatureBase* d, const Bnd_Box2d& in, Bnd_Box2d& out) const
{
    out = in;
    // A box open on all sides has no finite side to convert and is handed back as it came. One
    // with only some open sides is still converted.
    if (d == nullptr || IsOpenAllSides(out))
        return;
    if (!IsPartView()) {
        d->ConvertBoxLocalToWorld(out);
        return;
    }
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    if (sx != 1.0 || sy != 1.0)
        GeometryTool::TransformBox(ScaleTransform(sx, sy), out);
}

void Draw2dView::ConvertBoxWorldToLocal(const DrawingFeatureBase* d, const Bnd_Box2d& in, Bnd_Box2d& out) const
{
    out = in;
    if (d == nullptr || IsOpenAllSides(out))
        return;
    if (!IsPartView()) {
        d->ConvertBoxWorldToLocal(out);
        return;
    }
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    if (sx != 1.0 || sy != 1.0)
        GeometryTool::TransformBox(ScaleTransform(1.0 / sx, 1.0 / sy), out);
}

// Returns a new object that the caller has to delete, or null if the transformation yields none.
// Both paths leave out the attributes: the plain copy never takes them, the transformed one has
// them deleted.
Feature2dBase* Draw2dView::ScaledCopy(const Feature2dBase* feature, double sx, double sy) const
{
    if (sx == 1.0 && sy == 1.0)
        return feature->CopyObject(Feature2dBase::CopyWithoutAttributes);
    Feature2dBase* copy = TransformFeature(sx, sy).Transformed(feature);
    if (copy != nullptr)
        copy->DeleteAttribute();
    return copy;
}

Feature2dBase* Draw2dView::ConvertFeatureLocalToWorld(const DrawingFeatureBase* d, const Feature2dBase* feature) const
{
    if (feature == nullptr)
        return nullptr;
    // Even without anything to convert the caller gets a copy and not the feature passed in, so
    // the result can be deleted in either case.
    if (d == nullptr)
        return feature->CopyObject(Feature2dBase::CopyWithoutAttributes);
    if (!IsPartView())
        return d->ConvertFeatureLocalToWorld(feature);
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    return ScaledCopy(feature, sx, sy);
}

// Tells whether local coordinates can be used as world coordinates directly. In a part view that
// takes a scale of exactly 1 in both directions, the same test with which the conversions skip
// their work; elsewhere only a paper drawing qualifies.
int Draw2dView::IsLocalWorld(const DrawingFeatureBase* d) const
{
    if (d == nullptr)
        return 1;
    if (!IsPartView())
        return d->GetDrawingType() == DrawingTypePaper ? 1 : 0;
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    return sx == 1.0 && sy == 1.0 ? 1 : 0;
}

Feature2dBase* Draw2dView::ConvertFeatureWorldToLocal(const DrawingFeatureBase* d, const Feature2dBase* feature) const
{
    if (feature == nullptr)
        return nullptr;
    if (d == nullptr)
        return feature->CopyObject(Feature2dBase::CopyWithoutAttributes);
    if (!IsPartView())
        return d->ConvertFeatureWorldToLocal(feature);
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    return ScaledCopy(feature, 1.0 / sx, 1.0 / sy);
}

double Draw2dView::ConvertLengthLocalToWorld(const DrawingFeatureBase* d, double length) const
{
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    // Only the x factor counts, in every kind of view: with scales 2 and 3 a length of 5 becomes
    // 10.
    return length * sx;
}

double Draw2dView::ConvertLengthWorldToLocal(const DrawingFeatureBase* d, double length) const
{
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    return length / sx;
}

double Draw2dView::GetAngleOffset(const DrawingFeatureBase* d) const
{
    if (d == nullptr || IsPartView() || d == m_activeDrawing)
        return 0.0;
    // The offset is relative to the active drawing, or to 0 without one. A drawing at 30 degrees
    // beside an active one at 10 gives 20, so a local angle of 45 converts to 65.
    const double active = m_activeDrawing ? m_activeDrawing->GetAngle() : 0.0;
    return d->GetAngle() - active;
}

double Draw2dView::ConvertAngleLocalToWorld(const DrawingFeatureBase* d, double angle) const
{
    return angle + GetAngleOffset(d);
}

double Draw2dView::ConvertAngleWorldToLocal(const DrawingFeatureBase* d, double angle) const
{
    return angle - GetAngleOffset(d);
}

void Draw2dView::GetTransformLocalToWorld(const DrawingFeatureBase* d, gp_Trsf2d& transform) const
{
    // The transform is left as passed in, so the caller should hand over an identity, which a new
    // gp_Trsf2d is.
    if (d == nullptr || IsPartView())
        return;
    const gp_Pnt2d origin = d->GetOrigin();
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    gp_Trsf2d move, rotate, scale;
    move.SetTranslation(gp_Pnt2d(0.0, 0.0), origin);
    rotate.SetRotation(origin, d->GetAngle() * PI180);
    scale.SetScale(origin, sx);
    // Applied from right to left. With origin (100,50), 90 degrees and scale 2, the local point
    // (10,0) goes to (110,50), then (100,60), then (100,70). Only sx is used, since this type
    // scales evenly.
    transform = scale * rotate * move;
}

void Draw2dView::GetTransformWorldToLocal(const DrawingFeatureBase* d, gp_Trsf2d& transform) const
{
    if (d == nullptr || IsPartView())
        return;
    const gp_Pnt2d origin = d->GetOrigin();
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    const gp_Pnt2d zero(0.0, 0.0);
    gp_Trsf2d move, rotate, scale;
    move.SetTranslation(origin, zero);
    rotate.SetRotation(zero, -d->GetAngle() * PI180);
    scale.SetScale(zero, 1.0 / sx);
    // Undoes the steps about the local zero point. With the same drawing, (100,70) goes to (0,20),
    // turns back to (20,0) and shrinks to (10,0). The scale must not be 0.
    transform = scale * rotate * move;
}
