// The player card: a small window with a player's nickname, sex, location, points, level and
// counts of logins, disconnects, wins and losses, opened over a seat's portrait or labels and
// hidden again when the pointer reaches one of the table's surfaces.
#pragma once

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class Information : public ClientForm {
 public:
  Information(forms::Desktop& desktop, Client& client);
  void Form_Load() override;

  // The values beside the row titles of the art, top to bottom.
  forms::ControlArray<forms::Label> Inf;
};

// The table's surfaces hide the card (the table and the bottom bar also put the buttons' normal
// pictures back, see ui/hover.h); the top bar only hides it.
void HideInformationCard(Client& c);
void imgDinglan_MouseMove(Client& c, int button, int shift, float x, float y);

}  // namespace kavo
