#include "core/lobby_link.h"

#include <optional>

#include "core/client.h"
#include "core/leave.h"
#include "core/socks5.h"
#include "core/transport.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "platform/text/vb_strings.h"
#include "platform/winmsg/messages.h"
#include "services/pictures.h"

namespace kavo {
namespace {

// The lobby is looked up anew every time, so a lobby restarted under the same title is found again.
std::optional<winmsg::WindowHandle> FindLobby(Client& c) { return c.bus().FindWindow(c.session.g_sLobbyTitle); }

// Restore and minimise: the client cannot live without its lobby, so a title that names no window
// ends it; with no title at all there is nothing to look for.
void CommandLobbyWindow(Client& c, std::uint64_t command) {
  if (vb::Trim(c.session.g_sLobbyTitle).empty()) return;
  const auto lobby = FindLobby(c);
  if (!lobby) c.process().EndNow();
  c.bus().SendMessage(*lobby, winmsg::WM_SYSCOMMAND, command, 0);
}

// The lobby's leave request: tell the server only while connected, then back to the idle state.
void LeaveForLobby(Client& c) {
  if (c.Main().Winsock1().State() == kSocketConnected) {
    c.sched.g_vWatchLink = false;
    c.sched.g_vWatchTick = 0;
    SendLeaveTable(c);
  }
  ResetSession(c);
}

// The lobby seats the client again with the server data of its command line.
void ConnectAgain(Client& c) {
  Socket& sock = c.Main().Winsock1();
  c.net.g_bGameLink = true;
  switch (c.session.g_nProxyType) {
    case 0:
      ResetNetBuffers(c);
      ConnectDirect(c);
      break;
    case 5:
      c.sched.g_vLoginPending = false;
      // A connection still open would make the proxy connect fail and the handshake run on it.
      if (sock.State() != kSocketClosed) sock.Close();
      ConnectToSock5Server(c, sock);
      break;
    default:
      break;  // no connection is made for any other proxy type
  }
  At(c.game.g_bAnNiuState, 2) = false;
  SetPictureFromRes(c, vb::CInt(At(c.pics.g_sAnNiuPics, 4)), "GIF", c.Main().AnNiu.At(2));
  c.Main().Time_Img.SetVisible(false);
  c.Main().Number.SetVisible(false);
}

}  // namespace

void RestoreLobbyWindow(Client& c) { CommandLobbyWindow(c, winmsg::SC_RESTORE); }

void MinimizeLobbyWindow(Client& c) { CommandLobbyWindow(c, winmsg::SC_MINIMIZE); }

void PostToLobby(Client& c, std::uint32_t msg) {
  if (const auto lobby = FindLobby(c)) c.bus().PostMessage(*lobby, msg, 0, 0);
}

std::int64_t WndProc(Client& c, std::int64_t hWnd, std::uint32_t uMsg, std::uint64_t wParam, std::uint64_t lParam) {
  const bool lobbyRequest =
      uMsg == LobbyMsgInHand || uMsg == LobbyMsgStatus || uMsg == LobbyMsgIdle || uMsg == LobbyMsgConnect;
  if (lobbyRequest && c.session.holdLobbyRequests) {
    c.session.heldLobbyRequests.push_back({uMsg, wParam, lParam});
    return 0;
  }
  switch (uMsg) {
    case LobbyMsgInHand:
      if (const auto lobby = FindLobby(c))
        c.bus().PostMessage(*lobby, c.game.g_bInGame ? LobbyMsgInHand : LobbyMsgIdle, 0, 0);
      return 0;
    case LobbyMsgStatus: {
      const auto lobby = FindLobby(c);
      if (!lobby) return 0;  // dropped: the client stays at the table
      if (c.session.g_bLoginSent) {
        c.bus().PostMessage(*lobby, LobbyMsgBusy, 0, 0);
      } else if (c.game.g_bInGame) {
        c.bus().PostMessage(*lobby, LobbyMsgInHand, 0, 0);
      } else {
        LeaveForLobby(c);
        c.bus().PostMessage(*lobby, LobbyMsgIdle, 0, 0);
      }
      return 0;
    }
    case LobbyMsgIdle:
      LeaveForLobby(c);
      PostToLobby(c, LobbyMsgIdle);
      return 0;
    case LobbyMsgConnect:
      // Also the number of the session-end notice; every one is taken as the lobby's request.
      ConnectAgain(c);
      return 0;
    default:
      break;
  }
  if (c.session.g_lOldWndProc) return c.session.g_lOldWndProc(hWnd, uMsg, wParam, lParam);
  return c.Main().DefWindowProc(uMsg, wParam, lParam);
}

}  // namespace kavo
