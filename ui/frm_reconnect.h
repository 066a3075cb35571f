// The reconnection window. The link watch loads it, hidden, when the connection drops after an
// accepted login; its two timers are the whole mechanism: a short countdown, then one reconnection
// attempt every 3 seconds, 21 in all, and then the give-up that hands the table back to the lobby.
// Nothing shows it, so the attempts run without a window on the screen; its buttons act only if
// it is made visible.
#pragma once

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class frmReconnect : public ClientForm {
 public:
  frmReconnect(forms::Desktop& desktop, Client& client);

  void Form_Load() override;
  void TimerReconnect_Timer();
  void TimerCount_Timer();
  void pbReconnect_Click();
  void pbCancel_Click();

  forms::Timer TimerReconnect{*this, "TimerReconnect"};
  forms::Timer TimerCount{*this, "TimerCount"};
  forms::Label lbReconnect{*this, "lbReconnect"};
  forms::Label lbTime{*this, "lbTime"};
  forms::PictureBox pbReconnect{*this, "pbReconnect"};
  forms::PictureBox pbCancel{*this, "pbCancel"};

 private:
  // The countdown is over (or skipped by the button): the attempts begin, out of sight.
  void StartAttempts();
  void GiveUp();
};

}  // namespace kavo
