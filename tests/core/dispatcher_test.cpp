// The dispatcher's frame: the kept check bytes, the hand-off to the props plug-in, the coin
// messages, and the error path that hands the table back to the lobby and ends the client.
#include "core/dispatcher.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/client.h"
#include "core/transport.h"
#include "tests/core/dispatch_fixture.h"

namespace kavo {
namespace {

using testing::Record;
using DispatcherTest = testing::DispatchTest;

// ---- Check bytes ----

TEST_F(DispatcherTest, EveryRecordButTheReconnectAnswerReplacesTheCheckBytes) {
  // The seven steps run on one client, so a value in kept can come from a record several steps
  // earlier.
  struct Step {
    GameMessage record;
    std::array<std::uint8_t, 2> kept;
  };
  // Its bytes 0x99 and 0x98 occur in no kept pair, so storing them even once would fail the step
  // that did it.
  GameMessage reconnected = Record(29, {0x99, 0x98});
  reconnected.SetSubCode(1);
  const std::vector<Step> steps = {
      {Record(20, {0x11, 0x22}), {0x11, 0x22}},  // a handling of the table
      {reconnected, {0x11, 0x22}},               // between two others: the one before stays
      {Record(0, {0x33, 0x44}), {0x33, 0x44}},   // dropped for the plug-in, kept all the same
      {Record(91, {0x00, 0x01}), {0x00, 0x01}},
      {reconnected, {0x00, 0x01}},
      {reconnected, {0x00, 0x01}},
      {Record(19, {0xFF, 0xFE}), {0xFF, 0xFE}},
  };
  // The order of the steps is part of the test: step 3 leaves 00 01, and steps 4 and 5, both
  // reconnect answers, must still read 00 01 before step 6 replaces it.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_FALSE(Dispatch(steps[i].record));
    EXPECT_EQ(c().net.g_CheckBytes, steps[i].kept) << "step " << i;
  }
}

// The receiving and the sending side share g_CheckBytes: what Dispatch keeps there is what
// QueueSendMsg writes into the next outgoing record.
TEST_F(DispatcherTest, TheRecordAfterAReconnectAnswerCarriesTheBytesOfTheOneBefore) {
  Dispatch(Record(91, {0x5A, 0xA5}));
  GameMessage reconnected = Record(29, {0x01, 0x02});
  reconnected.SetSubCode(1);
  Dispatch(reconnected);
  GameMessage keepAlive(msg::kKeepAlive);
  ASSERT_TRUE(QueueSendMsg(c(), keepAlive));
  // The write position already stands behind the queued record, so its first byte lies one record
  // size further back. Its check bytes are at 260 and 261 from there.
  const std::int32_t start = c().net.g_lSendWrite - static_cast<std::int32_t>(kRecordSize);
  EXPECT_EQ(c().net.g_SendRing[start + 260], 0x5A);
  EXPECT_EQ(c().net.g_SendRing[start + 261], 0xA5);
}

// ---- The props plug-in's records ----

TEST_F(DispatcherTest, PluginCodesReachThePluginUnchangedOnlyWhileItIsUp) {
  // Positive states, here 1 and 2, count as up; 0 and -1 do not. In the latter the record is
  // dropped without an error.
  struct Case {
    std::uint8_t code;
    std::int16_t state;
    bool delivered;
  };
  for (Case k : {Case{0, 1, true}, {200, 1, true}, {44, 2, true}, {45, 1, true}, {7, 1, true}, {24, 2, true},
                 {255, 1, true}, {0, 0, false}, {200, 0, false}, {0, -1, false}, {200, -1, false},
                 {44, 0, false}, {45, -1, false}}) {
    SCOPED_TRACE("code " + std::to_string(k.code) + " state " + std::to_string(k.state));
    // The recorder is shared by all the cases, so a call left from the one before would be counted
    // again.
    plugin->calls.clear();
    // The plug-in object is put in place for states 0 and -1 too, so a dropped record is due to
    // the state and not to a missing object.
    PluginState(k.state);
    // Adding 10 keeps the second byte positive for state -1, which gives 9. No two cases share a
    // pair, so check bytes left from an earlier case cannot pass.
    GameMessage m = Record(k.code, {k.code, static_cast<std::uint8_t>(k.state + 10)});
    // Neighbouring bytes differ by 7, so a copy shifted by one position would not compare equal.
    // For code 200, byte 16 becomes 312, which is stored as 56.
    for (std::size_t i = 16; i < 260; ++i) m[i] = static_cast<std::uint8_t>(i * 7 + k.code);
    ASSERT_FALSE(Dispatch(m));
    const auto calls = plugin->Named("Rec_MSG");
    if (k.delivered) {
      ASSERT_EQ(calls.size(), 1u);
      ASSERT_EQ(calls[0].args.size(), 1u);
      const com::Bytes* bytes = calls[0].args[0].AsBytes();
      ASSERT_NE(bytes, nullptr);
      // The whole record is compared, with its head and check bytes, since the plug-in must get it
      // as it arrived and not just the part from byte 16 on.
      EXPECT_EQ(*bytes, com::Bytes(m.bytes().begin(), m.bytes().end()));
    } else {
      EXPECT_TRUE(plugin->calls.empty());
    }
    // Dropped or delivered, the check bytes are the record's.
    EXPECT_EQ(c().net.g_CheckBytes, m.CheckBytes());
  }
}

TEST_F(DispatcherTest, EachCodeOfTheTableReachesItsOwnHandlingAndNeverThePlugin) {
  // The plug-in starts out up, so a table code that was taken for one of the plug-in's would show
  // as a Rec_MSG call.
  PluginState(1);
  // A settlement record is kept for the hand's board and starts the settlement.
  seamCalls.clear();
  // From here to the shown ace, no two records have the same first check byte, so a match in
  // g_CheckBytes can only come from the record just dispatched.
  ASSERT_FALSE(Dispatch(Record(msg::kSettlement, {9, 0x7E})));
  EXPECT_EQ(c().game.g_nEndRecordCount, 1);
  EXPECT_TRUE(c().game.g_bSettlementStarted);
  EXPECT_EQ(c().game.g_EndRecords[0].CheckBytes(), (std::array<std::uint8_t, 2>{9, 0x7E}));
  EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{9, 0x7E}));
  EXPECT_TRUE(seamCalls.empty());
  // The table's seating messages, each by one of its effects.
  seamCalls.clear();
  MainForm& m = c().Main();
  // The control is first set to the opposite of what the handling should leave; otherwise the
  // check would pass on its default. The timer below is treated the same way.
  m.WebBrowser2.SetVisible(true);
  GameMessage done = Record(msg::kTableState, {16, 0x7E});
  done.SetSubCode(2);
  ASSERT_FALSE(Dispatch(done));
  EXPECT_FALSE(m.WebBrowser2.Visible());
  EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{16, 0x7E}));
  m.TimerKeepAlive.SetEnabled(false);
  ASSERT_FALSE(Dispatch(Record(msg::kUserLeft, {21, 0x7E})));
  EXPECT_TRUE(m.TimerKeepAlive.Enabled());
  GameMessage notice = Record(msg::kLeaveNotice, {22, 0x7E});
  notice[16] = 'g';
  notice[17] = 'o';
  ASSERT_FALSE(Dispatch(notice));
  EXPECT_EQ(c().forms.frmOtherExit->Label1.Caption(), "go");
  for (int p = 1; p < 4; ++p) m.OK.At(p).SetVisible(true);
  ASSERT_FALSE(Dispatch(Record(msg::kUserReady, {23, 0x7E})));
  EXPECT_TRUE(c().game.g_bTablePrepared);
  EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{23, 0x7E}));
  // The notice closed the plug-in, which is the only call it got.
  ASSERT_EQ(plugin->calls.size(), 1u);
  EXPECT_EQ(plugin->calls[0].method, "InitExit");
  // Nothing below sets the state again, so the rest of this test runs with the plug-in down.
  EXPECT_EQ(c().props.Prop_GameDllState, 0);
  // A chat record of no plug-in kind becomes a line on the table.
  seamCalls.clear();
  GameMessage chat = Record(msg::kChat, {19, 0x7E});
  chat[16] = 'h';
  chat[17] = 'i';
  ASSERT_FALSE(Dispatch(chat));
  EXPECT_EQ(c().Main().Sysmsg.At(0).List(0), "hi");
  EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{19, 0x7E}));
  EXPECT_TRUE(seamCalls.empty());
  // A turn record starts the turn clock.
  seamCalls.clear();
  ASSERT_FALSE(Dispatch(Record(msg::kSeatPlayed, {6, 0x7E})));
  EXPECT_TRUE(c().sched.g_vTurnCountdown);
  EXPECT_EQ(c().sched.g_nCountdown, 20);
  EXPECT_TRUE(c().Main().Number.Visible());
  EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{6, 0x7E}));
  // The user message seats its user: counted, and the described seat learnt.
  seamCalls.clear();
  // The seat mask in the head and byte 226 are both 4: the record describes the receiver's own
  // seat, so the user lands at position 0 and no ClearUser call is made.
  GameMessage seated = Record(msg::kUserInfo, {20, 0x7E});
  seated.SetSeatMask(4);
  seated[226] = 4;
  seated[16] = 'a';
  ASSERT_FALSE(Dispatch(seated));
  EXPECT_EQ(c().game.g_nSeatedUsers, 1);
  EXPECT_EQ(c().table.custom[0].seatMask, 4);
  EXPECT_EQ(c().game.g_Users[0].nickname, "a");
  EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{20, 0x7E}));
  EXPECT_TRUE(plugin->Named("Rec_MSG").empty());
  EXPECT_TRUE(plugin->Named("ClearUser").empty());  // the user's own seat
  // The records that open a hand: a card for the user's seat, the user's call, a shown ace.
  GameMessage dealt = Record(msg::kDealCard, {1, 0x7E});
  // Mask 4 leads to position 0 because the user message above stored it in custom[0]. The records
  // of the hand must therefore come after that one.
  dealt.SetSeatMask(4);
  ASSERT_FALSE(Dispatch(dealt));
  EXPECT_EQ(c().table.custom[0].count, 1);
  GameMessage call = Record(msg::kShowAceTurn, {2, 0x7E});
  call.SetSeatMask(4);
  ASSERT_FALSE(Dispatch(call));
  EXPECT_TRUE(c().game.g_bBidding);
  ASSERT_FALSE(Dispatch(Record(msg::kShowAce, {3, 0x7E})));
  EXPECT_EQ(c().game.g_nBlackAceShown, 1);
  EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{3, 0x7E}));
  EXPECT_TRUE(plugin->Named("Rec_MSG").empty());
  // The client's own codes, the coin and login answers reach none of them.
  seamCalls.clear();
  for (std::uint8_t code : {0, 4, 5, 8, 17, 24, 44, 45, 46, 91, 92, 200}) ASSERT_FALSE(Dispatch(Record(code)));
  EXPECT_TRUE(seamCalls.empty());
}

