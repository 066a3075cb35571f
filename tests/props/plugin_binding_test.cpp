// The props plug-in's start, display reset, shut-down and bank button, through our own plug-in
// library registered and created from the test's program folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/props/props_fixture.h"

namespace kavo {
namespace {

using testing::PropsTest;

// Builds the line the plug-in is expected to log for Initdll. The window handle differs from run
// to run, so it is read from the client and narrowed to 32 bits as in the log. The closing 7 is
// the g_nCmdField15 set by the fixture.
std::string InitdllLine(const Client& c, int layout) {
  std::string line = "Initdll(\"ann01\", ***, \"DLL\", " + std::to_string(static_cast<std::int32_t>(const_cast<Client&>(c).Main().hWnd())) +
                     ", \"tessaplay\", Object";
  for (int i = 0; i < 7; ++i) line += ", Missing";
  return line + ", " + std::to_string(layout) + ", 7)";
}

// Linux lists each file mapped into the process in /proc/self/maps, so a loaded library shows up
// there by its path. The match is a plain substring search, so the path has to be absolute and
// spelled as the kernel prints it.
bool Mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(path) != std::string::npos) return true;
  return false;
}

TEST_F(PropsTest, UpWithChestsThroughTheRegisteredLibrary) {
  // Hidden first, so that finding the button visible afterwards shows that the start made it so.
  c.Main().Bank.SetVisible(false);
  Up();
  EXPECT_EQ(c.props.Prop_GameDllState, 2);
  EXPECT_TRUE(c.props.g_bPropRunning);
  EXPECT_TRUE(c.Main().Bank.Visible());
  EXPECT_TRUE(c.Main().KeyPreview());
  // Registered in process under the library's absolute path, then created by its ProgID.
  const std::string reg = RegistryFile();
  EXPECT_NE(reg.find("[Vantor.Gadrel\\InprocServer32]"), std::string::npos) << reg;
  EXPECT_NE(reg.find("@=" + folder + "/plugin/tools/Gadrel.dll"), std::string::npos) << reg;
  EXPECT_TRUE(Mapped(folder + "/plugin/tools/Gadrel.dll"));
  // The account, the masked key, the window, the object itself, seven omitted, layout, field 15.
  ASSERT_GE(Log().size(), 2u);
  EXPECT_EQ(Log()[0], InitdllLine(c, 1));
  EXPECT_TRUE(Log()[1].starts_with("GetBaoInfo("));
  for (const std::string& line : Log()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  // The layout as the plug-in gave it.
  EXPECT_EQ(c.props.g_lChestPos[0], (std::array<std::int32_t, 2>{100, 200}));
  EXPECT_EQ(c.props.g_lChestPos[14], (std::array<std::int32_t, 2>{340, 320}));
  EXPECT_EQ(c.props.g_lChestCentre, (std::array<std::int32_t, 2>{512, 330}));
  EXPECT_EQ(c.props.g_lSeatPoints[3], (std::array<std::int32_t, 2>{100, 330}));
  EXPECT_EQ(c.props.g_lPromptAnchor, (std::array<std::int32_t, 2>{512, 150}));
  EXPECT_EQ(c.props.g_nPropTiming, (std::array<std::int16_t, 2>{50, 20}));
  EXPECT_EQ(c.props.g_lChestSize, (std::array<std::int32_t, 2>{48, 40}));
  EXPECT_EQ(c.props.g_lPrizeSize, (std::array<std::int32_t, 2>{32, 32}));
  ASSERT_TRUE(c.props.g_picChestClosed);
  EXPECT_EQ(c.props.g_picChestClosed->width(), 48);
  ASSERT_TRUE(c.props.g_picPrize);
  EXPECT_EQ(c.props.g_picPrize->height(), 32);
  // Fifteen chest images, none shown or clickable yet.
  EXPECT_EQ(c.Main().ImgProp.Count(), 15);
  for (const forms::Image& chest : c.Main().ImgProp) {
    EXPECT_FALSE(chest.Visible()) << chest.Index();
    EXPECT_FALSE(chest.Enabled()) << chest.Index();
  }
  // The scheduler polls it from now on.
  Tick();
  EXPECT_EQ(LogOf("CheckSendBuff").size(), 1u);
}

TEST_F(PropsTest, WithoutChestsAndOnTheSmallTable) {
  struct Case {
    const char* what;
    float scale;
    const char* chests;
    std::int16_t state;
    int layout;
  };
  // The script's "chests" line decides the state, 2 with chests and 1 without. The scale decides
  // the layout number handed to Initdll, 1 at full size and 2 at the smaller scale.
  for (const Case& k : {Case{"no chests at full size", 1.0f, "false", 1, 1}, Case{"chests on the small table", 0.78125f, "true", 2, 2}}) {
    SCOPED_TRACE(k.what);
    // Each case needs a fresh log, so that Log()[0] is its own Initdll line, and no kept object,
    // so that the library is created anew.
    std::filesystem::remove(logPath);
    c.props.g_PropPlugin.Reset();
    c.props.Prop_GameDllState = 0;
    c.settings.g_sngScaleY = k.scale;
    Up(std::string(testing::kChestLayout) + "chests " + k.chests + "\n");
    EXPECT_EQ(c.props.Prop_GameDllState, k.state);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log()[0], InitdllLine(c, k.layout));
    int code = 0;
    CloseGameDll(c, code);
  }
}

