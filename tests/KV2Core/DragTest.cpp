/*
 * Checks the preview that follows the pointer while features are dragged. Features and the origin,
 * scale and angle go into a Drag first; CalculateDragData turns them into translucent primitives,
 * and DrawDrag then places these at a pointer position as often as needed. A setter that changes a
 * value drops the result, so the calculation has to be run again before drawing. The fixture shows
 * the paper at one pixel per millimetre and keeps that picture, and the tests compare the window
 * with it to see where the preview appeared and whether RestoreView removed it completely.
 */
#include "Cp932.h"
#include "DocumentTestUtil.h"
#include "Drag.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewPaintTestUtil.h"
#include "FeatureCreator.h"
#include "Graphic2dCurve.h"
#include "Graphic2dDataList.h"
#include "Graphic2dText.h"
#include "GroupComponentTestUtil.h"
#include "GuiTestUtil.h"
#include "Graphics.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "LayerFeatureTable.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "Paper2dFeature.h"
#include "Region.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <gp_Trsf2d.hxx>

#include <cmath>
#include <map>
#include <memory>

using doctest::DocumentProbe;
using painttest::PaintWindow;

namespace {

// A paint window whose input monitor the test scripts: it counts the asks.
class DragWindow : public PaintWindow {
public:
    using PaintWindow::PaintWindow;
    void BeginNoteDragBreakInput() override { ++begins; }
    int IsDragBreakInputNoted() const override
    {
        ++asks;
        return noted ? 1 : 0;
    }

    bool noted = false;
    int begins = 0;
    mutable int asks = 0;
};

Line2dFeature MakeLine(const gp_Pnt2d& a, const gp_Pnt2d& b, int layer)
{
    Line2dFeature l;
    l.SetPoint(a, b);
    l.SetLayerID(layer);
    l.SetColorNo(-1);
    l.SetColor(0);
    return l;
}

} // namespace

class DragTest : public GuiApplicationTest {
protected:
    void SetUp() override
    {
        layer = static_cast<int>(doc.Layers().AddLayer(-1, "A", LayerFeatureStateEditable));
        doc.SetCurrentLayer(layer);
        paper = doc.GetPaperFeature();
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        // Without smoothing a line covers whole pixels in its own colour, so Changed and the exact
        // image comparisons do not depend on blended edge pixels.
        view->SetLineSmoothMode(LineSmoothingNone);
        view->ResizeView();
        // One pixel per millimetre: client (x, y) is world (x - 100, 200 - y).
        view->SetWorldSpace(gp_Pnt2d(-100, -100), gp_Pnt2d(300, 200));
        ASSERT_EQ(view->DrawView(nullptr), 1);
        // Taken after the first full paint and before a preview exists. QImage shares its data
        // until one side is changed, so the copy stays as it is when the window is painted later.
        painted = window.front;
    }
    Line2dFeature Line(double x1, double y1, double x2, double y2) const
    {
        return MakeLine(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2), layer);
    }
    // The preview drawn at the point, in the bracket, after erasing the last one: its result.
    int Draw(Drag& drag, const gp_Pnt2d& point, double angle, bool withDocument = true)
    {
        view->RestoreView();
        EXPECT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
        const int result = drag.DrawDrag(withDocument ? &doc : nullptr, view.get(), point, angle);
        view->EndDrawTemporaryFeature();
        return result;
    }
    QPoint Pixel(double x, double y) const { return painttest::PixelOf(*view, gp_Pnt2d(x, y)); }
    // Whether the preview changed a pixel within one of the world point.
    bool Changed(double x, double y) const
    {
        const QPoint p = Pixel(x, y);
        // The neighbours are included because rounding may put a line one pixel beside the
        // computed position. Pixels outside the window are skipped, so a point far off the window
        // counts as unchanged.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q(p.x() + dx, p.y() + dy);
                if (window.front.valid(q) && window.front.pixel(q) != painted.pixel(q))
                    return true;
            }
        return false;
    }
    Gdiplus::RectF ClipBounds() const
    {
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        Gdiplus::Graphics g(&scratch);
        Gdiplus::RectF bounds;
        view->GetGraphicManager().GetClipRegion().GetBounds(&bounds, &g);
        return bounds;
    }
    void ExpectClip(float left, float top, float right, float bottom) const
    {
        const Gdiplus::RectF b = ClipBounds();
        EXPECT_FLOAT_EQ(b.X, left);
        EXPECT_FLOAT_EQ(b.Y, top);
        EXPECT_FLOAT_EQ(b.X + b.Width, right);
        EXPECT_FLOAT_EQ(b.Y + b.Height, bottom);
    }

    DocumentProbe doc;
    // The size matches the world of 400 by 300 millimetres that SetUp shows, from (-100, -100) to
    // (300, 200); another size would break the pixel numbers in the tests. World (5, 5), for
    // example, is client (105, 195).
    DragWindow window{400, 300};
    // The view holds pointers to the window and the document. Members are destroyed in reverse
    // order, so declaring the view after those two makes it go first.
    std::unique_ptr<Draw2dView> view;
    const DrawingFeatureBase* paper = nullptr;
    int layer = -1;
    QImage painted;
};

