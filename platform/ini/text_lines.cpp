#include "platform/ini/text_lines.h"

namespace kavo {

std::vector<TextLine> SplitLines(std::string_view bytes) {
  std::vector<TextLine> lines;
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    if (nl == std::string_view::npos) {
      lines.push_back({std::string(bytes), ""});
      break;
    }
    std::string_view text = bytes.substr(0, nl);
    std::string ending = "\n";
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
      ending = "\r\n";
    }
    lines.push_back({std::string(text), std::move(ending)});
    bytes.remove_prefix(nl + 1);
  }
  return lines;
}

std::string JoinLines(const std::vector<TextLine>& lines) {
  std::string out;
  for (const TextLine& line : lines) out += line.text + line.ending;
  return out;
}

void InsertLine(std::vector<TextLine>& lines, std::size_t at, std::string text, std::string_view newFileEnding) {
  std::string ending(newFileEnding);
  for (const TextLine& line : lines)
    if (!line.ending.empty()) {
      ending = line.ending;
      break;
    }
  if (at > 0 && lines[at - 1].ending.empty()) lines[at - 1].ending = ending;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), TextLine{std::move(text), ending});
}

}  // namespace kavo
