#pragma once

// The fuzz harness of the Jw_cad readers: the bytes are read as a JWC drawing into a fresh
// document, as a set of one JWK symbol file and as a JWW drawing. Each read must end with its
// result (1, or -1 for a refused file; for a JWW drawing 0 or more, or a negative code); a
// symbol file that reads adds at most one component. Shared by the libFuzzer entry and the
// replay tests.

#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "File.h"
#include "JWConvert.h"
#include "JWSetting.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace jwfuzz {

enum Outcome : int {
    Read = 0,
    Refused = 1, // -1 from the reader
    Finding = 2,
};

/// Reads every path as the same bytes in memory.
class MemoryJWConvert : public JWConvert {
public:
    MemoryJWConvert(const uint8_t* data, size_t size)
        : m_bytes(data, data + size)
    {
    }

protected:
    std::unique_ptr<CFile> OpenFile(const CString&) override
    {
        m_copy = m_bytes;
        return std::make_unique<CMemFile>(m_copy.data(), static_cast<UINT>(m_copy.size()), 0);
    }

private:
    std::vector<BYTE> m_bytes;
    std::vector<BYTE> m_copy;
};

inline Outcome Judge(int result)
{
    if (result == 1)
        return Read;
    return result == -1 ? Refused : Finding;
}

inline Outcome ReadJwcBytes(const uint8_t* data, size_t size)
{
    Draw2dDocument document;
    MemoryJWConvert convert(data, size);
    return Judge(convert.ReadJWCFile(CString("/fuzz/drawing.jwc"), &document, 0));
}

inline Outcome ReadJwkBytes(const uint8_t* data, size_t size)
{
    Draw2dDocument document;
    JWSetting setting;
    setting.SetJwkLayerOfKvLayerID(document.AddLayer("0", -1));
    CStringArray names;
    names.Add("symbol.jwk");
    MemoryJWConvert convert(data, size);
    const Outcome outcome = Judge(convert.ReadJWKFile(CString("/fuzz/"), names, &document, &setting));
    if (document.GetComponentDefineTable()->GetComponentDefineCount() > 1)
        return Finding;
    return outcome;
}

/// The JWW reading and conversion from memory over a fresh document.
inline Outcome ReadJwwBytes(const uint8_t* data, size_t size)
{
    Draw2dDocument document;
    MemoryJWConvert convert(data, size);
    const int result = convert.ReadJWWFile(CString("/fuzz/drawing.jww"), &document, 0);
    if (result >= 0)
        return Read;
    return result >= -8 ? Refused : Finding;
}

/// Every reader; a finding of any is the input's.
inline Outcome ReadBytes(const uint8_t* data, size_t size)
{
    const Outcome jwc = ReadJwcBytes(data, size);
    const Outcome jwk = ReadJwkBytes(data, size);
    const Outcome jww = ReadJwwBytes(data, size);
    if (jwc == Finding || jwk == Finding || jww == Finding)
        return Finding;
    return jwc == Read || jwk == Read || jww == Read ? Read : Refused;
}

} // namespace jwfuzz
