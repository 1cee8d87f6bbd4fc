// A damaged file makes the open negative with a message and serves nothing.
#include "SxfFixtures.h"
#include "fuzz/SxfReaderFuzz.h"

#include <gtest/gtest.h>

using namespace sxftest;

namespace {

// Damages a well-formed fixture and checks that the reader refuses it with a message that names
// the trouble. The parameterised test applies one text replacement from kDamages, writes the
// result to a temporary file, opens it through the SXF functions, pops the message and then checks
// that table, assembly and close calls fail too. The plain tests work on bytes in memory, for
// damage that is easier to build in code: cuts at each length, too many layers, an overlong text
// and deep nesting.
struct Damage {
    const char* name;
    const char* from; // UTF-8, its first occurrence in the fixture replaced
    const char* to;
    const char* message; // UTF-8, a part of the message expected
};

// Each row should trip the one check it is named for. PitchCountBeyondTheLimit gives the count 10
// with ten values, so the count itself is refused; ListShorterThanItsCount keeps the count 3 over
// two values. A message such as "#10" checks that the instance is named.
const Damage kDamages[] = {
    {"UnclosedPlainComment", "ENDSEC;\nEND-ISO", "/* note\nENDSEC;\nEND-ISO", "注釈が閉じていません"},
    {"UnclosedFeatureComment", "('\\'title\\'')\nSXF*/", "('\\'title\\'')\n", "SXF*/"},
    {"UnclosedString", "('\\'title\\'')", "('\\'title\\')", "文字列が閉じていません"},
    {"ListShorterThanItsCount", "'3','(0,10,10)'", "'3','(0,10)'", "#10"},
    {"PitchCountBeyondTheLimit", "'2','(3.0, 1)'", "'10','(1,1,1,1,1,1,1,1,1,1)'", "個数が範囲外です"},
    {"PitchCountOdd", "'2','(3.0, 1)'", "'3','(1,1,1)'", "個数が範囲外です"},
    {"LayerNeverDeclared", "line_feature('2','6'", "line_feature('3','6'", "#53"},
    {"ColourNeverDeclared", "circle_feature('2','17'", "circle_feature('2','5'", "#21"},
    {"LineTypeNeverDeclared", "circle_feature('2','17','8'", "circle_feature('2','17','16'", "定義されていないコード"},
    {"WidthCodeNeverDeclared", "circle_feature('2','17','8','11'", "circle_feature('2','17','8','10'", "#21"},
    {"FontNeverDeclared", "'6','1','\\'ソ", "'6','2','\\'ソ", "#23"},
    {"CurveIdNeverDeclared", "'1','1','(2)')", "'1','1','(3)')", "複合曲線"},
    {"CurveOrgCodeNeverDeclared", "composite_curve_org_feature('6'", "composite_curve_org_feature('7'", "#14"},
    {"UnquotedParameter", "width_feature('0.13')", "width_feature(0.13)", "引用符"},
    {"TextForAnInteger", "'\\'表示\\'','1'", "'\\'表示\\'','\\'1\\''", "整数ではありません"},
    {"IntegerForAText", "text_font_feature('\\'ＭＳ ゴシック\\'')", "text_font_feature('12')", "文字列ではありません"},
    {"RealForAnInteger", "'10','20','30'", "'10','20','30.0'", "整数ではありません"},
    {"IntegerOverflow", "'10','20','30'", "'10','20','99999999999'", "整数ではありません"},
    {"RealOverflowingToInfinity", "'-1.5','2.5E1'", "'-1.5','2.5E999'", "範囲を超えています"},
    {"NotAReal", "'5','5','2.5'", "'5','5','nan'", "実数ではありません"},
    {"TooManyParameters", "'5','5','2.5')", "'5','5','2.5','1')", "多すぎます"},
    {"TooFewParameters", "'5','5','2.5')", "'5','5')", "足りません"},
    {"BadEscapeInAText", "'\\'表示\\''", "'\\'表\\x示\\''", "使えない文字"},
    {"TextDelimiterInsideAText", "'\\'表示\\''", "'\\'表\\'示\\''", "区切り"},
    {"UnknownPredefinedColour", "'\\'green\\''", "'\\'purple\\''", "既定義色"},
    {"InstanceOutsideAFeatureComment", "DATA;\n", "DATA;\n#99 = line_feature('1','3','8','9','0','0','1','1');\n", "#99"},
    {"ComplexInstance", "#62 = drawing_attribute_feature('\\'title\\'')", "#62 = (A() B())", "#62"},
    {"FeatureAfterTheLastAssembly", "/*SXF\n#62", "/*SXF\n#61 = line_feature('1','3','8','9','0','0','1','1')\nSXF*/\n/*SXF\n#62",
        "どの集合にも属さない"},
    {"NoSheet", "#54 = drawing_sheet_feature('\\'図面\\'','3','1','420','297')", "#54 = sfig_org_feature('\\'図面\\'','1')",
        "drawing_sheet_feature"},
    {"NoEndMark", "END-ISO-10303-21;\n", "", "END-ISO-10303-21"},
    {"NoHeader", "HEADER;", "HEAD;", "HEADER"},
    {"NotAnExchangeFile", "ISO-10303-21;", "hello", "ISO-10303-21"},
    {"NestedFeatureComment", "/*SXF\n#2", "/*SXF\n/*SXF\n#2", "入れ子"},
};

// Has no members of its own: it ties the Damage parameter to the suite name.
class SxfDamagedFile : public ::testing::TestWithParam<Damage> { };

// Calls the API as a careless caller would after a failed open; each call must return a negative
// value.
void ExpectNothingServed()
{
    int end = 0;
    SxfLayerRecord layer;
    void* record = nullptr;
    EXPECT_LT(SXFread_table(SxfTableLayer, &layer, &end), 0);
    EXPECT_LT(SXFread_assembly_name(SxfAssemblySheet, &record, &end), 0);
    // The pointer must stay null, so the caller has nothing to delete.
    EXPECT_EQ(record, nullptr);
    EXPECT_LT(SXFclose_part21(), 0);
}

} // namespace

