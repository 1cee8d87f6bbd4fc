/*
 * Replaces a file as a whole, so that other programs see either the old content or the new.
 * BeginReplace opens a hidden temporary file beside the target, Write fills it, and CommitReplace
 * syncs it and renames it over the target. Until that rename the target is untouched, and
 * m_pending marks this phase: closing, aborting or destroying the object while it is set discards
 * the temporary file.
 */
#include "AtomicFile.h"

#include "Exceptions.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives "." for a bare name, "/" for "/a" and "/x" for "/x/a".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Fills pError when the caller passed one and returns FALSE, so that a failing step can report and
// leave in one statement.
BOOL Fail(CFileException* pError, int osError, const std::string& path)
{
    if (pError) {
        pError->m_lOsError = osError;
        pError->m_cause = CFileException::OsErrorToException(osError);
        pError->m_strFileName = path.c_str();
    }
    return FALSE;
}

// Shared by the whole process; a negative value turns the simulated fault off.
std::atomic<LONGLONG> g_writeFault{-1};

// Makes the rename itself durable. Errors are ignored because the new file is already in place by
// then.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CAtomicFile::~CAtomicFile()
{
    AbortReplace();
}

// Follows symbolic links to the file behind them, since a rename onto the link would replace the
// link itself. A path that does not exist is returned as it is.
std::string CAtomicFile::ResolveTarget(const std::string& path)
{
    std::string current = path;
    // As many links as the system itself follows.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st { };
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof(buffer) - 1);
        if (n <= 0)
            return current;
        std::string next(buffer, static_cast<size_t>(n));
        // A relative link counts from the folder that holds the link, not from the current
        // directory.
        if (next[0] != '/')
            next = FolderOf(current) + "/" + next;
        current = next;
    }
    return current;
}

BOOL CAtomicFile::BeginReplace(const char* lpszTarget, CFileException* pError)
{
    // A replacement still pending is discarded here, not committed.
    if (IsOpen())
        Close();
    const std::string target = ResolveTarget(lpszTarget ? lpszTarget : "");
    if (target.empty())
        return Fail(pError, ENOENT, target);
    struct stat st { };
    m_keepMode = false;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return Fail(pError, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, target);
        // The permissions are remembered for CommitReplace, because the temporary file starts with
        // default ones. A target that does not exist yet keeps those defaults.
        m_mode = st.st_mode & 07777;
        m_keepMode = true;
    } else if (errno != ENOENT) {
        return Fail(pError, errno, target);
    }

    const std::string folder = FolderOf(target);
    const size_t slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device seed;
    std::mt19937 random(seed());
    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "%08x", static_cast<unsigned>(random()));
        // The temporary file must share the target's folder, because a rename cannot cross file
        // systems.
        temp = folder + "/." + name + "." + suffix + ".tmp";
        // A new file of this process only: never one that someone placed there.
        fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a name already taken is worth another random suffix; other errors end the attempt
        // at once.
        if (fd < 0 && errno != EEXIST)
            return Fail(pError, errno, target);
    }
    if (fd < 0)
        return Fail(pError, EEXIST, target);
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_hFile = fd;
    m_strFileName = target.c_str();
    m_target = target;
    m_temp = temp;
    m_pending = true;
    m_written = 0;
    return TRUE;
}

BOOL CAtomicFile::CommitReplace(CFileException* pError)
{
    if (!m_pending)
        return Fail(pError, EINVAL, m_target);
    // The sync comes before the rename, so that the name does not point to data that a crash could
    // still lose. The error code is kept in a variable because the cleanup's own system calls may
    // change errno.
    int error = 0;
    if (::fsync(m_hFile) != 0)
        error = errno;
    else if (m_keepMode && ::fchmod(m_hFile, m_mode) != 0)
        error = errno;
    else if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        AbortReplace();
        return Fail(pError, error, m_target);
    }
    m_pending = false;
    m_temp.clear();
    SyncFolder(FolderOf(m_target));
    return TRUE;
}

void CAtomicFile::AbortReplace()
{
    if (!m_pending)
        return;
    // Cleared first, so a repeated call, such as the one from the destructor, does nothing.
    m_pending = false;
    CFile::Abort();
    ::unlink(m_temp.c_str());
    m_temp.clear();
}

// Closing does not commit: without an earlier CommitReplace the written data is thrown away.
void CAtomicFile::Close()
{
    if (m_pending) {
        AbortReplace();
        return;
    }
    CFile::Close();
}

void CAtomicFile::Abort()
{
    if (m_pending) {
        AbortReplace();
        return;
    }
    CFile::Abort();
}

void CAtomicFile::Write(const void* lpBuf, UINT nCount)
{
    const LONGLONG fault = g_writeFault.load();
    if (m_pending && fault >= 0 && m_written + nCount > static_cast<ULONGLONG>(fault)) {
        // Writes just the part that still fits before failing, as a full disk would: with a limit
        // of 10 and 8 bytes written, a block of 5 stores 2 and then throws.
        const ULONGLONG room = static_cast<ULONGLONG>(fault) > m_written ? static_cast<ULONGLONG>(fault) - m_written : 0;
        CFile::Write(lpBuf, static_cast<UINT>(room));
        m_written += room;
        AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
    }
    CFile::Write(lpBuf, nCount);
    m_written += nCount;
}

void CAtomicFile::SetWriteFaultForTesting(LONGLONG nBytes)
{
    g_writeFault.store(nBytes);
}

BOOL CAtomicFile::ReplaceFile(const char* lpszTarget, const void* lpData, size_t nSize, CFileException* pError)
{
    CAtomicFile file;
    if (!file.BeginReplace(lpszTarget, pError))
        return FALSE;
    try {
        const char* p = static_cast<const char*>(lpData);
        while (nSize > 0) {
            // Write takes a 32-bit count, so larger data goes out in pieces of at most 1 GiB. A
            // size of 0 skips the loop and commits an empty file.
            const UINT chunk = nSize > 0x40000000 ? 0x40000000u : static_cast<UINT>(nSize);
            file.Write(p, chunk);
            p += chunk;
            nSize -= chunk;
        }
    } catch (CFileException* e) {
        // The details are copied before Delete releases the exception.
        if (pError) {
            pError->m_cause = e->m_cause;
            pError->m_lOsError = e->m_lOsError;
            pError->m_strFileName = e->m_strFileName;
        }
        e->Delete();
        file.AbortReplace();
        return FALSE;
    }
    if (!file.CommitReplace(pError))
        return FALSE;
    // The data is on disk already: only the descriptor is left to release.
    file.CFile::Abort();
    return TRUE;
}
