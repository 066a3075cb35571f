// The table window's design pictures come from the pictures embedded in the program, by the name
// of the control that holds them.
#include <memory>
#include <string>

#include "platform/resources/resources.h"
#include "ui/main_form.h"

namespace kavo {
namespace {

PicturePtr FormPicture(const std::string& name) {
  auto picture = LoadFormPicture("MainForm." + name);
  return picture ? std::make_shared<const Picture>(std::move(*picture)) : nullptr;
}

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
  Pic1.SetPicture(FormPicture("Pic1"));
  Pic2.SetPicture(FormPicture("Pic2"));
  pic3.SetPicture(FormPicture("pic3"));
  pic4.SetPicture(FormPicture("pic4"));
  Skin.SetPicture(FormPicture("Skin"));
  imgDilan.SetPicture(FormPicture("imgDilan"));
  imgDinglan.SetPicture(FormPicture("imgDinglan"));
  ImgShuffle.SetPicture(FormPicture("ImgShuffle"));
  for (int i = 1; i <= 3; ++i) {
    ImgClose.At(i).SetPicture(FormPicture("ImgClose_" + std::to_string(i)));
    ImgMin.At(i).SetPicture(FormPicture("ImgMin_" + std::to_string(i)));
  }
}

}  // namespace kavo
