// The one entry for a received server record: keeps its check bytes and runs the handling of its
// code; a run-time error inside a handling restores the lobby and ends the program.
#pragma once

#include "core/game_message.h"

namespace kavo {

class Client;

void ProcessServerMsg(Client& c, GameMessage& msg);

}  // namespace kavo
