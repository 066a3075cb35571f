// The buttons of the user's turn (play, hint, pass) and of the whole hand (sort, previous trick,
// lower all), the two call buttons that answer the server's offer to show an ace, and the end of
// the previous-trick view.
#include <algorithm>
#include <array>

#include "cardplay/hand_model.h"
#include "cardplay/hand_order.h"
#include "cardplay/hints.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "core/transport.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/sound_paths.h"
#include "ui/illegal_play_notice.h"
#include "ui/play_buttons.h"
#include "ui/table_handlers.h"

namespace kavo {

namespace {

// Indexes into the Operation control array. Their order matters: Operation_Click treats
// kPlayButton to kPassButton as the turn's buttons, and Pass hides and resets indexes 0 to 2.
constexpr int kPlayButton = 0;
constexpr int kHintButton = 1;
constexpr int kPassButton = 2;
constexpr int kSortButton = 3;
constexpr int kPrevTrickButton = 4;
constexpr int kLowerButton = 5;

// The ShowAce record's fields.
namespace show_ace {
constexpr std::size_t kAnswer = 11;
constexpr std::size_t kAceRank = 12;
constexpr std::size_t kAceSuit = 13;
constexpr std::uint8_t kShow = 1;
constexpr std::uint8_t kGiveUp = 2;
constexpr std::uint8_t kAce = 14;
}  // namespace show_ace

void PlayButtonSound(Client& c, const char* literal) {
  if (!c.settings.g_bEffectsOn) return;
  PlaySound(c, ProgramFile(c, literal), false, 0);
  SetSoundVolume(c, kFullVolume);
}

void HideClock(Client& c) {
  c.Main().Number.SetVisible(false);
  c.Main().Time_Img.SetVisible(false);
}

// The new top is counted from the hand's resting top, not from where the card is now, so raising a
// card twice leaves it in the same place. With a hand top of 400 and a height of 100 it lands at
// 380.
void RaiseCard(Client& c, std::int16_t image) {
  forms::Image& card = c.Main().cardImage0.At(image);
  card.SetTop(c.table.g_nHandTop - card.Height() / 5);
}

// Raises hint row r: each position takes the first free natural card of its rank in slot order,
// else the first free wildcard, so a row is raised as the cards the search counted.
void RaiseHintRow(Client& c, int r) {
  TableState& t = c.table;
  const auto& row = At(t.g_Hints, r);
  int n = 0;
  // Kinds from 1 up to just below kKindTriple raise as many cards as the play to beat. A kind
  // outside these branches leaves n at 0, and nothing is raised.
  if (row[kHintKind] >= 1 && row[kHintKind] < kKindTriple) n = t.g_nLastPlayCount;
  else if (row[kHintKind] == kKindTriple) n = 3;
  else if (row[kHintKind] == kKindFour) n = 4;
  n = std::clamp(n, 0, 32 - kHintFirstCard);
  const SeatRecord& own = t.custom[0];
  const int count = std::clamp<int>(own.count, 0, kHandSlots);
  // Marks slots, not ranks, so a slot serves one position of the row. For a pair of 9s against a
  // hand with one natural 9 and one wildcard, the first position takes the 9 and the second the
  // wildcard.
  std::array<bool, kHandSlots> used{};
  for (int k = 0; k < n; ++k) {
    const std::int32_t rank = row[static_cast<std::size_t>(kHintFirstCard + k)];
    int taken = -1;
    for (int i = 0; i < count && taken < 0; ++i) {
      const std::int32_t v = own.slots[static_cast<std::size_t>(i)].value;
      if (!used[i] && !CardIsWildcard(v) && CardRank(v) == rank) taken = i;
    }
    for (int i = 0; i < count && taken < 0; ++i)
      if (!used[i] && CardIsWildcard(own.slots[static_cast<std::size_t>(i)].value)) taken = i;
    // A position that finds no card is skipped; the remaining ones are still tried.
    if (taken < 0) continue;
    used[taken] = true;
    const std::int16_t image = own.slots[static_cast<std::size_t>(taken)].imageIndex;
    if (image >= 0) RaiseCard(c, image);
  }
}

// Lowers the hand first, so cards raised by an earlier hint don't mix with the next row. With
// nothing to beat it leaves the choice to SuggestLead; otherwise it searches once, keeps the rows
// while g_bHintsReady holds, and steps through them one row a press.
void Hint(Client& c) {
  TableState& t = c.table;
  PlayButtonSound(c, "\\..\\common\\pk\\sys110.wav");
  LowerOwnHand(c);
  if (t.g_vLastPlayType == 0) {
    SuggestLead(c);
    return;
  }
  if (!t.g_bHintsReady) {
    FindBeatingHints(t, static_cast<std::int16_t>(t.g_vLastPlayType), t.g_nLastPlayCount, t.g_LastPlayCards);
    t.g_bHintsReady = true;
  }
  // No row beats the play, so the hint becomes a pass, made through Operation_Click so that the
  // countdown is reset as for the button. Returning here also keeps the modulo below from dividing
  // by zero.
  if (t.g_nHintCount == 0) {
    Operation_Click(c, kPassButton);
    return;
  }
  if (t.g_nHintCursor >= 0 && t.g_nHintCursor < t.g_nHintCount) RaiseHintRow(c, t.g_nHintCursor);
  // Wraps round: with 3 rows the cursor runs 0, 1, 2, 0.
  t.g_nHintCursor = static_cast<std::int16_t>((t.g_nHintCursor + 1) % t.g_nHintCount);
}

void Pass(Client& c) {
  MainForm& f = c.Main();
  PlayButtonSound(c, "\\..\\common\\pk\\sys080.wav");
  // The record goes out only while the turn is the user's; the clock, the buttons and the hand are
  // put back either way.
  if (c.game.g_bMyTurn) {
    GameMessage m = PassRecord(c);
    QueueSendMsg(c, m);
  }
  c.sched.g_vTurnCountdown = false;
  HideClock(c);
  c.game.g_bMayPlayCards = false;
  for (int i = 0; i <= 2; ++i) f.Operation.At(i).SetVisible(false);
  LowerOwnHand(c);
  for (int i = 0; i <= 2; ++i) {
    f.Operation.At(i).SetEnabled(false);
    // The picture list is read in steps of three, so buttons 0, 1 and 2 take entries 0, 3 and 6.
    SetPictureFromRes(c, vb::CInt(At(c.pics.g_sOperationPics, 3 * i)), "GIF", f.Operation.At(i));
  }
}

// Swaps each seat's current cards for those of the trick before and starts Timerformer, whose tick
// swaps them back. In a play row, entry 27 holds the count and the entries before it the image
// indexes. What was hidden and what was put up is noted per seat, because the tick needs both to
// decide which cards return.
void ShowPreviousTrick(Client& c) {
  TableState& t = c.table;
  t.g_bPrevTrickIdle = false;
  for (int p = 0; p < kSeatCount; ++p) {
    forms::ControlArray<forms::Image>& images = SeatCardImages(c, p);
    auto& covered = At(t.g_vPrevTrickCovered, p);
    covered.fill(false);
    for (int j = 0; j < std::clamp<int>(t.g_CurPlayImg[p][27], 0, 27); ++j) {
      const std::int16_t index = t.g_CurPlayImg[p][j];
      forms::Image& card = images.At(index);
      // A current card that is already hidden is not marked, so the tick doesn't bring it back on
      // this account.
      if (card.Visible()) At(covered, index) = true;
      card.SetVisible(false);
    }
    auto& shown = At(t.g_vPrevTrickShown, p);
    shown.fill(false);
    for (int j = 0; j < std::clamp<int>(t.g_PrevPlayImg[p][27], 0, 27); ++j) {
      const std::int16_t index = t.g_PrevPlayImg[p][j];
      forms::Image& card = images.At(index);
      card.SetVisible(true);
      card.ZOrder(0);
      At(shown, index) = true;
    }
  }
  c.Main().Timerformer.SetEnabled(true);
}

}  // namespace

void Operation_Click(Client& c, int index) {
  GameState& g = c.game;
  if (!g.g_bLoggedIn) return;
  // This runs before the turn check below, so pressing pass stops the countdown and hides the
  // clock even when the turn is no longer the user's.
  if (index == kPassButton) {
    c.sched.g_nCountdown = c.session.g_nTurnSeconds;
    c.sched.g_vTurnCountdown = false;
    HideClock(c);
  }
  HideIllegalPlayNotice(c);
  if (index >= kPlayButton && index <= kPassButton) {
    if (!g.g_bMyTurn) return;
    // Reached only by play, hint or pass during the user's own turn; the sort, previous-trick and
    // lower buttons leave the timeout count alone.
    c.sched.g_nTimeoutCount = 0;
  }
  switch (index) {
    case kPlayButton: PlaySelectedCards(c, 0); break;
    case kHintButton: Hint(c); break;
    case kPassButton: Pass(c); break;
    case kSortButton:
      if (!g.g_bInGame) break;
      // Flipped before it is read, so successive presses alternate between the two arrangements.
      g.g_bAltArrange = !g.g_bAltArrange;
      if (g.g_bAltArrange) ArrangeHandAlt2(c, 0, c.table.custom[0].count, 0, 0);
      else ArrangeHandAlt1(c, 0, c.table.custom[0].count, 0, 0);
      break;
    case kPrevTrickButton:
      // The idle flag bars a second start while the view runs. A restart would find the current
      // cards hidden, clear their covered marks and lose track of what to bring back.
      if (g.g_bInGame && c.table.g_bPrevTrickIdle) ShowPreviousTrick(c);
      break;
    case kLowerButton: LowerOwnHand(c); break;
    default: break;
  }
}

// Switches its own timer off first, so each view ends with one tick.
void Timerformer_Timer(Client& c) {
  TableState& t = c.table;
  c.Main().Timerformer.SetEnabled(false);
  for (int p = 0; p < kSeatCount; ++p) {
    forms::ControlArray<forms::Image>& images = SeatCardImages(c, p);
    // What comes back: the current cards the view covered and any shown since (a play made while
    // the view ran); a play taken off meanwhile stays off.
    const int count = std::clamp<int>(t.g_CurPlayImg[p][27], 0, 27);
    auto& covered = At(t.g_vPrevTrickCovered, p);
    auto& shown = At(t.g_vPrevTrickShown, p);
    std::array<bool, 27> back{};
    for (int k = 0; k < count; ++k) {
      const std::int16_t index = t.g_CurPlayImg[p][k];
      // Decided before anything is hidden, since it reads Visible. A card that is visible but
      // marked as shown is there only because of the view, so visibility alone doesn't bring it
      // back.
      back[k] = At(covered, index) || (images.At(index).Visible() && !At(shown, index));
    }
    covered.fill(false);
    shown.fill(false);
    // Hiding comes before the loop that shows cards again: an image index that stands in both rows
    // is hidden here and then restored if its back entry is set.
    for (int k = 0; k < std::clamp<int>(t.g_PrevPlayImg[p][27], 0, 27); ++k) images.At(t.g_PrevPlayImg[p][k]).SetVisible(false);
    for (int k = 0; k < count; ++k) {
      if (!back[k]) continue;
      forms::Image& card = images.At(t.g_CurPlayImg[p][k]);
      card.SetVisible(true);
      card.ZOrder(0);
    }
    // The cards came back in front; the frames that mark their wildcards go over them again.
    const auto& frames = At(t.g_WildFrameImg, p);
    // Entry 5 of the row is the number of frames, entries 0 to 4 their image indexes.
    for (int j = 0; j < frames[5] && j < 5; ++j) {
      forms::Image& frame = c.Main().imgYqkuang.At(At(frames, j));
      if (frame.Visible()) frame.ZOrder(0);
    }
  }
  t.g_bPrevTrickIdle = true;
}

// Index 0 answers that the ace is shown, index 1 that it is given up. Either way both buttons go
// and bidding ends, so the offer is answered once.
void jiaoPai_Click(Client& c, int index) {
  MainForm& f = c.Main();
  GameMessage m(msg::kShowAce);
  const std::int32_t last = c.table.g_lLastDealtCard;
  if (index == 0) {
    m[show_ace::kAnswer] = show_ace::kShow;
    // Rank and suit are filled in only when the last dealt card is an ace; otherwise the record
    // keeps the values it was made with.
    if (CardRank(last) == show_ace::kAce) {
      m[show_ace::kAceRank] = show_ace::kAce;
      m[show_ace::kAceSuit] = CardSuitBits(last);
    }
  } else if (index == 1) {
    m[show_ace::kAnswer] = show_ace::kGiveUp;
  }
  m.SetSeatMask(c.table.custom[0].seatMask);
  QueueSendMsg(c, m);
  for (int i = 0; i <= 1; ++i) {
    f.jiaoPai.At(i).SetVisible(false);
    f.jiaoPai.At(i).SetEnabled(false);
  }
  c.game.g_bBidding = false;
  HideClock(c);
}

}  // namespace kavo
