#include "cardplay/seat_plays.h"

#include <string>

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/process/vb_convert.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/sound_paths.h"

namespace kavo {
namespace {

using turn::kCount;
using turn::kKind;
constexpr std::size_t kCards = 20;
constexpr std::size_t kMultiplier = 68;
// Card j takes bytes 20 + 4j .. 23 + 4j and the multiplier begins at 68: twelve cards at most.
constexpr int kMaxPlayCards = 12;
// Image indexes of a seat's plays stop here; a play reaching it shows only the cards before it.
constexpr int kPlayImageEnd = 11;
constexpr int kFrames = 4;

// A special play (kind 10..12) is announced by the seat's voice now and an effect half a second
// later; every other play has one effect.
void PlayPlaySounds(Client& c, int p, std::uint8_t kind) {
  Settings& s = c.settings;
  if (kind <= 9) {
    if (!s.g_bEffectsOn) return;
    s.g_sSoundToPlay = s.g_sVoicePath + "sys070.wav";
    PlaySound(c, s.g_sSoundToPlay, false, p);
    SetSoundVolume(c, kFullVolume);
    return;
  }
  c.process().Random().RandomizeTimer(c.loop().TimerSeconds());
  if (!s.g_bVoiceOn) return;
  const char* number = kind == 10 ? "05" : kind == 11 ? "04" : kind == 12 ? "07" : nullptr;
  // The name is built only from letters and digits of the user's voice parts; any other part
  // names no voice, and then none plays.
  if (number) s.g_sSoundToPlay = VoiceFileName(c, At(c.game.g_Users, p), number);
  if (s.g_bEffectsOn && kind <= 12) {
    const char* effect = "sys060.wav";
    if (kind == 10 || kind == 11) {
      const bool second = static_cast<int>(c.process().Rnd() * 2) == 1;
      effect = second ? "sys060.wav" : kind == 10 ? "sys050.wav" : "sys040.wav";
    }
    s.g_sDelayedSound = s.g_sVoicePath + effect;
  }
  if (s.g_bEffectsOn && !s.g_sSoundToPlay.empty()) {
    PlaySound(c, s.g_sSoundToPlay, false, p);
    SetSoundVolume(c, kFullVolume);
  }
  s.g_nDelayedSoundPos = static_cast<std::int16_t>(p);
  c.Main().TimerMusic.SetEnabled(true);
}

// The label is written only when the multiplier changes; its font shrinks with the digits.
void ShowMultiplier(Client& c, const GameMessage& msg) {
  if (msg[kMultiplier + 3] >= 0x80) ThrowRuntimeError(VbError::Overflow, "multiplier beyond a Long");
  const auto m = static_cast<std::int32_t>(msg.U32le(kMultiplier));
  TableState& t = c.table;
  if (m == t.g_lShownMultiplier) return;
  t.g_lShownMultiplier = m;
  const std::string text = vb::CStr(m);
  forms::Label& label = c.Main().lblBeishu;
  const std::size_t d = text.size();
  if (d < 4) label.SetFontSize(18);
  else if (d == 4) label.SetFontSize(12);
  else if (d == 5) label.SetFontSize(9);
  else if (d == 6) label.SetFontSize(7);
  label.SetCaption(text);
}

// The fan of a seat with 1..5 cards left shows that many backs; with none it goes.
void ShowFan(Client& c, int p, int cardsLeft) {
  forms::Image& fan = c.Main().shanImage.At(p - 1);
  if (cardsLeft == 0) {
    fan.SetVisible(false);
    return;
  }
  if (cardsLeft < 1 || cardsLeft > 5) return;
  const auto* fans = p == 1 ? &c.pics.g_sFanPics1 : p == 2 ? &c.pics.g_sFanPics2 : &c.pics.g_sFanPics3;
  // The fan keeps the layout's size with the picture stretched over it, as the dealing shows it.
  fan.SetStretch(true);
  SetPictureFromRes(c, vb::CInt(At(*fans, cardsLeft - 1)), "GIF", fan);
  fan.SetVisible(true);
}

}  // namespace

namespace {

// A card of a play leaves the table; a running previous-trick view will not bring it back.
void TakeOffTable(Client& c, forms::ControlArray<forms::Image>& cards, int p, std::int16_t index) {
  cards.At(index).SetVisible(false);
  if (index >= 0 && index < kHandSlots) At(At(c.table.g_vPrevTrickCovered, p), index) = false;
}

}  // namespace

void HidePlay(Client& c, const PlayImages& play, int p, bool onlyShown) {
  forms::ControlArray<forms::Image>& cards = SeatCardImages(c, p);
  for (int j = 0; j < play[27]; ++j) {
    const std::int16_t index = At(play, j);
    if (onlyShown && (index < 0 || index >= kHandSlots)) continue;
    TakeOffTable(c, cards, p, index);
  }
}

void HideWildFrames(Client& c, int p) {
  const auto& frames = At(c.table.g_WildFrameImg, p);
  for (int j = 0; j < frames[5] && j < 5; ++j) c.Main().imgYqkuang.At(At(frames, j)).SetVisible(false);
}

void MovePlayToPrevious(Client& c, int p) {
  TableState& t = c.table;
  forms::ControlArray<forms::Image>& cards = SeatCardImages(c, p);
  PlayImages& prev = At(t.g_PrevPlayImg, p);
  const PlayImages& cur = At(t.g_CurPlayImg, p);
  HidePlay(c, prev, p, true);
  prev[27] = cur[27];
  for (int j = 0; j < cur[27]; ++j) {
    const std::int16_t index = At(cur, j);
    if (index < 0 || index >= kHandSlots) continue;
    TakeOffTable(c, cards, p, index);
    At(prev, j) = index;
  }
  HideWildFrames(c, p);
}

void OnSeatPlayed(Client& c, const GameMessage& msg) {
  TableState& t = c.table;
  MainForm& f = c.Main();
  const int p = SeatPositionOf(c, msg.SeatMask());
  const int n = msg[kCount];
  const std::uint8_t kind = msg[kKind];
  const double sx = c.settings.g_sngScaleX;
  const double sy = c.settings.g_sngScaleY;

  // 1-4.
  if (EndsTrick(msg.SubCode())) t.g_vLastPlayType = 0;
  PlayPlaySounds(c, p, kind);
  ShowMultiplier(c, msg);
  if (p == 0) return;

  // 5-7.
  MovePlayToPrevious(c, p);
  if (n > kMaxPlayCards) ThrowRuntimeError(VbError::SubscriptOutOfRange, "a play of " + std::to_string(n) + " cards");
  t.g_vLastPlayType = kind;
  t.g_nLastPlayCount = static_cast<std::int16_t>(n);
  if (t.g_nLastPlayerPos != p && t.g_nLastPlayerPos >= 0) f.Speak.At(t.g_nLastPlayerPos).SetVisible(false);
  t.g_nLastPlayerPos = static_cast<std::int16_t>(p);

  // 8. Every card of the play is the play to beat, also those the table has no place left for.
  for (int j = 0; j < n; ++j) {
    const std::uint8_t s = msg[kCards + 4 * j], r = msg[kCards + 4 * j + 1], w = msg[kCards + 4 * j + 2];
    At(t.g_LastPlayCards, j) = (w & 15) == 1 ? (s / 16) * 256 : r * 256 + (s & 15);
  }
  SeatRecord& seat = At(t.custom, p);
  forms::ControlArray<forms::Image>& cards = SeatCardImages(c, p);
  auto& cur = At(t.g_CurPlayImg, p);
  auto& frames = At(t.g_WildFrameImg, p);
  const int b = At(t.g_NextPlayImg, p - 1);
  for (int i = b; i < b + n; ++i) {
    if (i >= kPlayImageEnd) return;
    const int j = i - b;
    const std::uint8_t s = msg[kCards + 4 * j], r = msg[kCards + 4 * j + 1], w = msg[kCards + 4 * j + 2];
    ShowCardPicture(c, static_cast<std::int16_t>(p), static_cast<std::int16_t>(i),
                    static_cast<std::int16_t>(r + 16 * BitIndex(s & 15)));
    forms::Image& card = cards.At(i);
    const double left = seat.anchorLeft + sx * 90 * (0.39 + 0.11 * n) + sx * cards.At(0).Width() * 0.22 * j;
    card.SetLeft(left);
    card.SetTop(seat.anchorTop);
    card.SetWidth(86 * sx);
    card.SetHeight(118 * sy);
    card.SetVisible(true);
    card.ZOrder(0);
    card.SetStretch(true);
    At(cur, j) = static_cast<std::int16_t>(i);
    if ((w & 15) == 1) {
      // The table has four frames for the whole hand, the user's own wildcards included.
      int inUse = 0;
      for (const auto& seatFrames : t.g_WildFrameImg) inUse += seatFrames[5];
      At(frames, frames[5]) = static_cast<std::int16_t>(inUse);
      if (inUse < kFrames) {
        forms::Image& frame = f.imgYqkuang.At(inUse);
        frame.SetTop(seat.anchorTop);
        frame.SetLeft(left);
        // The frame takes the card's size: at the small scale the design's frame would stand past
        // the card.
        frame.SetWidth(card.Width());
        frame.SetHeight(card.Height());
        frame.SetVisible(true);
        frame.ZOrder(0);
        ++frames[5];
      }
    }
  }

  // 9-10.
  cur[27] = static_cast<std::int16_t>(n);
  seat.count = static_cast<std::int16_t>(seat.count - n);
  At(t.g_NextPlayImg, p - 1) = static_cast<std::int16_t>(b + n);
  ShowFan(c, p, seat.count);
}

}  // namespace kavo
