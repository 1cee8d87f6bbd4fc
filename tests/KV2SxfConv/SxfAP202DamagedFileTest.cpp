// A damaged AP202 file makes the open negative with a message and serves nothing; entities the
// mapping does not know are skipped with a message; writes the AP202 form cannot hold are
// refused.
#include "SxfFixtures.h"
#include "fuzz/SxfReaderFuzz.h"

#include <gtest/gtest.h>

using namespace sxftest;

namespace {

// One edit of the hand-written fixture and what the reader must say about it. Replaced applies the
// edit, so from has to occur in the fixture; after a change to the fixture, a row whose text is
// gone fails.
struct Damage {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    const char* from; // UTF-8, its first occurrence in the fixture replaced
    const char* to;
    const char* message; // UTF-8, a part of the message expected
};

// A row that adds an instance repeats the text it replaces, so the old instance stays:
// ColourComponentBeyondOne keeps #10 and adds #9 with a component of 1.5, past the upper end of 1.
// InstanceNamedTwice renames #22 to #21, which leaves two instances called #21.
const Damage kDamages[] = {
    {"ReferenceToNoInstance", "STYLED_ITEM((#17), #23)", "STYLED_ITEM((#17), #923)", "存在しないインスタンス #923"},
    {"ReferenceCycle", "#56 = DIRECTION('', (0., 1.));", "#56 = DIRECTION('', (0., 1.), #57);", "循環"},
    {"SelfReference", "#33 = PLANAR_EXTENT('', 15., 5.);", "#33 = PLANAR_EXTENT('', 15., #33);", "循環"},
    {"PointOfTheWrongKind", "POLYLINE('', (#20, #21, #22))", "POLYLINE('', (#20, #31, #22))", "#31 が CARTESIAN_POINT ではありません"},
    {"ColourOfTheWrongKind", "CURVE_STYLE('', #11, #12, #10)", "CURVE_STYLE('', #11, #12, #12)", "#12 が色ではありません"},
    {"FontOfTheWrongKind", "'centre centre', .RIGHT., #15, #33)", "'centre centre', .RIGHT., #14, #33)", "#14 が文字フォントではありません"},
    {"StyleOfTheWrongKind", "STYLED_ITEM((#17), #23)", "STYLED_ITEM((#16), #23)", "PRESENTATION_STYLE_ASSIGNMENT ではありません"},
    {"SegmentOfTheWrongKind", "COMPOSITE_CURVE('', (#25), .F.)", "COMPOSITE_CURVE('', (#23), .F.)", "COMPOSITE_CURVE_SEGMENT ではありません"},
    {"InstanceNamedTwice", "#22 = CARTESIAN_POINT", "#21 = CARTESIAN_POINT", "重複"},
    {"RealOverflowingToInfinity", "POSITIVE_LENGTH_MEASURE(0.25)", "POSITIVE_LENGTH_MEASURE(2.5E999)", "範囲を超えています"},
    {"CoordinateOverflowingToInfinity", "(10., 5.)", "(10., -1.E400)", "範囲を超えています"},
    {"TextForAReal", "PLANAR_EXTENT('', 15., 5.)", "PLANAR_EXTENT('', 15., '5')", "実数ではありません"},
    {"PointWithOneCoordinate", "(10., 5.)", "(10.)", "座標が足りません"},
    {"TooFewParameters", "MAPPED_ITEM('', #41, #46)", "MAPPED_ITEM('', #41)", "足りません"},
    {"UnknownPredefinedColour", "COLOUR('red')", "COLOUR('purple')", "既定義色"},
    {"ColourComponentBeyondOne", "#10 = DRAUGHTING_PRE_DEFINED_COLOUR('red');", "#10 = DRAUGHTING_PRE_DEFINED_COLOUR('red');\n#9 = COLOUR_RGB('', 1.5, 0., 0.);",
        "範囲外"},
    {"CurveFontOfFivePatterns", "#11 = DRAUGHTING", "#8 = CURVE_STYLE_FONT_PATTERN(1., 1.);\n#9 = CURVE_STYLE_FONT('u', (#8, #8, #8, #8, #8));\n#11 = DRAUGHTING",
        "個数が範囲外です"},
    {"MalformedEscape", "'\\X2\\90E854C1\\X0\\'", "'\\X2\\90E854C\\X0\\'", "\\X2\\"},
    {"NoSheet", "#100 = DRAWING_SHEET_REVISION(", "#100 = DRAWING_SHEET_REVISION_X(", "図面"},
    {"NoEndMark", "END-ISO-10303-21;\n", "", "END-ISO-10303-21"},
    {"UnbalancedQuote", "'primary', ''", "'primary', '", "行目"},
};

class SxfAP202DamagedFile : public ::testing::TestWithParam<Damage> { };

// Run after a refused open. The table read, the assembly read and the close must all return a
// negative value, so a failed open leaves nothing to read and no session to close.
void ExpectNothingServed()
{
    int end = 0;
    SxfLayerRecord layer;
    void* record = nullptr;
    EXPECT_LT(SXFread_table_AP202(SxfTableLayer, &layer, &end), 0);
    EXPECT_LT(SXFread_assembly_name_AP202(SxfAssemblySheet, &record, &end), 0);
    EXPECT_EQ(record, nullptr);
    EXPECT_LT(SXFclose_AP202(), 0);
}

// Works on a copy and swaps the first occurrence of from. Both texts go through Cp932, so they are
// matched and inserted as bytes of that code page.
std::string Replaced(std::string file, const char* from, const char* to)
{
    const std::string what = Cp932(from);
    const size_t at = file.find(what);
    // EXPECT, since an ASSERT returns without a value and would not compile in a function that
    // returns a string. The code therefore runs on after a miss, and the guard below keeps replace
    // from getting npos, which would throw.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        file.replace(at, what.size(), Cp932(to));
    return file;
}

} // namespace

