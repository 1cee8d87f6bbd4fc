/*
 * Merges update requests for the property bar's rows into one deferred pass: RequestUpdate records
 * the strongest kind asked for and arms the timer, and OnIdleUpdate carries it out.
 */
#include "CFeaturePropertyListWnd.h"

#include "CPropertyBar.h"

#include <QTimer>

CFeaturePropertyListWnd::CFeaturePropertyListWnd(CPropertyBar* bar, QWidget* parent)
    : CPropertyListWnd(parent), m_bar(bar)
{
}

CFeaturePropertyListWnd::~CFeaturePropertyListWnd() = default;

void CFeaturePropertyListWnd::RequestUpdate(int update)
{
    if (update != UpdateRefresh && update != UpdateRebuild)
        return;
    if (m_pendingUpdate != UpdateRebuild)
        m_pendingUpdate = update;
    if (m_timerArmed)
        return;
    m_timerArmed = true;
    QTimer::singleShot(0, this, [this] {
        m_timerArmed = false;
        OnIdleUpdate();
    });
}

void CFeaturePropertyListWnd::OnIdleUpdate()
{
    if (m_pendingUpdate == UpdateNone || m_bar == nullptr)
        return;
    if (!HasFocusInside())
        EndEdit(0, 0, 1);
    const int update = m_pendingUpdate;
    // Cleared before the bar is called, so a request made during the update stays pending for a
    // later turn.
    m_pendingUpdate = UpdateNone;
    if (update == UpdateRefresh)
        m_bar->UpdateRows();
    else
        m_bar->RebuildRows();
}
