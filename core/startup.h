// The table window's life: its load event is the program's entry (second copy, window size and
// scale, command line, login record, connection), its resize ends the automatic mode, and its
// unload is the one orderly shut-down.
#pragma once

#include "platform/errors/errors.h"

namespace kavo {

class Client;

void MainForm_Load(Client& c);
void MainForm_Activate(Client& c);
void MainForm_Resize(Client& c);
void MainForm_Unload(Client& c, int& cancel);

// A run-time error that no handler of the system caught (an event or a timer handler, a plug-in
// method raising during the scheduler's poll) ends the program as the run time does: its number
// and text on standard error and in a message box, then the process ends with exit code 1.
[[noreturn]] void EndOnRuntimeError(Client& c, const RuntimeError& error);

}  // namespace kavo
