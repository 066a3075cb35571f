// The browser pane through the real web engine on a virtual X server of the test's own, with pages
// from the HTTP stand-in on loopback: a page's title and colour on screen, a missing page and a
// refused port raising NavigateError (the pane then hidden), a right click asking the page's
// document (no menu when it says no), and a link of another scheme reaching no desktop handler.
// The engine's sandbox stays on, except as root, where Chromium cannot have it: there the test
// (never the program) sets QTWEBENGINE_DISABLE_SANDBOX before the engine starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/qt/browser_host.h"
#include "frontend/qt/qt_loop.h"
#include "frontend/qt/window_host.h"
#include "platform/browser/web_browser.h"
#include "platform/forms/forms.h"
#include "tests/peers/http_peer.h"
#include "tests/support/xvfb.h"

namespace kavo::qt {
namespace {

testing::Xvfb* g_xvfb = nullptr;

// Receives the addresses of the scheme the test registers with the desktop.
class SchemeHandler : public QObject {
  Q_OBJECT
 public:
  int opened = 0;
 public Q_SLOTS:
  void open(const QUrl&) { ++opened; }
};

class PaneForm : public forms::Form {
 public:
  explicit PaneForm(forms::Desktop& d) : Form(d, "PaneForm"), Pic1(*this, "Pic1"), pane(Pic1, "WebBrowser1") {}
  void Form_Load() override {
    SetBorderStyle(forms::kBorderNone);
    SetScaleMode(forms::kScalePixels);
    Move(0, 0, 400 * 15, 300 * 15);
    Pic1.SetBorderStyle(0);
    Pic1.SetScaleMode(forms::kScalePixels);
    Pic1.Move(0, 0, 400, 300);
    pane.Move(40, 30, 240, 160);
  }
  forms::PictureBox Pic1;
  browser::WebBrowser pane;
};

peers::HttpReply Page(const std::string& html) {
  peers::HttpReply reply;
  reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
  reply.body.assign(html.begin(), html.end());
  return reply;
}

bool PumpUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

void PumpFor(int ms) { PumpUntil([] { return false; }, ms); }

class WebPaneOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_xvfb || g_xvfb->Display().empty()) GTEST_SKIP() << (g_xvfb ? g_xvfb->Why() : "no display");
    loop = std::make_unique<QtLoop>();
    desktop = std::make_unique<forms::Desktop>(*loop);
    host = std::make_unique<WindowHost>(*desktop, *loop);
    browserHost = std::make_unique<BrowserHost>(*host, KAVO_WEB_MODULE);
    form = std::make_unique<PaneForm>(*desktop);
    form->pane.SetEngine(browserHost.get());
    form->pane.OnDownloadComplete = [this] { events.push_back("DownloadComplete"); };
    form->pane.OnDocumentComplete = [this](const std::string& url) { events.push_back("DocumentComplete " + url); };
    form->pane.OnNavigateError = [this](const std::string&, int status) {
      events.push_back("NavigateError " + std::to_string(status));
      form->pane.SetVisible(false);  // as the table does
    };
    form->Show();
    ASSERT_TRUE(PumpUntil([this] { return host->WindowOf(*form) && host->WindowOf(*form)->isVisible(); }, 5000));
  }
  void TearDown() override {
    form.reset();
    browserHost.reset();
    host.reset();
    QApplication::processEvents();
  }

  QWidget* View() { return browserHost->ViewOf(form->pane); }
  // The page's title, as the engine's view has it.
  std::string Title() { return View()->property("title").toString().toStdString(); }
  bool Has(const std::string& event) const {
    for (const std::string& e : events)
      if (e == event) return true;
    return false;
  }
  // The colour on screen at a point of the pane.
  QColor ScreenAt(int x, int y) {
    const QPoint at = View()->mapToGlobal(QPoint(x, y));
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
  }
  // A click of the real pointer (through the X server) at a point of the pane.
  bool ClickAt(int x, int y, int button) {
    const QPoint at = View()->mapToGlobal(QPoint(x, y));
    const std::string command = "xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
                                " click " + std::to_string(button);
    return std::system(command.c_str()) == 0;
  }
  // A freshly loaded page takes input only once its renderer is ready, which nothing announces:
  // the right click is repeated until the page's document has been asked.
  bool RightClickUntilAsked(const int& asked) {
    const int before = asked;
    for (int tries = 0; tries < 20; ++tries) {
      if (!ClickAt(180, 80, 3)) return false;
      if (PumpUntil([&] { return asked > before; }, 300)) return true;
    }
    return false;
  }

  peers::HttpPeer server;
  std::unique_ptr<QtLoop> loop;
  std::unique_ptr<forms::Desktop> desktop;
  std::unique_ptr<WindowHost> host;
  std::unique_ptr<BrowserHost> browserHost;
  std::unique_ptr<PaneForm> form;
  std::vector<std::string> events;
};

