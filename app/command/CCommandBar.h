// The command bar: the pane in which the user sees and feeds the running command.
#pragma once

#include "CommandSites.h"
#include "Mfc.h"
#include "PropertyListOwner.h"

#include <QDockWidget>

#include <map>

class CCommandComboBox;
class CCommandToolBar;
class CPropertyListWnd;
class CommandManager;
class CommandParameter;
class CommandPropertyListItem;
class ParameterItemBase;
class ParameterModifierBase;
class QAction;

/// A docking pane holding, top to bottom, the recent-command combo, the input toolbar and the
/// parameter list: one main row per parameter of the running command and, under the parameter
/// that a modifier serves, the modifier's header and sub-parameter rows. The bar interprets
/// nothing: every change goes to the command manager, which then tells the bar which rows to
/// rewrite. Any manager call may reshape the rows, so positions are mapped afresh every time.
class CCommandBar : public QDockWidget, public CommandBarSink, public PropertyListOwner {
    Q_OBJECT

public:
    enum : int {
        ParameterListId = 1000,
        RecentComboId = 1001,
        InputToolBarId = 1002,
    };
    /// The commands the bar handles itself.
    enum : UINT {
        IdEndCommand = 36887,
        IdCompleteInput = 36888,
        IdClearParameter = 36889,
        IdDeleteLastPoint = 36890,
        IdNarrowSelection = 34133,
        IdFirstModifierMenu = 37256,
        IdLastModifierMenu = 37263,
    };

    explicit CCommandBar(const QString& title = QString(), QWidget* parent = nullptr);
    ~CCommandBar() override;

    /// Not owned; the bar becomes the manager's command-bar sink (null detaches).
    void SetCommandManager(CommandManager* manager);
    CommandManager* GetCommandManager() const { return m_manager; }

    CCommandComboBox* GetComboBox() const { return m_combo; }
    CCommandToolBar* GetToolBar() const { return m_toolBar; }
    CPropertyListWnd* GetParameterList() const { return m_list; }
    /// The bar's action of the id, or null.
    QAction* GetCommandAction(UINT id) const;
    /// The pane width at which the captions of the commands' rows read whole.
    int GetCaptionFitWidth() const;

    // What the manager calls.
    void ShowCommand(CommandBase* command) override;
    void ClearCommand() override;
    void SelectParameterRow(int index) override;
    void UpdateParameterRow(int index) override;
    void ClearParameterRow(int index) override;
    void InsertParameterRow(int index) override;
    void RemoveParameterRow(int index) override;
    void TakeFocus() override;
    void ShowModifier(int index, ParameterModifierBase* modifier) override;
    void UpdateModifierRow(int index, const ParameterItemBase* item, int redraw) override;
    void SelectModifierRow(int index) override;
    int RemoveModifierRows(int level) override;
    int RemoveAllModifierRows() override;
    int RemoveLastModifierRows() override;

    /// Appends a main row for the parameter.
    int AddParameterRow(const CommandParameter* parameter);
    /// A main row at the parameter's place; 0 for an index below 0 or above the row count.
    int InsertParameterRow(int index, const CommandParameter* parameter);
    /// Rewrites the row; when redrawing the selected row, the toolbar follows its item. 0
    /// without such a row.
    int UpdateParameterRow(int index, const CommandParameter* parameter, int redraw);

    /// Positions: the i-th main row is the i-th row of no modifier that is not a header; the
    /// k-th modifier row the k-th non-header modifier row. -1 where nothing maps.
    int GetRowOfParameter(int index) const;
    int GetParameterOfRow(int position) const;
    int GetRowOfModifierParameter(int index) const;
    int GetModifierParameterOfRow(int position) const;
    int GetParameterRowCount() const;

    /// Runs a command of the bar (also what its actions do).
    void OnCommand(UINT id);
    /// Refreshes the enabled state of the bar's actions.
    void UpdateCommandUI();
    /// Places the combo, the toolbar and the list in the bar's client area.
    void LayoutControls();

    void OnPropertyListSelectionChanged(CPropertyListWnd* list, int index) override;
    int OnPropertyListNotify(const PropertyListNotifyInfo& info) override;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    class Client;

    CommandPropertyListItem* RowAt(int position) const;
    /// The running command, or null.
    CommandBase* RunningCommand() const;
    void FillMainRow(CommandPropertyListItem& row, const CommandParameter* parameter) const;
    /// The toolbar for the row's item: its type and direct-entry flag, none for a modifier row.
    void SetToolBarForRow(const CommandPropertyListItem* row);
    void ResetBar();
    void CreateActions();

    int OnNewValue(const PropertyListNotifyInfo& info);
    int OnTypedText(const PropertyListNotifyInfo& info);
    int OnCancel();
    int OnAlternative(const PropertyListNotifyInfo& info);
    void ClearSelectedParameter();
    void DeleteLastPoint();
    void NarrowSelection();
    void ApplyModifierMenu(UINT id);

    // The modifier block's calls into the manager (CCommandBarModifier.cpp).
    int OnSelectModifierRow(int sub);
    int OnModifierValue(int sub, ParameterItemBase* value, int advance);
    int OnModifierText(int sub, const CString& text, int advance);
    int OnClearModifierRow(int sub);
    int OnEndModifier();
    int OnApplyModifier(int index, int code);

    Client* m_client = nullptr;
    CCommandComboBox* m_combo = nullptr;
    CPropertyListWnd* m_list = nullptr;
    CCommandToolBar* m_toolBar = nullptr;
    CommandManager* m_manager = nullptr;
    std::map<UINT, QAction*> m_actions;
    /// Set while the bar carries out a call of the manager, so that the list's echo of it
    /// does not go back to the manager.
    int m_inManagerCall = 0;
};
