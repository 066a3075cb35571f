// Pictures from the client's GIF resources: the picture-id tables for the chosen scale, and
// loading one resource into a control.
#pragma once

#include <string_view>

#include "platform/forms/forms.h"

namespace kavo {

class Client;

// Fills every table of c.pics for c.settings.g_sngScaleX (the large sets at exactly 1.0, the small
// ones at any other scale). Called once, after the scale is chosen and before the layout.
void BuildPictureIdTables(Client& c);

// Puts the first image of resource (type, id) into target's Picture. False, and the target
// unchanged, when the resource is absent or does not decode. Every call draws one number of the
// client's random generator, whether it succeeds or not, because the plays draw from the same
// generator and a seeded run must see the same sequence.
bool SetPictureFromRes(Client& c, int id, std::string_view type, forms::Image& target);
bool SetPictureFromRes(Client& c, int id, std::string_view type, forms::PictureBox& target);
// The graphical option and command buttons of the dialogs.
bool SetPictureFromRes(Client& c, int id, std::string_view type, forms::ButtonBase& target);

}  // namespace kavo
