// The layer bar: the docking pane with the active document's layer tree.
#pragma once

#include "Mfc.h"
#include "PaneToolBar.h"

#include <QDockWidget>

class CLayerBarTreeCtrl;
class CMainFrame;
class CommandManager;
class Draw2dDocument;
class NotifyInfoBase;
struct CCmdUI;

/// The small toolbar over the layer bar's tree (resource 301).
class CLayerBarToolBar : public PaneToolBar {
    Q_OBJECT
public:
    enum : int {
        ToolBarId = 1031,
        ResourceId = 301,
    };

    explicit CLayerBarToolBar(QWidget* parent = nullptr)
        : PaneToolBar(ResourceId, ToolBarId, parent) { }
    ~CLayerBarToolBar() override;
};

/// The "レイヤ" pane (object name 59427): the toolbar over the active document's layer tree,
/// where the user adds, renames, deletes, restates and moves layers and groups, makes a layer
/// current and shows a layer's properties. It follows the active document through the kind-1
/// notice that the command manager sends, and keeps the tree in step with the layer notices
/// (kind 4) of that document; its content widget is the notice sink that the main frame's
/// relay finds. Every change is one undo step with no name; the tree changes only when the
/// document's notice comes back.
class CLayerBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CLayerBar(const QString& title, QWidget* parent = nullptr);
    ~CLayerBar() override;

    /// The frame that gets the property objects and the forwarded notices.
    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    /// The manager that gets Esc and 33306.
    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    CommandManager* GetCommandManager() const { return m_manager; }
    /// The active document, or null.
    Draw2dDocument* GetDocument() const { return m_document; }
    CLayerBarTreeCtrl* GetTree() const { return m_tree; }
    CLayerBarToolBar* GetToolBar() const { return m_toolBar; }

    /// A change notice relayed by the main frame (through the pane's content).
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice);
    /// A command of the toolbar or the tree's menu: 33306 shows the layer table, 34240 the
    /// caret item's properties, the others of 34227 to 34327 go to the tree.
    void OnCommand(UINT id);
    /// The update handlers of 33306, 34227 to 34230, 34240 and 34241: false for other ids.
    bool OnUpdateCommand(CCmdUI& cmdUI) const;
    void UpdateToolBar();
    /// Shows the caret item's properties in the property pane, while the keyboard focus is
    /// inside the bar; the pane is activated with the flag.
    void ShowCaretProperty(int activate);
    /// The tree took the focus.
    void OnTreeFocus();
    /// Whether the keyboard focus is on the bar or inside it.
    bool HasFocusInside() const;
    /// Esc inside the bar: the command manager drops its input.
    void OnEscape();

private:
    void OnCurrentItemChanged(bool hadItem, bool hasItem);

    CLayerBarToolBar* m_toolBar = nullptr;
    CLayerBarTreeCtrl* m_tree = nullptr;
    Draw2dDocument* m_document = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    CommandManager* m_manager = nullptr;
};
