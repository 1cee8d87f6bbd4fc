// The program's main window.
#pragma once

#include "MainWindowCommands.h"
#include "Mfc.h"

#include <QMainWindow>
#include <QKeySequence>
#include <QPointer>
#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CChildFrame;
class CKV2App;
class CKV2MenuBar;
class CKV2ToolBar;
class CKV2ToolbarCustomizeDialog;
class CKV2View;
class CommandManager;
class CommandRouter;
class DrawComponentBarCommands;
class FeaturePropertyBase;
class NotifyInfoBase;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QUrl;
class ToolbarButtonBase;
class UserToolbarImages;

/// The MDI main window: menu bar, five toolbars, status bar and five docking panes around the
/// document windows. Its menus and toolbars send command ids through the command router, and so
/// do the ids that commands post to the main window (PostMainWindowCommand) once it is created.
class CMainFrame : public QMainWindow, public MainWindowCommandTarget {
    Q_OBJECT
public:
    // Control ids of the bars; each bar carries its id as its object name.
    enum : UINT {
        IdMenuBar = 59398,
        IdStandardToolBar = 59392,
        IdFeatureToolBar = 59473,
        IdEditToolBar = 59474,
        IdStyleToolBar = 59475,
        IdViewToolBar = 59476,
        IdStatusBar = 59393,
        IdCommandBar = 59424,
        IdPropertyBar = 59425,
        IdDrawingBar = 59426,
        IdLayerBar = 59427,
        IdDrawComponentBar = 59428,
        IdCoordinatePane = 160,
    };

    /// The frame of the application; the work area of the first placement comes from the
    /// provider (the primary screen's available area when none is given).
    explicit CMainFrame(CKV2App* app, std::function<QRect()> workArea = {});
    ~CMainFrame() override;

    /// The rectangle of the first placement: the work area less 1/25 of its width on the left
    /// and right and 1/25 of its height at the top and bottom (truncated).
    static QRect FirstPlacement(const QRect& workArea);

    /// Places and creates the frame, restores the saved layout, then fits the toolbar
    /// buttons; nonzero on success.
    BOOL LoadFrame(UINT nIDResource);

    /// The window's placement and its bars' layout, kept in the profile section "Settings".
    /// Loading drops a placement that lies off every screen; FALSE when nothing was restored.
    BOOL LoadWorkspace();
    BOOL SaveWorkspace() const;

    /// A posted command id: routed as a menu command, nothing once the frame is destroyed.
    void OnMainWindowCommand(UINT commandId) override;

    // Pane operations: 1, or 0 when the pane does not exist.
    int ActivateCommandBar(int show);
    int ActivatePropertyBar(int show);
    int ActivateDrawingBar(int show);
    int ActivateLayerBar(int show);
    int ActivateDrawComponentBar(int show);
    int IsDrawComponentBarVisible() const;

    /// The drawing view of the active document window's active tab, or null.
    CKV2View* GetActiveKV2View() const;

    /// Gives a change notice to the panes of the pane array (layer, drawing, property,
    /// component) that follow notices, then to every colour, every line-type and every
    /// line-width picker of every toolbar; the same record, synchronously, never the
    /// command pane.
    void RelayDocumentNotice(NotifyInfoBase* notice);
    /// The component pane's operations: the pane itself or its content, or null.
    static DrawComponentBarCommands* FindDrawComponentBarCommands(QDockWidget* pane);

    // The property pane's objects; the activate flag also shows and focuses the pane.
    void ShowPropertyInPropertyBar(FeaturePropertyBase* property, int option, int activate);
    void ShowPropertiesInPropertyBar(const CPtrArray& properties, int option, int activate);
    void ClearPropertyBarItem(FeaturePropertyBase* property);
    /// Empties the property pane when it shows objects of the kind (3 drawings, 2 layers).
    void ClearPropertyBarItem(int kind);

    /// The command each toolbar group button runs, by group id: the defaults.
    void InitGroupButtonMap();
    /// The group's current command, or -1.
    int GetGroupButtonCommand(UINT groupId) const;
    /// Stores the group's command; every group button of the id closes its open popup and
    /// shows the command.
    void SetGroupButtonCommand(UINT groupId, int commandId);

    /// The user images of toolbar buttons: "UserToolbarImages.bmp" in the data folder, written
    /// from the program's own user images when it is missing; a file that does not load leaves
    /// the program's own. TRUE when the file's images are used.
    BOOL LoadUserToolbarImages();
    UserToolbarImages* GetUserToolbarImages() const { return m_userImages.get(); }
    /// The user image the command shows on its buttons and in the menus, -1 for its own.
    int GetUserButtonImage(UINT id) const;
    /// Gives the command a user image (-1: its own image again).
    void SetUserButtonImage(UINT id, int image);
    /// The user images were edited: the file is written and the commands show them again.
    void OnUserToolbarImagesChanged();

