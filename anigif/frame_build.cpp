// Frame building. The control has no LZW decoder of its own: each frame is rewritten as a small
// one-image GIF whose colour tables are the identity palette (entry i = 0, 0, i), the picture
// loader decodes it, and the picture is drawn into the 8-bit frame strip, whose own table is that
// same palette, so every strip pixel holds the frame's colour index. Real colours are put in the
// strip's table only when a frame is drawn.
#include <algorithm>
#include <array>
#include <cstring>

#include "anigif/ani_gif.h"
#include "platform/errors/errors.h"

namespace kavo {

namespace {

// Bytes 1..13 of the one-image stream: signature and screen; 14..781: the identity table.
constexpr std::int32_t kScreenEnd = 13;
constexpr std::int32_t kTableBytes = 768;
constexpr std::int32_t kFirstBlock = kScreenEnd + kTableBytes + 1;  // 782
constexpr std::int32_t kBufferSlack = 790;
// Room for the fixed writes after the extension (descriptor fields up to position 799), however
// short the image block is.
constexpr std::size_t kBufferMinimum = 800;

const std::array<std::uint32_t, 256>& IdentityTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) t[i] = i;
    return t;
  }();
  return table;
}

void WriteIdentityEntries(std::uint8_t* out, std::size_t entries) {
  for (std::size_t i = 0; i < entries; ++i) {
    out[3 * i] = 0;
    out[3 * i + 1] = 0;
    out[3 * i + 2] = static_cast<std::uint8_t>(i);
  }
}

}  // namespace

FrameRecord& ucAniGIF::FrameAt(std::int32_t index) { return At(frames, static_cast<long long>(index) - 1); }
const FrameRecord& ucAniGIF::FrameAt(std::int32_t index) const { return At(frames, static_cast<long long>(index) - 1); }

bool ucAniGIF::CreateCanvas(bool withMask) {
  canvasBitmap = gdi::Bitmap::Create(canvas.width, canvas.height, 24, {}, bitmapByteLimit_);
  if (!canvasBitmap) return false;
  if (withMask) {
    const std::array<gdi::Colour, 2> blackWhite{gdi::kBlack, gdi::kWhite};
    maskBitmap = gdi::Bitmap::Create(canvas.width, canvas.height, 1, blackWhite, bitmapByteLimit_);
    if (!maskBitmap) return false;
  }
  canvasDC.Select(&*canvasBitmap);
  return true;
}

void ucAniGIF::BuildFrame(std::size_t i) {
  FrameRecord& frame = At(frames, static_cast<long long>(i) - 1);
  const FrameSpan& span = At(frameSpans, static_cast<long long>(i));
  std::int32_t p = kFirstBlock;
  std::uint8_t* buffer = gifBuffer.data() - 1;  // 1-based positions
  const auto room = [&](std::int32_t position) {
    return position >= 1 ? gifBuffer.size() - std::min<std::size_t>(gifBuffer.size(), position - 1) : 0;
  };
  if (span.start != frame.streamStart) {
    // The graphic control extension travels along without its transparency flag, so transparent
    // pixels decode to their index like any other.
    std::uint8_t extension[8] = {};
    CopyFromGifData(frame.streamStart, 8, extension);
    std::memcpy(buffer + p, extension, std::min<std::size_t>(8, room(p)));
    buffer[p + 3] &= static_cast<std::uint8_t>(~1u);
    p += 8;
  }
  const std::size_t length = static_cast<std::size_t>(std::max(span.length, 0));
  // Only the bytes present are copied: a cut image ends where the stream ends.
  CopyFromGifData(span.start, std::min(length, room(p)), buffer + p);
  std::memset(buffer + p + 1, 0, 4);           // left and top become 0
  std::memcpy(buffer + 7, buffer + p + 5, 4);  // the screen is the frame's size
  if (frame.paletteIndex != 0) {
    const std::size_t entries = static_cast<std::size_t>(At(powersOfTwo, (buffer[p + 9] & 7) + 1));
    const std::size_t tableStart = static_cast<std::size_t>(p + 10);
    if (tableStart <= gifBuffer.size())
      WriteIdentityEntries(buffer + tableStart, std::min(entries, (gifBuffer.size() - tableStart + 1) / 3));
  }
  p += static_cast<std::int32_t>(length);
  At(gifBuffer, p - 1) = 0x3B;

  frame.streamStart = i == 1 ? 0 : frames[i - 2].streamStart + frames[i - 2].width;
  const GifPicturePtr picture = PictureFromBytes(gifBuffer, static_cast<std::size_t>(p));
  if (!picture) return;  // the strip keeps what it held
  const IndexedImage& image = picture->image;
  const gdi::IndexedPixels pixels{image.width, image.height, image.indices, image.colours, image.transparentIndex};
  gdi::DrawIndexed(stripDC, frame.streamStart, 0, frame.width, frame.height, pixels);
}

