// The browser panes' engine in the program: Qt WebEngine, from the web module loaded at the first
// page a pane opens on a real display. Each pane gets a view as a child of its form's window, kept
// on the pane's rectangle, shown while the pane is shown, and stacked as the panes are. Where the
// engine cannot run (offscreen, no module, or as root without QTWEBENGINE_DISABLE_SANDBOX, where
// Chromium would end the program) a pane keeps its address and nothing comes of it. The variable
// is the user's to set: the program never sets it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "frontend/qt/web_module.h"
#include "platform/browser/web_browser.h"

namespace kavo::qt {

class WindowHost;

class BrowserHost : public browser::Engine {
 public:
  // modulePath: the web module's file. Lives longer than every pane it shows.
  BrowserHost(WindowHost& host, std::string modulePath);
  ~BrowserHost() override;
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  // The module beside the running program.
  static std::string ModuleBesideProgram();

  void Navigate(browser::WebBrowser& pane, const std::string& address) override;
  void Forget(browser::WebBrowser& pane) override;

  // Why no page is shown: empty while the engine runs or has not been needed yet.
  const std::string& WhyNoEngine() const { return whyNot_; }
  // The pane's view widget (nullptr: none).
  QWidget* ViewOf(const browser::WebBrowser& pane) const;

 private:
  bool EngineReady();
  WebView* ViewFor(browser::WebBrowser& pane);
  // Soon after a form changed: the views follow their panes.
  void FollowSoon();
  void Follow();

  WindowHost& host_;
  std::string modulePath_;
  enum class State { Untried, Ready, Unavailable } state_ = State::Untried;
  std::string whyNot_;
  std::unique_ptr<WebModule> module_;
  std::map<browser::WebBrowser*, std::unique_ptr<WebView>> views_;
  // The panes whose views were raised last, back to front.
  std::vector<const browser::WebBrowser*> stacked_;
  QObject context_;
  bool followPending_ = false;
};

}  // namespace kavo::qt
