// The contract between the front end and its web engine module. Qt WebEngine is loaded only when a
// pane first opens a page on a real display: linked into the program it would cost every start
// tens of megabytes and milliseconds. The module is a shared library exporting one C function that
// makes the module object; the module stays loaded until the program ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace kavo::qt {

// What a view tells the pane it shows; every call comes on the user-interface thread.
struct WebViewEvents {
  // May this address be opened, be it asked for by the pane or started by the page itself?
  std::function<bool(const std::string& url)> mayOpen;
  std::function<void(const std::string& url)> loaded;
  // status: the HTTP status (400 or above), or the engine's negative error number when no answer came.
  std::function<void(const std::string& url, int status)> failed;
  // A right click on the page: whether its menu may open.
  std::function<bool()> contextMenu;
};

class WebView {
 public:
  virtual ~WebView() = default;
  // The view's widget, a child of the window it was made in; nullptr once Qt destroyed it with
  // that window.
  virtual QWidget* Widget() const = 0;
  virtual void Navigate(const std::string& url) = 0;
};

class WebModule {
 public:
  virtual ~WebModule() = default;
  virtual std::unique_ptr<WebView> CreateView(QWidget* parent, WebViewEvents events) = 0;
};

}  // namespace kavo::qt

// The module's one export. Returns nullptr when the engine cannot start.
extern "C" kavo::qt::WebModule* kavo_web_module_create();
inline constexpr const char* kKavoWebModuleCreate = "kavo_web_module_create";
// The module's file name, beside the program.
inline constexpr const char* kKavoWebModuleFile = "kavo_webengine.so";
