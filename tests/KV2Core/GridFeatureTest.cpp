#include "DeviceContext.h"
#include "Draw2dView.h"
#include "DrawingTestUtil.h"
#include "GridFeature.h"
#include "GridSetting.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <vector>

using drawingtest::TestPaper;
using drawingtest::TestPart;

namespace {

constexpr COLORREF kMinor = 0x0000FF; // red
constexpr COLORREF kMajor = 0xFF0000; // blue
constexpr QRgb kMinorRgb = 0xFFFF0000u;
constexpr QRgb kMajorRgb = 0xFF0000FFu;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// The break procedure of the tests: counts its calls and answers as told.
int g_breakCalls = 0;
int g_breakAnswer = 1;
int CountingBreak(const Draw2dView*)
{
    ++g_breakCalls;
    return g_breakAnswer;
}

// A paper view over an image of w × h pixels showing the world from `min` at ppu pixels per
// unit, smoothing off.
class GridView {
public:
    GridView(int w, int h, gp_Pnt2d min, double ppu, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
        : image(w, h, format), dc(&image), view(nullptr)
    {
        image.fill(format == QImage::Format_ARGB32 ? Qt::transparent : Qt::white);
        GraphicManager& gm = view.GetGraphicManager();
        gm.SetDeviceSize(w, h);
        view.SetWorldSpace(min, gp_Pnt2d(min.X() + w / ppu, min.Y() + h / ppu));
        gm.SetLineSmoothingMode(0);
        view.SetDrawingFeature(&paper);
        view.SetActiveDrawingFeature(&paper);
    }

    int Update(const GridSetting& setting)
    {
        EXPECT_EQ(view.GetGraphicManager().BeginDraw(&dc), TRUE);
        const int result = Grid().Update(&view, &setting);
        view.GetGraphicManager().EndDraw();
        return result;
    }
    // Updates in slices that each end at the first break test; the number of calls.
    int UpdateInSlices(const GridSetting& setting)
    {
        int calls = 0;
        int result;
        do {
            EXPECT_EQ(view.GetGraphicManager().BeginDraw(&dc), TRUE);
            result = Grid().Update(&view, &setting, [] { return true; });
            view.GetGraphicManager().EndDraw();
            ++calls;
            EXPECT_EQ(Grid().IsUpdatePending(), result == GridFeature::UpdateSliceEnd ? 1 : 0);
        } while (result == GridFeature::UpdateSliceEnd && calls < 10000);
        EXPECT_EQ(result, GridFeature::UpdateDone);
        return calls;
    }
    GridFeature& Grid() { return view.GetGridFeature(); }

    QPoint Pixel(const gp_Pnt2d& world) const
    {
        Gdiplus::PointF p;
        view.ConvertPointWorldToClient(world, p);
        return QPoint(static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y)));
    }
    QRgb At(const gp_Pnt2d& world) const
    {
        const QPoint p = Pixel(world);
        return image.pixel(p.x(), p.y());
    }
    bool Lit(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) != kWhite;
    }
    bool Lit(const gp_Pnt2d& world) const { return Lit(Pixel(world).x(), Pixel(world).y()); }
    // Lit at the pixel or one of its eight neighbours.
    bool LitNear(const gp_Pnt2d& world) const
    {
        const QPoint p = Pixel(world);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Lit(p.x() + dx, p.y() + dy))
                    return true;
        return false;
    }
    int Count(QRgb colour) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }
    int CountLit() const { return image.width() * image.height() - Count(kWhite); }
    QRect LitBounds() const
    {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Lit(x, y))
                    r = r.united(QRect(x, y, 1, 1));
        return r;
    }

    QImage image;
    DeviceContext dc;
    TestPaper paper;
    Draw2dView view;
};

// A shown grid of step 10 at the origin, red minor and blue major lines, opaque.
GridSetting Shown(GridDrawType type = GridDrawTypeLine)
{
    GridSetting s;
    s.ShowGrid(1);
    s.SetType(type);
    s.SetColorRef1(kMinor);
    s.SetColorRef2(kMajor);
    s.SetTransparency1(0.0f);
    s.SetTransparency2(0.0f);
    return s;
}

GridSetting InRectangle(GridSetting s, double xmin, double ymin, double xmax, double ymax)
{
    s.SetGridAllWindow(0);
    s.SetMinGridPnt(xmin, ymin);
    s.SetMaxGridPnt(xmax, ymax);
    return s;
}