    /// The design's virtual-key code of a Qt key (13 Enter, 27 Esc, 33/34 Page Up/Down,
    /// 37-40 the arrows, 16 Shift, 17 Ctrl), or 0.
    static UINT VirtualKeyCode(int qtKey);
    /// Keys that reach the frame itself: Enter, Esc, Page Up/Down and the arrows go to the
    /// command manager.
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    /// A key of any window of the frame, before it is delivered: TRUE when consumed.
    BOOL PreTranslateMessage(QObject* receiver, QEvent* event);
    /// An accelerator's delete, copy, cut, paste or undo (57632, 57634, 57635, 57637, 57643)
    /// while an edit of the program has the focus acts on that edit: TRUE when it did.
    BOOL OnEditCommand(UINT id);
    /// The edit of the program that has the keyboard focus, or null.
    static QWidget* GetFocusedEdit();

    /// The status bar text of the id: for the idle text (57345) the running command's
    /// prompt when it has one.
    QString GetMessageString(UINT id) const;
    /// Shows GetMessageString(57345) in the message pane.
    void UpdateMessagePane();

    // Help: bundled HTML pages, one per context id ("%08x.html"), and "index.html".
    enum HelpCommand {
        HelpContext,
        HelpContents
    };
    /// Opens the page of the context (HelpContext) or the contents; falls back to the
    /// contents, then says string 61703.
    void HtmlHelp(DWORD data, HelpCommand command);
    /// The frame's F1 help: while a command runs, the context of its command id.
    void OnCommandHelp(DWORD context);
    void SetHelpFolder(const QString& folder) { m_helpFolder = folder; }
    const QString& GetHelpFolder() const { return m_helpFolder; }
    /// Opens a help page; the desktop's browser unless a test sets its own. FALSE on failure.
    void SetHelpOpener(std::function<bool(const QUrl&)> opener) { m_helpOpener = std::move(opener); }

    /// The special button of the id (the menu, group and combo-box buttons of the toolbars),
    /// or null for another id; the caller's.
    ToolbarButtonBase* CreateToolbarButton(UINT id);
    /// The group button of the id with its popup, remembered command and tear-off bar; null
    /// for an id that is no group. The caller's.
    ToolbarButtonBase* CreateCommandGroupButton(UINT groupId);
    /// Puts a copy of the button in place of every button of the id in the toolbar whose
    /// class differs (of each one when forced); a group button of the right class takes the
    /// group's command again. The number replaced, 0 when an insertion fails.
    int ReplaceButton(CKV2ToolBar* toolBar, UINT id, const ToolbarButtonBase& button, BOOL force);
    /// Every toolbar's special ids get their special buttons.
    void ReplaceToolbarButtons();
    /// The angle buttons show the option, and the colour, line-type and line-width buttons
    /// take the active document window's document (none without one).
    void UpdateStyleComboButtons();
    /// Every snap-angle button shows the option's angle.
    void UpdateSnapAngleButtons();
    /// The tip of a toolbar button: 1 with the text filled, 0 for the button's own.
    int GetToolbarButtonToolTipText(QAction* button, QString& text) const;
    /// The frame's toolbars, the user's too, in creation order.
    std::vector<CKV2ToolBar*> GetToolBars() const;

    // User toolbars, 59600 to 59619; their show-and-hide commands carry the same ids.
    enum : UINT {
        IdFirstUserToolBar = 59600,
        IdLastUserToolBar = 59619,
        IdCustomize = 34664,
        IdToolBarListPlaceholder = 33307,
    };
    /// A new user toolbar of the name, on the first free id from 59600 (or the given one),
    /// with the customise button; null when twenty exist or the id is taken or no user id.
    CKV2ToolBar* CreateUserToolBar(const QString& name, UINT barId = 0);
    /// Deletes a user or torn-off toolbar: TRUE when it was one.
    BOOL DeleteToolBar(CKV2ToolBar* toolBar);
    /// The toolkit's reset of a resource toolbar (110, 305 to 308): its resource buttons, then
    /// its special buttons by resource (forced), the style combos of 307 bound to the active
    /// document. FALSE for another id.
    BOOL OnResetToolbar(UINT resourceId);
    /// The resource of a frame toolbar (110, 305 …), or 0 for a user or torn-off one.
    UINT GetToolBarResource(const CKV2ToolBar* toolBar) const;
    /// A toolbar the toolkit made (a user or torn-off one) gets the customise button.
    void OnToolbarCreated(CKV2ToolBar* toolBar);
    /// A torn-off toolbar takes the caption of its bar id (the group table's, "スナップ" for
    /// 59478); 1.
    int OnTearOffMenu(CKV2ToolBar* toolBar);
    /// The floating toolbar of the bar id with the popup's entries, made on first use and shown
    /// again after; null for an id that is no tear-off bar.
    CKV2ToolBar* TearOffMenu(UINT barId, const QList<QPointer<QAction>>& entries, const QPoint& at);
    /// A popup about to show: one holding the placeholder 33307 becomes the toolbar list (menu
    /// 227 with the user toolbars' names), or is suppressed (0) while customising; others are
    /// left alone. 0 to suppress the popup, else 1.
    int OnShowPopupMenu(QMenu* popup);
    /// 34664: ends every command and shows the customise dialog (modeless).
    void OnCustomize();
    /// The open customise dialog, or null.
    CKV2ToolbarCustomizeDialog* GetCustomizeDialog() const;
    CKV2MenuBar* GetKV2MenuBar() const { return m_menuBar; }
    /// The main window's own context menu of its bars: the toolbar list.
    QMenu* createPopupMenu() override;

