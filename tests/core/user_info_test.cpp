// The user message (20) on a started client: the own seat and the described position, the user
// record and the table's labels, portraits and ready marks, the wealth badge, the props plug-in's
// start and registration, the fourth user bringing the table up, and the records that end the
// client.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client.h"
#include "core/user_info.h"
#include "tests/core/dispatch_fixture.h"

namespace kavo {
namespace {

// One user as the server describes them; the defaults make a plain record.
struct User {
  std::uint8_t ownSeat = 1;       // byte 6
  std::uint8_t seat = 1;          // byte 226
  std::vector<std::uint8_t> nick = {'a', 'n', 'n'};
  std::string avatar = "m3";
  std::uint8_t sex = 1;
  std::vector<std::uint8_t> location = {0xC9, 0xCF, 0xBA, 0xA3};  // 上海
  std::uint64_t points = 1500, memberLevel = 0, coins = 30000;
  std::vector<std::uint8_t> levelTitle = {0xD0, 0xC2, 0xCA, 0xD6};  // 新手
  std::int32_t logins = 12, disconnects = 1, wins = 7, losses = 5;
  std::string account = "ann01";
  std::vector<std::uint8_t> title = {0xB4, 0xF3, 0xCF, 0xC0};  // 大侠
  std::uint8_t ready = 0;
  std::string voice1 = "00", voice2 = "01";
  std::uint32_t wealth = 0;
  std::uint8_t noProps = 0;

  GameMessage Record() const {
    GameMessage m(msg::kUserInfo);
    m.SetSeatMask(ownSeat);
    auto put = [&m](std::size_t at, const auto& bytes) {
      for (std::size_t i = 0; i < bytes.size(); ++i) m[at + i] = static_cast<std::uint8_t>(bytes[i]);
    };
    put(16, nick);
    put(48, avatar);
    m[64] = sex;
    put(72, location);
    for (int i = 0; i < 8; ++i) {
      m[80 + i] = static_cast<std::uint8_t>(points >> (8 * i));
      m[88 + i] = static_cast<std::uint8_t>(memberLevel >> (8 * i));
      m[96 + i] = static_cast<std::uint8_t>(coins >> (8 * i));
    }
    put(112, levelTitle);
    m.SetU32le(152, static_cast<std::uint32_t>(logins));
    m.SetU32le(156, static_cast<std::uint32_t>(disconnects));
    m.SetU32le(160, static_cast<std::uint32_t>(wins));
    m.SetU32le(164, static_cast<std::uint32_t>(losses));
    put(168, account);
    put(184, title);
    m[208] = ready;
    put(210, voice1);
    put(218, voice2);
    m[226] = seat;
    m.SetU32le(234, wealth);
    m[255] = noProps;
    return m;
  }
};

// The user described at seat mask `seat` by a client whose own seat is `own`.
User At(std::uint8_t own, std::uint8_t seat) {
  User u;
  u.ownSeat = own;
  u.seat = seat;
  return u;
}

class UserInfoTest : public testing::DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    StartedClient();
  }

  bool Seat(const User& u) { return Dispatch(u.Record()); }
  static ::testing::AssertionResult Shows(const forms::Image& image, const std::string& entry) {
    return testing::ShowsResource(image, entry);
  }
};

// ---- Seats and positions ----

TEST_F(UserInfoTest, TheFirstRecordFixesTheOwnSeatAndEveryRecordLandsAtItsPosition) {
  // Another user first: the own seat still comes from byte 6 (seat 4 = index 2).
  ASSERT_FALSE(Seat(At(4, 8)));
  EXPECT_EQ(c().table.custom[0].seatMask, 4);
  EXPECT_EQ(c().table.custom[1].seatMask, 8);  // index 3 is left of index 2
  EXPECT_EQ(c().table.custom[1].name, "ann01");
  EXPECT_EQ(c().game.g_Users[1].nickname, "ann");
  EXPECT_EQ(c().Main().Nid.At(1).Caption(), "[大侠] ann");

  // A later byte 6 is ignored: positions stay relative to seat 4.
  User top = At(1, 1);
  top.nick = {'t', 'o', 'p'};
  top.account = "top";
  ASSERT_FALSE(Seat(top));
  EXPECT_EQ(c().table.custom[0].seatMask, 4);
  EXPECT_EQ(c().table.custom[2].seatMask, 1);
  EXPECT_EQ(c().game.g_Users[2].nickname, "top");

  // The user's own record: Start can be used again; its seat mask is not written from byte 226.
  c().game.g_bAnNiuState[2] = true;
  User self = At(2, 4);
  self.nick = {'m', 'e'};
  ASSERT_FALSE(Seat(self));
  EXPECT_FALSE(c().game.g_bAnNiuState[2]);
  EXPECT_EQ(c().game.g_Users[0].nickname, "me");
  EXPECT_EQ(c().table.custom[0].name, "ann01");
  EXPECT_EQ(c().game.g_nSeatedUsers, 3);
}

