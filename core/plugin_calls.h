// The props plug-in's methods that the core calls on the plug-in object itself, by name. The
// callers test Prop_GameDllState first; a call while no object exists is a run-time error (91),
// as a call through an object variable that is Nothing is.
#pragma once

#include <cstdint>

#include "core/game_message.h"

namespace kavo {

class Client;

// Rec_MSG: hands the plug-in the whole record as a byte array by reference; what the plug-in
// writes into it comes back into msg (a byte array of another size is not taken back).
void PluginRecMsg(Client& c, GameMessage& msg);
// rec_state(3, connected): tells the plug-in whether the client's link to the server stands.
void PluginRecState(Client& c, bool connected);
// setbankstate(state): 2 as one of the plug-in's own views gives way to a window of the table.
void PluginSetBankState(Client& c, std::int16_t state);
// SetKeyDown(key): a function key pressed at the table.
void PluginSetKeyDown(Client& c, std::int16_t keyCode);

}  // namespace kavo
