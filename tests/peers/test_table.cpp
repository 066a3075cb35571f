/*
 * Plays the game server's part in a four-seat card game with one real client at the user's seat
 * and three computer players. Run takes the login and then repeats PlayHand, which deals, asks for
 * the call, plays the tricks and settles. Waiting for the client goes through Await, which takes
 * the peer's records in order, checks them and answers chat, even during a pause. A faulty record
 * or refused play is noted in report_ and the game goes on, but Run then returns 1. mutex_ guards
 * the report and the log; the cards, coins and turn state are used without it.
 */
#include "tests/peers/test_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <span>
#include <sstream>
#include <thread>

#include "cardplay/play_rules.h"
#include "platform/text/gbk.h"

namespace kavo::peers {

namespace {

using std::chrono::milliseconds;

constexpr std::uint8_t kDealCard = 1;
constexpr std::uint8_t kShowAceTurn = 2;
constexpr std::uint8_t kShowAce = 3;
constexpr std::uint8_t kSeatPlayed = 6;
constexpr std::uint8_t kPlay = 7;
constexpr std::uint8_t kSettlement = 9;
constexpr std::uint8_t kTableState = 16;
constexpr std::uint8_t kLogin = 18;
constexpr std::uint8_t kChat = 19;
constexpr std::uint8_t kUserInfo = 20;
constexpr std::uint8_t kUserReady = 23;
constexpr std::uint8_t kKeepAlive = 24;
constexpr std::uint8_t kReconnect = 28;
constexpr std::uint8_t kReconnectResult = 29;
constexpr std::uint8_t kPropEndOfHand = 46;

constexpr std::uint8_t kAce = 14;
constexpr std::uint8_t kClubs = 2;
constexpr std::uint8_t kSpades = 8;
constexpr std::uint32_t kStake = 100;
// Cards take four bytes each from byte 20, so twelve end at byte 67, just before the multiplier at
// 68.
constexpr int kMaxShownPlay = 12;   // cards of a play that fit before the multiplier's bytes
constexpr int kMaxRevealed = 11;    // cards a settlement record carries
constexpr milliseconds kDealGap{40};
constexpr milliseconds kCallPatience{15'000};
constexpr milliseconds kPoll{100};

// Seats are 0 to 3 in the code but one bit each in records and in the log: seat 2 is written as 4.
std::uint8_t Mask(int seat) { return static_cast<std::uint8_t>(1u << seat); }

// splitmix64: the same numbers from a seed on every machine and library.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The state is also the number returned, so equal starting states give equal sequences. Below
// needs n above 0.
struct Dice {
  std::uint64_t state;
  std::uint64_t Next() { return state = Mix(state); }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }
};

// The hand number goes into the upper half of the state, which gives each hand its own sequence
// under one seed. Calling this twice with the same arguments starts the same sequence again.
Dice HandDice(std::uint64_t seed, int hand) { return Dice{Mix(seed) ^ (static_cast<std::uint64_t>(hand) << 32)}; }

// A text in a record: one byte per character (accounts) or GBK bytes as they are.
void Put(Record& r, std::size_t at, std::string_view bytes, std::size_t room) {
  // Longer texts are cut at room, and no closing zero is written: a shorter text ends at the zeros
  // that Base left in the record.
  for (std::size_t i = 0; i < bytes.size() && i < room; ++i) r[at + i] = static_cast<std::uint8_t>(bytes[i]);
}
// Lowest byte first: 100 is written as 64 00 00 00.
void PutU32le(Record& r, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutU64le(Record& r, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) r[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A text that fills its whole field needs no closing zero; room ends it.
std::string Text(const Record& r, std::size_t at, std::size_t room) {
  std::string s;
  for (std::size_t i = 0; i < room && r[at + i] != 0; ++i) s += static_cast<char>(r[at + i]);
  return s;
}

// The three computer players and what the table says of them (GBK texts).
struct Player {
  const char* nickname;
  const char* avatar;  // m: a man's portrait, w: a woman's
  std::uint8_t sex;    // 1 man, 0 woman
  const char* location;
  const char* levelTitle;
  const char* title;
  const char* account;
  std::uint8_t level;
  double coins;
  std::uint64_t points;
  std::int32_t logins, disconnects, wins, losses;
};
// The first row is the user's. Its nickname and account are null because UserInfo takes both from
// the login.
const Player kPlayers[4] = {
    {nullptr, "m1", 1, "\xba\xbc\xd6\xdd", "\xd0\xc2\xca\xd6", "", nullptr, 5, 50000, 1237, 21, 0, 11, 8},
    // 小桃, 苏州, 侠客, 大侠
    {"\xd0\xa1\xcc\xd2", "w2", 0, "\xcb\xd5\xd6\xdd", "\xcf\xc0\xbf\xcd", "\xb4\xf3\xcf\xc0", "cpu2", 12, 61200, 1274,
     22, 1, 12, 8},
    // 老王, 成都, 书生
    {"\xc0\xcf\xcd\xf5", "m4", 1, "\xb3\xc9\xb6\xbc", "\xca\xe9\xc9\xfa", "", "cpu3", 3, 47300, 1348, 24, 0, 14, 8},
    // 月光, 杭州, 高手
    {"\xd4\xc2\xb9\xe2", "w7", 0, "\xba\xbc\xd6\xdd", "\xb8\xdf\xca\xd6", "", "cpu4", 20, 31050, 1496, 28, 2, 18, 8},
};

const char* SuitName(std::uint8_t suit) {
  switch (suit) {
    case 1: return "D";
    case 2: return "C";
    case 4: return "H";
    case 8: return "S";
    default: return "";
  }
}

// Ranks 11 to 17 index the table from 0: 14 gives names[3], the ace, and 15 gives the two, which
// ranks above it.
std::string RankName(int rank) {
  static const char* const names[] = {"J", "Q", "K", "A", "2", "small joker", "big joker"};
  if (rank >= 3 && rank <= 10) return std::to_string(rank);
  if (rank >= 11 && rank <= 17) return names[rank - 11];
  return "?" + std::to_string(rank);
}

std::string Cards(const std::vector<TableCard>& cards) {
  std::string s;
  for (const TableCard& c : cards) s += (s.empty() ? "" : " ") + c.Name();
  return s.empty() ? "-" : s;
}

// The rank each card takes in a play: a wildcard the rank it stands for.
std::vector<std::int32_t> PlayRanks(const std::vector<TableCard>& cards) {
  std::vector<std::int32_t> ranks;
  for (const TableCard& c : cards) ranks.push_back(c.wild ? c.standsFor : c.rank);
  return ranks;
}

}  // namespace

// Packs suit, rank, wild flag and id from the lowest byte up: a wild queen of hearts with id 3 is
// 0x03010C04. The rank it stands for is not included.
std::int32_t TableCard::Value() const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(suit) | (static_cast<std::uint32_t>(rank) << 8) |
                                   (wild ? 1u << 16 : 0u) | (static_cast<std::uint32_t>(id) << 24));
}

std::string TableCard::Name() const {
  std::string s = rank >= 16 ? RankName(rank) : RankName(rank) + SuitName(suit);
  if (wild) s += standsFor && standsFor != rank ? "*(" + RankName(standsFor) + ")" : "*";
  return s;
}

// The deck is built in a fixed order, then the wildcard rank is drawn, then the shuffle. Changing
// the order or number of draws would change the hands that a seed gives.
std::vector<TableCard> ShuffledDeck(std::uint64_t seed, int hand) {
  std::vector<TableCard> deck;
  for (std::uint8_t rank = 3; rank <= 15; ++rank)
    for (std::uint8_t suit : {1, 2, 4, 8}) deck.push_back(TableCard{rank, suit, false, 0, 0});
  deck.push_back(TableCard{16, 0, false, 0, 0});
  deck.push_back(TableCard{17, 0, false, 0, 0});
  Dice dice = HandDice(seed, hand);
  // The hand's wildcards: the two red cards of one rank from 3 to the king.
  const auto wildRank = static_cast<std::uint8_t>(3 + dice.Below(11));
  for (TableCard& c : deck)
    if (c.rank == wildRank && (c.suit == 1 || c.suit == 4)) c.wild = true;
  // Swaps each place, from the last down, with one at or below it. The bound i + 1 lets a card
  // stay where it is.
  for (std::size_t i = deck.size() - 1; i > 0; --i) std::swap(deck[i], deck[dice.Below(i + 1)]);
  return deck;
}

TestTable::TestTable(GameServerPeer& peer, TestTableOptions options, std::ostream& log)
    : peer_(peer), options_(options), out_(log) {
  // Thirteen cards for four seats take 52 of the 54, and a card's place in its hand must fit in
  // the four low bits of its id.
  options_.cardsPerSeat = std::clamp(options_.cardsPerSeat, 1, 13);
  const std::uint64_t m = Mix(options_.seed);
  // The remainder is at most 0xED, so both bytes lie between 0x11 and 0xFE. They are never 0,
  // which tells them from the zero bytes expected in a login or leave record.
  check_ = {static_cast<std::uint8_t>(0x11 + m % 0xEE), static_cast<std::uint8_t>(0x11 + (m >> 8) % 0xEE)};
  for (int s = 0; s < 4; ++s) coins_[s] = kPlayers[s].coins;
}

TestTableReport TestTable::Report() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return report_;
}

