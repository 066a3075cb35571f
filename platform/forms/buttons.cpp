#include "platform/forms/buttons.h"

#include "platform/errors/errors.h"
#include "platform/forms/container.h"

namespace kavo::forms {

ButtonBase::ButtonBase(Container& host, std::string name, ControlKind kind) : Control(host, std::move(name), kind) {
  props_.backColor = kSysButtonFace;
  props_.foreColor = kSysButtonText;
}

void ButtonBase::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed();
}

void ButtonBase::SetStyle(int style) {
  if (style != 0 && style != 1)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), Name() + ": Style " + std::to_string(style));
  if (style == style_) return;
  style_ = style;
  Changed();
}

void ButtonBase::SetPicture(PicturePtr picture) {
  if (picture == picture_) return;
  picture_ = std::move(picture);
  Changed();
}

void ButtonBase::SetDownPicture(PicturePtr picture) {
  if (picture == downPicture_) return;
  downPicture_ = std::move(picture);
  Changed();
}

void ButtonBase::CopyStateFrom(const Control& source) {
  Control::CopyStateFrom(source);
  if (auto* button = dynamic_cast<const ButtonBase*>(&source)) {
    caption_ = button->caption_;
    style_ = button->style_;
    picture_ = button->picture_;
    downPicture_ = button->downPicture_;
  }
}

CommandButton::CommandButton(Container& host, std::string name)
    : ButtonBase(host, std::move(name), ControlKind::CommandButton) {}

OptionButton::OptionButton(Container& host, std::string name)
    : ButtonBase(host, std::move(name), ControlKind::OptionButton) {}

void OptionButton::SetValue(bool on) {
  if (on == value_) return;
  value_ = on;
  Changed();
  if (!on) return;
  // One chosen option per container.
  if (IsAttached())
    for (Control* c : Host().Children())
      if (auto* other = dynamic_cast<OptionButton*>(c); other && other != this && other->value_) {
        other->value_ = false;
        other->Changed();
      }
  RaiseClick();
}

void OptionButton::ClickedByMouse() {
  if (value_)
    RaiseClick();
  else
    SetValue(true);
}

void OptionButton::CopyStateFrom(const Control& source) {
  ButtonBase::CopyStateFrom(source);
  value_ = false;  // a new member never takes the choice from member 0
}

CheckBox::CheckBox(Container& host, std::string name) : ButtonBase(host, std::move(name), ControlKind::CheckBox) {}

void CheckBox::SetValue(int value) {
  if (value < 0 || value > 2)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), Name() + ": Value " + std::to_string(value));
  if (value == value_) return;
  value_ = value;
  Changed();
  RaiseClick();
}

// A click checks an unchecked box and clears a checked or grey one.
void CheckBox::ClickedByMouse() { SetValue(value_ == 0 ? 1 : 0); }

void CheckBox::CopyStateFrom(const Control& source) {
  ButtonBase::CopyStateFrom(source);
  if (auto* box = dynamic_cast<const CheckBox*>(&source)) value_ = box->value_;
}

}  // namespace kavo::forms
