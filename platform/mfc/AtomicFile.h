// Whole-file replacement: a new content never leaves its target half written.
#pragma once

#include "File.h"

#include <string>
#include <sys/types.h>

/// A file written in place of another. BeginReplace creates a temporary file beside the
/// target (exclusively, and locked against other writers); the caller writes it through the
/// CFile interface; CommitReplace flushes it, gives it the target's permission bits, renames
/// it over the target and flushes the folder. Until then the target stays whole; a failure,
/// AbortReplace, Close or destruction removes the temporary file. After the commit the object
/// is the open target, still locked.
///
/// A symbolic link is kept: the file it points to is the one replaced. A target that exists
/// and is no regular file (folder, FIFO, device) is refused.
class CAtomicFile : public CFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile() override;

    /// FALSE, with the cause in pError, when the target is refused or no temporary file can be
    /// made.
    BOOL BeginReplace(const char* lpszTarget, CFileException* pError = nullptr);
    /// FALSE, with the cause in pError and the temporary file removed, when a step fails.
    BOOL CommitReplace(CFileException* pError = nullptr);
    /// Removes the unfinished temporary file; nothing when none is pending.
    void AbortReplace();
    bool IsReplacing() const { return m_pending; }

    /// Before the commit an unfinished replacement is abandoned.
    void Close() override;
    void Abort() override;
    void Write(const void* lpBuf, UINT nCount) override;

    /// The bytes become the whole content of the target, in one replacement.
    static BOOL ReplaceFile(const char* lpszTarget, const void* lpData, size_t nSize, CFileException* pError = nullptr);

    /// The file a path stands for: the path itself, or the final target of a symbolic link.
    static std::string ResolveTarget(const std::string& path);

    /// Test hook: writes to temporary files fail (disk full) once this many bytes have gone
    /// to one; a negative value ends the fault.
    static void SetWriteFaultForTesting(LONGLONG nBytes);

private:
    std::string m_target;
    std::string m_temp;
    mode_t m_mode = 0;
    bool m_keepMode = false;
    bool m_pending = false;
    ULONGLONG m_written = 0;
};
