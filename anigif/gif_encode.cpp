// The frame shown, written back as a one-image GIF89a stream: the frame's colour table as the
// global table, its transparency, and its strip indices compressed with the GIF variant of LZW.
// The encoder keeps its buffers to itself, so encoding never disturbs a frame build under way.
#include <algorithm>
#include <array>

#include "anigif/ani_gif.h"
#include "platform/errors/errors.h"

namespace kavo {

namespace {

constexpr std::int32_t kHashSize = 5003;
constexpr std::int32_t kClearCode = 256;
constexpr std::int32_t kEndCode = 257;
constexpr std::int32_t kFirstFree = 258;
constexpr std::int32_t kStartBits = 9;
constexpr std::int32_t kCodeLimit = 4096;
constexpr std::size_t kSubBlockData = 254;

struct Encoder {
  std::vector<std::uint8_t> out;
  std::size_t position = 0;
  std::uint32_t accumulator = 0;
  std::int32_t bitCount = 0;
  std::int32_t codeSize = kStartBits;
  std::array<std::uint8_t, 255> packet{};  // count byte, then up to 254 data bytes
  std::size_t packetIndex = 0;

  static std::int32_t MaxCode(std::int32_t bits) { return (1 << bits) - 1; }

  void Append(const std::uint8_t* bytes, std::size_t count) {
    if (out.size() - position < count + 260) out.resize(position + count + 512);
    std::copy_n(bytes, count, out.begin() + static_cast<std::ptrdiff_t>(position));
    position += count;
  }

  void EmitPacket() {
    packet[0] = static_cast<std::uint8_t>(packetIndex);
    Append(packet.data(), packetIndex + 1);
    packetIndex = 0;
  }

  // Appends one code, least significant bit first; -1 flushes.
  void OutputCode(std::int32_t code) {
    if (code >= 0) {
      accumulator |= static_cast<std::uint32_t>(code) << bitCount;
      bitCount += codeSize;
      while (bitCount >= 8) {
        packet[++packetIndex] = static_cast<std::uint8_t>(accumulator & 0xFF);
        accumulator >>= 8;
        bitCount -= 8;
        if (packetIndex == kSubBlockData) EmitPacket();
      }
      return;
    }
    if (bitCount > 0) {
      packet[++packetIndex] = static_cast<std::uint8_t>(accumulator & 0xFF);
      accumulator = 0;
      bitCount = 0;
      if (packetIndex == kSubBlockData) EmitPacket();
    }
    if (packetIndex > 0) EmitPacket();
  }
};

}  // namespace

GifPicturePtr ucAniGIF::EncodeGif(std::int32_t frameIndex) {
  if (!stripBitmap) return nullptr;
  const FrameRecord& frame = FrameAt(frameIndex);
  // A frame without pixels has no image to write.
  if (frame.width <= 0 || frame.height <= 0) return nullptr;
  const gdi::Bitmap& strip = *stripBitmap;
  if (frame.streamStart < 0 || frame.streamStart + frame.width > strip.width() || frame.height > strip.height())
    return nullptr;
  const auto& table = At(palettes, frame.paletteIndex);
  const std::size_t colours = std::min<std::size_t>(table[256], 256);

  Encoder e;
  e.out.assign(static_cast<std::size_t>(frame.width) * frame.height + 801, 0);
  const auto put = [&](std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) e.Append(&b, 1);
  };
  const auto lo = [](std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
  const auto hi = [](std::int32_t v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); };
  put({'G', 'I', 'F', '8', '9', 'a', lo(frame.width), hi(frame.width), lo(frame.height), hi(frame.height), 0x87, 0, 0});
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t c = i < colours ? table[i] : 0;
    put({static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
  }
  if (frame.hasTransparency == 1) put({0x21, 0xF9, 0x04, 0x01, 0, 0, frame.transparentIndex, 0x00});
  put({0x2C, 0, 0, 0, 0, lo(frame.width), hi(frame.width), lo(frame.height), hi(frame.height), 0x00, 8});

  std::vector<std::int32_t> hashKeys(kHashSize, -1);
  std::vector<std::int32_t> codes(kHashSize, 0);
  std::int32_t nextCode = kFirstFree;
  e.OutputCode(kClearCode);
  // Rows from the frame's top line down, its columns of the strip.
  const auto pixel = [&](std::int64_t n) {
    const std::int32_t y = static_cast<std::int32_t>(n / frame.width), x = static_cast<std::int32_t>(n % frame.width);
    return static_cast<std::int32_t>(strip.Row(strip.height() - 1 - y)[static_cast<std::size_t>(frame.streamStart + x)]);
  };
  const std::int64_t total = static_cast<std::int64_t>(frame.width) * frame.height;
  std::int32_t prefix = pixel(0);
  for (std::int64_t n = 1; n < total; ++n) {
    const std::int32_t c = pixel(n);
    const std::int32_t key = c * 4096 + prefix;
    std::int32_t slot = (c * 16) ^ prefix;
    bool found = hashKeys[static_cast<std::size_t>(slot)] == key;
    if (!found && hashKeys[static_cast<std::size_t>(slot)] >= 0) {
      const std::int32_t step = slot == 0 ? 1 : kHashSize - slot;
      for (;;) {
        slot -= step;
        if (slot < 0) slot += kHashSize;
        if (hashKeys[static_cast<std::size_t>(slot)] == key) {
          found = true;
          break;
        }
        if (hashKeys[static_cast<std::size_t>(slot)] <= 0) break;
      }
    }
    if (found) {
      prefix = codes[static_cast<std::size_t>(slot)];
      continue;
    }
    e.OutputCode(prefix);
    prefix = c;
    const std::int32_t entry = nextCode++;
    if (entry >= kCodeLimit) {
      // The table is full: start over.
      e.OutputCode(kClearCode);
      std::fill(hashKeys.begin(), hashKeys.end(), -1);
      e.codeSize = kStartBits;
      nextCode = kFirstFree;
      continue;
    }
    codes[static_cast<std::size_t>(slot)] = entry;
    hashKeys[static_cast<std::size_t>(slot)] = key;
    // The decoder widens its codes once the entry just made no longer fits them.
    if (entry > Encoder::MaxCode(e.codeSize)) ++e.codeSize;
  }
  e.OutputCode(prefix);
  // The decoder counts the last code too before it reads the end code.
  if (nextCode > Encoder::MaxCode(e.codeSize) && e.codeSize < 12) ++e.codeSize;
  e.OutputCode(kEndCode);
  e.OutputCode(-1);
  put({0x00, 0x3B});
  return PictureFromBytes(e.out, e.position);
}

}  // namespace kavo
