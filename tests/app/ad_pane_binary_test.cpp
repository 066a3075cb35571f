// The built client's banner: its login answer names a page of the HTTP stand-in. On a display of
// the test's own the page and its picture are fetched, and when the client ends no process of the
// web engine outlives it; offscreen nothing is fetched at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/binary_fixture.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/peers/http_peer.h"
#include "tests/support/xvfb.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::ChildProcess;

constexpr int kLimitMs = 20'000;
constexpr auto kLimit = std::chrono::milliseconds(kLimitMs);
constexpr const char* kLobby = "云杉棋苑";
const std::string kStatus = "got post 0x303 0x0 0x0";

// A server answer to the login: accepted (1) with the banner's address, or refused (2).
peers::Record LoginAnswer(std::uint8_t subCode, const std::string& address = {}) {
  peers::Record r = testing::ServerRecord(18, 0, 0x12);
  r[11] = 20;
  r[15] = subCode;
  std::copy(address.begin(), address.end(), r.begin() + 16);
  return r;
}

peers::HttpReply Reply(const std::string& type, const std::string& body) {
  peers::HttpReply reply;
  reply.headers = {{"Content-Type", type}};
  reply.body.assign(body.begin(), body.end());
  return reply;
}

// The processes whose environment carries the mark (the client and whatever it started).
std::vector<pid_t> MarkedProcesses(const std::string& mark) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    std::ifstream in(entry.path() / "environ", std::ios::binary);
    const std::string environ((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (environ.find(mark) != std::string::npos) found.push_back(std::stoi(name));
  }
  return found;
}

// Whether the process has an OpenGL driver loaded (Mesa's drivers and the LLVM they compile with).
bool OpenGlDriverLoaded(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  const std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* name : {"_dri.so", "libgallium", "libLLVM"})
    if (maps.find(name) != std::string::npos) return true;
  return false;
}

bool Fetched(const peers::HttpPeer& http, const std::string& path) {
  const auto asked = http.Requests();
  return std::find(asked.begin(), asked.end(), path) != asked.end();
}

class AdPaneBinary : public testing::BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    http.Serve("/ad.html", Reply("text/html", "<html><body style='margin:0'><img src='/bird.gif'></body></html>"));
    // A white pixel.
    http.Serve("/bird.gif", Reply("image/gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                                           ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                                           43)));
    lobby = std::make_unique<testpeer::LobbyPeerProcess>(KAVO_LOBBY_PEER, kLobby);
    ASSERT_TRUE(lobby->Ready());
  }

  std::string Line() const { return DirectLine(server.Port(), kLobby); }

  // The client on the X display; sandbox: QTWEBENGINE_DISABLE_SANDBOX's value (empty: unset); mark:
  // KAVO_TEST_MARK's, which the processes it starts inherit.
  std::unique_ptr<ChildProcess> StartOnDisplay(const std::string& display, const std::string& sandbox,
                                               const std::string& mark = "") {
    return std::make_unique<ChildProcess>(KAVO_BINARY, std::vector<std::string>{Line()},
                                          std::map<std::string, std::string>{{"QT_QPA_PLATFORM", "xcb"},
                                                                             {"DISPLAY", display},
                                                                             {"WAYLAND_DISPLAY", ""},
                                                                             {"KAVO_RUNTIME_DIR", runtime_},
                                                                             {"XDG_RUNTIME_DIR", dir_},
                                                                             {"ALSOFT_DRIVERS", "wave"},
                                                                             {"ALSOFT_CONF", alsoftConf_},
                                                                             {"QTWEBENGINE_DISABLE_SANDBOX", sandbox},
                                                                             {"KAVO_TEST_MARK", mark}});
  }

  // Logged in, with the banner's address in the answer (none: no page).
  void Accepted(ChildProcess& client, bool withBanner = true) {
    ASSERT_EQ(server.WaitForRecords(1, kLimit).size(), 1u) << client.Stderr();
    ASSERT_TRUE(lobby->WaitForLine(kStatus, nullptr, kLimitMs)) << client.Stderr();
    server.Send(LoginAnswer(1, withBanner ? http.Url("/ad.html") : std::string()));
    ASSERT_TRUE(lobby->WaitForLine(kStatus, nullptr, kLimitMs)) << client.Stderr();
  }

  peers::HttpPeer http;
  peers::GameServerPeer server;
  std::unique_ptr<testpeer::LobbyPeerProcess> lobby;
};

TEST_F(AdPaneBinary, OnADisplayThePageAndItsPictureAreFetchedAndNoEngineProcessOutlivesTheClient) {
  testing::Xvfb xvfb;
  if (xvfb.Display().empty()) GTEST_SKIP() << xvfb.Why();
  const std::string mark = "KAVO_TEST_MARK=" + std::to_string(::getpid()) + "-" + dir_;
  // Chromium keeps its sandbox except as root, where it cannot have one.
  auto started = StartOnDisplay(xvfb.Display(), ::geteuid() == 0 ? "1" : "", mark.substr(mark.find('=') + 1));
  ChildProcess& client = *started;
  Accepted(client);

  const auto deadline = Clock::now() + kLimit;
  while (!(Fetched(http, "/ad.html") && Fetched(http, "/bird.gif")) && Clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(Fetched(http, "/ad.html")) << client.Stderr();
  EXPECT_TRUE(Fetched(http, "/bird.gif")) << client.Stderr();
  EXPECT_GT(MarkedProcesses(mark).size(), 1u) << "the engine's processes were not found";
  EXPECT_TRUE(OpenGlDriverLoaded(client.Pid())) << "the engine draws with OpenGL";

  // A refused login ends the client at once; its engine's processes go with it.
  server.Send(LoginAnswer(2));
  ASSERT_TRUE(client.Wait(kLimitMs).has_value()) << client.Stderr();
  auto left = MarkedProcesses(mark);
  for (int waited = 0; waited < 5000 && !left.empty(); waited += 50) {
    std::this_thread::sleep_for(50ms);
    left = MarkedProcesses(mark);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " processes of the engine outlived the client";
}

TEST_F(AdPaneBinary, OnADisplayWithoutAPageNoOpenGLDriverIsLoaded) {
  testing::Xvfb xvfb;
  if (xvfb.Display().empty()) GTEST_SKIP() << xvfb.Why();
  auto client = StartOnDisplay(xvfb.Display(), ::geteuid() == 0 ? "1" : "");
  Accepted(*client, false);
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(client->Running()) << client->Stderr();
  EXPECT_TRUE(http.Requests().empty());
  EXPECT_FALSE(OpenGlDriverLoaded(client->Pid()));
}

TEST_F(AdPaneBinary, AsRootWithoutTheSandboxVariableNothingIsFetchedAndTheClientRuns) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root runs the engine without its sandbox";
  testing::Xvfb xvfb;
  if (xvfb.Display().empty()) GTEST_SKIP() << xvfb.Why();
  auto client = StartOnDisplay(xvfb.Display(), "");
  Accepted(*client);
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(client->Running()) << client->Stderr();
  EXPECT_TRUE(http.Requests().empty());
}

TEST_F(AdPaneBinary, OffscreenNothingIsFetched) {
  auto client = StartClient(Line());
  Accepted(*client);
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(client->Running());
  EXPECT_TRUE(http.Requests().empty());
}

}  // namespace
}  // namespace kavo
