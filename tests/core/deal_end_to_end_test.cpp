// A hand dealt to the built program: the scripted game server on loopback logs it in, seats it,
// deals thirteen cards to it among the other seats' cards and gives the call to another seat and
// then to it. What leaves the program shows the effect: the keep-alive stops at its first card and
// nothing answers the other seat's call. Then its turn clock acts for it: a free lead and a trick to
// follow time out into one Play of the suggested lead and one Pass.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/game_server_peer.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using testing::LoginAccepted;
using testing::ServerRecord;

constexpr const char* kLobby = "云杉棋苑";
constexpr std::uint8_t kOwnSeat = 4;

// The user's own record: the first user record tells the client its seat.
peers::Record OwnUser() {
  peers::Record r = ServerRecord(20, kOwnSeat, 0x20);
  r[16] = 'a';
  r[226] = kOwnSeat;
  return r;
}

peers::Record Card(std::uint8_t seat, std::uint8_t rank, std::uint8_t suit, std::uint8_t check, std::uint8_t id = 0) {
  peers::Record r = ServerRecord(1, seat, check);
  r[16] = suit;
  r[17] = rank;
  r[19] = id;
  r[268] = 0xF0;
  r[269] = 0xDE;
  r[270] = 0xBC;
  r[271] = 0x9A;
  return r;
}

// Seat 8 acted; the turn is the user's, with two seconds.
peers::Record TurnToUser(std::uint8_t trick, std::uint8_t check, std::uint8_t rankPlayed = 0) {
  peers::Record r = ServerRecord(6, 8, check);
  r[11] = kOwnSeat;
  r[15] = trick;
  if (rankPlayed) {
    r[17] = 1;
    r[18] = 1;
    r[20] = 8;
    r[21] = rankPlayed;
    r[23] = 0x77;
  }
  r[68] = 1;
  r[255] = 2;
  return r;
}

class DealEndToEnd : public testing::BinaryTest {};

TEST_F(DealEndToEnd, TheProgramTakesItsCardsStopsTheKeepAliveAndItsCallClockGivesUpOnce) {
  testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, kLobby);
  ASSERT_TRUE(lobby.Ready());
  peers::GameServerPeer server;
  auto client = StartClient(DirectLine(server.Port(), kLobby));
  ASSERT_EQ(server.WaitForRecords(1, 20s).size(), 1u) << client->Stderr();
  EXPECT_EQ(server.Records()[0], DirectLineLogin());

  server.Send(LoginAccepted());
  server.Send(OwnUser());
  // The first keep-alive, five seconds after the answer, with the seat and the last check bytes.
  auto records = server.WaitForRecords(2, 8s);
  ASSERT_EQ(records.size(), 2u) << client->Stderr();
  peers::Record keepAlive{};
  keepAlive[3] = 24;
  keepAlive[6] = kOwnSeat;
  keepAlive[260] = 0x20;
  keepAlive[261] = 0x5A;
  EXPECT_EQ(records[1], keepAlive);

  // Right after it, thirteen own cards among the others', then the calls.
  std::vector<peers::Record> deal;
  const std::uint8_t ranks[13] = {9, 3, 15, 12, 17, 6, 14, 3, 11, 8, 5, 10, 13};
  const std::uint8_t suits[13] = {4, 1, 8, 2, 0, 8, 2, 8, 4, 1, 2, 4, 1};
  for (int n = 0; n < 13; ++n) {
    deal.push_back(Card(static_cast<std::uint8_t>(n % 2 ? 8 : 1), 4, 4, 0x30));
    deal.push_back(Card(kOwnSeat, ranks[n], suits[n], static_cast<std::uint8_t>(0x40 + n)));
  }
  deal.push_back(ServerRecord(2, 8, 0x60));  // another seat's call
  deal.push_back(ServerRecord(2, kOwnSeat, 0x61));
  server.SendGlued(deal);
  const auto offered = std::chrono::steady_clock::now();
  ASSERT_TRUE(server.WaitIdle(5s));

  // The only record that follows is the call clock's give-up, about five seconds after the
  // offer: the cards came right after a keep-alive, so none was queued when the first of them
  // stopped the timer, and another seat's call is not answered.
  records = server.WaitForRecords(3, 9s);
  const auto answered = std::chrono::steady_clock::now();
  ASSERT_EQ(records.size(), 3u) << client->Stderr();
  EXPECT_EQ(records[2][3], 3);  // ShowAce
  EXPECT_EQ(records[2][6], kOwnSeat);
  EXPECT_EQ(records[2][11], 2);  // give up
  EXPECT_EQ(records[2][12], 0);
  EXPECT_EQ(records[2][13], 0);
  EXPECT_GE(answered - offered, 4s);
  EXPECT_LE(answered - offered, 7s);
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(server.Records().size(), 3u) << "records after the give-up";
  EXPECT_TRUE(client->Running()) << client->Stderr();
}

TEST_F(DealEndToEnd, AFreeLeadTimesOutIntoThePlayOfTheSuggestionAndAFollowIntoOnePass) {
  testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, kLobby);
  ASSERT_TRUE(lobby.Ready());
  peers::GameServerPeer server;
  auto client = StartClient(DirectLine(server.Port(), kLobby));
  ASSERT_EQ(server.WaitForRecords(1, 20s).size(), 1u) << client->Stderr();
  std::vector<peers::Record> deal = {LoginAccepted(), OwnUser()};
  const std::uint8_t ranks[10] = {9, 3, 15, 12, 17, 6, 14, 3, 11, 5};
  for (std::uint8_t n = 0; n < 10; ++n)
    deal.push_back(Card(kOwnSeat, ranks[n], n == 4 ? 0 : static_cast<std::uint8_t>(1 << (n % 4)),
                        static_cast<std::uint8_t>(0x30 + n), static_cast<std::uint8_t>(0x40 + n)));
  deal.push_back(TurnToUser(1, 0x50));
  server.SendGlued(deal);
  ASSERT_TRUE(server.WaitIdle(5s));

  // The lead: the 5, the lowest card from the 5s up, alone.
  auto records = server.WaitForRecords(2, 6s);
  ASSERT_EQ(records.size(), 2u) << client->Stderr();
  const peers::Record& play = records[1];
  EXPECT_EQ(play[3], 7);
  EXPECT_EQ(play[6], kOwnSeat);
  EXPECT_EQ(play[15], 2);
  EXPECT_EQ(play[17], 1);
  EXPECT_EQ(play[18], 1);
  EXPECT_EQ(play[20], 0x49 & 0x0F);
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(server.Records().size(), 2u) << "one record for the lead";

  // A single ace to follow: the time-out passes, and nothing else goes.
  server.Send(TurnToUser(0, 0x51, 14));
  records = server.WaitForRecords(3, 6s);
  ASSERT_EQ(records.size(), 3u) << client->Stderr();
  const peers::Record& pass = records[2];
  EXPECT_EQ(pass[3], 7);
  EXPECT_EQ(pass[6], kOwnSeat);
  EXPECT_EQ(pass[15], 1);
  EXPECT_EQ(pass[17], 0);
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(server.Records().size(), 3u);
  EXPECT_TRUE(client->Running()) << client->Stderr();
}

}  // namespace
}  // namespace kavo