TEST_F(UserInfoTest, TheRecordFillsTheUserAndTheSeatsLabelsAndBoards) {
  User u = At(1, 2);
  u.memberLevel = 3;
  u.coins = 123456;
  ASSERT_FALSE(Seat(u));
  const UserRecord& r = c().game.g_Users[1];
  EXPECT_EQ(r.avatarCode, "m3");
  EXPECT_EQ(r.sex, 1);
  EXPECT_EQ(r.location, "上海");
  EXPECT_EQ(r.points, 1500);
  EXPECT_EQ(r.memberLevel, 3);
  EXPECT_EQ(r.coins, 123456);
  EXPECT_EQ(r.levelTitle, "新手");
  EXPECT_EQ(r.loginCount, 12);
  EXPECT_EQ(r.disconnectCount, 1);
  EXPECT_EQ(r.winCount, 7);
  EXPECT_EQ(r.lossCount, 5);
  EXPECT_EQ(r.account, "ann01");
  EXPECT_EQ(r.title, "大侠");
  EXPECT_EQ(r.voicePart1, "00");
  EXPECT_EQ(r.voicePart2, "01");

  MainForm& m = c().Main();
  EXPECT_EQ(m.Cash.At(1).Caption(), "123456金币");
  EXPECT_EQ(m.Level.At(1).Caption(), "新手");
  EXPECT_TRUE(Shows(m.Tou.At(1), c().pics.g_sAvatarPics[2]));
  EXPECT_EQ(c().forms.Score->ID.At(1).Caption(), "ann");
  EXPECT_EQ(c().forms.Score->Tou.At(1).Tag(), "2");
  EXPECT_TRUE(Shows(c().forms.Score->Tou.At(1), c().pics.g_sAvatarPics[2]));
  EXPECT_EQ(c().forms.Hero->ID.At(1).Caption(), "ann");
  EXPECT_TRUE(Shows(c().forms.Hero->Tou.At(1), c().pics.g_sAvatarPics[2]));
  EXPECT_EQ(c().game.g_SeatNames[1].nickname, "ann");
  EXPECT_EQ(c().game.g_SeatNames[1].avatarNumber, "2");

  // A second record for the seat replaces everything of the first, and counts again.
  User again = At(1, 2);
  again.nick = {'b'};
  again.title = {};
  again.levelTitle = {};
  again.location = {};
  again.voice1 = "";
  again.logins = 0;
  ASSERT_FALSE(Seat(again));
  EXPECT_EQ(r.nickname, "b");
  EXPECT_EQ(r.location, "");
  EXPECT_EQ(r.voicePart1, "");
  EXPECT_EQ(r.loginCount, 0);
  EXPECT_EQ(m.Nid.At(1).Caption(), "[] b");  // an empty title keeps its brackets
  EXPECT_EQ(m.Level.At(1).Caption(), "");
  EXPECT_EQ(c().game.g_nSeatedUsers, 2);
}

TEST_F(UserInfoTest, NamesAndTextsDecodeWithinTheirFields) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> nick;
    std::vector<std::uint8_t> title;
    std::string nickname;
    std::string titleText;
  };
  std::vector<std::uint8_t> leadAt47(31, 'x');
  leadAt47.push_back(0xB0);  // byte 47, the field's last
  std::vector<std::uint8_t> fullTitle;
  for (int i = 0; i < 12; ++i) fullTitle.insert(fullTitle.end(), {0xB4, 0xF3});
  const std::vector<Case> cases = {
      {"one GBK character", {0xB0, 0xA1, 0x00, 'z'}, {}, "啊", ""},
      {"a lead byte at the field's end stands alone", leadAt47, {}, std::string(31, 'x') + "?", ""},
      {"no GBK character", {'a', 0x80, 0x30, 'b'}, {}, "a?b", ""},
      {"a title pair with a zero second byte", {'n'}, {0xB4, 0xF3, 'A', 0x00, 0xCF, 0xC0}, "n", "大?侠"},
      {"a full title field and a ready byte after it", {'n'}, fullTitle, "n", "大大大大大大大大大大大大"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    User u = At(1, 2);
    u.nick = k.nick;
    u.title = k.title;
    u.ready = 1;
    ASSERT_FALSE(Seat(u));
    EXPECT_EQ(c().game.g_Users[1].nickname, k.nickname);
    EXPECT_EQ(c().game.g_Users[1].title, k.titleText);
  }
}

