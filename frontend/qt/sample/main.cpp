// Opens the sample form in a real window (or offscreen when there is no display) and runs the
// loop until the window is closed. With --render <file.png> it writes the form's picture instead.
#include <QApplication>
#include <QString>
#include <cstring>
#include <iostream>

#include "frontend/qt/qt_loop.h"
#include "frontend/qt/render.h"
#include "frontend/qt/sample/sample_form.h"
#include "frontend/qt/window_host.h"

namespace {

class SampleWindow : public kavo::qt::sample::SampleForm {
 public:
  SampleWindow(kavo::forms::Desktop& desktop, kavo::Loop& loop) : SampleForm(desktop), loop_(loop) {}
  void Form_Unload(int&) override { loop_.Quit(); }

 private:
  kavo::Loop& loop_;
};

}  // namespace

int main(int argc, char** argv) {
  kavo::qt::UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kavo_sample_window"));
  kavo::qt::QtLoop loop;
  kavo::forms::Desktop desktop(loop);
  kavo::qt::WindowHost host(desktop, loop);
  SampleWindow form(desktop, loop);

  if (argc == 3 && std::strcmp(argv[1], "--render") == 0) {
    // As a user would first see it: shown, the chat line focused with part of it selected.
    form.Show();
    form.txtChat.SetFocus();
    form.txtChat.SetSelStart(3);
    form.txtChat.SetSelLength(2);
    if (!kavo::qt::RenderFormToPng(form, QString::fromLocal8Bit(argv[2]))) {
      std::cerr << "cannot write " << argv[2] << '\n';
      return 1;
    }
    return 0;
  }
  form.Show();
  if (host.Offscreen()) std::cerr << "no display: the window is offscreen (close it with Ctrl+C)\n";
  loop.Run();
  return 0;
}
