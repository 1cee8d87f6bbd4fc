// Test helpers: run a record through a CArchive over a CMemFile and see its bytes.
#pragma once

#include "Mfc.h"

#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace kv2test {

inline std::vector<BYTE> StoreBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

inline void LoadBytes(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Little-endian pieces for hand-made archive data.
inline void PutInt32(std::vector<BYTE>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// A short text in the archive's string form (length byte, then the bytes).
inline void PutShortString(std::vector<BYTE>& out, const char* text)
{
    const size_t length = std::strlen(text);
    out.push_back(static_cast<BYTE>(length));
    out.insert(out.end(), text, text + length);
}

// The cause of the CArchiveException (kind 1) or of the exception of type E (kind 2) that
// `f` raises; kind 0 when nothing is raised, -1 for any other exception.
struct Raised {
    int kind = 0;
    int cause = 0;
};

template <class E, class F>
Raised Catch(F f)
{
    Raised r;
    try {
        f();
    } catch (CException* e) {
        if (auto* own = dynamic_cast<E*>(e); own != nullptr && !std::is_same_v<E, CArchiveException>)
            r = {2, own->m_cause};
        else if (auto* archive = dynamic_cast<CArchiveException*>(e))
            r = {1, archive->m_cause};
        else
            r = {-1, 0};
        e->Delete();
    }
    return r;
}

} // namespace kv2test
