// The records that open a hand: the cards dealt to the user (1), the user's turn to show a black
// ace (2) and a seat's shown ace (3).
#include <limits>

#include "cardplay/dealing.h"
#include "cardplay/hand_model.h"
#include "core/client.h"
#include "core/handlings.h"
#include "core/transport.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "props/props_binding.h"
#include "services/pictures.h"

namespace kavo {

namespace {

constexpr forms::VbColor kCallClockGreen = 65280;
constexpr int kClubsAceMark = 70;
constexpr int kSpadesAceMark = 71;

// A plug-in record kept back at the end of the last hand goes out now, once.
void SendHeldRecord(Client& c, GameMessage& held, bool stillHeld) {
  if (held.Code() == 0 || stillHeld) return;
  QueueSendMsg(c, held, true);
  held.SetCode(0);
}

// Steps 3.1 to 3.16: the first own card of a hand sets the table up for it.
void StartHand(Client& c, GameMessage& msg) {
  MainForm& f = c.Main();
  GameState& g = c.game;
  SchedulerState& s = c.sched;

  if (c.props.Prop_GameDllState != 0) ResetPropDisplay(c);
  if (g.isWealthMutiple != 0) {
    g.g_sWealthText = f.lbwealth.Caption();
    f.Imgwealth.SetVisible(true);
    f.lbwealth.SetVisible(true);
  } else {
    f.Imgwealth.SetVisible(false);
    f.lbwealth.SetVisible(false);
  }
  g.g_nEndRecordCount = 0;
  ResetTable(c);
  for (int p = 0; p < kSeatCount; ++p) {
    f.OK.At(p).SetVisible(false);
    f.OK.At(p).SetEnabled(false);
    f.Speak.At(p).SetVisible(false);
    f.Speak.At(p).SetEnabled(false);
  }
  // No keep-alive while the hand runs.
  f.TimerKeepAlive.SetEnabled(false);
  SendHeldRecord(c, s.g_PropHoldMsg129, s.g_bPropHold129);
  SendHeldRecord(c, s.g_PropHoldMsg386, s.g_bPropHold386);
  g.g_bSettlementStarted = false;
  g.g_bHandDealt = 1;
  g.g_bSeatShuffle = false;
  s.g_bPropHold386 = false;
  s.g_bPropHold129 = false;
  // All 32 bits: the reconnect record sends the tag back as it came.
  c.game.g_lHandTag = static_cast<std::int32_t>(msg.HandTag());
  g.g_bTimeLimit = true;
  g.g_bInGame = true;
  // Start shows its already-ready picture.
  SetPictureFromRes(c, vb::CInt(At(c.pics.g_sAnNiuPics, 6)), "GIF", f.AnNiu.At(2));
  g.g_bAnNiuState[2] = true;
  if (forms::Form* exit = c.forms.frmExit.IfLoaded(); exit && exit->Visible()) c.forms.frmExit.Unload();
  s.g_vReadyCountdown = false;
  s.g_vReadyTick = 0;
  s.g_vTurnCountdown = false;
  g.g_bAltArrange = true;
  for (int p = 0; p < kSeatCount; ++p) f.OK.At(p).SetVisible(false);
  // The sort, previous-trick and lower-all buttons serve the whole hand; the resets hide them.
  for (int i = 3; i <= 5; ++i) {
    f.Operation.At(i).SetEnabled(true);
    f.Operation.At(i).SetVisible(true);
  }
  g.g_bFirstDealCard = false;
}

}  // namespace

void HandleDealCard(Client& c, GameMessage& msg) {
  // 1. Only the user's own cards are taken.
  if ((msg.SeatMask() & 0x0F) != c.table.custom[0].seatMask) return;
  // 2, 3.
  if (c.game.g_bFirstDealCard) StartHand(c, msg);
  DealCardToHand(c, msg, 1);
}

void HandleShowAceTurn(Client& c, GameMessage& msg) {
  // 1. Another seat's call changes nothing here.
  if (SeatPositionOf(c, msg.SeatMask()) != 0) return;
  MainForm& f = c.Main();
  const double sx = c.settings.g_sngScaleX;
  const double sy = c.settings.g_sngScaleY;

  // 2.
  for (int i = 0; i <= 1; ++i) {
    f.jiaoPai.At(i).SetEnabled(true);
    f.jiaoPai.At(i).SetVisible(true);
  }
  // 3. The clock beside the user's hand.
  f.Time_Img.SetLeft(800 * sx);
  f.Time_Img.SetTop(550 * sy);
  f.Time_Img.ZOrder(0);
  f.Number.SetLeft(f.Time_Img.Left() + 48 * sx);
  f.Number.SetTop(f.Time_Img.Top() + 5 * sy);
  f.Number.ZOrder(0);
  // 4.-6. The scheduler's call clock counts the seconds down and passes at 0.
  f.TimerBong.SetEnabled(true);
  c.sched.g_vTurnTick = 0;
  c.sched.g_nCountdown = c.session.g_bFastSilent ? 1 : 5;
  c.game.g_bBidding = true;
  // 7.
  f.Number.SetCaption(vb::CStr(c.sched.g_nCountdown));
  f.Number.SetForeColor(kCallClockGreen);
  f.Number.SetVisible(true);
  f.Time_Img.SetVisible(true);
  f.Time_Img.ZOrder(0);
  f.Number.ZOrder(0);
}

void HandleShowAce(Client& c, GameMessage& msg) {
  GameState& g = c.game;
  // 1.
  const int p = SeatPositionOf(c, msg.SeatMask());
  const std::uint8_t rank = msg[12] & 0x0F;
  const std::uint8_t suit = msg[13];
  // 2. The first show of a hand marks its seat's first place, every later one the second: a seat
  // that holds both black aces gets both marks, and no show reaches another seat's. A shown ace of
  // another suit has no picture and shows no mark.
  const int picture = suit == 2 ? kClubsAceMark : suit == 8 ? kSpadesAceMark : 0;
  if (rank == 14 && picture != 0) {
    forms::Image& mark = c.Main().ImagA.At(2 * p + (g.g_nBlackAceShown == 0 ? 0 : 1));
    SetPictureFromRes(c, picture, "GIF", mark);
    mark.SetVisible(true);
    mark.ZOrder(0);
  }
  // 3. Every show counts, also one without a mark.
  if (g.g_nBlackAceShown < std::numeric_limits<std::int16_t>::max()) ++g.g_nBlackAceShown;
}

}  // namespace kavo
