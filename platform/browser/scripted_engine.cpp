/*
 * Logs requested addresses per pane and plays the engine's part by calling the pane's own
 * PageLoaded, PageFailed and ContextMenuWanted directly.
 */
#include "platform/browser/scripted_engine.h"

namespace kavo::browser {

void ScriptedEngine::Navigate(WebBrowser& pane, const std::string& address) { navigations_[&pane].push_back(address); }

// The map is keyed by the pane's address, so a later pane at the same address would otherwise
// inherit this list; ~WebBrowser calls this.
void ScriptedEngine::Forget(WebBrowser& pane) { navigations_.erase(&pane); }

std::vector<std::string> ScriptedEngine::Navigations(const WebBrowser& pane) const {
  const auto it = navigations_.find(&pane);
  return it == navigations_.end() ? std::vector<std::string>{} : it->second;
}

void ScriptedEngine::Load(WebBrowser& pane, const std::string& url) {
  pane.PageLoaded(url.empty() ? pane.LocationURL() : url);
}

void ScriptedEngine::Fail(WebBrowser& pane, int statusCode, const std::string& url) {
  pane.PageFailed(url.empty() ? pane.LocationURL() : url, statusCode);
}

bool ScriptedEngine::RightClick(WebBrowser& pane) { return pane.ContextMenuWanted(); }

}  // namespace kavo::browser
