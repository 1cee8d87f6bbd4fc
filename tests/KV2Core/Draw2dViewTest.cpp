/*
 * Checks the coordinate arithmetic from device pixels through world units to a drawing's local
 * units. The GraphicManager tests set the device size first, since a world space is refused
 * without one, and then follow the zoom ratio through resizing and scaling. The Draw2dView tests
 * build on that mapping and compare a paper view, which applies a part's scale, angle and origin,
 * with a part view, which applies the scale alone. Most views are made without a window.
 */
#include "Draw2dView.h"
#include "Draw2dViewTestUtil.h"
#include "DrawingTestUtil.h"
#include "Polyline2dFeature.h"

#include <gtest/gtest.h>

#include <memory>

using drawingtest::TestPaper;
using drawingtest::TestPart;
using viewtest::ExpectPoint;
using viewtest::FakeWindow;
using viewtest::ShowWorld;

namespace {

// Places the part at 1:50, turned 90 degrees, with its origin at (100, 50). On paper the local
// point (50, 0) shrinks to (1, 0), turns to (0, 1) and lands at (100, 51).
void MakeFiftieth(TestPart& part)
{
    part.SetScale(1, 50, 0, 1, 50);
    part.SetAngle(90);
    part.SetOrigin(gp_Pnt2d(100, 50));
}

} // namespace

TEST(GraphicManager, WorldSpaceTakesTheDeviceAspect)
{
    GraphicManager manager;
    ASSERT_EQ(manager.SetDeviceSize(800, 600), TRUE);
    // The corners come in reversed order and the box is too flat for a 4:3 device. Its width of
    // 100 is kept and its height grows from 10 to 75 about the centre y = 5, giving -32.5 to 42.5.
    ASSERT_EQ(manager.SetWorldSpace(gp_Pnt2d(100, 10), gp_Pnt2d(0, 0)), TRUE);
    gp_Pnt2d min, max;
    manager.GetWorldSpace(min, max);
    ExpectPoint(min, 0, -32.5);
    ExpectPoint(max, 100, 42.5);
    EXPECT_DOUBLE_EQ(manager.GetRatioWorldToDevice(), 8.0);
    // Without a GUI application the screen counts as 96 dots per inch.
    EXPECT_DOUBLE_EQ(manager.GetRatioPageToDevice(), 96.0 / 25.4);
    // 800 pixels are about 211.7 mm of screen, and showing 100 units across them gives a scale of
    // about 2.117.
    EXPECT_DOUBLE_EQ(manager.GetScale(), 800.0 / (96.0 / 25.4) / 100.0);
    EXPECT_EQ(manager.GetRatioWorldtoPage(), manager.GetScale());

    // Refused boxes leave the space as it was.
    EXPECT_EQ(manager.SetWorldSpace(gp_Pnt2d(5, 5), gp_Pnt2d(5, 5)), FALSE);
    EXPECT_EQ(manager.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(2e15, 1)), FALSE);
    EXPECT_EQ(manager.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(1e-8, 0)), FALSE);
    gp_Pnt2d min2, max2;
    manager.GetWorldSpace(min2, max2);
    ExpectPoint(min2, 0, -32.5, 0);
    ExpectPoint(max2, 100, 42.5, 0);
}

