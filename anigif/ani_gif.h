// The animated-GIF control: takes a GIF from a file, a download, a caller's array or a picture,
// splits the stream into frame records (gif_parse.cpp), has each frame decoded by the platform's
// picture loader into an 8-bit frame strip (frame_build.cpp), paints the current frame scaled and
// mirrored (frame_draw.cpp), advances frames on its own loop timer (frame_timer.cpp), re-encodes
// the frame shown as a one-frame GIF (gif_encode.cpp), and keeps its settings in the property bag
// its form holds for it (ani_gif.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/forms/user_control.h"
#include "platform/gdi/gdi.h"
#include "platform/loop/loop.h"
#include "platform/picture/gif_decode.h"

namespace kavo {

struct FrameRecord {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t delayMs = 0;
  std::int32_t paletteIndex = 0;
  // The stream position of the frame's first byte while parsing; its strip column once built.
  std::int32_t streamStart = 0;
  std::uint8_t transparentIndex = 0;
  std::uint8_t hasTransparency = 0;
  std::uint8_t disposal = 0;
};

struct FrameSpan {
  std::int32_t length = 0;
  std::int32_t start = 0;
};

struct CanvasInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t loopCount = 0;
  float scaleX = 0;
  float scaleY = 0;
};

// A caller's array as LoadAnimatedGIF_Array reads it: element size, the count of each dimension
// and the memory. No data means an unallocated array.
struct GifSourceArray {
  const void* data = nullptr;
  std::size_t elementSize = 0;
  std::vector<std::size_t> counts;

  template <typename T>
  static GifSourceArray Of(const std::vector<T>& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return {v.empty() ? nullptr : v.data(), sizeof(T), {v.size()}};
  }
  // A two-dimensional array of count1 x count2 elements laid out in v.
  template <typename T>
  static GifSourceArray Of(const std::vector<T>& v, std::size_t count1, std::size_t count2) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (v.size() / (count2 == 0 ? 1 : count2) < count1) return {};
    return {v.empty() ? nullptr : v.data(), sizeof(T), {count1, count2}};
  }
};

class ucAniGIF : public forms::UserControl {
 public:
  // Files and downloads over this size are refused.
  static constexpr std::size_t kMaxGifBytes = 64u * 1024 * 1024;
  // The frame counter's range.
  static constexpr int kMaxFrames = 32767;

  ucAniGIF(forms::Container& host, std::string name);
  ~ucAniGIF() override;

  // ---- Properties ----
  GifPicturePtr AnimatedGIF();
  void SetAnimatedGIF(GifPicturePtr aGif);
  void SetEnabled(bool Enable) override;
  std::int32_t FrameCount() const;
  void SetFrameCount(std::int32_t /*nrFrames*/) {}
  std::int32_t ActualWidth() const;
  std::int32_t ActualHeight() const;
  std::int32_t Stretch() const { return stretchMode; }
  void SetStretch(std::int32_t newScale);
  std::int32_t MinFrameDelay() const { return minFrameDelayMs; }
  void SetMinFrameDelay(std::int32_t Delay);
  std::int32_t loops() const { return canvas.loopCount; }
  void Setloops(std::int32_t Count);
  std::int32_t LoopsRemaining() const;
  std::int32_t Mirrored() const { return mirrorMode & 3; }
  void SetMirrored(std::int32_t MirrorStyle);
  std::int32_t Action() const { return playState; }
  void SetAction(std::int32_t Act);
  std::int32_t DelayAnimation() const { return delayMode; }
  void SetDelayAnimation(std::int32_t Mode);
  // The window's mouse icon and pointer (these hide the plain control's setters).
  void SetMouseIcon(PicturePtr MousePic);
  void SetMousePointer(int Pointer);

  // ---- Methods ----
  bool LoadAnimatedGIF_File(const std::string& FileName);
  void LoadAnimatedGIF_Remote(const std::string& RemotePath);
  bool LoadAnimatedGIF_Array(const GifSourceArray& Bytes);
  void Refresh() { Repaint(); }

