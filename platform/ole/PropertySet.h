// The property-set stream format ("\005SummaryInformation", "\005DocumentSummaryInformation"):
// a header, then sections of properties, each a typed value under a 32-bit id.
#pragma once

#include "MfcString.h"
#include "types.h"

#include <vector>

// Types of property values.
enum : WORD {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_I8 = 20,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
};

/// A property value as the program uses it: a text (code page 932), an integer or a real.
struct PropVariant {
    WORD vt = VT_EMPTY;
    CString text;         // VT_LPSTR
    LONGLONG integer = 0; // VT_I2, VT_I4, VT_I8
    double real = 0.0;    // VT_R8, VT_DATE (days from 30 December 1899)

    static PropVariant Text(const CString& value);
    static PropVariant Int(LONG value);
    static PropVariant Int64(LONGLONG value);
    static PropVariant Real(double value);
    static PropVariant Date(double value);
    bool operator==(const PropVariant& other) const;
};

/// One property as stored: its id and the bytes of its typed value (the type word, two bytes
/// of padding and the value, padded to 4 bytes).
struct StoredProperty {
    DWORD id = 0;
    std::vector<BYTE> value;
    WORD GetType() const { return value.size() >= 2 ? static_cast<WORD>(value[0] | value[1] << 8) : WORD(VT_EMPTY); }
};

/// A section: its format identifier, its properties in order and its dictionary of names.
class CPropertySection {
public:
    static constexpr DWORD PID_DICTIONARY = 0;
    static constexpr DWORD PID_CODEPAGE = 1;
    static constexpr WORD CP_932 = 932;

    GUID fmtid;
    std::vector<StoredProperty> properties;            // the dictionary is not among them
    std::vector<std::pair<DWORD, CString>> dictionary; // id and name (code page 932)

    const StoredProperty* Find(DWORD id) const;
    /// The code page the section's texts are in (property 1); 0 when it has none.
    WORD GetCodePage() const;
    /// The value of a property: texts (VT_LPSTR and VT_BSTR in the section's code page,
    /// VT_LPWSTR) come back as VT_LPSTR in code page 932; VT_I2, VT_I4 and VT_I8 as integers
    /// of their type, VT_R8 and VT_DATE as reals; any other type, a missing property or a
    /// value that does not fit its bytes as VT_EMPTY.
    PropVariant GetValue(DWORD id) const;
    /// The name of the id in the dictionary; empty when it has none.
    CString GetName(DWORD id) const;
    /// Stores the value (texts as VT_LPSTR in code page 932, other types outside VT_I2,
    /// VT_I4, VT_I8, VT_R8 and VT_DATE as VT_EMPTY), in the property's place or at the end.
    void SetValue(DWORD id, const PropVariant& value);
    void Remove(DWORD id);

    /// The bytes of a value as stored.
    static std::vector<BYTE> Encode(const PropVariant& value);
};

/// A whole property-set stream. Written with byte order 0xFFFE, version 0.
class CPropertySet {
public:
    static constexpr DWORD SystemIdentifier = 0x00020006; // the platform kind and version written

    CLSID clsid;
    std::vector<CPropertySection> sections;

    /// Reads a stream. FALSE, with the set emptied, when the stream is not a property set or
    /// any size, count, offset or length in it reaches outside its section or the stream.
    BOOL Parse(const BYTE* data, size_t size);
    std::vector<BYTE> Serialize() const;

    CPropertySection* FindSection(const GUID& fmtid);
    const CPropertySection* FindSection(const GUID& fmtid) const;
};

/// The format identifiers of the standard sets.
extern const GUID FMTID_SummaryInformation;
extern const GUID FMTID_DocSummaryInformation;
extern const GUID FMTID_UserDefinedProperties;

/// Text in a code page (1200 UTF-16LE, 65001 UTF-8, 0 or 932 as it is) as code page 932.
CString CStringFromCodePage(const BYTE* data, size_t size, unsigned codePage);
