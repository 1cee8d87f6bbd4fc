// The JWW stream: record classes by file version, object tags, the header by version.
#include "JWWDocument.h"
#include "JwwTestFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace jwwtest;

namespace {

/// The result of reading the bytes, or 99 when the archive raised an error.
int Read(const std::string& bytes, JWWDocument& document)
{
    // CMemFile works on a non-const buffer that it does not own, so the bytes are copied. Being
    // declared first, the copy outlives the file and the archive that point into it.
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    // With this set, a NaN or an infinity in the stream is expected to end in the catch below, as
    // NonFiniteValueFailsTheFile checks.
    ar.SetFiniteValuesOnly(TRUE);
    try {
        return document.Serialize(ar);
    } catch (CException* e) {
        // MFC exceptions are thrown by pointer, and the catcher has to release them with Delete.
        // The value 99 stays apart from the results the tests expect of Serialize itself: 1, -2
        // and -3.
        e->Delete();
        return 99;
    }
}

Header HeaderOf(uint32_t version)
{
    Header h;
    h.version = version;
    return h;
}

template <class Record>
const Record* RecordAt(const JWWDocument& document, int i)
{
    // The cast gives null for a record of another class, so one null check in a test covers the
    // type as well.
    return dynamic_cast<const Record*>(document.GetRecords().GetAt(i));
}

} // namespace

TEST(JwwRead, PenWidthIsReadFromVersion351)
{
    // The two versions lie on either side of the step at which CommonFields starts to write the
    // pen width.
    for (const uint32_t version : {350u, 351u}) {
        Writer w(version);
        w.WriteHeader(HeaderOf(version));
        w.Count(2);
        Common c;
        c.penWidth = 40;
        c.layer = 3;
        c.layerGroup = 2;
        c.flags = 0x20;
        w.Line(c, 1, 2, 3, 4);
        w.Point(c, 5, 6);
        // The second count is the list of block definitions. It has to be written even when empty,
        // because it follows the records in the stream.
        w.Count(0);
        JWWDocument document;
        ASSERT_EQ(Read(w.Bytes(), document), 1) << version;
        ASSERT_EQ(document.GetRecords().GetSize(), 2);
        const CDataSen* line = RecordAt<CDataSen>(document, 0);
        ASSERT_NE(line, nullptr);
        // At 350 the 40 never enters the stream, so the field is expected to stay 0. The layer
        // checks after it would fail if the reader took two bytes too many or too few here.
        EXPECT_EQ(line->m_penWidth, version >= 351 ? 40 : 0);
        EXPECT_EQ(line->m_layer, 3);
        EXPECT_EQ(line->m_layerGroup, 2);
        EXPECT_EQ(line->m_flags, 0x20);
        EXPECT_EQ(line->m_endY, 4);
        const CDataTen* point = RecordAt<CDataTen>(document, 1);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->m_x, 5);
        EXPECT_EQ(point->m_y, 6);
        EXPECT_EQ(GetJWWDataVersion(), version);
    }
}

TEST(JwwRead, PointCodeAndSolidColourDependOnPen)
{
    struct Case {
        uint32_t version;
        int penStyle;
        bool withCode;
    };
    // The extra point fields need both conditions: 300 with style 100 has them, 300 with style 99
    // fails on the style, and 299 with style 100 fails on the version.
    for (const Case& k : {Case{300, 100, true}, Case{300, 99, false}, Case{299, 100, false}}) {
        Writer w(k.version);
        w.WriteHeader(HeaderOf(k.version));
        w.Count(3);
        Common p;
        p.penStyle = k.penStyle;
        w.Point(p, 1, 2);
        // Pen colour 10 makes a solid carry a colour of its own after its eight values. Colour 9
        // does not, so the second solid ends right after its values and is expected to report 0.
        Common s10;
        s10.penColor = 10;
        w.Solid(s10, {0, 0, 1, 0, 1, 1, 0, 1}, 0x00FF8040);
        Common s9;
        s9.penColor = 9;
        w.Solid(s9, {0, 0, 2, 0, 2, 2, 0, 2});
        w.Count(0);
        JWWDocument document;
        ASSERT_EQ(Read(w.Bytes(), document), 1) << k.version << " " << k.penStyle;
        const CDataTen* point = RecordAt<CDataTen>(document, 0);
        ASSERT_NE(point, nullptr);
        // The values 7, 45 and 2 are the constants that Writer::PointFields puts after a point of
        // this kind.
        EXPECT_EQ(point->m_code, k.withCode ? 7u : 0u);
        EXPECT_EQ(point->m_rotation, k.withCode ? 45.0 : 0.0);
        EXPECT_EQ(point->m_scale, k.withCode ? 2.0 : 0.0);
        const CDataSolid* coloured = RecordAt<CDataSolid>(document, 1);
        const CDataSolid* plain = RecordAt<CDataSolid>(document, 2);
        ASSERT_TRUE(coloured && plain);
        EXPECT_EQ(coloured->m_color, 0x00FF8040u);
        EXPECT_EQ(plain->m_color, 0u);
        // Index 4 is the fifth of the eight values, the x of the third corner. It comes out right
        // only if the colour of the solid before was consumed exactly.
        EXPECT_EQ(plain->m_values[4], 2.0);
    }
}

