// Reading the pixels of a rendered form against the pictures it shows, for the rendering tests:
// the client's own pictures, decoded as the client decodes them, and pixel comparisons.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "frontend/qt/qt_convert.h"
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

// The share of the picture's pixels in the part (fractions x0..x1, y0..y1 of it) that show where
// the picture is drawn stretched over the rectangle as the front end draws a stretched image.
inline double StretchedShare(const QImage& shown, const Picture& pic, double left, double top, double width,
                             double height, double x0, double y0, double x1, double y1) {
  QImage want(shown.size(), QImage::Format_ARGB32);
  want.fill(Qt::transparent);
  QPainter painter(&want);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRectF(left, top, width, height), qt::ToQImage(pic));
  painter.end();
  int same = 0, all = 0;
  for (int y = static_cast<int>(top + y0 * height); y < static_cast<int>(top + y1 * height); ++y)
    for (int x = static_cast<int>(left + x0 * width); x < static_cast<int>(left + x1 * width); ++x) {
      const QColor w = want.pixelColor(x, y);
      if (w.alpha() < 255) continue;
      ++all;
      const QColor g = shown.pixelColor(x, y);
      if (std::abs(g.red() - w.red()) + std::abs(g.green() - w.green()) + std::abs(g.blue() - w.blue()) <= 12) ++same;
    }
  return all ? static_cast<double>(same) / all : 0;
}

}  // namespace kavo::testing
