// Handlers of the table window whose behaviour is not built yet. Callers already call them at
// their places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "ui/table_handlers.h"

namespace kavo {

void jiaoPai_Click(Client& c, int index) { c.seams.Called("jiaoPai_Click", index); }
void Pic1_KeyDown(Client& c, int keyCode, int shift) { c.seams.Called("Pic1_KeyDown", keyCode, shift); }
void Operation_Click(Client& c, int index) { c.seams.Called("Operation_Click", index); }
void AnNiu_Click(Client&, int) {}
void lbSelect_Click(Client&, int) {}
void OpenWildcardChoice(Client& c) { c.seams.Called("OpenWildcardChoice"); }

}  // namespace kavo
