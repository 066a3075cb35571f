/*
 * Fills and places a single card window that the seats share. Tou_MouseMove picks the place from
 * the seat index, writes the nine captions and shows the card. The card's visibility ties the
 * functions together: a visible card is neither moved nor refilled until HideInformationCard hides
 * it.
 */
#include "ui/information.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

// The card's client area and the values' column, in twips.
constexpr double kCardWidth = 3570;
constexpr double kCardHeight = 5115;
constexpr double kValueLeft = 1920;
constexpr double kValueWidth = 1020;
constexpr double kValueHeight = 225;
// One top per row, in the order Tou_MouseMove writes the captions: entry 0 is the nickname, entry
// 8 the losses.
constexpr double kValueTops[9] = {480, 960, 1470, 1980, 2460, 2955, 3450, 3960, 4440};

}  // namespace

void HideInformationCard(Client& c) {
  // Runs on mouse moves, so IfLoaded keeps a move from loading a card that nobody has opened.
  if (Information* card = c.forms.Information.IfLoaded(); card && card->Visible()) card->Hide();
}

Information::Information(forms::Desktop& desktop, Client& client)
    : ClientForm(desktop, client, "Information"), Inf(*this, "Inf", 9) {
  SetBorderStyle(forms::kBorderNone);
  Move(0, 0, kCardWidth, kCardHeight);
  SetDesignPictureOnDemand(*this, "Information.Picture");
  for (int i = 0; i < 9; ++i) Inf.At(i).Move(kValueLeft, kValueTops[i], kValueWidth, kValueHeight);
}

void Information::Form_Load() {
  for (int i = 0; i < 9; ++i) {
    forms::Label& value = Inf.At(i);
    value.SetAutoSize(true);
    value.SetFontSize(12);
    value.SetBackStyle(forms::kBackTransparent);
  }
}

void Tou_MouseMove(Client& c, int index, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  // Touching the card loads it, hidden, the first time.
  Information& card = *c.forms.Information;
  const UserRecord& user = At(c.game.g_Users, index);
  // A card already shown stays as it is until a surface hides it.
  if (card.Visible() || user.nickname.empty()) return;

  MainForm& m = c.Main();
  const double L = m.Left(), T = m.Top();
  const double l = m.Pic1.Left(), t = m.Pic1.Top(), w = m.Pic1.Width(), h = m.Pic1.Height();
  if (index == 0) {
    card.SetLeft(L + l);
    // With h = 11520 the card starts 3456 below the table's top when the scale is under 1, and
    // 4838.4 below it otherwise.
    card.SetTop(T + t + (c.settings.g_sngScaleX < 1 ? 0.3 : 0.42) * h);
  } else {
    card.SetTop(T + t + 0.11 * h);
    // Seats from 1 up are a third of the table's width apart: with w = 15360, index 1 gives 0,
    // index 2 gives 5120 and index 3 gives 10240.
    const std::int32_t n = vb::CLng((index - 1) * w);
    card.SetLeft(L + l + n / 3);
  }

  card.Inf.At(0).SetCaption(user.nickname);
  card.Inf.At(1).SetCaption(user.sex != 0 ? "男" : "女");
  card.Inf.At(2).SetCaption(user.location);
  card.Inf.At(3).SetCaption(vb::CStr(user.points));
  card.Inf.At(4).SetCaption(vb::CStr(user.memberLevel));
  card.Inf.At(5).SetCaption(vb::CStr(user.loginCount));
  card.Inf.At(6).SetCaption(vb::CStr(user.disconnectCount));
  card.Inf.At(7).SetCaption(vb::CStr(user.winCount));
  card.Inf.At(8).SetCaption(vb::CStr(user.lossCount));
  // Shown last, so the card does not appear with the previous seat's place or values.
  card.Show();
}

void imgDinglan_MouseMove(Client& c, int, int, float, float) { HideInformationCard(c); }

}  // namespace kavo
