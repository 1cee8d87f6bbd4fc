#pragma once

// Helpers of the feature tests: archives over memory and record bytes built by hand.

#include "DocumentArchiveBytes.h"
#include "MfcTestUtil.h"

#include <cstdint>
#include <string>
#include <vector>

namespace featuretest {

using Bytes = std::vector<BYTE>;
using kv2test::LoadBytes;
using kv2test::StoreBytes;

// Little-endian record bytes.
class RecordBytes {
public:
    RecordBytes& I32(int32_t v) { return Raw(&v, 4); }
    RecordBytes& I16(int16_t v) { return Raw(&v, 2); }
    RecordBytes& U32(uint32_t v) { return Raw(&v, 4); }
    RecordBytes& U8(uint8_t v) { return Raw(&v, 1); }
    RecordBytes& F64(double v) { return Raw(&v, 8); }
    // The archive's short string form: a length byte, then the bytes.
    RecordBytes& Str(const std::string& s)
    {
        U8(static_cast<uint8_t>(s.size()));
        return Raw(s.data(), s.size());
    }
    // The common record of a default feature, up to and including the attribute flag.
    RecordBytes& DefaultCommon(uint8_t flag = 0)
    {
        I32(-1).I16(0).U32(0).I16(0).I16(0).F64(0.0).I32(-1);
        return U8(flag);
    }
    const Bytes& Get() const { return m_bytes; }

private:
    RecordBytes& Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
    Bytes m_bytes;
};

} // namespace featuretest
