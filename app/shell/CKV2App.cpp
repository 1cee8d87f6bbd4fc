/*
 * Runs the application from start to exit: it hands the command-line file to a running instance or
 * builds the main window, and owns the options, the document templates and the recent files. Opens
 * of all kinds end in the first template, after the path has been made absolute. InitInstance
 * loads the stored settings and ExitInstance writes them back, which needs the registry key and
 * profile name set beforehand. A single-shot timer writes recovery copies of the open drawings,
 * and the next start offers those left behind.
 */
#include "CKV2App.h"

#include "AppCommandOptions.h"
#include "CAboutDlg.h"
#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CKV2Doc.h"
#include "CKV2DocTemplate.h"
#include "CKV2FileDialog.h"
#include "CKV2TabView.h"
#include "CMainFrame.h"
#include "CommandImages.h"
#include "CommandManager.h"
#include "DialogService.h"
#include "DocumentName.h"
#include "Draw2dDocument.h"
#include "DrawEnvironment.h"
#include "FeatureTrackerFactory.h"
#include "FileTool.h"
#include "InstanceChannel.h"
#include "KV2ProductInfo.h"
#include "LayerTableViewState.h"
#include "OptionSettings.h"
#include "PrinterCatalog.h"
#include "Registry.h"
#include "RecoveryWriter.h"
#include "StylePropertyListPickers.h"
#include "CSplashWnd.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set at the end of the constructor and cleared by the destructor if it still names that object,
// so AfxGetApp returns null outside the application's lifetime.
CKV2App* g_app = nullptr;

const char kLayerTableView[] = "LayerTableView";
const char kSettings[] = "Settings";
const char kDocumentRecovery[] = "DocumentRecovery";
const char kOriginalFilePath[] = "OriginalFilePath";
const char kRecoveryFilePath[] = "RecoveryFilePath";

// The commands of the recent files of the File menu.
constexpr UINT kFirstRecentFile = 57616;
// Inclusive, so the range holds 16 commands. The list may be shorter; OnOpenRecentFile ignores an
// id past its end.
constexpr UINT kLastRecentFile = 57631;

// The numbers tried for a free name of a reopened recovery copy.
constexpr int kMaxRecoveryNames = 1000;

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

bool IsRegularFile(const QString& path)
{
    // lstat does not follow a symbolic link, so a link with a copy's name is not taken for a
    // regular file. A missing path gives false as well.
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether the path names something directly inside the data folder, by a clean absolute path.
bool IsInDataFolder(const QString& path, const QString& folder)
{
    // A path with "." or ".." parts is refused: the kernel resolves them after symbolic links.
    if (path.isEmpty() || folder.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return false;
    // Both sides are cleaned because the folder carries a trailing slash and the parent path does
    // not. The parent must match exactly, so a file in a subfolder is refused.
    return QDir::cleanPath(QFileInfo(path).path()) == QDir::cleanPath(folder);
}

// A copy as the recovery cycle writes it: "~*.kvr" directly inside the data folder.
bool IsRecoveryCopyPath(const QString& path, const QString& folder)
{
    const QString name = QFileInfo(path).fileName();
    // The tilde and ".kvr" make five characters, so at least one more must stand between them:
    // "~a.kvr" passes and "~.kvr" does not.
    return IsInDataFolder(path, folder) && name.startsWith(QLatin1Char('~')) && name.endsWith(QStringLiteral(".kvr")) && name.size() > 5;
}

// The name of a reopened copy, from the original's file name: its name part and extension
// (".kvc" when it has none, or one that no drawing file has), numbered from 2 when taken.
QString ReopenedCopyName(const QString& original, int number)
{
    // The original may be a path with backslashes, which QFileInfo does not split on this
    // platform: "C:\work\plan.kvc" is cut to "plan.kvc" first. A path with forward slashes passes
    // through section unchanged and is split by fileName.
    const QFileInfo info(original.section(QLatin1Char('\\'), -1));
    QString base = info.completeBaseName();
    QString suffix = info.suffix();
    const FileType type = FileTool::GetFileType(info.fileName().toUtf8().constData());
    if (type != FileTypeKvc && type != FileTypeKvt && type != FileTypeKvb && type != FileTypeKvr) {
        // "plan.v2", the name part of a foreign file "plan.v2.dxf", keeps its whole name.
        base = info.fileName();
        suffix = QStringLiteral("kvc");
    }
    // None of these can serve as a file name. The empty result tells the caller to find a name
    // elsewhere.
    if (base.isEmpty() || base == QStringLiteral(".") || base == QStringLiteral(".."))
        return {};
    // For "plan.kvc", number 1 gives "plan.kvc" and number 2 gives "plan (2).kvc".
    // IsReopenedCopyPath takes names of this form apart again, so both must change together.
    return (number <= 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(number)) + QLatin1Char('.') + suffix;
}

// A copy that an earlier start reopened: in the data folder, under a name made from the
// original's; its entry stays until the drawing is saved or closed.
bool IsReopenedCopyPath(const QString& path, const QString& original, const QString& folder)
{
    if (!IsInDataFolder(path, folder) || original.isEmpty())
        return false;
    const QString name = QFileInfo(path).fileName();
    const QString first = ReopenedCopyName(original, 1);
    if (first.isEmpty())
        return false;
    if (name == first)
        return true;
    // "<name> (<n>).<ext>" with n from 2.
    const QString stem = QFileInfo(first).completeBaseName() + QStringLiteral(" (");
    const QString tail = QStringLiteral(").") + QFileInfo(first).suffix();
    if (!name.startsWith(stem) || !name.endsWith(tail))
        return false;
    bool ok = false;
    const int number = name.mid(stem.size(), name.size() - stem.size() - tail.size()).toInt(&ok);
    // Building the name again from the parsed number refuses other spellings of it: "plan
    // (02).kvc" parses as 2, but the rebuilt name is "plan (2).kvc", which differs.
    return ok && number >= 2 && name == ReopenedCopyName(original, number);
}

// Moves the file to the new name unless that name exists; errno tells why it failed.
bool RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel checks for the target and moves the file in one step, so a file created in
    // between by another program is not overwritten.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean that the kernel or the file system does not support the call or its
    // flag. Any other error is final and stays in errno, where the caller looks for EEXIST.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the flag: a hard link fails on an existing name just the same.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

// The path as the open commands take it: one leading quote skipped, cut at the last quote,
// made absolute, a symbolic link followed. Empty when it cannot be had or is too long.
QString NormalizeOpenPath(const QString& path)
{
    QString text = path;
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    // Searched after the leading quote is gone: "a.kvc" in quotes followed by more text becomes
    // a.kvc, while a text with nothing but a leading quote is kept whole.
    const qsizetype quote = text.lastIndexOf(QLatin1Char('"'));
    if (quote >= 0)
        text.truncate(quote);
    // An embedded null character would end the path early once it is passed on as a C string.
    if (text.isEmpty() || text.contains(QChar(0)))
        return {};
    QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(text));
    const QFileInfo info(absolute);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        // A link whose target is missing has no canonical path. The target it names is used then,
        // so a later open fails on that name and not on the link's.
        absolute = target.isEmpty() ? QDir::cleanPath(info.absoluteDir().absoluteFilePath(info.symLinkTarget())) : target;
    }
    // The limit counts encoded bytes, not characters: a Japanese character takes three bytes in
    // UTF-8.
    if (QFile::encodeName(absolute).size() > InstanceChannel::kMaxPathBytes)
        return {};
    return absolute;
}

} // namespace

