// A JWW drawing read into a document: layer groups, layers, pens, style tables, every record
// kind, blocks, and the drawing centred on the paper.
#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "Ellipse2dFeature.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "JWWDocument.h"
#include "JWConvert.h"
#include "JwTestUtil.h"
#include "JwwTestFile.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "Text2dFeature.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace jwwtest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Holds the document together with the folder its file is written to. The default constructor
// leaves the document untouched, so a test can add components, place images or note the tables
// first and call Read afterwards; the other constructor reads at once.
struct Imported {
    Draw2dDocument document;
    jwtest::Folder folder;
    int result = 0;

    Imported() = default;
    explicit Imported(const std::string& bytes) { Read(bytes); }
    // The drawing is written into the same folder that tests use for images, which is how a
    // picture named without a path can be found beside it. Only the result of the latest Read is
    // kept.
    void Read(const std::string& bytes) { result = JWConvert().ReadJWWFile(folder.Write("drawing.jww", bytes), &document, 0); }

    std::vector<const Feature2dBase*> FeaturesOf(const char* drawing) const
    {
        return jwtest::Features(jwtest::Drawing(document, drawing));
    }
    const LayerFeatureTable& Layers() const { return *document.GetLayerTable(); }
};

/// A file of one header and the records the body writes (and no blocks).
std::string FileOf(const Header& header, int count, const std::function<void(Writer&)>& body)
{
    // The writer needs the header's version before anything is written, and the parts must follow
    // in this order: header, record count, records, block count. The count is passed apart from
    // the body, so a caller has to keep the two in step.
    Writer w(header.version);
    w.WriteHeader(header);
    w.Count(count);
    body(w);
    w.Count(0);
    return w.Bytes();
}

std::string FileOf(int count, const std::function<void(Writer&)>& body)
{
    return FileOf(Header(), count, body);
}

// Gives null when the feature is of another class, so a test can tell an ellipse from a circle, or
// count one kind among mixed features. Check for null before using the result.
template <class Feature>
const Feature* As(const Feature2dBase* feature)
{
    return dynamic_cast<const Feature*>(feature);
}

} // namespace

// Group and layer numbers become one hex digit, followed by a colon and the name if there is one:
// 10 with "name" gives "A:name", and the unnamed layer 0xB gives just "B". Groups with neither
// name nor record make no drawing.
TEST(JwwConvert, NamedGroupAloneMakesOneDrawing)
{
    Header h;
    h.groups[10].name = "name";
    h.groups[10].scale = 20;
    h.groups[10].layerNames[3] = "walls";
    Imported imported(FileOf(h, 1, [](Writer& w) {
        Common c;
        c.layerGroup = 10;
        c.layer = 0xB;
        w.Line(c, 0, 0, 1, 0);
    }));
    ASSERT_GE(imported.result, 0);
    // A new document already has one drawing, so 2 means that the import added one.
    ASSERT_EQ(imported.document.GetDrawingFeatureCount(), 2);
    const DrawingFeatureBase* drawing = jwtest::Drawing(imported.document, "A:name");
    ASSERT_NE(drawing, nullptr);
    EXPECT_DOUBLE_EQ(drawing->GetScaleX(), 1.0 / 20);
    const LayerFeatureTable& layers = imported.Layers();
    EXPECT_EQ(layers.GetLayerGroupCount(), 1);
    // The named layer 3 is made although nothing lies on it, and the unnamed layer B is made
    // because the line uses it.
    EXPECT_EQ(layers.GetLayerCount(), 2);
    const long group = layers.GetLayerGroupIDFromName(-1, CString("A:name"));
    EXPECT_GE(layers.GetLayerIDFromName(group, CString("3:walls")), 0);
    const long used = layers.GetLayerIDFromName(group, CString("B"));
    ASSERT_GE(used, 0);
    const auto features = imported.FeaturesOf("A:name");
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->GetLayerID(), used);
    // The line lies 20 times its JW length in the 1 : 20 drawing.
    EXPECT_DOUBLE_EQ(As<Line2dFeature>(features[0])->GetEndPoint().X() - As<Line2dFeature>(features[0])->GetStartPoint().X(), 20);
}

