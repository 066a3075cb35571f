#include "cardplay/hand_record.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "cardplay/own_play.h"
#include "core/client.h"
#include "platform/process/vb_convert.h"
#include "services/ini_file.h"
#include "services/pictures.h"

namespace kavo {
namespace {

constexpr int kNameCount = 4;
constexpr int kListCount = 8;   // Score.State(0..7)
constexpr int kColourCount = 3;  // only lists 0..2 keep their text colour in the file
constexpr int kAvatarCount = 20;
// A list longer than a 16-bit count cannot have been saved by the board; reading stops there.
constexpr double kMaxLines = 32767;
constexpr double kMaxColour = 0xFFFFFF;

std::string Section(std::int16_t hand) { return "juNum:" + std::to_string(hand); }
std::string NameKey(int i) { return "name( " + std::to_string(i) + " )"; }
std::string PicIndexKey(int i) { return "PicIndex( " + std::to_string(i) + " )"; }
std::string CountKey(int j) { return "count( " + std::to_string(j) + " )"; }
std::string LineKey(int j, int k) { return CountKey(j) + "( " + std::to_string(k) + " )"; }
std::string ColourKey(int k) { return CountKey(k) + " ForeColor"; }

// The value as a number, or nothing when it is not one.
std::optional<double> Number(const std::string& value) {
  if (!vb::IsNumeric(value)) return std::nullopt;
  const double n = vb::CDbl(value);
  return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

// A saved line count: a whole number from 0 to kMaxLines.
std::optional<int> LineCount(const std::string& value) {
  const auto n = Number(value);
  if (!n || *n != std::trunc(*n) || *n < 0 || *n > kMaxLines) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace

void ShowBoardPortrait(Client& c, const std::string& avatarNumber, forms::Image& target) {
  const auto n = Number(avatarNumber);
  if (!n) return;
  const double avatar = vb::RoundToEven(*n);
  if (avatar < 0 || avatar >= kAvatarCount) return;
  const std::string& id = c.pics.g_sAvatarPics[static_cast<std::size_t>(avatar)];
  if (vb::IsNumeric(id)) SetPictureFromRes(c, vb::CInt(id), "GIF", target);
}

std::string HandRecordPath(const Client& c) { return c.process().AppPath() + "/info.yq"; }

void SaveHandRecord(Client& c, std::int16_t hand) {
  Score& board = *c.forms.Score;
  std::vector<std::pair<std::string, std::string>> keys;
  for (int i = 0; i < kNameCount; ++i) {
    const SeatName& seat = c.game.g_SeatNames[static_cast<std::size_t>(i)];
    keys.emplace_back(NameKey(i), seat.nickname);
    keys.emplace_back(PicIndexKey(i), seat.avatarNumber);
  }
  for (int j = 0; j < kListCount; ++j) {
    const forms::ListBox& list = board.State.At(j);
    keys.emplace_back(CountKey(j), std::to_string(list.ListCount()));
    for (int k = 0; k < list.ListCount(); ++k) keys.emplace_back(LineKey(j, k), list.List(k));
  }
  for (int k = 0; k < kColourCount; ++k)
    keys.emplace_back(ColourKey(k), std::to_string(static_cast<std::int32_t>(board.State.At(k).ForeColor())));

  classIniFile ini;
  ini.SetINIFileName(HandRecordPath(c));
  // One replacement of the hand's whole section: a hand saved again under its number keeps no line
  // of the old one, and a write that fails leaves the file as it was. Nothing is reported.
  ini.WriteIniSection(Section(hand), keys);
}

void LoadHandRecord(Client& c, std::int16_t hand) {
  if (hand == 0) return;
  classIniFile ini;
  ini.SetINIFileName(HandRecordPath(c));
  const IniSection saved = ini.GetIniSection(Section(hand));
  Score& board = *c.forms.Score;

  for (int i = 0; i < kNameCount; ++i) {
    board.ID.At(i).SetCaption(saved.GetIniKey(NameKey(i)));
    ShowBoardPortrait(c, saved.GetIniKey(PicIndexKey(i)), board.Tou.At(i));
  }

  for (int j = 0; j < kListCount; ++j) {
    // An empty or unreadable count ends the reading: the lists from here on and the colours stay.
    const auto n = LineCount(saved.GetIniKey(CountKey(j)));
    if (!n) return;
    forms::ListBox& list = board.State.At(j);
    while (list.ListCount() < *n) list.AddItem(" ");
    while (list.ListCount() > *n) list.RemoveItem(list.ListCount() - 1);
    for (int k = 0; k < *n; ++k) {
      const std::string line = saved.GetIniKey(LineKey(j, k));
      list.SetList(k, line.empty() ? " " : line);
    }
  }

  for (int k = 0; k < kColourCount; ++k) {
    const auto n = Number(saved.GetIniKey(ColourKey(k)));
    if (!n) continue;
    const double colour = vb::RoundToEven(*n);
    // Only a colour the board can show; anything else leaves the list's colour as it was.
    if (colour < 0 || colour > kMaxColour) continue;
    board.State.At(k).SetForeColor(static_cast<forms::VbColor>(colour));
  }
}

}  // namespace kavo
