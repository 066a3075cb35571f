// A label's caption drawn as QPainter::drawText(rect, flags, text) draws it, pixel for pixel, from
// a layout kept for the caption, its font and its box: a caption painted again (a clock counting
// down each turn, a name a card slides over) is neither shaped nor laid out again, and a new one
// finds its font ready instead of looking it up in the font database at every paint.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace kavo::qt {

// flags: a horizontal alignment, Qt::AlignTop and Qt::TextWordWrap (CaptionFlags with wrapping).
// Other flags, and text the kept layout does not cover (tab stops, right-to-left, decorated
// fonts, length variants), are drawn by QPainter::drawText itself. Sets the painter's font.
void DrawCaption(QPainter& p, const QRect& r, int flags, const QString& text, const QFont& font);

// Layouts kept (for tests).
int KeptCaptionLayouts();

}  // namespace kavo::qt
