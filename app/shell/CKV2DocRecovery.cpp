// Recovery copies of a drawing document: made in the background for every changed document,
// listed in the profile section "DocumentRecovery", removed by a native save or by closing.
#include "CKV2Doc.h"

#include "AtomicFile.h"
#include "CKV2App.h"
#include "CompoundFile.h"
#include "Cp932.h"
#include "DocumentName.h"
#include "FileTool.h"
#include "RecoveryWriter.h"
#include "Registry.h"
#include "StorageTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kDocumentRecovery[] = "DocumentRecovery";
const char kOriginalFilePath[] = "OriginalFilePath";
const char kRecoveryFilePath[] = "RecoveryFilePath";

// The names a document tries for its copy before it goes without one.
constexpr int kMaxRecoveryNames = 1000;

RecoveryWriter* Writer()
{
    CKV2App* app = AfxGetApp();
    return app ? &app->GetRecoveryWriter() : nullptr;
}

// The title without its markers.
QString TitleText(const CString& title)
{
    QString text = DocumentNameText(title);
    for (const char* marker : {" [復旧図面]", " [読み取り専用]"}) {
        const QString suffix = QString::fromUtf8(marker);
        if (text.endsWith(suffix))
            text.chop(suffix.size());
    }
    return text;
}

// The file name without folder and extension.
QString NamePart(const QString& path)
{
    QString name = path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

bool IsForeignDrawing(int type)
{
    return type == FileTypeDxf || type == FileTypeDwg || type == FileTypeJwc || type == FileTypeJww || type == FileTypeSfc || type == FileTypeP21;
}

// The folder and its missing parents, private to the user.
bool MakeFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    for (qsizetype end = 1; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '/')
            continue;
        const QByteArray part = path.left(end);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info { };
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Only a regular file directly inside the data folder, named by a clean absolute path, is ours
// to delete: a restored document's path came from the profile.
bool IsDeletableRecoveryFile(const QString& path)
{
    const QString folder = GetAppDataFolder();
    if (folder.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return false;
    if (QDir::cleanPath(QFileInfo(path).path()) != QDir::cleanPath(folder))
        return false;
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

CString CKV2Doc::GetRecoverySectionPath()
{
    const CKV2App* app = AfxGetApp();
    return app ? app->GetRegistryPath(kDocumentRecovery) : CString();
}

QString CKV2Doc::GetRecoveryOriginalPath() const
{
    const QString path = DocumentNameText(GetPathName());
    if (path.isEmpty())
        return TitleText(GetTitle());
    if (IsForeignDrawing(FileTool::GetFileType(GetPathName().GetString())))
        return NamePart(path);
    return path;
}

CString CKV2Doc::GetRecoveryFilePath()
{
    if (!m_recoveryFilePath.IsEmpty())
        return m_recoveryFilePath;
    const QString folder = GetAppDataFolder();
    if (folder.isEmpty() || !MakeFolder(folder))
        return CString();
    const QString name = NamePart(TitleText(GetTitle()));
    for (int number = 0; number < kMaxRecoveryNames; ++number) {
        const QString candidate = folder + QLatin1Char('~') + (number == 0 ? name : QStringLiteral("%1 (%2)").arg(name).arg(number)) + QStringLiteral(".kvr");
        // Made new: another document's copy or one left by a crashed run is never taken over.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            m_recoveryFilePath = CString(candidate.toStdString());
            return m_recoveryFilePath;
        }
        // Any other failure would meet every name alike.
        if (errno != EEXIST)
            break;
    }
    return CString();
}

CString CKV2Doc::GetRecoveryKeyName()
{
    if (!m_recoveryKeyName.IsEmpty())
        return m_recoveryKeyName;
    const CString sectionPath = GetRecoverySectionPath();
    RegistryKey section;
    if (sectionPath.IsEmpty() || !section.Create(sectionPath))
        return CString();
    const std::vector<CString> taken = section.EnumSubKeys();
    for (int number = 1; number > 0; ++number) {
        const CString name(std::to_string(number));
        if (std::find(taken.begin(), taken.end(), name) != taken.end())
            continue;
        RegistryKey entry;
        if (!entry.CreateSubKey(section, name))
            return CString();
        m_recoveryKeyName = name;
        return m_recoveryKeyName;
    }
    return CString();
}

void CKV2Doc::RemoveRecoveryEntry()
{
    if (m_recoveryKeyName.IsEmpty())
        return;
    const CString sectionPath = GetRecoverySectionPath();
    if (!sectionPath.IsEmpty())
        RegistryKey::DeleteKey(sectionPath + m_recoveryKeyName);
    m_recoveryKeyName.Empty();
}

BOOL CKV2Doc::SaveRecoveryCopy()
{
    if (!m_restoredOriginalPath.IsEmpty())
        return FALSE;
    if (!m_recoveryNeeded)
        return TRUE;
    RecoveryWriter* writer = Writer();
    if (writer == nullptr)
        return FALSE;
    // The timer also fires in the modal loops of a save, and a copy may still be on its way:
    // this document waits for the next cycle.
    if (m_saveActive || m_recoverySaveActive || writer->IsPending(this))
        return FALSE;
    const CString path = GetRecoveryFilePath();
    // Not tried again before the next change, whatever comes of it.
    m_recoveryNeeded = 0;
    if (path.IsEmpty())
        return FALSE;

    const BOOL savedRemember = m_bRemember;
    m_bRemember = FALSE;
    m_recoverySaveActive = 1;
    BOOL started = FALSE;
    try {
        started = DoSave(path.str().c_str(), FALSE);
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
    m_recoverySaveActive = 0;
    m_bRemember = savedRemember;
    m_recoveryNeeded = 0;
    return started;
}

BOOL CKV2Doc::HandRecoveryCopyToWriter(const char* lpszPathName)
{
    RecoveryWriter* writer = Writer();
    if (writer == nullptr || lpszPathName == nullptr || *lpszPathName == '\0')
        return FALSE;
    std::vector<BYTE> bytes;
    try {
        CStorage storage;
        SaveToStorage(storage, nullptr);
        bytes = CCompoundFile::WriteMemory(storage);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    } catch (const std::exception&) {
        return FALSE;
    }
    const CString path(lpszPathName);
    return writer->Submit(this, path.str(), std::move(bytes),
        [this, path](BOOL written) { OnRecoveryCopyWritten(path, written); });
}

void CKV2Doc::OnRecoveryCopyWritten(const CString& path, BOOL written)
{
    // A failed write left the earlier copy and its entry as they were.
    if (!written)
        return;
    const CString key = GetRecoveryKeyName();
    if (key.IsEmpty())
        return;
    // The copy is in place before its entry names it, so a crash never lists a partial file.
    RegistryKey entry;
    if (!entry.Create(GetRecoverySectionPath() + key))
        return;
    entry.SetString(kOriginalFilePath, GetRecoveryOriginalPath());
    entry.SetString(kRecoveryFilePath, DocumentNameText(path));
}

BOOL CKV2Doc::DeleteRecoveryCopy()
{
    // The copy on its way lands first, so nothing is left behind.
    if (RecoveryWriter* writer = Writer())
        writer->Wait(this);
    m_recoveryNeeded = 0;
    RemoveRecoveryEntry();
    if (m_recoveryFilePath.IsEmpty())
        return TRUE;
    const QString path = DocumentNameText(m_recoveryFilePath);
    const QByteArray native = QFile::encodeName(path);
    struct stat info { };
    if (::lstat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            m_recoveryFilePath.Empty();
        return TRUE;
    }
    // Anything else that the path names is only forgotten, and so is the document's own file
    // (a restored copy saved over itself).
    const bool ownFile = !GetStorageFilePath().empty() && CAtomicFile::ResolveTarget(native.toStdString()) == GetStorageFilePath();
    if (!IsDeletableRecoveryFile(path) || ownFile) {
        m_recoveryFilePath.Empty();
        return TRUE;
    }
    if (::unlink(native.constData()) == 0 || errno == ENOENT)
        m_recoveryFilePath.Empty();
    return TRUE;
}
