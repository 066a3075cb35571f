#include "platform/text/utf8_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo {
namespace {

TEST(Utf8Check, AcceptsWellFormedTextAndRefusesEveryMalformedShape) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const std::vector<Case> cases{
      {"", true},
      {"plain ASCII /opt/kavo", true},
      {"砚湖数码", true},
      {"\xC2\x80", true},                  // lowest two-byte character
      {"\xEF\xBF\xBF", true},              // U+FFFF
      {"\xF0\x90\x80\x80", true},          // lowest four-byte character
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
      {"\x80", false},                     // stray continuation byte
      {"a\xE7\xA0", false},                // cut at the end
      {"\xE7\xA0" "a", false},             // continuation missing in the middle
      {"\xC0\xAF", false},                 // overlong "/"
      {"\xC1\xBF", false},                 //
      {"\xE0\x9F\xBF", false},             // overlong three-byte form
      {"\xF0\x8F\xBF\xBF", false},         // overlong four-byte form
      {"\xED\xA0\x80", false},             // surrogate D800
      {"\xF4\x90\x80\x80", false},         // above U+10FFFF
      {"\xF5\x80\x80\x80", false},         //
      {"\xFF", false},                     //
      {"caf\xE9", false},                  // a Latin-1 byte
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace kavo
