// The application object: start-up, shut-down and what lives as long as the program.
#pragma once

#include "CommandRouter.h"
#include "KV2ProductVersion.h"
#include "Mfc.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CDocTemplate;
class CKV2Doc;
class CMainFrame;
class CommandManager;
class DialogService;
class DrawEnvironment;
class InstanceServer;
class LayerTableViewState;
class OptionSettings;
class PrinterCatalog;
class RecoveryWriter;
class QUrl;

/// The one application object. It owns the command manager, the options, the default drawing
/// environment, the layer table view state, the product version and the document templates, starts the program (InitInstance) and
/// ends it (ExitInstance). Other parts reach it through AfxGetApp.
class CKV2App : public QObject {
    Q_OBJECT
public:
    /// What the program runs with; tests give their own. Null members take the program's.
    struct Services {
        std::unique_ptr<CommandManager> commandManager;
        /// Not owned; must outlive the application object.
        DialogService* dialogs = nullptr;
        /// The work area for the first placement of the main window.
        std::function<QRect()> workArea;
        /// The class of the documents; CKV2Doc when null.
        CRuntimeClass* documentClass = nullptr;
        /// Opens a web page in the user's browser.
        std::function<bool(const QUrl&)> openUrl;
        /// The printers the documents print to (not owned; must outlive the documents); the
        /// system's when null.
        const PrinterCatalog* printers = nullptr;
    };

    CKV2App();
    explicit CKV2App(Services services);
    /// Deletes the command manager, the options, the drawing environment and the layer table
    /// view state, in this order.
    ~CKV2App() override;
    CKV2App(const CKV2App&) = delete;
    CKV2App& operator=(const CKV2App&) = delete;

    /// Takes the program's arguments (the first is the program): one optional file, made
    /// absolute; switches ("-…") are ignored. Call before InitInstance.
    void ParseCommandLine(const QStringList& arguments);
    /// The file of the command line, or empty.
    const QString& GetCommandLineFile() const { return m_commandLineFile; }
    /// Start-up; FALSE ends the program (also after a file went to a running instance).
    BOOL InitInstance();
    /// Shut-down; the exit code.
    int ExitInstance();

    CommandManager* GetCommandManager() const { return m_commandManager; }
    DrawEnvironment* GetDrawEnvironment() const { return m_drawEnvironment; }
    OptionSettings* GetOptions() const { return m_options; }
    LayerTableViewState* GetLayerTableViewState() const { return m_layerTableViewState; }
    const KV2ProductVersion& GetProductVersion() const { return m_productVersion; }
    CommandRouter& GetCommandRouter() { return m_router; }
    DialogService& GetDialogService() const { return *m_dialogs; }
    /// The printers of the documents: the one given with the services, else the system's.
    const PrinterCatalog& GetPrinterCatalog() const;
    CMainFrame* GetMainFrame() const;
    /// The background writer of the documents' recovery copies.
    RecoveryWriter& GetRecoveryWriter() const { return *m_recoveryWriter; }

    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    /// Empties the array, then lists every document of every template, in template and
    /// document order; the count.
    int GetDocuments(CObArray& documents) const;

    /// A new untitled drawing (command 57600).
    CDocument* OnFileNew();
    /// The about box with the product version (command 57664).
    void OnAppAbout();
    /// Opens the command line's file (a template as a new untitled drawing) or, without one,
    /// a new drawing; FALSE on failure.
    BOOL ProcessCommandLine();
    /// The file dialog of command 57601; every chosen file is opened.
    void OnFileOpen();
    /// The template dialog of command 33203; the chosen template opens as a new drawing.
    void OnFileNewFromTemplate();
    /// The product's home page (34834) and FAQ page (32801) in the browser.
    void OnHomePage();
    void OnFaqPage();
    /// The file (an optional leading quote and everything from the last quote on dropped, made
    /// absolute, a symbolic link followed) as a new untitled document; null on failure.
    CDocument* OpenTemplateFile(const QString& path);
    /// The recovery copy (the path taken as for OpenTemplateFile), not entered in the
    /// recent-file list; null on failure.
    CDocument* OpenRecoveryCopy(const QString& path);

    /// Hands the file to a running instance: the first that has it open, else the oldest.
    /// 1 when an instance took the request, 0 when none answered.
    int PassFileToRunningInstance(const QString& path);
    /// Whether an instance other than this one runs: one answers on its socket, or its socket
    /// is not stale.
    bool IsAnotherInstanceRunning() const;
    /// The socket this instance listens on, or empty.
    QString GetInstanceSocket() const;
    /// Offers the recovery copies of an earlier run (section "DocumentRecovery"), unless
    /// another instance runs.
    void OfferDocumentRecovery();

