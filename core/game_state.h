// What the server's messages tell about the table and its users: login and hand flags, the user
// records by display position, coins. Shared by the dispatcher's handlings and the table.
#pragma once

namespace kavo {

struct GameState {};

}  // namespace kavo
