// The seat and play-area layouts at both scales: members created, places and sizes, pictures,
// fonts, visibility and the state they start the table with.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cardplay/layout.h"
#include "core/client.h"
#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

// A client laid out as at start-up (the small scale goes with the 800-pixel screen), the table as
// wide as the screen up to its own 1024 pixels.
struct LaidOut : testing::ClientFixture {
  // A width of 0 picks the screen that goes with the scale: 800 by 600 for the small one, since
  // 800 / 1024 and 600 / 768 are both 0.78125, and 1024 by 768 otherwise. Only the width can be
  // overridden; the height follows the scale.
  explicit LaidOut(float scale, double screenWidthPx = 0) {
    if (screenWidthPx == 0) screenWidthPx = scale < 1 ? 800 : 1024;
    desktop.SetScreen({screenWidthPx * 15, (scale < 1 ? 600 : 768) * 15.0, 15, 15});
    // Screen and table widths are given at 15 units to the pixel. On a 1366-pixel screen the table
    // stops at 1024 * 15 = 15360 units, so its right edge and the screen's differ and a control
    // placed from the wrong one is noticed.
    c().Main().Pic1.SetWidth(std::min(screenWidthPx, 1024.0) * 15);
    // The scale has to be in place before the tables and layouts run, because the picture ids,
    // places and font sizes checked below differ by scale.
    c().settings.g_sngScaleX = scale;
    c().settings.g_sngScaleY = scale;
    BuildPictureIdTables(c());
    LayoutSeatControls(c());
    LayoutPlayArea(c());
  }
  MainForm& f() { return c().Main(); }
};

// One control and its expected place in pixels at one scale. The getter takes the form as an
// argument because each LaidOut has a form of its own, and as a plain function pointer it accepts
// only lambdas that capture nothing.
struct Placed {
  const char* what;
  forms::Control& (*get)(MainForm&);
  double left, top, width, height;
  std::optional<bool> visible;  // none: the window's design decides
};

// Gives members of differently typed arrays the one return type that the getters in Placed need.
// The reference points into the form, so it is good only as long as that form lives.
template <typename T>
forms::Control& M(forms::ControlArray<T>& arr, int i) {
  return arr.At(i);
}