    /// Copies the options in and pushes the changes to the windows and the timer; 1.
    int ApplyOptions(const OptionSettings& options);
    /// One automatic recovery cycle: every document of the first template writes its recovery
    /// copy (one inside an open undo step is skipped), then the timer is armed again.
    void AutoBackupTimerProc();
    const QTimer& GetAutoBackupTimer() const { return m_autoBackupTimer; }
    /// The timer period of AutoRecoverTime minutes in milliseconds: 0 for none, at most what
    /// a timer holds.
    static int AutoRecoverPeriod(int minutes);
    /// The document of the file, through the first template; null on failure. A file open
    /// already is not opened again: its document window comes forward and its document is
    /// the result.
    CDocument* OpenDocumentFile(const QString& path);
    /// The open document of the file (the same absolute path, or the same file through a
    /// link), or null.
    CKV2Doc* FindOpenDocument(const QString& path) const;
    /// Opens recent file n of the File menu (57616 + n). A file that is gone says so; it and a
    /// file that does not open leave the list.
    void OnOpenRecentFile(UINT id);
    void CloseAllDocuments();
    /// Asks about every document before the program closes (CKV2Doc::SaveModified), in
    /// template and document order; FALSE at the first answer that stops the close.
    BOOL SaveAllModified();

    /// The registry key ("VARNEL") and the profile name ("KV!! Kelvaro\2.0") of the per-user
    /// settings; start-up sets them. The profile store follows.
    void SetRegistryKey(const CString& registryKey);
    void SetProfileName(const CString& profileName);
    const CString& GetRegistryKey() const { return m_registryKey; }
    const CString& GetProfileName() const { return m_profileName; }
    /// "SOFTWARE\<registry key>\<profile name>\<section>\" (the key and its backslash left
    /// out when empty); empty when the profile name is not set.
    CString GetRegistryPath(const CString& section) const;

    /// The layer table view state in the section "LayerTableView"; 1 on success, 0 when
    /// nothing was written or loaded (the state then keeps what it had).
    int SaveLayerTableViewState() const;
    int LoadLayerTableViewState();

    /// The recent-file list, newest first; at most the count that LoadStdProfileSettings gives.
    /// The path moves to the front when it is listed already.
    void AddToRecentFileList(const QString& path);
    const QStringList& GetRecentFiles() const { return m_recentFiles; }
    /// Reads the recent files ("File1" ...) of the section "Settings" and keeps that many.
    void LoadStdProfileSettings(int maxRecentFiles);
    /// Writes the recent files back, deleting the entries beyond them.
    BOOL SaveStdProfileSettings() const;

    // The options that toolbar buttons change directly; the OptionSettings setter's result.
    int SetSelectionShapeMode(int value);
    int SetSnapEnabled(int value);
    int SetSnapType(int value);
    int SetSnapAngularEnabled(int value);
    int SetSnapAngle(double value);

private:
    void RegisterCommands();
    /// Starts the recovery timer with the current period, or stops it when the period is 0.
    void ArmAutoBackupTimer();
    CDocument* OpenNormalizedFile(const QString& path, bool recoveryCopy);
    /// Receives another instance's request.
    int OnInstanceRequest(int kind, const QByteArray& path);
    void DestroyMainFrame();

    CommandManager* m_commandManager;
    OptionSettings* m_options;
    DrawEnvironment* m_drawEnvironment;
    LayerTableViewState* m_layerTableViewState;
    CString m_registryKey;
    CString m_profileName;
    QStringList m_recentFiles;
    int m_maxRecentFiles = 0;
    KV2ProductVersion m_productVersion;
    std::unique_ptr<DialogService> m_ownDialogs;
    DialogService* m_dialogs;
    std::function<QRect()> m_workArea;
    CommandRouter m_router;
    std::vector<CDocTemplate*> m_templates;
    QPointer<CMainFrame> m_mainFrame;
    CRuntimeClass* m_documentClass;
    std::function<bool(const QUrl&)> m_openUrl;
    const PrinterCatalog* m_printers;
    QString m_commandLineFile;
    QTimer m_autoBackupTimer;
    std::unique_ptr<InstanceServer> m_instanceServer;
    /// Set once start-up has loaded the profile, so that shut-down saves it only then.
    bool m_profileLoaded = false;
    /// Last, so that it outlives the documents the destructor deletes.
    std::unique_ptr<RecoveryWriter> m_recoveryWriter;
};

/// The running application object, or null.
CKV2App* AfxGetApp();

/// The user's application data folder followed by "Varnel/KV!! Kelvaro 2/", with its trailing
/// separator; not created. Empty when the system has no such folder.
QString GetAppDataFolder();
