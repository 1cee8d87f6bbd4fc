// The question asked before deleting an item still in use, while several are deleted.
#pragma once

#include "Mfc.h"

#include <QDialog>

class QLabel;
class QPushButton;

/// Asks whether to delete one item of a multi-delete: はい (6) deletes it, いいえ (7) keeps it
/// and goes on, "すべて削除(&A)" (110) deletes it and all following items without asking again,
/// キャンセル and Esc (2) stop. The caller sets the title and the message, then runs it through
/// DialogService::DoModal. Each control carries its id as its object name.
class CDeleteConfirmDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 553,
        IdIcon = 2438,
        IdMessage = 2439,
        IdYes = 6,
        IdDeleteAll = 2436,
        IdNo = 7,
        IdCancel = 2,
    };
    enum : int {
        ResultYes = 6,
        ResultNo = 7,
        ResultDeleteAll = 110,
        ResultCancel = 2,
    };
    /// The icon kinds; any other value shows no icon.
    enum : int {
        IconError = 0,
        IconInformation = 1,
        IconQuestion = 2,
    };

    explicit CDeleteConfirmDialog(QWidget* parent = nullptr);
    ~CDeleteConfirmDialog() override;

    void SetMessage(const CString& message) { m_message = message; }
    const CString& GetMessage() const { return m_message; }

    /// The icon shown (IconQuestion unless changed before the dialog is shown).
    int m_iconKind = IconQuestion;
    /// The caption, assigned by the caller.
    CString m_title;

    QLabel* GetIconLabel() const { return m_icon; }
    QLabel* GetMessageLabel() const { return m_text; }
    /// The push button of the id (6, 2436, 7 or 2), or null.
    QPushButton* GetButton(UINT id) const;

    /// Escape and the window's close button end with 2.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    CString m_message;
};
