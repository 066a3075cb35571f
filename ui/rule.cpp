/*
 * Builds a borderless window with one text label and a picture that closes it, centres it over the
 * table window when it loads, and fills the label from the rules file. Having no title bar, it is
 * dragged by its own surface. The close picture's Tag records which picture was last asked for,
 * and the mouse handlers of the picture and of the window flip it in turn.
 */
#include "ui/rule.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/text/gbk.h"
#include "services/pictures.h"
#include "services/sound_paths.h"

namespace kavo {
namespace {

constexpr double kWidthPx = 345, kHeightPx = 537;
// The close button's own hover pair; the resources hold neither, so it keeps its design picture.
constexpr int kCloseNormal = 455, kCloseHover = 456;

}  // namespace

rule::rule(forms::Desktop& desktop, Client& client)
    : ClientForm(desktop, client, "rule"), Label2(*this, "Label2"), Image_close(*this, "Image_close") {
  SetCaption("规则");
  SetBorderStyle(forms::kBorderNone);
  SetScaleMode(forms::kScalePixels);
  const forms::ScreenMetrics& screen = desktop.Screen();
  // The window's own size is set in twips, while the controls below are placed in pixels. At 15
  // twips a pixel, 345 x 537 becomes 5175 x 8055.
  Move(Left(), Top(), kWidthPx * screen.TwipsPerPixelX, kHeightPx * screen.TwipsPerPixelY);
  SetDesignPictureOnDemand(*this, "rule.Picture");

  Label2.SetBackStyle(forms::kBackTransparent);
  Label2.SetFont(forms::StdFont{.Name = "宋体", .Size = 9});
  Label2.Move(16, 56, 309, 460);
  Image_close.SetPicture(DesignPicture("rule.Image_close"));
  Image_close.Move(310, 11, 21, 21);
  Image_close.OnMouseMove = [this](int, int, double, double) { Image_close_MouseMove(); };
  Image_close.OnClick = [this] { Image_close_Click(); };
}

void rule::Form_Load() {
  const MainForm& table = client().Main();
  // Each step has its own ResumeNext, so a failure to restore or centre the window doesn't keep
  // the text from loading.
  ResumeNext([&] { SetWindowState(forms::kWindowNormal); });
  ResumeNext([&] {
    Move(table.Left() + (table.Width() - Width()) / 2, table.Top() + (table.Height() - Height()) / 2);
  });
  ResumeNext([&] { Image_close.SetTag("0"); });
  const std::string file = ProgramFile(client(), "\\rule.ini");
  std::error_code ec;
  // The error_code form of exists reports trouble without throwing; a missing file simply leaves
  // the label as it was.
  if (!std::filesystem::exists(file, ec)) return;
  ResumeNext([&] {
    std::ifstream in(file, std::ios::binary);
    if (!in) ThrowRuntimeError(VbError::FileNotFound, file);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Label2.SetCaption(GbkToUtf8(bytes));
  });
}

void rule::Form_MouseDown(int button, int, double, double) {
  if (button != forms::kLeftButton) return;
  // The press has given this window the mouse capture. It must be let go before Windows can take
  // the caption message as the start of a window drag.
  desktop().ReleaseCapture();
  SendMessage(forms::kWmNcLButtonDown, forms::kHtCaption, 0);
}

void rule::Form_MouseMove(int, int, double, double) {
  // Moves over the bare window mean that the pointer has left the picture. The Tag test makes the
  // swap happen once, not on every move.
  if (Image_close.Tag() != "1") return;
  Image_close.SetTag("0");
  SetPictureFromRes(client(), kCloseNormal, "GIF", Image_close);
}

void rule::Image_close_MouseMove() {
  if (Image_close.Tag() != "0") return;
  Image_close.SetTag("1");
  SetPictureFromRes(client(), kCloseHover, "GIF", Image_close);
}

void rule::Image_close_Click() { Hide(); }

}  // namespace kavo