// Code 46 does two things in a fixed order: it sets g_bPropEndMsg and then passes the record on.
// With the plug-in down it does neither.
TEST_F(DispatcherTest, EndOfHandIsFlaggedBeforeThePluginSeesItAndOnlyWhileItIsUp) {
  bool flagDuringCall = false;
  // The order can only be seen from inside the call; once Dispatch has returned, both steps are
  // done. The flag is therefore copied while the plug-in is running.
  plugin->onCall = [&](const peers::GadrelCall&) { flagDuringCall = c().props.g_bPropEndMsg; };
  for (std::int16_t state : {0, -1}) {
    // Both starting values are tried, so that a handling that cleared the flag would be noticed as
    // well as one that set it.
    for (bool before : {false, true}) {
      PluginState(state);
      c().props.g_bPropEndMsg = before;
      ASSERT_FALSE(Dispatch(Record(46)));
      EXPECT_EQ(c().props.g_bPropEndMsg, before) << "state " << state;
    }
  }
  EXPECT_TRUE(plugin->calls.empty());

  PluginState(2);
  // The loop above left the flag true, so it is cleared here to make sure that this record is what
  // sets it.
  c().props.g_bPropEndMsg = false;
  ASSERT_FALSE(Dispatch(Record(46)));
  EXPECT_TRUE(c().props.g_bPropEndMsg);
  EXPECT_TRUE(flagDuringCall);
  EXPECT_EQ(plugin->Named("Rec_MSG").size(), 1u);
}

