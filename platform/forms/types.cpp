#include "platform/forms/types.h"

#include <algorithm>

namespace kavo::forms {

Rgba ColorToRgba(VbColor color) {
  if (color & 0x80000000u) {
    // The classic Windows palette: a system colour is what the desktop theme of the time showed.
    switch (color & 0xFF) {
      case 5: return {255, 255, 255, 255};  // window
      case 8: return {0, 0, 0, 255};        // window text
      case 13: return {0, 0, 128, 255};     // highlight
      case 14: return {255, 255, 255, 255}; // highlight text
      case 17: return {128, 128, 128, 255}; // grey text
      case 18: return {0, 0, 0, 255};       // button text
      case 23: return {0, 0, 0, 255};       // tooltip text
      case 24: return {255, 255, 225, 255}; // tooltip background
      default: return {212, 208, 200, 255}; // button face and the rest
    }
  }
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF), 255};
}

int MsgBoxDefaultAnswer(int buttons) {
  int which = (buttons & 0x300) >> 8;  // 0, 1, 2: first, second, third button
  switch (buttons & 0x7) {
    case kVbOkCancel: return which == 0 ? kVbOk : kVbCancel;
    case kVbAbortRetryIgnore: return which == 0 ? kVbAbort : which == 1 ? kVbRetry : kVbIgnore;
    case kVbYesNoCancel: return which == 0 ? kVbYes : which == 1 ? kVbNo : kVbCancel;
    case kVbYesNo: return which == 0 ? kVbYes : kVbNo;
    case kVbRetryCancel: return which == 0 ? kVbRetry : kVbCancel;
    default: return kVbOk;
  }
}

RectF RectF::Intersect(const RectF& o) const {
  double l = std::max(x, o.x), t = std::max(y, o.y);
  double r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
  if (r <= l || b <= t) return {l, t, 0, 0};
  return {l, t, r - l, b - t};
}

}  // namespace kavo::forms
