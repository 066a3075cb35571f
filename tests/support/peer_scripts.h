// The game server's scripts (tests/peers/scripts) as tests use them: the steps of a script file;
// what its sends carry as the client reads it, every byte in order cut into records (a record sent
// in pieces is one record again); and a script played by the peer on a thread of its own, as
// kavo_game_peer --script plays it, while the test drives the client.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/peers/game_server_peer.h"
#include "tests/peers/peer_script.h"

namespace kavo::testing {

inline std::vector<peers::ScriptStep> ReadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  return peers::ParseScript(text.str());
}

inline std::vector<peers::Record> ScriptRecords(const std::string& path) {
  std::vector<std::uint8_t> stream;
  for (const peers::ScriptStep& step : ReadScript(path))
    if (step.kind == peers::ScriptStep::Kind::Send) stream.insert(stream.end(), step.bytes.begin(), step.bytes.end());
  EXPECT_EQ(stream.size() % peers::kRecordSize, 0u) << path << " ends inside a record";
  std::vector<peers::Record> records(stream.size() / peers::kRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i)
    std::copy_n(stream.begin() + static_cast<long>(i * peers::kRecordSize), peers::kRecordSize, records[i].begin());
  return records;
}

// The Ready (code 16, byte 15 = 1) that a client at the seat sends after the script's records: its
// seat, the check bytes of the script's last record, every other byte 0.
inline peers::Record ReadyAfter(const std::string& path, std::uint8_t seat) {
  peers::Record ready{};
  ready[3] = 16;
  ready[6] = seat;
  ready[15] = 1;
  const std::vector<peers::Record> records = ScriptRecords(path);
  if (!records.empty()) std::copy_n(records.back().begin() + 260, 2, ready.begin() + 260);
  return ready;
}

// Plays the steps from construction on; at the end drops the client (the script's last step waits
// for it to leave) and waits for the script to finish.
class ScriptRun {
 public:
  ScriptRun(peers::GameServerPeer& peer, std::vector<peers::ScriptStep> steps)
      : peer_(peer), steps_(std::move(steps)), thread_([this] { result_ = peers::RunScript(peer_, steps_, out_, err_); }) {}
  ~ScriptRun() {
    peer_.DropClient();
    thread_.join();
    EXPECT_EQ(result_, 0) << err_.str();
  }
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

 private:
  peers::GameServerPeer& peer_;
  std::vector<peers::ScriptStep> steps_;
  std::ostringstream out_;
  std::ostringstream err_;
  int result_ = -1;
  std::thread thread_;
};

}  // namespace kavo::testing
