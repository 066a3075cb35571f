#include "platform/picture/gif_decode.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace kavo {
namespace {

// giflib pulls its input through this callback; it hands out at most what is left, so a short file
// turns into a short read, which giflib reports as an error instead of reading on.
struct ByteSource {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

int ReadFromSource(GifFileType* gif, GifByteType* out, int wanted) {
  auto* source = static_cast<ByteSource*>(gif->UserData);
  if (source == nullptr || wanted <= 0) return 0;
  const std::size_t left = source->bytes.size() - source->position;
  const std::size_t count = std::min(left, static_cast<std::size_t>(wanted));
  if (count > 0) std::memcpy(out, source->bytes.data() + source->position, count);
  source->position += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Rows of an interlaced image arrive in four passes; these are each pass's first row and stride.
constexpr std::array<int, 4> kInterlaceFirstRow{0, 4, 2, 1};
constexpr std::array<int, 4> kInterlaceRowStride{8, 8, 4, 2};

constexpr int kNoTransparency = -1;

struct DecodeContext {
  GifFileType* gif = nullptr;
  int transparent_index = kNoTransparency;
};

bool SizeIsSane(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxGifSide && height <= kMaxGifSide && width * height <= kMaxGifPixels;
}

// Extensions before the first image: only the graphics control extension matters (it carries the
// transparent colour of the image that follows); the others are skipped block by block.
bool LoadExtension(DecodeContext& context) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(context.gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
    GraphicsControlBlock control{};
    // A control block of the wrong length is ignored, as lenient decoders do, rather than failing
    // a picture whose pixels are intact.
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
      context.transparent_index = control.TransparentColor;
    else
      context.transparent_index = kNoTransparency;
  }
  while (block != nullptr) {
    if (DGifGetExtensionNext(context.gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Reads the image's rows into `indices` (row-major, image-sized): a plain image in one read, as
// giflib decodes fastest, an interlaced one pass by pass.
bool ReadImageRows(DecodeContext& context, int width, int height, bool interlaced, IndexBuffer& indices) {
  indices.resize(static_cast<std::size_t>(width) * height);
  if (!interlaced) return DGifGetLine(context.gif, indices.data(), width * height) == GIF_OK;
  for (std::size_t pass = 0; pass < kInterlaceFirstRow.size(); ++pass)
    for (int row = kInterlaceFirstRow[pass]; row < height; row += kInterlaceRowStride[pass])
      if (DGifGetLine(context.gif, indices.data() + static_cast<std::size_t>(row) * width, width) != GIF_OK)
        return false;
  return true;
}

std::optional<IndexedImage> DecodeFirstImage(DecodeContext& context) {
  if (DGifGetImageDesc(context.gif) == GIF_ERROR) return std::nullopt;
  const GifImageDesc& frame = context.gif->Image;
  if (!SizeIsSane(frame.Width, frame.Height) || frame.Left < 0 || frame.Top < 0) return std::nullopt;

  const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : context.gif->SColorMap;
  if (colours == nullptr || colours->Colors == nullptr || colours->ColorCount <= 0) return std::nullopt;

  // A screen of zero size occurs in files written by careless encoders; the image then defines
  // the picture.
  long long screen_width = context.gif->SWidth;
  long long screen_height = context.gif->SHeight;
  if (screen_width == 0 || screen_height == 0) {
    screen_width = static_cast<long long>(frame.Left) + frame.Width;
    screen_height = static_cast<long long>(frame.Top) + frame.Height;
  }
  if (!SizeIsSane(screen_width, screen_height)) return std::nullopt;

  IndexedImage image;
  if (!ReadImageRows(context, frame.Width, frame.Height, frame.Interlace, image.indices)) return std::nullopt;
  image.screenWidth = static_cast<int>(screen_width);
  image.screenHeight = static_cast<int>(screen_height);
  image.left = frame.Left;
  image.top = frame.Top;
  // Parts of a frame that stick out of the screen are cut off, as the screen is the picture.
  image.width = static_cast<int>(std::clamp<long long>(screen_width - frame.Left, 0, frame.Width));
  image.height = static_cast<int>(std::clamp<long long>(screen_height - frame.Top, 0, frame.Height));
  if (image.width != frame.Width) {
    for (int y = 1; y < image.height; ++y)
      std::memmove(image.indices.data() + static_cast<std::size_t>(y) * image.width,
                   image.indices.data() + static_cast<std::size_t>(y) * frame.Width, image.width);
  }
  image.indices.resize(static_cast<std::size_t>(image.width) * image.height);
  image.colours.reserve(colours->ColorCount);
  for (int i = 0; i < colours->ColorCount; ++i)
    image.colours.push_back(Rgba{colours->Colors[i].Red, colours->Colors[i].Green, colours->Colors[i].Blue, 255});
  image.transparentIndex = context.transparent_index;
  return image;
}

}  // namespace

std::optional<std::pair<int, int>> GifScreenSize(std::span<const std::uint8_t> bytes) {
  ByteSource source{bytes, 0};
  int error = 0;
  GifHandle gif(DGifOpen(&source, &ReadFromSource, &error));
  if (!gif || !SizeIsSane(gif->SWidth, gif->SHeight)) return std::nullopt;
  return std::pair<int, int>(gif->SWidth, gif->SHeight);
}

std::optional<IndexedImage> DecodeGifIndexed(std::span<const std::uint8_t> bytes) {
  ByteSource source{bytes, 0};
  int error = 0;
  GifHandle gif(DGifOpen(&source, &ReadFromSource, &error));
  if (!gif) return std::nullopt;

  DecodeContext context{gif.get(), kNoTransparency};
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(context.gif, &record) == GIF_ERROR) return std::nullopt;
    switch (record) {
      case EXTENSION_RECORD_TYPE:
        if (!LoadExtension(context)) return std::nullopt;
        break;
      case IMAGE_DESC_RECORD_TYPE:
        return DecodeFirstImage(context);
      default:  // the trailer, or anything else, before any image: there is no picture
        return std::nullopt;
    }
  }
}

Picture Compose(const IndexedImage& image) {
  constexpr Rgba kClear{0, 0, 0, 0};
  Picture picture(image.screenWidth, image.screenHeight, kClear);
  // Every index's colour looked up once: an index past the colour table shows black, like common
  // decoders; the transparent one leaves the screen's clear pixel, which is what a table entry of
  // clear writes. The window-sized design pictures make this loop a good part of the start-up.
  std::array<Rgba, 256> colour;
  colour.fill(Rgba{0, 0, 0, 255});
  std::copy_n(image.colours.begin(), std::min<std::size_t>(image.colours.size(), colour.size()), colour.begin());
  if (image.transparentIndex >= 0 && image.transparentIndex < static_cast<int>(colour.size()))
    colour[static_cast<std::size_t>(image.transparentIndex)] = kClear;
  for (int y = 0; y < image.height && image.width > 0; ++y) {
    const std::uint8_t* from = image.indices.data() + static_cast<std::size_t>(y) * image.width;
    Rgba* to = &picture.at(image.left, image.top + y);
    for (int x = 0; x < image.width; ++x) to[x] = colour[from[x]];
  }
  // Every table colour is opaque, and the transparent one wholly clear; where the image fills the
  // screen and never uses that one, every pixel is opaque.
  const bool fills = image.left == 0 && image.top == 0 && image.width == image.screenWidth &&
                     image.height == image.screenHeight;
  const bool clearUsed = image.transparentIndex >= 0 && image.transparentIndex < static_cast<int>(colour.size()) &&
                         std::memchr(image.indices.data(), image.transparentIndex, image.indices.size()) != nullptr;
  if (fills && !clearUsed)
    picture.NoteOpaque();
  else
    picture.NoteOpaqueOrClear();
  return picture;
}

std::optional<Picture> DecodeGif(std::span<const std::uint8_t> bytes) {
  std::optional<IndexedImage> image = DecodeGifIndexed(bytes);
  if (!image) return std::nullopt;
  return Compose(*image);
}

GifPicturePtr PictureFromBytes(std::span<const std::uint8_t> bytes, std::size_t count) {
  const std::span<const std::uint8_t> used = bytes.first(std::min(count, bytes.size()));
  std::optional<IndexedImage> image = DecodeGifIndexed(used);
  if (!image) return nullptr;
  auto picture = std::make_shared<GifPicture>();
  picture->bytes.assign(used.begin(), used.end());
  picture->image = std::move(*image);
  return picture;
}

std::optional<Picture> DecodeGifFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxGifFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return std::nullopt;
  return DecodeGif(bytes);
}

}  // namespace kavo
