// The front-end tests' main: Qt wants its application object before any timer, notifier or
// widget, and gone before the process exits, so it lives on main's stack around the tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

#include "frontend/qt/qt_loop.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // CTest sets the platform for the runs but not for listing the cases; these tests never need a
  // display either way.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The event dispatcher the program itself runs on.
  kavo::qt::PreferQtEventDispatcher();
  QApplication app(argc, argv);
  kavo::qt::EventDispatcherChosen();
  return RUN_ALL_TESTS();
}