TEST_F(PropsTest, NotLoggedInOrNoLibraryLeavesPropsUnavailable) {
  struct Case {
    const char* what;
    bool loggedIn;
    bool installed;
  };
  // Each case breaks one condition and meets the other, so either alone is shown to end in state
  // -1 with no object.
  for (const Case& k : {Case{"login not accepted", false, true}, Case{"no library", true, false}}) {
    SCOPED_TRACE(k.what);
    std::filesystem::remove_all(folder + "/plugin");
    if (k.installed) Install(folder);
    c.props.Prop_GameDllState = 0;
    c.game.g_bLoggedIn = k.loggedIn;
    EXPECT_FALSE(InitGameDll(c));
    EXPECT_EQ(c.props.Prop_GameDllState, -1);
    EXPECT_FALSE(c.props.g_PropPlugin);
    EXPECT_FALSE(c.props.g_bPropRunning);
    EXPECT_TRUE(c.Main().Bank.Visible());
  }
  // No log and no mapping: with the login refused, the installed library was not even loaded.
  EXPECT_FALSE(std::filesystem::exists(logPath));
  EXPECT_FALSE(Mapped(folder + "/plugin/tools/Gadrel.dll"));
}

TEST_F(PropsTest, AFolderOfThePluginsNameCountsButCreatesNothing) {
  // The last path component is itself made a directory. A test for the name succeeds, but there is
  // nothing to load, which gives state 0 where a missing library gives -1.
  std::filesystem::create_directories(folder + "/plugin/tools/Gadrel.dll");
  EXPECT_FALSE(InitGameDll(c));
  // The creation failed inside: the state stays what it was then, and the next user tries again.
  EXPECT_EQ(c.props.Prop_GameDllState, 0);
  EXPECT_FALSE(c.props.g_PropPlugin);
}

TEST_F(PropsTest, InitdllRefusingTwiceRegistersAndCreatesEachTime) {
  Install(folder);
  Script(std::string(testing::kChestLayout) + "initdll false\n");
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    // With the registry removed before each pass, finding the class there afterwards proves a new
    // registration. The log is kept, so pass i expects i Initdll lines in all.
    std::filesystem::remove_all(f.runtime.path() + "/registry");
    EXPECT_FALSE(InitGameDll(c));
    EXPECT_EQ(c.props.Prop_GameDllState, 0);
    EXPECT_FALSE(c.props.g_PropPlugin);  // released
    EXPECT_FALSE(c.props.g_bPropRunning);
    EXPECT_NE(RegistryFile().find("Vantor.Gadrel"), std::string::npos);  // registered again
    EXPECT_EQ(LogOf("Initdll").size(), static_cast<std::size_t>(i));
  }
  EXPECT_TRUE(LogOf("GetBaoInfo").empty());
  EXPECT_EQ(c.Main().ImgProp.Count(), 1);
}

TEST_F(PropsTest, AFailingGetBaoInfoLeavesPropsUnavailable) {
  Install(folder);
  // The script lets Initdll succeed and makes the next call fail. Unlike a refusal by Initdll,
  // which releases the object and leaves state 0, this ends in -1.
  Script(std::string(testing::kChestLayout) + "fail GetBaoInfo 7\n");
  EXPECT_FALSE(InitGameDll(c));
  EXPECT_EQ(c.props.Prop_GameDllState, -1);
  EXPECT_FALSE(c.props.g_bPropRunning);
  EXPECT_TRUE(c.props.g_PropPlugin);  // kept: -1 leads nowhere, but SetUserinfo still reaches it
  EXPECT_EQ(LogOf("GetBaoInfo").size(), 1u);
  EXPECT_EQ(c.Main().ImgProp.Count(), 1);
}