TEST(JwwRead, DimensionReadsItsSxfPartsFrom420)
{
    for (const uint32_t version : {410u, 420u}) {
        Writer w(version);
        w.WriteHeader(HeaderOf(version));
        w.Count(2);
        Common c;
        // The dimension itself is on layer 4 while the Writer puts its parts on 15, so the check
        // of m_line below shows that the part keeps the layer read from its own fields.
        c.layer = 4;
        w.Dimension(c, 30, "30", 1);
        w.Line(c, 0, 0, 1, 1); // read in step after the dimension
        w.Count(0);
        JWWDocument document;
        ASSERT_EQ(Read(w.Bytes(), document), 1) << version;
        const CDataSunpou* dimension = RecordAt<CDataSunpou>(document, 0);
        ASSERT_NE(dimension, nullptr);
        EXPECT_EQ(dimension->m_line.m_endX, 30);
        EXPECT_EQ(dimension->m_line.m_layer, 15);
        EXPECT_STREQ(dimension->m_text.m_text.GetString(), "30");
        EXPECT_EQ(dimension->m_sxfMode, version >= 420 ? 1 : 0);
        // The second extra line starts at x = length, here 30, and the last two extra points are
        // written at y = -5. At 410 the Writer stops after the text, so both values are expected
        // to stay 0.
        EXPECT_EQ(dimension->m_auxLine2.m_startX, version >= 420 ? 30.0 : 0.0);
        EXPECT_EQ(dimension->m_auxPoint2.m_y, version >= 420 ? -5.0 : 0.0);
        ASSERT_NE(RecordAt<CDataSen>(document, 1), nullptr);
    }
}

TEST(JwwRead, ClassesByNameAndByIndex)
{
    // Classes and objects share one run of indices starting at 1. Naming a class takes one index
    // and its object the next, which gives the numbers noted beside the lines.
    Writer w;
    w.WriteHeader(Header());
    w.Count(4);
    w.Line(Common(), 0, 0, 1, 0);       // class 1, object 2
    w.Tag("CDataSen", true);            // named again: class 3, object 4
    w.LineFields(Common(), 0, 0, 2, 0);
    // The tag is written by hand because the Writer now remembers index 3 for CDataSen, and Tag
    // would not go back to 1. Such a raw tag does not advance the Writer's own numbering, which
    // matters no more here since no call to Tag follows.
    w.U16(0x8000 | 1);                  // the first index still names the class
    w.LineFields(Common(), 0, 0, 3, 0);
    w.U16(0x8000 | 3);
    w.LineFields(Common(), 0, 0, 4, 0);
    w.Count(0);
    JWWDocument document;
    ASSERT_EQ(Read(w.Bytes(), document), 1);
    ASSERT_EQ(document.GetRecords().GetSize(), 4);
    // The four lines end at x = 1, 2, 3 and 4, so the check also proves that the order of the
    // records is kept.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(RecordAt<CDataSen>(document, i)->m_endX, i + 1.0);
}

