// The four Settlement records (9) that end a hand: kept in arrival order, and with the fourth the
// settlement board, at once or once the props plug-in has prepared its part of it.
#include "cardplay/own_play.h"
#include "core/client.h"
#include "core/handlings.h"

namespace kavo {

void HandleSettlement(Client& c, GameMessage& msg) {
  GameState& g = c.game;
  SchedulerState& s = c.sched;
  PropsState& p = c.props;
  MainForm& f = c.Main();

  // A record after the hand's fourth would settle the same hand again (a second history row,
  // results counted twice): it changes nothing. The next deal's first card resets the count.
  if (g.g_nEndRecordCount >= 4) return;

  // 1. The first record arms the holds on the plug-in's records.
  if (!g.g_bSettlementStarted) {
    s.g_bPropHold129 = true;
    s.g_bPropHold386 = true;
    s.g_PropHoldMsg129 = GameMessage();
    s.g_PropHoldMsg386 = GameMessage();
    g.g_bSettlementStarted = true;
  }
  // 2., 3. The clock and the other seats' bubbles.
  f.Time_Img.SetVisible(false);
  f.Number.SetVisible(false);
  for (int i = 1; i <= 3; ++i) {
    f.Speak.At(i).SetVisible(false);
    f.Speak.At(i).SetEnabled(false);
  }
  // 4.
  s.g_vTurnCountdown = false;
  s.g_vTurnTick = 0;
  // 5. The previous hand's board goes.
  Score& board = *c.forms.Score;
  for (int i = 0; i < 4; ++i) {
    board.State.At(i).Clear();
    board.State.At(i + 4).Clear();
  }
  // 6.
  g.g_EndRecords[static_cast<std::size_t>(g.g_nEndRecordCount)] = msg;
  ++g.g_nEndRecordCount;
  // 7.
  if (g.g_nEndRecordCount == 4) {
    if (p.Prop_GameDllState > 0) {
      p.g_bEndPending = true;
      p.g_nPropSettleState = 1;
      p.g_dblPropBonus.fill(0.0);
      for (std::string& line : p.g_sPropScoreLines) line.clear();
      for (auto& row : p.g_sRewardInfo)
        for (std::string& reward : row) reward.clear();
      p.g_PropPlugin.Call("InitShowEnd");
    } else {
      // Shown here, so nothing is left pending for a plug-in that comes up at a later hand.
      p.g_bEndPending = false;
      ShowHandSettlement(c);
    }
  }
  // 8. The revealed cards stay on screen; the counts start the next hand from empty.
  c.table.g_nNextHandImg = 0;
  for (SeatRecord& seat : c.table.custom) seat.count = 0;
  g.g_nBlackAceShown = 0;
  g.g_nSeatedUsers = 0;
}

}  // namespace kavo
