// The leave confirmation and the must-leave notice: their designs at load, the confirmation's
// message and hover pictures, and what each button does to the table, the link, the plug-in and
// the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/client.h"
#include "core/leave.h"
#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "tests/core/dispatch_fixture.h"
#include "ui/leave_dialogs.h"

namespace kavo {
namespace {

using testing::DispatchTest;

// The control shows the GIF resource with this id.
::testing::AssertionResult Shows(const forms::PictureBox& control, int id) {
  // Pictures are compared by their decoded pixels, so it does not matter whether the control and
  // this function share one picture object. The id must be that of an existing resource.
  auto want = DecodeGif(*FindResource("GIF", id));
  if (!control.Picture() || !want || control.Picture()->pixels() != want->pixels())
    return ::testing::AssertionFailure() << control.Name() << " does not show " << id;
  return ::testing::AssertionSuccess();
}

class LeaveDialogsTest : public DispatchTest {
 protected:
  // Takes the fake socket to the connected state and forgets what was sent on the way, so that
  // Sent() later holds just what the tested button caused.
  void Connect() {
    f.socket->Connect("game.example", 5000);
    f.socket->AcceptConnect();
    f.socket->ClearSent();
  }
  int Seams(const std::string& call) const {
    return static_cast<int>(std::count(seamCallsWithArgs.begin(), seamCallsWithArgs.end(), call));
  }
};

TEST_F(LeaveDialogsTest, TheConfirmationWarnsOnlyDuringTheUsersOwnHand) {
  // The warning needs both a hand under way and a user who plays in it; the spectator case shows
  // that the hand alone is not enough.
  struct Case {
    const char* name;
    bool inGame, spectator;
    bool warning;
  };
  for (Case k : {Case{"a hand as a player", true, false, true}, Case{"a hand as a spectator", true, true, false},
                 Case{"between hands", false, false, false}}) {
    SCOPED_TRACE(k.name);
    // The dialog picks its message when it loads, so each case needs a client whose dialog has not
    // been loaded yet.
    FreshClient();
    c().game.g_bInGame = k.inGame;
    c().session.g_bSpectator = k.spectator;
    // Reaching through the form loads it. The two flags above must be set before this line, or
    // Form_Load would decide on their old values.
    frmExit& w = *c().forms.frmExit;
    EXPECT_EQ(w.Image_exit2.Visible(), k.warning);  // Form_Load
    // The choice is made a second time on the loaded form and must come out the same, with exactly
    // one of the first two images showing.
    ChooseExitMessage(c(), w);
    EXPECT_EQ(w.Image_exit2.Visible(), k.warning);
    EXPECT_EQ(w.Image_exit1.Visible(), !k.warning);
    EXPECT_FALSE(w.Image_exit3.Visible());
    // Forms measure in twips, 15 to a pixel here: 320 pixels are 4800 and 182 pixels are 2730.
    EXPECT_EQ(w.Width(), 320 * 15);
    EXPECT_EQ(w.Height(), 182 * 15);
    ASSERT_TRUE(w.Picture());
    EXPECT_TRUE(Shows(w.pbCloseMe, 170));
    EXPECT_TRUE(Shows(w.pbCancel, 172));
    EXPECT_EQ(w.pbCloseMe.Tag(), "0");
  }
  // Over the wait page the window has no background picture.
  FreshClient();
  // This flag too is read while the form loads, so it is set before the form is first touched.
  c().session.g_bWaitPageShown = true;
  EXPECT_FALSE(c().forms.frmExit->Picture());
}

TEST_F(LeaveDialogsTest, TheButtonsShowTheirHoverPicturesUntilTheMouseLeavesThem) {
  frmExit& w = *c().forms.frmExit;
  // The Tag records which picture a button shows: 0 for the normal one and 1 for the hover one.
  // The normal pictures are 170 and 172, the hover pictures 171 and 173.
  w.pbCloseMe.OnMouseMove(0, 0, 3, 3);
  EXPECT_TRUE(Shows(w.pbCloseMe, 171));
  EXPECT_EQ(w.pbCloseMe.Tag(), "1");
  EXPECT_TRUE(Shows(w.pbCancel, 172));
  w.pbCancel.OnMouseMove(0, 0, 3, 3);
  EXPECT_TRUE(Shows(w.pbCancel, 173));
  // The buttons get no event when the mouse leaves them. A move over the form itself is what puts
  // both normal pictures back.
  w.Form_MouseMove(0, 0, 1, 1);
  EXPECT_TRUE(Shows(w.pbCloseMe, 170));
  EXPECT_TRUE(Shows(w.pbCancel, 172));
  EXPECT_EQ(w.pbCancel.Tag(), "0");
  // Cancel unloads the form, so the reference w must not be used after this line.
  w.pbCancel.OnClick();
  EXPECT_FALSE(c().forms.frmExit.IsLoaded());
}

TEST_F(LeaveDialogsTest, OkLeavesTheTableTellingTheServerOnlyWhileConnected) {
  for (bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "connected" : "link already closed");
    FreshClient();
    if (connected) Connect();
    // The leave record carries this mask in byte 6, which is checked below.
    c().table.custom[0].seatMask = 4;
    c().table.custom[1].name = "alice";
    c().game.g_bInGame = c().game.g_bTablePrepared = true;
    c().sched.g_vWatchLink = true;
    c().forms.frmExit->Show();
    c().forms.frmExit->pbCloseMe.OnClick();
    const auto& sent = f.socket->Sent();
    if (connected) {
      // Exactly one record goes out: a second leave would double the length.
      ASSERT_EQ(sent.size(), kRecordSize);
      EXPECT_EQ(sent[3], msg::kTableState);
      EXPECT_EQ(sent[6], 4);
    } else {
      EXPECT_TRUE(sent.empty());
    }
    EXPECT_EQ(f.socket->State(), kSocketClosed);
    EXPECT_FALSE(c().sched.g_vWatchLink);
    EXPECT_FALSE(c().game.g_bInGame);
    EXPECT_FALSE(c().game.g_bTablePrepared);
    EXPECT_TRUE(c().table.custom[1].name.empty());
    EXPECT_EQ(LobbyRestores(), 1);
    EXPECT_EQ(c().Main().WindowState(), forms::kWindowMinimized);
    EXPECT_FALSE(c().forms.frmExit.IsLoaded());
  }
}

TEST_F(LeaveDialogsTest, OkWithThePlugInUpTellsItAndWaitsAQuarterSecondFirst) {
  Connect();
  PluginState(1);
  c().game.g_bInGame = true;
  bool inGameAtCall = false;
  // The starting values are the opposite of what is expected, so the checks below cannot pass
  // unless the callback has run and filled them in.
  std::size_t sentAtCall = 1;
  std::int64_t calledAt = -1;
  plugin->onCall = [&](const auto& call) {
    if (call.method != "UpdataMyProp") return;
    inGameAtCall = c().game.g_bInGame;
    sentAtCall = f.socket->Sent().size();
    calledAt = f.loop.MonoMs();
  };
  // The order matters to the plug-in: it is told while the hand still counts as under way and
  // before the leave record is sent.
  c().forms.frmExit->pbCloseMe.OnClick();
  ASSERT_EQ(plugin->Named("UpdataMyProp").size(), 1u);
  EXPECT_TRUE(inGameAtCall);
  EXPECT_EQ(sentAtCall, 0u);
  EXPECT_EQ(f.socket->Sent().size(), kRecordSize);
  // The quarter second, then the leave's own wait of 0.4 s.
  EXPECT_GE(f.loop.MonoMs() - calledAt, 650);
}

TEST_F(LeaveDialogsTest, OkWithNoLobbyEndsTheClient) {
  c().session.g_sLobbyTitle = "no such lobby";
  // The click is made directly and not through Dispatch, so the exception that ends the program
  // reaches the test itself.
  EXPECT_THROW(c().forms.frmExit->pbCloseMe.OnClick(), ProgramEnded);
}

TEST_F(LeaveDialogsTest, TheNoticeIsTranslucentAndItsTextWrapsInItsColour) {
  frmOtherExit& w = *c().forms.frmOtherExit;
  EXPECT_EQ(w.Alpha(), 200);
  EXPECT_EQ(w.Width(), 319 * 15);
  EXPECT_EQ(w.imgOK.Width(), 70);
  EXPECT_EQ(w.imgCancel.Height(), 30);
  EXPECT_EQ(w.Label1.ForeColor(), forms::VbRgb(255, 255, 192));
  // 14.25 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(w.Label1.Font().Size, 14.25);
  EXPECT_TRUE(w.Label1.WordWrap());
  w.Label1.SetCaption("x");
  ShowNoticeOverTable(c(), w);
  EXPECT_TRUE(w.Topmost());
}

// This button closes the plug-in with code 0 but resets nothing: names and captions stay readable,
// and g_bMustLeave remembers that the leave is still due.
TEST_F(LeaveDialogsTest, LookingAtTheTableKeepsItAndMarksThatTheUserMustLeave) {
  PluginState(1);
  c().table.custom[1].name = "alice";
  c().Main().Nid.At(1).SetCaption("[t] alice");
  c().forms.frmOtherExit->Show();
  c().forms.frmOtherExit->imgCancel.OnClick();
  EXPECT_TRUE(c().game.g_bMustLeave);
  EXPECT_EQ(c().table.custom[1].name, "alice");
  EXPECT_EQ(c().Main().Nid.At(1).Caption(), "[t] alice");
  EXPECT_EQ(PluginClosed(0), 1);
  EXPECT_EQ(LobbyRestores(), 0);
  EXPECT_FALSE(c().forms.frmOtherExit.IsLoaded());
}

TEST_F(LeaveDialogsTest, BackToTheLobbyResetsWithNoSecondPlugInCall) {
  // The state is 0 but the plug-in object stays attached, so a second InitExit would be recorded
  // and counted below.
  PluginState(0);  // the opener closed it already
  c().table.custom[1].name = "alice";
  c().forms.frmOtherExit->Show();
  c().forms.frmOtherExit->imgOK.OnClick();
  EXPECT_TRUE(c().table.custom[1].name.empty());
  EXPECT_EQ(PluginClosed(0), 0);
  EXPECT_TRUE(f.socket->Sent().empty());
  EXPECT_EQ(LobbyRestores(), 1);
  EXPECT_FALSE(c().forms.frmOtherExit.IsLoaded());
}

}  // namespace
}  // namespace kavo
