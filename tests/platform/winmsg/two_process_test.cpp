// Two processes, as in real use: this test is the client side, the lobby stand-in runs as its own
// program.
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>

#include "platform/winmsg/bus.h"
#include "platform/winmsg/messages.h"
#include "tests/lobby_peer/lobby_peer_process.h"
#include "tests/platform/winmsg/winmsg_fixture.h"

namespace kavo::winmsg {
namespace {

using testpeer::LobbyPeerProcess;

class TwoProcessTest : public WinmsgTest {
 protected:
  // EXPECT only records a failure and the process object comes back either way, so the tests
  // assert Ready() again to stop before they talk to a peer that is not there.
  std::unique_ptr<LobbyPeerProcess> StartPeer(const std::string& title) {
    auto p = std::make_unique<LobbyPeerProcess>(KAVO_LOBBY_PEER, title);
    EXPECT_TRUE(p->Ready()) << "the lobby peer did not start";
    return p;
  }
  PollLoop loop_;
};

TEST_F(TwoProcessTest, FindsThePeerByTitlePostsAndSendsAndTheCaptionChangeMovesIt) {
  auto peer = StartPeer("云杉棋苑");
  ASSERT_TRUE(peer->Ready());
  // The beginning of the peer's title finds nothing, because the title is hashed whole and only an
  // exact match gives the same path.
  EXPECT_FALSE(FindWindow("云杉棋").has_value());
  EXPECT_FALSE(FindWindow("nobody").has_value());
  auto lobby = FindWindow("云杉棋苑");
  ASSERT_TRUE(lobby.has_value());

  EXPECT_TRUE(PostMessage(*lobby, 0x16, 0, 0));
  EXPECT_EQ(peer->ReadLine(), "got post 0x16 0x0 0x0");

  peer->Command("answer -1234");
  // The echo has to be read off here, or the next ReadLine would return it in place of the "got
  // send" line.
  EXPECT_EQ(peer->ReadLine(), "answer -1234");
  // The lParam of all ones shows that 64 bits arrive uncut, and -1234 that the answer keeps its
  // sign on the way back.
  EXPECT_EQ(SendMessage(*lobby, 0x465, 5, 0xFFFFFFFFFFFFFFFFULL), -1234);
  EXPECT_EQ(peer->ReadLine(), "got send 0x465 0x5 0xffffffffffffffff");
  EXPECT_EQ(SendMessage(*lobby, WM_SYSCOMMAND, SC_RESTORE, 0), -1234);
  EXPECT_EQ(peer->ReadLine(), "got send 0x112 0xf120 0x0");

  peer->Command("title Lobby 2");
  EXPECT_EQ(peer->ReadLine(), "title Lobby 2");
  EXPECT_FALSE(FindWindow("云杉棋苑").has_value());
  EXPECT_FALSE(Exists(PathOf("云杉棋苑")));
  auto moved = FindWindow("Lobby 2");
  ASSERT_TRUE(moved.has_value());
  EXPECT_TRUE(PostMessage(*moved, 0x400, 0, 0));
  EXPECT_EQ(peer->ReadLine(), "got post 0x400 0x0 0x0");
}

TEST_F(TwoProcessTest, ThePeerReachesOurSubclassedWindowAndItsDefaultProcedure) {
  Window table(loop_, "Table");
  std::vector<bool> hook;
  table.OnSysCommandState = [&](bool minimise) { hook.push_back(minimise); };
  std::vector<Seen> seen;
  // Declared ahead of the lambda, which captures it by reference: it is filled when SetWndProc
  // returns and read only once a message comes in.
  WndProcFn previous;
  previous = table.SetWndProc([&](Window& w, std::uint32_t msg, std::uint64_t wParam, std::uint64_t lParam) {
    seen.push_back({w.CurrentDelivery(), msg, wParam, lParam});
    if (msg == 0x465) return std::int64_t{5};
    return CallWindowProc(previous, w, msg, wParam, lParam);
  });
  auto peer = StartPeer("Lobby");
  ASSERT_TRUE(peer->Ready());

  peer->Command("post Table 0x303 0 0");
  // Table is served by loop_ in this process, so the wait for the peer's line takes the loop
  // along; a send could not be answered while it stood still.
  EXPECT_EQ(peer->ReadLine(&loop_), "posted");
  ASSERT_TRUE(PumpUntilReal(loop_, [&] { return !seen.empty(); }));
  EXPECT_EQ(seen.back(), (Seen{Delivery::Post, 0x303, 0, 0}));

  struct Case {
    const char* command;
    const char* answer;
    std::vector<bool> hook;
  };
  // hook is everything gathered so far, not what one command adds. The second command adds true
  // for minimise, the third adds false, being the restore in decimal (274 is 0x112, 61728 is
  // 0xf120), and the last adds nothing.
  const Case cases[] = {
      {"send Table 0x465 0 0", "sent 5", {}},
      {"send Table 0x112 0xf020 0", "sent 0", {true}},
      {"send Table 274 61728 0", "sent 0", {true, false}},
      {"send Table 0x466 0 0", "sent 0", {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    peer->Command(c.command);
    EXPECT_EQ(peer->ReadLine(&loop_), c.answer);
    EXPECT_EQ(seen.back().how, Delivery::Send);
    EXPECT_EQ(hook, c.hook);
  }
  // One post and four sends.
  EXPECT_EQ(seen.size(), 5u);
  peer->Command("send Nobody 1 0 0");
  EXPECT_EQ(peer->ReadLine(&loop_), "notfound");
}

TEST_F(TwoProcessTest, ACrashedPeersSocketFileIsStaleAndRemovedWhenLookedUp) {
  auto peer = StartPeer("Lobby");
  ASSERT_TRUE(peer->Ready());
  ASSERT_TRUE(FindWindow("Lobby").has_value());
  peer->Kill();
  // The file has to outlive its process, or the lookup below would have nothing stale to remove.
  ASSERT_TRUE(Exists(PathOf("Lobby")));
  EXPECT_FALSE(FindWindow("Lobby").has_value());
  EXPECT_FALSE(Exists(PathOf("Lobby")));
}

TEST_F(TwoProcessTest, ASendThatIsNotAnsweredInTimeCountsAsNotHandled) {
  auto peer = StartPeer("Lobby");
  ASSERT_TRUE(peer->Ready());
  auto lobby = FindWindow("Lobby");
  ASSERT_TRUE(lobby.has_value());
  peer->Command("sleep 1500");
  ASSERT_EQ(peer->ReadLine(), "sleeping");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendMessage(*lobby, 0x465, 0, 0, 300).has_value());
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(300));
  // The peer sleeps for 1500 ms, so staying under 1300 shows that the caller gave up by its own
  // limit of 300 and did not wait for the peer to wake.
  EXPECT_LT(took, std::chrono::milliseconds(1300));
  // The peer handles it once awake and survives the answer nobody reads.
  EXPECT_EQ(peer->ReadLine(), "slept");
  EXPECT_EQ(peer->ReadLine(), "got send 0x465 0x0 0x0");
  EXPECT_EQ(SendMessage(*lobby, 0x400, 0, 0, 3000), 0);
}

TEST_F(TwoProcessTest, AProcessOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  Window table(loop_, "Table");
  std::vector<Seen> seen;
  table.SetWndProc(Recorder(seen));
  // Let the other user reach the socket at all; the window itself must refuse it.
  ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);
  ASSERT_EQ(::chmod(PathOf("Table").c_str(), 0666), 0);

