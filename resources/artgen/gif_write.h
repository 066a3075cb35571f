// Writes a drawn picture as a one-image GIF89a with giflib's encoder, after reducing it to a palette
// (quantise.h). Only the art generator writes GIFs this way; the client reads them back with the
// platform's decoder.
#pragma once

#include <QImage>
#include <string>

namespace kavo::art {

// Returns an error text, empty on success.
std::string WriteGif(const std::string& path, const QImage& image);

}  // namespace kavo::art
