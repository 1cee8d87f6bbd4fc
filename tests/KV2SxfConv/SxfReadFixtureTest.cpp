// A file written by hand in the public form reads with the public codes, the assemblies in
// their order with their own members, and unknown entities passed by name.
#include "SxfFixtures.h"

#include <gtest/gtest.h>

using namespace sxftest;

namespace {

// Builds one text per member, in reading order, and adds " (by name)" where the member holds no
// record. Comparing a single vector thus checks the order, the names and whether each feature came
// with data.
std::vector<std::string> MemberNames(const Assembly& assembly)
{
    std::vector<std::string> names;
    for (const Member& member : assembly.members)
        names.push_back(member.name + (member.record ? "" : " (by name)"));
    return names;
}

// Keeps the codes in the order the table delivered them, without sorting, so the expected vectors
// below also fix the order of the entries.
std::vector<int> Codes(const Content& content, int table)
{
    std::vector<int> codes;
    for (const TableEntry& entry : content.tables[table])
        codes.push_back(entry.code);
    return codes;
}

class SxfReadFixture : public ::testing::Test {
protected:
    // Prepares each test from scratch: the fixture is written, opened for reading and drained into
    // content. A failed ASSERT in SetUp keeps gtest from running the test body, so the tests may
    // index content without asking whether the open worked.
    void SetUp() override
    {
        const std::string path = QDir(dir.path()).filePath("hand.sfc").toStdString();
        WriteFile(path, HandWrittenFixture());
        char texts[4][kSxfHeaderTextSize];
        // The first 0 opens for reading, where OpenForWriting passes 1. The log folder, the last
        // parameter, is left at its default.
        ASSERT_EQ(SXFopen_part21(path.c_str(), 0, 0.00001, 1e-12, 0.0, 2, 1, texts[0], texts[1], texts[2], texts[3]), 0)
            << PopAllMessages();
        // The header texts are copied now because the buffers end with this function, while the
        // header test runs later.
        for (int i = 0; i < 4; ++i)
            header[i] = texts[i];
        // Drain also closes the file, so the tests work on records in memory with no session open.
        content = Drain();
    }
    // Removes the folder and the file in it when the fixture object goes, after each test.
    QTemporaryDir dir;
    std::string header[4];
    Content content;
};

} // namespace

TEST_F(SxfReadFixture, TablesTakeThePublicCodes)
{
    EXPECT_EQ(Codes(content, SxfTableLayer), (std::vector<int>{1, 2}));
    EXPECT_EQ(Codes(content, SxfTablePredefinedColour), (std::vector<int>{3, 6}));
    EXPECT_EQ(Codes(content, SxfTableUserColour), (std::vector<int>{17}));
    EXPECT_EQ(Codes(content, SxfTablePredefinedLineType), (std::vector<int>{8}));
    EXPECT_EQ(Codes(content, SxfTableUserLineType), (std::vector<int>{17}));
    // Arrival order shows here: the width 0.6 takes code 11 and stands between 1 and 9, where
    // sorting would have put it last.
    EXPECT_EQ(Codes(content, SxfTableLineWidth), (std::vector<int>{1, 11, 9}));
    EXPECT_EQ(Codes(content, SxfTableTextFont), (std::vector<int>{1}));

    // Entry 1 is the second layer, code 2. As gives a typed pointer into the record held by
    // content, so it must not outlive content.
    const auto* layer = content.tables[SxfTableLayer][1].record.As<SxfLayerRecord>();
    // Record texts hold CP932 bytes while the literal is UTF-8, so the expected text is converted
    // before the comparison.
    EXPECT_EQ(std::string(layer->name), Cp932("非表示"));
    EXPECT_EQ(layer->displayFlag, 0);
    const auto* user = content.tables[SxfTableUserLineType][0].record.As<SxfUserLineTypeRecord>();
    EXPECT_STREQ(user->name, "dash-dot");
    EXPECT_EQ(user->segmentCount, 2);
    EXPECT_EQ(user->pitches[0], 3.0);
    EXPECT_EQ(user->pitches[1], 1.0);
    EXPECT_EQ(content.tables[SxfTableLineWidth][1].record.As<SxfLineWidthRecord>()->width, 0.6);
    EXPECT_EQ(std::string(content.tables[SxfTableTextFont][0].record.As<SxfTextFontRecord>()->name), Cp932("ＭＳ ゴシック"));
    const auto* colour = content.tables[SxfTableUserColour][0].record.As<SxfUserColourRecord>();
    EXPECT_EQ((std::vector<int>{colour->red, colour->green, colour->blue}), (std::vector<int>{10, 20, 30}));
}

