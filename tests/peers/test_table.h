// The local test table: a game server for one client and three computer players. It answers the
// login, seats the user and the three, shuffles with a seed, deals, runs the black-ace call, plays
// whole hands (the computer players play the lowest play that beats the last one, or pass, and lead
// their lowest single), ends each hand with the props plug-in's end-of-hand record (code 46, for
// one seat in turn, the user's first) and its settlement, and deals the next once all four are
// ready. Every record of the client is checked as a server checks it: its fixed bytes, its seat and
// the check bytes the table gave it; the user's cards are counted, and a play that breaks the rules
// is logged and taken as a pass.
//
// It runs on top of a GameServerPeer (which accepts the connection and cuts the client's bytes into
// records) on the caller's thread: kavo_game_peer --table runs it as a program, tests on a thread of
// their own beside the client.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cardplay/table_state.h"
#include "tests/peers/game_server_peer.h"

namespace kavo::peers {

struct TestTableOptions {
  std::uint64_t seed = 1;
  int cardsPerSeat = 13;                             // 1..13 of the 54 cards to every seat
  std::chrono::milliseconds think{700};              // a computer player's pause before it acts
  std::chrono::milliseconds firstDeal{2000};         // from the seating to the first deal
  int turnSeconds = 15;                              // told to the client with the login and every turn
  int hands = 0;                                     // deal no more after this many (0: no limit)
  std::chrono::milliseconds userPatience{120'000};   // how long the table waits for the user to act
};

// What the table saw, for the tests.
struct TestTableReport {
  int handsDealt = 0;
  int handsSettled = 0;
  int userCalls = 0;        // answers to the call
  int userPlays = 0;        // plays taken
  int userWildPlays = 0;    // ... with a wildcard among the cards
  int userStandIns = 0;     // ... with a wildcard standing in for another rank
  int userPasses = 0;
  int userReadies = 0;
  std::vector<double> readySeconds;  // for each Ready of the user: seconds since the hand's last settlement
  int tricks = 0;
  int recordsChecked = 0;
  std::vector<std::string> problems;  // faults of the client's records and refused plays
};

// One card: rank 3..17, suit bit (0 for the jokers), whether it is wild this hand, and its own byte,
// which is the seat's index times 16 plus the card's number in that seat's deal, so the low four bits
// alone tell a card of the user's hand (the client sends only them back for a natural card).
struct TableCard {
  std::uint8_t rank = 0;
  std::uint8_t suit = 0;
  bool wild = false;
  std::uint8_t id = 0;
  std::uint8_t standsFor = 0;  // in a play: the rank a wildcard stands for (its own rank when it stands for none)

  std::int32_t Value() const;
  std::string Name() const;
};

// The seed's shuffle of the 54 cards for one hand, the same on every machine.
std::vector<TableCard> ShuffledDeck(std::uint64_t seed, int hand);

// The seed's deal of one hand: each seat's cards in the order dealt (both black aces always among
// them), and the seat that leads the first hand.
struct TableDeal {
  std::array<std::vector<TableCard>, 4> hands;
  int firstLeader = 0;
};
TableDeal DealHands(std::uint64_t seed, int hand, int cardsPerSeat);

class TestTable {
 public:
  TestTable(GameServerPeer& peer, TestTableOptions options, std::ostream& log);
  TestTable(const TestTable&) = delete;
  TestTable& operator=(const TestTable&) = delete;

  // Plays with the next client until it leaves (or Stop). 0, or 1 when the table saw a problem.
  int Run();
  void Stop() { stop_ = true; }

  TestTableReport Report() const;
  std::uint8_t UserSeat() const { return kUserSeat; }

 private:
  static constexpr int kUserSeat = 0;  // the user sits at seat mask 1; the computer players at 2, 4, 8
  struct Play {
    std::vector<TableCard> cards;
    std::int16_t kind = 0;
    int seat = -1;
  };
  enum class Answer { Record, TimedOut, Gone };

  // The hand.
  bool PlayHand(int hand);
  void Deal(int hand);
  bool Call();
  bool PlayTricks();
  void SendHandEnd();
  bool AwaitReadies();

  // The computer players.
  std::optional<Play> Choose(int seat);
  // The user's play or pass from its record; nothing when it is taken as a pass.
  std::optional<Play> UserPlay(const Record& r);
  std::optional<std::int16_t> Judge(const std::vector<TableCard>& cards, std::string& why);

  // Records.
  Answer Await(std::initializer_list<std::uint8_t> codes, std::chrono::milliseconds timeout, Record& got);
  void Pause(std::chrono::milliseconds ms);
  bool Check(const Record& r);
  void Send(Record r);
  Record Base(std::uint8_t code, int seat) const;
  Record UserInfo(int seat) const;
  Record SeatPlayed(int seat, int next, std::uint8_t trick, const Play* play) const;

  void Log(const std::string& line);
  void Problem(const std::string& what);
  int NextActive(int seat) const;
  bool HandOver() const;
  int Side(int seat) const;

  GameServerPeer& peer_;
  TestTableOptions options_;
  std::ostream& out_;
  std::atomic<bool> stop_{false};
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::size_t next_ = 0;  // the client's next record
  bool gone_ = false;
  std::array<std::uint8_t, 2> check_{};
  std::string account_;

  // The hand.
  std::array<std::vector<TableCard>, 4> dealt_{};  // each seat's cards as dealt
  std::array<std::vector<TableCard>, 4> hands_{};  // ... still held
  std::array<int, 2> blackAces_{-1, -1};  // the seats of the clubs and the spades ace
  std::array<bool, 4> shown_{};
  std::vector<int> out_order_;  // seats in the order they went out
  std::optional<Play> last_;    // the play to beat in this trick
  int leader_ = 0;
  std::int32_t multiplier_ = 1;
  std::uint32_t handTag_ = 0;
  std::chrono::steady_clock::time_point handEnded_{};
  std::array<double, 4> coins_{};
  std::array<int, 4> wins_{};
  std::array<int, 4> losses_{};
  TableState rules_{};  // the client's own play rules judge every play

  mutable std::mutex mutex_;
  TestTableReport report_;
};

}  // namespace kavo::peers