// Takes mutex_ itself, so the caller must not hold it. A time of 12345 ms is printed as 12.345.
void TestTable::Log(const std::string& line) {
  const auto ms = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started_).count();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%4lld.%03lld ", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000));
  std::lock_guard<std::mutex> lock(mutex_);
  out_ << stamp << line << std::endl;
}

// The inner scope releases the lock before Log takes it again; holding it across the call would
// deadlock.
void TestTable::Problem(const std::string& what) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    report_.problems.push_back(what);
  }
  Log("problem: " + what);
}

// ---- records ------------------------------------------------------------------------------------

Record TestTable::Base(std::uint8_t code, int seat) const {
  // Starts from a zeroed record. A seat of -1 leaves the seat byte 0, for answers that belong to
  // no seat. The two check bytes are the ones Check expects back from the client.
  Record r{};
  r[3] = code;
  r[6] = seat >= 0 ? Mask(seat) : 0;
  r[260] = check_[0];
  r[261] = check_[1];
  return r;
}

void TestTable::Send(Record r) { peer_.Send(r); }

// Needs account_ to be set for the user's seat, so Run reads the login first. Wins, losses and
// coins include the hands settled at this table.
Record TestTable::UserInfo(int seat) const {
  const Player& p = kPlayers[seat];
  // The record is addressed to the user: byte 6 is its seat, byte 226 the seat described.
  Record r = Base(kUserInfo, kUserSeat);
  const std::string account = seat == kUserSeat ? account_ : p.account;
  Put(r, 16, seat == kUserSeat ? account_ : p.nickname, 31);
  Put(r, 48, p.avatar, 15);
  r[64] = p.sex;
  Put(r, 72, p.location, 8);
  PutU64le(r, 80, p.points);
  PutU64le(r, 88, 0);
  PutU64le(r, 96, static_cast<std::uint64_t>(coins_[seat]));
  Put(r, 112, p.levelTitle, 16);
  PutU32le(r, 152, static_cast<std::uint32_t>(p.logins));
  PutU32le(r, 156, static_cast<std::uint32_t>(p.disconnects));
  PutU32le(r, 160, static_cast<std::uint32_t>(p.wins + wins_[seat]));
  PutU32le(r, 164, static_cast<std::uint32_t>(p.losses + losses_[seat]));
  Put(r, 168, account, 15);
  Put(r, 184, p.title, 24);
  r[208] = seat == kUserSeat ? 0 : 1;  // the computer players sit down ready
  Put(r, 210, "00", 8);
  Put(r, 218, seat % 2 == 0 ? "01" : "02", 8);
  r[226] = Mask(seat);
  return r;
}

