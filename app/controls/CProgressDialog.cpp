/*
 * Runs a progress dialog from inside a long operation: Create shows it, repeated StepIt calls move
 * the bar and pump events, and DestroyWindow hides it and schedules its deletion. Texts and range
 * are kept in members until OnInitDialog applies them. The button, Esc and the close button meet
 * in OnCancel, which sets m_cancelled but does not stop the work; the operation has to ask
 * IsCancelled.
 */
#include "CProgressDialog.h"

#include "Cp932.h"
#include "DialogUnits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

CProgressDialog::CProgressDialog(const CString& title, const CString& message, const CString& cancelText,
    QWidget* mainWindow)
    : QDialog(mainWindow != nullptr ? mainWindow : QApplication::activeWindow())
    , m_messageText(message)
    , m_title(title)
    , m_cancelText(cancelText)
    , m_mainWindow(parentWidget())
{
    setObjectName(QString::number(IDD));
    m_message = new QLabel(QStringLiteral("Static"), this);
    m_message->setObjectName(QString::number(IdMessage));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QString::number(IdProgress));
    m_progress->setTextVisible(false);
    m_cancel = new QPushButton(QString::fromUtf8("中断"), this);
    m_cancel->setObjectName(QString::number(IdCancel));
    // Keeps the button from becoming the dialog's default, which Enter would press.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CProgressDialog::OnCancel);
    LayOut();
}

CProgressDialog::~CProgressDialog() = default;

void CProgressDialog::LayOut()
{
    // The font comes first, because the dialog units below are taken from it.
    setFont(DialogUnits::DialogFont(font()));
    const DialogUnits units(font());
    setFixedSize(units.X(187), units.Y(72));
    m_message->setGeometry(units.Rect(7, 7, 173, 15));
    m_progress->setGeometry(units.Rect(7, 28, 173, 14));
    m_cancel->setGeometry(units.Rect(67, 51, 50, 14));
}

void CProgressDialog::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_created)
        ApplyRange();
}

void CProgressDialog::SetStep(int step)
{
    m_step = step;
}

void CProgressDialog::ApplyRange()
{
    // A maximum below the minimum is raised to it: a range of 10 to 5 becomes 10 to 10, and the
    // position is then 10.
    m_progress->setRange(m_minimum, std::max(m_minimum, m_maximum));
    m_position = std::clamp(m_position, m_progress->minimum(), m_progress->maximum());
    m_progress->setValue(m_position);
}

BOOL CProgressDialog::Create()
{
    if (m_created)
        return FALSE;
    m_created = TRUE;
    OnInitDialog();
    // Window-modal stands for the disabled main window; the dialog itself takes input.
    setWindowModality(Qt::WindowModal);
    setEnabled(true);
    show();
    return TRUE;
}

BOOL CProgressDialog::OnInitDialog()
{
    ApplyRange();
    setWindowTitle(ToQString(m_title));
    m_cancel->setText(ToQString(m_cancelText));
    m_message->setText(ToQString(m_messageText));
    return TRUE;
}

BOOL CProgressDialog::StepIt()
{
    if (!m_created)
        return FALSE;
    // Added in 64 bits, so a large step cannot overflow before the clamp. From 95 with step 10 and
    // maximum 100 the position becomes 100.
    const long long next = static_cast<long long>(m_position) + m_step;
    m_position = static_cast<int>(std::clamp<long long>(next, m_progress->minimum(), m_progress->maximum()));
    m_progress->setValue(m_position);
    // An event may end the dialog, and its deletion may run inside this very pump: no member is
    // touched after it.
    if (!m_cancelled)
        QCoreApplication::processEvents();
    return TRUE;
}

// m_created stays set, so later StepIt calls still move the bar and answer 1, but no longer pump
// events.
void CProgressDialog::OnCancel()
{
    done(IdCancel);
    RaiseMainWindow();
    m_cancelled = TRUE;
}

void CProgressDialog::reject()
{
    // The base class's reject would hide the dialog but leave m_cancelled unset.
    OnCancel();
}

void CProgressDialog::RaiseMainWindow()
{
    // Null when the constructor found neither a main window nor an active one.
    if (m_mainWindow.isNull())
        return;
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void CProgressDialog::DestroyWindow()
{
    // Hidden, the dialog no longer blocks the main window.
    m_created = FALSE;
    hide();
    // Deleted later and not at once, because the call may come from a slot that StepIt's event
    // pump is running.
    deleteLater();
}
