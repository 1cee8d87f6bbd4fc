/*
 * Draws region outlines and hatches of four kinds (solid, styled pattern, line families, repeated
 * shapes) into a small in-memory picture and checks the resulting pixels, return values, paths and
 * regions. Helper functions build the hatches, and the fixture opens a picture of known scale, so
 * a world position converts to a pixel by arithmetic: (8, 8) lands on column 80, row 220, since
 * rows count downwards. A test changes the hatch, draws it on white, closes the picture and only
 * then reads pixels. Lattice tests keep a copy of one picture and compare it with a second drawing
 * that must match exactly.
 */
#include "Graphic2dCurve.h"
#include "Graphic2dHatch.h"
#include "Graphic2dRegion.h"
#include "Graphic2dText.h"
#include "GraphicsPath.h"
#include "HatchBrush.h"
#include "Region.h"
#include "RenderTestUtil.h"

#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

using namespace rendertest;

namespace {

// COLORREF keeps blue in the high byte and red in the low one, the reverse of the QRgb values the
// pixels are compared with, so expectations are written with qRgb instead of these constants.
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00FF00;

// The outline of the rectangle of two corners as four line edges.
void AddRectangle(Graphic2dRegion& region, double x0, double y0, double x1, double y1)
{
    // The corners run round the rectangle in order, and the modulo joins the last one back to the
    // first, so the four edges form a closed figure that can be filled.
    const gp_Pnt2d p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i)
        region.m_edges.Add(new Graphic2dLine(p[i], p[(i + 1) % 4]));
}

// The region is allocated here and handed on as a raw pointer; the caller must give it to an
// owner, such as a unique_ptr or a hatch's list of inner regions.
Graphic2dRegion* Rectangle(double x0, double y0, double x1, double y1)
{
    auto* region = new Graphic2dRegion;
    AddRectangle(*region, x0, y0, x1, y1);
    return region;
}

// A hatch of the square (5, 5)–(25, 25) with the hole (12, 12)–(18, 18).
template <class Hatch>
std::unique_ptr<Hatch> Holed()
{
    auto hatch = std::make_unique<Hatch>();
    hatch->m_color = kBlue;
    AddRectangle(hatch->m_outerRegion, 5, 5, 25, 25);
    hatch->m_innerRegions.Add(Rectangle(12, 12, 18, 18));
    return hatch;
}

// Builds one line family for a line pattern hatch. The angle is in degrees, so 90 gives vertical
// lines; the direction is worked out in radians.
Graphic2dInfiniteLine* Family(COLORREF color, double angle, const gp_Pnt2d& point = gp_Pnt2d(0, 0))
{
    auto* line = new Graphic2dInfiniteLine;
    line->m_color = color;
    line->m_direction = gp_Dir2d(std::cos(angle * M_PI / 180), std::sin(angle * M_PI / 180));
    line->m_point = point;
    return line;
}

// Lines and spacings are parallel lists: the spacing at an index belongs to the line at the same
// index, so both must grow together. The outer square from 1 to 29 covers pixels 10 to 290,
// leaving a white margin of ten pixels.
std::unique_ptr<Graphic2dLinePatternHatch> LinePattern(double angle, double spacing, const gp_Pnt2d& base)
{
    auto hatch = std::make_unique<Graphic2dLinePatternHatch>();
    AddRectangle(hatch->m_outerRegion, 1, 1, 29, 29);
    hatch->m_basePoint = base;
    hatch->m_lines.Add(Family(kRed, angle));
    hatch->m_spacings.Add(spacing);
    return hatch;
}

// A 3-pixel dash from the origin, on a lattice of spacings 2 and 3.
std::unique_ptr<Graphic2dShapePatternHatch> ShapePattern(double a1, double a2, const gp_Pnt2d& base)
{
    auto hatch = std::make_unique<Graphic2dShapePatternHatch>();
    AddRectangle(hatch->m_outerRegion, 1, 1, 29, 29);
    hatch->m_basePoint = base;
    auto* dash = new Graphic2dLine(gp_Pnt2d(0, 0), gp_Pnt2d(0.3, 0));
    dash->m_color = kRed;
    hatch->m_shapes.Add(dash);
    // The box is not derived from the shapes here, so a test that adds a shape must also extend
    // the box to cover it.
    hatch->m_shapeBox.Update(0, 0, 0.3, 0);
    hatch->m_firstSpacing = 2.0;
    hatch->m_secondSpacing = 3.0;
    // Both angles are in degrees and give the directions in which the first and second spacing are
    // stepped.
    hatch->m_firstAngle = a1;
    hatch->m_secondAngle = a2;
    return hatch;
}

