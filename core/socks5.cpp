#include "core/socks5.h"

#include <string>

#include "core/client.h"
#include "core/lobby_link.h"
#include "core/transport.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "platform/text/vb_strings.h"

namespace kavo {
namespace {

constexpr std::uint8_t kVersion = 5;
constexpr std::uint8_t kAuthVersion = 1;
constexpr std::uint8_t kNoAuth = 0;
constexpr std::uint8_t kUserPassword = 2;
constexpr std::uint8_t kCommandConnect = 1;
constexpr std::uint8_t kAddressIpv4 = 1;
constexpr std::uint8_t kAddressName = 3;
constexpr std::uint8_t kAddressIpv6 = 4;
constexpr std::uint8_t kSucceeded = 0;

constexpr const char* kMethodRefused = "请求代理失败！";
constexpr const char* kAuthRefused = "代理服务器用户验证失败！";
constexpr const char* kConnectRefused = "通过代理连接主站失败！";
constexpr const char* kProxyUp = "连接代理服务器成功！";

// Still on the way to a connection (resolving or connecting).
bool Connecting(SocketState s) {
  return s == kSocketConnectionPending || s == kSocketResolvingHost || s == kSocketHostResolved ||
         s == kSocketConnecting;
}

// The first count characters, one byte each in the single-byte code page; a character without a
// single-byte code gives 0.
void PutSingleByteText(std::vector<std::uint8_t>& out, const std::string& text, int count) {
  for (int i = 1; i <= count; ++i) {
    const std::string ch = vb::Mid(text, i, 1);
    std::int16_t code = -1;
    if (!ch.empty()) ResumeNext([&] { code = vb::Asc(ch); });
    out.push_back(code >= 0 && code <= 255 ? static_cast<std::uint8_t>(code) : 0);
  }
}

std::uint8_t AddressPart(const std::vector<std::string>& parts, std::size_t k) {
  if (k >= parts.size()) return 0;
  std::uint8_t value = 0;
  if (!ResumeNext([&] { value = vb::CByte(parts[k]); })) return 0;
  return value;
}

std::uint8_t Reply(const NetState& n, int offset) { return At(n.g_SocksRing, n.g_lSocksRead + offset); }

// A refused step: its box, then the socket closes, unless a newer attempt took the socket over
// while the box was up.
void Refused(Client& c, Socket& sock, const char* text) {
  const std::uint64_t attempt = c.net.socksAttempt;
  c.desktop().MsgBox(text, forms::kVbOkOnly, c.process().Name());
  if (c.net.socksAttempt == attempt) sock.Close();
}

// The proxy stands between us and the game server: what follows the reply is the game's.
void Connected(Client& c, Socket& sock, int replyLength) {
  NetState& n = c.net;
  n.g_bGameLink = true;
  if (n.g_vSocksWrite > replyLength)
    ReceiveGameBytes(c, std::span<const std::uint8_t>(n.g_SocksRing.data() + replyLength,
                                                      static_cast<std::size_t>(n.g_vSocksWrite - replyLength)));
  PostToLobby(c, LobbyMsgStatus);
  c.Main().Sysmsg.At(0).Clear();
  c.Main().Sysmsg.At(0).AddItem(kProxyUp);
  sock.SendData(c.session.g_LoginPacket.bytes());
  c.Main().TimerBong.SetEnabled(true);
}

// The CONNECT reply: version, code, reserved, address type, the bound address, the port. Its
// length is known from the address type; 0 while the bytes so far do not tell it yet, -1 for an
// address type that does not exist.
int ConnectReplyLength(const NetState& n) {
  constexpr int kHead = 4;
  constexpr int kPort = 2;
  if (n.g_vSocksWrite < kHead) return 0;
  switch (Reply(n, 3)) {
    case kAddressIpv4: return kHead + 4 + kPort;
    case kAddressIpv6: return kHead + 16 + kPort;
    case kAddressName: return n.g_vSocksWrite > kHead ? kHead + 1 + Reply(n, kHead) + kPort : 0;
    default: return -1;
  }
}

}  // namespace

std::vector<std::uint8_t> Socks5Greeting() { return {kVersion, 2, kNoAuth, kUserPassword}; }

std::vector<std::uint8_t> Socks5Credentials(const Client& c) {
  const SessionState& s = c.session;
  std::vector<std::uint8_t> out{kAuthVersion, s.g_bytProxyUserLen};
  PutSingleByteText(out, s.g_sProxyUser, s.g_bytProxyUserLen);
  out.push_back(s.g_bytProxyPassLen);
  PutSingleByteText(out, s.g_sProxyPassword, s.g_bytProxyPassLen);
  return out;
}

std::vector<std::uint8_t> Socks5Connect(const Client& c) {
  const std::vector<std::string> parts = vb::Split(c.session.g_sServerHost, ".");
  const auto port = static_cast<std::uint32_t>(c.session.g_nServerPort);
  return {kVersion,          kCommandConnect,   0,
          kAddressIpv4,      AddressPart(parts, 0), AddressPart(parts, 1),
          AddressPart(parts, 2), AddressPart(parts, 3), static_cast<std::uint8_t>(port / 256 % 256),
          static_cast<std::uint8_t>(port % 256)};
}

void ResetProxyBuffer(Client& c) {
  c.net.g_vSocksWrite = 0;
  c.net.g_lSocksRead = 0;
}

void SendSocks5Step(Client& c, std::uint8_t& step, Socket& sock) {
  std::vector<std::uint8_t> request;
  switch (step) {
    case 1: request = Socks5Greeting(); step = 2; break;
    case 3: request = Socks5Credentials(c); step = 4; break;
    case 5: request = Socks5Connect(c); step = 6; break;
    default: return;
  }
  ResetProxyBuffer(c);
  ResumeNext([&] { sock.SendData(request); });
}

void ConnectToSock5Server(Client& c, Socket& sock) {
  NetState& n = c.net;
  const std::uint64_t attempt = ++n.socksAttempt;
  ResetNetBuffers(c);
  n.g_bGameLink = false;
  ResumeNext([&] {
    sock.SetRemoteHost(c.session.g_sProxyHost);
    sock.SetRemotePort(c.session.g_nProxyPort);
    sock.Connect();
  });
  // The wait ends with the connection standing or failed, with a newer attempt, or at the limit.
  c.loop().PumpUntil([&] { return n.socksAttempt != attempt || !Connecting(sock.State()); },
                     c.loop().MonoMs() + kProxyConnectLimitMs);
  if (n.socksAttempt != attempt) return;  // the newer attempt has the socket now
  if (sock.State() != kSocketConnected) {
    sock.Close();
    return;
  }
  c.session.g_bLoginSent = true;
  n.g_bytSocksStep = 0;
  ResetProxyBuffer(c);
  n.g_bytSocksStep = 1;
  SendSocks5Step(c, n.g_bytSocksStep, sock);
  c.sched.g_vWatchLink = true;
  c.sched.g_vWatchTick = 0;
}

void HandleSocks5Reply(Client& c, Socket& sock) {
  NetState& n = c.net;
  std::uint8_t& step = n.g_bytSocksStep;
  if (step != 2 && step != 4 && step != 6) return;
  // Every reply begins with two bytes that decide it; nothing is judged before they are in.
  if (n.g_vSocksWrite < 2) return;
  const std::uint8_t r0 = Reply(n, 0);
  const std::uint8_t r1 = Reply(n, 1);
  switch (step) {
    case 2:
      if (r0 != kVersion || (r1 != kNoAuth && r1 != kUserPassword)) return Refused(c, sock, kMethodRefused);
      step = r1 == kUserPassword ? 3 : 5;
      SendSocks5Step(c, step, sock);
      return;
    case 4:
      if (r0 != kAuthVersion || r1 != kSucceeded) return Refused(c, sock, kAuthRefused);
      step = 5;
      SendSocks5Step(c, step, sock);
      return;
    default: {
      if (r0 != kVersion || r1 != kSucceeded) return Refused(c, sock, kConnectRefused);
      // The bound address and port follow; game bytes count only after all of them.
      const int length = ConnectReplyLength(n);
      if (length < 0) return Refused(c, sock, kConnectRefused);
      if (length == 0 || n.g_vSocksWrite < length) return;
      Connected(c, sock, length);
      return;
    }
  }
}

}  // namespace kavo
