/*
 * These tests check how DocumentSummaryInfo writes its two property sets into a CStorage and reads
 * them back. Some compare the written streams byte by byte or parse them again as a CPropertySet;
 * others build sets by hand, store them under the same stream names and look at what Read makes of
 * them. The helpers decode little-endian numbers, cut out byte ranges and build raw typed values,
 * so the expected bytes are spelled out without the writer's help. Each test has its own storages,
 * and a Write or PutSet must fill one before anything is read from it.
 */
#include "CompoundFile.h"
#include "Cp932.h"
#include "DocumentSummaryInfo.h"
#include "PropertySet.h"
#include "StorageTree.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<BYTE>;

// Reads four bytes, lowest first: 80 00 00 00 gives 128. The top byte is cast to unsigned before
// the shift, since a byte of 0x80 or more would otherwise be shifted into the sign bit of an int.
// There is no range check, so at + 3 must lie inside the buffer.
uint32_t Get32(const Bytes& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Lowest byte first as well: FE FF gives 0xFFFE. The caller must make sure that at + 1 is inside
// the buffer.
uint16_t Get16(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Gives a GUID in its stream layout: Data1, Data2 and Data3 go lowest byte first, Data4 goes as it
// stands. A Data1 of 0x11223344 thus becomes 44 33 22 11. Copying the struct's memory would give
// this only on a little-endian machine.
Bytes GuidBytes(const GUID& g)
{
    Bytes out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(g.Data1 >> (8 * i)));
    for (uint16_t v : {g.Data2, g.Data3}) {
        out.push_back(static_cast<BYTE>(v));
        out.push_back(static_cast<BYTE>(v >> 8));
    }
    out.insert(out.end(), g.Data4, g.Data4 + 8);
    return out;
}

// The range must lie inside b: iterators past the end are undefined behaviour, not a failed
// expectation.
Bytes Slice(const Bytes& b, size_t at, size_t n)
{
    return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

// A missing stream gives an empty vector, which is static so that the returned reference outlives
// the call. Callers that index into the result need a size check first.
const Bytes& StreamOf(const CStorage& storage, const char* name)
{
    static const Bytes none;
    const CStorageStream* stream = storage.FindStream(name);
    return stream ? stream->GetData() : none;
}

// A failed parse is reported under the stream's name but does not stop the test, because gtest's
// fatal macros can only be used in functions returning void. Callers should therefore check the
// section count before they index into it.
CPropertySet ParseStream(const CStorage& storage, const char* name)
{
    CPropertySet set;
    const Bytes& bytes = StreamOf(storage, name);
    EXPECT_TRUE(set.Parse(bytes.data(), bytes.size())) << name;
    return set;
}

// Builds a stored value as raw bytes: the type in two bytes, two zero bytes, the payload, then
// zeros up to a multiple of 4. A VT_I2 with payload {9, 0} takes 6 bytes and is padded to 8.
// Counts in front of texts belong to the payload, so the caller writes them and can store types
// that PropVariant has no maker for.
StoredProperty Typed(DWORD id, WORD type, const Bytes& payload)
{
    StoredProperty property;
    property.id = id;
    property.value = {static_cast<BYTE>(type), static_cast<BYTE>(type >> 8), 0, 0};
    property.value.insert(property.value.end(), payload.begin(), payload.end());
    while (property.value.size() % 4)
        property.value.push_back(0);
    return property;
}

CPropertySection SectionWithCodePage(const GUID& fmtid, WORD codePage)
{
    CPropertySection section;
    section.fmtid = fmtid;
    PropVariant page;
    page.vt = VT_I2;
    // VT_I2 is signed, so a code page above 32767 is stored as a negative number: 65001 would
    // become -535. 932 and 1252 fit as they are.
    page.integer = static_cast<int16_t>(codePage);
    section.SetValue(CPropertySection::PID_CODEPAGE, page);
    return section;
}

void PutSet(CStorage& storage, const char* name, const CPropertySet& set)
{
    storage.CreateStream(name)->SetData(set.Serialize());
}

// Only the name is converted from UTF-8. A text value outside ASCII has to be converted by the
// caller before it is passed in.
UserDefinedProperty User(const char* utf8Name, const PropVariant& value)
{
    UserDefinedProperty property;
    property.name = CStringFromUtf8(utf8Name);
    property.value = value;
    return property;
}

} // namespace

TEST(DocumentSummaryInfo, TheSummarySetIsWrittenFieldByField)
{
    DocumentSummaryInfo info;
    info.SetTitle(CStringFromUtf8("図面A"));
    CStorage storage;
    ASSERT_EQ(info.Write(&storage), 1);
    const Bytes& b = StreamOf(storage, DocumentSummaryInfo::SummaryStreamName);
    // Fatal, because the lines below index up to the last byte. The size is a 48-byte header plus
    // a section of 128.
    ASSERT_EQ(b.size(), 176u);
    EXPECT_EQ(Get16(b, 0), 0xFFFE); // byte order
    EXPECT_EQ(Get16(b, 2), 0);      // version
    EXPECT_EQ(Get32(b, 4), CPropertySet::SystemIdentifier);
    EXPECT_EQ(Slice(b, 8, 16), GuidBytes(FMTID_SummaryInformation)); // the set's class identifier
    EXPECT_EQ(Get32(b, 24), 1u);                                     // one section
    EXPECT_EQ(Slice(b, 28, 16), GuidBytes(FMTID_SummaryInformation));
    EXPECT_EQ(Get32(b, 44), 48u);  // its offset
    EXPECT_EQ(Get32(b, 48), 128u); // section size
    EXPECT_EQ(Get32(b, 52), 6u);   // code page and five texts
    const uint32_t ids[] = {1, 2, 3, 4, 5, 6};
    // Offsets count from the start of the section, not of the stream. The section's size and count
    // take 8 bytes and the six id and offset pairs 48, so the first value is at 56. The code page
    // takes 8 bytes, the title 16 and each empty text 12, which ends at 116 + 12 = 128, the
    // section size.
    const uint32_t offsets[] = {56, 64, 80, 92, 104, 116};
    for (int i = 0; i < 6; ++i) {
        // Pair i starts at 48 + 8 + 8 * i, the id first and the offset four bytes later.
        EXPECT_EQ(Get32(b, 56 + 8 * static_cast<size_t>(i)), ids[i]);
        EXPECT_EQ(Get32(b, 60 + 8 * static_cast<size_t>(i)), offsets[i]);
    }
    EXPECT_EQ(Slice(b, 48 + 56, 8), (Bytes{0x02, 0, 0, 0, 0xA4, 0x03, 0, 0})); // VT_I2 932
    // VT_LPSTR, count 6 with the zero, the CP932 bytes of 図面A, padded to 4.
    EXPECT_EQ(Slice(b, 48 + 64, 16), (Bytes{0x1E, 0, 0, 0, 6, 0, 0, 0, 0x90, 0x7D, 0x96, 0xCA, 0x41, 0, 0, 0}));
    for (size_t at : {80u, 92u, 104u, 116u}) // empty texts: count 1, the zero, padding
        EXPECT_EQ(Slice(b, 48 + at, 12), (Bytes{0x1E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0})) << at;
}

TEST(DocumentSummaryInfo, TheDocumentSummarySetHoldsTheUserSectionWithItsDictionary)
{
    DocumentSummaryInfo info;
    info.SetCompany("Varnel");
    info.AddUserProperty(User("承認者", PropVariant::Text(CStringFromUtf8("山田"))));
    info.AddUserProperty(User("Sheets", PropVariant::Int(3)));
    CStorage storage;
    ASSERT_EQ(info.Write(&storage), 1);
    const Bytes& b = StreamOf(storage, DocumentSummaryInfo::DocumentSummaryStreamName);
    EXPECT_EQ(Slice(b, 8, 16), Bytes(16, 0)); // no class identifier
    EXPECT_EQ(Get32(b, 24), 2u);
    EXPECT_EQ(Slice(b, 28, 16), GuidBytes(FMTID_DocSummaryInformation));
    EXPECT_EQ(Slice(b, 48, 16), GuidBytes(FMTID_UserDefinedProperties));
    // Each section has a 20-byte entry in the header, a 16-byte format identifier and a 4-byte
    // offset. The entries start at 28 and 48, so the second offset is at 48 + 16 = 64.
    const size_t user = Get32(b, 64);
    // The user section: dictionary (id 0) first, the code page, then ids from 2.
    EXPECT_EQ(Get32(b, user + 4), 4u);
    // The id and offset pairs start 8 bytes into the section, so the four ids are 8 bytes apart.
    EXPECT_EQ(Get32(b, user + 8), 0u);
    EXPECT_EQ(Get32(b, user + 16), 1u);
    EXPECT_EQ(Get32(b, user + 24), 2u);
    EXPECT_EQ(Get32(b, user + 32), 3u);
    // The offset next to id 0 is relative to the section, hence the added start.
    const size_t dictionary = user + Get32(b, user + 12);
    // The dictionary holds a count, then for each entry the id, the name's length in bytes and the
    // name. Its first entry must carry id 2, the id of the first user property.
    EXPECT_EQ(Get32(b, dictionary), 2u);
    EXPECT_EQ(Get32(b, dictionary + 4), 2u);
    EXPECT_EQ(Get32(b, dictionary + 8), 7u); // 承認者 in CP932 and the zero
    EXPECT_EQ(Slice(b, dictionary + 12, 7), (Bytes{0x8F, 0xB3, 0x94, 0x46, 0x8E, 0xD2, 0}));

    const CPropertySet set = ParseStream(storage, DocumentSummaryInfo::DocumentSummaryStreamName);
    ASSERT_EQ(set.sections.size(), 2u);
    EXPECT_EQ(set.sections[0].GetCodePage(), 932);
    EXPECT_EQ(set.sections[1].GetCodePage(), 932);
    // Only the company was set, yet the other two ids must be there as texts too.
    for (DWORD id : {2u, 14u, 15u})
        EXPECT_EQ(set.sections[0].GetValue(id).vt, VT_LPSTR) << id;
}

TEST(DocumentSummaryInfo, WrittenPropertiesReadBack)
{
    DocumentSummaryInfo info;
    info.SetTitle(CStringFromUtf8("図面A"));
    info.SetSubject("Subject");
    info.SetAuthor(CStringFromUtf8("作成者"));
    info.SetKeywords("k1 k2");
    info.SetComments("Comment");
    info.SetManager("Manager");
    info.SetCompany("Company");
    info.SetCategory("Category");
    info.AddUserProperty(User("Text", PropVariant::Text("value")));
    info.AddUserProperty(User("整数", PropVariant::Int(-7)));
    info.AddUserProperty(User("Real", PropVariant::Real(0.125)));
    info.AddUserProperty(User("Date", PropVariant::Date(46000.5)));
    // Needs more than 32 bits, so a value cut to an int on the way would not compare equal.
    info.AddUserProperty(User("Big", PropVariant::Int64(1LL << 40)));
    // Neither an empty name nor an empty value may make the entry disappear.
    info.AddUserProperty(User("", PropVariant()));
    CStorage storage;
    ASSERT_EQ(info.Write(&storage), 1);
    // Through a whole compound file too.
    CStorage file;
    CCompoundFile::ReadMemory(CCompoundFile::WriteMemory(storage).data(), CCompoundFile::WriteMemory(storage).size(), file);
    DocumentSummaryInfo read;
    ASSERT_EQ(read.Read(&file), 1);
    EXPECT_TRUE(read == info);
    EXPECT_EQ(CStringToUtf8(read.GetUserProperties()[1].name), "整数");

    // A value of another kind is written empty under its name.
    DocumentSummaryInfo other;
    PropVariant shortValue;
    shortValue.vt = 64; // a file time
    other.AddUserProperty(User("Odd", shortValue));
    CStorage second;
    other.Write(&second);
    ASSERT_EQ(read.Read(&second), 1);
    // The same object held six user properties from the read before; only the new one may be left.
    ASSERT_EQ(read.GetUserProperties().size(), 1u);
    EXPECT_EQ(std::string(read.GetUserProperties()[0].name), "Odd");
    EXPECT_EQ(read.GetUserProperties()[0].value.vt, VT_EMPTY);
}

TEST(DocumentSummaryInfo, ForeignValuesAreReadAsTheProgramKnowsThem)
{
    CStorage storage;
    CPropertySet summary;
    CPropertySection s = SectionWithCodePage(FMTID_SummaryInformation, 1252);
    // The count is in characters, here two and the zero, each stored as two bytes with the lower
    // one first. The values are pushed as raw bytes, since SetValue takes a PropVariant and could
    // not express these layouts.
    s.properties.push_back(Typed(2, VT_LPWSTR, {3, 0, 0, 0, 0xF3, 0x56, 0x62, 0x97, 0, 0})); // 図面
    s.properties.push_back(Typed(3, VT_BSTR, {4, 0, 0, 0, 'a', 0xD7, 'b', 0}));              // a×b in 1252
    s.properties.push_back(Typed(4, VT_LPSTR, {3, 0, 0, 0, 0xE9, 'x', 0}));                  // éx: é has no CP932 form
    s.properties.push_back(Typed(5, VT_I4, {1, 0, 0, 0}));                                   // no text: empty
    summary.sections.push_back(s);
    PutSet(storage, DocumentSummaryInfo::SummaryStreamName, summary);

    CPropertySet documentSummary;
    documentSummary.sections.push_back(SectionWithCodePage(FMTID_DocSummaryInformation, 932));
    CPropertySection user = SectionWithCodePage(FMTID_UserDefinedProperties, 932);
    // Names and values meet through the id: 2 is "Text" here and must find the value set under 2
    // below.
    user.dictionary = {{2, "Text"}, {3, "Int"}, {4, "Real"}, {5, "Date"}, {6, "Big"}, {7, "Time"}, {8, "Short"}};
    user.SetValue(2, PropVariant::Text("t"));
    user.SetValue(3, PropVariant::Int(42));
    user.SetValue(4, PropVariant::Real(1.5));
    user.SetValue(5, PropVariant::Date(40000.0));
    user.SetValue(6, PropVariant::Int64(-(1LL << 35)));
    user.properties.push_back(Typed(7, 64, {1, 2, 3, 4, 5, 6, 7, 8}));
    user.properties.push_back(Typed(8, VT_I2, {9, 0}));
    documentSummary.sections.push_back(user);
    PutSet(storage, DocumentSummaryInfo::DocumentSummaryStreamName, documentSummary);

    DocumentSummaryInfo info;
    ASSERT_EQ(info.Read(&storage), 1);
    EXPECT_EQ(CStringToUtf8(info.GetTitle()), "図面");
    EXPECT_EQ(CStringToUtf8(info.GetSubject()), "a×b");
    EXPECT_EQ(CStringToUtf8(info.GetAuthor()), "?x");
    EXPECT_TRUE(info.GetKeywords().IsEmpty());
    const std::vector<UserDefinedProperty>& list = info.GetUserProperties();
    // Fatal, as the entries are indexed next. Ids 7 and 8 count too: a type that is not supported
    // keeps its name and its place and only loses its value.
    ASSERT_EQ(list.size(), 7u);
    EXPECT_TRUE(list[0] == User("Text", PropVariant::Text("t")));
    EXPECT_TRUE(list[1] == User("Int", PropVariant::Int(42)));
    EXPECT_TRUE(list[2] == User("Real", PropVariant::Real(1.5)));
    EXPECT_TRUE(list[3] == User("Date", PropVariant::Date(40000.0)));
    EXPECT_TRUE(list[4] == User("Big", PropVariant::Int64(-(1LL << 35))));
    EXPECT_TRUE(list[5] == User("Time", PropVariant()));
    EXPECT_TRUE(list[6] == User("Short", PropVariant()));
}

TEST(DocumentSummaryInfo, MissingOrDamagedSetsAreSkipped)
{
    DocumentSummaryInfo written;
    written.SetTitle("Title");
    written.SetCompany("Company");
    written.AddUserProperty(User("A", PropVariant::Int(1)));
    CStorage storage;
    written.Write(&storage);

    DocumentSummaryInfo info;
    EXPECT_EQ(info.Read(nullptr), 0);
    EXPECT_EQ(info.Write(nullptr), 0);

    // The stream is removed from a copy, since the complete storage is used again below.
    CStorage onlyDocument = storage;
    onlyDocument.DestroyElement(DocumentSummaryInfo::SummaryStreamName);
    // The old title must go even though there is no summary set to replace it: Read starts from
    // empty values.
    info.SetTitle("stale");
    ASSERT_EQ(info.Read(&onlyDocument), 1);
    EXPECT_TRUE(info.GetTitle().IsEmpty());
    EXPECT_EQ(std::string(info.GetCompany()), "Company");

    // A summary set cut short is skipped; the other set is read all the same.
    CStorage damaged = storage;
    Bytes& bytes = damaged.FindStream(DocumentSummaryInfo::SummaryStreamName)->GetData();
    // The title set is 176 bytes long and its last text starts at 164. Cutting 5 bytes leaves 171,
    // which takes the padding, the zero and the last byte of that text's count, so the section no
    // longer has the 128 bytes it states.
    bytes.resize(bytes.size() - 5);
    ASSERT_EQ(info.Read(&damaged), 1);
    EXPECT_TRUE(info.GetTitle().IsEmpty());
    EXPECT_EQ(info.GetUserProperties().size(), 1u);

    CStorage none;
    // A storage without either stream still counts as read and leaves the object in its default
    // state.
    ASSERT_EQ(info.Read(&none), 1);
    EXPECT_TRUE(info == DocumentSummaryInfo());
}

TEST(DocumentSummaryInfo, WritingAlwaysWritesAllTextsAndOnlyTheListedUserProperties)
{
    DocumentSummaryInfo full;
    full.AddUserProperty(User("Old", PropVariant::Int(1)));
    CStorage storage;
    full.Write(&storage);

    DocumentSummaryInfo empty;
    // Writes over the streams of the first object, so whatever survives from them would show up
    // below.
    ASSERT_EQ(empty.Write(&storage), 1);
    const CPropertySet summary = ParseStream(storage, DocumentSummaryInfo::SummaryStreamName);
    ASSERT_EQ(summary.sections.size(), 1u);
    for (DWORD id = 2; id <= 6; ++id) {
        const PropVariant value = summary.sections[0].GetValue(id);
        EXPECT_EQ(value.vt, VT_LPSTR) << id;
        EXPECT_TRUE(value.text.IsEmpty()) << id;
    }
    const CPropertySet document = ParseStream(storage, DocumentSummaryInfo::DocumentSummaryStreamName);
    ASSERT_EQ(document.sections.size(), 2u);
    for (DWORD id : {2u, 14u, 15u})
        EXPECT_EQ(document.sections[0].GetValue(id).vt, VT_LPSTR) << id;
    // The user section holds its code page and no property: the old one is gone.
    ASSERT_EQ(document.sections[1].properties.size(), 1u);
    EXPECT_EQ(document.sections[1].properties[0].id, CPropertySection::PID_CODEPAGE);
    EXPECT_TRUE(document.sections[1].dictionary.empty());
    DocumentSummaryInfo read;
    read.Read(&storage);
    EXPECT_TRUE(read.GetUserProperties().empty());
}

TEST(DocumentSummaryInfo, PropertiesTheProgramDoesNotWriteAreKept)
{
    CStorage storage;
    CPropertySet summary;
    summary.clsid = FMTID_SummaryInformation;
    CPropertySection s = SectionWithCodePage(FMTID_SummaryInformation, 1252);
    s.SetValue(2, PropVariant::Text("Title"));
    // The three values below are kept as StoredProperty so that their raw bytes can be compared
    // after saving.
    const StoredProperty pages = Typed(14, VT_I4, {12, 0, 0, 0}); // page count
    const StoredProperty locale = Typed(0x80000000u, 19, {0x11, 0x04, 0, 0});
    const StoredProperty time = Typed(12, 64, {1, 2, 3, 4, 5, 6, 7, 8}); // creation time
    s.properties.push_back(pages);
    s.properties.push_back(locale);
    s.properties.push_back(time);
    s.properties.push_back(Typed(18, VT_LPSTR, {4, 0, 0, 0, 'a', 0xD7, 'b', 0})); // application name in 1252
    summary.sections.push_back(s);
    PutSet(storage, DocumentSummaryInfo::SummaryStreamName, summary);
    CPropertySet documentSummary;
    CPropertySection d = SectionWithCodePage(FMTID_DocSummaryInformation, 932);
    const StoredProperty lines = Typed(5, VT_I4, {99, 0, 0, 0});
    d.properties.push_back(lines);
    d.SetValue(14, PropVariant::Text("Manager"));
    // This set has no user section, which Read must accept.
    documentSummary.sections.push_back(d);
    PutSet(storage, DocumentSummaryInfo::DocumentSummaryStreamName, documentSummary);

    DocumentSummaryInfo info;
    ASSERT_EQ(info.Read(&storage), 1);
    info.SetTitle("New title");
    // A fresh storage: the foreign properties can only get here through the object that read them,
    // not by being left in the old streams.
    CStorage saved;
    ASSERT_EQ(info.Write(&saved), 1);
    const CPropertySet s2 = ParseStream(saved, DocumentSummaryInfo::SummaryStreamName);
    const CPropertySection& section = s2.sections[0];
    EXPECT_EQ(section.GetCodePage(), 932);
    EXPECT_EQ(std::string(section.GetValue(2).text), "New title");
    for (const StoredProperty& kept : {pages, locale, time}) {
        // Fatal, because the next line dereferences the result.
        ASSERT_NE(section.Find(kept.id), nullptr) << kept.id;
        EXPECT_EQ(section.Find(kept.id)->value, kept.value) << kept.id;
    }
    // Compared as text because the bytes must change: × is the single byte D7 in 1252 but 81 7E in
    // 932.
    EXPECT_EQ(CStringToUtf8(section.GetValue(18).text), "a×b"); // now in the set's code page 932
    const CPropertySet d2 = ParseStream(saved, DocumentSummaryInfo::DocumentSummaryStreamName);
    ASSERT_NE(d2.sections[0].Find(5), nullptr);
    EXPECT_EQ(d2.sections[0].Find(5)->value, lines.value);
    EXPECT_EQ(std::string(d2.sections[0].GetValue(14).text), "Manager");
}