// One record tells both what a seat did and whose turn follows. A null play is a pass, next of -1
// means that the hand is over, and trick is 1 when the next seat may lead freely.
Record TestTable::SeatPlayed(int seat, int next, std::uint8_t trick, const Play* play) const {
  Record r = Base(kSeatPlayed, seat);
  r[11] = next >= 0 ? Mask(next) : 0;
  r[15] = trick;
  if (play) {
    r[17] = static_cast<std::uint8_t>(play->cards.size());
    r[18] = static_cast<std::uint8_t>(play->kind);
    for (std::size_t j = 0; j < play->cards.size(); ++j) {
      const TableCard& c = play->cards[j];
      // A wildcard's rank to stand for goes in the upper four bits, above the suit: a heart played
      // as a 9 gives 0x94. Other cards carry the bare suit. UserPlay unpacks the same form.
      r[20 + 4 * j] = static_cast<std::uint8_t>(c.suit | (c.wild ? (c.standsFor & 0x0F) << 4 : 0));
      r[21 + 4 * j] = c.rank;
      r[22 + 4 * j] = c.wild ? 1 : 0;
      r[23 + 4 * j] = c.id;
    }
  }
  PutU32le(r, 68, static_cast<std::uint32_t>(multiplier_));
  r[255] = static_cast<std::uint8_t>(options_.turnSeconds);
  return r;
}

// Gathers the faults of a record into one problem line. A false result does not discard the
// record: Await still hands it on, and only the chat echo depends on it.
bool TestTable::Check(const Record& r) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++report_.recordsChecked;
  }
  const std::uint8_t code = r[3];
  std::ostringstream what;
  // The length written so far serves as the flag for "a fault was found", both for the separator
  // here and for the result below.
  auto fault = [&](const std::string& s) { what << (what.tellp() > 0 ? "; " : "") << s; };
  if (r[0] != 0 || r[1] != 0) fault("bytes 0 and 1 are not 0");
  const bool own = code == kShowAce || code == kPlay || code == kTableState || code == kChat || code == kKeepAlive;
  if (code == kLogin || code == kReconnect) {
    if (r[6] != 0) fault("seat byte " + std::to_string(r[6]) + " in a login record");
    // A login comes before the table has given its check bytes, so zeros are expected there. For a
    // reconnection the bytes are not compared.
    const std::array<std::uint8_t, 2> want = code == kLogin ? std::array<std::uint8_t, 2>{} : check_;
    if (code == kLogin && (r[260] != want[0] || r[261] != want[1])) fault("check bytes in the login record");
  } else if (own) {
    // A leave record is expected with zero check bytes, unlike the other records sent from the
    // table.
    const bool leave = code == kTableState && r[15] == 0;
    if (r[2] != 0) fault("byte 2 is " + std::to_string(r[2]));
    if (r[6] != Mask(kUserSeat)) fault("seat byte " + std::to_string(r[6]) + ", the user sits at 1");
    const std::array<std::uint8_t, 2> want = leave ? std::array<std::uint8_t, 2>{} : check_;
    if (r[260] != want[0] || r[261] != want[1])
      fault("check bytes " + std::to_string(r[260]) + " " + std::to_string(r[261]) + ", the table gave " +
            std::to_string(want[0]) + " " + std::to_string(want[1]));
    // Deal writes the hand tag into these four bytes of a dealt card; the user's records must
    // leave them 0. One message is enough, hence the break.
    for (std::size_t i = 268; i < 272; ++i)
      if (r[i] != 0) {
        fault("a hand tag in a record that carries none");
        break;
      }
  }
  if (what.tellp() > 0) {
    Problem("record code " + std::to_string(code) + ": " + what.str());
    return false;
  }
  return true;
}

// Returns the first record whose code is in the list. Others met on the way are handled here and
// used up, so a later call will not see them. The timeout covers the whole wait, however many
// records pass.
TestTable::Answer TestTable::Await(std::initializer_list<std::uint8_t> codes, milliseconds timeout, Record& got) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (stop_ || gone_) return Answer::Gone;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return Answer::TimedOut;
    // Short slices let stop_ and a lost connection be noticed. The extra millisecond makes up for
    // the cast, which cuts 0.4 ms to 0 and would make the loop spin until the deadline.
    const auto slice = std::min<milliseconds>(kPoll, std::chrono::duration_cast<milliseconds>(deadline - now) + milliseconds(1));
    const std::optional<Record> r = peer_.WaitForRecord(next_, slice);
    if (!r) {
      // The last look with no waiting catches a record that arrived just before the connection
      // closed; the client counts as gone only when none is left to read. Before a first client,
      // nobody can have left.
      if (peer_.ClientsAccepted() > 0 && !peer_.ClientConnected() && !peer_.WaitForRecord(next_, milliseconds(0))) {
        Log("the client left");
        gone_ = true;
        return Answer::Gone;
      }
      continue;
    }
    ++next_;
    const bool sound = Check(*r);
    const std::uint8_t code = (*r)[3];
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
      // Handed over even when Check found a fault, so one bad byte does not stall the game.
      got = *r;
      return Answer::Record;
    }
    if (code == kKeepAlive) continue;
    if (code == kChat) {
      Log("chat from the user: " + GbkToUtf8(Text(*r, 16, 200)));  // readable in the log
      // The table passes the line on to its seats, the sender's own included.
      if (sound) {
        Record echo = *r;
        echo[260] = check_[0];
        echo[261] = check_[1];
        Send(echo);
      }
    } else if (code == kTableState && (*r)[15] == 0) {
      Log("the user leaves the table");
    } else if (code != kShowAce && code != kPlay && code != kTableState && code != kLogin && code != kReconnect) {
      Log("a record of the props plug-in (code " + std::to_string(code) + "), not for this table");
    } else {
      // A known code at the wrong moment is a problem, such as a play sent while a computer player
      // is thinking.
      Problem("record code " + std::to_string(code) + " sub-code " + std::to_string((*r)[15]) +
              " when the table does not wait for it");
    }
  }
}

