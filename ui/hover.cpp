#include "ui/hover.h"

#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "services/pictures.h"
#include "ui/information.h"

namespace kavo {
namespace {

constexpr int kBankNormal = 450, kBankHover = 451;
constexpr int kWord1Normal = 506, kWord2Normal = 507, kWord1Hover = 508, kWord2Hover = 509;
constexpr int kShowNormal = 514, kShowHover = 513;  // 亮牌
constexpr int kGiveUpNormal = 511, kGiveUpHover = 510;  // 放弃
constexpr int kStartButton = 2;

void Load(Client& c, int id, forms::Image& target) { SetPictureFromRes(c, id, "GIF", target); }

// A toolbar button's entry in g_sAnNiuPics: send and chat first, then the Start button's two pairs
// (before the first hand of a first start, and for every later hand), then the other six.
int AnNiuItem(const Client& c, int index, bool hover) {
  int normal;
  if (index < kStartButton)
    normal = 2 * index;
  else if (index == kStartButton)
    normal = c.game.g_nHandNo < 1 && c.session.g_bFirstStart ? 4 : 6;
  else
    normal = 2 * index + 2;
  return normal + (hover ? 1 : 0);
}

// 出牌, 提示, 过 have a grey picture after each pair; the three small buttons have pairs only.
int OperationItem(int index, bool hover) { return (index <= 2 ? 3 * index : 2 * index + 3) + (hover ? 1 : 0); }

void LoadAnNiu(Client& c, int index, bool hover) {
  Load(c, vb::CInt(At(c.pics.g_sAnNiuPics, AnNiuItem(c, index, hover))), c.Main().AnNiu.At(index));
}

void LoadOperation(Client& c, int index, bool hover) {
  Load(c, vb::CInt(At(c.pics.g_sOperationPics, OperationItem(index, hover))), c.Main().Operation.At(index));
}

// Sets the flag and loads the hover picture when the flag was clear; a flag changes whether or
// not its picture could be loaded.
template <typename LoadHover>
void HoverOnce(bool& flag, LoadHover load) {
  if (flag) return;
  flag = true;
  load();
}

void RestoreBank(Client& c) {
  MainForm& m = c.Main();
  if (!m.m_bBankHover) return;
  m.m_bBankHover = false;
  Load(c, kBankNormal, m.Bank);
}

// The toolbar, the play buttons, the call buttons, then the player card.
void RestoreButtons(Client& c) {
  TableState& t = c.table;
  for (int i = 0; i <= 8; ++i) {
    if (!At(t.g_vAnNiuHover, i)) continue;
    At(t.g_vAnNiuHover, i) = false;
    LoadAnNiu(c, i, false);
  }
  for (int j = 0; j <= 5; ++j) {
    if (!At(t.g_vOperationHover, j)) continue;
    At(t.g_vOperationHover, j) = false;
    LoadOperation(c, j, false);
  }
  // Both call buttons can be lit at once (the pointer went from one to the other): each lit one
  // goes back, so neither keeps a hover picture with its flag clear.
  const bool show = t.g_bJiaoPaiHover[0], giveUp = t.g_bJiaoPaiHover[1];
  t.g_bJiaoPaiHover = {false, false};
  if (show) Load(c, kShowNormal, c.Main().jiaoPai.At(0));
  if (giveUp) Load(c, kGiveUpNormal, c.Main().jiaoPai.At(1));
  HideInformationCard(c);
}

void WealthTip(Client& c) {
  if (c.game.isWealthMutiple == 0) return;
  MainForm& m = c.Main();
  const std::string tip = "财富加倍 ×" + m.lbwealth.Caption();
  m.Imgwealth.SetToolTipText(tip);
  m.lbwealth.SetToolTipText(tip);
}

}  // namespace

void AnNiu_MouseMove(Client& c, int index, int, int, float, float) {
  HoverOnce(At(c.table.g_vAnNiuHover, index), [&] { LoadAnNiu(c, index, true); });
}

void Operation_MouseMove(Client& c, int index, int, int, float, float) {
  HoverOnce(At(c.table.g_vOperationHover, index), [&] { LoadOperation(c, index, true); });
}

void jiaoPai_MouseMove(Client& c, int index, int, int, float, float) {
  // The call buttons are live only while the own call is asked for.
  if (!c.game.g_bBidding) return;
  HoverOnce(At(c.table.g_bJiaoPaiHover, index),
            [&] { Load(c, index == 0 ? kShowHover : kGiveUpHover, c.Main().jiaoPai.At(index)); });
}

void Bank_MouseMove(Client& c, int, int, float, float) {
  MainForm& m = c.Main();
  HoverOnce(m.m_bBankHover, [&] { Load(c, kBankHover, m.Bank); });
}

void imgword1_MouseMove(Client& c, int, int, float, float) {
  HoverOnce(c.table.g_bWord1Hover, [&] { Load(c, kWord1Hover, c.Main().imgword1); });
}

void imgword2_MouseMove(Client& c, int, int, float, float) {
  HoverOnce(c.table.g_bWord2Hover, [&] { Load(c, kWord2Hover, c.Main().imgword2); });
}

void Pic1_MouseMove(Client& c, int, int, float, float) {
  RestoreBank(c);
  RestoreButtons(c);
}

void imgDilan_MouseMove(Client& c, int, int, float, float) { RestoreButtons(c); }

void imgLocation_MouseMove(Client& c, int, int, float, float) {
  RestoreBank(c);
  TableState& t = c.table;
  MainForm& m = c.Main();
  if (t.g_bWord1Hover) {
    t.g_bWord1Hover = false;
    Load(c, kWord1Normal, m.imgword1);
  }
  if (t.g_bWord2Hover) {
    t.g_bWord2Hover = false;
    Load(c, kWord2Normal, m.imgword2);
  }
}

void Imgwealth_MouseMove(Client& c, int, int, float, float) { WealthTip(c); }
void lbwealth_MouseMove(Client& c, int, int, float, float) { WealthTip(c); }

void SetSpeakBubblePictures(Client& c) {
  constexpr int kPassBubbles[3] = {232, 235, 238};
  for (int p = 1; p <= 3; ++p) {
    forms::Image& bubble = c.Main().Speak.At(p);
    Load(c, kPassBubbles[p - 1], bubble);
    bubble.ZOrder(0);
  }
}

}  // namespace kavo
