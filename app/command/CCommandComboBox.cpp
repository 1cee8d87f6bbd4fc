/*
 * Keeps a short list of recent commands, newest first, and runs one again when the user picks it.
 * Each entry carries its command kind as item data, which serves both to find duplicates and to
 * look up the command id on a pick. The manager must be set for a pick to run anything.
 */
#include "CCommandComboBox.h"

#include "CommandManager.h"
#include "Cp932.h"

#include <QPointer>

CCommandComboBox::CCommandComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setMaxVisibleItems(10);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::activated, this, &CCommandComboBox::OnActivated);
}

CCommandComboBox::~CCommandComboBox() = default;

void CCommandComboBox::AddRecentCommand(const CString& name, int kind)
{
    for (int i = 0; i < count(); ++i) {
        if (GetKindAt(i) == kind) {
            removeItem(i);
            break;
        }
    }
    // Tested after the duplicate is gone: with 10 entries, a known kind leaves 9 and drops nothing
    // more, a new one drops the last.
    if (count() >= m_maxCount)
        removeItem(count() - 1);
    insertItem(0, ToQString(name), kind);
    setCurrentIndex(0);
}

void CCommandComboBox::ClearSelection()
{
    setCurrentIndex(-1);
}

int CCommandComboBox::GetKindAt(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return itemData(index).toInt();
}

void CCommandComboBox::OnActivated(int index)
{
    if (index < 0)
        return;
    const int kind = GetKindAt(index);
    if (kind == 0) {
        ClearSelection();
        return;
    }
    // The command puts its own name into this combo: run it once the signal has returned.
    QPointer<CCommandComboBox> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, kind] {
            CommandManager* manager = self ? self->m_manager : nullptr;
            if (manager == nullptr)
                return;
            const int id = manager->GetCommandIdOfKind(kind);
            if (id > 0)
                manager->ExecuteCommand(static_cast<UINT>(id));
        },
        Qt::QueuedConnection);
}