TEST_F(SxfReadFixture, AssembliesComeInCallingOrderEachWithItsMembers)
{
    ASSERT_EQ(content.assemblies.size(), 5u); // the attribute figure is not served
    // Pairs of type and index. The types come as 3, 2, 1 because Drain asks for curves, then
    // figures, then sheets; the index starts again at 1 within each type.
    const std::vector<std::pair<int, int>> order = {{3, 1}, {3, 2}, {2, 1}, {2, 2}, {1, 1}};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(content.assemblies[i].type, order[i].first) << i;
        EXPECT_EQ(content.assemblies[i].index, order[i].second) << i;
    }
    EXPECT_EQ(MemberNames(content.assemblies[0]), (std::vector<std::string>{"POLYLINE"}));
    EXPECT_EQ(MemberNames(content.assemblies[1]), (std::vector<std::string>{"ARC", "ARC"}));
    // The clothoid has no record but keeps its place between the circle and the text. Later tests
    // rely on this: the text is member 3, not 2.
    EXPECT_EQ(MemberNames(content.assemblies[2]), (std::vector<std::string>{"LINE", "CIRCLE", "CLOTHOID (by name)", "TEXT"}));
    EXPECT_EQ(MemberNames(content.assemblies[3]), (std::vector<std::string>{"FILL_AREA_STYLE_COLOUR"}));
    // Two members passed by name stand between the located figure and the line, which puts the
    // line at position 3.
    EXPECT_EQ(MemberNames(content.assemblies[4]),
        (std::vector<std::string>{"SFIG_LOCATE", "$$ATRU$$ (by name)", "EXTERNALLY_DEFINED_SYMBOL (by name)", "LINE"}));

    const auto* curve = content.assemblies[1].record.As<SxfCurveRecord>();
    // Packing the fields into a vector compares them in one step, and a failure prints all four
    // values together.
    EXPECT_EQ((std::vector<int>{curve->colour, curve->lineType, curve->lineWidth, curve->displayFlag}), (std::vector<int>{6, 17, 1, 0}));
    const auto* figure = content.assemblies[2].record.As<SxfFigureRecord>();
    EXPECT_EQ(std::string(figure->name), Cp932("部品A"));
    EXPECT_EQ(figure->kind, 3);
    const auto* sheet = content.assemblies[4].record.As<SxfSheetRecord>();
    EXPECT_EQ(std::string(sheet->name), Cp932("図面"));
    EXPECT_EQ((std::vector<int>{sheet->sizeCode, sheet->orientation, sheet->width, sheet->height}), (std::vector<int>{3, 1, 420, 297}));
}

