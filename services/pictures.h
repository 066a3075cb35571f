// Pictures from the client's GIF resources: the picture-id tables for the chosen scale, and
// loading one resource into a control.
#pragma once

#include <string_view>

#include "platform/forms/forms.h"

namespace kavo {

class Client;

void BuildPictureIdTables(Client& c);
// False, and the target unchanged, when the resource is absent or does not decode.
bool SetPictureFromRes(Client& c, int id, std::string_view type, forms::Image& target);
bool SetPictureFromRes(Client& c, int id, std::string_view type, forms::PictureBox& target);

}  // namespace kavo