// ---- Setters ----

TEST_F(DragTest, SettersDropThePreviewOnlyForAChange)
{
    Drag drag;
    EXPECT_STREQ(drag.GetRuntimeClass()->m_lpszClassName, "Drag");
    EXPECT_EQ(drag.IsEmptyDragData(), 1);
    // Without features the build leaves the preview empty.
    EXPECT_EQ(drag.CalculateDragData(&doc, view.get()), 1);
    EXPECT_EQ(drag.IsEmptyDragData(), 1);
    drag.ClearDragData();
    EXPECT_EQ(drag.IsEmptyDragData(), 1);

    const Line2dFeature line = Line(0, 0, 10, 0);
    drag.AddFeature(paper, &line);
    auto rebuild = [&] {
        ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);
        ASSERT_EQ(drag.IsEmptyDragData(), 0);
    };
    rebuild();

    // The origin is compared with a tolerance: a shift of 1e-8 counts as no change, and the stored
    // origin stays 0 as well, while 1e-6 is taken over and drops the preview. The setter returns 1
    // in both cases, so the result does not tell whether anything changed.
    EXPECT_EQ(drag.SetOrigin(gp_Pnt2d(1e-8, 0)), 1);
    EXPECT_EQ(drag.IsEmptyDragData(), 0);
    EXPECT_EQ(drag.GetOrigin().X(), 0.0);
    EXPECT_EQ(drag.SetOrigin(gp_Pnt2d(0, 1e-6)), 1);
    EXPECT_EQ(drag.IsEmptyDragData(), 1);
    EXPECT_EQ(drag.GetOrigin().Y(), 1e-6);

    rebuild();
    EXPECT_EQ(drag.SetAngle(0.0), 1);
    EXPECT_EQ(drag.IsEmptyDragData(), 0);
    // The angle is compared exactly, so even 1e-300 is a change. It is also stored as given: 370
    // is not reduced to 10.
    EXPECT_EQ(drag.SetAngle(1e-300), 1);
    EXPECT_EQ(drag.IsEmptyDragData(), 1);
    EXPECT_EQ(drag.GetAngle(), 1e-300);
    rebuild();
    EXPECT_EQ(drag.SetAngle(370.0), 1);
    EXPECT_EQ(drag.IsEmptyDragData(), 1);
    EXPECT_EQ(drag.GetAngle(), 370.0);

    rebuild();
    EXPECT_EQ(drag.SetScale(1.0, 1.0), 1);
    EXPECT_EQ(drag.IsEmptyDragData(), 0);
    EXPECT_EQ(drag.SetScale(1.0, 2.0), 1);
    EXPECT_EQ(drag.IsEmptyDragData(), 1);
    double sx = 0, sy = 0;
    drag.GetScale(sx, sy);
    EXPECT_EQ(sx, 1.0);
    EXPECT_EQ(sy, 2.0);

    rebuild();
    // Dropping the features leaves the built preview alone; it takes ClearDragData to remove it
    // and empty the box.
    drag.ClearFeature();
    EXPECT_EQ(drag.GetFeatureSize(), 0);
    EXPECT_EQ(drag.IsEmptyDragData(), 0);
    EXPECT_EQ(drag.GetDragDataSize(), 1);
    drag.ClearDragData();
    EXPECT_EQ(drag.IsEmptyDragData(), 1);
    EXPECT_EQ(drag.GetDragDataSize(), 0);
    EXPECT_TRUE(drag.GetDragBox().IsVoid());

    // A new feature drops the preview too.
    drag.AddFeature(paper, &line);
    rebuild();
    drag.AddFeature(paper, &line);
    EXPECT_EQ(drag.IsEmptyDragData(), 1);
    // The view is needed for the build: with a null view it fails with 0 and leaves the preview
    // empty.
    EXPECT_EQ(drag.CalculateDragData(&doc, nullptr), 0);
    EXPECT_EQ(drag.IsEmptyDragData(), 1);
}

