/*
 * Checks a 2D drawing view by painting it into an in-memory window and reading back the pixels. A
 * fixture builds a document with two layers and its paper, attaches a view to a window, and offers
 * helpers that add features and turn world points into pixel lookups. A test changes the document
 * or the view, marks the picture as outdated, then paints it in one go or in slices, and compares
 * pixels, primitive lists and state flags. Scripted break answers, magenta fills and the window's
 * counters reveal how much work a paint did. Some tests also forward document notices to the view,
 * to check what a change does to a render that is under way.
 */
#include "Circle2dFeature.h"
#include "Cp932.h"
#include "DocumentFeatureTestUtil.h"
#include "DocumentTestUtil.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewPaintTestUtil.h"
#include "DrawingFeatureBase.h"
#include "FeatureRecordTable.h"
#include "FeatureTrackerBase.h"
#include "Graphic2dBase.h"
#include "Graphic2dDataCreator.h"
#include "Graphic2dHatch.h"
#include "GridSetting.h"
#include "GdiplusImage.h"
#include "GroupComponentTestUtil.h"
#include "GuiTestUtil.h"
#include "Image2dFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "MfcTestUtil.h"
#include "Paper2dFeature.h"
#include "PlotSetting.h"
#include "SelectionManager.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using doctest::DocumentProbe;
using painttest::BreakScript;
using painttest::HasColorNear;
using painttest::PaintWindow;
using painttest::PixelOf;

namespace {

// Black, with its own colour and the thinnest pen.
void MakeBlack(Feature2dBase& feature, long layer)
{
    feature.SetLayerID(layer);
    feature.SetColorNo(-1);
    feature.SetColor(0);
}

// A tracker that notes the view and colour it was drawn with.
class DrawnTracker : public RectFeatureTracker {
public:
    using RectFeatureTracker::RectFeatureTracker;
    // Records the call and paints nothing, so a test can check the arguments without looking for
    // handle pixels.
    void Draw(Draw2dView* view, DWORD colour) const override
    {
        drawnView = view;
        drawnColour = colour;
        ++draws;
    }
    // Mutable because Draw is const and still has to note its call.
    mutable Draw2dView* drawnView = nullptr;
    mutable DWORD drawnColour = 0;
    mutable int draws = 0;
};

// Matches the factory signature; the feature type is ignored, so whatever kind of feature is
// selected gets the recording tracker.
FeatureTrackerBase* MakeDrawnTracker(Draw2dDocument* document, long id, FeatureType)
{
    return new DrawnTracker(document, id);
}

// Republishes CreateGraphicData as a public member so that a test can call it directly, and
// inherits the constructors so that it is built just like the view itself.
class ViewProbe : public Draw2dView {
public:
    using Draw2dView::CreateGraphicData;
    using Draw2dView::Draw2dView;
};

} // namespace

// Fixture for the paint tests: SetUp leaves an empty paper, layer A current and a view that has
// not painted yet. No notice function is registered here, so a document change reaches the view
// only if the test calls UpdateView or registers one itself.
class Draw2dViewPaint : public GuiApplicationTest {
protected:
    // The paper has to be fetched before MakeView runs, because MakeView falls back to it when no
    // drawing is given.
    void SetUp() override
    {
        layerA = doc.Layers().AddLayer(-1, "A", LayerFeatureStateEditable);
        layerB = doc.Layers().AddLayer(-1, "B", LayerFeatureStateEditable);
        doc.SetCurrentLayer(layerA);
        paper = doc.GetPaperFeature();
        view = MakeView(window);
    }

    // A paper view of the document over the window, showing (-20, -20) to (460, 340).
    std::unique_ptr<ViewProbe> MakeView(PaintWindow& w, const DrawingFeatureBase* shown = nullptr)
    {
        auto v = std::make_unique<ViewProbe>(&w);
        v->SetDrawDocument(&doc);
        v->SetDrawingFeature(shown ? shown : paper);
        v->SetActiveDrawingFeature(shown ? shown : paper);
        // Without smoothing a thin line keeps its pure colour instead of blending into the
        // background, which the colour lookups rely on.
        v->SetLineSmoothMode(LineSmoothingNone);
        v->ResizeView();
        // The range is 480 by 360 units, the same 4:3 shape as the 400 by 300 window, so one pixel
        // there covers 1.2 units.
        v->SetWorldSpace(gp_Pnt2d(-20, -20), gp_Pnt2d(460, 340));
        return v;
    }
    // A default argument cannot name the non-static member layerA, so -2 stands for it; a null
    // drawing means the paper. Returns the record ID, which tests use to delete, select or find
    // the line again.
    int AddLine(double x1, double y1, double x2, double y2, long layer = -2, const DrawingFeatureBase* d = nullptr)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        MakeBlack(line, layer == -2 ? layerA : layer);
        return doc.AddFeature(&line, d ? d : paper, 0);
    }
    int AddCircle(double x, double y, double r)
    {
        Circle2dFeature circle;
        circle.SetCenterPoint(gp_Pnt2d(x, y));
        circle.SetRadius(r);
        MakeBlack(circle, layerA);
        return doc.AddFeature(&circle, paper, 0);
    }
    // Line i of a 25-column table: a short vertical stroke.
    static gp_Pnt2d StrokeMiddle(int i) { return gp_Pnt2d(10 + (i % 25) * 16, 27 + (i / 25) * 25); }
    // Adds one line feature per stroke. Strokes are 14 units tall and rows are 25 apart, so rows
    // never touch and each stroke can be looked up alone. Stroke 249 falls in column 24 of row 9,
    // with its middle at (394, 252).
    void AddStrokes(int count)
    {
        for (int i = 0; i < count; ++i) {
            const gp_Pnt2d m = StrokeMiddle(i);
            AddLine(m.X(), m.Y() - 7, m.X(), m.Y() + 7);
        }
    }
    // The point is mapped with the fixture's own view whatever window is passed, so that window
    // must show the same world range at the same size.
    bool Lit(const PaintWindow& w, const gp_Pnt2d& p) const
    {
        return HasColorNear(w.front, PixelOf(*view, p), painttest::kBlackPixel, 1);
    }
    // The angle is in degrees. Origin and angle are set by name after the part exists, because
    // AddPart takes only the name.
    int AddPart(const char* name, const gp_Pnt2d& origin, double angle)
    {
        const int id = doc.AddPart(name);
        doc.SetPartDrawingOrigin(CStringFromUtf8(name), origin, 0);
        doc.SetPartDrawingAngle(CStringFromUtf8(name), angle, 0);
        return id;
    }
    // Returns the view's own pointers in list order. Comparing two such lists therefore tests
    // identity: equal pointers mean that primitives were kept, not built anew.
    std::vector<const Graphic2dBase*> List() const
    {
        std::vector<const Graphic2dBase*> list;
        for (int i = 0; i < view->GetGraphicDataCount(); ++i)
            list.push_back(view->GetGraphicData(i));
        return list;
    }
    // Slices of the smallest budget until the render ends: the last result and the count.
    int SliceToEnd(Draw2dView& v, int& slices)
    {
        slices = 0;
        int result = Draw2dView::RenderPaused;
        // The cap ends the loop if a render never finishes; the result is then still RenderPaused,
        // so a caller's check for RenderDone fails instead of the test hanging.
        while (result == Draw2dView::RenderPaused && slices < 100000) {
            // A budget of zero makes the view pause as early as it can, so the render is cut at as
            // many places as possible.
            result = v.RenderSlice(0.0);
            ++slices;
        }
        return result;
    }

    DocumentProbe doc;
    PaintWindow window{400, 300};
    // Declared after doc and window, so it is destroyed before them; the view holds pointers to
    // both.
    std::unique_ptr<ViewProbe> view;
    const DrawingFeatureBase* paper = nullptr;
    long layerA = -1;
    long layerB = -1;
};