bool ucAniGIF::BuildFrames(bool& fullBuild) {
  const std::size_t n = frames.size();
  if (n == 0) return false;
  std::size_t first = 1, last = 1;
  if (fullBuild) {
    std::int64_t stripWidth = 0;
    std::int32_t stripHeight = 0;
    bool anyTransparency = false;
    bool allDisposeToBackground = true;
    bool needsCanvas = false;
    for (const FrameRecord& f : frames) {
      stripWidth += f.width;
      stripHeight = std::max(stripHeight, f.height);
      anyTransparency = anyTransparency || f.hasTransparency == 1;
      if (f.disposal <= 1) allDisposeToBackground = false;
      if (f.disposal == 2) needsCanvas = true;
      if (f.disposal == 3) {
        allDisposeToBackground = false;
        needsCanvas = true;
      }
    }
    std::int32_t maxSpan = 0;
    for (const FrameSpan& s : frameSpans) maxSpan = std::max(maxSpan, s.length);
    const FrameRecord& f1 = frames[0];
    if (!UserMode() || n == 1) {
      stripWidth = f1.width;
      stripHeight = f1.height;
    } else if (!allDisposeToBackground) {
      if (!needsCanvas)
        needsCanvas = f1.hasTransparency == 1 ||
                      (anyTransparency && (f1.height != canvas.height || f1.width != canvas.width));
      if (!CreateCanvas(needsCanvas)) return false;
    }
    if (stripWidth > INT32_MAX) return false;
    stripBitmap = gdi::Bitmap::Create(static_cast<int>(stripWidth), stripHeight, 8, IdentityTable(), bitmapByteLimit_);
    if (!stripBitmap) return false;
    stripDC.Select(&*stripBitmap);
    if (anyTransparency || needsCanvas) maskTable.fill(gdi::kBlack);

    gifBuffer.assign(std::max(static_cast<std::size_t>(maxSpan) + kBufferSlack, kBufferMinimum), 0);
    CopyFromGifData(1, kScreenEnd, gifBuffer.data());
    WriteIdentityEntries(gifBuffer.data() + kScreenEnd, 256);
    gifBuffer[10] |= 0x87;  // byte 11: a global table of 256 entries
  } else {
    if (n != 1) LoadStripTable(IdentityTable());
    first = 2;
    last = n;
  }

  appliedTable = -1;
  for (std::size_t i = first; i <= last; ++i) BuildFrame(i);

  if (fullBuild) {
    currentFrame = 1;
    std::int32_t width = ScaleWidthPx(), height = ScaleHeightPx();
    ComputeScale(0, 0, width, height, canvas.scaleX, canvas.scaleY);
    if (UserMode()) {
      if (delayMode != 0) {
        if (n == 1) {
          fullBuild = false;
        } else {
          MirrorFrames(0, true, false);
          mirrorMode |= 0x20;  // frame 1 is mirrored already
          SetFrameTimer(2);
        }
      } else {
        bool deferred = false;
        if (!BuildFrames(deferred)) return false;
      }
    } else {
      fullBuild = false;
    }
  }
  if (!fullBuild) {
    gifBuffer.clear();
    powersOfTwo.fill(0);
    frameSpans.clear();
    MirrorFrames(0, !UserMode(), false);
    if (UserMode()) {
      gifData.clear();
      if ((delayMode & 2) == 0) SetFrameTimer(1);
    }
  }
  return true;
}

}  // namespace kavo