// A 300 × 300 picture of the world (0, 0)–(30, 30) at 10 pixels per unit, open for drawing.
class GraphicManagerHatchTest : public ::testing::Test {
protected:
    GraphicManagerHatchTest()
        : t(300, 300, 10.0)
    {
        // Mode 0 keeps colours as they are given. With mode 1 a black hatch colour would come out
        // white and could not be told from the empty picture.
        t.gm.SetConvertColorMode(0);
    }
    // The assertion sits in SetUp and not in the constructor because a fatal failure here keeps
    // the test body from running on a picture that did not open.
    void SetUp() override { ASSERT_TRUE(t.Begin()); }

    // Draws the primitive on a fresh white picture; its result.
    int Draw(Graphic2dBase& data, RenderTarget& target)
    {
        // The picture is cleared before drawing starts and closed before returning, so callers may
        // read pixels at once, but must call Begin again before drawing directly. Begin is checked
        // with EXPECT because ASSERT cannot be used in a function that returns a value.
        target.image.fill(Qt::white);
        EXPECT_TRUE(target.Begin());
        const int result = data.Draw(&target.gm);
        target.End();
        return result;
    }
    int Draw(Graphic2dBase& data) { return Draw(data, t); }

    // Whether any pixel of the world box (its pixel centres) is painted.
    bool AnyLit(double x0, double y0, double x1, double y1) const
    {
        // Device rows count downwards, so the top left pixel comes from the smallest x with the
        // largest y. Both corner pixels are included in the scan.
        const QPoint a = t.Pixel(gp_Pnt2d(x0, y1)), b = t.Pixel(gp_Pnt2d(x1, y0));
        for (int y = a.y(); y <= b.y(); ++y)
            for (int x = a.x(); x <= b.x(); ++x)
                if (t.Lit(x, y))
                    return true;
        return false;
    }

    // The painted columns of a device row, between two columns.
    std::vector<int> LitColumns(int row, int from, int to) const
    {
        // Columns are collected from left to right, both ends included, so the result can be
        // compared directly with an ascending list.
        std::vector<int> columns;
        for (int x = from; x <= to; ++x)
            if (t.Lit(x, row))
                columns.push_back(x);
        return columns;
    }

    RenderTarget t;
};

// Counts the pixels that are not identical. The loops take their size from the first image, so
// both must have the same dimensions.
int Differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Compares channel by channel and ignores alpha. The small tolerance absorbs rounding when a
// translucent colour is blended with what lies beneath.
bool Near(QRgb a, QRgb b, int tolerance = 2)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
        std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST_F(GraphicManagerHatchTest, HolesStayUntouchedUnderEveryFill)
{
    // Factories are stored instead of finished hatches, so one loop can build and check the
    // different hatch types through their common base class.
    std::vector<std::pair<const char*, std::function<std::unique_ptr<Graphic2dHatchBase>()>>> kinds = {
        {"solid", [] { return Holed<Graphic2dSolidHatch>(); }},
        {"pattern",
            [] {
                auto h = Holed<Graphic2dPatternHatch>();
                h->m_patternType = HatchPattern50Percent;
                h->m_patternColor = kRed;
                return h;
            }},
        {"line pattern",
            [] {
                auto h = Holed<Graphic2dLinePatternHatch>();
                h->m_lines.Add(Family(kRed, 90.0));
                h->m_spacings.Add(0.5);
                return h;
            }},
        {"shape pattern",
            [] {
                auto h = Holed<Graphic2dShapePatternHatch>();
                h->m_shapes.Add(new Graphic2dLine(gp_Pnt2d(0, 0), gp_Pnt2d(0.5, 0)));
                h->m_shapes.GetAt(0)->m_color = kRed;
                h->m_shapeBox.Update(0, 0, 0.5, 0);
                h->m_firstSpacing = h->m_secondSpacing = 1.0;
                h->m_secondAngle = 90.0;
                return h;
            }},
    };
    for (auto& [name, make] : kinds) {
        std::unique_ptr<Graphic2dHatchBase> hatch = make();
        EXPECT_TRUE(Draw(*hatch)) << name;
        // The probe stays 0.1 units, one pixel, inside the hole's edges, so paint on the boundary
        // itself does not count. The next two boxes lie left and right of the hole, which shows
        // that the fill goes on past it.
        EXPECT_FALSE(AnyLit(12.1, 12.1, 17.9, 17.9)) << name;
        EXPECT_TRUE(AnyLit(6, 6, 11, 24)) << name;
        EXPECT_TRUE(AnyLit(19, 6, 24, 24)) << name;
        EXPECT_FALSE(AnyLit(25.5, 0, 30, 30)) << name;
    }
}

