/*
 * Converts between the byte stream of a property set and sections of raw typed values, with
 * numbers stored low byte first. Parse checks sizes and offsets and copies each value's bytes
 * undecoded; GetValue decodes them on request, and SetValue stores new bytes through Encode.
 * Serialize writes the stored bytes back, so an untouched property keeps its content even when
 * GetValue does not understand its type. The code page property governs how a section's texts are
 * read, so changing it changes what GetValue makes of texts already stored.
 */
#include "PropertySet.h"

#include "Cp932.h"

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <string>

const GUID FMTID_SummaryInformation = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
const GUID FMTID_DocSummaryInformation = {0xD5CDD502, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};
const GUID FMTID_UserDefinedProperties = {0xD5CDD505, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

namespace {

constexpr WORD kCodePageUtf16 = 1200;
constexpr WORD kCodePageUtf8 = 65001;

uint16_t Le16(const BYTE* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Le32(const BYTE* p)
{
    // The casts come before the shifts: a byte of 0x80 or more shifted by 24 as an int would reach
    // the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Le64(const BYTE* p)
{
    return static_cast<uint64_t>(Le32(p)) | static_cast<uint64_t>(Le32(p + 4)) << 32;
}

void Put16(std::vector<BYTE>& out, uint16_t v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

// Low byte first whatever the host's order: 0x00020006 goes out as 06 00 02 00.
void Put32(std::vector<BYTE>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void Put64(std::vector<BYTE>& out, uint64_t v)
{
    Put32(out, static_cast<uint32_t>(v));
    Put32(out, static_cast<uint32_t>(v >> 32));
}

// The first three fields are numbers and go out low byte first; the last eight bytes go as they
// stand. GetGuid reverses this over the same 16 bytes.
void PutGuid(std::vector<BYTE>& out, const GUID& guid)
{
    Put32(out, guid.Data1);
    Put16(out, guid.Data2);
    Put16(out, guid.Data3);
    out.insert(out.end(), guid.Data4, guid.Data4 + 8);
}

GUID GetGuid(const BYTE* p)
{
    GUID guid;
    guid.Data1 = Le32(p);
    guid.Data2 = Le16(p + 4);
    guid.Data3 = Le16(p + 6);
    std::memcpy(guid.Data4, p + 8, 8);
    return guid;
}

// Counts from the start of the buffer. In Serialize that also aligns within a section, since the
// headers take 28 + 20 * n bytes and sections end padded, so a section starts on a multiple of 4.
void Pad4(std::vector<BYTE>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// The count includes the terminating zero: "abc" gives 4, three letters and a zero; an empty text
// gives 1 and a zero. Padding is left to the caller.
void PutText(std::vector<BYTE>& out, const CString& text)
{
    Put32(out, static_cast<uint32_t>(text.GetLength() + 1));
    out.insert(out.end(), text.GetString(), text.GetString() + text.GetLength());
    out.push_back(0);
}

// Up to the first terminating zero unit (bytes or UTF-16 units).
size_t TextLength(const BYTE* data, size_t size, bool wide)
{
    const size_t unit = wide ? 2 : 1;
    // Steps by whole units, so the zero byte inside a UTF-16 letter such as 41 00 does not end the
    // text.
    for (size_t i = 0; i + unit <= size; i += unit)
        if (data[i] == 0 && (!wide || data[i + 1] == 0))
            return i;
    // Without a terminator the whole run counts, less an odd last byte: 5 bytes give 4 when wide.
    return size - size % unit;
}

CString Utf16Text(const BYTE* data, size_t bytes)
{
    std::u16string text(bytes / 2, u'\0');
    // Going through Le16 makes the result independent of the host's byte order and of the
    // alignment of data.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(Le16(data + 2 * i));
    return CStringFromUtf16(text.data(), text.size());
}

// A code-page string (VT_LPSTR, VT_BSTR, a dictionary name) of the given bytes starting at p,
// inside [p, end); false when it does not fit.
bool ReadCodePageText(const BYTE* p, const BYTE* end, size_t bytes, unsigned codePage, CString& text)
{
    // Compares with the room left instead of forming p + bytes, which a corrupt count could push
    // outside the buffer. p must not lie past end, or the difference would become a huge unsigned
    // number.
    if (bytes > static_cast<size_t>(end - p))
        return false;
    text = CStringFromCodePage(p, TextLength(p, bytes, codePage == kCodePageUtf16), codePage);
    return true;
}

} // namespace

CString CStringFromCodePage(const BYTE* data, size_t size, unsigned codePage)
{
    if (size == 0)
        return CString();
    if (codePage == 0 || codePage == CPropertySection::CP_932)
        return CString(std::string(reinterpret_cast<const char*>(data), size));
    if (codePage == kCodePageUtf16)
        return Utf16Text(data, size);
    if (codePage == kCodePageUtf8)
        return CStringFromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    const std::string from = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    // A code page iconv does not know is no error: the bytes are kept unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return CString(std::string(reinterpret_cast<const char*>(data), size));
    // Four bytes per source byte, the longest a UTF-8 character gets, and a small reserve.
    std::string out(size * 4 + 4, '\0');
    char* src = const_cast<char*>(reinterpret_cast<const char*>(data));
    size_t srcLeft = size;
    char* dst = out.data();
    size_t dstLeft = out.size();
    // iconv moves src and dst past what it converted before it stops. The byte it stopped at
    // becomes '?' and the next call resumes behind it, so the text before and after is kept.
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1))
            break;
        if (dstLeft < 4)
            break;
        // A byte the code page does not know.
        *dst++ = '?';
        --dstLeft;
        ++src;
        --srcLeft;
    }
    iconv_close(cd);
    // dstLeft is the unused room, so this cuts the buffer to the bytes written.
    out.resize(out.size() - dstLeft);
    return CStringFromUtf8(out);
}

PropVariant PropVariant::Text(const CString& value)
{
    PropVariant v;
    v.vt = VT_LPSTR;
    v.text = value;
    return v;
}

PropVariant PropVariant::Int(LONG value)
{
    PropVariant v;
    v.vt = VT_I4;
    v.integer = value;
    return v;
}

PropVariant PropVariant::Int64(LONGLONG value)
{
    PropVariant v;
    v.vt = VT_I8;
    v.integer = value;
    return v;
}

PropVariant PropVariant::Real(double value)
{
    PropVariant v;
    v.vt = VT_R8;
    v.real = value;
    return v;
}

PropVariant PropVariant::Date(double value)
{
    PropVariant v;
    v.vt = VT_DATE;
    v.real = value;
    return v;
}

// Compares the one field the type selects; leftovers in the other fields do not count. Values of
// different types differ even when their numbers agree, such as VT_I2 and VT_I4.
bool PropVariant::operator==(const PropVariant& other) const
{
    if (vt != other.vt)
        return false;
    switch (vt) {
    case VT_LPSTR:
        return text.str() == other.text.str();
    case VT_I2:
    case VT_I4:
    case VT_I8:
        return integer == other.integer;
    case VT_R8:
    case VT_DATE:
        // NaN is unequal to itself, so two NaNs are matched explicitly; otherwise a value could
        // differ from its own copy.
        return real == other.real || (real != real && other.real != other.real);
    default:
        return true;
    }
}

// Returns the first match. The pointer leads into the vector and goes stale when properties are
// added or removed.
const StoredProperty* CPropertySection::Find(DWORD id) const
{
    for (const StoredProperty& property : properties)
        if (property.id == id)
            return &property;
    return nullptr;
}

WORD CPropertySection::GetCodePage() const
{
    const StoredProperty* property = Find(PID_CODEPAGE);
    // Six bytes are the type word, its padding and the two-byte number.
    if (property == nullptr || property->GetType() != VT_I2 || property->value.size() < 6)
        return 0;
    // Read as unsigned: 65001 is stored as 0xFDE9, which GetValue, taking VT_I2 as signed, returns
    // as -535.
    return Le16(property->value.data() + 4);
}

// The result starts as VT_EMPTY and is replaced once the payload proves long enough, so the
// branches need no failure path. Lengths are checked here even after Parse, because properties is
// public and can be filled by other means.
PropVariant CPropertySection::GetValue(DWORD id) const
{
    PropVariant result;
    const StoredProperty* property = Find(id);
    if (property == nullptr || property->value.size() < 4)
        return result;
    const BYTE* p = property->value.data() + 4;
    const BYTE* end = property->value.data() + property->value.size();
    const size_t left = static_cast<size_t>(end - p);
    switch (property->GetType()) {
    case VT_I2:
        if (left >= 2) {
            result.vt = VT_I2;
            // The cast to int16_t keeps the sign: 0xFFFF becomes -1, not 65535.
            result.integer = static_cast<int16_t>(Le16(p));
        }
        break;
    case VT_I4:
        if (left >= 4)
            result = PropVariant::Int(static_cast<int32_t>(Le32(p)));
        break;
    case VT_I8:
        if (left >= 8)
            result = PropVariant::Int64(static_cast<int64_t>(Le64(p)));
        break;
    case VT_R8:
    case VT_DATE:
        if (left >= 8) {
            // The bits are assembled as an integer first, which settles the byte order, and then
            // copied unchanged into the double.
            const uint64_t bits = Le64(p);
            double value;
            std::memcpy(&value, &bits, sizeof(value));
            result = property->GetType() == VT_R8 ? PropVariant::Real(value) : PropVariant::Date(value);
        }
        break;
    case VT_LPSTR:
    case VT_BSTR: {
        CString text;
        // The test of left comes first: it guards the read of the count and keeps p + 4 from
        // passing end.
        if (left >= 4 && ReadCodePageText(p + 4, end, Le32(p), GetCodePage(), text))
            result = PropVariant::Text(text);
        break;
    }
    case VT_LPWSTR:
        if (left >= 4) {
            const uint32_t count = Le32(p);
            // Halving the room instead of doubling the count rules out overflow. A 16-byte value
            // leaves 12 bytes here, so at most (12 - 4) / 2 = 4 units pass.
            if (count <= (left - 4) / 2)
                result = PropVariant::Text(Utf16Text(p + 4, TextLength(p + 4, size_t(count) * 2, true)));
        }
        break;
    default:
        break;
    }
    return result;
}

CString CPropertySection::GetName(DWORD id) const
{
    for (const auto& [entryId, name] : dictionary)
        if (entryId == id)
            return name;
    return CString();
}

// Writes the type word, two zero bytes and the payload, the layout GetValue reads back from offset
// 4.
std::vector<BYTE> CPropertySection::Encode(const PropVariant& value)
{
    std::vector<BYTE> out;
    switch (value.vt) {
    case VT_LPSTR:
        Put16(out, VT_LPSTR);
        Put16(out, 0);
        PutText(out, value.text);
        break;
    case VT_I2:
        Put16(out, VT_I2);
        Put16(out, 0);
        Put16(out, static_cast<uint16_t>(value.integer));
        break;
    case VT_I4:
        Put16(out, VT_I4);
        Put16(out, 0);
        Put32(out, static_cast<uint32_t>(value.integer));
        break;
    case VT_I8:
        Put16(out, VT_I8);
        Put16(out, 0);
        Put64(out, static_cast<uint64_t>(value.integer));
        break;
    case VT_R8:
    case VT_DATE: {
        Put16(out, value.vt);
        Put16(out, 0);
        uint64_t bits;
        std::memcpy(&bits, &value.real, sizeof(bits));
        Put64(out, bits);
        break;
    }
    default:
        // The bare four-byte head is enough for Parse, which wants at least four bytes behind an
        // offset.
        Put16(out, VT_EMPTY);
        Put16(out, 0);
        break;
    }
    // The buffer holds this value alone, so padding counts from its start: a VT_I2 grows from 6 to
    // 8 bytes, the text "ab" from 11 to 12.
    Pad4(out);
    return out;
}

// Replaces the first property with the id where it stands, so the order Serialize writes is kept;
// a new id goes last.
void CPropertySection::SetValue(DWORD id, const PropVariant& value)
{
    std::vector<BYTE> bytes = Encode(value);
    for (StoredProperty& property : properties) {
        if (property.id == id) {
            property.value = std::move(bytes);
            return;
        }
    }
    properties.push_back({id, std::move(bytes)});
}

// Drops every property with the id; a missing id changes nothing. A name the dictionary holds for
// it stays.
void CPropertySection::Remove(DWORD id)
{
    properties.erase(std::remove_if(properties.begin(), properties.end(), [id](const StoredProperty& p) { return p.id == id; }), properties.end());
}

BOOL CPropertySet::Parse(const BYTE* data, size_t size)
{
    // The set is emptied up front and filled after the last check, so an early return leaves
    // nothing half read.
    clsid = CLSID();
    sections.clear();
    // The fixed header is 28 bytes: byte order, version, system identifier, class identifier and
    // section count. Versions 0 and 1 are accepted, and the system identifier is not examined.
    if (data == nullptr || size < 28 || Le16(data) != 0xFFFE || Le16(data + 2) > 1)
        return FALSE;
    const uint32_t count = Le32(data + 24);
    // Each section has a 20-byte entry here, its format identifier and offset. Dividing the room
    // avoids overflow: 68 bytes allow (68 - 28) / 20 = 2 sections.
    if (count == 0 || count > (size - 28) / 20)
        return FALSE;
    std::vector<CPropertySection> read;
    for (uint32_t s = 0; s < count; ++s) {
        const BYTE* head = data + 28 + 20 * static_cast<size_t>(s);
        CPropertySection section;
        section.fmtid = GetGuid(head);
        const uint32_t offset = Le32(head + 16);
        // The first test keeps the subtraction in the second from wrapping. The 8 bytes are the
        // section's size and property count.
        if (offset > size || size - offset < 8)
            return FALSE;
        const BYTE* base = data + offset;
        const uint32_t sectionSize = Le32(base);
        const uint32_t properties = Le32(base + 4);
        if (sectionSize < 8 || sectionSize > size - offset || properties > (sectionSize - 8) / 8)
            return FALSE;
        const BYTE* end = base + sectionSize;
        // Each value runs to the next value's offset or to the section's end.
        std::vector<uint32_t> offsets(properties);
        for (uint32_t i = 0; i < properties; ++i) {
            offsets[i] = Le32(base + 8 + 8 * static_cast<size_t>(i) + 4);
            // An offset must lie behind the table of ids and offsets and leave 4 bytes for a
            // value's head or the dictionary's count. With 2 properties in a 40-byte section, 24
            // to 36 is accepted.
            if (offsets[i] < 8 + 8 * static_cast<size_t>(properties) || offsets[i] > sectionSize - 4)
                return FALSE;
        }
        // Values need not lie in the table's order, so a sorted copy serves to find where each one
        // stops.
        std::vector<uint32_t> sorted = offsets;
        std::sort(sorted.begin(), sorted.end());
        // The dictionary's names are read in the section's code page, so that comes first.
        unsigned codePage = 0;
        for (uint32_t i = 0; i < properties; ++i)
            if (Le32(base + 8 + 8 * static_cast<size_t>(i)) == CPropertySection::PID_CODEPAGE && offsets[i] + 6 <= sectionSize && Le16(base + offsets[i]) == VT_I2)
                codePage = Le16(base + offsets[i] + 4);
        for (uint32_t i = 0; i < properties; ++i) {
            const DWORD id = Le32(base + 8 + 8 * static_cast<size_t>(i));
            const BYTE* p = base + offsets[i];
            // Equal offsets are skipped, so ids that share a value both get its full extent. With
            // offsets 24 and 32 in a 40-byte section, both values are 8 bytes long.
            const auto next = std::upper_bound(sorted.begin(), sorted.end(), offsets[i]);
            const BYTE* valueEnd = next == sorted.end() ? end : base + *next;
            if (id == CPropertySection::PID_DICTIONARY) {
                // The dictionary: a count, then per entry an id, a length in units and the name.
                uint32_t entries = Le32(p);
                const BYTE* q = p + 4;
                // An entry takes at least 8 bytes, so this bounds the count before reserve
                // allocates for it.
                if (entries > static_cast<size_t>(end - q) / 8)
                    return FALSE;
                section.dictionary.reserve(entries);
                for (; entries > 0; --entries) {
                    if (end - q < 8)
                        return FALSE;
                    const DWORD entryId = Le32(q);
                    const uint32_t length = Le32(q + 4);
                    q += 8;
                    // Lengths count characters here, of two bytes in the UTF-16 page.
                    const size_t bytes = static_cast<size_t>(length) * (codePage == kCodePageUtf16 ? 2 : 1);
                    CString name;
                    if (!ReadCodePageText(q, end, bytes, codePage, name))
                        return FALSE;
                    q += bytes;
                    // UTF-16 names are padded to 4 bytes: three units take 6 bytes, so 2 more are
                    // skipped. The limit lets the last name end the section without its padding.
                    if (codePage == kCodePageUtf16)
                        q += std::min<size_t>((4 - bytes % 4) % 4, static_cast<size_t>(end - q));
                    section.dictionary.emplace_back(entryId, name);
                }
                // The dictionary stays out of the properties; Serialize builds its entry anew from
                // section.dictionary.
                continue;
            }
            // A text's byte count must fit inside its value, so inside the section too.
            const WORD type = Le16(p);
            if (type == VT_LPSTR || type == VT_BSTR || type == VT_LPWSTR) {
                // Type word, padding and count take 8 bytes; testing this first keeps the
                // subtraction below from going negative.
                if (valueEnd - p < 8)
                    return FALSE;
                // Code-page strings count bytes, wide ones characters.
                const size_t unit = type == VT_LPWSTR ? 2 : 1;
                if (Le32(p + 4) > static_cast<size_t>(valueEnd - p - 8) / unit)
                    return FALSE;
            }
            section.properties.push_back({id, std::vector<BYTE>(p, valueEnd)});
        }
        read.push_back(std::move(section));
    }
    clsid = GetGuid(data + 8);
    sections = std::move(read);
    return TRUE;
}

// Sizes and offsets are known only after the data behind them is written, so zeros are put down
// first and overwritten later.
std::vector<BYTE> CPropertySet::Serialize() const
{
    std::vector<BYTE> out;
    Put16(out, 0xFFFE);
    Put16(out, 0);
    Put32(out, SystemIdentifier);
    PutGuid(out, clsid);
    Put32(out, static_cast<uint32_t>(sections.size()));
    const size_t headers = out.size();
    for (const CPropertySection& section : sections) {
        PutGuid(out, section.fmtid);
        Put32(out, 0); // offset, filled below
    }
    for (size_t s = 0; s < sections.size(); ++s) {
        const CPropertySection& section = sections[s];
        const size_t start = out.size();
        // An entry's offset follows its 16-byte identifier. With one section, the field is at 28 +
        // 16 = 44 and the section starts at 48.
        const size_t offsetField = headers + 20 * s + 16;
        for (int i = 0; i < 4; ++i)
            out[offsetField + static_cast<size_t>(i)] = static_cast<BYTE>(start >> (8 * i));
        const bool hasDictionary = !section.dictionary.empty();
        const size_t count = section.properties.size() + (hasDictionary ? 1 : 0);
        Put32(out, 0); // size, filled below
        Put32(out, static_cast<uint32_t>(count));
        // Kept as an index, not a pointer, because out may reallocate as it grows.
        const size_t table = out.size();
        out.resize(out.size() + 8 * count, 0);
        size_t slot = 0;
        // Fills the next table slot with the id and the current end of the output, relative to the
        // section. It must run just before the value is appended, and once for each of the count
        // slots reserved above. With one property the first offset is 16.
        const auto place = [&](DWORD id) {
            const uint32_t offset = static_cast<uint32_t>(out.size() - start);
            for (int i = 0; i < 4; ++i) {
                out[table + 8 * slot + static_cast<size_t>(i)] = static_cast<BYTE>(id >> (8 * i));
                out[table + 8 * slot + 4 + static_cast<size_t>(i)] = static_cast<BYTE>(offset >> (8 * i));
            }
            ++slot;
        };
        if (hasDictionary) {
            place(CPropertySection::PID_DICTIONARY);
            Put32(out, static_cast<uint32_t>(section.dictionary.size()));
            // Names go in the section's code page: UTF-16 in that page, else code page 932.
            const bool wide = section.GetCodePage() == kCodePageUtf16;
            for (const auto& [id, name] : section.dictionary) {
                Put32(out, id);
                if (!wide) {
                    PutText(out, name);
                    continue;
                }
                const std::u16string units = CStringToUtf16(name);
                Put32(out, static_cast<uint32_t>(units.size() + 1));
                for (char16_t unit : units)
                    Put16(out, static_cast<uint16_t>(unit));
                Put16(out, 0);
                // Parse skips padding after each UTF-16 name, so it is written per name; other
                // names follow one another directly and are padded once after the last.
                Pad4(out);
            }
            Pad4(out);
        }
        for (const StoredProperty& property : section.properties) {
            place(property.id);
            out.insert(out.end(), property.value.begin(), property.value.end());
            // Parse rejects an offset with fewer than 4 bytes behind it, so a shorter value is
            // filled up with zeros; an empty one thus reads back as VT_EMPTY.
            if (property.value.size() < 4)
                out.resize(out.size() + 4 - property.value.size(), 0);
            Pad4(out);
        }
        const uint32_t sectionSize = static_cast<uint32_t>(out.size() - start);
        for (int i = 0; i < 4; ++i)
            out[start + static_cast<size_t>(i)] = static_cast<BYTE>(sectionSize >> (8 * i));
    }
    return out;
}

// The pointer leads into sections and goes stale when that vector grows or Parse runs again.
CPropertySection* CPropertySet::FindSection(const GUID& fmtid)
{
    for (CPropertySection& section : sections)
        if (section.fmtid == fmtid)
            return &section;
    return nullptr;
}

const CPropertySection* CPropertySet::FindSection(const GUID& fmtid) const
{
    for (const CPropertySection& section : sections)
        if (section.fmtid == fmtid)
            return &section;
    return nullptr;
}
