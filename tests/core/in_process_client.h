// The client in this process with the real socket on the virtual loop, against the scripted game
// server on loopback, with the lobby stand-in on the client's own bus: what the end-to-end tests
// that look inside the client share.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/client.h"
#include "platform/net/tcp_socket.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "tests/peers/game_server_peer.h"
#include "tests/support/client_fixture.h"

namespace kavo::testing {

class InProcessClient : public ::testing::Test {
 protected:
  explicit InProcessClient(std::string lobbyTitle) : lobby(f.bus, lobbyTitle) {
    f.c().Main().SetSocket(std::make_unique<TcpSocket>(f.loop));
    f.socket = nullptr;
  }

  // Starts the client from the lobby's command line.
  void Start(const std::string& line) {
    f.process.SetCommand(line);
    c().Main().Load();
  }

  Client& c() { return f.c(); }

  // Moves virtual time in small steps, giving the loopback bytes real time to arrive, until done.
  bool RunUntil(const std::function<bool()>& done, int stepMs = 10) {
    return AdvanceUntil(loop, done, std::chrono::seconds(20), stepMs);
  }

  ClientFixture f;
  VirtualLoop& loop = f.loop;
  forms::Desktop& desktop = f.desktop;
  testpeer::LobbyPeer lobby;
  peers::GameServerPeer server;
};

}  // namespace kavo::testing