TEST_F(GraphicManagerHatchTest, RegionOutlineIsDrawnOnlyWithItsDisplayFlag)
{
    std::unique_ptr<Graphic2dRegion> region(Rectangle(5, 5, 25, 25));
    region->m_color = kRed;
    // Drawing succeeds although nothing becomes visible: a region whose display flag is off is not
    // an error.
    EXPECT_TRUE(t.gm.DrawRegionGraphicData(region.get()));
    t.End();
    EXPECT_EQ(t.CountLit(), 0);

    region->m_display = true;
    // The picture was closed above to count its pixels, so it has to be opened again. It was still
    // blank, so the later count holds the outline alone.
    ASSERT_TRUE(t.Begin());
    EXPECT_TRUE(t.gm.DrawRegionGraphicData(region.get()));
    t.End();
    EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(5, 15))));
    EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(15, 25))));
    EXPECT_FALSE(t.Lit(t.Pixel(gp_Pnt2d(15, 15))));
    // Each side is 20 units, or 200 pixels, long; the allowance of 8 covers how the corners and
    // line ends are counted.
    EXPECT_NEAR(t.CountLit(), 4 * 200, 8);

    // A hatch draws the outlines of its outer region and its holes that display.
    auto hatch = Holed<Graphic2dSolidHatch>();
    hatch->m_color = kBlue;
    // Full transparency keeps the blue fill out of the picture, so only outlines can show: the
    // hole's left edge at x = 12 is red, while the outer edge at x = 5 stays white because its
    // flag is off.
    hatch->m_transparency = 1.0f;
    hatch->GetInnerRegion(0)->m_display = true;
    hatch->GetInnerRegion(0)->m_color = kRed;
    EXPECT_TRUE(Draw(*hatch));
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(12, 15))), qRgb(255, 0, 0));
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(5, 15))), kWhite);
}

TEST_F(GraphicManagerHatchTest, EdgesAppendInDevicePixels)
{
    Gdiplus::GraphicsPath path;
    Graphic2dArc arc;
    arc.m_center = gp_Pnt2d(15, 15);
    arc.m_majorRadius = arc.m_minorRadius = 10.0;
    arc.m_startAngle = arc.m_endAngle = 30.0;
    // Equal start and end angles leave no arc to append. The call answers false and the path must
    // stay empty, with no stray start point.
    EXPECT_FALSE(t.gm.AddPath(&path, &arc));
    EXPECT_EQ(path.GetPointCount(), 0);

    // An elliptic arc's angles are polar: its end lies on the 45° ray from its centre.
    arc.m_minorRadius = 5.0;
    arc.m_startAngle = 0.0;
    arc.m_endAngle = 45.0;
    EXPECT_TRUE(t.gm.AddPath(&path, &arc));
    Gdiplus::PointF last;
    ASSERT_EQ(path.GetLastPoint(&last), Gdiplus::Ok);
    // With radii 10 and 5 the polar angle of 45° ends about 4.47 units right of and above the
    // centre, so both differences are about 44.7 pixels. Read as an ellipse parameter, 45° would
    // end at about 7.07 and 3.54 units, and the two would differ.
    EXPECT_NEAR(last.X - 150.0, 150.0 - last.Y, 0.01);
    Gdiplus::PointF first(static_cast<float>(path.GetQPainterPath().elementAt(0).x),
        static_cast<float>(path.GetQPainterPath().elementAt(0).y));
    // The arc starts at world (25, 15), which is pixel (250, 150).
    EXPECT_NEAR(first.X, 250.0, 1e-3);
    EXPECT_NEAR(first.Y, 150.0, 1e-3);

    // A line continues the figure; a text is no edge.
    Graphic2dLine line(gp_Pnt2d(20, 20), gp_Pnt2d(10, 20));
    EXPECT_TRUE(t.gm.AddPath(&path, &line));
    ASSERT_EQ(path.GetLastPoint(&last), Gdiplus::Ok);
    EXPECT_FLOAT_EQ(last.X, 100.0f);
    EXPECT_FLOAT_EQ(last.Y, 100.0f);
    const int points = path.GetPointCount();
    Graphic2dText text;
    EXPECT_FALSE(t.gm.AddPath(&path, &text));
    EXPECT_EQ(path.GetPointCount(), points);
    // The line does not start where the arc ended, yet there is still one subpath: the new edge is
    // joined to the current figure instead of opening another.
    EXPECT_EQ(path.GetQPainterPath().toSubpathPolygons().size(), 1);
}