// ---- Placement ----

TEST_F(DragTest, APreviewIsScaledAndTurnedOnceThenPlacedAtThePointer)
{
    Drag drag;
    const Line2dFeature line = Line(0, 0, 10, 0);
    drag.SetOrigin(gp_Pnt2d(0, 0));
    drag.SetScale(2, 2);
    drag.SetAngle(90);
    drag.AddFeature(paper, &line);
    ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);

    // The line of length 10 becomes 20 long and points up, so it runs from (5, 5) to (5, 25): 24
    // is still on it and 28 is not.
    EXPECT_EQ(Draw(drag, gp_Pnt2d(5, 5), 0), TRUE);
    EXPECT_TRUE(Changed(5, 6));
    EXPECT_TRUE(Changed(5, 15));
    EXPECT_TRUE(Changed(5, 24));
    EXPECT_FALSE(Changed(5, 28));
    EXPECT_FALSE(Changed(15, 5));
    EXPECT_FALSE(Changed(-10, 5));

    // The angle given when drawing adds to the 90 already built in. At 180 degrees the line runs
    // from (5, 5) to (-15, 5), and the preview itself is not rebuilt.
    EXPECT_EQ(Draw(drag, gp_Pnt2d(5, 5), 90), TRUE);
    EXPECT_TRUE(Changed(4, 5));
    EXPECT_TRUE(Changed(-5, 5));
    EXPECT_TRUE(Changed(-14, 5));
    EXPECT_FALSE(Changed(-18, 5));
    EXPECT_FALSE(Changed(5, 15));
    EXPECT_EQ(drag.IsEmptyDragData(), 0);
}

TEST_F(DragTest, AFeatureOfATurnedPartDrawingIsPreviewedWhereThePaperShowsIt)
{
    const CString name = CStringFromUtf8("part");
    const int partID = doc.AddPart("part");
    ASSERT_GT(partID, 0);
    ASSERT_EQ(doc.SetPartDrawingOrigin(name, gp_Pnt2d(100, 50), 0), 1);
    ASSERT_EQ(doc.SetPartDrawingAngle(name, 30, 0), 1);
    ASSERT_EQ(doc.SetPartDrawingScale(name, 1, 2, 0, 1, 2, 0), 1);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByID(partID);
    ASSERT_NE(part, nullptr);

    const Line2dFeature line = Line(0, 0, 40, 0);
    gp_Pnt2d start, end, base;
    view->ConvertPointLocalToWorld(part, gp_Pnt2d(0, 0), start);
    view->ConvertPointLocalToWorld(part, gp_Pnt2d(40, 0), end);
    view->ConvertPointLocalToWorld(part, gp_Pnt2d(10, 0), base);
    ASSERT_NEAR(start.Distance(end), 20.0, 1e-9);

    struct Case {
        double sx, sy, angle;
    };
    for (const Case c : {Case{1, 1, 0}, Case{2, 2, 45}, Case{0.5, 0.5, -90}}) {
        SCOPED_TRACE(c.angle);
        Drag drag;
        // The origin is a point of the paper. It belongs to local (10, 0), which the drawing's
        // scale of 1:2 puts 5 from the start of the line and 15 from its end; with scale 2 these
        // distances become 10 and 30.
        drag.SetOrigin(base);
        drag.SetScale(c.sx, c.sy);
        drag.SetAngle(c.angle);
        drag.AddFeature(part, &line);
        ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);
        ASSERT_EQ(drag.GetDragDataSize(), 1);
        const auto* placed = dynamic_cast<const Graphic2dLine*>(drag.GetDragData(0)->GetAt(0));
        ASSERT_NE(placed, nullptr);
        // Scaled and turned about the base point, in paper terms.
        gp_Trsf2d scale, turn;
        scale.SetScale(base, c.sx);
        turn.SetRotation(base, c.angle * M_PI / 180.0);
        // In the product the right factor acts first, so the points are scaled and then turned.
        // gp_Trsf2d holds a single scale factor, so this check needs cases with equal sx and sy.
        const gp_Pnt2d s = start.Transformed(turn * scale), e = end.Transformed(turn * scale);
        EXPECT_NEAR(placed->m_startPoint.Distance(s), 0.0, 1e-9);
        EXPECT_NEAR(placed->m_endPoint.Distance(e), 0.0, 1e-9);
    }
}

