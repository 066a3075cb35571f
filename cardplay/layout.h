// Where the table's controls stand: the seat furniture, made once at start-up, and the play area,
// placed once the window is shown; both in design pixels times the scale.
#pragma once

namespace kavo {

class Client;

void LayoutSeatControls(Client& c);
void LayoutPlayArea(Client& c);

}  // namespace kavo
