// A read JWC drawing turned into part drawings, layer groups, layers and features.
#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "Image2dFeature.h"
#include "JWConvert.h"
#include "JWRecordConverter.h"
#include "JwTestUtil.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Text2dFeature.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>

using namespace jwtest;

namespace {

// Writes the drawing into a folder of its own and imports it at once in the constructor. The
// converter is gone by the time a test looks, so the checks go by the return value and by what
// reached the document.
struct Imported {
    Draw2dDocument document;
    Folder folder;
    int result = 0;

    explicit Imported(const JwcFile& jwc)
    {
        JWConvert convert;
        // The ASSERT macros cannot stand in a constructor, so the return value is kept for the
        // test to check before it looks at the document. The last argument 0 asks for the full
        // import, not for the headers alone.
        result = convert.ReadJWCFile(folder.Write("drawing.jwc", jwc.Bytes()), &document, 0);
    }

    const LayerFeatureTable& Layers() const { return *document.GetLayerTable(); }
    // Features answers a null drawing with an empty list, so a drawing that was not made shows up
    // as a wrong size instead of a crash.
    std::vector<const Feature2dBase*> FeaturesOf(const char* drawing) const { return Features(Drawing(document, drawing)); }
};

// Everything on JW layer n, the positions too.
JwcFile FileOnLayer(int n)
{
    JwcFile jwc;
    // The positions count as use of their layer. Left on layer 0 they would bring group 0 into the
    // document beside the group under test.
    jwc.positionLayer = n;
    Line line;
    line.layer = n;
    jwc.lines.push_back(line);
    return jwc;
}

} // namespace

// Runs twice, without and with names in the file, because the labels of the drawing, the group and
// the layer depend on them.
TEST(JwcConvert, OneUsedLayerMakesOneDrawingGroupAndLayer)
{
    for (const bool named : {false, true}) {
        // The upper four bits are the group and the lower four the layer in it: 0x25 is group 2,
        // layer 5.
        JwcFile jwc = FileOnLayer(0x25);
        if (named) {
            jwc.groupNames[2] = "G";
            jwc.layerNames[0x25] = "L";
        }
        jwc.layerEditable[0x25] = 0; // current even so: the first layer made
        Imported imported(jwc);
        ASSERT_EQ(imported.result, 1);
        // A label is the number alone, or the number, a colon and the name when the file has one.
        // The drawing and its layer group share the same label.
        const char* groupLabel = named ? "2:G" : "2";
        const char* layerLabel = named ? "5:L" : "5";
        ASSERT_EQ(imported.document.GetDrawingFeatureCount(), 2); // the paper and "2"
        const DrawingFeatureBase* drawing = Drawing(imported.document, groupLabel);
        ASSERT_NE(drawing, nullptr);
        // The group scale 100 arrives as its reciprocal, 0.01.
        EXPECT_DOUBLE_EQ(drawing->GetScaleX(), 1.0 / 100);
        const LayerFeatureTable& layers = imported.Layers();
        EXPECT_EQ(layers.GetLayerGroupCount(), 1);
        EXPECT_EQ(layers.GetLayerCount(), 1);
        // The group comes first because the layer is looked up by its label within that group.
        const long group = layers.GetLayerGroupIDFromName(-1, CString(groupLabel));
        ASSERT_GE(group, 0);
        const long layer = layers.GetLayerIDFromName(group, CString(layerLabel));
        ASSERT_GE(layer, 0);
        // The cleared editable flag leaves the layer visible but display-only, and being current
        // does not change that.
        EXPECT_EQ(layers.GetLayerState(layer), LayerFeatureStateDisplayOnly);
        EXPECT_EQ(imported.document.GetCurrentLayerID(), layer);
        const auto features = imported.FeaturesOf(groupLabel);
        // The line is the one feature; the positions on the same layer add none.
        ASSERT_EQ(features.size(), 1u);
        EXPECT_EQ(features[0]->GetLayerID(), layer);
    }
}

