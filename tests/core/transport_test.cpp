// The two rings between the socket and the client: what arriving bytes do to the receive ring,
// what QueueSendMsg writes into the send ring, and the ends of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/transport.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

using testing::ClientFixture;

std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t first = 1) {
  std::vector<std::uint8_t> v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

// The record at a ring position, as the receive and send tasks cut it.
GameMessage RecordAt(const std::array<std::uint8_t, kRingSize>& ring, std::int32_t pos) {
  return GameMessage(std::span<const std::uint8_t>(ring.data() + pos, kRecordSize));
}

struct Transport : ::testing::Test {
  ClientFixture f;
  Client& c = f.c();

  void SetUp() override {
    f.socket->Connect("127.0.0.1", 5000);
    f.socket->AcceptConnect();
  }
  std::int32_t RecvWaiting() const { return RingWaiting(c.net.g_lRecvRead, c.net.g_lRecvWrite); }
  std::int32_t SendWaiting() const { return RingWaiting(c.net.g_lSendRead, c.net.g_lSendWrite); }
};

TEST_F(Transport, ChunksMakeOneRecordOnlyWithTheLastOne) {
  const auto record = Bytes(kRecordSize);
  const std::span<const std::uint8_t> all(record);
  f.socket->Deliver(all.subspan(0, 100));
  EXPECT_EQ(RecvWaiting(), 100);
  EXPECT_TRUE(c.sched.g_vRecvPending);
  c.sched.g_vRecvTick = 5;
  f.socket->Deliver(all.subspan(100, 100));
  EXPECT_EQ(RecvWaiting(), 200);
  EXPECT_EQ(c.sched.g_vRecvTick, 0);  // each arrival puts the next receive turn two ticks away
  f.socket->Deliver(all.subspan(200, 72));
  ASSERT_EQ(RecvWaiting(), 272);
  EXPECT_EQ(RecordAt(c.net.g_RecvRing, 0), GameMessage(all));
}

TEST_F(Transport, OneArrivalOfTwoRecords) {
  const auto bytes = Bytes(2 * kRecordSize);
  f.socket->Deliver(bytes);
  ASSERT_EQ(RecvWaiting(), 544);
  EXPECT_EQ(RecordAt(c.net.g_RecvRing, 0), GameMessage(std::span(bytes).subspan(0, 272)));
  EXPECT_EQ(RecordAt(c.net.g_RecvRing, 272), GameMessage(std::span(bytes).subspan(272, 272)));
}

TEST_F(Transport, ReceiveRingWrapsAroundItsEnd) {
  c.net.g_lRecvRead = kRingSize - 272;
  c.net.g_lRecvWrite = kRingSize - 272;
  f.socket->Deliver(Bytes(400));
  EXPECT_EQ(c.net.g_lRecvWrite, 128);
  EXPECT_EQ(c.net.g_RecvRing[0], static_cast<std::uint8_t>(273));
}

TEST_F(Transport, FullReceiveRingRestoresTheLobbyAndEnds) {
  testpeer::LobbyPeer lobby(f.bus, "LOBBY");
  c.session.g_sLobbyTitle = "LOBBY";
  const std::vector<std::uint8_t> chunk(kRingSize - 1, 7);
  f.socket->Deliver(chunk);  // one byte short of meeting the read position
  EXPECT_EQ(RecvWaiting(), kRingSize - 1);
  EXPECT_TRUE(lobby.Received().empty());
  EXPECT_THROW(f.socket->Deliver(std::vector<std::uint8_t>{7}), ProgramEnded);
  ASSERT_EQ(lobby.Received().size(), 1u);
  EXPECT_EQ(lobby.Received()[0].msg, winmsg::WM_SYSCOMMAND);
  EXPECT_EQ(lobby.Received()[0].wParam, winmsg::SC_RESTORE);
}

TEST_F(Transport, DuringTheProxyHandshakeBytesGoToTheReplyRing) {
  c.net.g_bGameLink = false;
  c.net.g_bytSocksStep = 2;
  f.socket->ClearSent();
  // One byte of the method reply is not judged yet; the second completes it and the handshake
  // answers with the CONNECT request.
  f.socket->Deliver(std::vector<std::uint8_t>{5});
  EXPECT_TRUE(f.socket->Sent().empty());
  f.socket->Deliver(std::vector<std::uint8_t>{0});
  EXPECT_EQ(f.socket->SendCalls().size(), 1u);
  EXPECT_EQ(c.net.g_bytSocksStep, 6);
  EXPECT_EQ(RecvWaiting(), 0);
  EXPECT_FALSE(c.sched.g_vRecvPending);
  EXPECT_EQ(c.net.g_SocksRing[0], 5);
  EXPECT_EQ(c.net.g_SocksRing[1], 0);
  // The reply ring ends the client the same way at 1024 bytes since the last request.
  EXPECT_THROW(f.socket->Deliver(std::vector<std::uint8_t>(kSocks5RingSize, 5)), ProgramEnded);
}

TEST_F(Transport, ChatTextGoesOutInGbk) {
  c.net.g_CheckBytes = {0x12, 0x34};
  GameMessage msg(msg::kChat);
  msg.SetSeatMask(4);
  std::fill(msg.bytes().begin() + 16, msg.bytes().end(), 0xEE);  // leftovers the text clears
  c.net.g_sChatText = "你好a";
  ASSERT_TRUE(QueueSendMsg(c, msg));
  const GameMessage sent = RecordAt(c.net.g_SendRing, 0);
  EXPECT_EQ(sent.Code(), msg::kChat);
  EXPECT_EQ(sent.SeatMask(), 4);
  const std::vector<std::uint8_t> text(sent.bytes().begin() + 16, sent.bytes().begin() + 21);
  EXPECT_EQ(text, (std::vector<std::uint8_t>{0xC4, 0xE3, 0xBA, 0xC3, 0x61}));
  for (int i = 21; i < 272; ++i) {
    if (i == 260 || i == 261) continue;  // the check bytes
    ASSERT_EQ(sent[i], 0) << "byte " << i;
  }
  EXPECT_EQ(sent[260], 0x12);
  EXPECT_EQ(sent[261], 0x34);
  EXPECT_TRUE(c.net.g_sChatText.empty());
  EXPECT_TRUE(c.sched.g_vSendPending);
}

TEST_F(Transport, ChatTextIsCutAtHundredCharacters) {
  GameMessage msg(msg::kChat);
  std::string text(50, 'a');
  for (int i = 0; i < 70; ++i) text += "好";  // 120 characters
  c.net.g_sChatText = text;
  ASSERT_TRUE(QueueSendMsg(c, msg));
  const GameMessage sent = RecordAt(c.net.g_SendRing, 0);
  // 50 single-byte and 50 double-byte characters (好 is BA C3): bytes 16..165.
  EXPECT_EQ(sent[65], 'a');
  EXPECT_EQ(sent[66], 0xBA);
  EXPECT_EQ(sent[67], 0xC3);
  EXPECT_EQ(sent[164], 0xBA);
  EXPECT_EQ(sent[165], 0xC3);
  EXPECT_EQ(sent[166], 0);
  EXPECT_EQ(std::count(sent.bytes().begin(), sent.bytes().end(), 0xBA), 50);
}

TEST_F(Transport, EmptyChatTextQueuesNothing) {
  GameMessage msg(msg::kChat);
  EXPECT_FALSE(QueueSendMsg(c, msg));
  EXPECT_EQ(SendWaiting(), 0);
  EXPECT_FALSE(c.sched.g_vSendPending);
}

TEST_F(Transport, PluginChatKindsGoOnUnchanged) {
  for (std::uint32_t kind : {msg::kPropChatKindA, msg::kPropChatKindB}) {
    ResetNetBuffers(c);
    GameMessage msg(msg::kChat);
    msg[20] = 0x55;
    msg.SetU32be(msg::kChatKind, kind);
    msg.SetCheckBytes({0xAB, 0xCD});
    c.net.g_CheckBytes = {1, 2};
    c.net.g_sChatText = "hello";
    const GameMessage before = msg;
    ASSERT_TRUE(QueueSendMsg(c, msg, /*propRecord=*/true));
    EXPECT_EQ(RecordAt(c.net.g_SendRing, 0), before) << "kind " << kind;
    EXPECT_EQ(c.net.g_sChatText, "hello");
  }
  // Bytes 236..239 = 00 00 01 10 is kind 272.
  GameMessage msg(msg::kChat);
  msg[238] = 0x01;
  msg[239] = 0x10;
  c.net.g_sChatText = "hello";
  ASSERT_TRUE(QueueSendMsg(c, msg));
  EXPECT_EQ(c.net.g_sChatText, "hello");
}

TEST_F(Transport, ClientRecordsCarryTheKeptCheckBytes) {
  GameMessage first(msg::kPlay);
  ASSERT_TRUE(QueueSendMsg(c, first));
  EXPECT_EQ(RecordAt(c.net.g_SendRing, 0).CheckBytes(), (std::array<std::uint8_t, 2>{0, 0}));

  c.net.g_CheckBytes = {0x9A, 0x01};
  GameMessage second(msg::kKeepAlive);
  second.SetCheckBytes({0xFF, 0xFF});
  ASSERT_TRUE(QueueSendMsg(c, second));
  EXPECT_EQ(RecordAt(c.net.g_SendRing, 272).CheckBytes(), (std::array<std::uint8_t, 2>{0x9A, 0x01}));

  // A plug-in record leaves with the bytes the plug-in wrote.
  GameMessage plugin(45);
  plugin.SetCheckBytes({0x77, 0x66});
  ASSERT_TRUE(QueueSendMsg(c, plugin, /*propRecord=*/true));
  EXPECT_EQ(RecordAt(c.net.g_SendRing, 544).CheckBytes(), (std::array<std::uint8_t, 2>{0x77, 0x66}));
  EXPECT_EQ(SendWaiting(), 3 * 272);
}

TEST_F(Transport, FullSendRingRefusesAndKeepsWhatWaits) {
  for (int i = 0; i < 127; ++i) {
    GameMessage msg(msg::kPlay);
    msg[16] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(QueueSendMsg(c, msg)) << "record " << i;
  }
  c.net.g_sChatText = "kept";
  GameMessage refused(msg::kChat);
  EXPECT_FALSE(QueueSendMsg(c, refused));
  EXPECT_EQ(c.net.g_sChatText, "kept");
  EXPECT_EQ(refused, GameMessage(msg::kChat));
  ASSERT_EQ(SendWaiting(), 127 * 272);
  for (int i = 0; i < 127; ++i) ASSERT_EQ(RecordAt(c.net.g_SendRing, i * 272)[16], i);

  // Once the send task has taken a record there is room again, after the waiting ones.
  c.net.g_lSendRead = 272;
  GameMessage next(msg::kPlay);
  next[16] = 200;
  ASSERT_TRUE(QueueSendMsg(c, next));
  EXPECT_EQ(RecordAt(c.net.g_SendRing, 127 * 272)[16], 200);
  EXPECT_EQ(c.net.g_lSendWrite, 0);
}

TEST_F(Transport, ResetDropsUnsentAndUndispatchedRecords) {
  GameMessage msg(msg::kPlay);
  ASSERT_TRUE(QueueSendMsg(c, msg));
  ASSERT_TRUE(QueueSendMsg(c, msg));
  f.socket->Deliver(Bytes(300));
  ResetNetBuffers(c);
  EXPECT_EQ(c.net.g_lSendRead, 0);
  EXPECT_EQ(c.net.g_lSendWrite, 0);
  EXPECT_EQ(c.net.g_lRecvRead, 0);
  EXPECT_EQ(c.net.g_lRecvWrite, 0);
  // The bytes stay where they were; only the positions say that nothing waits.
  EXPECT_EQ(RecordAt(c.net.g_SendRing, 0).Code(), msg::kPlay);
  EXPECT_TRUE(f.socket->Sent().empty());
}

// The same rings as the 50 ms scheduler moves them: a received record is dispatched (and its check
// bytes kept) only when it is whole, and records dropped by a reset never leave.
struct TransportOnTheTick : Transport {
  // Started on a direct line and logged in, so the scheduler runs.
  void SetUp() override {
    f.process.SetCommand("acc$key$127.0.0.1$5000$Room$0$$0$$$0$$$0$0$");
    c.Main().Load();
    f.socket->AcceptConnect();
    f.loop.Advance(200);
    ASSERT_EQ(f.socket->Sent().size(), kRecordSize);  // the login record
    f.socket->ClearSent();
  }
  // A record of the props plug-in, which the dispatcher drops while the plug-in is down after
  // keeping its check bytes.
  static std::vector<std::uint8_t> ServerRecord(std::uint8_t check) {
    GameMessage msg(44);
    msg.SetCheckBytes({check, static_cast<std::uint8_t>(check + 1)});
    return {msg.bytes().begin(), msg.bytes().end()};
  }
  std::uint8_t Kept() const { return c.net.g_CheckBytes[0]; }
};

TEST_F(TransportOnTheTick, ChunkedRecordIsDispatchedTwoTicksAfterItsLastChunk) {
  const auto record = ServerRecord(0x41);
  const std::span<const std::uint8_t> all(record);
  f.socket->Deliver(all.subspan(0, 100));
  f.loop.Advance(300);
  f.socket->Deliver(all.subspan(100, 100));
  f.loop.Advance(300);
  EXPECT_EQ(Kept(), 0);
  f.socket->Deliver(all.subspan(200, 72));
  f.loop.Advance(50);
  EXPECT_EQ(Kept(), 0);
  f.loop.Advance(50);
  EXPECT_EQ(Kept(), 0x41);
  EXPECT_EQ(RecvWaiting(), 0);
}

TEST_F(TransportOnTheTick, TwoRecordsInOneArrivalAreDispatchedOnConsecutiveTicks) {
  auto bytes = ServerRecord(0x10);
  const auto second = ServerRecord(0x20);
  bytes.insert(bytes.end(), second.begin(), second.end());
  f.socket->Deliver(bytes);
  f.loop.Advance(50);
  EXPECT_EQ(Kept(), 0);
  f.loop.Advance(50);
  EXPECT_EQ(Kept(), 0x10);
  f.loop.Advance(50);
  EXPECT_EQ(Kept(), 0x20);
}

TEST_F(TransportOnTheTick, RecordsDroppedByAResetAreNeverSent) {
  GameMessage msg(msg::kPlay);
  ASSERT_TRUE(QueueSendMsg(c, msg));
  ASSERT_TRUE(QueueSendMsg(c, msg));
  ResetNetBuffers(c);
  f.loop.Advance(1000);
  EXPECT_TRUE(f.socket->Sent().empty());
  // A record queued afterwards goes out on its own.
  GameMessage keepAlive(msg::kKeepAlive);
  ASSERT_TRUE(QueueSendMsg(c, keepAlive));
  f.loop.Advance(100);
  ASSERT_EQ(f.socket->Sent().size(), kRecordSize);
  EXPECT_EQ(f.socket->Sent()[msg::kCode], msg::kKeepAlive);
}

TEST_F(Transport, CloseEventClosesTheSocketOnly) {
  c.sched.g_vWatchLink = true;
  f.socket->PeerClose();
  EXPECT_EQ(f.socket->State(), kSocketClosed);
  EXPECT_EQ(f.socket->CloseCalls(), 1);
  EXPECT_TRUE(c.sched.g_vWatchLink);
}

}  // namespace
}  // namespace kavo