// An empty list matches no code, so this waits the full time while keep-alives and chat are still
// served. It ends early when the client leaves or the table stops, so callers that go on must look
// at gone_.
void TestTable::Pause(milliseconds ms) {
  Record ignored{};
  Await({}, ms, ignored);
}

// ---- the session --------------------------------------------------------------------------------

int TestTable::Run() {
  // This wait has no limit of its own; a stop before a client comes gives the result 0.
  while (!peer_.WaitForClient(kPoll))
    if (stop_) return 0;
  Record login{};
  if (Await({kLogin, kReconnect}, milliseconds(30'000), login) != Answer::Record) {
    Problem("no login from the client");
    return 1;
  }
  // After the refusal no hand is played, and control goes on to the closing loop, which reads
  // until the client leaves.
  if (login[3] == kReconnect) {
    Log("a reconnection, but this table has no hand to go back to: refused");
    Record r = Base(kReconnectResult, -1);
    r[15] = 2;
    Send(r);
  } else {
    // Set before the UserInfo records below, which carry the account as the user's name.
    account_ = Text(login, 16, 16);
    Log("login of \"" + account_ + "\": accepted, " + std::to_string(options_.turnSeconds) + " seconds a turn");
    Record answer = Base(kLogin, -1);
    answer[11] = static_cast<std::uint8_t>(options_.turnSeconds);
    answer[15] = 1;
    Send(answer);
    for (int s = 0; s < 4; ++s) Send(UserInfo(s));
    Log("seated: the user at seat 1, the computer players at 2, 4 and 8");
    Pause(options_.firstDeal);
    for (int hand = 1; !gone_ && !stop_; ++hand) {
      if (!PlayHand(hand)) break;
    }
  }
  if (!gone_ && !stop_) Log("no more hands at this table");
  // After the last hand the table keeps reading, so chat is still echoed and the client's
  // departure is noticed.
  while (!gone_ && !stop_) {
    Record r{};
    if (Await({kTableState}, milliseconds(500), r) == Answer::Record)
      Log(r[15] == 1 ? "the user is ready, but no hand follows" : "the user leaves the table");
  }
  return Report().problems.empty() ? 0 : 1;
}

// Returns whether another hand may follow. With hands set to 2, the second returns false after its
// settlement, without waiting for the user to be ready; 0 sets no limit.
bool TestTable::PlayHand(int hand) {
  Deal(hand);
  if (!Call() || !PlayTricks()) return false;
  SendHandEnd();
  if (options_.hands > 0 && hand >= options_.hands) return false;
  return AwaitReadies();
}

// Depends only on its arguments, so the same seed, hand and card count give the same deal wherever
// it is called.
TableDeal DealHands(std::uint64_t seed, int hand, int cardsPerSeat) {
  std::vector<TableCard> deck = ShuffledDeck(seed, hand);
  const std::size_t dealt = static_cast<std::size_t>(4 * std::clamp(cardsPerSeat, 1, 13));
  auto blackAce = [](const TableCard& c) { return c.rank == kAce && (c.suit == kClubs || c.suit == kSpades); };
  // Both black aces are always dealt, so every hand has its sides and its call.
  for (std::size_t i = dealt; i < deck.size(); ++i) {
    // A black ace left in the undealt part changes places with the last dealt card that is not
    // one. Skipping black aces keeps the second swap from pushing the first ace out again.
    if (!blackAce(deck[i])) continue;
    for (std::size_t j = dealt; j-- > 0;) {
      if (blackAce(deck[j])) continue;
      std::swap(deck[i], deck[j]);
      break;
    }
  }
  TableDeal deal;
  for (std::size_t i = 0; i < dealt; ++i) {
    const int s = static_cast<int>(i % 4);
    TableCard c = deck[i];
    // The seat goes in the upper four bits and the place in the hand in the lower: the third card
    // of seat 2 gets 0x22. Ids are therefore unique within a deal, and the lower bits index the
    // hand as dealt.
    c.id = static_cast<std::uint8_t>(s << 4 | static_cast<int>(deal.hands[s].size()));
    c.standsFor = c.rank;
    deal.hands[s].push_back(c);
  }
  Dice dice = HandDice(seed, hand);
  // This is the same sequence ShuffledDeck began with, and its first number chose the wildcard
  // rank. The leader comes from the number after it.
  dice.Next();
  deal.firstLeader = static_cast<int>(dice.Below(4));
  return deal;
}

void TestTable::Deal(int hand) {
  const TableDeal deal = DealHands(options_.seed, hand, options_.cardsPerSeat);
  // From the second hand on, the seat that went out first last time leads. This has to be read
  // before out_order_ is cleared.
  leader_ = hand == 1 ? deal.firstLeader : out_order_.empty() ? leader_ : out_order_.front();
  out_order_.clear();
  last_.reset();
  multiplier_ = 1;
  shown_ = {};
  blackAces_ = {-1, -1};
  handTag_ = static_cast<std::uint32_t>(Mix(options_.seed + static_cast<std::uint64_t>(hand)));
  dealt_ = deal.hands;
  for (int s = 0; s < 4; ++s)
    for (const TableCard& c : dealt_[s]) {
      if (c.rank == kAce && c.suit == kClubs) blackAces_[0] = s;
      if (c.rank == kAce && c.suit == kSpades) blackAces_[1] = s;
    }
  // hands_ shrinks as cards are played while dealt_ stays whole, because the user's card bytes
  // refer to places in the hand as dealt.
  hands_ = dealt_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++report_.handsDealt;
  }
  std::string wild;
  // The deck is built again because the deal does not name the wildcard rank, and with few cards a
  // seat the wildcards may not have been dealt.
  for (const TableCard& c : ShuffledDeck(options_.seed, hand))
    if (c.wild) wild = RankName(c.rank);
  Log("hand " + std::to_string(hand) + ": " + std::to_string(options_.cardsPerSeat) + " cards a seat, the red " +
      wild + "s are wild, seat " + std::to_string(Mask(leader_)) + " leads");
  for (int s = 0; s < 4; ++s) Log("  seat " + std::to_string(Mask(s)) + ": " + Cards(dealt_[s]));

  // The user's cards, highest first as the client orders a hand (which it sorts only once ten
  // cards are in); a black ace comes last, where the call button looks for it.
  std::vector<TableCard> order = dealt_[kUserSeat];
  // The mask keeps rank and suit and drops the wild flag and id. The queen of hearts, 0x0C04,
  // comes before the queen of diamonds, 0x0C01.
  std::stable_sort(order.begin(), order.end(), [](const TableCard& a, const TableCard& b) {
    return (a.Value() & 0xFFFF) > (b.Value() & 0xFFFF);
  });
  // The stable form keeps the order just sorted within both groups.
  std::stable_partition(order.begin(), order.end(), [](const TableCard& c) {
    return !(c.rank == kAce && (c.suit == kClubs || c.suit == kSpades));
  });
  for (const TableCard& c : order) {
    Record r = Base(kDealCard, kUserSeat);
    PutU32le(r, 16, static_cast<std::uint32_t>(c.Value()));
    PutU32le(r, 268, handTag_);
    Send(r);
    Pause(kDealGap);
  }
}

bool TestTable::Call() {
  // Asks each seat once, from the leader on. Only a client that is gone gives false; a timeout or
  // an odd answer is noted and treated as a pass.
  for (int k = 0; k < 4 && !gone_; ++k) {
    const int seat = (leader_ + k) % 4;
    Send(Base(kShowAceTurn, seat));
    std::vector<std::uint8_t> shows;
    if (seat == kUserSeat) {
      Record r{};
      const Answer a = Await({kShowAce}, kCallPatience, r);
      if (a == Answer::Gone) return false;
      if (a == Answer::TimedOut) {
        Problem("the user did not answer the call");
        continue;
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++report_.userCalls;
      }
      const std::uint8_t suit = r[13];
      // A show counts only if the named ace was dealt to the user, which blackAces_ tells: entry 0
      // is the seat with clubs, entry 1 the one with spades.
      if (r[11] == 1 && r[12] == kAce && (suit == kClubs || suit == kSpades) &&
          blackAces_[suit == kClubs ? 0 : 1] == kUserSeat) {
        shows.push_back(suit);
      } else if (r[11] == 1) {
        Log("the user shows, but no black ace of its own: taken as a pass");
      } else if (r[11] != 2) {
        Problem("a call answer " + std::to_string(r[11]) + ": taken as a pass");
      }
    } else {
      Pause(options_.think);
      // A computer player shows a black ace it holds when the seed's die says so.
      Dice dice = HandDice(options_.seed ^ 0xACE, static_cast<int>(handTag_ % 1000) + seat);
      // The sequence depends on the seed, the hand's tag and the seat, so calls repeat from run to
      // run. Two of the three results show the ace, and a seat with both draws once for each.
      for (int a = 0; a < 2; ++a)
        if (blackAces_[a] == seat && dice.Below(3) != 0) shows.push_back(a == 0 ? kClubs : kSpades);
    }
    for (std::uint8_t suit : shows) {
      Record r = Base(kShowAce, seat);
      r[12] = kAce;
      r[13] = suit;
      Send(r);
      // One shown ace is enough to double the hand's total in SendHandEnd.
      shown_[seat] = true;
      Log("seat " + std::to_string(Mask(seat)) + " shows the black ace " + std::string(SuitName(suit)));
    }
    if (shows.empty()) Log("seat " + std::to_string(Mask(seat)) + " does not show");
  }
  return !gone_;
}

// Looks at the following seats in turn and at the seat itself last, so a lone seat with cards gets
// the turn back. If all hands are empty, the seat given is returned.
int TestTable::NextActive(int seat) const {
  for (int k = 1; k <= 4; ++k) {
    const int s = (seat + k) % 4;
    if (!hands_[s].empty()) return s;
  }
  return seat;
}

// Holds only after Deal has found the aces. With aces at seats 0 and 2, those two are side 0 and
// seats 1 and 3 are side 1.
int TestTable::Side(int seat) const {
  // The seats of the two black aces play together; one seat with both plays alone.
  return seat == blackAces_[0] || seat == blackAces_[1] ? 0 : 1;
}

// One complete side must be out. A seat playing alone ends the hand by going out itself, or loses
// when the other three have.
bool TestTable::HandOver() const {
  for (int side = 0; side < 2; ++side) {
    bool allOut = true;
    for (int s = 0; s < 4; ++s)
      if (Side(s) == side && !hands_[s].empty()) allOut = false;
    if (allOut) return true;
  }
  return false;
}

bool TestTable::PlayTricks() {
  // The opening record: the leader's turn to lead freely (its pass shows no bubble).
  Send(SeatPlayed(leader_, leader_, 1, nullptr));
  // From here last_ is the play to beat, empty for a free lead, and passes counts the passes since
  // it.
  int current = leader_;
  int passes = 0;
  last_.reset();
  for (;;) {
    // Left empty, this means a pass. A real pass, a timeout and a refused play therefore take the
    // same path below.
    Play play;
    if (current == kUserSeat) {
      Record r{};
      const Answer a = Await({kPlay}, options_.userPatience, r);
      if (a == Answer::Gone) return false;
      if (a == Answer::TimedOut) {
        Problem("the user did not play: taken as a pass");
      } else if (std::optional<Play> p = UserPlay(r)) {
        play = *p;
      }
    } else {
      Pause(options_.think);
      if (gone_) return false;
      if (std::optional<Play> p = Choose(current)) play = *p;
    }
    const std::string who = "seat " + std::to_string(Mask(current));
    if (!play.cards.empty()) {
      std::vector<TableCard>& hand = hands_[current];
      // Matched by id, because a wildcard in the play may have another standsFor than the copy in
      // the hand.
      for (const TableCard& c : play.cards)
        hand.erase(std::remove_if(hand.begin(), hand.end(), [&](const TableCard& h) { return h.id == c.id; }),
                   hand.end());
      play.seat = current;
      // Doubled before the record is built, so SeatPlayed already carries the new multiplier.
      if (play.kind >= kKindTriple) multiplier_ *= 2;
      last_ = play;
      passes = 0;
      Log(who + " plays " + Cards(play.cards) + " (kind " + std::to_string(play.kind) + ")");
      if (hand.empty()) {
        out_order_.push_back(current);
        Log(who + " is out, place " + std::to_string(out_order_.size()));
      }
      // Tested after the cards are removed and before a next seat is sought; the last record of
      // the hand names none.
      if (HandOver()) {
        Send(SeatPlayed(current, -1, 0, &play));
        return true;
      }
      const int next = NextActive(current);
      Send(SeatPlayed(current, next, 0, &play));
      current = next;
      continue;
    }
    if (!last_) {
      // Only a refused lead gets here: the free lead goes on to the next seat.
      const int next = NextActive(current);
      Send(SeatPlayed(current, next, 1, nullptr));
      current = next;
      continue;
    }
    ++passes;
    int active = 0;
    for (int s = 0; s < 4; ++s) active += hands_[s].empty() ? 0 : 1;
    const bool lastStillIn = !hands_[last_->seat].empty();
    // The trick ends when all seats that could answer have passed. With four seats holding cards,
    // one of them the last player's, that takes 3 passes. If that play emptied its hand, three
    // seats remain and all 3 must pass.
    if (passes >= active - (lastStillIn ? 1 : 0)) {
      // A winner without cards cannot lead, so the lead moves to the next seat that still holds
      // some.
      const int lead = lastStillIn ? last_->seat : NextActive(last_->seat);
      Log(who + " passes; seat " + std::to_string(Mask(last_->seat)) + " takes the trick" +
          (lead != last_->seat ? ", seat " + std::to_string(Mask(lead)) + " leads" : ""));
      Send(SeatPlayed(current, lead, 1, nullptr));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++report_.tricks;
      }
      last_.reset();
      passes = 0;
      current = lead;
    } else {
      Log(who + " passes");
      const int next = NextActive(current);
      Send(SeatPlayed(current, next, 0, nullptr));
      current = next;
    }
  }
}