// Checks the layers of a paper view from back to front, each at points where no other layer can
// give the expected colour.
TEST_F(Draw2dViewPaint, APaperViewShowsSurroundPaperShadowGridAxisAndFeatures)
{
    GridSetting grid;
    grid.ShowGrid(1);
    grid.SetType(GridDrawTypeLine);
    grid.SetStep(50, 50);
    grid.SetColorRef1(0x00C000);
    grid.SetColorRef2(0x00C000);
    grid.SetGridAllWindow(1);
    ASSERT_EQ(doc.SetDrawingGridSetting(paper->GetDrawingName(), grid, 0), 1);
    AddCircle(225, 160, 40);

    EXPECT_EQ(view->DrawView(nullptr), 1);
    const QImage& img = window.front;
    // The gradient: colour 1 at the top, colour 2 at the bottom.
    EXPECT_TRUE(painttest::Near(img.pixel(1, 1), qRgb(255, 255, 255), 8));
    EXPECT_TRUE(painttest::Near(img.pixel(1, 298), qRgb(127, 191, 255), 8));
    // The framed paper.
    EXPECT_TRUE(HasColorNear(img, PixelOf(*view, gp_Pnt2d(225, 297)), painttest::kBlackPixel));
    // The paper is 420 by 297 units, so this point is on its right edge and the one before on its
    // top edge.
    EXPECT_TRUE(HasColorNear(img, PixelOf(*view, gp_Pnt2d(420, 175)), painttest::kBlackPixel));
    // Neither 160 nor 180 is a multiple of the grid step of 50, and the point lies about 68 units
    // from the centre of the circle with radius 40, so it must be pure paper white.
    EXPECT_TRUE(painttest::Near(img.pixel(PixelOf(*view, gp_Pnt2d(160, 180))), qRgb(255, 255, 255), 0));
    // The shadow of 2.5 mm right of and below the paper.
    const double s = 2.5 / view->GetGraphicManager().GetScale();
    // Compares the channel sums with a margin of 60, so the slight change of the gradient between
    // two nearby heights does not count as a shadow.
    auto darker = [&](const gp_Pnt2d& in, const gp_Pnt2d& out) {
        const QRgb a = img.pixel(PixelOf(*view, in)), b = img.pixel(PixelOf(*view, out));
        return qRed(a) + qGreen(a) + qBlue(a) + 60 < qRed(b) + qGreen(b) + qBlue(b);
    };
    // The shadow reaches s beyond the edge: s / 2 is inside it and 2 * s is outside.
    EXPECT_TRUE(darker(gp_Pnt2d(420 + s / 2, 175), gp_Pnt2d(420 + 2 * s, 175)));
    EXPECT_TRUE(darker(gp_Pnt2d(225, -s / 2), gp_Pnt2d(225, -1.5 * s)));
    EXPECT_FALSE(darker(gp_Pnt2d(420 + s / 2, 290), gp_Pnt2d(420 + 2 * s, 290))); // the shadow ends s below the top
    // The grid, the axis cross at the origin (10 mm of the screen) and the circle.
    const QRgb gridPixel = img.pixel(PixelOf(*view, gp_Pnt2d(100.5, 225)));
    // At y = 225, halfway between the grid lines at 200 and 250, only the vertical line at 100 can
    // colour the pixel. White paper has equal green and red, so the margin of 40 rules it out.
    EXPECT_GT(qGreen(gridPixel), qRed(gridPixel) + 40);
    // The scale gives screen millimetres per world unit, so its inverse is the world length of one
    // millimetre on the screen.
    const double mm = 1.0 / view->GetGraphicManager().GetScale();
    EXPECT_TRUE(HasColorNear(img, PixelOf(*view, gp_Pnt2d(5 * mm, 0)), painttest::kRedPixel));
    EXPECT_TRUE(HasColorNear(img, PixelOf(*view, gp_Pnt2d(0, 5 * mm)), painttest::kRedPixel));
    EXPECT_FALSE(HasColorNear(img, PixelOf(*view, gp_Pnt2d(14 * mm, 0)), painttest::kRedPixel));
    EXPECT_TRUE(Lit(window, gp_Pnt2d(265, 160)));
    EXPECT_TRUE(Lit(window, gp_Pnt2d(225, 120)));
    // The circle is only an outline, so its centre stays free of black.
    EXPECT_FALSE(Lit(window, gp_Pnt2d(225, 160)));
}

