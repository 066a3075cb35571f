// The Score board ("战绩板"): the settlement of one hand in four columns, one per display position,
// with the players' nicknames and portraits, their settlement lines and their result lines. The
// settlement fills it after a hand; the toolbar and the History board show it again with a past
// hand from the file of past hands. The window itself only moves, hides and answers F1.
#pragma once

#include "ui/board_form.h"

namespace kavo {

class Score : public BoardForm {
 public:
  Score(forms::Desktop& desktop, Client& client);

  forms::ControlArray<forms::Label> ID;      // nickname of display position i
  forms::ControlArray<forms::Image> Tou;     // portrait of display position i
  forms::ControlArray<forms::ListBox> State;  // 0..3 settlement lines, 4..7 result lines of position i - 4

  void Form_Load() override;
  void Form_KeyDown(int& keyCode, int shift) override;
};

}  // namespace kavo
