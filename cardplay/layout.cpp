#include "cardplay/layout.h"

#include <string>

#include "core/client.h"
#include "platform/process/vb_convert.h"
#include "services/pictures.h"

namespace kavo {

namespace {

// A picture-id table entry is decimal text; the picture is asked for by its number (a text would
// name a resource by name, which the client has none of).
void LoadTablePicture(Client& c, const std::string& entry, forms::Image& target) {
  SetPictureFromRes(c, vb::CInt(entry), "GIF", target);
}

struct Point {
  double left, top;
};

// Design places of the seat controls, by display position (0 the user, 1 left, 2 top, 3 right).
constexpr Point kTou[4] = {{10, 668}, {7, 15}, {350, 15}, {693, 15}};
constexpr Point kNid[4] = {{181, 700}, {165, 15}, {509, 15}, {852, 15}};
constexpr Point kCash[4] = {{181, 724}, {165, 40}, {509, 40}, {852, 40}};
constexpr Point kLevel[4] = {{181, 744}, {165, 64}, {509, 64}, {852, 64}};
constexpr Point kOK[4] = {{460, 630}, {60, 280}, {460, 88}, {900, 280}};
// Shown-ace marks: the first of position p is ImagA(2p), the second ImagA(2p + 1).
constexpr Point kAceMarks[8] = {{140, 560}, {155, 560}, {100, 400}, {115, 400},
                                {600, 100}, {615, 100}, {880, 400}, {895, 400}};

}  // namespace

void LayoutSeatControls(Client& c) {
  MainForm& f = c.Main();
  const double sx = c.settings.g_sngScaleX;
  const double sy = c.settings.g_sngScaleY;
  auto place = [sx, sy](forms::Control& ctl, Point at) {
    ctl.SetTop(at.top * sy);
    ctl.SetLeft(at.left * sx);
  };

  for (int i = 1; i <= 3; ++i) f.imgYqkuang.Load(i);
  for (int i = 0; i <= 3; ++i) f.imgYqkuang.At(i).SetVisible(false);

  forms::Image& own = f.Tou.At(0);
  place(own, kTou[0]);
  own.SetWidth(85 * sx);
  own.SetHeight(90 * sy);
  own.ZOrder(0);

  for (int p = 1; p <= 3; ++p) {
    forms::Image& tou = f.Tou.Load(p);
    tou.SetWidth(70 * sx);
    tou.SetHeight(62 * sy);
    tou.SetVisible(true);
    tou.ZOrder(0);
  }
  for (int p = 1; p <= 3; ++p) place(f.Tou.At(p), kTou[p]);

  for (int i = 1; i <= 8; ++i) {
    forms::Image& button = f.AnNiu.Load(i);
    button.SetVisible(true);
    button.ZOrder(0);
  }

  for (int i = 0; i <= 8; ++i) {
    At(c.game.g_bAnNiuState, i) = false;
    At(c.table.g_vAnNiuHover, i) = false;
    forms::Image& button = f.AnNiu.At(i);
    button.SetWidth((i == 0 ? 48 : 55) * sx);
    button.SetHeight((i == 0 ? 30 : 31) * sy);
    // Items 6 and 7 are the Start button's second pair, which the Start state swaps in later.
    LoadTablePicture(c, At(c.pics.g_sAnNiuPics, i <= 2 ? 2 * i : 2 * i + 2), button);
  }
  c.game.g_bAnNiuState[2] = true;

  // The toolbar is chained: each button stands one step right of the one before, and the second
  // row starts under the chat-history button.
  place(f.AnNiu.At(0), {573, 730});
  place(f.AnNiu.At(1), {648, 699});
  auto rightOf = [&f, sx](int i) {
    forms::Image& prev = f.AnNiu.At(i - 1);
    f.AnNiu.At(i).SetTop(prev.Top());
    f.AnNiu.At(i).SetLeft(prev.Left() + 70 * sx);
  };
  for (int i = 2; i <= 4; ++i) rightOf(i);
  f.AnNiu.At(5).SetLeft(f.AnNiu.At(1).Left());
  f.AnNiu.At(5).SetTop(f.AnNiu.At(1).Top() + 32 * sy);
  for (int i = 6; i <= 8; ++i) rightOf(i);

  for (int p = 1; p <= 3; ++p) {
    f.Nid.Load(p).SetVisible(true);
    f.Cash.Load(p).SetVisible(true);
    f.Level.Load(p).SetVisible(true);
    if (sx < 1) {
      f.Cash.At(p).SetFontSize(8);
      f.Level.At(p).SetFontSize(8);
      f.Level.At(0).SetFontSize(8);
    }
  }
  for (int p = 0; p <= 3; ++p) {
    place(f.Nid.At(p), kNid[p]);
    place(f.Cash.At(p), kCash[p]);
    place(f.Level.At(p), kLevel[p]);
  }

  place(f.Location, {760, 668});
  f.Location.ZOrder(0);

  f.imgword1.Move(640 * sx, 659 * sy, 57 * sx, 13 * sy);
  f.imgword2.Move(640 * sx, 675 * sy, 57 * sx, 13 * sy);

  f.imgLocation.SetStretch(true);
  f.imgLocation.Move(632 * sx, 654 * sy, 394 * sx, 39 * sy);

  for (int p = 1; p <= 3; ++p) f.OK.Load(p).SetVisible(false);
  for (int p = 0; p <= 3; ++p) place(f.OK.At(p), kOK[p]);

  f.imgAllCards.SetVisible(false);

  c.props.g_bPropCloseDeferred = false;
  c.props.g_nPropSettleState = 0;

  if (sx < 1) {
    f.Bank.SetWidth(f.Bank.Width() * sx);
    f.Bank.SetHeight(f.Bank.Height() * sy);
  }
  place(f.Bank, {699, 658});
  f.Bank.SetVisible(true);
  f.Bank.ZOrder(0);
}

void LayoutPlayArea(Client& c) {
  MainForm& f = c.Main();
  const double sx = c.settings.g_sngScaleX;
  const double sy = c.settings.g_sngScaleY;
  const bool small = c.settings.g_sngScaleX < 1;
  auto place = [sx, sy](forms::Control& ctl, Point at) {
    ctl.SetTop(at.top * sy);
    ctl.SetLeft(at.left * sx);
  };
  auto size = [sx, sy](forms::Control& ctl, double w, double h) {
    ctl.SetWidth(w * sx);
    ctl.SetHeight(h * sy);
  };

  // The clock starts below the table's bottom edge; the clocks move it to the seat that acts.
  size(f.Time_Img, 81, 38);
  f.Time_Img.SetLeft(920 * sx);
  f.Time_Img.SetTop(668 * sy + 90 * sy + 20 * sy);
  size(f.Number, 24, 24);
  f.Number.SetLeft(f.Time_Img.Left() + 48 * sx);
  f.Number.SetTop(f.Time_Img.Top() + 5 * sy);
  if (small) {
    f.Number.SetFontSize(12);
    f.Number.SetLeft(f.Time_Img.Left() + 48 * sx + 2);
  }

  place(f.Operation.At(0), {400, 470});
  LoadTablePicture(c, c.pics.g_sOperationPics[0], f.Operation.At(0));
  for (int i = 1; i <= 5; ++i) f.Operation.Load(i);

  forms::Image& show = f.jiaoPai.At(0);
  size(show, 66, 38);
  place(show, {400, 470});
  forms::Image& pass = f.jiaoPai.Load(1);
  size(pass, 66, 38);
  place(pass, {500, 470});
  SetPictureFromRes(c, 514, "GIF", show);
  SetPictureFromRes(c, 511, "GIF", pass);
  for (forms::Image* b : {&show, &pass}) {
    b->SetEnabled(false);
    b->SetVisible(false);
  }

  forms::Image& firstMark = f.ImagA.At(0);
  size(firstMark, 60, 80);
  firstMark.SetEnabled(false);
  firstMark.SetVisible(false);
  for (int i = 1; i <= 7; ++i) {
    forms::Image& mark = f.ImagA.Load(i);
    size(mark, 60, 80);
    mark.SetEnabled(false);
    mark.SetVisible(false);
  }
  for (int i = 0; i <= 7; ++i) place(f.ImagA.At(i), kAceMarks[i]);

  // Play, hint and pass stand in a row over the hand; the three small buttons are stacked upward
  // from the location bar, 10 pixels in from the right edge of the table. (Measured from the
  // screen's edge they would stand off the table on any screen wider than it.)
  const double tableWidthPx = f.Pic1.Width() / 15;
  for (int i = 0; i <= 5; ++i) {
    At(c.table.g_vOperationHover, i) = false;
    forms::Image& button = f.Operation.At(i);
    if (i <= 2)
      size(button, 66, 38);
    else
      size(button, 62, 25);
    if (i == 1 || i == 2) {
      LoadTablePicture(c, At(c.pics.g_sOperationPics, 3 * i), button);
      button.SetTop(f.Operation.At(0).Top());
      button.SetLeft(f.Operation.At(i - 1).Left() + 1.3 * f.Operation.At(0).Width());
    } else if (i >= 3) {
      LoadTablePicture(c, At(c.pics.g_sOperationPics, 2 * i + 3), button);
      button.SetTop(f.imgLocation.Top() - (i - 2) * button.Height());
      button.SetLeft(tableWidthPx - button.Width() - 10);
    }
    button.SetEnabled(false);
    button.SetVisible(false);
  }

  c.table.g_bJiaoPaiHover = {false, false};
  c.game.g_nBlackAceShown = 0;
  c.table.g_lLastDealtCard = 0;

  forms::ControlArray<forms::Image>* cards[4] = {&f.cardImage0, &f.cardImage1, &f.cardImage2, &f.cardImage3};
  for (auto* arr : cards)
    for (int k = 1; k < kHandSlots; ++k) arr->Load(k);
  for (int k = 0; k < kHandSlots; ++k)
    for (auto* arr : cards) {
      size(arr->At(k), 86, 118);
      arr->At(k).SetVisible(false);
    }

  // Fan j - 1 belongs to position j; the top one hangs below the top seat's portrait.
  forms::Image& tou2 = f.Tou.At(2);
  place(f.shanImage.At(0), {10, 260});
  size(f.shanImage.At(0), 200, 200);
  f.shanImage.At(0).SetVisible(false);
  place(f.shanImage.At(2), {800, 260});
  size(f.shanImage.At(2), 200, 200);
  f.shanImage.At(2).SetVisible(false);
  f.shanImage.At(1).SetTop(tou2.Height() + tou2.Top() + 35 * sy);
  f.shanImage.At(1).SetLeft(390 * sx);
  size(f.shanImage.At(1), 200, 200);
  f.shanImage.At(1).SetVisible(false);

  // The bubbles keep their designed size at both scales.
  place(f.Speak.At(0), {94, 513});
  place(f.Speak.At(1), {180, 330});
  f.Speak.At(2).SetTop(tou2.Height() + tou2.Top() + 160 * sy);
  f.Speak.At(2).SetLeft(tou2.Width() * 0.8 + tou2.Left() + 30);
  place(f.Speak.At(3), {710, 330});
  for (int p = 0; p <= 3; ++p) f.Speak.At(p).SetVisible(false);

  forms::ListBox& upper = f.Sysmsg.At(0);
  forms::ListBox& lower = f.Sysmsg.At(1);
  if (small) {
    upper.SetHeight((26 * sy + 4) / 2);
    lower.SetHeight(upper.Height());
    upper.SetTop(696 * sy - 2);
    lower.SetTop(upper.Top() + upper.Height());
    f.Lbchat.SetHeight(33 * sy);
    f.Lbchat.SetWidth(25 * sx);
    f.Lbchat.SetTop(695 * sy);
    f.Lbchat.SetLeft(594 * sx);
  } else {
    upper.SetHeight(26.0 / 2);
    lower.SetHeight(upper.Height());
    upper.SetTop(696);
    lower.SetTop(696 + 13);
    f.Lbchat.SetHeight(33);
    f.Lbchat.SetWidth(25);
    f.Lbchat.SetTop(695);
    f.Lbchat.SetLeft(594);
  }
  upper.SetWidth(281 * sx);
  upper.SetLeft(312 * sx);
  lower.SetWidth(upper.Width());
  lower.SetLeft(upper.Left());
  upper.SetVisible(true);
  lower.SetVisible(true);

  f.SetFontSize(10);

  f.Chat.SetVisible(true);
  f.Chat.SetHeight(26 * sy);
  f.Chat.SetWidth(250 * sx);
  f.Chat.SetLeft(312 * sx);
  f.Chat.SetTop(732 * sy);

  size(f.Bird, 82, 80);
  place(f.Bird, {936, 680});
  f.Bird.ZOrder(0);
  f.WebBrowser1.SetTop(f.Bird.Top() + 2);
  f.WebBrowser1.SetLeft(f.Bird.Left() + 2);
  size(f.WebBrowser1, 82, 80);

  c.table.g_nNextHandImg = 0;
  for (SeatRecord& seat : c.table.custom) seat.count = 0;
  c.game.g_bFirstDealCard = true;

  f.Imgwealth.SetLeft(10 * sx);
  f.Imgwealth.SetTop((small ? 490 : 500) * sy);
  f.Imgwealth.ZOrder(0);
  f.Imgwealth.SetVisible(false);
  f.lbwealth.SetLeft((small ? 56 : 60) * sx);
  f.lbwealth.SetFontSize(14);
  f.lbwealth.SetTop(f.Imgwealth.Top() + 4);
  f.lbwealth.ZOrder(0);
  f.lbwealth.SetVisible(false);

  for (int i = 0; i <= 2; ++i) {
    forms::Label& notice = f.lbfont.At(i);
    notice.SetVisible(false);
    notice.SetTop((280 + 32 * i) * sy);
    notice.SetLeft(small ? 424 * sx - 10 : 424 * sx);
  }

  c.game.g_SeatWealthMult.fill(0);
}

}  // namespace kavo
