/*
 * Creates the table window in the constructor's body, once every state member of the client
 * exists.
 */
#include "core/client.h"

namespace kavo {

Client::Client(Platform platform, std::unique_ptr<Socket> socket)
    : forms(platform.desktop, *this), platform_(platform) {
  mainForm_ = std::make_unique<MainForm>(platform.desktop, *this);
  mainForm_->SetSocket(std::move(socket));
}

Client::~Client() = default;

}  // namespace kavo
