// Reading JWC drawings and JWK symbols: the layouts, the value blocks and the checks.
#include "Exceptions.h"
#include "File.h"
#include "JWConvert.h"
#include "JWRecords.h"
#include "JWSetting.h"
#include "JwTestUtil.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace jwtest;

namespace {

// The folder is deleted on return, so nothing may go back to the file later. The converter belongs
// to the caller, who can look at the records it read as well as at the document.
int ReadJwc(const JwcFile& jwc, Draw2dDocument& document, JWConvert& convert, int headersOnly = 0)
{
    Folder folder;
    return convert.ReadJWCFile(folder.Write("drawing.jwc", jwc.Bytes()), &document, headersOnly);
}

// For bytes that may be damaged, where the answer and the document are enough; the converter ends
// with the call.
int ReadJwcBytes(const std::string& bytes, Draw2dDocument& document)
{
    Folder folder;
    JWConvert convert;
    return convert.ReadJWCFile(folder.Write("drawing.jwc", bytes), &document, 0);
}

// A sound file with one record, from which tests change a single thing, so that a refusal can be
// put down to that change.
JwcFile OneLineFile()
{
    JwcFile jwc;
    jwc.lines.push_back(Line {});
    return jwc;
}

} // namespace

TEST(JwcValueBlock, SplitsAtEveryCommaAndReadsNumbersWithoutLocale)
{
    CStringArray values;
    // The empty value between two commas is kept, while the comma at the end closes the last value
    // and opens no fifth one.
    JWFile::SplitCommaSeparated(CString("1,,  -3x,4.5e1,"), values);
    ASSERT_EQ(values.GetSize(), 4);
    EXPECT_EQ(JWFile::ToInt(values[0]), 1);
    EXPECT_EQ(JWFile::ToInt(values[1]), 0);
    // Reading skips leading blanks and stops at the first character that does not fit, here the x.
    EXPECT_EQ(JWFile::ToInt(values[2]), -3);
    EXPECT_DOUBLE_EQ(JWFile::ToReal(values[3]), 45.0);
    // The array still holds four values from the call above; an empty string has to leave none of
    // them.
    JWFile::SplitCommaSeparated(CString(""), values);
    EXPECT_EQ(values.GetSize(), 0);
    struct Case {
        const char* text;
        double real;
        int integer;
    };
    // The longest start that is a number counts: "1e" is 1, "1,5" is 1 because a comma is no
    // decimal point, and text without digits is 0. Integers drop the fraction, and 99999999999
    // stops at the largest int instead of wrapping round.
    const Case cases[] = {
        {" \t2.5", 2.5, 2}, {"+.5", 0.5, 0}, {"-7.", -7.0, -7}, {"1e", 1.0, 1}, {"abc", 0, 0}, {".", 0, 0},
        {"99999999999", 99999999999.0, std::numeric_limits<int>::max()}, {"1,5", 1.0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(JWFile::ToReal(c.text), c.real) << c.text;
        EXPECT_EQ(JWFile::ToInt(c.text), c.integer) << c.text;
    }
}

TEST(JwcRead, FourteenValueMainHeaderGivesThreeLinesAndThirteenAreRefused)
{
    JwcFile jwc;
    jwc.lines.assign(3, Line {});
    // Replaces the header that would be written from the records. The first value is the line
    // count and has to match the three lines above; the twelfth is the paper code, 4.
    jwc.mainHeader = {"3", "0", "0", "0", "0", "1", "1", "1", "1", "1.0", "0", "4", "2", "1"};
    Draw2dDocument document;
    JWConvert convert;
    ASSERT_EQ(ReadJwc(jwc, document, convert), 1);
    EXPECT_EQ(convert.GetLines().GetSize(), 3);
    EXPECT_EQ(convert.GetDataHeader()->m_paperCode, 4);
    EXPECT_EQ(convert.GetDataHeader()->m_unit, 518);

    // Thirteen values are one too few. A new document and converter are used so that nothing from
    // the first read can show through.
    jwc.mainHeader.pop_back();
    Draw2dDocument other;
    JWConvert refused;
    EXPECT_EQ(ReadJwc(jwc, other, refused), -1);
}

TEST(JwcRead, LengthsBecomeMillimetresByPaperScaleAndUnit)
{
    struct Case {
        int paperCode;
        double expected;
    };
    // 259 is half of the unit 518, so x is half the paper width times the scale: 420 / 2 * 100 =
    // 21000 and 1189 / 2 * 100 = 59450. With code 8 one file unit is one millimetre, 259 * 100 =
    // 25900.
    for (const Case c : {Case {3, 21000.0}, Case {8, 25900.0}, Case {0, 1189 * 50.0}}) {
        JwcFile jwc;
        jwc.paperCode = c.paperCode;
        Line line;
        line.x1 = 259.0f;
        line.x2 = 0;
        jwc.lines.push_back(line);
        Draw2dDocument document;
        JWConvert convert;
        ASSERT_EQ(ReadJwc(jwc, document, convert), 1);
        // The record holds millimetres already, so the conversion is done while reading and not
        // when features are made.
        EXPECT_NEAR(convert.GetLines()[0]->m_x1, c.expected, 1e-6) << c.paperCode;
        // The drawing of scale 1:100 holds the line at its paper length divided by the scale
        // on the paper; its own coordinates are the millimetres.
        const auto features = Features(Drawing(document, "0"));
        ASSERT_EQ(features.size(), 1u);
        EXPECT_NEAR(static_cast<const Line2dFeature*>(features[0])->GetStartPoint().X(), c.expected, 1e-6);
    }
}

TEST(JwcRead, TextAreaAddressesGiveTheAreaAndTheStringOffsets)
{
    JwcFile jwc;
    // 4096 is 0x1000. With the 35 bytes of the string the area ends at 4131, which is 0x1023; the
    // end is exclusive.
    jwc.areaStart = 4096;
    Text text;
    text.text = "abcdefghijklmnopqrstuvwxyz01234567"; // 35 bytes with its zero byte
    jwc.texts.push_back(text);
    Text second = text;
    // Points three bytes into the first string, so this text shares its bytes, begins at "d", and
    // adds nothing to the area.
    second.address = 4099;
    jwc.texts.push_back(second);
    const std::string bytes = jwc.Bytes();
    // The area header as written holds "00001000" and "00001023".
    EXPECT_NE(bytes.find("00001000,00001023"), std::string::npos);
    Draw2dDocument document;
    JWConvert convert;
    ASSERT_EQ(ReadJwc(jwc, document, convert), 1);
    EXPECT_EQ(convert.GetTextBlockHeader()->m_areaEnd - convert.GetTextBlockHeader()->m_areaStart, 35u);
    EXPECT_STREQ(convert.GetTexts()[0]->m_text.GetString(), text.text.c_str());
    EXPECT_STREQ(convert.GetTexts()[1]->m_text.GetString(), text.text.substr(3).c_str());
}

TEST(JwcRead, TheSignatureDecidesHowGroupScalesAreWritten)
{
    for (const bool realScale : {true, false}) {
        JwcFile jwc = OneLineFile();
        jwc.realScale = realScale;
        jwc.groupScales[0] = 50;
        // The layouts differ by 32 bytes ahead of the lines, two for each of the sixteen layer
        // groups.
        EXPECT_EQ(jwc.LineRecordsOffset(), realScale ? 2421u : 2389u);
        const std::string bytes = jwc.Bytes();
        // The line record begins where the layout says: its first real is 0, the second 0, the
        // third 10.
        float x2 = 0;
        // Reals take four bytes, so the third one is 8 bytes into the record. It is copied out
        // because the offset need not be aligned for a float.
        std::memcpy(&x2, bytes.data() + jwc.LineRecordsOffset() + 8, 4);
        EXPECT_EQ(x2, 10.0f);
        Draw2dDocument document;
        JWConvert convert;
        ASSERT_EQ(ReadJwc(jwc, document, convert), 1) << realScale;
        EXPECT_EQ(convert.GetHeader1()->m_realScale, realScale ? 1 : 0);
        EXPECT_FLOAT_EQ(convert.GetLayerGroups()[0]->m_scale, 50.0f);
        // 10 of 518 units on paper 420 wide, at scale 50, make about 405.41.
        EXPECT_NEAR(convert.GetLines()[0]->m_x2, 420 * (50.0 / 518 * 10), 1e-4);
        // The next group keeps its 100. Scales read with the wrong width would go wrong here even
        // if the first one came out right.
        EXPECT_FLOAT_EQ(convert.GetLayerGroups()[1]->m_scale, 100.0f);
    }
}

TEST(JwcRead, ForeignSignaturesAreRefused)
{
    // The rest of the file is sound, so the signature alone brings the refusal. The last one
    // begins in capitals.
    for (const char* signature : {kSymbolSignature, "jw_cad(c)data.......a.x.m...............", "JW_CAD(c)data.......a.f.m..............."}) {
        JwcFile jwc = OneLineFile();
        jwc.signature = signature;
        Draw2dDocument document;
        EXPECT_EQ(ReadJwcBytes(jwc.Bytes(), document), -1) << signature;
        // The one drawing left is the paper, which an empty document has from the start.
        EXPECT_EQ(document.GetDrawingFeatureCount(), 1);
    }
}

TEST(JwcRead, FullTurnArcAndFlatnessOne)
{
    JwcFile jwc;
    Arc arc;
    arc.start = 0;
    arc.end = 360;
    arc.flatness = 10000;
    jwc.arcs.push_back(arc);
    Draw2dDocument document;
    JWConvert convert;
    ASSERT_EQ(ReadJwc(jwc, document, convert), 1);
    const JWArc* read = convert.GetArcs()[0];
    EXPECT_EQ(read->m_startAngle, 0.0f);
    // The end stays 360 and is not folded back to 0, which would leave an arc of no length. These
    // values are exact in a float, so plain equality will do.
    EXPECT_EQ(read->m_endAngle, 360.0f);
    EXPECT_EQ(read->m_flatness, 1.0f);
    const auto features = Features(Drawing(document, "0"));
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->GetFeatureType(), FeatureTypeCircle);
}

