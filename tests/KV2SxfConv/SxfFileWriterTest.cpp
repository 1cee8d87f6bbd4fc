// Documents written as SXF files: the tables, assemblies and records the writer gives.
#include "Circle2dFeature.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawGroup2dFeature.h"
#include "FeatureCreator.h"
#include "GdiplusImage.h"
#include "Image2dFeature.h"
#include "Hatch2dFeature.h"
#include "LineHatchPattern.h"
#include "LineHatchPatternLineItem.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "RegionTestUtil.h"
#include "SxfWriteTestUtil.h"
#include "UserDefinedHatchFormat.h"

#include <QDir>
#include <QFile>

#include <cmath>

using namespace sxftest;

namespace {

// The tests build a document in the fixture's source, write it, and take the file apart again with
// Drain into tables, figures, curve sets and a sheet. They check these raw records instead of
// reading the file into a second document, so mistakes of the reader cannot hide mistakes of the
// writer. Records refer to table entries by code and to curve sets by index, and the checks follow
// those references to see that both ends agree.
class SxfFileWriterTest : public SxfWriteFixture { };

// The tests below still join the suite although they come after this line, since GoogleTest
// combines tests and parameters when it registers them at start-up.
INSTANTIATE_TEST_SUITE_P(Flavours, SxfFileWriterTest, ::testing::Values(&FeatureCommentOps(), &AP202Ops()), FlavourName);

// Callers pass a temporary region that is gone at the end of their statement, while the hatch
// returned may live on. This relies on SetOuterRegion keeping no pointer to its argument.
Hatch2dFeature SolidHatch(const Region2dFeature& outer, long layer)
{
    Hatch2dFeature hatch;
    hatch.SetHatchType(HatchFeatureTypeSolid);
    hatch.SetOuterRegion(&outer);
    hatch.SetLayerID(static_cast<int>(layer));
    hatch.SetColorNo(3);
    return hatch;
}

// The circle is local, so the region returned must not depend on it after AddFeature.
Region2dFeature CircleRegion(double x, double y, double r)
{
    Region2dFeature region;
    const Circle2dFeature circle = regiontest::Circle(x, y, r);
    region.AddFeature(&circle);
    return region;
}

} // namespace

TEST_P(SxfFileWriterTest, EqualLayerPathsAreMadeUniqueInTurn)
{
    // Three different places give the same path once the parts are joined with underscores: layer
    // "A_b_c" on its own, "b_c" in group "A", and "c" in group "A_b".
    const long a = Group("A");
    const long ab = Group("A_b");
    const long first = Layer("A_b_c");
    const long second = Layer("b_c", a);
    const long third = Layer("c", ab);
    // Each layer needs a feature of its own, or it would be left out of the table. The y values
    // keep the lines apart.
    Add(Line(0, 0, 1, 0, first));
    Add(Line(0, 1, 1, 1, second));
    Add(Line(0, 2, 1, 2, third));
    const std::string path = Path("layers");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);

    // The names are gathered in table order, since the suffix a layer gets depends on the names
    // written before it. The third layer finds "A_b_c" taken, then "A_b_c~1" as well, and adds its
    // "~2" to the latter instead of starting again from the plain path.
    std::vector<std::string> names;
    for (const TableEntry& entry : content.tables[SxfTableLayer])
        names.push_back(static_cast<const SxfLayerRecord*>(entry.record.Get())->name);
    // Only layers holding features are written: the document's own first layer is not.
    EXPECT_EQ(names, (std::vector<std::string>{"A_b_c", "A_b_c~1", "A_b_c~1~2"}));
    // The lines must point at their own renamed layers, not all at the first one that had the
    // path.
    const auto lines = Members<SxfLineRecord>(Sheet(content), "LINE");
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i]->attributes.layer, CodeOfName(content, SxfTableLayer, names[i].c_str())) << i;
}

