// A text file held as its lines, each with its own line ending, so that an edit changes only the
// lines it must and a file written by someone else keeps its comments, blank lines and endings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavo {

struct TextLine {
  std::string text;    // without its line ending
  std::string ending;  // "\r\n", "\n", or "" for a last line without one
};

std::vector<TextLine> SplitLines(std::string_view bytes);
std::string JoinLines(const std::vector<TextLine>& lines);

// Inserts text as the line at index at. It ends like the file's lines do (newFileEnding when none
// has an ending yet), and a last line without an ending before it gets one.
void InsertLine(std::vector<TextLine>& lines, std::size_t at, std::string text, std::string_view newFileEnding);

}  // namespace kavo
