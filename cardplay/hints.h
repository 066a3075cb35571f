// The hint search: the plays of the own hand that can follow the last play, row by row in the hint
// table, and the lead to suggest when the user leads freely. Ranks only: suits are never looked at
// and rows are not checked against the play rules (the own play checks what is finally played).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cardplay/play_rules.h"

namespace kavo {

struct TableState;

// Columns of a hint row: 0 the kind, 1..4 the ranks the first wildcards stand for, 5 onward the
// rank of each card, group after group in ascending rank.
inline constexpr int kHintKind = 0;
inline constexpr int kHintFirstWild = 1;
inline constexpr int kHintLastWild = 4;
inline constexpr int kHintFirstCard = 5;

// Fills t.g_Hints / t.g_nHintCount with the plays of the own hand (t.custom[0]) that follow a last
// play of this kind and these count cards (each rank x 256 + suit; a wildcard as the rank it stood
// for). A kind outside 1..6 searches nothing and leaves the table as it is.
void FindBeatingHints(TableState& t, std::int16_t kind, std::int16_t count, std::span<const std::int32_t> cards);

// One search pass: appends a row for every base rank from firstRank whose groupCount consecutive
// ranks the tally (index 0 the wildcards) fills with groupSize cards each. Rows stop at the table's
// last row.
void SearchCombos(TableState& t, std::int16_t kind, std::int16_t count, std::int16_t groupSize, std::int16_t groupCount,
                  std::int16_t firstRank, std::int16_t lastRank, RankTally& tally);

// The hand slots of the suggested lead: every card of the lowest rank from 5 to the ace held one
// to four times (wildcards at their own rank), else one card of the lowest rank held at all.
std::vector<int> PickLead(const TableState& t);

// SuggestLead (cardplay/own_play.h) raises these slots' cards 20 pixels above the resting line.

}  // namespace kavo
