// Hatches read from SXF files with their boundaries and patterns, in both flavours.
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "Line2dFeature.h"
#include "LineHatchPattern.h"
#include "LineHatchPatternLineItem.h"
#include "PatternHatchFormat.h"
#include "ShapeHatchPattern.h"
#include "SxfReadTestUtil.h"
#include "SxfTileSymbols.h"
#include "UserDefinedHatchFormat.h"

#include <cmath>

using namespace sxftest;

namespace {

// Each test writes a file with one callback for the curves and one for the paper's features, reads
// it back and compares the document. The curve callback stores the ids from Square in the members,
// and the second callback puts them into the hatch records, so the curves have to be written
// first.
class SxfHatchReadTest : public SxfReadFixture {
public:
    /// A closed square composite curve: its id.
    int Square(double x, double y, double size)
    {
        SxfCurveRecord curve;
        curve.colour = 1;
        curve.lineType = 1;
        curve.lineWidth = 1;
        const int id = Ops().writeAssemblyName(SxfAssemblyCurve, &curve);
        // Ids of real curves are positive; 0 in a hatch record means that no outer curve is given.
        // A failure is reported with the library's messages, and the test goes on.
        EXPECT_GT(id, 0) << PopAllMessages(Ops());
        SxfPolylineRecord polyline;
        polyline.attributes = Attributes(1);
        // The fifth point repeats the first to close the ring: Square(2, 2, 2) gives (2,2), (4,2),
        // (4,4), (2,4) and (2,2). pointCount below has to equal the number of values added.
        const double xs[] = {x, x + size, x + size, x, x};
        const double ys[] = {y, y, y + size, y + size, y};
        polyline.pointCount = 5;
        for (int i = 0; i < 5; ++i) {
            polyline.xValues.Add(xs[i]);
            polyline.yValues.Add(ys[i]);
        }
        Feature("POLYLINE", &polyline);
        return id;
    }

    // Features of other kinds are kept as null entries, so the size is that of all paper features
    // and the indexes follow their order. A stray feature thus breaks the size checks instead of
    // going unnoticed.
    std::vector<const Hatch2dFeature*> Hatches(const Draw2dDocument& of) const
    {
        std::vector<const Hatch2dFeature*> hatches;
        for (const Feature2dBase* feature : PaperFeatures(of))
            hatches.push_back(dynamic_cast<const Hatch2dFeature*>(feature));
        return hatches;
    }

    int outer = 0;
    int inner = 0;
};

// Two line families: the first starts at (5,5) with spacing 2 and angle 45, the second at (7,4)
// with spacing 3 and angle 90. Differing values let the tests notice families that were mixed up.
SxfHatchingRecord Hatching(int outer)
{
    SxfHatchingRecord record;
    record.layer = 1;
    record.familyCount = 2;
    const double starts[][2] = {{5, 5}, {7, 4}};
    for (int i = 0; i < 2; ++i) {
        record.colours[i] = 1;
        record.lineTypes[i] = 1;
        record.lineWidths[i] = 1;
        record.startX[i] = starts[i][0];
        record.startY[i] = starts[i][1];
        record.spacings[i] = 2.0 + i;
        record.angles[i] = 45.0 * (i + 1);
    }
    record.outerCurveId = outer;
    return record;
}

TEST_P(SxfHatchReadTest, EveryKindReadsWithItsRegionsAndOnlySolidKeepsItsColour)
{
    setting.SetWhiteIsChagedKvBlack(0);
    const std::string path = Write("kinds",
        [&] {
            outer = Square(0, 0, 10);
            inner = Square(2, 2, 2);
        },
        [&] {
            SxfFillColourRecord solid;
            solid.layer = 1;
            solid.colour = 1;
            solid.outerCurveId = outer;
            solid.innerCurveCount = 1;
            solid.innerCurveIds.Add(inner);
            Feature("FILL_AREA_STYLE_COLOUR", &solid);
            SxfExternalHatchRecord external;
            external.layer = 1;
            SxfCopyText(external.styleName, "sxf_hatch_style_3");
            external.outerCurveId = outer;
            Feature("EXTERNALLY_DEFINED_HATCH", &external);
            const SxfHatchingRecord hatching = Hatching(outer);
            Feature("FILL_AREA_STYLE_HATCHING", &hatching);
            SxfTilesRecord tiles;
            tiles.layer = 1;
            SxfCopyText(tiles.symbolName, SxfCodeTables::kTileSymbol7);
            tiles.colour = 1;
            tiles.vector1Length = 10;
            tiles.vector2Length = 20;
            tiles.vector2Angle = 90;
            tiles.outerCurveId = outer;
            Feature("FILL_AREA_STYLE_TILES", &tiles);
        });
    ASSERT_EQ(Read(path), 1);
    const auto hatches = Hatches(document);
    ASSERT_EQ(hatches.size(), 4u);
    // In the order written. Line hatching and tiles share one type and differ only in the class of
    // the pattern they refer to.
    const HatchFeatureType types[] = {HatchFeatureTypeSolid, HatchFeatureTypePattern, HatchFeatureTypeUserDefined,
        HatchFeatureTypeUserDefined};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(hatches[i], nullptr);
        EXPECT_EQ(hatches[i]->GetHatchType(), types[i]);
        // The hatching and the tiles were also written with colour 1, yet their hatches read back
        // as 8; only the solid fill keeps the written number.
        EXPECT_EQ(hatches[i]->GetColorNo(), i == 0 ? 1 : 8);
        EXPECT_EQ(hatches[i]->GetOuterRegion().GetFeatureCount(), 1);
        EXPECT_EQ(hatches[i]->GetOuterRegion().GetLayerID(), hatches[i]->GetLayerID());
    }
    EXPECT_EQ(hatches[0]->GetInnerRegionCount(), 1);
    EXPECT_EQ(hatches[1]->GetPatternHatchFormat()->GetPatternType(),
        SxfCodeTables::GetHatchPatternFromStyleName("sxf_hatch_style_3"));

