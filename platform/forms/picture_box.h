// The picture box: a control that is itself a container with its own scale (twips or pixels), a
// background picture and a persistent image (PaintPicture, Cls). The table surface Pic1 is one.
#pragma once

#include "platform/forms/container.h"
#include "platform/forms/control.h"

namespace kavo::forms {

class PictureBox : public Control, public Container {
 public:
  PictureBox(Container& host, std::string name);
  ~PictureBox() override;

  // Sizes the box to its picture (plus border) whenever the picture changes.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  // Kept for the system's code; the persistent image is always kept.
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool on) { autoRedraw_ = on; }

  RectF ClientRectPx() const override;
  bool CanTakeFocus() const override { return true; }
  Container* AsContainer() override { return this; }
  const Container* AsContainer() const override { return this; }

 protected:
  SizeF ClientSizePx() const override;
  const StdFont& ContainerFont() const override { return Font(); }
  void ContainerChanged() override;
  void PictureReassigned() override;
  void CopyStateFrom(const Control& source) override;

 private:
  void FitToPicture();

  bool autoSize_ = false;
  bool autoRedraw_ = false;
};

}  // namespace kavo::forms
