// The progress dialog of a long operation on the user-interface thread.
#pragma once

#include "Mfc.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

/// A small modeless dialog with a message, a progress bar and a cancel button, shown
/// window-modal over the main window while an operation steps it. Each step lets pending events
/// through, so the bar repaints and the button, Esc and the close button cancel. The owner ends it
/// with DestroyWindow, which frees the object later.
class CProgressDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : UINT {
        IDD = 551,
        IdCancel = 3,
        IdProgress = 2411,
        IdMessage = 2412,
    };

    /// The main window is the dialog's parent, blocked while the dialog is shown (the active
    /// window when null).
    CProgressDialog(const CString& title, const CString& message, const CString& cancelText,
        QWidget* mainWindow = nullptr);
    ~CProgressDialog() override;

    /// Stored; applied to the bar at once when the window exists.
    void SetRange(int minimum, int maximum);
    void SetStep(int step);

    /// Shows the dialog over the main window; 0 when it was created already.
    BOOL Create();
    /// 0 before Create and after DestroyWindow; else advances the bar by the step (up to the
    /// range's end), lets pending events through while not cancelled, and answers 1.
    BOOL StepIt();
    /// Hides the dialog, frees the main window and deletes the object once control is back in
    /// the event loop; the caller forgets its pointer.
    void DestroyWindow();

    /// Set once the user cancelled (the button, Esc or the window's close button).
    BOOL IsCancelled() const { return m_cancelled; }
    /// The bar's position after the last step.
    int GetPos() const { return m_position; }
    /// Between Create and DestroyWindow.
    BOOL IsCreated() const { return m_created; }

    QProgressBar* GetProgressBar() const { return m_progress; }
    QPushButton* GetCancelButton() const { return m_cancel; }
    QLabel* GetMessageLabel() const { return m_message; }

    /// The cancel button: frees and raises the main window, hides the dialog, sets the flag.
    void OnCancel();

protected:
    /// Esc and the window's close button end here.
    void reject() override;

private:
    BOOL OnInitDialog();
    void ApplyRange();
    void LayOut();
    void RaiseMainWindow();

    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    CString m_messageText;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_step = 1;
    int m_position = 0;
    CString m_title;
    CString m_cancelText;
    BOOL m_cancelled = FALSE;
    BOOL m_created = FALSE;
    QPointer<QWidget> m_mainWindow;
};
