// Two small timers of the table window: the seat-shuffle caption's dots and the second sound of
// another seat's special play. (The previous-trick view's end is with the play buttons, the
// chat pause's with the chat box.)
#pragma once

namespace kavo {

class Client;

// Every 300 ms while the seats are shuffled: the caption with the next count of dots.
void TimerShuffle_Timer(Client& c);
// Half a second after a special play: the sound the play stored, at full volume.
void TimerMusic_Timer(Client& c);

}  // namespace kavo
