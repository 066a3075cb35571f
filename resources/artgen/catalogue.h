// Every picture the client uses, with its id or name, its size and how it is drawn. The generator
// writes them all; the build embeds what it wrote.
#pragma once

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "resources/artgen/kit.h"

namespace kavo::art {

struct ArtPiece {
  enum class Kind { Gif, Form };
  Kind kind = Kind::Gif;
  int id = 0;        // GIF resources
  std::string name;  // form pictures
  int width = 0;
  int height = 0;
  std::function<QImage()> draw;

  // Where the piece is written, relative to the output folder: "gif/<id>.gif" or "form/<name>.gif".
  std::string RelativePath() const;
};

std::vector<ArtPiece> BuildCatalogue(const Kit& kit);

}  // namespace kavo::art