TEST(JwcRead, LayerNameOfEightBytesAndEmptyLayerGroups)
{
    JwcFile jwc;
    // Layer 1 of group 3 has no records, only this name of full length.
    jwc.layerNames[0x31] = "ABCDEFGH";
    Line line;
    line.layer = 0x27; // group 2, its eighth layer
    jwc.lines.push_back(line);
    Draw2dDocument document;
    JWConvert convert;
    ASSERT_EQ(ReadJwc(jwc, document, convert), 1);
    EXPECT_STREQ(convert.GetLayers()[0x31]->m_name.GetString(), "ABCDEFGH");
    EXPECT_EQ(convert.IsEmptyLayerGroup(2), 0);
    // Nothing is drawn in group 3; the layer's name alone makes the group count as used, while
    // group 4 has neither.
    EXPECT_EQ(convert.IsEmptyLayerGroup(3), 0);
    EXPECT_EQ(convert.IsEmptyLayerGroup(4), 1);
    EXPECT_EQ(convert.IsEmptyLayer(0x27), 0);
    // Use is counted per layer too: 0x26 is empty although its group is not.
    EXPECT_EQ(convert.IsEmptyLayer(0x26), 1);
    // The positions lie on layer 0, so group 0 is in use.
    EXPECT_EQ(convert.IsEmptyLayerGroup(0), 0);
}

