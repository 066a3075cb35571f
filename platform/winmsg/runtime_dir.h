// The per-user folder where windows publish their sockets. Other programs of the same user find our
// windows there, so its name and the rules for trusting it are fixed: a folder we did not make for
// ourselves (another owner, or open to group or others) could let someone else pose as a window.
#pragma once

#include <optional>
#include <string>

namespace kavo::winmsg {

// $KAVO_RUNTIME_DIR, else $XDG_RUNTIME_DIR/kavo, else /tmp/kavo-<uid> (an empty variable counts as
// unset). Creates the folder with mode 0700 when it is missing. Empty when it cannot be made, is not
// a real folder (a symbolic link is refused too), belongs to another user or grants any access to
// group or others.
std::optional<std::string> RuntimeDir();

}  // namespace kavo::winmsg