TEST_P(SxfFileWriterTest, FeaturesOfUnwrittenLayersTakeIndexOneAndLayerZeroStays)
{
    const long used = Layer("used");
    const long unused = Layer("unused");
    // A member of a definition does not count for its layer; a component on layer 0 counts
    // its members on theirs.
    auto place = [&](const char* name, long memberLayer, long componentLayer) {
        // The definition gets one line on memberLayer and is placed once on componentLayer. A
        // componentLayer of 0 asks for a component without a layer. The lambda returns nothing, as
        // the ASSERT inside it requires.
        DrawComponent2dFeatureDefine define;
        define.SetComponentName(name);
        const Line2dFeature member = Line(0, 0, 5, 0, memberLayer);
        define.AddFeature(&member);
        const long defineID = source.AddDrawComponentDefine(&define);
        ASSERT_GE(defineID, 0);
        DrawComponent2dFeature component;
        component.SetDefineID(defineID);
        component.SetOrigin(gp_Pnt2d(10, 10));
        if (componentLayer > 0)
            component.SetLayerID(static_cast<int>(componentLayer));
        else
            component.SetLayerIDEmpty();
        Add(component);
    };
    // The first call uses "unused" solely for a member of a definition, which does not get that
    // layer written. In the second, the component has no layer, so its member on "used" is
    // counted.
    place("onUnused", unused, used);
    place("onZero", used, 0);
    const std::string path = Path("layerindex");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);

    ASSERT_EQ(content.tables[SxfTableLayer].size(), 1u);
    EXPECT_STREQ(static_cast<const SxfLayerRecord*>(content.tables[SxfTableLayer][0].record.Get())->name, "used");
    const auto figures = Assemblies(content, SxfAssemblyFigure);
    ASSERT_EQ(figures.size(), 2u);
    // The member's layer was not written, so it falls back to code 1, which here is the layer
    // "used".
    EXPECT_EQ(Members<SxfLineRecord>(*figures[0], "LINE").at(0)->attributes.layer, 1);
    const auto placements = Members<SxfFigureLocateRecord>(Sheet(content), "SFIG_LOCATE");
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0]->layer, 1);
    EXPECT_STREQ(placements[1]->name, "onZero");
    // Layer 0 is kept as it is and does not take the fallback to 1.
    EXPECT_EQ(placements[1]->layer, 0);
}

TEST_P(SxfFileWriterTest, BlackIsWrittenWhiteOnlyWhenAsked)
{
    const long layer = Layer("L");
    // Colour number 1 is the document's black, and the line is the only feature, so one colour is
    // all the file needs.
    Add(Line(0, 0, 1, 0, layer, 1));
    // The document stays the same for both files and just the setting changes. The line must refer
    // to whichever colour was written, so its code is compared with the table entry instead of a
    // fixed number.
    for (int white : {0, 1}) {
        setting.SetKvBlackIsChagedWhite(white);
        const std::string path = Path(white ? "white" : "black");
        ASSERT_EQ(Write(path), 1) << lastError;
        const Content content = Drain(path);
        ASSERT_EQ(content.tables[SxfTablePredefinedColour].size(), 1u);
        const auto* colour = static_cast<const SxfPredefinedColourRecord*>(content.tables[SxfTablePredefinedColour][0].record.Get());
        EXPECT_STREQ(colour->name, white ? "white" : "black");
        EXPECT_EQ(Members<SxfLineRecord>(Sheet(content), "LINE").at(0)->attributes.colour,
            content.tables[SxfTablePredefinedColour][0].code);
    }
}

