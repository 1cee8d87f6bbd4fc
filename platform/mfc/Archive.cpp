/*
 * Moves typed values, strings, classes and objects between memory and a CFile through one buffer,
 * in one direction per archive. When storing, bytes gather before m_cur until FlushBuffer writes
 * them; when loading, the unread bytes lie between m_cur and m_max. Classes and objects share one
 * running number, m_nMapCount, which both directions must advance in the same order, because later
 * references are stored as that number alone. Failures are raised as archive exceptions that carry
 * the file name.
 */
#include "Archive.h"

#include "Cp932.h"

#include <algorithm>

namespace {

constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr WORD wBigObjectTag = 0x7FFF;
constexpr DWORD dwBigClassTag = 0x80000000u;
// Keeps each number below bit 31, which dwBigClassTag uses to mark a class.
constexpr DWORD nMaxMapCount = 0x3FFFFFFE;

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode)
{
    // The minimum of 128 bytes guarantees that a single value fits once the buffer has been
    // flushed or refilled; Put and FillBuffer rely on it.
    m_buffer.resize(static_cast<size_t>(std::max(nBufSize, 128)));
    m_cur = m_buffer.data();
    m_end = m_buffer.data() + m_buffer.size();
    m_max = m_cur;
    if (pFile)
        m_strFileName = pFile->GetFilePath();
}

CArchive::~CArchive()
{
    // A destructor must not throw, so a failed write is swallowed here. Call Close first when the
    // error matters.
    if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Flush();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

void CArchive::Flush()
{
    if (m_pFile == nullptr)
        return;
    if (IsStoring()) {
        FlushBuffer();
    } else if (m_max != m_cur) {
        // The file stands at the end of the buffered data, so it goes back by the unread part:
        // with 4096 bytes buffered and 100 consumed, by 3996.
        m_pFile->Seek(-static_cast<LONGLONG>(m_max - m_cur), CFile::current);
        m_cur = m_max = m_buffer.data();
    }
}

// Detaches the archive from the file after flushing; the CFile itself is left for its owner to
// close.
void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

// Without the file pointer, later flushes do nothing, so bytes still buffered are dropped.
void CArchive::Abort()
{
    m_pFile = nullptr;
}

void CArchive::FlushBuffer()
{
    const size_t n = static_cast<size_t>(m_cur - m_buffer.data());
    if (n != 0 && m_pFile)
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(n));
    m_cur = m_buffer.data();
}