// ---- judging plays ------------------------------------------------------------------------------

std::optional<std::int16_t> TestTable::Judge(const std::vector<TableCard>& cards, std::string& why) {
  // Natural cards are listed first and wildcards after them for ClassifyPlay. Each wildcard must
  // already have its standsFor, since the reading is picked by it further down.
  std::vector<std::int32_t> values;
  for (const TableCard& c : cards)
    if (!c.wild) values.push_back(c.Value());
  for (const TableCard& c : cards)
    if (c.wild) values.push_back(c.Value());
  const std::int16_t lastKind = last_ ? last_->kind : 0;
  const auto n = static_cast<std::int16_t>(cards.size());
  if (ClassifyPlay(rules_, lastKind, n, values) == 0) {
    why = "not a play of the rules";
    return std::nullopt;
  }
  std::vector<std::int32_t> ranks = PlayRanks(cards);
  std::sort(ranks.begin(), ranks.end());
  std::vector<std::int32_t> prev;
  // The earlier play in comparable numbers: a 10 of spades gives 10 * 256 + 8 = 2568, while a
  // wildcard standing for 10 gives 2560, without a suit.
  if (last_)
    for (const TableCard& c : last_->cards) prev.push_back(c.wild ? c.standsFor * 256 : c.rank * 256 + c.suit);
  // With wildcards the same cards can be read in several ways. The reading whose ranks match the
  // ones the cards stand for is taken, and its result is final: if it does not beat the last play,
  // no other is tried.
  for (int k = 0; k < rules_.g_nReadingCount; ++k) {
    const auto& row = rules_.g_Readings[static_cast<std::size_t>(k)];
    std::vector<std::int32_t> keys(row.begin() + kReadingFirstCard, row.begin() + kReadingFirstCard + n);
    std::vector<std::int32_t> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != ranks) continue;
    const std::int16_t kind = row[kReadingKind];
    // On a free lead there is nothing to beat, so the kind alone is enough.
    if (lastKind == 0 ||
        PlayBeats(keys, n, kind, prev, static_cast<std::int16_t>(prev.size()), lastKind)) return kind;
    why = "does not beat " + Cards(last_->cards);
    return std::nullopt;
  }
  why = "no reading of the rules gives these ranks";
  return std::nullopt;
}