    // Family points are kept relative to the pattern origin, the first family's start.
    const auto* format = hatches[2]->GetUserDefinedHatchFormat();
    // The hatch holds just an id, and the pattern itself is looked up in the document's table. The
    // cast gives null for a pattern of another class, which the assertion below catches.
    const auto* pattern = dynamic_cast<const LineHatchPattern*>(
        document.GetHatchPatternTable()->GetHatchPattern(format->GetPatternID()));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetPatternName().str(), "sxf_linehatch1");
    ASSERT_EQ(pattern->GetLineItemCount(), 2);
    EXPECT_NEAR(hatches[2]->GetPoint().X(), 5.0, 1e-12);
    EXPECT_NEAR(hatches[2]->GetPoint().Y(), 5.0, 1e-12);
    // The second family starts at (7,4) and the origin is (5,5), which leaves (2,-1).
    EXPECT_NEAR(pattern->GetLinePoint(1).X(), 2.0, 1e-12);
    EXPECT_NEAR(pattern->GetLinePoint(1).Y(), -1.0, 1e-12);
    EXPECT_NEAR(pattern->GetLineAngle(1), 90.0, 1e-12);
    EXPECT_NEAR(pattern->GetLineSpace(1), 3.0, 1e-12);
}

// The library refuses ids of curves a file lacks and lists shorter than their count, so outer
// id 0 is the one boundary a file can leave out. The document takes no hatch without an outer
// boundary: the feature is refused (7) and the read goes on.
TEST_P(SxfHatchReadTest, HatchWithoutOuterCurveIsRefusedAndTheReadGoesOn)
{
    const std::string path = Write("bounds", [&] { inner = Square(2, 2, 2); },
        [&] {
            SxfFillColourRecord solid;
            solid.layer = 1;
            solid.colour = 1;
            solid.outerCurveId = 0;
            solid.innerCurveCount = 1;
            solid.innerCurveIds.Add(inner);
            Feature("FILL_AREA_STYLE_COLOUR", &solid);
            // The record is reused with the inner square as its outer boundary. The id list still
            // holds its entry, but the count is now 0, so this hatch has no inner curves.
            solid.outerCurveId = inner;
            solid.innerCurveCount = 0;
            Feature("FILL_AREA_STYLE_COLOUR", &solid);
        });
    ASSERT_EQ(Read(path), 1);
    const auto hatches = Hatches(document);
    // Only the second record survives, which shows that the read continued past the refused one.
    ASSERT_EQ(hatches.size(), 1u);
    ASSERT_NE(hatches[0], nullptr);
    EXPECT_EQ(hatches[0]->GetOuterRegion().GetFeatureCount(), 1);
}

