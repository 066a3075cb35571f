/*
 * Keeps a label's text and layout settings and, under AutoSize, fits its size to the text. Setters
 * that affect the measured size store the new value first and then run Fit, which measures in
 * pixels and writes the size back in the container's units. Alignment leaves the measured size
 * alone, so it only asks for a repaint.
 */
#include "platform/forms/label.h"

#include "platform/errors/errors.h"
#include "platform/forms/container.h"
#include "platform/forms/desktop.h"

namespace kavo::forms {

Label::Label(Container& host, std::string name) : Control(host, std::move(name), ControlKind::Label) {
  props_.backColor = kSysButtonFace;
  props_.foreColor = kSysButtonText;
}

void Label::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Fit();
  Changed();
}

void Label::SetAlignment(int alignment) {
  if (alignment < kAlignLeft || alignment > kAlignCenter)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), Name() + ": Alignment " + std::to_string(alignment));
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed();
}

void Label::SetAutoSize(bool on) {
  if (on == autoSize_) return;
  autoSize_ = on;
  Fit();
  Changed();
}

void Label::SetWordWrap(bool on) {
  if (on == wordWrap_) return;
  wordWrap_ = on;
  Fit();
  Changed();
}

void Label::SetFont(const StdFont& font) {
  Control::SetFont(font);
  Fit();
}

// Only wrapped text has a height that depends on the width, so only then is it measured again.
void Label::SetWidth(double v) {
  Control::SetWidth(v);
  if (wordWrap_) Fit();
}

// Needs the control attached, since both the unit scale and the text measuring come from its
// surroundings. At 15 units per pixel, a width of 3000 wraps the text at 200 pixels.
void Label::Fit() {
  if (!autoSize_ || !IsAttached()) return;
  const Container& host = Host();
  Desktop& d = desktop();
  if (wordWrap_) {
    // The width stays; the height grows or shrinks to the wrapped text.
    SizeF s = d.MeasureText(props_.font, caption_, props_.width / host.UnitsPerPixelX());
    props_.height = s.h * host.UnitsPerPixelY();
  } else {
    SizeF s = d.MeasureText(props_.font, caption_, 0);
    props_.width = s.w * host.UnitsPerPixelX();
    props_.height = s.h * host.UnitsPerPixelY();
  }
  Changed();
}

void Label::CopyStateFrom(const Control& source) {
  Control::CopyStateFrom(source);
  if (auto* label = dynamic_cast<const Label*>(&source)) {
    caption_ = label->caption_;
    alignment_ = label->alignment_;
    autoSize_ = label->autoSize_;
    wordWrap_ = label->wordWrap_;
  }
}

}  // namespace kavo::forms
