// Records which forms handed a move to the system (a drag by the title or the window's surface),
// as the front end would be asked to follow the pointer.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/desktop.h"
#include "platform/forms/form.h"

namespace kavo::testing {

class SystemMoves : public forms::FormObserver {
 public:
  void FormSystemMove(forms::Form& form) override { moved.push_back(form.Name()); }
  std::vector<std::string> moved;
};

}  // namespace kavo::testing