TEST(JwcConvert, GroupFlagsGiveDrawingStatesAndTheFirstEditableIsActive)
{
    JwcFile jwc;
    // Layer 0x10 is in group 1, which is in use anyway, so group 0 stays empty and gets no part in
    // the choice of the active drawing.
    jwc.positionLayer = 0x10;
    for (int g : {1, 2, 3}) {
        Line line;
        // The first layer of each group: 0x10, 0x20 and 0x30.
        line.layer = g * 16;
        jwc.lines.push_back(line);
    }
    jwc.groupVisible[1] = 0;  // hidden
    jwc.groupEditable[2] = 0; // shown only
    // Hides layer 0 of group 3 while the group itself stays editable, so layer flags and group
    // flags are seen to work apart.
    jwc.layerVisible[0x30] = 0;
    Imported imported(jwc);
    ASSERT_EQ(imported.result, 1);
    const DrawingFeatureBase* hidden = Drawing(imported.document, "1");
    const DrawingFeatureBase* shown = Drawing(imported.document, "2");
    const DrawingFeatureBase* editable = Drawing(imported.document, "3");
    ASSERT_TRUE(hidden && shown && editable);
    EXPECT_EQ(hidden->GetDrawingState(), DrawingStateHidden);
    // A hidden group is taken out of printing too, while a display-only one still prints.
    EXPECT_EQ(hidden->IsPrintable(), 0);
    EXPECT_EQ(shown->GetDrawingState(), DrawingStateDisplayOnly);
    EXPECT_EQ(shown->IsPrintable(), 1);
    EXPECT_EQ(editable->GetDrawingState(), DrawingStateEditable);
    // Groups 1 and 2 come earlier but are hidden or display-only, so the choice passes on to group
    // 3.
    EXPECT_EQ(imported.document.GetActiveDrawingID(), editable->GetDrawingID());
    const LayerFeatureTable& layers = imported.Layers();
    const long hiddenLayer = layers.GetLayerIDFromName(layers.GetLayerGroupIDFromName(-1, CString("3")), CString("0"));
    EXPECT_EQ(layers.GetLayerState(hiddenLayer), LayerFeatureStateNotDisplay);
    EXPECT_FALSE(layers.IsLayerPrintable(hiddenLayer));
}

TEST(JwcConvert, ArcRecordsBecomeCirclesArcsAndEllipses)
{
    // The first four values go into the file, the rest is expected in the document. Flatness is
    // written in ten-thousandths, so 10000 is a circle's ratio of 1.
    struct Case {
        int flatness;
        double start, end, tilt;
        FeatureType type;
        double major, minor, angle, startAngle, endAngle;
    };
    // This comes to about 810.81: 10 of 518 units on a paper 420 wide are 8.108 mm, times the
    // scale 100.
    const double r = 10 * 420 / 518.0 * 100; // radius 10 in the file, A3, unit 518, scale 100
    // A span of 360 degrees closes the curve wherever it starts, so 30 to 390 is a circle. For a
    // plain arc the tilt is added to both ends: 30 + 15 = 45 and 120 + 15 = 135. Above 10000 the
    // second axis is the longer one, so it becomes the major axis and the angle turns by 90: tilt
    // 10 gives 100. The ends of the arc then count from that new axis, and 90 to 180 becomes 0 to
    // 90.
    const Case cases[] = {
        {10000, 30, 390, 0, FeatureTypeCircle, r, r, 0, 0, 0},
        {10000, 30, 120, 15, FeatureTypeArc, r, r, 0, 45, 135},
        {5000, 0, 360, 0, FeatureTypeEllipse, r, r / 2, 0, 0, 0},
        {20000, 0, 360, 10, FeatureTypeEllipse, 2 * r, r, 100, 0, 0},
        {5000, 0, 90, 0, FeatureTypeEllipseArc, r, r / 2, 0, 0, 90},
        {20000, 90, 180, 0, FeatureTypeEllipseArc, 2 * r, r, 90, 0, 90},
    };
    for (const Case& c : cases) {
        JwcFile jwc;
        Arc arc;
        arc.flatness = c.flatness;
        arc.start = c.start;
        arc.end = c.end;
        arc.tilt = c.tilt;
        jwc.arcs.push_back(arc);
        Imported imported(jwc);
        ASSERT_EQ(imported.result, 1);
        const auto features = imported.FeaturesOf("0");
        ASSERT_EQ(features.size(), 1u);
        const Feature2dBase* f = features[0];
        // Has to stop the test on a mismatch, since the static casts below rely on this type.
        ASSERT_EQ(f->GetFeatureType(), c.type) << c.flatness << " " << c.start;
        switch (c.type) {
        case FeatureTypeCircle:
            EXPECT_NEAR(static_cast<const Circle2dFeature*>(f)->GetRadius(), r, 1e-3);
            break;
        case FeatureTypeArc: {
            const auto* a = static_cast<const Arc2dFeature*>(f);
            EXPECT_NEAR(a->GetStartAngle(), c.startAngle, 1e-9);
            EXPECT_NEAR(a->GetEndAngle(), c.endAngle, 1e-9);
            break;
        }
        case FeatureTypeEllipse: {
            const auto* e = static_cast<const Ellipse2dFeature*>(f);
            EXPECT_NEAR(e->GetMajorRadius(), c.major, 1e-3);
            EXPECT_NEAR(e->GetMinorRadius(), c.minor, 1e-3);
            EXPECT_NEAR(e->GetAngle(), c.angle, 1e-6);
            break;
        }
        // Only the elliptical arcs of the table get here; the type was compared above.
        default: {
            const auto* e = static_cast<const EllipseArc2dFeature*>(f);
            EXPECT_NEAR(e->GetMajorRadius(), c.major, 1e-3);
            EXPECT_NEAR(e->GetMinorRadius(), c.minor, 1e-3);
            EXPECT_NEAR(e->GetAngle(), c.angle, 1e-6);
            // Quarter parameters are quarter polar angles too.
            EXPECT_NEAR(e->GetStartAngle(), c.startAngle, 1e-6);
            EXPECT_NEAR(e->GetEndAngle(), c.endAngle, 1e-6);
        }
        }
    }
}