    /// Another instance's request (HandOffProbe or HandOffOpen with a UTF-8 path): 1 when the
    /// checked path is open here (probe), or when it is accepted (open); else 0. The open
    /// itself is queued: it runs after the answer has gone.
    int OnCopyData(int kind, const QByteArray& path);

    QDockWidget* GetCommandBar() const { return m_commandBar; }
    QDockWidget* GetPropertyBar() const { return m_propertyBar; }
    QDockWidget* GetDrawingBar() const { return m_drawingBar; }
    QDockWidget* GetLayerBar() const { return m_layerBar; }
    QDockWidget* GetDrawComponentBar() const { return m_drawComponentBar; }
    /// The panes that receive document change notices: layer, drawing, property, component.
    const std::vector<QDockWidget*>& GetPaneArray() const { return m_paneArray; }
    QToolBar* GetToolBar(UINT barId) const;
    QMdiArea* GetMdiArea() const { return m_mdiArea; }

    /// The one action of the command id (shared by menu and toolbars), or null.
    QAction* GetCommandAction(UINT id) const;
    /// Enables, disables and checks every command from the router's update tests.
    void UpdateCommandUI();
    /// The coordinates pane (160) from the router's update test of the active view.
    void UpdateCoordinatePane();
    /// The same, soon: one coalesced update after the current event.
    void RequestIdleUpdate();

    /// "KV!! - [title of the active document window]", or "KV!!" without one.
    QString FrameTitle() const;
    /// Sets the frame's title to FrameTitle.
    void UpdateFrameTitle();

    // The recent files of the File menu (commands 57616 …) and the document windows of the
    // Window menu, made again each time the menu opens.
    enum : UINT {
        IdFirstRecentFile = 57616,
        IdLastRecentFile = 57631,
        IdFirstWindow = 65280,
    };
    /// The recent files as entries "&1 path" … above アプリケーションの終了, then a separator.
    void UpdateRecentFileMenu();
    /// A numbered entry per open document window after the Window menu's own entries, the
    /// active one checked; choosing one activates it.
    void UpdateWindowMenu();
    QMenu* GetFileMenu() const { return m_fileMenu; }
    QMenu* GetWindowMenu() const { return m_windowMenu; }
    /// The text of entry n (0-based) of a numbered menu list: "&n+1 text" with the text's own
    /// "&" doubled; from the tenth on without the access key.
    static QString NumberedMenuText(int index, const QString& text);
    /// The path shortened to at most maxLength characters where it can be: its first folder,
    /// "...", then as many of its last folders as fit and the file name; else ".../name", else
    /// the file name alone.
    static QString AbbreviatePath(const QString& path, int maxLength);
    /// The length to which the File menu shortens its recent files.
    static constexpr int RecentFileDisplayLength = 40;

    /// Brings the document window forward: restored when minimised, then activated.
    void ActivateDocumentWindow(CChildFrame* child);
    /// 重ねて表示: the open, not minimised windows overlap from the top left, each one title
    /// bar down and right of the one below it, at least three quarters of the area wide and
    /// high; the active one stays in front.
    void CascadeWindows();
    /// 並べて表示: the windows share the whole area.
    void TileWindows();
    /// The windows dialog (34783).
    void OnWindowsDialog();

    /// Print preview mode: the preview window takes the central place, the document windows'
    /// area is set aside with its windows, and the menu bar, toolbars and panes that show are
    /// hidden; leaving puts the area back and shows each bar as it was. FALSE when the mode is
    /// already so (or no preview window is given).
    BOOL SetPreviewMode(BOOL preview, QWidget* previewView);
    /// The print preview window while the frame is in preview mode, else null.
    QWidget* GetPreviewView() const { return m_previewView; }

