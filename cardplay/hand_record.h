// The file of past hands: every finished hand at the table leaves its Score board behind in a
// small INI file in the program folder, one section per hand, so the player can reopen any earlier
// hand. SaveHandRecord and LoadHandRecord (declared with the card play the core calls) own it; the
// reset between tables deletes it.
#pragma once

#include <string>

#include "platform/forms/forms.h"

namespace kavo {

class Client;

// A board's portrait from a portrait number (0..19 as text); any other text leaves it as it is.
void ShowBoardPortrait(Client& c, const std::string& avatarNumber, forms::Image& target);

// The program folder & "info.yq".
std::string HandRecordPath(const Client& c);

}  // namespace kavo
