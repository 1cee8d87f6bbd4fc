// Plotted hatches: the area inside the outer region and outside the holes filled solid, with
// a built-in style or a user pattern of line families or a repeated motif, the boundaries
// drawn over the fill.

#include "DocumentArchiveBytes.h"
#include "LineHatchPattern.h"
#include "PatternHatchFormat.h"
#include "PlotPaintTestUtil.h"
#include "RegionTestUtil.h"
#include "RenderLimits.h"
#include "ShapeHatchPattern.h"
#include "SolidHatchFormat.h"
#include "UserDefinedHatchFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

using plottest::PaintCall;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr DWORD kVersion = 0x20000;

QColor Q(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The rectangle from (x0, y0) to (x1, y1), counter-clockwise, shown in its own colour.
Region2dFeature Rectangle(double x0, double y0, double x1, double y1, COLORREF color = kBlue, int display = 1)
{
    Region2dFeature region = regiontest::LineRegion(
        {gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y0), gp_Pnt2d(x1, y1), gp_Pnt2d(x0, y1), gp_Pnt2d(x0, y0)});
    region.SetColorNo(-1);
    region.SetColor(color);
    region.SetDisplay(display);
    return region;
}

LineHatchPatternLineItem Family(double angle, double space, gp_Pnt2d point = gp_Pnt2d(0, 0))
{
    LineHatchPatternLineItem item;
    item.SetAngle(angle);
    item.SetSpace(space);
    item.SetPoint(point);
    return item;
}

// A line (kind 1 once stored by the loader) as a straight line of its normal form n·p = c:
// the normal (-sin θ, cos θ) of its direction and its offset c.
struct Offsets {
    std::vector<double> values;
    bool parallel = true;
};

Offsets LineOffsets(const std::vector<PaintCall>& calls, double angle)
{
    const double a = angle * M_PI / 180.0;
    const double nx = -std::sin(a), ny = std::cos(a);
    Offsets out;
    for (const PaintCall& call : calls) {
        if (call.kind != PaintCall::Lines)
            continue;
        const QPointF p = call.path.elementAt(0), q = call.path.elementAt(1);
        const double along = (q.x() - p.x()) * nx + (q.y() - p.y()) * ny;
        if (std::fabs(along) > 1e-5 * std::hypot(q.x() - p.x(), q.y() - p.y()))
            out.parallel = false;
        out.values.push_back(p.x() * nx + p.y() * ny);
    }
    std::sort(out.values.begin(), out.values.end());
    return out;
}

// The hatch's bytes with the last region record (of the given bytes) in place of its holes.
Hatch2dFeature WithHole(const Hatch2dFeature& hatch, const Region2dFeature& hole)
{
    std::vector<BYTE> bytes = kv2test::StoreBytes([&](CArchive& ar) { const_cast<Hatch2dFeature&>(hatch).Serialize(ar, kVersion); });
    const int one = 1;
    std::memcpy(bytes.data() + bytes.size() - sizeof one, &one, sizeof one);
    const std::vector<BYTE> region =
        kv2test::StoreBytes([&](CArchive& ar) { const_cast<Region2dFeature&>(hole).Serialize(ar, kVersion); });
    bytes.insert(bytes.end(), region.begin(), region.end());
    Hatch2dFeature loaded;
    kv2test::LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kVersion); });
    return loaded;
}

// A shape pattern read back with its second angle equal to the first, as a file may hold it.
ShapeHatchPattern WithEqualAngles(const ShapeHatchPattern& pattern)
{
    auto& source = const_cast<ShapeHatchPattern&>(pattern);
    const size_t base = kv2test::StoreBytes([&](CArchive& ar) { source.HatchPatternBase::Serialize(ar, kVersion); }).size();
    std::vector<BYTE> bytes = kv2test::StoreBytes([&](CArchive& ar) { source.Serialize(ar, kVersion); });
    std::memcpy(bytes.data() + base + 24, bytes.data() + base + 16, sizeof(double));
    ShapeHatchPattern loaded;
    kv2test::LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kVersion); });
    return loaded;
}