// ---- Portrait codes ----

TEST_F(UserInfoTest, PortraitCodesGiveTheirNumbers) {
  struct Case {
    const char* code;
    int n;
  };
  for (Case k : {Case{"", 0}, {"m1", 0}, {"m10", 9}, {"m11", 0}, {"w3", 12}, {"w10", 19}, {"w12", 10}, {"W3", 2},
                 {"w0", 9}, {"x", 0}, {"w", 10}, {"m1234", 0}, {"w1234", 10}}) {
    SCOPED_TRACE(k.code);
    User u = At(1, 4);
    u.avatar = k.code;
    ASSERT_FALSE(Seat(u));
    EXPECT_EQ(c().game.g_Users[2].avatarCode, *k.code ? k.code : "m1");
    EXPECT_EQ(c().game.g_SeatNames[2].avatarNumber, std::to_string(k.n));
    EXPECT_EQ(c().forms.Score->Tou.At(2).Tag(), std::to_string(k.n));
    EXPECT_TRUE(Shows(c().Main().Tou.At(2), c().pics.g_sAvatarPics[k.n]));
  }
}

TEST_F(UserInfoTest, RecordsThatNameNoNumberOrOverflowEndTheClient) {
  struct Case {
    const char* what;
    std::function<void(User&)> spoil;
    std::optional<std::string> tag;  // the board's tag is already written when the portrait fails
  };
  const std::vector<Case> cases = {
      {"portrait m0", [](User& u) { u.avatar = "m0"; }, "-1"},
      {"portrait ma", [](User& u) { u.avatar = "ma"; }, std::nullopt},
      {"portrait m1x", [](User& u) { u.avatar = "m1x"; }, std::nullopt},
      {"login count top byte 0x80", [](User& u) { u.logins = INT32_MIN; }, std::nullopt},
      {"loss count -1", [](User& u) { u.losses = -1; }, std::nullopt},
      {"wealth 2^31", [](User& u) { u.wealth = 0x80000000u; }, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    StartedClient();
    User u = At(1, 2);
    k.spoil(u);
    EXPECT_TRUE(Seat(u));
    EXPECT_EQ(LobbyRestores(), 1);
    if (k.tag) {
      EXPECT_EQ(c().forms.Score->Tou.At(1).Tag(), *k.tag);
    }
  }
}

// ---- Coins, ready marks and the wealth badge ----

TEST_F(UserInfoTest, CoinsChooseTheReadyMarkAndTheReadyByteShowsIt) {
  struct Case {
    std::uint64_t coins;
    int coinClass;
    std::uint8_t ready;
    const char* caption;
  };
  for (Case k : {Case{19999, 0, 1, "19999金币"}, {20000, 1, 0, "20000金币"}, {59999, 1, 1, "59999金币"},
                 {60000, 2, 2, "60000金币"}, {0, 0, 1, "0金币"}, {1ull << 53, 2, 1, "9.00719925474099E+15金币"}}) {
    SCOPED_TRACE(k.caption);
    MainForm& m = c().Main();
    m.OK.At(3).SetVisible(false);
    User u = At(1, 8);
    u.coins = k.coins;
    u.ready = k.ready;
    ASSERT_FALSE(Seat(u));
    EXPECT_TRUE(Shows(m.OK.At(3), c().pics.g_sReadyPics[k.coinClass]));
    EXPECT_EQ(m.OK.At(3).Visible(), k.ready == 1);
    EXPECT_EQ(m.Cash.At(3).Caption(), k.caption);
  }
  // A ready mark already shown stays shown whatever the byte says.
  User u = At(1, 8);
  ASSERT_FALSE(Seat(u));
  c().Main().OK.At(3).SetVisible(true);
  u.ready = 0;
  ASSERT_FALSE(Seat(u));
  EXPECT_TRUE(c().Main().OK.At(3).Visible());
}

TEST_F(UserInfoTest, TheWealthBadgeShowsTheSmallestMultiplierOfTheSeatedUsers) {
  MainForm& m = c().Main();
  // Multipliers 0, 5, 3, 0 for positions 0..3.
  const std::uint32_t mult[4] = {0, 5, 3, 0};
  const std::uint8_t seatOf[4] = {1, 2, 4, 8};
  for (int p = 0; p < 4; ++p) {
    User u = At(1, seatOf[p]);
    u.wealth = mult[p];
    ASSERT_FALSE(Seat(u));
  }
  // The last record (0) hid the badge, but the positions keep theirs.
  EXPECT_FALSE(m.lbwealth.Visible());
  EXPECT_FALSE(m.Imgwealth.Visible());
  EXPECT_EQ(c().game.g_SeatWealthMult, (std::array<std::int32_t, 4>{0, 5, 3, 0}));
  EXPECT_EQ(MinPositiveOfFour(c()), 3);
  EXPECT_EQ(c().game.isWealthMutiple, 0);

  User again = At(1, 2);
  again.wealth = 4;
  ASSERT_FALSE(Seat(again));
  EXPECT_TRUE(m.lbwealth.Visible());
  EXPECT_TRUE(m.Imgwealth.Visible());
  EXPECT_EQ(m.lbwealth.Caption(), "3");
  EXPECT_EQ(m.lbwealth.Font().Size, 14);
  EXPECT_EQ(m.lbwealth.Left(), 62);
  EXPECT_EQ(m.lbwealth.Top(), m.Imgwealth.Top() + 4);

  User wide = At(1, 8);
  wide.wealth = 150;
  ASSERT_FALSE(Seat(wide));
  EXPECT_EQ(m.lbwealth.Caption(), "3");  // still the smallest
  c().game.g_SeatWealthMult = {0, 0, 0, 0};
  ASSERT_FALSE(Seat(wide));
  EXPECT_EQ(m.lbwealth.Caption(), "150");
  EXPECT_EQ(m.lbwealth.Font().Size, 13);
  EXPECT_EQ(m.lbwealth.Left(), 58);
  EXPECT_EQ(m.lbwealth.Top(), 504);
}

TEST_F(UserInfoTest, TheWealthBadgeAtTheSmallScale) {
  c().settings.g_sngScaleX = 0.78125f;
  c().settings.g_sngScaleY = 0.78125f;
  MainForm& m = c().Main();
  User u = At(1, 2);
  u.wealth = 150;
  ASSERT_FALSE(Seat(u));
  EXPECT_EQ(m.lbwealth.Font().Size, 13);
  EXPECT_DOUBLE_EQ(m.lbwealth.Left(), 72 * 0.78125);
  EXPECT_DOUBLE_EQ(m.lbwealth.Top(), 497 * 0.78125);
  c().game.g_SeatWealthMult = {0, 0, 0, 0};
  u.wealth = 99;
  ASSERT_FALSE(Seat(u));
  EXPECT_EQ(m.lbwealth.Font().Size, 14);
  EXPECT_DOUBLE_EQ(m.lbwealth.Left(), 74 * 0.78125);
  EXPECT_EQ(m.lbwealth.Top(), m.Imgwealth.Top() + 4);
}

// ---- The props plug-in ----

TEST_F(UserInfoTest, ThePlugInStartsOnceWhereTablesAllowPropsAndLearnsEachUserWithCoins) {
  // State 0 with props allowed: the plug-in is started. Its bank button and the function keys come
  // first; before an accepted login it stays unavailable.
  ASSERT_EQ(c().session.Prop_swicth, 1);
  ASSERT_FALSE(c().game.g_bLoggedIn);
  c().Main().Bank.SetVisible(false);
  ASSERT_FALSE(Seat(At(1, 2)));
  EXPECT_TRUE(c().Main().Bank.Visible());
  EXPECT_TRUE(c().Main().KeyPreview());
  EXPECT_EQ(c().props.Prop_GameDllState, -1);

  // Up with an object that refuses the user: the position's previous user is forgotten first, then
  // the user is told.
  plugin->script.userinfo = false;
  PluginState(2);
  seamCalls.clear();
  User u = At(1, 2);
  u.memberLevel = 2;
  u.sex = 0;
  c().Main().Tou.At(1).SetVisible(false);
  ASSERT_FALSE(Seat(u));
  ASSERT_EQ(plugin->calls.size(), 3u);  // not started again (no Initdll)
  EXPECT_EQ(plugin->calls[0].method, "ClearUser");
  EXPECT_EQ(plugin->calls[0].args, (std::vector<com::Variant>{com::Variant(std::int16_t{1})}));
  EXPECT_EQ(plugin->calls[1].method, "SetUserinfo");
  EXPECT_EQ(plugin->calls[1].args,
            (std::vector<com::Variant>{com::Variant("ann"), com::Variant("ann01"), com::Variant(std::int16_t{2}),
                                       com::Variant(std::int16_t{1}), com::Variant(true), com::Variant(std::int16_t{0}),
                                       com::Variant("大侠"), com::Variant("m3")}));
  // The plug-in's answer is not true: closed, and -1 for good.
  EXPECT_EQ(plugin->calls[2].method, "InitExit");
  EXPECT_EQ(plugin->calls[2].args, (std::vector<com::Variant>{com::Variant(std::int16_t{0})}));
  EXPECT_EQ(c().props.Prop_GameDllState, -1);
  EXPECT_TRUE(c().Main().Tou.At(1).Visible());

  // From -1 nothing leads back, but a user with coins is still told to the same object; the
  // user's own seat is never cleared, and a user without coins is not told.
  plugin->calls.clear();
  seamCalls.clear();
  ASSERT_FALSE(Seat(At(1, 1)));
  User poor = At(1, 4);
  poor.coins = 0;
  c().Main().Tou.At(2).SetVisible(false);
  ASSERT_FALSE(Seat(poor));
  ASSERT_EQ(plugin->calls.size(), 1u);
  EXPECT_EQ(plugin->calls[0].method, "SetUserinfo");
  EXPECT_FALSE(c().Main().Tou.At(2).Visible());
  EXPECT_EQ(c().Main().Cash.At(2).Caption(), "0金币");
}

TEST_F(UserInfoTest, ATableWithoutPropsMarksThePlugInUnavailableButStillTellsIt) {
  PluginState(2);
  User u = At(1, 2);
  u.noProps = 1;
  ASSERT_FALSE(Seat(u));
  EXPECT_EQ(c().props.Prop_GameDllState, -1);
  EXPECT_EQ(plugin->Named("ClearUser").size(), 1u);  // still up when asked
  EXPECT_EQ(plugin->Named("SetUserinfo").size(), 1u);
  EXPECT_TRUE(plugin->Named("Initdll").empty());
}

TEST_F(UserInfoTest, OnlyATrueAnswerKeepsThePlugInUp) {
  // A plug-in that answers SetUserinfo with the given value.
  class Answering : public com::Object {
   public:
    Answering(std::vector<std::string>& log, com::Variant answer) : log_(log), answer_(std::move(answer)) {}
    void Invoke(std::string_view method, std::vector<com::Variant>&, com::Variant& result) override {
      log_.emplace_back(method);
      if (method == "SetUserinfo") result = answer_;
    }
    void Release() override {}

   private:
    std::vector<std::string>& log_;
    com::Variant answer_;
  };
  struct Case {
    const char* what;
    com::Variant answer;
    bool kept;
  };
  for (const Case& k : {Case{"true", com::Variant(true), true}, Case{"false", com::Variant(false), false},
                        Case{"nothing", com::Variant(), false}}) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> log;
    c().props.Prop_GameDllState = 1;
    c().props.g_PropPlugin = com::ObjectRef::Local(std::make_unique<Answering>(log, k.answer));
    seamCalls.clear();
    ASSERT_FALSE(Seat(At(1, 8)));
    // A plug-in that refused is closed before it is marked unavailable.
    EXPECT_EQ(log, k.kept ? (std::vector<std::string>{"ClearUser", "SetUserinfo"})
                          : (std::vector<std::string>{"ClearUser", "SetUserinfo", "InitExit"}));
    EXPECT_EQ(c().props.Prop_GameDllState, k.kept ? 1 : -1);
  }
}

