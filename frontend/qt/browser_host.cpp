#include "frontend/qt/browser_host.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "frontend/qt/qt_loop.h"
#include "frontend/qt/window_host.h"
#include "platform/forms/form.h"
#include "platform/process/process.h"

// Qt's own: the context every OpenGL context of the process shares with (Qt makes it at the
// application's start when asked to beforehand; the web engine needs one).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace kavo::qt {

namespace {

QOpenGLContext* g_shareContext = nullptr;

// The web engine hands its pages' pictures to Qt through a context shared with every other one.
// Qt would make that context at the application's start, loading the OpenGL driver (tens of MB)
// into every client, also one that never shows a page; it is made here instead, before the engine
// first loads, as the engine itself once did. False when the display has no OpenGL: the engine
// cannot run there.
bool ShareOpenGLContexts() {
  if (QOpenGLContext::globalShareContext()) return true;
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(QSurfaceFormat::defaultFormat());
  if (!context->create()) return false;
  g_shareContext = context.release();
  qt_gl_set_global_share_context(g_shareContext);
  // Gone with the application, while the display it was made on still exists.
  qAddPostRoutine([] {
    qt_gl_set_global_share_context(nullptr);
    delete g_shareContext;
    g_shareContext = nullptr;
  });
  return true;
}

}  // namespace

BrowserHost::BrowserHost(WindowHost& host, std::string modulePath) : host_(host), modulePath_(std::move(modulePath)) {
  host_.SetFormWatcher([this](forms::Form&) { FollowSoon(); });
}

BrowserHost::~BrowserHost() {
  host_.SetFormWatcher(nullptr);
  // The pages go before the profile that made them.
  views_.clear();
  module_.reset();
}

std::string BrowserHost::ModuleBesideProgram() {
  const auto folder = ExecutableFolder();
  return folder ? *folder + "/" + kKavoWebModuleFile : std::string(kKavoWebModuleFile);
}

bool BrowserHost::EngineReady() {
  if (state_ != State::Untried) return state_ == State::Ready;
  state_ = State::Unavailable;
  const QString platform = QGuiApplication::platformName();
  if (host_.Offscreen() || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
    whyNot_ = "no display";
    return false;
  }
  // Chromium refuses to run as root with its sandbox and ends the whole process: the user may
  // choose to run without it, the program does not choose for them.
  if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) {
    whyNot_ = "running as root without QTWEBENGINE_DISABLE_SANDBOX";
    return false;
  }
  if (!ShareOpenGLContexts()) {
    whyNot_ = "no OpenGL on this display";
    return false;
  }
  // Kept loaded until the program ends: Qt WebEngine cannot be unloaded.
  void* library = ::dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!library) {
    const char* error = ::dlerror();
    whyNot_ = std::string("no web module: ") + (error ? error : modulePath_);
    return false;
  }
  using Create = WebModule* (*)();
  const auto create = reinterpret_cast<Create>(::dlsym(library, kKavoWebModuleCreate));
  if (!create || !(module_ = std::unique_ptr<WebModule>(create()))) {
    whyNot_ = "the web module did not start";
    return false;
  }
  state_ = State::Ready;
  return true;
}

WebView* BrowserHost::ViewFor(browser::WebBrowser& pane) {
  auto it = views_.find(&pane);
  if (it != views_.end() && it->second->Widget()) return it->second.get();
  if (it != views_.end()) views_.erase(it);  // gone with its window
  QWidget* window = host_.WindowOf(pane.Parent());
  if (!window) return nullptr;
  QtLoop& loop = host_.loop();
  browser::WebBrowser* p = &pane;
  WebViewEvents events;
  events.mayOpen = [](const std::string& url) { return browser::IsWebAddress(url); };
  events.loaded = [&loop, p](const std::string& url) { loop.CallFromQt([p, url] { p->PageLoaded(url); }); };
  events.failed = [&loop, p](const std::string& url, int status) {
    loop.CallFromQt([p, url, status] { p->PageFailed(url, status); });
  };
  events.contextMenu = [&loop, p] {
    bool wanted = false;
    loop.CallFromQt([p, &wanted] { wanted = p->ContextMenuWanted(); });
    return wanted;
  };
  auto made = module_->CreateView(window, std::move(events));
  WebView* view = made.get();
  views_[&pane] = std::move(made);
  stacked_.clear();
  return view;
}

void BrowserHost::Navigate(browser::WebBrowser& pane, const std::string& address) {
  if (!EngineReady()) return;
  WebView* view = ViewFor(pane);
  if (!view) return;
  view->Navigate(address);
  Follow();
}

void BrowserHost::Forget(browser::WebBrowser& pane) { views_.erase(&pane); }

QWidget* BrowserHost::ViewOf(const browser::WebBrowser& pane) const {
  const auto it = views_.find(const_cast<browser::WebBrowser*>(&pane));
  return it == views_.end() ? nullptr : it->second->Widget();
}

void BrowserHost::FollowSoon() {
  if (views_.empty() || followPending_) return;
  followPending_ = true;
  QTimer::singleShot(0, &context_, [this] {
    followPending_ = false;
    Follow();
  });
}

void BrowserHost::Follow() {
  // Stacked as the panes are in their containers, the front one raised last.
  std::vector<std::pair<std::size_t, browser::WebBrowser*>> order;
  for (auto& [pane, view] : views_) {
    QWidget* w = view->Widget();
    if (!w) continue;
    const forms::RectF r = pane->RectPx();
    w->setGeometry(QRectF(r.x, r.y, r.w, r.h).toAlignedRect());
    w->setVisible(pane->ShownInForm());
    const auto& siblings = pane->Host().Children();
    order.emplace_back(std::find(siblings.begin(), siblings.end(), pane) - siblings.begin(), pane);
  }
  std::sort(order.begin(), order.end());
  std::vector<const browser::WebBrowser*> stack;
  for (const auto& entry : order) stack.push_back(entry.second);
  // Restacking costs the window system a round trip: only when the order changed.
  if (stack == stacked_) return;
  stacked_ = stack;
  for (const auto& entry : order) views_[entry.second]->Widget()->raise();
}

}  // namespace kavo::qt
