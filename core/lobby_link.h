// The link to the lobby's window: found by title each time, restored, minimised, posted status
// numbers; and the table window's replacement window procedure that answers the lobby.
#pragma once

#include <cstdint>

namespace kavo {

class Client;

inline constexpr std::uint32_t LobbyMsgConnect = 0x16;
inline constexpr std::uint32_t LobbyMsgStatus = 0x303;
inline constexpr std::uint32_t LobbyMsgIdle = 0x400;
inline constexpr std::uint32_t LobbyMsgInHand = 0x465;
inline constexpr std::uint32_t LobbyMsgBusy = 0x466;

void RestoreLobbyWindow(Client& c);
void MinimizeLobbyWindow(Client& c);
void PostToLobby(Client& c, std::uint32_t msg);
std::int64_t WndProc(Client& c, std::int64_t hWnd, std::uint32_t uMsg, std::uint64_t wParam, std::uint64_t lParam);

}  // namespace kavo
