// The SOCKS5 client. The handshake runs against the scripted proxy on loopback with the real socket
// (the client in this process on the virtual loop, the proxy forwarding to the game server peer);
// the requests' bytes are checked on their own; the waits for the proxy's connection on the fake
// socket, where time is the test's.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/client.h"
#include "core/lobby_link.h"
#include "core/socks5.h"
#include "platform/net/tcp_socket.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "tests/peers/game_server_peer.h"
#include "tests/peers/socks5_proxy_peer.h"
#include "tests/support/client_fixture.h"
#include "tests/support/fake_peers.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using peers::Socks5Handshake;
using peers::Socks5PeerOptions;

constexpr const char* kLobby = "云杉棋苑";
constexpr auto kLimit = 20s;


// The client as the lobby starts it with a proxy line, in this process, on the virtual loop.
class ThroughTheProxy {
 public:
  ThroughTheProxy(std::uint16_t proxyPort, std::uint16_t serverPort, const std::string& user,
                  const std::string& password) {
    // The connections on loopback come up within this much real time.
    loop.SetRealGraceMs(500);
    desktop.SetFrontEnd(&boxes);
    process.SetAppPath(runtime.path());
    process.SetCommand("acc$key$127.0.0.1$" + std::to_string(serverPort) + "$Room$5$127.0.0.1$" +
                       std::to_string(proxyPort) + "$" + user + "$" + password + "$0$" + kLobby + "$$0$0$");
    client = std::make_unique<Client>(Client::Platform{loop, process, desktop, bus}, std::make_unique<TcpSocket>(loop));
    client->Main().Load();
  }
  ~ThroughTheProxy() { desktop.SetFrontEnd(nullptr); }

  Client& c() { return *client; }

  // Moves virtual time in small steps, giving the loopback bytes real time to arrive, until done.
  bool RunUntil(const std::function<bool()>& done) { return testing::AdvanceUntil(loop, done, kLimit); }

  int LobbyGot(std::uint32_t msg) const {
    int n = 0;
    for (const testpeer::PeerMessage& m : lobby.Received()) n += m.msg == msg ? 1 : 0;
    return n;
  }

  testing::ScopedRuntimeDir runtime;
  VirtualLoop loop;
  Process process = Process::ForTests("kavo");
  forms::Desktop desktop{loop};
  winmsg::Bus bus{loop};
  testpeer::LobbyPeer lobby{bus, kLobby};
  testing::BoxRecorder boxes;
  std::unique_ptr<Client> client;
};

Bytes ConnectRequestTo(std::uint16_t port) {
  return {5, 1, 0, 1, 127, 0, 0, 1, static_cast<std::uint8_t>(port >> 8), static_cast<std::uint8_t>(port & 0xFF)};
}