TEST_P(SxfFileWriterTest, ASeventeenthUserLineTypeIsWrittenContinuous)
{
    LineTypeFeatureTable lineTypes;
    // The document's own table is fetched first and handed back as a whole below, so the line
    // types already in it are kept.
    source.GetLineTypeFeatureTable(lineTypes);
    CArray<double, double> segments;
    segments.Add(3.0);
    segments.Add(1.0);
    // The numbers 16 to 32 make 17 user line types, one more than the file takes.
    for (short number = 16; number < 33; ++number) {
        LineTypeFeature lineType;
        ASSERT_TRUE(lineType.SetLineType(number, CString(("user" + std::to_string(number)).c_str()), segments)) << number;
        lineTypes.SetLineType(lineType);
    }
    ASSERT_TRUE(source.SetLineTypeFeatureTable(&lineTypes, 0));
    const long layer = Layer("L");
    // Using each type once, in ascending order, makes number 32 the one that finds no room.
    for (short number = 16; number < 33; ++number) {
        Line2dFeature line = Line(0, number, 10, number, layer);
        line.SetLineTypeNo(number);
        Add(line);
    }
    const std::string path = Path("linetypes");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);

    // The table stops at 16 entries, and the type left over does not make the write fail.
    ASSERT_EQ(content.tables[SxfTableUserLineType].size(), 16u);
    const auto* first = static_cast<const SxfUserLineTypeRecord*>(content.tables[SxfTableUserLineType][0].record.Get());
    EXPECT_STREQ(first->name, "user16");
    EXPECT_EQ(first->segmentCount, 2);
    EXPECT_DOUBLE_EQ(first->pitches[0], 3.0);
    const int continuous = CodeOfName(content, SxfTablePredefinedLineType, "continuous");
    ASSERT_GT(continuous, 0);
    const auto lines = Members<SxfLineRecord>(Sheet(content), "LINE");
    ASSERT_EQ(lines.size(), 17u);
    // Line i has type number 16 + i and must point at entry i of the table.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(lines[i]->attributes.lineType, content.tables[SxfTableUserLineType][i].code) << i;
    EXPECT_EQ(lines[16]->attributes.lineType, continuous);
}

TEST_P(SxfFileWriterTest, OnlyHiddenPartDrawingsGiveAnEmptySheet)
{
    const long layer = Layer("L");
    const int id = source.AddPartDrawingFeature("part");
    ASSERT_GE(id, 0);
    // The line goes into the part drawing and the paper stays empty, so hiding that one drawing
    // leaves nothing to write.
    Add(Line(0, 0, 1, 0, layer), source.GetDrawingFeatureByID(id));
    ASSERT_TRUE(source.SetDrawingState("part", DrawingStateHidden, 0));
    const std::string path = Path("hidden");
    // Result 11 reports that nothing was written on the sheet. The file exists all the same and
    // can be read back as an empty one.
    EXPECT_EQ(Write(path), 11);
    const Content content = Drain(path);
    EXPECT_TRUE(Assemblies(content, SxfAssemblyFigure).empty());
    EXPECT_TRUE(Sheet(content).members.empty());

    // Written all the same when hidden drawings count.
    setting.SetOnlyDisplayDrawingFeatureWrite(0);
    const std::string all = Path("all");
    EXPECT_EQ(Write(all), 1) << lastError;
    // The drained content is a temporary that lives until the end of this statement. That is
    // enough for a count, but pointers to its records must not be kept beyond it.
    EXPECT_EQ(Members<SxfFigureLocateRecord>(Sheet(Drain(all)), "SFIG_LOCATE").size(), 1u);
}

