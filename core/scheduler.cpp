#include "core/scheduler.h"

#include <optional>

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "core/dispatcher.h"
#include "core/leave.h"
#include "core/lobby_link.h"
#include "core/plugin_calls.h"
#include "core/props_task.h"
#include "core/transport.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

// Periods of the tasks, in ticks of 50 ms.
inline constexpr int kRecvPeriod = 2;
inline constexpr int kLoginPeriod = 4;
inline constexpr int kBlinkPeriod = 8;
inline constexpr int kSecondPeriod = 20;
inline constexpr int kWatchPeriod = 2;
inline constexpr int kCallStepMs = 1000;
// Receive turns without a record during a hand (about 500 s) after which the link counts as lost.
inline constexpr int kNoRecordTurnsLimit = 5000;
inline constexpr int kF1 = 112;
inline constexpr std::uint8_t kPropMessageCode = 45;
inline constexpr int kPropKindA = 129;
inline constexpr int kPropKindB = 386;
inline constexpr forms::VbColor kClockRed = 255;
inline constexpr forms::VbColor kClockGreen = 65280;
inline constexpr std::int32_t kRecord = static_cast<std::int32_t>(kRecordSize);

// The tick's timer is off while the tick runs, so that no pumping task lets it start again; it is
// on again on every way out.
class TickGuard {
 public:
  explicit TickGuard(forms::Timer& t) : timer_(t) { timer_.SetEnabled(false); }
  ~TickGuard() { timer_.SetEnabled(true); }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;

 private:
  forms::Timer& timer_;
};

void SetAnNiuPicture(Client& c, int button, int item) {
  SetPictureFromRes(c, vb::CInt(At(c.pics.g_sAnNiuPics, item)), "GIF", c.Main().AnNiu.At(button));
}

void PlayWarningTick(Client& c) {
  PlaySound(c, At(c.settings.g_sSoundFiles, 6), false, 0);
  SetSoundVolume(c, kFullVolume);
}

void ShowCountdown(Client& c, int redBelow) {
  forms::Label& number = c.Main().Number;
  number.SetCaption(vb::CStr(c.sched.g_nCountdown));
  number.SetForeColor(c.sched.g_nCountdown < redBelow ? kClockRed : kClockGreen);
}

// ---- Send ------------------------------------------------------------------------------------

GameMessage TakeSendRecord(NetState& n) {
  GameMessage rec;
  for (std::size_t i = 0; i < kRecordSize; ++i) {
    rec[static_cast<long long>(i)] = At(n.g_SendRing, n.g_lSendRead);
    n.g_lSendRead = (n.g_lSendRead + 1) % kRingSize;
  }
  return rec;
}

// A plug-in record of a held kind goes into its buffer instead of out, once per settlement.
bool HoldPropRecord(SchedulerState& s, const GameMessage& rec) {
  if (rec.Code() != kPropMessageCode) return false;
  const int kind = ((rec[8] << 8) | rec[9]) / 8;
  if (s.g_bPropHold129 && kind == kPropKindA) {
    s.g_PropHoldMsg129 = rec;
    s.g_bPropHold129 = false;
    return true;
  }
  if (s.g_bPropHold386 && kind == kPropKindB) {
    s.g_PropHoldMsg386 = rec;
    s.g_bPropHold386 = false;
    return true;
  }
  return false;
}

void SendTask(Client& c) {
  SchedulerState& s = c.sched;
  NetState& n = c.net;
  if (RingWaiting(n.g_lSendRead, n.g_lSendWrite) < kRecord) {
    s.g_vSendPending = false;
    return;
  }
  GameMessage rec = TakeSendRecord(n);
  if (HoldPropRecord(s, rec)) return;
  Socket& ws = c.Main().Winsock1();
  if (ws.State() != kSocketConnected) return;  // taken and dropped: it never goes out later
  ws.SendData(rec.bytes());
  if (rec.Code() == msg::kTableState && rec.SubCode() == 0) {
    // A Leave went out: the table goes back to the lobby, which must still be there.
    if (!c.bus().FindWindow(c.session.g_sLobbyTitle)) c.process().EndNow();
    c.Main().SetWindowState(forms::kWindowMinimized);
    RestoreLobbyWindow(c);
  }
}

