// The table of pictures the build embeds into the program (generated from the art folder by
// kavo_embed). Only the resource lookup reads it; everything else asks resources.h.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kavo::embedded {

struct EmbeddedFile {
  int id;                 // GIF resources: the numeric id
  std::string_view name;  // form pictures: "<Form>.<control>"
  const char* bytes;
  std::size_t size;
};

// Sorted by id.
std::span<const EmbeddedFile> GifResources();
// Sorted by name.
std::span<const EmbeddedFile> FormPictures();

}  // namespace kavo::embedded
