// The control's own loop timer: one per instance, so controls never share a timer. Kind 1 steps
// the frames; kind 2 is the one-shot 20 ms timer that builds frames 2..n after the first paint.
// Both use the one timer, as they used one timer identifier: starting one stops the other.
#include <algorithm>

#include "anigif/ani_gif.h"
#include "platform/errors/errors.h"
#include "platform/forms/form.h"

namespace kavo {

namespace {
constexpr int kDeferredBuildMs = 20;
// Window timers never run faster than this.
constexpr int kShortestTimerMs = 10;
}  // namespace

bool ucAniGIF::SetFrameTimer(std::int32_t kind) {
  if (kind == 0) {
    if (UserMode()) frameTimer_.SetEnabled(false);
    playState = 0;
    return false;
  }
  if (playState == 1) return false;
  playState = 0;
  if (currentFrame == 0 || !UserMode() || (frames.size() <= 1 && kind != 2)) return false;
  timerWindow = Parent().hWnd();
  if (timerWindow == 0) return false;
  int interval = kDeferredBuildMs;
  if (kind == 1) interval = std::max<int>(FrameAt(currentFrame).delayMs, minFrameDelayMs);
  timerKind_ = kind;
  frameTimer_.SetInterval(std::max(interval, kShortestTimerMs));
  frameTimer_.SetEnabled(true);
  if (kind == 2) buildPending_ = true;
  playState = 1;
  return true;
}

void ucAniGIF::FrameTick() {
  frameTimer_.SetEnabled(false);
  const std::int32_t n = static_cast<std::int32_t>(frames.size());
  if (n == 0 || currentFrame == 0) return;
  bool wrapped = false;
  if (++currentFrame > n) {
    currentFrame = 1;
    wrapped = true;
  }
  bool ended = false;
  if (n == 1) {
    loopsDone = 1;
    playState = 0;
    ended = true;
  } else if (wrapped && canvas.loopCount != 0) {
    ++loopsDone;
    if (loopsDone == canvas.loopCount) {
      playState = 0;
      SetAction(0);
      loopsDone = 0;
      ended = true;
    }
  }
  Repaint();
  if (!ended) {
    frameTimer_.SetInterval(std::max({FrameAt(currentFrame).delayMs, static_cast<std::int32_t>(minFrameDelayMs),
                                      static_cast<std::int32_t>(kShortestTimerMs)}));
    frameTimer_.SetEnabled(true);
  } else if (LoopsEnded) {
    LoopsEnded();
  }
}

void ucAniGIF::DeferredBuildTick() { FinishPendingBuild(); }

void ucAniGIF::FinishPendingBuild() {
  if (!buildPending_) return;
  buildPending_ = false;
  SetFrameTimer(0);
  bool fullBuild = false;
  bool built = false;
  ResumeNext([&] { built = BuildFrames(fullBuild); });
  // A pass that broke leaves nothing half-built behind.
  if (!built) {
    gifData.clear();
    ClearGif();
    Repaint();
  }
}

}  // namespace kavo