TEST_P(SxfFileWriterTest, ACircleBoundsAHatchAsTwoArcsAndStandsAsACircle)
{
    const long layer = Layer("L");
    // The hatch's circle has radius 2 and the free one below radius 3, so the two cannot be
    // mistaken for each other in the records.
    Add(SolidHatch(CircleRegion(5, 5, 2), layer));
    Circle2dFeature circle = regiontest::Circle(20, 5, 3);
    circle.SetLayerID(static_cast<int>(layer));
    circle.SetColorNo(2);
    Add(circle);
    const std::string path = Path("circles");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);

    // One curve set is expected: the hatch needs one for its boundary, while the free circle goes
    // straight onto the sheet.
    const auto curves = Assemblies(content, SxfAssemblyCurve);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(MemberNames(*curves[0]), (std::vector<std::string>{"ARC", "ARC"}));
    const auto arcs = Members<SxfArcRecord>(*curves[0], "ARC");
    // The two arcs close the boundary: the first ends at 0 degrees, where the second starts, and
    // the second ends at 180, where the first began.
    EXPECT_DOUBLE_EQ(arcs[0]->startAngle, 180.0);
    EXPECT_DOUBLE_EQ(arcs[0]->endAngle, 0.0);
    EXPECT_DOUBLE_EQ(arcs[1]->startAngle, 0.0);
    EXPECT_DOUBLE_EQ(arcs[1]->endAngle, 180.0);
    EXPECT_DOUBLE_EQ(arcs[0]->radius, 2.0);

    const Assembly& sheet = Sheet(content);
    EXPECT_EQ(MemberNames(sheet), (std::vector<std::string>{"FILL_AREA_STYLE_COLOUR", "CIRCLE"}));
    const auto fills = Members<SxfFillColourRecord>(sheet, "FILL_AREA_STYLE_COLOUR");
    // A fill does not contain its boundary but names the index of the curve set, so this
    // comparison is what ties the two together.
    EXPECT_EQ(fills.at(0)->outerCurveId, curves[0]->index);
    EXPECT_EQ(fills.at(0)->innerCurveCount, 0);
    EXPECT_DOUBLE_EQ(Members<SxfCircleRecord>(sheet, "CIRCLE").at(0)->radius, 3.0);
}

TEST_P(SxfFileWriterTest, HatchesOfAGroupPairWithTheirCurveSetsByOrder)
{
    const long layer = Layer("L");
    DrawGroup2dFeature group;
    // The radii 1 and 4 serve as marks: a fill holds nothing but an ID, so a swapped pair would
    // show up only in the radius of the curve found through it.
    const Hatch2dFeature small = SolidHatch(CircleRegion(0, 0, 1), layer);
    const Hatch2dFeature large = SolidHatch(CircleRegion(10, 0, 4), layer);
    group.AddFeature(&small, 1);
    group.AddFeature(&large, 1);
    group.SetLayerID(static_cast<int>(layer));
    Add(group);
    const std::string path = Path("grouphatches");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);

    const auto curves = Assemblies(content, SxfAssemblyCurve);
    ASSERT_EQ(curves.size(), 2u);
    const auto figures = Assemblies(content, SxfAssemblyFigure);
    ASSERT_EQ(figures.size(), 1u);
    // The test gives the group no name, yet its figure is written as "DrawGroup1", and the
    // placement on the sheet must use the same name.
    EXPECT_STREQ(static_cast<const SxfFigureRecord*>(figures[0]->record.Get())->name, "DrawGroup1");
    const auto fills = Members<SxfFillColourRecord>(*figures[0], "FILL_AREA_STYLE_COLOUR");
    ASSERT_EQ(fills.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // The curve set is looked up by the fill's ID instead of by position, since the position
        // would assume the very pairing under test.
        const Assembly* curve = nullptr;
        for (const Assembly* candidate : curves)
            if (candidate->index == fills[i]->outerCurveId)
                curve = candidate;
        ASSERT_NE(curve, nullptr) << i;
        EXPECT_DOUBLE_EQ(Members<SxfArcRecord>(*curve, "ARC").at(0)->radius, i == 0 ? 1.0 : 4.0);
    }
    const auto placements = Members<SxfFigureLocateRecord>(Sheet(content), "SFIG_LOCATE");
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_STREQ(placements[0]->name, "DrawGroup1");
}

