// The live state of the keyboard's keys, as the window system answers it.
#pragma once

#include "types.h"

typedef short SHORT;

// Virtual key codes.
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;

/// The key's state at this moment: the high bit (0x8000) is set while it is held. Shift, Ctrl
/// and Alt are answered from the window system's modifier state (or the hook); other keys give 0.
SHORT GetAsyncKeyState(int virtualKey);

/// Answers nonzero while the key is held. Tests set one in place of the window system.
typedef int (*AsyncKeyStateHook)(int virtualKey);
/// Sets the hook (null: the window system again); the previous one.
AsyncKeyStateHook SetAsyncKeyStateHook(AsyncKeyStateHook hook);
