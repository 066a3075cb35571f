// A text box laid out for the screen: its text (or password characters) in its font, scrolled so
// the caret stays in view, with the selection and caret positions the layer counts in characters.
// The painter draws it; the window asks it where the caret is, so an input method opens its
// candidate list beside the caret.
#pragma once

#include <QFont>
#include <QRectF>
#include <QTextLayout>

class QPainter;

namespace kavo::forms {
class TextBox;
}

namespace kavo::qt {

class TextBoxView {
 public:
  // preedit: what an input method is composing, shown underlined at the caret.
  TextBoxView(const forms::TextBox& box, const QFont& font, const QString& preedit = {});
  TextBoxView(const TextBoxView&) = delete;
  TextBoxView& operator=(const TextBoxView&) = delete;

  // Text and, when focused, the selection and the caret; clipped to the inside.
  void Draw(QPainter& p, bool focused, bool showCaret) const;
  // The caret in pixels of the form's client area.
  QRectF CaretRect() const;
  // The inside (within the border), in the same pixels.
  QRectF Inside() const { return inside_; }

 private:
  const forms::TextBox& box_;
  QRectF inside_;
  QTextLayout layout_;
  QPointF origin_;
  int caret_ = 0;  // UTF-16 positions in the layout's text
  int selFrom_ = 0;
  int selTo_ = 0;
};

}  // namespace kavo::qt
