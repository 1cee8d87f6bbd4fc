/*
 * Ties a list of owned client items to a storage tree and the file behind it. Opening reads the
 * file into a new tree and then calls LoadFromStorage; saving lets SaveToStorage fill a separate
 * tree, turns that into bytes and replaces the file with them. The tree, its writable flag, its
 * resolved path and the lock file form one state: ReleaseRootStorage clears them together, and a
 * successful open or a remembered save sets them together.
 */
#include "OleDocument.h"

#include "AtomicFile.h"
#include "CompoundFile.h"
#include "Exceptions.h"
#include "File.h"
#include "OleClientItem.h"
#include "StorageTree.h"

#include <QtGlobal>

#include <cerrno>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Works on the text alone: "a.doc" gives ".", "/a.doc" gives "/" and "/home/a.doc" gives "/home".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// For the superuser access() succeeds even on mode 0444, so the bits are tested too: 0444 & 0222
// is 0, which counts as read-only. A path that does not exist fails at stat.
bool CanWrite(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

} // namespace

IMPLEMENT_DYNAMIC(COleDocument, CDocument)

COleDocument::COleDocument() = default;

COleDocument::~COleDocument()
{
    while (!m_items.IsEmpty()) {
        auto* item = static_cast<COleClientItem*>(m_items.RemoveHead());
        // Clearing the back pointer first keeps the item's destructor from calling RemoveItem on a
        // document that is being destroyed.
        item->m_pDocument = nullptr;
        delete item;
    }
}

void COleDocument::AddItem(COleClientItem* pItem)
{
    if (pItem == nullptr || pItem->m_pDocument == this)
        return;
    if (pItem->m_pDocument)
        pItem->m_pDocument->RemoveItem(pItem);
    m_items.AddTail(pItem);
    pItem->m_pDocument = this;
}

void COleDocument::RemoveItem(COleClientItem* pItem)
{
    if (pItem == nullptr)
        return;
    if (POSITION pos = m_items.Find(pItem))
        m_items.RemoveAt(pos);
    if (pItem->m_pDocument == this)
        pItem->m_pDocument = nullptr;
}

COleClientItem* COleDocument::GetNextItem(POSITION& pos) const
{
    return static_cast<COleClientItem*>(m_items.GetNext(pos));
}

void COleDocument::DeleteContents()
{
    while (!m_items.IsEmpty()) {
        auto* item = static_cast<COleClientItem*>(m_items.RemoveHead());
        item->m_pDocument = nullptr;
        delete item;
    }
}

BOOL COleDocument::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    CreateRootStorage(TRUE);
    return TRUE;
}

void COleDocument::CreateRootStorage(BOOL bWritable)
{
    // This also drops the path and the lock, so the next save treats its target as a foreign file
    // and starts from an empty tree.
    ReleaseRootStorage();
    m_rootStorage = std::make_unique<CStorage>();
    m_rootWritable = bWritable ? TRUE : FALSE;
}

void COleDocument::ReleaseRootStorage()
{
    m_rootStorage.reset();
    m_rootWritable = FALSE;
    m_storagePath.clear();
    if (m_lockFile) {
        m_lockFile->Abort();
        m_lockFile.reset();
    }
}

bool COleDocument::IsFileWritable(const char* lpszPathName)
{
    const std::string path = CAtomicFile::ResolveTarget(lpszPathName ? lpszPathName : "");
    return CanWrite(path) && CanWrite(FolderOf(path));
}

