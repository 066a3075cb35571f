// The test table against a hand-made client on loopback: the records it sends, how it checks what
// comes back, and that nothing a client sends stops it.
#include "tests/peers/test_table.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <thread>

namespace kavo::peers {
namespace {

using namespace std::chrono_literals;

TEST(TestTableDeck, TheSeedDealsTheSameFiftyFourCardsWithTwoWildOnes) {
  const std::vector<TableCard> a = ShuffledDeck(42, 1);
  ASSERT_EQ(a.size(), 54u);
  std::set<std::pair<int, int>> distinct;
  int wild = 0;
  for (const TableCard& c : a) {
    distinct.insert({c.rank, c.suit});
    wild += c.wild ? 1 : 0;
  }
  EXPECT_EQ(distinct.size(), 54u);
  EXPECT_EQ(wild, 2);
  auto same = [](const std::vector<TableCard>& x, const std::vector<TableCard>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const TableCard& p, const TableCard& q) {
      return p.rank == q.rank && p.suit == q.suit && p.wild == q.wild;
    });
  };
  EXPECT_TRUE(same(a, ShuffledDeck(42, 1)));
  EXPECT_FALSE(same(a, ShuffledDeck(42, 2)));
  EXPECT_FALSE(same(a, ShuffledDeck(43, 1)));
}