TEST_P(SxfDamagedFile, TheOpenIsNegativeWithAMessage)
{
    const Damage& damage = GetParam();
    std::string file = HandWrittenFixture();
    // The search runs over CP932 bytes, so the UTF-8 text of the row has to be converted first or
    // Japanese text would not be found.
    const std::string from = Cp932(damage.from);
    const size_t at = file.find(from);
    // Stops a row whose text is no longer in the fixture; replace at npos would throw.
    ASSERT_NE(at, std::string::npos) << damage.from;
    file.replace(at, from.size(), Cp932(damage.to));

    // The directory is removed with the file in it when dir goes out of scope.
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("damaged.sfc").toStdString();
    WriteFile(path, file);
    EXPECT_LT(OpenForReading(path), 0);
    // SXFPopMsg gets no buffer lengths, so both buffers take the size from the shared constant.
    char where[kSxfMessageSize];
    char message[kSxfMessageSize];
    int number = 0;
    // Asserted because where and message are uninitialised until a message is popped.
    ASSERT_EQ(SXFPopMsg(where, &number, message), 0);
    EXPECT_STREQ(where, "SXFopen_part21");
    EXPECT_NE(std::string(message).find(Cp932(damage.message)), std::string::npos) << CStringToUtf8(CString(message));
    ExpectNothingServed();
}

// The names become part of the test names, so in kDamages they must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SxfDamagedFile, ::testing::ValuesIn(kDamages),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// The control for the other tests: if the untouched fixture were refused, their refusals would
// prove nothing.
TEST(SxfDamagedFiles, TheFixtureAsGivenReads)
{
    const std::string file = HandWrittenFixture();
    EXPECT_EQ(sxffuzz::ReadFeatureCommentBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size()), sxffuzz::Read)
        << PopAllMessages();
}

TEST(SxfDamagedFiles, TheFixtureCutAtEveryByteIsRefusedCleanly)
{
    const std::string file = HandWrittenFixture();
    const size_t complete = file.rfind(';') + 1; // only the line end after the end mark may go
    // Starts with the empty file and stops one byte short of the whole, which the test above
    // covers. If the last semicolon is at index n, a cut to n bytes must be refused and a cut to n
    // + 1 bytes read.
    for (size_t length = 0; length < file.size(); ++length) {
        const sxffuzz::Outcome outcome = sxffuzz::ReadFeatureCommentBytes(reinterpret_cast<const uint8_t*>(file.data()), length);
        ASSERT_EQ(outcome, length < complete ? sxffuzz::Refused : sxffuzz::Read) << "cut at " << length;
    }
}

TEST(SxfDamagedFiles, MoreThan256LayersAreRefused)
{
    std::string layers;
    for (int i = 0; i < 257; ++i)
        layers += "/*SXF\n#" + std::to_string(1000 + i) + " = layer_feature('\\'L" + std::to_string(i) + "\\'','1')\nSXF*/\n";
    std::string file = HandWrittenFixture();
    // Put before the fixture's first feature comment, so #1000 to #1255 take the 256 places and
    // #1256 is the first too many, whatever layers the fixture declares itself.
    file.insert(file.find("/*SXF"), layers);
    // The session is a temporary and gone when the messages are popped, so they must outlive it.
    EXPECT_LT(SxfFeatureCommentSession().OpenBytes(file), 0);
    EXPECT_NE(PopAllMessages().find("#1256"), std::string::npos);
}

TEST(SxfDamagedFiles, ATextOf257BytesIsRefused)
{
    std::string file = HandWrittenFixture();
    // The search text includes the quotes and delimiters, which are put back around the new
    // content; the text itself is then 257 bytes, one over the limit.
    const std::string name = Cp932("'\\'表示\\''");
    file.replace(file.find(name), name.size(), "'\\'" + std::string(257, 'a') + "\\''");
    EXPECT_LT(SxfFeatureCommentSession().OpenBytes(file), 0);
    EXPECT_NE(PopAllMessages().find(Cp932("256バイト")), std::string::npos);
}

TEST(SxfDamagedFiles, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    std::string file = HandWrittenFixture();
    // A parser that recursed once per parenthesis without a limit would go 100000 calls deep here.
    // The run replaces the 5 characters of '2;1' in the file description.
    const std::string deep = std::string(100000, '(') + std::string(100000, ')');
    file.replace(file.find("'2;1'"), 5, deep);
    EXPECT_LT(SxfFeatureCommentSession().OpenBytes(file), 0);
    EXPECT_NE(PopAllMessages().find(Cp932("入れ子")), std::string::npos);
}
