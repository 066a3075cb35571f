// The built client's login task as the lobby and the game server see it: while the connection does
// not stand the lobby hears 0x16 every 200 ms; in the tick that finds the socket connected it hears
// 0x16 and 0x303 and the server gets the login record, byte for byte.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/game_server_peer.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kLimitMs = 20'000;
constexpr const char* kLobby = "云杉棋苑";

int LoopbackSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A port that holds every connection back until it is opened: its accept queue has room for one
// connection and a connection of its own fills it, so the kernel drops the client's requests and
// the client's TCP keeps retrying. Once opened, the next connection is relayed to the game server.
class HeldPort {
 public:
  explicit HeldPort(std::uint16_t target) : target_(target) {
    listen_ = LoopbackSocket();
    sockaddr_in a = Loopback(0);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 0) != 0) return;
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    filler_ = LoopbackSocket();
    sockaddr_in to = Loopback(port_);
    if (::connect(filler_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) port_ = 0;
  }
  ~HeldPort() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : {listen_, filler_}) if (fd >= 0) ::close(fd);
  }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;

  std::uint16_t Port() const { return port_; }

  void Open() {
    const int queued = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (queued >= 0) ::close(queued);
    ::close(filler_);
    filler_ = -1;
    thread_ = std::thread([this] { Relay(); });
  }

 private:
  void Relay() {
    pollfd p{listen_, POLLIN, 0};
    while (!stop_ && ::poll(&p, 1, 50) <= 0) {
    }
    if (stop_) return;
    const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    const int server = LoopbackSocket();
    sockaddr_in to = Loopback(target_);
    if (client < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return;
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buf[4096];
    while (!stop_) {
      if (::poll(fds, 2, 50) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
        if (n <= 0) {
          stop_ = true;
          break;
        }
        for (ssize_t done = 0; done < n;) {
          const ssize_t w = ::write(fds[1 - i].fd, buf + done, static_cast<std::size_t>(n - done));
          if (w <= 0) break;
          done += w;
        }
      }
    }
    ::close(client);
    ::close(server);
  }

  std::uint16_t target_;
  std::uint16_t port_ = 0;
  int listen_ = -1;
  int filler_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class LoginTask : public testing::BinaryTest {
 protected:
  std::unique_ptr<testing::ChildProcess> StartClient(int port) { return BinaryTest::StartClient(DirectLine(port, kLobby)); }
};

struct Heard {
  std::string line;
  Clock::time_point at;
};

TEST_F(LoginTask, TheLobbyHearsConnectEvery200MsUntilTheLoginGoesOutWithTheStatus) {
  testpeer::LobbyPeerProcess lobby(KAVO_LOBBY_PEER, kLobby);
  ASSERT_TRUE(lobby.Ready());
  peers::GameServerPeer server;
  HeldPort held(server.Port());
  ASSERT_NE(held.Port(), 0);
  auto client = StartClient(held.Port());
  ASSERT_TRUE(client->Started());

  const std::string kConnect = "got post 0x16 0x0 0x0";
  const std::string kStatus = "got post 0x303 0x0 0x0";
  std::vector<Heard> before;
  while (std::count_if(before.begin(), before.end(), [&](const Heard& h) { return h.line == kConnect; }) < 6) {
    auto line = lobby.ReadLine(nullptr, kLimitMs);
    ASSERT_TRUE(line.has_value()) << client->Stderr();
    before.push_back({*line, Clock::now()});
    ASSERT_NE(*line, kStatus) << "the login went out while the connection was held back";
  }
  EXPECT_FALSE(server.ClientConnected());
  EXPECT_TRUE(server.Records().empty());

  std::vector<Clock::time_point> connects;
  for (const Heard& h : before)
    if (h.line == kConnect) connects.push_back(h.at);
  const auto spanMs = std::chrono::duration_cast<std::chrono::milliseconds>(connects.back() - connects.front()).count();
  const double meanMs = static_cast<double>(spanMs) / static_cast<double>(connects.size() - 1);
  EXPECT_GT(meanMs, 150) << "0x16 came faster than every 200 ms";
  EXPECT_LT(meanMs, 350) << "0x16 came slower than every 200 ms";

  held.Open();
  std::vector<std::string> after;
  for (;;) {
    auto line = lobby.ReadLine(nullptr, kLimitMs);
    ASSERT_TRUE(line.has_value()) << "no 0x303 after the connection opened; " << client->Stderr();
    after.push_back(*line);
    if (*line == kStatus) break;
  }
  // The tick that sends the login posts 0x16 first, then 0x303.
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[after.size() - 2], kConnect);
  for (std::size_t i = 0; i + 2 < after.size(); ++i) EXPECT_EQ(after[i], kConnect) << i;

  const auto records = server.WaitForRecords(1, std::chrono::milliseconds(kLimitMs));
  ASSERT_EQ(records.size(), 1u) << client->Stderr();
  EXPECT_EQ(records[0], DirectLineLogin());

  // The login task is done: no more 0x16 from it. A marker the lobby posts to itself closes the
  // stretch of what it heard meanwhile.
  std::this_thread::sleep_for(600ms);
  lobby.Command("post " + std::string(kLobby) + " 0x7fff 0 0");
  for (;;) {
    auto line = lobby.ReadLine(nullptr, kLimitMs);
    ASSERT_TRUE(line.has_value());
    if (*line == "got post 0x7fff 0x0 0x0") break;
    EXPECT_NE(*line, kConnect) << "0x16 after the login went out";
  }
  EXPECT_TRUE(client->Running()) << client->Stderr();
  EXPECT_EQ(server.Records().size(), 1u);
}

}  // namespace
}  // namespace kavo
