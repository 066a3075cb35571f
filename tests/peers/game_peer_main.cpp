// kavo_game_peer: the scripted game server on its own, for trying the client by hand.
//
//   kavo_game_peer [--port N] [--script FILE]
//
// Listens on 127.0.0.1 (port N, or an ephemeral one), prints "listening <port>", runs the script
// (see tests/peers/peer_script.h) and prints every record the client sends as "recv <hex>". Without
// a script it only records. Ends when the script is done and the client has left.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/peers/game_server_peer.h"
#include "tests/peers/peer_script.h"

namespace {

int Usage() {
  std::cerr << "usage: kavo_game_peer [--port N] [--script FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kavo::peers;
  GameServerPeerOptions options;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--port") {
      char* end = nullptr;
      const long port = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) return Usage();
      options.port = static_cast<std::uint16_t>(port);
    } else if (arg == "--script") {
      scriptPath = argv[++i];
    } else {
      return Usage();
    }
  }

  try {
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