// State 0 hides and stops printing, 1 is display only, 2 and above are editable, and only a group
// in state 3 becomes the active drawing. The last case gives the layer state 7 to show that a
// value past the usual ones still counts as editable.
TEST(JwwConvert, UnnamedGroupWithOneRecordAndStates)
{
    struct Case {
        uint32_t groupState, layerState;
        LayerFeatureState state;
        bool printable, active;
    };
    for (const Case& k : {Case{0, 0, LayerFeatureStateNotDisplay, false, false}, Case{1, 1, LayerFeatureStateDisplayOnly, true, false},
             Case{2, 2, LayerFeatureStateEditable, true, false}, Case{3, 7, LayerFeatureStateEditable, true, true}}) {
        Header h;
        h.groups[4].state = k.groupState;
        h.groups[4].layerStates[5] = k.layerState;
        Imported imported(FileOf(h, 1, [](Writer& w) {
            Common c;
            c.layerGroup = 4;
            c.layer = 5;
            w.Point(c, 1, 1);
        }));
        ASSERT_GE(imported.result, 0) << k.groupState;
        const DrawingFeatureBase* drawing = jwtest::Drawing(imported.document, "4");
        ASSERT_NE(drawing, nullptr);
        // The cast holds only while the drawing and layer state enumerations number these states
        // alike.
        EXPECT_EQ(drawing->GetDrawingState(), static_cast<DrawingFeatureState>(k.state)) << k.groupState;
        EXPECT_EQ(drawing->IsPrintable() != 0, k.printable) << k.groupState;
        EXPECT_EQ(imported.document.GetActiveDrawingFeature() == drawing, k.active) << k.groupState;
        const LayerFeatureTable& layers = imported.Layers();
        ASSERT_EQ(layers.GetLayerCount(), 1);
        const long layer = layers.GetLayerIDFromName(layers.GetLayerGroupIDFromName(-1, CString("4")), CString("5"));
        ASSERT_GE(layer, 0);
        EXPECT_EQ(layers.GetLayerState(layer), k.state);
        EXPECT_EQ(layers.IsLayerPrintable(layer) != 0, k.printable);
        // The only layer is current either way: chosen, or the first made.
        EXPECT_EQ(imported.document.GetCurrentLayerID(), layer);
    }
}

// Layer 0 is hidden and layer 1 is display only, so the choice must pass over both and fall on
// layer 2. There are no records; the names alone bring the groups and layers into being.
TEST(JwwConvert, CurrentLayerIsTheFirstEditableOfTheFirstGroupInState3)
{
    Header h;
    h.groups[1].state = 3;
    h.groups[1].layerNames[0] = "hidden";
    h.groups[1].layerStates[0] = 0;
    h.groups[1].layerNames[1] = "shown";
    h.groups[1].layerStates[1] = 1;
    h.groups[1].layerNames[2] = "edit";
    h.groups[1].layerStates[2] = 2;
    // This group makes a drawing before group 1 does, so simply taking the first drawing or first
    // layer would fail the test.
    h.groups[0].name = "first";
    Imported imported(FileOf(h, 0, [](Writer&) { }));
    ASSERT_GE(imported.result, 0);
    const LayerFeatureTable& layers = imported.Layers();
    const long group = layers.GetLayerGroupIDFromName(-1, CString("1"));
    EXPECT_EQ(imported.document.GetCurrentLayerID(), layers.GetLayerIDFromName(group, CString("2:edit")));
    EXPECT_EQ(imported.document.GetActiveDrawingFeature(), jwtest::Drawing(imported.document, "1"));
}

// The name forces group 2 to be converted, so its tiny scale is met and gives -5. With default
// groups and no records there is nothing to make a drawing from, which gives -7.
TEST(JwwConvert, BadScaleAndNothingToConvert)
{
    Header h;
    h.groups[2].name = "G";
    h.groups[2].scale = 1e-7;
    EXPECT_EQ(Imported(FileOf(h, 0, [](Writer&) { })).result, -5);
    EXPECT_EQ(Imported(FileOf(0, [](Writer&) { })).result, -7);
}

