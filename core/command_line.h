// The lobby starts the client with one line of fifteen "$"-ended fields: the account and its key,
// the game server, the room, the proxy, the automatic mode, the lobby's own title and the props
// switch. Reading the line is kept apart from storing it, so every odd line a lobby may pass can be
// tried without a window; storing it is one step of the table window's start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/errors/errors.h"

namespace kavo {

class Client;

inline constexpr int kCommandLineFields = 15;

struct CommandLine {
  // Nothing but blanks: the client was not started by the lobby.
  bool empty = false;
  // The line does not end with "$": a spectator's line, whose number follows field 5.
  bool spectator = false;
  // Fields 1 .. fieldsTaken were taken, in order; the rest keep their start values.
  int fieldsTaken = 0;

  std::string userId;              // 1
  std::string userKey;             // 2
  std::string serverHost;          // 3
  std::int32_t serverPort = 0;     // 4, a TCP port 0..65535
  std::string roomName;            // 5
  std::int16_t proxyType = 0;      // 6: 0 direct, 5 SOCKS5, anything else no connection
  std::string proxyHost;           // 7
  std::int32_t proxyPort = 0;      // 8, a TCP port 0..65535
  std::string proxyUser;           // 9
  std::uint8_t proxyUserLen = 0;   //   its length in characters
  std::string proxyPassword;       // 10
  std::uint8_t proxyPassLen = 0;   //   its length in characters
  bool cmdAutoMode = false;        // 11: numerically exactly 1
  std::string lobbyTitle;          // 12
  std::string cmdCaption;          // 13
  std::int16_t propSwitch = 0;     // 14
  std::int16_t field15 = 0;        // 15
  // A spectator's line: the number after field 5.
  std::optional<double> spectatorSeatValue;

  // The field that did not convert (or overflowed): the start-up stores the fields before it and
  // then takes its error path.
  struct Failure {
    int field = 0;
    VbError number = VbError::None;
    std::string what;
  };
  std::optional<Failure> failure;
};

// Reads the line as the lobby hands it over (blanks around it are dropped). Never throws: a field
// that does not convert ends the reading and is reported in `failure`.
CommandLine ParseCommandLine(std::string_view line);

// Stores the fields taken into the session, the room name into `Location` (caption, and its font
// by the scale chosen before) and a spectator's number into the own user record; then raises the
// failure, if any, as the run-time error it was. An empty line is the caller's business.
void StoreCommandLine(Client& c, const CommandLine& line);

}  // namespace kavo
