/*
 * Turns captions into Qt text and flags and measures them with those same flags, so that measuring
 * and drawing break lines alike.
 */
#include "frontend/qt/text_metrics.h"

#include <QFontMetricsF>
#include <cmath>

#include "frontend/qt/qt_convert.h"

namespace kavo::qt {

QString NormaliseLineBreaks(std::string_view utf8) {
  QString s = ToQString(utf8);
  // Pairs go first: otherwise "a\r\nb" would become "a\n\nb", with two breaks.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

int CaptionFlags(int alignment, bool wrap) {
  int h = Qt::AlignLeft;
  if (alignment == forms::kAlignRight) h = Qt::AlignRight;
  if (alignment == forms::kAlignCenter) h = Qt::AlignHCenter;
  return h | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
}

forms::SizeF MeasureTextPx(const QFont& font, std::string_view utf8, double wrapWidthPx) {
  QFontMetricsF fm(font);
  const QString text = NormaliseLineBreaks(utf8);
  if (text.isEmpty()) return {0, std::ceil(fm.height())};
  const bool wrap = wrapWidthPx > 0;
  // Without wrapping the room is practically unbounded, so only the text's own breaks end a line.
  const QRectF room(0, 0, wrap ? wrapWidthPx : 1e6, 1e6);
  const QRectF r = fm.boundingRect(room, CaptionFlags(forms::kAlignLeft, wrap), text);
  // Rounded up, so 40.2 gives 41 and no fraction is cut off.
  return {std::ceil(r.width()), std::ceil(r.height())};
}

}  // namespace kavo::qt