TEST_F(GraphicManagerHatchTest, BSplineEdgesAreFlattenedAtTwentyPixels)
{
    // A straight quadratic at uniform speed across the view: its points come 20 pixels apart.
    TColgp_Array1OfPnt2d poles(1, 3);
    poles(1) = gp_Pnt2d(0, 15);
    poles(2) = gp_Pnt2d(15, 15);
    poles(3) = gp_Pnt2d(30, 15);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0.0;
    knots(2) = 1.0;
    TColStd_Array1OfInteger multiplicities(1, 2);
    // A multiplicity of degree plus one at both ends clamps the curve to its first and last poles,
    // which is why the end points can be checked at exactly 0 and 300 pixels.
    multiplicities(1) = multiplicities(2) = 3;
    Graphic2dBSplineCurve spline;
    spline.m_curve = new Geom2d_BSplineCurve(poles, knots, multiplicities, 2);
    Gdiplus::GraphicsPath path;
    ASSERT_TRUE(t.gm.AddPath(&path, &spline));
    const QPolygonF points = path.GetQPainterPath().toSubpathPolygons().front();
    // The curve is 300 pixels long, so steps of 20 give about 15 segments. The lower bound stops
    // the test if the curve was reduced to little more than its end points.
    ASSERT_GE(points.size(), 10);
    double longest = 0;
    for (int i = 1; i < points.size(); ++i)
        longest = std::max(longest, QLineF(points[i - 1], points[i]).length());
    EXPECT_NEAR(longest, 20.0, 0.5);
    EXPECT_NEAR(points.front().x(), 0.0, 1e-6);
    EXPECT_NEAR(points.back().x(), 300.0, 1e-6);
}

TEST_F(GraphicManagerHatchTest, HatchWithoutAnOuterPathDrawsNothing)
{
    Graphic2dSolidHatch empty;
    empty.m_color = kRed;
    // The hatch is selected so that a selection cover painted without a region would show up as
    // lit pixels.
    empty.Select(1);
    EXPECT_FALSE(Draw(empty));
    EXPECT_EQ(t.CountLit(), 0);

    // This region does hold an edge, but the arc's angles are left at their defaults and it yields
    // no path, so the result must be the same as with no edges.
    auto* arc = new Graphic2dArc;
    arc->m_majorRadius = arc->m_minorRadius = 5.0;
    empty.m_outerRegion.m_edges.Add(arc);
    EXPECT_FALSE(Draw(empty));
    EXPECT_EQ(t.CountLit(), 0);
    EXPECT_FALSE(t.gm.CreateHatchRegion(&empty));
}

TEST_F(GraphicManagerHatchTest, SelectedHatchIsCoveredInTheSelectionColour)
{
    auto hatch = Holed<Graphic2dSolidHatch>();
    hatch->m_color = kRed;
    hatch->Select(1);
    t.gm.SetSelectionColor(kGreen);
    EXPECT_TRUE(Draw(*hatch));
    // The selection colour is laid over the fill with an alpha of 80 out of 255: red drops from
    // 255 to 175 and green rises from 0 to 80. The hole must keep its white, so the cover follows
    // the hatch region and not the outer square.
    const QRgb expected = qRgb(255 - 80, 80, 0);
    EXPECT_TRUE(Near(t.image.pixel(t.Pixel(gp_Pnt2d(8, 8))), expected)) << std::hex << t.image.pixel(80, 220);
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(15, 15))), kWhite);
}

