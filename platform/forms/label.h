// The label: a caption in a font, left, right or centred, transparent or opaque; AutoSize fits the
// control to its text (WordWrap keeps the width and grows the height). Text is measured by the
// front end, or estimated when there is none. A graphical control: it takes clicks, not the focus.
#pragma once

#include "platform/forms/control.h"

namespace kavo::forms {

class Label : public Control {
 public:
  Label(Container& host, std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  int Alignment() const { return alignment_; }
  void SetAlignment(int alignment);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  void SetFont(const StdFont& font) override;
  void SetWidth(double v) override;

  bool IsWindowed() const override { return false; }

 protected:
  void CopyStateFrom(const Control& source) override;

 private:
  void Fit();

  std::string caption_;
  int alignment_ = kAlignLeft;
  bool autoSize_ = false;
  bool wordWrap_ = false;
};

}  // namespace kavo::forms