TEST_F(PropsTest, ALaterTableInitialisesTheKeptObjectAgain) {
  Up();
  // Kept for comparing identity only: the same address after the close and after the second start
  // means the object was reused.
  const com::Object* first = c.props.g_PropPlugin.get();
  int code = 0;
  CloseGameDll(c, code);
  EXPECT_EQ(c.props.Prop_GameDllState, 0);
  EXPECT_EQ(LogOf("InitExit"), (std::vector<std::string>{"InitExit(0)"}));
  EXPECT_EQ(c.props.g_PropPlugin.get(), first);
  EXPECT_EQ(c.Main().ImgProp.Count(), 1);
  // Nothing is registered again for the kept object.
  std::filesystem::remove_all(f.runtime.path() + "/registry");
  EXPECT_TRUE(InitGameDll(c));
  EXPECT_EQ(c.props.g_PropPlugin.get(), first);
  EXPECT_EQ(LogOf("Initdll").size(), 2u);
  EXPECT_EQ(c.props.Prop_GameDllState, 2);
  EXPECT_EQ(c.Main().ImgProp.Count(), 15);
  EXPECT_FALSE(std::filesystem::exists(f.runtime.path() + "/registry"));
}

TEST_F(PropsTest, ALibraryInTheWorkingDirectoryIsNeverLoaded) {
  const std::string cwd = f.runtime.path() + "/cwd";
  // Puts the library where a relative plugin/tools path would find it, while the program folder
  // gets none.
  Install(cwd);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(cwd);
  const bool up = InitGameDll(c);
  // The working directory belongs to the whole process, so it is put back before the checks and
  // the tests that follow.
  std::filesystem::current_path(before);
  EXPECT_FALSE(up);
  EXPECT_EQ(c.props.Prop_GameDllState, -1);
  EXPECT_FALSE(Mapped(cwd + "/plugin/tools/Gadrel.dll"));
  EXPECT_FALSE(std::filesystem::exists(logPath));
  EXPECT_EQ(RegistryFile(), "");
}

// A plug-in whose layout arrays are shorter than the table's: what they hold is taken, the rest
// of the fixed shapes keeps its values, and the fourteen chest images are made all the same.
TEST_F(PropsTest, ShortLayoutArraysAreReadAsFarAsTheyReach) {
  // Stands in for the plug-in without a library. It answers Initdll and GetBaoInfo and leaves the
  // result of other methods untouched.
  class Short final : public com::Object {
   public:
    void Invoke(std::string_view method, std::vector<com::Variant>& args, com::Variant& result) override {
      if (method == "Initdll") result = com::Variant(true);
      if (method != "GetBaoInfo") return;
      // A Bound is a lower bound and a count, so this array holds two chests of two coordinates,
      // and row 1 becomes g_lChestPos[1] = {3, 4}.
      com::SafeArray chests(com::VarType::Int32, {com::Bound{0, 2}, com::Bound{0, 2}});
      chests.At({1, 0}) = com::Variant(std::int32_t{3});
      chests.At({1, 1}) = com::Variant(std::int32_t{4});
      args[0] = com::Variant(std::move(chests));
      com::SafeArray timing(com::VarType::Int16, {com::Bound{0, 1}});
      timing.At({0}) = com::Variant(std::int16_t{30});
      args[4] = com::Variant(std::move(timing));
      args[6] = com::Variant(com::SafeArray::OfLongs(std::vector<std::int32_t>{48}));
      // Text in the place of a picture is passed over: g_picChestClosed stays empty and the start
      // still succeeds.
      args[5] = com::Variant("not a picture");
      result = com::Variant(true);
    }
    void Release() override {}
  };
  // An object already in place is initialised as it is, so this test installs no library.
  c.props.g_PropPlugin = com::ObjectRef::Local(std::make_unique<Short>());
  // Marks entries beyond the short arrays. Chest 5 lies past the two rows given and keeps {9, 9};
  // timing has one element, so {0, 7} becomes {30, 7}.
  c.props.g_lChestPos[5] = {9, 9};
  c.props.g_nPropTiming = {0, 7};
  EXPECT_TRUE(InitGameDll(c));
  EXPECT_EQ(c.props.Prop_GameDllState, 2);
  EXPECT_EQ(c.props.g_lChestPos[1], (std::array<std::int32_t, 2>{3, 4}));
  EXPECT_EQ(c.props.g_lChestPos[5], (std::array<std::int32_t, 2>{9, 9}));
  EXPECT_EQ(c.props.g_nPropTiming, (std::array<std::int16_t, 2>{30, 7}));
  EXPECT_EQ(c.props.g_lChestSize, (std::array<std::int32_t, 2>{48, 0}));
  EXPECT_FALSE(c.props.g_picChestClosed);
  EXPECT_EQ(c.Main().ImgProp.Count(), 15);
}

// ---- Shut-down, display reset, bank ----