// ---- Content ----

TEST_F(DragTest, ThePreviewHoldsTranslucentPrimitivesOfEveryPart)
{
    DrawComponent2dFeatureDefineTable defines;
    {
        const Line2dFeature member = grouptest::Line(0, 0, 5, 0);
        const Circle2dFeature circle = grouptest::Circle(0, 0, 2);
        DrawComponent2dFeatureDefine define = grouptest::Define("box", {&member, &circle});
        // The id 0 returned here is the one the component below is created with. The local
        // definition ends with the block, so the table must not depend on it.
        ASSERT_EQ(defines.AddComponentDefine(&define), 0);
    }
    DrawComponent2dFeature component = grouptest::Component(0, 50, 50, 0, 1, 1, layer);
    ASSERT_EQ(defines.LinkDrawComponentFeature(&component), 1);
    component.SetRecordID(6);

    Line2dFeature line = Line(0, 0, 10, 0);
    // The record ids 1 to 8 tell afterwards which feature a primitive list came from.
    line.SetRecordID(1);
    Text2dFeature text;
    text.SetText(CStringFromUtf8("AB"));
    text.SetPoint(gp_Pnt2d(20, 20));
    text.SetTextHeight(5);
    text.SetLayerID(layer);
    text.SetRecordID(2);
    const Line2dFeature m1 = grouptest::Line(0, 0, 10, 10, layer), m2 = grouptest::Line(0, 10, 10, 0, layer);
    DrawGroup2dFeature group = grouptest::Group("g", {&m1, &m2}, layer);
    group.SetRecordID(3);
    Lead2dFeature lead;
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(10, 10));
    points.Append(gp_Pnt2d(90, 10));
    points.Append(gp_Pnt2d(90, 60));
    ASSERT_NE(lead.SetPointArray(points), 0);
    lead.SetLayerID(layer);
    lead.SetRecordID(4);
    // The measured length is 100. After scaling by 2 the text has to read 200.00, so the dimension
    // must be computed anew rather than have its old text enlarged.
    std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(100, 0), 20, 90, 0, 0, "", 0, gp_Pnt2d(50, 25), 0, nullptr, 0));
    ASSERT_NE(dimension, nullptr);
    dimension->SetLayerID(layer);
    dimension->SetRecordID(5);
    Image2dFeature image;
    image.SetPoint(gp_Pnt2d(30, 40));
    image.SetWidth(60);
    image.SetHeight(20);
    image.SetLayerID(layer);
    image.SetRecordID(7);
    OleObject2dFeature ole;
    ole.SetPoint(gp_Pnt2d(-50, -50));
    ole.SetWidth(10);
    ole.SetHeight(10);
    ole.SetLayerID(layer);
    ole.SetRecordID(8);

    Drag drag;
    drag.SetScale(2, 2);
    // The order matters further down: the image and the OLE object are features 6 and 7 counted
    // from 0, and their lists come last.
    for (const Feature2dBase* f : std::initializer_list<const Feature2dBase*>{
             &line, &text, &group, &lead, dimension.get(), &component, &image, &ole})
        drag.AddFeature(paper, f);
    ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);

    std::map<long, int> lists;
    std::map<long, int> primitives;
    bool recomputed = false;
    for (int i = 0; i < drag.GetDragDataSize(); ++i) {
        const Graphic2dDataList* list = drag.GetDragData(i);
        ++lists[list->GetRecordID()];
        for (int k = 0; k < list->GetSize(); ++k) {
            const Graphic2dBase* data = list->GetAt(k);
            EXPECT_EQ(data->GetAlpha(), Drag::PreviewAlpha);
            ++primitives[list->GetRecordID()];
            if (const auto* t = dynamic_cast<const Graphic2dText*>(data); t && list->GetRecordID() == 5)
                recomputed = recomputed || t->m_text == CString("200.00");
        }
    }
    EXPECT_EQ(lists[1], 1);
    EXPECT_EQ(lists[2], 1);
    EXPECT_EQ(lists[3], 2);
    EXPECT_GE(primitives[4], 1);
    EXPECT_GE(lists[5], 3);
    EXPECT_TRUE(recomputed);
    EXPECT_EQ(lists[6], 2);

    // The image and the OLE object as their frames.
    for (const long record : {7L, 8L}) {
        SCOPED_TRACE(record);
        ASSERT_EQ(lists[record], 1);
        const Graphic2dDataList* frame = nullptr;
        for (int i = 0; i < drag.GetDragDataSize(); ++i)
            if (drag.GetDragData(i)->GetRecordID() == record)
                frame = drag.GetDragData(i);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetSize(), 1);
        const auto* polyline = dynamic_cast<const Graphic2dPolyline*>(frame->GetAt(0));
        ASSERT_NE(polyline, nullptr);
        EXPECT_EQ(polyline->m_color, Drag::FrameColor);
        EXPECT_EQ(polyline->m_width, 0.0);
        EXPECT_EQ(polyline->m_pitches.GetSize(), 0);
        EXPECT_EQ(polyline->m_recordID, record);
        EXPECT_EQ(polyline->m_layerID, layer);
        // GetFeature returns a polyline in place of the image or OLE object that was added,
        // keeping its record id and layer, so a caller cannot get the original type back from
        // here.
        const Feature2dBase* kept = drag.GetFeature(record == 7 ? 6 : 7);
        EXPECT_EQ(kept->GetFeatureType(), FeatureTypePolyline);
        EXPECT_EQ(kept->GetRecordID(), record);
        EXPECT_EQ(kept->GetLayerID(), layer);
        EXPECT_EQ(kept->GetLineTypeNo(), 1);
        EXPECT_EQ(kept->GetLineWidthNo(), -1);
        EXPECT_EQ(kept->GetColorNo(), -1);
    }
    // The image's frame doubled about (0, 0).
    const auto* frame = dynamic_cast<const Graphic2dPolyline*>(drag.GetDragData(drag.GetDragDataSize() - 2)->GetAt(0));
    ASSERT_NE(frame, nullptr);
    TColgp_SequenceOfPnt2d outline;
    ASSERT_NE(image.GetBounds(outline), 0);
    ASSERT_EQ(frame->m_points.GetSize(), outline.Length());
    for (int i = 0; i < outline.Length(); ++i) {
        // Open CASCADE sequences count from 1 and the point array of the primitive from 0, hence i
        // + 1. The origin is (0, 0), so doubling about it just doubles the coordinates.
        EXPECT_NEAR(frame->m_points[i].X(), 2 * outline.Value(i + 1).X(), 1e-9);
        EXPECT_NEAR(frame->m_points[i].Y(), 2 * outline.Value(i + 1).Y(), 1e-9);
    }
}