CKV2App* AfxGetApp()
{
    return g_app;
}

CKV2App::CKV2App()
    : CKV2App(Services())
{
}

// The command manager passes into this object's ownership, while the dialog service and the
// printer catalog stay with the caller and must outlive it. A service left empty gets its default:
// a new command manager, the CKV2Doc class, the desktop's URL opener or an own Qt dialog service.
CKV2App::CKV2App(Services services)
    : m_commandManager(services.commandManager ? services.commandManager.release() : new CommandManager),
      m_options(new OptionSettings),
      m_drawEnvironment(new DrawEnvironment),
      m_layerTableViewState(new LayerTableViewState),
      m_dialogs(services.dialogs),
      m_workArea(std::move(services.workArea)),
      m_documentClass(services.documentClass ? services.documentClass : RUNTIME_CLASS(CKV2Doc)),
      m_openUrl(std::move(services.openUrl)),
      m_printers(services.printers)
{
    if (!m_openUrl)
        m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    m_recoveryWriter = std::make_unique<RecoveryWriter>();
    m_commandOptions = std::make_unique<AppCommandOptions>(this);
    m_commandManager->SetOptions(m_commandOptions.get());
    m_commandManager->SetOptionStore(m_commandOptions.get());
    // Single shot, so no timeout can fall due while a backup round is still writing.
    // AutoBackupTimerProc arms the timer again when its round is over.
    m_autoBackupTimer.setSingleShot(true);
    connect(&m_autoBackupTimer, &QTimer::timeout, this, &CKV2App::AutoBackupTimerProc);
    m_productVersion.SetMajorVersion(2);
    m_productVersion.SetMinorVersion(15);
    m_productVersion.SetBuildNumber(0);
    m_productVersion.SetProductType(1);
    if (m_dialogs == nullptr) {
        m_ownDialogs = std::make_unique<QtDialogService>();
        m_dialogs = m_ownDialogs.get();
    }
    DialogService::SetCurrent(m_dialogs);
    g_app = this;
}

CKV2App::~CKV2App()
{
    // The timer and the instance server go first, because their callbacks reach into this object
    // and the main frame. The frame and its documents follow while the templates that manage the
    // documents still exist.
    m_autoBackupTimer.stop();
    m_instanceServer.reset();
    DestroyMainFrame();
    // A service installed by someone else in the meantime stays current.
    if (&DialogService::Current() == m_dialogs)
        DialogService::SetCurrent(nullptr);
    PropertyListPicker::SetMaker(nullptr);
    for (CDocTemplate* docTemplate : m_templates)
        delete docTemplate;
    m_templates.clear();
    // Deleted here, before the members are destroyed, so that the command options given to the
    // manager in the constructor outlive it.
    delete m_commandManager;
    m_commandManager = nullptr;
    delete m_options;
    m_options = nullptr;
    delete m_drawEnvironment;
    m_drawEnvironment = nullptr;
    delete m_layerTableViewState;
    m_layerTableViewState = nullptr;
    if (g_app == this)
        g_app = nullptr;
}

