// The props plug-in binding's state as the rest of the client reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/object.h"
#include "platform/picture/picture.h"

namespace kavo {

struct PropsState {
  // -1 unavailable or starting, 0 off, 1 up without chests, 2 up with chests; above 0 the plug-in
  // object exists and takes messages.
  std::int16_t Prop_GameDllState = 0;
  // The plug-in object, called by method name; Nothing until the props binding creates it.
  com::ObjectRef g_PropPlugin;
  // The plug-in's end-of-hand message arrived; the props task reads and clears it.
  bool g_bPropEndMsg = false;
  // 1 while a settlement waits for the plug-in; closing the plug-in meanwhile is deferred.
  std::int16_t g_nPropSettleState = 0;
  bool g_bPropCloseDeferred = false;

  // The scheduler's props task runs while this is set (from the plug-in's start to its close).
  bool g_bPropRunning = false;
  // The last output fetched from the plug-in: its type (0..5, -1 none), text, record, notice
  // geometry (Width, Height, Left, Top) and style (0 To 4), and a picture that is kept, not shown.
  std::int16_t g_nPropOutType = 0;
  std::string g_sPropOutText;
  std::vector<std::uint8_t> g_PropOutPacket;
  std::vector<long> g_lPropOutGeom;
  std::vector<long> g_lPropOutStyle = std::vector<long>(5);
  com::Variant g_PropOutPicture;

  // The fourth settlement record of the hand arrived; the board is still to be shown.
  bool g_bEndPending = false;
  // The plug-in's end-of-hand contribution by display position: score lines, bonus amounts and
  // the chest rewards (0 To 1, 0 To 3).
  std::array<std::string, 4> g_sPropScoreLines{};
  std::array<double, 4> g_dblPropBonus{};
  std::array<std::array<std::string, 4>, 2> g_sRewardInfo{};

  // The treasure-chest choice: its countdown runs, ticks (20 to a second), seconds left, and
  // whether the user's chest was already clicked.
  bool g_bChestCountdown = false;
  std::int16_t g_nChestTicks = 0;
  std::int16_t g_nChestSecs = 0;
  bool g_bChestChosen = false;

  // The chest layout the plug-in gives (pixels of the table picture): chest k's left and top, the
  // point an opened chest slides to, the points prizes fly to per display position, the centre x
  // and top y of the prompt, the count-up's interval (ms) and steps, the two pictures and sizes.
  std::array<std::array<std::int32_t, 2>, 15> g_lChestPos{};
  std::array<std::int32_t, 2> g_lChestCentre{};
  std::array<std::array<std::int32_t, 2>, 4> g_lSeatPoints{};
  std::array<std::int32_t, 2> g_lPromptAnchor{};
  std::array<std::int16_t, 2> g_nPropTiming{};
  PicturePtr g_picChestClosed;
  PicturePtr g_picPrize;
  std::array<std::int32_t, 2> g_lChestSize{};
  std::array<std::int32_t, 2> g_lPrizeSize{};
  std::array<std::string, 4> g_sChestNames{};

  // Per display position the picked chest image, -1 none.
  std::array<std::int16_t, 4> Prop_BaoChs{-1, -1, -1, -1};
  // The chest phase runs from the offer to its settlement board, which it shows once.
  bool g_bChestPhase = false;
  // The reward count-up on TimerProp: its step and number of steps, and what it keeps between
  // frames: per position the increment and the amount shown, the widest name in cells and the
  // width of the amount field in characters.
  bool g_bCountUp = false;
  std::int16_t g_nCountUpStep = 0;
  std::int16_t g_nCountUpSteps = 0;
  std::array<float, 4> g_fCountUpIncrement{};
  std::array<double, 4> g_dblCountUpShown{};
  int g_nCountUpNameWidth = 0;
  int g_nCountUpAmountWidth = 0;

  // A timed notice is up on LbProp: ticks of TimerProp counted and allowed.
  bool g_bPropMsgShown = false;
  std::int16_t g_nPropMsgTicks = 0;
  std::int16_t g_nPropMsgLimit = 0;
};

}  // namespace kavo
