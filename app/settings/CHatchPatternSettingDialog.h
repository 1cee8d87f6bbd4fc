// The dialog that manages a document's user-defined hatch patterns.
#pragma once

#include "Mfc.h"

#include <QDialog>

class CHatchPatternListCtrl;
class Draw2dDocument;
class QListWidgetItem;
class QMenu;
class QPushButton;

/// "ユーザ定義ハッチング設定" (dialog 527): the document's user patterns as icons. "追加(&A)" drops
/// menu 236: a new line pattern (dialog 528), or the registration of a shape pattern from the
/// drawing (the dialog closes with OK and posts 33574). "変更(&E)..." edits the selected pattern
/// in dialog 528 or 529, "削除(&D)" deletes it when nothing uses it, an edited label renames it,
/// and "ハッチング設定(&S)..." closes the dialog with the result 100. Every change goes into the
/// document at once; the caller keeps an undo step open around the dialog.
class CHatchPatternSettingDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 527,
        IdList = 2300,
        IdAdd = 2496,
        IdChange = 2501,
        IdDelete = 2499,
        IdHatchSetting = 2522,
        IdHelp = 57670,
        IdClose = 1,
        IdMenu = 236,
        IdAddShape = 37297,
        IdAddLine = 37296,
        IdRegisterShapeCommand = 33574,
    };
    static constexpr int kResultHatchSetting = 100;

    /// The pattern id to select first; -1 selects the first item.
    CHatchPatternSettingDialog(Draw2dDocument* document, LONG selectId, QWidget* parent = nullptr);
    ~CHatchPatternSettingDialog() override;

    /// Fills the list and the buttons; runs once, when the dialog is first shown unless called
    /// before.
    BOOL OnInitDialog();

    CHatchPatternListCtrl* GetList() const { return m_list; }
    QPushButton* GetButton(UINT id) const;
    QMenu* GetAddMenu() const { return m_menu; }

    // The handlers of the controls.
    void OnAddCommand(UINT commandId);
    void OnChange();
    void OnDelete();
    /// The label of the item was edited to the text: renames its pattern, or puts the old name
    /// back when the document refuses. Nonzero when renamed.
    int OnRenamed(int index, const CString& text);
    void UpdateButtons();

    /// The first name "ハッチング n" (n = 1, 2, ...) that no pattern of the table has.
    static CString MakeNewPatternName(const Draw2dDocument* document);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    int FindItem(LONG id) const;
    void OnItemChanged(QListWidgetItem* item);

    Draw2dDocument* m_document;
    LONG m_selectId;
    CHatchPatternListCtrl* m_list = nullptr;
    QMenu* m_menu = nullptr;
    bool m_initialized = false;
    bool m_renaming = false;
};
