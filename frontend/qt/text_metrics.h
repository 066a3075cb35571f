// How text is laid out in labels and measured for the layer (AutoSize, list rows): one set of
// flags for both, so a label sized to its caption shows all of it.
#pragma once

#include <QFont>
#include <QString>
#include <string_view>

#include "platform/forms/types.h"

namespace kavo::qt {

// Lines break at "\n" or "\r\n"; both become one break.
QString NormaliseLineBreaks(std::string_view utf8);
// Qt alignment and wrapping flags for a caption with the layer's Alignment.
int CaptionFlags(int alignment, bool wrap);
// Size in pixels; wrapWidthPx > 0 wraps within that width. An empty text is one line high.
forms::SizeF MeasureTextPx(const QFont& font, std::string_view utf8, double wrapWidthPx);

}  // namespace kavo::qt
