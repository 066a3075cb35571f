// What the start-up takes from the lobby's command line and the flags it sets up, kept for the whole
// run: the server data that every reconnection reuses, the lobby's title and the login record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_message.h"
#include "platform/forms/form.h"

namespace kavo {

// A window message of the lobby kept back until a leave's wait is over.
struct HeldWindowMessage {
  std::uint32_t msg = 0;
  std::uint64_t wParam = 0;
  std::uint64_t lParam = 0;
};

struct SessionState {
  // Command-line fields.
  std::string g_sUserId;            // 1
  std::string g_sUserKey;           // 2
  std::string g_sServerHost;        // 3
  std::int32_t g_nServerPort = 0;   // 4 (a TCP port, 0..65535)
  std::int16_t g_nProxyType = 0;    // 6
  std::string g_sProxyHost;         // 7
  std::int32_t g_nProxyPort = 0;    // 8 (a TCP port, 0..65535)
  std::string g_sProxyUser;         // 9
  std::uint8_t g_bytProxyUserLen = 0;
  std::string g_sProxyPassword;     // 10
  std::uint8_t g_bytProxyPassLen = 0;
  bool g_bCmdAutoMode = false;      // 11
  std::string g_sLobbyTitle;        // 12, later "云杉棋苑"
  std::string g_sCmdCaption;        // 13
  std::int16_t Prop_swicth = 0;     // 14
  std::int16_t g_nCmdField15 = 0;   // 15
  bool g_bSpectator = false;

  // Automatic fast play (the boss-key mode) and the seconds given to each own turn.
  bool g_bAutoPlay = false;
  bool g_bFastSilent = false;
  std::int16_t g_nTurnSeconds = 0;

  // The client's first record, built once and reused by every reconnection.
  GameMessage g_LoginPacket;

  // The table window's previous window procedure while it is subclassed.
  forms::WindowProc g_lOldWndProc;

  // Start-up flags.
  bool g_bAdError = false;
  bool g_bLoginSent = false;
  bool g_bFirstStart = false;
  bool g_bChatAllowed = false;
  bool g_bEnteringGame = false;
  bool g_bWaitPageShown = false;
  bool g_bReconnected = false;
  bool g_bSessionUp = false;

  // While the leave waits for its record to go out, the lobby's requests are kept here and run
  // after the leave is over, so that a request never runs half-way through a leave.
  bool holdLobbyRequests = false;
  std::vector<HeldWindowMessage> heldLobbyRequests;
};

}  // namespace kavo
