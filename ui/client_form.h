// The base of the table's secondary windows.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/forms/forms.h"
#include "platform/resources/resources.h"
#include "ui/design_picture.h"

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

// A dialog's picture button: borderless, as large as its picture, with the hand cursor.
inline void DesignPictureButton(forms::PictureBox& button, double left, double top) {
  button.SetBorderStyle(0);
  button.SetAutoSize(true);
  button.SetMousePointer(forms::kPointerHand);
  button.Move(left, top);
}

}  // namespace kavo
