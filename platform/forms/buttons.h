// Push, option and check buttons. Each has a Caption and, in the graphical style (Style 1),
// pictures for its up and down looks. Their Click comes from the left button only; an option
// button's Value set to True clears the other option buttons of its container and raises Click;
// a check box's Value (0 unchecked, 1 checked, 2 grey) raises Click when it changes.
#pragma once

#include <string>

#include "platform/forms/control.h"

namespace kavo::forms {

class ButtonBase : public Control {
 public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // 0 standard, 1 graphical.
  int Style() const { return style_; }
  void SetStyle(int style);
  PicturePtr Picture() const { return picture_; }
  void SetPicture(PicturePtr picture);
  PicturePtr DownPicture() const { return downPicture_; }
  void SetDownPicture(PicturePtr picture);

  bool CanTakeFocus() const override { return true; }

 protected:
  ButtonBase(Container& host, std::string name, ControlKind kind);
  bool ClickButton(int button) const override { return button == kLeftButton; }
  void CopyStateFrom(const Control& source) override;

 private:
  std::string caption_;
  int style_ = 0;
  PicturePtr picture_;
  PicturePtr downPicture_;
};

class CommandButton : public ButtonBase {
 public:
  CommandButton(Container& host, std::string name);

 protected:
  bool HasDblClick() const override { return false; }
};

class OptionButton : public ButtonBase {
 public:
  OptionButton(Container& host, std::string name);

  bool Value() const { return value_; }
  void SetValue(bool on);

 protected:
  void ClickedByMouse() override;
  void CopyStateFrom(const Control& source) override;

 private:
  bool value_ = false;
};

class CheckBox : public ButtonBase {
 public:
  CheckBox(Container& host, std::string name);

  int Value() const { return value_; }
  // 0, 1 or 2; otherwise RuntimeError 380.
  void SetValue(int value);

 protected:
  bool HasDblClick() const override { return false; }
  void ClickedByMouse() override;
  void CopyStateFrom(const Control& source) override;

 private:
  int value_ = 0;
};

}  // namespace kavo::forms