TEST_F(DragTest, AFeatureWithoutATransformedCopyIsLeftOut)
{
    Line2dFeature shortLine = Line(0, 0, 1, 0);
    shortLine.SetRecordID(1);
    Line2dFeature longLine = Line(0, 0, 1000, 0);
    longLine.SetRecordID(2);
    Drag drag;
    // Shrunk by 1e-8 the short line is 1e-8 long, too short to be kept, while the long one still
    // has 1e-5. The build succeeds with what remains.
    drag.SetScale(1e-8, 1e-8);
    drag.AddFeature(paper, &shortLine);
    drag.AddFeature(paper, &longLine);
    ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);
    EXPECT_EQ(drag.IsEmptyDragData(), 0);
    ASSERT_EQ(drag.GetDragDataSize(), 1);
    EXPECT_EQ(drag.GetDragData(0)->GetRecordID(), 2);
}

// ---- Erasing ----

TEST_F(DragTest, ThePlacedBoxIsRegisteredAndRestoredExactly)
{
    const Line2dFeature line = Line(50, 50, 150, 80);
    Drag drag;
    drag.SetOrigin(gp_Pnt2d(50, 50));
    drag.AddFeature(paper, &line);
    ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);

    // The box (100, 100)-(200, 130) is the client rectangle (200, 70)-(300, 100).
    EXPECT_EQ(Draw(drag, gp_Pnt2d(100, 100), 0), TRUE);
    // One pixel is added on each side of (200, 70)-(300, 100), so edge pixels are covered when the
    // view is restored.
    ExpectClip(199, 69, 301, 101);
    EXPECT_FALSE(window.front == painted);
    EXPECT_EQ(view->RestoreView(), TRUE);
    EXPECT_TRUE(window.front == painted);

    // Turned by 90 degrees: the box (70, 100)-(100, 200).
    EXPECT_EQ(Draw(drag, gp_Pnt2d(100, 100), 90), TRUE);
    ExpectClip(169, -1, 201, 101);
    EXPECT_TRUE(Changed(85, 150));
    EXPECT_EQ(view->RestoreView(), TRUE);
    EXPECT_TRUE(window.front == painted);

    // Far off the view only the part over the client area registers.
    drag.SetScale(1e6, 1e6);
    ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);
    // The scaled line starts at (-1000, -1000) and passes well below the view, yet its box covers
    // the whole view. The registered part is therefore the client area of 400 by 300 with the
    // margin.
    Draw(drag, gp_Pnt2d(-1e3, -1e3), 0);
    ExpectClip(-1, -1, 401, 301);
    EXPECT_EQ(view->RestoreView(), TRUE);
    EXPECT_TRUE(window.front == painted);
}

