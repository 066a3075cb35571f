// What the forms tests share: a virtual loop with a Desktop on it, pictures of a given size and
// colour, and a front end whose text metrics are simple enough to compute by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/loop/loop.h"

namespace kavo::forms::testing {

inline PicturePtr MakePicture(int w, int h, Rgba fill = {10, 20, 30, 255}) {
  return std::make_shared<const kavo::Picture>(w, h, fill);
}

// 7 pixels a character, 16 a line, wrapping by characters: sizes a test can work out.
class FixedMetricsFrontEnd : public FrontEnd {
 public:
  int ShowMsgBox(const MsgBoxRequest& request) override {
    asked.push_back(request);
    return answer;
  }
  SizeF MeasureText(const StdFont&, std::string_view text, double wrapWidthPx) override {
    int chars = 0;
    for (unsigned char c : text)
      if ((c & 0xC0) != 0x80) ++chars;
    if (wrapWidthPx <= 0 || chars * 7 <= wrapWidthPx) return {chars * 7.0, 16};
    int perLine = std::max(1, static_cast<int>(wrapWidthPx / 7));
    int lines = (chars + perLine - 1) / perLine;
    return {perLine * 7.0, lines * 16.0};
  }
  int answer = kVbCancel;
  std::vector<MsgBoxRequest> asked;
};

// A borderless form in twips holding a pixel-scaled table surface, as the table window is built;
// tests derive and add their controls to Pic1.
struct PixelTableForm : Form {
  explicit PixelTableForm(Desktop& d) : Form(d, "MainForm") {
    SetBorderStyle(kBorderNone);
    Move(0, 0, 15360, 11520);
    Pic1.SetBorderStyle(0);
    Pic1.SetScaleMode(kScalePixels);
    Pic1.Move(0, 0, 15360, 11520);
  }
  PictureBox Pic1{*this, "Pic1"};
};

class FormsTest : public ::testing::Test {
 protected:
  VirtualLoop loop;
  Desktop desktop{loop};
};

}  // namespace kavo::forms::testing
