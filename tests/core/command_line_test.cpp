// Reading the lobby's command line and building the login record, without a window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/command_line.h"
#include "core/login_record.h"

namespace kavo {
namespace {

// Checks how the splitter turns one "$"-separated line into typed fields and how account and key
// become login bytes. A table of lines pins how many fields convert and where conversion stops.
// Single tests then pin where values land, the spectator's number, the automatic mode, blank input
// and length limits. The last tests compare record bytes by position, including the stretch where
// a long account and the key overlap.
struct LineCase {
  std::string line;
  int taken;                        // fields taken
  // Counted from one, so a bad port in field 4 goes with three fields taken. Empty when the line
  // is read without a failure.
  std::optional<int> failedField;   // the field that did not convert
  bool spectator;
};

class CommandLineLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineLines, TakesFieldsUntilOneDoesNotConvert) {
  const LineCase& t = GetParam();
  const CommandLine cl = ParseCommandLine(t.line);
  EXPECT_FALSE(cl.empty);
  EXPECT_EQ(cl.fieldsTaken, t.taken);
  EXPECT_EQ(cl.spectator, t.spectator);
  if (t.failedField) {
    // Stops the test here, because the next line would otherwise read a failure that is not there.
    ASSERT_TRUE(cl.failure.has_value());
    EXPECT_EQ(cl.failure->field, *t.failedField);
  } else {
    EXPECT_FALSE(cl.failure.has_value()) << cl.failure->what;
  }
}

// On a spectator's line the room and the number after it stand or fall together: "Room$7" gives
// five fields, while "Room$x" stops at four and reports field 5, although the room itself was
// readable.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineLines,
    ::testing::Values(
        // An empty proxy port does not convert, even on a direct line.
        LineCase{"acc$key$host$5000$Room$0$$$$$$$$$$", 7, 8, false},
        LineCase{"acc$key$host$5000$Room$0$$0$$$0$$$1$0$", 15, std::nullopt, false},
        // Fewer than fifteen fields: the rest keep their start values.
        LineCase{"acc$key$host$5000$Room$", 5, std::nullopt, false},
        // Text after the last "$" is never a field (and makes the line a spectator's).
        LineCase{"acc$key$host", 2, std::nullopt, true},
        LineCase{"acc$key$host$80$Room$7", 5, std::nullopt, true},
        LineCase{"acc$key$host$80$Room$x", 4, 5, true},
        // A spectator's number carries no "$": more fields after it make it unreadable.
        LineCase{"acc$key$host$80$Room$7$0", 4, 5, true},
        LineCase{"  acc$key$host$80$Room$  ", 5, std::nullopt, false},
        // Ports are read as ports; other numbers keep their 16-bit range.
        LineCase{"acc$key$host$40000$Room$0$$65535$", 8, std::nullopt, false},
        LineCase{"acc$key$host$0$Room$", 5, std::nullopt, false},
        LineCase{"acc$key$host$65536$Room$", 3, 4, false},
        LineCase{"acc$key$host$-1$Room$", 3, 4, false},
        LineCase{"acc$key$host$port$Room$", 3, 4, false},
        LineCase{"acc$key$host$80$Room$40000$", 5, 6, false},
        LineCase{"acc$key$host$80$Room$0$$0$$$0$$$1$32768$", 14, 15, false}));

TEST(CommandLine, FieldsLandInTheirPlaces) {
  const CommandLine cl =
      ParseCommandLine("acc$key$10.0.0.1$40000$Room$5$proxy$1080$user$pw$1$Lobby$Caption$1$7$");
  EXPECT_EQ(cl.userId, "acc");
  EXPECT_EQ(cl.userKey, "key");
  EXPECT_EQ(cl.serverHost, "10.0.0.1");
  // Above 32767, so a port held as a signed 16-bit number would fail here.
  EXPECT_EQ(cl.serverPort, 40000);
  EXPECT_EQ(cl.roomName, "Room");
  EXPECT_EQ(cl.proxyType, 5);
  EXPECT_EQ(cl.proxyHost, "proxy");
  EXPECT_EQ(cl.proxyPort, 1080);
  EXPECT_EQ(cl.proxyUser, "user");
  EXPECT_EQ(cl.proxyUserLen, 4);
  EXPECT_EQ(cl.proxyPassword, "pw");
  EXPECT_EQ(cl.proxyPassLen, 2);
  EXPECT_TRUE(cl.cmdAutoMode);
  EXPECT_EQ(cl.lobbyTitle, "Lobby");
  EXPECT_EQ(cl.cmdCaption, "Caption");
  EXPECT_EQ(cl.propSwitch, 1);
  EXPECT_EQ(cl.field15, 7);
  // The line ends in "$", so no text is left over to be a spectator's number.
  EXPECT_FALSE(cl.spectatorSeatValue.has_value());
}

