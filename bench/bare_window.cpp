// The baseline the table's figures are set beside: a bare Qt Widgets window of 1024 × 768 with one
// 50 ms timer that changes nothing, as little as a waiting window can do. With --first-paint it
// prints the milliseconds from the process's start to its first paint and quits.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "frontend/qt/first_paint.h"

namespace {

class BareWindow : public QWidget {
 public:
  explicit BareWindow(bool firstPaint) : firstPaint_(firstPaint) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 96, 0));
    if (firstPaint_ && !painted_) {
      painted_ = true;
      std::printf("first_paint_ms %.1f\n", kavo::qt::MsSinceProcessStart());
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, &QApplication::quit);
    }
  }

 private:
  bool firstPaint_;
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const bool firstPaint = argc > 1 && std::strcmp(argv[1], "--first-paint") == 0;
  QApplication app(argc, argv);
  BareWindow w(firstPaint);
  w.resize(1024, 768);
  w.show();
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [] {});
  tick.start(50);
  return app.exec();
}
