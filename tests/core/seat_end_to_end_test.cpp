// Seating and a trick with the built program: the scripted game server on loopback logs it in and
// seats four users, and the lobby (another process) is minimised only once the fourth is seated;
// a turn record whose multiplier does not fit hands the table back to the lobby and ends the
// program.
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr int kLimitMs = 10000;
const std::string kMinimise = "got send 0x112 0xf020 0x0";
const std::string kRestore = "got send 0x112 0xf120 0x0";
const std::string kMarker = "got post 0x7fff 0x0 0x0";

// The user sits at seat 1; the record describes the user at `seat`.
peers::Record User(std::uint8_t seat, char name) {
  peers::Record r = ServerRecord(20, 1, static_cast<std::uint8_t>(0x20 + seat));
  r[16] = static_cast<std::uint8_t>(name);
  r[48] = 'w';
  r[49] = '3';
  r[96] = 0x10;  // 4112 coins
  r[97] = 0x10;
  r[226] = seat;
  return r;
}

class SeatEndToEnd : public testing::BinaryTest {
 protected:
  // Lines the lobby heard until now: a marker it posts to itself closes the list.
  static std::vector<std::string> Heard(testpeer::LobbyPeerProcess& lobby) {
    lobby.Command(std::string("post ") + kLobby + " 0x7fff 0 0");
    std::vector<std::string> lines;
    while (auto line = lobby.ReadLine(nullptr, kLimitMs)) {
      if (*line == kMarker) break;
      lines.push_back(*line);
    }
    return lines;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

TEST_F(SeatEndToEnd, TheFourthUserMinimisesTheLobbyAndABadTurnRecordEndsTheProgram) {
  testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, kLobby);
  ASSERT_TRUE(lobby.Ready());
  peers::GameServerPeer server;
  auto client = StartClient(DirectLine(server.Port(), kLobby));
  ASSERT_EQ(server.WaitForRecords(1, 20s).size(), 1u) << client->Stderr();

  const std::vector<peers::Record> first = {LoginAccepted(), User(1, 'a'), User(2, 'b'), User(4, 'c')};
  server.SendGlued(first);
  ASSERT_TRUE(server.WaitIdle(5s));
  std::this_thread::sleep_for(1s);  // dispatched, one record a turn
  auto heard = Heard(lobby);
  EXPECT_EQ(Count(heard, kMinimise), 0) << ::testing::PrintToString(heard);

  server.Send(User(8, 'd'));
  std::this_thread::sleep_for(500ms);
  heard = Heard(lobby);
  EXPECT_GE(Count(heard, kMinimise), 1) << ::testing::PrintToString(heard) << client->Stderr();
  EXPECT_EQ(Count(heard, kRestore), 0);
  EXPECT_TRUE(client->Running()) << client->Stderr();

  // The left seat plays one card with a multiplier whose top byte is 0x80.
  peers::Record turn = ServerRecord(6, 2, 0x66);
  turn[11] = 4;
  turn[17] = 1;
  turn[18] = 1;
  turn[20] = 1;
  turn[21] = 5;
  turn[71] = 0x80;
  server.Send(turn);
  EXPECT_EQ(client->Wait(kLimitMs), 0) << client->Stderr();
  heard = Heard(lobby);
  EXPECT_EQ(Count(heard, kRestore), 1) << ::testing::PrintToString(heard);
}

}  // namespace
}  // namespace kavo