TEST(JwkRead, SevenValueSymbolHeaderHasNoTextArea)
{
    Folder folder;
    JwkFile jwk;
    // The short form of the header. Its first value is the line count and fits the one line added
    // below.
    jwk.header = {"1", "0", "0", "0", "0", "0", "1.0"};
    jwk.lines.push_back(Line {});
    folder.Write("s.jwk", jwk.Bytes());
    Draw2dDocument document;
    // A symbol goes onto an existing layer of the document, so the layer is made first and its ID
    // handed over in the setting.
    long layer = document.AddLayer("L", -1);
    JWSetting setting;
    setting.SetJwkLayerOfKvLayerID(layer);
    CStringArray names;
    names.Add("s.jwk");
    JWConvert convert;
    ASSERT_EQ(convert.ReadJWKFile(folder.Prefix(), names, &document, &setting), 1);
    EXPECT_EQ(convert.GetSymbolHeader()->m_textAreaSize, 0);
    jwk.header.pop_back();
    // Overwrites the same file with a header of six values.
    folder.Write("s.jwk", jwk.Bytes());
    Draw2dDocument other;
    // The setting is used again but needs the layer of the new document, since the old ID belongs
    // to the other one.
    setting.SetJwkLayerOfKvLayerID(other.AddLayer("L", -1));
    JWConvert refused;
    EXPECT_EQ(refused.ReadJWKFile(folder.Prefix(), names, &other, &setting), -1);
}

