/*
 * Places a lattice with two freely angled directions in a drawing's local coordinates, draws it as
 * lines or dots and snaps pointers to its nodes. Run either resumes a paused walk or has Start
 * take the setting, measure the step in pixels and fix the rectangle and index ranges, which
 * DrawLineGrid or DrawPointGrid then walks. ChkContinue can stop a walk before an item, and
 * StopWalk keeps the place in m_walk for the next sliced call. Hit works from the members the last
 * update left. Lattice arithmetic divides by the determinant of the directions, so CheckSetAngles
 * must pass first.
 */
#include "GridFeature.h"

#include "Draw2dView.h"
#include "GeometryTool.h"
#include "GraphicManager.h"
#include "Tolerance.h"

#include <gp_Dir2d.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

IMPLEMENT_DYNAMIC(GridFeature, CObject)

namespace {

// Lines or points drawn between two questions to the break procedure.
constexpr int kBreakInterval = 25;
// Lattice indices beyond this cannot be told apart in a double.
constexpr double kMaxIndex = 9007199254740992.0; // 2^53
// Pixels beyond the window edge from which a dot still reaches into the window.
constexpr double kDotReach = 4.0;
constexpr int kMajorDot = 4;
constexpr int kMinorDot = 2;

// Also refuses NaN and infinity, which a zero step would produce, so that the casts to int64_t
// made after this test stay defined.
bool IsIndex(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxIndex;
}

int64_t RoundHalfAway(double v)
{
    const double m = std::trunc(std::fabs(v) + 0.5);
    return static_cast<int64_t>(v < 0.0 ? -m : m);
}

bool InRect(const gp_Pnt2d& p, const gp_Pnt2d& min, const gp_Pnt2d& max)
{
    return p.X() >= min.X() - POINT_TOLERANCE && p.X() <= max.X() + POINT_TOLERANCE &&
        p.Y() >= min.Y() - POINT_TOLERANCE && p.Y() <= max.Y() + POINT_TOLERANCE;
}

// Narrows [t0, t1] to the parameters of p + t·d whose coordinate lies in [lo, hi] (inclusive,
// within the point tolerance); false when none does.
bool ClipAxis(double p, double d, double lo, double hi, double& t0, double& t1)
{
    // Widening the band keeps a line that runs exactly along an edge of the rectangle from being
    // lost to rounding.
    lo -= POINT_TOLERANCE;
    hi += POINT_TOLERANCE;
    // The coordinate is the same for every t, so the line is wholly inside or outside the band.
    // The range stays as it was, and the division below is avoided.
    if (d == 0.0)
        return p >= lo && p <= hi;
    double a = (lo - p) / d;
    double b = (hi - p) / d;
    // A negative d meets hi before lo. With p = 0, d = -2 and the band 0 to 10, a is 0 and b is
    // -5, so they are swapped to -5 and 0 (tolerance left aside).
    if (a > b)
        std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

// The parameter range of the line p + t·d inside the rectangle.
bool ClipLine(const gp_Pnt2d& p, const gp_Vec2d& d, const gp_Pnt2d& min, const gp_Pnt2d& max, double& t0,
    double& t1)
{
    // Starts from the whole line and lets each axis narrow it. If d were zero on both axes nothing
    // would bound the range, and the isfinite tests turn that into false. For p = (0, 5), d = (1,
    // 0) and a rectangle from (0, 0) to (100, 50), t runs from 0 to 100, give or take the
    // tolerance.
    t0 = -std::numeric_limits<double>::infinity();
    t1 = std::numeric_limits<double>::infinity();
    return ClipAxis(p.X(), d.X(), min.X(), max.X(), t0, t1) && ClipAxis(p.Y(), d.Y(), min.Y(), max.Y(), t0, t1) &&
        std::isfinite(t0) && std::isfinite(t1);
}

// The bounding box, in the drawing's local coordinates, of a world rectangle.
void LocalBox(const Draw2dView* view, const DrawingFeatureBase* drawing, const gp_Pnt2d& wmin, const gp_Pnt2d& wmax,
    gp_Pnt2d& min, gp_Pnt2d& max)
{
    // All four corners are needed because a rotated drawing turns the rectangle. A 10 by 10 window
    // seen from a drawing at 45 degrees needs a local box about 14.14 wide, which two opposite
    // corners alone would not give.
    const gp_Pnt2d corners[4] = {wmin, gp_Pnt2d(wmax.X(), wmin.Y()), wmax, gp_Pnt2d(wmin.X(), wmax.Y())};
    for (int k = 0; k < 4; ++k) {
        gp_Pnt2d local;
        view->ConvertPointWorldToLocal(drawing, corners[k], local);
        // The first corner seeds both results, so whatever the caller's points held before has no
        // influence.
        if (k == 0) {
            min = max = local;
            continue;
        }
        min.SetCoord(std::min(min.X(), local.X()), std::min(min.Y(), local.Y()));
        max.SetCoord(std::max(max.X(), local.X()), std::max(max.Y(), local.Y()));
    }
}

} // namespace

// The range limits 0 and -1 describe an empty walk. The values listed for the setting are
// placeholders that SetGridSetting replaces at once, and it also derives m_d1 and m_d2, so the
// directions are valid before the first update.
GridFeature::GridFeature()
    : m_type(GridDrawTypeLine),
      m_stepX(10.0),
      m_stepY(10.0),
      m_angle1(0.0),
      m_angle2(0.0),
      m_color1(0),
      m_transparency1(0.0f),
      m_nGridCount(10),
      m_color2(0),
      m_transparency2(0.0f),
      m_allWindow(true),
      m_minor(true),
      m_show(false),
      m_tooDense(false),
      m_rangeMin{0, 0},
      m_rangeMax{-1, -1}
{
    const GridSetting defaults;
    SetGridSetting(&defaults);
    m_gridMin.SetCoord(0.0, 0.0);
    m_gridMax.SetCoord(400.0, 300.0);
    m_walkMin = m_gridMin;
    m_walkMax = m_gridMax;
}

// Copies memberwise, m_walk included, so a copy made while a slice is pending is pending at the
// same place.
GridFeature::GridFeature(const GridFeature& other) = default;

GridFeature::~GridFeature() = default;

GridFeature& GridFeature::operator=(const GridFeature& other) = default;

// Dereferences the setting without a test: Start calls it only after m_show has shown the pointer
// to be non-null. The derived directions must be renewed here whenever the angles change.
void GridFeature::SetGridSetting(const GridSetting* setting)
{
    m_type = setting->GetType();
    double x, y;
    setting->GetOrigin(x, y);
    m_origin.SetCoord(x, y);
    setting->GetStep(m_stepX, m_stepY);
    double a1, a2;
    setting->GetAngle(a1, a2);
    m_angle1 = a1 * PI180;
    m_angle2 = a2 * PI180;
    m_color1 = setting->GetColorRef1();
    m_transparency1 = setting->GetTransparency1();
    m_nGridCount = setting->GetNGridCount();
    m_color2 = setting->GetColorRef2();
    m_transparency2 = setting->GetTransparency2();
    m_allWindow = setting->GetGridAllWindow() != 0;
    // An angle of exactly 0 gives exactly the axis.
    m_d1 = m_angle1 == 0.0 ? gp_Vec2d(1.0, 0.0) : gp_Vec2d(std::cos(m_angle1), std::sin(m_angle1));
    // The second angle is measured from the y axis, so d2 is the y axis turned anticlockwise: 30
    // degrees gives about (-0.5, 0.866). With both angles 0 the lattice is an upright rectangular
    // one.
    m_d2 = m_angle2 == 0.0 ? gp_Vec2d(0.0, 1.0) : gp_Vec2d(-std::sin(m_angle2), std::cos(m_angle2));
}

// The determinant of d1 and d2 equals cos(a1 - a2), which vanishes when the angles differ by a
// right angle. With 60 and -30 degrees both directions come out as about (0.5, 0.866). Since each
// angle is under 90 degrees in size, this can happen only with opposite signs, hence the two cases
// at the end.
int GridFeature::CheckSetAngles() const
{
    const double right = PI / 2.0;
    const double a1 = m_angle1, a2 = m_angle2;
    if (!std::isfinite(a1) || !std::isfinite(a2))
        return FALSE;
    // A right angle (or more, from a damaged file) leaves a family vertical to its own axis.
    if (std::fabs(a1) >= right - ANGLE_TOLERANCE || std::fabs(a2) >= right - ANGLE_TOLERANCE)
        return FALSE;
    // The families are parallel.
    if (a1 > 0.0 && a2 < 0.0 && std::fabs(a1 - a2 - right) <= ANGLE_TOLERANCE)
        return FALSE;
    if (a1 < 0.0 && a2 > 0.0 && std::fabs(a2 - a1 - right) <= ANGLE_TOLERANCE)
        return FALSE;
    return TRUE;
}

// The lattice.

void GridFeature::LatticeCoordinates(double x, double y, double& u, double& v) const
{
    const double dx = x - m_origin.X();
    const double dy = y - m_origin.Y();
    const double det = m_d1.X() * m_d2.Y() - m_d1.Y() * m_d2.X();
    u = (dx * m_d2.Y() - dy * m_d2.X()) / (det * m_stepX);
    v = (m_d1.X() * dy - m_d1.Y() * dx) / (det * m_stepY);
}

gp_Pnt2d GridFeature::LatticePoint(int64_t i, int64_t j) const
{
    // Computed from the indices each time instead of by adding steps, so rounding errors do not
    // build up along a walk and a resumed walk lands on the same points.
    const double a = static_cast<double>(i) * m_stepX;
    const double b = static_cast<double>(j) * m_stepY;
    return gp_Pnt2d(m_origin.X() + a * m_d1.X() + b * m_d2.X(), m_origin.Y() + a * m_d1.Y() + b * m_d2.Y());
}

bool GridFeature::LatticeRange(int64_t& iMin, int64_t& iMax, int64_t& jMin, int64_t& jMax) const
{
    // u and v are linear in x and y, so their extremes over the rectangle lie at its corners.
    const gp_Pnt2d corners[4] = {
        m_walkMin, gp_Pnt2d(m_walkMax.X(), m_walkMin.Y()), m_walkMax, gp_Pnt2d(m_walkMin.X(), m_walkMax.Y())};
    double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0;
    for (int k = 0; k < 4; ++k) {
        double u, v;
        LatticeCoordinates(corners[k].X(), corners[k].Y(), u, v);
        if (!IsIndex(u) || !IsIndex(v))
            return false;
        uMin = k == 0 ? u : std::min(uMin, u);
        uMax = k == 0 ? u : std::max(uMax, u);
        vMin = k == 0 ? v : std::min(vMin, v);
        vMax = k == 0 ? v : std::max(vMax, v);
    }
    // Lines through a corner within rounding belong to the rectangle.
    constexpr double slack = 1e-9;
    // Rounds inwards to whole indices. The slack lets a uMax of 2.9999999999 still count as 3. If
    // no line falls inside, as with u from 0.2 to 0.8, the result is 1 to 0 and the loops over it
    // do nothing.
    iMin = static_cast<int64_t>(std::ceil(uMin - slack));
    iMax = static_cast<int64_t>(std::floor(uMax + slack));
    jMin = static_cast<int64_t>(std::ceil(vMin - slack));
    jMax = static_cast<int64_t>(std::floor(vMax + slack));
    return true;
}

bool GridFeature::ColumnRange(int64_t i, int64_t& jMin, int64_t& jMax) const
{
    const gp_Pnt2d base = LatticePoint(i, 0);
    // The vector spans one whole step along d2, so the clip parameter is j itself and needs no
    // further scaling.
    const gp_Vec2d step = m_d2 * m_stepY;
    double t0 = -std::numeric_limits<double>::infinity();
    double t1 = std::numeric_limits<double>::infinity();
    if (!ClipAxis(base.X(), step.X(), m_walkMin.X(), m_walkMax.X(), t0, t1) ||
        !ClipAxis(base.Y(), step.Y(), m_walkMin.Y(), m_walkMax.Y(), t0, t1))
        return false;
    // Limiting t to the j range found by LatticeRange keeps the casts below within int64_t, even
    // if the clip left an end open or far away.
    t0 = std::max(t0, static_cast<double>(m_rangeMin[0]));
    t1 = std::min(t1, static_cast<double>(m_rangeMax[0]));
    if (!(t0 <= t1))
        return false;
    jMin = static_cast<int64_t>(std::ceil(t0));
    jMax = static_cast<int64_t>(std::floor(t1));
    return jMin <= jMax;
}

bool GridFeature::InGridRect(const gp_Pnt2d& local) const
{
    return InRect(local, m_gridMin, m_gridMax);
}

// Updating.

int GridFeature::Update(Draw2dView* view, const GridSetting* setting)
{
    // Without this Run could take up a paused walk and draw only its remainder.
    CancelUpdate();
    return Run(view, setting, nullptr);
}

int GridFeature::Update(Draw2dView* view, const GridSetting* setting, const std::function<bool()>& sliceOver)
{
    return Run(view, setting, &sliceOver);
}

int GridFeature::Run(Draw2dView* view, const GridSetting* setting, const std::function<bool()>* sliceOver)
{
    if (view == nullptr)
        return UpdateDone;
    const GraphicManager& gm = view->GetGraphicManager();
    gp_Pnt2d wmin, wmax;
    gm.GetWorldSpace(wmin, wmax);
    int width = 0, height = 0;
    gm.GetDeviceSize(width, height);
    // Compared with zero tolerance, since indices kept from another view would leave gaps or
    // repeat items. While resuming, the setting argument is not read; the members filled by Start
    // still apply.
    const bool resume = m_walk.pending && m_walk.worldMin.IsEqual(wmin, 0.0) && m_walk.worldMax.IsEqual(wmax, 0.0) &&
        m_walk.deviceWidth == width && m_walk.deviceHeight == height;
    if (!resume) {
        // Cleared before Start so that its early returns leave nothing pending from an older walk.
        m_walk = Walk();
        bool draw = false;
        const int result = Start(view, setting, draw);
        if (!draw)
            return result;
        m_walk.worldMin = wmin;
        m_walk.worldMax = wmax;
        m_walk.deviceWidth = width;
        m_walk.deviceHeight = height;
    }
    // Only StopWalk sets this again. The flags positioned and tested stay set here for the walk
    // and ChkContinue to use up.
    m_walk.pending = false;
    return m_type == GridDrawTypeLine ? DrawLineGrid(view, sliceOver) : DrawPointGrid(view, sliceOver);
}

// Steps 1 to 6 of an update: takes the setting, measures the grid on the screen and finds
// the rectangle and the index ranges; draw tells whether there is anything to walk.
int GridFeature::Start(Draw2dView* view, const GridSetting* setting, bool& draw)
{
    draw = false;
    // Set before any early return, because Hit depends on it: after an update with the grid off,
    // or without a setting, snapping stops too.
    m_show = setting != nullptr && setting->IsShowGrid();
    m_tooDense = false;
    if (!m_show)
        return UpdateDone;
    SetGridSetting(setting);

    // The shorter step on the screen.
    const DrawingFeatureBase* drawing = view->GetActiveDrawingFeature();
    gp_Pnt2d o, px, py;
    // The steps are measured through the drawing's own transform, so its scale counts. With steps
    // of 10 and 5, an unscaled drawing and 0.5 pixels per world unit, h is 2.5: dense enough to
    // drop the minor items but not the whole grid.
    view->ConvertPointLocalToWorld(drawing, gp_Pnt2d(0.0, 0.0), o);
    view->ConvertPointLocalToWorld(drawing, gp_Pnt2d(m_stepX, 0.0), px);
    view->ConvertPointLocalToWorld(drawing, gp_Pnt2d(0.0, m_stepY), py);
    const double ppu = view->GetGraphicManager().GetRatioWorldToDevice();
    const double h = std::min(o.Distance(px), o.Distance(py)) * ppu;
    if (!CheckSetAngles())
        return UpdateDone;
    // Written as a negation so that a NaN also ends here. Past this point ppu cannot be zero,
    // which the division by it further down relies on.
    if (!(h > 1.0)) {
        m_tooDense = true;
        return UpdateDone;
    }
    m_minor = h >= 10.0;

    gp_Pnt2d wmin, wmax;
    view->GetWorldSpace(wmin, wmax);
    if (m_allWindow) {
        LocalBox(view, drawing, wmin, wmax, m_gridMin, m_gridMax);
        m_walkMin = m_gridMin;
        m_walkMax = m_gridMax;
    } else {
        double x, y;
        setting->GetMinGridPnt(x, y);
        m_gridMin.SetCoord(x, y);
        setting->GetMaxGridPnt(x, y);
        m_gridMax.SetCoord(x, y);
        // Only the part of the rectangle that can reach the window is walked: the window
        // grown by the reach of a dot, in local coordinates.
        const double reach = kDotReach / ppu;
        gp_Pnt2d seenMin, seenMax;
        LocalBox(view, drawing, gp_Pnt2d(wmin.X() - reach, wmin.Y() - reach),
            gp_Pnt2d(wmax.X() + reach, wmax.Y() + reach), seenMin, seenMax);
        // Intersects the grid rectangle with the visible box. m_gridMin and m_gridMax keep the
        // full rectangle, because snapping tests against that and not against the walked part.
        m_walkMin.SetCoord(std::max(m_gridMin.X(), seenMin.X()), std::max(m_gridMin.Y(), seenMin.Y()));
        m_walkMax.SetCoord(std::min(m_gridMax.X(), seenMax.X()), std::min(m_gridMax.Y(), seenMax.Y()));
        if (!(m_walkMin.X() <= m_walkMax.X() && m_walkMin.Y() <= m_walkMax.Y()))
            return UpdateDone;
    }
    // Tested after the rectangles are set, so snapping has current data even for a type that draws
    // nothing.
    if (m_type != GridDrawTypeLine && m_type != GridDrawTypePoint)
        return UpdateDone;

    int64_t iMin, iMax, jMin, jMax;
    if (!LatticeRange(iMin, iMax, jMin, jMax))
        return UpdateFailed;
    // The slots are indexed by family, not by i and j. For origin (0, 0), steps of 10, upright
    // axes and a walked rectangle from (0, 0) to (400, 300), slot 0 holds 0 to 30 and slot 1 holds
    // 0 to 40.
    m_rangeMin[0] = jMin; // first family: lines of constant j
    m_rangeMax[0] = jMax;
    m_rangeMin[1] = iMin; // second family, and the columns of the point walk
    m_rangeMax[1] = iMax;
    draw = true;
    return UpdateDone;
}

GridFeature::Step GridFeature::ChkContinue(int& counter, const Draw2dView* view,
    const std::function<bool()>* sliceOver)
{
    // The item a slice ended before has passed its test already.
    if (m_walk.tested) {
        m_walk.tested = false;
        return Step::Go;
    }
    // Twenty-five items pass by counting; the 26th asks the procedures and sets the counter back
    // to 0, so the next question comes at the 52nd.
    if (counter < kBreakInterval) {
        ++counter;
        return Step::Go;
    }
    const Draw2dViewBreakProc proc = view->GetBreakProc();
    // The break procedure is asked before sliceOver, so a break wins over a pause. A null
    // procedure never breaks.
    if (proc != nullptr && proc(view) == 0)
        return Step::Broken;
    counter = 0;
    if (sliceOver != nullptr && *sliceOver && (*sliceOver)()) {
        // The item has not been drawn yet. The flag lets it through at the next call without a
        // second question, so a resumed slice makes progress even if sliceOver answers true every
        // time.
        m_walk.tested = true;
        return Step::SliceEnd;
    }
    return Step::Go;
}

// A break forgets the place, so the next update starts afresh. A pause keeps it, and leaves
// counter and tested in m_walk untouched.
int GridFeature::StopWalk(Step step, int family, int64_t outer, int64_t inner)
{
    if (step == Step::Broken) {
        m_walk = Walk();
        return UpdateBroken;
    }
    m_walk.pending = m_walk.positioned = true;
    m_walk.family = family;
    m_walk.outer = outer;
    m_walk.inner = inner;
    return UpdateSliceEnd;
}

int GridFeature::DrawLineGrid(Draw2dView* view, const std::function<bool()>* sliceOver)
{
    const bool resumed = m_walk.positioned;
    m_walk.positioned = false;
    for (int family = resumed ? m_walk.family : 0; family < 2; ++family) {
        // Only the family where the walk paused begins at the stored index; the one after it
        // begins at its own minimum.
        int64_t k = resumed && family == m_walk.family ? m_walk.outer : m_rangeMin[family];
        for (; k <= m_rangeMax[family]; ++k) {
            // Asked before it is known whether the line will be drawn, so minor lines that are
            // left out count towards the interval as well.
            const Step step = ChkContinue(m_walk.counter, view, sliceOver);
            if (step != Step::Go)
                return StopWalk(step, family, k, 0);
            DrawLineGridLine(view, family, k);
        }
    }
    m_walk = Walk();
    return UpdateDone;
}

void GridFeature::DrawLineGridLine(Draw2dView* view, int family, int64_t k) const
{
    // A count of zero or less means no major lines, and testing it first keeps % from dividing by
    // zero. The remainder test also holds for negative indices: with a count of 10, line -20 is
    // major and line -3 is not.
    const bool major = m_nGridCount > 0 && k % m_nGridCount == 0;
    if (!major && !m_minor)
        return;
    const COLORREF color = major ? m_color2 : m_color1;
    const BYTE alpha = GraphicManager::ConvertTransparency(major ? m_transparency2 : m_transparency1);
    // Any lattice point on the line serves as its anchor; the one with the other index 0 is taken.
    const gp_Pnt2d p = family == 0 ? LatticePoint(0, k) : LatticePoint(k, 0);
    const gp_Vec2d& d = family == 0 ? m_d1 : m_d2;
    const DrawingFeatureBase* drawing = view->GetActiveDrawingFeature();
    GraphicManager& gm = view->GetGraphicManager();
    if (m_allWindow) {
        // A direction converts as the difference of two points a step apart.
        const double length = family == 0 ? m_stepX : m_stepY;
        gp_Pnt2d wp, wq;
        view->ConvertPointLocalToWorld(drawing, p, wp);
        view->ConvertPointLocalToWorld(drawing, p.Translated(d * length), wq);
        const gp_Vec2d wd(wp, wq);
        // The gp_Dir2d constructor throws on a vector without length, so a line whose direction
        // collapses in world space is left out.
        if (!(wd.Magnitude() > MIN_NORMAL_DOUBLE))
            return;
        gm.DrawInfiniteLine(color, alpha, 0.0, nullptr, wp, gp_Dir2d(wd));
        return;
    }
    double t0, t1;
    if (!ClipLine(p, d, m_walkMin, m_walkMax, t0, t1))
        return;
    gp_Pnt2d start, end;
    view->ConvertPointLocalToWorld(drawing, p.Translated(d * t0), start);
    view->ConvertPointLocalToWorld(drawing, p.Translated(d * t1), end);
    gm.DrawLine(color, alpha, 0.0, nullptr, start, end);
}

// Points are visited column by column (the second family's lines, i increasing), each column
// upwards along d2 (j increasing), every point once.
int GridFeature::DrawPointGrid(Draw2dView* view, const std::function<bool()>* sliceOver)
{
    // Holds only for the column where the walk paused. It is cleared once the stored j has been
    // used, so later columns start at their own jMin.
    bool resumed = m_walk.positioned;
    m_walk.positioned = false;
    for (int64_t i = resumed ? m_walk.outer : m_rangeMin[1]; i <= m_rangeMax[1]; ++i) {
        int64_t jMin, jMax;
        if (!ColumnRange(i, jMin, jMax))
            continue;
        int64_t j = resumed ? m_walk.inner : jMin;
        resumed = false;
        for (; j <= jMax; ++j) {
            const Step step = ChkContinue(m_walk.counter, view, sliceOver);
            if (step != Step::Go)
                return StopWalk(step, 0, i, j);
            DrawPointGridMark(view, i, j);
        }
    }
    m_walk = Walk();
    return UpdateDone;
}

void GridFeature::DrawPointGridMark(Draw2dView* view, int64_t i, int64_t j) const
{
    const gp_Pnt2d p = LatticePoint(i, j);
    if (!InRect(p, m_walkMin, m_walkMax))
        return;
    // Both indices must be multiples of the count: with 10, the point (10, 20) is major and (10,
    // 5) is minor.
    const bool major = m_nGridCount > 0 && i % m_nGridCount == 0 && j % m_nGridCount == 0;
    if (!major && !m_minor)
        return;
    gp_Pnt2d world;
    view->ConvertPointLocalToWorld(view->GetActiveDrawingFeature(), p, world);
    if (major)
        view->GetGraphicManager().DrawDotMarker(
            m_color2, GraphicManager::ConvertTransparency(m_transparency2), kMajorDot, world, TRUE);
    else
        view->GetGraphicManager().DrawDotMarker(
            m_color1, GraphicManager::ConvertTransparency(m_transparency1), kMinorDot, world, TRUE);
}

// Snapping.

int GridFeature::Hit(const double& x, const double& y, double& gx, double& gy, int64_t& i, int64_t& j) const
{
    if (!CheckSetAngles())
        return 0;
    double u, v;
    LatticeCoordinates(x, y, u, v);
    if (!IsIndex(u) || !IsIndex(v))
        return 0;
    i = RoundHalfAway(u);
    j = RoundHalfAway(v);
    const gp_Pnt2d p = LatticePoint(i, j);
    gx = p.X();
    gy = p.Y();
    return 1;
}

int GridFeature::IsInSnapBox(const gp_Pnt2d& point, double aperture, const gp_Pnt2d& test)
{
    return std::fabs(test.X() - point.X()) <= aperture && std::fabs(test.Y() - point.Y()) <= aperture ? 1 : 0;
}

int GridFeature::IsSnapBoxInGridRect(const Draw2dView* view, const gp_Pnt2d& point, double aperture) const
{
    const DrawingFeatureBase* drawing = view->GetActiveDrawingFeature();
    gp_Pnt2d local;
    view->ConvertPointWorldToLocal(drawing, point, local);
    if (InGridRect(local))
        return 1;
    // The corners go round the box in order, so neighbours in the array form its edges. They are
    // converted one by one because in a rotated drawing the box is no longer parallel to the axes.
    const gp_Pnt2d world[4] = {
        gp_Pnt2d(point.X() - aperture, point.Y() - aperture),
        gp_Pnt2d(point.X() + aperture, point.Y() - aperture),
        gp_Pnt2d(point.X() + aperture, point.Y() + aperture),
        gp_Pnt2d(point.X() - aperture, point.Y() + aperture),
    };
    gp_Pnt2d box[4];
    for (int k = 0; k < 4; ++k)
        view->ConvertPointWorldToLocal(drawing, world[k], box[k]);
    const gp_Pnt2d rect[4] = {
        m_gridMin, gp_Pnt2d(m_gridMax.X(), m_gridMin.Y()), m_gridMax, gp_Pnt2d(m_gridMin.X(), m_gridMax.Y())};
    gp_Pnt2d crossing;
    // Tests each edge of the box against each edge of the rectangle, the % 4 closing both
    // outlines. This catches a pointer just outside the grid whose snap box reaches over its
    // border.
    for (int b = 0; b < 4; ++b)
        for (int r = 0; r < 4; ++r)
            if (GeometryTool::GetIntersectionPointOnLineLine(box[b], box[(b + 1) % 4], rect[r], rect[(r + 1) % 4],
                    crossing))
                return 1;
    return 0;
}

int GridFeature::Hit(const Draw2dView* view, const gp_Pnt2d& point, gp_Pnt2d& result, double aperture,
    int anyDistance) const
{
    // Set first so that every return of 0 hands the pointer position back unchanged.
    result = point;
    if (view == nullptr || !CheckSetAngles() || !m_show || m_tooDense)
        return 0;
    // Applies even with anyDistance: in a limited grid a pointer whose box does not meet the
    // rectangle finds nothing.
    if (!m_allWindow && !IsSnapBoxInGridRect(view, point, aperture))
        return 0;
    const DrawingFeatureBase* drawing = view->GetActiveDrawingFeature();
    gp_Pnt2d local;
    view->ConvertPointWorldToLocal(drawing, point, local);
    double gx, gy;
    int64_t i, j;
    if (!Hit(local.X(), local.Y(), gx, gy, i, j))
        return 0;
    const gp_Pnt2d grid(gx, gy);
    // The box may touch the rectangle while the rounded point lies beyond its edge, where no grid
    // is drawn.
    if (!m_allWindow && !InGridRect(grid))
        return 0;
    gp_Pnt2d world;
    view->ConvertPointLocalToWorld(drawing, grid, world);
    // Compared in world units, the units of point and aperture, hence after the conversion back.
    if (!anyDistance && !IsInSnapBox(point, aperture, world))
        return 0;
    result = world;
    return 1;
}