// Notes the start of every line the walk hands over, and the layer it comes on.
class MotifRecorder : public plottest::OpenPlotManager {
public:
    std::vector<gp_Pnt2d> starts;
    std::vector<int> layers;

protected:
    int DrawLineFeature(const Line2dFeature* line) override
    {
        starts.push_back(line->GetStartPoint());
        layers.push_back(line->GetLayerID());
        return OpenPlotManager::DrawLineFeature(line);
    }
};

} // namespace

class PlotHatchTest : public plottest::PlotPaintFixture {
protected:
    PlotHatchTest() { Record(); }

    // A hatch of the user pattern over the outer region, on layer A.
    Hatch2dFeature UserHatch(LONG id, const Region2dFeature& outer, double angle = 0.0, double scale = 1.0,
        const gp_Pnt2d& base = gp_Pnt2d(0, 0))
    {
        Hatch2dFeature hatch;
        hatch.SetHatchType(HatchFeatureTypeUserDefined);
        UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
        format->SetPatternID(id);
        format->SetPatternAngle(angle);
        format->SetPatternScale(scale);
        hatch.SetOuterRegion(&outer);
        hatch.SetPoint(base);
        hatch.SetLayerID(layerA);
        return hatch;
    }
    LONG AddLinePattern(std::initializer_list<LineHatchPatternLineItem> items)
    {
        LineHatchPattern pattern;
        pattern.SetPatternName(CString("lines") + CString(std::to_string(++m_patterns).c_str()));
        for (const LineHatchPatternLineItem& item : items)
            pattern.AddLineItem(item);
        return doc.AddHatchPattern(&pattern);
    }
    // A motif of one short line from its reference point along +x.
    ShapeHatchPattern MotifPattern(double space1, double space2, double angle1, double angle2)
    {
        ShapeHatchPattern pattern;
        pattern.SetPatternName(CString("motif") + CString(std::to_string(++m_patterns).c_str()));
        EXPECT_EQ(pattern.SetSpace1(space1), 1);
        EXPECT_EQ(pattern.SetSpace2(space2), 1);
        EXPECT_EQ(pattern.SetAngle(angle1, angle2), 1);
        const Line2dFeature stroke = regiontest::Line(0, 0, 1, 0);
        EXPECT_EQ(pattern.AddFeature(&stroke), 0);
        return pattern;
    }
    std::vector<const PaintCall*> CallsOf(PaintCall::Kind kind) const
    {
        std::vector<const PaintCall*> found;
        for (const PaintCall& call : Calls())
            if (call.kind == kind)
                found.push_back(&call);
        return found;
    }

private:
    int m_patterns = 0;
};

TEST_F(PlotHatchTest, RingIsFilledAndBothOutlinesDrawnOverTheFill)
{
    Hatch2dFeature hatch;
    const Region2dFeature outer = Rectangle(5, 5, 35, 25, kBlue);
    const Region2dFeature hole = Rectangle(15, 10, 25, 20, kGreen);
    hatch.SetOuterRegion(&outer);
    hatch.AddInnerRegions(&hole);
    hatch.SetColorNo(-1);
    hatch.SetColor(kRed);
    hatch.SetLayerID(layerA);
    Paint();
    EXPECT_EQ(plotter.DrawHatchFeature(&hatch), 1);
    Finish();
    EXPECT_EQ(PixelAt(10, 15), qRgb(255, 0, 0));
    EXPECT_EQ(PixelAt(30, 22), qRgb(255, 0, 0));
    EXPECT_EQ(PixelAt(20, 15), qRgb(255, 255, 255));
    EXPECT_EQ(PixelAt(2, 15), qRgb(255, 255, 255));
    // The boundaries lie on the fill's edges, drawn after it.
    EXPECT_EQ(PixelAt(5, 15), qRgb(0, 0, 255));
    EXPECT_EQ(PixelAt(15, 15), qRgb(0, 255, 0));
    EXPECT_EQ(PixelAt(25, 15), qRgb(0, 255, 0));
}

