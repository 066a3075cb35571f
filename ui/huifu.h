// The quick replies window: ready-made phrases from "chat.txt" in the program folder, one of which
// a double-click sends to the table as a chat line, in public or as the private remark the chat
// box is composing.
#pragma once

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class huifu : public ClientForm {
 public:
  huifu(forms::Desktop& desktop, Client& client);
  void Form_Load() override;

  forms::ListBox List1;  // the phrases
  forms::ListBox List2;  // over the same place; only the phrase buttons' toggle touches it
  forms::Label Label1;   // the close strip across the top
};

// Sends the selected phrase and hides the window.
void List1_DblClick(Client& c);

}  // namespace kavo
