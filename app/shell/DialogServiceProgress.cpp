#include "DialogService.h"

#include "Cp932.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>

#include <algorithm>

namespace {

/// A window-modal QProgressDialog: its owner takes no input while it is open.
class QtProgressWindow : public ProgressWindow {
public:
    QtProgressWindow(QWidget* owner, const CString& title, const CString& text, const CString& cancelText, int low,
        int high, int step)
        : m_dialog(new QProgressDialog(ToQString(text), ToQString(cancelText), low, std::max(low, high), owner))
        , m_step(step)
    {
        m_dialog->setWindowTitle(ToQString(title));
        m_dialog->setWindowModality(Qt::WindowModal);
        // The operation ends the dialog itself: it neither closes nor rewinds at the end.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setValue(low);
        QObject::connect(m_dialog.data(), &QProgressDialog::canceled, [this] { m_cancelled = 1; });
        QObject::connect(m_dialog.data(), &QDialog::rejected, [this] { m_cancelled = 1; });
        m_dialog->show();
    }
    ~QtProgressWindow() override { delete m_dialog.data(); }
    QtProgressWindow(const QtProgressWindow&) = delete;
    QtProgressWindow& operator=(const QtProgressWindow&) = delete;

    void StepIt() override
    {
        if (m_dialog == nullptr)
            return;
        const int next = std::clamp(m_dialog->value() + m_step, m_dialog->minimum(), m_dialog->maximum());
        if (next != m_dialog->value())
            m_dialog->setValue(next);
        if (!m_cancelled)
            QCoreApplication::processEvents();
    }
    // A dialog whose owner went away counts as cancelled: nobody is left to watch the work.
    int IsCancelled() const override { return m_cancelled || m_dialog == nullptr ? 1 : 0; }

private:
    QPointer<QProgressDialog> m_dialog;
    int m_step;
    int m_cancelled = 0;
};

} // namespace

std::unique_ptr<ProgressWindow> DialogService::OpenProgress(QWidget*, const CString&, const CString&, const CString&,
    int, int, int)
{
    return nullptr;
}

std::unique_ptr<ProgressWindow> QtDialogService::OpenProgress(QWidget* owner, const CString& title,
    const CString& text, const CString& cancelText, int low, int high, int step)
{
    if (owner == nullptr)
        owner = QApplication::activeWindow();
    return std::make_unique<QtProgressWindow>(owner, title, text, cancelText, low, high, step);
}
