/*
 * Answers key queries from an installed hook or, without one, from Qt's modifier state.
 */
#include "KeyState.h"

#include <QGuiApplication>

namespace {

AsyncKeyStateHook g_keyStateHook = nullptr;

constexpr SHORT kKeyDown = static_cast<SHORT>(0x8000);

} // namespace

SHORT GetAsyncKeyState(int virtualKey)
{
    // The hook is asked about every key, even those that give 0 below.
    if (g_keyStateHook)
        return g_keyStateHook(virtualKey) ? kKeyDown : 0;
    Qt::KeyboardModifier modifier;
    switch (virtualKey) {
    case VK_SHIFT:
        modifier = Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        modifier = Qt::ControlModifier;
        break;
    case VK_MENU:
        modifier = Qt::AltModifier;
        break;
    default:
        return 0;
    }
    // queryKeyboardModifiers needs a GUI application; with a plain QCoreApplication or none, the
    // key reads as not held.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return 0;
    return QGuiApplication::queryKeyboardModifiers().testFlag(modifier) ? kKeyDown : 0;
}

AsyncKeyStateHook SetAsyncKeyStateHook(AsyncKeyStateHook hook)
{
    const AsyncKeyStateHook previous = g_keyStateHook;
    g_keyStateHook = hook;
    return previous;
}
