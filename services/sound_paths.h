// Where the client's sounds are. The sound literals keep the form in which the design writes them
// ("\..\common\pk\sys020.wav", relative to the program folder); one function turns such a literal
// into a path on this system, and one builds a seat's voice file from the pieces its user record
// and the server's records give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavo {

class Client;
struct UserRecord;

// The program folder (App.Path) followed by literal, with every "\" made "/". For the fixed
// literals of the program only: text from a record never goes through here.
std::string ProgramFile(const Client& c, std::string_view literal);

// voicePath & "v" & part1 & part2 & sex & digit & number & ".wav" (sex and digit in decimal).
// number is the end of the name: "05", "04" or "07" for a special play, or a chat record's
// character and digits (ChatVoiceNumber). When part1, part2 or number holds anything but ASCII
// letters and digits the result is empty, which names no file, so no record can point outside
// the voice folder.
std::string VoiceFileName(std::string_view voicePath, std::string_view part1, std::string_view part2, int sex,
                          int digit, std::string_view number);
// The same for a seated user, in the client's voice folder g_sVoicePath.
std::string VoiceFileName(const Client& c, const UserRecord& user, std::string_view number);

// The end of a quick-chat voice name: the character whose code is byte 13 of the record, then
// byte 15 in decimal.
std::string ChatVoiceNumber(std::uint8_t characterCode, std::uint8_t number);

}  // namespace kavo
