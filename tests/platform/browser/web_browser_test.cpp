// The browser pane as the table sees it: which addresses it opens, the events of a loaded and of a
// failed download in their order, a new document for each download, and the context-menu question
// going to the document held with its events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/browser/scripted_engine.h"
#include "platform/browser/web_browser.h"
#include "tests/platform/forms/forms_fixture.h"

namespace kavo::browser {
namespace {

using forms::testing::FormsTest;
using forms::testing::PixelTableForm;

TEST(WebAddress, OnlyHttpAndHttpsAreWebAddresses) {
  struct Case {
    const char* address;
    bool web;
  };
  for (Case k : {Case{"http://a.example/", true}, {"https://a.example", true}, {"HtTpS://x", true},
                 {"http://", false}, {"ftp://a.example/", false}, {"file:///tmp/x.html", false},
                 {"javascript:alert(1)", false}, {"about:blank", false}, {"a.example/http://b", false},
                 {"", false}, {" http://a.example/", false}, {"mailto:a@b.example", false}})
    EXPECT_EQ(IsWebAddress(k.address), k.web) << k.address;
}

struct PaneForm : PixelTableForm {
  explicit PaneForm(forms::Desktop& d) : PixelTableForm(d) {}
  WebBrowser pane{Pic1, "WebBrowser1"};
};

class Pane : public FormsTest {
 protected:
  void SetUp() override {
    form.pane.SetEngine(&engine);
    form.pane.OnDownloadComplete = [this] { events.push_back("DownloadComplete"); };
    form.pane.OnDocumentComplete = [this](const std::string& url) { events.push_back("DocumentComplete " + url); };
    form.pane.OnNavigateError = [this](const std::string& url, int status) {
      events.push_back("NavigateError " + url + " " + std::to_string(status));
    };
    form.Load();
  }
  ScriptedEngine engine;
  PaneForm form{desktop};
  std::vector<std::string> events;
};

TEST_F(Pane, OpensOnlyWebAddressesAndKeepsTheLastOne) {
  EXPECT_EQ(form.pane.LocationURL(), "");
  EXPECT_TRUE(form.pane.Navigate("http://a.example/ad"));
  EXPECT_FALSE(form.pane.Navigate("file:///etc/passwd"));
  EXPECT_FALSE(form.pane.Navigate("kavotest:open"));
  EXPECT_EQ(form.pane.LocationURL(), "http://a.example/ad");
  EXPECT_EQ(engine.Navigations(form.pane), std::vector<std::string>{"http://a.example/ad"});
  EXPECT_EQ(form.pane.Document(), nullptr);  // nothing downloaded yet
  EXPECT_TRUE(events.empty());
}

TEST_F(Pane, WithoutAnEngineItKeepsItsAddressAndRaisesNothing) {
  form.pane.SetEngine(nullptr);
  EXPECT_TRUE(form.pane.Navigate("https://a.example/"));
  EXPECT_EQ(form.pane.LocationURL(), "https://a.example/");
  EXPECT_EQ(form.pane.Document(), nullptr);
  EXPECT_TRUE(events.empty());
}

TEST_F(Pane, EachDownloadRaisesItsEventsInOrderWithANewDocument) {
  form.pane.Navigate("http://a.example/1");
  engine.Load(form.pane);
  const DocumentPtr first = form.pane.Document();
  ASSERT_NE(first, nullptr);
  // A link the page itself opened: the pane now shows that address.
  engine.Load(form.pane, "http://a.example/2");
  EXPECT_EQ(form.pane.LocationURL(), "http://a.example/2");
  const DocumentPtr second = form.pane.Document();
  EXPECT_NE(second, first);
  form.pane.Navigate("http://a.example/gone");
  engine.Fail(form.pane, 404);
  EXPECT_NE(form.pane.Document(), second);  // the error page is a document too
  EXPECT_EQ(events, (std::vector<std::string>{"DownloadComplete", "DocumentComplete http://a.example/1",
                                              "DownloadComplete", "DocumentComplete http://a.example/2",
                                              "NavigateError http://a.example/gone 404", "DownloadComplete"}));
}

TEST_F(Pane, ARightClickAsksTheDocumentHeldWithItsEvents) {
  form.pane.Navigate("http://a.example/");
  // No document held with events: the engine's menu opens as it would anywhere.
  EXPECT_TRUE(engine.RightClick(form.pane));
  engine.Load(form.pane);
  EXPECT_TRUE(engine.RightClick(form.pane));

  int asked = 0;
  HeldDocument held([&asked] {
    ++asked;
    return false;
  });
  held = form.pane.Document();
  EXPECT_FALSE(engine.RightClick(form.pane));
  EXPECT_EQ(asked, 1);
  // The next download's document is not held yet: its menu opens; holding it moves the handler.
  const DocumentPtr before = form.pane.Document();
  engine.Load(form.pane);
  EXPECT_TRUE(engine.RightClick(form.pane));
  held = form.pane.Document();
  EXPECT_FALSE(engine.RightClick(form.pane));
  EXPECT_TRUE(before->ContextMenu());  // the old page no longer reaches the holder
  EXPECT_EQ(asked, 2);
}

TEST_F(FormsTest, APaneRaisesNothingBeforeItsFormIsLoaded) {
  ScriptedEngine engine;
  PaneForm form(desktop);
  form.pane.SetEngine(&engine);
  int raised = 0;
  form.pane.OnDownloadComplete = [&raised] { ++raised; };
  form.pane.Navigate("http://a.example/");
  engine.Load(form.pane);
  EXPECT_EQ(raised, 0);
  EXPECT_NE(form.pane.Document(), nullptr);
}

}  // namespace
}  // namespace kavo::browser
