// Test helpers for code that throws the platform's pointer exceptions.
#pragma once

#include "Mfc.h"

#include <gtest/gtest.h>

#include <vector>

// Expects stmt to throw ExType* (deleted afterwards); with a cause check for archive exceptions.
#define EXPECT_MFC_THROW(stmt, ExType)                             \
    do {                                                           \
        bool kv2Thrown = false;                                    \
        try {                                                      \
            stmt;                                                  \
        } catch (ExType * kv2E) {                                  \
            kv2Thrown = true;                                      \
            kv2E->Delete();                                        \
        } catch (CException * kv2E) {                              \
            kv2E->Delete();                                        \
            ADD_FAILURE() << "wrong exception class from " #stmt;  \
            kv2Thrown = true;                                      \
        }                                                          \
        EXPECT_TRUE(kv2Thrown) << #stmt " did not throw " #ExType; \
    } while (0)

// The cause starts at -1, which no archive exception cause uses, so a statement that throws
// nothing fails the final comparison. The CArchiveException handler must stay ahead of the one for
// its base CException, and it reads m_cause before Delete frees the object. Another CException
// fails twice: once for its class and once because the cause is still -1.
#define EXPECT_ARCHIVE_THROW(stmt, expectedCause)                      \
    do {                                                               \
        int kv2Cause = -1;                                             \
        try {                                                          \
            stmt;                                                      \
        } catch (CArchiveException * kv2E) {                           \
            kv2Cause = kv2E->m_cause;                                  \
            kv2E->Delete();                                            \
        } catch (CException * kv2E) {                                  \
            kv2E->Delete();                                            \
            ADD_FAILURE() << "not an archive exception from " #stmt;   \
        }                                                              \
        EXPECT_EQ(kv2Cause, static_cast<int>(expectedCause)) << #stmt; \
    } while (0)

/// The bytes a storing archive wrote into a memory file (flushes the archive).
inline std::vector<BYTE> ArchiveBytes(CArchive& ar, CMemFile& file)
{
    // The archive buffers its output, so without the flush the file's length would leave out the
    // last bytes written.
    ar.Flush();
    // The pointer refers to the file's own buffer, so the bytes are copied out at once. The range
    // runs from the start to the file's length, whatever the current position.
    const BYTE* p = file.GetBufferPtr();
    return std::vector<BYTE>(p, p + file.GetLength());
}

/// A memory file holding a copy of bytes, ready to load from.
class LoadFile {
public:
    explicit LoadFile(const std::vector<BYTE>& bytes)
        : m_file(1024)
    {
        // An empty vector may return a null data pointer, so nothing is written and the file stays
        // at length zero.
        if (!bytes.empty())
            m_file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Writing leaves the position at the end; without the rewind the first read would find no
        // data.
        m_file.SeekToBegin();
    }
    // Returns the member itself, so this object must outlive an archive opened on it, and reads
    // move the shared position.
    CMemFile& file() { return m_file; }

private:
    CMemFile m_file;
};
