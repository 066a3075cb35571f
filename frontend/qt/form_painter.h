// Paints a form's client area from its control tree: the form's colour, picture and canvas, then
// every control in paint order (graphical controls under windowed ones, each layer in z-order),
// recursing into picture boxes. The window and the offscreen renderer share this code, so a
// rendering test sees what a user sees.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace kavo::forms {
class Control;
class Form;
}  // namespace kavo::forms

namespace kavo::qt {

class PictureCache;

// What the picture depends on beyond the model.
struct PaintState {
  // The control with the keyboard focus, when its window is the active one.
  const forms::Control* focused = nullptr;
  // A button held down under the pointer (drawn pressed).
  const forms::Control* pressed = nullptr;
  bool showCaret = true;
  // What an input method is composing in the focused text box, not yet text of the box.
  QString preedit;
  // The part being painted; controls outside it are skipped. Null: all of it.
  QRect exposed;
};

void PaintForm(QPainter& p, const forms::Form& form, PictureCache& pictures, const PaintState& state);

}  // namespace kavo::qt
