#include "platform/winmsg/socket_name.h"

#include <array>

namespace kavo::winmsg {

std::uint64_t Fnv1a64(std::string_view bytes) {
  constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
  constexpr std::uint64_t kPrime = 0x100000001b3ULL;
  std::uint64_t h = kOffsetBasis;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= kPrime;
  }
  return h;
}

std::string SocketFileName(std::string_view title) {
  constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                         '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::uint64_t h = Fnv1a64(title);
  std::string digits(16, '0');
  for (int i = 15; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = kHex[h & 0xF];
    h >>= 4;
  }
  return "w-" + digits + ".sock";
}

std::string SocketPathFor(const std::string& runtimeDir, std::string_view title) {
  return runtimeDir + "/" + SocketFileName(title);
}

}  // namespace kavo::winmsg
