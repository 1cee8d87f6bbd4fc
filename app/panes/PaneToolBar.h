// The small toolbar of a docking pane, made from a pane toolbar resource.
#pragma once

#include "Mfc.h"

#include <QPointer>
#include <QToolBar>

#include <functional>

struct CCmdUI;

/// A toolbar inside a pane (resources 301 to 303): its layout is never saved and it is offered
/// to no customisation; its buttons follow an update handler, and a press on it first gives
/// its focus target the keyboard focus when the focus is elsewhere.
class PaneToolBar : public QToolBar {
    Q_OBJECT
public:
    PaneToolBar(UINT resourceId, UINT barId, QWidget* parent = nullptr);
    ~PaneToolBar() override;

    /// The window that takes the focus on a press.
    void SetFocusTarget(QWidget* target) { m_focusTarget = target; }
    /// Where the buttons' commands go.
    void SetCommandHandler(std::function<void(UINT)> handler) { m_handler = std::move(handler); }
    /// Enables and checks each button by the update handler (false: the handler has no test
    /// for the id).
    void UpdateButtons(const std::function<bool(CCmdUI&)>& update);
    QAction* GetButton(UINT id) const;
    UINT GetResourceId() const { return m_resourceId; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UINT m_resourceId;
    QPointer<QWidget> m_focusTarget;
    std::function<void(UINT)> m_handler;
};
