/*
 * Draws temporary shapes straight onto a view's window and checks that they can be taken back
 * without a trace. The view's bracket, from BeginDrawTemporaryFeature to EndDrawTemporaryFeature,
 * holds the drawing context; within it a Rubberband is begun with the view and the document,
 * draws, and ends before the bracket closes. Meanwhile the graphic manager gathers the touched
 * area in its clip region, and RestoreView, called after the bracket, brings the picture back.
 * Results are mostly judged by comparing pixels of the window's front image.
 */
#include "Circle2dFeature.h"
#include "DocumentTestUtil.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewPaintTestUtil.h"
#include "GuiTestUtil.h"
#include "Graphics.h"
#include "LayerFeatureTable.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "MfcTestUtil.h"
#include "Paper2dFeature.h"
#include "Region.h"
#include "Rubberband.h"

#include <gtest/gtest.h>

#include <memory>

using doctest::DocumentProbe;
using painttest::HasColorNear;
using painttest::PaintWindow;

// Document, window and view are built anew for each test, so a test may leave modes or settings
// changed.
class RubberbandTest : public GuiApplicationTest {
protected:
    void SetUp() override
    {
        layer = doc.Layers().AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayer(layer);
        paper = doc.GetPaperFeature();
        // MakeView reads paper, so the paper has to be fetched before this call.
        view = MakeView(window);
    }
    // A paper view at one pixel per millimetre: client (x, y) is world (x, 300 - y).
    std::unique_ptr<Draw2dView> MakeView(PaintWindow& w)
    {
        auto v = std::make_unique<Draw2dView>(&w);
        v->SetDrawDocument(&doc);
        v->SetDrawingFeature(paper);
        v->SetActiveDrawingFeature(paper);
        // Unsmoothed lines keep their plain colour, which the pixel checks look for; tests that
        // need anti-aliasing switch it on themselves.
        v->SetLineSmoothMode(LineSmoothingNone);
        v->ResizeView();
        v->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        return v;
    }
    void Style(Feature2dBase& f, COLORREF colour) const
    {
        f.SetLayerID(layer);
        // Colour number -1 makes the feature use its own colour, set next, instead of its layer's.
        f.SetColorNo(-1);
        f.SetColor(colour);
    }
    Line2dFeature MakeLine(const gp_Pnt2d& a, const gp_Pnt2d& b, COLORREF colour) const
    {
        Line2dFeature l;
        l.SetPoint(a, b);
        Style(l, colour);
        return l;
    }
    // GDI+ needs a Graphics to tell whether a region is empty. The manager has none outside a
    // bracket, so one over a throwaway 1 x 1 image serves.
    bool ClipEmpty()
    {
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        Gdiplus::Graphics g(&scratch);
        return view->GetGraphicManager().GetClipRegion().IsEmpty(&g) != FALSE;
    }

    // The view is given the addresses of doc and window. Members are destroyed in reverse order,
    // so declaring both before it makes the view go first.
    DocumentProbe doc;
    PaintWindow window{400, 300};
    std::unique_ptr<Draw2dView> view;
    const DrawingFeatureBase* paper = nullptr;
    long layer = -1;
};

// ---- The bracket ----

TEST_F(RubberbandTest, TheBracketOpensOnceAndHoldsTheDrawingContext)
{
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    // A refused second opening must leave the first bracket intact: it still closes with 1 below.
    // BeginDraw and EndDraw are refused as well, so neither kind of bracket can nest in or close
    // the other.
    EXPECT_EQ(view->BeginDrawTemporaryFeature(nullptr), 0);
    EXPECT_EQ(view->BeginDraw(nullptr), 0);
    EXPECT_EQ(view->EndDraw(), 0);
    EXPECT_EQ(view->EndDrawTemporaryFeature(), 1);
    // As many contexts given back as were taken, the refused calls included.
    EXPECT_EQ(window.releases, window.dcs);
    EXPECT_EQ(view->EndDrawTemporaryFeature(), 0);
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    EXPECT_EQ(view->EndDrawTemporaryFeature(), 1);

    // An overlay bracket keeps it from opening.
    ASSERT_EQ(view->BeginDraw(nullptr), 1);
    EXPECT_EQ(view->BeginDrawTemporaryFeature(nullptr), 0);
    EXPECT_EQ(view->EndDrawTemporaryFeature(), 0);
    EXPECT_EQ(view->EndDraw(), 1);

    // No context to be had, and then no window at all: both answer 0 instead of opening a bracket.
    window.hasDC = false;
    EXPECT_EQ(view->BeginDrawTemporaryFeature(nullptr), 0);
    Draw2dView windowless(nullptr);
    EXPECT_EQ(windowless.BeginDrawTemporaryFeature(nullptr), 0);
}

