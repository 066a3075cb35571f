// Remote loads against a loopback HTTP server, on the real-time loop: the download runs on the
// loop's descriptor watches while the rest of the program goes on.
#include <gtest/gtest.h>

#include "platform/net/http_fetch.h"
#include "tests/anigif/anigif_fixture.h"
#include "tests/peers/http_peer.h"

namespace kavo::anigif_testing {
namespace {

using peers::HttpReply;

// Sockets need real time, so this fixture has a PollLoop of its own instead of AniGifTest's
// virtual loop. The members are declared in order of need: the control is built on the form, the
// form on the desktop and the desktop on the loop, and they are destroyed the other way round.
class Download : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Load();
    control.Move(0, 0, 15.0 * 100, 15.0 * 100);
    control.RemoteLoadComplete = [this](float w, float h, bool& cancel) {
      completions.push_back({w, h});
      cancel = cancelNext;
    };
    control.RemoteLoadFailure = [this] { ++failures; };
    gif = Stream::Header("GIF89a", 12, 7, 2).Image(0, 0, 12, 7, 0, 1).Image(2, 1, 3, 3, 0, 2).Trailer().bytes;
  }
  // Pumps until the download has said how it ended (or 10 s passed).
  bool Settle() {
    // A cancelled load leaves neither a failure nor a frame, so its completion counts as the end,
    // but only with cancelNext set: otherwise the frames are still to come. The failure count must
    // be zero and the control empty before a load, or this returns at once on what an earlier one
    // left.
    return loop.PumpUntil([&] { return failures > 0 || control.FrameCount() > 0 || (!completions.empty() && cancelNext); },
                          loop.MonoMs() + 10'000);
  }
  PollLoop loop;
  forms::Desktop desktop{loop};
  HostForm form{desktop};
  ucAniGIF control{form, "bombPlayer"};
  peers::HttpPeer server;
  Bytes gif;
  std::vector<std::pair<float, float>> completions;
  bool cancelNext = false;
  int failures = 0;
};

TEST_F(Download, AGifArrivesReportsItsHeaderSizeAndLoads) {
  server.Serve("/a.gif", {200, {}, gif});
  control.LoadAnimatedGIF_Remote(server.Url("/a.gif"));
  EXPECT_EQ(control.FrameCount(), 0);  // nothing waits for the network
  ASSERT_TRUE(Settle());
  EXPECT_EQ(completions, (std::vector<std::pair<float, float>>{{180, 105}}));  // 12 x 7 pixels in twips
  EXPECT_EQ(control.FrameCount(), 2);
  EXPECT_EQ(failures, 0);
}

TEST_F(Download, CancelInTheCompletionStopsTheLoad) {
  server.Serve("/a.gif", {200, {}, gif});
  cancelNext = true;
  control.LoadAnimatedGIF_Remote(server.Url("/a.gif"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(completions.size(), 1u);
  // The extra pumping gives a load that ignored the cancel time to show itself before the frames
  // are counted.
  loop.PumpFor(50);
  EXPECT_EQ(control.FrameCount(), 0);
}

TEST_F(Download, FailuresAreReportedAndLoadNothing) {
  Bytes notGif = gif;
  // Only two bytes of the signature change, GIF89a to GIF77a; the rest stays a whole GIF, so the
  // signature alone makes it fail.
  notGif[3] = '7';
  notGif[4] = '7';
  // The first 14 bytes are the 13 of the signature and logical screen plus one byte of the colour
  // table.
  struct Case {
    const char* name;
    std::string path;
    HttpReply reply;
  } cases[] = {
      {"14 bytes", "/short", {200, {}, Bytes(gif.begin(), gif.begin() + 14)}},
      {"not a GIF", "/text", {200, {}, notGif}},
      {"not found", "/missing", {404, {}, Bytes(100, 'x')}},
      {"a redirect to a file", "/to-file", {302, {{"Location", "file:///etc/hostname"}}, {}}},
      {"a body over 64 MiB", "/big", {200, {}, Bytes(ucAniGIF::kMaxGifBytes + 1, 'G')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failures = 0;
    completions.clear();
    if (c.path != "/missing") server.Serve(c.path, c.reply);
    control.LoadAnimatedGIF_Remote(server.Url(c.path));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(completions.empty() || std::string(c.name) == "not a GIF" ? completions.empty() : true);
    EXPECT_EQ(control.FrameCount(), 0);
  }
}

TEST_F(Download, ARedirectOverHttpIsFollowed) {
  // The target names no scheme or host, so it has to be resolved against the address of the
  // request that was redirected.
  server.Serve("/old", {302, {{"Location", "/a.gif"}}, {}});
  server.Serve("/a.gif", {200, {}, gif});
  control.LoadAnimatedGIF_Remote(server.Url("/old"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(control.FrameCount(), 2);
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/old", "/a.gif"}));
}

TEST_F(Download, OnlyTheWebsSchemesAreOpened) {
  for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/a.gif", "/etc/hostname"}) {
    SCOPED_TRACE(address);
    failures = 0;
    control.LoadAnimatedGIF_Remote(address);
    EXPECT_EQ(failures, 1);  // at once, nothing opened
  }
  failures = 0;
  control.LoadAnimatedGIF_Remote("");
  // An empty address is neither a failure nor a request, even after the loop has had time to run.
  loop.PumpFor(20);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Download, ASlowBodyLeavesTheLoopRunning) {
  server.Serve("/slow.gif", {200, {}, gif, 8, std::chrono::milliseconds(40)});
  Timer ticker(loop);
  int ticks = 0;
  ticker.OnTimer = [&] { ++ticks; };
  // A load that held the loop until the body was in would keep this timer from firing in the
  // meantime.
  ticker.SetInterval(100);
  ticker.SetEnabled(true);
  control.LoadAnimatedGIF_Remote(server.Url("/slow.gif"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(control.FrameCount(), 2);
  EXPECT_GE(ticks, 2);  // the body took about 400 ms, the timer kept firing
}

TEST(HttpFetchStall, ABodyThatStopsComingFails) {
  peers::HttpPeer server;
  // Half of the 100 bytes come, then nothing for a second, longer than the 300 ms limit given
  // below. The body is well under the 1024 byte limit, so its size cannot be what fails.
  HttpReply stalled{200, {}, Bytes(100, 'x'), 50, std::chrono::milliseconds(1000)};
  server.Serve("/stall", stalled);
  PollLoop loop;
  HttpFetch fetch(loop, HttpFetch::Limits{1024, 300});
  // -1 means no answer yet; the callback turns it into 0 or 1, which is what the pump below waits
  // for.
  int result = -1;
  ASSERT_TRUE(fetch.Start(server.Url("/stall"), nullptr, [&](bool ok, std::vector<std::uint8_t>) { result = ok; }));
  const auto start = loop.MonoMs();
  ASSERT_TRUE(loop.PumpUntil([&] { return result >= 0; }, start + 10'000));
  EXPECT_EQ(result, 0);
  EXPECT_GE(loop.MonoMs() - start, 300);
  EXPECT_LT(loop.MonoMs() - start, 2900);
}

}  // namespace
}  // namespace kavo::anigif_testing
