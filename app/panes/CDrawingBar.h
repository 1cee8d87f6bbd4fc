// The drawing bar: the docking pane with the active document's paper and part drawings.
#pragma once

#include "Mfc.h"
#include "PaneToolBar.h"

#include <QDockWidget>

class CDrawingBarTreeCtrl;
class CMainFrame;
class CommandManager;
class Draw2dDocument;
class DrawingFeatureBase;
class NotifyInfoBase;
struct CCmdUI;

/// The small toolbar over the drawing bar's tree (resource 302).
class CDrawingBarToolBar : public PaneToolBar {
    Q_OBJECT
public:
    enum : int {
        ToolBarId = 1021,
        ResourceId = 302,
    };

    explicit CDrawingBarToolBar(QWidget* parent = nullptr)
        : PaneToolBar(ResourceId, ToolBarId, parent) { }
    ~CDrawingBarToolBar() override;
};

/// The "部分図" pane (object name 59426): the toolbar over the active document's paper and
/// part drawings, where the user adds, deletes, renames, reorders and restates drawings,
/// makes one current, opens its tab and shows its properties. It follows the active document
/// through the kind-1 notice that the command manager sends and keeps the tree in step with
/// the drawing notices (kind 3) of that document; its content widget is the notice sink that
/// the main frame's relay finds. Every change is one undo step with no name; the tree changes
/// only when the document's notice comes back.
class CDrawingBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CDrawingBar(const QString& title, QWidget* parent = nullptr);
    ~CDrawingBar() override;

    /// The frame that gets the property objects and opens drawing tabs.
    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    /// The manager that shows the drawing table (37287).
    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    /// The document shown, or null.
    Draw2dDocument* GetDocument() const { return m_document; }
    CDrawingBarTreeCtrl* GetTree() const { return m_tree; }
    CDrawingBarToolBar* GetToolBar() const { return m_toolBar; }

    /// A change notice relayed by the main frame (through the pane's content).
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice);
    /// A command of the toolbar or the tree's menu: 34336 shows the selected drawing's
    /// properties, 37287 the drawing table, the others of 34328 to 34428 go to the tree.
    void OnCommand(UINT id);
    /// The update handlers of 34328, 34329, 34330, 34336 and 34337: false for other ids.
    bool OnUpdateCommand(CCmdUI& cmdUI) const;
    void UpdateToolBar();
    /// Shows the properties of the selected item's drawing while the keyboard focus is inside
    /// the bar; the property pane is activated with the flag.
    void ShowCaretProperty(int activate);
    /// The active document window shows the drawing's tab, making it when needed: 1, or 0
    /// without such a window.
    int ShowDrawingTab(const DrawingFeatureBase* drawing);
    /// The tree took the focus.
    void OnTreeFocus();
    /// Whether the keyboard focus is on the bar or inside it.
    bool HasFocusInside() const;

private:
    void OnCurrentItemChanged(bool hadItem, bool hasItem);

    CDrawingBarToolBar* m_toolBar = nullptr;
    CDrawingBarTreeCtrl* m_tree = nullptr;
    Draw2dDocument* m_document = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    CommandManager* m_manager = nullptr;
};
