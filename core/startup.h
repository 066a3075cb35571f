// The table window's life: its load event is the program's entry (second copy, window size and
// scale, command line, login record, connection), its resize ends the automatic mode, and its
// unload is the one orderly shut-down.
#pragma once

namespace kavo {

class Client;

void MainForm_Load(Client& c);
void MainForm_Activate(Client& c);
void MainForm_Resize(Client& c);
void MainForm_Unload(Client& c, int& cancel);

}  // namespace kavo
