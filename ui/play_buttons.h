// The turn's and the hand's buttons on the table (Operation_Click and jiaoPai_Click are declared
// with the other table handlers) and the end of the previous-trick view.
#pragma once

namespace kavo {

class Client;

// Timerformer's tick: the previous trick's pictures go and the current plays are on top again.
void Timerformer_Timer(Client& c);

}  // namespace kavo