TEST_F(PlotHatchTest, MonochromeBlackensSolidFillsButKeepsPatternColours)
{
    for (PlotConvertColorMode mode : {PlotColorAsIs, PlotColorMonochrome}) {
        SCOPED_TRACE(mode);
        ChangeSetting([&](PlotSetting& s) { s.SetConvertColorMode(mode); });
        Hatch2dFeature solid;
        const Region2dFeature left = Rectangle(2, 2, 18, 28, kBlue, 0);
        solid.SetOuterRegion(&left);
        solid.SetColorNo(-1);
        solid.SetColor(kRed);
        Hatch2dFeature pattern(solid);
        const Region2dFeature right = Rectangle(22, 2, 38, 28, kBlue, 0);
        pattern.SetOuterRegion(&right);
        pattern.SetHatchType(HatchFeatureTypePattern);
        PatternHatchFormat* format = pattern.GetPatternHatchFormat();
        format->SetPatternType(static_cast<HatchPatternType>(Gdiplus::HatchStyleCross));
        format->SetPatternColorNo(-1);
        format->SetPatternColor(kGreen);
        Paint();
        EXPECT_EQ(plotter.DrawHatchFeature(&solid), 1);
        EXPECT_EQ(plotter.DrawHatchFeature(&pattern), 1);
        Finish();
        EXPECT_EQ(PixelAt(10, 15), mode == PlotColorAsIs ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
        std::set<QRgb> colours;
        for (double x = 25; x < 35; x += 0.1)
            colours.insert(PixelAt(x, 15.05));
        EXPECT_EQ(colours, (std::set<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0)}));
    }
}

TEST_F(PlotHatchTest, TransparencySetsTheFillsAlpha)
{
    struct Case {
        HatchFeatureType type;
        float transparency;
        int alpha;
    };
    for (const Case& c : {Case{HatchFeatureTypeSolid, 0.5f, 127}, Case{HatchFeatureTypeSolid, 0.0f, 255},
             Case{HatchFeatureTypePattern, 0.5f, 127}}) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.transparency);
        Hatch2dFeature hatch;
        const Region2dFeature outer = Rectangle(5, 5, 35, 25, kBlue, 0);
        hatch.SetOuterRegion(&outer);
        hatch.SetHatchType(c.type);
        if (c.type == HatchFeatureTypeSolid)
            hatch.GetSolidHatchFormat()->SetTransparency(c.transparency);
        else
            hatch.GetPatternHatchFormat()->SetTransparency(c.transparency);
        Record();
        EXPECT_EQ(plotter.DrawHatchFeature(&hatch), 1);
        ASSERT_EQ(Calls().size(), 1u);
        if (c.type == HatchFeatureTypeSolid) {
            EXPECT_EQ(Calls()[0].brush.color().alpha(), c.alpha);
        } else {
            // The pattern's cell: its lines and gaps share the alpha.
            const QImage cell = Calls()[0].brush.textureImage();
            ASSERT_FALSE(cell.isNull());
            for (int x = 0; x < cell.width(); ++x)
                EXPECT_EQ(qAlpha(cell.pixel(x, 0)), c.alpha) << x;
        }
    }
}

TEST_F(PlotHatchTest, RegionsWithoutPathsDrawNothing)
{
    // A new hatch has an outer region without edges.
    const Hatch2dFeature empty;
    EXPECT_EQ(plotter.DrawHatchFeature(&empty), 0);
    EXPECT_TRUE(Calls().empty());

    // A file may hold a hole without edges.
    Hatch2dFeature hatch;
    const Region2dFeature outer = Rectangle(5, 5, 35, 25);
    hatch.SetOuterRegion(&outer);
    const Hatch2dFeature holed = WithHole(hatch, Region2dFeature());
    ASSERT_EQ(holed.GetInnerRegionCount(), 1);
    EXPECT_EQ(plotter.DrawHatchFeature(&holed), 0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(plotter.DrawHatchFeature(nullptr), 0);
}

TEST_F(PlotHatchTest, UnknownUserPatternDrawsOnlyTheOutline)
{
    const Hatch2dFeature hatch = UserHatch(4711, Rectangle(5, 5, 35, 25));
    EXPECT_EQ(plotter.DrawHatchFeature(&hatch), 0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].kind, PaintCall::Path);
    EXPECT_EQ(Calls()[0].brush.style(), Qt::NoBrush);
    EXPECT_EQ(Calls()[0].pen.color(), QColor(0, 0, 255));
}