TEST(JwcReadJWCFile, RefusesAJwwPathAndReadsHeadersOnlyWithoutTouchingTheDocument)
{
    Folder folder;
    const JwcFile jwc = OneLineFile();
    Draw2dDocument document;
    JWConvert convert;
    // The bytes are those of a sound JWC drawing, so the refusal comes from the extension. The
    // missing header below shows that nothing was read.
    EXPECT_EQ(convert.ReadJWCFile(folder.Write("drawing.jww", jwc.Bytes()), &document, 0), -1);
    EXPECT_EQ(convert.GetHeader1(), nullptr);
    EXPECT_EQ(convert.ReadJWCFile(folder.Path("missing.jwc"), &document, 0), -1);

    JWConvert headers;
    // The 1 asks for the headers only. The document is the one handed to the refused calls, so the
    // checks below cover those as well.
    ASSERT_EQ(headers.ReadJWCFile(folder.Write("drawing.jwc", jwc.Bytes()), &document, 1), 1);
    EXPECT_EQ(document.GetDrawingFeatureCount(), 1);
    EXPECT_EQ(document.GetFeatureCount(), 0);
    // Not even an empty undo step may be left behind.
    EXPECT_EQ(document.CanUndo(), 0);
    EXPECT_EQ(headers.GetLines().GetSize(), 0);
    // The tables are complete without any records: sixteen groups, 16 * 16 = 256 layers and the
    // text kinds 0 to 10.
    EXPECT_EQ(headers.GetLayerGroups().GetSize(), 16);
    EXPECT_EQ(headers.GetLayers().GetSize(), 256);
    EXPECT_EQ(headers.GetTextStyles().GetSize(), 11);
}

TEST(JwcReadJWCFile, PaperCodesGiveThePaperInLandscape)
{
    struct Case {
        int code;
        PaperSizeType type;
        double width;
        double height;
    };
    // Code 3 is a standard size; 9 and 14 have measures of their own and become user sizes. Codes
    // 6, 20 and -1 fall back to a user size of 420 by 297, which is as large as A3 but not of that
    // type.
    const Case cases[] = {
        {3, PaperSizeA3, 420, 297},
        {9, PaperSizeUser, 2378, 1682},
        {6, PaperSizeUser, 420, 297},
        {20, PaperSizeUser, 420, 297},
        {-1, PaperSizeUser, 420, 297},
        {14, PaperSizeUser, 100000, 1189},
    };
    for (const Case& c : cases) {
        JwcFile jwc = OneLineFile();
        jwc.paperCode = c.code;
        Draw2dDocument document;
        // Starts from a different size and orientation, so that both have to be changed by the
        // import.
        document.SetPaperSizeType(PaperSizeA4, 0);
        document.SetPaperOrientType(PaperOrientPortrait, 0);
        JWConvert convert;
        ASSERT_EQ(ReadJwc(jwc, document, convert), 1) << c.code;
        const Paper2dFeature* paper = document.GetPaperFeature();
        EXPECT_EQ(paper->GetPaperSizeType(), c.type) << c.code;
        EXPECT_EQ(paper->GetOrientType(), PaperOrientLandscape) << c.code;
        double width = 0, height = 0;
        document.GetPaperSize(width, height);
        EXPECT_DOUBLE_EQ(width, c.width) << c.code;
        EXPECT_DOUBLE_EQ(height, c.height) << c.code;
        // The drawings stay where they are made.
        const DrawingFeatureBase* drawing = Drawing(document, "0");
        ASSERT_NE(drawing, nullptr);
        EXPECT_DOUBLE_EQ(drawing->GetOrigin().X(), 0.0);
        EXPECT_DOUBLE_EQ(drawing->GetOrigin().Y(), 0.0);
    }
}

