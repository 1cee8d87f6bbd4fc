/*
 * Provides file access over a POSIX descriptor and the same interface over a block of memory. In
 * CFile a descriptor of -1 means closed; reads, writes and seeks throw a CFileException when the
 * system call fails, while Open fills in the caller's exception object and returns FALSE. CMemFile
 * replaces those operations and tracks capacity, length and position itself, calling GrowFile
 * before it writes beyond its block. Its m_bAutoDelete flag records whether the block belongs to
 * the file and is freed by Close.
 */
#include "File.h"

#include "Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CFile::CFile() = default;

CFile::CFile(const char* lpszFileName, UINT nOpenFlags)
{
    // Open fills this object in on failure, and throwing it hands it to the catcher. After a
    // successful open nobody else holds it, so it is deleted here.
    CFileException* e = new CFileException;
    if (!Open(lpszFileName, nOpenFlags, e))
        throw e;
    e->Delete();
}

CFile::~CFile()
{
    // The descriptor is closed directly because Close can throw, and an exception leaving a
    // destructor ends the program.
    if (m_hFile >= 0)
        ::close(m_hFile);
}

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_hFile >= 0)
        Close();
    int flags = 0;
    // The low two bits choose the access; the value 3, which has no name in the enum, is treated
    // as read-write.
    switch (nOpenFlags & 3) {
    case modeRead:
        flags = O_RDONLY;
        break;
    case modeWrite:
        flags = O_WRONLY;
        break;
    default:
        flags = O_RDWR;
        break;
    }
    // Truncation waits until the sharing lock is held, so a locked file is never cut.
    const bool truncate = (nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate);
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT;
    // Set whatever modeNoInherit says, so a program started with exec does not inherit the
    // descriptor.
    flags |= O_CLOEXEC;
    m_strFileName = lpszFileName ? lpszFileName : "";
    // The error number is passed by value, so the close here cannot overwrite it through errno.
    auto fail = [&](int fd, int osError, int cause) {
        if (fd >= 0)
            ::close(fd);
        if (pError) {
            pError->m_lOsError = osError;
            pError->m_cause = cause;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    };
    const int fd = ::open(m_strFileName, flags, 0666);
    if (fd < 0)
        return fail(-1, errno, CFileException::OsErrorToException(errno));
    // POSIX lets a directory be opened for reading, so it is refused here with the same cause that
    // EISDIR gives when one is opened for writing.
    struct stat st { };
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        return fail(fd, EISDIR, CFileException::accessDenied);
    const int lock = SharingLock(nOpenFlags);
    // LOCK_NB makes a conflict fail at once with EWOULDBLOCK instead of waiting for the other
    // holder. The lock belongs to the open descriptor and goes away when that is closed.
    if (lock != 0 && ::flock(fd, lock | LOCK_NB) != 0) {
        const int error = errno;
        return fail(fd, error, error == EWOULDBLOCK ? CFileException::sharingViolation
                                                    : CFileException::OsErrorToException(error));
    }
    if (truncate && ::ftruncate(fd, 0) != 0)
        return fail(fd, errno, CFileException::OsErrorToException(errno));
    // Stored only after every step has succeeded, so a failed Open leaves the object closed.
    m_hFile = fd;
    return TRUE;
}

int CFile::SharingLock(UINT nOpenFlags)
{
    // These bits hold the sharing mode. shareDenyWrite with modeRead (0x20) takes a shared lock,
    // so two such readers can coexist; with modeWrite (0x21) the lock is exclusive.
    switch (nOpenFlags & 0x70) {
    case shareExclusive:
    case shareDenyRead:
        return LOCK_EX;
    case shareDenyWrite:
        // A writer that denies writing keeps other writers and deny-write readers out.
        return (nOpenFlags & 3) == modeRead ? LOCK_SH : LOCK_EX;
    default:
        return 0;
    }
}

void CFile::Close()
{
    if (m_hFile >= 0) {
        const int r = ::close(m_hFile);
        // Cleared before the throw, so the destructor does not close the same descriptor number
        // again.
        m_hFile = -1;
        if (r != 0)
            AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
    }
}

void CFile::Abort()
{
    if (m_hFile >= 0) {
        ::close(m_hFile);
        m_hFile = -1;
    }
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_hFile < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // One read may deliver less than was asked, so the loop runs until nCount bytes or the end of
    // the file. With 6 bytes left and nCount 10, it gets 6, then 0, and returns 6. A call
    // interrupted by a signal is repeated.
    UINT total = 0;
    char* p = static_cast<char*>(lpBuf);
    while (total < nCount) {
        const ssize_t r = ::read(m_hFile, p + total, nCount - total);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
        }
        if (r == 0)
            break;
        total += static_cast<UINT>(r);
    }
    return total;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_hFile < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // Returns only when all nCount bytes have been accepted; if it throws, some of them may
    // already be in the file.
    UINT total = 0;
    const char* p = static_cast<const char*>(lpBuf);
    while (total < nCount) {
        const ssize_t r = ::write(m_hFile, p + total, nCount - total);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
        }
        total += static_cast<UINT>(r);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // A value other than begin or current counts from the end of the file.
    const int whence = nFrom == begin ? SEEK_SET : (nFrom == current ? SEEK_CUR : SEEK_END);
    const off_t r = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
    if (r < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st { };
    if (m_hFile < 0 || ::fstat(m_hFile, &st) != 0)
        AfxThrowFileException(CFileException::invalidFile, errno, m_strFileName);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
}