void CKV2App::ParseCommandLine(const QStringList& arguments)
{
    m_commandLineFile.clear();
    // Argument 0 is the program itself. The first argument that is neither empty nor a switch
    // wins: with "-x a.kvc b.kvc" the file is a.kvc, made absolute against the current folder, and
    // b.kvc is ignored.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // Switches of the other platform (embedding, automation, DDE) have no meaning here.
        if (arguments[i].isEmpty() || arguments[i].startsWith(QLatin1Char('-')))
            continue;
        m_commandLineFile = QDir::cleanPath(QDir::current().absoluteFilePath(arguments[i]));
        break;
    }
}

// FALSE is returned both when another instance took the file and when the start failed. The
// hand-off comes before any setting is loaded or window created, so a process that merely passes
// its file on leaves no trace in the stored settings.
BOOL CKV2App::InitInstance()
{
    // No object linking here: there is no OLE to start, no class factory and no server
    // registration; GDI+ is Qt's painter, which needs no start.

    // Another instance takes the file; when none answers, this one starts and opens it.
    if (!m_commandLineFile.isEmpty() && PassFileToRunningInstance(m_commandLineFile))
        return FALSE;
    m_instanceServer = std::make_unique<InstanceServer>(
        [this](int kind, const QByteArray& path) { return OnInstanceRequest(kind, path); });
    m_instanceServer->Listen();

    // The key and the profile name come before the first load, since GetRegistryPath builds its
    // paths from them.
    SetRegistryKey("VARNEL");
    SetProfileName("KV!! Kelvaro\\2.0");
    LoadStdProfileSettings(8);
    // Never started hidden, minimised, embedded or automated here: the splash always shows.
    CSplashWnd::EnableSplashScreen(TRUE);

    m_options->LoadFromRegistry();
    // ExitInstance saves settings when this is set. Without it, a process that ended at the
    // hand-off would write its untouched defaults over the stored values.
    m_profileLoaded = true;
    m_drawEnvironment->InitializeDefaults();
    RegisterFeatureTrackers();
    PropertyListPicker::SetMaker(&CreateStylePropertyListPicker);
    LoadLayerTableViewState();

    AddDocTemplate(new CKV2DocTemplate(111, m_documentClass, this));

    // The main window and the document windows show the program's icon.
    QApplication::setWindowIcon(LoadProgramIcon());
    auto* frame = new CMainFrame(this, m_workArea);
    m_mainFrame = frame;
    if (!frame->LoadFrame(110)) {
        DestroyMainFrame();
        return FALSE;
    }
    RegisterCommands();

    // Runs before the frame is shown, so the window appears with its document in place. A file
    // that cannot be opened ends the start.
    if (!ProcessCommandLine())
        return FALSE;
    frame->show();
    if (CChildFrame* child = frame->MDIGetActive()) {
        if (auto* tabView = dynamic_cast<CKV2TabView*>(child->GetActiveView()))
            tabView->ZoomDrawViewsToFit();
    }
    frame->UpdateCommandUI();

    // The question needs the main window as its parent. The backup timer is armed afterwards, so
    // the start sets off no backup round while the old entries are being worked through.
    OfferDocumentRecovery();
    if (m_options->GetAutoRecoverEnabled())
        ArmAutoBackupTimer();
    return TRUE;
}

int CKV2App::ExitInstance()
{
    m_autoBackupTimer.stop();
    if (m_instanceServer)
        m_instanceServer->Close();
    if (m_profileLoaded) {
        // The workspace is saved while the frame still exists; DestroyMainFrame below deletes it.
        if (m_mainFrame)
            m_mainFrame->SaveWorkspace();
        SaveStdProfileSettings();
        m_options->SaveToRegistry();
        SaveLayerTableViewState();
    }
    DestroyMainFrame();
    // Every copy still being written reaches its file and its entry.
    m_recoveryWriter->WaitAll();
    if (m_commandManager)
        m_commandManager->Shutdown();
    return 0;
}

// Picks one of three starts: a new drawing when no file was given, a new drawing made from a
// template file, or the named file itself. A null document from any of them becomes FALSE.
BOOL CKV2App::ProcessCommandLine()
{
    if (m_commandLineFile.isEmpty())
        return OnFileNew() != nullptr;
    const QByteArray utf8 = m_commandLineFile.toUtf8();
    if (FileTool::GetFileType(utf8.constData()) == FileTypeKvt)
        return OpenTemplateFile(m_commandLineFile) != nullptr;
    return OpenDocumentFile(m_commandLineFile) != nullptr;
}

