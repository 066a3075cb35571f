// The wildcard choice: when the raised cards read several ways, their readings are listed in a
// small topmost window over the disabled table; a pick plays that reading, 取 消 closes the
// window and leaves the cards raised.
#pragma once

#include <string>

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

class frmSelect : public ClientForm {
 public:
  frmSelect(forms::Desktop& desktop, Client& client);

  void Form_Load() override;
  void lbNext_Click();
  void lbCancel_Click();

  forms::ControlArray<forms::Label> lbSelect;  // one reading each; 1 .. 8 made at load
  forms::Label lbNext;                         // 下一页 / 上一页
  forms::Label lbCancel;                       // 取 消
};

// The readings' caption: the rank names of n cards, joined ("345", "10JQ", "小王大王").
std::string ReadingCaption(const std::array<std::int16_t, 32>& row, int n);

}  // namespace kavo