TEST_F(Draw2dViewPaint, TheAxisCrossSitsAtTheActiveDrawingsOriginAndAngle)
{
    AddPart("P", gp_Pnt2d(200, 150), 30);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByName(CStringFromUtf8("P"));
    // Only the active drawing changes; the view goes on showing the paper, so the cross must move
    // without the picture becoming a part view.
    view->SetActiveDrawingFeature(part);
    EXPECT_EQ(view->DrawView(nullptr), 1);
    const double mm = 1.0 / view->GetGraphicManager().GetScale();
    const double c = std::cos(30 * PI180), s = std::sin(30 * PI180);
    // Five millimetres along the part's own x axis, whose direction at 30 degrees is (cos, sin),
    // about (0.866, 0.5). The next check takes the y axis, (-sin, cos).
    EXPECT_TRUE(HasColorNear(window.front, PixelOf(*view, gp_Pnt2d(200 + 5 * mm * c, 150 + 5 * mm * s)),
        painttest::kRedPixel));
    EXPECT_TRUE(HasColorNear(window.front, PixelOf(*view, gp_Pnt2d(200 - 5 * mm * s, 150 + 5 * mm * c)),
        painttest::kRedPixel));
    EXPECT_FALSE(HasColorNear(window.front, PixelOf(*view, gp_Pnt2d(5 * mm, 0)), painttest::kRedPixel));
}

TEST_F(Draw2dViewPaint, APartViewIsClearedToItsBackground)
{
    AddPart("P", gp_Pnt2d(0, 0), 0);
    PaintWindow partWindow(200, 100);
    auto partView = MakeView(partWindow, doc.GetDrawingFeatureByName(CStringFromUtf8("P")));
    // A COLORREF keeps red in its lowest byte, so 0x663311 is red 0x11, green 0x33 and blue 0x66,
    // the order in which qRgb expects them below.
    partView->SetPartBackColor(0x663311);
    EXPECT_EQ(partView->DrawView(nullptr), 1);
    EXPECT_EQ(partWindow.front.pixel(5, 5), qRgb(0x11, 0x33, 0x66));
    EXPECT_EQ(partWindow.front.pixel(195, 5), qRgb(0x11, 0x33, 0x66));
}

// Two views of the same document are painted side by side, one in a single call and one in the
// smallest slices, and their windows must match pixel for pixel.
TEST_F(Draw2dViewPaint, ARenderSlicedAtEveryBoundaryGivesThePixelsOfOnePaint)
{
    GridSetting grid;
    grid.ShowGrid(1);
    grid.SetType(GridDrawTypePoint);
    grid.SetStep(10, 10);
    grid.SetGridAllWindow(1);
    ASSERT_EQ(doc.SetDrawingGridSetting(paper->GetDrawingName(), grid, 0), 1);
    AddStrokes(60);
    AddCircle(300, 200, 30);
    Text2dFeature text;
    text.SetText(CStringFromUtf8("文字 abc"));
    text.SetPoint(gp_Pnt2d(50, 250));
    text.SetTextHeight(12);
    MakeBlack(text, layerA);
    ASSERT_GT(doc.AddFeature(&text, paper, 0), 0);

    PaintWindow slicedWindow(400, 300);
    auto sliced = MakeView(slicedWindow);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "building the list" : "redrawing the list");
        ASSERT_EQ(view->DrawView(nullptr), 1);
        int slices = 0;
        EXPECT_EQ(SliceToEnd(*sliced, slices), Draw2dView::RenderDone);
        // There are 62 primitives, 60 strokes plus the circle and the text, so at least one pause
        // per primitive is expected besides those of the background.
        EXPECT_GT(slices, 62);
        EXPECT_EQ(sliced->IsDirty(), 0);
        EXPECT_EQ(sliced->IsRenderInProgress(), 0);
        EXPECT_TRUE(slicedWindow.front == window.front);
        // Marks both views dirty but keeps their lists, so the second pass redraws existing
        // primitives instead of building them.
        view->UpdateView(0, 0);
        sliced->UpdateView(0, 0);
    }
}

TEST_F(Draw2dViewPaint, ANewPictureIsClearedBandByBandBeforeItsBackground)
{
    AddStrokes(20);
    PaintWindow oneWindow(1200, 800);
    auto one = MakeView(oneWindow);
    ASSERT_EQ(one->DrawView(nullptr), 1);
    PaintWindow slicedWindow(1200, 800);
    auto sliced = MakeView(slicedWindow);
    // Makes the first picture in one paint, so the slices counted below begin with the render that
    // needs a second one.
    ASSERT_EQ(sliced->DrawView(nullptr), 1);
    // The window keeps the picture it shows while a render runs: the first render gets a new
    // one, the others draw over the picture before the last.
    int slices[3] = {0, 0, 0};
    for (int& count : slices) {
        sliced->UpdateView(0, 0);
        ASSERT_EQ(SliceToEnd(*sliced, count), Draw2dView::RenderDone);
        EXPECT_TRUE(slicedWindow.front == oneWindow.front);
    }
    // Both of these renders draw over a picture that already exists, so they must take the same
    // number of slices.
    EXPECT_EQ(slices[2], slices[1]);
    // A band is at most 64 KiB of the 3.84 MB picture: a slice each.
    EXPECT_GE(slices[0] - slices[1], 58);
}

TEST_F(Draw2dViewPaint, ASlicedRenderAfterAChangeKeepsNoPixelOfThePictureBefore)
{
    std::vector<int> ids;
    for (int i = 0; i < 80; ++i) {
        const gp_Pnt2d m = StrokeMiddle(i);
        ids.push_back(AddLine(m.X(), m.Y() - 7, m.X(), m.Y() + 7));
    }
    PaintWindow slicedWindow(400, 300);
    auto sliced = MakeView(slicedWindow);
    int slices = 0;
    ASSERT_EQ(SliceToEnd(*sliced, slices), Draw2dView::RenderDone);
    // Every second stroke goes, 40 of 80. Any of them still visible later would be a leftover of
    // the earlier picture.
    for (size_t i = 0; i < ids.size(); i += 2)
        ASSERT_EQ(doc.DeleteFeature(ids[i], 0), 1);
    // Both the paper view and a part view, each against one paint of the same view.
    AddPart("P", gp_Pnt2d(0, 0), 0);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByName(CStringFromUtf8("P"));
    for (int i = 0; i < 10; ++i)
        AddLine(20 + 30 * i, 40, 30 + 30 * i, 200, layerA, part);
    for (const DrawingFeatureBase* shown : {paper, part}) {
        SCOPED_TRACE(shown == paper ? "paper" : "part");
        PaintWindow oneWindow(400, 300);
        auto one = MakeView(oneWindow, shown);
        ASSERT_EQ(one->DrawView(nullptr), 1);
        sliced->SetDrawingFeature(shown);
        sliced->SetActiveDrawingFeature(shown);
        // The first argument clears the list, which is needed because it still holds the
        // primitives of the drawing or document state shown before.
        sliced->UpdateView(1, 0);
        ASSERT_EQ(SliceToEnd(*sliced, slices), Draw2dView::RenderDone);
        // Makes sure the render really paused in between; one finished in a single slice would
        // prove nothing about leftovers.
        EXPECT_GT(slices, 3);
        EXPECT_TRUE(slicedWindow.front == oneWindow.front);
        // Drawn again, the view draws on the picture that the window showed before.
        sliced->UpdateView(0, 0);
        ASSERT_EQ(SliceToEnd(*sliced, slices), Draw2dView::RenderDone);
        EXPECT_TRUE(slicedWindow.front == oneWindow.front);
    }
}