TEST(GraphicManager, DeviceSizeAndScale)
{
    GraphicManager manager;
    EXPECT_EQ(manager.SetDeviceSize(0, 10), FALSE);
    EXPECT_EQ(manager.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10)), FALSE); // no device yet
    // Until a device and world space are set, lengths convert one to one.
    EXPECT_EQ(manager.ConvertLengthDeviceToWorld(16), 16.0);
    EXPECT_EQ(manager.ConvertLengthPageToWorld(3.0), 3.0);

    manager.SetDeviceSize(800, 600);
    manager.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(100, 75));
    // A larger device keeps the top-left corner and the zoom.
    EXPECT_EQ(manager.SetDeviceSize(1000, 700), TRUE);
    gp_Pnt2d min, max;
    manager.GetWorldSpace(min, max);
    ExpectPoint(min, 0, -12.5);
    ExpectPoint(max, 125, 75);
    EXPECT_DOUBLE_EQ(manager.GetRatioWorldToDevice(), 8.0);

    // Scale 1: one world unit is one millimetre of the screen, about the same centre.
    ASSERT_EQ(manager.SetScale(1.0), TRUE);
    EXPECT_NEAR(manager.GetScale(), 1.0, 1e-12);
    EXPECT_NEAR(manager.ConvertLengthWorldToDevice(25.4), 96.0f, 1e-4);
    manager.GetWorldSpace(min, max);
    ExpectPoint(gp_Pnt2d((min.X() + max.X()) / 2, (min.Y() + max.Y()) / 2), 62.5, 31.25);
    // The refused scale leaves 1.0 in force, which the page length on the next line relies on.
    EXPECT_EQ(manager.SetScale(1e-8), FALSE);
    EXPECT_NEAR(manager.ConvertLengthPageToWorld(2.0), 2.0, 1e-12);
    EXPECT_NEAR(manager.ConvertLengthPageToDevice(25.4), 96.0f, 1e-4);
}

