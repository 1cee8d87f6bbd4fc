/*
 * Keeps one receiver for the main window's command ids and delivers a posted id through a zero
 * timer on the application object.
 */
#include "MainWindowCommands.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

MainWindowCommandTarget* g_target = nullptr;

} // namespace

MainWindowCommandTarget::~MainWindowCommandTarget()
{
    // A target set in the meantime stays registered.
    if (g_target == this)
        g_target = nullptr;
}

void SetMainWindowCommandTarget(MainWindowCommandTarget* target)
{
    g_target = target;
}

void PostMainWindowCommand(UINT commandId)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [commandId] {
        if (g_target != nullptr)
            g_target->OnMainWindowCommand(commandId);
    });
}