TEST_F(PlotHatchTest, LineFamiliesCoverTheAreaWithOneLineBeyondEachEdge)
{
    // The area's bounding rectangle runs from (3, 2.5) to (13, 9.5).
    const Region2dFeature area = Rectangle(3, 2.5, 13, 9.5, kBlue, 0);
    struct Case {
        double familyAngle, patternAngle, scale;
        gp_Pnt2d point, base;
        double drawnAngle;             // of the lines drawn
        std::vector<double> offsets;   // along the normal (-sin, cos) of that angle
    };
    // Oblique: y - x = 1 + 2√2·k, from the corner (13, 2.5) to the corner (3, 9.5), k from
    // -5 to 2; along the normal that is 1/√2 + 2k.
    std::vector<double> oblique;
    for (int k = -5; k <= 2; ++k)
        oblique.push_back(1 / std::sqrt(2.0) + 2 * k);
    const Case cases[] = {
        {0, 0, 1, {0, 0}, {0, 1}, 0, {1, 3, 5, 7, 9, 11}},
        // Vertical families, whatever form: x = 3 ... 13.
        {90, 0, 1, {0, 0}, {1, 0}, 90, {-13, -11, -9, -7, -5, -3}},
        {270, 0, 1, {0, 0}, {1, 0}, 90, {-13, -11, -9, -7, -5, -3}},
        {180, 270, 1, {0, 0}, {1, 0}, 90, {-13, -11, -9, -7, -5, -3}},
        // A sum of 540 degrees is horizontal.
        {270, 270, 1, {0, 0}, {0, 1}, 0, {1, 3, 5, 7, 9, 11}},
        // The family's point turns with the pattern and scales with it, a negative scale
        // mirroring it about the base point.
        {0, 90, 1, {0, 0.5}, {0, 1}, 90, {-13.5, -11.5, -9.5, -7.5, -5.5, -3.5, -1.5}},
        {0, 0, -1, {0, 0.5}, {0, 1}, 0, {2.5, 4.5, 6.5, 8.5, 10.5}},
        {0, 0, 2, {0, 0.5}, {0, 1}, 0, {2, 6, 10}},
        {45, 0, 1, {0, 0}, {0, 1}, 45, oblique},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.familyAngle << " pattern " << c.patternAngle << " scale "
                                        << c.scale);
        const LONG id = AddLinePattern({Family(c.familyAngle, 2.0, c.point)});
        ASSERT_GE(id, 0);
        const Hatch2dFeature hatch = UserHatch(id, area, c.patternAngle, c.scale, c.base);
        Record();
        EXPECT_EQ(plotter.DrawHatchFeature(&hatch), 1);
        const Offsets drawn = LineOffsets(Calls(), c.drawnAngle);
        EXPECT_TRUE(drawn.parallel);
        const std::vector<double>& expected = c.offsets;
        ASSERT_EQ(drawn.values.size(), expected.size());
        // The line ends reach the painter in single precision.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(drawn.values[i], expected[i], 1e-5) << i;
    }
}

TEST_F(PlotHatchTest, EachFamilyKeepsItsOwnPen)
{
    LineHatchPatternLineItem own = Family(0, 5);
    own.SetColorNo(-1);
    own.SetColor(kBlue);
    own.SetLineWidthNo(-1);
    own.SetLineWidth(0.7);
    own.SetLineTypeNo(1);
    // By layer: the hatch's layer A (colour 2, line type 2, width 3).
    LineHatchPatternLineItem byLayer = Family(90, 5);
    byLayer.SetColorNo(0);
    byLayer.SetLineTypeNo(0);
    byLayer.SetLineWidthNo(0);
    const LONG id = AddLinePattern({own, byLayer});
    const Hatch2dFeature hatch = UserHatch(id, Rectangle(5, 5, 35, 25, kBlue, 0));
    EXPECT_EQ(plotter.DrawHatchFeature(&hatch), 1);

    struct Pen {
        QColor color;
        double width;
        bool dashed;
    };
    auto expectedPen = [&](const LineHatchPatternLineItem& item) {
        CArray<double, double> dashes;
        doc.GetFeatureLineTypeArray(item.GetLineTypeNo(), layerA, dashes);
        return Pen{Q(doc.GetFeatureColor(item.GetColorNo(), item.GetColor(), layerA)),
            doc.GetFeatureLineWidth(item.GetLineWidthNo(), item.GetLineWidth(), layerA), dashes.GetSize() >= 2};
    };
    const Pen pens[2] = {expectedPen(own), expectedPen(byLayer)};
    EXPECT_NE(pens[0].color, pens[1].color);
    EXPECT_NE(pens[0].dashed, pens[1].dashed);
    int seen[2] = {0, 0};
    for (const PaintCall* call : CallsOf(PaintCall::Lines)) {
        const QPointF p = call->path.elementAt(0), q = call->path.elementAt(1);
        const int family = std::fabs(p.y() - q.y()) < 1e-9 ? 0 : 1;
        ++seen[family];
        EXPECT_EQ(call->pen.color(), pens[family].color) << family;
        EXPECT_NEAR(call->pen.widthF(), pens[family].width, 1e-6) << family;
        EXPECT_EQ(call->pen.style() == Qt::CustomDashLine, pens[family].dashed) << family;
    }
    EXPECT_EQ(seen[0], 5);
    EXPECT_EQ(seen[1], 7);
}

