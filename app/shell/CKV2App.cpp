#include "CKV2App.h"

#include "CAboutDlg.h"
#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CDrawingPage.h"
#include "CKV2Doc.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "DialogService.h"
#include "DrawEnvironment.h"
#include "LayerTableViewState.h"
#include "OptionSettings.h"
#include "Registry.h"
#include "CSplashWnd.h"

#include <QDir>
#include <QMainWindow>
#include <QStandardPaths>

#include <cstdlib>
#include <string>
#include <new>
#include <vector>

namespace {

CKV2App* g_app = nullptr;

const char kLayerTableView[] = "LayerTableView";
const char kSettings[] = "Settings";

} // namespace

CKV2App* AfxGetApp()
{
    return g_app;
}

CKV2App::CKV2App()
    : CKV2App(Services())
{
}

CKV2App::CKV2App(Services services)
    : m_commandManager(services.commandManager ? services.commandManager.release() : new CommandManager),
      m_options(new OptionSettings),
      m_drawEnvironment(new DrawEnvironment),
      m_layerTableViewState(new LayerTableViewState),
      m_dialogs(services.dialogs),
      m_workArea(std::move(services.workArea))
{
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
    DestroyMainFrame();
    if (&DialogService::Current() == m_dialogs)
        DialogService::SetCurrent(nullptr);
    for (CDocTemplate* docTemplate : m_templates)
        delete docTemplate;
    m_templates.clear();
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

BOOL CKV2App::InitInstance()
{
    // No object linking here: there is no OLE to start, no class factory and no server
    // registration; GDI+ is Qt's painter, which needs no start.
    SetRegistryKey("VARNEL");
    SetProfileName("KV!! Kelvaro\\2.0");
    LoadStdProfileSettings(8);
    // Never started hidden, minimised, embedded or automated here: the splash always shows.
    CSplashWnd::EnableSplashScreen(TRUE);

    m_options->LoadFromRegistry();
    m_drawEnvironment->InitializeDefaults();
    LoadLayerTableViewState();

    AddDocTemplate(new CDocTemplate(111, RUNTIME_CLASS(CKV2Doc), this));

    auto* frame = new CMainFrame(this, m_workArea);
    m_mainFrame = frame;
    if (!frame->LoadFrame(110)) {
        DestroyMainFrame();
        return FALSE;
    }
    RegisterCommands();

    if (OnFileNew() == nullptr)
        return FALSE;
    frame->show();
    if (CChildFrame* child = frame->MDIGetActive()) {
        if (auto* page = dynamic_cast<CDrawingPage*>(child->GetActiveView()))
            page->ZoomToFit();
    }
    frame->UpdateCommandUI();
    return TRUE;
}

int CKV2App::ExitInstance()
{
    if (m_mainFrame)
        m_mainFrame->SaveWorkspace();
    SaveStdProfileSettings();
    m_options->SaveToRegistry();
    SaveLayerTableViewState();
    DestroyMainFrame();
    if (m_commandManager)
        m_commandManager->Shutdown();
    return 0;
}

void CKV2App::RegisterCommands()
{
    m_router.Register(this, 57600, [this](UINT) { OnFileNew(); });
    m_router.Register(this, 57665, [this](UINT) {
        if (m_mainFrame)
            m_mainFrame->close();
    });
    m_router.Register(this, 57664, [this](UINT) { OnAppAbout(); });
}

void CKV2App::DestroyMainFrame()
{
    CloseAllDocuments();
    delete m_mainFrame.data();
    m_mainFrame = nullptr;
}

CMainFrame* CKV2App::GetMainFrame() const
{
    return m_mainFrame.data();
}

void CKV2App::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate)
        m_templates.push_back(docTemplate);
}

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
    if (m_templates.empty())
        return nullptr;
    const std::string utf8 = path.toStdString();
    return m_templates.front()->OpenDocumentFile(utf8.c_str());
}

void CKV2App::CloseAllDocuments()
{
    for (CDocTemplate* docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

void CKV2App::SetRegistryKey(const CString& registryKey)
{
    m_registryKey = registryKey;
    RegistryKey::SetProfile(m_registryKey, m_profileName);
}

void CKV2App::SetProfileName(const CString& profileName)
{
    m_profileName = profileName;
    RegistryKey::SetProfile(m_registryKey, m_profileName);
}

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
            CArchive ar(&file, CArchive::store, 4096);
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
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

int CKV2App::LoadLayerTableViewState()
{
    RegistryKey key;
    std::vector<BYTE> data;
    if (!key.Open(GetRegistryPath(kLayerTableView)) || !key.QueryBinary(kLayerTableView, data) || data.empty())
        return 0;
    try {
        CMemFile file(data.data(), static_cast<UINT>(data.size()));
        CArchive ar(&file, CArchive::load, 4096);
        CString name;
        int major = 0;
        int minor = 0;
        ar >> name >> major >> minor;
        const ULONGLONG stored = static_cast<ULONGLONG>(static_cast<UINT>(major)) * 65536 + static_cast<WORD>(minor);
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
    return m_options->SetSnapAngle(value);
}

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
