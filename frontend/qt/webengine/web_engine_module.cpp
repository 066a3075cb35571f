// Qt WebEngine behind the front end's web module contract. The pages are the game server's, so
// the views hold them to what a banner needs: only http and https, for the pane's own navigations
// and for every one a page starts (a link of another scheme would otherwise go to whatever desktop
// program handles it); no new windows, no downloads, no permissions, no file choosers, nothing
// kept on disk (an off-the-record profile). The engine's sandbox is left as Chromium has it.
#include <QContextMenuEvent>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineView>

#include "frontend/qt/web_module.h"

namespace kavo::qt {
namespace {

class Page : public QWebEnginePage {
 public:
  Page(QWebEngineProfile* profile, const WebViewEvents& events, QObject* parent)
      : QWebEnginePage(profile, parent), events_(events) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
      setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return events_.mayOpen && events_.mayOpen(url.toString().toStdString());
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

 private:
  const WebViewEvents& events_;
};

class View : public QWebEngineView {
 public:
  View(QWidget* parent, const WebViewEvents& events) : QWebEngineView(parent), events_(events) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (events_.contextMenu && !events_.contextMenu()) {
      event->accept();
      return;
    }
    QWebEngineView::contextMenuEvent(event);
  }

 private:
  const WebViewEvents& events_;
};

class EngineView : public WebView {
 public:
  EngineView(QWebEngineProfile* profile, QWidget* parent, WebViewEvents events) : events_(std::move(events)) {
    view_ = new View(parent, events_);
    view_->setPage(new Page(profile, events_, view_));
    view_->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(view_->page(), &QWebEnginePage::loadingChanged, view_, [this](const QWebEngineLoadingInfo& info) {
      const std::string url = info.url().toString().toStdString();
      switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
          if (events_.loaded) events_.loaded(url);
          break;
        case QWebEngineLoadingInfo::LoadFailedStatus: {
          int status = info.errorCode();
          if (info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain && status > 0) status = -status;
          if (events_.failed) events_.failed(url, status);
          break;
        }
        default: break;
      }
    });
  }
  ~EngineView() override { delete view_.data(); }

  QWidget* Widget() const override { return view_.data(); }
  void Navigate(const std::string& url) override {
    if (view_) view_->load(QUrl(QString::fromStdString(url)));
  }

 private:
  WebViewEvents events_;
  QPointer<View> view_;
};

class Module : public WebModule {
 public:
  Module() : profile_(new QWebEngineProfile()) {
    // Nothing the pages leave behind outlives the program, and nothing they offer is saved.
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QObject::connect(profile_.get(), &QWebEngineProfile::downloadRequested,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
  }

  std::unique_ptr<WebView> CreateView(QWidget* parent, WebViewEvents events) override {
    return std::make_unique<EngineView>(profile_.get(), parent, std::move(events));
  }

 private:
  std::unique_ptr<QWebEngineProfile> profile_;
};

}  // namespace
}  // namespace kavo::qt

extern "C" __attribute__((visibility("default"))) kavo::qt::WebModule* kavo_web_module_create() {
  return new kavo::qt::Module();
}