TEST(CommandLine, SpectatorNumberFollowsTheRoom) {
  const CommandLine cl = ParseCommandLine("acc$key$host$80$Room$7");
  EXPECT_EQ(cl.serverPort, 80);
  ASSERT_TRUE(cl.spectatorSeatValue.has_value());
  EXPECT_EQ(*cl.spectatorSeatValue, 7.0);
  EXPECT_EQ(cl.proxyType, 0);
  // The value is beyond 16 bits and has a fraction, so the limits of the numbered fields do not
  // apply to it. An empty optional would compare unequal, which makes a separate presence check
  // needless.
  EXPECT_EQ(ParseCommandLine("acc$key$host$80$Room$1234567.5").spectatorSeatValue, 1234567.5);
}

TEST(CommandLine, AutomaticModeOnlyForTheNumberOne) {
  // Ten fields stand before the inserted text and four after it, so the text is field 11 and the
  // line has all fifteen.
  auto autoMode = [](const std::string& field11) {
    return ParseCommandLine("a$k$h$1$R$0$$0$$$" + field11 + "$$$0$0$").cmdAutoMode;
  };
  EXPECT_TRUE(autoMode("1"));
  // The field is compared as a number; comparing text with "1" would reject this form and "01".
  EXPECT_TRUE(autoMode("1.0"));
  EXPECT_TRUE(autoMode("01"));
  EXPECT_FALSE(autoMode("yes"));
  EXPECT_FALSE(autoMode("2"));
  EXPECT_FALSE(autoMode(""));
  // A word there is not an error either.
  EXPECT_FALSE(ParseCommandLine("a$k$h$1$R$0$$0$$$yes$$$0$0$").failure.has_value());
}

TEST(CommandLine, BlankLineIsEmpty) {
  EXPECT_TRUE(ParseCommandLine("").empty);
  EXPECT_TRUE(ParseCommandLine("   ").empty);
  // A lone "$" closes one empty field, which already makes the line more than blank.
  EXPECT_FALSE(ParseCommandLine("$").empty);
}

TEST(CommandLine, ProxyUserLengthMustFitAByte) {
  const std::string user255(255, 'u');
  const std::string user256(256, 'u');
  // Eight fields come first, so the user name is field 9, the number reported below when it is one
  // character too long.
  EXPECT_EQ(ParseCommandLine("a$k$h$1$R$5$p$1$" + user255 + "$$").proxyUserLen, 255);
  const CommandLine cl = ParseCommandLine("a$k$h$1$R$5$p$1$" + user256 + "$$");
  ASSERT_TRUE(cl.failure.has_value());
  EXPECT_EQ(cl.failure->field, 9);
  // Lengths count characters, not bytes.
  EXPECT_EQ(ParseCommandLine("a$k$h$1$R$5$p$1$用户$密码呀$").proxyUserLen, 2);
  // Three characters, which take nine bytes in UTF-8.
  EXPECT_EQ(ParseCommandLine("a$k$h$1$R$5$p$1$用户$密码呀$").proxyPassLen, 3);
}

TEST(LoginRecord, AccountAndKeyBytes) {
  const GameMessage msg = BuildLoginPacket("ab", "xyz");
  // The comparison covers the whole record, so a byte not set here must still have its starting
  // value.
  GameMessage expected;
  expected[3] = 18;
  expected[14] = 1;
  expected[16] = 0x61;
  expected[17] = 0x62;
  expected[32] = 0x78;
  expected[33] = 0x79;
  expected[34] = 0x7A;
  EXPECT_EQ(msg, expected);
}

// The account starts at byte 16 and the key at 32, so an account has 16 bytes before they meet.
// The key goes in second and replaces only as many bytes as it has: one here, which leaves "r" and
// "s" of the account behind it.
TEST(LoginRecord, LongAccountRunsIntoTheKey) {
  const GameMessage msg = BuildLoginPacket("abcdefghijklmnopqrs", "K");
  EXPECT_EQ(msg[31], 'p');
  EXPECT_EQ(msg[32], 'K');  // the account's "q" is overwritten
  EXPECT_EQ(msg[33], 'r');
  EXPECT_EQ(msg[34], 's');
}

TEST(LoginRecord, OutsideTheRecordOrTheCodePageIsAnError) {
  // 16 + 256 and, for the key below, 32 + 240 both come to 272, the end of the record; one
  // character more is refused.
  EXPECT_NO_THROW(BuildLoginPacket(std::string(256, 'a'), ""));
  EXPECT_THROW(BuildLoginPacket(std::string(257, 'a'), ""), RuntimeError);
  EXPECT_NO_THROW(BuildLoginPacket("", std::string(240, 'k')));
  EXPECT_THROW(BuildLoginPacket("", std::string(241, 'k')), RuntimeError);
  EXPECT_THROW(BuildLoginPacket("用户", "k"), RuntimeError);
}

}  // namespace
}  // namespace kavo
