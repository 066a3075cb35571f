// The table window as the start-up leaves it for a scale, for the rendering tests: the screen, the
// window and the table picture at the screen's size, the bars at the table's top and bottom, the
// picture tables, the layout and an empty table.
#pragma once

#include "cardplay/hand_model.h"
#include "cardplay/layout.h"
#include "core/client.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"
#include "tests/support/render_pixels.h"

namespace kavo::testing {

inline void SetUpTableWindow(ClientFixture& fixture, float scale) {
  const bool small = scale < 1;
  const double w = small ? 800 : 1024, h = small ? 600 : 768;
  fixture.desktop.SetScreen({w * 15, h * 15, 15, 15});
  Client& cl = fixture.c();
  cl.settings.g_sngScaleX = scale;
  cl.settings.g_sngScaleY = scale;
  MainForm& f = cl.Main();
  f.Move(0, 0, w * 15, h * 15);
  f.Pic1.SetBorderStyle(0);
  f.Pic1.Move(0, 0, w * 15, h * 15);
  f.Pic1.SetPicture(Form(small ? "MainForm.Pic2" : "MainForm.Pic1"));
  f.imgDinglan.SetStretch(true);
  f.imgDinglan.SetPicture(Form("MainForm.imgDinglan"));
  f.imgDinglan.Move(0, 0, w, 90 * scale);
  f.imgDilan.SetStretch(true);
  f.imgDilan.SetPicture(Form("MainForm.imgDilan"));
  f.imgDilan.Move(0, h - 117 * scale, w, 117 * scale);
  BuildPictureIdTables(cl);
  LayoutSeatControls(cl);
  LayoutPlayArea(cl);
  ResetTable(cl);
}

}  // namespace kavo::testing
