// Hex text of bytes, as the peers' scripts and printouts use it: two digits per byte, lower case
// when written, spaces and tabs between digits ignored when read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::peers {

std::string ToHex(std::span<const std::uint8_t> bytes);
// Nothing when text holds anything but hex digits and blanks, or an odd number of digits.
std::optional<std::vector<std::uint8_t>> ParseHex(std::string_view text);

}  // namespace kavo::peers
