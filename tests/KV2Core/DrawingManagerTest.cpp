/*
 * Renders small documents through DrawingManager and inspects the resulting pixels, SVG text or
 * primitive lists. The fixture supplies a document with two editable layers and its paper; tests
 * add lines, ask for an image, and probe small rectangles where a line should or should not pass.
 * World Y points up and image rows run down, so a line rising to the right goes from the lower
 * left to the upper right of the picture. Bitmaps come back as pointers owned by the caller, and
 * drawing onto a caller's target has to be finished before that target is read.
 */
#include "Cp932.h"
#include "DocumentTestUtil.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawingFeatureBase.h"
#include "DrawingManager.h"
#include "Feature2dList.h"
#include "GdiplusImage.h"
#include "Graphic2dBase.h"
#include "Graphic2dDataList.h"
#include "Graphics.h"
#include "GroupComponentTestUtil.h"
#include "GuiTestUtil.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineHatchPattern.h"
#include "LineHatchPatternLineItem.h"
#include "Paper2dFeature.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <gtest/gtest.h>

#include <memory>

using doctest::DocumentProbe;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlackRef = 0x000000;

// Used on white backgrounds. The limit overlaps with that of Bright, so a half-covered,
// antialiased pixel with a grey of about 127 counts as a hit in both.
bool Dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

// The counterpart for black backgrounds, where a line shows up as lighter pixels.
bool Bright(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) > 95;
}

// Whether any pixel of the rectangle satisfies the test.
template <typename Test>
bool AnyIn(const QImage& image, const QRect& rect, Test test)
{
    // QRect's bottom and right are the last row and column inside the rectangle, hence <=. The
    // rectangle must lie within the image, because reading a pixel outside it is invalid.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (test(image, x, y))
                return true;
    return false;
}

// Alpha is forced to opaque before comparing, so the colour passed in must be opaque too, as the
// values from qRgb are.
bool OnlyColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != colour)
                return false;
    return true;
}

// Packs drawing or layer ids, in the order given, into the array type that the manager's image
// functions take.
CDWordArray Ids(std::initializer_list<long> ids)
{
    CDWordArray array;
    for (long id : ids)
        array.Add(static_cast<DWORD>(id));
    return array;
}

} // namespace

class DrawingManagerTest : public GuiApplicationTest {
protected:
    void SetUp() override
    {
        layerA = doc.Layers().AddLayer(-1, "A", LayerFeatureStateEditable);
        layerB = doc.Layers().AddLayer(-1, "B", LayerFeatureStateEditable);
        doc.SetCurrentLayer(layerA);
        // Borrowed from the document, which is declared in the same fixture and so lives as long
        // as the pointer is used.
        paper = doc.GetPaperFeature();
    }
    // Adds a line to the given drawing, or to the paper when none is given. It carries colour 0,
    // black, so that Dark can find it on a white background.
    int AddLine(double x1, double y1, double x2, double y2, long layer, const DrawingFeatureBase* drawing = nullptr)
    {
        Line2dFeature line = grouptest::Line(x1, y1, x2, y2, static_cast<int>(layer));
        line.SetColorNo(-1);
        line.SetColor(0);
        return doc.AddFeature(&line, drawing ? drawing : paper, 0);
    }
    // A part drawing neither displayed nor active.
    const DrawingFeatureBase* HiddenPart()
    {
        doc.AddPart("P");
        const DrawingFeatureBase* part = doc.GetDrawingFeatureByName(CStringFromUtf8("P"));
        EXPECT_EQ(doc.SetDrawingState(part->GetDrawingName(), DrawingStateHidden, 0), 1);
        return part;
    }
    // Takes ownership of the bitmap and frees it on return. A null bitmap becomes a null QImage,
    // which the tests catch with isNull or a size check before reading pixels.
    static QImage Pixels(Gdiplus::Bitmap* bitmap)
    {
        std::unique_ptr<Gdiplus::Bitmap> owned(bitmap);
        return owned ? owned->GetQImage().convertToFormat(QImage::Format_ARGB32) : QImage();
    }

    DocumentProbe doc;
    const DrawingFeatureBase* paper = nullptr;
    long layerA = -1;
    long layerB = -1;
};

TEST_F(DrawingManagerTest, EmptyDrawingGivesASquareOfTheBackground)
{
    doc.AddPart("E");
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByName(CStringFromUtf8("E"));
    // With no features there is no box to take an aspect from, so the shorter side, 120 of 200 x
    // 120, sets a square. The background is a COLORREF with red in the lowest byte, so 0x0000FF is
    // expected as qRgb(255, 0, 0).
    const QImage image = Pixels(DrawingManager::CreateDrawingFeatureImage(
        &doc, Ids({part->GetDrawingID()}), 2, nullptr, 200, 120, 0x0000FF, 0));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(120, 120));
    EXPECT_TRUE(OnlyColour(image, qRgb(255, 0, 0)));
}

