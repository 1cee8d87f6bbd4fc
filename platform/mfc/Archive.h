// CArchive: MFC's binary archive, byte for byte. Little-endian values, MFC's string and count
// forms, and class and object tags for WriteObject/ReadObject.
#pragma once

#include "Exceptions.h"
#include "File.h"
#include "MfcString.h"
#include "Object.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

class CDocument;

/// A buffered archive over a CFile, either storing or loading.
class CArchive {
public:
    enum Mode : UINT {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_cur == m_max; }
    CFile* GetFile() const { return m_pFile; }

    /// Storing: writes the buffer to the file. Loading: seeks the file back to what was consumed.
    void Flush();
    void Close();
    void Abort();

    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    /// Writes the text's bytes without a length (MFC's text-line form).
    void WriteString(const char* lpsz);

    void WriteCount(DWORD dwCount);
    DWORD ReadCount();
    /// A count whose elements of elementSize bytes must fit in what is left, else endOfFile.
    DWORD ReadCountChecked(size_t elementSize);
    /// Raises CArchiveException::endOfFile unless at least nBytes remain to be read.
    void CheckAvailable(ULONGLONG nBytes);
    /// Bytes left to read (buffered plus the rest of the file).
    ULONGLONG GetRemaining() const;

    void WriteObject(const CObject* pOb);
    /// Reads an object or a reference to one already read; with a class given, anything not
    /// derived from it raises badClass.
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
        DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    void MapObject(const CObject* pOb);

    /// Loading: while set, a double or float that is not finite raises CArchiveException
    /// (generic). Sound drawing files hold none.
    void SetFiniteValuesOnly(BOOL only) { m_bFiniteOnly = only != 0; }
    BOOL IsFiniteValuesOnly() const { return m_bFiniteOnly; }

    /// The schema of the object being read (once; afterwards (UINT)-1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Values, little-endian.
    CArchive& operator<<(BYTE v) { return Put(v); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(signed char v) { return Put(v); }
    CArchive& operator<<(WORD v) { return Put(v); }
    CArchive& operator<<(short v) { return Put(v); }
    CArchive& operator<<(int v) { return Put(v); }
    CArchive& operator<<(UINT v) { return Put(v); }
    CArchive& operator<<(LONGLONG v) { return Put(v); }
    CArchive& operator<<(ULONGLONG v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const CObject* pOb)
    {
        WriteObject(pOb);
        return *this;
    }
    // `long` is 64-bit here but 32-bit in the files: use LONG or int.
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;
    CArchive& operator<<(bool) = delete;

    CArchive& operator>>(BYTE& v) { return Get(v); }
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(signed char& v) { return Get(v); }
    CArchive& operator>>(WORD& v) { return Get(v); }
    CArchive& operator>>(short& v) { return Get(v); }
    CArchive& operator>>(int& v) { return Get(v); }
    CArchive& operator>>(UINT& v) { return Get(v); }
    CArchive& operator>>(LONGLONG& v) { return Get(v); }
    CArchive& operator>>(ULONGLONG& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;
    CArchive& operator>>(bool&) = delete;

    CDocument* m_pDocument = nullptr;
    CString m_strFileName;

private:
    template <typename T>
    CArchive& Put(T v)
    {
        if (!IsStoring()) [[unlikely]]
            AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
        if (static_cast<size_t>(m_end - m_cur) < sizeof(T)) [[unlikely]]
            FlushBuffer();
        std::memcpy(m_cur, &v, sizeof(T));
        m_cur += sizeof(T);
        return *this;
    }
    template <typename T>
    CArchive& Get(T& v)
    {
        // A storing archive keeps m_max at the buffer's start, so the direction check sits on
        // the refill path.
        if (m_max - m_cur < static_cast<std::ptrdiff_t>(sizeof(T))) [[unlikely]]
            FillBuffer(sizeof(T));
        std::memcpy(&v, m_cur, sizeof(T));
        m_cur += sizeof(T);
        if constexpr (std::is_floating_point_v<T>) {
            if (m_bFiniteOnly && !std::isfinite(v)) [[unlikely]]
                AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
        }
        return *this;
    }

    void FlushBuffer();
    // Makes at least nBytes available in the buffer, or raises endOfFile.
    void FillBuffer(size_t nBytes);
    ULONGLONG ReadStringLength(bool& bUnicode);

    struct LoadEntry {
        CObject* pOb;
        CRuntimeClass* pClass;
        UINT nSchema;
    };

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    BYTE* m_cur;
    BYTE* m_max; // loading: end of valid data; storing: the buffer's start
    BYTE* m_end; // end of the buffer
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    bool m_bFiniteOnly = false;
    DWORD m_nMapCount = 1; // 0 is the null entry
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
};