// A client made by hand: a blocking socket that sends and reads whole records.
class RawClient {
 public:
  explicit RawClient(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawClient() { Close(); }
  bool Connected() const { return connected_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void Send(std::span<const std::uint8_t> bytes) {
    ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  std::optional<Record> Read(std::chrono::milliseconds timeout) {
    Record r{};
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (got < r.size()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      const ssize_t n = ::recv(fd_, r.data() + got, r.size() - got, 0);
      if (n <= 0) return std::nullopt;
      got += static_cast<std::size_t>(n);
    }
    return r;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

struct Table {
  explicit Table(TestTableOptions o) : table(peer, o, log), thread([this] { result = table.Run(); }) {}
  ~Table() {
    table.Stop();
    Join();
  }
  void Join() {
    if (thread.joinable()) thread.join();
  }
  GameServerPeer peer;
  std::ostringstream log;  // written by the table's thread only; read after it ends
  TestTable table;
  int result = -1;
  std::thread thread;
};

Record ClientRecord(std::uint8_t code, std::uint8_t sub, const std::array<std::uint8_t, 2>& check) {
  Record r{};
  r[3] = code;
  r[6] = 1;
  r[15] = sub;
  r[260] = check[0];
  r[261] = check[1];
  return r;
}

// A table that acts at once, and a client logged in at it.
TestTableOptions Quick(std::uint64_t seed) {
  TestTableOptions o;
  o.seed = seed;
  o.think = 0ms;
  o.firstDeal = 0ms;
  return o;
}
void LogIn(RawClient& client) {
  Record login{};
  login[3] = 18;
  client.Send(login);
}

TEST(TestTableSession, ChecksEveryRecordRefusesABadPlayAsAPassAndPlaysTheHandToItsEnd) {
  TestTableOptions o = Quick(5);
  o.cardsPerSeat = 3;
  o.hands = 1;
  o.turnSeconds = 9;
  Table t(o);
  RawClient client(t.peer.Port());
  ASSERT_TRUE(client.Connected());
  Record login{};
  login[3] = 18;
  login[14] = 1;
  login[16] = 'u';
  client.Send(login);

  // The answer, then four users: the user first, each record addressed to seat 1.
  std::optional<Record> answer = client.Read(5s);
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)[3], 18);
  EXPECT_EQ((*answer)[15], 1);
  EXPECT_EQ((*answer)[11], 9);
  const std::array<std::uint8_t, 2> check{(*answer)[260], (*answer)[261]};
  EXPECT_NE(check, (std::array<std::uint8_t, 2>{}));
  for (std::uint8_t seat : {1, 2, 4, 8}) {
    std::optional<Record> user = client.Read(5s);
    ASSERT_TRUE(user);
    EXPECT_EQ((*user)[3], 20);
    EXPECT_EQ((*user)[6], 1);
    EXPECT_EQ((*user)[226], seat);
    EXPECT_EQ((*user)[260], check[0]);
    if (seat == 1) {
      EXPECT_EQ((*user)[168], 'u');
    }
  }

  // A record with the wrong check bytes, and one with a seat that is not the user's.
  client.Send(ClientRecord(24, 0, {0, 0}));
  Record wrongSeat = ClientRecord(24, 0, check);
  wrongSeat[6] = 2;
  client.Send(wrongSeat);

  // A chat line comes back to its sender, as the table passes it to every seat.
  Record chat = ClientRecord(19, 0, check);
  chat[16] = 'h';
  chat[17] = 'i';
  chat[18] = 0xC4;  // "你" in GBK: the table's log reads it as text
  chat[19] = 0xE3;
  client.Send(chat);

  std::vector<Record> dealt;
  int chats = 0;
  int settlements = 0, refusedAnswered = 0, ownPlays = 0;
  bool refused = false, awaitingAnswer = false;
  while (settlements < 4) {
    std::optional<Record> r = client.Read(10s);
    ASSERT_TRUE(r) << t.table.Report().problems.size();
    EXPECT_EQ((*r)[260], check[0]);
    EXPECT_EQ((*r)[261], check[1]);
    switch ((*r)[3]) {
      case 1: dealt.push_back(*r); break;
      case 2:
        if ((*r)[6] == 1) client.Send(ClientRecord(3, 0, check));  // byte 11 = 0: neither show nor pass
        break;
      case 6:
        if ((*r)[6] == 1 && awaitingAnswer) {
          awaitingAnswer = false;
          if ((*r)[17] == 0) ++refusedAnswered;
        }
        if ((*r)[11] != 1) break;
        if (!refused) {
          // A card that was never dealt to the user, and a play of more cards than a record shows.
          Record bad = ClientRecord(7, 2, check);
          bad[17] = 1;
          bad[18] = 1;
          bad[20] = 0x0E;
          client.Send(bad);
          refused = awaitingAnswer = true;
        } else if ((*r)[15] == 1 && ownPlays < static_cast<int>(dealt.size())) {
          // Leads: the next card dealt, by the low four bits of its own byte.
          Record play = ClientRecord(7, 2, check);
          play[16] = dealt[static_cast<std::size_t>(ownPlays)][18] & 0x0F ? 1 : 0;
          play[17] = 1;
          play[18] = 1;
          play[20] = dealt[static_cast<std::size_t>(ownPlays)][19] & 0x0F;
          client.Send(play);
          ++ownPlays;
        } else {
          client.Send(ClientRecord(7, 1, check));
        }
        break;
      case 9: ++settlements; break;
      case 19:
        ++chats;
        EXPECT_EQ((*r)[6], 1);
        EXPECT_EQ((*r)[16], 'h');
        EXPECT_EQ((*r)[17], 'i');
        break;
      default: break;
    }
  }
  ASSERT_EQ(dealt.size(), 3u);
  std::set<int> ids;
  for (const Record& d : dealt) {
    EXPECT_EQ(d[6], 1);
    ids.insert(d[19] & 0x0F);
    EXPECT_NE(d[268] | d[269] | d[270] | d[271], 0);  // the hand's tag
  }
  EXPECT_EQ(ids.size(), 3u);  // the low four bits tell the user's cards apart
  EXPECT_EQ(refusedAnswered, 1);
  EXPECT_EQ(chats, 1);

  client.Close();
  ASSERT_TRUE(t.peer.WaitForDisconnect(5s));
  t.Join();
  const TestTableReport report = t.table.Report();
  EXPECT_EQ(t.result, 1);
  EXPECT_NE(t.log.str().find("chat from the user: hi你"), std::string::npos);
  EXPECT_EQ(report.handsDealt, 1);
  EXPECT_EQ(report.handsSettled, 1);
  EXPECT_EQ(report.userCalls, 1);
  auto said = [&](const std::string& what) {
    return std::any_of(report.problems.begin(), report.problems.end(),
                       [&](const std::string& p) { return p.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(said("record code 24: check bytes 0 0"));
  EXPECT_TRUE(said("record code 24: seat byte 2"));
  EXPECT_TRUE(said("card byte 14 was never dealt"));
  EXPECT_TRUE(said("a call answer 0"));
  EXPECT_NE(t.log.str().find("hand 1 over:"), std::string::npos) << t.log.str();
}

TEST(TestTableSession, AClientThatLeavesMidHandEndsTheSession) {
  Table t(Quick(9));
  {
    RawClient client(t.peer.Port());
    LogIn(client);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(client.Read(5s));  // the answer, four users, a card
    // Half a record, then gone.
    const std::array<std::uint8_t, 100> half{};
    client.Send(half);
  }
  const auto start = std::chrono::steady_clock::now();
  t.Join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_EQ(t.result, 0);
  EXPECT_NE(t.log.str().find("the client left"), std::string::npos);
}

TEST(TestTableSession, RecordsOfAnyBytesNeverStopIt) {
  Table t(Quick(3));
  RawClient client(t.peer.Port());
  LogIn(client);
  ASSERT_TRUE(client.Read(5s));
  // Records of the client's codes (and others) with random bytes, at every stage of the hand.
  std::uint64_t x = 12345;
  auto next = [&] { return x = x * 6364136223846793005ull + 1442695040888963407ull; };
  constexpr int kRecords = 300;
  for (int i = 0; i < kRecords; ++i) {
    Record r{};
    for (auto& b : r) b = static_cast<std::uint8_t>(next() >> 56);
    static constexpr std::uint8_t codes[] = {3, 7, 7, 7, 16, 18, 19, 24, 28, 45};
    r[3] = codes[next() % std::size(codes)];
    if (next() % 2) r[6] = 1;
    client.Send(r);
  }
  // Every record was read and checked, and the table still answers.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (t.table.Report().recordsChecked < kRecords + 1 && std::chrono::steady_clock::now() < deadline) {
    client.Read(50ms);
  }
  EXPECT_EQ(t.table.Report().recordsChecked, kRecords + 1);
  EXPECT_FALSE(t.table.Report().problems.empty());
  client.Close();
  t.Join();
  EXPECT_NE(t.log.str().find("the client left"), std::string::npos);
}

}  // namespace
}  // namespace kavo::peers