// A chat record is normally the table's own. The kinds 260 and 272 make it the plug-in's, but just
// while the state is positive, and its check bytes are kept in either case.
TEST_F(DispatcherTest, PluginChatKindsGoToThePluginAndOtherKindsDoNot) {
  struct Case {
    std::uint32_t kind;
    std::int16_t state;
    bool delivered;
  };
  // The kind is compared as a whole 32-bit number. 271 is the direct neighbour of 272, and
  // 0x01100000 is 272 shifted up by 16 bits: the same two bytes in the wrong half do not count.
  for (Case k : {Case{272, 1, true}, {260, 2, true}, {272, 0, false}, {260, -1, false}, {0, 1, false},
                 {271, 1, false}, {0x01100000, 1, false}}) {
    SCOPED_TRACE("kind " + std::to_string(k.kind));
    plugin->calls.clear();
    PluginState(k.state);
    GameMessage m = Record(msg::kChat, {0x19, 0x91});
    // The kind is stored with its high byte first, so 272 goes into the record as 00 00 01 10.
    m.SetU32be(msg::kChatKind, k.kind);
    ASSERT_FALSE(Dispatch(m));
    EXPECT_EQ(plugin->Named("Rec_MSG").size(), k.delivered ? 1u : 0u);
    EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{0x19, 0x91}));
  }
}

