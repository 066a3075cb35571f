#include "platform/picture/picture.h"

namespace kavo {

Picture::Picture(int width, int height, Rgba fill)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      opaqueOrClear_(fill.a == 255 || fill == Rgba{}),
      opaque_(fill.a == 255),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

}  // namespace kavo
