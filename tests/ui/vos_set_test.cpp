// The sound settings window: its controls as loaded, the four switches and what they do to the
// settings, the sound device and the plug-in, and Cancel turning back what was clicked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client.h"
#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "tests/peers/gadrel.h"
#include "tests/support/client_fixture.h"
#include "tests/support/wave_files.h"
#include "ui/vos_set.h"

namespace kavo {
namespace {

using sound::RecordingDevice;

// Compares size and pixels, not picture objects. A missing or undecodable resource leaves expected
// empty, and the check then fails instead of matching.
bool Shows(const forms::CommandButton& button, int id) {
  const auto bytes = FindResource("GIF", id);
  const Picture expected = bytes ? DecodeGif(*bytes).value_or(Picture()) : Picture();
  const PicturePtr shown = button.Picture();
  return shown && !expected.empty() && shown->width() == expected.width() && shown->height() == expected.height() &&
         shown->pixels() == expected.pixels();
}

struct SoundSettings : ::testing::Test {
  testing::ClientFixture f;
  Client& c = f.c();
  std::string loop;

  // The order matters: the sound table is built before its entry 1 is read, the wave exists at
  // that path before PlaySound, and the log is cleared last so that a test sees just the calls of
  // its own clicks. The volume of 3000 differs from the 0 a restart must set, so a restart that
  // kept the old volume would be noticed.
  SoundSettings() {
    BuildPictureIdTables(c);
    InitSoundFiles(c);
    loop = c.settings.g_sSoundFiles[1];
    testing::WriteWave(loop, testing::Tone(22050, 220));
    c.settings.g_bMusicOn = c.settings.g_bEffectsOn = c.settings.g_bVoiceOn = true;
    InitSound(c);
    PlaySound(c, loop, true, 0);
    SetSoundVolume(c, 3000);
    f.sound.log.clear();
  }
  // The first use loads the window, and a use after Unload loads a new one, so a test that wants
  // the switches to start from other settings must change them before calling this.
  VosSet& Window() { return *c.forms.VosSet; }
  void Click(int option) { Window().Command2.OnClick(option); }
  void Ok() { Window().Command1.OnClick(0); }
  void Cancel() { Window().Command1.OnClick(1); }
  // The three sound settings and the colour, in option order.
  std::vector<bool> Flags() const {
    const Settings& s = c.settings;
    return {s.g_bMusicOn, s.g_bEffectsOn, s.g_bVoiceOn, s.g_bBlueTable};
  }
};

TEST_F(SoundSettings, LoadedWithItsButtonsInPlaceAndTheSwitchesShowingTheSettings) {
  c.settings.g_bEffectsOn = false;
  VosSet& w = Window();
  EXPECT_EQ(w.Caption(), "音效设置");
  EXPECT_EQ(w.BorderStyle(), forms::kBorderNone);
  EXPECT_EQ(w.Width(), 222 * 15);
  EXPECT_EQ(w.Height(), 285 * 15);
  ASSERT_TRUE(w.Picture());
  EXPECT_EQ(w.Picture()->width(), 222);
  ASSERT_EQ(w.Command2.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const forms::CommandButton& b = w.Command2.At(i);
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(b.Left(), 128 * 15);
    // The tops are 57, 99, 141 and 183 pixels; the factor 15 turns pixels into twips.
    EXPECT_EQ(b.Top(), (57 + 42 * i) * 15);
    EXPECT_EQ(b.Width(), 67 * 15);
    EXPECT_EQ(b.Height(), 27 * 15);
    EXPECT_EQ(b.MousePointer(), forms::kPointerHand);
  }
  EXPECT_TRUE(Shows(w.Command2.At(0), 174));
  EXPECT_TRUE(Shows(w.Command2.At(1), 175));  // off at the window's loading
  EXPECT_TRUE(Shows(w.Command2.At(2), 174));
  EXPECT_TRUE(Shows(w.Command2.At(3), 176));
  const forms::CommandButton& ok = w.Command1.At(0);
  const forms::CommandButton& cancel = w.Command1.At(1);
  EXPECT_EQ(ok.Left(), 28 * 15);
  EXPECT_EQ(ok.Top(), 234 * 15);
  EXPECT_DOUBLE_EQ(cancel.Left() / 15, 121.8);
  EXPECT_EQ(cancel.Top(), 234 * 15);
  EXPECT_TRUE(Shows(ok, 170));
  EXPECT_TRUE(Shows(cancel, 172));
  for (const forms::CommandButton* b : {&ok, &cancel}) {
    EXPECT_EQ(b->Width(), 67 * 15);
    EXPECT_EQ(b->Height(), 27 * 15);
    EXPECT_EQ(b->MousePointer(), forms::kPointerHand);
  }
  EXPECT_EQ(w.OptionChanged, (std::array<bool, 4>{}));
}

TEST_F(SoundSettings, MusicOffStopsTheLoopAndOnPlaysItAgainAtFullVolume) {
  Click(0);
  EXPECT_FALSE(c.settings.g_bMusicOn);
  EXPECT_FALSE(f.sound.playing);
  // Turning off stops and rewinds but does not drop the sound; turning on again drops it and
  // reloads the file before playing.
  EXPECT_EQ(f.sound.log, (std::vector<std::string>{"stop " + loop, "rewind " + loop}));
  EXPECT_TRUE(Shows(Window().Command2.At(0), 175));
  f.sound.log.clear();
  Click(0);
  EXPECT_TRUE(c.settings.g_bMusicOn);
  EXPECT_EQ(f.sound.playing, (RecordingDevice::Sounding{loop, true, 0}));
  EXPECT_EQ(f.sound.log, (std::vector<std::string>{"stop " + loop, "drop " + loop, "load " + loop,
                                                   "play " + loop + " looped", "volume " + loop + " 0"}));
  EXPECT_TRUE(Shows(Window().Command2.At(0), 174));
  EXPECT_EQ(Window().OptionChanged[0], false);  // clicked twice
}

// A click on one of these switches flips its setting and its mark, and Cancel turns back the
// marked options alone. In the last case option 2 goes off and on again, so its mark is clear and
// Cancel turns back 0, 1 and 3.
TEST_F(SoundSettings, CancelTurnsBackWhatWasClickedAnOddNumberOfTimes) {
  struct Case {
    const char* what;
    std::vector<int> clicks;
    std::vector<bool> afterClicks;
  };
  const Case cases[] = {
      {"music off", {0}, {false, true, true, false}},
      {"a switch clicked twice", {1, 1}, {true, true, true, false}},
      {"system and function sounds", {1, 2}, {true, false, false, false}},
      {"the colour at the full scale", {3}, {true, true, true, true}},
      {"all four, one of them twice", {0, 1, 2, 3, 2}, {false, false, true, true}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The cases share one fixture, and afterClicks holds absolute values, so each case relies on
    // the Cancel before it having restored the starting flags.
    const std::vector<bool> before = Flags();
    for (const int option : k.clicks) Click(option);
    EXPECT_EQ(Flags(), k.afterClicks);
    Cancel();
    EXPECT_FALSE(Window().Visible());
    EXPECT_EQ(Flags(), before);
    EXPECT_EQ(Window().OptionChanged, (std::array<bool, 4>{}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shows(Window().Command2.At(i), 174)) << i;
  }
  // Music turned off and back by Cancel plays the loop again.
  EXPECT_EQ(f.sound.playing, (RecordingDevice::Sounding{loop, true, 0}));
}

// OK hides the window without unloading it, so Cancel acts on the same window. With the marks
// cleared it has nothing to turn back, and both clicked settings stay off.
TEST_F(SoundSettings, OkKeepsTheChangesAndClearsTheMarks) {
  Window().Show();
  Click(1);
  Click(0);
  Ok();
  EXPECT_FALSE(Window().Visible());
  EXPECT_TRUE(Window().IsLoaded());
  Cancel();
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(SoundSettings, HiddenWithoutOkTheMarksStayForALaterCancel) {
  Click(1);
  // Hiding neither clears the marks nor undoes a setting, and showing again does not reset them.
  Window().Hide();
  Window().Show();
  Cancel();
  EXPECT_TRUE(c.settings.g_bEffectsOn);
}

// The settings live in the client and outlast the window, while the marks go with it. The new
// window therefore shows option 2 off, and Cancel cannot turn it on again.
TEST_F(SoundSettings, ReloadedAfterAnUnloadTheSwitchesShowTheFlagsAndTheMarksAreClear) {
  Click(2);
  c.forms.VosSet.Unload();
  VosSet& again = Window();
  EXPECT_TRUE(Shows(again.Command2.At(2), 175));
  EXPECT_TRUE(Shows(again.Command2.At(0), 174));
  EXPECT_EQ(again.OptionChanged, (std::array<bool, 4>{}));
  Cancel();
  EXPECT_FALSE(c.settings.g_bVoiceOn);
}

// At 800/1024 = 0.78125 the click sets the mark but leaves the colour alone, so Cancel meets a
// mark with no change behind it and must not turn the table blue. The same picture pointer and a
// null canvas show that Pic1 was not painted on.
TEST_F(SoundSettings, TheColourAtTheSmallScaleChangesNothing) {
  c.settings.g_sngScaleX = c.settings.g_sngScaleY = 800.0f / 1024.0f;
  MainForm& m = c.Main();
  const PicturePtr table = m.Pic1.Picture();
  Click(3);
  EXPECT_FALSE(c.settings.g_bBlueTable);
  EXPECT_TRUE(Window().OptionChanged[3]);
  EXPECT_EQ(m.Pic1.Picture(), table);
  EXPECT_EQ(m.Pic1.Canvas(), nullptr);
  Cancel();
  EXPECT_FALSE(c.settings.g_bBlueTable);
  EXPECT_EQ(m.Pic1.Picture(), table);
  EXPECT_EQ(m.Pic1.Canvas(), nullptr);
  EXPECT_TRUE(Shows(Window().Command2.At(3), 176));
}

// A plug-in that answers rec_state by writing into the flag it was given.
struct FlagWriter : com::Object {
  std::vector<peers::GadrelCall> calls;
  void Invoke(std::string_view method, std::vector<com::Variant>& args, com::Variant&) override {
    calls.push_back({std::string(method), args});
    // The call is recorded before this write, so calls holds the flag as it was passed. An empty
    // writeBack leaves the argument untouched.
    if (method == "rec_state" && args.size() == 2 && args[0].ToBool() && writeBack) args[1] = com::Variant(*writeBack);
  }
  void Release() override {}
  std::optional<bool> writeBack;
};

TEST_F(SoundSettings, OnlyTheFunctionSoundsSwitchTellsThePluginAndItPassesTheSystemSoundsFlag) {
  auto log = std::make_shared<peers::Gadrel::InProcess>();
  c.props.Prop_GameDllState = 1;
  c.props.g_PropPlugin = peers::Gadrel::Local(log);
  Click(1);  // system sounds off: the plug-in is not told
  EXPECT_TRUE(log->calls.empty());
  Click(2);  // function sounds off: one call, with the system-sounds flag
  ASSERT_EQ(log->calls.size(), 1u);
  EXPECT_EQ(log->calls[0].method, "rec_state");
  EXPECT_EQ(log->calls[0].args, (std::vector<com::Variant>{com::Variant(std::int16_t{1}), com::Variant(false)}));
  Cancel();  // turns both back: one more call, now with the flag on again
  // Cancel must restore option 1 before option 2: the call made for option 2 carries the current
  // system-sounds flag and would pass false in the other order.
  ASSERT_EQ(log->calls.size(), 2u);
  EXPECT_EQ(log->calls[1].args, (std::vector<com::Variant>{com::Variant(std::int16_t{1}), com::Variant(true)}));

  // Down, the plug-in hears nothing.
  c.props.Prop_GameDllState = 0;
  Click(2);
  EXPECT_EQ(log->calls.size(), 2u);
}

TEST_F(SoundSettings, ThePluginMayChangeTheFlagItIsGivenByReference) {
  auto writer = std::make_unique<FlagWriter>();
  FlagWriter& plugin = *writer;
  plugin.writeBack = false;
  c.props.Prop_GameDllState = 2;
  c.props.g_PropPlugin = com::ObjectRef::Local(std::move(writer));
  Click(2);
  EXPECT_EQ(plugin.calls.size(), 1u);
  // The click was on option 2, yet g_bEffectsOn changes, because what the plug-in writes into
  // args[1] reaches that setting.
  EXPECT_FALSE(c.settings.g_bEffectsOn);
}

}  // namespace
}  // namespace kavo