TEST(Draw2dView, WithoutAWindowThereIsNoDocument)
{
    Draw2dView view(nullptr);
    EXPECT_EQ(view.GetView(), nullptr);
    EXPECT_EQ(view.GetDocument(), nullptr);
    EXPECT_EQ(view.GetDrawingFeature(), nullptr);
    EXPECT_EQ(view.GetActiveDrawingFeature(), nullptr);
    EXPECT_EQ(view.IsPaperView(), 0);
    EXPECT_EQ(view.IsPartView(), 0);
    view.ResizeView();
    // Starting from -1 shows that the 0 read back was really written: resizing without a window
    // leaves the device size at zero.
    int w = -1, h = -1;
    view.GetGraphicManager().GetDeviceSize(w, h);
    EXPECT_EQ(w, 0);

    FakeWindow window(640, 480);
    Draw2dView windowed(&window);
    EXPECT_EQ(windowed.GetView(), &window);
    EXPECT_EQ(windowed.GetDocument(), window.GetDocument());
    windowed.ResizeView();
    windowed.GetGraphicManager().GetDeviceSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST(Draw2dView, ClientAndWorldPointsConvertBothWays)
{
    Draw2dView view(nullptr);
    ShowWorld(view, 800, 600, gp_Pnt2d(0, 0), gp_Pnt2d(100, 75)); // 8 pixels per unit

    Gdiplus::PointF f;
    // Client y runs downwards from the world's top edge: (75 - 20) * 8 = 440.
    view.ConvertPointWorldToClient(gp_Pnt2d(10, 20), f);
    EXPECT_FLOAT_EQ(f.X, 80.0f);
    EXPECT_FLOAT_EQ(f.Y, 440.0f);
    CPoint c;
    // The integer overload drops the fraction instead of rounding, so 439.52 becomes 439.
    view.ConvertPointWorldToClient(gp_Pnt2d(10.06, 20.06), c);
    EXPECT_EQ(c.x, 80);                                         // 80.48
    EXPECT_EQ(c.y, 439);                                        // 439.52
    view.ConvertPointWorldToClient(gp_Pnt2d(-1e300, 1e300), c); // far outside: clamped
    EXPECT_LT(c.x, 0);

    gp_Pnt2d w;
    view.ConvertPointClientToWorld(CPoint(80, 440), w, 0);
    ExpectPoint(w, 10, 20);
    view.ConvertPointClientToWorld(Gdiplus::PointF(81.0f, 441.0f), w, 0);
    ExpectPoint(w, 10.125, 19.875);
    // With the last argument at 1 the point is rounded to the zoom's decimal step: a pixel is
    // 0.125 units, so 10.125 becomes 10.1 and 19.875 becomes 19.9.
    view.ConvertPointClientToWorld(Gdiplus::PointF(81.0f, 441.0f), w, 1); // one decimal at 8 px
    ExpectPoint(w, 10.1, 19.9);

    EXPECT_DOUBLE_EQ(view.ConvertLengthClientToWorld(16), 2.0);
    // 2.49 * 8 = 19.92, cut to 19.
    EXPECT_EQ(view.ConvertLengthWorldToClient(2.49), 19);
    EXPECT_NEAR(view.ConvertLengthPageToClient(25.4), 96, 1);
}

// The rounding step in these cases is the largest power of ten not above one pixel's world size.
// At 5 pixels per unit a pixel is 0.2 units and the step 0.1; at 0.5 it is 2 units and the step 1.
// Halves go away from zero, so -3.5 becomes -4.
TEST(Draw2dView, CorrectViewPointRoundsToOnePixel)
{
    struct Case {
        double pixelsPerUnit;
        double x, y;
        double ex, ey;
    };
    const Case cases[] = {
        {5, -12.36, 0.04, -12.4, 0},
        {0.5, 2.5, -3.5, 3, -4},
        {50, 1.2345, -0.005, 1.23, -0.01},
        {1, 7.5, -0.4, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerUnit);
        Draw2dView view(nullptr);
        // The box has the device's 2:1 aspect, so it is not widened and the ratio comes out as
        // asked.
        ShowWorld(view, 1000, 500, gp_Pnt2d(0, 0), gp_Pnt2d(1000 / c.pixelsPerUnit, 500 / c.pixelsPerUnit));
        ASSERT_NEAR(view.GetGraphicManager().GetRatioWorldToDevice(), c.pixelsPerUnit, 1e-12);
        gp_Pnt2d p(c.x, c.y);
        view.CorrectViewPoint(p);
        ExpectPoint(p, c.ex, c.ey, 1e-12);
    }
}

TEST(Draw2dView, LocalPointsInPaperAndPartViews)
{
    TestPaper paper;
    TestPart part;
    MakeFiftieth(part);
    Draw2dView paperView(nullptr);
    paperView.SetDrawingFeature(&paper);
    Draw2dView partView(nullptr);
    partView.SetDrawingFeature(&part);
    EXPECT_EQ(paperView.IsPaperView(), 1);
    EXPECT_EQ(partView.IsPartView(), 1);

    gp_Pnt2d out;
    paperView.ConvertPointLocalToWorld(&part, gp_Pnt2d(50, 0), out);
    ExpectPoint(out, 100, 51);
    paperView.ConvertPointWorldToLocal(&part, out, out); // in and out may be one object
    ExpectPoint(out, 50, 0);
    // The part view ignores angle and origin: 50 / 50 = 1 along the same axis.
    partView.ConvertPointLocalToWorld(&part, gp_Pnt2d(50, 0), out);
    ExpectPoint(out, 1, 0);
    partView.ConvertPointWorldToLocal(&part, gp_Pnt2d(1, 2), out);
    ExpectPoint(out, 50, 100);
    paperView.ConvertPointLocalToWorld(&paper, gp_Pnt2d(3, 4), out);
    ExpectPoint(out, 3, 4, 0);

    EXPECT_NEAR(paperView.ConvertLengthLocalToWorld(&part, 50), 1.0, 1e-12);
    EXPECT_NEAR(partView.ConvertLengthWorldToLocal(&part, 1), 50.0, 1e-12);

    Bnd_Box2d box;
    box.Update(0, 0, 50, 100);
    Bnd_Box2d world;
    partView.ConvertBoxLocalToWorld(&part, box, world);
    double xmin, ymin, xmax, ymax;
    world.Get(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmax, 1, 1e-12);
    EXPECT_NEAR(ymax, 2, 1e-12);
    // The 50 by 100 box shrinks to 1 by 2, and the quarter turn swaps its sides, so it spans x 98
    // to 100 and y 50 to 51.
    paperView.ConvertBoxLocalToWorld(&part, box, world);
    world.Get(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmin, 98, 1e-9);
    EXPECT_NEAR(ymax, 51, 1e-9);
    Bnd_Box2d whole;
    // An unbounded box has no finite corners to transform and must stay unbounded.
    whole.SetWhole();
    paperView.ConvertBoxLocalToWorld(&part, whole, world);
    EXPECT_TRUE(world.IsWhole());
}

TEST(Draw2dView, FeaturesInAPartViewScaleAboutTheLocalOrigin)
{
    TestPart part;
    MakeFiftieth(part);
    Draw2dView partView(nullptr);
    partView.SetDrawingFeature(&part);
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(50, 0));
    points.Append(gp_Pnt2d(100, 50));
    Polyline2dFeature polyline;
    polyline.SetPointArray(points);
    polyline.SetRecordID(17);

    // The conversion returns a new feature that the caller owns, hence the unique_ptr; it keeps
    // the record ID, and the source polyline stays usable for the paper view below.
    std::unique_ptr<Feature2dBase> world(partView.ConvertFeatureLocalToWorld(&part, &polyline));
    auto* scaled = dynamic_cast<Polyline2dFeature*>(world.get());
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->GetRecordID(), 17);
    ExpectPoint(scaled->GetPoint(1), 1, 0);
    ExpectPoint(scaled->GetPoint(2), 2, 1);
    std::unique_ptr<Feature2dBase> back(partView.ConvertFeatureWorldToLocal(&part, scaled));
    ExpectPoint(dynamic_cast<Polyline2dFeature*>(back.get())->GetPoint(2), 100, 50);

    Draw2dView paperView(nullptr);
    TestPaper paper;
    paperView.SetDrawingFeature(&paper);
    std::unique_ptr<Feature2dBase> onPaper(paperView.ConvertFeatureLocalToWorld(&part, &polyline));
    ExpectPoint(dynamic_cast<Polyline2dFeature*>(onPaper.get())->GetPoint(1), 100, 51);
}