// Moves the unread tail to the front of the buffer and reads behind it, so a value that straddles
// two file reads becomes contiguous. nBytes must not exceed the buffer size. If the file ends too
// early, the exception leaves the unread bytes in place.
void CArchive::FillBuffer(size_t nBytes)
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    size_t avail = m_max > m_cur ? static_cast<size_t>(m_max - m_cur) : 0;
    if (avail)
        std::memmove(m_buffer.data(), m_cur, avail);
    m_cur = m_buffer.data();
    m_max = m_cur + avail;
    while (avail < nBytes && m_pFile) {
        const UINT got = m_pFile->Read(m_max, static_cast<UINT>(m_buffer.size() - avail));
        if (got == 0)
            break;
        avail += got;
        m_max += got;
    }
    if (avail < nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

// Returns the number of bytes delivered, which may be less than nMax at the end of the file;
// callers that need them all must compare.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    size_t avail = static_cast<size_t>(m_max - m_cur);
    const size_t first = std::min<size_t>(avail, nMax);
    std::memcpy(out, m_cur, first);
    m_cur += first;
    done += static_cast<UINT>(first);
    if (done == nMax || m_pFile == nullptr)
        return done;
    // Large remainders go straight from the file; small ones through the buffer.
    if (nMax - done >= m_buffer.size()) {
        done += m_pFile->Read(out + done, nMax - done);
        return done;
    }
    m_cur = m_max = m_buffer.data();
    while (done < nMax) {
        const UINT got = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
        if (got == 0)
            break;
        m_max = m_buffer.data() + got;
        const size_t take = std::min<size_t>(got, nMax - done);
        std::memcpy(out + done, m_cur, take);
        m_cur += take;
        done += static_cast<UINT>(take);
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    if (static_cast<size_t>(m_end - m_cur) >= nMax) {
        std::memcpy(m_cur, in, nMax);
        m_cur += nMax;
        return;
    }
    // Earlier bytes must reach the file before this block, or a large block written directly would
    // overtake them. After the flush, a block smaller than the buffer is sure to fit.
    FlushBuffer();
    if (nMax >= m_buffer.size()) {
        if (m_pFile)
            m_pFile->Write(in, nMax);
        return;
    }
    std::memcpy(m_cur, in, nMax);
    m_cur += nMax;
}

void CArchive::WriteString(const char* lpsz)
{
    if (lpsz)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

ULONGLONG CArchive::GetRemaining() const
{
    if (!IsLoading())
        return 0;
    // The file position already lies past the buffered bytes, so the two parts do not overlap. For
    // a 10000-byte file with 4096 bytes buffered and 100 consumed, the result is 3996 + 5904 =
    // 9900.
    ULONGLONG rest = static_cast<ULONGLONG>(m_max - m_cur);
    if (m_pFile) {
        const ULONGLONG len = m_pFile->GetLength();
        const ULONGLONG pos = m_pFile->GetPosition();
        if (len > pos)
            rest += len - pos;
    }
    return rest;
}

void CArchive::CheckAvailable(ULONGLONG nBytes)
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    // What the buffer already holds is answered without asking the file for its length.
    if (nBytes <= static_cast<ULONGLONG>(m_max - m_cur))
        return;
    if (nBytes > GetRemaining())
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::WriteCount(DWORD dwCount)
{
    // 0xFFFF is the escape for the long form, so 65534 takes one WORD while 65535 takes the escape
    // and then 32 bits.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF) << static_cast<UINT>(dwCount);
    }
}

DWORD CArchive::ReadCount()
{
    WORD wCount = 0;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    UINT dwCount = 0;
    *this >> dwCount;
    return dwCount;
}

DWORD CArchive::ReadCountChecked(size_t elementSize)
{
    const DWORD n = ReadCount();
    // The product is formed in 64 bits so that a large count cannot wrap past the check. An
    // element size of 0 counts as 1, which still bounds the count by the bytes left.
    CheckAvailable(static_cast<ULONGLONG>(n) * std::max<size_t>(elementSize, 1));
    return n;
}

CArchive& CArchive::operator<<(const CString& s)
{
    const DWORD n = static_cast<DWORD>(s.GetLength());
    // A length of 300 goes out as FF 2C 01. The middle form stops short of 0xFFFE because the
    // reader takes that value as the UTF-16 mark, so a length of 65534 already uses the 32-bit
    // form.
    if (n < 0xFF) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<UINT>(n);
    }
    Write(s.GetString(), n);
    return *this;
}

// Reads the length in widening steps of 8, 16, 32 and 64 bits, where a value of all ones means
// that the next size follows. For UTF-16 text the result counts code units, not bytes.
ULONGLONG CArchive::ReadStringLength(bool& bUnicode)
{
    bUnicode = false;
    BYTE bLength = 0;
    *this >> bLength;
    if (bLength < 0xFF)
        return bLength;
    WORD wLength = 0;
    *this >> wLength;
    if (wLength == 0xFFFE) {
        // UTF-16 text: the length follows again in the same form.
        bUnicode = true;
        *this >> bLength;
        if (bLength < 0xFF)
            return bLength;
        *this >> wLength;
    }
    if (wLength < 0xFFFF)
        return wLength;
    UINT dwLength = 0;
    *this >> dwLength;
    if (dwLength < 0xFFFFFFFFu)
        return dwLength;
    ULONGLONG qwLength = 0;
    *this >> qwLength;
    return qwLength;
}

CArchive& CArchive::operator>>(CString& s)
{
    bool bUnicode = false;
    const ULONGLONG n = ReadStringLength(bUnicode);
    const ULONGLONG bytes = bUnicode ? n * 2 : n;
    // This limit comes before bytes is used, since n * 2 may have wrapped for a huge n. Below it,
    // the byte count also fits the UINT that Read takes.
    if (n > 0x7FFFFFFF)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    // Must precede the allocations, so that a false length in a damaged file raises endOfFile
    // instead of reserving up to gigabytes.
    CheckAvailable(bytes);
    if (bUnicode) {
        std::u16string text(static_cast<size_t>(n), u'\0');
        if (Read(text.data(), static_cast<UINT>(bytes)) != bytes)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
        s = CStringFromUtf16(text.data(), text.size());
    } else {
        std::string text(static_cast<size_t>(n), '\0');
        if (n && Read(text.data(), static_cast<UINT>(n)) != n)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
        s = CString(std::move(text));
    }
    return *this;
}

