// The illegal-play notice: a small topmost window whose picture tells the user that the raised
// cards cannot go out. The own play shows it and hides it again when a play goes out; a click on
// the boxes drawn at its top right hides it.
#pragma once

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class ChuPai : public ClientForm {
 public:
  ChuPai(forms::Desktop& desktop, Client& client);

  void Form_Load() override;
  void Label1_Click();

  forms::Label Label1;  // over the drawn minimise and close boxes
};

// Shows the notice (loading it, at the centre of the table window, the first time).
void ShowIllegalPlayNotice(Client& c);
// Hides it if it was ever shown; a notice never shown is not loaded for this.
void HideIllegalPlayNotice(Client& c);

}  // namespace kavo
