// The table's browser panes with an engine the test scripts: the banner put over the bird picture
// and in front when its page loads, hidden for the rest of the run by an error (until a new login
// answer shows it), the waiting page's error hiding only the waiting page, and no context menu on
// either page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client.h"
#include "core/scheduler.h"
#include "tests/core/dispatch_fixture.h"

namespace kavo {
namespace {

using testing::Record;

GameMessage LoginAnswer(const std::string& address) {
  GameMessage m = Record(18, {0x12, 0x34});
  m.SetSubCode(1);
  m[11] = 15;
  for (std::size_t i = 0; i < address.size(); ++i) m[16 + i] = static_cast<std::uint8_t>(address[i]);
  return m;
}

class AdPanes : public testing::DispatchTest {
 protected:
  // The panes raise their events only on a loaded window.
  void SetUp() override { StartedClient(); }
  MainForm& m() { return c().Main(); }
  browser::ScriptedEngine& engine() { return f.browser; }
  bool InFront(const forms::Control& pane) { return m().Pic1.Children().back() == &pane; }
};

TEST_F(AdPanes, TheBannerOfALoginAnswerLoadsOverTheBirdInFront) {
  ASSERT_FALSE(Dispatch(LoginAnswer("http://ads.example/b")));
  EXPECT_EQ(engine().Navigations(m().WebBrowser1), std::vector<std::string>{"http://ads.example/b"});
  EXPECT_TRUE(m().WebBrowser1.Visible());  // shown at once, before its page came
  EXPECT_FALSE(m().M_Dom_1);

  m().Bird.Move(300, 400);
  m().imgDilan.ZOrder(0);
  m().WebBrowser2.ZOrder(0);
  engine().Load(m().WebBrowser1);
  EXPECT_EQ(m().WebBrowser1.Left(), 302);
  EXPECT_EQ(m().WebBrowser1.Top(), 402);
  EXPECT_TRUE(m().WebBrowser1.Visible());
  EXPECT_TRUE(InFront(m().WebBrowser1));
  EXPECT_EQ(m().M_Dom_1.get(), m().WebBrowser1.Document());
  EXPECT_FALSE(c().session.g_bAdError);
}

TEST_F(AdPanes, AFailedBannerStaysHiddenAndUnmovedUntilTheNextLoginAnswer) {
  for (int status : {404, -102}) {  // an HTTP error, a refused connection
    SCOPED_TRACE(status);
    StartedClient();
    ASSERT_FALSE(Dispatch(LoginAnswer("http://ads.example/b")));
    engine().Fail(m().WebBrowser1, status);
    EXPECT_FALSE(m().WebBrowser1.Visible());
    EXPECT_TRUE(c().session.g_bAdError);
    // The error page was a download: its document is held.
    EXPECT_EQ(m().M_Dom_1.get(), m().WebBrowser1.Document());

    // A page completing later (the user never sees it) neither shows nor moves the banner.
    const double left = m().WebBrowser1.Left(), top = m().WebBrowser1.Top();
    m().Bird.Move(100, 120);
    m().WebBrowser2.ZOrder(0);
    engine().Load(m().WebBrowser1, "http://ads.example/next");
    EXPECT_FALSE(m().WebBrowser1.Visible());
    EXPECT_EQ(m().WebBrowser1.Left(), left);
    EXPECT_EQ(m().WebBrowser1.Top(), top);
    EXPECT_FALSE(InFront(m().WebBrowser1));

    // A later login answer opens and shows the banner again; its pages no longer place it.
    ASSERT_FALSE(Dispatch(LoginAnswer("http://ads.example/again")));
    EXPECT_EQ(engine().Navigations(m().WebBrowser1).back(), "http://ads.example/again");
    EXPECT_TRUE(m().WebBrowser1.Visible());
    engine().Load(m().WebBrowser1);
    EXPECT_TRUE(m().WebBrowser1.Visible());
    EXPECT_EQ(m().WebBrowser1.Left(), left);
    EXPECT_TRUE(c().session.g_bAdError);
  }
}

TEST_F(AdPanes, AnErrorOnTheWaitingPageHidesOnlyTheWaitingPage) {
  ASSERT_FALSE(Dispatch(LoginAnswer("http://ads.example/b")));
  engine().Load(m().WebBrowser1);
  StartSeatShuffleWait(c());
  EXPECT_EQ(engine().Navigations(m().WebBrowser2), std::vector<std::string>{"http://ads.example/b.gamead"});
  ASSERT_TRUE(m().WebBrowser2.Visible());
  engine().Fail(m().WebBrowser2, 404);
  EXPECT_FALSE(m().WebBrowser2.Visible());
  EXPECT_TRUE(m().WebBrowser1.Visible());
  EXPECT_FALSE(c().session.g_bAdError);
  EXPECT_EQ(m().M_Dom_2.get(), m().WebBrowser2.Document());
  // A waiting page that loads later is not shown by its page.
  engine().Load(m().WebBrowser2);
  EXPECT_FALSE(m().WebBrowser2.Visible());
}

TEST_F(AdPanes, NeitherPageOpensAContextMenu) {
  ASSERT_FALSE(Dispatch(LoginAnswer("http://ads.example/b")));
  StartSeatShuffleWait(c());
  for (browser::WebBrowser* pane : {&m().WebBrowser1, &m().WebBrowser2}) {
    SCOPED_TRACE(pane->Name());
    for (int download = 0; download < 2; ++download) {
      engine().Load(*pane);
      EXPECT_FALSE(engine().RightClick(*pane));
    }
    engine().Fail(*pane, 500);
    EXPECT_FALSE(engine().RightClick(*pane));
  }
}

}  // namespace
}  // namespace kavo
