// An engine for unit tests: it shows nothing and loads nothing by itself. It records what each pane
// was asked to open, and the test says how each download ends and where the user right-clicks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/browser/web_browser.h"

namespace kavo::browser {

class ScriptedEngine : public Engine {
 public:
  void Navigate(WebBrowser& pane, const std::string& address) override;
  void Forget(WebBrowser& pane) override;

  // Every address the pane was asked to open, in order.
  std::vector<std::string> Navigations(const WebBrowser& pane) const;
  // The pane's page loaded (url: where it ended, by default the address asked for last).
  void Load(WebBrowser& pane, const std::string& url = "");
  // The pane's page failed with this status.
  void Fail(WebBrowser& pane, int statusCode, const std::string& url = "");
  // A right click on the pane's page: whether its menu opened.
  bool RightClick(WebBrowser& pane);

 private:
  std::map<const WebBrowser*, std::vector<std::string>> navigations_;
};

}  // namespace kavo::browser
