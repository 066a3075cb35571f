// UTF-8 to code points and back for the text boxes, whose caret and MaxLength count characters,
// and for the text estimate. Malformed bytes become U+FFFD, one per byte, so nothing is lost
// silently and nothing is read past the end.
#pragma once

#include <string>
#include <string_view>

namespace kavo::forms {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t ch);
// East Asian wide characters (CJK, Hangul, full-width forms) take a full em.
bool IsWideChar(char32_t ch);

}  // namespace kavo::forms