void ExpectPoint(const gp_Pnt2d& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.X(), x, tolerance);
    EXPECT_NEAR(p.Y(), y, tolerance);
}

} // namespace

TEST(GridFeature, DensityDecidesWhatIsDrawn)
{
    struct Case {
        double ppu;
        bool minor, major;
    };
    // Step 10: 10 pixels draw minor lines, 9 only major ones, 1 nothing.
    const Case cases[] = {{1.0, true, true}, {0.9, false, true}, {0.1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppu);
        GridView g(200, 200, gp_Pnt2d(-100 / c.ppu, -100 / c.ppu), c.ppu);
        EXPECT_EQ(g.Update(Shown()), 1);
        EXPECT_EQ(g.Grid().IsShow(), 1);
        EXPECT_EQ(g.Count(kMinorRgb) > 0, c.minor);
        EXPECT_EQ(g.Count(kMajorRgb) > 0, c.major);
        EXPECT_EQ(g.CountLit(), g.Count(kMinorRgb) + g.Count(kMajorRgb));
        // A grid too dense to draw gives no snap either.
        gp_Pnt2d result;
        EXPECT_EQ(g.Grid().Hit(&g.view, gp_Pnt2d(3, 3), result, 1, 1), c.major ? 1 : 0);
    }
}

TEST(GridFeature, ParallelFamiliesDrawAndSnapNothing)
{
    const double angles[][2] = {{30, -60}, {-30, 60}};
    for (const auto& a : angles) {
        SCOPED_TRACE(a[0]);
        GridView g(100, 100, gp_Pnt2d(-50, -50), 1);
        GridSetting s = Shown();
        ASSERT_EQ(s.SetAngle(a[0], a[1]), 1);
        EXPECT_EQ(g.Update(s), 1);
        EXPECT_EQ(g.CountLit(), 0);
        gp_Pnt2d result;
        EXPECT_EQ(g.Grid().Hit(&g.view, gp_Pnt2d(3, 4), result, 100, 1), 0);
        ExpectPoint(result, 3, 4, 0);
        // Shown, but no point found: the view's grid hit gives the point itself.
        result.SetCoord(99.0, 99.0);
        EXPECT_EQ(g.view.HitGrid(gp_Pnt2d(3, 4), result, 100, 1), 1);
        ExpectPoint(result, 3, 4, 0);
    }
}

TEST(GridFeature, MajorLinesEveryIntervalInTheirColours)
{
    // The setting's own colours and transparencies, drawn onto a transparent image.
    GridView g(300, 100, gp_Pnt2d(-150, -50), 1, QImage::Format_ARGB32);
    GridSetting s;
    s.ShowGrid(1);
    ASSERT_EQ(g.Update(s), 1);
    // What a line of the colour at alpha (1 − 0.2) × 255, truncated to 204, paints there.
    auto painted = [](COLORREF colour) {
        GridView reference(300, 100, gp_Pnt2d(-150, -50), 1, QImage::Format_ARGB32);
        GraphicManager& gm = reference.view.GetGraphicManager();
        EXPECT_EQ(gm.BeginDraw(&reference.dc), TRUE);
        gm.DrawLine(colour, 204, 0.0, nullptr, gp_Pnt2d(0, -50), gp_Pnt2d(0, 50));
        gm.EndDraw();
        return reference.At(gp_Pnt2d(0, 5));
    };
    const QRgb major = painted(0x808080);
    const QRgb minor = painted(0xC0C0C0);
    ASSERT_NE(major, minor);
    struct Line {
        double x;
        QRgb colour;
    };
    const Line lines[] = {{-100, major}, {0, major}, {100, major}, {10, minor}, {-90, minor}, {5, 0}};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.x);
        EXPECT_EQ(g.At(gp_Pnt2d(l.x, 5)), l.colour);
    }
}

