/*
 * Builds the exceptions of the framework and turns their causes into short messages. The AfxThrow
 * functions allocate the object with new and throw the pointer, so a handler catches a pointer and
 * ends with Delete(). For system calls, OsErrorToException first reduces errno to a cause, and
 * GetErrorMessage later uses that cause as an index into a table of texts.
 */
#include "Exceptions.h"

#include <cerrno>
#include <cstdio>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)

namespace {

BOOL CopyMessage(const char* text, char* lpszError, UINT nMaxError)
{
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    // A long text is cut to fit and still ends in a zero byte: with nMaxError 5, "bad path"
    // becomes "bad " and the result is still TRUE.
    std::snprintf(lpszError, nMaxError, "%s", text);
    return TRUE;
}

} // namespace

BOOL CException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT*) const
{
    // The base has no text, but the caller's buffer becomes an empty string so that it can be
    // printed even when FALSE is ignored.
    if (lpszError && nMaxError)
        lpszError[0] = '\0';
    return FALSE;
}

CArchiveException::CArchiveException(int cause, const char* lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName ? lpszArchiveName : "")
{
}

BOOL CArchiveException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT*) const
{
    // The order must match the cause enum of CArchiveException, because the cause is the index. A
    // new last cause also needs the bound below moved.
    static const char* const texts[] = {
        "no error",
        "archive error",
        "archive is read-only",
        "unexpected end of archive",
        "archive is write-only",
        "bad archive index",
        "bad class in archive",
        "bad schema in archive",
    };
    // m_cause is a public int and may hold a value outside the enum; -1 or 8, for example, gives
    // "archive error".
    const char* text = (m_cause >= 0 && m_cause <= badSchema) ? texts[m_cause] : texts[genericException];
    return CopyMessage(text, lpszError, nMaxError);
}

CFileException::CFileException(int cause, LONG lOsError, const char* lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName ? lpszFileName : "")
{
}

BOOL CFileException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT*) const
{
    // The order follows the cause enum of CFileException, from none (0) to endOfFile (14).
    static const char* const texts[] = {
        "no error",
        "file error",
        "file not found",
        "bad path",
        "too many open files",
        "access denied",
        "invalid file",
        "cannot remove the current folder",
        "folder full",
        "bad seek",
        "hardware I/O error",
        "sharing violation",
        "lock violation",
        "disk full",
        "unexpected end of file",
    };
    const char* text = (m_cause >= 0 && m_cause <= endOfFile) ? texts[m_cause] : texts[genericException];
    return CopyMessage(text, lpszError, nMaxError);
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Several errno values share one cause, such as EACCES and EROFS under accessDenied, so the
    // exact error survives only in m_lOsError. Values without a case become genericException.
    switch (lOsError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ENOSPC:
        return diskFull;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    default:
        return genericException;
    }
}

void AfxThrowArchiveException(int cause, const char* lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, const char* lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowResourceException()
{
    throw new CResourceException;
}