TEST(JwcConvert, TextDirectionVerticalWritingAndSizesByTheDrawingScale)
{
    JwcFile jwc;
    // Group 0 gets 1:50 so that sizes which ignore the group's scale come out wrong.
    jwc.groupScales[0] = 50;
    jwc.textWidths[3] = 24;
    Text down;
    // The end point lies below the start, which gives the direction 270 degrees.
    down.x2 = 0;
    down.y2 = -1;
    Text vertical = down;
    // Flag 0x20 marks vertical writing. The direction stays the same, but the column already runs
    // downwards, so the expected angle is 270 + 90 = 360, that is 0, and the anchor moves from
    // bottom left to top left.
    vertical.flags = 0x20;
    Text still;
    // With both points equal there is no direction to compute; the angle expected is 0.
    still.x2 = still.x1;
    still.y2 = still.y1;
    jwc.texts = {down, vertical, still};
    Point temporary;
    // Flag 0x40 makes a filled circle of size 20 from a point; without it the point is a dot of
    // size 2.5.
    temporary.flags = 0x40;
    jwc.points = {temporary, Point {}};
    Imported imported(jwc);
    ASSERT_EQ(imported.result, 1);
    const auto features = imported.FeaturesOf("0");
    // Three texts, then two points: the casts below go by this order and do not check the types.
    ASSERT_EQ(features.size(), 5u);
    const auto* t0 = static_cast<const Text2dFeature*>(features[0]);
    const auto* t1 = static_cast<const Text2dFeature*>(features[1]);
    const auto* t2 = static_cast<const Text2dFeature*>(features[2]);
    EXPECT_NEAR(t0->GetAngle(), 270, 1e-9);
    EXPECT_EQ(t0->GetOrientType(), TextOrientHorizontal);
    EXPECT_EQ(t0->GetAlignment(), LocateBottomLeft);
    EXPECT_NEAR(t1->GetAngle(), 0, 1e-9);
    EXPECT_EQ(t1->GetOrientType(), TextOrientVertical);
    EXPECT_EQ(t1->GetAlignment(), LocateTopLeft);
    EXPECT_NEAR(t2->GetAngle(), 0, 1e-9);
    // At 1:50 a height of 150 is 3 mm on paper, and the spacing of 25 below is 0.5 mm.
    EXPECT_NEAR(t0->GetTextHeight(), 150, 1e-3);
    EXPECT_NEAR(t0->GetWidthRatio(), 0.8, 1e-6);
    EXPECT_NEAR(t0->GetSpace(), 25, 1e-3);
    EXPECT_STREQ(CStringToUtf8(t0->GetFontName()).c_str(), "ＭＳ ゴシック");
    EXPECT_EQ(t0->GetColorNo(), 1); // text kind 3 has pen 2
    const auto* p0 = static_cast<const PointMarker2dFeature*>(features[3]);
    const auto* p1 = static_cast<const PointMarker2dFeature*>(features[4]);
    EXPECT_EQ(p0->GetPointMarkerType(), PointMarkerFilledCircle);
    EXPECT_NEAR(p0->GetSize(), 20, 1e-9);
    EXPECT_EQ(p1->GetPointMarkerType(), PointMarkerDot);
    EXPECT_NEAR(p1->GetSize(), 2.5, 1e-9);
}

