// The bytes on the socket, written and read by hand as an outside program would.
#include <sys/wait.h>

#include <array>

#include "platform/winmsg/bus.h"
#include "tests/platform/winmsg/winmsg_fixture.h"

namespace kavo::winmsg {
namespace {

using WireTest = WinmsgTest;

// Eight different bytes, so that a swapped or shortened field cannot pass: in little-endian order
// they go out as 08 07 06 05 04 03 02 01.
constexpr std::uint64_t kW = 0x0102030405060708ULL;
constexpr std::uint64_t kL = 0xFFFFFFFFFFFFFFFEULL;

// Blocks until n bytes are in, the other end closes or the read fails, and returns what came.
// Asking for 100 bytes where 24 are due therefore also proves that nothing follows them.
std::vector<std::uint8_t> ReadSome(int fd, std::size_t n) {
  std::vector<std::uint8_t> out(n);
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::recv(fd, out.data() + got, n - got, 0);
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  out.resize(got);
  return out;
}

// An ASSERT needs a void function and leaves only this helper; the test that called it goes on.
void WriteBytes(int fd, const std::vector<std::uint8_t>& bytes) {
  ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

TEST_F(WireTest, PostMessageWritesOneLittleEndianRecord) {
  int listener = RawListen(PathOf("Raw"));
  ASSERT_GE(listener, 0);
  auto h = FindWindow("Raw");
  ASSERT_TRUE(h.has_value());
  // Connections are accepted in the order they were made, so this one has to be taken off before
  // the post's own can be read.
  int probe = ::accept(listener, nullptr, nullptr);  // FindWindow's own connection carries nothing
  EXPECT_TRUE(ReadSome(probe, 24).empty());
  ::close(probe);

  ASSERT_TRUE(PostMessage(*h, 0x303, kW, kL));
  int conn = ::accept(listener, nullptr, nullptr);
  EXPECT_EQ(ReadSome(conn, 100), RecordBytes(1, 0x303, kW, kL));
  ::close(conn);
  ::close(listener);
}

TEST_F(WireTest, SendMessageWritesKindTwoAndReadsAnEightByteAnswer) {
  // The listener must be another process: one of our own could not answer while we wait.
  const std::string path = PathOf("Other");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    int listener = RawListen(path);
    // Reported only after bind and listen, so the parent cannot connect too early.
    char ok = listener >= 0 ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    int conn = ::accept(listener, nullptr, nullptr);
    const bool match = ReadSome(conn, 24) == RecordBytes(2, 0x112, kW, kL);
    // A failed check in the child would not reach the parent's test result, so the outcome travels
    // in the answer: 7 means that the record's bytes were wrong.
    auto answer = Le(static_cast<std::uint64_t>(match ? -123456789012LL : 7), 8);
    (void)!::send(conn, answer.data(), answer.size(), MSG_NOSIGNAL);
    ::close(conn);
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  // The handle is built from the path without FindWindow, whose probing connection would use up
  // the single accept in the child.
  EXPECT_EQ(SendMessage(WindowHandle{path}, 0x112, kW, kL, 5000), -123456789012LL);
  ::waitpid(child, nullptr, 0);
}

TEST_F(WireTest, AWindowDecodesRecordsAndAnswersSendsInLittleEndian) {
  PollLoop loop;
  Window w(loop, "Table");
  std::vector<Seen> seen;
  w.SetWndProc(Recorder(seen, -42));

  int sender = RawConnect(PathOf("Table"));
  ASSERT_GE(sender, 0);
  WriteBytes(sender, RecordBytes(2, 0x1234, kW, kL));
  ASSERT_TRUE(PumpUntilReal(loop, [&] { pollfd p{sender, POLLIN, 0}; return ::poll(&p, 1, 0) > 0; }));
  // -42 in 64 bits goes out as D6 followed by seven FF bytes. Asking for 100 also waits for the
  // window to hang up after its answer.
  EXPECT_EQ(ReadSome(sender, 100), Le(static_cast<std::uint64_t>(-42), 8));
  ::close(sender);

  int poster = RawConnect(PathOf("Table"));
  // The sender is gone before the loop next runs; bytes already written are still there to be
  // read.
  WriteBytes(poster, RecordBytes(1, 0x16, 0, 7));
  ::close(poster);
  ASSERT_TRUE(PumpUntilReal(loop, [&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<Seen>{{Delivery::Send, 0x1234, kW, kL}, {Delivery::Post, 0x16, 0, 7}}));
}

TEST_F(WireTest, MalformedRecordsAreDroppedAndTheWindowGoesOn) {
  PollLoop loop;
  Window w(loop, "Table");
  std::vector<Seen> seen;
  w.SetWndProc(Recorder(seen, 1));
  const auto good = RecordBytes(2, 0x465, 0, 0);
  // Overwrites the first four bytes of a good record. A kind of 0x00010002 would pass for a send
  // if only its low 16 bits were looked at.
  auto kind = [&](std::uint32_t k) {
    auto r = good;
    auto le = Le(k, 4);
    std::copy(le.begin(), le.end(), r.begin());
    return r;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool senderCloses;
  };
  const Case cases[] = {
      {"nothing", {}, true},
      {"10 bytes", {good.begin(), good.begin() + 10}, true},
      {"23 bytes", {good.begin(), good.begin() + 23}, true},
      {"kind 0", kind(0), false},
      {"kind 3", kind(3), false},
      {"kind with high bits", kind(0x00010002), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    int fd = RawConnect(PathOf("Table"));
    ASSERT_GE(fd, 0);
    if (!c.bytes.empty()) WriteBytes(fd, c.bytes);
    // A short record leaves the window waiting for more, so here the sender ends it. A full record
    // of a wrong kind has to make the window itself hang up.
    if (c.senderCloses) {
      ::close(fd);
    } else {
      // A record of no known kind gets no answer: the window just hangs up.
      EXPECT_TRUE(PumpUntilReal(loop, [&] { return ClosedByPeer(fd); }));
      EXPECT_TRUE(ReadSome(fd, 8).empty());
      ::close(fd);
    }
    auto h = FindWindow("Table");
    ASSERT_TRUE(h.has_value());
    ASSERT_TRUE(PostMessage(*h, 0x400, 1, 2));
    ASSERT_TRUE(PumpUntilReal(loop, [&] { return !seen.empty(); }));
    // Time for a stray second message to turn up before seen is compared.
    loop.PumpFor(20);
    EXPECT_EQ(seen, (std::vector<Seen>{{Delivery::Post, 0x400, 1, 2}}));
  }
}

TEST_F(WireTest, OneRecordPerConnectionWhateverFollowsIt) {
  PollLoop loop;
  Window w(loop, "Table");
  std::vector<Seen> seen;
  w.SetWndProc(Recorder(seen));
  int fd = RawConnect(PathOf("Table"));
  auto twice = RecordBytes(1, 0x303, 0, 0);
  auto second = RecordBytes(1, 0x400, 0, 0);
  twice.insert(twice.end(), second.begin(), second.end());
  WriteBytes(fd, twice);
  // Hanging up with the second record unread may reach the sender as a reset, which ClosedByPeer
  // counts as closed too.
  ASSERT_TRUE(PumpUntilReal(loop, [&] { return !seen.empty() && ClosedByPeer(fd); }));
  loop.PumpFor(20);
  EXPECT_EQ(seen, (std::vector<Seen>{{Delivery::Post, 0x303, 0, 0}}));
  ::close(fd);
}

TEST_F(WireTest, AConnectionThatStallsIsClosedAfterTheReadLimit) {
  VirtualLoop loop;
  Window w(loop, "Table");
  std::vector<Seen> seen;
  w.SetWndProc(Recorder(seen));
  int fd = RawConnect(PathOf("Table"));
  const auto good = RecordBytes(1, 0x303, 0, 0);
  WriteBytes(fd, {good.begin(), good.begin() + 10});
  // One millisecond short of the limit the connection is still open, and the next one closes it.
  // Ten bytes received do not buy it more time.
  loop.Advance(kReadLimitMs - 1);
  EXPECT_FALSE(ClosedByPeer(fd));
  loop.Advance(1);
  EXPECT_TRUE(ClosedByPeer(fd));
  // The rest of the record, too late, goes nowhere.
  ::send(fd, good.data() + 10, good.size() - 10, MSG_NOSIGNAL);
  loop.Advance(10);
  EXPECT_TRUE(seen.empty());
  ::close(fd);
}

}  // namespace
}  // namespace kavo::winmsg