TEST(JwcRead, SizesFromTheFileAreCheckedBeforeAnythingIsRead)
{
    struct Case {
        const char* what;
        // Changes one thing in a file that is otherwise sound. One case reaches for the first
        // line, so the file has to have one.
        std::function<void(JwcFile&)> damage;
    };
    // Counts and addresses are compared with the length of the file before they are used, so two
    // billion lines end in a refusal and not in a huge allocation. Values that are not finite are
    // refused too, even in group 3, which has nothing drawn in it.
    const Case cases[] = {
        {"area end before its start", [](JwcFile& f) { f.areaStart = 0x2000; f.areaEnd = 0x1000; }},
        {"area past the end", [](JwcFile& f) { f.areaEnd = 0x7FFFFFFF; }},
        {"line count past the end", [](JwcFile& f) { f.mainHeader = {"2000000000", "0", "0", "0", "0", "1", "1", "1", "1", "1.0", "0", "3", "2", "1"}; }},
        {"negative arc count", [](JwcFile& f) { f.mainHeader = {"0", "-1", "0", "0", "0", "1", "1", "1", "1", "1.0", "0", "3", "2", "1"}; }},
        {"unit 0", [](JwcFile& f) { f.unit = 0; }},
        {"a real that is not finite", [](JwcFile& f) { f.lines[0].x1 = std::numeric_limits<float>::infinity(); }},
        {"a group scale that is not a number", [](JwcFile& f) { f.groupScales[3] = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        JwcFile jwc = OneLineFile();
        c.damage(jwc);
        Draw2dDocument document;
        EXPECT_EQ(ReadJwcBytes(jwc.Bytes(), document), -1) << c.what;
        // A refusal while reading leaves no features, since they are made only after the whole
        // file has been read.
        EXPECT_EQ(document.GetFeatureCount(), 0) << c.what;
    }
}

TEST(JwcRead, StringsStayInsideTheTextArea)
{
    JwcFile jwc;
    Text outside;
    outside.address = 0x10; // below the area's start
    Text beyond;
    beyond.address = 0x1000 + 500; // past its end
    Text last;
    last.text = "end";
    jwc.texts = {outside, beyond, last};
    std::string bytes = jwc.Bytes();
    // The last string loses its zero byte: it ends with the area.
    const size_t zero = bytes.find(std::string("end\0", 4));
    ASSERT_NE(zero, std::string::npos);
    // Replacing the byte keeps the length of the file and the addresses as they are; only the end
    // of the string is gone.
    bytes[zero + 3] = 'X';
    Folder folder;
    Draw2dDocument document;
    JWConvert convert;
    // Calls the converter directly: the bytes were changed by hand and the texts read are needed
    // afterwards, and neither helper offers both.
    ASSERT_EQ(convert.ReadJWCFile(folder.Write("t.jwc", bytes), &document, 0), 1);
    // An address outside the area gives an empty text and does not fail the import.
    EXPECT_TRUE(convert.GetTexts()[0]->m_text.IsEmpty());
    EXPECT_TRUE(convert.GetTexts()[1]->m_text.IsEmpty());
    // The replaced byte belongs to the string now, and reading stops where the area ends.
    EXPECT_STREQ(convert.GetTexts()[2]->m_text.GetString(), "endX");
}

TEST(JwcRead, EveryCutOfASoundFileIsRefused)
{
    JwcFile jwc;
    jwc.lines.assign(2, Line {});
    jwc.arcs.push_back(Arc {});
    jwc.texts.push_back(Text {});
    jwc.points.push_back(Point {});
    const std::string bytes = jwc.Bytes();
    Folder folder;
    // Starts with an empty file and stops short of the full length. Both steps are odd, so the
    // cuts fall at all offsets within a four-byte real as well as between records.
    for (size_t cut = 0; cut < bytes.size(); cut += bytes.size() < 3000 ? 7 : 11) {
        Draw2dDocument document;
        JWConvert convert;
        // Missing bytes at the very end count as much as missing headers, so a file cut among its
        // last records gives no partial import.
        ASSERT_EQ(convert.ReadJWCFile(folder.Write("cut.jwc", bytes.substr(0, cut)), &document, 0), -1) << cut;
        EXPECT_EQ(document.GetFeatureCount(), 0) << cut;
    }
}

TEST(JWSettingTest, GroupNumberAndPathLimits)
{
    JWSetting setting;
    EXPECT_EQ(setting.GetJwkLayerOfKvLayerID(), 1);
    EXPECT_EQ(setting.GetJwkSelectLayerGroupNo(), -1);
    // Valid numbers run from -1 to 15, where -1 is also the value at the start. The setter answers
    // 0 for others and keeps the old number, as the 15 read back below shows.
    ASSERT_EQ(setting.SetJwkSelectLayerGroupNo(15), 1);
    EXPECT_EQ(setting.SetJwkSelectLayerGroupNo(16), 0);
    EXPECT_EQ(setting.SetJwkSelectLayerGroupNo(-2), 0);
    EXPECT_EQ(setting.GetJwkSelectLayerGroupNo(), 15);
    EXPECT_EQ(setting.SetJwkSelectLayerGroupNo(-1), 1);
    EXPECT_EQ(setting.GetJwkSelectLayerGroupNo(), -1);
    // 256 characters are the longest path taken. The longer one below is refused whole, not
    // shortened, and leaves this one in place.
    ASSERT_EQ(setting.SetJwkReferenceJwcFilePath(CString(std::string(256, 'a').c_str())), 1);
    EXPECT_EQ(setting.SetJwkReferenceJwcFilePath(CString(std::string(257, 'b').c_str())), 0);
    EXPECT_EQ(setting.GetJwkReferenceJwcFilePath().GetLength(), 256);
    JWSetting copy(setting);
    EXPECT_EQ(copy.GetJwkReferenceJwcFilePath(), setting.GetJwkReferenceJwcFilePath());
}

namespace {

// A file whose reads fail as a broken device does: the platform's file exception.
class FailingFile : public CMemFile {
public:
    // Leaves by the exception, so there is no count to return.
    UINT Read(void*, UINT) override { AfxThrowFileException(CFileException::genericException); }
};

class FailingJWConvert : public JWConvert {
protected:
    // The converter gets its files through this method, so replacing it puts the failing file in
    // place of whatever the path names.
    std::unique_ptr<CFile> OpenFile(const CString&) override { return std::make_unique<FailingFile>(); }
};

} // namespace

// Callers go by the return value, so an exception thrown while reading must not get out of either
// entry point, for drawings or for symbols.
TEST(JwcRead, ExceptionsOfThePlatformAreAnsweredMinusOne)
{
    Draw2dDocument document;
    FailingJWConvert drawing;
    EXPECT_EQ(drawing.ReadJWCFile(CString("/nowhere/a.jwc"), &document, 0), -1);
    JWSetting setting;
    CStringArray names;
    names.Add("a.jwk");
    FailingJWConvert symbols;
    EXPECT_EQ(symbols.ReadJWKFile(CString("/nowhere/"), names, &document, &setting), -1);
}
