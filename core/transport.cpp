#include "core/transport.h"

#include <vector>

#include "core/client.h"
#include "core/lobby_link.h"
#include "core/socks5.h"
#include "platform/text/gbk.h"
#include "platform/text/vb_strings.h"

namespace kavo {
namespace {

inline constexpr int kChatTextChars = 100;

// A ring that fills up to its read position would read as empty and drop everything in it, so
// the client gives up at once: it can no longer keep the server's records in order.
void AppendToRing(Client& c, std::span<std::uint8_t> ring, std::int32_t read, std::int32_t& write,
                  std::span<const std::uint8_t> bytes) {
  const auto size = static_cast<std::int32_t>(ring.size());
  for (std::uint8_t b : bytes) {
    At(ring, write) = b;
    write = (write + 1) % size;
    if (write == read) {
      RestoreLobbyWindow(c);
      c.process().EndNow();
    }
  }
}

// The chat text goes out in GBK from byte 16, at most 100 characters, and clears the rest of the
// record (the kind and the check bytes included). False when there is no text to send.
bool WriteChatText(NetState& net, GameMessage& msg) {
  if (net.g_sChatText.empty()) return false;
  std::string text = net.g_sChatText;
  if (vb::Len(text) > kChatTextChars) text = vb::Left(text, kChatTextChars);
  const std::string gbk = Utf8ToGbk(text);
  long long p = msg::kPayload;
  for (char ch : gbk) msg[p++] = static_cast<std::uint8_t>(ch);
  for (; p < static_cast<long long>(kRecordSize); ++p) msg[p] = 0;
  net.g_sChatText.clear();
  return true;
}

}  // namespace

void ReceiveGameBytes(Client& c, std::span<const std::uint8_t> bytes) {
  NetState& n = c.net;
  AppendToRing(c, n.g_RecvRing, n.g_lRecvRead, n.g_lRecvWrite, bytes);
  // The receive task's next turn comes two ticks from now.
  c.sched.g_vRecvPending = true;
  c.sched.g_vRecvTick = 0;
}

void Winsock1_DataArrival(Client& c, long /*bytesTotal*/) {
  NetState& n = c.net;
  std::vector<std::uint8_t> data;
  c.Main().Winsock1().GetData(data);
  if (n.g_bGameLink) {
    ReceiveGameBytes(c, data);
  } else {
    AppendToRing(c, n.g_SocksRing, n.g_lSocksRead, n.g_vSocksWrite, data);
    HandleSocks5Reply(c, c.Main().Winsock1());
  }
}

void Winsock1_Close(Client& c) { c.Main().Winsock1().Close(); }

bool QueueSendMsg(Client& c, GameMessage& msg, bool propRecord) {
  NetState& n = c.net;
  // Equal positions mean an empty ring, so 127 waiting records are as many as it can tell apart;
  // a record beyond them is refused, untouched, rather than losing the ones that wait.
  if (RingWaiting(n.g_lSendRead, n.g_lSendWrite) + static_cast<std::int32_t>(kRecordSize) >= kRingSize) return false;
  if (msg.Code() == msg::kChat) {
    const std::uint32_t kind = msg.U32be(msg::kChatKind);
    if (kind != msg::kPropChatKindA && kind != msg::kPropChatKindB && !WriteChatText(n, msg)) return false;
  }
  if (!propRecord) msg.SetCheckBytes(n.g_CheckBytes);
  for (std::uint8_t b : msg.bytes()) {
    At(n.g_SendRing, n.g_lSendWrite) = b;
    n.g_lSendWrite = (n.g_lSendWrite + 1) % kRingSize;
  }
  c.sched.g_vSendPending = true;
  c.sched.g_vSendTick = 0;
  return true;
}

void ResetNetBuffers(Client& c) {
  c.net.g_lRecvRead = 0;
  c.net.g_lRecvWrite = 0;
  c.net.g_lSendRead = 0;
  c.net.g_lSendWrite = 0;
}

void ConnectDirect(Client& c) {
  Socket& sock = c.Main().Winsock1();
  sock.SetRemoteHost(c.session.g_sServerHost);
  sock.SetRemotePort(c.session.g_nServerPort);
  if (sock.State() != kSocketClosed) sock.Close();
  sock.Connect();
  c.Main().TimerBong.SetEnabled(true);
  c.sched.g_vLoginPending = true;
  c.sched.g_vLoginTick = 0;
}

}  // namespace kavo