TEST_P(SxfFileWriterTest, ALinePatternOfFiveFamiliesIsLeftOut)
{
    const long layer = Layer("L");
    // Four families are the most that a hatching record takes here. The pattern with five is tried
    // beside it to show that one hatch can be dropped while the other is still written.
    for (int families : {4, 5}) {
        LineHatchPattern pattern;
        pattern.SetPatternName(families == 4 ? "four" : "five");
        for (int i = 0; i < families; ++i) {
            LineHatchPatternLineItem item;
            // The families get the angles 0, 30, 60 and so on, the spacings 2, 3, 4 and so on, and
            // points one unit apart, so that each can be told from its neighbours.
            item.SetAngle(30.0 * i);
            item.SetSpace(2.0 + i);
            item.SetPoint(gp_Pnt2d(i, 0));
            pattern.AddLineItem(item);
        }
        const LONG patternID = source.AddHatchPattern(&pattern);
        ASSERT_GE(patternID, 0);
        Hatch2dFeature hatch;
        hatch.SetHatchType(HatchFeatureTypeUserDefined);
        hatch.GetUserDefinedHatchFormat()->SetPatternID(patternID);
        hatch.GetUserDefinedHatchFormat()->SetPatternAngle(90.0);
        hatch.GetUserDefinedHatchFormat()->SetPatternScale(2.0);
        // The squares start at x = 80 and x = 100, which keeps the two hatches apart.
        const Region2dFeature square = regiontest::Square(families * 20.0, 0, 10);
        hatch.SetOuterRegion(&square);
        hatch.SetLayerID(static_cast<int>(layer));
        ASSERT_TRUE(hatch.SetPoint(gp_Pnt2d(families * 20.0, 0)));
        Add(hatch);
    }
    const std::string path = Path("families");
    // The write still gives 1 although the hatch with five families is missing from the sheet.
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);

    const auto hatchings = Members<SxfHatchingRecord>(Sheet(content), "FILL_AREA_STYLE_HATCHING");
    ASSERT_EQ(hatchings.size(), 1u);
    const SxfHatchingRecord& record = *hatchings[0];
    EXPECT_EQ(record.familyCount, 4);
    // Family 2: origin (80, 0) + its point (1, 0) turned by 90 degrees; spacing and angle turned and scaled.
    EXPECT_NEAR(record.startX[1], 80.0, 1e-9);
    // The offset (1, 0) turned by 90 degrees is (0, 1), which gives (80, 1). The pattern scale of
    // 2 does not apply to this point, or y would be 2.
    EXPECT_NEAR(record.startY[1], 1.0, 1e-9);
    // The second family has spacing 3 and angle 30: times the scale of 2 that gives 6, and plus
    // the pattern angle of 90 it gives 120.
    EXPECT_DOUBLE_EQ(record.spacings[1], 6.0);
    EXPECT_NEAR(record.angles[1], 120.0, 1e-9);
}

// One component to write, with the settings it is written under and the form expected. It is
// broken up into its members when their pen differs or a scale is negative, provided the matching
// setting is 1; otherwise it stays a placement.
struct ComponentCase {
    const char* name;
    // Only the x scale varies; the test uses 3.0 for y throughout.
    double scaleX;
    int resolveDifferPen;
    int resolveMinusScale;
    bool otherPen; // the member takes its colour from its own layer, unlike the component's
    // True when the line itself must stand on the sheet, false when a placement of the definition
    // must.
    bool primitives;
};

// The suite's parameter is already taken by the flavour, so the component cases are a list that
// the test walks through itself.
class SxfComponentWriteTest : public SxfWriteFixture {
public:
    static const std::vector<ComponentCase>& Cases()
    {
        // Built on the first call and kept from then on, so the reference returned stays valid.
        static const std::vector<ComponentCase> cases{
            {"plain", 2.0, 1, 1, false, false},
            {"other pen", 2.0, 1, 1, true, true},
            {"other pen kept", 2.0, 0, 1, true, false},
            {"negative scale", -2.0, 1, 1, false, true},
            {"negative scale kept", -2.0, 1, 0, false, false},
        };
        return cases;
    }
};

INSTANTIATE_TEST_SUITE_P(Flavours, SxfComponentWriteTest, ::testing::Values(&FeatureCommentOps(), &AP202Ops()), FlavourName);

