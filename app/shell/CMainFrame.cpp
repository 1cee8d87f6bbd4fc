/*
 * Builds and runs the main window of an MDI drawing program. LoadFrame sets up menus, toolbars,
 * status bar and dock panes through OnCreate, restores the saved layout, then registers the
 * frame's handlers with the command router, and that order matters because each step works on what
 * the one before it made. A click or shortcut on a frame action travels through the router's
 * Execute to a handler; enabled, checked and text states travel back through CCmdUI objects in
 * UpdateCommandUI, which RequestIdleUpdate folds into one pass per event-loop turn. Menus, plain
 * toolbar buttons and popups share one QAction per command id, kept in m_actions, while special
 * buttons are separate objects refreshed on their own. OnDestroy undoes the wiring in reverse and
 * may run more than once.
 */
#include "CMainFrame.h"

#include "CChildFrame.h"
#include "CCommandBar.h"
#include "CDocTemplate.h"
#include "CDrawComponentBar.h"
#include "CDrawingBar.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CKV2MenuBar.h"
#include "CKV2PreviewView.h"
#include "CKV2TabView.h"
#include "CKV2ToolBar.h"
#include "CKV2ToolbarComboBoxButton.h"
#include "CKV2ToolbarCustomizeDialog.h"
#include "CKV2ToolbarMenuButton.h"
#include "CKV2View.h"
#include "CKV2VisualManager.h"
#include "CLayerBar.h"
#include "CommandBase.h"
#include "CommandImages.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "CPropertyBar.h"
#include "CSplashWnd.h"
#include "CWindowsDialog.h"
#include "DialogService.h"
#include "DocumentNoticeSink.h"
#include "FeaturePropertyBase.h"
#include "InstanceChannel.h"
#include "OptionSettings.h"
#include "ParameterItemBase.h"
#include "ParameterModifierCommands.h"
#include "Registry.h"
#include "ResourceTable.h"
#include "ToolbarContents.h"
#include "UserToolbarImages.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include <algorithm>
#include <exception>

#include <stack>
#include <vector>

namespace {

// Value names below the "Settings" registry path, shared by LoadWorkspace and SaveWorkspace.
// Renaming one orphans what users have already saved under it.
const char kWindowGeometry[] = "WindowGeometry";
const char kWindowState[] = "WindowState";
const char kToolbarContents[] = "ToolbarContents";
const char kKeyboard[] = "Keyboard";
const char kUserButtonImages[] = "UserButtonImages";

// String 57345, the message pane's idle text, and string 61703.
const char kIdleMessage[] = "レディ";
const char kHelpFailed[] = "ヘルプの起動に失敗しました。";
const UINT kIdleMessageId = 57345;

// Help context bases: commands, and resources (the main frame's 110).
const DWORD kHelpCommandBase = 0x10000;
// Added to an id to form a help context, which HtmlHelp turns into a page name of eight hex
// digits. The main frame gives 0x20000 + 110 = 0x2006E, so its page is 0002006e.html.
const DWORD kHelpResourceBase = 0x20000;
const UINT kMainFrameResource = 110;

// The design's key codes of the Qt keys the frame and the command manager look at.
struct KeyCode {
    // Return and Enter share code 13, so the keypad key acts like the main one. A key missing from
    // the table maps to 0, which callers read as "not ours".
    int qtKey;
    UINT code;
};
const KeyCode kKeyCodes[] = {
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Escape, 27},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Backspace, 8},
};
const UINT kVkShift = 16;
const UINT kVkControl = 17;
// The hit-test code of a window's client area.
const UINT kHitClient = 1;
// The key-state flag of a repeated key-down (the previous state was down).
const UINT kKeyRepeatFlag = 0x4000;

// The toolbar groups: their default commands, popup menus and tear-off bars.
struct GroupButton {
    // The id of the button itself, and the key of m_groupButtonMap, where the command the button
    // currently stands for is kept.
    UINT group;
    int defaultCommand;
    UINT menu;
    // Serves both as the object name of the torn-off toolbar and as the key by which
    // TearOffCaption recognises it, so it must differ from the other toolbar ids.
    UINT tearOffBar;
    const char* tearOffCaption;
};
const GroupButton kGroupButtons[] = {
    {33936, 33402, 203, 59479, "点"},
    {33924, 33412, 204, 59480, "線"},
    {33925, 33433, 205, 59481, "四角形"},
    {33926, 33502, 206, 59482, "B スプライン曲線"},
    {33927, 33442, 207, 59483, "円"},
    {33928, 33462, 208, 59484, "円弧"},
    {33929, 33513, 209, 59485, "文字"},
    {33930, 33552, 211, 59486, "寸法"},
    {33931, 33572, 210, 59487, "ハッチング"},
    {33932, 33723, 212, 59488, "移動"},
    {33933, 33724, 213, 59489, "複写"},
    {33934, 33753, 214, 59490, "トリム"},
    {33935, 33823, 215, 59491, "図形変更"},
};
// The snap menu button's torn-off bar.
const UINT kSnapTearOffBar = 59478;
const char kSnapTearOffCaption[] = "スナップ";

// The caption of a tear-off bar id, or null for another id.
const char* TearOffCaption(UINT barId)
{
    // The result doubles as a membership test: TearOffMenu and LoadToolbarContents take null to
    // mean that the id is no tear-off bar, so a new tear-off bar needs its caption here before it
    // can be shown or restored.
    if (barId == kSnapTearOffBar)
        return kSnapTearOffCaption;
    for (const GroupButton& button : kGroupButtons) {
        if (button.tearOffBar == barId)
            return button.tearOffCaption;
    }
    return nullptr;
}

// The colour, line-type and line-width combos of the toolbar take the document.
void BindStyleCombos(CKV2ToolBar* bar, Draw2dDocument* model)
{
    // The model may be null when no drawing is active and is handed on as it is. Buttons of other
    // classes are passed over; the snap-angle box, for instance, gets its value from
    // UpdateSnapAngleButtons instead.
    for (ToolbarButtonBase* button : bar->GetSpecialButtons()) {
        if (auto* color = qobject_cast<CColorToolbarComboBoxButton*>(button))
            color->SetDocument(model);
        else if (auto* lineType = qobject_cast<CLineTypeToolbarComboBoxButton*>(button))
            lineType->SetDocument(model);
        else if (auto* lineWidth = qobject_cast<CLineWidthToolbarComboBoxButton*>(button))
            lineWidth->SetDocument(model);
    }
}

bool IsUserToolBarId(UINT barId)
{
    // Twenty ids, 59600 to 59619. CreateUserToolBar tests its chosen id here, and
    // LoadToolbarContents uses the range to tell user toolbars from the fixed ones, so the range
    // has to agree with IdFirstUserToolBar and IdLastUserToolBar.
    return barId >= 59600 && barId <= 59619;
}

// The special ids a reset puts back, by toolbar resource, forced.
struct ResetButtons {
    // OnResetToolbar first refills the toolbar with plain command buttons and then swaps the
    // listed ids for their special buttons. A toolbar with an empty list, like 308, keeps its
    // plain buttons.
    UINT resource;
    std::vector<UINT> ids;
};
const ResetButtons kResetButtons[] = {
    {110, {57600, 34663, 34126, 34131, 34639, 34649}},
    {305, {33936, 33924, 33925, 33926, 33927, 33928, 33929, 33930, 33931}},
    {306, {33932, 33933, 33934, 33935}},
    {307, {34646, 34647, 34648}},
    {308, {}},
};

// The menu of the toolbar list, and the toolbar of the snap kinds added to the tools category.
const UINT kToolBarListMenu = 227;
const UINT kSnapKindsToolBar = 311;
const char kToolsCategory[] = "ツール(&T)";

const GroupButton* FindGroupButton(UINT group)
{
    for (const GroupButton& button : kGroupButtons) {
        if (button.group == group)
            return &button;
    }
    return nullptr;
}

// The menu buttons: command, text, popup menu and tear-off bar.
struct MenuButton {
    UINT id;
    const char* text;
    UINT menu;
    // With 0 here there is no caption to find, so TearOffMenu refuses the id. Only the snap button
    // has a bar of its own, the one named by kSnapTearOffBar.
    UINT tearOffBar;
};
const MenuButton kMenuButtons[] = {
    {57600, "新規作成(&F)", 237, 0},
    {34126, "図形の選択(&I)", 233, 0},
    {34131, "図形の条件選択(&F)", 232, 0},
    {34639, "グリッド(&G)", 234, 0},
    {34649, "スナップ", 235, 59478},
};

// The special ids in the order ReplaceToolbarButtons replaces them.
const UINT kSpecialButtonOrder[] = {57600, 34663, 34126, 34131, 34639, 34649, 34646, 34647, 34648, 33936, 33924,
    33925, 33926, 33927, 33928, 33929, 33930, 33931, 33932, 33933, 33934, 33935};

// The selection button's tip by range kind.
const std::pair<int, const char*> kSelectionShapeTips[] = {
    {1, " (矩形範囲)"},
    {2, " (多角形範囲)"},
    {8, " (線に交差)"},
    {16, " (連続線に交差)"},
};
const UINT kSelectionButton = 34126;

// The snap kinds of 34650 to 34659.
const int kSnapTypeBits[] = {0x40, 0x8, 0x2, 0x10, 0x4, 0x20, 0x1, 0x200, 0x100, 0x80};
const UINT kFirstSnapType = 34650;
// The selection range kinds of 34127 to 34130.
const int kSelectionShapeModes[] = {1, 2, 8, 16};
const UINT kFirstSelectionShape = 34127;

// The commands beside which the File and Window menus take their lists.
const UINT kAppExit = 57665;
const UINT kWindowsDialog = 34783;

// The pickers that hear notices, in the order they hear them.
const UINT kStylePickerIds[] = {34646, 34647, 34648};

// Looks at the widget itself first and then at the content of a dock pane, since either may
// implement the interface. The cast is a dynamic_cast because T can be a plain C++ interface that
// qobject_cast would not accept. Null in gives null out.
template <class T>
T* FindIn(QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(widget))
        return found;
    if (auto* pane = qobject_cast<QDockWidget*>(widget))
        return dynamic_cast<T*>(pane->widget());
    return nullptr;
}

// Hands one notice to one listener and stops whatever it throws, so that a failing pane or picker
// does not keep the notice from those after it.
void Deliver(DocumentNoticeSink* sink, QObject* sender, NotifyInfoBase* notice)
{
    try {
        sink->OnDocumentNotice(sender, notice);
    } catch (const std::exception& e) {
        qWarning("document notice failed: %s", e.what());
    } catch (CException* e) {
        qWarning("document notice failed");
        // This exception type is thrown by pointer, so the catcher has to release it.
        e->Delete();
    } catch (...) {
        qWarning("document notice failed");
    }
}

// Beside the program in the build tree, under share/ once installed.
QString DefaultHelpFolder()
{
    // The folder beside the program wins when it exists. Otherwise the path is worked out without
    // checking that it is there: a program in /usr/bin gives /usr/share/kelvaro2/help.
    // OpenHelpPage does the check later, page by page.
    const QDir program(QCoreApplication::applicationDirPath());
    if (program.exists(QStringLiteral("help")))
        return program.filePath(QStringLiteral("help"));
    return QDir::cleanPath(program.filePath(QStringLiteral("../share/kelvaro2/help")));
}

QString Utf8(const char* text)
{
    // A null text becomes an empty string, so resource entries without a text can be passed in
    // directly.
    return QString::fromUtf8(text ? text : "");
}

// Line n (0 the prompt, 1 the tip) of a command string "prompt\ntip".
QString StringLine(const CommandResource* command, int line)
{
    // A missing command, or a string with too few lines, gives an empty text instead of an error;
    // CommandAction relies on this to leave out the tool tip of a command that has only a prompt.
    if (command == nullptr)
        return QString();
    const QStringList lines = Utf8(command->string).split(QLatin1Char('\n'));
    return line < lines.size() ? lines[line] : QString();
}

// The text without its access key "(&X)".
QString WithoutAccessKey(QString text)
{
    // Matches one character after the ampersand inside round brackets: "グリッド(&G)" becomes "グリッド".
    // An ampersand without brackets stays. The expression is static so that it is compiled once.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    return text.remove(accessKey);
}

// The local files of a drop, or none when anything else is dropped.
QStringList DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        // A single address that is not a local file refuses the whole drop, so a mixed drop is
        // never opened in part.
        if (!url.isLocalFile())
            return QStringList();
        files << url.toLocalFile();
    }
    return files;
}

} // namespace

