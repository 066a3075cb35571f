// The registration tool. Wires the platform and the Qt front end as the client's main does and
// shows Form1, whose load and first activation do the work. It reads no arguments. Exit status 0
// only after the success box was closed; 1 when the tool ends without a successful write. Without
// a display it runs offscreen, where the success box's text goes to standard error and nobody can
// press the window's button, so a failed write ends the run at once.
#include <QApplication>
#include <iostream>

#include "frontend/qt/qt_loop.h"
#include "frontend/qt/window_host.h"
#include "installer/form1.h"
#include "platform/forms/desktop.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"

int main(int argc, char** argv) {
  kavo::Process process("kavoreg", argc, argv);
  kavo::qt::UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kavoreg"));

  kavo::qt::QtLoop loop;
  kavo::forms::Desktop desktop(loop);
  kavo::qt::WindowHost host(desktop, loop);
  kavo::installer::Form1 form(desktop, {process, kavo::registry::Registry::FromEnvironment(),
                                        [] { return kavo::ExecutableFolder(); }, std::cerr});

  form.Show();
  if (host.Offscreen()) process.EndNow(1);
  loop.Run();
  process.EndNow(1);
}
