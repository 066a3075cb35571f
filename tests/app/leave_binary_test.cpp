// The built client through a SOCKS5 proxy (the scripted one and the real microsocks), after a lost
// link, and leaving at the lobby's request, as the lobby, the proxy and the game server see it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/game_server_peer.h"
#include "tests/peers/socks5_proxy_peer.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::ChildProcess;

constexpr int kLimitMs = 20'000;
constexpr auto kLimit = std::chrono::milliseconds(kLimitMs);
constexpr const char* kLobby = "云杉棋苑";
constexpr const char* kTable = "逐星牌";
// The key and the proxy password are distinctive strings, so finding either one in the client's
// output or command line can only mean that it was shown there.
constexpr const char* kKey = "k3yS3cret";
constexpr const char* kProxyUser = "proxyuser";
constexpr const char* kProxyPassword = "Pr0xyPa55";
const std::string kStatus = "got post 0x303 0x0 0x0";
const std::string kIdle = "got post 0x400 0x0 0x0";
const std::string kRestore = "got send 0x112 0xf120 0x0";

// The fields are positional and separated by $, so unused ones stay as empty text between two
// separators. This line has 0 after Room and no proxy host, user or password; ProxyLine has 5
// there and fills those same positions.
std::string SeatLine(int port) {
  return std::string("acc$") + kKey + "$127.0.0.1$" + std::to_string(port) + "$Room$0$$0$$$0$" + kLobby + "$$0$0$";
}

std::string ProxyLine(int serverPort, int proxyPort, const std::string& user, const std::string& password) {
  return std::string("acc$") + kKey + "$127.0.0.1$" + std::to_string(serverPort) + "$Room$5$127.0.0.1$" +
         std::to_string(proxyPort) + "$" + user + "$" + password + "$0$" + kLobby + "$$0$0$";
}

// What the server must receive for either command line: code 18 in byte 3, "acc" from byte 16 and
// the nine characters of the key from byte 32. The records are compared whole, so a stray nonzero
// byte elsewhere fails the test too.
peers::Record Login() {
  peers::Record r{};
  r[3] = 18;
  r[14] = 1;
  const std::string account = "acc";
  std::copy(account.begin(), account.end(), r.begin() + 16);
  const std::string key = kKey;
  std::copy(key.begin(), key.end(), r.begin() + 32);
  return r;
}

// A record as the game server sends it. The two check bytes sit at 260 and 261, the same places
// where Reconnect expects the client to hand them back.
peers::Record Answer(std::uint8_t code, std::uint8_t subCode, std::uint8_t check0, std::uint8_t check1) {
  peers::Record r{};
  r[3] = code;
  r[11] = 20;
  r[15] = subCode;
  r[260] = check0;
  r[261] = check1;
  return r;
}

// The login record turned into the reconnect record: code 28 and the last kept check bytes (no
// hand was dealt, so the hand tag is 0).
peers::Record Reconnect(std::uint8_t check0, std::uint8_t check1) {
  peers::Record r = Login();
  r[3] = 28;
  r[260] = check0;
  r[261] = check1;
  return r;
}

// The kernel separates the arguments with NUL bytes. Reading through iterators into a std::string
// keeps them, so a search covers the arguments after the first as well.
std::string CommandLineOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LeaveBinary : public testing::BinaryTest {
 protected:
  void StartLobby() {
    // Assigning the new process directly would create it before the old one is destroyed.
    lobby_.reset();  // one window of that title at a time
    lobby_ = std::make_unique<testpeer::LobbyPeerProcess>(KAVO_LOBBY_PEER, kLobby);
    ASSERT_TRUE(lobby_->Ready());
  }

  // Reads what the lobby heard up to the first line equal to `line`.
  bool LobbyHears(const std::string& line, int limitMs = kLimitMs) {
    return lobby_->WaitForLine(line, nullptr, limitMs);
  }

  // Started directly, logged in and accepted: the link is up and watched.
  void SeatedAndAccepted(peers::GameServerPeer& server) {
    // The order matters: the login record must have arrived before the server answers it, and the
    // answer supplies the check bytes 0x12 and 0x34 that a later reconnection carries.
    client_ = StartClient(SeatLine(server.Port()));
    ASSERT_EQ(server.WaitForRecords(1, kLimit).size(), 1u) << client_->Stderr();
    ASSERT_TRUE(LobbyHears(kStatus)) << client_->Stderr();
    server.Send(Answer(18, 1, 0x12, 0x34));
    // The wait above has already read past the first 0x303, so this one is met only by a further
    // one.
    ASSERT_TRUE(LobbyHears(kStatus)) << client_->Stderr();
  }

  std::unique_ptr<testpeer::LobbyPeerProcess> lobby_;
  // Declared after lobby_ and therefore destroyed first, so the client is killed while its lobby
  // still exists.
  std::unique_ptr<ChildProcess> client_;
};