// Design values at scale 1.0 and where they land at 0.78125.
std::vector<std::pair<Placed, Placed>> Expectations() {
  using F = MainForm;
  // Takes the four large values, then the four small ones, and pairs them under one getter and one
  // visibility: the scale may move or shrink a control but never changes whether it shows.
  auto row = [](const char* what, forms::Control& (*get)(F&), double l, double t, double w, double h, double sl,
                double st, double sw, double sh, std::optional<bool> visible) {
    return std::pair{Placed{what, get, l, t, w, h, visible}, Placed{what, get, sl, st, sw, sh, visible}};
  };
  // This is 25 / 32, which float and double both hold exactly, so whole-pixel values times the
  // scale carry no rounding error into the comparisons.
  const double s = 0.78125;
  // Small values written as plain numbers often differ from the large value times s. Number lands
  // at 758.25, 2 pixels right of 968 * s = 756.25. Operation(3) keeps an unscaled margin of 10:
  // 800 - 10 - 62 * s = 741.5625. The two Sysmsg lines start 2 pixels higher and are 2 taller than
  // scaled, and still meet without a gap: 541.75 + 12.15625 = 553.90625. Text controls such as
  // Nid, Cash and Level scale their place but keep their size.
  return {
      row("Tou(0)", [](F& f) -> forms::Control& { return M(f.Tou, 0); }, 10, 668, 85, 90, 7.8125, 521.875, 66.40625,
          70.3125, true),
      row("Tou(2)", [](F& f) -> forms::Control& { return M(f.Tou, 2); }, 350, 15, 70, 62, 350 * s, 15 * s, 70 * s,
          62 * s, true),
      row("Nid(3)", [](F& f) -> forms::Control& { return M(f.Nid, 3); }, 852, 15, 161, 25, 852 * s, 15 * s, 161, 25,
          true),
      row("Cash(1)", [](F& f) -> forms::Control& { return M(f.Cash, 1); }, 165, 40, 161, 17, 165 * s, 40 * s, 161,
          17, true),
      row("Level(0)", [](F& f) -> forms::Control& { return M(f.Level, 0); }, 181, 744, 161, 17, 181 * s, 744 * s,
          161, 17, true),
      row("OK(3)", [](F& f) -> forms::Control& { return M(f.OK, 3); }, 900, 280, 70, 29, 900 * s, 280 * s, 70, 29,
          false),
      row("AnNiu(0)", [](F& f) -> forms::Control& { return M(f.AnNiu, 0); }, 573, 730, 48, 30, 573 * s, 730 * s,
          48 * s, 30 * s, true),
      row("AnNiu(4)", [](F& f) -> forms::Control& { return M(f.AnNiu, 4); }, 858, 699, 55, 31, 858 * s, 699 * s,
          55 * s, 31 * s, true),
      row("AnNiu(8)", [](F& f) -> forms::Control& { return M(f.AnNiu, 8); }, 858, 731, 55, 31, 670.3125, 571.09375,
          55 * s, 31 * s, true),
      row("imgword2", [](F& f) -> forms::Control& { return f.imgword2; }, 640, 675, 57, 13, 640 * s, 675 * s, 57 * s,
          13 * s, true),
      row("imgLocation", [](F& f) -> forms::Control& { return f.imgLocation; }, 632, 654, 394, 39, 632 * s, 654 * s,
          394 * s, 39 * s, true),
      row("Bank", [](F& f) -> forms::Control& { return f.Bank; }, 699, 658, 54, 31, 699 * s, 658 * s, 42.1875,
          24.21875, true),
      row("Time_Img", [](F& f) -> forms::Control& { return f.Time_Img; }, 920, 778, 81, 38, 718.75, 778 * s, 81 * s,
          38 * s, false),
      row("Number", [](F& f) -> forms::Control& { return f.Number; }, 968, 783, 24, 24, 758.25, 783 * s, 24 * s,
          24 * s, false),
      row("Operation(1)", [](F& f) -> forms::Control& { return M(f.Operation, 1); }, 485.8, 470, 66, 38, 379.53125,
          470 * s, 66 * s, 38 * s, false),
      row("Operation(2)", [](F& f) -> forms::Control& { return M(f.Operation, 2); }, 571.6, 470, 66, 38, 446.5625,
          470 * s, 66 * s, 38 * s, false),
      // 10 pixels in from the table's right edge, stacked up from the location bar.
      row("Operation(3)", [](F& f) -> forms::Control& { return M(f.Operation, 3); }, 952, 629, 62, 25, 741.5625,
          654 * s - 25 * s, 62 * s, 25 * s, false),
      row("Operation(5)", [](F& f) -> forms::Control& { return M(f.Operation, 5); }, 952, 579, 62, 25, 741.5625,
          654 * s - 3 * 25 * s, 62 * s, 25 * s, false),
      row("jiaoPai(1)", [](F& f) -> forms::Control& { return M(f.jiaoPai, 1); }, 500, 470, 66, 38, 500 * s, 470 * s,
          66 * s, 38 * s, false),
      row("ImagA(5)", [](F& f) -> forms::Control& { return M(f.ImagA, 5); }, 615, 100, 60, 80, 615 * s, 100 * s,
          60 * s, 80 * s, false),
      row("shanImage(1)", [](F& f) -> forms::Control& { return M(f.shanImage, 1); }, 390, 112, 200, 200, 390 * s,
          112 * s, 200 * s, 200 * s, false),
      row("shanImage(2)", [](F& f) -> forms::Control& { return M(f.shanImage, 2); }, 800, 260, 200, 200, 800 * s,
          260 * s, 200 * s, 200 * s, false),
      row("Speak(2)", [](F& f) -> forms::Control& { return M(f.Speak, 2); }, 436, 237, 81, 81, 347.1875,
          237 * s, 81, 81, false),
      row("Speak(1)", [](F& f) -> forms::Control& { return M(f.Speak, 1); }, 180, 330, 81, 81, 180 * s, 330 * s, 81,
          81, false),
      row("Sysmsg(0)", [](F& f) -> forms::Control& { return M(f.Sysmsg, 0); }, 312, 696, 281, 13, 312 * s, 541.75,
          281 * s, 12.15625, true),
      row("Sysmsg(1)", [](F& f) -> forms::Control& { return M(f.Sysmsg, 1); }, 312, 709, 281, 13, 312 * s,
          553.90625, 281 * s, 12.15625, true),
      row("Lbchat", [](F& f) -> forms::Control& { return f.Lbchat; }, 594, 695, 25, 33, 594 * s, 695 * s, 25 * s,
          33 * s, true),
      row("Chat", [](F& f) -> forms::Control& { return f.Chat; }, 312, 732, 250, 26, 312 * s, 732 * s, 250 * s,
          26 * s, true),
      row("Bird", [](F& f) -> forms::Control& { return f.Bird; }, 936, 680, 82, 80, 936 * s, 680 * s, 82 * s, 80 * s,
          true),
      row("WebBrowser1", [](F& f) -> forms::Control& { return f.WebBrowser1; }, 938, 682, 82, 80, 936 * s + 2,
          680 * s + 2, 82 * s, 80 * s, std::nullopt),
      row("Imgwealth", [](F& f) -> forms::Control& { return f.Imgwealth; }, 10, 500, 89, 29, 7.8125, 382.8125, 89,
          29, false),
      row("lbwealth", [](F& f) -> forms::Control& { return f.lbwealth; }, 60, 504, 60, 28, 43.75, 386.8125, 60, 28,
          false),
      row("lbfont(1)", [](F& f) -> forms::Control& { return M(f.lbfont, 1); }, 424, 312, 179, 27, 321.25, 312 * s,
          179, 27, false),
  };
}

