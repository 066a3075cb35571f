// The browser pane of the table: a windowed area that shows a web page. The pages come from the
// game server, so a pane opens only http and https addresses; the engine that shows them holds
// every navigation a page starts itself to the same rule. The pane keeps the address it was sent to
// and raises the control's events when the engine reports a download: a page loaded raises
// DownloadComplete and DocumentComplete, a page that failed (refused, unreachable, HTTP status 400
// or above) NavigateError and DownloadComplete. Each download brings a new Document, whose
// context-menu event decides whether a right click opens the engine's menu. Without an engine the
// pane keeps its address, raises nothing and shows nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/pane.h"

namespace kavo::browser {

// An address with the scheme http or https (in any case) and something after "//".
bool IsWebAddress(std::string_view address);

// The page a pane shows after one download.
class Document {
 public:
  // The page's context-menu event; its result tells whether the menu opens (true without a handler).
  std::function<bool()> oncontextmenu;
  bool ContextMenu() const { return oncontextmenu ? oncontextmenu() : true; }
};
using DocumentPtr = std::shared_ptr<Document>;

// A reference to a document held together with its events: assigning a document connects the
// holder's handler to it and takes the handler off the document held before.
class HeldDocument {
 public:
  explicit HeldDocument(std::function<bool()> oncontextmenu) : handler_(std::move(oncontextmenu)) {}
  HeldDocument& operator=(DocumentPtr document);
  const DocumentPtr& get() const { return document_; }
  explicit operator bool() const { return document_ != nullptr; }

 private:
  std::function<bool()> handler_;
  DocumentPtr document_;
};

class WebBrowser;

// What shows the pages: the front end's web engine, or a scripted one in tests.
class Engine {
 public:
  virtual ~Engine() = default;
  // Shows the page at a web address in the pane; what comes of it the engine reports to the pane.
  // An engine that cannot run does nothing.
  virtual void Navigate(WebBrowser& pane, const std::string& address) = 0;
  // The pane is going: the engine drops what it holds for it.
  virtual void Forget(WebBrowser& pane) = 0;
};

class WebBrowser : public forms::Pane {
 public:
  WebBrowser(forms::Container& host, std::string name);
  ~WebBrowser() override;

  // The engine that shows this pane's pages (none: nothing is shown).
  void SetEngine(Engine* engine) { engine_ = engine; }
  Engine* engine() const { return engine_; }

  // Opens a web address; anything else is refused (false) and leaves the pane as it was.
  bool Navigate(const std::string& address);
  // The address of the page shown or asked for last; empty before the first navigation.
  const std::string& LocationURL() const { return location_; }
  // The page of the last download; none before the first.
  DocumentPtr Document() const { return document_; }

  // Events.
  std::function<void()> OnDownloadComplete;
  std::function<void(const std::string& url)> OnDocumentComplete;
  std::function<void(const std::string& url, int statusCode)> OnNavigateError;

  // ---- For the engine ----
  void PageLoaded(const std::string& url);
  // statusCode: the HTTP status of the answer, or the engine's (negative) error number when no
  // answer came.
  void PageFailed(const std::string& url, int statusCode);
  // A right click on the page: whether the menu may open.
  bool ContextMenuWanted() const;

 private:
  Engine* engine_ = nullptr;
  std::string location_;
  DocumentPtr document_;
};

}  // namespace kavo::browser