TEST_P(SxfAP202DamagedFile, TheOpenIsNegativeWithAMessage)
{
    const Damage& damage = GetParam();
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("damaged.p21").toStdString();
    WriteFile(path, Replaced(HandWrittenAP202Fixture(), damage.from, damage.to));
    EXPECT_LT(OpenForReading(path, nullptr, AP202Ops()), 0);
    char where[kSxfMessageSize];
    char message[kSxfMessageSize];
    int number = 0;
    // Takes the first queued message before ExpectNothingServed makes calls of its own. No later
    // message is looked at, so the damage has to be the first thing the open reports.
    ASSERT_EQ(SXFPopMsg_AP202(where, &number, message), 0);
    EXPECT_STREQ(where, "SXFopen_AP202");
    EXPECT_NE(std::string(message).find(Cp932(damage.message)), std::string::npos) << CStringToUtf8(CString(message));
    ExpectNothingServed();
}

INSTANTIATE_TEST_SUITE_P(Cases, SxfAP202DamagedFile, ::testing::ValuesIn(kDamages),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(SxfAP202DamagedFiles, TheFixtureCutAtEveryByteIsRefusedCleanly)
{
    const std::string file = HandWrittenAP202Fixture();
    // One past the last semicolon. For a file of n bytes that ends in a semicolon and a line feed
    // this is n - 1: the prefix of n - 1 bytes is read, and the shorter ones, the empty one
    // included, are refused.
    const size_t complete = file.rfind(';') + 1; // only the line end after the end mark may go
    for (size_t length = 0; length < file.size(); ++length) {
        const sxffuzz::Outcome outcome = sxffuzz::ReadAP202Bytes(reinterpret_cast<const uint8_t*>(file.data()), length);
        ASSERT_EQ(outcome, length < complete ? sxffuzz::Refused : sxffuzz::Read) << "cut at " << length;
    }
}

// The limit counts CP932 bytes after the escapes are decoded: 255 letters and one double-byte
// character are 256 characters but 257 bytes. With 254 letters the sum is 256 and the open
// succeeds.
TEST(SxfAP202DamagedFiles, ATextOf257BytesIsRefused)
{
    // 255 ASCII bytes and one double-byte character.
    const std::string file = Replaced(HandWrittenAP202Fixture(), "'\\X2\\90E854C1\\X0\\'", ("'" + std::string(255, 'a') + "\\X2\\90E8\\X0\\'").c_str());
    EXPECT_LT(SxfAP202Session().OpenBytes(file), 0);
    EXPECT_NE(PopAllMessages(AP202Ops()).find(Cp932("256バイト")), std::string::npos);
    // 254 and the character fit.
    EXPECT_EQ(SxfAP202Session().OpenBytes(Replaced(HandWrittenAP202Fixture(), "'\\X2\\90E854C1\\X0\\'",
                  ("'" + std::string(254, 'a') + "\\X2\\90E8\\X0\\'").c_str())),
        0)
        << PopAllMessages(AP202Ops());
    SXFclose_AP202();
}

TEST(SxfAP202DamagedFiles, MoreThan256LayersAreRefused)
{
    std::string layers;
    for (int i = 0; i < 257; ++i)
        layers += "#" + std::to_string(1000 + i) + " = PRESENTATION_LAYER_ASSIGNMENT('L" + std::to_string(i) + "', '', ());\n";
    std::string file = HandWrittenAP202Fixture();
    // Put ahead of #1, out of numeric order. Counted by place in the file, with the fixture's
    // layers after these, the 257th would be #1256; the #1254 expected below tells the two ways of
    // counting apart.
    file.insert(file.find("#1 = "), layers);
    EXPECT_LT(SxfAP202Session().OpenBytes(file), 0);
    // Layers count by their names: #90 and #91 of the fixture, then #1000 up; #1254 is the 257th.
    EXPECT_NE(PopAllMessages(AP202Ops()).find("#1254 PRESENTATION_LAYER_ASSIGNMENT"), std::string::npos);
}

TEST(SxfAP202DamagedFiles, NestingDeeperThan64IsRefusedWithoutExhaustingTheStack)
{
    // 65 pairs already pass the limit; 100000 would need as many nested calls in a parser that
    // recursed without checking the depth. Both must end in the same message.
    for (size_t depth : {size_t(65), size_t(100000)}) {
        std::string file = HandWrittenAP202Fixture();
        file.replace(file.find("(0., 0.)"), 8, std::string(depth, '(') + "0." + std::string(depth, ')'));
        EXPECT_LT(SxfAP202Session().OpenBytes(file), 0) << depth;
        EXPECT_NE(PopAllMessages(AP202Ops()).find(Cp932("入れ子")), std::string::npos) << depth;
    }
}

TEST(SxfAP202DamagedFiles, AHatchOfFiveLineFamiliesIsRefused)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("hatch.p21").toStdString();
    Content content = SampleOfEveryKind("x");
    std::string file = WrittenAP202Sample(1);
    // The hatching's style lists its families; a fifth one passes the limit.
    const size_t style = file.find("=FILL_AREA_STYLE('',(#", file.find("FILL_AREA_STYLE_HATCHING"));
    // The inner search skips styles written ahead of the hatching. If it finds nothing it gives
    // npos, the outer search starting there gives npos too, and the test stops here.
    ASSERT_NE(style, std::string::npos);
    // 21 characters precede the number sign in the text searched for, so first stands on the # of
    // the first family.
    const size_t first = style + 21;
    const size_t comma = file.find(',', first);
    const std::string family = file.substr(first, comma - first);
    // The sample's style lists two families, so three more copies of the first make five. They
    // name an existing instance, which keeps the references intact and leaves the count as the
    // fault.
    file.insert(comma, "," + family + "," + family + "," + family);
    EXPECT_LT(SxfAP202Session().OpenBytes(file), 0);
    EXPECT_NE(PopAllMessages(AP202Ops()).find(Cp932("個数が範囲外です")), std::string::npos);
}

