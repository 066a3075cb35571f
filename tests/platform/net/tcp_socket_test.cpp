/*
 * Checks the TCP socket over loopback against a peer that runs in the same process on its own
 * thread. The fixture's socket belongs to a VirtualLoop, so its events arrive while a test pumps
 * that loop, and the handlers collect them in counters and vectors for the checks. Waits on the
 * peer use real time, waits on the socket use the loop's clock. Where a test expects silence, it
 * lets the loop settle first, because an event that has not been dispatched yet would go
 * unnoticed.
 */
#include "platform/net/tcp_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "tests/peers/game_server_peer.h"

namespace kavo {
namespace {

using peers::GameServerPeer;
using peers::Record;
using std::chrono::milliseconds;

// Real milliseconds, since the peer's thread does not follow the virtual clock.
constexpr milliseconds kPeerWait{5000};

// The bytes count upwards from fill, so lost, doubled or swapped ones show in a comparison. The
// cast wraps: from 0x80 the count reaches 0xFF at i = 127 and goes on with 0. Byte 3 is set last,
// or the count would overwrite the code.
Record MakeRecord(std::uint8_t code, std::uint8_t fill) {
  Record r;
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(fill + i);
  r[3] = code;
  return r;
}

std::vector<std::uint8_t> Concat(const std::vector<Record>& records) {
  std::vector<std::uint8_t> out;
  for (const Record& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

// A client socket on a virtual loop, with everything its events brought. A pump waits in real time
// only while the kernel has something on its way, so the grace for loopback is generous: it costs
// nothing when the bytes come at once.
class TcpSocketTest : public ::testing::Test {
 protected:
  TcpSocketTest() {
    loop.SetRealGraceMs(500);
    Attach(*socket);
  }

  // The handlers hold the fixture, and the data handler the socket too, by reference. Both must
  // therefore still exist whenever an event is raised.
  void Attach(Socket& s) {
    s.OnConnect = [this] { ++connects; };
    // Takes all that waits at each event and records the announced total apart from the count
    // taken, so that a test can compare the two.
    s.OnDataArrival = [this, &s](long bytesTotal) {
      std::vector<std::uint8_t> chunk;
      const long taken = s.GetData(chunk);
      arrivals.push_back(bytesTotal);
      taken_.push_back(taken);
      received.insert(received.end(), chunk.begin(), chunk.end());
    };
    s.OnClose = [this] { ++closes; };
    s.OnError = [this](int number, std::string description) {
      errors.push_back(number);
      lastErrorText = std::move(description);
    };
  }

  // The limit is ten seconds on the loop's clock, counted from the moment of the call.
  bool Pump(const std::function<bool()>& cond) { return loop.PumpUntil(cond, loop.MonoMs() + 10'000); }

  bool ConnectTo(const std::string& host) {
    // A test may connect more than once, so success is a rise in the count, not a count above
    // zero.
    const int before = connects;
    socket->Connect(host, peer.Port());
    // An error ends the wait as well, so a refused connect does not use up the whole limit. Errors
    // must be empty beforehand, or the pump would stop at once.
    return Pump([&] { return connects > before || !errors.empty(); }) && socket->State() == kSocketConnected;
  }

  // Gives anything still on its way a short real moment to arrive, for checks that nothing does.
  void Settle() {
    loop.SetRealGraceMs(20);
    loop.PumpFor(50);
    // Back to the long grace, which the later pumps of the same test rely on.
    loop.SetRealGraceMs(500);
  }

  // Lets the loop send while the peer's thread receives.
  bool PeerGetsBytes(std::size_t n) {
    const auto until = std::chrono::steady_clock::now() + kPeerWait;
    while (std::chrono::steady_clock::now() < until) {
      // Queued bytes leave while the loop turns, so it gets a turn between short waits. One long
      // wait on the peer would stop the very sender it waits for.
      loop.DoEvents();
      if (peer.WaitForBytes(n, milliseconds(10))) return true;
    }
    return false;
  }

  // Declared before the socket, which refers to it: members are destroyed in reverse order, so the
  // loop goes last.
  VirtualLoop loop;
  GameServerPeer peer;
  std::unique_ptr<TcpSocket> socket = std::make_unique<TcpSocket>(loop);
  int connects = 0;
  int closes = 0;
  std::vector<int> errors;
  std::string lastErrorText;
  std::vector<long> arrivals;
  std::vector<long> taken_;
  std::vector<std::uint8_t> received;
};

TEST_F(TcpSocketTest, NumericAddressConnectsAndRecordsArriveByteExact) {
  socket->Connect("127.0.0.1", peer.Port());
  EXPECT_EQ(socket->State(), kSocketConnecting) << "a numeric address needs no lookup";
  ASSERT_TRUE(Pump([&] { return connects > 0; }));
  EXPECT_EQ(socket->State(), kSocketConnected);
  ASSERT_TRUE(peer.WaitForClient(kPeerWait));

  const std::vector<Record> sent = {MakeRecord(18, 0x10), MakeRecord(24, 0x80)};
  socket->SendData(sent[0]);
  socket->SendData(sent[1]);
  ASSERT_TRUE(PeerGetsBytes(2 * peers::kRecordSize));
  EXPECT_EQ(peer.Records(), sent);
  // Counts raw bytes as well, so stray ones after the two records would be noticed.
  EXPECT_EQ(peer.ReceivedBytes().size(), 2 * peers::kRecordSize);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TcpSocketTest, ClosingRightAfterSendingStillDeliversAndEndsCleanly) {
  ASSERT_TRUE(ConnectTo("127.0.0.1"));
  ASSERT_TRUE(peer.WaitForClient(kPeerWait));
  const Record leave = MakeRecord(16, 0x20);
  socket->SendData(leave);
  // The loop has had no turn since SendData, so a Close that simply dropped unsent bytes would
  // lose the record.
  socket->Close();
  EXPECT_EQ(socket->State(), kSocketClosed);
  ASSERT_TRUE(peer.WaitForDisconnect(kPeerWait));
  EXPECT_EQ(peer.Records(), std::vector<Record>{leave});
  // The zero below means something only after the loop has had a chance to dispatch.
  Settle();
  EXPECT_EQ(closes, 0) << "Close raises no event";
  EXPECT_TRUE(errors.empty());
}

TEST_F(TcpSocketTest, APartOfARecordIsHandedOnAtOnce) {
  ASSERT_TRUE(ConnectTo("127.0.0.1"));
  const Record r = MakeRecord(1, 0x33);
  // The socket knows nothing of records, so it must pass on these 100 bytes without waiting for
  // the rest.
  peer.Send(std::span<const std::uint8_t>(r).first(100));
  ASSERT_TRUE(Pump([&] { return received.size() >= 100; }));
  EXPECT_EQ(received.size(), 100u);
  peer.Send(std::span<const std::uint8_t>(r).subspan(100));
  ASSERT_TRUE(Pump([&] { return received.size() >= r.size(); }));
  EXPECT_EQ(received, std::vector<std::uint8_t>(r.begin(), r.end()));
}

TEST_F(TcpSocketTest, SplitAndGluedRecordsArriveInWhateverChunksWithExactTotal) {
  ASSERT_TRUE(ConnectTo("127.0.0.1"));
  const std::vector<Record> records = {MakeRecord(20, 1), MakeRecord(21, 2), MakeRecord(22, 3), MakeRecord(6, 4)};
  // One record comes in two pieces and the next three in one. TCP keeps no borders between sends,
  // so the test checks bytes and sums, not the number of events.
  peer.SendSplit(records[0], {100, 172});
  peer.SendGlued(std::span<const Record>(records).subspan(1));
  const std::vector<std::uint8_t> expected = Concat(records);
  ASSERT_TRUE(Pump([&] { return received.size() >= expected.size(); }));
  Settle();  // nothing more may follow
  EXPECT_EQ(received, expected);
  // Each event reports exactly what GetData then takes, and nothing is left waiting.
  EXPECT_EQ(arrivals, taken_);
  EXPECT_EQ(std::accumulate(arrivals.begin(), arrivals.end(), 0L), static_cast<long>(expected.size()));
  EXPECT_EQ(socket->BytesReceived(), 0);
}

TEST_F(TcpSocketTest, PeerCloseGivesStateEightThenCloseAllowsAReconnect) {
  ASSERT_TRUE(ConnectTo("127.0.0.1"));
  ASSERT_TRUE(peer.WaitForClient(kPeerWait));
  const Record last = MakeRecord(22, 9);
  peer.Send(last);
  // The record and the close follow each other directly and may both be waiting at the loop's next
  // turn; the data event must still come before OnClose.
  peer.DropClient();
  ASSERT_TRUE(Pump([&] { return closes > 0; }));
  EXPECT_EQ(socket->State(), kSocketClosing);
  EXPECT_EQ(received, std::vector<std::uint8_t>(last.begin(), last.end())) << "bytes before the close come first";
  // The peer's close does not close this side: until Close is called the socket stays in this
  // state and refuses to send.
  EXPECT_THROW(socket->SendData(last), RuntimeError);
  Settle();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(errors.empty());

  socket->Close();
  EXPECT_EQ(socket->State(), kSocketClosed);
  ASSERT_TRUE(ConnectTo("127.0.0.1"));
  // The 2 asks for the second client, since the first connection would already satisfy a wait for
  // one.
  ASSERT_TRUE(peer.WaitForClient(kPeerWait, 2));
  socket->SendData(last);
  ASSERT_TRUE(PeerGetsBytes(peers::kRecordSize));
  EXPECT_EQ(peer.Records(), std::vector<Record>{last});
}

TEST_F(TcpSocketTest, AFailedConnectEndsInStateNineWithError) {
  struct Case {
    const char* name;
    int port;
    int number;
  };
  for (const Case c : {Case{"nothing listens", peers::ClosedLoopbackPort(), kSocketErrConnectionRefused},
                       Case{"port 0", 0, kSocketErrAddressNotAvailable}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one socket, and an error left from the first would end the second pump at
    // once.
    errors.clear();
    socket->Connect("127.0.0.1", c.port);
    EXPECT_EQ(socket->State(), kSocketConnecting) << "the outcome comes as an event";
    ASSERT_TRUE(Pump([&] { return !errors.empty(); }));
    EXPECT_EQ(socket->State(), kSocketError);
    // Compares the whole list, so a second error event for the same attempt fails the test too.
    EXPECT_EQ(errors, std::vector<int>{c.number});
    EXPECT_FALSE(lastErrorText.empty());
    EXPECT_EQ(connects, 0);
    socket->Close();
    EXPECT_EQ(socket->State(), kSocketClosed);
  }
}

TEST_F(TcpSocketTest, HostNameIsLookedUpWithoutBlockingAndConnects) {
  socket->Connect("localhost", peer.Port());
  // The state right after Connect shows that the call returned before the name was known.
  EXPECT_EQ(socket->State(), kSocketResolvingHost);
  ASSERT_TRUE(Pump([&] { return connects > 0 || !errors.empty(); }));
  ASSERT_EQ(socket->State(), kSocketConnected) << (errors.empty() ? 0 : errors[0]) << " " << lastErrorText;
  const Record r = MakeRecord(18, 7);
  socket->SendData(r);
  ASSERT_TRUE(PeerGetsBytes(r.size()));
  EXPECT_EQ(peer.Records(), std::vector<Record>{r});
}

TEST_F(TcpSocketTest, AnAbandonedConnectRaisesNothingLater) {
  // Closed while looking a name up, or while a refused connect is on its way, then connected at
  // once to a numeric address: the old attempt must neither start a connection nor raise an event.
  const std::uint16_t closedPort = peers::ClosedLoopbackPort();
  socket->Connect("localhost", peer.Port());
  socket->Close();
  EXPECT_EQ(socket->State(), kSocketClosed);
  socket->Connect("127.0.0.1", closedPort);
  socket->Close();
  socket->Connect("127.0.0.1", 0);  // refused inside Connect; the event would come on a later turn
  socket->Close();
  // Destroyed while looking up: its worker finishes on its own.
  auto doomed = std::make_unique<TcpSocket>(loop);
  // These handlers refer to the socket that is about to go, so a late event would show up in the
  // counters or reach a destroyed object.
  Attach(*doomed);
  doomed->Connect("localhost", peer.Port());
  doomed.reset();

  socket->Connect("127.0.0.1", peer.Port());
  ASSERT_TRUE(Pump([&] { return connects > 0; }));
  // The lookups run in real time, which pumping the virtual clock does not wait for. Settle then
  // gives their results a turn in which they could do harm.
  std::this_thread::sleep_for(milliseconds(200));  // the lookups' workers finish meanwhile
  Settle();
  EXPECT_EQ(connects, 1);
  EXPECT_TRUE(errors.empty());
  // An old lookup that went on to connect would appear at the peer as a second client, even if it
  // raised no event here.
  EXPECT_FALSE(peer.WaitForClient(milliseconds(100), 2));
  EXPECT_EQ(socket->State(), kSocketConnected);
}

TEST_F(TcpSocketTest, SendDataNeverBlocksAndAQueueFlushesInOrder) {
  // A small receive buffer fills early, so most of the data has to wait on the sending side.
  GameServerPeer slow({.port = 0, .receiveBufferBytes = 16 * 1024});
  socket->Connect("127.0.0.1", slow.Port());
  ASSERT_TRUE(Pump([&] { return connects > 0; }));
  ASSERT_TRUE(slow.WaitForClient(kPeerWait));
  slow.PauseReading(true);

  // Far more than the kernel's buffers take while nobody reads: SendData must return anyway.
  std::vector<std::uint8_t> big(8 * 1024 * 1024);
  // i * 7 alone repeats every 256 bytes; adding i / 4096 shifts the pattern from one 4 KiB block
  // to the next, so neighbouring blocks that change places are noticed.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
  const Record tail = MakeRecord(24, 0x55);
  const auto before = std::chrono::steady_clock::now();
  socket->SendData(big);
  // The record has to queue behind the large block; sent directly, it could overtake bytes that
  // still wait.
  socket->SendData(tail);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));

  slow.PauseReading(false);
  std::vector<std::uint8_t> expected = big;
  expected.insert(expected.end(), tail.begin(), tail.end());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The loop sends what is queued, so it must keep turning between the short waits on the peer.
  while (std::chrono::steady_clock::now() < until && !slow.WaitForBytes(expected.size(), milliseconds(1)))
    loop.DoEvents();
  const std::vector<std::uint8_t> got = slow.ReceivedBytes();
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected) << "the bytes arrived changed or out of order";
  EXPECT_TRUE(errors.empty());
}

// The system's handlers may end the connection, or pump events, inside the data event.
TEST_F(TcpSocketTest, HandlerMayCloseOrDestroyTheSocketInsideDataArrival) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "close");
    GameServerPeer server;
    auto s = std::make_unique<TcpSocket>(loop);
    int events = 0;
    s->OnConnect = [&] { ++events; };
    s->OnDataArrival = [&](long) {
      ++events;
      // The handler belongs to the socket it destroys, so after it returns the socket's code must
      // not touch its members again.
      if (destroy)
        s.reset();
      else
        s->Close();
    };
    s->OnClose = [&] { ++events; };
    s->OnError = [&](int, std::string) { ++events; };
    s->Connect("127.0.0.1", server.Port());
    // The first event is the connect; the second, awaited below, is the first arrival.
    ASSERT_TRUE(Pump([&] { return events == 1; }));
    server.Send(MakeRecord(20, 1));
    server.Send(MakeRecord(21, 2));
    ASSERT_TRUE(Pump([&] { return events == 2; }));
    ASSERT_TRUE(server.WaitForDisconnect(kPeerWait));
    Settle();
    // Whether the two records come together or apart, the handler ends the connection at the first
    // arrival, so the count must stay at two.
    EXPECT_EQ(events, 2) << "nothing follows the end of the connection";
    // After the destroy round s is null and has no state to ask for.
    if (!destroy) {
      EXPECT_EQ(s->State(), kSocketClosed);
    }
  }
}

TEST_F(TcpSocketTest, HandlerThatPumpsSeesLaterArrivalsInOrder) {
  ASSERT_TRUE(ConnectTo("127.0.0.1"));
  const Record first = MakeRecord(20, 1), second = MakeRecord(21, 2);
  std::vector<std::uint8_t> order;
  int depth = 0, maxDepth = 0;
  // Replaces the handler from Attach, so the fixture's received stays empty here.
  socket->OnDataArrival = [&](long) {
    maxDepth = std::max(maxDepth, ++depth);
    std::vector<std::uint8_t> chunk;
    socket->GetData(chunk);
    // The bytes are taken and stored before the pump below; a nested event would otherwise store
    // later bytes ahead of them.
    order.insert(order.end(), chunk.begin(), chunk.end());
    // True once, when the first record is complete, so the second is sent a single time.
    if (order.size() == first.size()) {
      // Like a message box inside the event: the loop goes on, and so does the socket.
      peer.Send(second);
      Pump([&] { return order.size() >= 2 * first.size(); });
    }
    --depth;
  };
  peer.Send(first);
  ASSERT_TRUE(Pump([&] { return order.size() >= 2 * first.size(); }));
  EXPECT_EQ(order, Concat({first, second}));
  // Depth two proves that the second arrival was raised while the first handler was still running.
  EXPECT_EQ(maxDepth, 2);
}

}  // namespace
}  // namespace kavo
