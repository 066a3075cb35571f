// The animated-GIF control's fuzz target: an input is a GIF stream that a run-mode control loads
// (every frame built at once), draws frame by frame, mirrors, and encodes back. One control on one
// form serves every input, as one control serves every load.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "anigif/ani_gif.h"
#include "platform/forms/forms.h"
#include "platform/loop/loop.h"

namespace {

struct Harness {
  Harness() {
    form.Load();
    control.Move(0, 0, 15.0 * 64, 15.0 * 48);
    // Inputs may ask for huge canvases; a small limit keeps each run quick.
    control.SetBitmapByteLimit(64 * 1024);
    control.SetDelayAnimation(0);
    std::atexit([] {
      std::fprintf(stderr, "kavo-fuzz: %llu GIFs loaded, %llu frames drawn\n", static_cast<unsigned long long>(loaded),
                   static_cast<unsigned long long>(drawn));
    });
  }
  kavo::VirtualLoop loop;
  kavo::forms::Desktop desktop{loop};
  kavo::forms::Form form{desktop, "Host"};
  kavo::ucAniGIF control{form, "bombPlayer"};
  static inline unsigned long long loaded = 0;
  static inline unsigned long long drawn = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness h;
  const std::vector<std::uint8_t> bytes(data, data + size);
  // Every eighth input is drawn stretched (halftone), the others at their own size.
  h.control.SetStretch(size % 8 == 0 ? 2 : 0);
  if (!h.control.LoadAnimatedGIF_Array(kavo::GifSourceArray::Of(bytes))) return 0;
  ++Harness::loaded;
  // Every frame of a short animation; the first ones of a long one.
  const int frames = std::min(h.control.FrameCount(), 16);
  for (int k = 0; k < frames; ++k) {
    h.control.SetAction(3);
    ++Harness::drawn;
  }
  h.control.SetMirrored(size % 4);
  h.control.Refresh();
  (void)h.control.AnimatedGIF();
  h.control.SetMirrored(0);
  h.loop.Advance(30);
  return 0;
}
