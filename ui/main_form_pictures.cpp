// The table window's design pictures come from the pictures embedded in the program, by the name
// of the control that holds them.
#include <memory>
#include <string>

#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "ui/main_form.h"

namespace kavo {
namespace {

PicturePtr FormPicture(const std::string& name) {
  auto picture = LoadFormPicture("MainForm." + name);
  return picture ? std::make_shared<const Picture>(std::move(*picture)) : nullptr;
}

// A hidden box whose picture only serves as the source of a later PaintPicture (a table colour,
// the small screen's table) decodes it when it is first used, not with the window.
void SetFormPictureOnDemand(forms::PictureBox& box, const std::string& name) {
  const auto bytes = FindFormPicture("MainForm." + name);
  const auto size = bytes ? GifScreenSize(*bytes) : std::nullopt;
  if (!size) {
    box.SetPicture(FormPicture(name));
    return;
  }
  box.SetPictureOnDemand(size->first, size->second, [name] { return FormPicture(name); });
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
  SetFormPictureOnDemand(Pic2, "Pic2");
  SetFormPictureOnDemand(pic3, "pic3");
  SetFormPictureOnDemand(pic4, "pic4");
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
