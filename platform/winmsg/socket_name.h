// Where a window of a given title listens. The name is part of the contract with outside programs
// (a lobby written by someone else computes the same path), so it is derived from the title alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavo::winmsg {

// FNV-1a, 64 bits, over the bytes given (titles are UTF-8).
std::uint64_t Fnv1a64(std::string_view bytes);

// "w-<16 lowercase hex digits of Fnv1a64(title)>.sock"
std::string SocketFileName(std::string_view title);

// runtimeDir + "/" + SocketFileName(title)
std::string SocketPathFor(const std::string& runtimeDir, std::string_view title);

}  // namespace kavo::winmsg
