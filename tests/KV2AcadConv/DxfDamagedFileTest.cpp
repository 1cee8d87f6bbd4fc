// Damaged and hostile DXF files: each is refused with -2 before anything enters the drawing.
#include "AcadTestUtil.h"
#include "DxfSamples.h"
#include "Line2dFeature.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace acadtest;

namespace {

// The offsets at which a group (its code line) begins.
std::vector<size_t> GroupStarts(const std::string& file)
{
    // A group is two lines, its code and its value, so the lines with an even index, counted from
    // 0, begin groups. In "0\nSECTION\n2\n" the lines start at 0, 2 and 10, which gives the
    // offsets 0 and 10.
    std::vector<size_t> starts;
    size_t line = 0;
    for (size_t i = 0; i < file.size(); ++i) {
        // The end of the text is never tested, so a final line end adds no offset past the last
        // byte.
        if (i == 0 || file[i - 1] == '\n') {
            if (line % 2 == 0)
                starts.push_back(i);
            ++line;
        }
    }
    return starts;
}

// The blocks N100, N99 … each placing the next, levels deep (named so that the innermost
// come first), the last holding a point.
Groups Chain(int levels)
{
    Groups groups;
    // Level i defines N(100 - i) and places N(99 - i): Chain(3) gives N100 placing N99, N99
    // placing N98, and N98 holding the point. An INSERT of N100 therefore goes through every
    // level.
    for (int i = 0; i < levels; ++i) {
        const std::string name = "N" + std::to_string(100 - i);
        const std::string next = "N" + std::to_string(99 - i);
        groups.insert(groups.end(), {{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}});
        // The innermost block places nothing; an INSERT here would name a block the chain does not
        // define, and the file would be damaged in a second way.
        if (i + 1 < levels)
            groups.insert(groups.end(), {{0, "INSERT"}, {8, "0"}, {2, next}, {10, "0"}, {20, "0"}});
        else
            groups.insert(groups.end(), {{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}});
        groups.insert(groups.end(), {{0, "ENDBLK"}, {8, "0"}});
    }
    return groups;
}

// The shortest chain that is refused: 64 nested blocks read and 65 do not. It has to move together
// with the nesting limit of the converter, as both sides of the limit are tested with it.
constexpr int kTooDeep = 65;

// A whole file around entity groups given as raw lines.
std::string WithRawEntities(const std::string& raw)
{
    // Raw text keeps what group pairs do not show: padded codes, CRLF line ends, blank values. It
    // goes in directly behind the section's name, so it must hold whole groups and end with a line
    // end, or the group that follows would be shifted by a line.
    std::string file = DxfFile({});
    const std::string section = "2\nENTITIES\n";
    file.insert(file.find(section) + section.size(), raw);
    return file;
}

} // namespace

TEST(DxfDamagedFileTest, TheSoundFileReads)
{
    ReadFixture fixture;
    // The undamaged sample has to give its 7 features first; otherwise the refusals of its cut
    // copies would prove nothing about the cuts.
    EXPECT_EQ(fixture.Read(SoundFile()), 7);
    // Blocks nested as deep as allowed.
    ReadFixture nested;
    // N100 to N37, 64 blocks. The result is 1 because only the INSERT in the entities section
    // enters the drawing; the nested ones stay inside their definitions.
    EXPECT_EQ(nested.Read(DxfFile({{0, "INSERT"}, {8, "0"}, {2, "N100"}, {10, "0"}, {20, "0"}}, {}, Chain(kTooDeep - 1))), 1);
}

TEST(DxfDamagedFileTest, AFileCutAtAnyGroupIsRefused)
{
    const std::string file = SoundFile();
    // The first cut is at 0 and leaves an empty file; the last one leaves out just the final
    // group, so a file whose every remaining group is whole must still be refused.
    for (const size_t cut : GroupStarts(file)) {
        SCOPED_TRACE(cut);
        ReadFixture fixture;
        EXPECT_EQ(fixture.Read(file.substr(0, cut)), -2);
        // The result alone would not show a reader that adds features as it goes and fails later,
        // so the drawing is checked to be empty as well.
        EXPECT_EQ(fixture.Drawing()->GetFeatureCount(), 0);
    }
    // And within a value.
    ReadFixture fixture;
    EXPECT_EQ(fixture.Read(file.substr(0, file.size() - 5)), -2);
}

