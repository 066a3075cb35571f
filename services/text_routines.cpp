#include "services/text_routines.h"

#include <array>
#include <fstream>
#include <sstream>

#include "core/client.h"
#include "platform/text/vb_strings.h"

namespace kavo {
namespace {

// The fixed words, deleted after the deployment's names, in this order: a longer word before the
// shorter one inside it, so "婊子养的" goes whole.
constexpr std::array<std::string_view, 10> kFilterWords = {
    "他妈的", "她妈的", "它妈的", "婊子养的", "婊子", "淫", "色情", "黄色", "shit", "fuck",
};

constexpr std::size_t kFilterNameCount = 5;

std::string Join(std::span<const std::string_view> chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t k = from; k < to && k < chars.size(); ++k) out += chars[k];
  return out;
}

}  // namespace

std::vector<std::string> LoadChatFilterNames(const std::string& folder) {
  std::vector<std::string> names;
  std::ifstream in(folder + "/" + std::string(kChatFilterFileName), std::ios::binary);
  std::string line;
  for (bool first = true; names.size() < kFilterNameCount && std::getline(in, line); first = false) {
    if (first && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

std::string FilterChatText(std::string_view text, std::span<const std::string> names) {
  std::string out(text);
  for (const std::string& name : names) out = vb::Replace(out, name, "");
  for (std::string_view word : kFilterWords) out = vb::Replace(out, word, "");
  return out;
}

std::string FilterChatText(Client& c, std::string_view text) {
  auto& names = c.settings.chatFilterNames;
  if (!names) names = LoadChatFilterNames(c.process().AppPath());
  return FilterChatText(text, *names);
}

bool IsSingleByteChar(std::string_view s) {
  // The code in hexadecimal has at most two digits: a single byte. A two-byte character's code is
  // negative as a 16-bit number and takes four.
  const std::int16_t code = vb::Asc(s);
  return code >= 0 && code <= 0xFF;
}

void AddWrappedText(forms::ListBox& lst, std::string_view text, std::int16_t width) {
  text = text.substr(0, text.find('\0'));
  const std::vector<std::string_view> chars = vb::Characters(text);
  const std::size_t n = chars.size();
  if (n == 0) return;
  // Positions are 1-based, as in the steps they follow: start is the first character of the entry
  // being collected, w the cells counted since the last entry.
  std::size_t start = 1;
  int w = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    if (w >= width || i == n) {
      if (start == 1) {
        lst.AddItem(Join(chars, start - 1, i));
        start = i + 1;
      } else {
        lst.AddItem(" " + Join(chars, start - 1, i == n ? n : i - 1));
        start = i;
      }
      w = 0;
    }
    w += IsSingleByteChar(chars[i - 1]) ? 1 : 2;
  }
}

void ShowInTicker(Client& c, const std::string& text) {
  forms::ListBox& upper = c.Main().Sysmsg.At(0);
  forms::ListBox& lower = c.Main().Sysmsg.At(1);
  if (lower.ListCount() > 0) {
    const std::string older = lower.List(0);
    upper.Clear();
    upper.AddItem(older);
    lower.Clear();
    lower.AddItem(text);
  } else if (upper.ListCount() > 0) {
    lower.Clear();
    lower.AddItem(text);
  } else {
    upper.Clear();
    upper.AddItem(text);
  }
}

std::string PadLeft(std::string_view s, std::int16_t n) {
  const int missing = n - vb::Len(s);
  if (missing <= 0) return std::string(s);
  return std::string(static_cast<std::size_t>(missing), ' ') + std::string(s);
}

}  // namespace kavo
