// The recent-command combo of the command bar.
#pragma once

#include "Mfc.h"

#include <QComboBox>

class CommandManager;

/// The commands run last, newest first, each with its command kind as item data (kind 0: an
/// entry that cannot be run again). Choosing an entry runs its command as a menu would.
class CCommandComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CCommandComboBox(QWidget* parent = nullptr);
    ~CCommandComboBox() override;

    /// Not owned.
    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    CommandManager* GetCommandManager() const { return m_manager; }
    int GetMaxCount() const { return m_maxCount; }

    /// Moves the kind's entry to the top (or adds it there) and selects it; the oldest entry
    /// goes when the list is full.
    void AddRecentCommand(const CString& name, int kind);
    /// Shows no selection; the entries stay.
    void ClearSelection();
    /// The kind of the entry at the index; 0 outside the entries.
    int GetKindAt(int index) const;

private:
    void OnActivated(int index);

    CommandManager* m_manager = nullptr;
    int m_maxCount = 10;
};
