// The scheduler's props task: the plug-in's outputs (texts, notices, records to send, clicks, keys
// and pointer moves on the table), the hand-off to the settlement board once the last settlement
// record is in, and the treasure-chest countdown.
#pragma once

namespace kavo {

class Client;

// One turn of the task, run by the tick while the props polling is on. False when the tick must
// end here (the plug-in went away in the middle of its outputs, or the board was shown because it
// did).
bool RunPropsTask(Client& c);

}  // namespace kavo
