// The table window's design pictures come from the pictures embedded in the program, by the name
// of the control that holds them.
#include <memory>
#include <string>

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
