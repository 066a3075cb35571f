// Plain values shared by every form and control: VB colour numbers, the font object, scale modes,
// rectangles in pixels and the run time's numeric constants (mouse buttons, shift masks, pointers,
// message-box styles). The system's code and the front end speak in these numbers, as VB code does.
#pragma once

#include <cstdint>
#include <string>

#include "platform/picture/picture.h"

namespace kavo::forms {

// A VB colour: 0x00BBGGRR, or a system colour 0x800000nn (nn = the Windows COLOR_ index).
using VbColor = std::uint32_t;

constexpr VbColor VbRgb(int r, int g, int b) {
  return static_cast<VbColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

inline constexpr VbColor kVbBlack = 0x000000;
inline constexpr VbColor kVbWhite = 0xFFFFFF;
inline constexpr VbColor kVbRed = 0x0000FF;
inline constexpr VbColor kSysWindow = 0x80000005;      // window background
inline constexpr VbColor kSysWindowText = 0x80000008;  // window text
inline constexpr VbColor kSysButtonFace = 0x8000000F;  // dialog and button face
inline constexpr VbColor kSysButtonText = 0x80000012;

// The colour as opaque RGBA; system colours resolve to the classic Windows palette.
Rgba ColorToRgba(VbColor color);

// VB's StdFont: the fields a form or control's Font holds. Size is in points.
struct StdFont {
  std::string Name = "宋体";
  double Size = 9;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  friend bool operator==(const StdFont&, const StdFont&) = default;
};

// ScaleMode values the layer supports (VB numbering).
inline constexpr int kScaleTwips = 1;
inline constexpr int kScalePixels = 3;

// Mouse buttons (bit values, as MouseDown/Up pass one and MouseMove passes the held set).
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
// Shift argument of mouse and key events.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// MousePointer values (VB numbering); kPointerCustom shows MouseIcon.
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerArrow = 1;
inline constexpr int kPointerCross = 2;
inline constexpr int kPointerIBeam = 3;
inline constexpr int kPointerSizeNS = 7;
inline constexpr int kPointerSizeWE = 9;
inline constexpr int kPointerHourglass = 11;
inline constexpr int kPointerNoDrop = 12;
inline constexpr int kPointerSizeAll = 15;
inline constexpr int kPointerHand = 16;
inline constexpr int kPointerCustom = 99;

// WindowState.
inline constexpr int kWindowNormal = 0;
inline constexpr int kWindowMinimized = 1;
inline constexpr int kWindowMaximized = 2;

// Form BorderStyle: 0 none; 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool window,
// 5 sizable tool window (all framed).
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderFixedSingle = 1;
inline constexpr int kBorderSizable = 2;
inline constexpr int kBorderFixedDialog = 3;

// Form StartUpPosition: 0 where Left and Top say; 3 where the window manager puts a new window.
inline constexpr int kStartUpManual = 0;
inline constexpr int kStartUpWindowsDefault = 3;

// Alignment of labels and text boxes.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCenter = 2;

// BackStyle.
inline constexpr int kBackTransparent = 0;
inline constexpr int kBackOpaque = 1;

// QueryUnload's UnloadMode.
inline constexpr int kUnloadFormControlMenu = 0;  // the user closed the window
inline constexpr int kUnloadFormCode = 1;         // Unload in code
inline constexpr int kUnloadAppWindows = 2;       // the session ends

// Virtual-key codes the controls act on themselves.
inline constexpr int kKeyBack = 8;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyF1 = 112;

// MsgBox styles and answers (VB numbering).
inline constexpr int kVbOkOnly = 0;
inline constexpr int kVbOkCancel = 1;
inline constexpr int kVbAbortRetryIgnore = 2;
inline constexpr int kVbYesNoCancel = 3;
inline constexpr int kVbYesNo = 4;
inline constexpr int kVbRetryCancel = 5;
inline constexpr int kVbCritical = 16;
inline constexpr int kVbQuestion = 32;
inline constexpr int kVbExclamation = 48;
inline constexpr int kVbInformation = 64;
inline constexpr int kVbDefaultButton1 = 0;
inline constexpr int kVbDefaultButton2 = 256;
inline constexpr int kVbDefaultButton3 = 512;
inline constexpr int kVbOk = 1;
inline constexpr int kVbCancel = 2;
inline constexpr int kVbAbort = 3;
inline constexpr int kVbRetry = 4;
inline constexpr int kVbIgnore = 5;
inline constexpr int kVbYes = 6;
inline constexpr int kVbNo = 7;

// The answer a message box of this style gives when the user just confirms its default button.
int MsgBoxDefaultAnswer(int buttons);

// Window messages and system commands the default window procedure understands.
inline constexpr std::uint32_t kWmClose = 0x0010;
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
// A press in the non-client area; with kHtCaption the system moves the window with the pointer.
inline constexpr std::uint32_t kWmNcLButtonDown = 0x00A1;
inline constexpr std::uint64_t kHtCaption = 2;
inline constexpr std::uint64_t kScMove = 0xF010;  // low four bits carry the way the move began
inline constexpr std::uint64_t kScMinimize = 0xF020;
inline constexpr std::uint64_t kScMaximize = 0xF030;
inline constexpr std::uint64_t kScClose = 0xF060;
inline constexpr std::uint64_t kScRestore = 0xF120;

// SetWindowPos.
inline constexpr std::int64_t kHwndTop = 0;
inline constexpr std::int64_t kHwndBottom = 1;
inline constexpr std::int64_t kHwndTopmost = -1;
inline constexpr std::int64_t kHwndNoTopmost = -2;
inline constexpr unsigned kSwpNoSize = 0x0001;
inline constexpr unsigned kSwpNoMove = 0x0002;
inline constexpr unsigned kSwpNoZOrder = 0x0004;
inline constexpr unsigned kSwpNoActivate = 0x0010;
inline constexpr unsigned kSwpShowWindow = 0x0040;
inline constexpr unsigned kSwpHideWindow = 0x0080;

// SetLayeredWindowAttributes.
inline constexpr unsigned kLwaColorKey = 0x1;
inline constexpr unsigned kLwaAlpha = 0x2;

// PaintPicture's raster operation; only the plain copy is offered.
inline constexpr std::uint32_t kVbSrcCopy = 0x00CC0020;

// VB error numbers the layer raises beyond those of platform/errors.
inline constexpr int kErrInvalidPropertyValue = 380;
inline constexpr int kErrInvalidPropertyIndex = 381;
inline constexpr int kErrCannotUnloadDesignMember = 362;
inline constexpr int kErrObjectUnloaded = 364;

// A rectangle in pixels (fractions kept; the front end rounds when it paints).
struct RectF {
  double x = 0, y = 0, w = 0, h = 0;
  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  // Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not.
  bool Contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  RectF Intersect(const RectF& o) const;
  friend bool operator==(const RectF&, const RectF&) = default;
};

struct SizeF {
  double w = 0, h = 0;
  friend bool operator==(const SizeF&, const SizeF&) = default;
};

}  // namespace kavo::forms
