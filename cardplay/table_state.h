// The per-seat hand model and the table's play state, indexed by display position (0 the user at
// the bottom, 1 left, 2 top, 3 right), and the hover and pressed flags of the table's buttons.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kavo {

inline constexpr int kSeatCount = 4;
inline constexpr int kHandSlots = 14;  // card slots of a seat, and members of each cardImage array

// One card of a seat's hand: its value and the card image that shows it.
struct CardSlot {
  std::int32_t value = 0;
  std::int16_t imageIndex = -1;  // -1: no image
};

struct SeatRecord {
  std::string name;             // the seat's account
  std::uint8_t seatMask = 0;    // 1, 2, 4 or 8
  std::int16_t anchorLeft = 0;  // where the seat's played cards are laid out, scaled pixels
  std::int16_t anchorTop = 0;
  std::array<CardSlot, kHandSlots> slots{};
  std::int16_t count = 0;  // cards of the seat
};

struct TableState {
  std::array<SeatRecord, kSeatCount> custom{};

  // Top of an unraised card of the user's hand.
  std::int16_t g_nHandTop = 0;
  // Card images of the play shown now and of the play before it, per position; element 27 is the
  // count.
  std::array<std::array<std::int16_t, 28>, kSeatCount> g_CurPlayImg{};
  std::array<std::array<std::int16_t, 28>, kSeatCount> g_PrevPlayImg{};
  // The previous-trick view is not running (the button may open it).
  bool g_bPrevTrickIdle = true;
  // Per position and card image: a current play's card that was showing when the previous-trick
  // view covered it. The view's end shows only these again, so a play that a trick end, a pass or
  // the turn took off the table meanwhile stays off.
  std::array<std::array<bool, kHandSlots>, kSeatCount> g_vPrevTrickCovered{};
  // Per position and card image: a previous play's card that the view itself showed. A position's
  // turn makes its previous play the same cards as its current one, which the turn took off; the
  // view's end must not count those as shown by a play made meanwhile.
  std::array<std::array<bool, kHandSlots>, kSeatCount> g_vPrevTrickShown{};
  // imgYqkuang indexes of the wildcard frames of each position's plays in this hand; element 5 is
  // the count.
  std::array<std::array<std::int16_t, 6>, kSeatCount> g_WildFrameImg{};
  // For positions 1..3 (element p - 1): the next free member of cardImage<p> in this hand.
  std::array<std::int16_t, 3> g_NextPlayImg{};
  // The next free cardImage0 member for a dealt card.
  std::int16_t g_nNextHandImg = 0;
  // The multiplier last written into lblBeishu.
  std::int32_t g_lShownMultiplier = 0;
  // The position whose speech bubble may still be shown.
  std::int16_t g_nLastPlayerPos = 0;
  // The last card dealt to the user (the call button looks at it).
  std::int32_t g_lLastDealtCard = 0;
  // The rank the hand's wildcards stand for; -1 none.
  std::int32_t g_lDealWildCard = 0;
  // The last play to beat, kept from the last play of another seat in this trick: its kind (0:
  // nothing to beat, the user leads freely), its card count, and its cards in the server's order,
  // each as rank x 256 + suit bit (a wildcard as the rank it stood for x 256).
  int g_vLastPlayType = 0;
  std::int16_t g_nLastPlayCount = 0;
  std::array<std::int32_t, 27> g_LastPlayCards{};

  // The hint search's state for the user's turn: the hint rows (column 0 the kind, 1..4 the ranks
  // the first wildcards stand for, 5 onward the rank of each card), how many are valid, the next
  // one to raise, and whether the search has run for this turn.
  std::array<std::array<std::int32_t, 32>, 31> g_Hints{};
  std::int16_t g_nHintCount = 0;
  std::int16_t g_nHintCursor = 0;
  bool g_bHintsReady = false;

  // The readings of the user's raised cards found by the last classification, one row each:
  // column 0 the kind, 1..4 the ranks the first wildcards stand for, 5 + i the rank of card i.
  // Only rows below the count are valid; the others keep what an earlier call left.
  std::array<std::array<std::int16_t, 32>, 10> g_Readings{};
  std::int16_t g_nReadingCount = 0;

  // Per position, read only by the settlement board's choice of its end sound.
  std::array<double, kSeatCount> g_dblSeatHandScore{};

  // Toolbar, play-button and call-button hover flags (the toolbar's pressed flags are GameState's).
  std::array<bool, 9> g_vAnNiuHover{};
  std::array<bool, 6> g_vOperationHover{};
  std::array<bool, 2> g_bJiaoPaiHover{};
  // The two phrase buttons show their hover pictures.
  bool g_bWord1Hover = false;
  bool g_bWord2Hover = false;
};

}  // namespace kavo