// Colours 101 to 356 lose 100, so 356 gives 256 and 101 gives 1, while 0, 10, 100 and 357 all fall
// to 8. Width 0 depends on the colour: pen 3 gives width 3, pens 0 and 101 give 1. Styles 30 to 62
// lose 30, so 62 gives 32, and 63 is past the end and falls back to 1.
TEST(JwwConvert, PenColourWidthAndStyle)
{
    struct Case {
        int penColor, penWidth, penStyle;
        short colorNo, widthNo, lineTypeNo;
    };
    const Case cases[] = {
        {3, 0, 2, 3, 3, 7},
        {0, 0, 9, 8, 1, 7},
        {10, 15, 20, 8, 1, 1},
        {356, 16, 63, 256, 2, 1},
        {357, 170, 30, 8, 8, 0},
        {100, 171, 62, 8, 9, 32},
        {101, 0, 15, 1, 1, 1},
    };
    Header h;
    h.version = 420;
    const std::string bytes = FileOf(h, static_cast<int>(std::size(cases)), [&](Writer& w) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            Common c;
            c.penColor = cases[i].penColor;
            c.penWidth = cases[i].penWidth;
            c.penStyle = cases[i].penStyle;
            // Each line has its own height and a length of 10, so none is dropped as a point line
            // and index i in the result stays index i in the cases.
            w.Line(c, 0, double(i), 10, double(i));
        }
    });
    Imported imported(bytes);
    ASSERT_GE(imported.result, 0);
    const auto features = imported.FeaturesOf("0");
    ASSERT_EQ(features.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(features[i]->GetColorNo(), cases[i].colorNo) << i;
        EXPECT_EQ(features[i]->GetLineWidthNo(), cases[i].widthNo) << i;
        EXPECT_EQ(features[i]->GetLineTypeNo(), cases[i].lineTypeNo) << i;
    }
}

// The same header is written as version 419 and 420. The older version must leave the colour and
// line type tables as they were, the newer one must take both from the file.
TEST(JwwConvert, SxfColoursAndUserLineTypesFrom420)
{
    for (const uint32_t version : {419u, 420u}) {
        Header h;
        h.version = version;
        // A named group is enough to avoid the result -7, as the file has no records.
        h.groups[0].name = "G";
        h.sxfScreenColors[40] = 0x00332211;
        h.userLineTypeNames[18] = "two";
        h.userLineTypePitches[18][0] = 3;
        // The negative pitch is left out, so the pattern becomes the two segments 3 and 1.5.
        h.userLineTypePitches[18][1] = -1;
        h.userLineTypePitches[18][2] = 1.5;
        h.userLineTypeNames[20] = "three";
        for (int i = 0; i < 3; ++i)
            h.userLineTypePitches[20][i] = 1;
        Imported imported;
        // The tables are noted before Read, as the expected values for anything the import must
        // not touch are the document's own defaults.
        ColorFeatureTable colorsBefore;
        imported.document.GetColorFeatureTable(colorsBefore);
        LineTypeFeatureTable typesBefore;
        imported.document.GetLineTypeFeatureTable(typesBefore);
        imported.Read(FileOf(h, 0, [](Writer&) { }));
        ASSERT_GE(imported.result, 0);
        const ColorFeatureTable* colors = imported.document.GetColorFeatureTable();
        EXPECT_EQ(colors->GetColorRef(40), version >= 420 ? COLORREF(0x00332211) : colorsBefore.GetColorRef(40));
        EXPECT_EQ(colors->GetColorRef(5), colorsBefore.GetColorRef(5));
        const LineTypeFeatureTable* types = imported.document.GetLineTypeFeatureTable();
        CString name;
        CArray<double, double> segments;
        if (version >= 420) {
            // User line type 18 of the file lands on number 17, one lower. In the same way 20
            // would land on 19.
            ASSERT_TRUE(types->GetLineTypeName(17, name));
            EXPECT_STREQ(name.GetString(), "two");
            ASSERT_TRUE(types->GetLineTypeSegmentByNo(17, segments));
            ASSERT_EQ(segments.GetSize(), 2);
            EXPECT_EQ(segments[0], 3);
            EXPECT_EQ(segments[1], 1.5);
            // Three dashes do not make a pattern: number 19 stays as it was.
            EXPECT_EQ(types->IsExistLineTypeName(CString("three")), -1);
        }
        EXPECT_EQ(types->IsExistLineTypeNo(19), typesBefore.IsExistLineTypeNo(19));
        if (version < 420)
            EXPECT_EQ(types->GetLineTypeSize(), typesBefore.GetLineTypeSize());
    }
}

