// The control's public face: properties, methods and events, the loading front ends (file,
// download, array, picture), painting, and the property bag its form keeps for it.
#include "anigif/ani_gif.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/errors/errors.h"
#include "platform/forms/form.h"

namespace kavo {

namespace {

constexpr const char* kRemoteName = "remoteGIF";
// The window-frame system colour the design-mode outline is drawn in.
constexpr forms::VbColor kSysWindowFrame = 0x80000006;
// The shortest download that can hold a GIF header worth looking at.
constexpr std::size_t kShortestDownload = 15;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t ToInt16(std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX)); }

}  // namespace

ucAniGIF::ucAniGIF(forms::Container& host, std::string name) : UserControl(host, std::move(name)), frameTimer_(host.HostForm().desktop().loop()) {
  // One timer serves both jobs, and timerKind_ is read at each tick: kind 2 builds the frames that
  // BuildFrames put off, any other kind advances the animation.
  frameTimer_.OnTimer = [this] {
    if (timerKind_ == 2)
      DeferredBuildTick();
    else
      FrameTick();
  };
  SetForeColor(kSysWindowFrame);
  // Mouse events pass on with X and Y floored to the container's unit.
  const auto relay = [](std::function<void(std::int16_t&, std::int16_t&, float&, float&)>& event) {
    // The reference is to the member itself, so a handler assigned after construction is still
    // found. The handler gets local copies, and what it writes to them goes nowhere.
    return [&event](int button, int shift, double x, double y) {
      if (!event) return;
      std::int16_t b = ToInt16(button), s = ToInt16(shift);
      float fx = static_cast<float>(std::floor(x)), fy = static_cast<float>(std::floor(y));
      event(b, s, fx, fy);
    };
  };
  OnMouseDown = relay(MouseDown);
  OnMouseUp = relay(MouseUp);
  OnMouseMove = relay(MouseMove);
}

ucAniGIF::~ucAniGIF() { ClearGif(); }

// ---- Properties ----

GifPicturePtr ucAniGIF::AnimatedGIF() {
  if (currentFrame == 0) return nullptr;
  GifPicturePtr picture;
  ResumeNext([&] { picture = EncodeGif(currentFrame); });
  return picture;
}

void ucAniGIF::SetAnimatedGIF(GifPicturePtr aGif) {
  if (!aGif)
    gifData.clear();
  else
    gifData = aGif->bytes;
  // In design mode the control takes the GIF's own size: mode 4 is borrowed for one ResizeRoutine
  // call, then the chosen mode returns with a scale of 1.
  if (LoadGifCore() != 0 && !UserMode()) {
    const std::int32_t saved = stretchMode;
    stretchMode = 4;
    ResizeRoutine();
    stretchMode = saved;
    canvas.scaleX = canvas.scaleY = 1;
  }
  Repaint();
  PropertyChanged("AnimatedGIF");
}

void ucAniGIF::SetEnabled(bool Enable) {
  UserControl::SetEnabled(Enable);
  PropertyChanged("Enabled");
}

std::int32_t ucAniGIF::FrameCount() const { return currentFrame != 0 ? static_cast<std::int32_t>(frames.size()) : 0; }

std::int32_t ucAniGIF::ActualWidth() const { return static_cast<std::int32_t>(std::floor(PixelsToContainerX(canvas.width))); }

std::int32_t ucAniGIF::ActualHeight() const {
  return static_cast<std::int32_t>(std::floor(PixelsToContainerY(canvas.height)));
}

void ucAniGIF::SetStretch(std::int32_t newScale) {
  if (newScale < 0 || newScale > 4 || newScale == stretchMode) return;
  FinishPendingBuild();
  const std::int32_t remembered = playState;
  stretchMode = newScale;
  SetAction(2);
  ResizeRoutine();
  // A stopped control (a still picture) stays shown: only a paused or playing one gets its state
  // back through Action.
  if (remembered != 0) SetAction(remembered);
  if (remembered != 1) Repaint();
  PropertyChanged("Stretch");
}