TEST(JwwRead, Utf16TextArrivesAsCp932)
{
    Writer w;
    w.WriteHeader(Header());
    w.Count(1);
    // The record is put together by hand because TextFields writes its text through Str, in CP932.
    // The order of the fields has to match the one in TextFields.
    w.Tag("CDataMoji");
    w.CommonFields(Common());
    for (double value : {0.0, 0.0, 1.0, 0.0})
        w.F64(value);
    w.U32(1);
    for (double value : {3.0, 3.0, 0.0, 0.0})
        w.F64(value);
    w.Str("");
    w.Utf16(u"日本");
    w.Count(0);
    JWWDocument document;
    ASSERT_EQ(Read(w.Bytes(), document), 1);
    const CDataMoji* text = RecordAt<CDataMoji>(document, 0);
    ASSERT_NE(text, nullptr);
    // The expected string goes through the same conversion from UTF-8 that Str uses, so the
    // comparison is made in CP932 on both sides.
    EXPECT_EQ(text->m_text, CStringFromUtf8("日本"));
}

TEST(JwwRead, BadTagsAndNamesAreArchiveErrors)
{
    struct Case {
        const char* what;
        void (*write)(Writer&);
    };
    const Case cases[] = {
        {"unknown class", [](Writer& w) {
             w.Tag("CDataXyz");
         }},
        {"class of the program", [](Writer& w) {
             w.Tag("Line2dFeature");
         }},
        {"index of no class", [](Writer& w) {
             // Tag 0x8005 asks for the class at index 5, but no class has been read at this point.
             w.U16(0x8000 | 5);
         }},
        {"null tag", [](Writer& w) {
             w.ObjectRef(0);
         }},
        {"second reference", [](Writer& w) {
             // This line takes class index 1 and object index 2, so the reference after it names
             // an object that is already in the list.
             w.Line(Common(), 0, 0, 1, 0);
             w.ObjectRef(2);
         }},
        {"name of 64 bytes", [](Writer& w) {
             w.Tag(std::string(64, 'C'));
         }},
    };
    for (const Case& k : cases) {
        Writer w;
        w.WriteHeader(Header());
        // A valid line follows each bad entry, so the stream goes on after it and the error does
        // not come from running out of bytes right there.
        w.Count(2);
        k.write(w);
        w.Line(Common(), 0, 0, 1, 0);
        w.Count(0);
        JWWDocument document;
        EXPECT_EQ(Read(w.Bytes(), document), 99) << k.what;
    }
}

TEST(JwwRead, BlockInsideItsOwnListIsRefused)
{
    Writer w;
    w.WriteHeader(Header());
    w.Count(0);
    w.Count(1);
    // The definition's class takes index 1 and the block itself index 2. The reference below
    // therefore names the block whose list is still being read.
    w.BlockDefinition(Common(), 1, "B"); // object 2
    w.Count(1);
    w.ObjectRef(2);
    JWWDocument document;
    EXPECT_EQ(Read(w.Bytes(), document), 99);
}

TEST(JwwRead, BlocksNestAtMost64Deep)
{
    for (const int depth : {64, 65}) {
        Writer w;
        w.WriteHeader(Header());
        w.Count(0);
        w.Count(1);
        // A block's list follows its fields directly, so each definition written here lands inside
        // the list of the one before.
        for (int i = 0; i < depth; ++i) {
            w.BlockDefinition(Common(), i, "B");
            // Each list holds one block, except the innermost, which is empty. Depth 64 gives 63
            // counts of 1 and then a 0.
            w.Count(i + 1 < depth ? 1 : 0);
        }
        JWWDocument document;
        EXPECT_EQ(Read(w.Bytes(), document), depth <= CDataList::kMaxNesting ? 1 : 99) << depth;
    }
}

TEST(JwwRead, NonFiniteValueFailsTheFile)
{
    Header h;
    // The rest of the header is valid and both lists are empty, so the NaN is the one reason for
    // the read to fail.
    h.groups[3].scale = std::nan("");
    Writer w;
    w.WriteHeader(h);
    w.Count(0);
    w.Count(0);
    JWWDocument document;
    EXPECT_EQ(Read(w.Bytes(), document), 99);
}