TEST_F(PlotHatchTest, LineFamiliesTooDenseDrawNothing)
{
    // A family no wider spaced than the least spacing draws no line; the others still do.
    const LONG sparse = AddLinePattern({Family(0, 1e-7), Family(90, 5)});
    const Region2dFeature area = Rectangle(5, 5, 35, 25);
    Hatch2dFeature hatch = UserHatch(sparse, area);
    EXPECT_EQ(plotter.DrawHatchFeature(&hatch), 1);
    const Offsets vertical = LineOffsets(Calls(), 90);
    EXPECT_TRUE(vertical.parallel);
    EXPECT_EQ(vertical.values.size(), 7u);

    // Past the limit of lines the fill is left out, and the outline still drawn.
    const LONG dense = AddLinePattern({Family(0, 20.0 / (HATCH_MAX_LINES + 10))});
    hatch = UserHatch(dense, area);
    Record();
    EXPECT_EQ(plotter.DrawHatchFeature(&hatch), 0);
    EXPECT_TRUE(CallsOf(PaintCall::Lines).empty());
    EXPECT_EQ(CallsOf(PaintCall::Path).size(), 1u);
}

TEST_F(PlotHatchTest, MotifCopiesStandOnTheLatticeOverTheGrownRectangle)
{
    // The area runs from (3, 2) to (27, 18); the motif, one unit along +x, grows it to
    // (2, 2)-(28, 18): copies at (10i, 5j) from the rows and columns on or beyond its edges.
    const LONG id = doc.AddHatchPattern(&static_cast<const ShapeHatchPattern&>(MotifPattern(10, 5, 0, 90)));
    ASSERT_GE(id, 0);
    const Hatch2dFeature hatch = UserHatch(id, Rectangle(3, 2, 27, 18, kBlue, 0));
    plotter.Unframe();
    MotifRecorder motifs;
    ASSERT_EQ(motifs.Frame(&doc, paper, graphics.get(), &dc), 1);
    Gdiplus::RectF before, after;
    graphics->GetClipBounds(&before);
    EXPECT_EQ(motifs.DrawHatchFeature(&hatch), 1);
    graphics->GetClipBounds(&after);
    motifs.Unframe();

    std::set<std::pair<long, long>> expected, drawn;
    for (long x = 0; x <= 30; x += 10)
        for (long y = 0; y <= 20; y += 5)
            expected.insert({x, y});
    for (const gp_Pnt2d& p : motifs.starts) {
        const long x = std::lround(p.X()), y = std::lround(p.Y());
        EXPECT_NEAR(p.X(), x, 1e-9);
        EXPECT_NEAR(p.Y(), y, 1e-9);
        drawn.insert({x, y});
    }
    EXPECT_EQ(motifs.starts.size(), expected.size());
    EXPECT_EQ(drawn, expected);
    // Each copy comes on the hatch's layer and takes its pen from it.
    for (int layer : motifs.layers)
        EXPECT_EQ(layer, layerA);
    const QColor byLayer = Q(doc.GetFeatureColor(0, 0, layerA));
    const std::vector<const PaintCall*> lines = CallsOf(PaintCall::Lines);
    ASSERT_EQ(lines.size(), expected.size());
    for (const PaintCall* line : lines)
        EXPECT_EQ(line->pen.color(), byLayer);

    // On a vector target the area clips as one path; the frame's clip is back afterwards.
    const auto& clips = device.engine.clips;
    EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [](const plottest::ClipCall& c) {
        return c.isPath && c.operation == Qt::IntersectClip;
    }));
    EXPECT_TRUE(std::none_of(clips.begin(), clips.end(), [](const plottest::ClipCall& c) { return !c.isPath && c.rectangles > 1; }));
    EXPECT_EQ(before.X, after.X);
    EXPECT_EQ(before.Y, after.Y);
    EXPECT_EQ(before.Width, after.Width);
    EXPECT_EQ(before.Height, after.Height);
}