void ucAniGIF::SetMinFrameDelay(std::int32_t Delay) {
  const std::int16_t clamped = static_cast<std::int16_t>(std::clamp(Delay, 10, 32700));
  if (clamped == minFrameDelayMs) return;
  minFrameDelayMs = clamped;
  PropertyChanged("Delay");
}

void ucAniGIF::Setloops(std::int32_t Count) {
  if (Count == canvas.loopCount) return;
  // INT32_MIN has no positive counterpart, so negating it on the next line would overflow. Other
  // negative counts lose their sign, -3 becoming 3.
  if (Count == INT32_MIN) ThrowRuntimeError(VbError::Overflow, "loops: overflow");
  canvas.loopCount = Count < 0 ? -Count : Count;
  PropertyChanged("Loops");
}

std::int32_t ucAniGIF::LoopsRemaining() const {
  // -1 means nothing is loaded or Action 0 stopped the control. A loopCount of 0 gives 0 whatever
  // loopsDone holds; with 5 loops and 2 done the result is 3.
  if (currentFrame == 0) return -1;
  if (canvas.loopCount == 0) return 0;
  return canvas.loopCount - loopsDone;
}

void ucAniGIF::SetMirrored(std::int32_t MirrorStyle) {
  if (MirrorStyle < 0 || MirrorStyle > 3) return;
  if (currentFrame == 0) {
    mirrorMode = MirrorStyle;
    PropertyChanged("Mirrored");
    return;
  }
  FinishPendingBuild();
  // currentFrame is tested again because the deferred build has just run. The mask drops the 0x20
  // marker, which is not part of the style.
  if (currentFrame == 0 || MirrorStyle == (mirrorMode & 3)) return;
  const std::int32_t remembered = playState;
  SetAction(2);
  std::int32_t style = MirrorStyle;
  // MirrorFrames flips on the axes where the given style and mirrorMode differ, so mirrorMode must
  // still hold the old style here: going from 1 to 3 flips vertically only. It is updated
  // afterwards.
  MirrorFrames(style, !UserMode(), UserMode());
  mirrorMode = style;
  if (remembered == 1)
    SetAction(1);
  else
    Repaint();
  PropertyChanged("Mirrored");
}

void ucAniGIF::SetAction(std::int32_t Act) {
  // Every action needs a current frame and run mode. Action 0 clears currentFrame, so later
  // actions, restart included, are ignored until currentFrame is set again.
  if (currentFrame == 0 || !UserMode() || Act < 0 || Act > 4) return;
  // Stopping the timer would drop a deferred build still waiting: it runs first.
  if (Act != 1) FinishPendingBuild();
  if (currentFrame == 0) return;
  switch (Act) {
    case 0:
      SetFrameTimer(0);
      loopsDone = 0;
      currentFrame = 0;
      Repaint();
      break;
    case 1: SetFrameTimer(1); break;
    case 2:
      // A stopped control is not turned into a paused one. playState is written after the timer
      // call so that 2 is the state that remains.
      if (playState != 0) {
        SetFrameTimer(0);
        playState = 2;
      }
      break;
    case 3:
      SetFrameTimer(0);
      // Frames count from 1, so the remainder is taken before adding 1: of 5 frames, 2 steps to 3
      // and 5 wraps to 1. loopsDone is left alone.
      currentFrame = currentFrame % static_cast<std::int32_t>(frames.size()) + 1;
      playState = 2;
      Repaint();
      break;
    case 4:
      SetFrameTimer(0);
      loopsDone = 0;
      currentFrame = 1;
      Repaint();
      SetFrameTimer(1);
      break;
  }
}

// Only stored here; BuildFrames reads it when it next runs. Mode 0 builds all frames at once, the
// others leave those after the first to a timer tick, and modes 2 and 3 do not start the animation
// when the build ends.
void ucAniGIF::SetDelayAnimation(std::int32_t Mode) {
  if (Mode < 0 || Mode > 3 || Mode == delayMode) return;
  delayMode = Mode;
  PropertyChanged("DelayAnimation");
}

