// The game server peer's script, for running it by hand (kavo_game_peer) and from tests. One step a
// line; blank lines and lines starting with "#" are skipped:
//
//   wait-client          wait for the next client to connect
//   wait-record [N]      wait until N more records (default 1) have come from the client
//   send HEX             send these bytes as they are, in one write
//   HEX                  send one record: at most 272 bytes, filled up with zeros to 272
//   sleep MS             pause
//   close                drop the client
//
// HEX is two digits a byte; blanks between digits are allowed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tests/peers/game_server_peer.h"

namespace kavo::peers {

struct ScriptStep {
  enum class Kind { WaitClient, WaitRecords, Send, Sleep, Close };
  Kind kind = Kind::Send;
  std::vector<std::uint8_t> bytes;  // Send
  int count = 0;                    // WaitRecords: how many more; Sleep: milliseconds
  int line = 0;
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ScriptError naming the line of the first step it cannot read.
std::vector<ScriptStep> ParseScript(std::string_view text);

// Runs the steps against the peer, without time limits, and then waits until the client leaves.
// Every record the client sends is printed to out as a line "recv <hex>" as soon as it is in.
// Returns 0, or 1 after writing to err why a step could not be done (the client left while the
// script waited for its records).
int RunScript(GameServerPeer& peer, const std::vector<ScriptStep>& steps, std::ostream& out, std::ostream& err);

}  // namespace kavo::peers
