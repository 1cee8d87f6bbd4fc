/*
 * Checks that property sets survive writing and reading, that texts of several encodings are
 * understood, and that damaged sizes are refused. Most tests build a section with a code page,
 * serialize the set and parse the bytes into a second set. Counted makes values in their raw
 * stored form, and Get32 and Set32 find and overwrite fields in the finished stream, so a single
 * number can be spoiled while the rest stays valid.
 */
#include "Cp932.h"
#include "PropertySet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<BYTE>;

// The bytes within each field differ, so a field read in the wrong byte order would not compare
// equal.
const GUID kOther = {0x01020304, 0x0506, 0x0708, {1, 2, 3, 4, 5, 6, 7, 8}};

void Put32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

uint32_t Get32(const Bytes& b, size_t at)
{
    // The top byte is widened first, because as a promoted int it could be shifted into the sign
    // bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void Set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

// A typed value of the given type whose payload is a count and raw bytes.
StoredProperty Counted(DWORD id, WORD type, uint32_t count, const Bytes& payload)
{
    // The count is taken as given, since its unit depends on the type: characters for VT_LPWSTR,
    // bytes for the others used here. The value is padded to four bytes: type 4, count 4 and a
    // payload of 6 make 14, stored as 16.
    StoredProperty property;
    property.id = id;
    property.value = {static_cast<BYTE>(type), static_cast<BYTE>(type >> 8), 0, 0};
    Put32(property.value, count);
    property.value.insert(property.value.end(), payload.begin(), payload.end());
    while (property.value.size() % 4)
        property.value.push_back(0);
    return property;
}

Bytes Utf16(const std::u16string& text)
{
    // Low byte first, closed by a two-byte terminator that the counts in the tests include.
    Bytes bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

CPropertySection Section(WORD codePage)
{
    CPropertySection section;
    section.fmtid = kOther;
    PropVariant page;
    page.vt = VT_I2;
    // The code page is stored as a signed 16-bit number, so 65001 becomes -535 with the same bits.
    // It is set first and so precedes the other values in the section's table, which the tests
    // that compute offsets rely on.
    page.integer = static_cast<int16_t>(codePage);
    section.SetValue(CPropertySection::PID_CODEPAGE, page);
    return section;
}

std::string Utf8(const PropVariant& value)
{
    return CStringToUtf8(value.text);
}

} // namespace

TEST(PropertySet, ValuesRoundTripWithTheirDictionary)
{
    CPropertySet set;
    set.clsid = kOther;
    CPropertySection section = Section(932);
    section.dictionary = {{2, CStringFromUtf8("名前")}, {3, "Number"}};
    section.SetValue(2, PropVariant::Text(CStringFromUtf8("図面")));
    section.SetValue(3, PropVariant::Int(-5));
    // 2 to the power of 40 does not fit in 32 bits, so a value cut to its low half would come back
    // as 0.
    section.SetValue(4, PropVariant::Int64(1LL << 40));
    section.SetValue(5, PropVariant::Real(2.5));
    section.SetValue(6, PropVariant::Date(45000.25));
    set.sections.push_back(section);
    const Bytes bytes = set.Serialize();
    CPropertySet read;
    ASSERT_TRUE(read.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(read.clsid, kOther);
    ASSERT_EQ(read.sections.size(), 1u);
    const CPropertySection& back = read.sections[0];
    EXPECT_EQ(back.GetCodePage(), 932);
    EXPECT_EQ(CStringToUtf8(back.GetName(2)), "名前");
    EXPECT_EQ(std::string(back.GetName(3)), "Number");
    EXPECT_EQ(Utf8(back.GetValue(2)), "図面");
    EXPECT_TRUE(back.GetValue(3) == PropVariant::Int(-5));
    EXPECT_TRUE(back.GetValue(4) == PropVariant::Int64(1LL << 40));
    EXPECT_TRUE(back.GetValue(5) == PropVariant::Real(2.5));
    EXPECT_TRUE(back.GetValue(6) == PropVariant::Date(45000.25));
    // An id that was never set gives an empty value, not an error.
    EXPECT_EQ(back.GetValue(9).vt, VT_EMPTY);
    // Writing the parsed set again must reproduce the stream, order and padding included.
    EXPECT_EQ(read.Serialize(), bytes);
}

TEST(PropertySet, TextsOfEveryKindComeBackInCodePage932)
{
    struct Case {
        const char* what;
        WORD codePage;
        StoredProperty property;
        const char* expected;
    };
    const Case cases[] = {
        {"wide string", 932, Counted(2, VT_LPWSTR, 3, Utf16(u"図面")), "図面"},
        {"BSTR in 932", 932, Counted(2, VT_BSTR, 5, {0x90, 0x7D, 0x96, 0xCA, 0}), "図面"},
        {"narrow string in 1252", 1252, Counted(2, VT_LPSTR, 4, {'2', 0xD7, '3', 0}), "2×3"},
        {"BSTR in UTF-16", 1200, Counted(2, VT_BSTR, 6, Utf16(u"図面")), "図面"},
        {"narrow string in UTF-8", 65001, Counted(2, VT_LPSTR, 7, {0xE5, 0x9B, 0xB3, 0xE9, 0x9D, 0xA2, 0}), "図面"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPropertySet set;
        CPropertySection section = Section(c.codePage);
        // The raw property goes straight into the list, so its type and count reach the stream as
        // the case gives them.
        section.properties.push_back(c.property);
        set.sections.push_back(section);
        const Bytes bytes = set.Serialize();
        CPropertySet read;
        ASSERT_TRUE(read.Parse(bytes.data(), bytes.size()));
        const PropVariant value = read.sections[0].GetValue(2);
        // Whatever kind was stored, the value comes back as a narrow string.
        EXPECT_EQ(value.vt, VT_LPSTR);
        EXPECT_EQ(Utf8(value), c.expected);
    }
}

TEST(PropertySet, SizesReachingOutsideTheirSectionOrStreamAreRefused)
{
    CPropertySet set;
    CPropertySection section = Section(932);
    section.dictionary = {{2, "Name"}};
    section.SetValue(2, PropVariant::Text("text"));
    set.sections.push_back(section);
    const Bytes good = set.Serialize();
    CPropertySet read;
    ASSERT_TRUE(read.Parse(good.data(), good.size()));
    // Layout: header 28, one section entry to 48; section: size, count 3, table of
    // (dictionary, code page, text); dictionary at 80, code page at 96, text at 104.
    const size_t section0 = 48;
    ASSERT_EQ(Get32(good, section0 + 4), 3u);
    ASSERT_EQ(Get32(good, section0 + 8), 0u);
    // The table starts 8 bytes into the section with 8 bytes an entry, id before offset. The first
    // entry's offset is therefore at 12 and the third's at 28.
    const size_t dictionary = section0 + Get32(good, section0 + 12);
    const size_t text = section0 + Get32(good, section0 + 28);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Each case spoils one field. The section size claims the whole stream although the section
    // starts at 48. Offset 8 lies inside the section but points at its own table. A dictionary
    // count of 0x20000000, at 8 bytes or more an entry, would multiply to 0 in 32 bits.
    const Case cases[] = {
        {"section count", 24, 1000},
        {"section offset", 44, 0x7FFFFFF0},
        {"section size", section0, static_cast<uint32_t>(good.size())},
        {"property count", section0 + 4, 0x10000000},
        {"property offset", section0 + 12, 0x00FFFFFF},
        {"offset inside the table", section0 + 12, 8},
        {"string byte count", text + 4, 0xFFFFFFF0},
        {"dictionary count", dictionary, 0x20000000},
        {"dictionary name length", dictionary + 8, 0x1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        Set32(bad, c.at, c.value);
        EXPECT_FALSE(read.Parse(bad.data(), bad.size()));
        // The set still holds the good section before the first case, so a failed parse must also
        // drop earlier content.
        EXPECT_TRUE(read.sections.empty());
    }
    // Every shorter prefix must be refused, from no bytes at all to one byte missing.
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(read.Parse(good.data(), cut)) << cut;
    Bytes order = good;
    // The stream opens with the byte order mark 0xFFFE, stored as FE FF; this turns it into
    // 0xFFFF.
    order[0] = 0xFF;
    EXPECT_FALSE(read.Parse(order.data(), order.size()));
}

TEST(PropertySet, ATextRunningIntoTheNextValueIsRefused)
{
    CPropertySet set;
    CPropertySection section = Section(932);
    section.SetValue(2, PropVariant::Text("first"));
    section.SetValue(3, PropVariant::Text("second"));
    set.sections.push_back(section);
    Bytes bytes = set.Serialize();
    CPropertySet read;
    ASSERT_TRUE(read.Parse(bytes.data(), bytes.size()));
    // The section's table: code page, then the two texts; the first text's count reaches into
    // the second while staying inside the section.
    const size_t first = 48 + Get32(bytes, 48 + 20);
    // "first" and its terminator make 6 bytes, so the value takes 14 bytes and is padded to 16.
    ASSERT_EQ(Get32(bytes, first + 4), 6u);
    // A count of 14 ends at byte 8 + 14 = 22, six bytes into the second value, which starts at 16.
    Set32(bytes, first + 4, 14);
    EXPECT_FALSE(read.Parse(bytes.data(), bytes.size()));
}

TEST(PropertySet, DictionaryNamesOfAUtf16SectionAreWrittenInUtf16)
{
    CPropertySet set;
    CPropertySection section = Section(1200);
    // With terminators the names take 6 and 8 bytes in UTF-16, so one ends off a four-byte
    // boundary and the other on it.
    section.dictionary = {{2, CStringFromUtf8("名前")}, {3, "odd"}};
    section.properties.push_back(Counted(2, VT_LPWSTR, 3, Utf16(u"図面")));
    set.sections.push_back(section);
    const Bytes bytes = set.Serialize();
    CPropertySet read;
    ASSERT_TRUE(read.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(CStringToUtf8(read.sections[0].GetName(2)), "名前");
    EXPECT_EQ(std::string(read.sections[0].GetName(3)), "odd");
    EXPECT_EQ(read.Serialize(), bytes);
}