TEST(JwwConvert, Arcs)
{
    Imported imported(FileOf(5, [](Writer& w) {
        w.Arc(Common(), 0, 0, 10, 0, 2 * kPi, 0, 1.0, 1);
        // Just off 1.0 and already an ellipse: the ratio is not rounded to make a circle.
        w.Arc(Common(), 0, 0, 10, 0, 2 * kPi, 0, 0.9999999, 1);
        // A ratio above 1 makes the second axis the longer one. The major radius is then 10 * 2 =
        // 20, the minor stays 10, and the axis is turned by 90 degrees.
        w.Arc(Common(), 0, 0, 10, 0, 2 * kPi, 0, 2.0, 1);
        // The fifth number is a sweep, not an end angle. From 90 degrees a sweep of -45 ends at
        // 45, and the negative sign makes the arc clockwise. The file holds radians, the features
        // degrees.
        w.Arc(Common(), 0, 0, 10, kPi / 2, -kPi / 4, 0, 1.0, 0);
        w.Arc(Common(), 0, 0, 0, 0, 1, 0, 1.0, 0); // no radius: skipped
    }));
    ASSERT_GE(imported.result, 0);
    const auto features = imported.FeaturesOf("0");
    ASSERT_EQ(features.size(), 4u);
    const auto* circle = As<Circle2dFeature>(features[0]);
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 10);
    const auto* nearlyRound = As<Ellipse2dFeature>(features[1]);
    ASSERT_NE(nearlyRound, nullptr);
    EXPECT_DOUBLE_EQ(nearlyRound->GetMajorRadius(), 10);
    const auto* tall = As<Ellipse2dFeature>(features[2]);
    ASSERT_NE(tall, nullptr);
    EXPECT_DOUBLE_EQ(tall->GetMajorRadius(), 20);
    EXPECT_DOUBLE_EQ(tall->GetMinorRadius(), 10);
    EXPECT_DOUBLE_EQ(tall->GetAngle(), 90);
    const auto* arc = As<Arc2dFeature>(features[3]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetStartAngle(), 90, 1e-9);
    EXPECT_NEAR(arc->GetEndAngle(), 45, 1e-9);
    EXPECT_EQ(arc->GetDirection(), ArcDirectionClockwise);
}

// With the flag 0x40 the marker is a filled circle whose size is a diameter: the radius kept for
// pen 3, doubled and scaled, is 2 * 0.4 * 50 = 40. Without the flag it is a dot. The position is
// scaled too, so x goes from 1 to 50.
TEST(JwwConvert, PointMarkers)
{
    Header h;
    h.groups[1].scale = 50;
    h.pointRadius[3] = 0.4;
    Imported imported(FileOf(h, 2, [](Writer& w) {
        Common scaled;
        scaled.layerGroup = 1;
        scaled.penColor = 3;
        scaled.flags = 0x40;
        w.Point(scaled, 1, 2);
        Common plain;
        plain.layerGroup = 1;
        plain.penColor = 20;
        w.Point(plain, 1, 2);
    }));
    ASSERT_GE(imported.result, 0);
    const auto features = imported.FeaturesOf("1");
    ASSERT_EQ(features.size(), 2u);
    const auto* scaled = As<PointMarker2dFeature>(features[0]);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->GetPointMarkerType(), PointMarkerFilledCircle);
    EXPECT_DOUBLE_EQ(scaled->GetSize(), 2 * 0.4 * 50);
    EXPECT_DOUBLE_EQ(scaled->GetPoint().X(), 50);
    const auto* plain = As<PointMarker2dFeature>(features[1]);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetPointMarkerType(), PointMarkerDot);
    EXPECT_DOUBLE_EQ(plain->GetSize(), 2.5);
}

