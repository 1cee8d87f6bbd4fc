// The dialog that edits a text of several lines.
#pragma once

#include "Mfc.h"

#include <QDialog>

class QEvent;
class QPlainTextEdit;
class QPushButton;

/// "文章": a text of several lines in one edit, Enter starting a new line and Ctrl+Enter
/// anywhere in the dialog pressing OK. With the allow-empty flag cleared, OK is disabled and
/// refused while the edit is empty. The text goes in and out as CP932 with CR LF line breaks.
class CTextInputDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : UINT {
        IDD = 554,
        IdText = 2474,
        IdHelp = 57670,
        IdOK = 1,
        IdCancel = 2,
    };

    explicit CTextInputDialog(QWidget* parent = nullptr);
    ~CTextInputDialog() override;

    /// Set before the modal run; read after IDOK.
    void SetText(const CString& text);
    const CString& GetText() const { return m_text; }
    /// 1 when created.
    void SetEmptyTextAllowed(int allowed);
    int IsEmptyTextAllowed() const { return m_allowEmpty; }

    QPlainTextEdit* GetEdit() const { return m_edit; }
    QPushButton* GetOKButton() const { return m_ok; }
    QPushButton* GetCancelButton() const { return m_cancel; }
    QPushButton* GetHelpButton() const { return m_help; }

    /// OK: re-reads the text; closes only when the text may be taken.
    void accept() override;

protected:
    /// Ctrl+Enter from any control of the dialog becomes OK before the control sees it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTextChanged();
    void ReadText();
    bool CanAccept() const;

    CString m_text;
    int m_allowEmpty = 1;
    QPlainTextEdit* m_edit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
};