/// What the special toolbar buttons ask of the program, answered by the frame.
class CMainFrame::ButtonSite : public ToolbarButtonSite {
public:
    // The frame owns this object through m_buttonSite, so the plain pointer back to it stays valid
    // for the object's life.
    explicit ButtonSite(CMainFrame* frame)
        : m_frame(frame) { }

    Draw2dDocument* GetActiveDrawDocument() const override
    {
        CKV2Doc* document = m_frame->m_manager ? m_frame->m_manager->GetActiveDocument() : nullptr;
        return document ? document->GetDrawDocument() : nullptr;
    }
    void SendCommand(UINT id) override
    {
        if (m_frame->m_router)
            m_frame->m_router->Execute(id);
        // Asked for even without a router, so that the button's look is brought back in line with
        // the real command state after the click.
        m_frame->RequestIdleUpdate();
    }
    CString GetCommandName(int id) const override
    {
        // The id is signed because GetGroupButtonCommand answers -1 for an unknown group. Without
        // the test the cast would turn -1 into a huge id and look that up.
        return id >= 0 && m_frame->m_manager ? m_frame->m_manager->GetCommandDisplayName(static_cast<UINT>(id)) : CString();
    }
    QIcon GetCommandImage(int id) const override { return id >= 0 ? LoadCommandImage(static_cast<UINT>(id)) : QIcon(); }
    int GetGroupButtonCommand(UINT groupId) const override { return m_frame->GetGroupButtonCommand(groupId); }
    double GetSnapAngle() const override
    {
        const OptionSettings* options = m_frame->m_app ? m_frame->m_app->GetOptions() : nullptr;
        return options ? options->GetSnapAngle() : 0.0;
    }
    int SetSnapAngle(double angle) override { return m_frame->m_app ? m_frame->m_app->SetSnapAngle(angle) : 0; }
    void FocusActiveView() override
    {
        // Takes the keyboard focus out of a toolbar box once the user is done with it; with no
        // drawing open the frame itself takes it.
        if (QWidget* view = m_frame->GetActiveDrawViewWindow())
            view->setFocus(Qt::OtherFocusReason);
        else
            m_frame->setFocus(Qt::OtherFocusReason);
    }
    void UpdateCommandUI() override { m_frame->UpdateCommandUI(); }
    void TearOffMenu(UINT barId, const QList<QPointer<QAction>>& entries, const QPoint& at) override
    {
        m_frame->TearOffMenu(barId, entries, at);
    }

private:
    CMainFrame* m_frame;
};

/// What the customise dialog asks of the frame.
class CMainFrame::CustomizeSite : public ToolbarCustomizeSite {
public:
    explicit CustomizeSite(CMainFrame* frame)
        : m_frame(frame) { }

    std::vector<CKV2ToolBar*> GetCustomizableToolBars() const override { return m_frame->GetToolBars(); }
    CKV2ToolBar* CreateUserToolBar(const QString& name) override { return m_frame->CreateUserToolBar(name); }
    BOOL DeleteToolBar(CKV2ToolBar* toolBar) override { return m_frame->DeleteToolBar(toolBar); }
    BOOL ResetToolBar(CKV2ToolBar* toolBar) override
    {
        // Resource 0 means a user or torn-off toolbar. Such a bar has no original contents to go
        // back to, so the reset is refused, in agreement with CanResetToolBar.
        const UINT resource = m_frame->GetToolBarResource(toolBar);
        return resource != 0 && m_frame->OnResetToolbar(resource);
    }
    BOOL CanResetToolBar(const CKV2ToolBar* toolBar) const override
    {
        return m_frame->GetToolBarResource(toolBar) != 0 ? TRUE : FALSE;
    }
    // What comes back is either a new special button or the frame's own shared action; see
    // MakeToolbarButton for who owns which.
    QAction* CreateButton(UINT id) override { return m_frame->MakeToolbarButton(id); }
    QAction* GetCommandAction(UINT id) const override { return m_frame->GetCommandAction(id); }
    CKV2MenuBar* GetMenuBar() const override { return m_frame->m_menuBar; }
    void OpenHelp(DWORD context) override { m_frame->HtmlHelp(context, CMainFrame::HelpContext); }
    UserToolbarImages* GetUserImages() const override { return m_frame->GetUserToolbarImages(); }
    QIcon GetDefaultImage(UINT id) const override { return LoadCommandImage(id); }
    int GetUserImage(UINT id) const override { return m_frame->GetUserButtonImage(id); }
    void SetUserImage(UINT id, int image) override { m_frame->SetUserButtonImage(id, image); }
    void OnUserImagesChanged() override { m_frame->OnUserToolbarImagesChanged(); }
    void OnCustomizeClosed() override
    {
        // Once OnDestroy has begun, the toolbars must no longer be rebuilt and the half-dismantled
        // layout must not be saved.
        if (m_frame->m_destroyed)
            return;
        // Plain buttons the user dropped in are turned into their special form first, then the new
        // boxes get their document and angle, and only then is the layout saved, so that the
        // record holds the final buttons.
        m_frame->ReplaceToolbarButtons();
        m_frame->UpdateStyleComboButtons();
        m_frame->SaveWorkspace();
        m_frame->RequestIdleUpdate();
    }

private:
    CMainFrame* m_frame;
};

// The application may be null, in which case the manager and the router are null as well; the
// methods below test for each before use. The frame owns neither of them. The help opener is a
// member so that another way of opening pages can be put in its place.
CMainFrame::CMainFrame(CKV2App* app, std::function<QRect()> workArea)
    : m_app(app),
      m_manager(app ? app->GetCommandManager() : nullptr),
      m_router(app ? &app->GetCommandRouter() : nullptr),
      m_workArea(std::move(workArea)),
      m_helpFolder(DefaultHelpFolder()),
      m_helpOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    m_buttonSite = std::make_unique<ButtonSite>(this);
    m_customizeSite = std::make_unique<CustomizeSite>(this);
    setWindowTitle(QStringLiteral("KV!!"));
    // Has to be filled before the first group button is made, because CreateCommandGroupButton
    // reads the button's command from this map.
    InitGroupButtonMap();
}

CMainFrame::~CMainFrame()
{
    // Harmless when OnDestroy has already run: its m_destroyed flag makes the second call return
    // at once.
    OnDestroy();
}

// Leaves a margin of one twenty-fifth of the work area on each side, rounded down. An area of 1920
// by 1080 at the origin gives margins of 76 and 43 and a window of 1768 by 994 at (76, 43).
QRect CMainFrame::FirstPlacement(const QRect& workArea)
{
    const int dx = workArea.width() / 25;
    const int dy = workArea.height() / 25;
    return QRect(workArea.x() + dx, workArea.y() + dy, workArea.width() - 2 * dx, workArea.height() - 2 * dy);
}

void CMainFrame::PreCreateWindow()
{
    // A work area supplied to the constructor takes precedence over the primary screen. If neither
    // yields a valid rectangle, the window keeps the geometry it has.
    QRect area;
    if (m_workArea)
        area = m_workArea();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        setGeometry(FirstPlacement(area));
}

// The resource id is not used. The button site is published before OnCreate so that special
// buttons can reach the frame from the start, and the workspace is loaded after it, because saved
// contents and places can only be given to toolbars and panes that exist. Returns FALSE only when
// OnCreate reports -1.
BOOL CMainFrame::LoadFrame(UINT)
{
    SetToolbarButtonSite(m_buttonSite.get());
    PreCreateWindow();
    if (OnCreate() == -1)
        return FALSE;
    LoadWorkspace();
    if (m_router) {
        // A function rather than a fixed list, so the chain follows whichever window is active
        // when the router asks. The order runs from the most specific target to the most general:
        // view, document, child window, frame, application.
        m_router->SetChainProvider([this] {
            CChildFrame* child = MDIGetActive();
            CView* view = child ? child->GetActiveView() : nullptr;
            CDocument* document = view ? view->GetDocument() : nullptr;
            // A print preview is the active view while it shows.
            const void* active = m_previewView ? static_cast<const void*>(m_previewView.data()) : view;
            // The pointers serve as identities: the frame's entry is the same "this" with which it
            // registers its handlers. The first three are null while no document window is open.
            return std::vector<const void*>{active, document, child, this, m_app};
        });
    }
    RegisterFrameCommands();
    // Runs after LoadWorkspace so that restored toolbars get their special buttons too. The combo
    // boxes are bound in the next call, once they exist.
    ReplaceToolbarButtons();
    UpdateStyleComboButtons();
    // Every toolbar ends with the customise button (at most 100 toolbars).
    const std::vector<CKV2ToolBar*> bars = GetToolBars();
    for (size_t i = 0; i < bars.size() && i < 100; ++i)
        bars[i]->EnableCustomizeButton(CommandAction(IdCustomize));
    setAcceptDrops(true);
    // Installed on the application, not on the frame, because keys and focus changes reach the
    // focused child and not the frame itself. OnDestroy takes it off again.
    qApp->installEventFilter(this);
    UpdateCommandUI();
    return TRUE;
}

// Reads the values in a fixed order, each optional. TRUE means that the window geometry or the bar
// layout was restored; saved toolbar contents, keys or images alone do not count.
BOOL CMainFrame::LoadWorkspace()
{
    RegistryKey key;
    if (m_app == nullptr || !key.Open(m_app->GetRegistryPath("Settings")))
        return FALSE;
    BOOL restored = FALSE;
    std::vector<BYTE> data;
    if (key.QueryBinary(kWindowGeometry, data)) {
        // Kept because restoreGeometry can succeed and still put the window on a monitor that is
        // no longer connected.
        const QRect before = geometry();
        if (restoreGeometry(QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())))) {
            bool onScreen = false;
            // One screen that touches the window is enough; the window need not fit on it.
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
    // The toolbars' contents (and the user and torn-off toolbars) before their places.
    if (key.QueryBinary(kToolbarContents, data))
        LoadToolbarContents(data);
    CString keys;
    // Comes after the toolbar contents, because LoadKeyboard sets keys only on actions that
    // already exist and restoring a toolbar can create further ones.
    if (key.QueryString(kKeyboard, keys))
        LoadKeyboard(keys);
    CString userImages;
    if (key.QueryString(kUserButtonImages, userImages))
        LoadUserButtonImages(userImages);
    if (key.QueryBinary(kWindowState, data)) {
        // Qt matches bars and panes with the saved state by object name, here the id written as a
        // number. User and torn-off toolbars must therefore exist by now or their places would be
        // lost.
        if (restoreState(QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()))))
            restored = TRUE;
    }
    return restored;
}

// Each value is written to its own result before the results are combined, so a failure of one
// does not stop the others from being saved. TRUE means that all five went through.
BOOL CMainFrame::SaveWorkspace() const
{
    RegistryKey key;
    if (m_app == nullptr || !key.Create(m_app->GetRegistryPath("Settings")))
        return FALSE;
    const QByteArray geometry = saveGeometry();
    const QByteArray state = saveState();
    const BOOL savedGeometry = key.SetBinary(kWindowGeometry, geometry.constData(), static_cast<size_t>(geometry.size()));
    const BOOL savedState = key.SetBinary(kWindowState, state.constData(), static_cast<size_t>(state.size()));
    std::vector<ToolbarContents> contents;
    // Includes user toolbars and torn-off bars, which LoadToolbarContents creates again from these
    // records.
    for (const CKV2ToolBar* bar : GetToolBars())
        contents.push_back(bar->SaveContents());
    const QByteArray record = WriteToolbarContents(contents);
    const BOOL savedContents = key.SetBinary(kToolbarContents, record.constData(), static_cast<size_t>(record.size()));
    const BOOL savedKeys = key.SetString(kKeyboard, SaveKeyboard());
    const BOOL savedImages = key.SetString(kUserButtonImages, SaveUserButtonImages());
    return savedGeometry && savedState && savedContents && savedKeys && savedImages;
}

// Creates the parts and wires them together; LoadFrame takes -1 as failure, and this version ends
// with 0. The panes exist before the manager is told of them, and DockBars comes after both
// toolbars and panes because it places them relative to each other.
int CMainFrame::OnCreate()
{
    CKV2VisualManager::Install();
    CKV2ToolbarComboBoxButton::SetFlatMode(TRUE);
    SetMainWindowCommandTarget(this);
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

    // The manager keeps plain pointers to the panes and to the frame. OnDestroy resets each of
    // them before the panes are deleted, so a pointer added here needs its counterpart there.
    if (m_manager) {
        m_manager->SetCommandBar(m_commandBar);
        m_manager->SetPropertyBar(m_propertyBar);
        m_manager->SetPropertyBarSink(qobject_cast<CPropertyBar*>(m_propertyBar));
        m_manager->SetMainFrame(this);
    }
    // The order in this list is the order in which RelayDocumentNotice informs the panes. The
    // command pane is left out and so hears no document notices.
    for (QDockWidget* pane : {m_layerBar, m_drawingBar, m_propertyBar, m_drawComponentBar}) {
        if (pane)
            m_paneArray.push_back(pane);
    }
    DockBars();
    LoadUserToolbarImages();
    CSplashWnd::ShowSplashScreen(this);
    return 0;
}