TEST_F(Draw2dViewPaint, TheSecondPaintOfAnUnchangedViewOnlyCopiesThePicture)
{
    // With 120 strokes the break procedure is asked at least once in the first paint, so an
    // unchanged count afterwards is meaningful.
    AddStrokes(120);
    BreakScript::Reset(1);
    view->SetBreakProc(&BreakScript::Proc);
    EXPECT_EQ(view->DrawView(nullptr), 1);
    const int calls = BreakScript::calls;
    EXPECT_GT(calls, 0);
    const QImage picture = window.front.copy();
    // Overwrites the window so that the final comparison can only succeed if the second paint
    // really copied the picture back.
    window.front.fill(Qt::magenta);
    EXPECT_EQ(view->DrawView(nullptr), 1);
    EXPECT_EQ(BreakScript::calls, calls);
    EXPECT_TRUE(window.front == picture);
}

// A redraw asks the break procedure before every 100th primitive: an answer of 0 stops it there
// and 1 lets it go on.
TEST_F(Draw2dViewPaint, ARedrawBreaksOffBeforeThe100thPrimitive)
{
    AddStrokes(250);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    ASSERT_EQ(view->GetGraphicDataCount(), 250);
    // The answer the break procedure gives, how often it must be asked, and what DrawView must
    // return.
    struct Case {
        int answer;
        int calls;
        int result;
    };
    // Stopping takes a single question. Going on takes two, before primitives 100 and 200, since
    // 250 strokes never reach a third.
    for (const Case& c : {Case{0, 1, 0}, Case{1, 2, 1}}) {
        SCOPED_TRACE(c.answer);
        view->UpdateView(0, 0);
        const int invalidations = window.invalidations;
        BreakScript::Reset(c.answer);
        view->SetBreakProc(&BreakScript::Proc);
        // Blanks the window, so strokes found afterwards come from this paint and not from the one
        // before.
        window.front.fill(Qt::white);
        EXPECT_EQ(view->DrawView(nullptr), c.result);
        EXPECT_EQ(BreakScript::calls, c.calls);
        EXPECT_EQ(view->IsDirty(), c.answer == 0 ? 1 : 0);
        // A paint that broke off has to invalidate the window so that another paint follows; a
        // finished one must not ask for more.
        EXPECT_EQ(window.invalidations > invalidations, c.answer == 0);
        // Index 98 is the 99th stroke, the last one drawn before the question; index 99 is the
        // 100th and the first left out. The unfinished picture is shown in the window all the
        // same.
        EXPECT_TRUE(Lit(window, StrokeMiddle(98)));
        EXPECT_EQ(Lit(window, StrokeMiddle(99)), c.answer != 0);
        EXPECT_EQ(Lit(window, StrokeMiddle(249)), c.answer != 0);
        EXPECT_EQ(view->GetGraphicDataCount(), 250);
    }
}

TEST_F(Draw2dViewPaint, ABrokenWalkKeepsWhatItBuiltAndTheNextPaintBuildsOn)
{
    AddStrokes(250);
    BreakScript::Reset(0);
    view->SetBreakProc(&BreakScript::Proc);
    EXPECT_EQ(view->DrawView(nullptr), 0);
    EXPECT_EQ(BreakScript::calls, 1);
    // The walk that builds the list asks sooner than a redraw does: it stops at its first question
    // with 49 primitives built.
    EXPECT_EQ(view->GetGraphicDataCount(), 49);
    EXPECT_EQ(view->GetBuildState(), 0);
    EXPECT_EQ(view->IsDirty(), 1); // the drawing is still incomplete
    const std::vector<const Graphic2dBase*> first = List();

    BreakScript::Reset(1);
    EXPECT_EQ(view->DrawView(nullptr), 1);
    ASSERT_EQ(view->GetGraphicDataCount(), 250);
    // State 2 means that the walk reached the end; state 0, seen after the break, means that the
    // next paint still has to walk.
    EXPECT_EQ(view->GetBuildState(), 2);
    EXPECT_EQ(view->IsDirty(), 0);
    const std::vector<const Graphic2dBase*> all = List();
    // The first 49 pointers must be the same objects, so the second walk went on from the kept
    // list. The count checked above guarantees that the longer list has enough elements for this
    // comparison.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), all.begin()));
    EXPECT_TRUE(Lit(window, StrokeMiddle(0)));
    EXPECT_TRUE(Lit(window, StrokeMiddle(249)));

    // In build state 2 a paint only redraws: a feature added without notice stays unlisted.
    AddLine(300, 250, 400, 250);
    view->UpdateView(0, 0);
    EXPECT_EQ(view->DrawView(nullptr), 1);
    EXPECT_EQ(view->GetGraphicDataCount(), 250);
    EXPECT_TRUE(List() == all);
}

