// The program started headless for the shell tests: a QApplication for the whole test
// binary, a recording command manager and a fixture that starts and ends the program.
#pragma once

#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CMainFrame.h"
#include "CannedDialogService.h"
#include "CommandManager.h"
#include "DocumentName.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class PrinterCatalog;

/// Remembers the calls the shell makes on the manager, one text each.
class RecordingCommandManager : public CommandManager {
public:
    explicit RecordingCommandManager(QStringList* log)
        : m_log(log) { }

    void Shutdown() override { *m_log << "Shutdown"; }
    void SetCommandBar(QDockWidget* bar) override
    {
        *m_log << QStringLiteral("SetCommandBar(%1)").arg(Name(bar));
        CommandManager::SetCommandBar(bar);
    }
    void SetPropertyBar(QDockWidget* bar) override
    {
        *m_log << QStringLiteral("SetPropertyBar(%1)").arg(Name(bar));
        CommandManager::SetPropertyBar(bar);
    }
    void SetMainFrame(CMainFrame* frame) override
    {
        *m_log << (frame ? "SetMainFrame(frame)" : "SetMainFrame(null)");
        CommandManager::SetMainFrame(frame);
    }
    void SetActiveDocument(CKV2Doc* document) override
    {
        *m_log << QStringLiteral("SetActiveDocument(%1)").arg(DocumentName(document));
        CommandManager::SetActiveDocument(document);
    }
    void SetActiveTabView(CKV2TabView* tabView) override
    {
        *m_log << (tabView ? "SetActiveTabView(view)" : "SetActiveTabView(null)");
        CommandManager::SetActiveTabView(tabView);
    }
    void ClearRubberband() override { *m_log << "ClearRubberband"; }
    ~RecordingCommandManager() override { *m_log << "~CommandManager"; }

    /// The document's title, or "null".
    static QString DocumentName(CKV2Doc* document);

private:
    static QString Name(QDockWidget* bar) { return bar ? bar->objectName() : QStringLiteral("null"); }
    QStringList* m_log;
};

/// Points the user's configuration, data and runtime folders (XDG_CONFIG_HOME, XDG_DATA_HOME,
/// XDG_RUNTIME_DIR) at a fresh temporary folder while it lives, so that the profile never
/// touches the real home and no other running program is seen as an instance.
class TempProfileFolders {
public:
    TempProfileFolders();
    ~TempProfileFolders();
    TempProfileFolders(const TempProfileFolders&) = delete;
    TempProfileFolders& operator=(const TempProfileFolders&) = delete;

    QString ConfigFolder() const { return m_dir.filePath(QStringLiteral("config")); }
    QString DataFolder() const { return m_dir.filePath(QStringLiteral("data")); }
    QString RuntimeFolder() const { return m_dir.filePath(QStringLiteral("run")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldData;
    QByteArray m_oldRuntime;
    bool m_hadConfig;
    bool m_hadData;
    bool m_hadRuntime;
};

/// A drawing document that opens any file but one starting with "bad" (reading nothing) and
/// notes the shell's calls in one log shared by all of them: "open <path>", "recover <title>",
/// "origin <O>|<R>|<K>", "view <changes>".
class RecordingDoc : public CKV2Doc {
    DECLARE_DYNCREATE(RecordingDoc)
public:
    static QStringList log;

    BOOL OnOpenDocument(const char* lpszPathName) override;
    /// Logs as an open does.
    BOOL LoadTemplate(const char* lpszPathName) override { return OnOpenDocument(lpszPathName); }
    BOOL SaveRecoveryCopy() override;
    BOOL SetRecoveryOrigin(const CString& originalPath, const CString& recoveryPath, const CString& keyName) override;
    void ApplyViewOptions(const ViewOptionChanges& changes) override;
};

/// Starts the program (InitInstance) over a 1920 × 1040 work area with canned dialogs and a
/// recording manager; ends it (ExitInstance and the application's destruction) at the end.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds the application without starting it.
    void MakeApp();
    /// Builds and starts the program; the main frame is shown.
    void StartApp();
    void EndApp();
    /// Lets queued events (deferred deletes, idle updates, paints) run.
    static void ProcessEvents();

    CMainFrame* Frame() const { return m_app ? m_app->GetMainFrame() : nullptr; }
    /// The document of the active child frame, or null.
    CKV2Doc* ActiveDocument() const;
    /// The number of open documents.
    int DocumentCount() const;
    /// Runs the frame's command of the id as its menu entry would: the command states updated,
    /// the action there and enabled, then the events it queued.
    void Run(UINT id);

    TempProfileFolders profileFolders;
    /// Set before MakeApp: the document class, the command line's arguments (program first),
    /// the printers (the system's when null).
    CRuntimeClass* documentClass = nullptr;
    const PrinterCatalog* printers = nullptr;
    QStringList arguments;
    QList<QUrl> urlsOpened;
    QStringList log;
    CannedDialogService dialogs;
    std::unique_ptr<CKV2App> m_app;
};

/// The started program with the preview image of a save off, and a temporary folder for the
/// files a test writes.
class ShellFileTest : public ShellTest {
protected:
    void SetUp() override;

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
};
