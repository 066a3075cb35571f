// The toolbar of the table: nine picture buttons, one handler.
#include "ui/toolbar.h"

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "core/leave.h"
#include "core/plugin_calls.h"
#include "core/scheduler.h"
#include "platform/process/vb_convert.h"
#include "services/pictures.h"
#include "ui/chat_box.h"
#include "ui/table_handlers.h"
#include "ui/table_keys.h"
#include "ui/talk.h"

namespace kavo {
namespace {

using namespace forms;

constexpr int kAceMarks = 8;
constexpr int kContinuePicture = 6;
constexpr std::int16_t kBankStateTableWindow = 2;

void Start(Client& c) {
  GameState& g = c.game;
  MainForm& m = c.Main();
  // 1. The user chose to watch the end of the hand: this press leaves.
  if (g.g_bMustLeave) {
    ResetAndReturnToLobby(c);
    return;
  }
  // 2.
  if (At(g.g_bAnNiuState, 2)) return;
  // 3.-7.
  c.session.g_bFirstStart = false;
  SetPictureFromRes(c, vb::CInt(At(c.pics.g_sAnNiuPics, kContinuePicture)), "GIF", m.AnNiu.At(2));
  for (int i = 0; i < kAceMarks; ++i) {
    Image& mark = m.ImagA.At(i);
    mark.SetVisible(false);
    mark.SetEnabled(false);
  }
  m.OK.At(0).SetVisible(true);
  m.OK.At(0).ZOrder(0);
  c.sched.g_vReadyCountdown = false;
  m.Time_Img.SetVisible(false);
  m.Number.SetVisible(false);
  At(g.g_bAnNiuState, 2) = true;
  // 8. The rings are emptied before the Ready is queued, so the Ready always goes out.
  if (!g.g_bTablePrepared) {
    ResetTable(c);
    ResetHandsAndQueue(c);
    g.g_bTablePrepared = true;
  }
  // 9. The reset hid the marks.
  m.OK.At(0).SetVisible(true);
  m.OK.At(0).ZOrder(0);
  // 10. During a hand the press only marks the user ready for the next one.
  if (!g.g_bInGame) QueueReady(c);
  // 11.
  if (c.session.g_bEnteringGame && g.g_bSeatShuffle) StartSeatShuffleWait(c);
  // 12.
  if (Score* score = c.forms.Score.IfLoaded(); score && score->Visible()) score->Hide();
  if (Hero* hero = c.forms.Hero.IfLoaded(); hero && hero->Visible()) hero->Hide();
}

// At the lower right of the table surface.
void ToggleSoundSettings(Client& c) {
  VosSet& w = *c.forms.VosSet;
  if (w.Visible()) {
    w.Hide();
    return;
  }
  w.Show();
  const MainForm& m = c.Main();
  w.SetTop(m.Top() + m.Pic1.Top() + m.Pic1.Height() - w.Height() * 1.4);
  w.SetLeft(m.Left() + m.Pic1.Left() + m.Pic1.Width() - w.Width());
}

void Hide(Client& c) {
  Form_KeyDown(c, forms::kKeyF1, 0);
  c.Main().SetWindowState(kWindowMinimized);
  c.forms.Hero->Hide();
  c.forms.Score->Hide();
  c.forms.Talk->Hide();
  c.forms.VosSet->Hide();
}

// The boards toggle centred over the table window; an opening comes to the front.
void ToggleBoard(Client& c, Form& board, bool loadHand) {
  CentreOverTableWindow(c, board);
  if (board.Visible()) {
    board.Hide();
    return;
  }
  if (loadHand) LoadHandRecord(c, c.game.g_nHandNo);
  board.Show();
  board.ZOrder(0);
}

void ToggleRules(Client& c) {
  rule& w = *c.forms.rule;
  if (w.Visible()) {
    w.Hide();
    return;
  }
  w.Show(0, &c.Main());
  w.SetVisible(true);
}

}  // namespace

void TellPluginTableWindow(Client& c) {
  if (c.props.Prop_GameDllState > 0) PluginSetBankState(c, kBankStateTableWindow);
}

void ToggleLeaveConfirmation(Client& c) {
  frmExit& w = *c.forms.frmExit;
  if (w.Visible()) {
    w.Hide();
    return;
  }
  CentreOverTableWindow(c, w);
  ChooseExitMessage(c, w);
  w.Show();
}

void AnNiu_Click(Client& c, int index) {
  switch (index) {
    case 0:
      SendChatFromButton(c);
      break;
    case 1:
      Lbchat_Click(c);  // the same toggle as the history's own button
      break;
    case 2:
      Start(c);
      break;
    case 3:
      TellPluginTableWindow(c);
      ToggleSoundSettings(c);
      break;
    case 4:
      Hide(c);
      break;
    case 5:
      ToggleBoard(c, *c.forms.Score, true);
      TellPluginTableWindow(c);
      break;
    case 6:
      ToggleBoard(c, *c.forms.Hero, false);
      TellPluginTableWindow(c);
      break;
    case 7:
      ToggleRules(c);
      break;
    case 8:
      TellPluginTableWindow(c);
      ToggleLeaveConfirmation(c);
      break;
    default:
      break;
  }
}

}  // namespace kavo