TEST_F(PropsTest, ClosingWhileOffDoesNothing) {
  Up();
  for (std::int16_t state : {0, -1}) {
    SCOPED_TRACE(state);
    // The state is forced by hand while the object and the fifteen images from Up are still there,
    // so a shut-down that ran anyway would show in the log and in the image count.
    c.props.Prop_GameDllState = state;
    c.Main().LbProp.SetVisible(true);
    int code = 1;
    CloseGameDll(c, code);
    EXPECT_TRUE(LogOf("InitExit").empty());
    EXPECT_EQ(c.Main().ImgProp.Count(), 15);
    EXPECT_TRUE(c.Main().LbProp.Visible());
    EXPECT_EQ(c.props.Prop_GameDllState, state);
  }
}

TEST_F(PropsTest, ClosingInTheChestPhaseEndsItWithoutABoard) {
  for (bool countingUp : {false, true}) {
    SCOPED_TRACE(countingUp ? "count-up" : "countdown");
    // The first pass creates the object; the second starts the one that the close at the end of
    // the first pass left in place.
    if (!c.props.g_PropPlugin) Up();
    else ASSERT_TRUE(InitGameDll(c));
    c.props.g_sRewardInfo[0][0] = "ann";
    c.props.g_dblPropBonus[0] = 100;
    PlayBaoXiang(c);
    ASSERT_TRUE(c.props.g_bChestCountdown);
    if (countingUp) {
      // Opening a chest moves the phase from countdown to count-up, which runs on TimerProp. The
      // second pass therefore closes with that timer on.
      int chest = 2;
      OpenChests(c, chest);
      ASSERT_TRUE(c.props.g_bCountUp);
      ASSERT_TRUE(c.Main().TimerProp.Enabled());
    }
    int code = 0;
    CloseGameDll(c, code);
    EXPECT_FALSE(c.props.g_bChestCountdown);
    EXPECT_FALSE(c.props.g_bCountUp);
    EXPECT_FALSE(c.Main().TimerProp.Enabled());
    EXPECT_EQ(c.Main().ImgProp.Count(), 1);
    EXPECT_FALSE(c.Main().ImgProp.At(0).Visible());
    EXPECT_FALSE(c.Main().ImgProp.At(0).Enabled());
    EXPECT_FALSE(c.Main().LbProp.Visible());
    EXPECT_EQ(c.Main().LbProp.Caption(), "");
    // Time runs on after the close, with the reward row still filled in above, to show that no
    // settlement board follows late.
    Tick(200);
    PropTicks(3000);
    EXPECT_EQ(BoardsShown(), 0);
  }
}

TEST_F(PropsTest, TheDisplayResetClearsTheTableAndTellsOnlyARunningPlugIn) {
  Up();
  // The object exists in all three passes, so the state alone decides whether InitShowNext is
  // sent: not at -1, once at 1 and at 2.
  for (std::int16_t state : {-1, 1, 2}) {
    SCOPED_TRACE(state);
    std::filesystem::remove(logPath);
    c.props.Prop_GameDllState = state;
    MainForm& m = c.Main();
    // One image is made visible and another enabled, so the reset has to clear both properties
    // across the whole array.
    m.ImgProp.At(3).SetVisible(true);
    m.ImgProp.At(12).SetEnabled(true);
    m.LbProp.SetCaption("notice");
    m.LbProp.SetVisible(true);
    c.props.g_sPropScoreLines[2] = "line";
    c.props.g_dblPropBonus[1] = 5;
    ResetPropDisplay(c);
    for (const forms::Image& chest : m.ImgProp) EXPECT_FALSE(chest.Visible() || chest.Enabled()) << chest.Index();
    EXPECT_FALSE(m.LbProp.Visible());
    EXPECT_EQ(m.LbProp.Caption(), "");
    EXPECT_EQ(c.props.g_sPropScoreLines, (std::array<std::string, 4>{}));
    EXPECT_EQ(c.props.g_dblPropBonus, (std::array<double, 4>{}));
    EXPECT_EQ(LogOf("InitShowNext"), state > 0 ? std::vector<std::string>{"InitShowNext(True)"} : std::vector<std::string>{});
  }
  // Without any object it is as safe.
  c.props.g_PropPlugin.Reset();
  c.props.Prop_GameDllState = -1;
  ResetPropDisplay(c);
}

TEST_F(PropsTest, TheBankButtonOpensTheWarehouseOnlyWhileThePlugInIsUp) {
  Up();
  for (std::int16_t state : {2, 1, 0, -1}) {
    SCOPED_TRACE(state);
    // The log starts empty for each state, so a call from the pass before cannot count for this
    // one. States 1 and 2 each log one setbankstate(0), while 0 and -1 log none although the
    // object is still there.
    std::filesystem::remove(logPath);
    c.props.Prop_GameDllState = state;
    c.Main().Bank.OnClick();
    EXPECT_EQ(LogOf("setbankstate"), state > 0 ? std::vector<std::string>{"setbankstate(0)"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kavo
