#include "CMainFrame.h"

#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "InstanceChannel.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "Registry.h"
#include "ResourceTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <stack>
#include <vector>

namespace {

const char kWindowGeometry[] = "WindowGeometry";
const char kWindowState[] = "WindowState";

QString Utf8(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

// Line n (0 the prompt, 1 the tip) of a command string "prompt\ntip".
QString StringLine(const CommandResource* command, int line)
{
    if (command == nullptr)
        return QString();
    const QStringList lines = Utf8(command->string).split(QLatin1Char('\n'));
    return line < lines.size() ? lines[line] : QString();
}

// The local files of a drop, or none when anything else is dropped.
QStringList DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return QStringList();
        files << url.toLocalFile();
    }
    return files;
}

} // namespace

CMainFrame::CMainFrame(CKV2App* app, std::function<QRect()> workArea)
    : m_app(app),
      m_manager(app ? app->GetCommandManager() : nullptr),
      m_router(app ? &app->GetCommandRouter() : nullptr),
      m_workArea(std::move(workArea))
{
    setWindowTitle(QStringLiteral("KV!!"));
}

CMainFrame::~CMainFrame()
{
    OnDestroy();
}

QRect CMainFrame::FirstPlacement(const QRect& workArea)
{
    const int dx = workArea.width() / 25;
    const int dy = workArea.height() / 25;
    return QRect(workArea.x() + dx, workArea.y() + dy, workArea.width() - 2 * dx, workArea.height() - 2 * dy);
}

void CMainFrame::PreCreateWindow()
{
    QRect area;
    if (m_workArea)
        area = m_workArea();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        setGeometry(FirstPlacement(area));
}

BOOL CMainFrame::LoadFrame(UINT)
{
    PreCreateWindow();
    if (OnCreate() == -1)
        return FALSE;
    LoadWorkspace();
    if (m_router) {
        m_router->SetChainProvider([this] {
            CChildFrame* child = MDIGetActive();
            CView* view = child ? child->GetActiveView() : nullptr;
            CDocument* document = view ? view->GetDocument() : nullptr;
            return std::vector<const void*>{view, document, child, this, m_app};
        });
    }
    RegisterFrameCommands();
    ReplaceToolbarButtons();
    UpdateStyleComboButtons();
    setAcceptDrops(true);
    qApp->installEventFilter(this);
    UpdateCommandUI();
    return TRUE;
}

BOOL CMainFrame::LoadWorkspace()
{
    RegistryKey key;
    if (m_app == nullptr || !key.Open(m_app->GetRegistryPath("Settings")))
        return FALSE;
    BOOL restored = FALSE;
    std::vector<BYTE> data;
    if (key.QueryBinary(kWindowGeometry, data)) {
        const QRect before = geometry();
        if (restoreGeometry(QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())))) {
            bool onScreen = false;
            for (const QScreen* screen : QGuiApplication::screens())
                onScreen = onScreen || screen->availableGeometry().intersects(frameGeometry());
            if (onScreen) {
                restored = TRUE;
            } else {
                // Another monitor set-up: the first placement instead.
                setWindowState(Qt::WindowNoState);
                setGeometry(before);
            }
        }
    }
    if (key.QueryBinary(kWindowState, data)) {
        if (restoreState(QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()))))
            restored = TRUE;
    }
    return restored;
}

BOOL CMainFrame::SaveWorkspace() const
{
    RegistryKey key;
    if (m_app == nullptr || !key.Create(m_app->GetRegistryPath("Settings")))
        return FALSE;
    const QByteArray geometry = saveGeometry();
    const QByteArray state = saveState();
    const BOOL savedGeometry = key.SetBinary(kWindowGeometry, geometry.constData(), static_cast<size_t>(geometry.size()));
    const BOOL savedState = key.SetBinary(kWindowState, state.constData(), static_cast<size_t>(state.size()));
    return savedGeometry && savedState;
}