TEST_F(WebPaneOnDisplay, APageShowsItsTitleAndColourAndNeitherMenuNorOtherSchemesEscapeIt) {
  ASSERT_FALSE(testing::Xvfb::Find("xdotool").empty()) << "xdotool is missing: scripts/setup installs it";
  server.Serve("/ad.html", Page("<html><head><title>banner</title><style>html,body{margin:0;height:100%;"
                                "background:#00c000}</style></head><body><a href='kavotest:open' "
                                "onclick=\"document.title='clicked'\" style='position:absolute;left:0;top:0;"
                                "width:50%;height:100%'></a></body></html>"));
  SchemeHandler handler;
  QDesktopServices::setUrlHandler("kavotest", &handler, "open");

  ASSERT_TRUE(form->pane.Navigate(server.Url("/ad.html")));
  ASSERT_TRUE(PumpUntil([this] { return Has("DocumentComplete " + server.Url("/ad.html")); }, 20000))
      << browserHost->WhyNoEngine();
  EXPECT_EQ(events.front(), "DownloadComplete");
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(View()->isVisible());
  EXPECT_EQ(View()->geometry(), QRect(40, 30, 240, 160));
  EXPECT_TRUE(PumpUntil([this] { return Title() == "banner"; }, 5000));
  EXPECT_TRUE(PumpUntil([this] { return ScreenAt(180, 80) == QColor(0, 192, 0); }, 10000)) << ScreenAt(180, 80).name().toStdString();

  // A right click asks the page's document: no menu while it says no, the engine's menu when it
  // says yes.
  int asked = 0;
  bool allow = false;
  browser::HeldDocument held([&] {
    ++asked;
    return allow;
  });
  held = form->pane.Document();
  ASSERT_TRUE(RightClickUntilAsked(asked));
  PumpFor(300);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  allow = true;
  ASSERT_TRUE(RightClickUntilAsked(asked));
  EXPECT_TRUE(PumpUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();

  // The link of another scheme is clicked (its page sees the click), and goes nowhere.
  ASSERT_TRUE(ClickAt(40, 80, 1));
  EXPECT_TRUE(PumpUntil([this] { return Title() == "clicked"; }, 5000));
  PumpFor(500);
  EXPECT_EQ(handler.opened, 0);
  EXPECT_EQ(form->pane.LocationURL(), server.Url("/ad.html"));
  QDesktopServices::unsetUrlHandler("kavotest");
}

TEST_F(WebPaneOnDisplay, AMissingPageAndARefusedPortRaiseNavigateErrorAndThePaneHides) {
  // A port nobody listens on: bound, read, closed.
  std::uint16_t refused = 0;
  {
    peers::HttpPeer gone;
    refused = gone.Port();
  }
  struct Case {
    std::string url;
    bool http;
  };
  for (const Case& k : {Case{server.Url("/missing.html"), true}, Case{"http://127.0.0.1:" + std::to_string(refused) + "/", false}}) {
    SCOPED_TRACE(k.url);
    events.clear();
    form->pane.SetVisible(true);
    ASSERT_TRUE(form->pane.Navigate(k.url));
    ASSERT_TRUE(PumpUntil([this] { return Has("DownloadComplete"); }, 20000)) << browserHost->WhyNoEngine();
    ASSERT_EQ(events.size(), 2u);
    if (k.http)
      EXPECT_EQ(events[0], "NavigateError 404");
    else
      EXPECT_EQ(events[0].rfind("NavigateError -", 0), 0u) << events[0];
    EXPECT_FALSE(form->pane.Visible());
    EXPECT_TRUE(PumpUntil([this] { return !View()->isVisible(); }, 2000));
  }
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/missing.html"});
}

TEST_F(WebPaneOnDisplay, WithoutTheModuleThePaneKeepsItsAddressAndNothingIsFetched) {
  server.Serve("/ad.html", Page("<html></html>"));
  BrowserHost without(*host, "/nonexistent/kavo_webengine.so");
  form->pane.SetEngine(&without);
  ASSERT_TRUE(form->pane.Navigate(server.Url("/ad.html")));
  PumpFor(500);
  EXPECT_EQ(without.WhyNoEngine().rfind("no web module", 0), 0u) << without.WhyNoEngine();
  EXPECT_EQ(without.ViewOf(form->pane), nullptr);
  EXPECT_EQ(form->pane.LocationURL(), server.Url("/ad.html"));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(server.Requests().empty());
  form->pane.SetEngine(browserHost.get());
}

}  // namespace
}  // namespace kavo::qt

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<kavo::testing::Xvfb> xvfb;
  if (!::testing::GTEST_FLAG(list_tests)) {
    xvfb = std::make_unique<kavo::testing::Xvfb>();
    kavo::qt::g_xvfb = xvfb.get();
  }
  if (xvfb && !xvfb->Display().empty()) {
    ::setenv("DISPLAY", xvfb->Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  } else {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  int rc;
  {
    kavo::qt::PreferQtEventDispatcher();
    QApplication app(argc, argv);
    kavo::qt::EventDispatcherChosen();
    rc = RUN_ALL_TESTS();
  }
  return rc;
}

#include "web_pane_test.moc"