TEST(GridFeature, PointGridOverARectangle)
{
    GridView g(100, 100, gp_Pnt2d(-10, -10), 2);
    ASSERT_EQ(g.Update(InRectangle(Shown(GridDrawTypePoint), 0, 0, 20, 20)), 1);
    std::vector<gp_Pnt2d> points;
    for (int x = 0; x <= 20; x += 10)
        for (int y = 0; y <= 20; y += 10)
            points.emplace_back(x, y);
    for (const gp_Pnt2d& p : points) {
        SCOPED_TRACE(testing::Message() << p.X() << ", " << p.Y());
        EXPECT_EQ(g.At(p), p.X() == 0 && p.Y() == 0 ? kMajorRgb : kMinorRgb);
    }
    // Nine dots and nothing else; the major one (size 4) larger than each minor one (size 2).
    int near = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            for (const gp_Pnt2d& p : points)
                if (g.Lit(x, y) && std::abs(x - g.Pixel(p).x()) <= 3 && std::abs(y - g.Pixel(p).y()) <= 3) {
                    ++near;
                    break;
                }
    EXPECT_EQ(near, g.CountLit());
    EXPECT_GT(g.Count(kMajorRgb) * 8, g.Count(kMinorRgb));

    // A slanted grid paints each point once: a half-transparent dot looks as in a square grid.
    GridSetting half = InRectangle(Shown(GridDrawTypePoint), -20, -20, 40, 40);
    half.SetTransparency1(0.5f);
    GridView square(100, 100, gp_Pnt2d(-10, -10), 2);
    ASSERT_EQ(square.Update(half), 1);
    ASSERT_EQ(half.SetAngle(20, 10), 1);
    GridView slanted(100, 100, gp_Pnt2d(-10, -10), 2);
    ASSERT_EQ(slanted.Update(half), 1);
    const gp_Pnt2d p11(10 * std::cos(20 * PI180) - 10 * std::sin(10 * PI180),
        10 * std::sin(20 * PI180) + 10 * std::cos(10 * PI180));
    EXPECT_NE(square.At(gp_Pnt2d(10, 10)), kWhite);
    EXPECT_EQ(slanted.At(p11), square.At(gp_Pnt2d(10, 10)));
}

TEST(GridFeature, LinesInARectangle)
{
    // Clipped to the rectangle.
    {
        GridView g(100, 100, gp_Pnt2d(-10, -10), 2);
        ASSERT_EQ(g.Update(InRectangle(Shown(), 0, 0, 20, 20)), 1);
        const QRect bounds = g.LitBounds();
        const QRect rect(g.Pixel(gp_Pnt2d(0, 20)), g.Pixel(gp_Pnt2d(20, 0)));
        EXPECT_TRUE(rect.adjusted(-1, -1, 1, 1).contains(bounds)) << bounds.x() << " " << bounds.width();
        EXPECT_TRUE(bounds.contains(rect.adjusted(1, 1, -1, -1)));
        EXPECT_TRUE(g.Lit(gp_Pnt2d(10, 15)));
        EXPECT_TRUE(g.Lit(gp_Pnt2d(15, 20)));
    }
    // An origin far below and left of the rectangle, 10^11 lines away: both families.
    {
        GridView g(240, 240, gp_Pnt2d(-10, -10), 2);
        GridSetting s = InRectangle(Shown(), 0, 0, 100, 100);
        s.SetOrigin(-1e12 - 5, -1e12 - 3); // lines at x = 5, 15, … and y = 7, 17, …
        ASSERT_EQ(g.Update(s), 1);
        EXPECT_TRUE(g.Lit(gp_Pnt2d(15, 52)));
        EXPECT_TRUE(g.Lit(gp_Pnt2d(52, 17)));
        EXPECT_FALSE(g.Lit(gp_Pnt2d(52, 52)));
        EXPECT_FALSE(g.Lit(gp_Pnt2d(-5, 17)));
        EXPECT_FALSE(g.Lit(gp_Pnt2d(105, 17)));
    }
    // A rectangle far larger than the window costs what the window costs.
    {
        GridView g(300, 100, gp_Pnt2d(0, 0), 1);
        g.view.SetBreakProc(&CountingBreak);
        g_breakCalls = 0;
        g_breakAnswer = 1;
        ASSERT_EQ(g.Update(InRectangle(Shown(), -1e13, -1e13, 1e13, 1e13)), 1);
        EXPECT_LE(g_breakCalls, 2);
        EXPECT_TRUE(g.Lit(gp_Pnt2d(100, 55)));
        EXPECT_TRUE(g.Lit(gp_Pnt2d(55, 50)));
    }
}