// Unlike the paper view, a part view stays in build state 0 even after a complete paint, so every
// dirty paint walks the records again and matches them against its list.
TEST_F(Draw2dViewPaint, APartViewWalksOnEveryDirtyPaintWithoutBuildingTwice)
{
    AddPart("P", gp_Pnt2d(0, 0), 0);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByName(CStringFromUtf8("P"));
    PaintWindow partWindow(400, 300);
    auto partView = MakeView(partWindow, part);
    AddLine(0, 0, 100, 0, layerA, part);
    AddLine(0, 10, 100, 10, layerA, part);
    const int middle = AddLine(0, 20, 100, 20, layerA, part);
    const int last = AddLine(0, 30, 100, 30, layerA, part);
    ASSERT_EQ(partView->DrawView(nullptr), 1);
    EXPECT_EQ(partView->GetGraphicDataCount(), 4);
    EXPECT_EQ(partView->GetBuildState(), 0);
    const Graphic2dBase* firstPrimitive = partView->GetGraphicData(0);

    AddLine(0, 40, 100, 40, layerA, part);
    partView->UpdateView(0, 0);
    ASSERT_EQ(partView->DrawView(nullptr), 1);
    EXPECT_EQ(partView->GetGraphicDataCount(), 5);
    // The same pointer shows that the walk reused the primitive and appended only the new line.
    EXPECT_EQ(partView->GetGraphicData(0), firstPrimitive);
    EXPECT_EQ(partView->GetBuildState(), 0);

    // A record gone without a clear: the walk finds the mismatch and builds from there.
    ASSERT_EQ(doc.DeleteFeature(middle, 0), 1);
    partView->UpdateView(0, 0);
    ASSERT_EQ(partView->DrawView(nullptr), 1);
    ASSERT_EQ(partView->GetGraphicDataCount(), 4);
    EXPECT_EQ(partView->GetGraphicData(0), firstPrimitive);
    // With the third line gone the fourth moves up to index 2, ahead of the line added last.
    EXPECT_EQ(partView->GetGraphicData(2)->m_recordID, last);
}

TEST_F(Draw2dViewPaint, HiddenLayersAndDrawingsArePaintedOnlyWhileCurrentOrActive)
{
    const long hidden = doc.Layers().AddLayer(-1, "H", LayerFeatureStateNotDisplay);
    const int onHidden = AddLine(50, 100, 150, 100, hidden);
    AddPart("P", gp_Pnt2d(0, 0), 0);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByName(CStringFromUtf8("P"));
    ASSERT_EQ(doc.SetDrawingState(part->GetDrawingName(), DrawingStateHidden, 0), 1);
    const int onPart = AddLine(50, 200, 150, 200, layerA, part);

    // Clears the list before painting, so visibility is decided anew for each record, then looks
    // for the record among the built primitives. A hidden record must not be in the list at all,
    // not merely be left undrawn.
    auto painted = [&](int recordID) {
        view->UpdateView(1, 0);
        EXPECT_EQ(view->DrawView(nullptr), 1);
        for (const Graphic2dBase* data : List())
            if (data->m_recordID == recordID)
                return true;
        return false;
    };
    EXPECT_FALSE(painted(onHidden));
    EXPECT_FALSE(painted(onPart));
    EXPECT_FALSE(Lit(window, gp_Pnt2d(100, 100)));
    // The layer is still set to not displayed; being current is what makes it paint.
    doc.SetCurrentLayer(hidden);
    EXPECT_TRUE(painted(onHidden));
    EXPECT_TRUE(Lit(window, gp_Pnt2d(100, 100)));
    // The drawing state is still hidden as well; activating the part in the document is enough to
    // show it.
    ASSERT_EQ(doc.ActivateDrawingFeature(part, 0), 1);
    EXPECT_TRUE(painted(onPart));
    EXPECT_TRUE(Lit(window, gp_Pnt2d(100, 200)));
}

// The list is ordered by layer first and by record within a layer. A group on layer 0 with lines
// on A and B therefore appears twice under one record ID, and the line added after it on layer A
// comes between the two.
TEST_F(Draw2dViewPaint, AGroupOnLayerZeroIsPaintedUnderEachOfItsLayers)
{
    Line2dFeature onA, onB;
    onA.SetPoint(gp_Pnt2d(10, 10), gp_Pnt2d(20, 10));
    MakeBlack(onA, layerA);
    onB.SetPoint(gp_Pnt2d(10, 20), gp_Pnt2d(20, 20));
    MakeBlack(onB, layerB);
    const DrawGroup2dFeature group = grouptest::Group("span", {&onA, &onB}, 0);
    const int groupID = doc.AddFeature(&group, paper, 0);
    ASSERT_GT(groupID, 0);
    const int lineA = AddLine(30, 30, 40, 30, layerA);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    const std::vector<const Graphic2dBase*> list = List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->m_recordID, groupID);
    EXPECT_EQ(list[0]->m_layerID, layerA);
    EXPECT_EQ(list[1]->m_recordID, lineA);
    EXPECT_EQ(list[2]->m_recordID, groupID);
    EXPECT_EQ(list[2]->m_layerID, layerB);
}

TEST_F(Draw2dViewPaint, BlackFeaturesTurnWhiteOnABlackBackground)
{
    AddCircle(225, 160, 40);
    AddPart("P", gp_Pnt2d(0, 0), 0);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByName(CStringFromUtf8("P"));
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(225, 160));
    circle.SetRadius(40);
    MakeBlack(circle, layerA);
    ASSERT_GT(doc.AddFeature(&circle, part, 0), 0);
    PaintWindow partWindow(400, 300);
    auto partView = MakeView(partWindow, part);

    // Which view is painted, its background, and the colour in which a black feature must then
    // appear.
    struct Case {
        bool paperView;
        COLORREF background;
        QRgb feature;
    };
    for (const Case& c : {Case{true, 0x000000, painttest::kWhitePixel}, Case{true, 0xFFFFFF, painttest::kBlackPixel},
             Case{false, 0x000000, painttest::kWhitePixel}, Case{false, 0xFFFFFF, painttest::kBlackPixel}}) {
        SCOPED_TRACE(std::to_string(c.paperView) + " " + std::to_string(c.background));
        Draw2dView& v = c.paperView ? static_cast<Draw2dView&>(*view) : *partView;
        PaintWindow& w = c.paperView ? window : partWindow;
        if (c.paperView)
            v.SetPaperColor(c.background);
        else
            v.SetPartBackColor(c.background);
        // UpdateView is not called here: setting the colour must by itself make the view paint a
        // new picture.
        ASSERT_EQ(v.DrawView(nullptr), 1);
        // The point (265, 160) is the rightmost point of the circle, 225 + 40; the centre checked
        // next must show the plain background.
        EXPECT_TRUE(HasColorNear(w.front, PixelOf(v, gp_Pnt2d(265, 160)), c.feature, 1, 0));
        EXPECT_TRUE(painttest::Near(w.front.pixel(PixelOf(v, gp_Pnt2d(225, 160))),
            c.background ? painttest::kWhitePixel : painttest::kBlackPixel, 0));
    }
}

