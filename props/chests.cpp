// The treasure chests after a hand the plug-in rewarded: the user picks one of five chests (or one
// is picked after five seconds), other seats' picks open by themselves, the picked chests slide to
// the centre, the rewards count up in a yellow notice, the prizes fly to their seats, and the hand's
// settlement board comes last. Whatever step fails, the phase ends with the board, once.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cardplay/own_play.h"
#include "core/client.h"
#include "core/scheduler.h"
#include "platform/errors/errors.h"
#include "platform/forms/types.h"
#include "platform/process/vb_convert.h"
#include "platform/text/vb_strings.h"
#include "props/props_binding.h"
#include "services/text_routines.h"

namespace kavo {
namespace {

constexpr int kChestsPerSeat = 5;
constexpr int kSlideSteps = 5;
constexpr int kSlideStepMs = 37;
constexpr int kCellPixels = 14;
constexpr std::int16_t kHistoryCells = 44;
constexpr forms::VbColor kYellow = 0x00FFFF;
constexpr int kDefaultCountUpMs = 50;
constexpr const char* kChooseChest = "请选择一个宝箱打开";
constexpr const char* kWaitForOthers = "请等待其他玩家打开宝箱";
constexpr const char* kCoins = "金币";

bool HasReward(const PropsState& p, int pos) {
  return !p.g_sRewardInfo[0][static_cast<std::size_t>(pos)].empty() || !p.g_sRewardInfo[1][static_cast<std::size_t>(pos)].empty();
}

// One of the five chests, 0..4.
int RandomChest(Client& c) { return vb::CInt(4 * c.process().Rnd()); }

void PlaceChest(Client& c, int image, bool enabled) {
  PropsState& p = c.props;
  forms::Image& chest = c.Main().ImgProp.At(image);
  const auto& pos = At(p.g_lChestPos, image);
  chest.Move(pos[0], pos[1], p.g_lChestSize[0], p.g_lChestSize[1]);
  chest.SetPicture(p.g_picChestClosed);
  chest.SetVisible(true);
  chest.SetEnabled(enabled);
  chest.ZOrder(0);
}

void OfferChests(Client& c) {
  PropsState& p = c.props;
  forms::Label& lb = c.Main().LbProp;
  // 1.
  lb.SetCaption("");
  p.Prop_BaoChs.fill(-1);
  // 2.
  int first = 0;
  while (first < 4 && !HasReward(p, first)) ++first;
  // 3.
  if (first == 4) {
    EndChestPhase(c);
    return;
  }
  std::string prompt;
  if (first == 0) {
    // 4.
    for (int k = 0; k < kChestsPerSeat; ++k) PlaceChest(c, k, true);
    prompt = kChooseChest;
  } else {
    // 5.
    int group = 0;
    for (int q = 1; q <= 3; ++q) {
      if (!HasReward(p, q)) continue;
      for (int k = 0; k < kChestsPerSeat; ++k) PlaceChest(c, kChestsPerSeat * group + k, false);
      p.Prop_BaoChs[static_cast<std::size_t>(q)] = static_cast<std::int16_t>(kChestsPerSeat * group + RandomChest(c));
      ++group;
    }
    prompt = kWaitForOthers;
  }
  // 6.
  const int width = TextCellWidth(prompt) * kCellPixels;
  lb.SetAlignment(forms::kAlignCenter);
  lb.Move(p.g_lPromptAnchor[0] - width / 2.0, p.g_lPromptAnchor[1], width, 50);
  lb.SetCaption(prompt + "\r\n5");
  lb.SetVisible(true);
  lb.ZOrder(0);
  // 7.
  p.g_bPropMsgShown = false;
  p.g_bChestCountdown = true;
  p.g_nChestTicks = 0;
  p.g_nChestSecs = 5;
}

void OpenPicked(Client& c, int pick) {
  PropsState& p = c.props;
  MainForm& f = c.Main();
  // 1.
  if (pick == -1) {
    for (int q = 1; q <= 3; ++q)
      if (p.Prop_BaoChs[static_cast<std::size_t>(q)] != -1) MoveBao(c, p.Prop_BaoChs[static_cast<std::size_t>(q)], true, 0);
  } else {
    f.ImgProp.At(pick);  // a chest that does not exist opens nothing
    p.Prop_BaoChs[0] = static_cast<std::int16_t>(pick);
    MoveBao(c, pick, true, 0);
  }
  // 2.
  for (std::int16_t picked : p.Prop_BaoChs) {
    if (picked == -1) continue;
    f.ImgProp.At(picked).SetVisible(false);
    f.ImgProp.At(picked).SetEnabled(false);
  }
  // 3.
  if (p.Prop_GameDllState == 2) p.g_PropPlugin.Call("ShowGif", {com::Variant(std::int16_t{1}), com::Variant(true)});
  // 4. The plug-in's timing is taken as it comes, except that the count-up must end: at least one
  // step, and a timer that fires.
  const int interval = p.g_nPropTiming[0] < 1 ? kDefaultCountUpMs : p.g_nPropTiming[0];
  f.TimerProp.SetInterval(interval);
  p.g_nCountUpStep = 0;
  p.g_bCountUp = true;
  p.g_bPropMsgShown = false;
  p.g_nCountUpSteps = std::max<std::int16_t>(p.g_nPropTiming[1], 1);
  ShowChestRewards(c, -1);
  f.TimerProp.SetEnabled(true);
}

void LayOutRewards(Client& c) {
  PropsState& p = c.props;
  // 1.
  p.g_fCountUpIncrement.fill(0.0f);
  p.g_dblCountUpShown.fill(0.0);
  // 2.
  int nameWidth = 0;
  for (std::size_t q = 0; q < 4; ++q) {
    p.g_sChestNames[q] = p.g_sRewardInfo[0][q];
    nameWidth = std::max(nameWidth, TextCellWidth(p.g_sChestNames[q]));
  }
  // 3. Widths and line counts are plain ints: a long answer cannot wrap them.
  int lines = 0;
  int lineWidth = 0;
  double largest = 0;
  for (std::size_t q = 0; q < 4; ++q) {
    if (p.g_dblPropBonus[q] > 0) {
      largest = std::max(largest, p.g_dblPropBonus[q]);
      p.g_fCountUpIncrement[q] = static_cast<float>(p.g_dblPropBonus[q] / p.g_nCountUpSteps);
      lines += 2;
    }
    if (!p.g_sRewardInfo[1][q].empty()) {
      for (const std::string& piece : vb::Split(p.g_sRewardInfo[1][q], "|")) {
        lineWidth = std::max(lineWidth, TextCellWidth(piece));
        ++lines;
      }
    }
  }
  // 4.
  const double height = lines < 3 ? 50.0 : lines * 30.0;
  const int amountWidth = vb::Len(vb::CStr(largest));
  // 5.
  const double width =
      (amountWidth + nameWidth > lineWidth ? amountWidth + nameWidth + 4.0 : lineWidth + 4.0) * kCellPixels;
  p.g_nCountUpNameWidth = nameWidth;
  p.g_nCountUpAmountWidth = amountWidth;
  // 6.
  forms::Label& lb = c.Main().LbProp;
  lb.SetCaption("");
  lb.Move(p.g_lPromptAnchor[0] - width / 2, p.g_lPromptAnchor[1], width, height);
  lb.SetAlignment(forms::kAlignCenter);
  lb.SetForeColor(kYellow);
  lb.SetVisible(true);
  lb.ZOrder(0);
}

std::int16_t FieldWidth(int n) { return static_cast<std::int16_t>(std::min(n, 32767)); }

void CountUpFrame(Client& c) {
  PropsState& p = c.props;
  std::string text;
  for (std::size_t q = 0; q < 4; ++q) {
    if (p.g_dblPropBonus[q] == 0) continue;
    if (!text.empty()) text += "\r\n";
    text += p.g_sChestNames[q] + PadLeft(vb::CStr(vb::RoundToEven(p.g_dblCountUpShown[q])), FieldWidth(p.g_nCountUpAmountWidth)) + kCoins;
    p.g_dblCountUpShown[q] += p.g_fCountUpIncrement[q];
  }
  c.Main().LbProp.SetCaption(text);
  c.Main().LbProp.ZOrder(0);
}

void ShowTotals(Client& c) {
  PropsState& p = c.props;
  forms::ListBox& history = c.forms.Talk->Text1;
  std::string text;
  auto add = [&](const std::string& line) {
    if (!text.empty()) text += "\r\n";
    text += line;
    AddWrappedText(history, line, kHistoryCells);
    if (history.ListCount() > 0) history.SetTopIndex(history.ListCount() - 1);
  };
  for (std::size_t q = 0; q < 4; ++q) {
    if (p.g_dblPropBonus[q] != 0)
      add(p.g_sChestNames[q] + PadLeft(vb::CStr(p.g_dblPropBonus[q]), FieldWidth(p.g_nCountUpAmountWidth)) + kCoins);
    if (!p.g_sRewardInfo[1][q].empty())
      for (const std::string& piece : vb::Split(p.g_sRewardInfo[1][q], "|")) add(piece);
  }
  ShowInTicker(c, text);
  c.Main().LbProp.SetCaption(text);
  c.Main().LbProp.ZOrder(0);
}

void FinishCountUp(Client& c) {
  PropsState& p = c.props;
  p.g_bCountUp = false;
  p.g_nCountUpStep = 0;
  ShowChestRewards(c, p.g_nCountUpSteps);
  if (p.Prop_GameDllState > 0) p.g_PropPlugin.Call("ShowGif", {com::Variant(std::int16_t{1}), com::Variant(false)});
  if (p.Prop_BaoChs[0] != -1) {
    MoveBao(c, p.Prop_BaoChs[0], false, 0);
  } else {
    for (int q = 1; q <= 3; ++q)
      if (p.Prop_BaoChs[static_cast<std::size_t>(q)] != -1) MoveBao(c, p.Prop_BaoChs[static_cast<std::size_t>(q)], false, q);
  }
  EndChestPhase(c);
}

// Runs one step of the phase; a step that fails ends the phase.
void PhaseStep(Client& c, const std::function<void()>& step) {
  if (!ResumeNext(step)) EndChestPhase(c);
}

}  // namespace

void EndChestPhase(Client& c) {
  PropsState& p = c.props;
  if (!p.g_bChestPhase) return;
  p.g_bChestPhase = false;
  p.g_bChestCountdown = false;
  p.g_bCountUp = false;
  c.Main().TimerProp.SetEnabled(false);
  // A plug-in closed meanwhile took the phase with it: no board then.
  if (p.Prop_GameDllState < 1) return;
  ShowHandSettlement(c);
  if (p.Prop_GameDllState > 0) ResumeNext([&] { p.g_PropPlugin.Call("InitShowNext", {com::Variant(false)}); });
}

void PlayBaoXiang(Client& c) {
  c.props.g_bChestPhase = true;
  PhaseStep(c, [&] { OfferChests(c); });
}

void ImgProp_Click(Client& c, int index) {
  PropsState& p = c.props;
  if (p.Prop_GameDllState == 2) {
    if (p.g_bChestChosen) return;
    p.g_bChestChosen = true;
    int chest = index;
    OpenChests(c, chest);
    return;
  }
  forms::ControlArray<forms::Image>& chests = c.Main().ImgProp;
  while (chests.UBound() > 0) chests.Unload(chests.UBound());
}

void OpenChests(Client& c, int& chest) {
  const int pick = chest;
  PhaseStep(c, [&] { OpenPicked(c, pick); });
}

void MoveBao(Client& c, int chest, bool open, int seat) {
  PropsState& p = c.props;
  forms::ControlArray<forms::Image>& images = c.Main().ImgProp;
  forms::Image& image = images.At(chest);
  if (open) {
    image.SetEnabled(false);
    const int group = chest / kChestsPerSeat * kChestsPerSeat;
    for (int i = group; i < group + kChestsPerSeat; ++i) {
      if (i == chest || !images.Exists(i) || !images.At(i).Visible()) continue;
      images.At(i).SetVisible(false);
      images.At(i).SetEnabled(false);
    }
    const double x = vb::RoundToEven(p.g_lChestCentre[0] - p.g_lChestSize[0] / 2.0);
    const double y = vb::RoundToEven(p.g_lChestCentre[1] - p.g_lChestSize[1] / 2.0);
    MoveInSteps(c, static_cast<std::int32_t>(image.Left()), static_cast<std::int32_t>(image.Top()),
                static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), image);
    images.At(chest).SetVisible(false);
    return;
  }
  const double left = p.g_lChestCentre[0] - p.g_lPrizeSize[0] / 2.0;
  const double top = p.g_lChestCentre[1] - p.g_lPrizeSize[1] / 2.0;
  image.Move(left, top, p.g_lPrizeSize[0], p.g_lPrizeSize[1]);
  image.SetPicture(p.g_picPrize);
  image.SetVisible(true);
  const auto& to = At(p.g_lSeatPoints, seat);
  MoveInSteps(c, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), to[0], to[1], image);
}

