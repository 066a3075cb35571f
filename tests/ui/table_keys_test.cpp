// The table window's keys: F1 by each way it arrives (chat box, table surface, the window alone as
// the hide button presses it, the surface alone as the scheduler and the plug-in press it), with
// the plug-in up and down; F2 to F6 to the plug-in once; Alt then C and Esc on the surface; the
// restored table ending automatic play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "tests/support/toolbar_table.h"
#include "ui/illegal_play_notice.h"
#include "ui/table_handlers.h"
#include "ui/table_keys.h"

namespace kavo {
namespace {

using testing::ToolbarTable;

constexpr int kEsc = 27, kAlt = 18, kC = 67, kX = 88, kF1 = 112, kF3 = 114;

class TableKeys : public ToolbarTable {
 protected:
  // The table window is activated first (its activation puts the focus into the chat box), as a
  // click on it does, then the control takes the focus.
  void OnChatBox(int key) {
    f.desktop.ReportActivated(&m());
    m().Chat.SetFocus();
    f.desktop.KeyDown(m(), key, key == kAlt ? forms::kAltMask : 0);
  }
  void OnSurface(int key) {
    f.desktop.ReportActivated(&m());
    m().Pic1.SetFocus();
    f.desktop.KeyDown(m(), key, key == kAlt ? forms::kAltMask : 0);
  }
  // Every popup the boss key deals with, showing.
  void ShowPopups() {
    SecondaryForms& w = c().forms;
    for (forms::Form* p : std::initializer_list<forms::Form*>{&w.Information.Get(), &w.Talk.Get(), &w.huifu.Get(),
                                                              &w.VosSet.Get(), &w.frmExit.Get(), &w.Hero.Get(),
                                                              &w.Score.Get()})
      p->Show();
    ShowIllegalPlayNotice(c());
  }
  // The table shown again (which ends automatic play) and the lobby's log emptied.
  void Restore() {
    m().SetWindowState(forms::kWindowNormal);
    lobbyCommands.clear();
    plugin->calls.clear();
  }
};

TEST_F(TableKeys, F1ByEachWayItArrives) {
  enum Way { kChatBox, kSurface, kWindowOnly, kSurfaceOnly };
  struct Case {
    const char* what;
    Way way;
    bool pluginUp;
    std::vector<int> keys;  // to the plug-in
    bool bossKeyOn;         // also fast silent play
    bool closed;            // player card, sound settings, leave confirmation and notice destroyed
    bool noticeStays;       // the illegal-play notice left as it was
    int lobbyMinimised;
  };
  const Case cases[] = {
      {"chat box", kChatBox, true, {kF1, kF1}, true, false, false, 2},
      {"surface", kSurface, true, {kF1, kF1}, true, true, false, 2},
      {"hide button", kWindowOnly, true, {kF1}, false, false, true, 1},
      {"scheduler", kSurfaceOnly, true, {kF1}, true, true, false, 1},
      {"chat box, plug-in down", kChatBox, false, {}, true, false, false, 2},
      {"surface, plug-in down", kSurface, false, {}, true, true, false, 2},
      {"hide button, plug-in down", kWindowOnly, false, {}, false, false, true, 1},
      {"scheduler, plug-in down", kSurfaceOnly, false, {}, true, true, false, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Restore();
    if (k.pluginUp) {
      PluginUp();
    } else {
      c().props.Prop_GameDllState = -1;
      c().props.g_PropPlugin.Reset();  // any call would fail
    }
    ShowPopups();
    switch (k.way) {
      case kChatBox: OnChatBox(kF1); break;
      case kSurface: OnSurface(kF1); break;
      case kWindowOnly: Form_KeyDown(c(), kF1, 0); break;
      case kSurfaceOnly: Pic1_KeyDown(c(), kF1, 0); break;
    }
    EXPECT_EQ(KeysToPlugin(), k.keys);
    EXPECT_TRUE(c().session.g_bAutoPlay);
    EXPECT_EQ(c().session.g_nTurnSeconds, 0);
    EXPECT_EQ(c().game.g_bBossKeyOn, k.bossKeyOn);
    EXPECT_EQ(c().session.g_bFastSilent, k.bossKeyOn);
    SecondaryForms& w = c().forms;
    EXPECT_EQ(!w.Information.IsLoaded(), k.closed);
    EXPECT_EQ(!w.VosSet.IsLoaded(), k.closed);
    EXPECT_EQ(!w.frmExit.IsLoaded(), k.closed);
    EXPECT_EQ(!w.ChuPai.IsLoaded(), k.closed);
    EXPECT_FALSE(Showing(w.Information));
    EXPECT_FALSE(Showing(w.VosSet));
    EXPECT_FALSE(Showing(w.frmExit));
    EXPECT_EQ(Showing(w.ChuPai), k.noticeStays);
    // Hidden, never closed.
    for (forms::Form* p : std::initializer_list<forms::Form*>{w.Talk.IfLoaded(), w.huifu.IfLoaded(), w.Hero.IfLoaded(),
                                                              w.Score.IfLoaded()}) {
      ASSERT_NE(p, nullptr);
      EXPECT_FALSE(p->Visible()) << p->Name();
    }
    EXPECT_TRUE(TableMinimised());
    EXPECT_EQ(LobbyMinimised(), k.lobbyMinimised);
    EXPECT_EQ(LobbyRestored(), 0);
  }
}

// The controls' handlers go on past a failing step (here the plug-in's); the window's own does not
// trap, so the chat box's and the surface's columns are called by themselves.
TEST_F(TableKeys, TheControlsStepsGoOnPastAFailingOne) {
  for (auto* handler : {&Chat_KeyDown, &Pic1_KeyDown}) {
    Restore();
    PluginUp();
    plugin->script.failing = "SetKeyDown";
    ShowPopups();
    handler(c(), kF1, 0);
    EXPECT_EQ(KeysToPlugin(), std::vector<int>{kF1});
    EXPECT_FALSE(Showing(c().forms.ChuPai));
    EXPECT_TRUE(c().session.g_bFastSilent);
    EXPECT_TRUE(TableMinimised());
    EXPECT_EQ(LobbyMinimised(), 1);
  }
}

TEST_F(TableKeys, TheRestoredTableEndsAutomaticPlay) {
  OnSurface(kF1);
  ASSERT_TRUE(c().session.g_bAutoPlay);
  lobbyCommands.clear();
  m().SetWindowState(forms::kWindowNormal);
  EXPECT_FALSE(c().session.g_bAutoPlay);
  EXPECT_FALSE(c().session.g_bFastSilent);
  EXPECT_FALSE(c().game.g_bBossKeyOn);
  EXPECT_EQ(c().session.g_nTurnSeconds, 10);
  EXPECT_EQ(LobbyMinimised(), 1);
}

TEST_F(TableKeys, F2ToF6ReachThePluginOnceWhereverTheFocusIs) {
  PluginUp();
  OnChatBox(kF3);
  EXPECT_EQ(KeysToPlugin(), std::vector<int>{kF3});
  plugin->calls.clear();
  OnSurface(kF3);
  EXPECT_EQ(KeysToPlugin(), std::vector<int>{kF3});
  plugin->calls.clear();
  for (int key : {113, 115, 116, 117}) OnSurface(key);
  EXPECT_EQ(KeysToPlugin(), (std::vector<int>{113, 115, 116, 117}));
  // Nothing else happens for them.
  EXPECT_FALSE(TableMinimised());
  EXPECT_FALSE(c().session.g_bAutoPlay);
}

TEST_F(TableKeys, AltThenCOnTheSurfaceShowsTheChatHistory) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool onSurface;
    bool shown;
  };
  const Case cases[] = {
      {"Alt, C", {kAlt, kC}, true, true},
      {"C, Alt", {kC, kAlt}, true, true},
      {"Alt, X, C", {kAlt, kX, kC}, true, false},
      {"Alt, F1, C", {kAlt, kF1, kC}, true, false},
      {"in the chat box", {kAlt, kC}, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Restore();
    c().chat.g_AltCKeys = {0, 0};
    c().forms.Talk->Hide();
    for (int key : k.keys) k.onSurface ? OnSurface(key) : OnChatBox(key);
    EXPECT_EQ(Showing(c().forms.Talk), k.shown);
    if (k.shown) {
      EXPECT_TRUE(c().forms.Talk->Topmost());
      EXPECT_DOUBLE_EQ(c().forms.Talk->Top(), m().Top() + m().Pic1.Top() + 0.672 * m().Pic1.Height());
      EXPECT_EQ(c().chat.g_AltCKeys, (std::array<std::int16_t, 2>{0, 0}));
    }
  }
}

TEST_F(TableKeys, EscOnTheSurfaceTogglesTheLeaveConfirmation) {
  PluginUp();
  c().game.g_bInGame = true;
  OnSurface(kEsc);
  ASSERT_TRUE(Showing(c().forms.frmExit));
  frmExit& w = *c().forms.frmExit;
  EXPECT_TRUE(w.Image_exit2.Visible());
  EXPECT_DOUBLE_EQ(w.Top(), m().Top() + (m().Height() - w.Height()) / 2);
  EXPECT_DOUBLE_EQ(w.Left(), m().Left() + (m().Width() - w.Width()) / 2);
  OnSurface(kEsc);
  EXPECT_FALSE(Showing(c().forms.frmExit));
  EXPECT_EQ(BankStateCalls(), 2);
  EXPECT_TRUE(KeysToPlugin().empty());

  // In the chat box Esc is no key of the table.
  OnChatBox(kEsc);
  EXPECT_FALSE(Showing(c().forms.frmExit));
  EXPECT_EQ(BankStateCalls(), 2);
}

}  // namespace
}  // namespace kavo
