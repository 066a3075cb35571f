// Text measured as the real windows measure it, for rendering tests: labels that size themselves
// to their text then show all of it, as they do on the screen.
#pragma once

#include <string_view>

#include "frontend/qt/qt_convert.h"
#include "frontend/qt/text_metrics.h"
#include "platform/forms/desktop.h"

namespace kavo::testing {

struct QtMeasure : forms::FrontEnd {
  int ShowMsgBox(const forms::MsgBoxRequest& request) override { return forms::OffscreenMsgBox(request); }
  forms::SizeF MeasureText(const forms::StdFont& font, std::string_view text, double wrapWidthPx) override {
    return qt::MeasureTextPx(qt::ToQFont(font, 15), text, wrapWidthPx);
  }
};

}  // namespace kavo::testing
