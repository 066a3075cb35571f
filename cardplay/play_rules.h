// The play rules: whether the cards the user raised form a legal play, of which kind, in how many
// ways their wildcards can be read, and whether a reading beats the last play on the table. No
// window and no network: the own play and the wildcard choice call them and show the outcome.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kavo {

struct TableState;

// Kind codes of a play; 5 and 6 are the bombs. The server may report 10 and above for another
// seat's play, which only a free lead follows.
inline constexpr std::int16_t kKindNone = 0;
inline constexpr std::int16_t kKindSingle = 1;
inline constexpr std::int16_t kKindPair = 2;
inline constexpr std::int16_t kKindRun = 3;
inline constexpr std::int16_t kKindPairRun = 4;
inline constexpr std::int16_t kKindTriple = 5;
inline constexpr std::int16_t kKindFour = 6;

// Columns of a reading row.
inline constexpr int kReadingKind = 0;
inline constexpr int kReadingFirstWild = 1;  // 1..4: the ranks the first four wildcards stand for
inline constexpr int kReadingFirstCard = 5;  // 5 + i: the rank given to card i

// Counters by rank: index r (3..17) the natural cards of rank r, index 0 the wildcards.
using RankTally = std::array<std::int16_t, 18>;

// Classifies count cards (natural cards first, then wildcards, each in hand order) against the
// kind of the last play, filling t.g_Readings / t.g_nReadingCount. 0 when the set is not a legal
// play; callers read the kind from row 0.
std::int16_t ClassifyPlay(TableState& t, std::int16_t lastKind, std::int16_t count, std::span<const std::int32_t> cards);

// Appends one reading for every window of groups consecutive ranks (at most up to topRank) that the
// tally fills with width cards per rank. True when one was appended and there are fewer than ten.
bool FindRunWithWilds(TableState& t, std::int16_t kind, std::int16_t width, std::int16_t groups, std::int16_t topRank,
                      RankTally& tally);

// Whether a reading (per-card ranks keys, count1 cards, kind1) beats the last play (prev as rank x
// 256 + suit, count2 cards, kind2). A reading is playable when this holds or the last kind is 0.
bool PlayBeats(std::span<const std::int32_t> keys, std::int16_t count1, std::int16_t kind1,
               std::span<const std::int32_t> prev, std::int16_t count2, std::int16_t kind2);

}  // namespace kavo