TEST(SxfAP202Skipped, EntitiesOutsideTheMappingAreSkippedWithAMessage)
{
    // An offset curve on the sheet and a callout of another kind: both skipped, the rest read.
    std::string file = Replaced(HandWrittenAP202Fixture(), "(#27, #80, #40), #6, '1')", "(#27, #120, #80, #121, #40), #6, '1')");
    // The occurrence #120 refers forward to the offset curve #122, and all three new instances
    // stand ahead of #110. The open must cope with both, as instances may come in any order.
    file = Replaced(file, "#110 = PERSON", "#120 = (ANNOTATION_CURVE_OCCURRENCE() ANNOTATION_OCCURRENCE() GEOMETRIC_REPRESENTATION_ITEM()\n"
                                           "  REPRESENTATION_ITEM('') STYLED_ITEM((#17), #122));\n"
                                           "#121 = DATUM_FEATURE_CALLOUT('', (#87));\n"
                                           "#122 = OFFSET_CURVE_2D('', #23, 1., .F.);\n#110 = PERSON");
    // The streamed PopAllMessages runs only if the assertion fails, so after a successful open the
    // messages are still queued for the next line.
    ASSERT_EQ(SxfAP202Session().OpenBytes(file), 0) << PopAllMessages(AP202Ops());
    const std::string messages = CStringToUtf8(CString(PopAllMessages(AP202Ops())));
    EXPECT_NE(messages.find("SXFopen_AP202 9 #120"), std::string::npos) << messages;
    EXPECT_NE(messages.find("OFFSET_CURVE_2D"), std::string::npos) << messages;
    EXPECT_NE(messages.find("SXFopen_AP202 9 #121 DATUM_FEATURE_CALLOUT"), std::string::npos) << messages;
    ASSERT_EQ(SxfAP202Session().OpenBytes(file), 0);
    const Content read = Drain(AP202Ops());
    ASSERT_EQ(read.assemblies.size(), 3u);
    ASSERT_EQ(read.assemblies[2].members.size(), 2u);
    // The sheet listed #120, #80, #121, #40, so the skipped items stood before and between these
    // two members, which keep their order.
    EXPECT_EQ(read.assemblies[2].members[0].name, "LINEAR_DIMENSION");
    EXPECT_EQ(read.assemblies[2].members[1].name, "SFIG_LOCATE");
}