TEST_F(GraphicManagerHatchTest, SolidFillIsOutlinedOnlyWhenItsBoundaryIsFineOnScreen)
{
    Graphic2dSolidHatch hatch;
    hatch.m_color = kRed;
    hatch.m_transparency = 0.5f;
    AddRectangle(hatch.m_outerRegion, 5, 5, 7, 7);
    // Makes the reference picture: the hatch region filled with the same colour and alpha but
    // without the outline step. It returns a deep copy because the next drawing overwrites the
    // target's image.
    auto fillOnly = [&](RenderTarget& target) {
        target.image.fill(Qt::white);
        EXPECT_TRUE(target.Begin());
        std::unique_ptr<Gdiplus::Region> region = target.gm.CreateHatchRegion(&hatch);
        EXPECT_TRUE(target.gm.FillRegion(kRed, GraphicManager::ConvertTransparency(0.5f), region.get()));
        target.End();
        return target.image.copy();
    };

    // 20 pixels a side: the fill alone.
    const QImage plain = fillOnly(t);
    EXPECT_TRUE(Draw(hatch));
    EXPECT_TRUE(t.image == plain);

    // Shrunk to one pixel a side: a thin outline in the hatch colour and alpha joins the fill.
    RenderTarget small(40, 40, 0.5);
    small.gm.SetConvertColorMode(0);
    const QImage tiny = fillOnly(small);
    EXPECT_TRUE(Draw(hatch, small));
    int added = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Pixels already filled are skipped, since the outline blends over them a second time.
            // On white, red at half alpha gives about (255, 128, 128), which identifies what the
            // outline added.
            if (tiny.pixel(x, y) != kWhite)
                continue;
            if (small.image.pixel(x, y) != kWhite) {
                ++added;
                EXPECT_TRUE(Near(small.image.pixel(x, y), qRgb(255, 128, 128))) << x << "," << y;
            }
        }
    EXPECT_GT(added, 0);
    EXPECT_LE(small.LitBounds().width(), 3);
}