TEST_F(DragTest, AnInfiniteLineTakesTheOpenSidesFromTheView)
{
    InfiniteLine2dFeature infinite;
    infinite.SetPoint(gp_Pnt2d(0, 0));
    infinite.SetDirection(gp_Dir2d(1, 1));
    infinite.SetLayerID(layer);
    Drag drag;
    drag.AddFeature(paper, &infinite);
    ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);
    // The line has no end, so its box is open and is closed by the view at whichever of these
    // angles it is drawn; the result is the client area with its margin each time.
    for (const double angle : {0.0, 90.0, 30.0}) {
        SCOPED_TRACE(angle);
        Draw(drag, gp_Pnt2d(20, -10), angle);
        EXPECT_FALSE(window.front == painted);
        ExpectClip(-1, -1, 401, 301);
        EXPECT_EQ(view->RestoreView(), TRUE);
        EXPECT_TRUE(window.front == painted);
    }
}

TEST_F(DragTest, AWidePenWidensTheRegisteredBox)
{
    // In world mode the width 6 is 6 millimetres, here 6 pixels, 3 to each side of the line. A box
    // around the centre line with one pixel of margin would leave some of them behind after
    // RestoreView.
    ASSERT_EQ(doc.SetLineWidthDisplayMode(LineWidthDisplayWorld, 0), 1);
    Line2dFeature line = Line(50, 50, 150, 80);
    line.SetLineWidthNo(-1);
    line.SetLineWidth(6.0);
    Drag drag;
    drag.SetOrigin(gp_Pnt2d(50, 50));
    drag.AddFeature(paper, &line);
    ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);
    Draw(drag, gp_Pnt2d(100, 100), 30);
    EXPECT_FALSE(window.front == painted);
    EXPECT_EQ(view->RestoreView(), TRUE);
    EXPECT_TRUE(window.front == painted);
}

