// GIF pictures as the platform's picture loader gives them: the first image of the file, composed on
// the file's logical screen at its own offset, with the transparent colour of its graphics control
// extension as alpha 0. The bytes come from outside (resources, temporary files, animated-GIF
// sources), so every malformed or truncated input ends in "no picture", never in a read past the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/picture/picture.h"

namespace kavo {

// Limits that keep a hostile header from asking for gigabytes: no side above kMaxGifSide pixels and
// no canvas above kMaxGifPixels pixels.
inline constexpr int kMaxGifSide = 16384;
inline constexpr long long kMaxGifPixels = 16LL * 1024 * 1024;
// The largest file DecodeGifFile reads.
inline constexpr std::uintmax_t kMaxGifFileBytes = 64ULL * 1024 * 1024;

// Decodes the first image of a GIF held in memory. Pixels of the logical screen that the image does
// not cover, and pixels of its transparent colour, have alpha 0; all others are opaque.
std::optional<Picture> DecodeGif(std::span<const std::uint8_t> bytes);

// Reads a file (at most kMaxGifFileBytes) and decodes it like DecodeGif.
std::optional<Picture> DecodeGifFile(const std::filesystem::path& path);

}  // namespace kavo
