#include "CKV2App.h"

#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CDrawingPage.h"
#include "CKV2Doc.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "DialogService.h"
#include "DrawEnvironment.h"

#include <QMainWindow>

namespace {

CKV2App* g_app = nullptr;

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
      m_drawEnvironment(new DrawEnvironment),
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
    delete m_drawEnvironment;
    m_drawEnvironment = nullptr;
    if (g_app == this)
        g_app = nullptr;
}

BOOL CKV2App::InitInstance()
{
    // No object linking here: there is no OLE to start, no class factory and no server
    // registration; GDI+ is Qt's painter, which needs no start.
    m_drawEnvironment->InitializeDefaults();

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
