// The drawing-component bar: the docking pane with the component definitions of a document.
#pragma once

#include "Mfc.h"
#include "PaneToolBar.h"

#include <QDockWidget>

class CDrawComponentListCtrl;
class CFlatComboBox;
class CMainFrame;
class CommandManager;
class CommandRouter;
class Draw2dDocument;
class NotifyInfoBase;
struct CCmdUI;

/// The small toolbar of the component bar (resource 303).
class CDrawComponentBarToolBar : public PaneToolBar {
    Q_OBJECT
public:
    enum : int {
        ToolBarId = 1042,
        ResourceId = 303,
    };

    explicit CDrawComponentBarToolBar(QWidget* parent = nullptr)
        : PaneToolBar(ResourceId, ToolBarId, parent) { }
    ~CDrawComponentBarToolBar() override;
};

/// The "作図部品" pane (object name 59428): the component definitions of the active document,
/// or of another open document chosen in its combo box, as thumbnails or a list, to place,
/// delete, rename and give attributes. Its content widget is the notice sink and the
/// DrawComponentBarCommands that the main frame and the document class find. Every change is
/// one undo step with no name; the list changes when the document's notice comes back.
///
/// Its commands (34429 to 34434, menu 202 and the toolbar) go through the command router when
/// it has one, which hands them back to the bar through the document class; without one the
/// bar runs them itself.
class CDrawComponentBar : public QDockWidget {
    Q_OBJECT
public:
    enum : int {
        ComboId = 1041,
        ComboDroppedItems = 11,
    };

    explicit CDrawComponentBar(const QString& title, QWidget* parent = nullptr);
    ~CDrawComponentBar() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    /// The manager that places components and whose component source the combo sets.
    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    void SetCommandRouter(CommandRouter* router);
    /// The document whose definitions are shown, or null.
    Draw2dDocument* GetDocument() const { return m_document; }
    CFlatComboBox* GetDocumentCombo() const { return m_combo; }
    CDrawComponentBarToolBar* GetToolBar() const { return m_toolBar; }
    CDrawComponentListCtrl* GetList() const { return m_list; }

    // The open documents of the combo.
    /// Appends an entry for the document.
    void AddDocument(Draw2dDocument* document, const CString& title);
    /// Removes the document's entry (entry 0 is selected first when it was the chosen one)
    /// and applies the choice again.
    void RemoveDocument(const Draw2dDocument* document);
    /// Gives the document's entry the title, keeping the selection; adds one when it has none.
    void RenameDocument(const Draw2dDocument* document, const CString& title);
    /// Chooses the document's entry and applies the choice.
    void SelectDocument(Draw2dDocument* document);
    /// Selects the definition's item and scrolls it into view.
    void SelectComponent(long defineId);
    /// Shows the chosen document's definitions: entry 0 the active document's, with the
    /// command manager taking components from the active document; another entry that
    /// document's, which becomes the manager's component source.
    void ApplyDocumentChoice();

    // The commands.
    void PlaceSelectedComponent();
    void DeleteSelectedComponent();
    void RenameSelectedComponent();
    void EditSelectedComponentAttributes();
    void SetComponentListLargeIcons(int largeIcons);
    /// The state of a command of the range 34429 to 34529.
    void OnUpdateCommandRange(CCmdUI& cmdUI);
    /// A command of the bar: 33613 through the command table, 34429 to 34434 the bar's own.
    void OnCommand(UINT id);
    /// Sends the id the way of the main window's commands (the router, else OnCommand).
    void SendCommand(UINT id);
    void UpdateToolBar();

    /// A change notice relayed by the main frame (through the pane's content).
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int FindDocumentEntry(const Draw2dDocument* document) const;
    Draw2dDocument* EntryDocument(int index) const;
    void RenameComponent(long defineId, const QString& name);

    CFlatComboBox* m_combo = nullptr;
    CDrawComponentBarToolBar* m_toolBar = nullptr;
    CDrawComponentListCtrl* m_list = nullptr;
    Draw2dDocument* m_document = nullptr;
    // The active document as the last kind-1 notice gave it.
    Draw2dDocument* m_activeDocument = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    CommandManager* m_manager = nullptr;
    CommandRouter* m_router = nullptr;
};
