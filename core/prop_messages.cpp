// Records that belong to the props plug-in: the codes 44, 45 and 46, every code the client does
// not handle itself, and chat records of the plug-in's own kinds. They reach the plug-in only while
// it is up; otherwise they are dropped without a trace.
#include "core/client.h"
#include "core/handlings.h"
#include "core/plugin_calls.h"
#include "platform/errors/errors.h"

namespace kavo {
namespace {

constexpr std::uint8_t kPropEndOfHand = 46;

bool PluginUp(const Client& c) { return c.props.Prop_GameDllState > 0; }

}  // namespace

void HandlePropMessage(Client& c, GameMessage& msg) {
  if (!PluginUp(c)) return;
  // The end of the hand is flagged before the plug-in sees it, so the props task finds the flag
  // whatever the plug-in does meanwhile.
  if (msg.Code() == kPropEndOfHand) c.props.g_bPropEndMsg = true;
  PluginRecMsg(c, msg);
}

void HandleChat(Client& c, GameMessage& msg) {
  // A chat record that fails to show must not cost the user the table: every step that fails is
  // passed over, and the client goes on with the next record.
  std::uint32_t kind = 0;
  ResumeNext([&] { kind = msg.U32be(msg::kChatKind); });
  if (kind == msg::kPropChatKindA || kind == msg::kPropChatKindB) {
    ResumeNext([&] {
      if (PluginUp(c)) PluginRecMsg(c, msg);
    });
  } else {
    ResumeNext([&] { OnChatMessage(c, msg); });
  }
}

}  // namespace kavo