bool COleDocument::IsFileLocked(const char* lpszPathName)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. A file that cannot be
    // opened, such as one not yet created, counts as unlocked.
    const int fd = ::open(lpszPathName ? lpszPathName : "", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A flock belongs to the open file description, so this probe conflicts even with a lock held
    // by the same process; OnSaveDocument therefore skips it for its own locked file. If the probe
    // gets the lock, closing fd gives it up again.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

BOOL COleDocument::OnOpenDocument(const char* lpszPathName)
{
    const char* path = lpszPathName ? lpszPathName : "";
    DeleteContents();
    ReleaseRootStorage();
    SetModifiedFlag(TRUE);
    try {
        // The lock first, so that no one replaces the file between the read and the lock.
        std::unique_ptr<CFile> lock;
        if (IsFileWritable(path)) {
            lock = std::make_unique<CFile>();
            // Failing to get the lock is no error: the file is still read, but m_rootWritable ends
            // up FALSE.
            if (!lock->Open(path, CFile::modeReadWrite | CFile::shareDenyWrite))
                lock.reset();
        }
        auto tree = std::make_unique<CStorage>();
        CCompoundFile::ReadFile(path, *tree);
        // The storage state is set before LoadFromStorage runs, so an override can already use
        // GetRootStorage and the path.
        m_rootStorage = std::move(tree);
        m_rootWritable = lock ? TRUE : FALSE;
        m_lockFile = std::move(lock);
        m_storagePath = CAtomicFile::ResolveTarget(path);
        LoadFromStorage();
    } catch (CException* e) {
        DeleteContents();
        ReleaseRootStorage();
        ReportSaveLoadException(path, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL COleDocument::OnSaveDocument(const char* lpszPathName)
{
    const char* path = lpszPathName ? lpszPathName : "";
    const std::string target = CAtomicFile::ResolveTarget(path);
    const bool ownFile = m_rootStorage && !m_storagePath.empty() && target == m_storagePath;
    // Saving works on a copy: elements that SaveToStorage does not touch are carried over into the
    // new file, and a failure leaves m_rootStorage as it was.
    CStorage storage = ownFile ? *m_rootStorage : CStorage();
    auto file = std::make_unique<CAtomicFile>();
    try {
        SaveToStorage(storage, nullptr);
        const std::vector<BYTE> bytes = CCompoundFile::WriteMemory(storage);
        // A file that another document holds open for writing is not replaced under it.
        if ((!ownFile || !m_lockFile) && IsFileLocked(target.c_str()))
            AfxThrowFileException(CFileException::sharingViolation, EWOULDBLOCK, path);
        CFileException error;
        if (!file->BeginReplace(target.c_str(), &error))
            AfxThrowFileException(error.m_cause, error.m_lOsError, path);
        size_t done = 0;
        while (done < bytes.size()) {
            // The length is passed as a UINT, so large output goes in pieces of at most 1 GiB: 2.5
            // GiB is written as 1, 1 and 0.5.
            const size_t chunk = std::min<size_t>(bytes.size() - done, 0x40000000);
            file->Write(bytes.data() + done, static_cast<UINT>(chunk));
            done += chunk;
        }
        if (!file->CommitReplace(&error))
            AfxThrowFileException(error.m_cause, error.m_lOsError, path);
    } catch (CException* e) {
        file->AbortReplace();
        ReportSaveLoadException(path, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    if (!m_bRemember) {
        file->Abort();
        return TRUE;
    }
    // The new file is the document's now, locked from before it took the name.
    if (m_lockFile)
        m_lockFile->Abort();
    m_lockFile = std::move(file);
    if (!m_rootStorage)
        m_rootStorage = std::make_unique<CStorage>();
    *m_rootStorage = std::move(storage);
    m_rootWritable = TRUE;
    m_storagePath = target;
    SetModifiedFlag(FALSE);
    return TRUE;
}

void COleDocument::OnCloseDocument()
{
    CDocument::OnCloseDocument();
    ReleaseRootStorage();
}

void COleDocument::SaveToStorage(CStorage&, CObject*)
{
}

void COleDocument::ReportSaveLoadException(const char* lpszPathName, CException* e, BOOL bSaving, UINT)
{
    // Zeroed so that a null exception is logged with an empty text.
    char text[512] = {};
    if (e)
        e->GetErrorMessage(text, sizeof(text));
    qWarning("%s %s failed: %s", bSaving ? "saving" : "reading", lpszPathName ? lpszPathName : "", text);
}
