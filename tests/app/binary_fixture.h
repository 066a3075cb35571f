// Running the built client as the lobby runs it: offscreen, in a runtime folder of the test's own
// (which the lobby stand-in started by the test inherits, so both meet there).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/child_process.h"
#include "tests/peers/game_server_peer.h"
#include "tests/support/wave_writer.h"

namespace kavo::testing {

// A record of the game server: its code, seat byte and check bytes (check, 0x5A).
inline peers::Record ServerRecord(std::uint8_t code, std::uint8_t seat, std::uint8_t check) {
  peers::Record r{};
  r[3] = code;
  r[6] = seat;
  r[260] = check;
  r[261] = 0x5A;
  return r;
}
// The login answer that admits the user (check bytes 0x12 0x5A).
inline peers::Record LoginAccepted() {
  peers::Record r = ServerRecord(18, 0, 0x12);
  r[11] = 20;
  r[15] = 1;
  return r;
}

class BinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kavo-binary-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    runtime_ = dir_ + "/run";
    setenv("KAVO_RUNTIME_DIR", runtime_.c_str(), 1);
    // No sound device unless a test asks for the wave writer: OpenAL Soft's writer without a file.
    std::ofstream(dir_ + "/alsoft-none.conf") << "[general]\ndrivers=wave\n";
    alsoftConf_ = dir_ + "/alsoft-none.conf";
  }

  // From here on the client plays into OpenAL Soft's wave writer; the file it writes.
  std::string UseWaveWriter() {
    const std::string out = dir_ + "/sound-out.wav";
    WriteWaveWriterConfig(dir_ + "/alsoft-wave.conf", out);
    alsoftConf_ = dir_ + "/alsoft-wave.conf";
    return out;
  }
  void TearDown() override {
    unsetenv("KAVO_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The built program copied into a program folder of the test's own, with the shared sound
  // folders (soundDir) beside it as "..\common": what it keeps beside itself stays in the test's
  // folder. Its path, for StartClient.
  std::string ProgramInOwnFolder(const std::string& soundDir) {
    const std::string app = dir_ + "/app";
    std::filesystem::create_directories(app);
    std::filesystem::copy_file(KAVO_BINARY, app + "/kavo");
    std::filesystem::create_directory_symlink(soundDir, dir_ + "/common");
    return app + "/kavo";
  }

  // The client (the built program, or the one given) with this command line (none when empty),
  // without a display.
  std::unique_ptr<ChildProcess> StartClient(const std::string& line, const std::string& program = KAVO_BINARY) {
    std::vector<std::string> args;
    if (!line.empty()) args.push_back(line);
    return std::make_unique<ChildProcess>(program, args,
                                          std::map<std::string, std::string>{{"QT_QPA_PLATFORM", "offscreen"},
                                                                             {"KAVO_RUNTIME_DIR", runtime_},
                                                                             {"XDG_RUNTIME_DIR", dir_},
                                                                             {"DISPLAY", ""},
                                                                             {"WAYLAND_DISPLAY", ""},
                                                                             {"ALSOFT_DRIVERS", "wave"},
                                                                             {"ALSOFT_CONF", alsoftConf_}});
  }

  // A direct-connection line to the local server, finding the lobby by that title.
  static std::string DirectLine(int port, const std::string& lobby = "") {
    return "acc$key$127.0.0.1$" + std::to_string(port) + "$Room$0$$0$$$0$" + lobby + "$$0$0$";
  }

  // The login record of DirectLine's account "acc" and key "key".
  static peers::Record DirectLineLogin() {
    peers::Record login{};
    login[3] = 18;
    login[14] = 1;
    login[16] = 'a';
    login[17] = 'c';
    login[18] = 'c';
    login[32] = 'k';
    login[33] = 'e';
    login[34] = 'y';
    return login;
  }

  std::string dir_;
  std::string runtime_;
  std::string alsoftConf_;
};

}  // namespace kavo::testing