// Works in two rounds: a probe finds out who is alive and who wants the file, then the open
// request goes out. Returns 1 once an instance has answered the open request, and 0 when this
// process has to open the file itself.
int CKV2App::PassFileToRunningInstance(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    const QStringList sockets = InstanceChannel::ListInstances(GetInstanceSocket());
    QStringList alive;
    QString target;
    for (const QString& socket : sockets) {
        // A negative answer means no reply, 1 picks the instance at once, and other answers count
        // as alive. If A gives -1, B gives 0 and C gives 1, alive is B, C and the target is C.
        const int answer = InstanceChannel::Send(socket, HandOffProbe, utf8);
        if (answer < 0)
            continue;
        alive << socket;
        if (answer == 1) {
            target = socket;
            break;
        }
    }
    if (alive.isEmpty())
        return 0;
    if (target.isEmpty())
        target = alive.front();
    // The target may have ended since the probe: the next one that answered takes it.
    alive.removeAll(target);
    // The target moves to the front and the others keep their order, so B, C with target C is
    // tried as C, B.
    alive.prepend(target);
    for (const QString& socket : alive) {
        if (InstanceChannel::Send(socket, HandOffOpen, utf8) >= 0)
            return 1;
    }
    return 0;
}

bool CKV2App::IsAnotherInstanceRunning() const
{
    for (const QString& socket : InstanceChannel::ListInstances(GetInstanceSocket())) {
        // One that does not answer in time, or is still starting, runs all the same.
        bool stale = false;
        if (InstanceChannel::Send(socket, HandOffProbe, QByteArray(), InstanceChannel::kTimeoutMs, &stale) >= 0 || !stale)
            return true;
    }
    return false;
}

QString CKV2App::GetInstanceSocket() const
{
    return m_instanceServer ? m_instanceServer->SocketPath() : QString();
}

int CKV2App::OnInstanceRequest(int kind, const QByteArray& path)
{
    // The server listens before the frame is created, so a request may find none. It is answered
    // with 0 then.
    CMainFrame* frame = m_mainFrame.data();
    return frame ? frame->OnCopyData(kind, path) : 0;
}

void CKV2App::OfferDocumentRecovery()
{
    // Another instance may still have the listed copies open or be writing them, so nothing is
    // offered or deleted while one runs.
    if (IsAnotherInstanceRunning())
        return;
    RegistryKey section;
    if (!section.Open(GetRegistryPath(kDocumentRecovery)))
        return;
    // The names are collected up front because the loop deletes subkeys of the same section.
    const std::vector<CString> keys = section.EnumSubKeys();
    if (keys.empty())
        return;
    const QString question = Utf8("自動バックアップされたファイルがあります。これらのファイルを開きますか？\n"
                                  "[いいえ] を選択した場合、すべての自動バックアップファイルが削除されます。");
    // Asked once for all entries. Any answer but Yes, a closed box included, deletes the copies.
    const int answer = m_dialogs->MessageBox(m_mainFrame, question, Utf8("KV!!"), MB_YESNO | MB_ICONWARNING);
    const QString folder = GetAppDataFolder();
    for (const CString& name : keys) {
        RegistryKey entry;
        QString recovery;
        QString original;
        if (entry.OpenSubKey(section, name)) {
            entry.QueryString(kRecoveryFilePath, recovery);
            entry.QueryString(kOriginalFilePath, original);
        }
        // Only the program's own copies are touched; an entry naming anything else just goes.
        const bool reopened = IsReopenedCopyPath(recovery, original, folder);
        const bool ownCopy = (reopened || IsRecoveryCopyPath(recovery, folder)) && IsRegularFile(recovery);
        // The entry goes in each of these cases, and the file goes with it if it is one of the
        // program's own copies. An entry without an original path is dropped even after Yes.
        if (answer != IDYES || original.isEmpty() || !ownCopy) {
            if (ownCopy)
                QFile::remove(recovery);
            section.DeleteSubKey(name);
            continue;
        }
        // A copy reopened before (the program ended again while it was open) keeps its name.
        QString renamed = reopened ? recovery : QString();
        // Skipped for a copy that was reopened before. Otherwise "~x.kvr" made from "plan.kvc"
        // becomes "plan.kvc", or "plan (2).kvc" when that name is taken. A taken name leads to the
        // next number, and any other error ends the search.
        for (int number = 1; renamed.isEmpty() && number <= kMaxRecoveryNames; ++number) {
            QString file = ReopenedCopyName(original, number);
            // An original without a usable name takes the copy's own.
            if (file.isEmpty())
                file = ReopenedCopyName(QFileInfo(recovery).completeBaseName().mid(1), number);
            // Plain joining works because GetAppDataFolder ends its result with a slash. The
            // joined path is checked again below, in case the name leads out of the folder.
            const QString candidate = folder + file;
            if (file.isEmpty() || !IsInDataFolder(candidate, folder))
                break;
            if (RenameNoReplace(recovery, candidate))
                renamed = candidate;
            else if (errno != EEXIST)
                break;
        }
        // Copy and entry both stay as they were, so the next start can offer them again.
        if (renamed.isEmpty())
            continue;
        // The entry names the copy under its new name, whether or not it opens.
        entry.SetString(kRecoveryFilePath, renamed);
        auto* document = dynamic_cast<CKV2Doc*>(OpenRecoveryCopy(renamed));
        if (document == nullptr)
            continue;
        // The document learns the original's path, its present path and the name of its entry. An
        // entry whose copy failed to open was kept by the check above, for a later start.
        document->SetRecoveryOrigin(DocumentNameBytes(original), DocumentNameBytes(renamed), name);
    }
}

