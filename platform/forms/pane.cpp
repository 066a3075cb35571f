#include "platform/forms/pane.h"

namespace kavo::forms {

Pane::Pane(Container& host, std::string name) : Control(host, std::move(name), ControlKind::Pane) {}

}  // namespace kavo::forms