// Four records give three features, since the image text of height 0 leaves neither text nor
// image. The type number carries the style in its upper part: 30005 gives both bold and slant,
// 20001 only slant.
TEST(JwwConvert, Texts)
{
    Imported imported;
    // An image beside the drawing: the text of height 0 must not place it.
    imported.folder.Write("pic.bmp", "not an image");
    imported.Read(FileOf(4, [](Writer& w) {
        Common vertical;
        vertical.flags = 0x20;
        // The flag 0x20 makes the text vertical, and its direction is then counted from a quarter
        // turn away: 300 + 90 - 360 = 30 degrees.
        w.Text(vertical, 0, 0, "tate", 4, 2, 300, 1);
        w.Text(Common(), 0, 0, "bold", 4, 4, 0, 30005);
        w.Text(Common(), 0, 0, "^@BMpic.bmp,10,10", 0, 4, 0, 1);
        w.Text(Common(), 0, 0, "italic", 4, 4, 0, 20001);
    }));
    ASSERT_GE(imported.result, 0);
    const auto features = imported.FeaturesOf("0");
    ASSERT_EQ(features.size(), 3u);
    const auto* vertical = As<Text2dFeature>(features[0]);
    ASSERT_NE(vertical, nullptr);
    EXPECT_DOUBLE_EQ(vertical->GetAngle(), 30);
    EXPECT_EQ(vertical->GetOrientType(), TextOrientVertical);
    EXPECT_EQ(vertical->GetAlignment(), LocateTopLeft);
    EXPECT_DOUBLE_EQ(vertical->GetTextHeight(), 4);
    EXPECT_EQ(vertical->GetBold(), 0);
    const auto* bold = As<Text2dFeature>(features[1]);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->GetBold(), 1);
    EXPECT_DOUBLE_EQ(bold->GetSlant(), 15);
    EXPECT_STREQ(bold->GetFontName().GetString(), CStringFromUtf8("ＭＳ 明朝").GetString());
    const auto* italic = As<Text2dFeature>(features[2]);
    ASSERT_NE(italic, nullptr);
    EXPECT_EQ(italic->GetBold(), 0);
    EXPECT_DOUBLE_EQ(italic->GetSlant(), 15);
}

// Both the text and the image are kept, in that order and on the same layer. The size comes from
// the two numbers in the text, not from the 4 by 3 pixels: at scale 2, 10 by 20 becomes 20 by 40,
// and the point (5, 5) becomes (10, 10).
TEST(JwwConvert, ImageTextPlacesItsImageBesideTheText)
{
    Header h;
    h.groups[0].scale = 2;
    Imported imported;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A real picture is needed, so a failed save must stop the test here and not appear later as a
    // missing image.
    ASSERT_TRUE(picture.save(imported.folder.QPath() + "/pic.bmp"));
    imported.Read(FileOf(h, 1, [](Writer& w) {
        Common c;
        c.layer = 6;
        w.Text(c, 5, 5, "^@BMpic.bmp,10,20", 4, 4, 0, 1);
    }));
    ASSERT_GE(imported.result, 0);
    const auto features = imported.FeaturesOf("0");
    ASSERT_EQ(features.size(), 2u);
    EXPECT_NE(As<Text2dFeature>(features[0]), nullptr);
    const auto* image = As<Image2dFeature>(features[1]);
    ASSERT_NE(image, nullptr);
    EXPECT_DOUBLE_EQ(image->GetWidth(), 20);
    EXPECT_DOUBLE_EQ(image->GetHeight(), 40);
    EXPECT_TRUE(image->GetPoint().IsEqual(gp_Pnt2d(10, 10), 1e-9));
    EXPECT_EQ(image->GetLayerID(), features[0]->GetLayerID());
}

TEST(JwwConvert, NearestColourTakesTheLowestNumberOfTheBest)
{
    Draw2dDocument document;
    const ColorFeatureTable* colors = document.GetColorFeatureTable();
    for (const short number : {short(1), short(5), short(12)}) {
        const COLORREF exact = colors->GetColorRef(number);
        // The default table may hold the same colour under more than one number. The loop
        // therefore looks for an earlier entry with the identical value, which is the one the
        // search has to return.
        short expected = number;
        for (short n = 1; n < number; ++n) {
            if (colors->GetColorRef(n) == exact) {
                expected = n;
                break;
            }
        }
        EXPECT_EQ(JWWDocument::FindNearestColorNo(exact, &document), expected) << number;
    }
    // Without a document there is no table to search, and the answer is 8.
    EXPECT_EQ(JWWDocument::FindNearestColorNo(RGB(1, 2, 3), nullptr), 8);
}