TEST_F(GraphicManagerHatchTest, PatternFillsTheStyleInThePatternColourOnTheHatchColour)
{
    auto hatch = std::make_unique<Graphic2dPatternHatch>();
    AddRectangle(hatch->m_outerRegion, 1, 1, 29, 29);
    hatch->m_color = kBlue;
    hatch->m_patternColor = kRed;
    hatch->m_patternType = HatchPatternCross;
    EXPECT_TRUE(Draw(*hatch));
    // The style repeats every 8 pixels counted from the picture's origin, not from the hatch's
    // corner. The loops keep to pixels 20 to 279, well inside the hatch, and the assertion stops
    // at the first mismatch instead of reporting thousands.
    for (int y = 20; y < 280; ++y)
        for (int x = 20; x < 280; ++x)
            ASSERT_EQ(t.image.pixel(x, y), (x % 8 == 0 || y % 8 == 0) ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                << x << "," << y;

    // Only the hatch colour, the background, is converted from black to white.
    t.gm.SetConvertColorMode(1);
    hatch->m_color = 0;
    hatch->m_patternColor = 0;
    EXPECT_TRUE(Draw(*hatch));
    for (int y = 20; y < 280; ++y)
        for (int x = 20; x < 280; ++x)
            ASSERT_EQ(t.image.pixel(x, y), (x % 8 == 0 || y % 8 == 0) ? qRgb(0, 0, 0) : kWhite) << x << "," << y;

    // GDI+ hatch styles run from 0 to 52, so 53 is the first value with no style, and the drawing
    // must report failure.
    hatch->m_patternType = 53;
    EXPECT_FALSE(Draw(*hatch));
    for (int type = 0; type < HATCH_PATTERN_TYPE_COUNT; ++type)
        EXPECT_EQ(GraphicManager::ConvertToGdiPlusHatchStyle(static_cast<HatchPatternType>(type)), type);
    // Conversion is still on, so of two black inputs the foreground stays black and the background
    // turns white. The alpha of 90 is 0x5A in the top byte of both.
    std::unique_ptr<Gdiplus::HatchBrush> brush(t.gm.CreateHatchBrush(Gdiplus::HatchStyleWave, 0, 0, 90));
    Gdiplus::Color fore, back;
    brush->GetForegroundColor(&fore);
    brush->GetBackgroundColor(&back);
    EXPECT_EQ(fore.GetValue(), 0x5A000000u);
    EXPECT_EQ(back.GetValue(), 0x5AFFFFFFu);
}

TEST_F(GraphicManagerHatchTest, LineFamiliesLieOnTheirLattice)
{
    // Vertical lines at x = 3.5 + 2.5k.
    auto vertical = LinePattern(90.0, 2.5, gp_Pnt2d(3.5, 0));
    EXPECT_TRUE(Draw(*vertical));
    std::vector<int> expected;
    // The first line is at 3.5 units, column 35, and the next ones follow every 25 columns up to
    // 285. The lattice also has a line at x = 1, column 10, on the hatch's border, so the scan
    // starts at column 12.
    for (int x = 35; x < 290; x += 25)
        expected.push_back(x);
    EXPECT_EQ(LitColumns(150, 12, 288), expected);
    const QImage near = t.image.copy();

    // A mirrored pattern (negative scale) has negative spacings: the same lines.
    vertical->m_spacings[0] = -2.5;
    EXPECT_TRUE(Draw(*vertical));
    EXPECT_EQ(Differing(t.image, near), 0);
    vertical->m_spacings[0] = 2.5;

    // The same lattice from a base point a million units away.
    vertical->m_basePoint = gp_Pnt2d(3.5 + 1e6, -1e6);
    EXPECT_TRUE(Draw(*vertical));
    EXPECT_EQ(Differing(t.image, near), 0);

    // At 45° and spacing 1 the lines cross a row √2 apart.
    auto diagonal = LinePattern(45.0, 1.0, gp_Pnt2d(0.3, 0));
    EXPECT_TRUE(Draw(*diagonal));
    const std::vector<int> crossings = LitColumns(150, 12, 288);
    ASSERT_GT(crossings.size(), 15u);
    // Spacing is measured at right angles to the lines, so along a row it grows to 1 / sin 45°,
    // about 14.1 pixels. Lines land on whole columns, hence the tolerance of one pixel.
    for (size_t i = 1; i < crossings.size(); ++i)
        EXPECT_NEAR(crossings[i] - crossings[i - 1], 10 * std::sqrt(2.0), 1.0);

    // A 30° family moved a whole number of spacings and along itself draws the same lines.
    auto slanted = LinePattern(30.0, 1.7, gp_Pnt2d(2.2, 3.1));
    EXPECT_TRUE(Draw(*slanted));
    const QImage slantedNear = t.image.copy();
    const gp_Vec2d normal(-std::sin(M_PI / 6), std::cos(M_PI / 6));
    const gp_Vec2d along(std::cos(M_PI / 6), std::sin(M_PI / 6));
    // The shift is 588235 whole spacings along the normal, nearly a million units, plus an
    // arbitrary distance along the lines, which cannot change the picture.
    slanted->m_basePoint = gp_Pnt2d(2.2, 3.1).Translated(normal * (1.7 * 588235)).Translated(along * 7.77e5);
    EXPECT_TRUE(Draw(*slanted));
    EXPECT_EQ(Differing(t.image, slantedNear), 0);
}

TEST_F(GraphicManagerHatchTest, EachLineFamilyKeepsItsOwnStyle)
{
    auto hatch = LinePattern(90.0, 5.0, gp_Pnt2d(2.5, 0));
    // The family's own point lifts these lines by 0.5 from the hatch's base point, so the two
    // families can be placed independently.
    auto* dashed = Family(kBlue, 0.0, gp_Pnt2d(0, 0.5));
    dashed->m_width = 0.3;
    dashed->m_pitches.Add(3.0);
    dashed->m_pitches.Add(3.0);
    hatch->m_lines.Add(dashed);
    hatch->m_spacings.Add(6.0);
    EXPECT_TRUE(Draw(*hatch));
    // Red hairlines at x = 2.5 + 5k; blue lines 3 pixels wide at y = 0.5 + 6k, dashed.
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(7.5, 10))), qRgb(255, 0, 0));
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(8.5, 10))), kWhite);
    // World y = 12.5 is the blue line for k = 2. The two pitches of 3 units give 30 pixels of dash
    // and 30 of gap, so both counts should far exceed 60 over the 276 columns.
    const int row = t.Pixel(gp_Pnt2d(0, 12.5)).y();
    int blueOnLine = 0, gaps = 0, dashColumn = -1;
    for (int x = 12; x < 288; ++x) {
        const QRgb p = t.image.pixel(x, row);
        blueOnLine += p == qRgb(0, 0, 255);
        gaps += p == kWhite;
        // The thickness is measured only in a column with blue on both sides, away from dash ends
        // and from the red lines that cross the row.
        if (p == qRgb(0, 0, 255) && t.image.pixel(x - 1, row) == qRgb(0, 0, 255) &&
            t.image.pixel(x + 1, row) == qRgb(0, 0, 255))
            dashColumn = x;
    }
    EXPECT_GT(blueOnLine, 60);
    EXPECT_GT(gaps, 60);
    ASSERT_GE(dashColumn, 0);
    int thickness = 0;
    for (int y = row - 5; y <= row + 5; ++y)
        thickness += t.image.pixel(dashColumn, y) == qRgb(0, 0, 255);
    EXPECT_EQ(thickness, 3);
}