TEST_F(RubberbandTest, InsideTheBracketSmoothingIsOffAndTheModesAreAPaints)
{
    view->SetLineSmoothMode(LineSmoothingAntiAlias);
    view->SetPaperColor(0);
    ASSERT_EQ(doc.SetLineWidthDisplayMode(LineWidthDisplayWorld, 0), 1);
    GraphicManager& gm = view->GetGraphicManager();
    // These values differ from what the bracket puts in force, so the checks inside show the
    // switch and those after the close show that smoothing, line scale and clip-add mode come
    // back.
    gm.SetLineSmoothingMode(LineSmoothingAntiAlias);
    gm.SetLineScale(2.5);
    gm.SetClipAddMode(0);
    gm.SetLineWidthDisplayMode(LineWidthDisplayThinnest);

    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    EXPECT_EQ(view->IsDrawingTemporaryFeature(), 1);
    EXPECT_EQ(gm.GetLineSmoothingMode(), LineSmoothingNone);
    ASSERT_NE(gm.GetGraphics(), nullptr);
    EXPECT_EQ(gm.GetGraphics()->GetSmoothingMode(), Gdiplus::SmoothingModeNone);
    EXPECT_EQ(gm.GetConvertColorMode(), 1);
    EXPECT_EQ(gm.SetLineWidthDisplayMode(LineWidthDisplayWorld), LineWidthDisplayWorld);
    // A rubber band changes the clip-add mode for its own drawing, so the restored values are
    // checked after one has come and gone.
    Rubberband rubberband;
    rubberband.BeginDraw(view.get(), &doc);
    rubberband.DrawLine(0xFF, gp_Pnt2d(10, 10), gp_Pnt2d(50, 50));
    rubberband.EndDraw();
    EXPECT_EQ(view->EndDrawTemporaryFeature(), 1);

    EXPECT_EQ(gm.GetGraphics(), nullptr);
    EXPECT_EQ(gm.GetLineSmoothingMode(), LineSmoothingAntiAlias);
    EXPECT_EQ(gm.GetLineScale(), 2.5);
    EXPECT_EQ(gm.IsClipAddMode(), 0);
}

TEST_F(RubberbandTest, ABracketBetweenSlicesLeavesThePictureOfAnUnbrokenRender)
{
    // Six rows of 25 short lines, all inside the view. For i = 30 the column is 5 and the row 1,
    // giving a line from (85, 60) to (93, 85).
    for (int i = 0; i < 150; ++i) {
        const Line2dFeature l = MakeLine(gp_Pnt2d(10 + (i % 25) * 15, 20 + (i / 25) * 40),
            gp_Pnt2d(18 + (i % 25) * 15, 45 + (i / 25) * 40), 0);
        ASSERT_GT(doc.AddFeature(&l, paper, 0), 0);
    }
    view->SetLineSmoothMode(LineSmoothingAntiAlias);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    view->UpdateView(0, 0);
    // Every slice must end paused, so that the bracket below opens in the middle of an unfinished
    // render.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(view->RenderSlice(0), Draw2dView::RenderPaused);

    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    // Slices are put off while the bracket is open, so the render cannot draw between the
    // temporary shapes.
    EXPECT_EQ(view->RenderSlice(0), Draw2dView::RenderPostponed);
    Rubberband rubberband;
    rubberband.BeginDraw(view.get(), &doc);
    rubberband.DrawRectangle(0xFF0000, gp_Pnt2d(30, 30), gp_Pnt2d(300, 200));
    // The diagonal runs from corner to corner, over places already rendered and places still to
    // come.
    const Line2dFeature thick = MakeLine(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300), 0xFF);
    rubberband.DrawFeature(paper, &thick, 0.3);
    rubberband.EndDraw();
    ASSERT_EQ(view->EndDrawTemporaryFeature(), 1);
    // The temporary shapes are taken back first; DrawView then brings the interrupted render to
    // its end.
    view->RestoreView();
    ASSERT_EQ(view->DrawView(nullptr), 1);

    // The reference is a second view of the same document on its own window, rendered in one go.
    // The images must match pixel for pixel.
    PaintWindow fresh(400, 300);
    auto unbroken = MakeView(fresh);
    unbroken->SetLineSmoothMode(LineSmoothingAntiAlias);
    ASSERT_EQ(unbroken->DrawView(nullptr), 1);
    EXPECT_TRUE(fresh.front == window.front);
}