TEST(JwwHeader, VersionRangeAndMagic)
{
    struct Case {
        const char* magic;
        uint32_t version;
        int result;
    };
    // Versions 223 to 420 are accepted, and the first value outside on either side gives -2. A
    // wrong magic gives -3. WriteHeader pads the seven letters of "JwwData" with a zero byte, so
    // that case differs in its last byte and not in its length.
    for (const Case& k : {Case{"JwwData.", 222, -2}, Case{"JwwData.", 421, -2}, Case{"JwwData.", 223, 1},
             Case{"JwwData.", 420, 1}, Case{"JwwDatA.", 351, -3}, Case{"JwwData", 351, -3}}) {
        Header h;
        h.magic = k.magic;
        h.version = k.version;
        Writer w(k.version);
        w.WriteHeader(h);
        w.Count(0);
        w.Count(0);
        JWWDocument document;
        EXPECT_EQ(Read(w.Bytes(), document), k.result) << k.magic << " " << k.version;
    }
}

TEST(JwwHeader, FieldsOfEachVersion)
{
    struct Case {
        uint32_t version;
        bool lastValues, solidColours, eightViews;
    };
    // The header grows at 225, 230 and 300. Versions 224, 229 and 299 are the last ones before
    // each step, and 300 has all three additions.
    for (const Case& k : {Case{224, false, false, false}, Case{229, true, false, false}, Case{299, true, true, false},
             Case{300, true, true, true}}) {
        Header h = HeaderOf(k.version);
        h.groups[2].scale = 50;
        h.groups[2].name = "G";
        h.groups[2].layerNames[7] = "L";
        h.groups[2].layerStates[7] = 1;
        h.pointRadius[3] = 0.75;
        Writer w(k.version);
        w.WriteHeader(h);
        w.Count(0);
        w.Count(0);
        JWWDocument document;
        ASSERT_EQ(Read(w.Bytes(), document), 1) << k.version;
        const JWWHeader& r = document.GetHeader();
        EXPECT_EQ(r.m_paperSize, 3u);
        EXPECT_EQ(r.m_groups[2].scale, 50);
        EXPECT_STREQ(r.m_groups[2].name.GetString(), "G");
        EXPECT_STREQ(r.m_groups[2].layerNames[7].GetString(), "L");
        EXPECT_EQ(r.m_groups[2].layerStates[7], 1u);
        EXPECT_EQ(r.m_pointRadius[3], 0.75);
        // Of the four values written from 225 on, 11, 12, 13 and 14, this is the first.
        EXPECT_EQ(r.m_lastLength, k.lastValues ? 11.0 : 0.0);
        EXPECT_EQ(r.m_solidColorMode, k.solidColours ? 1u : 0u);
        EXPECT_EQ(r.m_solidColor, k.solidColours ? 0x123456u : 0u);
        EXPECT_EQ(r.m_skyMapLevel, k.eightViews ? 7.0 : 0.0);
        // View i is written with scale 2 + i, so view 3 gives 5 and view 7 gives 9. Below 300 four
        // views are written without a group, and the expected values for what is absent are 1 and
        // not 0.
        EXPECT_EQ(r.m_views[3].scale, 5.0);
        EXPECT_EQ(r.m_views[3].group, k.eightViews ? 5u : 1u);
        EXPECT_EQ(r.m_views[7].scale, k.eightViews ? 9.0 : 1.0);
        EXPECT_EQ(r.m_textBackMode, k.eightViews ? 2u : 1u);
    }
}

TEST(JwwHeader, SxfTablesFrom420)
{
    for (const uint32_t version : {419u, 420u}) {
        Header h = HeaderOf(version);
        // The reader is expected to store these colours from index 100 on, so entry 20 turns up at
        // 120 below. The line type names and pitches keep their index.
        h.sxfScreenColors[20] = 0x00102030;
        h.userLineTypeNames[18] = "dash";
        // Ten different pitches, 0.5 to 9.5, would show a shifted or swapped entry.
        for (int i = 0; i < 10; ++i)
            h.userLineTypePitches[18][i] = i + 0.5;
        Writer w(version);
        w.WriteHeader(h);
        w.Count(0);
        w.Count(0);
        JWWDocument document;
        ASSERT_EQ(Read(w.Bytes(), document), 1) << version;
        const JWWHeader& r = document.GetHeader();
        EXPECT_EQ(r.m_screenPenColor[120], version >= 420 ? 0x00102030u : 0u);
        EXPECT_STREQ(r.m_userLineTypeNames[18].GetString(), version >= 420 ? "dash" : "");
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(r.m_userLineTypePitches[18][i], version >= 420 ? i + 0.5 : 0.0);
    }
}
