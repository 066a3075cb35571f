#include "platform/forms/image.h"

#include "platform/forms/container.h"

namespace kavo::forms {

Image::Image(Container& host, std::string name) : Control(host, std::move(name), ControlKind::Image) {
  props_.backStyle = kBackTransparent;
}

void Image::SetPicture(PicturePtr picture) {
  // Without Stretch every assignment sizes the image to its picture, also one of the picture it
  // already shows after its size was set; nothing else changes then, so nothing is redrawn.
  const bool same = picture == picture_;
  const double w = props_.width, h = props_.height;
  picture_ = std::move(picture);
  if (!stretch_) FitToPicture();
  if (!same || props_.width != w || props_.height != h) Changed();
}

void Image::SetStretch(bool on) {
  if (on == stretch_) return;
  stretch_ = on;
  if (!stretch_) FitToPicture();
  Changed();
}

void Image::FitToPicture() {
  if (!picture_ || picture_->empty() || !IsAttached()) return;
  props_.width = picture_->width() * Host().UnitsPerPixelX();
  props_.height = picture_->height() * Host().UnitsPerPixelY();
}

void Image::CopyStateFrom(const Control& source) {
  Control::CopyStateFrom(source);
  if (auto* image = dynamic_cast<const Image*>(&source)) {
    picture_ = image->picture_;
    stretch_ = image->stretch_;
  }
}

}  // namespace kavo::forms