  // ---- Events (Click is the control's OnClick) ----
  std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)> MouseDown;
  std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)> MouseUp;
  std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)> MouseMove;
  std::function<void()> LoopsEnded;
  std::function<void(float gifWidth, float gifHeight, bool& Cancel)> RemoteLoadComplete;
  std::function<void()> RemoteLoadFailure;
  std::function<void(std::int32_t curFrame)> reportOver;

  // ---- Settings ----
  // The largest off-screen bitmap the control makes (a larger GIF fails to load).
  void SetBitmapByteLimit(std::size_t bytes) { bitmapByteLimit_ = bytes; }

  // ---- For tests and the encoder's callers: what the control holds ----
  const std::vector<FrameRecord>& Frames() const { return frames; }
  const CanvasInfo& Canvas() const { return canvas; }
  std::int32_t CurrentFrame() const { return currentFrame; }
  std::int32_t LoopsDone() const { return loopsDone; }
  const std::vector<std::uint8_t>& GifData() const { return gifData; }
  const gdi::Bitmap* Strip() const { return stripBitmap ? &*stripBitmap : nullptr; }
  const gdi::Bitmap* CanvasBitmap() const { return canvasBitmap ? &*canvasBitmap : nullptr; }
  const gdi::Bitmap* MaskBitmap() const { return maskBitmap ? &*maskBitmap : nullptr; }
  // Colour table k (0 = global) with its colour count in entry 256.
  const std::array<std::uint32_t, 257>& Palette(int k) const { return palettes.at(k); }
  bool TimerRunning() const { return frameTimer_.Enabled(); }
  int TimerInterval() const { return frameTimer_.Interval(); }
  bool BuildPending() const { return buildPending_; }

  // ---- The Parts' routines ----
  std::int32_t LoadGifCore();
  void ClearGif();
  std::int32_t ParseGifBlocks();
  bool BuildFrames(bool& fullBuild);
  bool CreateCanvas(bool withMask);
  bool DrawFrame(std::int32_t index, gdi::Dc& dc);
  void ComputeScale(std::int32_t x, std::int32_t y, std::int32_t& width, std::int32_t& height, float& scaleX,
                    float& scaleY) const;
  void MirrorFrames(std::int32_t fromStyle, bool firstOnly, bool canvasToo);
  GifPicturePtr EncodeGif(std::int32_t frameIndex);
  bool SetFrameTimer(std::int32_t kind);

 protected:
  void ReadProperties(const forms::PropertyBag& bag) override;
  void WriteProperties(forms::PropertyBag& bag) const override;
  void Paint(gdi::Dc& dc) override;
  void Resize() override;
  void Show() override;
  void Hide() override;
  void AsyncReadProgress(const std::string& name, int status) override;
  void AsyncReadComplete(const std::string& name, const std::vector<std::uint8_t>& bytes) override;

 private:
  struct Rect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
  };

  // Parsing: the one bounded reader of gifData (positions 1-based); a short read is no value.
  void SkipSubBlocks();
  std::optional<std::uint8_t> ReadGifByte();
  std::optional<std::uint16_t> ReadGifWord();
  void ReadGifBytes(std::int32_t count);
  bool ReadColourTable(std::int32_t table, std::int32_t bits);
  // Copies up to `count` bytes of gifData from a 1-based position into out; returns how many.
  std::size_t CopyFromGifData(std::int64_t position, std::size_t count, std::uint8_t* out) const;

  // Frame building and drawing.
  void BuildFrame(std::size_t i);
  void BlitFrame(std::int32_t index, gdi::Dc& dc, bool stretch, const Rect& rect);
  void ComposeFrame(std::int32_t index, bool after, std::vector<std::uint8_t>& savedRows,
                    std::vector<std::uint8_t>& savedMaskRows);
  void LoadStripTable(std::span<const std::uint32_t> entries);
  FrameRecord& FrameAt(std::int32_t index);
  const FrameRecord& FrameAt(std::int32_t index) const;

  // The timer's ticks.
  void FrameTick();
  void DeferredBuildTick();
  // A request that would kill the pending deferred build completes it first.
  void FinishPendingBuild();

  // Loading front ends.
  void Fit();
  void ResizeRoutine();
  std::int32_t LoadBytes(std::vector<std::uint8_t> bytes);

  // ---- State, as the control keeps it ----
  std::int16_t minFrameDelayMs = 50;
  std::int32_t loopsDone = 0;  // wider than the 16 bits it was, so every loop count plays out
  std::int32_t playState = 0;
  std::int32_t stretchMode = 1;
  std::int32_t currentFrame = 0;
  std::int32_t delayMode = 1;
  std::int32_t mirrorMode = 0;
  CanvasInfo canvas;
  std::vector<FrameRecord> frames;  // frame k is frames[k - 1]
  std::int32_t localTableCount = 0;
  std::vector<std::array<std::uint32_t, 257>> palettes;
  std::vector<FrameSpan> frameSpans;  // entry 0 unused: spans are numbered from 1
  std::vector<std::uint8_t> readBuffer;
  std::array<std::int32_t, 9> powersOfTwo{};
  std::vector<std::uint8_t> gifData;  // position p is gifData[p - 1]
  std::int64_t timerWindow = 0;
  std::int64_t readPos = 0;
  std::int32_t parsedFrameCount = 0;

  // Off-screen surfaces.
  std::optional<gdi::Bitmap> stripBitmap;
  gdi::Dc stripDC;
  std::optional<gdi::Bitmap> canvasBitmap;
  gdi::Dc canvasDC;
  std::optional<gdi::Bitmap> maskBitmap;
  std::array<std::uint32_t, 256> maskTable{};
  std::vector<std::uint8_t> gifBuffer;  // position p is gifBuffer[p - 1]
  std::int32_t appliedTable = -1;

  kavo::Timer frameTimer_;
  std::int32_t timerKind_ = 0;
  bool buildPending_ = false;
  std::size_t bitmapByteLimit_ = gdi::kDefaultBitmapByteLimit;
};

}  // namespace kavo
