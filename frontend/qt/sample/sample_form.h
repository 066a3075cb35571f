// A form that exercises the front end's painting and input: a picture box with a drawn picture,
// labels in Chinese, a list box with more rows than it shows, a text box and a button. The sample
// window shows it; the rendering tests paint it.
#pragma once

#include <memory>

#include "platform/forms/forms.h"

namespace kavo::qt::sample {

// Colours the picture is made of, so a test can look for them.
inline constexpr forms::VbColor kFeltColor = forms::VbRgb(24, 110, 64);
inline constexpr forms::VbColor kFormColor = forms::VbRgb(236, 233, 216);

// The picture shown in Pic1: green felt with a playing card on it (its top left 24 × 24 pixels are
// plain felt).
PicturePtr MakeTablePicture(int width, int height);

class SampleForm : public forms::Form {
 public:
  explicit SampleForm(forms::Desktop& desktop);

  forms::PictureBox Pic1;
  forms::Label lblTitle;
  forms::Label lblHint;
  forms::ListBox lstPlayers;
  forms::TextBox txtChat;
  forms::CommandButton cmdSend;
  forms::Label lblLog;

  void Form_Load() override;
};

}  // namespace kavo::qt::sample
