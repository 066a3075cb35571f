// The settlement board: the end of a hand on the client. From the four stored Settlement records it
// turns the other seats' cards face up, writes the hand into the Score board and the History board,
// settles every seat's coins, wins and losses, starts the ready clock and keeps the board in the file
// of past hands. Every step is skipped on its own when it fails; nothing reaches the caller.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cardplay/hand_model.h"
#include "cardplay/hand_record.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "platform/text/gbk.h"
#include "platform/text/vb_strings.h"
#include "props/props_binding.h"
#include "services/sound.h"
#include "services/sound_paths.h"
#include "services/text_routines.h"

namespace kavo {
namespace {

constexpr int kRevealRead = 11;  // cards a record carries
constexpr forms::VbColor kReadyClockGreen = 65280;
constexpr double kMaxColour = 16777215;

// Record fields.
constexpr std::size_t kStake = 8;
constexpr std::size_t kCoinUnit = 15;
constexpr std::size_t kCardsLeft = 16;
constexpr std::size_t kCards = 17;
constexpr std::size_t kPlace = 60;
constexpr std::size_t kShowMultiplier = 61;
constexpr std::size_t kResult = 62;
constexpr std::size_t kTotal = 63;
constexpr std::size_t kFinal = 71;
constexpr std::size_t kLevel = 79;
constexpr std::size_t kOneOnThree = 80;
constexpr std::size_t kCatchTwo = 82;
constexpr std::size_t kFirstAce = 83;
constexpr std::size_t kSecondAce = 84;
constexpr std::size_t kDraw = 85;
constexpr std::size_t kSubtotal = 103;
constexpr std::size_t kSubtotalSign = 111;
constexpr std::size_t kText = 116;
constexpr std::size_t kTextLength = 20;
constexpr std::size_t kCapped = 156;

constexpr std::uint8_t kWon = 1;
constexpr std::uint8_t kLost = 2;

const std::array<const char*, 40> kLevelNames = {
    "第一级",     "第二级",     "第三级",     "第四级",     "第五级",     "第六级",     "第七级",
    "第八级",     "第九级",     "第十级",     "第十一级",   "第十二级",   "第十三级",   "第十四级",
    "第十五级",   "第十六级",   "第十七级",   "第十八级",   "第十九级",   "第二十级",   "第二十一级",
    "第二十二级", "第二十三级", "第二十四级", "第二十五级", "第二十六级", "第二十七级", "第二十八级",
    "第二十九级", "第三十级",   "第三十一级", "第三十二级", "第三十三级", "第三十四级", "第三十五级",
    "第三十六级", "第三十七级", "第三十八级", "第三十九级", "第四十级"};

// One step under resume-next.
void Step(const std::function<void()>& step) { ResumeNext(step); }

// Numbers in the board's texts are written as the coin labels write them.
std::string V(double x) { return vb::CStr(x); }

// Step 1: the record's 20-byte text, a 0 byte read as a blank.
std::string SettlementText(const GameMessage& record) {
  std::string gbk;
  for (std::uint8_t b : record.Slice(kText, kTextLength)) gbk += static_cast<char>(b == 0 ? ' ' : b);
  return vb::Trim(GbkToUtf8(gbk));
}

// Step 4.2: the remaining cards of another seat, face up in its played-cards area.
void Reveal(Client& c, const GameMessage& record, int p) {
  TableState& t = c.table;
  SeatRecord& seat = At(t.custom, p);
  forms::ControlArray<forms::Image>& images = SeatCardImages(c, p);
  const auto& shown = At(t.g_CurPlayImg, p);
  for (int k = 0; k < shown[27]; ++k) {
    const std::int16_t index = shown[static_cast<std::size_t>(k)];
    if (index >= 0 && index <= 13) Step([&] { images.At(index).SetVisible(false); });
  }
  // The count byte may say more cards than the record carries; a slot it never filled would show
  // whatever an earlier hand left there (or no card at all, which minimises the table).
  const std::int16_t count = std::min<std::int16_t>(record[kCardsLeft], kRevealRead);
  seat.count = count;
  if (count <= 0) return;
  const double sx = c.settings.g_sngScaleX;
  const double sy = c.settings.g_sngScaleY;
  for (int k = 0; k < count; ++k) {
    Step([&] {
      const auto value = static_cast<std::int32_t>(record.U32le(kCards + 4 * static_cast<std::size_t>(k)));
      At(seat.slots, k).value = value;
      ShowCardPicture(c, static_cast<std::int16_t>(p), static_cast<std::int16_t>(k), CardPictureCode(value));
    });
    Step([&] {
      forms::Image& image = images.At(At(seat.slots, k).imageIndex);
      image.SetWidth(86 * sx);
      image.SetHeight(118 * sy);
      image.SetVisible(true);
      image.ZOrder(0);
      image.SetStretch(true);
    });
  }
  Step([&] { SortHand(c, static_cast<std::uint8_t>(p), count, 1, 0); });
}

// Step 4.3: the settlement lines of one seat, spelt as the board always showed them.
void AddUpperLines(Client& c, forms::ListBox& list, const GameMessage& record, int p, const std::string& text) {
  auto add = [&](std::string line) { Step([&] { list.AddItem(std::move(line)); }); };
  add("          ");
  switch (record[kPlace]) {
    case 1: add("名次：第一名"); add("          "); break;
    case 2: add("名次：第二名"); add("          "); break;
    case 3: add("名次：第三名"); add("    "); break;
    case 4: add("名次：第四名"); add("    "); break;
    default: break;
  }
  if (record[kDraw] == 1) {
    add("   平局    ");
    add("    ");
  }
  const bool a = SeatPositionOf(c, record[kFirstAce]) == p;
  const bool b = SeatPositionOf(c, record[kSecondAce]) == p;
  add(a && b ? "双暗尖" : (a || b) ? "暗尖方" : "    ");
  add("    ");
  if (record[kShowMultiplier] > 0) add("亮牌： ×" + V(record[kShowMultiplier]) + "倍");
  add(record[kOneOnThree] > 0 ? "一打三： ×" + V(record[kOneOnThree]) + "倍" : "    ");
  if (record[kCatchTwo] > 0) {
    add("捉两家： ×" + V(record[kCatchTwo]) + "倍");
  } else {
    add("    ");
  }
  add("    ");
  if (c.game.isWealthMutiple != 0) {
    const double s = record.U64leAsDouble(kSubtotal);
    switch (record[kSubtotalSign]) {
      case 1: add("小计： " + V(s) + "金币"); break;
      case 2: add("小计：-" + V(s) + "金币"); break;
      default: add("小计：0"); break;
    }
    add("财富加倍 ×" + c.game.g_sWealthText);
  }
  add(record[kCapped] == 1 ? "封顶" : "");
  const double total = record.U64leAsDouble(kTotal);
  if (record[kResult] == kWon) {
    add("总分：" + V(total) + "金币");
  } else if (total == 0) {
    add("总分： " + V(total) + "金币");
  } else {
    add("总分：- " + V(total) + "金币");
  }
  add("---------------");
  const double final = record.U64leAsDouble(kFinal);
  if (record[kResult] == kWon) {
    add("");
    add(text);
    add("");
    add("最终分: " + V(final) + "金币");
  } else {
    add("");
    add("");
    add("");
    add(final == 0 ? "最终分: " + V(final) + "金币" : "最终分: -" + V(final) + "金币");
  }
}

// Steps 4.4 to 4.7: the seat's result on both boards and its coins, wins, losses and level.
void SettleSeat(Client& c, Score& board, Hero& hero, const GameMessage& record, int p) {
  GameState& g = c.game;
  MainForm& f = c.Main();
  const bool won = record[kResult] == kWon;
  double final = record.U64leAsDouble(kFinal);
  Step([&] {
    if (won) {
      final += At(c.props.g_dblPropBonus, p);
      board.State.At(p + 4).AddItem("  " + V(final) + "金币");
      hero.Grade.At(p).AddItem(V(final));
      At(g.g_dblSessionTotal, p) += final;
    } else {
      board.State.At(p + 4).AddItem(final == 0 ? "  " + V(final) + "金币" : "  -" + V(final) + "金币");
      hero.Grade.At(p).AddItem(final == 0 ? "0" : "-" + V(final));
      At(g.g_dblSessionTotal, p) -= final;
    }
  });
  Step([&] { hero.sunScore.At(p).SetCaption(V(At(g.g_dblSessionTotal, p))); });
  Step([&] {
    UserRecord& user = At(g.g_Users, p);
    if (won) {
      ++user.winCount;
      user.coins += final;
    } else if (record[kResult] == kLost) {
      ++user.lossCount;
      user.coins -= final;
    }
    if (user.coins < 0) user.coins = 0;
  });
  Step([&] {
    const std::uint8_t level = record[kLevel];
    if (level < 1 || level > kLevelNames.size()) return;
    f.Level.At(p).SetCaption(kLevelNames[level - 1u]);
    f.Level.At(p).ZOrder(0);
  });
  Step([&] {
    f.Cash.At(p).SetCaption(V(At(g.g_Users, p).coins) + (record[kCoinUnit] == 1 ? "金币" : "金条"));
  });
}

// Step 5.1-5.3 for one position: the plug-in's lines, each ending in its eight-digit colour. Returns
// the lines added (with the closing empty one), 0 without lines.
int AddPluginLines(forms::ListBox& list, const std::string& lines, double& colour) {
  if (lines.empty()) return 0;
  const std::vector<std::string> parts = vb::Split(lines, "|");
  for (const std::string& line : parts) {
    const std::string tail = vb::Right(line, 8);
    if (vb::IsNumeric(tail)) colour = vb::CDbl(tail);
    if (colour >= 0 && colour <= kMaxColour) list.SetForeColor(static_cast<forms::VbColor>(colour));
    const int n = vb::Len(line);
    list.AddItem(n >= 8 ? vb::Left(line, n - 8) : line);
  }
  list.AddItem("");
  return static_cast<int>(parts.size()) + 1;
}

}  // namespace

void ShowHandSettlement(Client& c) {
  GameState& g = c.game;
  TableState& t = c.table;
  PropsState& props = c.props;
  SchedulerState& s = c.sched;
  MainForm& f = c.Main();
  const auto& records = g.g_EndRecords;
  Score* boardPtr = nullptr;
  Hero* heroPtr = nullptr;
  Step([&] { boardPtr = &*c.forms.Score; });
  Step([&] { heroPtr = &*c.forms.Hero; });
  if (!boardPtr || !heroPtr) return;
  Score& board = *boardPtr;
  Hero& hero = *heroPtr;

  // 1.
  std::string text;
  Step([&] { text = SettlementText(records[0]); });
  // 2.
  for (int i = 0; i <= 2; ++i) Step([&] { f.shanImage.At(i).SetVisible(false); });
  for (int i = 0; i < 4; ++i) Step([&] { hero.sunScore.At(i).SetVisible(true); });
  // 3. The stake is a signed 32-bit number.
  const auto stake = static_cast<std::int32_t>(records[0].U32be(kStake));
  for (int j = 0; j < 4; ++j) Step([&] { board.State.At(j).AddItem("房间底金：" + V(stake) + "金币"); });

  // 4. A position settles once, from the last record that names it: two records for one seat
  // would count its result twice and leave another position's history row empty.
  std::array<int, kSeatCount> position{};
  std::array<std::optional<int>, kSeatCount> latest{};
  for (int i = 0; i < 4; ++i) {
    position[static_cast<std::size_t>(i)] = SeatPositionOf(c, records[static_cast<std::size_t>(i)].SeatMask());
    latest[static_cast<std::size_t>(position[static_cast<std::size_t>(i)])] = i;
  }
  for (int i = 0; i < 4; ++i) {
    const GameMessage& record = records[static_cast<std::size_t>(i)];
    const int p = position[static_cast<std::size_t>(i)];
    // 4.1 (by record number: over the four records every position's frames go).
    Step([&] {
      const auto& frames = At(t.g_WildFrameImg, i);
      if (frames[5] < 1) return;
      for (int k = 0; k < frames[5] && k < 5; ++k)
        Step([&] { f.imgYqkuang.At(frames[static_cast<std::size_t>(k)]).SetVisible(false); });
    });
    if (latest[static_cast<std::size_t>(p)] != i) continue;
    // 4.2
    if (p != 0) Step([&] { Reveal(c, record, p); });
    // 4.3
    Step([&] { AddUpperLines(c, board.State.At(p), record, p, text); });
    // 4.4 - 4.7
    SettleSeat(c, board, hero, record, p);
  }
  // A position without a record keeps its history rows level with the others.
  for (int p = 0; p < kSeatCount; ++p)
    if (!latest[static_cast<std::size_t>(p)]) Step([&] { hero.Grade.At(p).AddItem(""); });

  // 5. The plug-in's lines; the four upper lists end level.
  std::array<int, kSeatCount> n{};
  double colour = 0;
  for (int i = 0; i < kSeatCount; ++i) {
    Step([&] { board.State.At(i).SetForeColor(0); });
    Step([&] { n[static_cast<std::size_t>(i)] = AddPluginLines(board.State.At(i), props.g_sPropScoreLines[static_cast<std::size_t>(i)], colour); });
    if (!props.g_sPropScoreLines[static_cast<std::size_t>(i)].empty()) {
      props.g_sPropScoreLines[static_cast<std::size_t>(i)].clear();
      for (auto& row : props.g_sRewardInfo)
        for (std::string& reward : row) reward.clear();
    }
  }
  // A bonus counts once, with or without lines.
  props.g_dblPropBonus.fill(0.0);
  const int most = *std::max_element(n.begin(), n.end());
  for (int i = 0; i < kSeatCount; ++i)
    for (int k = n[static_cast<std::size_t>(i)]; k < most; ++k) Step([&] { board.State.At(i).AddItem(""); });

  // 6.
  Step([&] {
    if (g.g_nHandNo < 32767) ++g.g_nHandNo;
    hero.Num.AddItem(PadLeft(vb::CStr(g.g_nHandNo), 12));
  });
  // 7.
  if (!c.session.g_bFastSilent) {
    Step([&] {
      board.SetTop(f.Top() + (f.Height() - board.Height()) / 2);
      board.SetLeft(f.Left() + (f.Width() - board.Width()) / 2);
    });
    Step([&] {
      board.Show();
      board.ZOrder(0);
    });
  }
  // 8.
  for (int i = 0; i < 4; ++i) {
    const SeatName& seat = g.g_SeatNames[static_cast<std::size_t>(i)];
    Step([&] { board.ID.At(i).SetCaption(seat.nickname); });
    if (!seat.avatarNumber.empty()) Step([&] { ShowBoardPortrait(c, seat.avatarNumber, board.Tou.At(i)); });
  }
  // 9.
  Step([&] {
    f.Sysmsg.At(0).Clear();
    f.Sysmsg.At(0).AddItem("请点击【继续】按钮继续游戏！");
  });
  g.g_bAnNiuState[2] = false;
  g.g_bInGame = false;
  g.g_bTablePrepared = false;
  Step([&] {
    f.Sysmsg.At(1).Clear();
    f.Sysmsg.At(1).AddItem("游戏将在15秒内开始");
  });
  // 10. The ready clock; the scheduler declares the user ready at 0.
  if (!c.session.g_bSpectator) {
    const double sx = c.settings.g_sngScaleX;
    const double sy = c.settings.g_sngScaleY;
    Step([&] {
      f.Time_Img.SetTop(100 * sy);
      f.Time_Img.SetLeft(470 * sx);
      f.Number.SetTop(f.Time_Img.Top() + 5 * sx);
      f.Number.SetLeft(f.Time_Img.Left() + 48 * sx);
    });
    s.g_vReadyCountdown = true;
    s.g_vReadyTick = 0;
    s.g_nCountdown = 15;
    Step([&] {
      f.Number.SetCaption("15");
      f.Number.SetForeColor(kReadyClockGreen);
      f.Number.SetVisible(true);
      f.Time_Img.SetVisible(true);
      f.Time_Img.ZOrder(0);
      f.Number.ZOrder(0);
    });
  }
  // 11.
  if (c.settings.g_bEffectsOn) {
    Step([&] {
      c.settings.g_sSoundToPlay = ProgramFile(
          c, t.g_dblSeatHandScore[0] > 0 ? "\\..\\common\\pk\\sys121.wav" : "\\..\\common\\pk\\sys150.wav");
      PlaySound(c, c.settings.g_sSoundToPlay, false, 0);
      SetSoundVolume(c, kFullVolume);
    });
  }
  // 12.
  Step([&] { SaveHandRecord(c, g.g_nHandNo); });
  // 13. The scheduler lets the held UserLeft records through again.
  g.g_bSettlementStarted = false;
  g.g_bFirstDealCard = true;
  // 14.
  if (props.g_bPropCloseDeferred) {
    if (props.Prop_GameDllState > 0) {
      Step([&] {
        int code = 0;
        CloseGameDll(c, code);
      });
    }
  } else {
    props.g_nPropSettleState = 2;
  }
}

}  // namespace kavo