TEST_F(GraphicManagerHatchTest, ShapeCopiesSitOnTheLattice)
{
    auto hatch = ShapePattern(0.0, 90.0, gp_Pnt2d(4, 5));
    EXPECT_TRUE(Draw(*hatch));
    // Copies at (4 + 2i, 5 + 3j), each a dash 3 pixels long.
    for (int i = -1; i <= 11; ++i)
        for (int j = -1; j <= 7; ++j) {
            const gp_Pnt2d at(4 + 2 * i, 5 + 3 * j);
            const bool inside = at.X() > 1 && at.X() < 28.5 && at.Y() > 1 && at.Y() < 29;
            // The probe is 0.1 units, one pixel, into the dash, so it does not depend on how the
            // dash's first pixel is rounded.
            EXPECT_EQ(t.Lit(t.Pixel(at.Translated(gp_Vec2d(0.1, 0)))), inside) << i << "," << j;
        }
    // Halfway between the copies at x = 4 and x = 6, past the end of the 0.3 unit dash, nothing
    // may be painted.
    EXPECT_FALSE(t.Lit(t.Pixel(gp_Pnt2d(5, 5))));
    const QImage near = t.image.copy();

    // From a base point far outside the view the copies land on the same places.
    hatch->m_basePoint = gp_Pnt2d(4 + 2 * 100000, 5 - 3 * 70000);
    EXPECT_TRUE(Draw(*hatch));
    EXPECT_EQ(Differing(t.image, near), 0);

    // The same on a slanted lattice.
    auto slanted = ShapePattern(10.0, 70.0, gp_Pnt2d(4, 5));
    EXPECT_TRUE(Draw(*slanted));
    const QImage slantedNear = t.image.copy();
    const gp_Vec2d u1(std::cos(10 * M_PI / 180), std::sin(10 * M_PI / 180));
    const gp_Vec2d u2(std::cos(70 * M_PI / 180), std::sin(70 * M_PI / 180));
    // On a slanted lattice the whole steps must be taken along the two lattice directions, not
    // along x and y, for the copies to coincide.
    slanted->m_basePoint = gp_Pnt2d(4, 5).Translated(u1 * (2.0 * 40000)).Translated(u2 * (3.0 * -25000));
    EXPECT_TRUE(Draw(*slanted));
    EXPECT_EQ(Differing(t.image, slantedNear), 0);
}

TEST_F(GraphicManagerHatchTest, ShapesKeepTheirOwnStyles)
{
    auto hatch = ShapePattern(0.0, 90.0, gp_Pnt2d(4, 5));
    auto* ring = new Graphic2dEllipse;
    ring->m_center = gp_Pnt2d(1, 1);
    ring->m_majorRadius = ring->m_minorRadius = 0.5;
    ring->m_color = kGreen;
    hatch->m_shapes.Add(ring);
    // The ring reaches from 0.5 to 1.5 in both directions, beyond the dash's box, so the box is
    // extended to include it.
    hatch->m_shapeBox.Update(0.5, 0.5, 1.5, 1.5);
    EXPECT_TRUE(Draw(*hatch));
    // The probes use the copy at (10, 11), three steps along x and two along y from the base
    // point. Its ring is centred at (11, 12), where the picture stays white because the ring is a
    // curve and not a filled disc.
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(10.1, 11))), qRgb(255, 0, 0));
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(11.5, 12))), qRgb(0, 255, 0));
    EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(11, 12))), kWhite);
}