// ---- Four users ----

TEST_F(UserInfoTest, TheFourthUserBeforeADealBringsTheTableUpAndPreparesIt) {
  MainForm& m = c().Main();
  c().session.g_bAutoPlay = true;  // as a field-11 line starts
  c().session.g_bFastSilent = true;
  m.Sysmsg.At(0).AddItem("正在连接服务器...");
  const std::uint8_t seats[4] = {2, 4, 8, 1};
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(Seat(At(1, seats[i])));
    EXPECT_EQ(m.WindowState(), forms::kWindowMinimized);
    EXPECT_FALSE(c().game.g_bTablePrepared);
  }
  EXPECT_EQ(LobbyMinimises(), 0);
  ASSERT_FALSE(Seat(At(1, seats[3])));
  EXPECT_EQ(m.WindowState(), forms::kWindowNormal);
  EXPECT_FALSE(c().session.g_bAutoPlay);  // the window's resize ended the automatic mode
  EXPECT_FALSE(c().session.g_bFastSilent);
  EXPECT_GE(LobbyMinimises(), 1);
  EXPECT_EQ(c().desktop().ActiveForm(), &m);
  EXPECT_TRUE(c().game.g_bTablePrepared);
  EXPECT_TRUE(c().game.g_bFirstDealCard);  // the table reset ran
  ASSERT_EQ(m.Sysmsg.At(0).ListCount(), 1);
  EXPECT_EQ(m.Sysmsg.At(0).List(0), "游戏将在15秒内开始");
}