TEST_P(SxfComponentWriteTest, ComponentsArePlacedOrWrittenAsPrimitives)
{
    // The two layers differ in their last argument, 2 and 4, which gives a member on "own" another
    // pen than a component on "placed".
    const long own = Layer("own", -1, 2);
    const long placed = Layer("placed", -1, 4);
    int index = 0;
    for (const ComponentCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        setting.SetResolveDifferPenCompWrite(c.resolveDifferPen);
        setting.SetResolveMinusScaleCompWrite(c.resolveMinusScale);
        DrawComponent2dFeatureDefine define;
        // The definitions stay in the document from case to case, so each one needs a name of its
        // own.
        define.SetComponentName(CString(("define" + std::to_string(index++)).c_str()));
        Line2dFeature member = Line(0, 0, 5, 0, c.otherPen ? own : placed);
        // With colour number 0 the line takes its colour from its layer, so the choice of layer
        // above decides whether the pens differ.
        member.SetColorNo(0);
        define.AddFeature(&member);
        const long defineID = source.AddDrawComponentDefine(&define);
        ASSERT_GE(defineID, 0);
        DrawComponent2dFeature component;
        component.SetDefineID(defineID);
        component.SetOrigin(gp_Pnt2d(10, 20));
        component.SetAngle(30);
        component.SetScale(c.scaleX, 3.0);
        component.SetLayerID(static_cast<int>(placed));
        const int id = Add(component);
        const std::string path = Path(c.name);
        ASSERT_EQ(Write(path), 1) << lastError;
        const Content content = Drain(path);
        const Assembly& sheet = Sheet(content);
        const auto placements = Members<SxfFigureLocateRecord>(sheet, "SFIG_LOCATE");
        const auto lines = Members<SxfLineRecord>(sheet, "LINE");
        if (c.primitives) {
            EXPECT_TRUE(placements.empty());
            ASSERT_EQ(lines.size(), 1u);
            // The line is 5 long and lies along x, so its written length is 5 * 2 = 10 for a scale
            // of 2 or -2. The turn by 30 degrees does not change a length, and the y scale has
            // nothing to act on. Comparing lengths also leaves open which end comes first.
            EXPECT_NEAR(std::hypot(lines[0]->endX - lines[0]->startX, lines[0]->endY - lines[0]->startY),
                5.0 * std::fabs(c.scaleX), 1e-6);
        } else {
            EXPECT_TRUE(lines.empty());
            ASSERT_EQ(placements.size(), 1u);
            EXPECT_STREQ(placements[0]->name, define.GetComponentName().GetString());
            EXPECT_DOUBLE_EQ(placements[0]->x, 10.0);
            EXPECT_DOUBLE_EQ(placements[0]->angle, 30.0);
            // The ratio is written without its sign, so a kept component with scale -2 still gives
            // 2.
            EXPECT_DOUBLE_EQ(placements[0]->xRatio, std::fabs(c.scaleX));
            EXPECT_DOUBLE_EQ(placements[0]->yRatio, 3.0);
        }
        // Without this the next file would hold this component as well, and the counts of one line
        // or one placement would fail.
        source.DeleteFeature(id, 0);
    }
}