TEST(Socks5Handshake, RepliesOfTheProxyAsATable) {
  const Bytes greeting{5, 2, 0, 2};
  std::vector<std::size_t> everyByte(300, 1);
  struct Case {
    const char* name;
    Socks5PeerOptions proxy;
    std::string user, password;
    Bytes credentials;     // what the proxy got after the greeting; empty: nothing
    const char* box;       // nullptr: the handshake succeeds
  };
  auto options = [](auto change) {
    Socks5PeerOptions o;
    o.user = "ab";
    o.password = "xyz";
    change(o);
    return o;
  };
  const Bytes abXyz{1, 2, 'a', 'b', 3, 'x', 'y', 'z'};
  const Case cases[] = {
      {"05 00: no credentials, straight to CONNECT", options([](auto&) {}), "ab", "xyz", {}, nullptr},
      {"05 02, then 01 00", options([](auto& o) { o.method = 2; }), "ab", "xyz", abXyz, nullptr},
      {"an empty password has the length 0",
       options([](auto& o) {
         o.method = 2;
         o.password = "";
       }),
       "ab", "", {1, 2, 'a', 'b', 0}, nullptr},
      {"every reply cut at every byte",
       options([&](auto& o) {
         o.method = 2;
         o.boundType = 3;
         o.chunks = everyByte;
       }),
       "ab", "xyz", abXyz, nullptr},
      {"a bound name", options([](auto& o) { o.boundType = 3; }), "ab", "xyz", {}, nullptr},
      {"a bound IPv6 address, cut in two", options([](auto& o) {
         o.boundType = 4;
         o.chunks = {2, 11};
       }),
       "ab", "xyz", {}, nullptr},
      {"05 FF: no method", options([](auto& o) { o.method = 0xFF; }), "ab", "xyz", {}, "请求代理失败！"},
      {"04 00: another version", options([](auto& o) { o.methodVersion = 4; }), "ab", "xyz", {}, "请求代理失败！"},
      {"01 01: credentials refused", options([](auto& o) { o.method = 2; }), "ab", "wrong",
       {1, 2, 'a', 'b', 5, 'w', 'r', 'o', 'n', 'g'}, "代理服务器用户验证失败！"},
      {"05 05: CONNECT refused", options([](auto& o) { o.connectCode = 5; }), "ab", "xyz", {}, "通过代理连接主站失败！"},
      {"an unknown address type", options([](auto& o) { o.boundType = 7; }), "ab", "xyz", {}, "通过代理连接主站失败！"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    peers::GameServerPeer server;
    Socks5PeerOptions o = k.proxy;
    o.forwardPort = server.Port();
    peers::Socks5ProxyPeer proxy(o);
    ThroughTheProxy t(proxy.Port(), server.Port(), k.user, k.password);
    Client& c = t.c();
    if (k.box) {
      ASSERT_TRUE(t.RunUntil([&] { return !t.boxes.shown.empty(); }));
      EXPECT_EQ(t.boxes.shown, std::vector<std::string>{k.box});
      // The socket closes after the box: the proxy sees the client go, nothing reached the server.
      EXPECT_TRUE(proxy.WaitFor([](const auto& h) { return h.size() == 1 && h[0].clientClosed; }, kLimit));
      EXPECT_EQ(c.Main().Winsock1().State(), kSocketClosed);
      EXPECT_FALSE(c.net.g_bGameLink);
      EXPECT_TRUE(server.Records().empty());
    } else {
      ASSERT_TRUE(t.RunUntil([&] { return server.Records().size() == 1; }));
      // The login record reaches the game server as it is, and the lobby hears that the table is up.
      EXPECT_EQ(GameMessage(server.Records()[0]), c.session.g_LoginPacket);
      EXPECT_EQ(c.Main().Sysmsg.At(0).Items(), std::vector<std::string>{"连接代理服务器成功！"});
      EXPECT_TRUE(c.net.g_bGameLink);
      EXPECT_TRUE(c.Main().TimerBong.Enabled());
      EXPECT_TRUE(c.session.g_bLoginSent);
      EXPECT_TRUE(t.RunUntil([&] { return t.LobbyGot(LobbyMsgStatus) == 1; }));
      EXPECT_TRUE(t.boxes.shown.empty());
    }
    const std::vector<Socks5Handshake> seen = proxy.Handshakes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].greeting, greeting);
    EXPECT_EQ(seen[0].credentials, k.credentials);
    const bool reachedConnect = k.box == nullptr || std::string(k.box) == "通过代理连接主站失败！";
    EXPECT_EQ(seen[0].connect, reachedConnect ? ConnectRequestTo(server.Port()) : Bytes{});
  }
}

TEST(Socks5Handshake, GameBytesBehindTheConnectReplyInOneWriteReachTheGameInOrder) {
  peers::GameServerPeer server;
  Socks5PeerOptions o;
  o.forwardPort = server.Port();
  GameMessage first(msg::kKeepAlive);
  first.SetCheckBytes({0x55, 0x66});
  Bytes behind(kRecordSize + 4, 0);
  std::copy(first.bytes().begin(), first.bytes().end(), behind.begin());
  behind.back() = 24;  // the start of the next record
  o.behindConnectReply = behind;
  peers::Socks5ProxyPeer proxy(o);
  ThroughTheProxy t(proxy.Port(), server.Port(), "", "");
  Client& c = t.c();
  // The first record is dispatched (its check bytes are kept); the bytes of the next wait in the
  // ring on the record boundary.
  ASSERT_TRUE(t.RunUntil([&] { return c.net.g_CheckBytes == std::array<std::uint8_t, 2>{0x55, 0x66}; }));
  EXPECT_EQ(c.net.g_lRecvRead, 272);
  EXPECT_EQ(c.net.g_lRecvWrite, 276);
  EXPECT_EQ(c.net.g_RecvRing[275], 24);
}

