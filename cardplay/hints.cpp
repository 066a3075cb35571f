// The hint search and the lead suggestion.
#include "cardplay/hints.h"

#include <algorithm>

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "cardplay/table_state.h"
#include "core/client.h"
#include "platform/errors/errors.h"

namespace kavo {

namespace {

constexpr int kLowestRank = 3;
constexpr int kHighestRank = 17;
constexpr int kAce = 14;
// Triples and fours are searched from the 5s up, and a lead is suggested from them.
constexpr std::int16_t kBombFirstRank = 5;
constexpr int kLeadFirstRank = 5;
constexpr int kHintRows = 31;
constexpr int kWildPool = 0;
// How far a suggested lead stands above the resting line.
constexpr int kLeadLiftPx = 20;

bool RankCounted(int rank) { return rank >= kLowestRank && rank <= kHighestRank; }

std::int16_t GroupSize(std::int16_t kind) {
  switch (kind) {
    case kKindSingle:
    case kKindRun: return 1;
    case kKindPair:
    case kKindPairRun: return 2;
    case kKindTriple: return 3;
    case kKindFour: return 4;
    default: return 0;
  }
}

}  // namespace

void SearchCombos(TableState& t, std::int16_t kind, std::int16_t count, std::int16_t groupSize, std::int16_t groupCount,
                  std::int16_t firstRank, std::int16_t lastRank, RankTally& tally) {
  if (t.custom[0].count < count || groupCount < 1 || groupSize < 1) return;
  const int cards = groupSize * groupCount;
  // The card columns run from 5 to 31.
  if (kHintFirstCard + cards > 32) return;
  for (int r = std::max<int>(firstRank, kLowestRank); r <= lastRank - groupCount + 1; ++r) {
    if (t.g_nHintCount >= kHintRows) return;
    RankTally left = tally;
    std::array<std::int32_t, 32> row{};
    int placed = 0;
    int wildColumn = kHintFirstWild;
    bool complete = false;
    for (int q = r; q < r + groupCount; ++q) {
      // A single group needs a natural card: wildcards alone never make a pair.
      if (groupCount == 1 && left[q] == 0) break;
      const int short_by = groupSize - std::min<int>(left[q], groupSize);
      left[q] = static_cast<std::int16_t>(std::max(0, left[q] - groupSize));
      if (short_by > 0) {
        if (left[kWildPool] < short_by) break;
        left[kWildPool] = static_cast<std::int16_t>(left[kWildPool] - short_by);
        for (int d = 0; d < short_by && wildColumn <= kHintLastWild; ++d) row[wildColumn++] = q;
      }
      for (int g = 0; g < groupSize; ++g) row[kHintFirstCard + placed++] = q;
      if (placed == cards) complete = true;
    }
    if (!complete) continue;
    row[kHintKind] = kind;
    t.g_Hints[t.g_nHintCount++] = row;
  }
}

void FindBeatingHints(TableState& t, std::int16_t kind, std::int16_t count, std::span<const std::int32_t> cards) {
  const std::int16_t groupSize = GroupSize(kind);
  if (groupSize == 0) return;
  // The last play is read no further than it is kept.
  const int n = std::clamp<int>(count, 0, static_cast<int>(std::min(cards.size(), t.g_LastPlayCards.size())));

  RankTally tally{};
  for (int i = 0; i < n; ++i) {
    const int rank = CardRank(cards[static_cast<std::size_t>(i)]);
    if (RankCounted(rank)) ++tally[rank];
  }
  // One above the lowest rank that holds exactly one group: what beats the last play starts there.
  int start = 0;
  for (int r = kLowestRank; r <= kHighestRank && start == 0; ++r)
    if (tally[r] == groupSize) start = r + 1;

  tally = {};
  const SeatRecord& own = t.custom[0];
  for (int k = 0; k < std::clamp<int>(own.count, 0, kHandSlots); ++k) {
    const std::int32_t v = own.slots[static_cast<std::size_t>(k)].value;
    if (CardIsWildcard(v)) ++tally[kWildPool];
    else if (RankCounted(CardRank(v))) ++tally[CardRank(v)];
  }

  t.g_nHintCount = 0;
  if (start != 0 && start <= kAce)
    SearchCombos(t, kind, static_cast<std::int16_t>(n), groupSize, static_cast<std::int16_t>(n / groupSize),
                 static_cast<std::int16_t>(start), kAce, tally);
  if (kind < kKindTriple) SearchCombos(t, kKindTriple, 3, 3, 1, kBombFirstRank, kAce, tally);
  if (kind < kKindFour) SearchCombos(t, kKindFour, 4, 4, 1, kBombFirstRank, kAce, tally);
}

std::vector<int> PickLead(const TableState& t) {
  const SeatRecord& own = t.custom[0];
  const int count = std::clamp<int>(own.count, 0, kHandSlots);
  RankTally tally{};
  for (int k = 0; k < count; ++k) {
    const int rank = CardRank(own.slots[static_cast<std::size_t>(k)].value);
    if (RankCounted(rank)) ++tally[rank];
  }
  auto slotsOf = [&](int rank, bool onlyOne) {
    std::vector<int> slots;
    for (int k = 0; k < count; ++k)
      if (CardRank(own.slots[static_cast<std::size_t>(k)].value) == rank) {
        slots.push_back(k);
        if (onlyOne) break;
      }
    return slots;
  };
  for (int r = kLeadFirstRank; r <= kAce; ++r)
    if (tally[r] >= 1 && tally[r] <= 4) return slotsOf(r, false);
  // A single is always a legal lead: without a rank to suggest, the lowest card goes alone.
  for (int r = kLowestRank; r <= kHighestRank; ++r)
    if (tally[r] > 0) return slotsOf(r, true);
  return {};
}

void SuggestLead(Client& c) {
  const SeatRecord& own = c.table.custom[0];
  for (int k : PickLead(c.table)) {
    const std::int16_t image = own.slots[static_cast<std::size_t>(k)].imageIndex;
    if (image < 0) continue;
    c.Main().cardImage0.At(image).SetTop(c.table.g_nHandTop - kLeadLiftPx);
  }
}

}  // namespace kavo
