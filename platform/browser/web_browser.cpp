/*
 * Filters addresses before they reach the engine and turns the engine's reports into the pane's
 * events. Navigate records the location and passes the address on; PageLoaded or PageFailed later
 * replaces location and document, then raises the handlers if the pane is live.
 */
#include "platform/browser/web_browser.h"

#include <cctype>

namespace kavo::browser {

bool IsWebAddress(std::string_view address) {
  const auto scheme = address.find("://");
  if (scheme == std::string_view::npos || scheme + 3 >= address.size()) return false;
  std::string lower;
  for (char ch : address.substr(0, scheme)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower == "http" || lower == "https";
}

HeldDocument& HeldDocument::operator=(DocumentPtr document) {
  // The outgoing document loses the handler first, so anyone still holding it no longer triggers
  // this pane's.
  if (document_) document_->oncontextmenu = nullptr;
  document_ = std::move(document);
  if (document_) document_->oncontextmenu = handler_;
  return *this;
}

WebBrowser::WebBrowser(forms::Container& host, std::string name) : Pane(host, std::move(name)) {}

WebBrowser::~WebBrowser() {
  if (engine_) engine_->Forget(*this);
}

bool WebBrowser::Navigate(const std::string& address) {
  if (!IsWebAddress(address)) return false;
  location_ = address;
  if (engine_) engine_->Navigate(*this, address);
  return true;
}

void WebBrowser::PageLoaded(const std::string& url) {
  location_ = url;
  document_ = std::make_shared<browser::Document>();
  if (!Live()) return;
  if (OnDownloadComplete) OnDownloadComplete();
  if (OnDocumentComplete) OnDocumentComplete(url);
}

void WebBrowser::PageFailed(const std::string& url, int statusCode) {
  location_ = url;
  // The engine shows its error page in place of the page: that is a download too.
  document_ = std::make_shared<browser::Document>();
  if (!Live()) return;
  // The error comes before the download event, and OnDocumentComplete is not raised on this path.
  if (OnNavigateError) OnNavigateError(url, statusCode);
  if (OnDownloadComplete) OnDownloadComplete();
}

bool WebBrowser::ContextMenuWanted() const { return document_ ? document_->ContextMenu() : true; }

}  // namespace kavo::browser
