// Small text routines the table shares: the word filter every chat line passes before it is shown,
// the wrapping of long texts into list-box lines by display cells, the cell test they use, and the
// right alignment of numbers in a fixed width.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/list_box.h"

namespace kavo {

class Client;

// The file in the program folder that names the deployment's own filter entries: UTF-8, one entry a
// line; the first five non-empty lines are used. Without it only the fixed words apply.
inline constexpr std::string_view kChatFilterFileName = "chatfilter.txt";

// The deployment's entries from kChatFilterFileName in folder (at most five, in file order).
std::vector<std::string> LoadChatFilterNames(const std::string& folder);

// text with every entry deleted: first the deployment's names, in order, then the fixed words.
// Each entry is removed wherever it occurs, from the start and without overlaps, before the next
// entry looks at the text; comparisons are exact (case-sensitive).
std::string FilterChatText(std::string_view text, std::span<const std::string> names);
// The same with the client's deployment names, read from its program folder on first use.
std::string FilterChatText(Client& c, std::string_view text);

// True when the first character of s takes one display cell (its GBK code is a single byte).
// s must not be empty (RuntimeError 5).
bool IsSingleByteChar(std::string_view s);

// Adds text (up to its first NUL) to the end of lst as entries of about width display cells; every
// entry after the first begins with one blank.
void AddWrappedText(forms::ListBox& lst, std::string_view text, std::int16_t width);

// Puts text into the table's two-line ticker as its newer line: the older line moves up, the
// oldest goes.
void ShowInTicker(Client& c, const std::string& text);

// s with blanks in front until it is n characters long; never shortened.
std::string PadLeft(std::string_view s, std::int16_t n);

}  // namespace kavo