int CMainFrame::OnCreate()
{
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    CreateMenuBar();
    CreateToolbars();
    CreateStatusBar();

    m_commandBar = CreateCommandBar();
    m_propertyBar = CreatePropertyBar();
    m_drawingBar = CreateDrawingBar();
    m_layerBar = CreateLayerBar();
    m_drawComponentBar = CreateDrawComponentBar();

    if (m_manager) {
        m_manager->SetCommandBar(m_commandBar);
        m_manager->SetPropertyBar(m_propertyBar);
        m_manager->SetMainFrame(this);
    }
    for (QDockWidget* pane : {m_layerBar, m_drawingBar, m_propertyBar, m_drawComponentBar}) {
        if (pane)
            m_paneArray.push_back(pane);
    }
    DockBars();
    return 0;
}

QAction* CMainFrame::CommandAction(UINT id)
{
    if (QAction* action = GetCommandAction(id))
        return action;
    auto* action = new QAction(this);
    action->setData(id);
    const CommandResource* command = FindCommandResource(id);
    const QStringList text = (command ? Utf8(command->menuText) : QString::number(id)).split(QLatin1Char('\t'));
    action->setText(text[0]);
    if (text.size() > 1)
        action->setShortcut(QKeySequence::fromString(text[1]));
    action->setStatusTip(StringLine(command, 0));
    const QString tip = StringLine(command, 1);
    if (!tip.isEmpty()) {
        action->setToolTip(tip);
        action->setIconText(tip);
    }
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] {
        if (m_router)
            m_router->Execute(id);
        RequestIdleUpdate();
    });
    m_actions[id] = action;
    return action;
}

QAction* CMainFrame::GetCommandAction(UINT id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::CreateMenuBar()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QString::number(IdMenuBar));
    std::stack<QMenu*> open;
    for (const MenuEntry& entry : GetMainMenuResource()) {
        switch (entry.kind) {
        case MenuEntry::Popup: {
            QMenu* menu = open.empty() ? bar->addMenu(Utf8(entry.text)) : open.top()->addMenu(Utf8(entry.text));
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
            open.push(menu);
            break;
        }
        case MenuEntry::EndPopup:
            if (!open.empty())
                open.pop();
            break;
        case MenuEntry::Command:
            if (!open.empty())
                open.top()->addAction(CommandAction(entry.id));
            break;
        case MenuEntry::Separator:
            if (!open.empty())
                open.top()->addSeparator();
            break;
        }
    }
}

QToolBar* CMainFrame::CreateToolBar(UINT resourceId)
{
    for (const ToolbarResource& resource : GetToolbarResources()) {
        if (resource.resourceId != resourceId)
            continue;
        auto* bar = new QToolBar(Utf8(resource.caption), this);
        bar->setObjectName(QString::number(resource.barId));
        // Buttons show their short texts until they have images.
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (UINT id : resource.buttons) {
            if (id == 0)
                bar->addSeparator();
            else
                bar->addAction(CommandAction(id));
        }
        m_toolBars[resource.barId] = bar;
        return bar;
    }
    return nullptr;
}

void CMainFrame::CreateToolbars()
{
    m_standardToolBar = CreateToolBar(110);
    m_featureToolBar = CreateToolBar(305);
    m_editToolBar = CreateToolBar(306);
    m_viewToolBar = CreateToolBar(308);
    m_styleToolBar = CreateToolBar(307);
}

QToolBar* CMainFrame::GetToolBar(UINT barId) const
{
    const auto it = m_toolBars.find(barId);
    return it == m_toolBars.end() ? nullptr : it->second;
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(IdStatusBar));
    // The message pane shows the idle text; prompts cover it while they show.
    m_messagePane = new QLabel(QStringLiteral("レディ"), bar);
    bar->addWidget(m_messagePane, 1);
    m_coordinatePane = new QLabel(bar);
    m_coordinatePane->setObjectName(QString::number(IdCoordinatePane));
    m_coordinatePane->setToolTip(QStringLiteral("座標"));
    m_coordinatePane->setFixedWidth(40 * bar->fontMetrics().averageCharWidth());
    bar->addPermanentWidget(m_coordinatePane);
}

QDockWidget* CMainFrame::MakePane(UINT id, const char* caption)
{
    auto* pane = new QDockWidget(Utf8(caption), this);
    pane->setObjectName(QString::number(id));
    pane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* content = new QWidget(pane);
    content->setFocusPolicy(Qt::StrongFocus);
    pane->setWidget(content);
    pane->resize(200, 200);
    return pane;
}

QDockWidget* CMainFrame::CreateCommandBar()
{
    return MakePane(IdCommandBar, "コマンド");
}