TEST(Layout, PlacesSizesAndVisibilityAtBothScales) {
  for (float scale : {1.0f, 0.78125f}) {
    // A new client for each scale, because laying out the same form a second time throws.
    LaidOut t(scale);
    for (const auto& [large, small] : Expectations()) {
      const Placed& e = scale == 1.0f ? large : small;
      const forms::Control& ctl = e.get(t.f());
      const std::string at = std::string(e.what) + " at " + std::to_string(scale);
      EXPECT_DOUBLE_EQ(ctl.Left(), e.left) << at;
      EXPECT_DOUBLE_EQ(ctl.Top(), e.top) << at;
      EXPECT_DOUBLE_EQ(ctl.Width(), e.width) << at;
      EXPECT_DOUBLE_EQ(ctl.Height(), e.height) << at;
      // WebBrowser1 carries no expectation here, so only its place and size are compared.
      if (e.visible) {
        EXPECT_EQ(ctl.Visible(), *e.visible) << at;
      }
    }
  }
}

// A screen wider than the table frames it; the small buttons stay at the table's right edge.
TEST(Layout, SmallPlayButtonsStandInsideTheTableOnAWiderScreen) {
  for (double screen : {1366.0, 1920.0}) {
    LaidOut t(1.0f, screen);
    // 1024 - 10 - 62 = 952 on both screens. Measured from the edge of a 1366-pixel screen, the
    // buttons would stand at 1294.
    for (int i = 3; i <= 5; ++i) EXPECT_DOUBLE_EQ(t.f().Operation.At(i).Left(), 952) << screen << " " << i;
  }
}

TEST(Layout, MembersOfEveryArray) {
  LaidOut t(1.0f);
  MainForm& f = t.f();
  struct Count {
    const char* name;
    // The upper value is the highest index, not a number of members.
    int count, upper;
  };
  const Count counts[] = {
      {"imgYqkuang", f.imgYqkuang.Count(), 3}, {"Tou", f.Tou.Count(), 3},        {"AnNiu", f.AnNiu.Count(), 8},
      {"Nid", f.Nid.Count(), 3},               {"Cash", f.Cash.Count(), 3},      {"Level", f.Level.Count(), 3},
      {"OK", f.OK.Count(), 3},                 {"Operation", f.Operation.Count(), 5}, {"jiaoPai", f.jiaoPai.Count(), 1},
      {"ImagA", f.ImagA.Count(), 7},           {"cardImage0", f.cardImage0.Count(), 13},
      {"cardImage3", f.cardImage3.Count(), 13}, {"shanImage", f.shanImage.Count(), 2},
      {"Speak", f.Speak.Count(), 3},
  };
  // Indexes start at 0, so Operation with upper index 5 has six members. cardImage1 and cardImage2
  // are not in the list; the loop below reaches all 14 members of each.
  for (const Count& k : counts) EXPECT_EQ(k.count, k.upper + 1) << k.name;
  // Every card picture of all four positions: the card size, hidden.
  for (auto* arr : {&f.cardImage0, &f.cardImage1, &f.cardImage2, &f.cardImage3})
    for (int k = 0; k < 14; ++k) {
      EXPECT_DOUBLE_EQ(arr->At(k).Width(), 86) << arr->Name() << k;
      EXPECT_DOUBLE_EQ(arr->At(k).Height(), 118) << arr->Name() << k;
      EXPECT_FALSE(arr->At(k).Visible()) << arr->Name() << k;
    }
  // Members that exist cannot be made again.
  EXPECT_THROW(LayoutSeatControls(t.c()), RuntimeError);
}

