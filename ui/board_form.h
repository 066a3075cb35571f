// What the Score board and the History board share: a borderless window over its board art, moved
// by dragging its background, hidden (never unloaded) by a close picture with a hover state, and
// centred over the table when it loads. All their content is written by others.
#pragma once

#include <string>

#include "platform/forms/forms.h"
#include "ui/client_form.h"

namespace kavo {

// The look the boards' lists and labels share.
inline constexpr forms::VbColor kBoardListBack = forms::VbRgb(158, 121, 81);
inline constexpr forms::VbColor kBoardNameColor = forms::VbRgb(255, 255, 128);
inline constexpr forms::VbColor kBoardRed = forms::VbRgb(255, 0, 0);
inline forms::StdFont BoardFont(double points) { return forms::StdFont{.Name = "宋体", .Size = points, .Bold = true}; }

class BoardForm : public ClientForm {
 public:
  // 1 the close button's normal picture (shown), 0 its hover picture (hidden).
  forms::ControlArray<forms::Image> Image1;

  // Left and Top such that the window stands in the middle of the table picture Pic1.
  void CentreOverTable();

  void Form_MouseDown(int button, int shift, double x, double y) override;
  void Form_MouseMove(int button, int shift, double x, double y) override;

 protected:
  struct Design {
    const char* name;     // the form's name, which also names its pictures
    const char* caption;  // the title text
    int widthPx, heightPx;
    int closeLeft, closeTop;
  };
  BoardForm(forms::Desktop& desktop, Client& client, const Design& design);

  // The labels of the players' nicknames, centred and sized to their text.
  static void DesignNameLabel(forms::Label& label, int index, double left, double top);
  static void DesignList(forms::ListBox& list, double left, double top, double width, double height, double points);

 private:
  void Image1_MouseMove(int index);
  void Image1_Click(int index);
};

}  // namespace kavo
