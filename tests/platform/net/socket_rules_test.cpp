// The rules every socket keeps, whatever carries its bytes: which calls each state allows, and how
// received bytes wait for GetData. Driven through FakeSocket, which shares them with TcpSocket.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/net/fake_socket.h"

namespace kavo {
namespace {

// Turns a call into the error number it raises, so that a table can hold the expected outcome. A
// call that goes through gives None; an exception of another type is not caught here.
VbError ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return VbError::None;
}

TEST(SocketRules, ConnectOnlyWhenClosedAndSendOnlyWhenConnected) {
  // reach brings a fresh socket into the state, and the two error fields say what Connect and
  // SendData must raise there.
  struct Case {
    const char* name;
    std::function<void(FakeSocket&)> reach;
    SocketState state;
    VbError connect;
    VbError send;
  };
  const std::vector<Case> cases = {
      {"closed", [](FakeSocket&) {}, kSocketClosed, VbError::None, kVbSocketWrongState},
      {"connecting", [](FakeSocket& s) { s.Connect("10.0.0.1", 4000); }, kSocketConnecting,
       kVbSocketInvalidOperation, kVbSocketWrongState},
      {"connected",
       [](FakeSocket& s) {
         s.Connect("10.0.0.1", 4000);
         s.AcceptConnect();
       },
       kSocketConnected, kVbSocketInvalidOperation, VbError::None},
      {"peer closed",
       [](FakeSocket& s) {
         s.Connect("10.0.0.1", 4000);
         s.AcceptConnect();
         s.PeerClose();
       },
       kSocketClosing, kVbSocketInvalidOperation, kVbSocketWrongState},
      {"failed",
       [](FakeSocket& s) {
         s.Connect("10.0.0.1", 4000);
         s.Fail();
       },
       kSocketError, kVbSocketInvalidOperation, kVbSocketWrongState},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSocket s;
    c.reach(s);
    ASSERT_EQ(s.State(), c.state);
    // Sending is tried before connecting, because from the closed state Connect succeeds and would
    // change the state under test.
    EXPECT_EQ(ErrorOf([&] { s.SendData(std::string_view("x")); }), c.send);
    EXPECT_EQ(ErrorOf([&] { s.Connect(); }), c.connect);
    // Close is allowed everywhere and always makes room for a new Connect.
    s.Close();
    EXPECT_EQ(s.State(), kSocketClosed);
    EXPECT_EQ(ErrorOf([&] { s.Connect("10.0.0.2", 4001); }), VbError::None);
    EXPECT_EQ(s.State(), kSocketConnecting);
  }
}

TEST(SocketRules, BytesWaitUntilTakenAndCloseDropsThem) {
  FakeSocket s;
  std::vector<long> totals;
  s.OnDataArrival = [&](long bytesTotal) { totals.push_back(bytesTotal); };
  s.Connect("10.0.0.1", 4000);
  s.AcceptConnect();

  std::vector<std::uint8_t> got;
  s.Deliver(std::string_view("abcdef"));
  // Takes two of the six bytes; the other four stay and keep their order.
  EXPECT_EQ(s.GetData(got, 2), 2);
  EXPECT_EQ(std::string(got.begin(), got.end()), "ab");
  EXPECT_EQ(s.BytesReceived(), 4);
  // The next arrival counts what is still waiting.
  s.Deliver(std::string_view("gh"));
  // The first event reports the six bytes of "abcdef", the second the four left over plus two new
  // ones.
  EXPECT_EQ(totals, (std::vector<long>{6, 6}));
  // Without a length GetData takes everything that waits.
  EXPECT_EQ(s.GetData(got), 6);
  EXPECT_EQ(std::string(got.begin(), got.end()), "cdefgh");
  EXPECT_EQ(s.GetData(got), 0);
  // With nothing waiting the target is emptied, so old bytes cannot be mistaken for new ones.
  EXPECT_TRUE(got.empty());

  s.Deliver(std::string_view("xy"));
  s.Close();
  EXPECT_EQ(s.BytesReceived(), 0);
  s.Connect();
  s.AcceptConnect();
  s.Deliver(std::string_view("z"));
  // Had "xy" survived Close, the total would be 3.
  EXPECT_EQ(totals.back(), 1) << "nothing of the old connection is left";
  EXPECT_EQ(s.GetData(got), 1);
  EXPECT_EQ(std::string(got.begin(), got.end()), "z");
}

}  // namespace
}  // namespace kavo