QDockWidget* CMainFrame::CreatePropertyBar()
{
    return MakePane(IdPropertyBar, "プロパティ");
}

QDockWidget* CMainFrame::CreateDrawingBar()
{
    return MakePane(IdDrawingBar, "部分図");
}

QDockWidget* CMainFrame::CreateLayerBar()
{
    return MakePane(IdLayerBar, "レイヤ");
}

QDockWidget* CMainFrame::CreateDrawComponentBar()
{
    return MakePane(IdDrawComponentBar, "作図部品");
}

void CMainFrame::DockBars()
{
    setDockOptions(AnimatedDocks | AllowTabbedDocks | AllowNestedDocks);
    // Row one: 標準 to the left of 一般図形設定; row two: 図形, 編集, 表示.
    for (QToolBar* bar : {m_standardToolBar, m_styleToolBar}) {
        if (bar)
            addToolBar(Qt::TopToolBarArea, bar);
    }
    addToolBarBreak(Qt::TopToolBarArea);
    for (QToolBar* bar : {m_featureToolBar, m_editToolBar, m_viewToolBar}) {
        if (bar)
            addToolBar(Qt::TopToolBarArea, bar);
    }

    if (m_layerBar)
        addDockWidget(Qt::LeftDockWidgetArea, m_layerBar);
    if (m_commandBar)
        addDockWidget(Qt::RightDockWidgetArea, m_commandBar);
    QDockWidget* leftTabs = m_layerBar;
    for (QDockWidget* pane : {m_drawingBar, m_drawComponentBar}) {
        if (pane == nullptr)
            continue;
        if (leftTabs)
            tabifyDockWidget(leftTabs, pane);
        else
            addDockWidget(Qt::LeftDockWidgetArea, leftTabs = pane);
    }
    if (m_propertyBar) {
        if (m_commandBar)
            splitDockWidget(m_commandBar, m_propertyBar, Qt::Vertical);
        else
            addDockWidget(Qt::RightDockWidgetArea, m_propertyBar);
    }
    if (m_layerBar)
        m_layerBar->raise();
    QList<QDockWidget*> sized;
    QList<int> widths;
    for (QDockWidget* pane : {leftTabs, m_commandBar ? m_commandBar : m_propertyBar}) {
        if (pane) {
            sized << pane;
            widths << 200;
        }
    }
    resizeDocks(sized, widths, Qt::Horizontal);
}

void CMainFrame::OnDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (m_mdiArea)
        disconnect(m_mdiArea, nullptr, this, nullptr);
    if (m_manager) {
        m_manager->SetCommandBar(nullptr);
        m_manager->SetPropertyBar(nullptr);
        m_manager->SetActiveDocument(nullptr);
        m_manager->SetActiveTabView(nullptr);
        m_manager->SetMainFrame(nullptr);
    }
    if (m_router) {
        m_router->SetChainProvider({});
        m_router->Unregister(this);
    }
    qApp->removeEventFilter(this);
    m_paneArray.clear();
    for (QDockWidget** pane : {&m_layerBar, &m_drawingBar, &m_commandBar, &m_propertyBar, &m_drawComponentBar}) {
        delete *pane;
        *pane = nullptr;
    }
}

int CMainFrame::ActivatePane(QDockWidget* pane, int show)
{
    if (pane == nullptr)
        return 0;
    if (show) {
        pane->show();
        pane->raise();
        pane->activateWindow();
        if (QWidget* content = pane->widget())
            content->setFocus(Qt::OtherFocusReason);
    } else {
        pane->hide();
    }
    return 1;
}

int CMainFrame::ActivateCommandBar(int show)
{
    return ActivatePane(m_commandBar, show);
}

int CMainFrame::ActivatePropertyBar(int show)
{
    return ActivatePane(m_propertyBar, show);
}

int CMainFrame::ActivateDrawingBar(int show)
{
    return ActivatePane(m_drawingBar, show);
}

int CMainFrame::ActivateLayerBar(int show)
{
    return ActivatePane(m_layerBar, show);
}

int CMainFrame::ActivateDrawComponentBar(int show)
{
    return ActivatePane(m_drawComponentBar, show);
}

int CMainFrame::IsDrawComponentBarVisible() const
{
    return m_drawComponentBar && m_drawComponentBar->isVisible() ? 1 : 0;
}