TEST(JwcConvert, PensAndLineTypesThroughTheMapsAndOutsideThem)
{
    // The pen of the file decides both colour and width, the line type decides the type.
    struct Case {
        int pen, lineType;
        short color, width, type;
    };
    // Pens 1 to 4 and 6 keep their number as the width but take another colour, such as pen 1 with
    // colour 7. Pens 0, 7 and 255 fall back to colour 1 and width 1, and line types 0, 19 and 255
    // to type 1.
    const Case cases[] = {
        {1, 1, 7, 1, 1}, {2, 2, 1, 2, 7}, {6, 9, 4, 6, 7}, {3, 7, 3, 3, 12}, {4, 18, 5, 4, 1},
        {0, 0, 1, 1, 1}, {7, 19, 1, 1, 1}, {255, 255, 1, 1, 1},
    };
    JwcFile jwc;
    // All cases go into one file, one line each. The import keeps their order, so feature i
    // belongs to case i.
    for (const Case& c : cases) {
        Line line;
        line.pen = c.pen;
        line.lineType = c.lineType;
        jwc.lines.push_back(line);
    }
    Imported imported(jwc);
    ASSERT_EQ(imported.result, 1);
    const auto features = imported.FeaturesOf("0");
    ASSERT_EQ(features.size(), std::size(cases));
    for (size_t i = 0; i < features.size(); ++i) {
        EXPECT_EQ(features[i]->GetColorNo(), cases[i].color) << i;
        EXPECT_EQ(features[i]->GetLineWidthNo(), cases[i].width) << i;
        EXPECT_EQ(features[i]->GetLineTypeNo(), cases[i].type) << i;
    }
}

TEST(JwcConvert, ImageTextFindsItsFileBesideTheDrawing)
{
    JwcFile jwc;
    Text image;
    // The folder in the text does not exist here. The import takes the file name a.bmp from it and
    // looks beside the drawing; 40 and 30 are the size on paper.
    image.text = "^@BMC:\\nowhere\\a.bmp,40,30";
    image.x1 = 5;
    image.y1 = 6;
    jwc.texts = {image};
    // Imported is no use here, because it converts as soon as it is made and the picture has to be
    // in the folder before that.
    Folder folder;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.QPath() + "/a.bmp"));
    Draw2dDocument document;
    JWConvert convert;
    ASSERT_EQ(convert.ReadJWCFile(folder.Write("drawing.jwc", jwc.Bytes()), &document, 0), 1);
    const auto features = Features(Drawing(document, "0"));
    // The text stays in the drawing and the image follows it.
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[0]->GetFeatureType(), FeatureTypeText);
    ASSERT_EQ(features[1]->GetFeatureType(), FeatureTypeImage);
    const auto* text = static_cast<const Text2dFeature*>(features[0]);
    const auto* picked = static_cast<const Image2dFeature*>(features[1]);
    // The size comes from the text and the scale, 40 * 100 and 30 * 100, and not from the 4 by 3
    // pixels.
    EXPECT_NEAR(picked->GetWidth(), 4000, 1e-6);
    EXPECT_NEAR(picked->GetHeight(), 3000, 1e-6);
    // The image takes its place, layer and colour from the text it belongs to.
    EXPECT_NEAR(picked->GetPoint().X(), text->GetPoint().X(), 1e-9);
    EXPECT_NEAR(picked->GetPoint().Y(), text->GetPoint().Y(), 1e-9);
    EXPECT_EQ(picked->GetLayerID(), text->GetLayerID());
    EXPECT_EQ(picked->GetColorNo(), text->GetColorNo());
}