TEST_F(DrawingManagerTest, DrawingImageFollowsTheBoxAspectUnlessKeepSize)
{
    AddLine(0, 0, 100, 50, layerA);
    const struct {
        int keepSize;
        // The line's box is 100 x 50. Fitted into 200 x 200 it is enlarged twice, to 200 x 100;
        // with keepSize the full 200 x 200 is returned and the line still crosses the centre.
        QSize size;
    } cases[] = {{0, QSize(200, 100)}, {1, QSize(200, 200)}};
    for (const auto& c : cases) {
        const QImage image = Pixels(DrawingManager::CreateDrawingFeatureImage(
            &doc, Ids({paper->GetDrawingID()}), 2, nullptr, 200, 200, kWhite, c.keepSize));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        // The middle of the line.
        EXPECT_TRUE(AnyIn(image, QRect(c.size.width() / 2 - 2, c.size.height() / 2 - 2, 5, 5), Dark));
    }
}

TEST_F(DrawingManagerTest, HiddenPartIsDrawnOnlyWhenListed)
{
    const DrawingFeatureBase* part = HiddenPart();
    // The line lies on the visible layer A, so only the state of its drawing can keep it out of
    // the later pictures.
    AddLine(0, 0, 100, 100, layerA, part);
    const QImage listed = Pixels(DrawingManager::CreateDrawingFeatureImage(
        &doc, Ids({part->GetDrawingID()}), 2, nullptr, 100, 100, kWhite, 0));
    ASSERT_FALSE(listed.isNull());
    EXPECT_TRUE(AnyIn(listed, QRect(48, 48, 5, 5), Dark));

    const QImage layer = Pixels(
        DrawingManager::CreateLayerFeatureImage(&doc, Ids({layerA}), 2, nullptr, 100, 100, kWhite, 0));
    ASSERT_FALSE(layer.isNull());
    EXPECT_TRUE(OnlyColour(layer, qRgb(255, 255, 255)));

    QImage target(100, 100, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        // The inner block ends the painting on the target before its pixels are read.
        Gdiplus::Graphics graphics(&target);
        // Finding nothing visible to draw is not a failure: the call returns 1 and leaves the
        // white target as it was.
        ASSERT_EQ(DrawingManager::DrawOleServerDocument(
                      &graphics, &doc, 0, gp_Pnt2d(0, 0), gp_Pnt2d(100, 100), 100, 100, 0),
            1);
    }
    EXPECT_TRUE(OnlyColour(target, qRgb(255, 255, 255)));
}

TEST_F(DrawingManagerTest, LayerImageDrawsOnlyTheListedLayersHiddenOnesToo)
{
    const long hidden = doc.Layers().AddLayer(-1, "H", LayerFeatureStateNotDisplay);
    AddLine(0, 0, 100, 50, hidden);
    // A second line far away on another layer. If it were counted, the box would no longer be
    // twice as wide as high and the size check below would fail.
    AddLine(500, 500, 600, 700, layerB);
    // The box is that of the hidden layer's line alone: twice as wide as high.
    const QImage onBlack = Pixels(
        DrawingManager::CreateLayerFeatureImage(&doc, Ids({hidden}), 2, nullptr, 200, 200, kBlackRef, 0));
    ASSERT_EQ(onBlack.size(), QSize(200, 100));
    // The line is stored as black, so on a black background it has to be drawn in a lighter colour
    // to be seen at all.
    EXPECT_TRUE(AnyIn(onBlack, QRect(98, 48, 5, 5), Bright));
    EXPECT_FALSE(AnyIn(onBlack, QRect(10, 60, 20, 20), Bright));

    // Range 0 shows every feature, but only the listed layer's are drawn.
    const QImage all = Pixels(
        DrawingManager::CreateLayerFeatureImage(&doc, Ids({layerB}), 0, nullptr, 200, 200, kWhite, 1));
    ASSERT_EQ(all.size(), QSize(200, 200));
    int dark = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            dark += Dark(all, x, y) ? 1 : 0;
    EXPECT_GT(dark, 0);
    // The hidden layer's line near the origin is not drawn: the lower left stays white.
    EXPECT_FALSE(AnyIn(all, QRect(0, 170, 30, 30), Dark));
}