void ucAniGIF::SetMouseIcon(PicturePtr MousePic) {
  ResumeNext([&] { UserControl::SetMouseIcon(MousePic); });
  if (!MousePic) ResumeNext([&] { UserControl::SetMousePointer(forms::kPointerDefault); });
  PropertyChanged("MouseIcon");
}

void ucAniGIF::SetMousePointer(int Pointer) {
  ResumeNext([&] { UserControl::SetMousePointer(Pointer); });
}

// ---- Loading ----

void ucAniGIF::Fit() {
  // Modes 1, 3 and 4 size the window from the GIF. Modes 0 and 2 leave it as it is, with the scale
  // BuildFrames computed.
  if (stretchMode == 1 || stretchMode == 3 || stretchMode == 4) ResizeRoutine();
}

void ucAniGIF::ResizeRoutine() {
  if (currentFrame == 0 || canvas.height < 0) return;
  std::int32_t width = ScaleWidthPx(), height = ScaleHeightPx();
  ComputeScale(0, 0, width, height, canvas.scaleX, canvas.scaleY);
  // The size change below comes back as a resize, which the negative height turns away.
  canvas.height = -canvas.height;
  // An error in setting the size must not escape: canvas.height would stay negative, and the test
  // at the top would then turn away every later resize.
  ResumeNext([&] {
    UserControl::SetWidth(PixelsToContainerX(width));
    UserControl::SetHeight(PixelsToContainerY(height));
  });
  canvas.height = -canvas.height;
}

bool ucAniGIF::LoadAnimatedGIF_File(const std::string& FileName) {
  ResumeNext([&] {
    std::error_code error;
    const std::filesystem::path path(FileName);
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxGifBytes) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return;
    // gifData is replaced only after a complete read, so a short read cannot leave part of a file
    // in it.
    gifData = std::move(bytes);
  });
  if (LoadGifCore() == 0) return false;
  Fit();
  return true;
}

void ucAniGIF::LoadAnimatedGIF_Remote(const std::string& RemotePath) {
  if (RemotePath.empty()) return;
  if (!ResumeNext([&] { AsyncRead(RemotePath, kRemoteName); }) && RemoteLoadFailure) RemoteLoadFailure();
}

void ucAniGIF::AsyncReadProgress(const std::string& name, int status) {
  if (status == 0) return;
  ResumeNext([&] { CancelAsyncRead(name); });
  if (RemoteLoadFailure) RemoteLoadFailure();
}

void ucAniGIF::AsyncReadComplete(const std::string& /*name*/, const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < kShortestDownload) {
    if (RemoteLoadFailure) RemoteLoadFailure();
    return;
  }
  gifData.assign(bytes.begin(), bytes.begin() + 10);
  std::string signature(gifData.begin(), gifData.begin() + 6);
  for (char& c : signature) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (signature != "gif89a" && signature != "gif87a") {
    if (RemoteLoadFailure) RemoteLoadFailure();
    gifData.clear();
    return;
  }
  // GIF stores the size low byte first: bytes 0x40 and 0x01 give 64 + 256 = 320 pixels, then
  // turned into the container's unit.
  const float gifWidth = static_cast<float>(std::floor(PixelsToContainerX(gifData[6] | gifData[7] << 8)));
  const float gifHeight = static_cast<float>(std::floor(PixelsToContainerY(gifData[8] | gifData[9] << 8)));
  bool cancel = false;
  if (RemoteLoadComplete) RemoteLoadComplete(gifWidth, gifHeight, cancel);
  // The handler has had its chance to cancel by now. The header is dropped first so that a refused
  // download leaves no ten-byte fragment in gifData.
  gifData.clear();
  if (cancel) return;
  gifData = bytes;
  if (LoadGifCore() != 0) Fit();
}