// The existing names are "N", "N (2)" and so on up to the count. With 998 taken, "N (999)" is
// still free and the import succeeds; with 999 taken no number is left and the result is -6.
TEST(JwwConvert, BlockNamesRunOutAt1000)
{
    for (const int taken : {998, 999}) {
        Imported imported;
        Line2dFeature member;
        member.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
        for (int i = 1; i <= taken; ++i) {
            DrawComponent2dFeatureDefine define;
            CString name("N");
            if (i > 1)
                name.Format("N (%d)", i);
            define.SetComponentName(name);
            define.AddFeature(&member);
            ASSERT_GE(imported.document.AddDrawComponentDefine(&define), 0);
        }
        Writer w;
        w.WriteHeader(Header());
        w.Count(1);
        w.Line(Common(), 0, 0, 1, 0);
        w.Count(1);
        // No record places this block, yet its definition still becomes a component and needs a
        // free name.
        w.BlockDefinition(Common(), 1, "N");
        w.Count(1);
        w.Line(Common(), 0, 0, 1, 0);
        imported.Read(w.Bytes());
        EXPECT_EQ(imported.result, taken == 999 ? -6 : 1) << taken;
        if (taken == 998)
            EXPECT_TRUE(imported.document.GetComponentDefineTable()->IsComponentNameExists(CString("N (999)")));
    }
}

TEST(JwwConvert, Solids)
{
    Imported imported;
    // Taken from the document's own table before the import, so the nearest colour is an exact
    // match and the expected number is 5.
    const COLORREF rgb = imported.document.GetColorFeatureTable()->GetColorRef(5);
    imported.Read(FileOf(3, [rgb](Writer& w) {
        Common coloured;
        // With pen 10 the solid takes its colour from the RGB value passed along, and not from the
        // pen number.
        coloured.penColor = 10;
        // The third corner on the first: a triangle A, B, D.
        w.Solid(coloured, {0, 0, 10, 0, 0, 0, 0, 10}, rgb);
        Common sector;
        // Style 101 changes the meaning of the eight numbers. They are no longer corners but, in
        // order, the centre (0, 0), the radius 10, the ratio 1.0, the tilt 0, the start 0 and the
        // sweep of a quarter turn.
        sector.penStyle = 101;
        w.Solid(sector, {0, 0, 10, 1.0, 0, 0, kPi / 2, 0});
        Common flat;
        w.Solid(flat, {0, 0, 0, 0, 0, 0, 0, 0}); // no area: skipped
    }));
    ASSERT_GE(imported.result, 0);
    const auto features = imported.FeaturesOf("0");
    ASSERT_EQ(features.size(), 2u);
    const auto* triangle = As<Hatch2dFeature>(features[0]);
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->GetHatchType(), HatchFeatureTypeSolid);
    EXPECT_EQ(triangle->GetColorNo(), 5);
    const Region2dFeature& outline = triangle->GetOuterRegion();
    ASSERT_EQ(outline.GetFeatureCount(), 1);
    const auto* polyline = As<Polyline2dFeature>(outline.GetFeature(0));
    ASSERT_NE(polyline, nullptr);
    ASSERT_EQ(polyline->GetPointSize(), 4);
    EXPECT_TRUE(polyline->GetPoint(3).IsEqual(gp_Pnt2d(0, 10), 1e-9));
    const auto* filledArc = As<Hatch2dFeature>(features[1]);
    ASSERT_NE(filledArc, nullptr);
    const Region2dFeature& sector = filledArc->GetOuterRegion();
    // The outline is the arc and a polyline that closes it, running from the arc's end (0, 10)
    // through the centre to its start (10, 0).
    ASSERT_EQ(sector.GetFeatureCount(), 2);
    EXPECT_NE(As<Arc2dFeature>(sector.GetFeature(0)), nullptr);
    const auto* radii = As<Polyline2dFeature>(sector.GetFeature(1));
    ASSERT_NE(radii, nullptr);
    EXPECT_TRUE(radii->GetPoint(1).IsEqual(gp_Pnt2d(0, 10), 1e-9));
    EXPECT_TRUE(radii->GetPoint(2).IsEqual(gp_Pnt2d(0, 0), 1e-9));
    EXPECT_TRUE(radii->GetPoint(3).IsEqual(gp_Pnt2d(10, 0), 1e-9));
}