TEST_P(SxfFileWriterTest, AFileThatCannotBeWrittenIsReportedAndLeftAlone)
{
    Add(Line(0, 0, 1, 0, Layer("L")));
    // The folder in this path is never created, so opening the file for writing has to fail.
    const std::string missing = QDir(dir.path()).filePath("no such folder/out.").toStdString() + Ops().extension;
    // The failure must come back as -1 with a message, and no file may turn up at the path.
    EXPECT_EQ(Write(missing), -1);
    EXPECT_FALSE(lastError.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
}

TEST_P(SxfFileWriterTest, TheFirstImageIsWrittenAsATiffAndPlacedOnce)
{
    const long layer = Layer("L");
    // The images differ just in their x, 10 and 50, so the frame in the file tells which of them
    // was taken.
    for (double x : {10.0, 50.0}) {
        Gdiplus::Bitmap bitmap(8, 4, Gdiplus::PixelFormat32bppARGB);
        std::unique_ptr<Image2dFeature> image(
            FeatureCreator::CreateImageFeature(&bitmap, gp_Pnt2d(x, 10), LocateBottomLeft, 16, 8, 0));
        ASSERT_TRUE(image);
        image->SetLayerID(static_cast<int>(layer));
        Add(*image);
        image->DeleteImage();
    }
    const QString tiff = QDir(dir.path()).filePath(QStringLiteral("out.tif"));
    // This path gives both the place of the TIFF and the name of the figure, from which the folder
    // is dropped: "$$RASTER$$out.tif".
    ASSERT_TRUE(setting.SetTifFilePathName(tiff.toStdString().c_str()));
    const std::string path = Path("images");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);

    const auto figures = Assemblies(content, SxfAssemblyFigure);
    ASSERT_EQ(figures.size(), 1u);
    const auto* figure = static_cast<const SxfFigureRecord*>(figures[0]->record.Get());
    EXPECT_STREQ(figure->name, "$$RASTER$$out.tif");
    EXPECT_EQ(figure->kind, 3);
    const auto frames = Members<SxfPolylineRecord>(*figures[0], "POLYLINE");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->attributes.colour, CodeOfName(content, SxfTablePredefinedColour, "blue"));
    // The frame runs round the first image: (10, 10) to (26, 18).
    double minX = 1e9, maxX = -1e9;
    // Taking the smallest and largest x keeps the check free of the corner the frame starts at and
    // of its direction. The image is 16 wide from x = 10, so the frame must end at 26; the second
    // image would give 50 to 66.
    for (int i = 0; i < frames[0]->pointCount; ++i) {
        minX = std::min(minX, frames[0]->xValues[i]);
        maxX = std::max(maxX, frames[0]->xValues[i]);
    }
    EXPECT_NEAR(minX, 10.0, 1e-9);
    EXPECT_NEAR(maxX, 26.0, 1e-9);
    const auto placements = Members<SxfFigureLocateRecord>(Sheet(content), "SFIG_LOCATE");
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_STREQ(placements[0]->name, "$$RASTER$$out.tif");
    // The image lies on layer "L", yet its placement is written with layer 0.
    EXPECT_EQ(placements[0]->layer, 0);

    // A 1-bit TIFF, fax compressed (tag 259 = 4).
    QFile file(tiff);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // "II*" opens a little-endian TIFF. The tag searched for below is spelled in that byte order,
    // so this has to hold first.
    ASSERT_TRUE(bytes.startsWith("II*"));
    // The length is given because the literal contains zero bytes, at the first of which a plain C
    // string would end.
    const QByteArray compressionTag("\x03\x01\x03\x00\x01\x00\x00\x00\x04\x00", 10);
    EXPECT_TRUE(bytes.contains(compressionTag));
}

TEST_P(SxfFileWriterTest, LayersPastTheLimitShareTheLastIndex)
{
    std::vector<long> layers;
    // The loop makes 258 layers, two more than the table takes. Each gets a line, since a layer
    // without features would not be written and would not count.
    for (int i = 0; i < 258; ++i) {
        layers.push_back(Layer(("layer" + std::to_string(i)).c_str()));
        Add(Line(0, i, 1, i, layers.back()));
    }
    const std::string path = Path("manylayers");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);
    ASSERT_EQ(content.tables[SxfTableLayer].size(), 256u);
    const auto lines = Members<SxfLineRecord>(Sheet(content), "LINE");
    ASSERT_EQ(lines.size(), 258u);
    EXPECT_EQ(lines[255]->attributes.layer, 256);
    EXPECT_EQ(lines[256]->attributes.layer, 256);
    EXPECT_EQ(lines[257]->attributes.layer, 256);
}