ULONGLONG CFile::GetPosition() const
{
    // Moving by 0 from the current place reports the position without changing it.
    const off_t r = ::lseek(m_hFile, 0, SEEK_CUR);
    if (r < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(r);
}

void CFile::Flush()
{
    // EINVAL means the descriptor is of a kind that cannot be synchronised, such as a pipe, and is
    // not treated as an error.
    if (m_hFile >= 0 && ::fsync(m_hFile) != 0 && errno != EINVAL)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, m_strFileName);
}

CString CFile::GetFileName() const
{
    // Either separator ends the folder part. Without one, both searches give -1 and Mid(0) returns
    // the whole name.
    const int slash = std::max(m_strFileName.ReverseFind('/'), m_strFileName.ReverseFind('\\'));
    return m_strFileName.Mid(slash + 1);
}

void CFile::Remove(const char* lpszFileName)
{
    if (::unlink(lpszFileName) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, lpszFileName);
}

void CFile::Rename(const char* lpszOldName, const char* lpszNewName)
{
    // An existing file with the new name is replaced, as POSIX rename does.
    if (std::rename(lpszOldName, lpszNewName) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, lpszOldName);
}

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes ? nGrowBytes : 1024)
{
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    // The base destructor knows only about the descriptor, so an owned block has to be freed here.
    Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Close();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = nBufferSize;
    // A fixed buffer counts as existing content, a growable one as empty space. A 100-byte buffer
    // gives length 100 with nGrowBytes 0, but length 0 with nGrowBytes 16.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_nPosition = 0;
    m_nGrowBytes = nGrowBytes;
    m_bAutoDelete = false;
}

BYTE* CMemFile::Detach()
{
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    // The object becomes an empty file that owns what it allocates next, and a growth size of 0 is
    // replaced so that it can be written again.
    m_bAutoDelete = true;
    if (m_nGrowBytes == 0)
        m_nGrowBytes = 1024;
    return p;
}

void CMemFile::Close()
{
    if (m_bAutoDelete && m_lpBuffer)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = true;
}

void CMemFile::GrowFile(size_t dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    // A fixed buffer cannot be enlarged, so writing past its end raises a memory exception.
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // m_nGrowBytes is a minimum capacity, not a step. From an empty file with 1024, a need for
    // 3000 bytes goes 1024, 2048, 4096. Doubling keeps many small writes from reallocating each
    // time.
    size_t newSize = std::max<size_t>(m_nBufferSize, m_nGrowBytes);
    while (newSize < dwNewLen)
        newSize *= 2;
    BYTE* p = nullptr;
    if (m_bAutoDelete) {
        p = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    } else {
        // A caller's buffer that may grow: copy it into one of ours.
        p = static_cast<BYTE*>(std::malloc(newSize));
        if (p && m_lpBuffer)
            std::memcpy(p, m_lpBuffer, m_nFileSize);
    }
    // The members still describe the old block at this point, so a failed allocation leaves the
    // content intact.
    if (p == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = p;
    m_nBufferSize = newSize;
    m_bAutoDelete = true;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // The position may lie past the end after a Seek; returning here also keeps the subtraction
    // below from wrapping around.
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    const size_t n = std::min<size_t>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    const size_t end = m_nPosition + nCount;
    GrowFile(end);
    // Fills the gap left by a Seek past the end, since those bytes may be uninitialised. With
    // length 10 and position 15, writing 5 bytes clears bytes 10 to 14 and makes the length 20.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = 0;
    if (nFrom == current)
        base = static_cast<LONGLONG>(m_nPosition);
    else if (nFrom == end)
        base = static_cast<LONGLONG>(m_nFileSize);
    // There is no upper limit: a position past the end is accepted, and the block grows only at
    // the next Write.
    const LONGLONG pos = base + lOff;
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<size_t>(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    GrowFile(static_cast<size_t>(dwNewLen));
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<size_t>(dwNewLen) - m_nFileSize);
    m_nFileSize = static_cast<size_t>(dwNewLen);
    // Shortening pulls the position back to the new end, whereas CFile leaves the descriptor's
    // offset where it was.
    if (m_nPosition > m_nFileSize)
        m_nPosition = m_nFileSize;
}
