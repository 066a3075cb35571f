// Card-play entry points whose behaviour is not built yet. Callers already call them at their
// places, so nothing moves when they are filled in; until then they do nothing.
#include "cardplay/own_play.h"
#include "core/client.h"

namespace kavo {

void ShowHandSettlement(Client& c) { c.seams.Called("ShowHandSettlement"); }

}  // namespace kavo