TEST(DxfDamagedFileTest, CountsAboveTheirGroupsNumbersAndBlocksAreRefused)
{
    struct Case {
        const char* name;
        Groups entities;
        Groups blocks;
    };
    // Wraps the body in a block with its base point at the origin. The body has to be whole
    // entities, since ENDBLK follows it directly.
    auto block = [](const char* name, Groups body) {
        Groups groups = {{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}};
        groups.insert(groups.end(), body.begin(), body.end());
        groups.insert(groups.end(), {{0, "ENDBLK"}, {8, "0"}});
        return groups;
    };
    auto insert = [](const char* name) { return Groups{{0, "INSERT"}, {8, "0"}, {2, name}, {10, "0"}, {20, "0"}}; };
    // A places B and B places A. Neither block names itself, so the loop shows only when the
    // placements are followed from block to block; the case of S covers the direct one.
    Groups cycle = block("A", insert("B"));
    const Groups back = block("B", insert("A"));
    cycle.insert(cycle.end(), back.begin(), back.end());
    // Each row breaks one thing. Group 90 announces 5 vertices where two follow, 72 announces 40
    // knots for two, 73 announces 900 control points for two, 74 three fit points for one. In the
    // row with the count after the vertices the number 2 is right and only the order is refused.
    // 1e999 is beyond the range of a double, and 99999999999 beyond that of a 32-bit integer.
    const std::vector<Case> cases = {
        {"vertex count", {{0, "LWPOLYLINE"}, {8, "0"}, {90, "5"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}}, {}},
        {"vertex count after the vertices",
            {{0, "LWPOLYLINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {90, "2"}}, {}},
        {"knot count",
            {{0, "SPLINE"}, {8, "0"}, {71, "1"}, {72, "40"}, {73, "2"}, {40, "0"}, {40, "1"}, {10, "0"}, {20, "0"},
                {10, "1"}, {20, "1"}},
            {}},
        {"control point count",
            {{0, "SPLINE"}, {8, "0"}, {71, "1"}, {72, "4"}, {73, "900"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"},
                {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}},
            {}},
        {"fit point count", {{0, "SPLINE"}, {8, "0"}, {74, "3"}, {11, "0"}, {21, "0"}}, {}},
        {"weights beyond the control points",
            {{0, "SPLINE"}, {8, "0"}, {71, "1"}, {72, "4"}, {73, "2"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"},
                {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {41, "1"}, {41, "1"}, {41, "1"}},
            {}},
        {"leader vertex count", {{0, "LEADER"}, {8, "0"}, {76, "4"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}}, {}},
        {"pattern line count",
            {{0, "HATCH"}, {8, "0"}, {2, "P"}, {70, "0"}, {91, "0"}, {78, "3"}, {53, "0"}, {43, "0"}, {44, "0"},
                {45, "0"}, {46, "1"}, {79, "0"}},
            {}},
        {"dash count",
            {{0, "HATCH"}, {8, "0"}, {2, "P"}, {70, "0"}, {91, "0"}, {78, "1"}, {53, "0"}, {43, "0"}, {44, "0"},
                {45, "0"}, {46, "1"}, {79, "4"}, {49, "1"}},
            {}},
        {"not a number", {{0, "LINE"}, {8, "0"}, {10, "nan"}, {20, "0"}, {11, "1"}, {21, "1"}}, {}},
        {"infinite", {{0, "LINE"}, {8, "0"}, {10, "1e999"}, {20, "0"}, {11, "1"}, {21, "1"}}, {}},
        {"no number", {{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "wide"}}, {}},
        {"integer out of range", {{0, "LINE"}, {8, "0"}, {62, "99999999999"}, {10, "0"}, {20, "0"}}, {}},
        {"group code", {{0, "LINE"}, {-5, "0"}}, {}},
        {"a block placing itself", insert("S"), block("S", insert("S"))},
        {"blocks placing each other", insert("A"), cycle},
        {"blocks nested too deep", insert("N100"), Chain(kTooDeep)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadFixture fixture;
        EXPECT_EQ(fixture.Read(DxfFile(c.entities, {}, c.blocks)), -2);
        EXPECT_EQ(fixture.Drawing()->GetFeatureCount(), 0);
    }
}

TEST(DxfDamagedFileTest, OtherFilesAreToldApart)
{
    // The result is kept per case because a DWG file is told apart by -3, while whatever else is
    // no readable DXF text gives -2. The length 22 is given for the binary DXF mark because it
    // ends in a zero byte, which a string built from the bare literal would lose.
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    } cases[] = {
        {"DWG", "AC1015\x01\x02\x03", -3},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), -2},
        {"empty", "", -2},
        {"text", "hello\nworld\n", -2},
        {"a line too long", Pairs({{0, "SECTION"}, {2, std::string(2000, 'X')}}), -2},
        {"no end", Pairs({{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}}), -2},
        {"after the end", DxfFile({}) + "0\nLINE\n", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadFixture fixture;
        EXPECT_EQ(fixture.Read(c.bytes), c.result);
    }
}

// Numbers as dxflib reads them: padded codes, CRLF line ends, commas as points, signs and
// exponents pass the check; an integer group holding anything but an integer does not.
TEST(DxfDamagedFileTest, NumbersInTheFormsDxflibReadsPassTheCheck)
{
    // The rows that pass all spell the same line, from (1, 2) to (3, 4): "1,0" is 1, "0.3e1" is 3
    // and "4." is 4. One comparison below therefore serves them all, and a comma taken as the end
    // of a number would show.
    struct Case {
        const char* name;
        std::string raw;
        int result;
    } cases[] = {
        {"padded codes", "  0\nLINE\n  8\n0\n 62\n 3 \n 10\n1\n 20\n2\n 11\n3\n 21\n4\n", 1},
        {"CRLF", "0\r\nLINE\r\n8\r\n0\r\n10\r\n1\r\n20\r\n2\r\n11\r\n3\r\n21\r\n4\r\n", 1},
        {"comma, sign and exponent", "0\nLINE\n8\n0\n62\n+3\n10\n1,0\n20\n+2\n11\n0.3e1\n21\n4.\n", 1},
        {"a fraction as integer", "0\nLINE\n8\n0\n62\n1.5\n10\n1\n20\n2\n11\n3\n21\n4\n", -2},
        {"a suffix on an integer", "0\nLINE\n8\n0\n62\n3x\n10\n1\n20\n2\n11\n3\n21\n4\n", -2},
        {"two signs", "0\nLINE\n8\n0\n62\n++3\n10\n1\n20\n2\n11\n3\n21\n4\n", -2},
        {"an empty integer", "0\nLINE\n8\n0\n62\n\n10\n1\n20\n2\n11\n3\n21\n4\n", -2},
        {"an empty real", "0\nLINE\n8\n0\n10\n  \n20\n2\n11\n3\n21\n4\n", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadFixture fixture;
        ASSERT_EQ(fixture.Read(WithRawEntities(c.raw)), c.result);
        // A refused file leaves no feature to compare.
        if (c.result < 0)
            continue;
        const auto features = fixture.Features();
        ASSERT_EQ(features.size(), 1u);
        // The cast below is unchecked, so the type has to be settled first.
        ASSERT_EQ(features[0]->GetFeatureType(), FeatureTypeLine);
        gp_Pnt2d a, b;
        static_cast<const Line2dFeature*>(features[0])->GetPoint(a, b);
        EXPECT_NEAR(a.Distance(gp_Pnt2d(1, 2)), 0, 1e-12);
        EXPECT_NEAR(b.Distance(gp_Pnt2d(3, 4)), 0, 1e-12);
    }
}

// dxflib reads a line into a buffer of fixed size: a longer line would be read as two (or, read
// from a stream, never end the read), so the check refuses it.
TEST(DxfDamagedFileTest, ALineIsReadUpToTheLengthDxflibReadsWhole)
{
    // The limit lies between 1022 and 1023 bytes before the line feed. A carriage return counts,
    // so with CRLF the longest text that passes has 1021 letters.
    struct Case {
        size_t length; // of the text's value, a carriage return included
        bool crlf;
        int result;
    } cases[] = {
        {1021, false, 2},
        {1022, false, 2},
        {1023, false, -2},
        {1024, false, -2},
        {1022, true, 2},
        {1023, true, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.crlf ? " CRLF" : " LF"));
        const std::string text(c.crlf ? c.length - 1 : c.length, 'L');
        // The point behind the text shows that the reader is still in step: were the long line
        // taken as two, codes and values would change places from there on. Hence 2 features, not
        // 1.
        std::string raw = "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n" + text + (c.crlf ? "\r\n" : "\n") +
            "0\nPOINT\n8\n0\n10\n5\n20\n5\n";
        ReadFixture fixture;
        EXPECT_EQ(fixture.Read(WithRawEntities(raw)), c.result);
    }
}

// dxflib hands on a hatch's boundary edge once a group of its kind completes it, whatever the
// edge was given before: an arc edge without its centre, radius or angles would carry values
// never set, different from run to run.
TEST(DxfDamagedFileTest, HatchEdgesWithoutWhatTheirKindNeedsAreRefused)
{
    // As it was found: an arc's edge type inside a polyline loop, one value a line.
    std::ifstream in(std::string(KV2_TEST_DATA) + "/dxf-corpus/hatch-arc-edge-in-polyline-loop.dxf", std::ios::binary);
    const std::string found((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file would give an empty string, which is refused with -2 too, and the test would
    // pass without having read the sample.
    ASSERT_EQ(found.size(), 33u);
    // Values never set can look harmless in one run, so the same bytes are read several times.
    for (int run = 0; run < 3; ++run) {
        ReadFixture fixture;
        EXPECT_EQ(fixture.Read(found), -2);
        EXPECT_EQ(fixture.Drawing()->GetFeatureCount(), 0);
    }

    // The boundary goes between the loop count, 91, which is fixed at 1, and the groups that close
    // the hatch, so it has to describe exactly one loop.
    auto hatch = [](const Groups& boundary) {
        Groups groups = {{0, "HATCH"}, {8, "0"}, {2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"}};
        groups.insert(groups.end(), boundary.begin(), boundary.end());
        groups.insert(groups.end(), {{97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}});
        return groups;
    };
    const Groups square = {{10, "0"}, {20, "0"}, {10, "9"}, {20, "0"}, {10, "9"}, {20, "9"}, {10, "0"}, {20, "9"}};
    // In a polyline loop (92 with the bit 2) group 72 tells whether bulges follow; in a loop of
    // edges it is the kind of the edge, 1 for a line and 2 for an arc. The cases below play on
    // this double use.
    Groups polyline = {{92, "2"}, {72, "0"}, {73, "1"}, {93, "4"}};
    polyline.insert(polyline.end(), square.begin(), square.end());
    Groups arcAfterVertices = {{92, "2"}, {72, "0"}, {73, "1"}, {93, "4"}};
    // The last vertex is split: its y is held back and comes only after a 72 of value 2, so a
    // plain vertex coordinate arrives when an arc has just been announced.
    arcAfterVertices.insert(arcAfterVertices.end(), square.begin(), square.end() - 1);
    arcAfterVertices.insert(arcAfterVertices.end(), {{72, "2"}, {20, "9"}});
    // The line runs from (0, -5) to (0, 5) and the arc about the origin joins the same two points,
    // from 270 to 90 degrees with radius 5. The next boundary is this one without its group 40.
    const Groups halfDisc = {{92, "1"}, {93, "2"}, {72, "1"}, {10, "0"}, {20, "-5"}, {11, "0"}, {21, "5"}, {72, "2"},
        {10, "0"}, {20, "0"}, {40, "5"}, {50, "270"}, {51, "90"}, {73, "1"}};
    const Groups noRadius = {{92, "1"}, {93, "2"}, {72, "1"}, {10, "0"}, {20, "-5"}, {11, "0"}, {21, "5"}, {72, "2"},
        {10, "0"}, {20, "0"}, {50, "270"}, {51, "90"}, {73, "1"}};
    // The values of a full circle are all there, but no 72 has said what kind of edge they belong
    // to.
    const Groups noKind = {{92, "1"}, {93, "1"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "360"}, {73, "1"}};
    struct Case {
        const char* name;
        Groups boundary;
        int result;
    } cases[] = {
        {"a polyline loop", polyline, 1},
        {"a line and an arc", halfDisc, 1},
        {"an arc's kind among a polyline loop's vertices", arcAfterVertices, -2},
        {"an arc without its radius", noRadius, -2},
        {"an edge completed before its kind", noKind, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadFixture fixture;
        EXPECT_EQ(fixture.Read(DxfFile(hatch(c.boundary))), c.result);
        // A refusal gives -2 but leaves 0 features, so negative results are raised to 0 for the
        // count.
        EXPECT_EQ(fixture.Drawing()->GetFeatureCount(), std::max(c.result, 0));
    }
}

// A value of a real or an integer group must read whole as a number: dxflib would take the
// number it begins with.
TEST(DxfDamagedFileTest, AValueThatIsNoNumberIsRefused)
{
    // Each value begins with a valid number, such as 1.2 in "1.2x5" or 2 in "2e", so reading only
    // the beginning would accept it. "0x1p1" is the number 2 to C's own conversion, yet no form
    // that DXF uses.
    struct Case {
        const char* name;
        Groups entity;
    } cases[] = {
        {"a coordinate", {{0, "LINE"}, {8, "0"}, {10, "1.2x5"}, {20, "0"}, {11, "5"}, {21, "5"}}},
        {"a radius", {{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2.5mm"}}},
        {"a count", {{0, "LWPOLYLINE"}, {8, "0"}, {90, "2x"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}}},
        {"a flag", {{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {70, "1 0"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}}},
        {"a hexadecimal real", {{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "0x1p1"}}},
        {"an exponent without digits", {{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2e"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadFixture fixture;
        EXPECT_EQ(fixture.Read(DxfFile(c.entity)), -2);
        EXPECT_EQ(fixture.Drawing()->GetFeatureCount(), 0);
    }
    // Whole numbers in every form a writer uses read.
    ReadFixture fixture;
    // The line from (-0.5, 5) to (100, 0.25): digits may be missing on one side of the point, and
    // signs and either case of the exponent letter are allowed.
    EXPECT_EQ(fixture.Read(DxfFile({{0, "LINE"}, {8, "0"}, {10, "-.5"}, {20, "5."}, {11, "1E+2"}, {21, "+2.5e-1"}})), 1);
}