// The picture of a GIF resource as the controls get it.
Picture Resource(int id) {
  // A missing resource is recorded as a failure but does not end the test: ASSERT_TRUE returns
  // without a value and cannot be used in a function that returns a Picture. The caller gets an
  // empty picture instead, as it also does for bytes that do not decode.
  auto bytes = FindResource("GIF", id);
  EXPECT_TRUE(bytes) << id;
  return bytes ? DecodeGif(*bytes).value_or(Picture()) : Picture();
}

// A control without a picture counts as not showing it. Width and height are compared as well as
// pixels, since a 2 by 3 and a 3 by 2 picture can hold the same run of pixels.
bool Shows(const forms::Image& img, int id) {
  const Picture expected = Resource(id);
  return img.Picture() && img.Picture()->width() == expected.width() && img.Picture()->height() == expected.height() &&
         img.Picture()->pixels() == expected.pixels();
}

TEST(Layout, ButtonPicturesFromTheTablesOfEachScale) {
  struct Case {
    float scale;
    int start, sound, leave;
  };
  // The small ids checked here lie 131 above the large ones: 154 and 285, 158 and 289, 168 and
  // 299, and 152 and 283 for AnNiu(1).
  for (Case k : {Case{1.0f, 154, 158, 168}, Case{0.78125f, 285, 289, 299}}) {
    LaidOut t(k.scale);
    MainForm& f = t.f();
    EXPECT_TRUE(Shows(f.AnNiu.At(0), 150)) << k.scale;  // the send button has one size
    EXPECT_TRUE(Shows(f.AnNiu.At(1), k.scale == 1.0f ? 152 : 283)) << k.scale;
    EXPECT_TRUE(Shows(f.AnNiu.At(2), k.start)) << k.scale;
    EXPECT_TRUE(Shows(f.AnNiu.At(3), k.sound)) << k.scale;
    EXPECT_TRUE(Shows(f.AnNiu.At(8), k.leave)) << k.scale;
    for (auto [i, id] : {std::pair{0, 178}, {1, 181}, {2, 184}, {3, 187}, {4, 189}, {5, 191}})
      EXPECT_TRUE(Shows(f.Operation.At(i), id)) << "Operation " << i;
    // The jiaoPai and Operation pictures have the same ids at both scales, so their smaller size
    // on the small screen comes from the control alone.
    EXPECT_TRUE(Shows(f.jiaoPai.At(0), 514));
    EXPECT_TRUE(Shows(f.jiaoPai.At(1), 511));
    // Pictures of the design.
    EXPECT_TRUE(Shows(f.Bank, 450));
    EXPECT_TRUE(Shows(f.imgword1, 506));
    EXPECT_TRUE(Shows(f.imgword2, 507));
    // Stops the test on a missing picture, because the next line reads through the pointer.
    ASSERT_TRUE(f.imgLocation.Picture());
    // The picture is as wide as the bar at scale 1.0. On the small screen the bar is 394 * 0.78125
    // = 307.8125 wide, so without Stretch the picture would not fit it.
    EXPECT_EQ(f.imgLocation.Picture()->width(), 394);
    EXPECT_TRUE(f.imgLocation.Stretch());
    // Stretched buttons keep the layout's size whatever their picture's size.
    EXPECT_TRUE(f.AnNiu.At(3).Stretch());
    EXPECT_TRUE(f.Operation.At(3).Stretch());
  }
}

TEST(Layout, FontsFollowTheScale) {
  struct Case {
    float scale;
    double cashOthers, level, number;
  };
  // The sizes are set for each scale, not multiplied by it: 18 * 0.78125 would be about 14, but
  // Number gets 12, and the small 9 becomes 8, not 7.
  for (Case k : {Case{1.0f, 9, 10.5, 18}, Case{0.78125f, 8, 8, 12}}) {
    LaidOut t(k.scale);
    MainForm& f = t.f();
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(f.Nid.At(p).Font().Size, 10.5) << k.scale << " Nid " << p;
      EXPECT_EQ(f.Level.At(p).Font().Size, k.level) << k.scale << " Level " << p;
    }
    // Position 0 is checked apart from the loop because its Cash font stays at 9 on the small
    // screen, where the other three drop to 8.
    EXPECT_EQ(f.Cash.At(0).Font().Size, 9) << k.scale;
    for (int p = 1; p < 4; ++p) EXPECT_EQ(f.Cash.At(p).Font().Size, k.cashOthers) << k.scale << " Cash " << p;
    EXPECT_EQ(f.Number.Font().Size, k.number) << k.scale;
    EXPECT_EQ(f.lbwealth.Font().Size, 14) << k.scale;
    EXPECT_EQ(f.Font().Size, 10) << k.scale;
  }
}

