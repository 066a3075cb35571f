/*
 * Fills the login record with its fixed bytes first, then the account and the key through one
 * shared helper; the key goes last, so its bytes win where the two overlap.
 */
#include "core/login_record.h"

#include "platform/text/vb_strings.h"

namespace kavo {
namespace {

// Each character's code in the single-byte code page; a double-byte character has none.
void PutSingleByteText(GameMessage& msg, std::size_t offset, std::string_view text) {
  const int n = vb::Len(text);
  for (int i = 1; i <= n; ++i) {
    const std::int16_t code = vb::Asc(vb::Mid(text, i, 1));
    if (code < 0 || code > 255)
      ThrowRuntimeError(VbError::Overflow, "character " + std::to_string(i) + " has no single-byte code");
    // Mid counts from 1, hence the - 1: the account's 17th character lands on 16 + 17 - 1 = 32,
    // the key's first byte.
    msg[static_cast<long long>(offset) + i - 1] = static_cast<std::uint8_t>(code);
  }
}

}  // namespace

GameMessage BuildLoginPacket(std::string_view account, std::string_view key) {
  GameMessage msg;
  msg[2] = 0;
  msg.SetCode(msg::kLogin);
  msg[14] = 1;
  PutSingleByteText(msg, kLoginAccount, account);
  PutSingleByteText(msg, kLoginKey, key);
  return msg;
}

}  // namespace kavo
