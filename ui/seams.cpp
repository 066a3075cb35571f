// Handlers of the table window whose behaviour is not built yet. Callers already call them at
// their places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "ui/table_handlers.h"

namespace kavo {

void Pic1_KeyDown(Client& c, int keyCode, int shift) { c.seams.Called("Pic1_KeyDown", keyCode, shift); }
void AnNiu_Click(Client&, int) {}

}  // namespace kavo
