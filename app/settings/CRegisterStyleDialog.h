// The dialog that names a setting style to register.
#pragma once

#include "Mfc.h"

#include <QDialog>

class QComboBox;

/// "スタイルの登録" (template 512): an editable, sorted combo box (control 2038) of the kind's
/// style names in which the user types or picks the name under which the shown page's values
/// are stored. The caller copies the existing names in and sets the name to the current style
/// name, runs the dialog and, on IDOK, reads the chosen name.
///
/// OK refuses an empty name ("名前を入力してください。") and a name over 255 bytes, and asks
/// before a name that exists in any letter case is taken again ("%s は既に存在します。" and
/// "上書きしますか?"; No keeps the dialog open). It ends with done(IDOK) or done(IDCANCEL).
class CRegisterStyleDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 512,
        IdName = 2038,
        /// The longest name in CP932 bytes: one less than the style collections take.
        kMaxNameLength = 255,
    };

    explicit CRegisterStyleDialog(QWidget* parent = nullptr);
    ~CRegisterStyleDialog() override;

    /// The existing names, a copy of the caller's.
    CStringArray& GetStyleNames() { return m_names; }
    void SetName(const CString& name) { m_name = name; }
    /// The name on entry, or the chosen one after IDOK.
    const CString& GetName() const { return m_name; }

    /// Fills the list with the names, in sorted order, and the edit with the name, selecting
    /// the item of that name (without regard to case) or none; the list drops 250 pixels wide.
    /// Runs when the dialog is first shown, unless called before.
    virtual BOOL OnInitDialog();
    /// The checks above; closes with IDOK when they pass.
    virtual void OnOK();

    QComboBox* GetNameCombo() const { return m_combo; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DoDataExchange(class CDataExchange* pDX);

    CStringArray m_names;
    CString m_name;
    QComboBox* m_combo = nullptr;
    bool m_initialized = false;
};