TEST_F(UserInfoTest, AfterAHandTheFourthUserPreparesTheTableWithoutAWindowChange) {
  MainForm& m = c().Main();
  c().game.g_bHandDealt = 1;
  m.SetWindowState(forms::kWindowMinimized);  // the user put the table away
  lobby.ClearReceived();
  for (std::uint8_t seat : {1, 2, 4, 8}) ASSERT_FALSE(Seat(At(1, seat)));
  EXPECT_EQ(m.WindowState(), forms::kWindowMinimized);
  EXPECT_EQ(LobbyMinimises(), 0);
  EXPECT_TRUE(c().game.g_bTablePrepared);
  EXPECT_EQ(m.Sysmsg.At(0).List(0), "游戏将在15秒内开始");

  // Prepared already: a fifth record (counted, not four) and a new count to four change nothing.
  m.Sysmsg.At(0).Clear();
  c().game.g_nSeatedUsers = 0;
  for (std::uint8_t seat : {1, 2, 4, 8}) ASSERT_FALSE(Seat(At(1, seat)));
  EXPECT_EQ(m.Sysmsg.At(0).ListCount(), 0);
}

TEST_F(UserInfoTest, ThreeReadyMarksAfterAHandPrepareTheTableForTheNextOne) {
  MainForm& m = c().Main();
  for (int p = 1; p <= 3; ++p) m.OK.At(p).SetVisible(true);
  // Before the first deal the same marks change nothing here.
  ASSERT_FALSE(Seat(At(1, 2)));
  EXPECT_FALSE(c().game.g_bTablePrepared);

  c().game.g_bHandDealt = 1;
  m.cardImage1.At(0).SetVisible(true);
  ASSERT_FALSE(Seat(At(1, 2)));
  EXPECT_TRUE(c().game.g_bTablePrepared);
  EXPECT_TRUE(c().game.g_bAnNiuState[2]);
  EXPECT_TRUE(Shows(m.AnNiu.At(2), c().pics.g_sAnNiuPics[6]));
  EXPECT_FALSE(m.cardImage1.At(0).Visible());  // the table reset ran
}