// ---- Receive ---------------------------------------------------------------------------------

std::int32_t Slot(std::int32_t read, int k) { return (read + k * kRecord) % kRingSize; }

std::uint8_t CodeAt(const NetState& n, std::int32_t slot) { return At(n.g_RecvRing, slot + msg::kCode); }

void CopySlot(NetState& n, std::int32_t from, std::int32_t to) {
  for (std::int32_t i = 0; i < kRecord; ++i) At(n.g_RecvRing, to + i) = At(n.g_RecvRing, from + i);
}

void CopyToPacket(NetState& n, std::int32_t slot) {
  for (std::int32_t i = 0; i < kRecord; ++i) n.g_RecvPacket[i] = At(n.g_RecvRing, slot + i);
}

// A UserLeft that arrives during a settlement must wait until the board has been shown, but the
// settlement records behind it must not wait with it, or the board is never reached. The first
// whole Settlement record behind the head comes out of the ring; the records between keep their
// order behind the UserLeft. True when one was taken into g_RecvPacket.
bool TakeSettlementBehindHead(NetState& n) {
  const int whole = RingWaiting(n.g_lRecvRead, n.g_lRecvWrite) / kRecord;
  for (int k = 1; k < whole; ++k) {
    if (CodeAt(n, Slot(n.g_lRecvRead, k)) != msg::kSettlement) continue;
    CopyToPacket(n, Slot(n.g_lRecvRead, k));
    for (int j = k - 1; j >= 0; --j) CopySlot(n, Slot(n.g_lRecvRead, j), Slot(n.g_lRecvRead, j + 1));
    n.g_lRecvRead = Slot(n.g_lRecvRead, 1);
    return true;
  }
  return false;
}

// No record for about 500 seconds during a hand: the server is gone, the table goes back to the
// lobby.
void LeaveAfterSilence(Client& c) {
  if (!c.bus().FindWindow(c.session.g_sLobbyTitle)) c.process().EndNow();
  forms::ListBox& line = c.Main().Sysmsg.At(0);
  line.Clear();
  line.AddItem("已经与服务器断开连接，请重新入座！");
  HandTableBackToLobby(c);
}

void ReceiveTask(Client& c) {
  SchedulerState& s = c.sched;
  NetState& n = c.net;
  if (c.game.g_bInGame && ++s.g_lNoRecordTurns >= kNoRecordTurnsLimit) {
    LeaveAfterSilence(c);
    s.g_lNoRecordTurns = 0;
  }
  if (RingWaiting(n.g_lRecvRead, n.g_lRecvWrite) >= kRecord) {
    CopyToPacket(n, n.g_lRecvRead);
    bool dispatch = true;
    if (n.g_RecvPacket.Code() == msg::kUserLeft && c.game.g_bSettlementStarted)
      dispatch = TakeSettlementBehindHead(n);  // the UserLeft stays at the head of the ring
    else
      n.g_lRecvRead = Slot(n.g_lRecvRead, 1);
    if (dispatch) ProcessServerMsg(c, n.g_RecvPacket);
    if (c.game.g_bInGame) s.g_lNoRecordTurns = 0;
  }
  // A backlog drains at one record per tick; otherwise the next turn is two ticks away.
  s.g_vRecvTick = RingWaiting(n.g_lRecvRead, n.g_lRecvWrite) >= kRecord ? 1 : 0;
}

// ---- Login and link watch ----------------------------------------------------------------------