// Returns the one action of a command, making it on first use. Menus, toolbars and popups share
// the object, so a change of key, text or state shows in each of them. An id without a resource
// still gets an action, with its number as text.
QAction* CMainFrame::CommandAction(UINT id)
{
    if (QAction* action = GetCommandAction(id))
        return action;
    auto* action = new QAction(this);
    // The id stored here is how the event filter, the tool tips and the toolbar list recognise the
    // action later.
    action->setData(id);
    const CommandResource* command = FindCommandResource(id);
    // The menu text holds the name and, after a tab, the key: "name\tCtrl+X" gives the text "name"
    // and the shortcut Ctrl+X. Without a tab there is no shortcut.
    const QStringList text = (command ? Utf8(command->menuText) : QString::number(id)).split(QLatin1Char('\t'));
    action->setText(text[0]);
    if (text.size() > 1)
        action->setShortcut(QKeySequence::fromString(text[1]));
    // Undo, cut, copy and paste have a second key that the menu does not show.
    if (id == 57643)
        action->setShortcuts({action->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    else if (id == 57635)
        action->setShortcuts({action->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    else if (id == 57634)
        action->setShortcuts({action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    else if (id == 57637)
        action->setShortcuts({action->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    action->setStatusTip(StringLine(command, 0));
    action->setIcon(LoadCommandImage(id));
    // The second line of the command string is the short tip; it also serves as the button's text
    // where a toolbar shows text instead of an icon.
    const QString tip = StringLine(command, 1);
    if (!tip.isEmpty()) {
        action->setToolTip(tip);
        action->setIconText(tip);
    }
    // Stays disabled until UpdateCommandUI has asked the router, so a command cannot be started
    // before its state is known.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] {
        if (m_router)
            m_router->Execute(id);
        RequestIdleUpdate();
    });
    m_actions[id] = action;
    // Taken after the second keys above are added, because SaveKeyboard compares with this list to
    // find the commands whose keys the user changed.
    m_defaultShortcuts[id] = action->shortcuts();
    return action;
}

QAction* CMainFrame::GetCommandAction(UINT id) const
{
    // Looks up without creating, unlike CommandAction. Null means that nothing has needed an
    // action for this command so far.
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Turns the flat list of menu entries into nested menus. The stack holds the menus still open and
// its top is the one being filled: a Popup entry pushes, an EndPopup entry pops. Commands and
// separators outside a popup, and surplus end entries, are ignored.
void CMainFrame::CreateMenuBar()
{
    m_menuBar = new CKV2MenuBar(this);
    setMenuBar(m_menuBar);
    QMenuBar* bar = m_menuBar;
    bar->setObjectName(QString::number(IdMenuBar));
    std::stack<QMenu*> open;
    for (const MenuEntry& entry : GetMainMenuResource()) {
        switch (entry.kind) {
        case MenuEntry::Popup: {
            QMenu* menu = open.empty() ? bar->addMenu(Utf8(entry.text)) : open.top()->addMenu(Utf8(entry.text));
            // States are refreshed as the menu opens, so it does not show what was true at the
            // last idle update.
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
            open.push(menu);
            break;
        }
        case MenuEntry::EndPopup:
            if (!open.empty())
                open.pop();
            break;
        case MenuEntry::Command:
            if (!open.empty()) {
                open.top()->addAction(CommandAction(entry.id));
                // The recent files go into the menu of the exit, the window list into the
                // menu of the windows dialog.
                if (entry.id == kAppExit)
                    m_fileMenu = open.top();
                else if (entry.id == kWindowsDialog)
                    m_windowMenu = open.top();
                else if (entry.id == IdToolBarListPlaceholder)
                    m_toolBarListMenu = open.top();
            }
            break;
        case MenuEntry::Separator:
            if (!open.empty())
                open.top()->addSeparator();
            break;
        }
    }
    // Connected after the general update above, and Qt calls slots in the order of connection. The
    // recent-file entries are not in m_actions, so that update leaves them alone.
    if (m_fileMenu)
        connect(m_fileMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentFileMenu);
    if (m_windowMenu)
        connect(m_windowMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateWindowMenu);
    if (m_toolBarListMenu) {
        connect(m_toolBarListMenu, &QMenu::aboutToShow, this, [this] {
            // While toolbars are being customised this menu must not stay open. The close waits
            // for the next turn of the event loop because the menu is still in the middle of
            // opening when this signal arrives.
            if (!OnShowPopupMenu(m_toolBarListMenu))
                QTimer::singleShot(0, m_toolBarListMenu, &QMenu::close);
        });
    }
}

// Two ids are in play: the resource id picks the definition, while the bar id becomes the object
// name and the key in m_toolBars. An unknown resource gives null, and DockBars skips such a bar.
CKV2ToolBar* CMainFrame::CreateToolBar(UINT resourceId)
{
    for (const ToolbarResource& resource : GetToolbarResources()) {
        if (resource.resourceId != resourceId)
            continue;
        auto* bar = new CKV2ToolBar(Utf8(resource.caption), this);
        bar->SetToolTipProvider([this](QAction* button, QString& text) { return GetToolbarButtonToolTipText(button, text); });
        bar->setObjectName(QString::number(resource.barId));
        for (UINT id : resource.buttons) {
            // An id of 0 in the resource marks a separator.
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
    m_messagePane = new QLabel(Utf8(kIdleMessage), bar);
    bar->addWidget(m_messagePane, 1);
    m_coordinatePane = new QLabel(bar);
    m_coordinatePane->setObjectName(QString::number(IdCoordinatePane));
    m_coordinatePane->setToolTip(QStringLiteral("座標"));
    // Room for about 40 characters of average width. A fixed width keeps the message pane from
    // shifting as the coordinates change length.
    m_coordinatePane->setFixedWidth(40 * bar->fontMetrics().averageCharWidth());
    bar->addPermanentWidget(m_coordinatePane);
}

// The five pane makers follow one pattern. The object name is what saveState and restoreState
// identify the pane by, so it must be unique and stay the same from run to run.
QDockWidget* CMainFrame::CreateCommandBar()
{
    auto* bar = new CCommandBar(Utf8("コマンド"), this);
    bar->setObjectName(QString::number(IdCommandBar));
    bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    bar->resize(200, 200);
    bar->SetCommandManager(m_manager);
    return bar;
}

QDockWidget* CMainFrame::CreatePropertyBar()
{
    auto* bar = new CPropertyBar(Utf8("プロパティ"), this);
    bar->setObjectName(QString::number(IdPropertyBar));
    bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    bar->resize(200, 200);
    bar->SetMainFrame(this);
    bar->SetCommandManager(m_manager);
    return bar;
}

QDockWidget* CMainFrame::CreateDrawingBar()
{
    auto* bar = new CDrawingBar(Utf8("部分図"), this);
    bar->setObjectName(QString::number(IdDrawingBar));
    bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    bar->resize(200, 200);
    bar->SetMainFrame(this);
    bar->SetCommandManager(m_manager);
    return bar;
}

QDockWidget* CMainFrame::CreateLayerBar()
{
    auto* bar = new CLayerBar(Utf8("レイヤ"), this);
    bar->setObjectName(QString::number(IdLayerBar));
    bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    bar->resize(200, 200);
    bar->SetMainFrame(this);
    bar->SetCommandManager(m_manager);
    return bar;
}

QDockWidget* CMainFrame::CreateDrawComponentBar()
{
    auto* bar = new CDrawComponentBar(Utf8("作図部品"), this);
    bar->setObjectName(QString::number(IdDrawComponentBar));
    bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    bar->resize(200, 200);
    bar->SetMainFrame(this);
    bar->SetCommandManager(m_manager);
    // The drawing-component pane is the only one that is also given the router.
    bar->SetCommandRouter(m_router);
    return bar;
}

// Sets the default arrangement, which LoadWorkspace may replace afterwards with the saved one. A
// pane or toolbar that is missing is skipped and its neighbours are placed without it.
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
    // The pane the others on the left are tabbed onto. Without a layer pane the first one present
    // is docked by itself and takes this role through the assignment inside the call below.
    QDockWidget* leftTabs = m_layerBar;
    for (QDockWidget* pane : {m_drawingBar, m_drawComponentBar}) {
        if (pane == nullptr)
            continue;
        if (leftTabs)
            tabifyDockWidget(leftTabs, pane);
        else
            addDockWidget(Qt::LeftDockWidgetArea, leftTabs = pane);
    }
    // Shares the right column with the command pane, below it, or has the column to itself when
    // there is no command pane.
    if (m_propertyBar) {
        if (m_commandBar)
            splitDockWidget(m_commandBar, m_propertyBar, Qt::Vertical);
        else
            addDockWidget(Qt::RightDockWidgetArea, m_propertyBar);
    }
    // Tabbing puts the added pane in front, so the layer pane is brought forward again at the end.
    if (m_layerBar)
        m_layerBar->raise();
    // The right column as wide as the command rows' captions need, the property pane tall
    // enough for eight rows.
    QList<QDockWidget*> sized;
    QList<int> widths;
    auto* commandBar = qobject_cast<CCommandBar*>(m_commandBar);
    // One pane stands for each column: the left tab group and, on the right, the command pane or
    // else the property pane. The command pane gets at least 200 pixels, more if its captions need
    // it.
    for (QDockWidget* pane : {leftTabs, m_commandBar ? m_commandBar : m_propertyBar}) {
        if (pane) {
            sized << pane;
            widths << (pane == commandBar ? std::max(200, commandBar->GetCaptionFitWidth()) : 200);
        }
    }
    resizeDocks(sized, widths, Qt::Horizontal);
    // A height is set only when two panes share the right column; a pane alone there fills it
    // anyway.
    if (auto* propertyBar = qobject_cast<CPropertyBar*>(m_propertyBar); propertyBar && m_commandBar)
        resizeDocks({propertyBar}, {propertyBar->GetHeightForRows(8)}, Qt::Vertical);
}

void CMainFrame::OnMainWindowCommand(UINT commandId)
{
    // Once OnDestroy has begun the command is dropped, since the frame's handlers are being taken
    // out of the router.
    if (!m_destroyed && m_router != nullptr)
        m_router->Execute(commandId);
}

// Cuts the frame's ties to the rest of the program before the panes are deleted. The order
// matters: first the flag, then the preview, the signals, the manager and router, the event filter
// and the dialog, and the panes last.
void CMainFrame::OnDestroy()
{
    if (m_destroyed)
        return;
    // Set before anything else, because the steps below can trigger calls back into the frame;
    // RequestIdleUpdate, OnMainWindowCommand, changeEvent and the close of the customise dialog
    // test it and do nothing.
    m_destroyed = true;
    if (auto* preview = qobject_cast<CKV2PreviewView*>(m_previewView.data()))
        preview->OnPreviewClose();
    if (m_mdiArea)
        disconnect(m_mdiArea, nullptr, this, nullptr);
    if (m_manager) {
        // The manager has to let go of the panes before they are deleted below, or it would hold
        // dangling pointers.
        m_manager->SetCommandBar(nullptr);
        m_manager->SetPropertyBar(nullptr);
        m_manager->SetPropertyBarSink(nullptr);
        m_manager->SetActiveDocument(nullptr);
        m_manager->SetActiveTabView(nullptr);
        m_manager->SetMainFrame(nullptr);
    }
    if (m_router) {
        m_router->SetChainProvider({});
        // Removes in one call the handlers registered with this frame as owner. Their lambdas
        // capture the frame and must not outlive it.
        m_router->Unregister(this);
    }
    qApp->removeEventFilter(this);
    if (CKV2ToolbarCustomizeDialog* dialog = m_customizeDialog) {
        // Detached first, so that the dialog does not call back into the frame while it is being
        // destroyed.
        dialog->ClearSite();
        delete dialog;
    }
    // Another frame may have published its own site in the meantime; only this frame's site is
    // withdrawn.
    if (GetToolbarButtonSite() == m_buttonSite.get())
        SetToolbarButtonSite(nullptr);
    m_paneArray.clear();
    // Goes through the addresses of the members so that each pointer is cleared as its pane is
    // deleted. Later calls such as ActivatePane then find null and return 0.
    for (QDockWidget** pane : {&m_layerBar, &m_drawingBar, &m_commandBar, &m_propertyBar, &m_drawComponentBar}) {
        delete *pane;
        *pane = nullptr;
    }
}

// The result says whether the pane exists, not whether its visibility changed. Showing also raises
// it out of a tab group, activates its window in case it floats, and gives the focus to the
// content rather than to the dock frame.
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
    // Each link can be missing: no child window, a view that is not a tab view, or no active
    // drawing view. Each of these cases gives null.
    CChildFrame* child = MDIGetActive();
    auto* tabView = child ? dynamic_cast<CKV2TabView*>(child->GetActiveView()) : nullptr;
    return tabView ? tabView->GetActiveDrawView() : nullptr;
}

QWidget* CMainFrame::GetActiveDrawViewWindow() const
{
    return GetActiveKV2View();
}

// The text comes from whoever handles the pane's id in the router. With no handler the pane is
// emptied; a handler that sets no text leaves the previous coordinates standing.
void CMainFrame::UpdateCoordinatePane()
{
    if (m_router == nullptr || m_coordinatePane == nullptr)
        return;
    CCmdUI cmdUI;
    cmdUI.m_nID = IdCoordinatePane;
    if (!m_router->Update(cmdUI))
        cmdUI.SetText("");
    if (cmdUI.m_bTextSet)
        m_coordinatePane->setText(ToQString(cmdUI.m_strText));
}

// Passes a document's notice on to the listeners in a fixed order: first the panes in m_paneArray,
// then the style pickers on the toolbars. The sink interface is looked for each time, so a pane
// that does not implement it is skipped.
void CMainFrame::RelayDocumentNotice(NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    // Copy: a pane may leave the array while it hears the notice.
    const std::vector<QDockWidget*> panes = m_paneArray;
    for (QDockWidget* pane : panes) {
        if (DocumentNoticeSink* sink = FindIn<DocumentNoticeSink>(pane))
            Deliver(sink, this, notice);
    }
    const QList<QToolBar*> bars = findChildren<QToolBar*>();
    // The ids form the outer loop, so the pickers hear the notice in the order of kStylePickerIds
    // wherever the user has placed them, and a picker present on several toolbars is told on each.
    for (UINT id : kStylePickerIds) {
        for (QToolBar* bar : bars) {
            for (QAction* action : bar->actions()) {
                if (action->data().toUInt() != id)
                    continue;
                // The action is only the toolbar entry; the box that listens is the widget the
                // toolbar made for it. Without such a widget the cast gives null and nothing is
                // sent.
                if (auto* sink = dynamic_cast<DocumentNoticeSink*>(bar->widgetForAction(action)))
                    Deliver(sink, this, notice);
            }
        }
    }
}

DrawComponentBarCommands* CMainFrame::FindDrawComponentBarCommands(QDockWidget* pane)
{
    return FindIn<DrawComponentBarCommands>(pane);
}

// The property is handed over before the pane is brought forward. With activate at 0 the pane
// changes its contents but the focus stays where it is.
void CMainFrame::ShowPropertyInPropertyBar(FeaturePropertyBase* property, int option, int activate)
{
    if (auto* bar = qobject_cast<CPropertyBar*>(m_propertyBar))
        bar->SetProperty(property, option);
    if (activate)
        ActivatePropertyBar(1);
}

void CMainFrame::ShowPropertiesInPropertyBar(const CPtrArray& properties, int option, int activate)
{
    if (auto* bar = qobject_cast<CPropertyBar*>(m_propertyBar))
        bar->SetProperties(properties, option, 1);
    if (activate)
        ActivatePropertyBar(1);
}

void CMainFrame::ClearPropertyBarItem(FeaturePropertyBase* property)
{
    if (property != nullptr)
        ClearPropertyBarItem(property->GetPropertyKind());
}

void CMainFrame::ClearPropertyBarItem(int kind)
{
    if (auto* bar = qobject_cast<CPropertyBar*>(m_propertyBar))
        bar->ClearProperty(kind);
}

void CMainFrame::InitGroupButtonMap()
{
    m_groupButtonMap.clear();
    for (const GroupButton& button : kGroupButtons)
        m_groupButtonMap[button.group] = button.defaultCommand;
}

// Answers -1 for an id that is no group. Callers must test for it before they treat the result as
// a command id.
int CMainFrame::GetGroupButtonCommand(UINT groupId) const
{
    const auto it = m_groupButtonMap.find(groupId);
    return it == m_groupButtonMap.end() ? -1 : it->second;
}

// Makes a command the one its group button stands for. The map is written first, because buttons
// created later read it; the buttons already present are then updated on each toolbar, with an
// open popup closed beforehand.
void CMainFrame::SetGroupButtonCommand(UINT groupId, int commandId)
{
    m_groupButtonMap[groupId] = commandId;
    for (CKV2ToolBar* bar : GetToolBars()) {
        for (ToolbarButtonBase* button : bar->GetSpecialButtons(groupId)) {
            if (auto* group = qobject_cast<CCommandToolbarMenuButton*>(button)) {
                group->ClosePopupMenu();
                group->SetCommand(commandId);
            }
        }
    }
}

UINT CMainFrame::VirtualKeyCode(int qtKey)
{
    for (const KeyCode& key : kKeyCodes) {
        if (key.qtKey == qtKey)
            return key.code;
    }
    return 0;
}

// Forwards Enter, Escape, Page Up, Page Down and the arrow keys to the manager. Other codes end
// here; Shift and Control in particular are dealt with in PreTranslateMessage.
void CMainFrame::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    switch (key) {
    case 13:
    case 27:
    case 33:
    case 34:
    case 37:
    case 38:
    case 39:
    case 40:
        if (m_manager)
            m_manager->OnKeyDown(key, repeatCount, flags);
        break;
    default:
        break;
    }
}

void CMainFrame::keyPressEvent(QKeyEvent* event)
{
    const UINT key = VirtualKeyCode(event->key());
    if (key != 0) {
        try {
            // The count is raised to at least 1, and an auto-repeated press carries the repeat
            // flag so that the manager can tell it from a first press. Exceptions are stopped here
            // because Qt's event loop does not support them passing through it.
            OnKeyDown(key, static_cast<UINT>(std::max(1, event->count())), event->isAutoRepeat() ? kKeyRepeatFlag : 0);
        } catch (...) {
            qWarning("key %u failed", key);
        }
    }
    // Called even after the manager has seen the key, so the ordinary handling of the window still
    // takes place.
    QMainWindow::keyPressEvent(event);
}

// Follows the chain of parents, so dialogs and floating panes that have the frame as an ancestor
// count as well.
bool CMainFrame::IsFrameWidget(const QObject* object) const
{
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        if (o == this)
            return true;
    }
    return false;
}

// Looks at the focused widget and at most one level above it. The innermost match wins, so a line
// edit inside another control is returned itself. Null means that the focus is not in a text
// field.
QWidget* CMainFrame::GetFocusedEdit()
{
    QWidget* focus = QApplication::focusWidget();
    // A spin box's line edit and a text edit's viewport count as their control.
    for (QWidget* w = focus; w != nullptr && (w == focus || w == focus->parentWidget()); w = w->parentWidget()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            return w;
    }
    return nullptr;
}

// Handles Shift and Control while a command is tracking the mouse, since these keys change what is
// drawn or which cursor shows without a mouse move. TRUE tells the event filter to swallow the
// event; in each other case the key goes its normal way.
BOOL CMainFrame::PreTranslateMessage(QObject* receiver, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !IsFrameWidget(receiver))
        return FALSE;
    // Only presses are left to the edit. A release still goes on to the tests below, so that the
    // view does not keep showing the state of a key that is no longer held.
    if (press && GetFocusedEdit() != nullptr)
        return FALSE;
    const auto* key = static_cast<QKeyEvent*>(event);
    const UINT code = VirtualKeyCode(key->key());
    if ((code != kVkShift && code != kVkControl) || (press && key->isAutoRepeat()) || m_manager == nullptr)
        return FALSE;
    // Releases of a held key come as repeated release-press pairs: only the real one counts.
    if (!press && key->isAutoRepeat())
        return FALSE;
    QWidget* view = GetActiveDrawViewWindow();
    if (view == nullptr)
        return FALSE;
    if (code == kVkShift) {
        if (m_manager->GetActiveTracker() == nullptr)
            return FALSE;
        // A change of Shift redraws the view, and only while a tracker is active; without one
        // there is nothing that could look different.
        view->update();
        return TRUE;
    }
    if (!m_manager->IsTracking())
        return FALSE;
    // For Control only the cursor is worked out again, as though the mouse had just moved over the
    // client area.
    m_manager->OnSetCursor(view, kHitClient, 0);
    return TRUE;
}

// Sends clear (57632), copy (57634), cut (57635), paste (57637) and undo (57643) to the text field
// with the focus. TRUE means that the field took the command, even when it had nothing to do, such
// as a paste into a read-only line; otherwise the same key would act on the drawing.
BOOL CMainFrame::OnEditCommand(UINT id)
{
    QWidget* edit = GetFocusedEdit();
    if (edit == nullptr || (id != 57632 && id != 57634 && id != 57635 && id != 57637 && id != 57643))
        return FALSE;
    // A spin box has no edit commands of its own, so its inner line edit takes its place. If there
    // is none, the pointer becomes null, the casts below fail and the result is FALSE.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit))
        edit = spin->findChild<QLineEdit*>();
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        switch (id) {
        case 57632:
            // Clearing takes the selection only.
            if (line->hasSelectedText() && !line->isReadOnly())
                line->del();
            break;
        case 57634:
            line->copy();
            break;
        case 57635:
            line->cut();
            break;
        case 57637:
            if (!line->isReadOnly())
                line->paste();
            break;
        // Undo: the test at the top lets only five ids through, and the other four have their own
        // cases.
        default:
            line->undo();
            break;
        }
        return TRUE;
    }
    // Generic because QTextEdit and QPlainTextEdit have the same methods but no common base class
    // that declares them.
    auto apply = [id](auto* text) {
        switch (id) {
        case 57632:
            if (!text->isReadOnly()) {
                // textCursor returns a copy, so the changed cursor has to be set back into the
                // field.
                QTextCursor cursor = text->textCursor();
                cursor.removeSelectedText();
                text->setTextCursor(cursor);
            }
            break;
        case 57634:
            text->copy();
            break;
        case 57635:
            text->cut();
            break;
        case 57637:
            text->paste();
            break;
        default:
            text->undo();
            break;
        }
    };
    if (auto* text = qobject_cast<QTextEdit*>(edit)) {
        apply(text);
        return TRUE;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(edit)) {
        apply(text);
        return TRUE;
    }
    // A spin box without its line edit: the key goes its normal way.
    return FALSE;
}

QString CMainFrame::GetMessageString(UINT id) const
{
    // The idle line is special: while a command runs and has a prompt, the prompt takes its place.
    // Other ids give the first line of their command string, or an empty text when the id is
    // unknown.
    if (id == kIdleMessageId) {
        if (m_manager && m_manager->HasRunningCommand()) {
            const CString prompt = m_manager->GetStatusPrompt();
            if (!prompt.IsEmpty())
                return QString::fromStdString(CStringToUtf8(prompt));
        }
        return Utf8(kIdleMessage);
    }
    return StringLine(FindCommandResource(id), 0);
}

void CMainFrame::UpdateMessagePane()
{
    if (m_messagePane)
        m_messagePane->setText(GetMessageString(kIdleMessageId));
}

bool CMainFrame::OpenHelpPage(const QString& fileName) const
{
    const QString path = QDir(m_helpFolder).filePath(fileName);
    // Returns false when the page is missing or nothing can open it, which lets HtmlHelp go on to
    // the contents page.
    if (!QFileInfo(path).isFile() || !m_helpOpener)
        return false;
    return m_helpOpener(QUrl::fromLocalFile(path));
}

void CMainFrame::HtmlHelp(DWORD data, HelpCommand command)
{
    if (data == 0 && QWhatsThis::inWhatsThisMode()) {
        if (m_router)
            m_router->Execute(57669);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString contents = QStringLiteral("index.html");
    // The context is written as eight hex digits padded with zeros: command 33402 has the context
    // 0x1827A and so the page 0001827a.html. For contents help the number is not looked at.
    const QString page = command == HelpContext ? QStringLiteral("%1.html").arg(data, 8, 16, QLatin1Char('0')) : contents;
    bool opened = OpenHelpPage(page);
    // A missing page falls back to the contents page, unless that was the one just tried. The
    // message appears only when both fail.
    if (!opened && page != contents)
        opened = OpenHelpPage(contents);
    // The wait cursor goes before the message box opens, since it would otherwise cover the box as
    // well.
    QApplication::restoreOverrideCursor();
    if (!opened && m_app)
        m_app->GetDialogService().MessageBox(this, Utf8(kHelpFailed), windowTitle(), MB_OK | MB_ICONWARNING);
}

// A running command overrides the context passed in. If its id cannot be found, the context stays
// as it was, and a context of 0 then becomes the page of the frame itself.
void CMainFrame::OnCommandHelp(DWORD context)
{
    if (m_manager && m_manager->HasRunningCommand()) {
        const int id = m_manager->GetCommandIdOfKind(m_manager->GetRunningCommandKind());
        if (id >= 0)
            context = kHelpCommandBase + static_cast<DWORD>(id);
    }
    // The framework's command help: without a context, the frame's own page.
    if (context == 0)
        context = kHelpResourceBase + kMainFrameResource;
    HtmlHelp(context, HelpContext);
}

// Collected afresh on each call instead of from m_toolBars. Floating toolbars are still direct
// children of the frame and so are included, while deleted ones drop out by themselves.
std::vector<CKV2ToolBar*> CMainFrame::GetToolBars() const
{
    std::vector<CKV2ToolBar*> bars;
    for (CKV2ToolBar* bar : findChildren<CKV2ToolBar*>(Qt::FindDirectChildrenOnly))
        bars.push_back(bar);
    return bars;
}

// Makes the special button of an id: a popup button from kMenuButtons, a combo box, or a command
// group button. Null means that the id has no special form and a plain action will do. The new
// button has no owner yet, so the caller must insert it or delete it.
ToolbarButtonBase* CMainFrame::CreateToolbarButton(UINT id)
{
    for (const MenuButton& entry : kMenuButtons) {
        if (entry.id != id)
            continue;
        // Lives only until this function returns, so the button may not keep a pointer to it. The
        // actions it lists belong to the frame and stay. Popup markers are passed over, which puts
        // the commands of a nested popup into the same flat menu.
        QMenu menu;
        if (const std::vector<MenuEntry>* resource = FindMenuResource(entry.menu)) {
            for (const MenuEntry& item : *resource) {
                if (item.kind == MenuEntry::Command)
                    menu.addAction(CommandAction(item.id));
                else if (item.kind == MenuEntry::Separator)
                    menu.addSeparator();
            }
        }
        auto* button = new CKV2ToolbarMenuButton(id, &menu, LoadCommandImage(id), Utf8(entry.text));
        button->SetTearOffBarId(entry.tearOffBar);
        return button;
    }
    CKV2ToolbarComboBoxButton* combo = nullptr;
    switch (id) {
    case CColorToolbarComboBoxButton::Id:
        combo = new CColorToolbarComboBoxButton;
        break;
    case CLineTypeToolbarComboBoxButton::Id:
        combo = new CLineTypeToolbarComboBoxButton;
        break;
    case CLineWidthToolbarComboBoxButton::Id:
        combo = new CLineWidthToolbarComboBoxButton;
        break;
    case CAngularSnapToolbarComboBoxButton::Id:
        combo = new CAngularSnapToolbarComboBoxButton;
        break;
    default:
        return CreateCommandGroupButton(id);
    }
    const CommandResource* command = FindCommandResource(id);
    // Only the part before the tab; the key after it does not belong in the caption.
    combo->setText(command ? Utf8(command->menuText).split(QLatin1Char('\t'))[0] : QString());
    combo->setStatusTip(StringLine(command, 0));
    // Shown by the button that stands in for the box in a vertical toolbar.
    combo->setIcon(LoadCommandImage(id));
    return combo;
}

ToolbarButtonBase* CMainFrame::CreateCommandGroupButton(UINT groupId)
{
    const GroupButton* group = FindGroupButton(groupId);
    if (group == nullptr)
        return nullptr;
    QMenu menu;
    if (const std::vector<MenuEntry>* resource = FindMenuResource(group->menu)) {
        for (const MenuEntry& item : *resource) {
            if (item.kind == MenuEntry::Command)
                menu.addAction(CommandAction(item.id));
            else if (item.kind == MenuEntry::Separator)
                menu.addSeparator();
        }
    }
    auto* button = new CCommandToolbarMenuButton(groupId, &menu, LoadCommandImage(groupId));
    // Takes the command last chosen for the group rather than the default, so a button made anew
    // by a reset or a restore agrees with the others of its group.
    button->SetCommand(GetGroupButtonCommand(groupId));
    button->SetTearOffBarId(group->tearOffBar);
    return button;
}

// Swaps the buttons of a command for clones of the given one, which serves as a pattern and stays
// with the caller. Without force, a button that already has the right class is kept, and a group
// button only gets its current command. Returns the number of buttons replaced, or 0 when an
// insertion fails.
int CMainFrame::ReplaceButton(CKV2ToolBar* toolBar, UINT id, const ToolbarButtonBase& button, BOOL force)
{
    if (toolBar == nullptr)
        return 0;
    int replaced = 0;
    // The search goes on after the place just handled; starting from the front would find the new
    // button again and not end.
    for (int index = toolBar->CommandToIndex(id); index >= 0; index = toolBar->CommandToIndex(id, index + 1)) {
        ToolbarButtonBase* present = toolBar->GetSpecialButton(index);
        const bool sameClass = present && qstrcmp(present->GetClassName(), button.GetClassName()) == 0;
        if (force || !sameClass) {
            toolBar->RemoveButton(index);
            ToolbarButtonBase* copy = button.Clone();
            if (toolBar->InsertButton(copy, index) < 0) {
                delete copy;
                return 0;
            }
            ++replaced;
        } else if (auto* group = qobject_cast<CCommandToolbarMenuButton*>(present)) {
            group->SetCommand(GetGroupButtonCommand(id));
        }
    }
    return replaced;
}

// Can be called repeatedly, as LoadFrame and the close of the customise dialog do: without force,
// buttons that are already special are left in place. The states are refreshed at the end because
// new buttons know nothing of theirs.
void CMainFrame::ReplaceToolbarButtons()
{
    for (CKV2ToolBar* bar : GetToolBars()) {
        for (UINT id : kSpecialButtonOrder) {
            if (bar->CommandToIndex(id) < 0)
                continue;
            const std::unique_ptr<ToolbarButtonBase> button(CreateToolbarButton(id));
            if (button)
                ReplaceButton(bar, id, *button, FALSE);
        }
    }
    UpdateSpecialButtons();
}

void CMainFrame::UpdateStyleComboButtons()
{
    // The angle comes from the options and not from the document, so it is set even when no
    // drawing is open.
    UpdateSnapAngleButtons();
    CChildFrame* child = MDIGetActive();
    auto* document = child ? dynamic_cast<CKV2Doc*>(child->GetActiveDocument()) : nullptr;
    Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    for (CKV2ToolBar* bar : GetToolBars())
        BindStyleCombos(bar, model);
}

void CMainFrame::UpdateSnapAngleButtons()
{
    const OptionSettings* options = m_app ? m_app->GetOptions() : nullptr;
    if (options == nullptr)
        return;
    for (CKV2ToolBar* bar : GetToolBars()) {
        for (ToolbarButtonBase* button : bar->GetSpecialButtons(CAngularSnapToolbarComboBoxButton::Id)) {
            if (auto* angle = qobject_cast<CAngularSnapToolbarComboBoxButton*>(button))
                angle->SetAngle(options->GetSnapAngle());
        }
    }
}

// Ownership differs with the result: a special button is a new object without an owner, while a
// plain action is the shared one that belongs to the frame and must not be deleted.
QAction* CMainFrame::MakeToolbarButton(UINT id)
{
    if (ToolbarButtonBase* special = CreateToolbarButton(id))
        return special;
    if (QAction* action = GetCommandAction(id))
        return action;
    // Without this test CommandAction would make an action captioned with the bare number for an
    // id that does not exist.
    return FindCommandResource(id) ? CommandAction(id) : nullptr;
}

// With a bar id of 0 the first free user id is taken; a restore passes the saved id instead, so
// that the toolbar keeps the object name its saved place refers to. Null is returned when the
// limit is reached, the id is in use, or it lies outside the user range.
CKV2ToolBar* CMainFrame::CreateUserToolBar(const QString& name, UINT barId)
{
    int userBars = 0;
    for (const CKV2ToolBar* bar : GetToolBars())
        userBars += bar->IsUserDefined() ? 1 : 0;
    if (userBars >= kMaxUserToolBars)
        return nullptr;
    if (barId == 0) {
        for (UINT id = IdFirstUserToolBar; id <= IdLastUserToolBar && barId == 0; ++id) {
            if (GetToolBar(id) == nullptr)
                barId = id;
        }
    }
    if (!IsUserToolBarId(barId) || GetToolBar(barId) != nullptr)
        return nullptr;
    auto* bar = new CKV2ToolBar(name, this);
    bar->setObjectName(QString::number(barId));
    bar->SetUserDefined(TRUE);
    bar->SetToolTipProvider([this](QAction* button, QString& text) { return GetToolbarButtonToolTipText(button, text); });
    addToolBar(Qt::TopToolBarArea, bar);
    m_toolBars[barId] = bar;
    OnToolbarCreated(bar);
    bar->show();
    return bar;
}

BOOL CMainFrame::DeleteToolBar(CKV2ToolBar* toolBar)
{
    // Toolbars built from a resource cannot be deleted; user and torn-off ones can. The last test
    // makes sure that the map entry really is this toolbar before it is erased.
    if (toolBar == nullptr || GetToolBarResource(toolBar) != 0 || GetToolBar(toolBar->GetBarId()) != toolBar)
        return FALSE;
    // Taking the entry out also frees the id for the next user toolbar. Qt's removeToolBar only
    // takes the bar out of the layout and hides it, which is why the delete follows.
    m_toolBars.erase(toolBar->GetBarId());
    removeToolBar(toolBar);
    delete toolBar;
    RequestIdleUpdate();
    return TRUE;
}

UINT CMainFrame::GetToolBarResource(const CKV2ToolBar* toolBar) const
{
    if (toolBar == nullptr)
        return 0;
    for (const ToolbarResource& resource : GetToolbarResources()) {
        // Both the id and the object must match, so a toolbar that merely carries the same number
        // is not taken for the built-in one. 0 marks user and torn-off toolbars.
        if (resource.barId == toolBar->GetBarId() && GetToolBar(resource.barId) == toolBar)
            return resource.resourceId;
    }
    return 0;
}

// Refills the toolbar from its resource with plain buttons, then puts the special ones in by
// force, and finally gives the new buttons their document, angle and state. The group buttons keep
// the command last chosen, because the reset does not touch m_groupButtonMap.
BOOL CMainFrame::OnResetToolbar(UINT resourceId)
{
    const ToolbarResource* resource = nullptr;
    for (const ToolbarResource& bar : GetToolbarResources()) {
        if (bar.resourceId == resourceId)
            resource = &bar;
    }
    auto* bar = resource ? qobject_cast<CKV2ToolBar*>(GetToolBar(resource->barId)) : nullptr;
    if (bar == nullptr)
        return FALSE;
    bar->RemoveAllButtons();
    for (UINT id : resource->buttons) {
        if (id == 0)
            bar->InsertSeparator();
        else
            bar->InsertButton(CommandAction(id));
    }
    for (const ResetButtons& reset : kResetButtons) {
        if (reset.resource != resourceId)
            continue;
        for (UINT id : reset.ids) {
            if (const std::unique_ptr<ToolbarButtonBase> button(CreateToolbarButton(id)); button)
                ReplaceButton(bar, id, *button, TRUE);
        }
    }
    // The colour and line boxes on this toolbar are new objects after the reset and have lost
    // their document.
    if (resourceId == 307) {
        CChildFrame* child = MDIGetActive();
        auto* document = child ? dynamic_cast<CKV2Doc*>(child->GetActiveDocument()) : nullptr;
        BindStyleCombos(bar, document ? document->GetDrawDocument() : nullptr);
    }
    UpdateSnapAngleButtons();
    UpdateSpecialButtons();
    return TRUE;
}

void CMainFrame::OnToolbarCreated(CKV2ToolBar* toolBar)
{
    if (toolBar)
        toolBar->EnableCustomizeButton(CommandAction(IdCustomize));
}

int CMainFrame::OnTearOffMenu(CKV2ToolBar* toolBar)
{
    if (toolBar) {
        if (const char* caption = TearOffCaption(toolBar->GetBarId()))
            toolBar->setWindowTitle(Utf8(caption));
    }
    return 1;
}

// Makes a toolbar out of a popup menu, or brings the existing one forward so that a menu has at
// most one torn-off bar. A null entry stands for a separator, and an action already on the bar is
// not added twice. A null point leaves the bar docked at the top, which is what the restore uses.
CKV2ToolBar* CMainFrame::TearOffMenu(UINT barId, const QList<QPointer<QAction>>& entries, const QPoint& at)
{
    if (TearOffCaption(barId) == nullptr)
        return nullptr;
    if (auto* shown = qobject_cast<CKV2ToolBar*>(GetToolBar(barId))) {
        shown->show();
        shown->raise();
        return shown;
    }
    auto* bar = new CKV2ToolBar(QString(), this);
    bar->setObjectName(QString::number(barId));
    bar->SetToolTipProvider([this](QAction* button, QString& text) { return GetToolbarButtonToolTipText(button, text); });
    addToolBar(Qt::TopToolBarArea, bar);
    m_toolBars[barId] = bar;
    OnTearOffMenu(bar);
    for (const QPointer<QAction>& entry : entries) {
        if (entry.isNull())
            bar->InsertSeparator();
        else if (!bar->GetButtons().contains(entry.data()))
            bar->InsertButton(entry.data());
    }
    OnToolbarCreated(bar);
    // Floating where the popup was torn off; the layout keeps it as a floating toolbar.
    if (!at.isNull()) {
        // Changing the window flags hides the widget, so the show call further down is needed for
        // a bar that was visible as well.
        bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        bar->adjustSize();
        bar->move(at);
    }
    bar->show();
    UpdateSpecialButtons();
    return bar;
}

// Answers whether the popup may open. A menu without the toolbar-list placeholder passes straight
// through; one with it is refused during customising and otherwise filled anew.
int CMainFrame::OnShowPopupMenu(QMenu* popup)
{
    if (popup == nullptr)
        return 1;
    bool holdsList = false;
    for (const QAction* action : popup->actions())
        holdsList = holdsList || (!action->isSeparator() && action->data().toUInt() == IdToolBarListPlaceholder);
    if (!holdsList)
        return 1;
    if (CKV2ToolBar::IsCustomizing())
        return 0;
    FillToolBarList(popup);
    // The fill can create actions, which start disabled, so their states are fetched before the
    // menu appears.
    UpdateCommandUI();
    return 1;
}

void CMainFrame::FillToolBarList(QMenu* popup)
{
    // The placeholder stays, hidden, so that the popup is known again next time.
    QAction* placeholder = CommandAction(IdToolBarListPlaceholder);
    placeholder->setVisible(false);
    for (QAction* action : popup->actions()) {
        if (action == placeholder)
            continue;
        popup->removeAction(action);
        // Only separators and the like, which the menu made itself, are deleted here. The command
        // actions belong to the frame and are shared with other menus, so they are merely taken
        // out.
        if (action->parent() == popup)
            delete action;
    }
    if (!popup->actions().contains(placeholder))
        popup->addAction(placeholder);
    const std::vector<MenuEntry>* list = FindMenuResource(kToolBarListMenu);
    if (list == nullptr)
        return;
    for (const MenuEntry& entry : *list) {
        if (entry.kind == MenuEntry::Separator) {
            popup->addSeparator();
        } else if (entry.kind == MenuEntry::Command) {
            if (IsUserToolBarId(entry.id)) {
                // The menu resource names ids for user toolbars in advance; those without a
                // toolbar behind them are left out.
                QToolBar* bar = GetToolBar(entry.id);
                if (bar == nullptr)
                    continue;
                QAction* action = CommandAction(entry.id);
                // Set on each opening, because the title belongs to the toolbar and can have
                // changed since.
                action->setText(bar->windowTitle());
                popup->addAction(action);
            } else {
                popup->addAction(CommandAction(entry.id));
            }
        }
    }
}

// Called by Qt for the context menu of toolbars and docks. The placeholder goes in first so that
// OnShowPopupMenu recognises the menu and fills it; a null result means that no menu appears. The
// caller owns the menu it gets.
QMenu* CMainFrame::createPopupMenu()
{
    auto* popup = new QMenu(this);
    popup->addAction(CommandAction(IdToolBarListPlaceholder));
    if (!OnShowPopupMenu(popup)) {
        delete popup;
        return nullptr;
    }
    return popup;
}

void CMainFrame::OnCustomize()
{
    // Running commands are ended first, so that none is left waiting for input while its buttons
    // are moved about.
    if (m_manager)
        m_manager->CancelAllCommands();
    // The dialog is modeless and exists at most once; asking for it again brings the open one
    // forward.
    if (m_customizeDialog) {
        m_customizeDialog->show();
        m_customizeDialog->raise();
        m_customizeDialog->activateWindow();
        return;
    }
    auto* dialog = new CKV2ToolbarCustomizeDialog(m_customizeSite.get(), this);
    const QString tools = Utf8(kToolsCategory);
    dialog->AddButton(tools, 34639);
    dialog->AddButton(tools, 34649);
    if (const ToolbarResource* snapKinds = FindButtonToolbarResource(kSnapKindsToolBar)) {
        for (UINT id : snapKinds->buttons) {
            // The result is not needed. The call makes sure that an action exists, since the
            // dialog looks commands up through the site's GetCommandAction, which does not create
            // them.
            CommandAction(id);
            dialog->AddButton(tools, id);
        }
    }
    dialog->AddButton(tools, 34662);
    m_customizeDialog = dialog;
    dialog->show();
    RequestIdleUpdate();
}

CKV2ToolbarCustomizeDialog* CMainFrame::GetCustomizeDialog() const
{
    return m_customizeDialog;
}

// Rebuilds the toolbars from the saved record. Fixed toolbars are refilled in place, while user
// and torn-off ones are created first. Exceptions end the reading with a warning, so a damaged
// record does not keep the program from starting.
void CMainFrame::LoadToolbarContents(const std::vector<BYTE>& data)
{
    ToolbarContentsRules rules;
    rules.isKnownCommand = [](UINT id) { return FindCommandResource(id) != nullptr; };
    // A record marked as a user toolbar must have an id in the user range. Another one must name a
    // fixed toolbar that exists or a known tear-off bar.
    rules.isKnownBar = [this](UINT barId, bool user) {
        if (user)
            return IsUserToolBarId(barId);
        return (GetToolBar(barId) != nullptr && !IsUserToolBarId(barId)) || TearOffCaption(barId) != nullptr;
    };
    const QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    // A record without a class name is a plain command and gets the shared action; one with a
    // class name is built anew as a special button from its id.
    const CKV2ToolBar::ButtonMaker maker = [this](const ToolbarButtonRecord& record) -> QAction* {
        if (record.className.isEmpty()) {
            QAction* action = GetCommandAction(record.id);
            return action ? action : CommandAction(record.id);
        }
        return CreateToolbarButton(record.id);
    };
    try {
        for (const ToolbarContents& contents : ReadToolbarContents(bytes, rules)) {
            auto* bar = qobject_cast<CKV2ToolBar*>(GetToolBar(contents.barId));
            bool made = false;
            if (bar == nullptr && contents.userDefined) {
                bar = CreateUserToolBar(contents.name, contents.barId);
                made = true;
            } else if (bar == nullptr) {
                // Created empty and docked; the contents follow below, and the place comes later
                // from the saved window state.
                bar = TearOffMenu(contents.barId, {}, QPoint());
                made = true;
            }
            if (bar == nullptr)
                continue;
            // If the contents cannot be loaded, a toolbar made just now is removed again, so that
            // no empty bar stays behind. Toolbars that were there before are kept.
            if (!bar->LoadContents(contents, maker) && made)
                DeleteToolBar(bar);
        }
    } catch (...) {
        qWarning("saved toolbar contents could not be read");
    }
}

void CMainFrame::LoadKeyboard(const CString& text)
{
    // "id=key|key;id=;…": the commands whose keys the user changed.
    const QStringList entries = ToQString(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        bool ok = false;
        const UINT id = entry.left(equals).toUInt(&ok);
        // Entries without an equals sign, without a valid number or for a command that has no
        // action are skipped, and the rest still take effect.
        QAction* action = ok && equals > 0 ? GetCommandAction(id) : nullptr;
        if (action == nullptr)
            continue;
        QList<QKeySequence> keys;
        for (const QString& key : entry.mid(equals + 1).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
            if (!sequence.isEmpty())
                keys << sequence;
        }
        // Replaces the whole list: "57634=Ctrl+C|Ctrl+Ins" gives that command two keys, and
        // "57634=" takes its keys away, which is how a removed shortcut survives a restart.
        action->setShortcuts(keys);
    }
}

CString CMainFrame::SaveKeyboard() const
{
    QStringList entries;
    for (const auto& [id, action] : m_actions) {
        const auto it = m_defaultShortcuts.find(id);
        const QList<QKeySequence> defaults = it == m_defaultShortcuts.end() ? QList<QKeySequence>() : it->second;
        // Commands with their standard keys are not written, so the text stays short and those
        // commands pick up whatever the standard keys are at the next start.
        if (action->shortcuts() == defaults)
            continue;
        QStringList keys;
        // LoadKeyboard reads the same portable form, which does not depend on the language of the
        // system.
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        entries << QStringLiteral("%1=%2").arg(id).arg(keys.join(QLatin1Char('|')));
    }
    return CString(entries.join(QLatin1Char(';')).toStdString());
}

// Returns 1 when it has filled in the text and 0 when the toolbar should use its own. A group
// button shows the tip of the command it currently stands for, not that of the group.
int CMainFrame::GetToolbarButtonToolTipText(QAction* button, QString& text) const
{
    if (button == nullptr || button->isSeparator())
        return 0;
    if (const auto* group = qobject_cast<const CCommandToolbarMenuButton*>(button)) {
        const CommandResource* command = group->GetCommand() >= 0 ? FindCommandResource(static_cast<UINT>(group->GetCommand())) : nullptr;
        if (command == nullptr)
            return 0;
        text = WithoutAccessKey(StringLine(command, 1).left(256));
        return 1;
    }
    const UINT id = button->data().toUInt();
    if (id == kSelectionButton) {
        // The tip names the current kind of range: mode 2 adds " (多角形範囲)" to the command's own
        // tip. A mode missing from the table gives 0 and leaves the tip to the toolbar.
        const int mode = m_app && m_app->GetOptions() ? m_app->GetOptions()->GetSelectionShapeMode() : 0;
        for (const auto& [shape, suffix] : kSelectionShapeTips) {
            if (shape == mode) {
                text = WithoutAccessKey(StringLine(FindCommandResource(id), 1)) + Utf8(suffix);
                return 1;
            }
        }
        return 0;
    }
    // A user's button, or one of no command, that has a text of its own keeps it.
    const auto* menuButton = qobject_cast<const CKV2ToolbarMenuButton*>(button);
    if ((id == 0 || id == static_cast<UINT>(-1) || (menuButton && menuButton->IsUserButton())) && !button->text().isEmpty())
        return 0;
    const CommandResource* command = FindCommandResource(id);
    if (command == nullptr)
        return 0;
    text = WithoutAccessKey(StringLine(command, 1));
    return 1;
}

// Special buttons are objects of their own and not in m_actions, so UpdateCommandUI does not reach
// them in its loop; they are asked about here, one by one.
void CMainFrame::UpdateSpecialButtons()
{
    if (m_router == nullptr)
        return;
    for (CKV2ToolBar* bar : GetToolBars()) {
        for (ToolbarButtonBase* button : bar->GetSpecialButtons()) {
            CCmdUI cmdUI;
            cmdUI.m_nID = button->GetCommandId();
            cmdUI.m_bToolbarButton = TRUE;
            m_router->Update(cmdUI);
            button->setEnabled(cmdUI.m_bEnabled);
            // A negative check value means that the command has no checked state at all, which
            // differs from 0, unchecked.
            button->setCheckable(cmdUI.m_nCheck >= 0);
            if (cmdUI.m_nCheck >= 0)
                button->setChecked(cmdUI.m_nCheck != 0);
            if (cmdUI.m_nImage != 0) {
                const QIcon image = LoadCommandImage(cmdUI.m_nImage);
                // The cache keys are compared so that an unchanged picture does not cause a
                // repaint on each idle update.
                if (!image.isNull() && image.cacheKey() != button->icon().cacheKey()) {
                    button->setIcon(image);
                    button->Repaint();
                }
            }
        }
    }
}

// Asks the router for the state of each command action and carries it over to the menus and
// buttons, then does the same for the special buttons, the command pane and the status bar. It
// runs when a menu opens, after input and on request.
void CMainFrame::UpdateCommandUI()
{
    // Cleared at the start, so a request that comes up during this pass schedules another one
    // instead of being lost.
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
    UpdateSpecialButtons();
    if (m_toolBarListMenu)
        m_toolBarListMenu->menuAction()->setEnabled(!CKV2ToolBar::IsCustomizing());
    // The command pane's buttons follow the running command too (a command that ended
    // within its own start leaves no call behind that would update them).
    if (auto* bar = qobject_cast<CCommandBar*>(m_commandBar))
        bar->UpdateCommandUI();
    UpdateMessagePane();
    UpdateCoordinatePane();
}

// However many requests come in during one turn of the event loop, a single update follows, run by
// a zero timer once the pending events are done. This matters because the event filter asks on
// each mouse release and focus change in the program.
void CMainFrame::RequestIdleUpdate()
{
    if (m_idleUpdatePending || m_destroyed)
        return;
    m_idleUpdatePending = true;
    QTimer::singleShot(0, this, &CMainFrame::UpdateCommandUI);
}

// Registers the frame as owner of its handlers, which is what allows OnDestroy to remove them
// together.
void CMainFrame::RegisterFrameCommands()
{
    if (m_router == nullptr)
        return;
    auto anyWindow = [this](CCmdUI& cmdUI) { cmdUI.Enable(!CWindowsDialog::OpenWindows(m_mdiArea).isEmpty()); };
    m_router->Register(this, 57650, [this](UINT) { CascadeWindows(); }, anyWindow);
    m_router->Register(this, 57651, [this](UINT) { TileWindows(); }, anyWindow);
    m_router->Register(this, kWindowsDialog, [this](UINT) { OnWindowsDialog(); }, anyWindow);
    // Help: F1 (57666) and 57670 ask for the current context, 57667 and 57671 the contents,
    // 57669 is the context-help mode.
    m_router->Register(this, 57666, [this](UINT) { OnCommandHelp(0); });
    m_router->Register(this, 57670, [this](UINT) { OnCommandHelp(0); });
    m_router->Register(this, 57667, [this](UINT) { HtmlHelp(0, HelpContents); });
    m_router->Register(this, 57671, [this](UINT) { HtmlHelp(0, HelpContents); });
    m_router->Register(this, 57669, [](UINT) {
        if (!QWhatsThis::inWhatsThisMode())
            QWhatsThis::enterWhatsThisMode();
    });
    RegisterParameterModifierCommands(*m_router, this, m_manager);
    RegisterToolbarCommands();
}

QToolBar* CMainFrame::ToolBarOfCommand(UINT id) const
{
    // The single link between a toolbar's command and the toolbar, used for both switching and
    // checking, so the two cannot disagree. Null for another id disables the command.
    switch (id) {
    case 59392:
        return m_standardToolBar;
    case 33308:
        return m_viewToolBar;
    case 33309:
        return m_featureToolBar;
    case 33310:
        return m_editToolBar;
    case 33311:
        return m_styleToolBar;
    default:
        return nullptr;
    }
}

void CMainFrame::RegisterToolbarCommands()
{
    CommandManager* manager = m_manager;
    CKV2App* app = m_app;

    // The panes, shown and focused.
    const std::pair<UINT, int (CMainFrame::*)(int)> panes[] = {
        {33301, &CMainFrame::ActivateDrawingBar},
        {33302, &CMainFrame::ActivateLayerBar},
        {33303, &CMainFrame::ActivateCommandBar},
        {33304, &CMainFrame::ActivatePropertyBar},
        {33305, &CMainFrame::ActivateDrawComponentBar},
    };
    // The member pointer is copied by name into the capture, because a structured binding could
    // not be captured directly before C++20.
    for (const auto& [id, activate] : panes)
        m_router->Register(this, id, [this, activate = activate](UINT) { (this->*activate)(1); });

    // The toolbars, shown when hidden and hidden when shown.
    for (UINT id : {59392u, 33308u, 33309u, 33310u, 33311u}) {
        m_router->Register(
            this, id,
            [this](UINT command) {
                // isHidden reports whether the bar itself was hidden, regardless of whether the
                // frame is on screen. isVisible would be false for each bar of a minimised window.
                if (QToolBar* bar = ToolBarOfCommand(command))
                    bar->setVisible(bar->isHidden());
            },
            [this](CCmdUI& cmdUI) {
                QToolBar* bar = ToolBarOfCommand(cmdUI.m_nID);
                cmdUI.Enable(bar != nullptr);
                cmdUI.SetCheck(bar && !bar->isHidden() ? 1 : 0);
            });
    }

    // The user toolbars, shown when hidden and hidden when shown.
    m_router->Register(
        this, IdFirstUserToolBar, IdLastUserToolBar,
        [this](UINT id) {
            // One handler serves the whole range of ids; the id passed in picks the toolbar. An id
            // with no toolbar behind it is disabled in the state function below.
            if (QToolBar* bar = GetToolBar(id)) {
                bar->setVisible(bar->isHidden());
                if (!bar->isHidden())
                    bar->raise();
            }
        },
        [this](CCmdUI& cmdUI) {
            QToolBar* bar = GetToolBar(cmdUI.m_nID);
            cmdUI.Enable(bar != nullptr);
            cmdUI.SetCheck(bar && !bar->isHidden() ? 1 : 0);
        });
    // ユーザー設定: the customise dialog.
    m_router->Register(this, IdCustomize, [this](UINT) { OnCustomize(); });

    // 新しいウィンドウを開く: another window on the active document.
    m_router->Register(
        this, 57648,
        [this](UINT) {
            CChildFrame* child = MDIGetActive();
            CDocument* document = child ? child->GetActiveDocument() : nullptr;
            if (CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr)
                docTemplate->OpenNewWindow(document);
        },
        [this](CCmdUI& cmdUI) {
            CChildFrame* child = MDIGetActive();
            CDocument* document = child ? child->GetActiveDocument() : nullptr;
            cmdUI.Enable(document != nullptr && document->GetDocTemplate() != nullptr);
        });

    // The commands that follow work on the manager and the options, so without these they are not
    // registered at all.
    if (manager == nullptr || app == nullptr)
        return;
    OptionSettings* options = app->GetOptions();

    // The running command and its current input.
    m_router->Register(
        this, 36887, [manager](UINT) { manager->EndCommand(); },
        [manager](CCmdUI& cmdUI) { cmdUI.Enable(manager->HasRunningCommand() ? TRUE : FALSE); });
    m_router->Register(
        this, 36888,
        [this](UINT id) {
            // The pane handles the command after the current dispatch has finished rather than
            // within it. The guarded pointer is tested again then, because the pane may have been
            // deleted in between.
            QPointer<CCommandBar> bar = qobject_cast<CCommandBar*>(m_commandBar);
            if (bar)
                QMetaObject::invokeMethod(
                    bar, [bar, id] {
                        if (bar)
                            bar->OnCommand(id);
                    },
                    Qt::QueuedConnection);
        },
        [manager](CCmdUI& cmdUI) {
            const CommandBase* command = manager->GetRunningCommand();
            int index = -1;
            // An active modifier takes precedence over the command's own parameter. An index of -1
            // means that no input is being waited for, and the command is disabled.
            if (command)
                index = command->HasModifierInput() ? command->GetModifierParameterIndex() : command->GetCurrentParameter();
            cmdUI.Enable(index != -1 ? TRUE : FALSE);
        });
    // The item the current input goes to: the active modifier's sub-parameter, else the
    // command's current parameter.
    auto currentInput = [manager](bool& modifier, int& index) -> const ParameterItemBase* {
        // Also reports through its arguments whether the index counts the modifier's or the
        // command's parameters, because the caller has to clear them through different functions.
        const CommandBase* command = manager->GetRunningCommand();
        if (command == nullptr)
            return nullptr;
        modifier = command->HasModifierInput() != 0;
        if (modifier) {
            index = command->GetModifierParameterIndex();
            return index >= 0 ? command->GetModifierParameterItem() : nullptr;
        }
        index = command->GetCurrentParameter();
        return index >= 0 ? command->GetCurrentParameterItem() : nullptr;
    };
    m_router->Register(
        this, 36889,
        [manager, currentInput](UINT) {
            bool modifier = false;
            int index = -1;
            const ParameterItemBase* item = currentInput(modifier, index);
            // Tested again here, since the input can have moved on after the last state update. An
            // empty item leaves the command enabled but gives it nothing to clear.
            if (item == nullptr || !item->IsClearable() || item->IsEmpty())
                return;
            if (modifier)
                manager->ClearModifierParameter(index, 0);
            else
                manager->ClearParameter(index, 0);
        },
        [currentInput](CCmdUI& cmdUI) {
            bool modifier = false;
            int index = -1;
            const ParameterItemBase* item = currentInput(modifier, index);
            cmdUI.Enable(item != nullptr && item->IsClearable() ? TRUE : FALSE);
        });

    // The options, and the snap page from the angle.
    m_router->Register(this, 34644, [manager](UINT id) { manager->ExecuteNestedCommand(id); });
    // Clicking the angle opens the nested command 34645 in place of its own id, and only while
    // angular snap is switched on.
    m_router->Register(
        this, 34663, [manager](UINT) { manager->ExecuteNestedCommand(34645); },
        [options](CCmdUI& cmdUI) { cmdUI.Enable(options->GetSnapAngularEnabled() ? TRUE : FALSE); });

    // Snap.
    m_router->Register(
        this, 34649, [app, options](UINT) { app->SetSnapEnabled(options->GetSnapEnabled() ? 0 : 1); },
        [options](CCmdUI& cmdUI) {
            cmdUI.Enable();
            cmdUI.SetCheck(options->GetSnapEnabled() ? 1 : 0);
        });
    m_router->Register(
        this, 34662, [app, options](UINT) { app->SetSnapAngularEnabled(options->GetSnapAngularEnabled() ? 0 : 1); },
        [options](CCmdUI& cmdUI) {
            cmdUI.Enable();
            cmdUI.SetCheck(options->GetSnapAngularEnabled() ? 1 : 0);
        });
    // The ten commands 34650 to 34659 map to kSnapTypeBits by their distance from the first.
    // Command 34652 has index 2 and so flips bit 0x2 and leaves the other kinds alone. Table and
    // id range must be extended together.
    const UINT lastSnapType = kFirstSnapType + static_cast<UINT>(std::size(kSnapTypeBits)) - 1;
    m_router->Register(
        this, kFirstSnapType, lastSnapType,
        [app, options](UINT id) { app->SetSnapType(options->GetSnapType() ^ kSnapTypeBits[id - kFirstSnapType]); },
        [options](CCmdUI& cmdUI) {
            cmdUI.Enable();
            cmdUI.SetCheck((options->GetSnapType() & kSnapTypeBits[cmdUI.m_nID - kFirstSnapType]) ? 1 : 0);
        });
    // Switches on the ten kinds of kSnapTypeBits at once, as their bits all lie within this mask;
    // the next command switches them off.
    m_router->Register(this, 34660, [app](UINT) { app->SetSnapType(0xFFFF); });
    m_router->Register(this, 34661, [app](UINT) { app->SetSnapType(0); });

    // The selection range kinds.
    const UINT lastSelectionShape = kFirstSelectionShape + static_cast<UINT>(std::size(kSelectionShapeModes)) - 1;
    m_router->Register(
        this, kFirstSelectionShape, lastSelectionShape,
        [app](UINT id) { app->SetSelectionShapeMode(kSelectionShapeModes[id - kFirstSelectionShape]); },
        [manager](CCmdUI& cmdUI) {
            const int mode = kSelectionShapeModes[cmdUI.m_nID - kFirstSelectionShape];
            cmdUI.Enable(manager->IsSelectionRangeKindAllowed(mode) ? TRUE : FALSE);
            cmdUI.SetCheck(manager->GetSelectionRangeKind() == mode ? 1 : 0);
        });
}

void CMainFrame::AddChildFrame(CChildFrame* frame)
{
    if (m_mdiArea && frame)
        m_mdiArea->addSubWindow(frame);
}

// Uses the current window rather than the active one, because Qt drops the active window when the
// application loses the focus while the current one stays. Null when there is none or it is not a
// document window.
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

// Keeps m_activeChild in step with the area and tells the windows of the change. The old window is
// deactivated before the new one is activated, and an unchanged window gets neither call.
void CMainFrame::OnSubWindowActivated(QMdiSubWindow*)
{
    // The area also reports null when the application loses activation; the current
    // window stays the active document window then.
    CChildFrame* next = MDIGetActive();
    // A window that is closing can still be the current one while hidden; it does not count as
    // active.
    if (next && next->isHidden())
        next = nullptr;
    if (next == m_activeChild)
        return;
    if (CChildFrame* previous = m_activeChild)
        previous->OnMDIActivate(FALSE);
    m_activeChild = next;
    if (next)
        next->OnMDIActivate(TRUE);
    UpdateFrameTitle();
    RequestIdleUpdate();
}

// Ampersands are doubled so that the menu shows them instead of taking them as access keys. The
// first nine entries get a digit as access key: index 0 with "A&B" gives "&1 A&&B", index 9 gives
// "10 A&&B".
QString CMainFrame::NumberedMenuText(int index, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return index < 9 ? QStringLiteral("&%1 %2").arg(index + 1).arg(shown) : QStringLiteral("%1 %2").arg(index + 1).arg(shown);
}

// Shortens a path by leaving out folders in the middle, keeping the first part and as many of the
// last ones as fit. With a limit of 30, "/home/user/projects/plans/house.dwg" becomes
// "/home/.../plans/house.dwg": adding "/projects" as well would make 34 characters.
QString CMainFrame::AbbreviatePath(const QString& path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return path;
    const QString& name = parts.back();
    if (parts.size() >= 3) {
        const QString head = (path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString()) + parts.front() + QStringLiteral("/...");
        QString tail = QLatin1Char('/') + name;
        // Stops before index 0, since the first part is already in the head.
        for (qsizetype i = parts.size() - 2; i >= 1; --i) {
            const QString longer = QLatin1Char('/') + parts[i] + tail;
            if (head.size() + longer.size() > maxLength)
                break;
            tail = longer;
        }
        if (head.size() + tail.size() <= maxLength)
            return head + tail;
    }
    // When even head and name are too long, ".../name" is tried and then the name alone. The name
    // is not cut, so the result can exceed the limit.
    const QString shortest = QStringLiteral(".../") + name;
    if (parts.size() >= 2 && shortest.size() <= maxLength)
        return shortest;
    return name;
}

void CMainFrame::UpdateRecentFileMenu()
{
    if (m_fileMenu == nullptr)
        return;
    // The list is rebuilt on each opening. These actions belong to the frame's list and not to
    // m_actions, so deleting them affects no other menu.
    for (QAction* action : m_recentFileActions) {
        m_fileMenu->removeAction(action);
        delete action;
    }
    m_recentFileActions.clear();
    const QStringList files = m_app ? m_app->GetRecentFiles() : QStringList();
    if (files.isEmpty())
        return;
    QAction* exit = GetCommandAction(kAppExit);
    const int count = std::min<int>(static_cast<int>(files.size()), IdLastRecentFile - IdFirstRecentFile + 1);
    for (int i = 0; i < count; ++i) {
        auto* action = new QAction(NumberedMenuText(i, AbbreviatePath(files[i], RecentFileDisplayLength)), m_fileMenu);
        // The id gives the position in the list, not the file, so the actions must be made anew
        // when the order of the files changes, as happens here.
        const UINT id = IdFirstRecentFile + static_cast<UINT>(i);
        action->setData(id);
        // The menu text may be shortened, so the status bar shows the full path.
        action->setStatusTip(files[i]);
        connect(action, &QAction::triggered, this, [this, id] {
            if (m_router)
                m_router->Execute(id);
            RequestIdleUpdate();
        });
        m_fileMenu->insertAction(exit, action);
        m_recentFileActions.push_back(action);
    }
    // Placed between the last file and the exit command, and kept in the same list so that it
    // disappears with the files next time.
    auto* separator = new QAction(m_fileMenu);
    separator->setSeparator(true);
    m_fileMenu->insertAction(exit, separator);
    m_recentFileActions.push_back(separator);
}

void CMainFrame::UpdateWindowMenu()
{
    if (m_windowMenu == nullptr)
        return;
    for (QAction* action : m_windowListActions) {
        m_windowMenu->removeAction(action);
        delete action;
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = CWindowsDialog::OpenWindows(m_mdiArea);
    if (windows.isEmpty())
        return;
    m_windowListActions.push_back(m_windowMenu->addSeparator());
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    for (int i = 0; i < windows.size(); ++i) {
        QAction* action = m_windowMenu->addAction(NumberedMenuText(i, windows[i]->windowTitle()));
        action->setData(IdFirstWindow + static_cast<UINT>(i));
        action->setCheckable(true);
        action->setChecked(windows[i] == active);
        // A guarded pointer to the window rather than its index: the window may close, or the
        // order change, before the entry is chosen.
        QPointer<CChildFrame> child = qobject_cast<CChildFrame*>(windows[i]);
        connect(action, &QAction::triggered, this, [this, child] {
            if (child && !child->isHidden())
                ActivateDocumentWindow(child);
            RequestIdleUpdate();
        });
        m_windowListActions.push_back(action);
    }
}

void CMainFrame::ActivateDocumentWindow(CChildFrame* child)
{
    if (child == nullptr || m_mdiArea == nullptr)
        return;
    // A minimised window is opened first, as activating it alone would leave it an icon.
    if (child->isMinimized())
        child->showNormal();
    m_mdiArea->setActiveSubWindow(child);
}

void CMainFrame::CascadeWindows()
{
    if (m_mdiArea == nullptr)
        return;
    // Bottom first, so that the active window, on top, ends in front.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isHidden() && !window->isMinimized())
            windows << window;
    }
    if (windows.isEmpty())
        return;
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    const QRect area = m_mdiArea->viewport()->rect();
    QStyleOptionTitleBar option;
    option.initFrom(windows.front());
    // Each window is shifted by the height of a title bar, so that the title of the one behind
    // stays readable; 8 is the least in case a style reports less.
    const int step = std::max(8, windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, windows.front()));
    const int n = static_cast<int>(windows.size());
    // Room is kept for the shifts, but a window gets at least three quarters of the area. With
    // 1000 by 800, a step of 30 and 4 windows the size is 910 by 710; with 12 windows the lower
    // limit applies and gives 750 by 600.
    QSize size(std::max(area.width() - (n - 1) * step, area.width() * 3 / 4), std::max(area.height() - (n - 1) * step, area.height() * 3 / 4));
    size = size.expandedTo(windows.front()->minimumSizeHint()).boundedTo(area.size());
    // More windows than fit start again at the top left.
    const int room = std::max(1, std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* window = windows[i];
        // A maximised window has to return to its normal state before it can take the new size.
        if (window->isMaximized())
            window->showNormal();
        const int offset = (i % room) * step;
        window->setGeometry(QRect(area.topLeft() + QPoint(offset, offset), size));
        window->raise();
    }
    // A minimised active window is not in the list and is not brought forward.
    if (active && windows.contains(active)) {
        active->raise();
        m_mdiArea->setActiveSubWindow(active);
    }
}

void CMainFrame::TileWindows()
{
    if (m_mdiArea)
        m_mdiArea->tileSubWindows();
}

void CMainFrame::OnWindowsDialog()
{
    if (m_app == nullptr || m_mdiArea == nullptr)
        return;
    CWindowsDialog dialog(m_mdiArea, this);
    m_app->GetDialogService().DoModal(&dialog);
}

QString CMainFrame::FrameTitle() const
{
    const CChildFrame* active = m_activeChild;
    return active ? QStringLiteral("KV!! - [%1]").arg(active->windowTitle()) : QStringLiteral("KV!!");
}

void CMainFrame::UpdateFrameTitle()
{
    // Setting the title raises a title-change event, which comes back here through changeEvent;
    // the flag ends that circle.
    if (m_settingTitle)
        return;
    m_settingTitle = true;
    setWindowTitle(FrameTitle());
    m_settingTitle = false;
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The MDI area writes titles of its own when a document window is maximised or restored;
    // the frame's title stays the one above.
    if (event->type() == QEvent::WindowTitleChange && !m_settingTitle && !m_destroyed && windowTitle() != FrameTitle())
        UpdateFrameTitle();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The preview goes first, so that the documents and the layout are the frame's own again.
    if (auto* preview = qobject_cast<CKV2PreviewView*>(m_previewView.data()))
        preview->OnPreviewClose();
    // One refusal in the questions about unsaved drawings keeps the window and each document open.
    // Documents are closed only after the answer has been given for all of them.
    if (m_app && !m_app->SaveAllModified()) {
        event->ignore();
        return;
    }
    if (m_app)
        m_app->CloseAllDocuments();
    event->accept();
}

// Swaps the document area for a print preview and back. FALSE means that nothing was changed: on
// entry when a preview is already up, no view is given or the area is not in its place; on leaving
// when none is up or a different view is named.
BOOL CMainFrame::SetPreviewMode(BOOL preview, QWidget* previewView)
{
    if (preview) {
        if (m_previewView || previewView == nullptr || m_mdiArea == nullptr || centralWidget() != m_mdiArea)
            return FALSE;
        m_previewHiddenBars.clear();
        m_previewRaisedPanes.clear();
        std::vector<QWidget*> bars{menuBar()};
        for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            bars.push_back(bar);
        for (QDockWidget* pane : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            bars.push_back(pane);
            // Of tabbed panes only the current one shows; it is the current one again after.
            if (pane->isVisible())
                m_previewRaisedPanes.emplace_back(pane);
        }
        for (QWidget* bar : bars) {
            // Only bars that are showing are noted, so that those the user had hidden stay hidden
            // afterwards.
            if (bar && !bar->isHidden())
                m_previewHiddenBars.emplace_back(bar);
        }
        // Hiding starts after both lists are complete, because hiding one tabbed pane brings
        // another to the front and would falsify the record of the current ones.
        for (const QPointer<QWidget>& bar : m_previewHiddenBars)
            bar->hide();
        // The area leaves the layout without its parent; it stays the frame's, hidden.
        QWidget* area = takeCentralWidget();
        area->setParent(this);
        area->hide();
        m_previewView = previewView;
        setCentralWidget(previewView);
        previewView->show();
        return TRUE;
    }
    if (m_previewView == nullptr || (previewView && previewView != m_previewView))
        return FALSE;
    // Taken out for the same reason: the preview is hidden but not deleted, because its end is up
    // to whoever opened it.
    if (QWidget* view = takeCentralWidget()) {
        view->setParent(this);
        view->hide();
    }
    m_previewView = nullptr;
    setCentralWidget(m_mdiArea);
    m_mdiArea->show();
    // The guarded pointers are empty for bars that were deleted during the preview, and those are
    // skipped.
    for (const QPointer<QWidget>& bar : m_previewHiddenBars) {
        if (bar)
            bar->show();
    }
    // Done after the bars are back, since showing tabbed panes one after another changes which of
    // them is in front.
    for (const QPointer<QWidget>& pane : m_previewRaisedPanes) {
        if (pane)
            pane->raise();
    }
    m_previewHiddenBars.clear();
    m_previewRaisedPanes.clear();
    return TRUE;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // A folder is accepted at this point too; dropEvent then opens the ordinary files and passes
    // over the rest.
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

// Sees the events of the whole application before their receivers do; true swallows an event. Edit
// keys are looked at first, then Shift and Control, and finally the events after which command
// states may have changed ask for an update.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // An accelerator of an edit command while an edit has the focus goes to the edit.
    if (event->type() == QEvent::Shortcut) {
        // Compares the object as well as the id, because a special toolbar button can carry the
        // same id without being the action in m_actions.
        if (auto* action = qobject_cast<QAction*>(watched); action && GetCommandAction(action->data().toUInt()) == action) {
            if (OnEditCommand(action->data().toUInt()))
                return true;
        }
    }
    try {
        if (PreTranslateMessage(watched, event))
            return true;
    } catch (...) {
        qWarning("key handling failed");
    }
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

// Answers another instance that hands over a file. A probe returns 1 when the drawing is already
// open here; an open request returns 1 when it is accepted, not when the file has been opened. An
// unknown kind or a refused path gives 0.
int CMainFrame::OnCopyData(int kind, const QByteArray& path)
{
    if (kind != HandOffProbe && kind != HandOffOpen)
        return 0;
    // An empty result means that the path was refused. The checked form is used from here on, both
    // for the comparison with open documents and for opening.
    const QString canonical = InstanceChannel::CheckHandOffPath(path);
    if (canonical.isEmpty() || m_app == nullptr)
        return 0;
    const CString pathName(canonical.toStdString());
    CKV2Doc* open = nullptr;
    CObArray documents;
    m_app->GetDocuments(documents);
    for (INT_PTR i = 0; i < documents.GetSize() && open == nullptr; ++i) {
        auto* document = static_cast<CKV2Doc*>(documents[i]);
        // Compares the complete path text, so a drawing is found only under the same spelling that
        // the check produced.
        if (document->GetPathName() == pathName)
            open = document;
    }
    if (kind == HandOffProbe)
        return open ? 1 : 0;
    // The answer goes out and the other side's connection closes first: opening may ask
    // questions and run dialogs of its own.
    QMetaObject::invokeMethod(this, [this, canonical] { OpenHandedOverFile(canonical); }, Qt::QueuedConnection);
    return 1;
}

void CMainFrame::OpenHandedOverFile(const QString& path)
{
    if (m_app == nullptr)
        return;
    // Opened or activated: either way the window of the drawing is the active one.
    m_app->OpenDocumentFile(path);
    // The window manager decides whether the window really comes to the front.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}
