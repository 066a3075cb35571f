// The table window's design pictures come from the pictures embedded in the program, by the name
// of the control that holds them.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/resources.h"
#include "ui/design_picture.h"
#include "ui/main_form.h"

namespace kavo {
namespace {

PicturePtr FormPicture(const std::string& name) { return DesignPicture("MainForm." + name); }

// The hand cursor points with its fingertip.
constexpr int kCursorHotSpotX = 12;
constexpr int kCursorHotSpotY = 4;

PicturePtr CursorPicture() {
  auto picture = LoadFormPicture("MainForm.MouseIcon");
  if (!picture) return nullptr;
  picture->SetHotSpot(kCursorHotSpotX, kCursorHotSpotY);
  return std::make_shared<const Picture>(std::move(*picture));
}

}  // namespace

void MainForm::DecodePicturesAhead() {
  const auto form = [](std::string_view control) { return FindFormPicture("MainForm." + std::string(control)); };
  const auto resource = [](int id) { return FindResource("GIF", id); };
  // The table itself alone, beside the rest: the largest, and first shown by the first paint.
  if (const auto table = form("Pic1")) DecodeEmbeddedAhead({*table});
  // In the order the making asks for them: LoadDesignPictures, ApplyTableDesign, then the load's
  // toolbar and play buttons as a screen of the table's size or larger shows them (a smaller one
  // shows other pictures there, and the load lets these go). The tests watch that each is asked for.
  std::vector<std::span<const std::uint8_t>> rest;
  for (const auto& bytes :
       {form("Icon"), form("MouseIcon"), form("Skin"), form("imgDilan"), form("imgDinglan"), form("ImgShuffle"),
        form("ImgClose_1"), form("ImgMin_1"), form("ImgClose_2"), form("ImgMin_2"), form("ImgClose_3"),
        form("ImgMin_3"), resource(506), resource(507), form("imgLocation"), resource(450), form("imgYqkuang"),
        form("Time_Img"), form("imgBeishu"), form("Bird"), form("Imgwealth"), resource(150), resource(152),
        resource(154), resource(158), resource(160), resource(162), resource(164), resource(166), resource(168),
        resource(178), resource(514), resource(511), resource(181), resource(184), resource(187), resource(189),
        resource(191)})
    if (bytes) rest.push_back(*bytes);
  DecodeEmbeddedAhead(rest);
}

void MainForm::LoadDesignPictures() {
  SetIcon(FormPicture("Icon"));
  SetMouseIcon(CursorPicture());
  SetDesignPictureInBackground(Pic1, "MainForm.Pic1");
  // Hidden sources of a later PaintPicture (the two table colours, the small screen's table): decoded
  // when first used, not with the window.
  SetDesignPictureOnDemand(Pic2, "MainForm.Pic2");
  SetDesignPictureOnDemand(pic3, "MainForm.pic3");
  SetDesignPictureOnDemand(pic4, "MainForm.pic4");
  SetDesignPictureInBackground(Skin, "MainForm.Skin");
  imgDilan.SetPicture(FormPicture("imgDilan"));
  imgDinglan.SetPicture(FormPicture("imgDinglan"));
  ImgShuffle.SetPicture(FormPicture("ImgShuffle"));
  for (int i = 1; i <= 3; ++i) {
    ImgClose.At(i).SetPicture(FormPicture("ImgClose_" + std::to_string(i)));
    ImgMin.At(i).SetPicture(FormPicture("ImgMin_" + std::to_string(i)));
  }
}

}  // namespace kavo