bool ucAniGIF::LoadAnimatedGIF_Array(const GifSourceArray& Bytes) {
  if (Bytes.data != nullptr && !Bytes.counts.empty() && Bytes.counts.size() <= 2) {
    // Element size times the counts, refused when it overflows or passes the size limit.
    std::size_t count = Bytes.elementSize;
    for (std::size_t dimension : Bytes.counts) {
      // Dividing the limit avoids overflow in the product. With 4-byte elements and counts 1000
      // and 20000, count is 4000 at the second step, above 67108864 / 20000 = 3355, so the array
      // is refused.
      if (dimension != 0 && count > kMaxGifBytes / dimension) return false;
      count *= dimension;
    }
    if (count > kMaxGifBytes) return false;
    const auto* first = static_cast<const std::uint8_t*>(Bytes.data);
    gifData.assign(first, first + count);
  }
  if (LoadGifCore() == 0) return false;
  Fit();
  return true;
}

// ---- Window notifications ----

void ucAniGIF::Paint(gdi::Dc& dc) {
  // An empty control lets its container show through; design mode shows the outline.
  SetShowsPaint(currentFrame != 0 || !UserMode());
  ResumeNext([&] { DrawFrame(currentFrame, dc); });
  // Raised by painting, not by the timer, so repainting the last parsed frame raises it again.
  if (currentFrame == parsedFrameCount && reportOver) reportOver(currentFrame);
  if (!UserMode() && dc.bitmap()) {
    gdi::Bitmap& surface = *dc.bitmap();
    const Rgba c = forms::ColorToRgba(ForeColor());
    const std::uint32_t pen = surface.ValueForColour(static_cast<gdi::Colour>(c.r) << 16 | c.g << 8 | c.b);
    const int w = ScaleWidthPx(), h = ScaleHeightPx();
    // A dotted pen: every other pixel of the outline.
    for (int x = 0; x < w; x += 2) {
      if (x < surface.width()) {
        surface.SetValueAt(x, 0, pen);
        if (h - 1 < surface.height() && h > 0) surface.SetValueAt(x, h - 1, pen);
      }
    }
    for (int y = 0; y < h; y += 2) {
      if (y < surface.height()) {
        surface.SetValueAt(0, y, pen);
        if (w - 1 < surface.width() && w > 0) surface.SetValueAt(w - 1, y, pen);
      }
    }
  }
}

void ucAniGIF::Resize() { ResizeRoutine(); }

void ucAniGIF::Show() { SetFrameTimer(1); }

void ucAniGIF::Hide() { SetAction(2); }

// ---- Persistence ----

void ucAniGIF::ReadProperties(const forms::PropertyBag& bag) {
  gifData = bag.ReadBytes("GIF", gifData);
  minFrameDelayMs = ToInt16(bag.ReadInt("Delay", minFrameDelayMs));
  stretchMode = bag.ReadInt("Stretch", 1);
  delayMode = bag.ReadInt("DelayLoad", 1);
  if (delayMode == -1) delayMode = 1;
  mirrorMode = bag.ReadInt("Mirror", 0);
  UserControl::SetEnabled(bag.ReadBool("Enabled", true));
  UserControl::SetMouseIcon(bag.ReadPicture("MouseIcon", nullptr));
  UserControl::SetMousePointer(bag.ReadInt("MousePointer", 0));
  // The load comes last because BuildFrames works from the delay, stretch and mirror modes read
  // above. Loops is read after it so that a stored count replaces the one the load left in canvas.
  if (LoadGifCore() > 0) canvas.loopCount = bag.ReadInt("Loops", canvas.loopCount);
}

void ucAniGIF::WriteProperties(forms::PropertyBag& bag) const {
  // In design mode BuildFrames keeps gifData after building, which leaves the bytes here to be
  // written; in run mode it clears them.
  bag.Write("GIF", gifData);
  bag.Write("Delay", std::int32_t{minFrameDelayMs}, std::int32_t{50});
  bag.Write("Stretch", stretchMode, std::int32_t{1});
  bag.Write("Loops", canvas.loopCount, std::int32_t{0});
  bag.Write("DelayLoad", delayMode, std::int32_t{1});
  bag.Write("Mirror", mirrorMode & 3, std::int32_t{0});
  bag.Write("MouseIcon", MouseIcon(), PicturePtr{});
  bag.Write("MousePointer", std::int32_t{MousePointer()}, std::int32_t{0});
  bag.Write("Enabled", Enabled(), true);
}

}  // namespace kavo
