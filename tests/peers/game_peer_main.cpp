// kavo_game_peer: the game server peer on its own, for trying the client by hand.
//
//   kavo_game_peer [--port N] [--script FILE]
//   kavo_game_peer [--port N] --table [--seed N] [--cards N] [--think-ms N] [--first-deal-ms N]
//                  [--turn-seconds N] [--hands N]
//
// Listens on 127.0.0.1 (port N, or an ephemeral one) and prints "listening <port>".
// With a script it runs the script (see tests/peers/peer_script.h) and prints every record the
// client sends as "recv <hex>"; without one it only records. Ends when the script is done and the
// client has left.
// With --table it is the test table with three computer players (tests/peers/test_table.h): it
// prints "seed <N>" (a seed drawn from the clock unless one is given; the same seed deals the same
// hands again) and a line for everything that happens at the table, and ends when the client
// leaves; its exit status is 1 when it saw a fault in the client's records or refused a play.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/peers/game_server_peer.h"
#include "tests/peers/peer_script.h"
#include "tests/peers/test_table.h"

namespace {

int Usage() {
  std::cerr << "usage: kavo_game_peer [--port N] [--script FILE]\n"
               "       kavo_game_peer [--port N] --table [--seed N] [--cards N] [--think-ms N] [--first-deal-ms N]"
               " [--turn-seconds N] [--hands N]\n";
  return 2;
}

std::optional<unsigned long long> Number(const char* text, unsigned long long most) {
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text, &end, 10);
  if (*text == '\0' || *text == '-' || *end != '\0' || n > most) return std::nullopt;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kavo::peers;
  GameServerPeerOptions options;
  std::string scriptPath;
  bool table = false;
  std::optional<std::uint64_t> seed;
  TestTableOptions tableOptions;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--table") {
      table = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    std::optional<unsigned long long> n;
    if (arg == "--script") {
      scriptPath = value;
    } else if (arg == "--port" && (n = Number(value, 65535))) {
      options.port = static_cast<std::uint16_t>(*n);
    } else if (arg == "--seed" && (n = Number(value, ~0ull))) {
      seed = *n;
    } else if (arg == "--cards" && (n = Number(value, 13)) && *n >= 1) {
      tableOptions.cardsPerSeat = static_cast<int>(*n);
    } else if (arg == "--think-ms" && (n = Number(value, 60'000))) {
      tableOptions.think = std::chrono::milliseconds(*n);
    } else if (arg == "--first-deal-ms" && (n = Number(value, 60'000))) {
      tableOptions.firstDeal = std::chrono::milliseconds(*n);
    } else if (arg == "--turn-seconds" && (n = Number(value, 255))) {
      tableOptions.turnSeconds = static_cast<int>(*n);
    } else if (arg == "--hands" && (n = Number(value, 1'000'000))) {
      tableOptions.hands = static_cast<int>(*n);
    } else {
      return Usage();
    }
  }
  if (table && !scriptPath.empty()) return Usage();

  try {
    if (table) {
      tableOptions.seed =
          seed ? *seed
               : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1'000'000;
      GameServerPeer peer(options);
      std::cout << "listening " << peer.Port() << std::endl;
      std::cout << "seed " << tableOptions.seed << std::endl;
      TestTable t(peer, tableOptions, std::cout);
      return t.Run();
    }
    std::vector<ScriptStep> steps;
    if (!scriptPath.empty()) {
      std::ifstream in(scriptPath, std::ios::binary);
      if (!in) {
        std::cerr << "kavo_game_peer: cannot read " << scriptPath << '\n';
        return 2;
      }
      std::ostringstream text;
      text << in.rdbuf();
      steps = ParseScript(text.str());
    } else {
      steps.push_back(ScriptStep{ScriptStep::Kind::WaitClient, {}, 0, 0});
    }
    GameServerPeer peer(options);
    std::cout << "listening " << peer.Port() << std::endl;
    return RunScript(peer, steps, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "kavo_game_peer: " << e.what() << '\n';
    return 2;
  }
}
