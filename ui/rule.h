// The rules window: the game's rules as one block of text from "rule.ini" in the program folder
// (the whole file, in the ANSI code page), so an installation can change them without a new
// program. Read once, when the window is first used; hiding keeps the text.
#pragma once

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class rule : public ClientForm {
 public:
  rule(forms::Desktop& desktop, Client& client);

  void Form_Load() override;
  void Form_MouseDown(int button, int shift, double x, double y) override;
  void Form_MouseMove(int button, int shift, double x, double y) override;
  void Image_close_MouseMove();
  void Image_close_Click();

  forms::Label Label2;        // the rules text
  forms::Image Image_close;   // Tag "0": normal picture, "1": hover picture
};

}  // namespace kavo
