/*
 * Wraps the late-bound calls to the plug-in object in typed functions that pack their arguments as
 * variants; only the record call reads anything back.
 */
#include "core/plugin_calls.h"

#include <algorithm>
#include <vector>

#include "core/client.h"
#include "platform/com/object.h"

namespace kavo {

void PluginRecMsg(Client& c, GameMessage& msg) {
  std::vector<com::Variant> args{com::Variant(com::Bytes(msg.bytes().begin(), msg.bytes().end()))};
  c.props.g_PropPlugin.Call("Rec_MSG", args);
  const com::Bytes* back = args[0].AsBytes();
  // Taken back only at exactly kRecordSize bytes: an array the plug-in resized, or a value that is
  // no byte array, leaves msg unchanged.
  if (back && back->size() == kRecordSize) std::copy(back->begin(), back->end(), msg.bytes().begin());
}

void PluginRecState(Client& c, bool connected) {
  std::vector<com::Variant> args{com::Variant(std::int16_t{3}), com::Variant(connected)};
  c.props.g_PropPlugin.Call("rec_state", args);
}

void PluginSetBankState(Client& c, std::int16_t state) {
  std::vector<com::Variant> args{com::Variant(state)};
  c.props.g_PropPlugin.Call("setbankstate", args);
}

void PluginSetKeyDown(Client& c, std::int16_t keyCode) {
  std::vector<com::Variant> args{com::Variant(keyCode)};
  c.props.g_PropPlugin.Call("SetKeyDown", args);
}

}  // namespace kavo