// The place among the host's children, where a higher index lies further in front. Two results can
// be compared only when both controls have the same host. A control missing from the list would
// give the list's length and so seem to lie in front of all others.
std::ptrdiff_t ZIndex(const forms::Control& ctl) {
  const auto& children = ctl.Host().Children();
  return std::find(children.begin(), children.end(), &ctl) - children.begin();
}

TEST(Layout, LaterFrontCallsLieOnTop) {
  LaidOut t(1.0f);
  MainForm& f = t.f();
  EXPECT_LT(ZIndex(f.Tou.At(0)), ZIndex(f.Tou.At(3)));
  // These four lines form one chain, AnNiu(8), Bank, Bird, Imgwealth, lbwealth, so a change to the
  // order of the front calls in the layout shows up at the link it breaks.
  EXPECT_LT(ZIndex(f.AnNiu.At(8)), ZIndex(f.Bank));
  EXPECT_LT(ZIndex(f.Bank), ZIndex(f.Bird));
  EXPECT_LT(ZIndex(f.Bird), ZIndex(f.Imgwealth));
  EXPECT_LT(ZIndex(f.Imgwealth), ZIndex(f.lbwealth));
  // Members made at run time start in front of the controls of the design.
  EXPECT_LT(ZIndex(f.imgLocation), ZIndex(f.cardImage0.At(13)));
  // The phrase buttons sit on the location bar and must show on it before any hand is dealt.
  EXPECT_LT(ZIndex(f.imgLocation), ZIndex(f.imgword1));
  EXPECT_LT(ZIndex(f.imgLocation), ZIndex(f.imgword2));
}

TEST(Layout, StartState) {
  LaidOut t(1.0f);
  Client& c = t.c();
  for (int i = 0; i < 9; ++i) {
    // Button 2, whose picture is the start button's, is the only one of the nine that begins
    // switched on.
    EXPECT_EQ(c.game.g_bAnNiuState[i], i == 2) << i;
    EXPECT_FALSE(c.table.g_vAnNiuHover[i]) << i;
  }
  for (bool hover : c.table.g_vOperationHover) EXPECT_FALSE(hover);
  for (bool hover : c.table.g_bJiaoPaiHover) EXPECT_FALSE(hover);
  EXPECT_TRUE(c.game.g_bFirstDealCard);
  EXPECT_EQ(c.table.g_nNextHandImg, 0);
  for (const SeatRecord& seat : c.table.custom) EXPECT_EQ(seat.count, 0);
  EXPECT_EQ(c.game.g_SeatWealthMult, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(c.props.g_nPropSettleState, 0);
  EXPECT_FALSE(c.props.g_bPropCloseDeferred);
  EXPECT_FALSE(t.f().imgAllCards.Visible());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(t.f().imgYqkuang.At(i).Visible());
}

// Uses the bare fixture, because LaidOut would already have run the layouts before the old values
// could be put in. StartState alone could pass on default values that the layout never wrote.
TEST(Layout, StartStateOverwritesWhatWasThere) {
  testing::ClientFixture fx;
  Client& c = fx.c();
  // Each value set from here on is the opposite of, or at least differs from, what the layout must
  // leave. Filling with true also proves that the buttons other than 2 are actively cleared.
  c.game.g_bAnNiuState.fill(true);
  c.table.g_vOperationHover.fill(true);
  c.table.g_bJiaoPaiHover.fill(true);
  c.game.g_bFirstDealCard = false;
  c.game.g_nBlackAceShown = 3;
  c.table.g_lLastDealtCard = 9;
  c.table.custom[2].count = 5;
  c.game.g_SeatWealthMult.fill(4);
  c.props.g_nPropSettleState = 1;
  BuildPictureIdTables(c);
  LayoutSeatControls(c);
  LayoutPlayArea(c);
  EXPECT_FALSE(c.game.g_bAnNiuState[0]);
  EXPECT_TRUE(c.game.g_bAnNiuState[2]);
  // The last member of each hover array is checked, so a reset loop that ends one short is caught.
  EXPECT_FALSE(c.table.g_vOperationHover[5]);
  EXPECT_FALSE(c.table.g_bJiaoPaiHover[1]);
  EXPECT_TRUE(c.game.g_bFirstDealCard);
  EXPECT_EQ(c.game.g_nBlackAceShown, 0);
  EXPECT_EQ(c.table.g_lLastDealtCard, 0);
  EXPECT_EQ(c.table.custom[2].count, 0);
  EXPECT_EQ(c.game.g_SeatWealthMult[3], 0);
  EXPECT_EQ(c.props.g_nPropSettleState, 0);
}

}  // namespace
}  // namespace kavo