TEST_F(Draw2dViewPaint, SelectedRecordsAreDrawnInTheSelectionColour)
{
    const int selected = AddLine(50, 100, 150, 100);
    AddLine(50, 200, 150, 200);
    // Selects through the record table alone, without the selection manager, so no tracker is
    // involved and only the line's own colour is tested.
    ASSERT_EQ(doc.GetFeatureRecordTable()->SetRecordSelect(selected, 1), 1);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    EXPECT_TRUE(HasColorNear(window.front, PixelOf(*view, gp_Pnt2d(100, 100)), painttest::kYellowPixel, 1, 0));
    EXPECT_TRUE(Lit(window, gp_Pnt2d(100, 200)));
    EXPECT_TRUE(view->GetGraphicData(0)->m_selected);
    EXPECT_FALSE(view->GetGraphicData(1)->m_selected);
}

TEST_F(Draw2dViewPaint, TheSelectionTrackerDrawsItsHandlesInTheSelectionColour)
{
    // The factory is shared by the whole program, so the previous one is kept and put back at the
    // end for the tests that follow.
    const FeatureTrackerFactory previousFactory = FeatureTrackerBase::GetTrackerFactory();
    FeatureTrackerBase::SetTrackerFactory(&MakeDrawnTracker);
    const int line = AddLine(50, 100, 150, 100);
    SelectionManager& selection = *doc.GetSelectionManager();
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(line));
    ASSERT_EQ(selection.SelectFeatures(ids, 0, 1), 1);
    // The cast succeeds only if the selection manager really made its tracker through the factory
    // set above.
    const auto* tracker = dynamic_cast<const DrawnTracker*>(selection.GetFeatureTracker());
    ASSERT_NE(tracker, nullptr);
    view->SetSelectedFeatureColor(RGB(10, 20, 30));

    ASSERT_EQ(view->DrawView(nullptr), 1);
    EXPECT_EQ(tracker->draws, 1);
    EXPECT_EQ(tracker->drawnView, view.get());
    EXPECT_EQ(tracker->drawnColour, static_cast<DWORD>(RGB(10, 20, 30)));

    // From here on the tracker pointer is not used again, since the selection it belonged to is
    // gone. The paint that follows must still succeed with nothing selected.
    selection.UnselectAll(0);
    view->UpdateView(0, 0);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    FeatureTrackerBase::SetTrackerFactory(previousFactory);
}

// The hatch is a single primitive that owns its regions and pattern lines, so the selected flag
// has to be passed on to those parts as well.
TEST_F(Draw2dViewPaint, ASelectedHatchSelectsItsRegionsAndPatternLines)
{
    const LineHatchPattern pattern = docfeaturetest::LinePattern("lines", 2.0);
    const LONG patternID = doc.AddHatchPattern(&pattern);
    ASSERT_NE(patternID, -1);
    const Hatch2dFeature hatch = docfeaturetest::UserHatch(patternID, layerA);
    const int id = doc.AddFeature(&hatch, paper, 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(doc.GetFeatureRecordTable()->SetRecordSelect(id, 1), 1);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    ASSERT_EQ(view->GetGraphicDataCount(), 1);
    const auto* data = dynamic_cast<const Graphic2dLinePatternHatch*>(view->GetGraphicData(0));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->m_selected);
    EXPECT_TRUE(data->GetOuterRegion()->m_selected);
    // Without at least one line the loop below would check nothing and still pass.
    ASSERT_GT(data->GetLineCount(), 0);
    for (int i = 0; i < data->GetLineCount(); ++i)
        EXPECT_TRUE(data->GetLine(i)->m_selected);
}

TEST_F(Draw2dViewPaint, ARecordIdOfZeroIsRefused)
{
    Graphic2dDataCreator creator;
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1));
    line.SetRecordID(0);
    EXPECT_MFC_THROW(view->CreateGraphicData(creator, &line), CInvalidArgException);
    // An ID of -1 is accepted while 0 throws, so only zero counts as invalid among the values
    // tried here.
    line.SetRecordID(-1);
    // The caller owns the created primitive; the unique_ptr frees it.
    std::unique_ptr<Graphic2dBase> data(view->CreateGraphicData(creator, &line));
    EXPECT_NE(data, nullptr);
}

