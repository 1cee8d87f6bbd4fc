// The program's toolbars and the base of their special buttons.
#pragma once

#include "Mfc.h"

#include <QPointer>
#include <QString>
#include <QToolBar>
#include <QWidgetAction>

#include <functional>
#include <vector>

class CKV2ToolBar;
class Draw2dDocument;
class QIcon;
class QMenu;

/// What the special toolbar buttons ask of the program. The main frame is the one site while
/// it lives; without a site the buttons bind nothing and send nothing.
class ToolbarButtonSite {
public:
    virtual ~ToolbarButtonSite() = default;

    /// The document the command framework works on, or null.
    virtual Draw2dDocument* GetActiveDrawDocument() const = 0;
    /// Runs the command of the id as its menu entry does.
    virtual void SendCommand(UINT id) = 0;
    /// The command table's name of the id; empty for an id without a row.
    virtual CString GetCommandName(int id) const = 0;
    /// The button image of the command; a null icon for an id without one.
    virtual QIcon GetCommandImage(int id) const = 0;
    /// The command last chosen in the group, or -1.
    virtual int GetGroupButtonCommand(UINT groupId) const = 0;
    /// The angular snap angle of the options, in degrees, and its setter (the options'
    /// result).
    virtual double GetSnapAngle() const = 0;
    virtual int SetSnapAngle(double angle) = 0;
    /// Gives the keyboard focus to the active drawing view, or to the frame without one.
    virtual void FocusActiveView() = 0;
    /// Brings the enabled and checked states of the commands up to date (a popup opens).
    virtual void UpdateCommandUI() { }
};

/// Sets the site (not owned; null for none).
void SetToolbarButtonSite(ToolbarButtonSite* site);
ToolbarButtonSite* GetToolbarButtonSite();

/// A special toolbar button: an action that carries its command id as data and makes its own
/// widget in the toolbar. Each sits in one toolbar, which owns it; a copy goes anywhere else.
class ToolbarButtonBase : public QWidgetAction {
    Q_OBJECT
public:
    ToolbarButtonBase(UINT id, const QString& text, QObject* parent = nullptr);
    ~ToolbarButtonBase() override;

    UINT GetCommandId() const { return m_id; }
    /// The name of the button's class, by which toolbars compare and recreate buttons.
    virtual const char* GetClassName() const = 0;
    /// A new button like this one, in no toolbar (the caller's).
    virtual ToolbarButtonBase* Clone() const = 0;
    /// The button now sits in the toolbar (null: it left its toolbar); the toolbar calls it
    /// when it takes the button and when it turns between horizontal and vertical.
    virtual void OnChangeParentWnd(CKV2ToolBar* toolBar);
    /// The button's context menu while the toolbars are customised, whose entries carry their
    /// command ids as data: TRUE when the hook changed it.
    virtual BOOL OnCustomizeMenu(QMenu* menu);
    /// The button's width in pixels; 0 for the style's own.
    virtual int GetWidth() const { return 0; }

    /// The toolbar the button sits in, or null.
    CKV2ToolBar* GetToolBar() const { return m_toolBar; }
    /// The button's widget in its toolbar, or null.
    QWidget* GetButtonWidget() const;
    /// Repaints the button's place in its toolbar at once.
    void Repaint();

protected:
    /// Takes the other button's text, image and status tip (for Clone).
    void CopyLookFrom(const ToolbarButtonBase& other);

private:
    UINT m_id;
    QPointer<CKV2ToolBar> m_toolBar;
};

/// One button of a toolbar as the toolbar state keeps it: its id (0 for a separator), its class
/// (empty for a plain button and a separator) and its width (0 for the style's own).
struct ToolbarButtonRecord {
    UINT id = 0;
    QString className;
    int width = 0;
};

/// A toolbar of the program. Its buttons are the shared command actions of the frame (plain
/// buttons) and special buttons that it owns; ReplaceButton and the toolbar state work on them
/// by index. Tool tips come from a provider (the frame's), else from the action.
class CKV2ToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CKV2ToolBar(const QString& title, QWidget* parent = nullptr);
    ~CKV2ToolBar() override;

    /// Buttons, separators included.
    int GetCount() const;
    QAction* GetButton(int index) const;
    /// The command id of the button (0 for a separator); 0 outside the buttons.
    UINT GetItemID(int index) const;
    /// The special button at the index, or null (a plain button, a separator, no button).
    ToolbarButtonBase* GetSpecialButton(int index) const;
    /// The first index from start on of a button of the id, or -1.
    int CommandToIndex(UINT id, int start = 0) const;
    /// Every special button of the id (every one for 0), in order.
    std::vector<ToolbarButtonBase*> GetSpecialButtons(UINT id = 0) const;
    std::vector<ToolbarButtonRecord> GetButtonRecords() const;

    /// Puts the button before index (at the end for -1 or an index beyond the buttons): the
    /// index it took, or -1 for a null button or one of another toolbar. A special button
    /// becomes the toolbar's.
    int InsertButton(QAction* button, int index = -1);
    int InsertSeparator(int index = -1);
    /// Takes the button out; a special button is deleted. FALSE outside the buttons.
    BOOL RemoveButton(int index);

    bool IsHorizontal() const { return orientation() == Qt::Horizontal; }

    /// The tip of a button: 1 with the text filled, 0 for the button's own.
    using ToolTipProvider = std::function<int(QAction* button, QString& text)>;
    void SetToolTipProvider(ToolTipProvider provider) { m_toolTips = std::move(provider); }
    /// The tip the toolbar shows for the button.
    QString GetToolTipText(QAction* button) const;

    /// The toolbars are being customised: menu buttons ignore clicks, and buttons get their
    /// customise menus. One flag for the program.
    static BOOL IsCustomizing();
    static void SetCustomizing(BOOL customizing);

protected:
    void actionEvent(QActionEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* ActionOfWidget(const QObject* widget) const;
    void OnOrientationChanged();

    ToolTipProvider m_toolTips;
};

/// The command ids of the entries of a button's customise menu.
enum : UINT {
    IdCustomizeReset = 16910,
    IdCustomizeCopyImage = 16911,
    IdCustomizeEditImage = 16913,
    IdCustomizeImageOnly = 16914,
    IdCustomizeTextOnly = 16915,
    IdCustomizeImageAndText = 16916,
};

/// Disables the entries 16910, 16911 and 16913 to 16916 of the menu.
void DisableButtonCustomizeEntries(QMenu* menu);
