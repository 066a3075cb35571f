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
  if (back && back->size() == kRecordSize) std::copy(back->begin(), back->end(), msg.bytes().begin());
}

void PluginRecState(Client& c, bool connected) {
  std::vector<com::Variant> args{com::Variant(std::int16_t{3}), com::Variant(connected)};
  c.props.g_PropPlugin.Call("rec_state", args);
}

}  // namespace kavo