// ---- Coin messages ----

GameMessage Coins(std::uint8_t code, std::uint8_t sign, std::array<std::uint8_t, 8> magnitude) {
  // Byte 16 holds the sign and bytes 17 to 24 the amount, lowest byte first: 0x10, 0x27 and six
  // zeros are 0x2710, which is 10000.
  GameMessage m(code);
  m[16] = sign;
  for (std::size_t i = 0; i < 8; ++i) m[17 + i] = magnitude[i];
  return m;
}

// The result is held at zero from below: 2500 less 10000 gives 0, while 12500 less 10000 gives
// 2500. The label is written even when the amount is zero.
TEST_F(DispatcherTest, OwnCoinsChangeByTheSignedAmountAndNeverGoBelowZero) {
  struct Case {
    double before;
    std::uint8_t sign;
    std::array<std::uint8_t, 8> magnitude;
    double after;
    const char* caption;
  };
  // The large cases fix how the eight bytes are read. 0x20 in the seventh byte is 2 to the power
  // 53, shown with 15 digits and an exponent. Eight bytes of 0xFF are a huge unsigned amount: read
  // as signed they would be -1, and 5 less -1 would leave 6.
  for (Case k : {
           Case{0, 0, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, 10000, "10000金币"},
           Case{2500, 0, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, 12500, "12500金币"},
           Case{2500, 1, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, 0, "0金币"},
           Case{12500, 1, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, 2500, "2500金币"},
           Case{100, 0x80, {100, 0, 0, 0, 0, 0, 0, 0}, 0, "0金币"},  // any sign byte but 0 subtracts
           Case{7, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 7, "7金币"},
           Case{0, 0, {0, 0, 0, 0, 0, 0, 0x20, 0}, 9007199254740992.0, "9.00719925474099E+15金币"},
           Case{0, 0, {0, 0, 0, 0, 1, 0, 0, 0}, 4294967296.0, "4294967296金币"},
           Case{5, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, "0金币"},
       }) {
    SCOPED_TRACE(k.caption);
    // The coins are set afresh, so no case depends on the result of another.
    c().game.g_Users[0].coins = k.before;
    ASSERT_FALSE(Dispatch(Coins(91, k.sign, k.magnitude)));
    EXPECT_EQ(c().game.g_Users[0].coins, k.after);
    EXPECT_EQ(c().Main().Cash.At(0).Caption(), k.caption);
  }
}

