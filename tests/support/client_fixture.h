// A whole client on the virtual loop with no window: a fresh runtime folder (so window messages and
// the instance lock of one test never meet another's), a fake socket the test drives, a sound
// device that records what it would play, a browser engine the test scripts, and the client
// itself, created but not started (its Form_Load has not run).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/client.h"
#include "platform/browser/scripted_engine.h"
#include "platform/forms/forms.h"
#include "platform/loop/loop.h"
#include "platform/net/fake_socket.h"
#include "platform/process/process.h"
#include "platform/sound/recording_device.h"
#include "platform/winmsg/bus.h"

namespace kavo::testing {

class ScopedRuntimeDir {
 public:
  ScopedRuntimeDir() {
    char tmpl[] = "/tmp/kavo-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) throw std::runtime_error("mkdtemp failed");
    path_ = dir;
    const char* old = std::getenv("KAVO_RUNTIME_DIR");
    if (old) old_ = old;
    setenv("KAVO_RUNTIME_DIR", (path_ + "/run").c_str(), 1);
    // The registry too is the test's own: what a plug-in registers never reaches the user's.
    const char* oldRegistry = std::getenv("KAVO_REGISTRY_DIR");
    if (oldRegistry) oldRegistry_ = oldRegistry;
    setenv("KAVO_REGISTRY_DIR", (path_ + "/registry").c_str(), 1);
  }
  ~ScopedRuntimeDir() {
    if (old_) setenv("KAVO_RUNTIME_DIR", old_->c_str(), 1);
    else unsetenv("KAVO_RUNTIME_DIR");
    if (oldRegistry_) setenv("KAVO_REGISTRY_DIR", oldRegistry_->c_str(), 1);
    else unsetenv("KAVO_REGISTRY_DIR");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::optional<std::string> old_;
  std::optional<std::string> oldRegistry_;
};

// Moves virtual time in small steps, giving loopback bytes real time to arrive, until done holds
// or limit (in real time) has passed; returns whether done holds.
inline bool AdvanceUntil(VirtualLoop& loop, const std::function<bool()>& done, std::chrono::milliseconds limit,
                         int stepMs = 10) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    loop.Advance(stepMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

struct ClientFixture {
  ScopedRuntimeDir runtime;
  VirtualLoop loop;
  Process process = Process::ForTests("kavo");
  forms::Desktop desktop{loop};
  winmsg::Bus bus{loop};
  sound::RecordingDevice sound;
  // Shows no page: the test says how each of the panes' downloads ends.
  browser::ScriptedEngine browser;
  FakeSocket* socket = nullptr;  // owned by the client's table window
  std::unique_ptr<Client> client;

  // The loop's clocks may start anywhere, e.g. just before midnight or the tick counter's wrap.
  explicit ClientFixture(std::int64_t startTick = 1'000'000, double startDaySeconds = 12 * 3600.0)
      : loop(startTick, startDaySeconds) {
    // The program folder is a level down, so that the shared sound folders beside it
    // ("../common/...") stay inside the test's own folder.
    std::filesystem::create_directories(runtime.path() + "/app");
    process.SetAppPath(runtime.path() + "/app");
    auto s = std::make_unique<FakeSocket>();
    socket = s.get();
    client = std::make_unique<Client>(Client::Platform{loop, process, desktop, bus, &sound, &browser}, std::move(s));
  }

  Client& c() { return *client; }
};

}  // namespace kavo::testing
