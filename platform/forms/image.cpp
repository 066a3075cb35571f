#include "platform/forms/image.h"

#include "platform/forms/container.h"

namespace kavo::forms {

Image::Image(Container& host, std::string name) : Control(host, std::move(name), ControlKind::Image) {
  props_.backStyle = kBackTransparent;
}

void Image::SetPicture(PicturePtr picture) {
  if (picture == picture_) return;
  picture_ = std::move(picture);
  if (!stretch_) FitToPicture();
  Changed();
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