// The record names an account and not a seat. Positions 1 to 3 are compared with it, and each
// match changes, even if there are two. Position 0 is left out, as code 91 serves the user's own
// coins.
TEST_F(DispatcherTest, OtherUsersCoinsChangeForEveryPositionWithTheAccount) {
  // The account starts at byte 25, directly behind the eight bytes of the amount, and ends at a
  // zero byte or at the end of its field.
  auto withAccount = [](GameMessage m, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) m[25 + i] = bytes[i];
    return m;
  };
  auto ascii = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  // Seventeen letters fill bytes 25 to 41 with no zero after them. All of them belong to the
  // account, so the position that holds just the first sixteen must not match.
  const std::string seventeen = "abcdefghijklmnopq";
  // Sixteen letters take bytes 25 to 40, so the two-byte character begins on the last byte of the
  // field. The text then takes in byte 42 as well, and the account with the whole character is the
  // one that matches.
  std::vector<std::uint8_t> leadAt41 = ascii("abcdefghijklmnop");
  leadAt41.push_back(0xC4);  // byte 41
  leadAt41.push_back(0xE3);  // byte 42: the second byte of 你

  struct Case {
    const char* name;
    std::array<std::string, 4> accounts;
    std::vector<std::uint8_t> recordAccount;
    std::uint8_t sign;
    std::array<double, 4> after;  // from 100 coins each
  };
  // The accounts are listed by position, beginning with the user's own. The comparison heeds case:
  // a record for Bob changes nobody when the table has bob.
  const std::vector<Case> cases = {
      {"two positions match", {"", "bob", "ann", "bob"}, ascii("bob"), 0, {100, 110, 100, 110}},
      {"own position never compared", {"bob", "ann", "x", "y"}, ascii("bob"), 0, {100, 100, 100, 100}},
      {"nobody matches", {"bob", "ann", "cy", "dee"}, ascii("Bob"), 0, {100, 100, 100, 100}},
      {"subtraction stops at zero", {"", "ann", "bob", "cy"}, ascii("bob"), 1, {100, 100, 90, 100}},
      {"17 bytes and no zero", {"", seventeen, seventeen.substr(0, 16), "x"}, ascii(seventeen), 0,
       {100, 110, 100, 100}},
      {"lead byte at 41", {"", "x", "abcdefghijklmnop你", "abcdefghijklmnop"}, leadAt41, 0, {100, 100, 110, 100}},
      {"a text after a GBK name", {"", "你a", "你", "a"}, {0xC4, 0xE3, 'a'}, 0, {100, 110, 100, 100}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (int p = 0; p < 4; ++p) {
      c().game.g_Users[p].account = k.accounts[p];
      c().game.g_Users[p].coins = 100;
      // No coin handling writes a dash, so a label that still shows it was not touched, which the
      // number alone could not prove.
      c().Main().Cash.At(p).SetCaption("-");
    }
    // The amount is 10 in all the cases, so a changed position ends at 110 or, with the sign byte
    // set, at 90.
    ASSERT_FALSE(Dispatch(withAccount(Coins(92, k.sign, {10, 0, 0, 0, 0, 0, 0, 0}), k.recordAccount)));
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(c().game.g_Users[p].coins, k.after[p]) << "position " << p;
      const std::string caption = k.after[p] != 100 ? std::to_string(static_cast<int>(k.after[p])) + "金币" : "-";
      EXPECT_EQ(c().Main().Cash.At(p).Caption(), caption) << "position " << p;
    }
  }
}

// Position 2 holds 3 coins and loses 10000, so the lower limit applies to the other users' coins
// as it does to the user's own.
TEST_F(DispatcherTest, SubtractingMoreThanAnotherUserHasLeavesExactlyZero) {
  c().game.g_Users[2].account = "bob";
  c().game.g_Users[2].coins = 3;
  GameMessage m = Coins(92, 1, {0x10, 0x27, 0, 0, 0, 0, 0, 0});
  m[25] = 'b';
  m[26] = 'o';
  m[27] = 'b';
  ASSERT_FALSE(Dispatch(m));
  EXPECT_EQ(c().game.g_Users[2].coins, 0.0);
  EXPECT_EQ(c().Main().Cash.At(2).Caption(), "0金币");
}

// ---- The error path ----

