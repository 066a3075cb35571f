// The image control: a picture shown at its own size (Stretch off, and then the control takes the
// picture's size) or stretched over the control (Stretch on). A graphical control: drawn under
// the windowed controls of its container, never takes the focus.
#pragma once

#include "platform/forms/control.h"

namespace kavo::forms {

class Image : public Control {
 public:
  Image(Container& host, std::string name);

  PicturePtr Picture() const { return picture_; }
  // Stretch off: the control takes the picture's size (in its container's unit). An empty picture
  // leaves the size as it is.
  void SetPicture(PicturePtr picture);
  bool Stretch() const { return stretch_; }
  // Turning Stretch off sizes the control to its picture.
  void SetStretch(bool on);

  bool IsWindowed() const override { return false; }

 protected:
  void CopyStateFrom(const Control& source) override;

 private:
  void FitToPicture();

  PicturePtr picture_;
  bool stretch_ = false;
};

}  // namespace kavo::forms