// A dimension leaves no feature of its own, only its parts. Mode 0 gives one line and the text;
// mode 1 adds two lines and four points.
TEST(JwwConvert, DimensionsAreTakenApart)
{
    for (const int mode : {0, 1}) {
        Header h;
        h.version = 420;
        Imported imported(FileOf(h, 1, [mode](Writer& w) {
            Common c;
            c.layer = 2;
            w.Dimension(c, 30, "30", mode);
        }));
        ASSERT_GE(imported.result, 0);
        const auto features = imported.FeaturesOf("0");
        int lines = 0, texts = 0, points = 0;
        for (const Feature2dBase* feature : features) {
            // Each comparison adds 1 or 0, so a feature of some other class would go uncounted
            // here.
            lines += As<Line2dFeature>(feature) != nullptr;
            texts += As<Text2dFeature>(feature) != nullptr;
            points += As<PointMarker2dFeature>(feature) != nullptr;
            // On the dimension's layer 2, not on the parts' own layer F.
            EXPECT_EQ(imported.Layers().GetLayerName(feature->GetLayerID()), CString("2"));
        }
        EXPECT_EQ(lines, mode ? 3 : 1);
        EXPECT_EQ(texts, 1);
        EXPECT_EQ(points, mode ? 4 : 0);
    }
}

// The blocks are defined after the records that place them, so a placement can only be resolved
// once the definitions are known. The placement of number 77 has no definition and is dropped
// without failing the import.
TEST(JwwConvert, BlocksBecomeComponents)
{
    Writer w;
    w.WriteHeader(Header());
    w.Count(3);
    w.Block(Common(), 5, 6, 1, 2, 3, kPi / 2);
    w.Block(Common(), 0, 0, 77); // no such block: skipped
    w.Line(Common(), 0, 0, 1, 1);
    w.Count(3);
    // Three definitions share one name, which the document has as well, so they become "N (2)", "N
    // (3)" and "N (4)". Their lines have the lengths 1, 2 and 3.
    for (uint32_t number : {1u, 2u, 3u}) {
        w.BlockDefinition(Common(), number, "N");
        w.Count(1);
        w.Line(Common(), 0, 0, number, 0);
    }
    Imported imported;
    DrawComponent2dFeatureDefine existing;
    existing.SetComponentName(CString("N"));
    Line2dFeature member;
    member.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    existing.AddFeature(&member);
    ASSERT_GE(imported.document.AddDrawComponentDefine(&existing), 0);
    imported.Read(w.Bytes());
    ASSERT_GE(imported.result, 0);
    const DrawComponent2dFeatureDefineTable* table = imported.document.GetComponentDefineTable();
    ASSERT_EQ(table->GetComponentDefineCount(), 4);
    for (const char* name : {"N (2)", "N (3)", "N (4)"})
        EXPECT_TRUE(table->IsComponentNameExists(CString(name))) << name;
    const auto features = imported.FeaturesOf("0");
    ASSERT_EQ(features.size(), 2u);
    const auto* component = As<DrawComponent2dFeature>(features[0]);
    ASSERT_NE(component, nullptr);
    // The link goes by block number: number 1 was the first to be renamed, so the placed component
    // points to "N (2)" and not to the "N" that was there before.
    EXPECT_EQ(component->GetDefineID(), table->GetComponentDefineID(CString("N (2)")));
    EXPECT_DOUBLE_EQ(component->GetScaleX(), 2);
    EXPECT_DOUBLE_EQ(component->GetScaleY(), 3);
    EXPECT_NEAR(component->GetAngle(), 90, 1e-9);
    EXPECT_TRUE(component->GetOrigin().IsEqual(gp_Pnt2d(5, 6), 1e-9));
    // The placement itself is expected to carry no layer.
    EXPECT_EQ(component->IsLayerIDEmpty(), 1);
}

// Groups and layers are numbered 0 to 15, so 16 and 40000 both lie outside. The bad records are
// passed over and the import goes on to the last line. A single layer at the end shows that
// skipped records did not create any.
TEST(JwwConvert, RecordsOutsideTheTablesAndPointLinesAreSkipped)
{
    Imported imported(FileOf(4, [](Writer& w) {
        Common group16;
        group16.layerGroup = 16;
        w.Line(group16, 0, 0, 1, 0);
        Common layer16;
        layer16.layer = 40000;
        w.Point(layer16, 0, 0);
        w.Line(Common(), 3, 3, 3, 3);
        w.Line(Common(), 0, 0, 1, 0);
    }));
    ASSERT_GE(imported.result, 0);
    EXPECT_EQ(imported.FeaturesOf("0").size(), 1u);
    EXPECT_EQ(imported.Layers().GetLayerCount(), 1);
}

