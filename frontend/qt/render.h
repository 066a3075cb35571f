// Renders a form's client area to an image with the windows' own painting code, without showing
// a window: what rendering tests look at (and what a screenshot would show).
#pragma once

#include <QImage>
#include <QString>

namespace kavo::forms {
class Form;
}

namespace kavo::qt {

// The client area at its pixel size; the focused control is drawn focused when the form is the
// active one. Needs a QGuiApplication (fonts).
QImage RenderForm(const forms::Form& form);
// RenderForm into a PNG file; false when it cannot be written.
bool RenderFormToPng(const forms::Form& form, const QString& path);

}  // namespace kavo::qt
