/*
 * Turns a picture into palette indices with Quantise and writes them as a single-image GIF. giflib
 * writes as it goes, so the calls must follow the order of the format: version, screen with the
 * global colours, transparency, image descriptor, rows, close. The first failure ends the work and
 * comes back as text.
 */
#include "resources/artgen/gif_write.h"

#include <gif_lib.h>

#include <memory>

#include "resources/artgen/quantise.h"

namespace kavo::art {
namespace {

struct MapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// giflib accepts only colour maps whose size is a power of two: 200 colours give 256, and 0 or 1
// give 2.
int PowerOfTwoAtLeast(int n) {
  int size = 2;
  while (size < n) size *= 2;
  return size;
}

}  // namespace

std::string WriteGif(const std::string& path, const QImage& image) {
  const IndexedPicture picture = Quantise(image);
  const int colours = static_cast<int>(picture.palette.size());
  std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(PowerOfTwoAtLeast(colours), nullptr));
  if (!map) return "cannot make a colour map";
  // Blackens the padding too, such as entries 200 to 255 of the example above.
  for (int i = 0; i < map->ColorCount; ++i) map->Colors[i] = GifColorType{0, 0, 0};
  for (int i = 0; i < colours; ++i)
    map->Colors[i] = GifColorType{picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};

  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return std::string("cannot create ") + path + ": " + GifErrorString(error);
  // The text is built before closing, because EGifCloseFile frees gif along with its error code.
  auto fail = [&](const char* step) {
    int close_error = 0;
    const std::string text = std::string(step) + " failed for " + path + ": " + GifErrorString(gif->Error);
    EGifCloseFile(gif, &close_error);
    return text;
  };

  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map.get()) == GIF_ERROR)
    return fail("screen descriptor");
  // A negative index means no transparency. The extension applies to the image that follows, so it
  // goes before the descriptor.
  if (picture.transparent_index >= 0) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    control.DelayTime = 0;
    control.TransparentColor = picture.transparent_index;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR)
      return fail("graphics control extension");
  }
  if (EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_ERROR)
    return fail("image descriptor");
  // EGifPutLine wants a writable row, and picture is const.
  std::vector<GifPixelType> row(static_cast<std::size_t>(picture.width));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x)
      row[static_cast<std::size_t>(x)] = picture.indices[static_cast<std::size_t>(y) * picture.width + x];
    if (EGifPutLine(gif, row.data(), picture.width) == GIF_ERROR) return fail("pixel row");
  }
  if (EGifCloseFile(gif, &error) == GIF_ERROR) return std::string("closing ") + path + ": " + GifErrorString(error);
  return {};
}

}  // namespace kavo::art
