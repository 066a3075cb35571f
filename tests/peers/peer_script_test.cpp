#include "tests/peers/peer_script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

#include "platform/net/tcp_socket.h"
#include "tests/peers/hex.h"

namespace kavo::peers {
namespace {

using Kind = ScriptStep::Kind;

TEST(PeerScript, ReadsEveryStepKind) {
  const std::vector<ScriptStep> steps = ParseScript(
      "# a table that deals one card\r\n"
      "wait-client\n"
      "\n"
      "wait-record\n"
      "wait-record 3\n"
      "00 00 00 01 00 00 08\n"
      "send 0a0B\n"
      "sleep 25\n"
      "close\n");
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, Kind::WaitClient);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[1].kind, Kind::WaitRecords);
  EXPECT_EQ(steps[1].count, 1);
  EXPECT_EQ(steps[2].count, 3);
  // A bare line is one record, filled up to its full size.
  EXPECT_EQ(steps[3].kind, Kind::Send);
  ASSERT_EQ(steps[3].bytes.size(), kRecordSize);
  EXPECT_EQ(steps[3].bytes[3], 1);
  EXPECT_EQ(steps[3].bytes[6], 8);
  EXPECT_EQ(steps[3].bytes[271], 0);
  EXPECT_EQ(steps[4].bytes, (std::vector<std::uint8_t>{0x0a, 0x0b}));
  EXPECT_EQ(steps[5].kind, Kind::Sleep);
  EXPECT_EQ(steps[5].count, 25);
  EXPECT_EQ(steps[6].kind, Kind::Close);
  EXPECT_EQ(steps[6].line, 9);
}

TEST(PeerScript, RefusesWhatItCannotReadNamingTheLine) {
  const std::string tooLong(2 * (kRecordSize + 1), 'a');
  for (const std::string bad : {"send", "send 0g", "send abc", "wait-record many", "sleep -1", "close now",
                                "deal cards", tooLong.c_str()}) {
    SCOPED_TRACE(bad.substr(0, 40));
    try {
      ParseScript("wait-client\n" + bad + "\n");
      ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

Record Filled(std::uint8_t code) {
  Record r{};
  r.fill(code);
  return r;
}

// The script runs on its own thread, as the program does; the client is the real socket on the
// test's loop.
TEST(PeerScript, RunPrintsTheClientsRecordsAndSendsWhatItSays) {
  struct Case {
    const char* name;
    int recordsSent;
    int expectedResult;
  };
  for (const Case c : {Case{"all records came", 2, 0}, Case{"client left early", 1, 1}}) {
    SCOPED_TRACE(c.name);
    GameServerPeer peer;
    const std::string reply = ToHex(Filled(0x12));
    const std::vector<ScriptStep> steps = ParseScript("wait-client\nwait-record 2\n" + reply + "\nclose\n");
    std::ostringstream out, err;
    int result = -1;
    std::thread runner([&] { result = RunScript(peer, steps, out, err); });

    VirtualLoop loop;
    loop.SetRealGraceMs(500);
    TcpSocket socket(loop);
    std::vector<std::uint8_t> received;
    bool closed = false;
    socket.OnDataArrival = [&](long) {
      std::vector<std::uint8_t> chunk;
      socket.GetData(chunk);
      received.insert(received.end(), chunk.begin(), chunk.end());
    };
    socket.OnClose = [&] { closed = true; };
    socket.Connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(loop.PumpUntil([&] { return socket.State() == kSocketConnected; }, loop.MonoMs() + 10'000));
    for (int i = 0; i < c.recordsSent; ++i) socket.SendData(Filled(static_cast<std::uint8_t>(0xa0 + i)));
    if (c.recordsSent < 2) {
      ASSERT_TRUE(peer.WaitForRecords(1, std::chrono::seconds(5)).size() == 1);
      socket.Close();
    } else {
      EXPECT_TRUE(loop.PumpUntil([&] { return closed; }, loop.MonoMs() + 10'000));
    }
    runner.join();

    EXPECT_EQ(result, c.expectedResult) << err.str();
    std::string expectedOut;
    for (int i = 0; i < c.recordsSent; ++i)
      expectedOut += "recv " + ToHex(Filled(static_cast<std::uint8_t>(0xa0 + i))) + "\n";
    EXPECT_EQ(out.str(), expectedOut);
    if (c.expectedResult == 0) {
      const Record sent = Filled(0x12);
      EXPECT_EQ(received, std::vector<std::uint8_t>(sent.begin(), sent.end()));
    } else {
      EXPECT_NE(err.str().find("line 2"), std::string::npos) << err.str();
    }
  }
}

}  // namespace
}  // namespace kavo::peers
