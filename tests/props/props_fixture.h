// A client ticked by hand (SchedulerTest) with our own plug-in at hand: the library copied into the
// client's program folder on request, a script for it, its log read back, and the registry of the
// test's own runtime folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "props/props_binding.h"
#include "tests/core/scheduler_fixture.h"

namespace kavo::testing {

// Fifteen chests in three rows of five, the centre, the seats' points and the prompt's anchor.
inline constexpr const char* kChestLayout =
    "chest 0 100 200\nchest 1 160 200\nchest 2 220 200\nchest 3 280 200\nchest 4 340 200\n"
    "chest 5 100 260\nchest 6 160 260\nchest 7 220 260\nchest 8 280 260\nchest 9 340 260\n"
    "chest 10 100 320\nchest 11 160 320\nchest 12 220 320\nchest 13 280 320\nchest 14 340 320\n"
    "centre 512 330\nseat 0 500 600\nseat 1 900 330\nseat 2 500 80\nseat 3 100 330\n"
    "prompt 512 150\ntiming 50 20\nchestsize 48 40\nprizesize 32 32\n";

class PropsTest : public SchedulerTest {
 protected:
  PropsTest() {
    setenv("KAVO_GADREL_LOG", logPath.c_str(), 1);
    unsetenv("KAVO_GADREL_SCRIPT");
    c.game.g_bLoggedIn = true;
    c.session.g_sUserId = "ann01";
    c.session.g_sUserKey = "s3cret-key";
    c.session.g_nCmdField15 = 7;
    c.settings.g_sngScaleY = 1.0f;
  }
  ~PropsTest() override {
    unsetenv("KAVO_GADREL_LOG");
    unsetenv("KAVO_GADREL_SCRIPT");
  }

  // The built plug-in library at folder/plugin/tools/Gadrel.dll. A copy already there may be
  // loaded, so it is never written over.
  static void Install(const std::string& folder) {
    std::filesystem::create_directories(folder + "/plugin/tools");
    std::filesystem::copy_file(KAVO_GADREL_LIBRARY, folder + "/plugin/tools/Gadrel.dll",
                               std::filesystem::copy_options::skip_existing);
  }
  void Script(const std::string& text) {
    const std::string path = f.runtime.path() + "/gadrel-script.txt";
    std::ofstream(path, std::ios::binary) << text;
    setenv("KAVO_GADREL_SCRIPT", path.c_str(), 1);
  }
  // The plug-in installed in the program folder, with this script, and started.
  void Up(const std::string& script = std::string(kChestLayout) + "chests true\n") {
    Install(folder);
    Script(script);
    ASSERT_TRUE(InitGameDll(c));
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The log's lines of one method.
  std::vector<std::string> LogOf(const std::string& method) const {
    std::vector<std::string> out;
    for (const std::string& line : Log())
      if (line.starts_with(method + "(")) out.push_back(line);
    return out;
  }
  std::string RegistryFile() const {
    std::ifstream in(f.runtime.path() + "/registry/HKEY_CLASSES_ROOT.reg");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Moves the clock by ms, firing TimerProp at its interval while it is on: the table window is not
  // loaded here, so its timers do not count by themselves.
  void PropTicks(int ms) {
    forms::Timer& timer = c.Main().TimerProp;
    for (int t = 0; t < ms;) {
      const int step = timer.Enabled() && timer.Interval() > 0 ? std::min(timer.Interval(), ms - t) : ms - t;
      f.loop.Advance(step);
      t += step;
      if (timer.Enabled() && step == timer.Interval()) TimerProp_Timer(c);
    }
  }
  // Each settlement board adds one row to the History board.
  int BoardsShown() { return c.forms.Hero.IfLoaded() ? c.forms.Hero->Num.ListCount() : 0; }

  const std::string folder = c.process().AppPath();
  const std::string logPath = f.runtime.path() + "/gadrel.log";
};

}  // namespace kavo::testing
