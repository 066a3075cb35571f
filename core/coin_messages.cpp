// The server's coin changes: an amount added to or taken from the user's own coins, or from the
// coins of every other user whose account the record names. Coins never go below 0.
#include <string>

#include "core/client.h"
#include "core/handlings.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "platform/text/gbk.h"

namespace kavo {
namespace {

constexpr std::size_t kSign = 16;
constexpr std::size_t kMagnitudeLow = 17;
constexpr std::size_t kAccountFirst = 25;
constexpr std::size_t kAccountLast = 41;

// Exact up to 2^53, which is what the coins field can hold exactly anyway.
double SignedAmount(const GameMessage& msg) {
  const double amount = msg.U64leAsDouble(kMagnitudeLow);
  return msg[kSign] != 0 ? -amount : amount;
}

// One byte per character; a byte of 0x80 or more opens a two-byte character with the byte after
// it, even when that byte lies past the field (a lead byte at the field's last place).
std::string Account(const GameMessage& msg) {
  std::string account;
  std::size_t pos = kAccountFirst;
  while (pos <= kAccountLast) {
    const std::uint8_t b = msg[pos];
    if (b == 0) break;
    if (b >= 0x80) {
      const std::uint8_t trail = msg[pos + 1];
      // A pair that is no GBK character still stands for one character, so it cannot merge
      // with what follows.
      if (IsGbkLeadByte(b) && IsGbkTrailByte(trail)) {
        const std::uint8_t pair[2] = {b, trail};
        account += GbkToUtf8(std::span<const std::uint8_t>(pair, 2));
      } else {
        account += '?';
      }
      pos += 2;
    } else {
      account += static_cast<char>(b);
      ++pos;
    }
  }
  return account;
}

void AddCoins(Client& c, int position, double amount) {
  UserRecord& user = At(c.game.g_Users, position);
  user.coins += amount;
  if (user.coins < 0) user.coins = 0;
  c.Main().Cash.At(position).SetCaption(vb::CStr(user.coins) + "金币");
}

}  // namespace

void HandleCoinsChanged(Client& c, GameMessage& msg) { AddCoins(c, 0, SignedAmount(msg)); }

void HandleOtherCoinsChanged(Client& c, GameMessage& msg) {
  const double amount = SignedAmount(msg);
  const std::string account = Account(msg);
  // The user's own position is never compared; every other position with that account changes.
  for (int p = 1; p <= 3; ++p)
    if (At(c.game.g_Users, p).account == account) AddCoins(c, p, amount);
}

}  // namespace kavo
