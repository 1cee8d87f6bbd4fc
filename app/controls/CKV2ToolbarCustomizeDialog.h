// The toolbar customisation dialog: toolbars, commands and keyboard pages, and the dragging of
// buttons while it is open.
#pragma once

#include "Mfc.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CKV2MenuBar;
class CKV2ToolBar;
class QAction;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class UserToolbarImages;

/// What the dialog asks of the frame it customises.
class ToolbarCustomizeSite {
public:
    virtual ~ToolbarCustomizeSite() = default;

    /// The toolbars the user customises (the frame's, user and torn-off ones too; never the
    /// panes' toolbars), in the frame's order.
    virtual std::vector<CKV2ToolBar*> GetCustomizableToolBars() const = 0;
    /// A new user toolbar of the name with the customise button, shown; null when no more can
    /// be made.
    virtual CKV2ToolBar* CreateUserToolBar(const QString& name) = 0;
    /// Deletes a user or torn-off toolbar; FALSE for another.
    virtual BOOL DeleteToolBar(CKV2ToolBar* toolBar) = 0;
    /// Puts a resource toolbar back as its resource has it; FALSE for another.
    virtual BOOL ResetToolBar(CKV2ToolBar* toolBar) = 0;
    /// Whether the toolbar can be reset (a resource toolbar).
    virtual BOOL CanResetToolBar(const CKV2ToolBar* toolBar) const = 0;
    /// The button of the command for a toolbar: a new special button (the caller's) or the
    /// shared command action; null for an unknown id.
    virtual QAction* CreateButton(UINT id) = 0;
    /// The shared action of the command, or null.
    virtual QAction* GetCommandAction(UINT id) const = 0;
    /// The frame's menu bar, or null.
    virtual CKV2MenuBar* GetMenuBar() const = 0;
    /// Opens the help page of the context.
    virtual void OpenHelp(DWORD context) = 0;
    /// The dialog closes: the frame's own buttons go back in place.
    virtual void OnCustomizeClosed() = 0;
    /// The keyboard page changed a command's keys.
    virtual void OnShortcutsChanged() { }
    /// The user images of the buttons, or null for none.
    virtual UserToolbarImages* GetUserImages() const { return nullptr; }
    /// The command's own image.
    virtual QIcon GetDefaultImage(UINT /*id*/) const { return QIcon(); }
    /// The user image the command shows (-1 its own), and its setter.
    virtual int GetUserImage(UINT /*id*/) const { return -1; }
    virtual void SetUserImage(UINT /*id*/, int /*image*/) { }
    /// The user images were added to or edited.
    virtual void OnUserImagesChanged() { }
};

/// One category of the commands: its name (a menu's text) and its commands in order.
struct ToolbarCommandCategory {
    QString name;
    std::vector<UINT> commands;
};

/// The modeless "ユーザー設定" dialog. While it exists the toolbars are being customised
/// (CKV2ToolBar::IsCustomizing): buttons are dragged between toolbars (Ctrl copies) or off
/// them (removed), the commands page's commands are dragged onto toolbars, a right click on a
/// button gives its menu, and the menu bar takes nothing. It deletes itself when closed.
class CKV2ToolbarCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    // Pages in order, and their help contexts from 480 on.
    enum Page {
        ToolbarsPage = 0,
        CommandsPage = 1,
        KeyboardPage = 2,
    };
    enum : DWORD {
        FirstHelpContext = 480,
    };
    enum : UINT {
        IdHelp = 9,
    };

    /// The categories are the menus' popups of the main menu, each with its commands (those
    /// of its sub-popups too), each command once.
    CKV2ToolbarCustomizeDialog(ToolbarCustomizeSite* site, QWidget* parent = nullptr);
    ~CKV2ToolbarCustomizeDialog() override;

    /// Appends the command to the category (leaving an earlier place of it in the category).
    void AddButton(const QString& category, UINT id);
    const std::vector<ToolbarCommandCategory>& GetCategories() const { return m_categories; }

    /// The frame goes away: the dialog asks it nothing more.
    void ClearSite() { m_site = nullptr; }

    /// Help (IdHelp) opens the page's context; other ids do nothing. TRUE when handled.
    BOOL OnCommand(UINT id);

    QTabWidget* GetPages() const { return m_pages; }
    QListWidget* GetToolBarList() const { return m_toolBarList; }
    QListWidget* GetCategoryList() const { return m_categoryList; }
    QListWidget* GetCommandList() const { return m_commandList; }
    /// Fills the toolbar list from the site again, keeping the current toolbar.
    void UpdateToolBarList();

    // The toolbars page's buttons.
    void OnNewToolBar();
    void OnRenameToolBar();
    void OnDeleteToolBar();
    void OnResetToolBar();
    /// The toolbar of the list's current row, or null.
    CKV2ToolBar* GetCurrentToolBar() const;

    // The keyboard page.
    QComboBox* GetKeyCategoryCombo() const { return m_keyCategory; }
    QListWidget* GetKeyCommandList() const { return m_keyCommands; }
    QListWidget* GetCurrentKeyList() const { return m_currentKeys; }
    QKeySequenceEdit* GetNewKeyEdit() const { return m_newKey; }
    /// Gives the typed key to the chosen command (leaving any other command that had it).
    void OnAssignKey();
    /// Takes the chosen key from the chosen command.
    void OnRemoveKey();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class DragController;

    QWidget* MakeToolBarsPage();
    QWidget* MakeCommandsPage();
    QWidget* MakeKeyboardPage();
    void FillCommandList();
    void FillKeyCommands();
    void FillCurrentKeys();
    void UpdateToolBarButtons();
    QAction* CurrentKeyCommand() const;
    /// The name of a new toolbar, or empty when cancelled.
    QString AskToolBarName(const QString& title, const QString& name);
    void Finish();

    ToolbarCustomizeSite* m_site;
    std::vector<ToolbarCommandCategory> m_categories;
    QTabWidget* m_pages = nullptr;
    QListWidget* m_toolBarList = nullptr;
    QPushButton* m_newButton = nullptr;
    QPushButton* m_renameButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QListWidget* m_categoryList = nullptr;
    QListWidget* m_commandList = nullptr;
    QLabel* m_description = nullptr;
    QComboBox* m_keyCategory = nullptr;
    QListWidget* m_keyCommands = nullptr;
    QListWidget* m_currentKeys = nullptr;
    QKeySequenceEdit* m_newKey = nullptr;
    QLabel* m_keyOwner = nullptr;
    std::unique_ptr<DragController> m_drag;
    bool m_finished = false;
    bool m_filling = false;
};
