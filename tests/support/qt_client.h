// A whole client in this process on the Qt loop, with the real front end drawing its windows
// (offscreen in the tests): its own runtime folder, a sound device that records, and the client
// made with the socket the test wants and started from a command line.
#pragma once

#include <memory>
#include <string>

#include "core/client.h"
#include "frontend/qt/qt_loop.h"
#include "frontend/qt/window_host.h"
#include "platform/sound/recording_device.h"
#include "tests/support/client_fixture.h"

namespace kavo::testing {

struct QtClientFixture {
  ScopedRuntimeDir runtime;
  qt::QtLoop loop;
  Process process = Process::ForTests("kavo");
  forms::Desktop desktop{loop};
  winmsg::Bus bus{loop};
  sound::RecordingDevice sound;
  qt::WindowHost host{desktop, loop};
  std::unique_ptr<Client> client;

  // The table window loaded from the command line, with the runtime folder as its program folder.
  MainForm& Start(std::unique_ptr<Socket> socket, const std::string& line) {
    client = std::make_unique<Client>(Client::Platform{loop, process, desktop, bus, &sound}, std::move(socket));
    process.SetAppPath(runtime.path());
    process.SetCommand(line);
    MainForm& m = client->Main();
    m.Load();
    return m;
  }
};

}  // namespace kavo::testing
