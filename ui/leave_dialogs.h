// The two windows that take the user away from the table: the leave confirmation, which asks
// before leaving (and warns during a hand), and the must-leave notice, whose text its opener
// writes, with the way back to the lobby or a last look at the table.
#pragma once

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class frmExit : public ClientForm {
 public:
  frmExit(forms::Desktop& desktop, Client& client);

  void Form_Load() override;
  void Form_MouseMove(int button, int shift, double x, double y) override;
  void pbCloseMe_MouseMove();
  void pbCancel_MouseMove();
  void pbCloseMe_Click();
  void pbCancel_Click();

  forms::Image Image_exit1{*this, "Image_exit1"};
  forms::Image Image_exit2{*this, "Image_exit2"};
  forms::Image Image_exit3{*this, "Image_exit3"};
  forms::PictureBox pbCloseMe{*this, "pbCloseMe"};
  forms::PictureBox pbCancel{*this, "pbCancel"};
};

class frmOtherExit : public ClientForm {
 public:
  frmOtherExit(forms::Desktop& desktop, Client& client);

  void Form_Load() override;
  void imgOK_Click();
  void imgCancel_Click();

  forms::Label Label1{*this, "Label1"};  // the notice's text
  forms::Image imgOK{*this, "imgOK"};
  forms::Image imgCancel{*this, "imgCancel"};
};

// Picks the confirmation's message for the moment it opens: the warning during the user's own
// hand, the plain question otherwise.
void ChooseExitMessage(Client& c, frmExit& w);

}  // namespace kavo