int CKV2App::AutoRecoverPeriod(int minutes)
{
    // Multiplied in 64 bits, since an int overflows from 35792 minutes on. Ten minutes give 600000
    // ms, 35792 minutes or more are cut to the largest int, and zero or less gives 0, which
    // callers read as no timer.
    const qint64 period = static_cast<qint64>(minutes) * 60000;
    if (period <= 0)
        return 0;
    return static_cast<int>(std::min<qint64>(period, std::numeric_limits<int>::max()));
}

void CKV2App::ArmAutoBackupTimer()
{
    const int period = AutoRecoverPeriod(m_options->GetAutoRecoverTime());
    if (period <= 0) {
        m_autoBackupTimer.stop();
        return;
    }
    // Starting a running timer restarts it, so a new period counts from this moment.
    m_autoBackupTimer.start(period);
}

void CKV2App::AutoBackupTimerProc()
{
    m_autoBackupTimer.stop();
    // Returning here leaves the timer stopped. ApplyOptions arms it again when the option is
    // switched on.
    if (!m_options->GetAutoRecoverEnabled())
        return;
    if (!m_templates.empty()) {
        // A copy of the list: a document may close while another writes its copy.
        const std::vector<CDocument*> documents = m_templates.front()->GetDocuments();
        for (CDocument* document : documents) {
            const auto& current = m_templates.front()->GetDocuments();
            // The pointer is merely compared with the current list before it is used, because a
            // document that closed during this round is already gone.
            if (std::find(current.begin(), current.end(), document) == current.end())
                continue;
            auto* drawing = dynamic_cast<CKV2Doc*>(document);
            if (drawing == nullptr)
                continue;
            // Half a change must not reach the copy.
            if (drawing->GetDrawDocument() && drawing->GetDrawDocument()->IsUndoOperationOpen())
                continue;
            drawing->SaveRecoveryCopy();
        }
    }
    // Armed after the work, so the period runs from the end of one round to the start of the next,
    // however long the writing took.
    ArmAutoBackupTimer();
}

int CKV2App::ApplyOptions(const OptionSettings& options)
{
    // Copied before the new values arrive, as each step below compares old with new to touch just
    // what changed.
    const OptionSettings old(*m_options);
    m_options->CopyFrom(options);
    const OptionSettings& now = *m_options;
    if (old.GetSelectionShapeMode() != now.GetSelectionShapeMode() && m_commandManager)
        m_commandManager->ClearRubberband();

    ViewOptionChanges changes;
    if (old.GetPaperColor() != now.GetPaperColor())
        changes.paperColor = now.GetPaperColor();
    // The two background colors travel as a pair, even when one of them changed. The other options
    // are set singly, and an unchanged one stays unset in the record.
    if (old.GetPaperBackColor1() != now.GetPaperBackColor1() || old.GetPaperBackColor2() != now.GetPaperBackColor2()) {
        changes.paperBackColor1 = now.GetPaperBackColor1();
        changes.paperBackColor2 = now.GetPaperBackColor2();
    }
    if (old.GetPartBackColor() != now.GetPartBackColor())
        changes.partBackColor = now.GetPartBackColor();
    if (old.GetSelectionColor() != now.GetSelectionColor())
        changes.selectionColor = now.GetSelectionColor();
    if (old.GetTableViewThumbnailBackColor() != now.GetTableViewThumbnailBackColor())
        changes.tableViewThumbnailBackColor = now.GetTableViewThumbnailBackColor();
    if (old.GetLineSmoothMode() != now.GetLineSmoothMode())
        changes.lineSmoothMode = now.GetLineSmoothMode();
    if (!changes.IsEmpty()) {
        CObArray documents;
        GetDocuments(documents);
        // The cast needs no check, because GetDocuments puts nothing but CKV2Doc objects into the
        // array.
        for (INT_PTR i = 0; i < documents.GetSize(); ++i)
            static_cast<CKV2Doc*>(documents[i])->ApplyViewOptions(changes);
    }

    if (m_mainFrame)
        m_mainFrame->UpdateSnapAngleButtons();
    // The timer is left running when neither backup setting changed, so confirming the options
    // without such a change does not put off the next backup.
    if (old.GetAutoRecoverTime() != now.GetAutoRecoverTime() || old.GetAutoRecoverEnabled() != now.GetAutoRecoverEnabled()) {
        if (now.GetAutoRecoverEnabled())
            ArmAutoBackupTimer();
        else
            m_autoBackupTimer.stop();
    }
    return 1;
}