TEST_F(DrawingManagerTest, FeatureListImageFitsTheAspectThenAddsTenPerCent)
{
    Feature2dList list;
    const Line2dFeature line = grouptest::Line(10, 0, 20, 0, static_cast<int>(layerA));
    list.AddFeature(&line, 1);
    // Before the margin the view is 20 x 10, matching the 2:1 image. Ten per cent on each side
    // adds 2 and 1, giving 24 x 12.
    const QImage image = Pixels(DrawingManager::CreateFeatureListImage(&doc, &list, nullptr, 100, 50, kWhite));
    ASSERT_EQ(image.size(), QSize(100, 50));
    // World (-2, -6)-(22, 6): x 10 and 20 fall on pixels 50 and 91.7, y 0 on row 25.
    EXPECT_TRUE(AnyIn(image, QRect(70, 24, 1, 2), Dark));
    EXPECT_FALSE(AnyIn(image, QRect(0, 0, 47, 50), Dark));
    EXPECT_FALSE(AnyIn(image, QRect(95, 0, 5, 50), Dark));
    // One pixel wide.
    EXPECT_FALSE(AnyIn(image, QRect(60, 0, 20, 23), Dark));
    EXPECT_FALSE(AnyIn(image, QRect(60, 27, 20, 23), Dark));
}

TEST_F(DrawingManagerTest, ComponentDefinitionDrawsOnlyLayersInTheDisplayOrder)
{
    const Line2dFeature onA = grouptest::Line(0, 0, 100, 100, static_cast<int>(layerA));
    // Layer 999 is not one of the document's layers, so this opposite diagonal must stay out of
    // the picture although the definition contains it.
    const Line2dFeature outside = grouptest::Line(0, 100, 100, 0, 999);
    DrawComponent2dFeatureDefine define = grouptest::Define("C", {&onA, &outside});
    // The small size checks that the line still reaches the corners when there are few pixels to
    // spare.
    for (int size : {16, 100}) {
        const QImage image =
            Pixels(DrawingManager::CreateDrawComponentDefineImage(&doc, &define, nullptr, size, size, kWhite));
        ASSERT_EQ(image.size(), QSize(size, size));
        const int c = size / 2;
        EXPECT_TRUE(AnyIn(image, QRect(c - 1, c - 1, 3, 3), Dark)) << size;
        // The corner where only the other diagonal would pass.
        const int k = size / 10 + 1;
        EXPECT_FALSE(AnyIn(image, QRect(k, k, 2, 2), Dark)) << size;
        EXPECT_TRUE(AnyIn(image, QRect(k - 1, size - k - 2, 3, 3), Dark)) << size;
    }
}

TEST_F(DrawingManagerTest, HatchPatternImageIsFramedAndFilled)
{
    LineHatchPattern pattern;
    pattern.SetPatternName("X");
    // Two crossing sets of lines, so the fill does not depend on one direction reaching every part
    // of the image.
    for (double angle : {45.0, 135.0}) {
        LineHatchPatternLineItem item;
        item.SetAngle(angle);
        item.SetSpace(2.0);
        item.SetColorNo(-1);
        item.SetColor(0);
        pattern.AddLineItem(item);
    }
    const QImage image =
        Pixels(DrawingManager::CreateHatchPatternImage(&doc, &pattern, layerA, nullptr, 60, 40, kWhite));
    ASSERT_EQ(image.size(), QSize(60, 40));
    // The frame must be pure black on the outermost pixels, so these are compared exactly and not
    // through Dark.
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(image.pixel(x, 0), 0xFF000000u);
        EXPECT_EQ(image.pixel(x, 39), 0xFF000000u);
    }
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(image.pixel(0, y), 0xFF000000u);
        EXPECT_EQ(image.pixel(59, y), 0xFF000000u);
    }
    // Hatch lines in every part of the inside.
    for (const QRect& part : {QRect(2, 2, 12, 12), QRect(46, 26, 12, 12), QRect(24, 14, 12, 12)})
        EXPECT_TRUE(AnyIn(image, part, Dark));

    // Without a name the pattern table refuses it.
    LineHatchPattern unnamed;
    // Reuses a line item from the pattern that worked, so the missing name is the difference being
    // tested.
    unnamed.AddLineItem(*pattern.GetLineItem(0));
    EXPECT_EQ(DrawingManager::CreateHatchPatternImage(&doc, &unnamed, layerA, nullptr, 60, 40, kWhite), nullptr);
}

