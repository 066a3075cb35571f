// Without a display the web engine is never started: a pane keeps the address it was sent to,
// raises nothing, and no page is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <string>
#include <vector>

#include "frontend/qt/browser_host.h"
#include "frontend/qt/qt_loop.h"
#include "frontend/qt/window_host.h"
#include "platform/browser/web_browser.h"
#include "platform/forms/forms.h"
#include "tests/peers/http_peer.h"

namespace kavo::qt {
namespace {

class PaneForm : public forms::Form {
 public:
  explicit PaneForm(forms::Desktop& d) : Form(d, "PaneForm"), pane(*this, "WebBrowser1") {}
  browser::WebBrowser pane;
};

TEST(WebPaneOffscreen, NoPageIsFetchedAndNothingIsRaised) {
  // Serves a real page at the address, so the empty request list at the end means that none was
  // asked for, not that there was nothing to fetch.
  peers::HttpPeer server;
  peers::HttpReply page;
  page.body = {'h', 'i'};
  server.Serve("/ad.html", page);
  QtLoop loop;
  forms::Desktop desktop(loop);
  WindowHost host(desktop, loop);
  // Gets the same module path as the tests that do start the engine, so the lack of a display is
  // the reason reported below.
  BrowserHost browser(host, KAVO_WEB_MODULE);
  PaneForm form(desktop);
  form.pane.SetEngine(&browser);
  // Both handlers count into one number, so a single check covers completion and failure.
  int raised = 0;
  form.pane.OnDownloadComplete = [&raised] { ++raised; };
  form.pane.OnNavigateError = [&raised](const std::string&, int) { ++raised; };
  form.Show();

  ASSERT_TRUE(form.pane.Navigate(server.Url("/ad.html")));
  QElapsedTimer t;
  t.start();
  // There is no event to wait for, so a full second of pumping gives a late fetch or error time to
  // show.
  while (t.elapsed() < 1000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  EXPECT_EQ(browser.WhyNoEngine(), "no display");
  EXPECT_EQ(browser.ViewOf(form.pane), nullptr);
  EXPECT_EQ(form.pane.LocationURL(), server.Url("/ad.html"));
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace kavo::qt
