// Splitting a GIF stream into frame records. Nothing is decoded here: each image's geometry,
// timing, transparency, disposal, colour table and place in the stream are noted, and frame
// building later hands each image to the picture loader. A damaged stream keeps the frames read
// before the damage.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "anigif/ani_gif.h"
#include "platform/errors/errors.h"

namespace kavo {

namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImageDescriptor = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;

// The values are those of the graphic control's disposal field. A field of 1 has no name here but
// passes through the parse unchanged.
enum Disposal : std::uint8_t { kDisposeNone = 0, kDisposeBackground = 2, kDisposePrevious = 3 };

// The cast through unsigned char matters: tolower and toupper are undefined for negative values,
// which bytes from 0x80 up would give where char is signed.
std::string BufferText(const std::vector<std::uint8_t>& buffer, int (*convert)(int)) {
  std::string text(buffer.begin(), buffer.end());
  for (char& c : text) c = static_cast<char>(convert(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Positions count from 1, so position 1 is gifData[0] and 0 is out of range. The count is cut at
// the end of the data: with 10 bytes, position 9 and count 4 copy 2. Callers compare the result
// with what they asked for to notice a short stream.
std::size_t ucAniGIF::CopyFromGifData(std::int64_t position, std::size_t count, std::uint8_t* out) const {
  if (position < 1 || position > static_cast<std::int64_t>(gifData.size())) return 0;
  const std::size_t from = static_cast<std::size_t>(position - 1);
  const std::size_t n = std::min(count, gifData.size() - from);
  std::memcpy(out, gifData.data() + from, n);
  return n;
}

std::optional<std::uint8_t> ucAniGIF::ReadGifByte() {
  std::uint8_t byte = 0;
  if (CopyFromGifData(readPos, 1, &byte) != 1) return std::nullopt;
  readPos += 1;
  return byte;
}

// Low byte first: 0x40 0x01 gives 320. When fewer than two bytes remain, readPos stays put.
std::optional<std::uint16_t> ucAniGIF::ReadGifWord() {
  std::uint8_t bytes[2] = {0, 0};
  if (CopyFromGifData(readPos, 2, bytes) != 2) return std::nullopt;
  readPos += 2;
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void ucAniGIF::ReadGifBytes(std::int32_t count) {
  readBuffer.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
  // A short stream leaves the buffer zeroed and the position where it was.
  if (readPos + count - 1 > static_cast<std::int64_t>(gifData.size())) return;
  readPos += static_cast<std::int64_t>(CopyFromGifData(readPos, readBuffer.size(), readBuffer.data()));
}

// Reads 2^bits RGB triples into palettes[table] as 0xRRGGBB and puts the entry count in slot 256,
// where EncodeGif looks for it. powersOfTwo must be filled beforehand; while it is zeroed the
// count would be 0 and no colour would be read.
bool ucAniGIF::ReadColourTable(std::int32_t table, std::int32_t bits) {
  if (palettes.size() < static_cast<std::size_t>(table) + 1) palettes.resize(static_cast<std::size_t>(table) + 1);
  const std::int32_t n = At(powersOfTwo, bits);
  // Checked for the whole table at once, so a cut table writes no entries. With 8 bits at position
  // 14 the last byte needed is 781.
  if (readPos + 3 * n - 1 > static_cast<std::int64_t>(gifData.size())) return false;
  auto& entries = palettes[static_cast<std::size_t>(table)];
  for (std::int32_t i = 0; i < n; ++i) {
    std::uint8_t rgb[3];
    CopyFromGifData(readPos, 3, rgb);
    entries[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
    readPos += 3;
  }
  entries[256] = static_cast<std::uint32_t>(n);
  return true;
}

// Expects readPos on a length byte and leaves it just after the zero terminator. For 3, a, b, c, 0
// at position 20 it goes to 24, then 25. In a cut stream it may land well past the end, where the
// next read fails and ends the parse.
void ucAniGIF::SkipSubBlocks() {
  while (readPos >= 1 && readPos <= static_cast<std::int64_t>(gifData.size())) {
    const std::uint8_t length = gifData[static_cast<std::size_t>(readPos - 1)];
    if (length == 0) break;
    readPos += length + 1;
  }
  readPos += 1;
}

// Walks the blocks with readPos as the shared cursor and returns the number of complete images. An
// image counts only once its sub-blocks have been skipped; until then its geometry and timing live
// in the local record.
std::int32_t ucAniGIF::ParseGifBlocks() {
  frameSpans.assign(11, FrameSpan{});
  readPos = 1;
  ReadGifBytes(6);
  const std::string signature = BufferText(readBuffer, [](int c) { return std::tolower(c); });
  if (signature != "gif89a" && signature != "gif87a") return 0;

  // The logical screen's size is not used: the canvas is what the frames cover.
  readPos = 11;
  const std::optional<std::uint8_t> screenFlags = ReadGifByte();
  if (!screenFlags) return 0;
  // Steps over the background colour index and the pixel aspect ratio, to where a global table
  // would begin.
  readPos = 14;
  bool globalTable = false;
  if (*screenFlags & 0x80) {
    localTableCount = 0;
    if (!ReadColourTable(0, (*screenFlags & 7) + 1)) return 0;
    globalTable = true;
  }

  FrameRecord work;
  std::int32_t counter = 0;
  const auto upperSpan = [&] { return static_cast<std::int32_t>(frameSpans.size()) - 1; };
  // Any short read ends the parse with the frames kept so far.
  for (;;) {
    const std::optional<std::uint8_t> block = ReadGifByte();
    if (!block || *block == kTrailer) break;
    if (*block == 0) continue;
    if (*block == kExtension) {
      const std::optional<std::uint8_t> label = ReadGifByte();
      if (!label) break;
      if (*label == kApplicationLabel) {
        const std::optional<std::uint8_t> size = ReadGifByte();
        if (!size) break;
        ReadGifBytes(*size);
        if (BufferText(readBuffer, [](int c) { return std::toupper(c); }) == "NETSCAPE2.0") {
          const std::optional<std::uint8_t> subSize = ReadGifByte();
          if (!subSize) break;
          if (*subSize == 3) {
            readPos += 1;  // the sub-block number
            const std::optional<std::uint16_t> loops = ReadGifWord();
            if (!loops) break;
            // Zero means endless: FrameTick counts loops only when this is not 0.
            canvas.loopCount = *loops;
          } else {
            // Back onto the length byte, so that SkipSubBlocks sees a whole sub-block.
            readPos -= 1;
          }
        }
        SkipSubBlocks();
      } else if (*label == kGraphicControlLabel) {
        work = FrameRecord{};
        // Position of the 0x21 byte, two back from the cursor, so the frame's stream includes its
        // graphic control.
        work.streamStart = static_cast<std::int32_t>(readPos - 2);
        const std::optional<std::uint8_t> size = ReadGifByte();
        const std::optional<std::uint8_t> flags = size ? ReadGifByte() : std::nullopt;
        if (!flags) break;
        // Flags 0x0D give disposal 3 with transparency on; on the first frame that disposal
        // becomes 0.
        std::uint8_t disposal = (*flags >> 2) & 7;
        // Nothing lies under the first frame to restore.
        if (disposal > kDisposePrevious || (disposal == kDisposePrevious && counter == 0)) disposal = kDisposeNone;
        work.disposal = disposal;
        const std::optional<std::uint16_t> delay = ReadGifWord();
        if (!delay) break;
        // The stream counts hundredths of a second: 10 becomes 100 ms. SetFrameTimer and FrameTick
        // apply the minimum delay later.
        work.delayMs = *delay * 10;
        work.hasTransparency = *flags & 1;
        if (work.hasTransparency) {
          const std::optional<std::uint8_t> index = ReadGifByte();
          if (!index) break;
          work.transparentIndex = *index;
        } else {
          // Lands on the block's terminator, past the unused transparent index.
          readPos = work.streamStart + 7;
        }
        SkipSubBlocks();
      } else {
        SkipSubBlocks();
      }
    } else if (*block == kImageDescriptor) {
      if (counter == kMaxFrames) break;
      const std::int32_t start = static_cast<std::int32_t>(readPos - 1);
      At(frameSpans, static_cast<long long>(counter) + 1).start = start;
      // Zero is never a real position, so it marks an image without a graphic control; its stream
      // then starts at the image descriptor.
      if (work.streamStart == 0) work.streamStart = start;
      const std::optional<std::uint16_t> left = ReadGifWord();
      const std::optional<std::uint16_t> top = left ? ReadGifWord() : std::nullopt;
      const std::optional<std::uint16_t> width = top ? ReadGifWord() : std::nullopt;
      const std::optional<std::uint16_t> height = width ? ReadGifWord() : std::nullopt;
      const std::optional<std::uint8_t> flags = height ? ReadGifByte() : std::nullopt;
      if (!flags) break;
      work.left = *left;
      work.top = *top;
      work.width = *width;
      work.height = *height;
      if (*flags & 0x80) {
        work.paletteIndex = localTableCount + 1;
        if (!ReadColourTable(work.paletteIndex, (*flags & 7) + 1)) break;
        localTableCount = work.paletteIndex;
      } else if (!globalTable) {
        return 0;  // an image with no colour table at all refuses the whole stream
      }
      // Tests only that the byte is there; a value of 0 passes.
      if (!ReadGifByte()) break;  // LZW minimum code size
      SkipSubBlocks();
      ++counter;
      // A cut image's span ends with the bytes present.
      const std::int64_t end = std::min<std::int64_t>(readPos, static_cast<std::int64_t>(gifData.size()) + 1);
      // From the descriptor byte through the terminator: start 100 and terminator at 349 give 250.
      frameSpans[static_cast<std::size_t>(counter)].length = static_cast<std::int32_t>(end - start);
      frames.resize(static_cast<std::size_t>(counter));
      // Keeps slot counter + 1 available for the next image's start. The 11 slots become 16 after
      // the tenth image.
      if (counter == upperSpan()) frameSpans.resize(static_cast<std::size_t>(counter) + 6);
      frames.back() = work;
      canvas.width = std::max(canvas.width, work.left + work.width);
      canvas.height = std::max(canvas.height, work.top + work.height);
      // Keeps the next image from inheriting this one's timing, transparency or stream start.
      work = FrameRecord{};
    } else {
      break;
    }
  }
  if (counter != 0 && counter > static_cast<std::int32_t>(frames.size())) frames.resize(static_cast<std::size_t>(counter));
  return counter;
}

// Parses gifData, then builds the frames. Empty data, a refused stream and a failed build all end
// with count 0, which drops the data and everything the parse had filled in.
std::int32_t ucAniGIF::LoadGifCore() {
  ClearGif();
  canvas = CanvasInfo{};
  std::int32_t count = 0;
  if (!gifData.empty()) {
    // Must follow ClearGif, which zeroes this table, and precede the parse, which sizes colour
    // tables with it.
    for (int k = 0; k <= 8; ++k) powersOfTwo[static_cast<std::size_t>(k)] = 1 << k;
    count = ParseGifBlocks();
    parsedFrameCount = count;
    if (count != 0) {
      readBuffer.clear();
      readPos = 0;
      bool fullBuild = true;
      bool built = false;
      ResumeNext([&] { built = BuildFrames(fullBuild); });
      if (!built)
        count = 0;
      else if (UserMode() && count == 1)
        Repaint();
    }
  }
  if (count == 0) {
    gifData.clear();
    ClearGif();
    parsedFrameCount = 0;
  }
  return count;
}

// Leaves gifData and canvas alone: LoadGifCore calls this before parsing that same data and resets
// canvas itself.
void ucAniGIF::ClearGif() {
  SetFrameTimer(0);
  // A new load drops a deferred build that has not run.
  buildPending_ = false;
  frames.clear();
  playState = 0;
  currentFrame = 0;
  readPos = 0;
  // Each bitmap is deselected from its DC before it is released, so the DC does not keep one that
  // is gone.
  stripDC.Select(nullptr);
  stripBitmap.reset();
  canvasDC.Select(nullptr);
  canvasBitmap.reset();
  maskBitmap.reset();
  palettes.clear();
  maskTable.fill(gdi::kBlack);
  powersOfTwo.fill(0);
  frameSpans.clear();
  gifBuffer.clear();
  localTableCount = 0;
  // Not 0, since that is the global table's index.
  appliedTable = -1;
}

}  // namespace kavo