CDocument* CKV2App::OpenTemplateFile(const QString& path)
{
    return OpenNormalizedFile(path, false);
}

CDocument* CKV2App::OpenRecoveryCopy(const QString& path)
{
    return OpenNormalizedFile(path, true);
}

// Shared by template and recovery opens, which differ in the template's method called at the end.
// An unusable path returns null silently, while a missing or unsuitable document template is
// reported to the user.
CDocument* CKV2App::OpenNormalizedFile(const QString& path, bool recoveryCopy)
{
    const QString normalized = NormalizeOpenPath(path);
    if (normalized.isEmpty())
        return nullptr;
    if (m_templates.empty()) {
        m_dialogs->ShowMessage(CStringFromUtf8("ドキュメントを開くことに失敗しました。"));
        return nullptr;
    }
    auto* docTemplate = dynamic_cast<CKV2DocTemplate*>(m_templates.front());
    if (docTemplate == nullptr) {
        m_dialogs->ShowMessage(CStringFromUtf8("ドキュメントを開くことに失敗しました。"));
        return nullptr;
    }
    // Held in a local variable so that the pointer from c_str stays valid for the whole call.
    const std::string utf8 = normalized.toStdString();
    return recoveryCopy ? docTemplate->OpenRecoveryCopy(utf8.c_str()) : docTemplate->OpenTemplateAsNew(utf8.c_str());
}

void CKV2App::OnFileOpen()
{
    CKV2FileDialog dialog(TRUE, 0x8921, m_mainFrame);
    dialog.SetMultiSelect(TRUE);
    dialog.SetDefaultFilter(0x20);
    if (dialog.DoModal() != IDOK)
        return;
    // Copied first: an open may ask questions of its own.
    QStringList files;
    for (int i = 0; i < dialog.GetFileCount(); ++i)
        files << dialog.GetFilePath(i);
    // A file that does not open does not stop the ones after it.
    for (const QString& file : files)
        OpenDocumentFile(file);
}

void CKV2App::OnFileNewFromTemplate()
{
    CKV2FileDialog dialog(TRUE, 0x8, m_mainFrame);
    dialog.SetDefaultFilter(0x8);
    if (dialog.DoModal() == IDOK && dialog.GetFileCount() > 0)
        OpenTemplateFile(dialog.GetFilePath(0));
}

void CKV2App::OnHomePage()
{
    // The constructor made sure that m_openUrl can be called, by filling in the desktop service
    // when none was given.
    m_openUrl(QUrl(QString::fromLatin1(KV2ProductInfo::kHomePageUrl)));
}

void CKV2App::OnFaqPage()
{
    m_openUrl(QUrl(QString::fromLatin1(KV2ProductInfo::kFaqPageUrl)));
}

void CKV2App::RegisterCommands()
{
    m_router.Register(this, 57600, [this](UINT) { OnFileNew(); });
    m_router.Register(this, 57601, [this](UINT) { OnFileOpen(); });
    m_router.Register(this, 33203, [this](UINT) { OnFileNewFromTemplate(); });
    m_router.Register(this, 34834, [this](UINT) { OnHomePage(); });
    m_router.Register(this, 32801, [this](UINT) { OnFaqPage(); });
    // Exit closes the main window and does not quit the application directly, so the window's
    // close handling runs and can still refuse.
    m_router.Register(this, 57665, [this](UINT) {
        if (m_mainFrame)
            m_mainFrame->close();
    });
    m_router.Register(this, 57664, [this](UINT) { OnAppAbout(); });
    // One handler serves the whole range and gets the id that was chosen, from which it works out
    // the list position.
    m_router.Register(this, kFirstRecentFile, kLastRecentFile, [this](UINT id) { OnOpenRecentFile(id); });
}

void CKV2App::DestroyMainFrame()
{
    // Documents close while the main frame is still there. Calling this again is harmless:
    // deleting a null pointer does nothing, and InitInstance, ExitInstance and the destructor can
    // each get here.
    CloseAllDocuments();
    delete m_mainFrame.data();
    m_mainFrame = nullptr;
}

CMainFrame* CKV2App::GetMainFrame() const
{
    return m_mainFrame.data();
}

const PrinterCatalog& CKV2App::GetPrinterCatalog() const
{
    return m_printers ? *m_printers : PrinterCatalog::GetSystemCatalog();
}

// Takes ownership: the destructor deletes the templates. The first one added is the one used for
// new, open and backup.
void CKV2App::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate)
        m_templates.push_back(docTemplate);
}

// Replaces the array's contents with the CKV2Doc documents of all templates and leaves out any
// other class, which is what lets callers cast the elements without a check. The documents stay
// owned elsewhere.
int CKV2App::GetDocuments(CObArray& documents) const
{
    documents.RemoveAll();
    for (const CDocTemplate* docTemplate : m_templates) {
        for (CDocument* document : docTemplate->GetDocuments()) {
            if (auto* drawing = dynamic_cast<CKV2Doc*>(document))
                documents.Add(drawing);
        }
    }
    return static_cast<int>(documents.GetSize());
}

