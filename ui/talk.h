// The chat history window and the two toggles of the table that open it and the quick replies:
// both small windows open topmost at a fixed place over the lower part of the table, and every
// opening places them anew.
#pragma once

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class Talk : public ClientForm {
 public:
  Talk(forms::Desktop& desktop, Client& client);

  forms::ListBox Text1;  // the history, one line per entry
  forms::Label Label1;   // the close strip across the top
};

// Shows Talk topmost at its place over the table (the toggle, the toolbar's chat button and the
// table's Alt-then-C open it so).
void ShowTalk(Client& c);
void Lbchat_Click(Client& c);
void imgword1_Click(Client& c);
void imgword2_Click(Client& c);
// Follows the Alt-then-C sequence (either order, nothing between) over g_AltCKeys, which the
// history and the table surface share; true when it is complete, which starts it anew.
bool AltThenC(Client& c, int keyCode);
// Alt then C in the history hides it.
void Text1_KeyDown(Client& c, int keyCode, int shift);

}  // namespace kavo
