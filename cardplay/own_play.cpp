// The own play: the raised cards are classified and compared with the last play, refused with the
// illegal-play notice, handed to the wildcard choice when they read several ways, or sent as one
// Play record and moved from the hand onto the table.
#include <algorithm>

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "cardplay/play_rules.h"
#include "core/client.h"
#include "core/transport.h"
#include "platform/errors/errors.h"
#include "ui/illegal_play_notice.h"
#include "ui/table_handlers.h"

namespace kavo {

namespace {

// The Play record's fields beyond the common header.
namespace play {
constexpr std::uint8_t kSubCodePass = 1;
constexpr std::uint8_t kSubCodePlay = 2;
constexpr std::size_t kWildcardCount = 16;
constexpr std::size_t kCardCount = 17;
constexpr std::size_t kKind = 18;
constexpr std::size_t kCardBytes = 20;
constexpr std::size_t kWildRecords = 40;
}  // namespace play

// The frames that mark wildcards on the table: imgYqkuang(0 .. 3).
constexpr int kWildFrames = 4;

bool IsRaised(Client& c, const CardSlot& slot) {
  return c.Main().cardImage0.At(slot.imageIndex).Top() < c.table.g_nHandTop;
}

// Bits 16..19 of a value: 0 a natural card, 1 a wildcard, anything else neither.
std::uint32_t WildBits(std::int32_t value) { return (static_cast<std::uint32_t>(value) >> 16) & 0x0F; }

int FramesInUse(const TableState& t) {
  int total = 0;
  for (const auto& seat : t.g_WildFrameImg) total += seat[5];
  return total;
}

// Where card i of n lies in a row laid out from the own anchor.
double RowLeft(Client& c, int count, double width, int i) {
  const double sx = c.settings.g_sngScaleX;
  return c.table.custom[0].anchorLeft - sx * 90 * (0.39 + 0.11 * count) + 0.22 * width * i;
}

// Step 9: which raised card takes each position of the reading, with the card bytes and the
// records of wildcards standing in. False when the cards cannot fill the reading.
bool PlaceCards(const RaisedCards& raised, const std::array<std::int16_t, 32>& row, PlayedFrom from, GameMessage& m,
                std::vector<RaisedCard>& placed) {
  const int n = raised.count();
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  int records = 0;
  for (int i = 0; i < n; ++i) {
    const std::int16_t r = At(row, kReadingFirstCard + i);
    int taken = -1;
    for (int e = 0; e < n && taken < 0; ++e)
      if (!used[e] && CardRank(raised.cards[e].value) == r) taken = e;
    const bool standsIn = taken < 0;
    for (int e = 0; e < n && taken < 0; ++e)
      if (!used[e] && CardIsWildcard(raised.cards[e].value)) taken = e;
    // Readings come from these very cards, so a position always finds one; if not, nothing goes.
    if (taken < 0) return false;
    used[taken] = true;
    const RaisedCard& card = raised.cards[taken];
    const auto v = static_cast<std::uint32_t>(card.value);
    const auto cardByte = static_cast<std::uint8_t>(v >> 24);
    const bool wholeByte = standsIn || from == PlayedFrom::WildcardChoice;
    m[play::kCardBytes + i] = wholeByte ? cardByte : static_cast<std::uint8_t>(cardByte & 0x0F);
    if (standsIn) {
      const std::size_t at = play::kWildRecords + 4 * static_cast<std::size_t>(records++);
      // The stood-for rank in the high four bits, the suit bit in the low four.
      m[at] = static_cast<std::uint8_t>(r * 16 + (v & 0x0F));
      m[at + 1] = static_cast<std::uint8_t>(v >> 8);
      m[at + 2] = static_cast<std::uint8_t>(v >> 16);
      m[at + 3] = cardByte;
    }
    placed.push_back(card);
  }
  return true;
}

// Steps 12 and 13: the played cards at the own anchor, wildcards framed while frames are free.
void MoveCardsToTable(Client& c, const std::vector<RaisedCard>& placed, PlayedFrom from) {
  MainForm& f = c.Main();
  TableState& t = c.table;
  const auto n = static_cast<int>(placed.size());
  const forms::Image& played = f.cardImage1.At(0);
  for (int i = 0; i < n; ++i) {
    const RaisedCard& card = placed[static_cast<std::size_t>(i)];
    forms::Image& p = f.cardImage0.At(card.imageIndex);
    p.SetVisible(false);
    p.SetWidth(played.Width());
    p.SetHeight(played.Height());
    p.SetTop(t.custom[0].anchorTop);
    p.SetLeft(RowLeft(c, n, p.Width(), i));
    p.SetVisible(true);
    // A wildcard shows its own face.
    ShowCardPicture(c, 0, card.imageIndex,
                    static_cast<std::int16_t>(CardRank(card.value) + 16 * BitIndex(CardSuitBits(card.value))));
    p.ZOrder(0);
    At(t.g_CurPlayImg[0], i) = card.imageIndex;
    if (from == PlayedFrom::OwnPlay) At(t.g_PrevPlayImg[0], i) = card.imageIndex;
    if (CardIsWildcard(card.value)) {
      const int frame = FramesInUse(t);
      if (frame < kWildFrames) {
        forms::Image& box = f.imgYqkuang.At(frame);
        box.SetTop(p.Top());
        box.SetLeft(p.Left());
        // The frame takes the card's size: at the small scale the design's frame would stand past
        // the card.
        box.SetWidth(p.Width());
        box.SetHeight(p.Height());
        box.SetVisible(true);
        box.ZOrder(0);
        auto& own = t.g_WildFrameImg[0];
        At(own, own[5]) = static_cast<std::int16_t>(frame);
        ++own[5];
      }
    }
  }
  At(t.g_CurPlayImg[0], 27) = static_cast<std::int16_t>(n);
}

// Step 14: the played cards leave the hand and the rest closes up.
void CloseUpHand(Client& c, const std::vector<RaisedCard>& placed) {
  SeatRecord& own = c.table.custom[0];
  const auto wasPlayed = [&](std::int16_t image) {
    return std::any_of(placed.begin(), placed.end(), [&](const RaisedCard& p) { return p.imageIndex == image; });
  };
  // Only the cards that went out: a raised card the play did not take stays in the hand.
  for (int k = 0; k < own.count;) {
    if (!wasPlayed(At(own.slots, k).imageIndex)) {
      ++k;
      continue;
    }
    for (int j = k; j + 1 < own.count; ++j) own.slots[j] = own.slots[j + 1];
    --own.count;
  }
  for (int i = 0; i < own.count; ++i) {
    forms::Image& q = c.Main().cardImage0.At(At(own.slots, i).imageIndex);
    q.SetVisible(false);
    q.SetLeft(RowLeft(c, own.count, q.Width(), i));
    q.SetVisible(true);
  }
  HideIllegalPlayNotice(c);
}

}  // namespace

std::vector<std::int32_t> RaisedCards::values() const {
  std::vector<std::int32_t> out;
  for (const RaisedCard& card : cards) out.push_back(card.value);
  return out;
}

RaisedCards SelectRaisedCards(Client& c) {
  RaisedCards raised;
  const SeatRecord& own = c.table.custom[0];
  for (std::uint32_t kind : {0u, 1u}) {
    for (int k = 0; k < own.count; ++k) {
      const CardSlot& slot = At(own.slots, k);
      if (WildBits(slot.value) == kind && IsRaised(c, slot)) raised.cards.push_back({slot.value, slot.imageIndex});
    }
  }
  raised.wildcards = static_cast<std::int16_t>(
      std::count_if(raised.cards.begin(), raised.cards.end(), [](const RaisedCard& r) { return CardIsWildcard(r.value); }));
  return raised;
}

bool ReadingPlayable(Client& c, int k, std::int16_t n) {
  const TableState& t = c.table;
  const auto& row = At(t.g_Readings, k);
  std::vector<std::int32_t> keys;
  for (int i = 0; i < n; ++i) keys.push_back(At(row, kReadingFirstCard + i));
  const auto lastKind = static_cast<std::int16_t>(t.g_vLastPlayType);
  return PlayBeats(keys, n, row[kReadingKind], t.g_LastPlayCards, t.g_nLastPlayCount, lastKind) || lastKind == 0;
}

GameMessage PassRecord(const Client& c) {
  GameMessage m(msg::kPlay);
  m.SetSeatMask(c.table.custom[0].seatMask);
  m.SetSubCode(play::kSubCodePass);
  return m;
}

void PlayReading(Client& c, const RaisedCards& raised, int k, PlayedFrom from) {
  MainForm& f = c.Main();
  const auto& row = At(c.table.g_Readings, k);

  // The turn clock stops and the play buttons go, whether or not the record goes out.
  c.sched.g_nCountdown = c.session.g_nTurnSeconds;
  c.game.g_bMayPlayCards = false;
  c.sched.g_vTurnCountdown = false;
  f.Number.SetVisible(false);
  f.Time_Img.SetVisible(false);
  for (int i = 0; i <= 2; ++i) {
    f.Operation.At(i).SetVisible(false);
    f.Operation.At(i).SetEnabled(false);
  }

  GameMessage m(msg::kPlay);
  m.SetSeatMask(c.table.custom[0].seatMask);
  m.SetSubCode(play::kSubCodePlay);
  m[play::kWildcardCount] = static_cast<std::uint8_t>(raised.wildcards);
  m[play::kCardCount] = static_cast<std::uint8_t>(raised.count());
  m[play::kKind] = static_cast<std::uint8_t>(row[kReadingKind]);
  std::vector<RaisedCard> placed;
  if (!PlaceCards(raised, row, from, m, placed)) return;

  if (!c.game.g_bMyTurn) return;
  QueueSendMsg(c, m);
  MoveCardsToTable(c, placed, from);
  CloseUpHand(c, placed);
}

void PlaySelectedCards(Client& c, int /*unused*/) {
  if (c.Main().Winsock1().State() != kSocketConnected) return;
  const RaisedCards raised = SelectRaisedCards(c);
  const std::int16_t n = raised.count();
  if (n == 0) return;
  const std::vector<std::int32_t> values = raised.values();
  if (ClassifyPlay(c.table, static_cast<std::int16_t>(c.table.g_vLastPlayType), n, values) == 0) {
    ShowIllegalPlayNotice(c);
    return;
  }
  if (c.table.g_nReadingCount > 1) {
    OpenWildcardChoice(c);
    return;
  }
  if (!ReadingPlayable(c, 0, n)) {
    ShowIllegalPlayNotice(c);
    return;
  }
  PlayReading(c, raised, 0, PlayedFrom::OwnPlay);
}

}  // namespace kavo
