/*
 * Runs one turn of the props work in a fixed order: the plug-in's waiting outputs, then the
 * settlement hand-off, then the chest countdown. Each output passes through the g_PropOut fields
 * of PropsState, which go to the plug-in as arguments, are replaced by what it left there and are
 * then acted on by type. The hand-off stays pending while the plug-in's end-of-hand data are not
 * ready, and a false from it ends the turn before the countdown, which itself moves in whole
 * seconds.
 */
#include "core/props_task.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "cardplay/own_play.h"
#include "core/client.h"
#include "core/transport.h"
#include "platform/com/object.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "props/props_binding.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

// Values of g_nPropOutType that HandleOutput acts on; any other, such as the -1 set before each
// fetch, does nothing.
enum PropOutput : int { kOutText = 0, kOutNotice = 1, kOutRecord = 2, kOutSeatClick = 3, kOutKey = 4, kOutSeatHover = 5 };

// The scheduler's tick is 50 ms, so 20 of them make one second.
inline constexpr int kChestTicksPerSecond = 20;

// A Long array as the plug-in sees it: an empty one is an array without elements.
com::Variant LongArray(const std::vector<long>& values) {
  if (values.empty()) return com::Variant(com::SafeArray(com::VarType::Int32, {}));
  std::vector<std::int32_t> longs(values.begin(), values.end());
  return com::Variant(com::SafeArray::OfLongs(longs));
}

std::vector<long> LongsFrom(const com::Variant& v) {
  if (v.IsEmpty()) return {};
  if (const com::SafeArray* a = v.AsArray(); a && a->Dimensions() == 0) return {};
  std::vector<std::int32_t> longs = v.ToLongs();
  return {longs.begin(), longs.end()};
}

// The style array keeps its five elements; the plug-in only fills them.
void FillFixed(std::vector<long>& fixed, const com::Variant& v) {
  std::vector<long> got = LongsFrom(v);
  // Cleared before copying, so nothing of the previous output survives: three values received give
  // those three and two zeros, and a sixth would be cut off.
  std::fill(fixed.begin(), fixed.end(), 0);
  std::copy_n(got.begin(), std::min(got.size(), fixed.size()), fixed.begin());
}

// The plug-in answers by changing its arguments, so the order of args is the contract: each index
// read back below must match the position filled here.
void FetchOutput(Client& c) {
  PropsState& p = c.props;
  std::vector<com::Variant> args{
      p.g_PropOutPicture,
      com::Variant(p.g_sPropOutText),
      com::Variant(com::Bytes(p.g_PropOutPacket)),
      com::Variant(p.g_nPropOutType),
      LongArray(p.g_lPropOutGeom),
      LongArray(p.g_lPropOutStyle),
  };
  p.g_PropPlugin.Call("GetSendBuff", args);
  p.g_PropOutPicture = args[0];
  p.g_sPropOutText = args[1].ToString();
  if (const com::Bytes* b = args[2].AsBytes()) p.g_PropOutPacket = *b;
  else p.g_PropOutPacket.clear();
  p.g_nPropOutType = args[3].ToInt16();
  p.g_lPropOutGeom = LongsFrom(args[4]);
  FillFixed(p.g_lPropOutStyle, args[5]);
}

// The text's numeric value, rounded; a text that is no number counts 0.
double TextNumber(const std::string& text) { return vb::RoundToEven(vb::Val(text)); }

void HandleOutput(Client& c) {
  PropsState& p = c.props;
  switch (p.g_nPropOutType) {
    case kOutText:
      if (p.g_sPropOutText.empty()) break;
      PostSystemMessage(c, p.g_sPropOutText);
      p.g_sPropOutText.clear();
      break;
    case kOutNotice:
      // A notice needs exactly four geometry values; without them it is not shown, and its text
      // stays in g_sPropOutText.
      if (p.g_sPropOutText.empty() || p.g_lPropOutGeom.size() != 4) break;
      ShowPropMessage(c, p.g_sPropOutText, p.g_lPropOutGeom, p.g_lPropOutStyle);
      p.g_sPropOutText.clear();
      p.g_lPropOutGeom.clear();
      std::fill(p.g_lPropOutStyle.begin(), p.g_lPropOutStyle.end(), 0);
      break;
    case kOutRecord:
      if (p.g_PropOutPacket.size() != kRecordSize) break;
      {
        GameMessage rec{std::span<const std::uint8_t>(p.g_PropOutPacket)};
        QueueSendMsg(c, rec, true);
      }
      break;
    case kOutSeatClick: {
      const double k = TextNumber(p.g_sPropOutText);
      // The range is tested on the double, before the cast, so a huge number cannot overflow the
      // int. Rounding comes first: "3.4" clicks seat 3, "0.5" rounds to 0 and is ignored.
      if (k >= 1 && k <= 3) Tou_Click(c, static_cast<int>(k));
      break;
    }
    case kOutKey: {
      // A key code is a 16-bit number; anything beyond that names no key.
      const double k = TextNumber(p.g_sPropOutText);
      if (k >= std::numeric_limits<std::int16_t>::min() && k <= std::numeric_limits<std::int16_t>::max())
        Pic1_KeyDown(c, static_cast<int>(k), 0);
      break;
    }
    case kOutSeatHover: {
      const double k = TextNumber(p.g_sPropOutText);
      if (k >= 0 && k <= 3) Tou_MouseMove(c, static_cast<int>(k), 0, 0, 0, 0);
      break;
    }
    default:
      break;
  }
}

