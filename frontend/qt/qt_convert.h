// The few translations between the forms layer's plain values and Qt's: VB colour numbers, decoded
// pictures, StdFont, UTF-8 text and fractional pixel rectangles. Painting, measuring and input all
// go through these, so text measured for a label's AutoSize is the text that is drawn.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

#include "platform/forms/types.h"
#include "platform/picture/picture.h"

namespace kavo::qt {

// The font every Chinese text falls back to, and the one used for names not installed here
// (the system's forms ask for Windows fonts such as 宋体).
inline constexpr const char* kCjkFontFamily = "WenQuanYi Micro Hei";
// The same face with fixed-width Latin letters, digits and blanks (each half a Chinese character),
// in place of the Windows fonts that are built that way, so texts padded with blanks line up.
inline constexpr const char* kCjkMonoFontFamily = "WenQuanYi Micro Hei Mono";

QColor ToQColor(forms::VbColor color);
QColor ToQColor(Rgba rgba);

// A copy in premultiplied ARGB, the format QPainter draws fastest.
QImage ToQImage(const Picture& picture);
// A view of the pixels without a copy (straight ARGB); valid while the picture is neither changed
// nor destroyed.
QImage WrapAsQImage(const Picture& picture);
// Premultiplied ARGB for painting: a view of the picture's own pixels, valid as WrapAsQImage's, where
// they already are premultiplied (every pixel opaque or all zero); a ToQImage copy otherwise.
QImage ToPaintableQImage(const Picture& picture);
// Back to the layer's straight pixels.
Picture FromQImage(const QImage& image);

// The font at its pixel size: Size points are Size × 20 twips, so twipsPerPixelY fixes the pixels
// whatever DPI the screen reports, as the layer's layout assumes. Resolved once per font and kept.
const QFont& ToQFont(const forms::StdFont& font, double twipsPerPixelY);

QString ToQString(std::string_view utf8);
std::string ToUtf8(const QString& text);

// Rounds each edge, so adjacent rectangles stay adjacent.
QRect ToQRect(const forms::RectF& r);

}  // namespace kavo::qt
