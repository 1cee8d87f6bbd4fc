// Helpers of the style-table tests: archive bytes in and out.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MfcTestUtil.h"

namespace StyleTableTest {

using Bytes = std::vector<BYTE>;

/// The bytes that obj.Serialize writes to a storing archive.
inline Bytes StoreBytes(CObject& obj)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        obj.Serialize(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

/// Reads obj from bytes; returns how many bytes were left unread.
inline size_t LoadBytes(CObject& obj, const Bytes& bytes)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    size_t left = 0;
    {
        CArchive ar(&file, CArchive::load);
        obj.Serialize(ar);
        BYTE b = 0;
        while (ar.Read(&b, 1) == 1)
            ++left;
        ar.Close();
    }
    return left;
}

/// Little-endian writer for hand-made records.
struct RecordWriter {
    Bytes bytes;

    RecordWriter& Raw(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    RecordWriter& Word(WORD v) { return Raw(&v, 2); }
    RecordWriter& Int32(int v) { return Raw(&v, 4); }
    RecordWriter& Dword(DWORD v) { return Raw(&v, 4); }
    RecordWriter& Double(double v) { return Raw(&v, 8); }
    /// A short text in the archive's string form (length byte, then the bytes).
    RecordWriter& ShortString(const std::string& s)
    {
        bytes.push_back(static_cast<BYTE>(s.size()));
        return Raw(s.data(), s.size());
    }
};

/// The little-endian value of type T at a byte offset (bounds-checked).
template <class T>
T ValueAt(const Bytes& b, size_t at)
{
    T v{};
    if (at + sizeof(T) > b.size()) {
        ADD_FAILURE() << "offset " << at << " beyond " << b.size() << " bytes";
        return v;
    }
    std::memcpy(&v, b.data() + at, sizeof(T));
    return v;
}

/// The raw bytes of a CString.
inline std::string BytesOf(const CString& s)
{
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

} // namespace StyleTableTest
