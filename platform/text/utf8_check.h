// Whether bytes are well-formed UTF-8: what a file that promises UTF-8 may be given, so that a
// reader never meets a half character or a code point that cannot exist.
#pragma once

#include <string_view>

namespace kavo {

// True for shortest-form UTF-8 of scalar values only: no overlong forms, no surrogates, nothing
// above U+10FFFF, no stray or missing continuation bytes.
bool IsValidUtf8(std::string_view bytes);

}  // namespace kavo
