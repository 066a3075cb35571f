// Opening a page in one of the table's browser panes. The addresses come from the server, so a
// pane opens only http and https addresses; anything else (a local file, a script, another
// program's scheme) is not navigated. The panes show nothing by themselves yet: the address a pane
// was navigated to is kept in the client's state, where the rest of the client and tests read it.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/forms.h"

namespace kavo {

class Client;

// An address with the scheme http or https (in any case) and something after "//".
bool IsWebAddress(std::string_view address);
// Navigates the pane when the address is a web address; false (the pane unchanged) otherwise.
bool NavigatePane(Client& c, forms::Pane& pane, const std::string& address);
// The address the pane was last navigated to; empty before the first.
std::string PaneLocation(const Client& c, const forms::Pane& pane);

}  // namespace kavo
