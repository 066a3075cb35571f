/*
 * Translates Qt key, button and modifier values into the numbers the forms layer and its handlers
 * compare with. A key is tried by contiguous ranges first, where an offset from the first key is
 * enough, and then in small tables searched from front to back. The keypad is tried ahead of
 * everything else because it shares Qt's key values with the main keyboard. The functions keep no
 * state, and an input without a counterpart adds nothing to the result or gives 0.
 */
#include "frontend/qt/key_map.h"

#include <array>
#include <utility>

#include "platform/forms/types.h"

namespace kavo::qt {

namespace {

// Keys whose code is not a letter, digit or function key.
constexpr std::array<std::pair<int, int>, 52> kNamedKeys{{
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},  {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},    {Qt::Key_Shift, 0x10},    {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},       {Qt::Key_AltGr, 0x12},    {Qt::Key_Pause, 0x13},    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},    {Qt::Key_PageUp, 0x21},   {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},     {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},     {Qt::Key_Print, 0x2C},    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},    {Qt::Key_Help, 0x2F},     {Qt::Key_Meta, 0x5B},     {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},   {Qt::Key_ScrollLock, 0x91},
    // The punctuation keys of a US layout, shifted or not.
    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA},    {Qt::Key_Equal, 0xBB},    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},     {Qt::Key_Less, 0xBC},     {Qt::Key_Minus, 0xBD},    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},    {Qt::Key_Greater, 0xBE},  {Qt::Key_Slash, 0xBF},    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC}, {Qt::Key_Bar, 0xDC},      {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE}, {Qt::Key_QuoteDbl, 0xDE},
}};

// Shifted digits on a US layout: the key is still the digit's.
constexpr std::array<std::pair<int, int>, 10> kShiftedDigits{{
    {Qt::Key_Exclam, 0x31}, {Qt::Key_AsciiCircum, 0x36}, {Qt::Key_At, 0x32}, {Qt::Key_NumberSign, 0x33}, {Qt::Key_Dollar, 0x34}, {Qt::Key_Percent, 0x35},
    {Qt::Key_Ampersand, 0x37}, {Qt::Key_Asterisk, 0x38}, {Qt::Key_ParenLeft, 0x39}, {Qt::Key_ParenRight, 0x30},
}};

// The numeric pad.
constexpr std::array<std::pair<int, int>, 6> kKeypad{{
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D}, {Qt::Key_Period, 0x6E},
    {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F},
}};

}  // namespace

int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Qt tells a keypad key from its main-keyboard twin only by this modifier: Key_5 gives 0x65 with
  // it and 0x35 without, Key_Slash 0x6F or 0xBF. A keypad key matched by neither step, such as
  // Enter, falls through to the general lookups and gets 0x0D.
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 0x60 + (qtKey - Qt::Key_0);
    for (const auto& [q, vk] : kKeypad)
      if (q == qtKey) return vk;
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 0x41 + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 0x30 + (qtKey - Qt::Key_0);
  // F5 lies four past F1, so it gives 0x74.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  for (const auto& [q, vk] : kNamedKeys)
    if (q == qtKey) return vk;
  // Qt reports the character typed, so Shift+1 arrives as Key_Exclam and must still give 0x31. The
  // keypad's asterisk has already returned 0x6A by now.
  for (const auto& [q, vk] : kShiftedDigits)
    if (q == qtKey) return vk;
  return 0;
}

// The masks are OR-ed together, so Ctrl+Shift sets both bits; other modifiers, the keypad's among
// them, leave no trace.
int ShiftFromQt(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= forms::kShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= forms::kCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= forms::kAltMask;
  return shift;
}

int ButtonFromQt(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return forms::kLeftButton;
    case Qt::RightButton: return forms::kRightButton;
    case Qt::MiddleButton: return forms::kMiddleButton;
    default: return 0;
  }
}

// Unlike ButtonFromQt, this takes the whole set of held buttons and may return several bits at
// once. Buttons beyond these three are dropped, so 0 does not prove that none is held.
int ButtonsFromQt(Qt::MouseButtons buttons) {
  int out = 0;
  if (buttons & Qt::LeftButton) out |= forms::kLeftButton;
  if (buttons & Qt::RightButton) out |= forms::kRightButton;
  if (buttons & Qt::MiddleButton) out |= forms::kMiddleButton;
  return out;
}

}  // namespace kavo::qt
