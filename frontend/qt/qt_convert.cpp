#include "frontend/qt/qt_convert.h"

#include <QFontDatabase>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "frontend/qt/font_configuration.h"

namespace kavo::qt {

QColor ToQColor(forms::VbColor color) { return ToQColor(forms::ColorToRgba(color)); }

QColor ToQColor(Rgba rgba) { return QColor(rgba.r, rgba.g, rgba.b, rgba.a); }

QImage WrapAsQImage(const Picture& picture) {
  if (picture.empty()) return {};
  // A pixel is the native word 0xAARRGGBB, straight: exactly QImage's ARGB32.
  static_assert(sizeof(Rgba) == 4);
  return QImage(reinterpret_cast<const uchar*>(picture.pixels().data()), picture.width(), picture.height(),
                picture.width() * 4, QImage::Format_ARGB32);
}

QImage ToQImage(const Picture& picture) {
  if (picture.empty()) return {};
  // Converted here rather than by QImage::convertToFormat, which hands a window-sized picture to
  // Qt's pool of painting threads: a dozen threads started, and their memory kept, for one copy.
  QImage image(picture.width(), picture.height(), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  for (int y = 0; y < picture.height(); ++y) {
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
    const Rgba* from = &picture.at(0, y);
    for (int x = 0; x < picture.width(); ++x) {
      const Rgba p = from[x];
      to[x] = p.a == 255 ? qRgb(p.r, p.g, p.b) : qPremultiply(qRgba(p.r, p.g, p.b, p.a));
    }
  }
  return image;
}

QImage ToPaintableQImage(const Picture& picture) {
  if (picture.empty()) return {};
  // Straight and premultiplied are the same words where every pixel is opaque or all zero, as
  // decoded GIFs are (their clear pixels are zero): then the picture's own memory is the image.
  // Only a picture nobody vouched for is looked at pixel by pixel (a window-sized one takes a
  // good part of a millisecond).
  const bool asIs = picture.OpaqueOrClear() ||
                    std::all_of(picture.pixels().begin(), picture.pixels().end(),
                                [](const Rgba& p) { return p.a == 255 || p == Rgba{}; });
  if (!asIs) return ToQImage(picture);
  return QImage(reinterpret_cast<const uchar*>(picture.pixels().data()), picture.width(), picture.height(),
                picture.width() * 4, QImage::Format_ARGB32_Premultiplied);
}

Picture FromQImage(const QImage& image) {
  if (image.isNull()) return {};
  QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  Picture out(argb.width(), argb.height());
  for (int y = 0; y < argb.height(); ++y)
    std::memcpy(&out.at(0, y), argb.constScanLine(y), static_cast<std::size_t>(argb.width()) * 4);
  return out;
}

namespace {

// 宋体 and 新宋体 give every Latin letter, digit and blank the same half width.
bool IsHalfWidthFixedFont(std::string_view name) {
  return name == "宋体" || name == "新宋体" || name == "SimSun" || name == "NSimSun";
}

// Whether the font database has the family. Asking is a fontconfig search (for a family it lacks,
// a search for what stands in for it): each name is asked once, whatever sizes and styles follow.
bool HasFamily(const QString& family) {
  static std::vector<std::pair<QString, bool>> known;
  for (const auto& [name, has] : known)
    if (name == family) return has;
  known.emplace_back(family, QFontDatabase::hasFamily(family));
  return known.back().second;
}

QFont ResolveQFont(const forms::StdFont& font, double twipsPerPixelY) {
  AwaitFontConfiguration();
  const QString name = ToQString(font.Name);
  QFont f;
  if (!name.isEmpty() && HasFamily(name))
    f.setFamilies({name, QString::fromLatin1(kCjkFontFamily)});
  else if (IsHalfWidthFixedFont(font.Name) && HasFamily(QString::fromLatin1(kCjkMonoFontFamily)))
    f.setFamilies({QString::fromLatin1(kCjkMonoFontFamily), QString::fromLatin1(kCjkFontFamily)});
  else
    f.setFamilies({QString::fromLatin1(kCjkFontFamily)});
  const double px = font.Size * 20.0 / (twipsPerPixelY > 0 ? twipsPerPixelY : 15.0);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.Strikethrough);
  return f;
}

struct ResolvedFont {
  forms::StdFont font;
  double twipsPerPixelY;
  QFont qfont;
};

}  // namespace

const QFont& ToQFont(const forms::StdFont& font, double twipsPerPixelY) {
  // Asking the font database is a fontconfig search: do it once per font. A table uses a handful of
  // fonts, so a plain list is both the smallest and the quickest store; entries never move (deque).
  static std::deque<ResolvedFont> resolved;
  for (const ResolvedFont& r : resolved)
    if (r.twipsPerPixelY == twipsPerPixelY && r.font == font) return r.qfont;
  resolved.push_back({font, twipsPerPixelY, ResolveQFont(font, twipsPerPixelY)});
  return resolved.back().qfont;
}

QString ToQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

QRect ToQRect(const forms::RectF& r) {
  const int l = static_cast<int>(std::lround(r.x)), t = static_cast<int>(std::lround(r.y));
  const int rr = static_cast<int>(std::lround(r.Right())), b = static_cast<int>(std::lround(r.Bottom()));
  return QRect(l, t, std::max(0, rr - l), std::max(0, b - t));
}

}  // namespace kavo::qt