// Looks for the lowest play that Judge accepts; no result means a pass. The hand must not be
// empty, which holds because turns go to seats with cards. Wildcards are used at their own rank.
std::optional<TestTable::Play> TestTable::Choose(int seat) {
  std::vector<TableCard> hand = hands_[seat];
  // Within a rank the natural cards come first, so a group takes a wildcard only when it runs
  // short of them.
  std::stable_sort(hand.begin(), hand.end(), [](const TableCard& a, const TableCard& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.wild < b.wild;
  });
  std::map<int, std::vector<TableCard>> byRank;
  for (const TableCard& c : hand) byRank[c.rank].push_back(c);
  auto tryPlay = [&](std::vector<TableCard> cards) -> std::optional<Play> {
    if (cards.empty() || static_cast<int>(cards.size()) > kMaxShownPlay) return std::nullopt;
    std::string why;
    if (std::optional<std::int16_t> kind = Judge(cards, why)) return Play{cards, *kind, seat};
    return std::nullopt;
  };
  if (!last_) return tryPlay({hand.front()});  // the lowest single

  // Groups of `width` cards of `groups` ranks in a row, lowest first.
  auto groupsOf = [&](int width, int groups, int lowRank, int highRank) -> std::optional<Play> {
    // For three pairs in a row up to the ace, width is 2, groups 3 and highRank 14: low runs from
    // 3 to 12, and the first try is 3 3 4 4 5 5.
    for (int low = lowRank; low + groups - 1 <= highRank; ++low) {
      std::vector<TableCard> cards;
      for (int r = low; r < low + groups; ++r) {
        const auto it = byRank.find(r);
        if (it == byRank.end() || static_cast<int>(it->second.size()) < width) break;
        cards.insert(cards.end(), it->second.begin(), it->second.begin() + width);
      }
      // The inner loop breaks off when a rank lacks cards, which leaves the list short; such a
      // start is skipped.
      if (static_cast<int>(cards.size()) != width * groups) continue;
      if (std::optional<Play> p = tryPlay(cards)) return p;
    }
    return std::nullopt;
  };
  const int n = static_cast<int>(last_->cards.size());
  std::optional<Play> p;
  // An answer of the same kind keeps the length of the last play: six cards of a pair run need
  // three ranks. Runs stop at 14, so twos and jokers stay out of them, while singles go up to 17.
  switch (last_->kind) {
    case kKindSingle: p = groupsOf(1, 1, 3, 17); break;
    case kKindPair: p = groupsOf(2, 1, 3, 17); break;
    case kKindRun: p = groupsOf(1, n, 3, 14); break;
    case kKindPairRun: p = groupsOf(2, n / 2, 3, 14); break;
    case kKindTriple: p = groupsOf(3, 1, 3, 14); break;
    case kKindFour: p = groupsOf(4, 1, 5, 14); break;
    default: break;
  }
  // The bombs beat what their own kind does not.
  if (!p && last_->kind < kKindTriple) p = groupsOf(3, 1, 3, 14);
  // Fours are tried after triples, so the smaller bomb goes first when both would do.
  if (!p && last_->kind < kKindFour) p = groupsOf(4, 1, 5, 14);
  return p;
}

