/*
 * Checks how nested containers turn their own units into form pixels and in which order their
 * children are painted. Both tests build the same Framed form, then change the desktop's frame and
 * scale or the z-order and read the results again.
 */
#include <gtest/gtest.h>

#include "tests/platform/forms/forms_fixture.h"

namespace kavo::forms::testing {
namespace {

struct Framed : Form {
  explicit Framed(Desktop& d) : Form(d, "Score") {
    Move(1500, 3000, 6000, 4500);
    Pic1.SetBorderStyle(0);
    Pic1.SetScaleMode(kScalePixels);
    Pic1.Move(120, 300, 4500, 3000);  // 8, 20 px; 300 × 200 px
    Box.SetScaleMode(kScaleTwips);
    Box.Move(10, 10, 100, 50);  // pixels, with a 2-pixel border
    Tou.Move(150, 75, 600, 450);  // twips inside Box
    Label1.Move(280, 20, 40, 10);  // pixels: reaches past Pic1's right edge
  }
  // Parents are declared before their children because each child's constructor takes its
  // container. Declaration order is also the starting z-order, later ones on top.
  PictureBox Pic1{*this, "Pic1"};
  PictureBox Box{Pic1, "Box"};
  Image Tou{Box, "Tou"};
  Label Label1{Pic1, "Label1"};
  ListBox State{Pic1, "State"};
};

TEST_F(FormsTest, PixelRectanglesFollowEveryContainersScaleAndBorder) {
  Framed f(desktop);
  desktop.SetFrame({3, 22, 3, 3});
  f.Load();
  // The form: outer 400 × 300 px at (100, 200); the inside is smaller by the frame.
  EXPECT_EQ(f.ScreenRectPx(), (RectF{100, 200, 400, 300}));
  // 400 - 3 - 3 = 394 wide and 300 - 22 - 3 = 275 high.
  EXPECT_EQ(f.ClientRectPx(), (RectF{0, 0, 394, 275}));
  EXPECT_DOUBLE_EQ(f.ScaleWidth(), 394 * 15);
  EXPECT_DOUBLE_EQ(f.ScaleHeight(), 275 * 15);
  EXPECT_EQ(f.Pic1.RectPx(), (RectF{8, 20, 300, 200}));
  EXPECT_DOUBLE_EQ(f.Pic1.ScaleWidth(), 300);
  EXPECT_EQ(f.Box.RectPx(), (RectF{18, 30, 100, 50}));
  EXPECT_EQ(f.Box.ClientRectPx(), (RectF{20, 32, 96, 46}));
  EXPECT_DOUBLE_EQ(f.Box.ScaleWidth(), 96 * 15);
  EXPECT_DOUBLE_EQ(f.Box.ScaleHeight(), 46 * 15);
  // 150 and 75 twips are 10 and 5 pixels, counted from Box's inside at (20, 32).
  EXPECT_EQ(f.Tou.RectPx(), (RectF{30, 37, 40, 30}));
  EXPECT_EQ(f.Label1.VisibleRectPx(), (RectF{288, 40, 20, 10}));  // cut at Pic1's right edge
  f.SetBorderStyle(kBorderNone);
  EXPECT_EQ(f.ClientRectPx(), (RectF{0, 0, 400, 300}));

  // Another twips-per-pixel changes every conversion.
  desktop.SetScreen({1024 * 12.0, 768 * 12.0, 12, 12});
  EXPECT_EQ(f.Pic1.RectPx(), (RectF{10, 25, 375, 250}));
  EXPECT_DOUBLE_EQ(f.ScaleX(15, kScalePixels, kScaleTwips), 180);
  EXPECT_DOUBLE_EQ(f.ScaleY(240, kScaleTwips, kScalePixels), 20);
}

TEST_F(FormsTest, PaintOrderPutsGraphicalControlsUnderWindowedOnesEachInZOrder) {
  Framed f(desktop);
  EXPECT_EQ(f.Pic1.PaintOrder(), (std::vector<Control*>{&f.Label1, &f.Box, &f.State}));
  f.Box.ZOrder(0);
  f.Label1.ZOrder(0);
  EXPECT_EQ(f.Pic1.PaintOrder(), (std::vector<Control*>{&f.Label1, &f.State, &f.Box}));
  // Children gives the plain z-order, where Label1 is now on top; PaintOrder still draws it first
  // because it is graphical.
  EXPECT_EQ(f.Pic1.Children(), (std::vector<Control*>{&f.State, &f.Box, &f.Label1}));
  EXPECT_EQ(f.PaintOrder(), (std::vector<Control*>{&f.Pic1}));
}

}  // namespace
}  // namespace kavo::forms::testing
