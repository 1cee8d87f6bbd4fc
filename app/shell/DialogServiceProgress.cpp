#include "DialogService.h"

#include "CProgressDialog.h"

#include <QApplication>
#include <QPointer>

namespace {

/// A CProgressDialog over the owner, window-modal: the owner takes no input while it is open.
class QtProgressWindow : public ProgressWindow {
public:
    explicit QtProgressWindow(CProgressDialog* dialog)
        : m_dialog(dialog)
    {
    }
    ~QtProgressWindow() override
    {
        if (!m_dialog.isNull())
            m_dialog->DestroyWindow();
    }
    QtProgressWindow(const QtProgressWindow&) = delete;
    QtProgressWindow& operator=(const QtProgressWindow&) = delete;

    void StepIt() override
    {
        if (!m_dialog.isNull())
            m_dialog->StepIt();
    }
    // A dialog whose owner went away counts as cancelled: nobody is left to watch the work.
    int IsCancelled() const override { return m_dialog.isNull() || m_dialog->IsCancelled() ? 1 : 0; }

private:
    QPointer<CProgressDialog> m_dialog;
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
    auto* dialog = new CProgressDialog(title, text, cancelText, owner);
    dialog->SetRange(low, high);
    dialog->SetStep(step);
    if (!dialog->Create()) {
        dialog->DestroyWindow();
        return nullptr;
    }
    return std::make_unique<QtProgressWindow>(dialog);
}
