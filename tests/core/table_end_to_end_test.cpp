// The table's seating messages with the built program against the scripted game server: the
// server's leave notice keeps the link, the own seat out of coins closes it without a Leave
// record while the program stays up, and the user's own account leaving ends the program; a
// spectator is told of any leave and the program ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/binary_fixture.h"
#include "tests/peers/game_server_peer.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using testing::LoginAccepted;
using testing::ServerRecord;

constexpr int kLimitMs = 10000;

// The user ("acc", the direct line's account) seated at seat 1.
peers::Record OwnUser() {
  peers::Record r = ServerRecord(20, 1, 0x21);
  r[16] = 'a';
  r[48] = 'm';
  r[49] = '1';
  r[96] = 0x10;
  r[168] = 'a';
  r[169] = 'c';
  r[170] = 'c';
  r[226] = 1;
  return r;
}

class TableEndToEnd : public testing::BinaryTest {
 protected:
  void SeatTheUser(peers::GameServerPeer& server, testing::ChildProcess& client) {
    ASSERT_EQ(server.WaitForRecords(1, 20s).size(), 1u) << client.Stderr();
    const std::vector<peers::Record> first = {LoginAccepted(), OwnUser()};
    server.SendGlued(first);
    ASSERT_TRUE(server.WaitIdle(5s));
    std::this_thread::sleep_for(500ms);  // dispatched, one record a turn
  }
};

TEST_F(TableEndToEnd, TheLeaveNoticeKeepsTheLinkAndTheOwnSeatOutOfCoinsClosesItWithoutALeave) {
  peers::GameServerPeer server;
  auto client = StartClient(DirectLine(server.Port()));
  SeatTheUser(server, *client);

  peers::Record notice = ServerRecord(22, 0, 0x22);
  notice[16] = 'g';
  notice[17] = 'o';
  server.Send(notice);
  EXPECT_FALSE(server.WaitForDisconnect(3s)) << client->Stderr();
  EXPECT_TRUE(client->Running());

  peers::Record low = ServerRecord(16, 1, 0x16);
  low[15] = 3;
  server.Send(low);
  EXPECT_TRUE(server.WaitForDisconnect(8s)) << client->Stderr();
  EXPECT_EQ(server.WaitForRecords(2, 1s).size(), 1u);  // the login alone: no Leave record
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(client->Running()) << client->Stderr();
}

TEST_F(TableEndToEnd, TheOwnAccountLeavingEndsTheProgram) {
  peers::GameServerPeer server;
  auto client = StartClient(DirectLine(server.Port()));
  SeatTheUser(server, *client);
  peers::Record left = ServerRecord(21, 0, 0x15);
  left[16] = 'a';
  left[17] = 'c';
  left[18] = 'c';
  server.Send(left);
  EXPECT_EQ(client->Wait(kLimitMs), 0) << client->Stderr();
}

TEST_F(TableEndToEnd, ASpectatorIsToldOfAnyLeaveAndEnds) {
  peers::GameServerPeer server;
  // A line that ends with the watched seat's value instead of "$" is a spectator's.
  auto client = StartClient("acc$key$127.0.0.1$" + std::to_string(server.Port()) + "$Room$12345");
  SeatTheUser(server, *client);
  ASSERT_TRUE(client->Running()) << client->Stderr();
  peers::Record left = ServerRecord(21, 0, 0x15);
  left[16] = 'z';
  server.Send(left);
  EXPECT_EQ(client->Wait(kLimitMs), 0) << client->Stderr();
  EXPECT_NE(client->Stderr().find("有用户退出，旁观结束！"), std::string::npos) << client->Stderr();
}

}  // namespace
}  // namespace kavo