TEST_F(SxfReadFixture, FeaturesKeepTheirCodesAndValues)
{
    // Members are addressed by the positions that the previous test establishes; a change in the
    // order of the fixture moves these indices too.
    const auto* line = content.assemblies[2].members[0].record.As<SxfLineRecord>();
    EXPECT_EQ((std::vector<int>{line->attributes.layer, line->attributes.colour, line->attributes.lineType, line->attributes.lineWidth}),
        (std::vector<int>{1, 3, 17, 1}));
    EXPECT_EQ(line->endX, 10.0);
    const auto* circle = content.assemblies[2].members[1].record.As<SxfCircleRecord>();
    // The circle mixes the code ranges the other way round from the line: user colour 17 with
    // predefined line type 8, against predefined colour 3 with user line type 17. Together they
    // exercise both kinds of code in both fields.
    EXPECT_EQ((std::vector<int>{circle->attributes.layer, circle->attributes.colour, circle->attributes.lineType, circle->attributes.lineWidth}),
        (std::vector<int>{2, 17, 8, 11}));
    EXPECT_EQ(circle->radius, 2.5);
    const auto* text = content.assemblies[2].members[3].record.As<SxfTextRecord>();
    // In CP932 the second byte of "ソ" and of "表" is 0x5C, the same value as a backslash. Next to a
    // real quote and a real backslash, this shows that the text is decoded by characters; decoding
    // by bytes would damage the kanji.
    EXPECT_EQ(std::string(text->text.string), Cp932("ソ表示") + "'\\");
    EXPECT_EQ(text->text.font, 1);
    const auto* hatch = content.assemblies[3].members[0].record.As<SxfFillColourRecord>();
    // Curve ids are the indices of the composite curves: outer 1 is assemblies[0] and inner 2 is
    // assemblies[1].
    EXPECT_EQ(hatch->outerCurveId, 1);
    // Stops the test before element 0 is read from an empty array.
    ASSERT_EQ(hatch->innerCurveIds.GetSize(), 1);
    EXPECT_EQ(hatch->innerCurveIds[0], 2);
    const auto* locate = content.assemblies[4].members[0].record.As<SxfFigureLocateRecord>();
    // A placed figure is referred to by name, the same text as the name of the figure in
    // assemblies[2].
    EXPECT_EQ(std::string(locate->name), Cp932("部品A"));
    // Layer 0 is neither of the codes 1 and 2 in the layer table, and the placement is read all
    // the same.
    EXPECT_EQ(locate->layer, 0);
    const auto* last = content.assemblies[4].members[3].record.As<SxfLineRecord>();
    EXPECT_EQ(last->startX, -1.5);
    EXPECT_EQ(last->startY, 25.0);
}

// Drain picks the record kind from the name alone, so a LINE passed by name would look like a line
// that lost its data. Three such entities are put into the figure, and its member list must stay
// as it was.
TEST(SxfReadUnknownEntities, AnUnknownEntityUnderTheNameOfAFeatureWithARecordIsLeftOut)
{
    const std::string clothoid = "#22 = clothoid_feature(";
    std::string bytes = HandWrittenFixture();
    const size_t at = bytes.find(clothoid);
    // With the marker absent, at would be npos and insert would throw, so the test ends here with
    // a clear failure.
    ASSERT_NE(at, std::string::npos);
    bytes.insert(at, "#901 = line('255','0','128')\nSXF*/\n/*SXF\n#902 = text_feature('1')\nSXF*/\n/*SXF\n"
                     "#903 = SFIG_LOCATE('0')\nSXF*/\n/*SXF\n");
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("unknown.sfc").toStdString();
    WriteFile(path, bytes);
    char texts[4][kSxfHeaderTextSize];
    ASSERT_EQ(SXFopen_part21(path.c_str(), 0, 0.00001, 1e-12, 0.0, 2, 1, texts[0], texts[1], texts[2], texts[3]), 0)
        << PopAllMessages();
    const Content content = Drain();
    ASSERT_EQ(content.assemblies.size(), 5u);
    EXPECT_EQ(MemberNames(content.assemblies[2]), (std::vector<std::string>{"LINE", "CIRCLE", "CLOTHOID (by name)", "TEXT"}));
}

TEST_F(SxfReadFixture, TheHeaderTextsAreHandedOut)
{
    // The order matches the arguments of the open: author, organisation, translator, then the time
    // stamp. The first two are Japanese and arrive as CP932.
    EXPECT_EQ(header[0], Cp932("設計者"));
    EXPECT_EQ(header[1], Cp932("組織"));
    EXPECT_EQ(header[2], "Other CAD");
    EXPECT_EQ(header[3], "2023-06-01T09:00:00");
}