CDocument* CKV2App::OnFileNew()
{
    // A null path asks the template for a new, empty document.
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(nullptr);
}

void CKV2App::OnAppAbout()
{
    CAboutDlg dialog(m_mainFrame);
    dialog.SetProductVersion(m_productVersion);
    DialogService::Current().DoModal(&dialog);
}

CDocument* CKV2App::OpenDocumentFile(const QString& path)
{
    if (m_templates.empty() || path.isEmpty())
        return nullptr;
    const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // A drawing open already is brought forward, not opened again.
    if (CKV2Doc* open = FindOpenDocument(full)) {
        // With several windows on the drawing, the first one is activated. The document is
        // returned even when there is no window to bring forward.
        if (m_mainFrame && open->GetDocTemplate()) {
            const std::vector<CChildFrame*> frames = open->GetDocTemplate()->GetFrames(open);
            if (!frames.empty())
                m_mainFrame->ActivateDocumentWindow(frames.front());
        }
        return open;
    }
    const std::string utf8 = full.toStdString();
    return m_templates.front()->OpenDocumentFile(utf8.c_str());
}

CKV2Doc* CKV2App::FindOpenDocument(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    // Made absolute the same way as in OpenDocumentFile, so other callers may pass a relative
    // path.
    const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // The same file reached through a link counts as the same.
    const QString canonical = QFileInfo(full).canonicalFilePath();
    CObArray documents;
    GetDocuments(documents);
    for (INT_PTR i = 0; i < documents.GetSize(); ++i) {
        auto* document = static_cast<CKV2Doc*>(documents[i]);
        // A drawing not saved yet has no path and cannot match.
        if (document->GetPathName().IsEmpty())
            continue;
        const QString own = QDir::cleanPath(DocumentNameText(document->GetPathName()));
        if (own == full)
            return document;
        // The canonical path is empty for a file that does not exist. Without the first test, two
        // missing files would compare equal here.
        if (!canonical.isEmpty() && QFileInfo(own).canonicalFilePath() == canonical)
            return document;
    }
    return nullptr;
}

void CKV2App::OnOpenRecentFile(UINT id)
{
    // Id 57618 gives index 2, the third file of the list. The id is made signed first, so one
    // below the range turns negative and is refused.
    const qsizetype index = static_cast<qsizetype>(id) - kFirstRecentFile;
    if (index < 0 || index >= m_recentFiles.size())
        return;
    // A copy, not a reference, because opening the file may reorder the list and the lines below
    // remove entries from it.
    const QString path = m_recentFiles[index];
    if (!QFileInfo(path).isFile()) {
        m_dialogs->MessageBox(m_mainFrame, Utf8("ファイル %1 が見つかりません。").arg(path), Utf8("KV!!"), MB_OK | MB_ICONWARNING);
        m_recentFiles.removeAll(path);
        return;
    }
    // A file that does not open (its own message said why) leaves the list too; one whose
    // reading dialog was cancelled stays.
    if (OpenDocumentFile(path) == nullptr && !CKV2Doc::WasOpenCancelled())
        m_recentFiles.removeAll(path);
}