TEST_F(Draw2dViewPaint, ThePrintRangeFrameFollowsTheRangeMode)
{
    AddLine(100, 100, 200, 150);
    // The range is 120 by 90 units on 400 by 300 pixels, or 0.3 units per pixel, so points 2 units
    // from the frame lie almost 7 pixels away and can be told apart from it.
    view->SetWorldSpace(gp_Pnt2d(90, 90), gp_Pnt2d(210, 180));
    view->SetPrintRangeVisible(1);
    struct Case {
        PlotRangeMode mode;
        gp_Pnt2d onFrame;
    };
    // Mode 1 lies 2 units outside the features; mode 2 with a void range frames the paper.
    for (const Case& c : {Case{PlotRangeAllFeatures, gp_Pnt2d(98, 125)}, Case{PlotRangePaper, gp_Pnt2d(150, 0)},
             Case{PlotRangePrintRange, gp_Pnt2d(150, 0)}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The document's setting is copied, changed and handed back as a whole.
        PlotSetting plot(*doc.GetPlotSetting());
        ASSERT_EQ(plot.SetRangeMode(c.mode), 1);
        doc.SetPlotSetting(plot);
        if (c.mode == PlotRangePaper)
            view->SetWorldSpace(gp_Pnt2d(90, -30), gp_Pnt2d(210, 60));
        view->UpdateView(0, 0);
        ASSERT_EQ(view->DrawView(nullptr), 1);
        EXPECT_TRUE(HasColorNear(window.front, PixelOf(*view, c.onFrame), painttest::kRedPixel, 1, 0));
        if (c.mode == PlotRangeAllFeatures) {
            // The line starts at x = 100, so the frame runs at 98. Checking 96 and 100 as well
            // pins the distance to 2 units.
            EXPECT_FALSE(HasColorNear(window.front, PixelOf(*view, gp_Pnt2d(96, 125)), painttest::kRedPixel, 1, 60));
            EXPECT_FALSE(HasColorNear(window.front, PixelOf(*view, gp_Pnt2d(100, 125)), painttest::kRedPixel, 1, 60));
        }
    }
}

// A view without a window refuses each of these calls and stays clean. The second half shows the
// two arguments of UpdateView on a real view: the first clears the list, the second updates the
// window at once.
TEST_F(Draw2dViewPaint, UpdateWithoutAWindowDoesNothing)
{
    ViewProbe bare(nullptr);
    bare.SetDrawDocument(&doc);
    EXPECT_EQ(bare.UpdateView(1, 0), 0);
    EXPECT_EQ(bare.IsDirty(), 0);
    EXPECT_EQ(bare.RestoreView(), 0);
    EXPECT_EQ(bare.BeginDraw(nullptr), 0);
    EXPECT_EQ(bare.RenderSlice(0), Draw2dView::RenderIdle);

    AddStrokes(3);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    // The list of three survives because the first argument is 0; only the window's update counter
    // moves.
    EXPECT_EQ(view->UpdateView(0, 1), 1);
    EXPECT_EQ(window.updates, 1);
    EXPECT_EQ(view->GetGraphicDataCount(), 3);
    EXPECT_EQ(view->UpdateView(1, 0), 1);
    EXPECT_EQ(view->GetGraphicDataCount(), 0);
    EXPECT_EQ(view->GetBuildState(), 0);
}

TEST_F(Draw2dViewPaint, RestoreCopiesBackExactlyTheRegisteredAreas)
{
    AddCircle(225, 160, 40);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    const QImage picture = window.front.copy();
    window.front.fill(Qt::magenta);
    view->GetGraphicManager().AddRedrawClip(Gdiplus::RectF(100, 100, 50, 40));
    EXPECT_EQ(view->RestoreView(), 1);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // The registered area covers x 100 to 150 and y 100 to 140 and is widened by one pixel
            // on each side, so x 99 to 150 and y 99 to 140 are restored and the rest stays
            // magenta.
            const bool inside = x >= 99 && x < 151 && y >= 99 && y < 141;
            ASSERT_EQ(window.front.pixel(x, y), inside ? picture.pixel(x, y) : qRgb(255, 0, 255)) << x << "," << y;
        }
    EXPECT_EQ(view->RestoreView(), 0); // nothing registered any more
}

TEST_F(Draw2dViewPaint, RestoreDuringAnUnfinishedRenderUsesTheLastCompletePicture)
{
    AddStrokes(100);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    const QImage picture = window.front.copy();
    view->SetPaperColor(0x000000);
    // The new paper colour has already made the view dirty, so this slice starts a render and
    // pauses before any of it may be shown.
    ASSERT_EQ(view->RenderSlice(0), Draw2dView::RenderPaused);
    ASSERT_EQ(view->IsRenderInProgress(), 1);
    window.front.fill(Qt::magenta);
    view->GetGraphicManager().AddRedrawClip(Gdiplus::RectF(150, 120, 30, 30));
    EXPECT_EQ(view->RestoreView(), 1);
    EXPECT_EQ(window.front.pixel(160, 130), picture.pixel(160, 130));
    // White is the old paper. Black here would mean that the area came from the unfinished
    // picture. The 100 strokes fill only the lowest four rows, so none crosses this pixel.
    EXPECT_EQ(window.front.pixel(160, 130), qRgb(255, 255, 255));
    EXPECT_EQ(window.front.pixel(10, 10), qRgb(255, 0, 255));
}

TEST_F(Draw2dViewPaint, OverlayDrawingTakesTheOneDrawingContext)
{
    // With a null argument the view fetches a context from the window itself and holds it until
    // EndDraw; a second BeginDraw is refused in the meantime.
    EXPECT_EQ(view->BeginDraw(nullptr), 1);
    EXPECT_NE(view->GetOverlayGraphics(), nullptr);
    EXPECT_EQ(view->GetDrawDC(), &window.dc);
    EXPECT_EQ(view->BeginDraw(&window.dc), 0);
    // No slice runs while the window is drawn on, nor while an undo step is open.
    view->UpdateView(0, 0);
    EXPECT_EQ(view->RenderSlice(0), Draw2dView::RenderPostponed);
    EXPECT_EQ(view->EndDraw(), 1);
    // Each context taken from the window must have been given back by now.
    EXPECT_EQ(window.releases, window.dcs);
    EXPECT_EQ(view->EndDraw(), 0);
    EXPECT_EQ(view->GetOverlayGraphics(), nullptr);
    ASSERT_EQ(doc.BeginUndoOperation("step"), 1);
    EXPECT_EQ(view->RenderSlice(0), Draw2dView::RenderPostponed);
    doc.EndUndoOperation();
    EXPECT_NE(view->RenderSlice(0), Draw2dView::RenderPostponed);

    // The window now hands out no context, and both ways of drawing must report this with 0.
    window.hasDC = false;
    EXPECT_EQ(view->BeginDraw(nullptr), 0);
    EXPECT_EQ(view->DrawView(nullptr), 0);
}