// ---- Rubber bands ----

TEST_F(RubberbandTest, WhatARubberBandDrawsIsRestoredExactly)
{
    // The temporary line crosses this one near (62, 50), so restoring has to bring back drawn
    // content and not just blank paper.
    const Line2dFeature l = MakeLine(gp_Pnt2d(50, 50), gp_Pnt2d(350, 60), 0);
    ASSERT_GT(doc.AddFeature(&l, paper, 0), 0);
    ASSERT_EQ(view->DrawView(nullptr), 1);
    const QImage painted = window.front;

    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    Rubberband rubberband;
    EXPECT_EQ(rubberband.BeginDraw(view.get(), &doc), 1);
    EXPECT_EQ(rubberband.IsDrawing(), 1);
    EXPECT_EQ(rubberband.DrawLine(0xFF, gp_Pnt2d(20, 20), gp_Pnt2d(380, 280)), TRUE);
    EXPECT_EQ(rubberband.DrawRectangle(0xFF00, gp_Pnt2d(100, 100), gp_Pnt2d(200, 250)), TRUE);
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(10, 290));
    points.Append(gp_Pnt2d(390, 290));
    points.Append(gp_Pnt2d(200, 10));
    EXPECT_EQ(rubberband.DrawPolyline(0xFF0000, points), TRUE);
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(300, 150));
    circle.SetRadius(40);
    Style(circle, 0x808080);
    EXPECT_EQ(rubberband.DrawFeature(paper, &circle, 0.0), TRUE);
    // EndDraw answers 0 here, after a good run, and also when called again at the end of the test,
    // so 0 is no sign of failure.
    EXPECT_EQ(rubberband.EndDraw(), 0);
    EXPECT_EQ(rubberband.IsDrawing(), 0);
    EXPECT_EQ(view->GetGraphicManager().IsClipAddMode(), 0);
    // Shows that the shapes did reach the window; without this, the equality after RestoreView
    // would prove nothing.
    EXPECT_FALSE(window.front == painted);
    view->EndDrawTemporaryFeature();
    EXPECT_EQ(view->RestoreView(), TRUE);
    EXPECT_TRUE(window.front == painted);

    // After EndDraw nothing registers.
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    // Drawn through the manager with no rubber band begun, so clip-add mode is off and the line
    // leaves no area to restore.
    view->GetGraphicManager().DrawLine(0xFF, 255, 0.0, nullptr, gp_Pnt2d(20, 20), gp_Pnt2d(380, 280));
    view->EndDrawTemporaryFeature();
    EXPECT_TRUE(ClipEmpty());
    // Idle, and ended again, it draws nothing and answers 0.
    EXPECT_EQ(rubberband.DrawLine(0xFF, gp_Pnt2d(20, 20), gp_Pnt2d(380, 280)), 0);
    EXPECT_EQ(rubberband.EndDraw(), 0);
}

TEST_F(RubberbandTest, AnEmptyPolylineDrawsNothing)
{
    ASSERT_EQ(view->DrawView(nullptr), 1);
    const QImage painted = window.front;
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    Rubberband rubberband;
    rubberband.BeginDraw(view.get(), &doc);
    // No points means no pixel changed and nothing added to the clip region, so there is nothing
    // to restore either.
    EXPECT_EQ(rubberband.DrawPolyline(0xFF, TColgp_SequenceOfPnt2d()), 0);
    rubberband.EndDraw();
    view->EndDrawTemporaryFeature();
    EXPECT_TRUE(window.front == painted);
    EXPECT_TRUE(ClipEmpty());
}