    void AddChildFrame(CChildFrame* frame);
    CChildFrame* MDIGetActive() const;
    std::vector<CChildFrame*> GetChildFrames() const;

protected:
    /// Creation: menu bar, toolbars, status bar, panes, wiring and docking; -1 on failure.
    virtual int OnCreate();
    /// The panes are made here, one function each (null when a pane cannot be made).
    virtual QDockWidget* CreateCommandBar();
    virtual QDockWidget* CreatePropertyBar();
    virtual QDockWidget* CreateDrawingBar();
    virtual QDockWidget* CreateLayerBar();
    virtual QDockWidget* CreateDrawComponentBar();
    /// The initial layout of the bars.
    void DockBars();
    /// The command manager forgets the panes, the document, the tab view and the frame; then
    /// the panes are deleted.
    void OnDestroy();

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    /// The window of the active drawing view (GetActiveKV2View), which Shift and Ctrl
    /// repaint and give the cursor to during grip editing; null without one.
    virtual QWidget* GetActiveDrawViewWindow() const;

private:
    void PreCreateWindow();
    void CreateMenuBar();
    void CreateToolbars();
    void CreateStatusBar();
    CKV2ToolBar* CreateToolBar(UINT resourceId);
    QAction* CommandAction(UINT id);
    int ActivatePane(QDockWidget* pane, int show);
    void OnSubWindowActivated(QMdiSubWindow* window);
    /// The queued work of a hand-off: opens the file or activates its window, then brings
    /// the main window forward.
    void OpenHandedOverFile(const QString& path);
    void RegisterFrameCommands();
    void RegisterToolbarCommands();
    /// The toolbar of a show-and-hide command (59392, 33308 to 33311), or null.
    QToolBar* ToolBarOfCommand(UINT id) const;
    void UpdateSpecialButtons();
    void LoadToolbarContents(const std::vector<BYTE>& data);
    void LoadKeyboard(const CString& text);
    CString SaveKeyboard() const;
    void LoadUserButtonImages(const CString& text);
    CString SaveUserButtonImages() const;
    void FillToolBarList(QMenu* popup);
    QAction* MakeToolbarButton(UINT id);
    bool IsFrameWidget(const QObject* object) const;
    bool OpenHelpPage(const QString& fileName) const;

    CKV2App* m_app;
    CommandManager* m_manager;
    CommandRouter* m_router;
    std::function<QRect()> m_workArea;
    QMdiArea* m_mdiArea = nullptr;
    std::map<UINT, QAction*> m_actions;
    std::map<UINT, QToolBar*> m_toolBars;
    QToolBar* m_standardToolBar = nullptr;
    QToolBar* m_featureToolBar = nullptr;
    QToolBar* m_editToolBar = nullptr;
    QToolBar* m_viewToolBar = nullptr;
    QToolBar* m_styleToolBar = nullptr;
    QLabel* m_messagePane = nullptr;
    QLabel* m_coordinatePane = nullptr;
    std::vector<QDockWidget*> m_paneArray;
    QDockWidget* m_propertyBar = nullptr;
    QDockWidget* m_drawingBar = nullptr;
    QDockWidget* m_layerBar = nullptr;
    QDockWidget* m_commandBar = nullptr;
    QDockWidget* m_drawComponentBar = nullptr;
    QPointer<CChildFrame> m_activeChild;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    std::vector<QAction*> m_recentFileActions;
    std::vector<QAction*> m_windowListActions;
    std::map<UINT, int> m_groupButtonMap;
    std::unique_ptr<UserToolbarImages> m_userImages;
    std::map<UINT, int> m_userButtonImages;
    class ButtonSite;
    std::unique_ptr<ButtonSite> m_buttonSite;
    class CustomizeSite;
    std::unique_ptr<CustomizeSite> m_customizeSite;
    QPointer<CKV2ToolbarCustomizeDialog> m_customizeDialog;
    CKV2MenuBar* m_menuBar = nullptr;
    QMenu* m_toolBarListMenu = nullptr;
    std::map<UINT, QList<QKeySequence>> m_defaultShortcuts;
    QString m_helpFolder;
    std::function<bool(const QUrl&)> m_helpOpener;
    bool m_idleUpdatePending = false;
    bool m_settingTitle = false;
    bool m_destroyed = false;
    QPointer<QWidget> m_previewView;
    std::vector<QPointer<QWidget>> m_previewHiddenBars;
    std::vector<QPointer<QWidget>> m_previewRaisedPanes;
};
