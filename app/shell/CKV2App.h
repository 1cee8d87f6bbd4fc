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

#include <functional>
#include <memory>
#include <vector>

class CDocTemplate;
class CMainFrame;
class CommandManager;
class DialogService;
class DrawEnvironment;
class LayerTableViewState;
class OptionSettings;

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
    };

    CKV2App();
    explicit CKV2App(Services services);
    /// Deletes the command manager, the options, the drawing environment and the layer table
    /// view state, in this order.
    ~CKV2App() override;
    CKV2App(const CKV2App&) = delete;
    CKV2App& operator=(const CKV2App&) = delete;

    /// Start-up; FALSE ends the program.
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
    CMainFrame* GetMainFrame() const;

    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    /// Empties the array, then lists every document of every template, in template and
    /// document order; the count.
    int GetDocuments(CObArray& documents) const;

    /// A new untitled drawing (command 57600).
    CDocument* OnFileNew();
    /// The about box with the product version (command 57664).
    void OnAppAbout();
    /// The document of the file, through the first template; null on failure.
    CDocument* OpenDocumentFile(const QString& path);
    void CloseAllDocuments();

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
};

/// The running application object, or null.
CKV2App* AfxGetApp();

/// The user's application data folder followed by "Varnel/KV!! Kelvaro 2/", with its trailing
/// separator; not created. Empty when the system has no such folder.
QString GetAppDataFolder();