TEST(GridFeature, GridOfATurnedPartDrawingInAPaperView)
{
    TestPart part;
    part.SetScale(1, 50, 0, 1, 50);
    part.SetAngle(30);
    part.SetOrigin(gp_Pnt2d(100, 50));
    GridView g(160, 160, gp_Pnt2d(60, 10), 2);
    g.view.SetActiveDrawingFeature(&part);
    GridSetting s = Shown();
    ASSERT_EQ(s.SetStep(500, 500), 1); // 10 on the paper, 20 pixels
    ASSERT_EQ(g.Update(s), 1);

    const gp_Pnt2d o(100, 50);
    auto along = [&](double degrees, double t) {
        return gp_Pnt2d(o.X() + t * std::cos(degrees * PI180), o.Y() + t * std::sin(degrees * PI180));
    };
    for (double t : {5.0, 15.0, 25.0, -15.0}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(g.LitNear(along(30, t)));
        EXPECT_TRUE(g.LitNear(along(120, t)));
    }
    const double diagonal = 10 * std::sqrt(2.0); // from one lattice point to the next at 75°
    for (double t : {0.5, 1.5, -0.5}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(g.LitNear(along(75, t * diagonal))); // the middle of a cell
    }
    EXPECT_FALSE(g.LitNear(gp_Pnt2d(115, 50)));

    // Snapping goes through the same placement: local (500, 500) lies 10√2 away at 75°.
    gp_Pnt2d result;
    const gp_Pnt2d corner = along(75, diagonal);
    EXPECT_EQ(g.view.HitGrid(gp_Pnt2d(corner.X() + 2, corner.Y() - 1), result, 3, 0), 1);
    ExpectPoint(result, corner.X(), corner.Y(), 1e-9);
}

TEST(GridFeature, TheBreakProcedureIsAskedBeforeEvery26thLine)
{
    // 2 horizontal lines (y = 0, 10), then 100 vertical ones (x = 0 … 990).
    struct Case {
        int answer;
        int result;
        int calls;
        double lastX;
    };
    const Case cases[] = {{0, -1, 1, 220}, {1, 1, 3, 990}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        GridView g(1000, 20, gp_Pnt2d(-5, -5), 1);
        g.view.SetBreakProc(&CountingBreak);
        g_breakCalls = 0;
        g_breakAnswer = c.answer;
        EXPECT_EQ(g.Update(Shown()), c.result);
        EXPECT_EQ(g_breakCalls, c.calls);
        EXPECT_TRUE(g.Lit(gp_Pnt2d(0, 10)));
        EXPECT_TRUE(g.Lit(gp_Pnt2d(c.lastX, 5)));
        EXPECT_FALSE(g.Lit(gp_Pnt2d(c.lastX + 10, 5)));
        EXPECT_EQ(g.Grid().IsUpdatePending(), 0);
    }
}

