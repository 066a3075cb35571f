// A chat line arriving at the table: from the record's text and its sender and addressee to one
// line in the chat history, the ticker at the foot of the table, the sender's recorded voice for a
// quick-chat phrase, and the blink of the chat button.
#include <cstdint>
#include <string>

#include "cardplay/hand_model.h"
#include "core/client.h"
#include "core/handlings.h"
#include "core/record_text.h"
#include "platform/errors/errors.h"
#include "platform/text/vb_strings.h"
#include "services/sound.h"
#include "services/sound_paths.h"
#include "services/text_routines.h"

namespace kavo {
namespace {

// Offsets of a chat record.
constexpr std::size_t kQuickChat = 9;       // 1: a phrase with a recorded voice
constexpr std::size_t kAddressee = 11;      // seat bit of the player spoken to; 0 everybody
constexpr std::size_t kVoiceChar = 13;      // voice number: a character code...
constexpr std::size_t kVoiceDigits = 15;    // ...and a number written after it
constexpr std::size_t kTextLastStart = 215;  // no character starts later; a lead byte here takes 216

constexpr std::int16_t kHistoryCells = 44;
constexpr int kTickerChars = 45;
constexpr std::int16_t kChatBlinks = 8;

// The voice folder's file for the phrase; a name the record cannot make safely plays nothing.
void PlayChatVoice(Client& c, const UserRecord& sender, const GameMessage& msg) {
  const std::string file = VoiceFileName(c, sender, ChatVoiceNumber(msg[kVoiceChar], msg[kVoiceDigits]));
  if (file.empty()) return;
  StopSound(c);
  PlaySound(c, file, false, 0);
  SetSoundVolume(c, kFullVolume);
}

}  // namespace

void OnChatMessage(Client& c, GameMessage& msg) {
  // 1.
  const std::string text = RecordGbkText(msg, msg::kPayload, kTextLastStart, kTextLastStart + 1);

  // 2.
  std::string line = text;
  const bool fromSeat = (msg.SeatMask() & 0x0F) != 0;
  int d = 0;
  if (fromSeat) {
    d = SeatPositionOf(c, msg.SeatMask());
    const UserRecord& sender = At(c.game.g_Users, d);

    // 3.
    if (msg[kQuickChat] == 1 && d != 0) PlayChatVoice(c, sender, msg);

    // 4.
    const std::string& own = c.game.g_Users[0].nickname;
    if (msg[kAddressee] != 0) {
      const int t = DisplayPosition(msg[kAddressee], c.table.custom[0].seatMask);
      line = sender.nickname + "对" + At(c.game.g_Users, t).nickname + "说道： " + text;
      if (d == 0) line = vb::Replace(line, own, "你");
      if (t == 0) line = vb::Replace(line, own, "你");
    } else if (d == 0) {
      line = vb::Replace(line, own, "你");
    }

    // 5.
    line = FilterChatText(c, line);
  }

  // 6.
  forms::ListBox& history = c.forms.Talk->Text1;
  AddWrappedText(history, line, kHistoryCells);
  if (history.ListCount() > 0) history.SetTopIndex(history.ListCount() - 1);

  // 7.
  ShowInTicker(c, vb::Left(line, kTickerChars));

  // 8.
  if (fromSeat && d > 0) {
    c.sched.g_nChatBlink = kChatBlinks;
    c.sched.g_vBlinkChat = true;
    c.sched.g_vBlinkTick = 0;
  }
}

}  // namespace kavo