// Gives an object a number without writing or reading anything, so that later references to it
// resolve. The storing and loading sides must call it at the same point in the sequence.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (pOb && m_storeMap.find(pOb) == m_storeMap.end())
            m_storeMap.emplace(pOb, m_nMapCount++);
    } else {
        m_loadArray.resize(std::max<size_t>(m_loadArray.size(), m_nMapCount));
        m_loadArray.push_back({const_cast<CObject*>(pOb), nullptr, 0});
        ++m_nMapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        const DWORD nClassIndex = it->second;
        // Class number 1 is written as 0x8001. From 0x7FFF on, the number no longer fits beside
        // the marks and follows in 32 bits.
        if (nClassIndex < wBigObjectTag) {
            *this << static_cast<WORD>(wClassTag | nClassIndex);
        } else {
            *this << wBigObjectTag << static_cast<UINT>(dwBigClassTag | nClassIndex);
        }
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    m_storeMap.emplace(pClassRef, m_nMapCount++);
}

// A first object takes number 2, after its class took 1; writing it again stores only 0x0002.
// Another object of that class stores 0x8001 and takes 3.
void CArchive::WriteObject(const CObject* pOb)
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        const DWORD nObIndex = it->second;
        if (nObIndex < wBigObjectTag) {
            *this << static_cast<WORD>(nObIndex);
        } else {
            *this << wBigObjectTag << static_cast<UINT>(nObIndex);
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    // The number is assigned before Serialize, so an object that refers back to itself, directly
    // or through others, is stored as a reference and does not recurse without end.
    m_storeMap.emplace(pOb, m_nMapCount++);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    if (m_loadArray.empty())
        m_loadArray.push_back({nullptr, nullptr, 0}); // the null entry

    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag = 0;
    if (wTag == wBigObjectTag) {
        UINT big = 0;
        *this >> big;
        obTag = big;
    } else {
        // Moves the class mark of the short form to bit 31, so both forms are tested alike: 0x8001
        // becomes 0x80000001, and 0x0002 stays 2.
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);
    }

    if (!(obTag & dwBigClassTag)) {
        // An object tag (or null): the caller resolves it.
        if (pObTag)
            *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        // A schema that differs from the program's is accepted only for a class marked
        // versionable; its Serialize can then ask for the stored number.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
        if (m_nMapCount >= nMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        m_loadArray.resize(m_nMapCount);
        m_loadArray.push_back({nullptr, pClassRef, nSchema});
        ++m_nMapCount;
    } else {
        const DWORD nClassIndex = obTag & ~dwBigClassTag;
        // The number must name a class entry: 0 is the null entry, and object entries have no
        // pClass.
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || m_loadArray[nClassIndex].pClass == nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = m_loadArray[nClassIndex].pClass;
        nSchema = m_loadArray[nClassIndex].nSchema;
    }

    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (pSchema)
        *pSchema = nSchema;
    if (pObTag)
        *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

// The archive's destructor frees no loaded objects, so they pass to the caller. A repeated
// reference yields the same pointer again and must not be deleted twice.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (pClassRef == nullptr) {
        // A null tag is number 0 and finds the null entry that ReadClass put there, so it comes
        // back as a null pointer.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].pClass != nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = m_loadArray[obTag].pOb;
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }

    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (m_nMapCount >= nMaxMapCount) {
        delete pOb;
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    }
    // Entered before Serialize, as in WriteObject, so that references back to this object resolve
    // while it is still being read.
    m_loadArray.resize(m_nMapCount);
    m_loadArray.push_back({pOb, nullptr, 0});
    ++m_nMapCount;

    // Nested objects set their own schema, so the outer one is put back afterwards and can still
    // be asked for.
    const UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The half-read object is the archive's to drop; nothing else refers to it yet.
        m_loadArray[m_nMapCount - 1].pOb = nullptr;
        delete pOb;
        m_nObjectSchema = nSchemaSave;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

UINT CArchive::GetObjectSchema()
{
    const UINT n = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return n;
}
