/*
 * Shows the open subwindows of an MDI area in a list and activates or closes the selected ones.
 * FillList builds the rows and m_windows side by side, so a row number is also the index of its
 * window, and SelectedWindows relies on that to turn the selection into windows. The windows are
 * held by guarded pointers, because they can be deleted while the dialog is open. Each change of
 * the selection runs UpdateButtons.
 */
#include "CWindowsDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CWindowsDialog::CWindowsDialog(QMdiArea* area, QWidget* parent)
    : QDialog(parent),
      m_area(area),
      m_list(new QListWidget(this)),
      m_open(new QPushButton(QStringLiteral("開く(&O)"), this)),
      m_close(new QPushButton(QStringLiteral("閉じる(&C)"), this))
{
    setWindowTitle(QStringLiteral("ウィンドウ"));
    m_list->setObjectName(QString::number(IdWindowList));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_open->setObjectName(QString::number(IdOpenButton));
    m_close->setObjectName(QString::number(IdCloseButton));
    m_open->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_open);
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    auto* cancel = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(460, 280);

    connect(m_open, &QPushButton::clicked, this, &CWindowsDialog::OnOpen);
    connect(m_close, &QPushButton::clicked, this, &CWindowsDialog::OnCloseWindows);
    connect(cancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CWindowsDialog::OnOpen);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CWindowsDialog::UpdateButtons);
    FillList();
}

CWindowsDialog::~CWindowsDialog() = default;

QList<QMdiSubWindow*> CWindowsDialog::OpenWindows(const QMdiArea* area)
{
    QList<QMdiSubWindow*> windows;
    if (area == nullptr)
        return windows;
    // A closed window is hidden until it is deleted.
    for (QMdiSubWindow* window : area->subWindowList()) {
        if (!window->isHidden())
            windows << window;
    }
    return windows;
}

void CWindowsDialog::FillList()
{
    // The selection must be read before the list and m_windows are cleared. When m_windows is
    // empty, as on the first call, the active window is selected instead.
    const QList<QMdiSubWindow*> kept = SelectedWindows();
    const bool first = m_windows.isEmpty();
    m_list->clear();
    m_windows.clear();
    QMdiSubWindow* active = m_area ? m_area->activeSubWindow() : nullptr;
    for (QMdiSubWindow* window : OpenWindows(m_area)) {
        auto* item = new QListWidgetItem(window->windowTitle(), m_list);
        // The window is stored before its row is selected, because setSelected signals a change
        // and UpdateButtons then looks the row up in m_windows.
        m_windows << window;
        if (first ? window == active : kept.contains(window))
            item->setSelected(true);
    }
    // NoUpdate gives the keyboard a current row without altering the selection just restored.
    if (m_list->currentRow() < 0 && m_list->count() > 0)
        m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    UpdateButtons();
}

QList<QMdiSubWindow*> CWindowsDialog::SelectedWindows() const
{
    QList<QMdiSubWindow*> windows;
    // Both bounds are needed, since a selection signal can arrive while the list and m_windows
    // differ in length. A window deleted meanwhile is a null pointer and is left out.
    for (int row = 0; row < m_list->count() && row < m_windows.size(); ++row) {
        if (m_list->item(row)->isSelected() && m_windows[row])
            windows << m_windows[row].data();
    }
    return windows;
}

void CWindowsDialog::OnOpen()
{
    const QList<QMdiSubWindow*> windows = SelectedWindows();
    if (windows.isEmpty() || m_area == nullptr)
        return;
    // With several rows selected the topmost one is activated, whichever was clicked first.
    QMdiSubWindow* window = windows.front();
    if (window->isMinimized())
        window->showNormal();
    m_area->setActiveSubWindow(window);
    accept();
}

void CWindowsDialog::OnCloseWindows()
{
    // Guarded copies are taken before the first close, because closing one window can delete
    // others of the selection.
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : SelectedWindows())
        windows << window;
    for (const QPointer<QMdiSubWindow>& window : windows) {
        // A window may have gone with an earlier one (the same drawing); one whose drawing's
        // question was cancelled stays.
        if (window && !window->isHidden())
            window->close();
    }
    // With A and B selected, if A refuses to close and B closes, the new list still holds A, and A
    // stays selected.
    FillList();
}

void CWindowsDialog::UpdateButtons()
{
    const bool any = !SelectedWindows().isEmpty();
    m_open->setEnabled(any);
    m_close->setEnabled(any);
}