TEST_P(SxfHatchReadTest, PatternsReadTwiceAreRegisteredOnce)
{
    const std::string path = Write("twice", [&] { outer = Square(0, 0, 10); },
        [&] {
            const SxfHatchingRecord hatching = Hatching(outer);
            // Two angles by two symbols, each written twice, give hatches 0 to 7; the two line
            // hatchings follow as 8 and 9. Equal records are always neighbours, which the pairwise
            // check below relies on.
            for (double angle : {0.0, 30.0}) {
                for (const char* symbol : {SxfCodeTables::kTileSymbol7, SxfCodeTables::kTileSymbol8}) {
                    SxfTilesRecord tiles;
                    tiles.layer = 1;
                    SxfCopyText(tiles.symbolName, symbol);
                    tiles.colour = 1;
                    tiles.vector1Length = 10;
                    tiles.vector2Length = 20;
                    tiles.vector2Angle = 90;
                    tiles.xScale = tiles.yScale = 0.05;
                    tiles.angle = angle;
                    tiles.outerCurveId = outer;
                    Feature("FILL_AREA_STYLE_TILES", &tiles);
                    Feature("FILL_AREA_STYLE_TILES", &tiles);
                }
            }
            Feature("FILL_AREA_STYLE_HATCHING", &hatching);
            Feature("FILL_AREA_STYLE_HATCHING", &hatching);
        });
    ASSERT_EQ(Read(path), 1);
    const auto hatches = Hatches(document);
    ASSERT_EQ(hatches.size(), 10u);
    // Two angles of two symbols, and one line pattern.
    const HatchPatternTable* table = document.GetHatchPatternTable();
    ASSERT_EQ(table->GetHatchPatternCount(), 5);
    for (size_t i = 0; i < hatches.size(); i += 2)
        EXPECT_EQ(hatches[i]->GetUserDefinedHatchFormat()->GetPatternID(),
            hatches[i + 1]->GetUserDefinedHatchFormat()->GetPatternID());

    // The motifs: symbol 7 starts along the tile angle, symbol 8 at 135 degrees past it.
    const struct {
        // Index of the first hatch of a pair: 0 and 2 have angle 0, 4 and 6 have angle 30.
        // Directions are in degrees, so symbol 8 at angle 30 starts at 135 + 30 = 165.
        size_t hatch;
        int segments;
        double firstDirection, firstLength;
    } motifs[] = {{0, 4, 0, 10}, {2, 8, 135, 5}, {4, 4, 30, 10}, {6, 8, 165, 5}};
    for (const auto& m : motifs) {
        SCOPED_TRACE(m.hatch);
        const auto* shape = dynamic_cast<const ShapeHatchPattern*>(
            table->GetHatchPattern(hatches[m.hatch]->GetUserDefinedHatchFormat()->GetPatternID()));
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->GetFeatureCount(), m.segments);
        // The spacing stays at the written 10 despite the scale 0.05, and the second angle stays
        // at 90 for the tiles turned by 30 degrees too.
        EXPECT_NEAR(shape->GetSpace1(), 10.0, 1e-12);
        EXPECT_NEAR(shape->GetAngle2(), 90.0, 1e-12);
        const auto* first = dynamic_cast<const Line2dFeature*>(shape->GetFeature(0));
        ASSERT_NE(first, nullptr);
        const gp_Vec2d along(first->GetStartPoint(), first->GetEndPoint());
        EXPECT_NEAR(along.Magnitude(), m.firstLength, 1e-9);
        // atan2 gives -180 to 180 degrees; adding 360 and taking the remainder turns, for example,
        // -90 into 270.
        EXPECT_NEAR(std::fmod(std::atan2(along.Y(), along.X()) * 180.0 / M_PI + 360.0, 360.0), m.firstDirection, 1e-9);
    }
}

TEST_P(SxfHatchReadTest, UnknownTileSymbolRegistersNothing)
{
    const std::string path = Write("unknown", [&] { outer = Square(0, 0, 10); },
        [&] {
            SxfTilesRecord tiles;
            tiles.layer = 1;
            SxfCopyText(tiles.symbolName, "sxf_hatch_style_9_symbol");
            tiles.colour = 1;
            tiles.vector1Length = tiles.vector2Length = 10;
            tiles.outerCurveId = outer;
            Feature("FILL_AREA_STYLE_TILES", &tiles);
        });
    // Here the result is 16 and not 1, unlike the hatch without an outer curve, which is dropped
    // while the read still returns 1.
    EXPECT_EQ(Read(path), 16);
    EXPECT_TRUE(Hatches(document).empty());
    EXPECT_EQ(document.GetHatchPatternTable()->GetHatchPatternCount(), 0);
}

// Runs every TEST_P above once for each flavour. The name becomes part of the test name, so it has
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Flavours, SxfHatchReadTest, ::testing::Values(&FeatureCommentOps(), &AP202Ops()),
    [](const ::testing::TestParamInfo<const SxfOps*>& info) { return std::string(info.param->name); });

TEST(SxfTileSymbolsTest, FirstSegmentGivesBackTheTile)
{
    for (int symbol : {7, 8}) {
        // 300 checks that an angle past 180 comes back as it was and not as -60.
        for (double angle : {0.0, 30.0, 300.0}) {
            SCOPED_TRACE(testing::Message() << symbol << " " << angle);
            const auto motif = SxfTileSymbols::BuildMotif(symbol, 0.25, angle);
            ASSERT_FALSE(motif.empty());
            // Start values that none of the expected results equal, so an output left unset fails
            // the checks below.
            double readAngle = -1.0;
            double scale = 0.0;
            ASSERT_TRUE(SxfTileSymbols::TileOfFirstSegment(symbol, motif[0].from, motif[0].to, readAngle, scale));
            EXPECT_NEAR(readAngle, angle, 1e-9);
            EXPECT_NEAR(scale, 0.25, 1e-12);
        }
    }
    EXPECT_TRUE(SxfTileSymbols::BuildMotif(9, 1.0, 0.0).empty());
}

} // namespace
