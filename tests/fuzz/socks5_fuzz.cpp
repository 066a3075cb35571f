// Arbitrary proxy replies, cut into data events anywhere, through the SOCKS5 handshake at each of
// its waiting steps. Besides the sanitizers, every event is checked against a model of the rules:
// a reply is decided only once it is whole (two bytes; for CONNECT 4 + address + 2); a decision is
// the next request (with the reply ring started again), the login record, or a box and a closed
// socket; the bytes behind an accepted CONNECT reply and every later byte go to the game ring; the
// only other outcome is the end of the client when 1024 bytes pile up since the last request.
//
// Input: one byte for the step that waits (2, 4 or 6), then events, each a length byte L and the
// next L bytes (fewer at the end of the input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/client.h"
#include "core/socks5.h"
#include "core/transport.h"
#include "platform/forms/forms.h"
#include "platform/loop/loop.h"
#include "platform/net/fake_socket.h"
#include "platform/process/process.h"
#include "platform/winmsg/bus.h"
#include "tests/support/fake_peers.h"

namespace kavo::fuzz {
namespace {

[[noreturn]] void Violated(const char* rule) {
  std::fprintf(stderr, "socks5 fuzz: %s\n", rule);
  std::abort();
}

void Require(bool holds, const char* rule) {
  if (!holds) Violated(rule);
}

class Harness {
 public:
  Harness() {
    char dir[] = "/tmp/kavo-fuzz-XXXXXX";
    if (mkdtemp(dir)) setenv("KAVO_RUNTIME_DIR", (std::string(dir) + "/run").c_str(), 1);
    desktop_.SetFrontEnd(&frontEnd_);
    auto socket = std::make_unique<FakeSocket>();
    socket_ = socket.get();
    client_ = std::make_unique<Client>(Client::Platform{loop_, process_, desktop_, bus_}, std::move(socket));
    Client& c = *client_;
    c.session.g_sServerHost = "10.1.2.3";
    c.session.g_nServerPort = 5000;
    c.session.g_sProxyUser = "user";
    c.session.g_bytProxyUserLen = 4;
    c.session.g_sProxyPassword = "pw";
    c.session.g_bytProxyPassLen = 2;
    c.session.g_LoginPacket = GameMessage(msg::kLogin);
  }
  ~Harness() {
    std::fprintf(stderr, "kavo-fuzz: %llu socks5 inputs, %llu data events, %llu handshakes ended, %llu refused\n",
                 inputs_, events_, connected_, refused_);
  }

  void Run(std::span<const std::uint8_t> input) {
    if (input.empty()) return;
    ++inputs_;
    Client& c = *client_;
    NetState& n = c.net;
    socket_->Close();
    socket_->Connect("proxy.example", 1080);
    socket_->AcceptConnect();
    socket_->ClearSent();
    n.g_bGameLink = false;
    n.g_bytSocksStep = static_cast<std::uint8_t>(2 + 2 * (input[0] % 3));
    ResetProxyBuffer(c);
    ResetNetBuffers(c);
    frontEnd_.shown.clear();

    int since = 0;  // reply bytes since the last request, as the model counts them
    for (std::size_t at = 1; at < input.size();) {
      const std::size_t length = std::min<std::size_t>(input[at], input.size() - at - 1);
      const std::span<const std::uint8_t> event = input.subspan(at + 1, length);
      at += 1 + length;
      if (!Deliver(c, event, since)) return;
    }
  }

 private:
  // How many bytes decide the reply, once enough of it is in to tell (0 not yet): its first two
  // when they refuse it, the address type's when that is unknown, else the whole reply.
  static int WholeLength(const NetState& n, std::uint8_t step, int since) {
    if (since < 2) return 0;
    if (step != 6) return 2;
    const auto r = [&](int i) { return n.g_SocksRing[static_cast<std::size_t>(i)]; };
    if (r(0) != 5 || r(1) != 0) return 2;
    if (since < 4) return 0;
    switch (r(3)) {
      case 1: return 10;
      case 4: return 22;
      case 3: return since < 5 ? 0 : 7 + r(4);
      default: return 4;
    }
  }

  // One data event; false once the handshake is over for this input.
  bool Deliver(Client& c, std::span<const std::uint8_t> event, int& since) {
    NetState& n = c.net;
    ++events_;
    const std::uint8_t step = n.g_bytSocksStep;
    const std::size_t sendsBefore = socket_->SendCalls().size();
    const std::size_t boxesBefore = frontEnd_.shown.size();
    const bool game = n.g_bGameLink;
    const std::int32_t gameBefore = n.g_lRecvWrite;
    try {
      socket_->Deliver(event);
    } catch (const ProgramEnded&) {
      Require(!game && since + static_cast<int>(event.size()) >= kSocks5RingSize, "the client ended too early");
      return false;
    }
    if (game) {
      Require(n.g_lRecvWrite == gameBefore + static_cast<std::int32_t>(event.size()), "game bytes went astray");
      return true;
    }
    since += static_cast<int>(event.size());
    const bool sent = socket_->SendCalls().size() > sendsBefore;
    const bool refused = frontEnd_.shown.size() > boxesBefore;
    const int whole = WholeLength(n, step, since);
    Require(!(sent && refused), "a reply was both answered and refused");
    Require((sent || refused) == (whole != 0 && since >= whole), "a reply was decided before it was whole, or not once it was");
    if (refused) {
      ++refused_;
      Require(socket_->State() == kSocketClosed && !n.g_bGameLink && n.g_bytSocksStep == step,
              "a refusal leaves the socket open or moves the step");
      return false;
    }
    if (!sent) {
      Require(n.g_vSocksWrite == since && n.g_bytSocksStep == step, "a partial reply moved the handshake");
      return true;
    }
    const std::vector<std::uint8_t>& request = socket_->SendCalls().back();
    if (step == 6) {
      ++connected_;
      Require(n.g_bGameLink && request.size() == kRecordSize, "an accepted CONNECT did not send the login record");
      Require(n.g_lRecvWrite == since - whole, "the bytes behind the CONNECT reply were not kept for the game");
      return true;
    }
    const bool credentials = step == 2 && n.g_SocksRing[1] == 2;
    Require(n.g_vSocksWrite == 0, "a request did not start the reply ring again");
    Require(credentials ? (request.size() == 9 && request[0] == 1 && n.g_bytSocksStep == 4)
                        : (request.size() == 10 && request[0] == 5 && n.g_bytSocksStep == 6),
            "the wrong request followed an accepted reply");
    since = 0;
    return true;
  }

  VirtualLoop loop_;
  Process process_ = Process::ForTests("kavo");
  forms::Desktop desktop_{loop_};
  winmsg::Bus bus_{loop_};
  testing::BoxRecorder frontEnd_;  // boxes answer at once, without writing to the error stream
  FakeSocket* socket_ = nullptr;
  std::unique_ptr<Client> client_;
  unsigned long long inputs_ = 0, events_ = 0, connected_ = 0, refused_ = 0;
};

}  // namespace
}  // namespace kavo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kavo::fuzz::Harness harness;
  harness.Run(std::span<const std::uint8_t>(data, size));
  return 0;
}