// Asks the plug-in for its end-of-hand data; true when it had them ready.
bool FetchScoreInfo(Client& c) {
  PropsState& p = c.props;
  com::SafeArray rewards(com::VarType::String, {com::Bound{0, 2}, com::Bound{0, 4}});
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) rewards.At({i, j}) = com::Variant(p.g_sRewardInfo[i][j]);
  std::vector<com::Variant> args{
      com::Variant(com::SafeArray::OfStrings(p.g_sPropScoreLines)),
      com::Variant(com::SafeArray::OfDoubles(p.g_dblPropBonus)),
      com::Variant(std::move(rewards)),
  };
  // The arrays below are taken back whatever the result is, so a fetch that was not ready hands
  // its values to the plug-in again at the next tick.
  const std::int16_t r = p.g_PropPlugin.Call("GetScoreInfo", args).ToInt16();
  // What the plug-in wrote comes back element by element, as far as each array reaches.
  if (const com::SafeArray* a = args[0].AsArray(); a && a->Dimensions() == 1)
    for (int i = 0; i < 4; ++i)
      if (i >= a->LBound() && i <= a->UBound()) p.g_sPropScoreLines[i] = a->At({i}).ToString();
  if (const com::SafeArray* a = args[1].AsArray(); a && a->Dimensions() == 1)
    for (int i = 0; i < 4; ++i)
      if (i >= a->LBound() && i <= a->UBound()) p.g_dblPropBonus[i] = a->At({i}).ToDouble();
  if (const com::SafeArray* a = args[2].AsArray(); a && a->Dimensions() == 2)
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 4; ++j)
        if (i >= a->LBound(1) && i <= a->UBound(1) && j >= a->LBound(2) && j <= a->UBound(2))
          p.g_sRewardInfo[i][j] = a->At({i, j}).ToString();
  return r == 1;
}

void InitShowNext(Client& c) {
  if (c.props.Prop_GameDllState > 0) c.props.g_PropPlugin.Call("InitShowNext", {com::Variant(false)});
}

// Returns false when the tick ends here.
bool SettlementHandOff(Client& c) {
  PropsState& p = c.props;
  if (p.Prop_GameDllState < 1) {
    p.g_bEndPending = false;
    ShowHandSettlement(c);
    return false;
  }
  // Without the end-of-hand flag there are no plug-in data to wait for, so the board is shown at
  // once.
  if (!p.g_bPropEndMsg) {
    p.g_bEndPending = false;
    ShowHandSettlement(c);
    InitShowNext(c);
    return true;
  }
  if (!FetchScoreInfo(c)) return true;  // asked again at the next tick
  // Until the fetch succeeds both flags stay set, which is what brings the next tick back to this
  // point.
  p.g_bPropEndMsg = false;
  p.g_bEndPending = false;
  p.g_bChestChosen = false;
  // In state 2 PlayBaoXiang runs in place of the board and InitShowNext; neither is called from
  // here.
  if (p.Prop_GameDllState == 2) {
    PlayBaoXiang(c);
  } else {
    ShowHandSettlement(c);
    InitShowNext(c);
  }
  return true;
}

void ChestCountdown(Client& c) {
  PropsState& p = c.props;
  if (++p.g_nChestTicks < kChestTicksPerSecond) return;
  p.g_nChestTicks = 0;
  --p.g_nChestSecs;
  // A choice is noticed only when a full second is up, so the countdown may run on for some ticks
  // after it; no chest is opened here then.
  if (p.g_bChestChosen) {
    p.g_bChestCountdown = false;
    return;
  }
  const std::string secs = vb::CStr(p.g_nChestSecs);
  if (p.g_dblPropBonus[0] <= 0 && p.g_sRewardInfo[1][0].empty()) {
    // The user has no chest of their own: the others' chests open shortly before the end.
    c.Main().LbProp.SetCaption("请等待玩家打开宝箱\r\n" + secs);
    if (p.g_nChestSecs <= 2) {
      p.g_bChestCountdown = false;
      // -1 stands in place of a chest number, as the user opens none.
      int others = -1;
      OpenChests(c, others);
    }
    return;
  }
  c.Main().LbProp.SetCaption("请选择一个宝箱打开\r\n" + secs);
  if (p.g_nChestSecs < 1) {
    p.g_bChestCountdown = false;
    // CInt rounds rather than cuts, which is how 4 is reached although the product stays below it:
    // 0.9 * 4 = 3.6 gives chest 4.
    int chest = vb::CInt(c.process().Rnd() * 4);  // one of the five chests, 0..4
    OpenChests(c, chest);
  }
}

}  // namespace

bool RunPropsTask(Client& c) {
  PropsState& p = c.props;
  if (p.Prop_GameDllState > 0) {
    const int n = p.g_PropPlugin.Call("CheckSendBuff").ToInt16();
    for (int i = 0; i < n; ++i) {
      // Reset for each output, so a plug-in that leaves the type alone does not have the previous
      // output's type acted on again.
      p.g_nPropOutType = -1;
      // Tested again in each round, because handling the previous output may have ended the
      // plug-in, and n was counted before that.
      if (p.Prop_GameDllState < 1) return false;
      FetchOutput(c);
      HandleOutput(c);
    }
  }
  if (p.g_bEndPending && !SettlementHandOff(c)) return false;
  if (p.g_bChestCountdown) ChestCountdown(c);
  return true;
}

}  // namespace kavo