bool MoveInSteps(Client& c, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, forms::Image& ctl) {
  const float dx = static_cast<float>(static_cast<double>(x2) - x1) / kSlideSteps;
  const float dy = static_cast<float>(static_cast<double>(y2) - y1) / kSlideSteps;
  // The image may be removed while the wait lets other events run; it is found again each step.
  forms::ControlArray<forms::Image>* array = nullptr;
  const int index = ctl.Index();
  if (c.Main().ImgProp.Exists(index) && &c.Main().ImgProp.At(index) == &ctl) array = &c.Main().ImgProp;
  for (int i = 1; i <= kSlideSteps; ++i) {
    if (array && !array->Exists(index)) return false;
    forms::Image& target = array ? array->At(index) : ctl;
    if (!ResumeNext([&] { target.Move(x1 + i * dx, y1 + i * dy); })) return false;
    WaitMs(c, kSlideStepMs);
  }
  return true;
}

void ShowChestRewards(Client& c, int step) {
  if (step == -1) {
    LayOutRewards(c);
  } else if (step >= 1 && step < c.props.g_nCountUpSteps) {
    CountUpFrame(c);
  } else if (step == c.props.g_nCountUpSteps) {
    ShowTotals(c);
  }
}

void TimerProp_Timer(Client& c) {
  PropsState& p = c.props;
  forms::Timer& timer = c.Main().TimerProp;
  // 1.
  timer.SetEnabled(false);
  // 2.
  if (p.g_bPropMsgShown && !p.g_bCountUp) {
    if (++p.g_nPropMsgTicks == p.g_nPropMsgLimit) {
      c.Main().LbProp.SetCaption("");
      c.Main().LbProp.SetVisible(false);
      p.g_nPropMsgTicks = 0;
      p.g_bPropMsgShown = false;
    } else {
      timer.SetEnabled(true);
    }
    return;
  }
  // 3.
  if (p.g_bCountUp) {
    PhaseStep(c, [&] {
      if (++p.g_nCountUpStep < p.g_nCountUpSteps) {
        ShowChestRewards(c, p.g_nCountUpStep);
        timer.SetEnabled(true);
      } else {
        FinishCountUp(c);
      }
    });
    return;
  }
  // 4.
  timer.SetEnabled(true);
}

}  // namespace kavo
