// The client's main loop: the 50 ms tick of the table window and its tasks, the keep-alive, and
// the three waits the rest of the client uses.
#pragma once

namespace kavo {

class Client;

void TimerBong_Timer(Client& c);
void TimerKeepAlive_Timer(Client& c);
// Blocks the thread; nothing is dispatched meanwhile.
void SleepSeconds(Client& c, float sec);
// Queues the Ready record: code 16 with the own seat and sub-code 1.
void QueueReady(Client& c);
// Shows the seat-shuffle notice with its cycling caption and the wait page over it.
void StartSeatShuffleWait(Client& c);
// Pump pending events until the time has passed.
void WaitSeconds(Client& c, float sec);
void WaitMs(Client& c, int ms);

}  // namespace kavo