TEST_F(DispatcherTest, AFailingHandlingRestoresTheLobbyAndEndsTheClient) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    GameMessage record;
  };
  // The account in this record is the single letter z, which the first case gives to position 1.
  // The match leads to the label that the case has unloaded.
  GameMessage coinsForPosition1 = Coins(92, 0, {1, 0, 0, 0, 0, 0, 0, 0});
  coinsForPosition1[25] = 'z';
  // Byte 155 belongs to the login count, and 0x80 there makes the number too large for the
  // variable that takes it.
  GameMessage badUser = Record(msg::kUserInfo);
  badUser[155] = 0x80;
  const std::vector<Case> cases = {
      {"a coins label that does not exist",
       [&] {
         c().game.g_Users[1].account = "z";
         c().Main().Cash.Unload(1);
       },
       coinsForPosition1},
      {"a routine that a handling calls",
       [&] {
         PluginState(1);
         plugin->script.failing = "InitExit";
       },
       Record(22)},
      {"a user message whose login count does not fit", [] {}, badUser},
      {"the plug-in said to be up has no object", [&] { PluginState(1, false); }, Record(44)},
      {"the plug-in fails the call",
       [&] {
         PluginState(2);
         plugin->script.failing = "Rec_MSG";
       },
       Record(200)},
  };
  // One client serves all the cases, although each ends it: Dispatch catches ProgramEnded, so the
  // objects live on, and the lines at the end of the loop undo what arrange did.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    lobby.ClearReceived();
    k.arrange();
    EXPECT_TRUE(Dispatch(k.record));
    // Exactly one restore is expected: the lobby must come back, but must not be asked twice.
    EXPECT_EQ(LobbyRestores(), 1);
    EXPECT_TRUE(f.socket->Sent().empty());
    // Put the table back for the next case.
    failingSeam.clear();
    plugin->script.failing.clear();
    c().props.Prop_GameDllState = 0;
    c().props.g_PropPlugin.Reset();
    // The first case alone removes the label, so it is loaded again just where it is missing.
    if (!c().Main().Cash.Exists(1)) c().Main().Cash.Load(1);
  }
}

// The chat branch passes over an error and goes on, unlike the handlings in the test above. The
// check bytes of the failed record are kept all the same.
TEST_F(DispatcherTest, TheSameFailureInTheChatBranchIsSkipped) {
  PluginState(1);
  plugin->script.failing = "Rec_MSG";
  GameMessage chat = Record(msg::kChat, {0x42, 0x43});
  chat.SetU32be(msg::kChatKind, 272);
  EXPECT_FALSE(Dispatch(chat));
  EXPECT_EQ(plugin->Named("Rec_MSG").size(), 1u);  // the call was made and failed
  EXPECT_EQ(LobbyRestores(), 0);
  EXPECT_EQ(c().net.g_CheckBytes, (std::array<std::uint8_t, 2>{0x42, 0x43}));

  // With no plug-in object at all the chat record is passed over as well.
  c().props.g_PropPlugin.Reset();
  EXPECT_FALSE(Dispatch(chat));
  EXPECT_EQ(LobbyRestores(), 0);

  // And the client goes on with the next record; outside the chat branch the failure ends it.
  EXPECT_FALSE(Dispatch(Coins(91, 0, {5, 0, 0, 0, 0, 0, 0, 0})));
  // The failed chat left the client fit for use: the user's coins go from 0 to 5 and the label
  // follows.
  EXPECT_EQ(c().Main().Cash.At(0).Caption(), "5金币");
  // The state is still 1 but the object was reset above, so code 45 is meant for a plug-in that is
  // not there. Outside the chat branch that ends the client.
  EXPECT_TRUE(Dispatch(Record(45)));
  EXPECT_EQ(LobbyRestores(), 1);
}

// The search for the lobby finds no window under this title. That must not stop the error path
// before it reaches its last step, the end of the program.
TEST_F(DispatcherTest, WithoutALobbyWindowTheErrorPathStillEndsTheClient) {
  c().session.g_sLobbyTitle = "no such lobby";
  PluginState(1, false);
  EXPECT_TRUE(Dispatch(Record(44)));
  EXPECT_EQ(LobbyRestores(), 0);
}

}  // namespace
}  // namespace kavo
