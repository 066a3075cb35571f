// The props plug-in's life at the table: registered and created from the program folder the first
// time a table learns its users, initialised with the account and the chest layout, its display
// cleared at each new hand, shut down on leaving and at exit.
#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "core/client.h"
#include "platform/com/server.h"
#include "platform/errors/errors.h"
#include "platform/forms/types.h"
#include "platform/registry/registry.h"
#include "props/props_binding.h"

namespace kavo {
namespace {

constexpr int kChestImages = 14;  // ImgProp(1..14) besides the design member 0

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

com::Variant LongTable(int rows, int columns) {
  std::vector<com::Bound> dims{com::Bound{0, rows}};
  if (columns > 0) dims.push_back(com::Bound{0, columns});
  return com::Variant(com::SafeArray(com::VarType::Int32, std::move(dims)));
}

// What the plug-in wrote into a table, element by element as far as both it and ours reach.
template <std::size_t Rows, std::size_t Columns>
void ReadTable(const com::Variant& v, std::array<std::array<std::int32_t, Columns>, Rows>& out) {
  const com::SafeArray* a = v.AsArray();
  if (!a || a->Dimensions() != 2) return;
  for (int i = 0; i < static_cast<int>(Rows); ++i)
    for (int j = 0; j < static_cast<int>(Columns); ++j)
      if (i >= a->LBound(1) && i <= a->UBound(1) && j >= a->LBound(2) && j <= a->UBound(2))
        out[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = a->At({i, j}).ToInt32();
}

template <typename T, std::size_t N>
void ReadRow(const com::Variant& v, std::array<T, N>& out) {
  const com::SafeArray* a = v.AsArray();
  if (!a || a->Dimensions() != 1) return;
  for (int i = 0; i < static_cast<int>(N); ++i) {
    if (i < a->LBound() || i > a->UBound()) continue;
    if constexpr (sizeof(T) == 2)
      out[static_cast<std::size_t>(i)] = a->At({i}).ToInt16();
    else
      out[static_cast<std::size_t>(i)] = a->At({i}).ToInt32();
  }
}

PicturePtr PictureOf(const com::Variant& v) {
  const com::PictureHandle* h = v.AsPicture();
  return h ? h->picture : nullptr;
}

// Registers the plug-in and its companions from the program folder and creates the object. The
// registrations' own outcome is not examined: creating the object is what tells.
void CreatePlugin(Client& c, const std::string& folder) {
  const registry::Registry reg = registry::Registry::FromEnvironment();
  (void)com::RegisterServer(reg, folder + std::string(kPluginFile));
  c.props.g_PropPlugin = com::CreateObject(reg, kPluginProgId);
  for (std::string_view companion : kPluginCompanions) (void)com::RegisterServer(reg, folder + std::string(companion));
}

void FetchChestLayout(Client& c) {
  PropsState& p = c.props;
  std::vector<com::Variant> args{LongTable(15, 2), LongTable(2, 0), LongTable(4, 2), LongTable(2, 0),
                                 com::Variant(com::SafeArray(com::VarType::Int16, {com::Bound{0, 2}})),
                                 com::Variant(), LongTable(2, 0), com::Variant(), LongTable(2, 0)};
  const bool chests = p.g_PropPlugin.Call("GetBaoInfo", args).ToBool();
  ReadTable(args[0], p.g_lChestPos);
  ReadRow(args[1], p.g_lChestCentre);
  ReadTable(args[2], p.g_lSeatPoints);
  ReadRow(args[3], p.g_lPromptAnchor);
  ReadRow(args[4], p.g_nPropTiming);
  p.g_picChestClosed = PictureOf(args[5]);
  ReadRow(args[6], p.g_lChestSize);
  p.g_picPrize = PictureOf(args[7]);
  ReadRow(args[8], p.g_lPrizeSize);
  p.Prop_GameDllState = chests ? 2 : 1;
}

bool StartPlugin(Client& c) {
  PropsState& p = c.props;
  MainForm& f = c.Main();
  // 1.
  f.Bank.SetVisible(true);
  f.Bank.ZOrder(0);
  f.SetKeyPreview(true);
  c.process().Random().RandomizeTimer(c.loop().TimerSeconds());
  p.g_sChestNames.fill({});

  // 2. The plug-in comes only from the program folder: a library of that name anywhere else (the
  // working directory) is never looked at.
  if (!p.g_PropPlugin && p.Prop_GameDllState == 0) {
    const std::optional<std::string>& folder = c.process().ProgramFolder();
    if (!c.game.g_bLoggedIn || !folder || !PathExists(*folder + std::string(kPluginFile))) {
      p.Prop_GameDllState = -1;
      return false;
    }
    CreatePlugin(c, *folder);
  }

  // 3.
  if (!p.g_PropPlugin || !c.game.g_bLoggedIn) {
    p.Prop_GameDllState = -1;
    return false;
  }

  // 4.
  p.Prop_GameDllState = -1;
  const std::int16_t layout = c.settings.g_sngScaleY == 1.0f ? 1 : 2;

  // 5.
  std::vector<com::Variant> args{com::Variant(c.session.g_sUserId), com::Variant(c.session.g_sUserKey),
                                 com::Variant("DLL"), com::Variant(static_cast<std::int32_t>(f.hWnd())),
                                 com::Variant("tessaplay"), com::Variant(p.g_PropPlugin)};
  for (int i = 0; i < 7; ++i) args.emplace_back(com::Missing{});
  args.emplace_back(layout);
  args.emplace_back(c.session.g_nCmdField15);
  if (!p.g_PropPlugin.Call("Initdll", args).ToBool()) {
    p.g_bPropRunning = false;
    p.Prop_GameDllState = 0;
    p.g_PropPlugin.Reset();
    return false;
  }

  // 6.
  FetchChestLayout(c);

  // 7.
  f.ImgProp.At(0).SetVisible(false);
  f.ImgProp.At(0).SetEnabled(false);
  for (int k = 1; k <= kChestImages; ++k) {
    forms::Image& chest = f.ImgProp.Exists(k) ? f.ImgProp.At(k) : f.ImgProp.Load(k);
    chest.SetVisible(false);
    chest.SetEnabled(false);
  }

  // 8.
  p.g_bPropRunning = true;
  return true;
}

}  // namespace

bool InitGameDll(Client& c) {
  // Any failure ends it at once; the state keeps what it had then.
  try {
    return StartPlugin(c);
  } catch (const RuntimeError&) {
    return false;
  }
}

void ResetPropDisplay(Client& c) {
  PropsState& p = c.props;
  MainForm& f = c.Main();
  for (forms::Image& chest : f.ImgProp) {
    if (!chest.Visible() && !chest.Enabled()) continue;
    chest.SetVisible(false);
    chest.SetEnabled(false);
  }
  if (f.LbProp.Visible()) {
    f.LbProp.SetCaption("");
    f.LbProp.SetVisible(false);
  }
  if (p.Prop_GameDllState > 0) p.g_PropPlugin.Call("InitShowNext", {com::Variant(true)});
  p.g_sPropScoreLines.fill({});
  p.g_dblPropBonus.fill(0.0);
}

void CloseGameDll(Client& c, int& code) {
  PropsState& p = c.props;
  if (p.Prop_GameDllState < 1) return;
  std::vector<com::Variant> args{com::Variant(static_cast<std::int16_t>(code))};
  p.g_PropPlugin.Call("InitExit", args);
  p.Prop_GameDllState = 0;
  p.g_bPropRunning = false;
  MainForm& f = c.Main();
  f.TimerProp.SetEnabled(false);
  p.g_bChestCountdown = false;
  p.g_bCountUp = false;
  p.g_bChestPhase = false;
  p.g_bPropMsgShown = false;
  while (f.ImgProp.UBound() > 0) f.ImgProp.Unload(f.ImgProp.UBound());
  f.ImgProp.At(0).SetVisible(false);
  f.ImgProp.At(0).SetEnabled(false);
  f.LbProp.SetCaption("");
  f.LbProp.SetVisible(false);
}

void Bank_Click(Client& c) {
  if (c.props.Prop_GameDllState > 0) c.props.g_PropPlugin.Call("setbankstate", {com::Variant(std::int16_t{0})});
}

}  // namespace kavo
