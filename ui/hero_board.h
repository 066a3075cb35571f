// The History board ("英雄榜", its art headed 历史): every hand finished at this table, one row per
// hand, a column of hand numbers and one column of results per display position, under the
// players' nicknames and portraits, with the running totals at the bottom. A click selects a row in
// all five columns; a double-click opens that hand on the Score board.
#pragma once

#include "ui/board_form.h"

namespace kavo {

class Hero : public BoardForm {
 public:
  Hero(forms::Desktop& desktop, Client& client);

  forms::ListBox Num;                          // hand numbers, right-aligned in 12 characters
  forms::ControlArray<forms::ListBox> Grade;   // results of display position i, row r = hand r + 1
  forms::ControlArray<forms::Label> sunScore;  // running total of display position i
  forms::ControlArray<forms::Label> ID;        // nickname of display position i
  forms::ControlArray<forms::Image> Tou;       // portrait of display position i

  void Form_Load() override;

 private:
  void Num_Click();
  void Grade_Click(int index);
  void ListDblClick(const forms::ListBox& list);
  // Gives to the selected row and the top row of from.
  void Follow(forms::ListBox& to, const forms::ListBox& from);

  // Setting a list's selection reports a click of that list; the clicks it causes while the
  // columns follow one list are not followed again.
  bool following_ = false;
};

}  // namespace kavo
