// The base of the table's secondary windows.
#pragma once

#include <string>
#include <utility>

#include "platform/forms/forms.h"

namespace kavo {

class Client;

// A secondary window of the table: knows its client, so its handlers reach the shared state.
class ClientForm : public forms::Form {
 public:
  ClientForm(forms::Desktop& desktop, Client& client, std::string name)
      : forms::Form(desktop, std::move(name)), client_(&client) {}
  Client& client() const { return *client_; }

 private:
  Client* client_;
};

}  // namespace kavo
