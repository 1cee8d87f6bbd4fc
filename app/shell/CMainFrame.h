// The program's main window.
#pragma once

#include "Mfc.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <functional>
#include <map>
#include <vector>

class CChildFrame;
class CKV2App;
class CKV2View;
class CommandManager;
class CommandRouter;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

/// The MDI main window: menu bar, five toolbars, status bar and five docking panes around the
/// document windows. Its menus and toolbars send command ids through the command router.
class CMainFrame : public QMainWindow {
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

    // Pane operations: 1, or 0 when the pane does not exist.
    int ActivateCommandBar(int show);
    int ActivatePropertyBar(int show);
    int ActivateDrawingBar(int show);
    int ActivateLayerBar(int show);
    int ActivateDrawComponentBar(int show);
    int IsDrawComponentBarVisible() const;

    /// The drawing view of the active document window's active tab, or null.
    CKV2View* GetActiveKV2View() const;

    /// The special toolbar buttons; plain actions for now.
    void ReplaceToolbarButtons();
    void UpdateStyleComboButtons();
    void UpdateSnapAngleButtons();

    /// Another instance's request (HandOffProbe or HandOffOpen with a UTF-8 path): 1 when the
    /// checked path is open here (probe), or when it was activated or opened (open); else 0.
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
    /// The same, soon: one coalesced update after the current event.
    void RequestIdleUpdate();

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

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PreCreateWindow();
    void CreateMenuBar();
    void CreateToolbars();
    void CreateStatusBar();
    QToolBar* CreateToolBar(UINT resourceId);
    QAction* CommandAction(UINT id);
    QDockWidget* MakePane(UINT id, const char* caption);
    int ActivatePane(QDockWidget* pane, int show);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void RegisterFrameCommands();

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
    bool m_idleUpdatePending = false;
    bool m_destroyed = false;
};