TEST(Socks5Requests, TheCredentialsAndConnectBytes) {
  testing::ClientFixture f;
  SessionState& s = f.c().session;
  s.g_sProxyUser = "ab";
  s.g_bytProxyUserLen = 2;
  s.g_sProxyPassword = "x中z";  // a character without a single-byte code is sent as 0
  s.g_bytProxyPassLen = 3;
  EXPECT_EQ(Socks5Credentials(f.c()), (Bytes{1, 2, 'a', 'b', 3, 'x', 0, 'z'}));
  EXPECT_EQ(Socks5Greeting(), (Bytes{5, 2, 0, 2}));
  struct Case {
    const char* host;
    int port;
    Bytes address;  // the four address bytes, then the port's two
  };
  const Case cases[] = {
      {"10.1.2.3", 5000, {10, 1, 2, 3, 0x13, 0x88}},
      {"192.168.0.200", 40000, {192, 168, 0, 200, 0x9C, 0x40}},  // a port above 32767
      {"10.1.2", 65535, {10, 1, 2, 0, 0xFF, 0xFF}},                // a missing part
      {"300.x.-1.4", 80, {0, 0, 0, 4, 0, 80}},                     // parts that do not convert
      {"game.example", 1, {0, 0, 0, 0, 0, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.host);
    s.g_sServerHost = k.host;
    s.g_nServerPort = k.port;
    Bytes expected{5, 1, 0, 1};
    expected.insert(expected.end(), k.address.begin(), k.address.end());
    EXPECT_EQ(Socks5Connect(f.c()), expected);
  }
}

class Socks5Waits : public ::testing::Test {
 protected:
  Socks5Waits() {
    c.session.g_sProxyHost = "proxy.example";
    c.session.g_nProxyPort = 1080;
  }
  testing::ClientFixture f;
  Client& c = f.c();
};

TEST_F(Socks5Waits, AProxyThatNeverTakesTheConnectionIsGivenUpAfterThirtySecondsWithNothingSent) {
  const std::int64_t start = f.loop.MonoMs();
  ConnectToSock5Server(c, *f.socket);
  EXPECT_EQ(f.loop.MonoMs() - start, kProxyConnectLimitMs);
  ASSERT_EQ(f.socket->Connects().size(), 1u);
  EXPECT_EQ(f.socket->Connects()[0].host, "proxy.example");
  EXPECT_EQ(f.socket->State(), kSocketClosed);
  EXPECT_TRUE(f.socket->Sent().empty());
  EXPECT_FALSE(c.session.g_bLoginSent);
  EXPECT_FALSE(c.sched.g_vWatchLink);
}

TEST_F(Socks5Waits, ARefusedConnectionEndsTheWaitAtOnce) {
  testing::FakeSocketPeer proxy(f.loop, *f.socket, testing::FakeSocketPeer::Answer::Refuse, 100);
  const std::int64_t start = f.loop.MonoMs();
  ConnectToSock5Server(c, *f.socket);
  EXPECT_EQ(f.loop.MonoMs() - start, 100);
  EXPECT_EQ(f.socket->State(), kSocketClosed);
  EXPECT_TRUE(f.socket->Sent().empty());
}

TEST_F(Socks5Waits, ASecondAttemptDuringTheWaitLeavesOneGreeting) {
  // One second into the wait a new attempt begins (as the reconnection window's next tick or the
  // lobby's connect request would), and the proxy takes its connection half a second later.
  Timer again(f.loop);
  again.SetInterval(1000);
  again.OnTimer = [this, &again] {
    again.SetEnabled(false);
    f.socket->Close();
    ConnectToSock5Server(c, *f.socket);
  };
  again.SetEnabled(true);
  testing::FakeSocketPeer proxy(f.loop, *f.socket, testing::FakeSocketPeer::Answer::Accept, 1500);
  ConnectToSock5Server(c, *f.socket);
  EXPECT_EQ(f.socket->Connects().size(), 2u);
  EXPECT_EQ(f.socket->SendCalls(), (std::vector<Bytes>{{5, 2, 0, 2}}));
  EXPECT_EQ(f.socket->State(), kSocketConnected);
  EXPECT_EQ(c.net.g_bytSocksStep, 2);
  EXPECT_TRUE(c.sched.g_vWatchLink);
}

TEST_F(Socks5Waits, RepliesAreJudgedOnlyWhenWhole) {
  f.socket->Connect("proxy.example", 1080);
  f.socket->AcceptConnect();
  c.net.g_bGameLink = false;
  c.net.g_bytSocksStep = 6;
  // A left-over byte at position 1 from an earlier reply must not decide a one-byte reply.
  c.net.g_SocksRing[1] = 0;
  const Bytes reply{5, 0, 0, 1, 10, 0, 0, 1, 0x13, 0x88};
  for (std::size_t n = 0; n + 1 < reply.size(); ++n) {
    f.socket->Deliver(std::span<const std::uint8_t>(&reply[n], 1));
    EXPECT_FALSE(c.net.g_bGameLink) << "after " << n + 1 << " bytes";
  }
  f.socket->Deliver(std::span<const std::uint8_t>(&reply.back(), 1));
  EXPECT_TRUE(c.net.g_bGameLink);
  EXPECT_EQ(c.net.g_lRecvWrite, 0);  // nothing of the reply entered the game ring
  EXPECT_EQ(f.socket->SendCalls().back().size(), kRecordSize);
}

}  // namespace
}  // namespace kavo
