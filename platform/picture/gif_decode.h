// GIF pictures as the platform's picture loader gives them: the first image of the file, composed on
// the file's logical screen at its own offset, with the transparent colour of its graphics control
// extension as alpha 0. The bytes come from outside (resources, temporary files, animated-GIF
// sources), so every malformed or truncated input ends in "no picture", never in a read past the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/picture/picture.h"

namespace kavo {

// Limits that keep a hostile header from asking for gigabytes: no side above kMaxGifSide pixels and
// no canvas above kMaxGifPixels pixels.
inline constexpr int kMaxGifSide = 16384;
inline constexpr long long kMaxGifPixels = 16LL * 1024 * 1024;
// The largest file DecodeGifFile reads.
inline constexpr std::uintmax_t kMaxGifFileBytes = 64ULL * 1024 * 1024;

// Bytes the decoder writes every one of before anything reads them: not zeroed first.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using IndexBuffer = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

// The first image of a GIF as the decoder reads it: colour indices over the part of the logical
// screen that the image covers, and the colour table the image uses.
struct IndexedImage {
  int screenWidth = 0, screenHeight = 0;
  // The image on the screen, already cut to it.
  int left = 0, top = 0, width = 0, height = 0;
  IndexBuffer indices;                // width x height, rows top to bottom
  std::vector<Rgba> colours;          // opaque; an index past the table shows black
  int transparentIndex = -1;          // -1: none
};

// The logical screen's size, read from the header alone (no pixel decoded): the size of the picture
// DecodeGif gives when the rest decodes. Nothing when the header is unreadable or names no size.
std::optional<std::pair<int, int>> GifScreenSize(std::span<const std::uint8_t> bytes);

// Decodes the first image of a GIF held in memory into indices.
std::optional<IndexedImage> DecodeGifIndexed(std::span<const std::uint8_t> bytes);

// The image composed on its screen, as DecodeGif gives it.
Picture Compose(const IndexedImage& image);

// The picture object the animated-GIF control makes, takes and hands out: the GIF bytes it was made
// from (what is saved and loaded again) and the decoded first image.
struct GifPicture {
  std::vector<std::uint8_t> bytes;
  IndexedImage image;
};
using GifPicturePtr = std::shared_ptr<const GifPicture>;

// The platform's picture loader: decodes the first `count` bytes (at most bytes.size()) and keeps
// them; nullptr when they hold no picture.
GifPicturePtr PictureFromBytes(std::span<const std::uint8_t> bytes, std::size_t count);

// Decodes the first image of a GIF held in memory. Pixels of the logical screen that the image does
// not cover, and pixels of its transparent colour, have alpha 0; all others are opaque.
std::optional<Picture> DecodeGif(std::span<const std::uint8_t> bytes);

// Reads a file (at most kMaxGifFileBytes) and decodes it like DecodeGif.
std::optional<Picture> DecodeGifFile(const std::filesystem::path& path);

}  // namespace kavo
