#pragma once

// Helpers of the feature tests: archives over memory, expected record bytes and the causes
// of raised exceptions.

#include "Mfc.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace featuretest {

using Bytes = std::vector<unsigned char>;

// What a storing archive wrote.
inline Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  Bytes bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  if (!bytes.empty())
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Runs read on a loading archive over the bytes.
inline void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file;
  if (!bytes.empty())
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// The cause of the CArchiveException that f raises; -1 when it raises none, -2 for another
// exception.
inline int ArchiveCause(const std::function<void()>& f) {
  try {
    f();
  } catch (CArchiveException* e) {
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  } catch (CException* e) {
    e->Delete();
    return -2;
  }
  return -1;
}

// 1 when f raises CInvalidArgException.
inline bool RaisesInvalidArg(const std::function<void()>& f) {
  try {
    f();
  } catch (CInvalidArgException* e) {
    e->Delete();
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return false;
}

// Little-endian record bytes built by hand.
class RecordBytes {
public:
  RecordBytes& I32(int32_t v) { return Raw(&v, 4); }
  RecordBytes& I16(int16_t v) { return Raw(&v, 2); }
  RecordBytes& U32(uint32_t v) { return Raw(&v, 4); }
  RecordBytes& U8(uint8_t v) { return Raw(&v, 1); }
  RecordBytes& F64(double v) { return Raw(&v, 8); }
  // MFC's short string form: a length byte, then the bytes.
  RecordBytes& Str(const std::string& s) {
    U8(static_cast<uint8_t>(s.size()));
    return Raw(s.data(), s.size());
  }
  // The common record of a default feature, up to and including the attribute flag.
  RecordBytes& DefaultCommon(uint8_t flag = 0) {
    I32(-1).I16(0).U32(0).I16(0).I16(0).F64(0.0).I32(-1);
    return U8(flag);
  }
  const Bytes& Get() const { return m_bytes; }

private:
  RecordBytes& Raw(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
    return *this;
  }
  Bytes m_bytes;
};

}  // namespace featuretest
