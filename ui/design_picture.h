// The pictures the forms' designs carry, embedded in the program under "<form>.<control>".
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/container.h"
#include "platform/picture/picture.h"

namespace kavo {

// Decoded now; nullptr when the program carries no such picture.
PicturePtr DesignPicture(std::string_view name);

// Decoded when first asked for, its size known at once from the picture's header: for a form shown
// only later (a board, a dialog) or a hidden box whose picture only serves as the source of a PaintPicture.
void SetDesignPictureOnDemand(forms::Container& holder, const std::string& name);

// Decoded from now on, on a thread of its own, and waited for when first asked for (its size is
// known at once): for the window-sized pictures a window shows, decoded while the rest of it is made.
void SetDesignPictureInBackground(forms::Container& holder, const std::string& name);

}  // namespace kavo