TEST(SxfAP202Skipped, FeatureCommentsAreSkippedWithAMessage)
{
    // By the syntax of the format this is a comment, so #900 is no instance. The open succeeds,
    // and the message gives the number of such comments, here 1.
    std::string file = Replaced(HandWrittenAP202Fixture(), "#110 = PERSON", "/*SXF #900 = line_feature('1','2','1','3','0','0','1','1') SXF*/\n#110 = PERSON");
    ASSERT_EQ(SxfAP202Session().OpenBytes(file), 0) << PopAllMessages(AP202Ops());
    EXPECT_NE(PopAllMessages(AP202Ops()).find(Cp932("フィーチャコメント 1 個")), std::string::npos);
    SXFclose_AP202();
}

// The calls depend on their order: the curve, the figure and the sheet are begun in turn, and what
// may be written follows from the assembly begun last. Accepted calls after the refusals show that
// a negative return leaves the writing usable.
TEST(SxfAP202Write, FeaturesTheFormCannotHoldAreRefused)
{
    QTemporaryDir dir;
    ASSERT_EQ(OpenForWriting(QDir(dir.path()).filePath("refused.p21").toStdString(), nullptr, AP202Ops()), 0);
    SxfCurveRecord curve;
    curve.displayFlag = 0;
    ASSERT_EQ(SXFwrite_assembly_name_AP202(SxfAssemblyCurve, &curve), 1);
    SxfTextRecord text;
    EXPECT_LT(SXFwrite_next_feature_AP202("TEXT", &text), 0);
    std::string messages = PopAllMessages(AP202Ops());
    EXPECT_NE(messages.find("SXFwrite_next_feature_AP202 6 TEXT: " + Cp932("複合曲線には曲線しか置けません")), std::string::npos)
        << CStringToUtf8(CString(messages));
    SxfLineRecord line;
    EXPECT_EQ(SXFwrite_next_feature_AP202("LINE", &line), 0);

    SxfFigureRecord figure;
    SxfCopyText(figure.name, "A");
    ASSERT_EQ(SXFwrite_assembly_name_AP202(SxfAssemblyFigure, &figure), 1);
    SxfFigureLocateRecord locate;
    SxfCopyText(locate.name, "A"); // the figure being written
    // Figure A is still being written, and placing it here would make it contain itself.
    EXPECT_LT(SXFwrite_next_feature_AP202("SFIG_LOCATE", &locate), 0);
    SxfSheetRecord sheet;
    ASSERT_EQ(SXFwrite_assembly_name_AP202(SxfAssemblySheet, &sheet), 1);
    SxfCopyText(locate.name, "B"); // no figure of that name
    EXPECT_LT(SXFwrite_next_feature_AP202("SFIG_LOCATE", &locate), 0);
    messages = PopAllMessages(AP202Ops());
    EXPECT_NE(messages.find(Cp932("配置する複合図形が書かれていません")), std::string::npos) << CStringToUtf8(CString(messages));
    // Beginning the sheet ended figure A, so the name refused inside the figure is accepted now.
    SxfCopyText(locate.name, "A");
    EXPECT_EQ(SXFwrite_next_feature_AP202("SFIG_LOCATE", &locate), 0) << PopAllMessages(AP202Ops());
    EXPECT_EQ(SXFclose_AP202(), 0);
}
