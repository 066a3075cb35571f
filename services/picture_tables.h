// The picture-id tables: GIF resource ids for cards, fans, buttons, portraits, bubbles and marks,
// filled once at start-up for the chosen scale.
#pragma once

namespace kavo {

struct PictureTables {};

}  // namespace kavo
