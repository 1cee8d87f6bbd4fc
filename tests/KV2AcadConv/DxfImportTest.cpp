// Reading DXF entities, layers and styles into a drawing.
#include "AcadTestUtil.h"

#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "Hatch2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"
#include "AngularDimension2dFeature.h"
#include "Cp932.h"
#include "DrawComponent2dFeatureDefine.h"
#include "HatchPatternTable.h"
#include "Lead2dFeature.h"
#include "LineHatchPattern.h"
#include "SolidHatchFormat.h"
#include "UserDefinedHatchFormat.h"

#include "ConvertFeatureToGeom2d.h"
#include "FeatureCreator.h"

#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <gp_Dir2d.hxx>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

using namespace acadtest;

namespace {

// The cast is not checked: the caller has to know the feature's type, usually from Types(), as a
// wrong one is undefined behaviour. The reference points into the fixture's document and is good
// only while that lives.
template <class T>
const T& As(const Feature2dBase* feature)
{
    return *static_cast<const T*>(feature);
}

} // namespace

TEST(DxfImportTest, ReadsEachCurveKind)
{
    ReadFixture fixture;
    // One entity of each kind, and two ellipses that differ in their range: 0 to 2π closes the
    // curve, 0 to π/2 leaves a quarter of it. The spline has 8 knots, which is its 4 control
    // points plus the degree 3 plus 1.
    const int read = fixture.Read(DxfFile({
        {0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "5"}, {21, "6"},
        {0, "POINT"}, {8, "0"}, {10, "3"}, {20, "4"},
        {0, "CIRCLE"}, {8, "0"}, {10, "10"}, {20, "10"}, {40, "2.5"},
        {0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "3"}, {50, "10"}, {51, "100"},
        {0, "ELLIPSE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "4"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307179586"},
        {0, "ELLIPSE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "4"}, {40, "0.5"}, {41, "0"}, {42, "1.5707963267948966"},
        {0, "XLINE"}, {8, "0"}, {10, "1"}, {20, "1"}, {11, "0"}, {21, "1"},
        {0, "RAY"}, {8, "0"}, {10, "2"}, {20, "2"}, {11, "1"}, {21, "0"},
        {0, "SPLINE"}, {8, "0"}, {70, "8"}, {71, "3"}, {72, "8"}, {73, "4"}, {74, "0"},
        {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"},
        {10, "0"}, {20, "0"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "2"}, {10, "4"}, {20, "0"},
    }));
    EXPECT_EQ(read, 9);
    const auto features = fixture.Features();
    // The order is that of the file, and the indexes used below rely on it. If this list differs,
    // the casts that follow are made to wrong types.
    EXPECT_EQ(fixture.Types(), (std::vector<FeatureType>{FeatureTypeLine, FeatureTypePointMarker, FeatureTypeCircle,
                                   FeatureTypeArc, FeatureTypeEllipse, FeatureTypeEllipseArc, FeatureTypeInfiniteLine,
                                   FeatureTypeSemiInfiniteLine, FeatureTypeBSplineCurve}));
    gp_Pnt2d a, b;
    As<Line2dFeature>(features[0]).GetPoint(a, b);
    EXPECT_EQ(a.X(), 1);
    EXPECT_EQ(b.Y(), 6);
    EXPECT_EQ(As<Circle2dFeature>(features[2]).GetRadius(), 2.5);
    const auto& arc = As<Arc2dFeature>(features[3]);
    // The angles stay in degrees, as the file gives them.
    EXPECT_EQ(arc.GetStartAngle(), 10);
    EXPECT_EQ(arc.GetEndAngle(), 100);
    const auto& ellipse = As<Ellipse2dFeature>(features[4]);
    // The major axis is the vector (4, 0), whose length is the major radius; the minor radius is
    // that length times the ratio, 4 × 0.5 = 2.
    EXPECT_DOUBLE_EQ(ellipse.GetMajorRadius(), 4);
    EXPECT_DOUBLE_EQ(ellipse.GetMinorRadius(), 2);
    // The quarter from the major axis (along y) to the minor one: polar 0 to 90 degrees.
    const auto& quarter = As<EllipseArc2dFeature>(features[5]);
    // The major axis (0, 4) points along y, so the ellipse is turned by 90 degrees. The start and
    // end angles count from that axis, not from x, and so remain 0 and 90.
    EXPECT_DOUBLE_EQ(quarter.GetAngle(), 90);
    EXPECT_NEAR(quarter.GetStartAngle(), 0, 1e-9);
    EXPECT_NEAR(quarter.GetEndAngle(), 90, 1e-9);
    gp_Dir2d direction;
    As<InfiniteLine2dFeature>(features[6]).GetDirection(direction);
    // An XLINE gives a point and a direction, not a second point: (0, 1) is taken as it stands,
    // without subtracting the base point (1, 1).
    EXPECT_NEAR(direction.Y(), 1, 1e-12);
    EXPECT_EQ(As<BSplineCurve2dFeature>(features[8]).GetPointSize(), 4);
    EXPECT_EQ(As<BSplineCurve2dFeature>(features[8]).GetDegree(), 3);
}

namespace {

// The layer of the name in the reading's document.
const LayerFeature* Layer(const ReadFixture& fixture, const char* name)
{
    const LayerFeatureTable* table = fixture.document.GetLayerTable();
    CDWordArray ids;
    // The table lists layers by ID from the root, so the name has to be looked for by fetching
    // each layer. The comparison is exact, and an ID without a layer is passed over.
    table->GetChildLayerList(LayerFeatureTable::GetRootLayerID(), ids, TRUE);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const LayerFeature* layer = table->GetLayerFeature(static_cast<long>(ids[i]));
        if (layer && layer->GetLayerName() == CString(name))
            return layer;
    }
    // Null means that the reading made no such layer. Callers that test for the layers assert this
    // before they use the pointer.
    return nullptr;
}

short ColorNumberOf(const ReadFixture& fixture, COLORREF color)
{
    // Colour numbers are positions in the document's own table, so the tests ask for the number of
    // a colour instead of writing numbers down.
    return fixture.document.GetColorFeatureTable()->FindColorNumberByRef(color);
}

// The line type stands before the layer that names it. Its pattern is 7.5 long, a dash of 5 and a
// gap of 2.5, the gap written as a negative length. FROZEN is hidden by bit 1 of its flags and OFF
// by its negative colour, two different ways to the same state. Lineweights count hundredths of a
// millimetre, so 50 is 0.5 mm.
const Groups kLayerTables = {
    {0, "TABLE"}, {2, "LTYPE"}, {70, "1"},
    {0, "LTYPE"}, {2, "DASHED2"}, {70, "0"}, {3, "__ __"}, {72, "65"}, {73, "2"}, {40, "7.5"}, {49, "5"}, {49, "-2.5"},
    {0, "ENDTAB"},
    {0, "TABLE"}, {2, "LAYER"}, {70, "3"},
    {0, "LAYER"}, {2, "SHOWN"}, {70, "0"}, {62, "1"}, {6, "DASHED2"}, {370, "50"},
    {0, "LAYER"}, {2, "FROZEN"}, {70, "1"}, {62, "3"}, {6, "CONTINUOUS"},
    {0, "LAYER"}, {2, "OFF"}, {70, "0"}, {62, "-5"}, {6, "CONTINUOUS"},
    {0, "ENDTAB"},
};

// The style groups go between the layer and the coordinates, so they belong to this line; without
// a style it takes everything from its layer.
Groups LineOn(const char* layer, Groups style = {})
{
    Groups line = {{0, "LINE"}, {8, layer}};
    line.insert(line.end(), style.begin(), style.end());
    line.insert(line.end(), {{10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    return line;
}

// The order of the parts is kept, which matters as entities are read in file order and a group
// belongs to the last entity begun.
Groups Join(std::initializer_list<Groups> parts)
{
    Groups all;
    for (const Groups& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(DxfImportTest, LayersKeepTheirStateColourLineTypeAndWeight)
{
    ReadFixture fixture;
    ASSERT_EQ(fixture.Read(DxfFile(LineOn("SHOWN"), kLayerTables)), 1);
    const LayerFeature* shown = Layer(fixture, "SHOWN");
    const LayerFeature* frozen = Layer(fixture, "FROZEN");
    const LayerFeature* off = Layer(fixture, "OFF");
    // All three are used as pointers below, so a missing layer has to end the test here.
    ASSERT_TRUE(shown && frozen && off);
    EXPECT_EQ(shown->GetLayerState(), LayerFeatureStateEditable);
    EXPECT_EQ(frozen->GetLayerState(), LayerFeatureStateNotDisplay);
    EXPECT_EQ(off->GetLayerState(), LayerFeatureStateNotDisplay);
    EXPECT_EQ(shown->GetColorNo(), ColorNumberOf(fixture, RGB(255, 0, 0)));
    // A hidden layer still keeps its colour: being frozen touches only the state.
    EXPECT_EQ(frozen->GetColorNo(), ColorNumberOf(fixture, RGB(0, 255, 0)));
    // The line type of the pattern, added to the table.
    CArray<double, double> segments;
    // The layer refers to its line type by number, and the pattern is fetched from the table by
    // it, which shows that the number leads to the pattern of the file.
    ASSERT_TRUE(fixture.document.GetLineTypeFeatureTable()->GetLineTypeSegmentByNo(shown->GetLineTypeNo(), segments));
    ASSERT_EQ(segments.GetSize(), 2);
    EXPECT_EQ(segments[0], 5);
    // Lengths are stored without sign: the gap of -2.5 in the file is 2.5 here, and dash and gap
    // are told apart by their place in the list.
    EXPECT_EQ(segments[1], 2.5);
    EXPECT_DOUBLE_EQ(fixture.document.GetLineWidthFeatureTable()->GetLineWidth(shown->GetLineWidthNo()), 0.5);
    // The layer the file's first layer: current.
    EXPECT_EQ(fixture.document.GetCurrentLayerID(), shown->GetLayerID());
}

TEST(DxfImportTest, EntityStylesByLayerByIndexTrueColourLineTypeAndWeight)
{
    // The check gets the fixture as well as the feature because colour, line type and width
    // numbers mean something only in the tables of the document just read.
    struct Case {
        const char* name;
        Groups style;
        std::function<void(const ReadFixture&, const Feature2dBase&)> check;
    };
    const std::vector<Case> cases = {
        {"by layer", {{62, "256"}, {6, "BYLAYER"}, {370, "-1"}},
            [](const ReadFixture&, const Feature2dBase& f) {
                // The number 0 stands for "as the layer" in all three attributes; the file says
                // the same with 256, BYLAYER and -1.
                EXPECT_EQ(f.GetColorNo(), 0);
                EXPECT_EQ(f.GetLineTypeNo(), 0);
                EXPECT_EQ(f.GetLineWidthNo(), 0);
            }},
        {"colour index", {{62, "5"}},
            [](const ReadFixture& r, const Feature2dBase& f) { EXPECT_EQ(f.GetColorNo(), ColorNumberOf(r, RGB(0, 0, 255))); }},
        {"true colour of no table colour", {{62, "5"}, {420, std::to_string(0x123456)}},
            [](const ReadFixture&, const Feature2dBase& f) {
                // The number -1 says that the feature carries its colour itself, here because the
                // table has none equal to it. The index 5 given beside it loses to the true
                // colour. The file packs red into the highest byte and COLORREF into the lowest,
                // so the components are compared through RGB.
                EXPECT_EQ(f.GetColorNo(), -1);
                EXPECT_EQ(f.GetColor(), RGB(0x12, 0x34, 0x56));
            }},
        {"true colour of a table colour", {{420, std::to_string(0x00FF00)}},
            [](const ReadFixture& r, const Feature2dBase& f) { EXPECT_EQ(f.GetColorNo(), ColorNumberOf(r, RGB(0, 255, 0))); }},
        {"line type of the file", {{6, "DASHED2"}},
            [](const ReadFixture& r, const Feature2dBase& f) {
                // The layer names the same line type, so equal numbers show that entity and layer
                // share one table entry.
                EXPECT_EQ(f.GetLineTypeNo(), Layer(r, "SHOWN")->GetLineTypeNo());
            }},
        {"continuous", {{6, "CONTINUOUS"}}, [](const ReadFixture&, const Feature2dBase& f) { EXPECT_EQ(f.GetLineTypeNo(), 1); }},
        {"lineweight", {{370, "35"}},
            [](const ReadFixture& r, const Feature2dBase& f) {
                // A width may be an entry of the table or, with the number -1, a value held by the
                // feature. The test accepts either and asks only for 0.35 mm.
                const short number = f.GetLineWidthNo();
                const double width = number == -1 ? f.GetLineWidth() : r.document.GetLineWidthFeatureTable()->GetLineWidth(number);
                EXPECT_DOUBLE_EQ(width, 0.35);
            }},
        {"default lineweight", {{370, "-3"}},
            [](const ReadFixture& r, const Feature2dBase& f) {
                // The lineweight -3 means the default one, which is read as 0.25 mm and not as the
                // layer's width, although the layer SHOWN has 0.5 mm.
                EXPECT_DOUBLE_EQ(r.document.GetLineWidthFeatureTable()->GetLineWidth(f.GetLineWidthNo()), 0.25);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new document, since a reading adds to the tables and could leave
        // a colour or a width that the next case would find.
        ReadFixture fixture;
        ASSERT_EQ(fixture.Read(DxfFile(LineOn("SHOWN", c.style), kLayerTables)), 1);
        // The list that Features() returns is gone after this statement, but its pointers lead to
        // features the document owns, so the reference stays good.
        const Feature2dBase& line = *fixture.Features().front();
        EXPECT_EQ(line.GetLayerID(), Layer(fixture, "SHOWN")->GetLayerID());
        c.check(fixture, line);
    }
}

TEST(DxfImportTest, WhiteBecomesBlackOnlyWhenAsked)
{
    for (int change : {1, 0}) {
        ReadFixture fixture;
        // The setting takes part in the reading itself, so it has to be made before Read. The same
        // file with index 7 then gives the table's black for 1 and its white for 0.
        fixture.setting.whiteIsChangedBlack = change;
        ASSERT_EQ(fixture.Read(DxfFile(LineOn("0", {{62, "7"}}))), 1);
        EXPECT_EQ(fixture.Features().front()->GetColorNo(),
            ColorNumberOf(fixture, change ? RGB(0, 0, 0) : RGB(255, 255, 255)));
    }
}

TEST(DxfImportTest, TextsTheirHeightsAndMultiLineTexts)
{
    // The same three entities are read twice, first with the default settings and then with
    // paragraphs split and heights scaled, so that the differences come from the settings alone.
    const Groups entities = {
        {0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "2"}, {40, "3.5"}, {50, "30"}, {1, "%%c10 \\U+56F3"},
        {0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "6"}, {40, "2"}, {72, "1"}, {73, "2"}, {1, "mid"},
        {0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "20"}, {40, "3"}, {71, "1"}, {1, "{\\fArial;first}\\Psecond"},
    };
    ReadFixture plain;
    ASSERT_EQ(plain.Read(DxfFile(entities)), 3);
    auto texts = plain.Features();
    const auto& first = As<Text2dFeature>(texts[0]);
    // Both escapes are resolved: %%c becomes the diameter sign and \U+56F3 the character of that
    // code. The expected text is converted from UTF-8 so that it is compared in the encoding
    // CString holds.
    EXPECT_EQ(first.GetText().str(), CStringFromUtf8("φ10 図").str());
    EXPECT_EQ(first.GetTextHeight(), 3.5);
    EXPECT_DOUBLE_EQ(first.GetAngle(), 30);
    const auto& middle = As<Text2dFeature>(texts[1]);
    // With an alignment given in 72 and 73, the text is placed by its second point, (5, 6), and
    // not by the first, (0, 0).
    EXPECT_EQ(middle.GetPoint().X(), 5);
    EXPECT_EQ(middle.GetAlignment(), LocateMiddleCenter);
    const auto& joined = As<Text2dFeature>(texts[2]);
    // The braces and the font change vanish, and the paragraph mark \P turns into a line break
    // within one text.
    EXPECT_EQ(joined.GetText().str(), "first\r\nsecond");
    EXPECT_EQ(joined.GetAlignment(), LocateTopLeft);

    // One text per paragraph, each a line below the other; heights by the factor.
    ReadFixture resolved;
    resolved.setting.resolveMText = 1;
    resolved.setting.adjustTextHeight = 1;
    resolved.setting.SetTextHiFacterRead(0.8);
    // The MTEXT now counts as two texts, one more than before; the two TEXT entities stay one each
    // and keep the indexes 0 and 1.
    ASSERT_EQ(resolved.Read(DxfFile(entities)), 4);
    texts = resolved.Features();
    EXPECT_DOUBLE_EQ(As<Text2dFeature>(texts[0]).GetTextHeight(), 3.5 * 0.8);
    EXPECT_EQ(As<Text2dFeature>(texts[2]).GetText().str(), "first");
    EXPECT_EQ(As<Text2dFeature>(texts[3]).GetText().str(), "second");
    // The y axis points up, so the second paragraph, being below, has the smaller y.
    EXPECT_LT(As<Text2dFeature>(texts[3]).GetPoint().Y(), As<Text2dFeature>(texts[2]).GetPoint().Y());
}

TEST(DxfImportTest, SolidsAndHatchesOfEitherKind)
{
    // One closed polyline loop of four corners, 10 by 10, shared by both hatches so that only
    // their fill differs.
    const Groups square = {{91, "1"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, "0"}, {20, "0"}, {10, "10"},
        {20, "0"}, {10, "10"}, {20, "10"}, {10, "0"}, {20, "10"}, {97, "0"}};
    Groups solidHatch = {{0, "HATCH"}, {8, "0"}, {2, "SOLID"}, {70, "1"}, {71, "0"}};
    solidHatch.insert(solidHatch.end(), square.begin(), square.end());
    solidHatch.insert(solidHatch.end(), {{75, "0"}, {76, "1"}, {98, "0"}});
    Groups patternHatch = {{0, "HATCH"}, {8, "0"}, {2, "STRIPES"}, {70, "0"}, {71, "0"}};
    patternHatch.insert(patternHatch.end(), square.begin(), square.end());
    // The first pattern line runs along x and repeats at the offset (0, 3) without dashes. The
    // second is turned by 90 degrees, repeats at (-4, 0), and has a dash of 2 and a gap of 1.
    patternHatch.insert(patternHatch.end(), {{75, "0"}, {76, "2"}, {52, "0"}, {41, "1"}, {77, "0"}, {78, "2"},
        {53, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "3"}, {79, "0"},
        {53, "90"}, {43, "0"}, {44, "0"}, {45, "-4"}, {46, "0"}, {79, "2"}, {49, "2"}, {49, "-1"}, {98, "0"}});
    // A SOLID gives its corners crosswise: the outline runs through the first, second, fourth and
    // third point, here a square of side 5.
    const Groups solid = {{0, "SOLID"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}, {12, "0"}, {22, "5"},
        {13, "5"}, {23, "5"}};
    ReadFixture fixture;
    fixture.setting.SetHatchTransparency(40);
    ASSERT_EQ(fixture.Read(DxfFile(Join({solid, solidHatch, patternHatch}))), 3);
    const auto features = fixture.Features();
    // The SOLID entity and the HATCH with the solid flag end as the same kind of feature. The
    // transparency is set in percent and kept as a fraction, 40 as 0.4; DXF groups for it are not
    // in the file.
    for (int i : {0, 1}) {
        const auto& hatch = As<Hatch2dFeature>(features[i]);
        EXPECT_EQ(hatch.GetHatchType(), HatchFeatureTypeSolid);
        EXPECT_FLOAT_EQ(hatch.GetSolidHatchFormat()->GetTransparency(), 0.4f);
    }
    const auto& lines = As<Hatch2dFeature>(features[2]);
    ASSERT_EQ(lines.GetHatchType(), HatchFeatureTypeUserDefined);
    // The hatch holds only the ID of its pattern. The table is asked for it, and the cast gives
    // null if the pattern is not one made of lines.
    const auto* pattern = dynamic_cast<const LineHatchPattern*>(
        fixture.document.GetHatchPatternTable()->GetHatchPattern(lines.GetUserDefinedHatchFormat()->GetPatternID()));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetPatternName().str(), "STRIPES");
    ASSERT_EQ(pattern->GetLineItemCount(), 2);
    EXPECT_EQ(pattern->GetLineItem(0)->GetSpace(), 3);
    EXPECT_EQ(pattern->GetLineItem(1)->GetAngle(), 90);
    // The spacing is the distance across the lines and has no sign: for lines along y the offset
    // (-4, 0) gives 4.
    EXPECT_EQ(pattern->GetLineItem(1)->GetSpace(), 4);
    // A pattern line without dashes has the line type number 0; the dashed one refers to an entry
    // of the document's line type table, whose two segments are checked next.
    EXPECT_EQ(pattern->GetLineItem(0)->GetLineTypeNo(), 0);
    CArray<double, double> segments;
    ASSERT_TRUE(fixture.document.GetLineTypeFeatureTable()->GetLineTypeSegmentByNo(
        pattern->GetLineItem(1)->GetLineTypeNo(), segments));
    EXPECT_EQ(segments.GetSize(), 2);
}

TEST(DxfImportTest, BlocksBecomeDefinitionsAndInsertsComponents)
{
    const Groups blocks = {{0, "BLOCK"}, {8, "0"}, {2, "DOOR"}, {70, "0"}, {10, "1"}, {20, "1"}, {0, "LINE"}, {8, "0"},
        {10, "1"}, {20, "1"}, {11, "3"}, {21, "1"}, {0, "ENDBLK"}, {8, "0"}};
    const Groups entities = {{0, "INSERT"}, {8, "0"}, {2, "DOOR"}, {10, "10"}, {20, "20"}, {41, "2"}, {42, "2"},
        {50, "90"}};
    ReadFixture fixture;
    // Only the placement counts as read; the block goes to the table of definitions and adds
    // nothing to the result.
    ASSERT_EQ(fixture.Read(DxfFile(entities, {}, blocks)), 1);
    const auto& placed = As<DrawComponent2dFeature>(fixture.Features().front());
    ASSERT_EQ(placed.GetFeatureType(), FeatureTypeDrawComponent);
    const DrawComponent2dFeatureDefine* define = fixture.document.GetComponentDefineTable()->GetComponentDefine(placed.GetDefineID());
    ASSERT_NE(define, nullptr);
    EXPECT_EQ(define->GetComponentName().str(), "DOOR");
    // The definition holds the line alone: BLOCK and ENDBLK are limits, not features.
    EXPECT_EQ(define->GetFeatureCount(), 1);
    // The base point (1, 1), scaled and turned, lands on the insertion point.
    EXPECT_NEAR(placed.GetOrigin().X(), 12, 1e-9);
    // The base point (1, 1) scaled by 2 is (2, 2), and turned by 90 degrees (-2, 2). Taking that
    // from the insertion point (10, 20) leaves the origin (12, 18).
    EXPECT_NEAR(placed.GetOrigin().Y(), 18, 1e-9);
    EXPECT_EQ(placed.GetScaleX(), 2);
    EXPECT_EQ(placed.GetAngle(), 90);
}

TEST(DxfImportTest, DimensionsOfEachKindOrTheirBlocksLines)
{
    // Each dimension's block holds one line: what a broken-up dimension leaves.
    Groups blocks;
    Groups entities;
    // The low bits of group 70 give the kind and 32 is a flag added to them: 33 is kind 1,
    // aligned, and 37 is kind 5, angular by three points. Kinds 2 and 5 both become angular
    // dimensions, so six entries give five feature types.
    const std::vector<std::pair<Groups, FeatureType>> kinds = {
        {{{70, "32"}, {10, "30"}, {20, "10"}, {13, "0"}, {23, "0"}, {14, "30"}, {24, "0"}, {50, "0"}},
            FeatureTypeLinearDimension},
        {{{70, "33"}, {10, "30"}, {20, "10"}, {13, "0"}, {23, "0"}, {14, "30"}, {24, "0"}}, FeatureTypeParallelDimension},
        {{{70, "37"}, {10, "35"}, {20, "35"}, {13, "10"}, {23, "0"}, {14, "0"}, {24, "10"}, {15, "0"}, {25, "0"}},
            FeatureTypeAngularDimension},
        {{{70, "34"}, {10, "0"}, {20, "10"}, {13, "0"}, {23, "0"}, {14, "10"}, {24, "0"}, {15, "0"}, {25, "5"},
             {16, "30"}, {26, "30"}},
            FeatureTypeAngularDimension},
        {{{70, "35"}, {10, "10"}, {20, "40"}, {15, "0"}, {25, "40"}, {40, "0"}}, FeatureTypeDiameterDimension},
        {{{70, "36"}, {10, "10"}, {20, "5"}, {15, "15"}, {25, "5"}, {40, "0"}}, FeatureTypeRadiusDimension},
    };
    std::vector<FeatureType> expected;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const std::string name = "*D" + std::to_string(i + 1);
        // Each dimension gets a block of its own, *D1 to *D6, and names it in group 2. The block
        // matters only when dimensions are broken up; the first reading must ignore its line.
        blocks = Join({blocks, {{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "1"}, {10, "0"}, {20, "0"}}, LineOn("0"),
            {{0, "ENDBLK"}, {8, "0"}}});
        entities = Join({entities, {{0, "DIMENSION"}, {8, "0"}, {2, name}}, kinds[i].first});
        expected.push_back(kinds[i].second);
    }
    ReadFixture fixture;
    ASSERT_EQ(fixture.Read(DxfFile(entities, {}, blocks)), static_cast<int>(kinds.size()));
    EXPECT_EQ(fixture.Types(), expected);
    const auto& angular = As<AngularDimension2dFeature>(fixture.Features()[3]);
    // The two lines of this dimension are (0, 0) to (10, 0) and (0, 5) to (0, 10). They do not
    // touch, so the centre has to be the point where they meet when extended, the origin.
    EXPECT_NEAR(angular.GetCenterPoint().X(), 0, 1e-9);
    EXPECT_NEAR(angular.GetCenterPoint().Y(), 0, 1e-9);

    ReadFixture broken;
    broken.setting.resolveDimensionRead = 1;
    // The count stays the same only because every block holds exactly one line; a block of two
    // would give two features for its dimension.
    ASSERT_EQ(broken.Read(DxfFile(entities, {}, blocks)), static_cast<int>(kinds.size()));
    EXPECT_EQ(broken.Types(), std::vector<FeatureType>(kinds.size(), FeatureTypeLine));
}

TEST(DxfImportTest, LeadersTakeTheTextsTheyName)
{
    // The first leader names the text by its handle, 2A in group 340. The second has no such
    // group, and no arrow, as its group 71 is 0.
    const Groups entities = {
        {0, "MTEXT"}, {5, "2A"}, {8, "0"}, {10, "12"}, {20, "5"}, {40, "2.5"}, {71, "7"}, {1, "note"},
        {0, "LEADER"}, {5, "2B"}, {8, "0"}, {71, "1"}, {76, "3"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"},
        {10, "12"}, {20, "5"}, {340, "2A"},
        {0, "LEADER"}, {8, "0"}, {71, "0"}, {76, "2"}, {10, "0"}, {20, "10"}, {10, "5"}, {20, "15"},
    };
    ReadFixture fixture;
    // Three entities give two features: the MTEXT goes into the leader that names it and does not
    // appear a second time on its own.
    ASSERT_EQ(fixture.Read(DxfFile(entities)), 2);
    EXPECT_EQ(fixture.Types(), (std::vector<FeatureType>{FeatureTypeLead, FeatureTypeLead}));
    const auto& noted = As<Lead2dFeature>(fixture.Features()[0]);
    EXPECT_EQ(noted.GetText().str(), "note");
    EXPECT_EQ(noted.GetPointSize(), 3);
    // The height comes with the text from the MTEXT; the LEADER gives none itself.
    EXPECT_EQ(noted.GetTextHeight(), 2.5);
    const auto& bare = As<Lead2dFeature>(fixture.Features()[1]);
    EXPECT_TRUE(bare.GetText().IsEmpty());
    // Without a named text the leader still reads, with an empty text, and the missing arrow is
    // kept as its own arrow type.
    EXPECT_EQ(bare.GetArrowType(), ArrowNone);
}

TEST(DxfImportTest, PolylinesBulgesBecomeArcs)
{
    const Groups entities = {
        {0, "LWPOLYLINE"}, {8, "0"}, {90, "3"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}, {42, "1"},
        {10, "10"}, {20, "10"},
        {0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "1"}, {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}, {0, "VERTEX"},
        {8, "0"}, {10, "4"}, {20, "0"}, {0, "VERTEX"}, {8, "0"}, {10, "4"}, {20, "4"}, {0, "SEQEND"}, {8, "0"},
    };
    ReadFixture fixture;
    // The first polyline splits at its bulge into a straight part and an arc, and the second stays
    // whole, so two entities give three features. A bulge belongs to the segment that starts at
    // its vertex, here the second one.
    ASSERT_EQ(fixture.Read(DxfFile(entities)), 3);
    EXPECT_EQ(fixture.Types(), (std::vector<FeatureType>{FeatureTypePolyline, FeatureTypeArc, FeatureTypePolyline}));
    // The half circle from (10, 0) to (10, 10), counter-clockwise about (10, 5).
    const auto& arc = As<Arc2dFeature>(fixture.Features()[1]);
    gp_Pnt2d centre;
    arc.GetCenterPoint(centre);
    EXPECT_NEAR(centre.X(), 10, 1e-9);
    EXPECT_NEAR(centre.Y(), 5, 1e-9);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle. Its chord,
    // from (10, 0) to (10, 10), is then the diameter and the radius is 5.
    EXPECT_NEAR(arc.GetRadius(), 5, 1e-9);
    // The closed polyline comes back to its first point.
    EXPECT_EQ(As<Polyline2dFeature>(fixture.Features()[2]).GetPointSize(), 4);
}

namespace {

// A file of the corpus as ezdxf wrote it (tests/KV2AcadConv/make_ezdxf_fixtures.py).
std::string CorpusFile(const char* name)
{
    // A file that cannot be opened gives an empty string, not an error; the tests notice it by
    // their own assertion or by the number of features read.
    std::ifstream in(std::string(KV2_TEST_DATA) + "/dxf-corpus/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The colour a feature is drawn in on its layer.
COLORREF ShownColor(const ReadFixture& fixture, const Feature2dBase& feature, long layerID)
{
    // Follows the three meanings of a colour number: -1 for a colour the feature holds, 0 for the
    // layer's, and otherwise an entry of the table. The layer is passed in because a member of a
    // block definition is shown on the layer of its placement, which the member does not know. The
    // ID must belong to an existing layer.
    const ColorFeatureTable* colors = fixture.document.GetColorFeatureTable();
    if (feature.GetColorNo() == -1)
        return feature.GetColor();
    if (feature.GetColorNo() == 0)
        return colors->GetColorRef(fixture.document.GetLayerTable()->GetLayerFeature(layerID)->GetColorNo());
    return colors->GetColorRef(feature.GetColorNo());
}

} // namespace

TEST(DxfImportTest, ASplineByItsFitPointsOnlyIsTheCurveThroughThem)
{
    ReadFixture fixture;
    const std::string file = CorpusFile("ezdxf-spline-fit-points.dxf");
    // Keeps a missing corpus file apart from one that was read wrongly.
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(fixture.Read(file), 1);
    ASSERT_EQ(fixture.Types(), std::vector<FeatureType>{FeatureTypeBSplineCurve});
    const auto& read = As<BSplineCurve2dFeature>(fixture.Features().front());
    // The curve the B-spline command makes through the points.
    TColgp_SequenceOfPnt2d points;
    // These have to be the fit points stored in the corpus file, in the same order; they serve
    // both as input for the expected curve and as the points to be met below.
    for (const gp_Pnt2d& p : {gp_Pnt2d(0, 0), gp_Pnt2d(10, 10), gp_Pnt2d(20, 0), gp_Pnt2d(30, 10)})
        points.Append(p);
    // The feature is made outside any document, so the test has to own it.
    const std::unique_ptr<Feature2dBase> made(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(points, 0));
    ASSERT_TRUE(made && made->GetFeatureType() == FeatureTypeBSplineCurve);
    const auto& expected = static_cast<const BSplineCurve2dFeature&>(*made);
    EXPECT_EQ(read.GetDegree(), expected.GetDegree());
    // The poles are compared by index, so both curves must have the same number of them before the
    // loop starts.
    ASSERT_EQ(read.GetPointSize(), expected.GetPointSize());
    for (int i = 0; i < read.GetPointSize(); ++i)
        EXPECT_LT(read.GetPoint(i).Distance(expected.GetPoint(i)), 1e-9) << "pole " << i;
    // The comparison with the command's curve would not notice if both missed the points, so the
    // distance of each fit point from the curve is measured too.
    const Handle(Geom2d_BSplineCurve) curve = ConvertFeatureToGeom2d::ConvertBSplineCurve(&read);
    ASSERT_FALSE(curve.IsNull());
    // OCCT sequences count from 1 up to and including Length().
    for (int i = 1; i <= points.Length(); ++i) {
        Geom2dAPI_ProjectPointOnCurve projection(points(i), curve);
        // A projection may find no point at all, and LowerDistance() then throws, so this has to
        // be asserted first.
        ASSERT_GT(projection.NbPoints(), 0);
        EXPECT_LT(projection.LowerDistance(), 1e-7) << "fit point " << i;
    }
}

// ezdxf's block of a BYBLOCK line and a red circle, placed green, blue and by layer on a yellow
// layer: each placement shows its own colour, through a definition of the block in it.
TEST(DxfImportTest, BlockEntitiesOfColourByBlockShowTheColourOfEachInsert)
{
    ReadFixture fixture;
    ASSERT_EQ(fixture.Read(CorpusFile("ezdxf-byblock-colours.dxf")), 3);
    const auto features = fixture.Features();
    // In the order of the placements: green, blue, and the yellow of the layer for the one placed
    // by layer.
    const COLORREF expected[] = {RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    // A set, so that its size counts the different definitions: 3 only if no two placements share
    // one.
    std::set<long> definitions;
    for (size_t i = 0; i < features.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(features[i]->GetFeatureType(), FeatureTypeDrawComponent);
        const auto& component = As<DrawComponent2dFeature>(features[i]);
        definitions.insert(component.GetDefineID());
        const DrawComponent2dFeatureDefine* define =
            fixture.document.GetComponentDefineTable()->GetComponentDefine(component.GetDefineID());
        ASSERT_NE(define, nullptr);
        ASSERT_EQ(define->GetFeatureCount(), 2);
        // The members are drawn on the component's layer.
        const long layer = component.GetLayerID();
        // The member 0, the line, follows the placement, while the member 1, the circle, has its
        // own red and must stay red in each definition.
        EXPECT_EQ(ShownColor(fixture, *define->GetFeature(0), layer), expected[i]);
        EXPECT_EQ(ShownColor(fixture, *define->GetFeature(1), layer), RGB(255, 0, 0));
    }
    EXPECT_EQ(definitions.size(), 3u);
    // The block's own name goes to the placement by layer.
    const auto& byLayer = As<DrawComponent2dFeature>(features[2]);
    EXPECT_EQ(fixture.document.GetComponentDefineTable()->GetComponentDefineName(byLayer.GetDefineID()).str(), "MARK");

    // A red dimension broken up into its block's lines: those of colour BYBLOCK are red.
    ReadFixture dimension;
    dimension.setting.resolveDimensionRead = 1;
    // The dimension is red (62 is 1) and its block holds two lines, one of colour 0, which is
    // BYBLOCK, and one of index 3, green. Broken up, it leaves these two lines and no placement
    // that could still hand on a colour, so the red has to be put on the first line itself.
    ASSERT_EQ(dimension.Read(DxfFile({{0, "DIMENSION"}, {8, "0"}, {62, "1"}, {2, "*D1"}, {10, "0"}, {20, "5"}, {11, "5"},
                                         {21, "5"}, {70, "33"}, {13, "0"}, {23, "0"}, {14, "10"}, {24, "0"}},
                  {},
                  {{0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {8, "0"}, {62, "0"},
                      {10, "0"}, {20, "5"}, {11, "10"}, {21, "5"}, {0, "LINE"}, {8, "0"}, {62, "3"}, {10, "0"}, {20, "0"},
                      {11, "0"}, {21, "5"}, {0, "ENDBLK"}, {8, "0"}})),
        2);
    const auto lines = dimension.Features();
    EXPECT_EQ(ShownColor(dimension, *lines[0], lines[0]->GetLayerID()), RGB(255, 0, 0));
    // A colour of its own is not replaced by the dimension's.
    EXPECT_EQ(ShownColor(dimension, *lines[1], lines[1]->GetLayerID()), RGB(0, 255, 0));
}

TEST(DxfImportTest, APolylineOfConstantWidthKeepsTheWidth)
{
    ReadFixture fixture;
    ASSERT_EQ(fixture.Read(CorpusFile("ezdxf-lwpolyline-width.dxf")), 1);
    const Feature2dBase& polyline = *fixture.Features().front();
    ASSERT_EQ(polyline.GetFeatureType(), FeatureTypePolyline);
    const short number = polyline.GetLineWidthNo();
    // The number 0 would mean the layer's width, that is, the width of the polyline lost.
    ASSERT_NE(number, 0);
    const double width = number == -1 ? polyline.GetLineWidth() : fixture.document.GetLineWidthFeatureTable()->GetLineWidth(number);
    EXPECT_DOUBLE_EQ(width, 1.0);

    // Widths between the lineweights take the nearest; none keeps the layer's.
    struct Case {
        // The width is text because it goes into the file as written; an expected 0 is not a width
        // but marks the case in which the layer's is kept.
        const char* width;
        double expected;
    } cases[] = {{"0.33", 0.35}, {"0.52", 0.53}, {"0", 0}};
    // The width 0.33 lies between the lineweights 0.30 and 0.35 and is nearer to the second; 0.52
    // lies between 0.50 and 0.53 and goes to 0.53.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ReadFixture read;
        ASSERT_EQ(read.Read(DxfFile({{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {70, "0"}, {43, c.width}, {10, "0"}, {20, "0"},
                      {10, "5"}, {20, "0"}})),
            1);
        const Feature2dBase& line = *read.Features().front();
        // A constant width of 0 is an ordinary polyline without width, so its number must be 0,
        // and there is no width to look up.
        if (c.expected == 0) {
            EXPECT_EQ(line.GetLineWidthNo(), 0);
            continue;
        }
        const short n = line.GetLineWidthNo();
        // Asserted before the lookup so that a polyline left with its layer's width fails here, by
        // the number.
        ASSERT_NE(n, 0);
        EXPECT_DOUBLE_EQ(n == -1 ? line.GetLineWidth() : read.document.GetLineWidthFeatureTable()->GetLineWidth(n), c.expected);
    }
}
