// The sound settings window: four switches (background music, system sounds, function sounds, the
// table colour), each taking effect at once, and OK and Cancel. Cancel turns back every switch
// clicked an odd number of times since the window was last closed with OK or Cancel. Nothing is
// saved: every run starts with the sounds on and the normal table.
#pragma once

#include <array>

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class VosSet : public ClientForm {
 public:
  VosSet(forms::Desktop& desktop, Client& client);

  void Form_Load() override;
  // 0 OK, 1 Cancel.
  void Command1_Click(int index);
  // The switches, by option: 0 music, 1 system sounds, 2 function sounds, 3 table colour.
  void Command2_Click(int index);

  forms::ControlArray<forms::CommandButton> Command1{*this, "Command1", 2};
  forms::ControlArray<forms::CommandButton> Command2{*this, "Command2", 1};
  // Option i was clicked an odd number of times since the window was loaded or last closed.
  std::array<bool, 4> OptionChanged{};

 private:
  void SwitchOption(int option);
  // A switch of options 0 to 2 shows 174 while its setting is on and 175 while it is off.
  void ShowSwitch(int option, bool on);
  void SetButtonPicture(forms::CommandButton& button, int item);
};

}  // namespace kavo
