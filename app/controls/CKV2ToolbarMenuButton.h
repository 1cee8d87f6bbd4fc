// The toolbars' menu buttons: a command with a popup of related commands, and the command-group
// buttons that show and run the command last chosen in their group.
#pragma once

#include "CKV2ToolBar.h"

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPointer>

#include <memory>

class CCommandToolbarMenuButton;

/// A toolbar button with a popup menu beside its command: a click runs the command, the arrow
/// opens the popup. While the toolbars are customised it ignores the mouse.
class CKV2ToolbarMenuButton : public ToolbarButtonBase {
    Q_OBJECT
public:
    /// The popup takes the commands and separators of the menu (the menu stays the caller's;
    /// its actions must outlive the button). A null menu gives an empty popup.
    CKV2ToolbarMenuButton(UINT id, const QMenu* menu, const QIcon& image, const QString& text, BOOL userButton = FALSE,
        QObject* parent = nullptr);
    ~CKV2ToolbarMenuButton() override;

    const char* GetClassName() const override { return "CKV2ToolbarMenuButton"; }
    ToolbarButtonBase* Clone() const override;

    /// FALSE, doing nothing, while the toolbars are customised; else runs the button's command.
    virtual BOOL OnClick();
    /// Disables the reset, image and text entries and checks "イメージのみ"; TRUE.
    BOOL OnCustomizeMenu(QMenu* menu) override;

    /// The popup of the button (made on first use).
    QMenu* GetPopupMenu();
    /// The popup's entries: the commands, null for a separator.
    const QList<QPointer<QAction>>& GetMenuEntries() const { return m_entries; }
    BOOL IsUserButton() const { return m_userButton; }
    /// The id of the floating toolbar the popup can be torn off as; 0 for none.
    void SetTearOffBarId(UINT barId) { m_tearOffBarId = barId; }
    UINT GetTearOffBarId() const { return m_tearOffBarId; }

protected:
    /// The popup-menu factory: a plain popup.
    virtual QMenu* CreatePopupMenu();
    QWidget* createWidget(QWidget* parent) override;
    /// The entries and flag of the other button (Clone).
    void CopyMenuFrom(const CKV2ToolbarMenuButton& other);

private:
    QList<QPointer<QAction>> m_entries;
    BOOL m_userButton;
    UINT m_tearOffBarId = 0;
    std::unique_ptr<QMenu> m_popup;
};

/// A command-group button: its id stays the group id (a click runs the group's command through
/// the document's routing), and it shows the command last chosen in the group, by name and
/// image. Its popup holds the group's commands.
class CCommandToolbarMenuButton : public CKV2ToolbarMenuButton {
    Q_OBJECT
public:
    CCommandToolbarMenuButton(UINT groupId, const QMenu* menu, const QIcon& image, const QString& text = QString(),
        BOOL userButton = FALSE, QObject* parent = nullptr);
    ~CCommandToolbarMenuButton() override;

    const char* GetClassName() const override { return "CCommandToolbarMenuButton"; }
    ToolbarButtonBase* Clone() const override;

    /// Shows the command: its name (empty for an id without a command, such as -1) and image.
    void SetCommand(int commandId);
    int GetCommand() const { return m_command; }
    /// Closes the popup when it is open.
    void ClosePopupMenu();

    /// Shows the group's remembered command once in a toolbar.
    void OnChangeParentWnd(CKV2ToolBar* toolBar) override;

protected:
    QMenu* CreatePopupMenu() override;

private:
    int m_command = -1;
};

/// The popup of a command-group button: the command chosen in it becomes the button's at once.
class CKV2CommandPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit CKV2CommandPopupMenu(CCommandToolbarMenuButton* button = nullptr);
    ~CKV2CommandPopupMenu() override;

    /// The button that opens the popup, or null.
    CCommandToolbarMenuButton* GetButton() const { return m_button; }
    /// An entry was chosen: the button, when it sits in a toolbar, shows its command.
    void OnSendCommand(QAction* entry);

private:
    QPointer<CCommandToolbarMenuButton> m_button;
};
