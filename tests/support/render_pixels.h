// Reading the pixels of a rendered form against the pictures it shows, for the rendering tests:
// the client's own pictures, decoded as the client decodes them, and pixel comparisons.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/picture/gif_decode.h"
#include "platform/picture/picture.h"
#include "platform/resources/resources.h"

namespace kavo::testing {

// A picture of a window's design.
inline PicturePtr Form(std::string_view name) {
  auto pic = LoadFormPicture(name);
  EXPECT_TRUE(pic) << name;
  return pic ? std::make_shared<const Picture>(std::move(*pic)) : nullptr;
}

// A GIF resource by id.
inline Picture Resource(int id) {
  auto bytes = FindResource("GIF", id);
  EXPECT_TRUE(bytes) << id;
  return bytes ? DecodeGif(*bytes).value_or(Picture()) : Picture();
}

inline QColor Pixel(const QImage& img, double x, double y) {
  return img.pixelColor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

inline QColor Of(const Picture& pic, int x, int y) {
  const Rgba p = pic.at(x, y);
  return QColor(p.r, p.g, p.b);
}

// Equal but for the rounding of the premultiplied image the front end paints into.
inline ::testing::AssertionResult Near(const QColor& got, const QColor& want) {
  if (std::abs(got.red() - want.red()) <= 2 && std::abs(got.green() - want.green()) <= 2 &&
      std::abs(got.blue() - want.blue()) <= 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.name().toStdString() << ", want " << want.name().toStdString();
}

// Whether the rendered image shows the picture's pixel (px, py) with the picture's top left at
// (left, top), allowing the one-pixel rounding of a fractional place.
inline ::testing::AssertionResult ShowsAt(const QImage& img, const Picture& pic, double left, double top, int px, int py) {
  const QColor want = Of(pic, px, py);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Near(Pixel(img, std::floor(left) + px + dx, std::floor(top) + py + dy), want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "picture pixel " << px << "," << py << " not at " << left + px << ","
                                       << top + py << ": " << Near(Pixel(img, left + px, top + py), want).message();
}

}  // namespace kavo::testing
