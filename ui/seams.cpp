// Handlers of the table window whose behaviour is not built yet. Callers already call them at
// their places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "ui/table_handlers.h"

namespace kavo {

void PaintSkinFrame(Client&) {}
void jiaoPai_Click(Client&, int) {}
void Pic1_KeyDown(Client&, int, int) {}
void Operation_Click(Client&, int) {}
void Tou_Click(Client&, int) {}
void Tou_MouseMove(Client&, int, int, int, float, float) {}
void AnNiu_Click(Client&, int) {}
void lbSelect_Click(Client&, int) {}

}  // namespace kavo