TEST_F(PlotHatchTest, TurnedAndMirroredLatticesStillReachEveryCopyThatCanTouchTheArea)
{
    // Angles 10 and 70 turned by 30, spacings 4 and 3 scaled by -1.5, from the base (1, 2).
    const gp_Pnt2d base(1, 2);
    const double s1 = 4 * 1.5, s2 = 3 * 1.5;
    const double a1 = 40 * M_PI / 180, a2 = 100 * M_PI / 180;
    const LONG id = doc.AddHatchPattern(&static_cast<const ShapeHatchPattern&>(MotifPattern(4, 3, 10, 70)));
    const Hatch2dFeature hatch = UserHatch(id, Rectangle(6, 5, 30, 22, kBlue, 0), 30, -1.5, base);
    plotter.Unframe();
    MotifRecorder motifs;
    ASSERT_EQ(motifs.Frame(&doc, paper, graphics.get(), &dc), 1);
    EXPECT_EQ(motifs.DrawHatchFeature(&hatch), 1);
    motifs.Unframe();

    // Every copy stands on a lattice point; every lattice point whose motif (1.5 long)
    // reaches the area's rectangle has a copy.
    const gp_Vec2d u1(std::cos(a1) * s1, std::sin(a1) * s1), u2(std::cos(a2) * s2, std::sin(a2) * s2);
    const double det = u1.Crossed(u2);
    std::set<std::pair<long, long>> drawn;
    for (const gp_Pnt2d& p : motifs.starts) {
        const gp_Vec2d d(base, p);
        const double i = d.Crossed(u2) / det, j = u1.Crossed(d) / det;
        EXPECT_NEAR(i, std::round(i), 1e-6);
        EXPECT_NEAR(j, std::round(j), 1e-6);
        drawn.insert({std::lround(i), std::lround(j)});
    }
    EXPECT_EQ(drawn.size(), motifs.starts.size());
    for (long i = -20; i <= 20; ++i)
        for (long j = -20; j <= 20; ++j) {
            const gp_Pnt2d p = base.Translated(u1 * double(i) + u2 * double(j));
            if (p.X() >= 6 - 1.5 && p.X() <= 30 + 1.5 && p.Y() >= 5 - 1.5 && p.Y() <= 22 + 1.5)
                EXPECT_TRUE(drawn.count({i, j})) << i << "," << j;
        }
}

TEST_F(PlotHatchTest, LatticesWithoutCellsOrOfTooManyCopiesDrawNothing)
{
    const Region2dFeature area = Rectangle(3, 2, 27, 18);
    const ShapeHatchPattern parallel = WithEqualAngles(MotifPattern(10, 5, 0, 90));
    ASSERT_EQ(parallel.GetAngle1(), parallel.GetAngle2());
    const ShapeHatchPattern dense = MotifPattern(20.0 / 2000, 20.0 / 2000, 0, 90);
    for (const ShapeHatchPattern* pattern : {&parallel, &dense}) {
        const LONG id = doc.AddHatchPattern(pattern);
        ASSERT_GE(id, 0);
        const Hatch2dFeature hatch = UserHatch(id, area);
        Record();
        plotter.Unframe();
        MotifRecorder motifs;
        ASSERT_EQ(motifs.Frame(&doc, paper, graphics.get(), &dc), 1);
        EXPECT_EQ(motifs.DrawHatchFeature(&hatch), 0);
        motifs.Unframe();
        EXPECT_TRUE(motifs.starts.empty());
        // Only the outline.
        EXPECT_EQ(Calls().size(), 1u);
    }
}
