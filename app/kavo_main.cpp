// The table client. Wires the platform, the Qt front end and the system together: the lobby starts
// it with its command line, and the table window's load event does everything else, so main only
// makes the pieces, loads that window and runs the loop. Without a display it runs offscreen
// (message boxes then write to standard error).
#include <QApplication>
#include <memory>
#include <vector>

#include "core/client.h"
#include "core/startup.h"
#include "frontend/qt/browser_host.h"
#include "frontend/qt/font_configuration.h"
#include "frontend/qt/qt_loop.h"
#include "frontend/qt/window_host.h"
#include "platform/forms/desktop.h"
#include "platform/errors/errors.h"
#include "platform/net/tcp_socket.h"
#include "platform/process/process.h"
#include "platform/sound/openal_device.h"
#include "platform/winmsg/bus.h"
#include "ui/main_form.h"

namespace {

// The font configuration is read beside the shared libraries' initializers already, and then
// beside the application's and the window's making, before the window's first text.
void StartBeforeTheLibraries(int, char**, char** environment) {
  kavo::qt::ReadFontConfigurationAheadBeforeInitializers(environment);
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const kStartBeforeTheLibraries)(int, char**, char**) =
    &StartBeforeTheLibraries;

}  // namespace

int main(int argc, char** argv) {
  // Where the loader ran no pre-initializer, the reading starts here.
  kavo::qt::ReadFontConfigurationAhead();
  kavo::MainForm::DecodePicturesAhead();
  // The command line is taken before Qt removes the arguments it understands from argv.
  kavo::Process process("kavo", argc, argv);
  const std::vector<char*> arguments(argv, argv + argc);
  kavo::qt::UseOffscreenWithoutDisplay();
  kavo::qt::PreferQtEventDispatcher();
  QApplication app(argc, argv);
  kavo::qt::EventDispatcherChosen();
  QApplication::setApplicationName(QStringLiteral("kavo"));
  // Qt has read its own arguments too; from here on nobody reads them, and the key and the proxy
  // password must not stay visible to other users.
  kavo::BlankArgumentMemory(arguments);

  kavo::qt::QtLoop loop;
  kavo::forms::Desktop desktop(loop);
  kavo::qt::WindowHost host(desktop, loop);
  kavo::winmsg::Bus bus(loop);
  kavo::sound::OpenAlDevice sound;
  kavo::qt::BrowserHost browser(host, kavo::qt::BrowserHost::ModuleBesideProgram());
  kavo::Client client(kavo::Client::Platform{loop, process, desktop, bus, &sound, &browser},
                      std::make_unique<kavo::TcpSocket>(loop));

  try {
    client.Main().Load();
    loop.Run();
  } catch (const kavo::RuntimeError& error) {
    // No handler of the system took it: the program ends here, as the run time ends it.
    kavo::EndOnRuntimeError(client, error);
  }
  return 0;
}
