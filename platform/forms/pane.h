// A windowed area owned by another facility (the browser pane): the layer keeps its place, size
// and visibility and routes mouse events; what it shows is up to whoever fills it.
#pragma once

#include "platform/forms/control.h"

namespace kavo::forms {

class Pane : public Control {
 public:
  Pane(Container& host, std::string name);
};

}  // namespace kavo::forms
