#include "core/startup.h"

#include "core/client.h"

namespace kavo {

void MainForm_Load(Client&) {}
void MainForm_Activate(Client&) {}
void MainForm_Resize(Client&) {}
void MainForm_Unload(Client&, int&) {}

}  // namespace kavo
