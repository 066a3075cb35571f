// The lobby stand-in in process, sharing the client's bus: what scenario tests will lean on.
#include "tests/lobby_peer/lobby_peer.h"

#include "platform/winmsg/bus.h"
#include "platform/winmsg/messages.h"
#include "tests/platform/winmsg/winmsg_fixture.h"

namespace kavo::winmsg {
namespace {

using testpeer::LobbyPeer;
using testpeer::PeerMessage;
using LobbyPeerTest = WinmsgTest;

// The window commands are sent, so their effect on Minimised() can be checked at once; the two
// posts are looked at only after the loop has run.
TEST_F(LobbyPeerTest, RecordsHowEachMessageCameAnswersSendsAndFollowsWindowCommands) {
  VirtualLoop loop;
  Bus bus(loop);
  LobbyPeer lobby(bus, "云杉棋苑");
  // Every send below must return this 3, which shows that the answer came from the lobby and is
  // not a default.
  lobby.SetSendResult(3);
  auto h = bus.FindWindow("云杉棋苑");
  ASSERT_TRUE(h.has_value());
  EXPECT_FALSE(lobby.Minimised());

  EXPECT_EQ(bus.SendMessage(*h, WM_SYSCOMMAND, SC_MINIMIZE, 0), 3);
  EXPECT_TRUE(lobby.Minimised());
  EXPECT_EQ(bus.SendMessage(*h, WM_SYSCOMMAND, SC_RESTORE, 0), 3);
  EXPECT_FALSE(lobby.Minimised());
  ASSERT_TRUE(bus.PostMessage(*h, 0x303, 0, 0));
  ASSERT_TRUE(PostMessage(*h, 0x466, 1, 2));  // through the socket, as another program would
  loop.Advance(10);

  // The order counts as well as the content, and the delivery kind tells a send from a post with
  // the same numbers.
  const std::vector<PeerMessage> expected = {
      {Delivery::Send, WM_SYSCOMMAND, SC_MINIMIZE, 0},
      {Delivery::Send, WM_SYSCOMMAND, SC_RESTORE, 0},
      {Delivery::Post, 0x303, 0, 0},
      {Delivery::Post, 0x466, 1, 2},
  };
  EXPECT_EQ(lobby.Received(), expected);
  EXPECT_EQ(testpeer::DescribeMessage(expected[1]), "got send 0x112 0xf120 0x0");
}

TEST_F(LobbyPeerTest, PostsAndSendsToAnotherWindowByTitle) {
  VirtualLoop loop;
  Bus bus(loop);
  Window table(bus, "Table");
  std::vector<Seen> seen;
  // The recorder notes each message in seen and answers sends with 11, which SendTo hands back to
  // the lobby.
  table.SetWndProc(Recorder(seen, 11));
  LobbyPeer lobby(bus, "Lobby");

  EXPECT_EQ(lobby.SendTo("Table", 0x465, 0, 0), 11);
  EXPECT_TRUE(lobby.PostTo("Table", 0x16, 0, 0));
  EXPECT_FALSE(lobby.PostTo("Nobody", 0x16, 0, 0));
  // An unknown title gives no value, which keeps it apart from a window that answered 0.
  EXPECT_FALSE(lobby.SendTo("Nobody", 0x16, 0, 0).has_value());
  // The post is delivered when the loop runs, so seen is compared only after this.
  loop.RunPending();
  EXPECT_EQ(seen, (std::vector<Seen>{{Delivery::Send, 0x465, 0, 0}, {Delivery::Post, 0x16, 0, 0}}));
}

}  // namespace
}  // namespace kavo::winmsg