TEST_F(LeaveBinary, ThroughTheProxyEachMethodLogsInAndNoSecretShows) {
  for (std::uint8_t method : {0x00, 0x02}) {
    SCOPED_TRACE("method " + std::to_string(method));
    StartLobby();
    peers::GameServerPeer server;
    peers::Socks5PeerOptions o;
    o.method = method;
    o.user = kProxyUser;
    o.password = kProxyPassword;
    o.forwardPort = server.Port();
    peers::Socks5ProxyPeer proxy(o);
    // Being local to the loop, the client is killed and reaped at the end of each pass, before its
    // proxy and server go and before the next client starts.
    auto client = StartClient(ProxyLine(server.Port(), proxy.Port(), kProxyUser, kProxyPassword));

    const auto records = server.WaitForRecords(1, kLimit);
    ASSERT_EQ(records.size(), 1u) << client->Stderr();
    EXPECT_EQ(records[0], Login());
    EXPECT_TRUE(LobbyHears(kStatus)) << client->Stderr();
    const auto seen = proxy.Handshakes();
    ASSERT_EQ(seen.size(), 1u);
    // The command line offers user and password in both passes. With method 0 (no authentication)
    // the proxy must not be sent them; with method 2 (user and password) it must.
    EXPECT_EQ(seen[0].credentials.empty(), method == 0x00);
    // Nothing the client writes, and nothing another user's process list shows, has the password
    // or the key.
    const std::string shown = client->Stderr() + CommandLineOf(client->Pid());
    EXPECT_EQ(shown.find(kProxyPassword), std::string::npos) << shown;
    EXPECT_EQ(shown.find(kKey), std::string::npos) << shown;
    EXPECT_TRUE(client->Running());
  }
}

