// Message 6, one for every action of a seat: the end of a trick, the special-play and pass
// bubbles, the user's turn with its buttons, the table clock at the seat that acts next and the
// turn clock; the cards of the play are the card play's (OnSeatPlayed).
#include <string>

#include "cardplay/hand_model.h"
#include "cardplay/seat_plays.h"
#include "core/client.h"
#include "core/handlings.h"
#include "core/scheduler.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "services/pictures.h"

namespace kavo {
namespace {

constexpr std::size_t kNextSeat = 11;
using turn::kCount;
using turn::kKind;
constexpr std::size_t kTurnSeconds = 255;
constexpr forms::VbColor kClockGreen = 65280;
// The special-play bubbles' pictures; the client's resources have none of these ids.
constexpr int kSpecialBubbleLeft = 478;
constexpr int kSpecialBubbleRight = 479;

// The play a seat shows now, while it has at most ten cards: a play of more stays on the table
// until the trick ends.
bool ShortPlay(const Client& c, int p) {
  const std::int16_t count = At(c.table.g_CurPlayImg, p)[27];
  return count >= 1 && count <= 10;
}

// The user's previous play goes, the current one becomes the previous one, and the buttons of the
// turn come up as the trick state says.
void PrepareOwnTurn(Client& c, std::uint8_t subCode) {
  TableState& t = c.table;
  MainForm& f = c.Main();
  MovePlayToPrevious(c, 0);
  if (EndsTrick(subCode)) t.g_vLastPlayType = 0;
  if (subCode < 10) {
    for (int i = 0; i <= 2; ++i) {
      forms::Image& button = f.Operation.At(i);
      button.SetEnabled(true);
      button.ZOrder(0);
      button.SetVisible(true);
    }
    // A free lead: the user may not pass.
    if (subCode == 1 || subCode == 9) {
      c.game.g_bMustLead = true;
      f.Operation.At(2).SetEnabled(false);
      f.Operation.At(2).SetVisible(false);
    }
    t.g_nHintCount = 0;
    t.g_nHintCursor = 0;
    t.g_bHintsReady = false;
  }
}

// The table clock stands by the seat whose turn it is.
void PlaceClock(Client& c, int q) {
  MainForm& f = c.Main();
  const double sx = c.settings.g_sngScaleX;
  const double sy = c.settings.g_sngScaleY;
  forms::Image& clock = f.Time_Img;
  switch (q) {
    case 0: clock.Move(800 * sx, 550 * sy); break;
    case 1: clock.Move(0.2 * clock.Width(), 210 * sy); break;
    case 2: clock.Move(470 * sx, 100 * sy); break;
    default: clock.Move(1024 * sx - 1.2 * clock.Width(), 210 * sy); break;
  }
  if (q == 0) clock.ZOrder(0);
  f.Number.Move(clock.Left() + 48 * sx, clock.Top() + 5 * sy);
  if (q == 0) f.Number.ZOrder(0);
}

}  // namespace

void HandleSeatPlayed(Client& c, GameMessage& msg) {
  MainForm& f = c.Main();
  GameState& g = c.game;
  TableState& t = c.table;
  const std::uint8_t subCode = msg.SubCode();
  const std::uint8_t next = msg[kNextSeat];
  const int p = SeatPositionOf(c, msg.SeatMask());
  const int q = SeatPositionOf(c, next);

  // 1.
  g.g_bMayPlayCards = false;
  int w = p;

  // 2. The end of a trick: a pause that blocks everything, then the table is cleared.
  if (EndsTrick(subCode)) {
    SleepSeconds(c, 0.5f);
    for (int i = 0; i < kSeatCount; ++i) {
      HidePlay(c, t.g_CurPlayImg[i], i, true);
      HideWildFrames(c, i);
    }
  }

  // 3. A special play by another seat is announced with its bubble for a moment. No picture of
  // its own exists, so the bubble is emptied first rather than show an old pass.
  const std::uint8_t kind = msg[kKind];
  if (p != 0 && kind >= 10 && kind <= 12) {
    forms::Image& bubble = f.Speak.At(p);
    bubble.SetPicture(nullptr);
    SetPictureFromRes(c, p == 3 ? kSpecialBubbleRight : kSpecialBubbleLeft, "GIF", bubble);
    bubble.SetVisible(true);
    bubble.SetStretch(true);
    bubble.ZOrder(0);
    WaitMs(c, 300);
  }

  // 4. A pass takes the passer's play off the table.
  if (msg[kCount] == 0 && ShortPlay(c, p)) {
    HidePlay(c, At(t.g_CurPlayImg, p), p, false);
    HideWildFrames(c, p);
  }

  // 5-6. The user's turn. A record that names no next seat is nobody's turn.
  g.g_bMustLead = false;
  if (next != 0 && next == t.custom[0].seatMask) PrepareOwnTurn(c, subCode);

  // 7. The seat whose turn it is gets the clock.
  if (next != 0) {
    g.g_bTimeoutActs = false;
    w = q;
    PlaceClock(c, q);
    if (q == 0) {
      g.g_bTimeoutActs = true;
      g.g_bMayPlayCards = true;
      g.g_bMyTurn = true;
    }
    if (ShortPlay(c, q) && q != 0) HidePlay(c, At(t.g_CurPlayImg, q), q, false);
  }

  // 8. The play, or the pass bubble.
  if (msg[kCount] > 0) {
    OnSeatPlayed(c, msg);
  } else {
    w = p;
    if (g.g_bSkipPassBubble) {
      g.g_bSkipPassBubble = false;
    } else if (p != 0) {
      static constexpr int kPassBubble[4] = {0, 14, 17, 20};
      forms::Image& bubble = f.Speak.At(p);
      SetPictureFromRes(c, vb::CInt(At(c.pics.g_sBubblePics, kPassBubble[p])), "GIF", bubble);
      bubble.SetVisible(true);
      bubble.ZOrder(0);
    }
  }

  // 9. Only the bubble of the seat that acted last, or of the one whose turn it is, stays.
  if (w != t.g_nLastPlayerPos && t.g_nLastPlayerPos > 0) f.Speak.At(t.g_nLastPlayerPos).SetVisible(false);
  t.g_nLastPlayerPos = static_cast<std::int16_t>(w);

  // 10-11. The turn clock runs for every record, whoever's turn it is.
  SchedulerState& s = c.sched;
  s.g_vTurnCountdown = true;
  s.g_vTurnTick = 0;
  const std::uint8_t seconds = msg[kTurnSeconds];
  s.g_nCountdown = c.session.g_bFastSilent ? 1 : seconds < 2 ? 20 : seconds;
  f.Number.SetCaption(vb::CStr(s.g_nCountdown));
  f.Number.SetForeColor(kClockGreen);
  f.Number.SetVisible(true);
  f.Time_Img.SetVisible(true);
  f.Time_Img.ZOrder(0);
  f.Number.ZOrder(0);

  // 12.
  if (EndsTrick(subCode)) t.g_vLastPlayType = 0;
}

}  // namespace kavo