TEST_F(GraphicManagerHatchTest, FillsThatCannotBeDrawnAnswerFalseAndKeepOutlinesAndSelection)
{
    // Directions of 30° and 210° lie on one line just as two equal ones do, so neither pair spans
    // the plane. The counts also explode: a spacing of 1e-3 over 28 units means 28000 steps each
    // way, some 784 million copies, and 1e-4 gives over 380000 lines.
    std::vector<std::pair<const char*, std::function<std::unique_ptr<Graphic2dHatchBase>()>>> cases = {
        {"parallel lattice", [] { return ShapePattern(30.0, 30.0, gp_Pnt2d(4, 5)); }},
        {"opposite lattice", [] { return ShapePattern(30.0, 210.0, gp_Pnt2d(4, 5)); }},
        {"tiny shape spacing",
            [] {
                auto h = ShapePattern(0.0, 90.0, gp_Pnt2d(4, 5));
                h->m_firstSpacing = 1e-7;
                return h;
            }},
        {"too many copies",
            [] {
                auto h = ShapePattern(0.0, 90.0, gp_Pnt2d(4, 5));
                h->m_firstSpacing = h->m_secondSpacing = 1e-3;
                return h;
            }},
        {"tiny line spacing", [] { return LinePattern(30.0, 1e-7, gp_Pnt2d(0, 0)); }},
        {"too many lines", [] { return LinePattern(30.0, 1e-4, gp_Pnt2d(0, 0)); }},
        {"missing spacing",
            [] {
                // Two lines now share one spacing. The checks below expect no line at all, not
                // even from the first family, whose spacing is present.
                auto h = LinePattern(30.0, 1.0, gp_Pnt2d(0, 0));
                h->m_lines.Add(Family(kRed, 0.0));
                return h;
            }},
    };
    t.gm.SetSelectionColor(kGreen);
    for (auto& [name, make] : cases) {
        std::unique_ptr<Graphic2dHatchBase> hatch = make();
        hatch->m_outerRegion.m_display = true;
        hatch->m_outerRegion.m_color = kBlue;
        EXPECT_FALSE(Draw(*hatch)) << name;
        EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(1, 15))), qRgb(0, 0, 255)) << name;
        EXPECT_EQ(t.image.pixel(t.Pixel(gp_Pnt2d(15, 15))), kWhite) << name;
        // The box from 2 to 28 stays clear of the displayed outline at 1 and 29, so a lit pixel
        // here could only come from a partly drawn fill.
        EXPECT_FALSE(AnyLit(2, 2, 28, 28)) << name;

        hatch->Select(1);
        EXPECT_FALSE(Draw(*hatch)) << name;
        // The selection cover is still painted although the result is false. Green at alpha 80
        // over white lowers red and blue to 175 and leaves green at 255.
        EXPECT_TRUE(Near(t.image.pixel(t.Pixel(gp_Pnt2d(15, 15))), qRgb(175, 255, 175))) << name;
    }
}

TEST_F(GraphicManagerHatchTest, HatchRegionIsTheOuterLessTheHolesAndPathFillsRegisterNothing)
{
    auto hatch = Holed<Graphic2dSolidHatch>();
    std::unique_ptr<Gdiplus::Region> region = t.gm.CreateHatchRegion(hatch.get());
    ASSERT_TRUE(region);
    // Region tests take device coordinates, so world points are converted before they are asked
    // about.
    auto device = [&](double x, double y) {
        Gdiplus::PointF p;
        t.gm.ConvertPointWorldToDevice(gp_Pnt2d(x, y), p);
        return p;
    };
    EXPECT_TRUE(region->IsVisible(device(8, 8)));
    EXPECT_FALSE(region->IsVisible(device(15, 15)));
    EXPECT_FALSE(region->IsVisible(device(27, 15)));

    t.gm.SetClipAddMode(1);
    std::unique_ptr<Gdiplus::GraphicsPath> path = t.gm.CreatePath(hatch->GetOuterRegion());
    ASSERT_TRUE(path);
    EXPECT_TRUE(t.gm.FillPath(kRed, 255, path.get()));
    // With clip adding on, filling a path must leave the clip region empty. This has to be checked
    // before the region fill below, which does add its area, less the hole.
    EXPECT_TRUE(t.gm.GetClipRegion().IsEmpty());
    EXPECT_TRUE(t.gm.FillRegion(kRed, 255, region.get()));
    EXPECT_TRUE(t.gm.GetClipRegion().IsVisible(device(8, 8)));
    EXPECT_FALSE(t.gm.GetClipRegion().IsVisible(device(15, 15)));
    t.End();
    // The path came from the outer region alone, so it painted the middle of the hole, which the
    // hatch region leaves out.
    EXPECT_TRUE(t.Lit(t.Pixel(gp_Pnt2d(15, 15))));
    EXPECT_FALSE(t.gm.CreatePath(nullptr));
    Graphic2dRegion none;
    EXPECT_FALSE(t.gm.CreateRegion(&none));
}
