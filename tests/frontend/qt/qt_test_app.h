// Qt wants one application object per process before any timer, notifier or widget exists; every
// front-end test shares this one (offscreen, as kavo_test's environment sets).
#pragma once

#include <QApplication>

namespace kavo::qt::testing {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "kavo_frontend_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace kavo::qt::testing