TEST_P(SxfFileWriterTest, AWidthPastTheLastCodeTakesTheNearestWritten)
{
    LineWidthFeatureTable widths;
    source.GetLineWidthFeatureTable(widths);
    // These become the widths numbered 9 to 15. Six of them find a code, and 0.255 stands last so
    // that it is the one left over, although by size it falls between others.
    const double values[] = {0.21, 0.22, 0.23, 0.24, 0.26, 0.28, 0.255};
    for (short number = 9; number < 16; ++number)
        ASSERT_TRUE(widths.SetLineWidth(number, values[number - 9])) << number;
    ASSERT_TRUE(source.SetLineWidthFeatureTable(&widths, 0));
    const long layer = Layer("L");
    for (short number = 9; number < 16; ++number) {
        // Line i uses width number 9 + i, so the widths are met in the order of the array.
        Line2dFeature line = Line(0, number, 10, number, layer);
        line.SetLineWidthNo(number);
        Add(line);
    }
    const std::string path = Path("widths");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);
    ASSERT_EQ(content.tables[SxfTableLineWidth].size(), 6u);
    const auto lines = Members<SxfLineRecord>(Sheet(content), "LINE");
    ASSERT_EQ(lines.size(), 7u);
    // 0.255 lies nearest to 0.26, the fifth width written.
    EXPECT_EQ(lines[6]->attributes.lineWidth, lines[4]->attributes.lineWidth);
    // This rules out that the two lines agree merely because neither of them got a width.
    EXPECT_GT(lines[6]->attributes.lineWidth, 0);
}

TEST_P(SxfFileWriterTest, AHatchOfAComponentBrokenUpInAGroupFindsItsBoundary)
{
    const long layer = Layer("L");
    DrawComponent2dFeatureDefine define;
    define.SetComponentName("filled");
    const Hatch2dFeature member = SolidHatch(CircleRegion(0, 0, 2), layer);
    // The definition's hatch has radius 2 and the group's own, below, radius 5, so the boundary
    // found for each fill can be told by its radius.
    define.AddFeature(&member);
    const long defineID = source.AddDrawComponentDefine(&define);
    ASSERT_GE(defineID, 0);
    DrawComponent2dFeature component;
    component.SetDefineID(defineID);
    component.SetOrigin(gp_Pnt2d(10, 0));
    // The negative x scale has the component broken up into its members instead of placed. A
    // factor of -1 mirrors the circle but leaves its radius at 2.
    component.SetScale(-1.0, 1.0);
    component.SetLayerID(static_cast<int>(layer));
    DrawGroup2dFeature group;
    const Hatch2dFeature own = SolidHatch(CircleRegion(30, 0, 5), layer);
    // The group's own hatch goes in before the component, and the fills are expected in the same
    // order.
    group.AddFeature(&own, 1);
    group.AddFeature(&component, 1);
    group.SetLayerID(static_cast<int>(layer));
    Add(group);
    const std::string path = Path("nested");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);

    // The definition's own hatch, the group's hatch and the broken-up component's hatch.
    const auto curves = Assemblies(content, SxfAssemblyCurve);
    ASSERT_EQ(curves.size(), 3u);
    const Assembly* groupFigure = nullptr;
    // The definition is written as a figure too, so the group's figure is picked out by its name.
    for (const Assembly* figure : Assemblies(content, SxfAssemblyFigure))
        if (std::string(static_cast<const SxfFigureRecord*>(figure->record.Get())->name) == "DrawGroup1")
            groupFigure = figure;
    ASSERT_NE(groupFigure, nullptr);
    const auto fills = Members<SxfFillColourRecord>(*groupFigure, "FILL_AREA_STYLE_COLOUR");
    // Both fills stand directly in the group's figure, the second being the hatch that came out of
    // the component.
    ASSERT_EQ(fills.size(), 2u);
    const double radii[] = {5.0, 2.0};
    for (int i = 0; i < 2; ++i) {
        const Assembly* curve = nullptr;
        for (const Assembly* candidate : curves)
            if (candidate->index == fills[i]->outerCurveId)
                curve = candidate;
        ASSERT_NE(curve, nullptr) << i;
        EXPECT_DOUBLE_EQ(Members<SxfArcRecord>(*curve, "ARC").at(0)->radius, radii[i]) << i;
    }
}