  pid_t child = ::fork();
  // The child leaves by _exit on each path, so it never runs on into the parent's checks or a
  // second TearDown of the same folder. Its exit code tells the parent which step failed.
  if (child == 0) {
    // The group goes first: once setuid has given up root, setgid would be refused.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(4);
    int fd = RawConnect(PathOf("Table"));
    if (fd < 0) ::_exit(2);
    auto rec = RecordBytes(2, 0x465, 0, 0);
    if (::send(fd, rec.data(), rec.size(), MSG_NOSIGNAL) != 24) ::_exit(5);
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 3000) <= 0) ::_exit(3);
    char c;
    ::_exit(::recv(fd, &c, 1, 0) <= 0 ? 0 : 6);  // hung up on (end or reset), no answer
  }
  ASSERT_GT(child, 0);
  int status = 0;
  // WNOHANG matters because the window is served by this very process: a blocking wait would stop
  // the loop that has to hang up on the child.
  ASSERT_TRUE(PumpUntilReal(loop_, [&] { return ::waitpid(child, &status, WNOHANG) == child; }, 5000));
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 4) GTEST_SKIP() << "cannot become another user here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no connect, 3: not hung up on, 6: answered";
  // A little longer, so that a message delivered late would still show up in seen.
  loop_.PumpFor(20);
  EXPECT_TRUE(seen.empty());

  ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);
  auto h = FindWindow("Table");
  ASSERT_TRUE(h.has_value());
  // A post from the window's own user still arrives, so seen was empty because of the refusal and
  // not because the window had stopped.
  ASSERT_TRUE(PostMessage(*h, 0x400, 0, 0));
  ASSERT_TRUE(PumpUntilReal(loop_, [&] { return !seen.empty(); }));
  EXPECT_EQ(seen, (std::vector<Seen>{{Delivery::Post, 0x400, 0, 0}}));
}

}  // namespace
}  // namespace kavo::winmsg
