#include "cardplay/table_design.h"

#include <memory>
#include <string_view>

#include "platform/resources/resources.h"
#include "ui/main_form.h"

namespace kavo {

namespace {

using forms::VbRgb;

// Colours of the table's texts, chosen to read on the felt and on the dark bars.
constexpr forms::VbColor kNameColour = VbRgb(255, 255, 255);
constexpr forms::VbColor kCoinColour = VbRgb(255, 220, 120);
constexpr forms::VbColor kLevelColour = VbRgb(200, 230, 255);
constexpr forms::VbColor kNoticeColour = VbRgb(255, 255, 0);

PicturePtr FormPicture(std::string_view name) {
  std::optional<Picture> pic = LoadFormPicture(name);
  return pic ? std::make_shared<const Picture>(std::move(*pic)) : nullptr;
}

// A GIF resource that the window's design shows before any code loads another picture.
PicturePtr ResourcePicture(int id) {
  auto bytes = FindResource("GIF", id);
  if (!bytes) return nullptr;
  std::optional<Picture> pic = DecodeEmbedded(*bytes);
  return pic ? std::make_shared<const Picture>(std::move(*pic)) : nullptr;
}

forms::StdFont Font(double size, bool bold = false) {
  forms::StdFont f;
  f.Size = size;
  f.Bold = bold;
  return f;
}

void TextLabel(forms::Label& l, double w, double h, const forms::StdFont& font, forms::VbColor colour) {
  l.SetBackStyle(forms::kBackTransparent);
  l.SetFont(font);
  l.SetForeColor(colour);
  l.SetWidth(w);
  l.SetHeight(h);
}

// A picture shown over the size the layout gives (buttons, portraits, marks).
void StretchedImage(forms::Image& img, double w, double h, PicturePtr picture = nullptr) {
  img.SetStretch(true);
  if (picture) img.SetPicture(std::move(picture));
  img.SetWidth(w);
  img.SetHeight(h);
}

}  // namespace

void ApplyTableDesign(MainForm& f) {
  // Seats.
  StretchedImage(f.Tou.At(0), 85, 90);
  f.Tou.At(0).SetMousePointer(forms::kPointerHand);
  TextLabel(f.Nid.At(0), 161, 25, Font(10.5), kNameColour);
  TextLabel(f.Cash.At(0), 161, 17, Font(9), kCoinColour);
  TextLabel(f.Level.At(0), 161, 17, Font(10.5), kLevelColour);
  forms::Image& ready = f.OK.At(0);
  ready.SetWidth(70);
  ready.SetHeight(29);
  ready.SetVisible(false);

  // Toolbar, location bar and the props warehouse button.
  StretchedImage(f.AnNiu.At(0), 48, 30);
  f.AnNiu.At(0).SetMousePointer(forms::kPointerHand);
  StretchedImage(f.imgword1, 57, 13, ResourcePicture(506));
  StretchedImage(f.imgword2, 57, 13, ResourcePicture(507));
  f.imgword1.SetMousePointer(forms::kPointerHand);
  f.imgword2.SetMousePointer(forms::kPointerHand);
  f.imgLocation.SetPicture(FormPicture("MainForm.imgLocation"));
  f.imgAllCards.SetVisible(false);
  StretchedImage(f.Bank, 54, 31, ResourcePicture(450));
  f.Bank.SetToolTipText("单击打开您的道具仓库");
  f.Bank.SetMousePointer(forms::kPointerHand);

  // Wildcard frames: drawn over a played card, at its size.
  StretchedImage(f.imgYqkuang.At(0), 86, 118, FormPicture("MainForm.imgYqkuang"));
  f.imgYqkuang.At(0).SetVisible(false);

  // Cards, fans, bubbles and marks; cards and fans show their pictures at the pictures' own size.
  for (auto* cards : {&f.cardImage0, &f.cardImage1, &f.cardImage2, &f.cardImage3}) {
    forms::Image& card = cards->At(0);
    card.SetWidth(86);
    card.SetHeight(118);
    card.SetVisible(false);
  }
  f.cardImage0.At(0).SetMousePointer(forms::kPointerHand);
  for (auto& fan : f.shanImage) {
    fan.SetWidth(200);
    fan.SetHeight(200);
    fan.SetVisible(false);
  }
  for (auto& bubble : f.Speak) {
    bubble.SetWidth(81);
    bubble.SetHeight(81);
    bubble.SetVisible(false);
  }
  StretchedImage(f.ImagA.At(0), 60, 80);
  f.ImagA.At(0).SetVisible(false);

  // Play and call buttons, hidden until the user's turn or call.
  StretchedImage(f.Operation.At(0), 66, 38);
  f.Operation.At(0).SetMousePointer(forms::kPointerHand);
  f.Operation.At(0).SetVisible(false);
  StretchedImage(f.jiaoPai.At(0), 66, 38);
  f.jiaoPai.At(0).SetMousePointer(forms::kPointerHand);
  f.jiaoPai.At(0).SetVisible(false);

  // The clock and its seconds.
  StretchedImage(f.Time_Img, 81, 38, FormPicture("MainForm.Time_Img"));
  f.Time_Img.SetVisible(false);
  TextLabel(f.Number, 24, 24, Font(18, true), VbRgb(0, 255, 0));
  f.Number.SetAlignment(forms::kAlignCenter);
  f.Number.SetVisible(false);

  // The hand's multiplier, in the top left corner under the left seat.
  f.imgBeishu.SetPicture(FormPicture("MainForm.imgBeishu"));
  f.imgBeishu.Move(20, 100);
  f.imgBeishu.SetVisible(false);
  TextLabel(f.lblBeishu, 56, 28, Font(18, true), kNoticeColour);
  f.lblBeishu.SetAlignment(forms::kAlignCenter);
  f.lblBeishu.Move(60, 106);
  f.lblBeishu.SetVisible(false);

  // Ticker, chat line and the chat-history opener beside it.
  // The ticker's lines are one row high: no edge, or the row would not fit.
  for (auto& line : f.Sysmsg) {
    line.SetBorderStyle(0);
    line.SetBackColor(VbRgb(40, 28, 16));
    line.SetForeColor(VbRgb(255, 255, 200));
    line.SetFont(Font(9));
  }
  f.Chat.SetMaxLength(100);
  f.Chat.SetFont(forms::StdFont{.Name = "宋体", .Size = 15.75});
  f.Chat.SetForeColor(VbRgb(128, 255, 255));
  f.Chat.SetBackColor(VbRgb(0, 0, 0));
  f.Lbchat.SetBackStyle(forms::kBackTransparent);
  f.Lbchat.SetMousePointer(forms::kPointerHand);
  f.Lbchat.SetWidth(25);
  f.Lbchat.SetHeight(33);

  // Advertisement frame, wealth badge and the three notices of the room's rules.
  StretchedImage(f.Bird, 82, 80, FormPicture("MainForm.Bird"));
  StretchedImage(f.Imgwealth, 89, 29, FormPicture("MainForm.Imgwealth"));
  f.Imgwealth.SetVisible(false);
  TextLabel(f.lbwealth, 60, 28, Font(14, true), kNameColour);
  f.lbwealth.SetAlignment(forms::kAlignCenter);
  f.lbwealth.SetCaption("1");
  f.lbwealth.SetVisible(false);
  static constexpr const char* kNotices[3] = {"骰子点数加倍", "最少金币定倍数", "个人金币数封顶"};
  for (int i = 0; i <= 2; ++i) {
    forms::Label& notice = f.lbfont.At(i);
    TextLabel(notice, 179, 27, Font(12, true), kNoticeColour);
    notice.SetCaption(kNotices[i]);
    notice.SetToolTipText(kNotices[i]);
    notice.SetVisible(false);
  }
}

}  // namespace kavo