// ---- Break ----

TEST_F(DragTest, TheDrawingBreaksOffEvery200PrimitivesWhenInputIsNoted)
{
    // 450 short lines on a grid; the 301st is too short to draw.
    Drag drag;
    // 45 columns 8 apart and 10 rows 25 apart keep the lines inside the view, starting from (-90,
    // -90) up to (262, 135), and far enough apart that the 3 by 3 probe of one does not hit its
    // neighbour.
    auto at = [](int i) { return gp_Pnt2d(-90 + (i % 45) * 8, -90 + (i / 45) * 25); };
    for (int i = 0; i < 450; ++i) {
        const gp_Pnt2d p = at(i);
        const Line2dFeature l = i == 300 ? Line(p.X() + 0.2, p.Y() + 0.5, p.X() + 0.3, p.Y() + 0.5)
                                         : Line(p.X(), p.Y(), p.X(), p.Y() + 10);
        drag.AddFeature(paper, &l);
    }
    ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);
    auto drawn = [&](int i) { return Changed(at(i).X(), at(i).Y() + 5); };

    window.noted = true;
    EXPECT_EQ(Draw(drag, gp_Pnt2d(0, 0), 0), TRUE);
    EXPECT_EQ(window.asks, 1);
    EXPECT_EQ(window.begins, 1);
    EXPECT_TRUE(drawn(0));
    EXPECT_TRUE(drawn(198));
    EXPECT_FALSE(drawn(199));
    EXPECT_FALSE(drawn(449));
    // The box of everything is registered all the same.
    EXPECT_EQ(view->RestoreView(), TRUE);
    EXPECT_TRUE(window.front == painted);

    window.noted = false;
    window.asks = 0;
    EXPECT_EQ(Draw(drag, gp_Pnt2d(0, 0), 0), FALSE);
    EXPECT_EQ(window.asks, 2);
    EXPECT_TRUE(drawn(199));
    EXPECT_TRUE(drawn(449));
}

TEST_F(DragTest, AnEmptyPreviewDrawsNothing)
{
    Drag drag;
    EXPECT_EQ(Draw(drag, gp_Pnt2d(0, 0), 0), 0);
    EXPECT_TRUE(window.front == painted);
    EXPECT_EQ(window.asks, 0);
    const Gdiplus::RectF b = ClipBounds();
    // Nothing is registered either, so the clip region has no area and a later RestoreView has no
    // preview to erase.
    EXPECT_EQ(b.Width * b.Height, 0.0f);
}

// ---- Cost ----

TEST_F(DragTest, PointerMovesNeitherConvertNorLookUpStyles)
{
    const CString name = CStringFromUtf8("part");
    const int partID = doc.AddPart("part");
    ASSERT_GT(partID, 0);
    ASSERT_EQ(doc.SetPartDrawingOrigin(name, gp_Pnt2d(100, 50), 0), 1);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByID(partID);
    Line2dFeature line = Line(0, 0, 40, 10);
    // Number 0 takes the layer's colour, so a style looked up again while drawing would show as a
    // different colour once the layer is changed.
    line.SetColorNo(0);
    Drag drag;
    drag.AddFeature(part, &line);
    ASSERT_EQ(drag.CalculateDragData(&doc, view.get()), 1);
    Draw(drag, gp_Pnt2d(20, 0), 10);
    const QImage before = window.front;

    // Neither the layer's colour nor the drawing's placement reaches a drawn preview.
    ASSERT_EQ(doc.SetLayerColorNo(layer, 5, 0), 1);
    ASSERT_EQ(doc.SetPartDrawingAngle(name, 45, 0), 1);
    for (int i = 0; i < 3; ++i)
        Draw(drag, gp_Pnt2d(20 + 30 * i, 0), 10);
    // Back at the first position and angle, now with a null document: the picture can match only
    // if drawing takes nothing from the document beyond the built preview.
    Draw(drag, gp_Pnt2d(20, 0), 10, false);
    EXPECT_TRUE(window.front == before);
    EXPECT_EQ(drag.IsEmptyDragData(), 0);
}
