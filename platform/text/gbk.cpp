#include "platform/text/gbk.h"

#include <iconv.h>

#include <cerrno>

#include "platform/errors/errors.h"

namespace kavo {
namespace {

// One conversion descriptor for one call. glibc keeps the loaded conversion module cached, so
// opening per call is cheap and keeps the routines free of shared state.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      ThrowRuntimeError(VbError::InvalidCall, std::string("no conversion from ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  enum class Stop { Done, Invalid, Incomplete };

  // Converts as much of [in, in + left) as it can, appending to out; advances in and left.
  Stop Run(const char*& in, std::size_t& left, std::string& out) {
    char buffer[1024];
    while (left > 0) {
      char* dst = buffer;
      std::size_t room = sizeof buffer;
      char* src = const_cast<char*>(in);
      const std::size_t rc = iconv(cd_, &src, &left, &dst, &room);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      in = src;
      if (rc != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      return errno == EINVAL ? Stop::Incomplete : Stop::Invalid;
    }
    return Stop::Done;
  }

 private:
  iconv_t cd_;
};

// Length of the UTF-8 sequence that starts at s[0] when it is well formed, else 1 (the one bad byte).
std::size_t Utf8SequenceLength(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  return n;
}

// Both encodings write ASCII as itself, so a text of ASCII alone needs no conversion (most keys
// and numbers of the INI files, read and written by the hundred).
bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  Converter conv("UTF-8", "GBK");
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  const char* in = gbk.data();
  std::size_t left = gbk.size();
  while (left > 0) {
    const auto stop = conv.Run(in, left, out);
    if (stop == Converter::Stop::Done) break;
    out += '?';
    if (stop == Converter::Stop::Incomplete) break;  // a lone lead byte at the end
    // A well-formed pair that GBK leaves unmapped is one character; anything else is one bad byte,
    // and the byte after it starts afresh (so an ASCII letter after a stray lead byte survives).
    const auto b0 = static_cast<unsigned char>(in[0]);
    const bool pair = left >= 2 && IsGbkLeadByte(b0) && IsGbkTrailByte(static_cast<unsigned char>(in[1]));
    const std::size_t skip = pair ? 2 : 1;
    in += skip;
    left -= skip;
  }
  return out;
}

std::string GbkToUtf8(std::span<const std::uint8_t> gbk) {
  return GbkToUtf8(std::string_view(reinterpret_cast<const char*>(gbk.data()), gbk.size()));
}

std::string Utf8ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  Converter conv("GBK", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  const char* in = utf8.data();
  std::size_t left = utf8.size();
  while (left > 0) {
    const auto stop = conv.Run(in, left, out);
    if (stop == Converter::Stop::Done) break;
    out += '?';
    const std::size_t skip = stop == Converter::Stop::Incomplete ? left : Utf8SequenceLength({in, left});
    in += skip;
    left -= skip;
  }
  return out;
}

int DisplayCells(std::string_view utf8) { return static_cast<int>(Utf8ToGbk(utf8).size()); }

std::string_view GbkPrefix(std::string_view gbk, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < gbk.size()) {
    const bool pair = IsGbkLeadByte(static_cast<unsigned char>(gbk[end])) && end + 1 < gbk.size() &&
                      IsGbkTrailByte(static_cast<unsigned char>(gbk[end + 1]));
    const std::size_t next = end + (pair ? 2 : 1);
    if (next > maxBytes) break;
    end = next;
  }
  return gbk.substr(0, end);
}

}  // namespace kavo