// Turns the client's record into a play, or into nothing for a pass or a refusal. The hand itself
// is not changed here; PlayTricks removes the cards.
std::optional<TestTable::Play> TestTable::UserPlay(const Record& r) {
  auto refuse = [&](const std::string& why) -> std::optional<Play> {
    Problem("the user's play refused (" + why + "): taken as a pass");
    return std::nullopt;
  };
  if (r[15] == 1) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++report_.userPasses;
  }
  // The same test again, outside the lock's scope: Problem takes mutex_ and would deadlock inside
  // it.
  if (r[15] == 1) {
    if (!last_) Problem("the user passed where it must lead: taken as a pass");
    return std::nullopt;
  }
  if (r[15] != 2) return refuse("sub-code " + std::to_string(r[15]));
  const int n = r[17];
  if (n < 1 || n > kMaxShownPlay) return refuse(std::to_string(n) + " cards");
  std::vector<TableCard> cards;
  const std::vector<TableCard>& dealt = dealt_[kUserSeat];
  const std::vector<TableCard>& held = hands_[kUserSeat];
  for (int i = 0; i < n; ++i) {
    const std::uint8_t b = r[20 + static_cast<std::size_t>(i)];
    // The lower four bits are the place in the hand as dealt, so a card keeps its byte while the
    // hand shrinks. With 13 cards, places 0 to 12 exist and 13 is refused.
    const std::size_t k = b & 0x0F;
    if (k >= dealt.size() || (b != k && b != dealt[k].id)) return refuse("card byte " + std::to_string(b) + " was never dealt");
    const TableCard& c = dealt[k];
    if (std::none_of(held.begin(), held.end(), [&](const TableCard& h) { return h.id == c.id; }))
      return refuse(c.Name() + " was played before");
    // The hand is reduced only after the whole play is accepted, so a card named twice would pass
    // the test above.
    if (std::any_of(cards.begin(), cards.end(), [&](const TableCard& x) { return x.id == c.id; }))
      return refuse(c.Name() + " twice in one play");
    cards.push_back(c);
  }
  int wilds = 0;
  for (const TableCard& c : cards) wilds += c.wild ? 1 : 0;
  if (wilds != r[16]) return refuse(std::to_string(r[16]) + " wildcards said, " + std::to_string(wilds) + " played");
  int standIns = 0;
  for (int m = 0; m < wilds; ++m) {
    // Wildcard records take four bytes each: the first is at 40, the second at 44.
    const std::size_t at = 40 + 4 * static_cast<std::size_t>(m);
    // An empty record ends the list. Wildcards without a record keep the standsFor from the deal,
    // their own rank.
    if (r[at] == 0 && r[at + 1] == 0 && r[at + 2] == 0 && r[at + 3] == 0) break;
    const auto it = std::find_if(cards.begin(), cards.end(), [&](const TableCard& c) { return c.wild && c.id == r[at + 3]; });
    if (it == cards.end() || r[at + 1] != it->rank || r[at + 2] != 1 || (r[at] & 0x0F) != it->suit)
      return refuse("wildcard record " + std::to_string(m) + " names no wildcard of the play");
    // The upper four bits are the rank it stands for: 0x74 is a heart played as a 7. This changes
    // the copy in the play, not the dealt card.
    it->standsFor = static_cast<std::uint8_t>(r[at] >> 4);
    ++standIns;
  }
  std::string why;
  const std::optional<std::int16_t> kind = Judge(cards, why);
  if (!kind) return refuse(Cards(cards) + " " + why);
  // The kind the client names must be the one the rules give, so a difference between the two
  // shows up as a problem.
  if (*kind != r[18]) return refuse("kind " + std::to_string(r[18]) + " said, the rules read " + std::to_string(*kind));
  // Reached only by an accepted play, so the counters leave out refused ones. The lock lasts until
  // the return; refuse must not be called after it.
  std::lock_guard<std::mutex> lock(mutex_);
  ++report_.userPlays;
  if (wilds > 0) ++report_.userWildPlays;
  if (standIns > 0) ++report_.userStandIns;
  return Play{cards, *kind, kUserSeat};
}

// ---- the hand's end -----------------------------------------------------------------------------

