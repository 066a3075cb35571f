// The board of one hand (Score) and the table's history of hands (Hero): the four seats' names
// and portraits at the head of their columns, which the user messages write.
#pragma once

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class Score : public ClientForm {
 public:
  Score(forms::Desktop& desktop, Client& client);
  forms::ControlArray<forms::Label> ID;
  forms::ControlArray<forms::Image> Tou;
  forms::ControlArray<forms::ListBox> State{*this, "State", 8};
};

class Hero : public ClientForm {
 public:
  Hero(forms::Desktop& desktop, Client& client);
  forms::ControlArray<forms::Label> ID;
  forms::ControlArray<forms::Image> Tou;
  forms::ListBox Num{*this, "Num"};
  forms::ControlArray<forms::ListBox> Grade{*this, "Grade", 4};
  forms::ControlArray<forms::Label> sunScore{*this, "sunScore", 4};
};

}  // namespace kavo