TEST(Draw2dView, AnglesRelativeToTheActiveDrawing)
{
    TestPart drawing;
    drawing.SetAngle(45);
    TestPart active;
    active.SetAngle(15);
    TestPaper paper;
    Draw2dView paperView(nullptr);
    paperView.SetDrawingFeature(&paper);
    paperView.SetActiveDrawingFeature(&active);
    // The paper view adds the active drawing's angle and subtracts the target's: 30 + 15 - 45 = 0.
    // The opposite direction gives 0 + 45 - 15 = 30, and for the active drawing itself the two
    // cancel.
    EXPECT_EQ(paperView.ConvertAngleWorldToLocal(&drawing, 30), 0.0);
    EXPECT_EQ(paperView.ConvertAngleLocalToWorld(&drawing, 0), 30.0);
    EXPECT_EQ(paperView.ConvertAngleWorldToLocal(&active, 30), 30.0);

    Draw2dView partView(nullptr);
    partView.SetDrawingFeature(&drawing);
    partView.SetActiveDrawingFeature(&active);
    // In a part view the angle passes through unchanged, although the two drawings differ by 30
    // degrees.
    EXPECT_EQ(partView.ConvertAngleWorldToLocal(&drawing, 30), 30.0);
}

TEST(Draw2dView, TransformsOfAPaperView)
{
    TestPart part;
    MakeFiftieth(part);
    TestPaper paper;
    Draw2dView paperView(nullptr);
    paperView.SetDrawingFeature(&paper);
    gp_Trsf2d toWorld, toLocal;
    paperView.GetTransformLocalToWorld(&part, toWorld);
    paperView.GetTransformWorldToLocal(&part, toLocal);
    gp_Pnt2d p(50, 0);
    p.Transform(toWorld);
    ExpectPoint(p, 100, 51);
    // Applying the inverse to the already moved point must bring back the local start.
    p.Transform(toLocal);
    ExpectPoint(p, 50, 0);

    Draw2dView partView(nullptr);
    partView.SetDrawingFeature(&part);
    gp_Trsf2d untouched;
    // A recognisable translation is preset because a part view leaves the output transform alone;
    // callers must not expect it to be filled in there.
    untouched.SetTranslation(gp_Vec2d(1, 2));
    partView.GetTransformLocalToWorld(&part, untouched);
    EXPECT_EQ(untouched.TranslationPart().X(), 1.0);
}