TEST_F(LeaveBinary, ARefusedConnectSaysSoAndTheClientStaysUp) {
  StartLobby();
  peers::GameServerPeer server;
  peers::Socks5PeerOptions o;
  // In SOCKS5, reply code 5 to a connect request means that the connection was refused.
  o.connectCode = 5;
  o.forwardPort = server.Port();
  peers::Socks5ProxyPeer proxy(o);
  auto client = StartClient(ProxyLine(server.Port(), proxy.Port(), kProxyUser, kProxyPassword));
  ASSERT_TRUE(proxy.WaitFor([](const auto& h) { return h.size() == 1 && h[0].clientClosed; }, kLimit));
  const auto deadline = Clock::now() + kLimit;
  // The closed proxy connection and the message reach the test by different ways, so seeing the
  // first does not mean that the second can be read yet.
  while (client->Stderr().find("通过代理连接主站失败！") == std::string::npos && Clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_NE(client->Stderr().find("通过代理连接主站失败！"), std::string::npos) << client->Stderr();
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(client->Running());
  EXPECT_EQ(server.ClientsAccepted(), 0);
}

TEST_F(LeaveBinary, AfterEachDropTheReconnectionBringsTheReconnectRecord) {
  StartLobby();
  peers::GameServerPeer server;
  SeatedAndAccepted(server);
  server.DropClient();
  // The count includes the login connection, so 2 stands for the first reconnection. The records
  // are counted the same way: index 0 is the login, 1 and 2 are the reconnect records.
  ASSERT_TRUE(server.WaitForClient(kLimit, 2)) << client_->Stderr();
  auto records = server.WaitForRecords(2, kLimit);
  ASSERT_EQ(records.size(), 2u) << client_->Stderr();
  EXPECT_EQ(records[1], Reconnect(0x12, 0x34));

  // A record on the new connection brings new check bytes, which the next reconnection carries.
  server.Send(Answer(24, 0, 0x56, 0x78));
  // Gives the client time to read the record and keep 0x56 and 0x78 before the link goes.
  std::this_thread::sleep_for(500ms);
  server.DropClient();
  ASSERT_TRUE(server.WaitForClient(kLimit, 3)) << client_->Stderr();
  records = server.WaitForRecords(3, kLimit);
  ASSERT_EQ(records.size(), 3u) << client_->Stderr();
  EXPECT_EQ(records[2], Reconnect(0x56, 0x78));
  EXPECT_TRUE(client_->Running());
}

TEST_F(LeaveBinary, AServerThatDropsEveryReconnectionSeesTwentyOneThreeSecondsApartThenTheLobbyBack) {
  StartLobby();
  peers::GameServerPeer server;
  SeatedAndAccepted(server);
  server.DropClient();
  std::vector<Clock::time_point> accepted;
  // Connection 1 was the login, so 2 to 22 are the 21 reconnections. Each is dropped as soon as it
  // is seen, and the 5 s limit leaves room for the three seconds between attempts.
  for (int n = 2; n <= 22; ++n) {
    ASSERT_TRUE(server.WaitForClient(5s, n)) << "connection " << n << "\n" << client_->Stderr();
    accepted.push_back(Clock::now());
    server.DropClient();
  }
  for (std::size_t k = 1; k < accepted.size(); ++k) {
    // The times are taken when the test notices a connection, hence a range around 3000 ms. The 21
    // times give 20 gaps; k = 1 compares the first and second attempts.
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(accepted[k] - accepted[k - 1]);
    EXPECT_GT(gap.count(), 2500) << "between attempts " << k << " and " << k + 1;
    EXPECT_LT(gap.count(), 3700) << "between attempts " << k << " and " << k + 1;
  }
  EXPECT_TRUE(LobbyHears(kRestore, 6000)) << client_->Stderr();
  // Longer than one interval, so a further attempt would raise the count above 22, the login and
  // 21 reconnections.
  std::this_thread::sleep_for(4s);
  EXPECT_EQ(server.ClientsAccepted(), 22);
  EXPECT_TRUE(client_->Running());
}

TEST_F(LeaveBinary, ARefusedReconnectionSaysSoRestoresTheLobbyAndEnds) {
  StartLobby();
  peers::GameServerPeer server;
  SeatedAndAccepted(server);
  server.DropClient();
  ASSERT_TRUE(server.WaitForClient(kLimit, 2)) << client_->Stderr();
  // The refusal is sent only after the reconnect record has arrived, so that it answers that
  // record.
  ASSERT_EQ(server.WaitForRecords(2, kLimit).size(), 2u) << client_->Stderr();
  server.Send(Answer(29, 0, 0, 0));
  // Exit code 0 means that the client ended by itself; an end by a signal would give 128 or more.
  EXPECT_EQ(client_->Wait(kLimitMs), 0) << client_->Stderr();
  EXPECT_NE(client_->Stderr().find("重连服务器失败，退出后请重新入座！"), std::string::npos) << client_->Stderr();
  EXPECT_TRUE(LobbyHears(kRestore)) << client_->Stderr();
}

TEST_F(LeaveBinary, TheLobbysLeaveRequestSendsTheLeaveClosesAndAnswers) {
  StartLobby();
  peers::GameServerPeer server;
  SeatedAndAccepted(server);
  // The command names the client's window by its title, so kTable has to match the title that the
  // client gives it.
  lobby_->Command(std::string("post ") + kTable + " 0x400 0 0");
  ASSERT_TRUE(server.WaitForDisconnect(kLimit)) << client_->Stderr();
  // Taken after the disconnect, when the client can add nothing more on that connection: the login
  // and the leave, whose only nonzero byte is code 16.
  const auto records = server.Records();
  ASSERT_EQ(records.size(), 2u) << client_->Stderr();
  peers::Record leave{};
  leave[3] = 16;
  EXPECT_EQ(records[1], leave);
  EXPECT_TRUE(LobbyHears(kIdle)) << client_->Stderr();
  // Idle between tables: no reconnection follows.
  std::this_thread::sleep_for(4s);
  // The pause before this outlasts the three seconds between reconnection attempts, so one would
  // have been counted.
  EXPECT_EQ(server.ClientsAccepted(), 1);
  EXPECT_TRUE(client_->Running());
}

// ---- the real microsocks -------------------------------------------------------------------------

bool Listening(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On loopback a port without a listener refuses at once, so this plain blocking connect serves
  // as a quick probe.
  const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return up;
}

TEST_F(LeaveBinary, ThroughMicrosocksWithAndWithoutCredentials) {
  const std::string microsocks = "/usr/bin/microsocks";
  ASSERT_TRUE(std::filesystem::exists(microsocks)) << "scripts/setup installs microsocks";
  for (bool credentials : {false, true}) {
    SCOPED_TRACE(credentials ? "user and password" : "no authentication");
    StartLobby();
    peers::GameServerPeer server;
    // microsocks is told its port on the command line, so a port must be chosen before it starts.
    const std::uint16_t port = peers::ClosedLoopbackPort();
    std::vector<std::string> args{"-i", "127.0.0.1", "-p", std::to_string(port)};
    if (credentials) args.insert(args.end(), {"-u", kProxyUser, "-P", kProxyPassword});
    ChildProcess proxy(microsocks, args, {});
    const auto deadline = Clock::now() + kLimit;
    while (!Listening(port) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    // The loop also ends at the deadline, so a last probe tells a listening proxy from one that
    // never came up, and its output then explains why.
    ASSERT_TRUE(Listening(port)) << proxy.Stderr();

    // Without credentials both fields are empty but keep their separators, so the lobby title
    // stays in its position.
    auto client = StartClient(ProxyLine(server.Port(), port, credentials ? kProxyUser : "", credentials ? kProxyPassword : ""));
    const auto records = server.WaitForRecords(1, kLimit);
    ASSERT_EQ(records.size(), 1u) << client->Stderr();
    EXPECT_EQ(records[0], Login());
    EXPECT_TRUE(LobbyHears(kStatus)) << client->Stderr();
    EXPECT_EQ(client->Stderr().find(kProxyPassword), std::string::npos) << client->Stderr();
  }
}

TEST_F(LeaveBinary, MicrosocksRefusesWrongCredentialsAndTheClientSaysWhichStep) {
  StartLobby();
  peers::GameServerPeer server;
  const std::uint16_t port = peers::ClosedLoopbackPort();
  ChildProcess proxy("/usr/bin/microsocks", {"-i", "127.0.0.1", "-p", std::to_string(port), "-u", kProxyUser, "-P", kProxyPassword}, {});
  const auto deadline = Clock::now() + kLimit;
  while (!Listening(port) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(Listening(port)) << proxy.Stderr();
  // The user is right and only the password differs, so the proxy can be reached and the failure
  // belongs to the authentication step.
  auto client = StartClient(ProxyLine(server.Port(), port, kProxyUser, "wrong"));
  const auto until = Clock::now() + kLimit;
  while (client->Stderr().find("代理服务器用户验证失败！") == std::string::npos && Clock::now() < until)
    std::this_thread::sleep_for(20ms);
  EXPECT_NE(client->Stderr().find("代理服务器用户验证失败！"), std::string::npos) << client->Stderr();
  EXPECT_TRUE(client->Running());
  // The proxy turned the client away before any connect request, so nothing reached the game
  // server.
  EXPECT_EQ(server.ClientsAccepted(), 0);
}

}  // namespace
}  // namespace kavo