TEST_F(UserInfoTest, ASeatedUserEndsTheSeatShuffleDisplayAndAStayedMustLeave) {
  MainForm& m = c().Main();
  struct Case {
    const char* what;
    bool timer, label, entering;
  };
  for (Case k : {Case{"timer", true, false, false}, {"label", false, true, false}, {"entering", false, false, true},
                 {"none", false, false, false}}) {
    SCOPED_TRACE(k.what);
    m.TimerShuffle.SetEnabled(k.timer);
    m.LblShuffle.SetVisible(k.label);
    m.ImgShuffle.SetVisible(true);
    m.WebBrowser2.SetVisible(true);
    c().session.g_bEnteringGame = k.entering;
    c().session.g_bWaitPageShown = true;
    c().game.g_bMustLeave = true;
    ASSERT_FALSE(Seat(At(1, 2)));
    const bool ended = k.timer || k.label || k.entering;
    EXPECT_FALSE(m.TimerShuffle.Enabled());
    EXPECT_FALSE(m.LblShuffle.Visible());
    EXPECT_EQ(m.ImgShuffle.Visible(), !ended);
    EXPECT_EQ(c().session.g_bWaitPageShown, !ended);
    EXPECT_FALSE(c().session.g_bEnteringGame);
    EXPECT_FALSE(m.WebBrowser2.Visible());  // always
    EXPECT_FALSE(c().game.g_bMustLeave);
  }
}

}  // namespace
}  // namespace kavo