TEST_F(RubberbandTest, AFeatureDrawsWithTheAlphaOfItsTransparency)
{
    // Red at alpha 127 over the magenta front buffer.
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    Rubberband rubberband;
    rubberband.BeginDraw(view.get(), &doc);
    const Line2dFeature red = MakeLine(gp_Pnt2d(50, 100), gp_Pnt2d(150, 100), RGB(255, 0, 0));
    EXPECT_EQ(rubberband.DrawFeature(paper, &red, 0.5), TRUE);
    rubberband.EndDraw();
    view->EndDrawTemporaryFeature();
    const QPoint p = painttest::PixelOf(*view, gp_Pnt2d(100, 100));
    // Transparency 0.5 gives alpha 127, as 127.5 is cut down. Over magenta (255, 0, 255) red stays
    // 255, and blue keeps 255 - 127 = 128.
    const QRgb expected = qRgb(255, 0, 255 - 127);
    EXPECT_TRUE(HasColorNear(window.front, p, expected, 1, 2));
}

TEST_F(RubberbandTest, AnInvalidFeatureIsNotDrawn)
{
    ASSERT_EQ(view->DrawView(nullptr), 1);
    const QImage painted = window.front;
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    Rubberband rubberband;
    rubberband.BeginDraw(view.get(), &doc);
    // Both ends coincide, so the line has no length. DrawFeature answers 0 for it, as for a null
    // feature, and the window stays untouched.
    const Line2dFeature point = MakeLine(gp_Pnt2d(50, 100), gp_Pnt2d(50, 100), 0);
    EXPECT_EQ(rubberband.DrawFeature(paper, &point, 0.0), 0);
    EXPECT_EQ(rubberband.DrawFeature(paper, nullptr, 0.0), 0);
    rubberband.EndDraw();
    view->EndDrawTemporaryFeature();
    EXPECT_TRUE(window.front == painted);
}

TEST_F(RubberbandTest, ALeadDrawsAsItsPrimitivesInWorldCoordinates)
{
    const int partID = doc.AddPart("part");
    ASSERT_GT(partID, 0);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByID(partID);
    ASSERT_NE(part, nullptr);
    // Moving the part's origin off the paper's makes local and world coordinates differ, which the
    // pixel checks below depend on.
    ASSERT_EQ(doc.SetPartDrawingOrigin(CStringFromUtf8("part"), gp_Pnt2d(100, 50), 0), 1);
    ASSERT_EQ(view->DrawView(nullptr), 1);

    Lead2dFeature lead;
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(10, 10));
    points.Append(gp_Pnt2d(90, 10));
    points.Append(gp_Pnt2d(90, 60));
    ASSERT_NE(lead.SetPointArray(points), 0);
    Style(lead, 0);
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    Rubberband rubberband;
    rubberband.BeginDraw(view.get(), &doc);
    EXPECT_NE(rubberband.DrawFeature(part, &lead, 0.0), 0);
    rubberband.EndDraw();
    view->EndDrawTemporaryFeature();
    gp_Pnt2d world;
    // Local (50, 10) is the middle of the lead's first segment and (90, 35) that of its second,
    // both away from the corners.
    view->ConvertPointLocalToWorld(part, gp_Pnt2d(50, 10), world);
    EXPECT_TRUE(HasColorNear(window.front, painttest::PixelOf(*view, world), painttest::kBlackPixel, 1));
    view->ConvertPointLocalToWorld(part, gp_Pnt2d(90, 35), world);
    EXPECT_TRUE(HasColorNear(window.front, painttest::PixelOf(*view, world), painttest::kBlackPixel, 1));
    // Paper point (50, 10) must stay free of black: it would be hit if the part's local
    // coordinates were taken for world ones.
    EXPECT_FALSE(HasColorNear(window.front, painttest::PixelOf(*view, gp_Pnt2d(50, 10)), painttest::kBlackPixel, 1));
}