void LoginTask(Client& c) {
  PostToLobby(c, LobbyMsgConnect);
  Socket& ws = c.Main().Winsock1();
  if (ws.State() != kSocketConnected) return;
  c.session.g_bLoginSent = true;
  PostToLobby(c, LobbyMsgStatus);
  ws.SendData(c.session.g_LoginPacket.bytes());
  c.sched.g_vWatchLink = true;
  c.sched.g_vWatchTick = 0;
  c.sched.g_vLoginPending = false;
  if (c.props.Prop_GameDllState > 0) PluginRecState(c, true);
}

void LinkWatch(Client& c) {
  if (c.Main().Winsock1().State() == kSocketConnected) return;
  if (c.props.Prop_GameDllState > 0) PluginRecState(c, false);
  if (!c.bus().FindWindow(c.session.g_sLobbyTitle)) c.process().EndNow();
  // Before an accepted login a lost connection is not acted on.
  if (!c.session.g_bSessionUp) return;
  c.game.g_bLoggedIn = false;
  c.sched.g_vWatchLink = false;
  c.sched.g_vWatchTick = 0;
  c.forms.frmReconnect.Get();  // loaded, hidden: it retries the connection by itself
}

// ---- Blink and clocks ---------------------------------------------------------------------------

void BlinkChatButton(Client& c) {
  SchedulerState& s = c.sched;
  if (s.g_nChatBlink < 1) {
    SetAnNiuPicture(c, 1, 2);
    s.g_vBlinkChat = false;
    return;
  }
  SetAnNiuPicture(c, 1, s.g_nChatBlink % 2 != 0 ? 2 : 3);
  --s.g_nChatBlink;
}

// Steps once per second of monotonic time, so neither midnight nor a wrapped tick count stops it.
void CallClock(Client& c) {
  SchedulerState& s = c.sched;
  const std::int64_t now = c.loop().MonoMs();
  if (s.callClockLastStepMs && now - *s.callClockLastStepMs < kCallStepMs) return;
  s.callClockLastStepMs = now;
  if (s.g_nCountdown > 0) {
    --s.g_nCountdown;
    ShowCountdown(c, 4);
    if (s.g_nCountdown < 4 && c.settings.g_bVoiceOn && !c.session.g_bFastSilent) PlayWarningTick(c);
  } else {
    jiaoPai_Click(c, 1);  // pass the call
  }
}

void TurnTimedOut(Client& c) {
  SchedulerState& s = c.sched;
  GameState& g = c.game;
  for (int i = 0; i < 3; ++i) c.Main().Operation.At(i).SetVisible(false);
  if (g.g_bTimeoutActs) {
    if (!g.g_bBossKeyOn) {
      ++s.g_nTimeoutCount;
      if (s.g_nTimeoutLimit > 0 && s.g_nTimeoutCount >= s.g_nTimeoutLimit) Pic1_KeyDown(c, kF1, 0);
    }
    const std::int16_t count = s.g_nTimeoutCount;
    // An open wildcard choice closes as its cancel closes it, so the table is not left disabled.
    if (frmSelect* choice = c.forms.frmSelect.IfLoaded()) choice->lbCancel_Click();
    LowerOwnHand(c);  // the raised cards go back before the automatic action
    if (g.g_bMustLead) {
      SuggestLead(c);
      PlaySelectedCards(c, 0);
    } else {
      // The automatic pass is the whole of it: no play follows it in the same time-out, so the
      // server never sees a Pass and a Play for one turn.
      Operation_Click(c, 2);
      // The pass button counts a pass by the user; an automatic one must not end the run of
      // time-outs.
      s.g_nTimeoutCount = count;
    }
  }
  g.g_bMyTurn = false;
  c.Main().Time_Img.SetVisible(false);
  c.Main().Number.SetVisible(false);
  s.g_nCountdown = c.session.g_nTurnSeconds;
  s.g_vTurnCountdown = false;
}

void TurnClock(Client& c) {
  SchedulerState& s = c.sched;
  if (s.g_nCountdown >= 1) {
    --s.g_nCountdown;
    ShowCountdown(c, 6);
    if (s.g_nCountdown < 6 && c.settings.g_bVoiceOn) PlayWarningTick(c);
    return;
  }
  TurnTimedOut(c);
}

}  // namespace

