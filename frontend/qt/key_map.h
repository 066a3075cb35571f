// Qt's keys, buttons and modifiers in the numbers the system's handlers compare with: Windows
// virtual-key codes for KeyDown/KeyUp, VB's button bits and shift masks for mouse and key events.
#pragma once

#include <Qt>

namespace kavo::qt {

// The virtual-key code of a key, or 0 for a key the system has no code for. Keypad keys (with
// Qt::KeypadModifier) get the numeric-pad codes.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// kShiftMask | kCtrlMask | kAltMask.
int ShiftFromQt(Qt::KeyboardModifiers modifiers);
// kLeftButton, kRightButton or kMiddleButton; 0 for other buttons.
int ButtonFromQt(Qt::MouseButton button);
int ButtonsFromQt(Qt::MouseButtons buttons);

}  // namespace kavo::qt
