// The scheduler as the start-up leaves it running: the table window's timers on the virtual loop,
// the tick every 50 ms and the keep-alive every 5 s, without the test ticking by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lobby_link.h"
#include "core/transport.h"
#include "platform/winmsg/window.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

constexpr const char* kLine = "acc$key$127.0.0.1$5000$Room$0$$0$$$0$$$0$0$";

struct RunningScheduler : ::testing::Test {
  testing::ClientFixture f;
  Client& c = f.c();
  winmsg::Window lobby{f.bus, "云杉棋苑"};  // the title the client looks for after its start-up
  std::vector<std::uint32_t> lobbyGot;

  RunningScheduler() {
    lobby.SetWndProc([this](winmsg::Window&, std::uint32_t msg, std::uint64_t, std::uint64_t) {
      lobbyGot.push_back(msg);
      return std::int64_t{0};
    });
    f.process.SetCommand(kLine);
    c.Main().Load();
  }

  std::vector<GameMessage> Sent() const {
    std::vector<GameMessage> out;
    const auto& bytes = f.socket->Sent();
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize)
      out.emplace_back(std::span<const std::uint8_t>(bytes.data() + at, kRecordSize));
    return out;
  }
};

TEST_F(RunningScheduler, TheTickComesEvery50MsAndSendsOneRecordAtEach) {
  ASSERT_TRUE(c.Main().TimerBong.Enabled());
  f.loop.Advance(199);
  EXPECT_TRUE(lobbyGot.empty());
  f.loop.Advance(1);  // the fourth tick: the login task
  EXPECT_EQ(lobbyGot, (std::vector<std::uint32_t>{LobbyMsgConnect}));
  f.loop.Advance(400);
  EXPECT_EQ(lobbyGot.size(), 3u);

  f.socket->AcceptConnect();
  f.loop.Advance(200);
  ASSERT_EQ(Sent().size(), 1u);  // the login record
  EXPECT_EQ(Sent()[0], c.session.g_LoginPacket);
  EXPECT_EQ(lobbyGot.back(), LobbyMsgStatus);

  for (std::uint8_t k = 1; k <= 5; ++k) {
    GameMessage m(7);
    m[16] = k;
    QueueSendMsg(c, m);
  }
  for (std::size_t k = 1; k <= 5; ++k) {
    f.loop.Advance(49);
    EXPECT_EQ(Sent().size(), k) << "a record left early";
    f.loop.Advance(1);
    ASSERT_EQ(Sent().size(), k + 1);
    EXPECT_EQ(Sent().back()[16], k);
  }
}

TEST_F(RunningScheduler, TheKeepAliveGoesOutEveryFiveSecondsWithTheOwnSeatAndTheKeptCheckBytes) {
  f.socket->AcceptConnect();
  f.loop.Advance(200);  // the login
  c.table.custom[0].seatMask = 8;
  GameMessage fromServer(44);
  fromServer.SetCheckBytes({0x3C, 0xC3});
  f.socket->Deliver(std::span<const std::uint8_t>(fromServer.data(), kRecordSize));
  f.loop.Advance(100);  // dispatched: its check bytes are kept
  ASSERT_EQ(c.net.g_CheckBytes, fromServer.CheckBytes());

  c.Main().TimerKeepAlive.SetEnabled(true);  // as an accepted login does
  f.socket->ClearSent();
  GameMessage keepAlive(msg::kKeepAlive);
  keepAlive.SetSeatMask(8);
  keepAlive.SetCheckBytes(fromServer.CheckBytes());
  for (std::size_t k = 1; k <= 2; ++k) {
    f.loop.Advance(4999);
    EXPECT_EQ(Sent().size(), k - 1);
    f.loop.Advance(51);  // due, and taken by the next tick
    ASSERT_EQ(Sent().size(), k);
    EXPECT_EQ(Sent().back(), keepAlive);
  }
}

TEST_F(RunningScheduler, TheKeepAliveStopsAtTheFirstCardDealtToTheUser) {
  f.socket->AcceptConnect();
  f.loop.Advance(200);  // the login
  c.table.custom[0].seatMask = 2;
  c.Main().TimerKeepAlive.SetEnabled(true);  // as an accepted login does
  f.socket->ClearSent();
  auto keepAlives = [this] {
    int n = 0;
    for (const GameMessage& m : Sent()) n += m.Code() == msg::kKeepAlive ? 1 : 0;
    return n;
  };
  auto deal = [this](std::uint8_t seat) {
    GameMessage card(msg::kDealCard);
    card.SetSeatMask(seat);
    card.SetU32le(16, 0x0E08);
    f.socket->Deliver(std::span<const std::uint8_t>(card.data(), kRecordSize));
  };

  f.loop.Advance(10'050);
  EXPECT_EQ(keepAlives(), 2);
  deal(4);  // another seat's card
  f.loop.Advance(5'000);
  EXPECT_EQ(keepAlives(), 3);
  deal(2);
  f.loop.Advance(100);
  ASSERT_EQ(c.table.custom[0].count, 1);
  EXPECT_EQ(keepAlives(), 3);
  f.loop.Advance(30'000);
  EXPECT_EQ(keepAlives(), 3);
}

}  // namespace
}  // namespace kavo