TEST(JwcConvert, ImageTextsOpenNoFileOutsideTheDrawingsFolder)
{
    Folder outside;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(outside.QPath() + "/b.bmp"));
    Folder folder;
    const std::string outsidePath = CStringToUtf8(outside.Path("b.bmp"));
    // A link beside the drawing that leads out of its folder.
    ASSERT_EQ(std::system(("ln -s '" + outsidePath + "' '" + folder.QPath().toStdString() + "/c.bmp'").c_str()), 0);
    CString imagePath;
    double width = 0, height = 0;
    // Gives the folder to search. The drawing itself is never written, and the last call succeeds
    // all the same.
    const CString source = folder.Path("drawing.jwc");
    // The file exists at this full path, but there is no b.bmp beside the drawing.
    EXPECT_EQ(ParseImageText(CStringFromUtf8("^@BM" + outsidePath + ",40,30"), source, imagePath, width, height), 0);
    // The name lies beside the drawing, yet it counts by where the link leads.
    EXPECT_EQ(ParseImageText(CString("^@BMc.bmp,40,30"), source, imagePath, width, height), 0);
    EXPECT_EQ(ParseImageText(CString("^@BM..,40,30"), source, imagePath, width, height), 0);
    EXPECT_EQ(ParseImageText(CString("^@BM../b.bmp,40,30"), source, imagePath, width, height), 0);
    // A folder of that name is no image either.
    ASSERT_TRUE(QDir(folder.QPath()).mkdir("d.bmp"));
    EXPECT_EQ(ParseImageText(CString("^@BMd.bmp,40,30"), source, imagePath, width, height), 0);
    folder.Write("e.bmp", "x");
    // The file is there now, so each of the next three refusals comes from the text alone: a
    // height of 0, a missing height, a missing caret.
    EXPECT_EQ(ParseImageText(CString("^@BMe.bmp,40,0"), source, imagePath, width, height), 0);
    EXPECT_EQ(ParseImageText(CString("^@BMe.bmp,40"), source, imagePath, width, height), 0);
    EXPECT_EQ(ParseImageText(CString("@BMe.bmp,40,30"), source, imagePath, width, height), 0);
    // The content "x" is no picture and is accepted even so: parsing looks at the path and the
    // size, not at the image data.
    ASSERT_EQ(ParseImageText(CString("^@BMe.bmp,40,30"), source, imagePath, width, height), 1);
    // The path comes back with links resolved, so the expected one is made canonical as well; the
    // temporary folder may itself be reached through a link.
    EXPECT_EQ(imagePath, CStringFromUtf8(QFileInfo(folder.QPath() + "/e.bmp").canonicalFilePath().toStdString()));
    EXPECT_DOUBLE_EQ(width, 40);
    EXPECT_DOUBLE_EQ(height, 30);
}

TEST(JwcConvert, TextKindAboveTenFailsAfterLinesAndArcsWentIn)
{
    JwcFile jwc;
    jwc.lines.push_back(Line {});
    jwc.arcs.push_back(Arc {});
    Text bad;
    // There are eleven text kinds, 0 to 10, so 11 is the first number past them.
    bad.kind = 11;
    jwc.texts = {Text {}, bad};
    jwc.points.push_back(Point {});
    Imported imported(jwc);
    EXPECT_EQ(imported.result, -1);
    const auto features = imported.FeaturesOf("0");
    // What went in before the failure stays: the line, the arc and the first text. The point is
    // missing because points come after the texts.
    ASSERT_EQ(features.size(), 3u);
    EXPECT_EQ(features[0]->GetFeatureType(), FeatureTypeLine);
    EXPECT_EQ(features[1]->GetFeatureType(), FeatureTypeCircle);
    EXPECT_EQ(features[2]->GetFeatureType(), FeatureTypeText);
}

TEST(JwcConvert, AGroupInUseWithoutAScaleFails)
{
    JwcFile zeroScale = FileOnLayer(0x40);
    // Layer 0x40 is in group 4. A scale of 0 has no reciprocal to give the drawing, and unlike the
    // bad text kind this fails before any feature is made.
    zeroScale.groupScales[4] = 0;
    Imported imported(zeroScale);
    EXPECT_EQ(imported.result, -1);
    EXPECT_EQ(imported.document.GetFeatureCount(), 0);
}

TEST(JwcConvert, ATextKindWithoutHeightEndsTheTextsButNotTheImport)
{
    JwcFile jwc;
    // Only kind 2 loses its height; the texts before and after it use kinds that still have one.
    jwc.textHeights[2] = 0;
    Text first;
    first.kind = 0; // pen 0: the first colour
    Text flat;
    flat.kind = 2;
    jwc.texts = {first, flat, Text {}};
    jwc.points.push_back(Point {});
    Imported imported(jwc);
    ASSERT_EQ(imported.result, 1);
    const auto features = imported.FeaturesOf("0");
    // The first text and the point. The third text is sound but comes after the flat one and is
    // dropped with it, while the import goes on to the points and still answers 1.
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[0]->GetFeatureType(), FeatureTypeText);
    EXPECT_EQ(features[0]->GetColorNo(), 1);
    EXPECT_EQ(features[1]->GetFeatureType(), FeatureTypePointMarker);
}