void CKV2App::CloseAllDocuments()
{
    for (CDocTemplate* docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

// Stops at the first document that refuses, usually because the user cancelled; FALSE tells the
// caller not to go on. Documents handled before it are not rolled back.
BOOL CKV2App::SaveAllModified()
{
    CObArray documents;
    GetDocuments(documents);
    for (INT_PTR i = 0; i < documents.GetSize(); ++i) {
        if (!static_cast<CKV2Doc*>(documents[i])->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CKV2App::SetRegistryKey(const CString& registryKey)
{
    // Both setters pass the whole pair on, so their order does not matter once both have run.
    m_registryKey = registryKey;
    RegistryKey::SetProfile(m_registryKey, m_profileName);
}

void CKV2App::SetProfileName(const CString& profileName)
{
    m_profileName = profileName;
    RegistryKey::SetProfile(m_registryKey, m_profileName);
}

// With key K and profile P, the section Settings gives SOFTWARE\K\P\Settings\. An empty key drops
// its part, and an empty profile name yields an empty path.
CString CKV2App::GetRegistryPath(const CString& section) const
{
    if (m_profileName.IsEmpty())
        return CString();
    CString path("SOFTWARE\\");
    if (!m_registryKey.IsEmpty())
        path += m_registryKey + "\\";
    return path + m_profileName + "\\" + section + "\\";
}

int CKV2App::SaveLayerTableViewState() const
{
    try {
        CMemFile file(1024);
        {
            // The archive buffers up to 4096 bytes, so it is closed, and its scope ended, before
            // the length of the file is read. Read earlier, the length would miss what is still in
            // the buffer.
            CArchive ar(&file, CArchive::store, 4096);
            // Name, major and minor version lead the record. LoadLayerTableViewState reads them in
            // this order, so a change here needs the same change there.
            ar << CString(kLayerTableView);
            ar << static_cast<int>(m_productVersion.GetMajorVersion());
            ar << static_cast<int>(m_productVersion.GetMinorVersion());
            m_layerTableViewState->Serialize(ar);
            ar.Close();
        }
        const ULONGLONG length = file.GetLength();
        if (length == 0)
            return 0;
        RegistryKey key;
        if (!key.Create(GetRegistryPath(kLayerTableView)))
            return 0;
        return key.SetBinary(kLayerTableView, file.GetBufferPtr(), static_cast<size_t>(length));
    } catch (CException* e) {
        // MFC exceptions are caught by pointer and freed through their own Delete. The failed save
        // then ends in the plain 0 below.
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

int CKV2App::LoadLayerTableViewState()
{
    RegistryKey key;
    std::vector<BYTE> data;
    // A first start has no such value; the defaults made in the constructor stay in force.
    if (!key.Open(GetRegistryPath(kLayerTableView)) || !key.QueryBinary(kLayerTableView, data) || data.empty())
        return 0;
    try {
        CMemFile file(data.data(), static_cast<UINT>(data.size()));
        CArchive ar(&file, CArchive::load, 4096);
        CString name;
        int major = 0;
        int minor = 0;
        ar >> name >> major >> minor;
        // Only the low words count: a major version 0x10002 is version 2.
        const ULONGLONG stored = static_cast<ULONGLONG>(static_cast<WORD>(major)) * 65536 + static_cast<WORD>(minor);
        // Version 2.15 becomes 2 * 65536 + 15 = 131087. A record from 2.16 is 131088, which is
        // larger and refused, as its layout may be unknown here; records of the same or an older
        // version are read.
        const ULONGLONG own = static_cast<ULONGLONG>(m_productVersion.GetMajorVersion()) * 65536 + static_cast<WORD>(m_productVersion.GetMinorVersion());
        if (name != kLayerTableView || stored > own)
            return 0;
        // Read into a copy, so that a cut record leaves the defaults.
        LayerTableViewState state;
        state.Serialize(ar);
        *m_layerTableViewState = state;
        return 1;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

void CKV2App::AddToRecentFileList(const QString& path)
{
    if (path.isEmpty() || m_maxRecentFiles <= 0)
        return;
    // Removing the path first moves a known file to the front without listing it twice. The
    // comparison is by exact text, so callers should pass paths in one form. The oldest entries
    // drop off the end.
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > m_maxRecentFiles)
        m_recentFiles.removeLast();
}

void CKV2App::LoadStdProfileSettings(int maxRecentFiles)
{
    m_maxRecentFiles = maxRecentFiles;
    m_recentFiles.clear();
    RegistryKey key;
    if (!key.Open(GetRegistryPath(kSettings)))
        return;
    // The values are numbered from 1, with File1 the most recent. Missing, empty and repeated ones
    // are skipped without leaving a gap: File1 and File3 alone give a list of two.
    for (int i = 1; i <= m_maxRecentFiles; ++i) {
        QString file;
        if (key.QueryString(CString("File") + CString(std::to_string(i).c_str()), file) && !file.isEmpty()) {
            if (!m_recentFiles.contains(file))
                m_recentFiles.append(file);
        }
    }
}

BOOL CKV2App::SaveStdProfileSettings() const
{
    if (m_maxRecentFiles <= 0)
        return FALSE;
    RegistryKey key;
    if (!key.Create(GetRegistryPath(kSettings)))
        return FALSE;
    BOOL saved = TRUE;
    // Runs to the maximum, not to the list's length, to clear values left by a longer list: with
    // three files and a maximum of eight, File4 to File8 are deleted where present.
    for (int i = 1; i <= m_maxRecentFiles; ++i) {
        const CString name = CString("File") + CString(std::to_string(i).c_str());
        if (i <= m_recentFiles.size())
            saved = key.SetString(name, m_recentFiles[i - 1]) && saved;
        else if (key.QueryKind(name) != RegistryValueKind::None)
            key.DeleteValue(name);
    }
    return saved;
}

int CKV2App::SetSelectionShapeMode(int value)
{
    return m_options->SetSelectionShapeMode(value);
}

int CKV2App::SetSnapEnabled(int value)
{
    return m_options->SetSnapEnabled(value);
}

int CKV2App::SetSnapType(int value)
{
    return m_options->SetSnapType(value);
}

int CKV2App::SetSnapAngularEnabled(int value)
{
    return m_options->SetSnapAngularEnabled(value);
}

int CKV2App::SetSnapAngle(double value)
{
    // The buttons are refreshed whatever the result, so they show the angle that the options
    // really hold. ApplyOptions refreshes them too, for a change made through the options.
    const int result = m_options->SetSnapAngle(value);
    if (m_mainFrame)
        m_mainFrame->UpdateSnapAngleButtons();
    return result;
}

// The result ends with a slash, which OfferDocumentRecovery relies on when it appends a file name.
// It is empty when the system names no data location, and IsInDataFolder then refuses every path.
// The folder is not created here.
QString GetAppDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        return {};
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("Varnel/KV!! Kelvaro 2/");
}