TEST(JwwFile, NameOpenAndCentring)
{
    jwtest::Folder folder;
    Draw2dDocument document;
    // Neither file exists, so -3 for the first shows that the extension is checked before the file
    // is opened. A wrong signature inside a .jww file gives the same -3.
    EXPECT_EQ(JWConvert().ReadJWWFile(folder.Path("missing.jwc"), &document, 0), -3);
    EXPECT_EQ(JWConvert().ReadJWWFile(folder.Path("missing.jww"), &document, 0), -4);
    Header wrongMagic;
    wrongMagic.magic = "JwcData.";
    EXPECT_EQ(Imported(FileOf(wrongMagic, 0, [](Writer&) { })).result, -3);
    Header later;
    later.version = 600;
    EXPECT_EQ(Imported(FileOf(later, 0, [](Writer&) { })).result, -2);

    Header h;
    // This code stands for a sheet of 420 by 297, whose centre is (210, 148.5).
    h.paperCode = 3;
    h.groups[1].name = "other";
    Imported imported(FileOf(h, 2, [](Writer& w) {
        w.Line(Common(), 0, 0, 100, 50);
        Common other;
        other.layerGroup = 1;
        // This point lies at the centre of the line's extent, so it leaves the common extent as it
        // is. The middle of the whole is (50, 25), and both drawings get the same origin: 210 - 50
        // = 160 and 148.5 - 25 = 123.5.
        w.Point(other, 50, 25);
    }));
    ASSERT_GE(imported.result, 0);
    double width = 0, height = 0;
    imported.document.GetPaperSize(width, height);
    EXPECT_DOUBLE_EQ(width, 420);
    EXPECT_DOUBLE_EQ(height, 297);
    for (const char* name : {"0", "1:other"}) {
        const DrawingFeatureBase* drawing = jwtest::Drawing(imported.document, name);
        ASSERT_NE(drawing, nullptr);
        EXPECT_TRUE(drawing->GetOrigin().IsEqual(gp_Pnt2d(160, 123.5), 1e-9)) << name;
    }

    // With no features there is no extent to centre, and the origin stays at zero.
    Header empty;
    empty.groups[0].name = "G";
    Imported nothing(FileOf(empty, 0, [](Writer&) { }));
    ASSERT_GE(nothing.result, 0);
    EXPECT_TRUE(jwtest::Drawing(nothing.document, "0:G")->GetOrigin().IsEqual(gp_Pnt2d(0, 0), 1e-12));
}

TEST(JwwFile, CutOrOverlongFilesFail)
{
    Header h;
    h.version = 420;
    Writer headerOnly(420);
    headerOnly.WriteHeader(h);
    // The length of the header alone tells the loop below where to change from coarse to fine
    // steps.
    const size_t headerSize = headerOnly.Bytes().size();
    Writer w(420);
    w.WriteHeader(h);
    // One record of each of five kinds, then a block holding an arc, so that cuts fall within many
    // kinds of data.
    w.Count(5);
    w.Line(Common(), 0, 0, 1, 0);
    w.Text(Common(), 0, 0, "text");
    w.Dimension(Common(), 10, "10", 1);
    w.Solid(Common(), {0, 0, 1, 0, 1, 1, 0, 1});
    w.Block(Common(), 0, 0, 1);
    w.Count(1);
    w.BlockDefinition(Common(), 1, "B");
    w.Count(1);
    w.Arc(Common(), 0, 0, 1, 0, 1, 0, 1, 0);
    const std::string bytes = w.Bytes();
    // The whole file must read well first, otherwise the failures below would prove nothing about
    // the cuts.
    ASSERT_GE(Imported(bytes).result, 0);
    jwtest::Folder folder;
    // Every cut in the records, and a sample of cuts in the header.
    for (size_t n = 0; n < bytes.size(); n += n < headerSize ? 97 : 1) {
        // A new document for each cut keeps whatever a failed import left behind from affecting
        // the next. Any negative result will do, as the code depends on where the cut falls.
        Draw2dDocument document;
        const int result = JWConvert().ReadJWWFile(folder.Write("cut.jww", bytes.substr(0, n)), &document, 0);
        ASSERT_LT(result, 0) << n;
    }
    Writer big;
    big.WriteHeader(Header());
    // The count claims far more records than the single one that follows, which has its own
    // result, -8.
    big.Count(0x7FFFFFFF);
    big.Line(Common(), 0, 0, 1, 0);
    EXPECT_EQ(Imported(big.Bytes()).result, -8);
}
