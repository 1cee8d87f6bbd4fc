#pragma once

#include "CPropertyListWnd.h"

class CPropertyBar;

/// The property bar's list window: it holds the bar's pending refresh or rebuild and carries it
/// out at the next idle turn (one coalesced zero-time timer).
class CFeaturePropertyListWnd : public CPropertyListWnd {
    Q_OBJECT

public:
    /// Pending updates.
    enum : int {
        UpdateNone = 0,
        UpdateRefresh = 1,
        UpdateRebuild = 2,
    };

    explicit CFeaturePropertyListWnd(CPropertyBar* bar, QWidget* parent = nullptr);
    ~CFeaturePropertyListWnd() override;

    CPropertyBar* GetPropertyBar() const { return m_bar; }
    int GetPendingUpdate() const { return m_pendingUpdate; }
    /// Asks for a refresh or a rebuild at the next idle turn. A pending rebuild is not turned
    /// into a mere refresh: a rebuild refreshes the values too.
    void RequestUpdate(int update);
    /// Drops what is pending.
    void CancelUpdate() { m_pendingUpdate = UpdateNone; }
    /// The idle work: an in-place edit whose focus has left the list ends, then the pending
    /// refresh or rebuild runs and nothing is pending any more.
    void OnIdleUpdate();

private:
    CPropertyBar* m_bar;
    int m_pendingUpdate = UpdateNone;
    bool m_timerArmed = false;
};
