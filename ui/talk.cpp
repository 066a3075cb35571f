/*
 * Builds the chat history window and opens, places and closes it and the quick replies. Both
 * toggles go through a show helper that shows the form, makes it topmost and then positions it, so
 * a position from an earlier opening is overwritten at the ordinary scales. The history's keys
 * feed a two-slot state in the client that outlives each key event.
 */
#include "ui/talk.h"

#include <memory>

#include "core/client.h"
#include "platform/resources/resources.h"
#include "ui/huifu.h"

namespace kavo {
namespace {

constexpr int kKeyAlt = 18;
constexpr int kKeyC = 67;

// The no-size flag discards the zero width and height, but the zero position still applies, so
// callers place the form after this call, not before.
void MakeTopmost(forms::Form& f) { f.SetWindowPos(forms::kHwndTopmost, 0, 0, 0, 0, forms::kSwpNoSize); }

// The full layout's place: over the lower part of the table, a third of the way in.
void PlaceFull(Client& c, forms::Form& f) {
  const MainForm& m = c.Main();
  f.SetTop(m.Top() + m.Pic1.Top() + 0.672 * m.Pic1.Height());
  f.SetLeft(m.Left() + m.Pic1.Left() + 0.3 * m.Pic1.Width());
}

// The reduced layout measures from the table window instead of its picture.
void PlaceReduced(Client& c, forms::Form& f, double leftShare) {
  const MainForm& m = c.Main();
  f.SetTop(m.Top() + m.Pic1.Top() + 0.6 * m.Height());
  f.SetLeft(m.Left() + m.Pic1.Left() + leftShare * m.Width());
}

void ShowHuifu(Client& c) {
  huifu& h = *c.forms.huifu;
  h.Show();
  MakeTopmost(h);
  const double sx = c.settings.g_sngScaleX;
  if (sx == 1.0)
    PlaceFull(c, h);
  else if (sx < 1)
    PlaceReduced(c, h, 0.27);
}

}  // namespace

Talk::Talk(forms::Desktop& desktop, Client& client)
    : ClientForm(desktop, client, "Talk"), Text1(*this, "Text1"), Label1(*this, "Label1") {
  // Borderless like the quick replies: the picture carries the caption, its top strip closes it.
  SetCaption("聊天");
  SetBorderStyle(forms::kBorderNone);
  Move(0, 0, 4755, 2550);
  SetDesignPictureOnDemand(*this, "Talk.Picture");
  Text1.Move(210, 345, 4335, 1995);
  Text1.SetBackColor(forms::VbRgb(158, 121, 81));
  Label1.SetBackStyle(forms::kBackTransparent);
  Label1.Move(120, 0, 4575, 255);
  Label1.SetMousePointer(forms::kPointerHand);
  Label1.OnClick = [this] { Hide(); };
  Text1.OnKeyDown = [this](int& keyCode, int shift) { Text1_KeyDown(this->client(), keyCode, shift); };
}

void ShowTalk(Client& c) {
  Talk& t = *c.forms.Talk;
  t.Show();
  MakeTopmost(t);
  PlaceFull(c, t);
  if (c.settings.g_sngScaleY < 1) PlaceReduced(c, t, 0.22);
}

void Lbchat_Click(Client& c) {
  Talk& t = *c.forms.Talk;
  if (t.Visible()) {
    t.Hide();
    return;
  }
  ShowTalk(c);
}

// With the quick replies open on List2, a click returns to List1 and keeps the window; only a
// click with List1 showing closes it.
void imgword1_Click(Client& c) {
  // 1.
  if (Talk& t = *c.forms.Talk; t.Visible()) t.Hide();
  huifu& h = *c.forms.huifu;
  if (!h.Visible()) {
    // 2.
    ShowHuifu(c);
    h.List1.SetVisible(true);
    h.List2.SetVisible(false);
  } else if (h.List1.Visible()) {
    // 3.
    h.Hide();
  } else {
    // 4.
    h.List1.SetVisible(true);
    h.List2.SetVisible(false);
  }
}

void imgword2_Click(Client& c) { imgword1_Click(c); }

// Alt gives {1, 0} and C then {1, 1}, which returns true and clears both. In Alt, X, C the X
// clears the slots, so C leaves {0, 1} and returns false.
bool AltThenC(Client& c, int keyCode) {
  auto& keys = c.chat.g_AltCKeys;
  if (keyCode == kKeyAlt) {
    keys[0] = 1;
  } else if (keyCode == kKeyC) {
    keys[1] = 1;
  } else {
    keys = {0, 0};
  }
  if (keys[0] != 1 || keys[1] != 1) return false;
  keys = {0, 0};
  return true;
}

void Text1_KeyDown(Client& c, int keyCode, int /*shift*/) {
  if (AltThenC(c, keyCode)) c.forms.Talk->Hide();
}

}  // namespace kavo