void QueueReady(Client& c) {
  GameMessage ready(msg::kTableState);
  ready.SetSeatMask(c.table.custom[0].seatMask);
  ready.SetSubCode(1);
  QueueSendMsg(c, ready);
}

void StartSeatShuffleWait(Client& c) {
  MainForm& m = c.Main();
  m.ImgShuffle.SetVisible(true);
  m.ImgShuffle.ZOrder(0);
  m.LblShuffle.SetVisible(true);
  m.LblShuffle.ZOrder(0);
  m.TimerShuffle.SetInterval(300);
  m.TimerShuffle.SetEnabled(true);
  m.LblShuffle.SetCaption(c.game.g_sShuffleTexts[0]);
  m.WebBrowser2.Navigate(c.game.g_sWaitPageUrl);
  m.WebBrowser2.ZOrder(0);
  m.WebBrowser2.SetVisible(true);
  c.session.g_bWaitPageShown = true;
  c.game.g_nShuffleTextIdx = 0;
  c.session.g_bEnteringGame = false;
}

namespace {

void ReadyClock(Client& c) {
  SchedulerState& s = c.sched;
  GameState& g = c.game;
  if (s.g_nCountdown > 0) {
    --s.g_nCountdown;
    ShowCountdown(c, 6);
    return;
  }
  c.Main().Number.SetVisible(false);
  c.Main().Time_Img.SetVisible(false);
  if (!g.g_bTablePrepared) {
    SetAnNiuPicture(c, 2, 6);
    At(g.g_bAnNiuState, 2) = true;
    ResetTable(c);
    ResetHandsAndQueue(c);
    g.g_bTablePrepared = true;
  }
  QueueReady(c);
  if (c.session.g_bEnteringGame && g.g_bSeatShuffle) StartSeatShuffleWait(c);
  s.g_vReadyCountdown = false;
}

}  // namespace

void TimerBong_Timer(Client& c) {
  TickGuard guard(c.Main().TimerBong);
  SchedulerState& s = c.sched;
  for (std::int32_t* tick : {&s.g_vSendTick, &s.g_vRecvTick, &s.g_vLoginTick, &s.g_vBlinkTick, &s.g_vTurnTick,
                             &s.g_vReadyTick, &s.g_vWatchTick})
    ++*tick;

  if (s.g_vSendPending) SendTask(c);
  s.g_vSendTick = 0;

  if (s.g_vRecvTick >= kRecvPeriod) {
    if (s.g_vRecvPending) ReceiveTask(c);
    else s.g_vRecvTick = 0;
  }

  if (s.g_vLoginTick >= kLoginPeriod) {
    if (s.g_vLoginPending) LoginTask(c);
    s.g_vLoginTick = 0;
  }

  if (s.g_vBlinkTick >= kBlinkPeriod) {
    if (s.g_vBlinkChat) BlinkChatButton(c);
    s.g_vBlinkTick = 0;
  }

  if (c.game.g_bBidding && c.game.g_bLoggedIn) CallClock(c);

  if (s.g_vTurnTick >= kSecondPeriod) {
    if (s.g_vTurnCountdown && c.game.g_bLoggedIn) TurnClock(c);
    s.g_vTurnTick = 0;
  }

  if (s.g_vReadyTick >= kSecondPeriod) {
    if (s.g_vReadyCountdown && c.game.g_bLoggedIn) ReadyClock(c);
    s.g_vReadyTick = 0;
  }

  if (s.g_vWatchTick >= kWatchPeriod) {
    if (s.g_vWatchLink) LinkWatch(c);
    s.g_vWatchTick = 0;
  }

  if (c.props.g_bPropRunning) RunPropsTask(c);
}

void TimerKeepAlive_Timer(Client& c) {
  GameMessage keepAlive(msg::kKeepAlive);
  keepAlive.SetSeatMask(c.table.custom[0].seatMask);
  QueueSendMsg(c, keepAlive);
}

}  // namespace kavo
