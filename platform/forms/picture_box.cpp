#include "platform/forms/picture_box.h"

#include <algorithm>

#include "platform/forms/form.h"

namespace kavo::forms {

PictureBox::PictureBox(Container& host, std::string name)
    : Control(host, std::move(name), ControlKind::PictureBox), Container(host.HostForm()) {
  // The toolkit's design defaults: a fixed single border and the dialog face colour.
  props_.borderStyle = 1;
  props_.backColor = kSysButtonFace;
  props_.foreColor = kSysButtonText;
}

PictureBox::~PictureBox() = default;

void PictureBox::SetAutoSize(bool on) {
  if (on == autoSize_) return;
  autoSize_ = on;
  FitToPicture();
  Changed();
}


SizeF PictureBox::ClientSizePx() const {
  RectF r = RectPx();
  double b = BorderPx();
  return {std::max(0.0, r.w - 2 * b), std::max(0.0, r.h - 2 * b)};
}

RectF PictureBox::ClientRectPx() const {
  RectF r = RectPx();
  double b = BorderPx();
  return {r.x + b, r.y + b, std::max(0.0, r.w - 2 * b), std::max(0.0, r.h - 2 * b)};
}

void PictureBox::ContainerChanged() {
  FitToPicture();
  Changed();
}

void PictureBox::PictureReassigned() {
  const double w = props_.width, h = props_.height;
  FitToPicture();
  if (props_.width != w || props_.height != h) Changed();
}

void PictureBox::FitToPicture() {
  const SizeF pic = PictureSizePx();
  if (!autoSize_ || pic.w <= 0 || pic.h <= 0 || !IsAttached()) return;
  double b = BorderPx();
  props_.width = (pic.w + 2 * b) * Host().UnitsPerPixelX();
  props_.height = (pic.h + 2 * b) * Host().UnitsPerPixelY();
}

void PictureBox::CopyStateFrom(const Control& source) {
  Control::CopyStateFrom(source);
  if (auto* box = dynamic_cast<const PictureBox*>(&source)) {
    SetScaleMode(box->ScaleMode());
    autoSize_ = box->autoSize_;
    autoRedraw_ = box->autoRedraw_;
    SetPicture(box->Picture());
  }
}

}  // namespace kavo::forms
