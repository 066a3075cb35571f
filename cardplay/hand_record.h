// The file of past hands: every finished hand at the table leaves its Score board behind in a
// small INI file in the program folder, one section per hand, so the player can reopen any earlier
// hand. SaveHandRecord and LoadHandRecord (declared with the card play the core calls) own it; the
// reset between tables deletes it.
#pragma once

#include <string>

namespace kavo {

class Client;

// The program folder & "info.yq".
std::string HandRecordPath(const Client& c);

}  // namespace kavo