CKV2View* CMainFrame::GetActiveKV2View() const
{
    // Drawing views live in the tab view; a document window showing the plain page has none.
    return nullptr;
}

void CMainFrame::ReplaceToolbarButtons()
{
}

void CMainFrame::UpdateStyleComboButtons()
{
    UpdateSnapAngleButtons();
}

void CMainFrame::UpdateSnapAngleButtons()
{
}

void CMainFrame::UpdateCommandUI()
{
    m_idleUpdatePending = false;
    for (const auto& [id, action] : m_actions) {
        CCmdUI cmdUI;
        cmdUI.m_nID = id;
        if (m_router)
            m_router->Update(cmdUI);
        action->setEnabled(cmdUI.m_bEnabled);
        action->setCheckable(cmdUI.m_nCheck >= 0);
        if (cmdUI.m_nCheck >= 0)
            action->setChecked(cmdUI.m_nCheck != 0);
    }
}

void CMainFrame::RequestIdleUpdate()
{
    if (m_idleUpdatePending || m_destroyed)
        return;
    m_idleUpdatePending = true;
    QTimer::singleShot(0, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::RegisterFrameCommands()
{
    if (m_router == nullptr)
        return;
    m_router->Register(this, 57650, [this](UINT) { m_mdiArea->cascadeSubWindows(); });
    m_router->Register(this, 57651, [this](UINT) { m_mdiArea->tileSubWindows(); });
}

void CMainFrame::AddChildFrame(CChildFrame* frame)
{
    if (m_mdiArea && frame)
        m_mdiArea->addSubWindow(frame);
}

CChildFrame* CMainFrame::MDIGetActive() const
{
    return m_mdiArea ? qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow()) : nullptr;
}

std::vector<CChildFrame*> CMainFrame::GetChildFrames() const
{
    std::vector<CChildFrame*> frames;
    if (m_mdiArea == nullptr)
        return frames;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<CChildFrame*>(window))
            frames.push_back(frame);
    }
    return frames;
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow*)
{
    // The area also reports null when the application loses activation; the current
    // window stays the active document window then.
    CChildFrame* next = MDIGetActive();
    if (next && next->isHidden())
        next = nullptr;
    if (next == m_activeChild)
        return;
    if (CChildFrame* previous = m_activeChild)
        previous->OnMDIActivate(FALSE);
    m_activeChild = next;
    if (next) {
        next->OnMDIActivate(TRUE);
        setWindowTitle(QStringLiteral("KV!! - [%1]").arg(next->windowTitle()));
    } else {
        setWindowTitle(QStringLiteral("KV!!"));
    }
    RequestIdleUpdate();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_app)
        m_app->CloseAllDocuments();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty() || m_app == nullptr)
        return;
    event->acceptProposedAction();
    for (const QString& file : files) {
        if (QFileInfo(file).isFile())
            m_app->OpenDocumentFile(file);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
        RequestIdleUpdate();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

int CMainFrame::OnCopyData(int kind, const QByteArray& path)
{
    if (kind != HandOffProbe && kind != HandOffOpen)
        return 0;
    const QString canonical = InstanceChannel::CheckHandOffPath(path);
    if (canonical.isEmpty() || m_app == nullptr)
        return 0;
    const CString pathName(canonical.toStdString());
    CKV2Doc* open = nullptr;
    CObArray documents;
    m_app->GetDocuments(documents);
    for (INT_PTR i = 0; i < documents.GetSize() && open == nullptr; ++i) {
        auto* document = static_cast<CKV2Doc*>(documents[i]);
        if (document->GetPathName() == pathName)
            open = document;
    }
    if (kind == HandOffProbe)
        return open ? 1 : 0;

    if (open) {
        const std::vector<CChildFrame*> frames =
            open->GetDocTemplate() ? open->GetDocTemplate()->GetFrames(open) : std::vector<CChildFrame*>();
        if (!frames.empty()) {
            CChildFrame* child = frames.front();
            if (child->isMinimized())
                child->showNormal();
            m_mdiArea->setActiveSubWindow(child);
        }
    } else {
        m_app->OpenDocumentFile(canonical);
    }
    // The window manager decides whether the window really comes to the front.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    return 1;
}