// Every record that ends a hand leaves from here.
void TestTable::SendHandEnd() {
  // Called once PlayTricks has seen a side go out, so one of the two sides is found here.
  int winners = -1;
  for (int side = 0; side < 2 && winners < 0; ++side) {
    bool allOut = true;
    for (int s = 0; s < 4; ++s)
      if (Side(s) == side && !hands_[s].empty()) allOut = false;
    if (allOut) winners = side;
  }
  // Seats that went out come first, in that order, then the others by fewest cards left, with ties
  // in seat order. If 2 and 0 are out, seat 1 holds 3 cards and seat 3 holds 1, the places are 2,
  // 0, 3, 1.
  std::vector<int> places = out_order_;
  std::vector<int> rest;
  for (int s = 0; s < 4; ++s)
    if (std::find(places.begin(), places.end(), s) == places.end()) rest.push_back(s);
  std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return hands_[a].size() < hands_[b].size(); });
  places.insert(places.end(), rest.begin(), rest.end());

  const bool alone = blackAces_[0] == blackAces_[1];
  const bool anyShown = std::any_of(shown_.begin(), shown_.end(), [](bool b) { return b; });
  // With a multiplier of 4 and an ace shown, two against two play for 100 * 4 * 2 = 800; a seat
  // playing alone doubles that to 1600.
  const std::uint64_t total = static_cast<std::uint64_t>(kStake) * static_cast<std::uint64_t>(multiplier_) *
                              (anyShown ? 2 : 1) * (alone ? 2 : 1);
  int winnerCount = 0;
  for (int s = 0; s < 4; ++s) winnerCount += Side(s) == winners ? 1 : 0;
  // The props plug-in's end of the hand, one seat in turn rewarded (the user's first). It comes
  // ahead of the settlements: the client takes one record a tick and hands the hand to the board
  // at the tick of the fourth, so an end-of-hand record after it would always be too late.
  int rewarded = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Read before this hand is counted: the first hand gives seat 0, the second seat 1, and the
    // fifth seat 0 again.
    rewarded = report_.handsSettled % 4;
  }
  Send(Base(kPropEndOfHand, rewarded));
  std::string summary;
  for (int s = 0; s < 4; ++s) {
    const bool won = Side(s) == winners;
    // Each loser owes the total and the winners divide what is owed. At 800, two against two, a
    // winner gets 800 * 2 / 2 = 800. At 1600 a lone winner gets 4800, and three winners get 533
    // each, rounded down.
    std::uint64_t final = won ? total * static_cast<std::uint64_t>(4 - winnerCount) / static_cast<std::uint64_t>(winnerCount)
                              : total;
    bool capped = false;
    // A loser pays no more than it has: with 300 coins and 800 due, it pays 300 and byte 156 marks
    // the cap.
    if (!won && static_cast<double>(final) > coins_[s]) {
      final = static_cast<std::uint64_t>(coins_[s]);
      capped = true;
    }
    Record r = Base(kSettlement, s);
    // The stake is written highest byte first, unlike the other amounts: 100 becomes 00 00 00 64.
    for (int i = 0; i < 4; ++i) r[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kStake >> (24 - 8 * i));
    r[15] = 1;
    const std::vector<TableCard>& left = hands_[s];
    const int shown = std::min<int>(static_cast<int>(left.size()), kMaxRevealed);
    r[16] = static_cast<std::uint8_t>(shown);
    // Eleven cards from byte 17 fill up to byte 60, so a longer hand is cut to fit before byte 61.
    for (int k = 0; k < shown; ++k) PutU32le(r, 17 + 4 * static_cast<std::size_t>(k), static_cast<std::uint32_t>(left[static_cast<std::size_t>(k)].Value()));
    const auto place = std::find(places.begin(), places.end(), s) - places.begin() + 1;
    // Has to follow the card loop, which would otherwise write an eleventh card's id over the
    // place.
    r[60] = static_cast<std::uint8_t>(place);  // over the top byte of an eleventh card, which the board does not read
    r[61] = anyShown ? 2 : 0;
    r[62] = won ? 1 : 2;
    PutU64le(r, 63, total);
    PutU64le(r, 71, final);
    r[79] = kPlayers[s].level;
    r[80] = alone ? 2 : 0;
    r[83] = Mask(blackAces_[0]);
    r[84] = Mask(blackAces_[1]);
    r[156] = capped ? 1 : 0;
    Send(r);
    // Changed after the record is sent; the new balance sets the cap for the next hand.
    coins_[s] += won ? static_cast<double>(final) : -static_cast<double>(final);
    (won ? wins_ : losses_)[s] += 1;
    summary += " seat " + std::to_string(Mask(s)) + " place " + std::to_string(place) + (won ? " +" : " -") +
               std::to_string(final) + ";";
  }
  int hand = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted after the four settlements were sent, so a rise in Report() means that they have
    // been handed to the peer.
    hand = ++report_.handsSettled;
  }

  // Start of the time that AwaitReadies reports as readySeconds.
  handEnded_ = std::chrono::steady_clock::now();
  Log("hand " + std::to_string(hand) + " over:" + summary);
}

bool TestTable::AwaitReadies() {
  // Used for the computer players as they get ready and, further down, to confirm the user's own
  // readiness to the client.
  auto ready = [&](int seat) {
    Record r = Base(kUserReady, seat);
    Put(r, 16, seat == kUserSeat ? account_ : kPlayers[seat].account, 15);
    r[15] = 1;
    Send(r);
  };
  for (int s = 1; s < 4 && !gone_; ++s) {
    Pause(options_.think);
    ready(s);
  }
  for (;;) {
    Record r{};
    // Each pass of the loop starts the full patience again, so a leave record does not shorten the
    // wait for a ready one.
    const Answer a = Await({kTableState}, options_.userPatience, r);
    if (a == Answer::Gone) return false;
    // Running out of time here ends the session without a problem entry, unlike a missing call or
    // play.
    if (a == Answer::TimedOut) {
      Log("the user is not ready: no more hands");
      return false;
    }
    if (r[15] == 1) break;
    Log("the user leaves the table");
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++report_.userReadies;
    report_.readySeconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - handEnded_).count());
  }
  Log("the user is ready");
  ready(kUserSeat);
  // If the client leaves during this pause the result is still true; the loop in Run looks at
  // gone_ before the next hand.
  Pause(options_.think);
  return true;
}

}  // namespace kavo::peers