// Here the event loop advances the render rather than the test. The first half lets it finish; the
// second destroys a view in mid-render and checks that nothing is drawn for it later.
TEST_F(Draw2dViewPaint, TheDriverFinishesARenderAndStopsWithItsView)
{
    AddStrokes(200);
    ASSERT_EQ(view->UpdateView(1, 1), 1);
    EXPECT_GT(window.dcs, 0); // the first slice ran at once
    // The bound keeps a render that never finishes from hanging the test; the checks below then
    // fail instead.
    for (int i = 0; i < 10000 && (view->IsDirty() || view->IsRenderInProgress()); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(view->IsDirty(), 0);
    EXPECT_EQ(view->GetGraphicDataCount(), 200);
    EXPECT_TRUE(Lit(window, StrokeMiddle(199)));

    PaintWindow other(400, 300);
    auto doomed = MakeView(other);
    ASSERT_EQ(doomed->UpdateView(1, 0), 1);
    ASSERT_EQ(doomed->RenderSlice(0), Draw2dView::RenderPaused);
    ASSERT_EQ(doomed->IsRenderInProgress(), 1);
    const int dcs = other.dcs;
    // The window outlives its view, so its context counter can still show whether a slice ran
    // after this.
    doomed.reset();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(other.dcs, dcs);
}

namespace {

// Passes document notices on to the view that was registered as the user pointer with
// SetNotifyFunction.
int ForwardNotice(NotifyInfoBase* notice, void* user)
{
    static_cast<Draw2dView*>(user)->OnDocumentNotice(notice);
    return 1;
}

} // namespace

// A change in the middle of a render has one of three effects: the render goes on, it starts again
// with the same list, or the list is dropped as well. Each case makes a real document change and
// checks which effect follows.
TEST_F(Draw2dViewPaint, NoticesDuringARenderDropRestartOrKeepIt)
{
    AddStrokes(120);
    const int victim = AddLine(300, 280, 320, 280);
    doc.SetNotifyFunction(&ForwardNotice, view.get());
    // listKept tells whether the primitives survive the notice, goesOn whether the paused render
    // does. A render can restart with its list kept, but in these cases it never goes on without
    // one.
    struct Case {
        const char* what;
        std::function<void()> notice;
        bool listKept;
        bool goesOn;
    };
    // The order matters: the third case adds a line that the later ones also draw, and the
    // deletion comes last because it removes the victim.
    const std::vector<Case> cases = {
        {"kind 11", [&] { doc.SetTextSetting(*doc.GetTextSetting()); }, true, true},
        {"kind 4", [&] { doc.SetLayerColorNo(layerB, 5, 0); }, true, false},
        {"kind 5 code 1", [&] { AddLine(0, 0, 1, 1); }, true, false},
        {"kind 2", [&] { doc.UpdateAllFeatures(1); }, false, false},
        {"kind 5 code 2", [&] { doc.DeleteFeature(victim, 0); }, false, false},
    };
    // The first two sliced renders make the view's pictures, clearing them band by band.
    for (int i = 0; i < 2; ++i) {
        // A 400 by 300 picture has 480,000 bytes, at least 8 bands of 64 KiB. Without these two
        // renders the clearing would use up most of the ten slices below and blur the slice
        // counts.
        view->UpdateView(0, 0);
        int slices = 0;
        ASSERT_EQ(SliceToEnd(*view, slices), Draw2dView::RenderDone);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(view->DrawView(nullptr), 1);
        const int count = view->GetGraphicDataCount();
        view->UpdateView(0, 0);
        // Ten slices leave the render well before its end, so the notice arrives while strokes are
        // still waiting.
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(view->RenderSlice(0), Draw2dView::RenderPaused);
        c.notice();
        EXPECT_EQ(view->GetGraphicDataCount(), c.listKept ? count : 0);
        EXPECT_EQ(view->IsRenderInProgress(), c.goesOn ? 1 : 0);
        // Dirty in every case: even a render that goes on has not finished yet.
        EXPECT_EQ(view->IsDirty(), 1);
        int slices = 0;
        EXPECT_EQ(SliceToEnd(*view, slices), Draw2dView::RenderDone);
        // Going on, the render needs fewer slices than the 120 strokes and more of a new one.
        EXPECT_EQ(slices < 120, c.goesOn);
    }
}

TEST_F(Draw2dViewPaint, AnImageDeletedBetweenSlicesIsNeverDrawnAgain)
{
    AddStrokes(150);
    Image2dFeature image;
    image.SetPoint(gp_Pnt2d(300, 200));
    image.SetWidth(60);
    image.SetHeight(40);
    MakeBlack(image, layerA);
    QImage red(4, 3, QImage::Format_ARGB32);
    red.fill(Qt::red);
    std::unique_ptr<Gdiplus::Image> picture(new Gdiplus::Bitmap(red));
    image.SetImage(picture.get());
    const int imageID = doc.AddFeature(&image, paper, 0);
    ASSERT_GT(imageID, 0);
    doc.SetNotifyFunction(&ForwardNotice, view.get());

    ASSERT_EQ(view->DrawView(nullptr), 1);
    ASSERT_EQ(view->GetGraphicDataCount(), 151);
    // The image spans (300, 200) to (360, 240), so this is its middle. The 150 strokes end at y =
    // 159, so nothing else is drawn there.
    ASSERT_TRUE(HasColorNear(window.front, PixelOf(*view, gp_Pnt2d(330, 220)), painttest::kRedPixel, 2, 60));
    view->UpdateView(0, 0);
    // The image is the last of 151 primitives, so after 20 slices it is still waiting to be drawn
    // when its record is deleted.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(view->RenderSlice(0), Draw2dView::RenderPaused);
    // The forwarded notice has to make the view give up its primitive for the image before the
    // next slice runs.
    ASSERT_EQ(doc.DeleteFeature(imageID, 0), 1);
    int slices = 0;
    EXPECT_EQ(SliceToEnd(*view, slices), Draw2dView::RenderDone);
    EXPECT_EQ(view->GetGraphicDataCount(), 150);
    EXPECT_FALSE(HasColorNear(window.front, PixelOf(*view, gp_Pnt2d(330, 220)), painttest::kRedPixel, 2, 60));
}

TEST_F(Draw2dViewPaint, AZoomedInRedrawVisitsOnlyWhatItShowsWithThePixelsOfAFullWalk)
{
    // More strokes than the index leaves unindexed, then a view of a corner.
    for (int i = 0; i < 3000; ++i)
        AddLine(10 + (i % 60) * 6.5, 10 + (i / 60) * 5.5, 13 + (i % 60) * 6.5, 14 + (i / 60) * 5.5);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    ASSERT_EQ(view->GetGraphicDataCount(), 3000);
    // A range of 40 by 30 units, or 0.1 units per pixel, out of strokes that spread over nearly
    // the whole paper.
    view->SetWorldSpace(gp_Pnt2d(40, 40), gp_Pnt2d(80, 70));
    view->UpdateView(0, 0);
    BreakScript::Reset(1);
    view->SetBreakProc(&BreakScript::Proc);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    // About 7 by 6 strokes are near the window: the poll, every 100 drawn, is never asked.
    EXPECT_EQ(BreakScript::calls, 0);

    // A fresh view has no list yet, so it walks all 3000 records. Equal pixels prove that the
    // restricted redraw left out nothing visible.
    PaintWindow fresh(400, 300);
    auto walked = MakeView(fresh);
    walked->SetWorldSpace(gp_Pnt2d(40, 40), gp_Pnt2d(80, 70));
    ASSERT_EQ(walked->DrawView(nullptr), 1);
    EXPECT_TRUE(fresh.front == window.front);
}