TEST(GridFeature, SlicesPaintWhatOneUpdatePaints)
{
    struct Case {
        const char* name;
        GridDrawType type;
        double a1, a2;
        bool allWindow;
    };
    const Case cases[] = {
        {"slanted lines", GridDrawTypeLine, 20, 10, true},
        {"lines in a rectangle", GridDrawTypeLine, 0, 0, false},
        {"points", GridDrawTypePoint, 0, 0, true},
        {"slanted points in a rectangle", GridDrawTypePoint, -25, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridSetting s;
        s.ShowGrid(1);
        s.SetType(c.type);
        s.SetTransparency1(0.5f);
        ASSERT_EQ(s.SetAngle(c.a1, c.a2), 1);
        s = c.allWindow ? s : InRectangle(s, 12, -30, 450, 330);
        GridView whole(500, 400, gp_Pnt2d(-20, -40), 1);
        GridView sliced(500, 400, gp_Pnt2d(-20, -40), 1);
        for (GridView* g : {&whole, &sliced}) {
            g->view.GetGraphicManager().SetLineSmoothingMode(1);
            g->view.SetBreakProc(&CountingBreak);
        }
        g_breakAnswer = 1;
        g_breakCalls = 0;
        ASSERT_EQ(whole.Update(s), 1);
        const int calls = g_breakCalls;
        g_breakCalls = 0;
        EXPECT_GT(sliced.UpdateInSlices(s), 3);
        EXPECT_EQ(g_breakCalls, calls); // the counter carried across the slices
        EXPECT_GT(whole.CountLit(), 0);
        EXPECT_TRUE(whole.image == sliced.image);
    }

    // A slice pending when the view moves starts again, as a cancelled one does: it asks the
    // break procedure as often as a whole update.
    GridView g(200, 120, gp_Pnt2d(-20, -40), 1.5);
    g.view.SetBreakProc(&CountingBreak);
    const GridSetting s = Shown(GridDrawTypePoint);
    ASSERT_EQ(g.view.GetGraphicManager().BeginDraw(&g.dc), TRUE);
    g_breakCalls = 0;
    ASSERT_EQ(g.Grid().Update(&g.view, &s), GridFeature::UpdateDone);
    const int whole = g_breakCalls;
    ASSERT_GT(whole, 2);
    auto afterAPause = [&](const std::function<void()>& between) {
        int tests = 0;
        EXPECT_EQ(g.Grid().Update(&g.view, &s, [&] { return ++tests == 2; }), GridFeature::UpdateSliceEnd);
        EXPECT_EQ(g.Grid().IsUpdatePending(), 1);
        between();
        g_breakCalls = 0;
        EXPECT_EQ(g.Grid().Update(&g.view, &s, [] { return false; }), GridFeature::UpdateDone);
        return g_breakCalls;
    };
    EXPECT_EQ(afterAPause([] {}), whole - 2); // resumed
    EXPECT_EQ(afterAPause([&] { g.Grid().CancelUpdate(); }), whole);
    EXPECT_EQ(afterAPause([&] { g.view.MoveView(0.0, 100.0); }), whole); // moved by whole steps: as many dots
    g.view.GetGraphicManager().EndDraw();
}

TEST(GridFeature, SnapToTheNearestGridPoint)
{
    GridView g(200, 200, gp_Pnt2d(-50, -50), 2);
    gp_Pnt2d result(99.0, 99.0);
    EXPECT_EQ(g.Grid().Hit(&g.view, gp_Pnt2d(1, 1), result, 5, 1), 0); // never updated
    ExpectPoint(result, 1, 1, 0);
    ASSERT_EQ(g.Update(Shown()), 1);

    struct Case {
        gp_Pnt2d point;
        double aperture;
        int anyDistance;
        int result;
        gp_Pnt2d found;
    };
    const Case cases[] = {
        {{4, 4}, 1, 0, 0, {4, 4}},
        {{4, 4}, 1, 1, 1, {0, 0}},
        {{6, 4}, 1, 1, 1, {10, 0}},
        {{9.5, 0.5}, 1, 0, 1, {10, 0}},
        {{-5, -15}, 0, 1, 1, {-10, -20}}, // halves away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.X() << ", " << c.point.Y() << " flag " << c.anyDistance);
        EXPECT_EQ(g.Grid().Hit(&g.view, c.point, result, c.aperture, c.anyDistance), c.result);
        ExpectPoint(result, c.found.X(), c.found.Y());
    }
    EXPECT_EQ(g.view.HitGrid(gp_Pnt2d(6, 4), result, 1, 1), 1);
    ExpectPoint(result, 10, 0);

    // A hidden grid: no hit, the output untouched.
    GridSetting hidden = Shown();
    hidden.ShowGrid(0);
    ASSERT_EQ(g.Update(hidden), 1);
    result.SetCoord(99.0, 99.0);
    EXPECT_EQ(g.view.HitGrid(gp_Pnt2d(6, 4), result, 1, 1), 0);
    ExpectPoint(result, 99, 99, 0);

    // Families 30° apart with the first one steeper: the indices still round to the nearest.
    GridSetting slanted = Shown();
    ASSERT_EQ(slanted.SetAngle(60, -60), 1);
    ASSERT_EQ(g.Update(slanted), 1);
    // P(2, 1) = 2·10·(cos 60°, sin 60°) + 10·(sin 60°, cos 60°).
    const gp_Pnt2d p21(20 * 0.5 + 10 * std::sqrt(0.75), 20 * std::sqrt(0.75) + 10 * 0.5);
    EXPECT_EQ(g.view.HitGrid(gp_Pnt2d(p21.X() + 0.3, p21.Y() - 0.3), result, 1, 0), 1);
    ExpectPoint(result, p21.X(), p21.Y());

    // Outside whole-window mode the snap box must touch the rectangle and the point lie in it.
    ASSERT_EQ(g.Update(InRectangle(Shown(), 0, 0, 20, 20)), 1);
    const Case inRectangle[] = {
        {{30, 30}, 1, 1, 0, {30, 30}},   // the box misses the rectangle
        {{20.5, 10}, 1, 1, 1, {20, 10}}, // the box crosses its edge
        {{24, 24}, 5, 1, 1, {20, 20}},
        {{25, 25}, 10, 1, 0, {25, 25}}, // the nearest point (30, 30) lies outside
        {{12, 8}, 1, 0, 0, {12, 8}},    // inside, but no point in the box
    };
    for (const Case& c : inRectangle) {
        SCOPED_TRACE(testing::Message() << c.point.X() << ", " << c.point.Y());
        EXPECT_EQ(g.Grid().Hit(&g.view, c.point, result, c.aperture, c.anyDistance), c.result);
        ExpectPoint(result, c.found.X(), c.found.Y());
    }
}
