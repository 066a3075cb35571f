// A started client at a full table (the user at seat 1, then 2, 4 and 8 at positions 1..3, seated
// by their user messages), and turn records as the server sends them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cardplay/hand_model.h"
#include "core/client.h"
#include "tests/core/dispatch_fixture.h"

namespace kavo::testing {

// A card of another seat's play: suit bit, own rank, and for a wildcard the rank it stands for.
struct PlayedCard {
  std::uint8_t suit;
  std::uint8_t rank;
  std::uint8_t standsFor = 0;  // 0: a natural card
};

// One turn record: who acted, who is next, the trick state, the play and the next turn's seconds.
struct Turn {
  std::uint8_t seat = 2;  // byte 6
  std::uint8_t next = 4;  // byte 11
  std::uint8_t trick = 0;  // byte 15
  std::uint8_t kind = 1;   // byte 18
  std::vector<PlayedCard> cards;
  std::uint32_t multiplier = 1;
  std::uint8_t seconds = 15;
  std::int16_t count = -1;  // byte 17 when it is not the number of cards

  GameMessage Record() const {
    GameMessage m(msg::kSeatPlayed);
    m.SetSeatMask(seat);
    m[11] = next;
    m.SetSubCode(trick);
    m[17] = static_cast<std::uint8_t>(count >= 0 ? count : static_cast<std::int16_t>(cards.size()));
    m[18] = kind;
    for (std::size_t j = 0; j < cards.size() && 20 + 4 * j + 3 < 68; ++j) {
      const PlayedCard& card = cards[j];
      m[20 + 4 * j] = static_cast<std::uint8_t>(card.suit | (card.standsFor << 4));
      m[21 + 4 * j] = card.rank;
      m[22 + 4 * j] = card.standsFor ? 1 : 0;
      m[23 + 4 * j] = static_cast<std::uint8_t>(j + 1);
    }
    m.SetU32le(68, multiplier);
    m[255] = seconds;
    return m;
  }
};

class TrickTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    StartedClient();
    const std::uint8_t seats[4] = {1, 2, 4, 8};
    const char* names[4] = {"me", "left", "top", "right"};
    for (int p = 0; p < 4; ++p) {
      GameMessage u(msg::kUserInfo);
      u.SetSeatMask(1);
      u[226] = seats[p];
      for (std::size_t i = 0; names[p][i]; ++i) u[16 + i] = static_cast<std::uint8_t>(names[p][i]);
      u[48] = 'm';
      u[49] = '2';
      u[64] = static_cast<std::uint8_t>(p % 2);
      u[96] = 100;
      u[210] = '0';
      u[211] = '0';
      u[218] = '0';
      u[219] = '1';
      ASSERT_FALSE(Dispatch(u));
    }
    // The deal gives every seat ten cards; the user's are 3 up to the queen.
    for (int k = 0; k < 10; ++k) {
      GameMessage card(msg::kDealCard);
      card.SetSeatMask(1);
      card.SetU32le(16, static_cast<std::uint32_t>(((k + 1) << 24) | ((3 + k) << 8) | (1 << (k % 4))));
      ASSERT_FALSE(Dispatch(card));
    }
    ASSERT_EQ(c().table.custom[0].count, 10);
    ASSERT_EQ(c().table.custom[3].count, 10);
    seamCalls.clear();
    seamCallsWithArgs.clear();
  }

  MainForm& m() { return c().Main(); }
  bool Play(const Turn& t) { return Dispatch(t.Record()); }
};

}  // namespace kavo::testing