TEST_F(DrawingManagerTest, PresentationDrawsTheBoxOntoImagesAndSvg)
{
    AddLine(0, 0, 100, 100, layerA);
    // The two points are opposite corners of the box, and either order must give the same upright
    // picture.
    for (bool reversed : {false, true}) {
        const gp_Pnt2d p1 = reversed ? gp_Pnt2d(100, 0) : gp_Pnt2d(0, 100);
        const gp_Pnt2d p2 = reversed ? gp_Pnt2d(0, 100) : gp_Pnt2d(100, 0);
        QImage target(100, 100, QImage::Format_ARGB32);
        target.fill(Qt::white);
        {
            Gdiplus::Graphics graphics(&target);
            ASSERT_EQ(DrawingManager::DrawOleServerDocument(&graphics, &doc, 0, p1, p2, 100, 100, 0), 1);
        }
        EXPECT_TRUE(AnyIn(target, QRect(48, 48, 5, 5), Dark));
        // The line runs from the lower left to the upper right, so the lower right stays clear. A
        // picture flipped top to bottom would put the line through this rectangle.
        EXPECT_FALSE(AnyIn(target, QRect(75, 75, 20, 20), Dark));

        QImage viaDC(100, 100, QImage::Format_ARGB32);
        viaDC.fill(Qt::white);
        {
            // The same drawing through the device context overload, which must reach the image
            // just as the Graphics one does.
            DeviceContext dc(&viaDC);
            ASSERT_EQ(DrawingManager::DrawOleServerDocument(&dc, &doc, 0, p1, p2, 100, 100, 0), 1);
        }
        EXPECT_TRUE(AnyIn(viaDC, QRect(48, 48, 5, 5), Dark));
    }

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(QSize(100, 100));
        Gdiplus::Graphics graphics(&generator);
        ASSERT_EQ(DrawingManager::DrawDrawingFeature(&graphics, &doc, 0, gp_Pnt2d(0, 0), gp_Pnt2d(100, 100), 100, 100),
            1);
    }
    // Checked after the block, once the painter and generator are gone and the SVG is complete.
    // Any of three elements is accepted, because how a line is written is up to Qt.
    EXPECT_TRUE(svg.data().contains("<path") || svg.data().contains("<line") || svg.data().contains("<polyline"));

    QBuffer viaDCSvg;
    viaDCSvg.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&viaDCSvg);
        generator.setSize(QSize(100, 100));
        DeviceContext dc(&generator);
        // Corners given in reverse again, this time through a device context on a vector target
        // instead of an image.
        ASSERT_EQ(DrawingManager::DrawOleServerDocument(&dc, &doc, 0, gp_Pnt2d(100, 100), gp_Pnt2d(0, 0), 100, 100, 0),
            1);
    }
    EXPECT_TRUE(viaDCSvg.data().contains("<path") || viaDCSvg.data().contains("<line") ||
        viaDCSvg.data().contains("<polyline"));

    QImage target(10, 10, QImage::Format_ARGB32);
    Gdiplus::Graphics graphics(&target);
    // Both corners are the same point, so the box has no extent to scale to the target and the
    // call must return 0.
    EXPECT_EQ(DrawingManager::DrawOleServerDocument(&graphics, &doc, 0, gp_Pnt2d(5, 5), gp_Pnt2d(5, 5), 10, 10, 0), 0);
}

TEST_F(DrawingManagerTest, GraphicDataOfAGroupAreItsMembersPrimitives)
{
    const Line2dFeature a = grouptest::Line(0, 0, 10, 0, static_cast<int>(layerA));
    const Line2dFeature b = grouptest::Line(0, 5, 10, 5, static_cast<int>(layerB));
    // The members lie on different layers, so the result shows whether each primitive keeps its
    // own member's layer instead of taking one from the group. The order of the list follows the
    // order of the members.
    const DrawGroup2dFeature group = grouptest::Group("g", {&a, &b}, 0);
    std::unique_ptr<Graphic2dDataList> list(DrawingManager::CreateGraphicDataFromFeature(&doc, &group));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetSize(), 2);
    EXPECT_EQ(list->GetAt(0)->m_layerID, layerA);
    EXPECT_EQ(list->GetAt(1)->m_layerID, layerB);
    // Without a document the result is a null list, not an empty one.
    EXPECT_EQ(DrawingManager::CreateGraphicDataFromFeature(nullptr, &group), nullptr);
}

// Needs no document or fixture, since it reads only the static class record: the name it is
// registered under and its descent from CObject.
TEST(DrawingManagerClass, HasItsRunTimeClass)
{
    EXPECT_STREQ(RUNTIME_CLASS(DrawingManager)->m_lpszClassName, "DrawingManager");
    EXPECT_TRUE(RUNTIME_CLASS(DrawingManager)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
}
