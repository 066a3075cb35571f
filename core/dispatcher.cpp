#include "core/dispatcher.h"

#include "core/client.h"
#include "core/handlings.h"
#include "core/lobby_link.h"
#include "platform/errors/errors.h"

namespace kavo {
namespace {

// Exactly one handling per code; codes the client does not handle itself belong to the plug-in.
void Dispatch(Client& c, GameMessage& msg, std::uint8_t code) {
  switch (code) {
    case msg::kCoinsChanged: HandleCoinsChanged(c, msg); break;
    case msg::kOtherCoinsChanged: HandleOtherCoinsChanged(c, msg); break;
    case msg::kDealCard: HandleDealCard(c, msg); break;
    case msg::kShowAceTurn: HandleShowAceTurn(c, msg); break;
    case msg::kShowAce: HandleShowAce(c, msg); break;
    case msg::kSeatPlayed: HandleSeatPlayed(c, msg); break;
    case msg::kSettlement: HandleSettlement(c, msg); break;
    case msg::kTableState: HandleTableState(c, msg); break;
    case msg::kLogin: HandleLoginResult(c, msg); break;
    case msg::kChat: HandleChat(c, msg); break;
    case msg::kUserInfo: HandleUserInfo(c, msg); break;
    case msg::kUserLeft: HandleUserLeft(c, msg); break;
    case msg::kLeaveNotice: HandleLeaveNotice(c, msg); break;
    case msg::kUserReady: HandleUserReady(c, msg); break;
    case msg::kReconnectResult: HandleReconnectResult(c, msg); break;
    default: HandlePropMessage(c, msg); break;
  }
}

}  // namespace

void ProcessServerMsg(Client& c, GameMessage& msg) {
  const std::uint8_t code = msg.Code();
  // The reconnect answer carries no check bytes of its own: the client keeps answering with those
  // of the record before it.
  if (code != msg::kReconnectResult) c.net.g_CheckBytes = msg.CheckBytes();
  try {
    Dispatch(c, msg, code);
  } catch (const RuntimeError&) {
    // Bad data from the server must never leave the table half updated and running: hand the
    // table back to the lobby and end. Nothing is sent and nothing is shown first.
    RestoreLobbyWindow(c);
    c.process().EndNow();
  }
}

}  // namespace kavo
