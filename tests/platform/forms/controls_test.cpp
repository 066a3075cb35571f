#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors/errors.h"
#include "tests/platform/forms/forms_fixture.h"

namespace kavo::forms::testing {
namespace {

int ErrorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return static_cast<int>(e.number());
  }
  return 0;
}

// The table surface with a bar on it and an icon on the form itself.
struct Surface : PixelTableForm {
  using PixelTableForm::PixelTableForm;
  Image imgDilan{Pic1, "imgDilan"};
  Image ImgIcon{*this, "ImgIcon"};
  ListBox Sysmsg{Pic1, "Sysmsg"};
  TextBox Chat{Pic1, "Chat"};
  Label Number{Pic1, "Number"};
  Label lcaption{*this, "lcaption"};
  ControlArray<OptionButton> Command2{Pic1, "Command2", 3};
  CheckBox Check1{Pic1, "Check1"};
};

class Controls : public FormsTest {
 protected:
  void SetUp() override { f.Show(); }
  Surface f{desktop};
};

TEST_F(Controls, ImageWithoutStretchTakesItsPicturesSizeInItsContainersUnit) {
  f.imgDilan.SetPicture(MakePicture(800, 117));
  EXPECT_DOUBLE_EQ(f.imgDilan.Width(), 800);
  EXPECT_DOUBLE_EQ(f.imgDilan.Height(), 117);
  f.ImgIcon.SetPicture(MakePicture(16, 16));  // on the form: twips
  EXPECT_DOUBLE_EQ(f.ImgIcon.Width(), 240);
  EXPECT_DOUBLE_EQ(f.ImgIcon.Height(), 240);

  f.imgDilan.SetStretch(true);
  f.imgDilan.Move(0, 0, 800, 117 * 0.78125);
  f.imgDilan.SetPicture(MakePicture(1024, 117));  // stretched: the control keeps its size
  EXPECT_DOUBLE_EQ(f.imgDilan.Width(), 800);
  EXPECT_DOUBLE_EQ(f.imgDilan.Height(), 91.40625);
  f.imgDilan.SetStretch(false);  // back to the picture's own size
  EXPECT_DOUBLE_EQ(f.imgDilan.Width(), 1024);
  EXPECT_DOUBLE_EQ(f.imgDilan.Height(), 117);
  f.imgDilan.SetPicture(nullptr);  // no picture: the size stays
  EXPECT_DOUBLE_EQ(f.imgDilan.Width(), 1024);

  // The picture a control shows, assigned again after its size was set, sizes it again (pictures
  // are shared, so a reload of the same face is the same picture).
  const PicturePtr shown = MakePicture(64, 32);
  f.imgDilan.SetPicture(shown);
  f.imgDilan.Move(0, 0, 10, 10);
  f.imgDilan.SetPicture(shown);
  EXPECT_DOUBLE_EQ(f.imgDilan.Width(), 64);
  EXPECT_DOUBLE_EQ(f.imgDilan.Height(), 32);
  f.Pic1.SetAutoSize(true);
  f.Pic1.SetPicture(shown);
  const double w = f.Pic1.Width(), h = f.Pic1.Height();
  f.Pic1.Move(0, 0, w / 2, h / 2);
  f.Pic1.SetPicture(shown);
  EXPECT_DOUBLE_EQ(f.Pic1.Width(), w);
  EXPECT_DOUBLE_EQ(f.Pic1.Height(), h);
}

TEST_F(Controls, APictureOnDemandSizesItsBoxAtOnceAndIsDecodedOnceWhenFirstAskedFor) {
  PictureBox source(f, "pic3");
  source.SetBorderStyle(0);
  source.SetVisible(false);
  int loads = 0;
  const PicturePtr picture = MakePicture(40, 30);
  source.SetPictureOnDemand(40, 30, [&] {
    ++loads;
    return picture;
  });
  source.SetAutoSize(true);
  EXPECT_DOUBLE_EQ(source.Width(), 600) << "40 pixels in the form's twips";
  EXPECT_DOUBLE_EQ(source.Height(), 450);
  EXPECT_EQ(loads, 0) << "sized without decoding";
  EXPECT_EQ(source.Picture(), picture);
  EXPECT_EQ(source.Picture(), picture);
  EXPECT_EQ(loads, 1);
  f.Pic1.PaintPicture(source.Picture(), 0, 0);
  ASSERT_NE(f.Pic1.Canvas(), nullptr);

  // A picture set afterwards replaces one still waiting to be decoded.
  source.SetPictureOnDemand(40, 30, [&] {
    ++loads;
    return picture;
  });
  source.SetPicture(MakePicture(8, 8));
  EXPECT_EQ(source.Picture()->width(), 8);
  EXPECT_DOUBLE_EQ(source.Width(), 120);
  EXPECT_EQ(loads, 1);
}

TEST_F(Controls, FractionalPositionsAreKeptAsGiven) {
  f.Number.Move(758.25, 541.75, 24 * 0.78125, 24 * 0.78125);
  EXPECT_DOUBLE_EQ(f.Number.Left(), 758.25);
  EXPECT_DOUBLE_EQ(f.Number.Top(), 541.75);
  EXPECT_DOUBLE_EQ(f.Number.Width(), 18.75);
  f.lcaption.SetLeft(300.5);
  EXPECT_DOUBLE_EQ(f.lcaption.Left(), 300.5);
  EXPECT_DOUBLE_EQ(f.lcaption.RectPx().x, 300.5 / 15);
}

TEST_F(Controls, SettingListIndexRaisesClickWithTheNewSelection) {
  ListBox& list = f.Sysmsg;
  for (const char* line : {"a", "b", "c", "d"}) list.AddItem(line);
  std::vector<int> clicks;
  list.OnClick = [&] { clicks.push_back(list.ListIndex()); };
  list.SetListIndex(2);
  list.SetListIndex(2);
  list.SetListIndex(-1);
  EXPECT_EQ(clicks, (std::vector<int>{2, 2, -1}));
  EXPECT_EQ(ErrorNumber([&] { list.SetListIndex(4); }), 380);
  EXPECT_EQ(clicks.size(), 3u);

  list.SetListIndex(1);
  list.AddItem("first", 0);  // the selection follows its row
  EXPECT_EQ(list.ListIndex(), 2);
  EXPECT_EQ(list.Text(), "b");
  EXPECT_EQ(list.NewIndex(), 0);
  list.RemoveItem(0);
  EXPECT_EQ(list.ListIndex(), 1);
  list.RemoveItem(1);  // the selected row goes: no selection
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.List(0), "a");
  EXPECT_EQ(list.List(-1), "");
  EXPECT_EQ(list.List(99), "");
  EXPECT_EQ(ErrorNumber([&] { list.List(-2); }), 381);
  EXPECT_EQ(ErrorNumber([&] { list.RemoveItem(3); }), 5);
  EXPECT_EQ(ErrorNumber([&] { list.AddItem("x", 4); }), 5);
  list.SetItemData(2, 42);
  EXPECT_EQ(list.ItemData(2), 42);
  EXPECT_EQ(ErrorNumber([&] { list.ItemData(3); }), 381);
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(Controls, TopIndexScrollsNoFurtherThanTheLastFullPage) {
  ListBox& list = f.Sysmsg;
  list.SetHeight(3 * list.ItemHeightPx() + 4);  // three rows inside the 2-pixel border
  EXPECT_EQ(list.VisibleRows(), 3);
  for (int i = 0; i < 10; ++i) list.AddItem(std::to_string(i));
  list.SetTopIndex(list.ListCount() - 1);
  EXPECT_EQ(list.TopIndex(), 7);
  list.SetTopIndex(-3);
  EXPECT_EQ(list.TopIndex(), 0);
  list.SetListIndex(5);  // scrolled into view
  EXPECT_EQ(list.TopIndex(), 3);
  list.RemoveItem(9);
  list.RemoveItem(8);
  list.RemoveItem(7);
  EXPECT_EQ(list.TopIndex(), 3);
  list.RemoveItem(6);
  EXPECT_EQ(list.TopIndex(), 3);
  list.RemoveItem(5);
  EXPECT_EQ(list.TopIndex(), 2);
}

TEST_F(Controls, SettingTextRaisesChangeAtOnce) {
  TextBox& chat = f.Chat;
  std::vector<std::string> seen;
  chat.OnChange = [&] { seen.push_back(chat.Text()); };
  chat.SetText("你好");
  EXPECT_EQ(seen, (std::vector<std::string>{"你好"}));
  chat.SetSelStart(2);
  chat.SetText("");
  EXPECT_EQ(seen, (std::vector<std::string>{"你好", ""}));
  EXPECT_EQ(chat.SelStart(), 0);
  chat.SetText("abc");
  chat.SetSelStart(1);
  chat.SetSelLength(5);  // clipped to the text
  EXPECT_EQ(chat.SelLength(), 2);
  EXPECT_EQ(chat.SelText(), "bc");
  chat.SetSelText("好");
  EXPECT_EQ(chat.Text(), "a好");
  EXPECT_EQ(chat.SelStart(), 2);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(Controls, TypedTextGoesThroughKeyPressAndMaxLengthCountsCharacters) {
  TextBox& chat = f.Chat;
  chat.SetVisible(true);
  chat.SetFocus();
  chat.SetMaxLength(4);
  int changes = 0;
  chat.OnChange = [&] { ++changes; };
  chat.OnKeyPress = [&](int& key) {
    if (key == 'q') key = 0;                      // refused by the handler
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';  // changed by it
  };
  desktop.TypeText(f, "aq好好");
  EXPECT_EQ(chat.Text(), "A好好");
  EXPECT_EQ(changes, 3);
  desktop.TypeText(f, "好x");  // the fourth character fits, the fifth does not
  EXPECT_EQ(chat.Text(), "A好好好");
  EXPECT_EQ(changes, 4);
  desktop.KeyPress(f, kKeyBack);  // one character, three bytes
  EXPECT_EQ(chat.Text(), "A好好");
  chat.SetSelStart(0);
  chat.SetSelLength(1);
  desktop.TypeText(f, "z");  // replaces the selection: still within four
  EXPECT_EQ(chat.Text(), "Z好好");
  desktop.PasteText(f, "一二三\r\n四");  // cut to what fits
  EXPECT_EQ(chat.Text(), "Z一好好");
  chat.SetLocked(true);
  desktop.KeyPress(f, kKeyBack);
  desktop.KeyDown(f, kKeyDelete, 0);
  EXPECT_EQ(chat.Text(), "Z一好好");
  chat.SetLocked(false);
  chat.SetMaxLength(0);
  desktop.KeyDown(f, kKeyHome, 0);
  desktop.KeyDown(f, kKeyDelete, 0);
  desktop.KeyPress(f, kKeyReturn);  // one-line box: no line break
  EXPECT_EQ(chat.Text(), "一好好");
  EXPECT_EQ(chat.Length(), 3);
}

TEST_F(Controls, LabelAutoSizeFitsItsCaptionInItsContainersUnit) {
  FixedMetricsFrontEnd fe;
  desktop.SetFrontEnd(&fe);
  f.lcaption.SetAutoSize(true);
  f.lcaption.SetCaption("逐星牌");
  EXPECT_DOUBLE_EQ(f.lcaption.Width(), 3 * 7 * 15.0);
  EXPECT_DOUBLE_EQ(f.lcaption.Height(), 16 * 15.0);
  f.Number.SetWordWrap(true);
  f.Number.SetWidth(21);
  f.Number.SetAutoSize(true);
  f.Number.SetCaption("1234567");  // three to a line: three lines
  EXPECT_DOUBLE_EQ(f.Number.Width(), 21);
  EXPECT_DOUBLE_EQ(f.Number.Height(), 48);
  desktop.SetFrontEnd(nullptr);
}

TEST_F(Controls, OptionButtonsChooseOnePerContainerAndCheckBoxesToggle) {
  std::vector<int> clicks;
  f.Command2.OnClick = [&](int i) { clicks.push_back(i); };
  for (OptionButton& b : f.Command2) b.Move(60 * b.Index(), 0, 50, 20);
  f.Command2.At(1).SetValue(true);
  f.Command2.At(2).SetValue(true);
  EXPECT_FALSE(f.Command2.At(1).Value());
  EXPECT_TRUE(f.Command2.At(2).Value());
  // A click on the chosen one still raises Click; the right button never does.
  desktop.MouseDown(f, 130, 10, kLeftButton, 0);
  desktop.MouseUp(f, 130, 10, kLeftButton, 0);
  desktop.MouseDown(f, 10, 10, kRightButton, 0);
  desktop.MouseUp(f, 10, 10, kRightButton, 0);
  EXPECT_EQ(clicks, (std::vector<int>{1, 2, 2}));

  int checks = 0;
  f.Check1.OnClick = [&] { ++checks; };
  f.Check1.Move(0, 100, 50, 20);
  desktop.MouseDown(f, 10, 110, kLeftButton, 0);
  desktop.MouseUp(f, 10, 110, kLeftButton, 0);
  EXPECT_EQ(f.Check1.Value(), 1);
  f.Check1.SetValue(2);
  desktop.MouseDown(f, 10, 110, kLeftButton, 0);
  desktop.MouseUp(f, 10, 110, kLeftButton, 0);
  EXPECT_EQ(f.Check1.Value(), 0);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(ErrorNumber([&] { f.Check1.SetValue(3); }), 380);
}

struct TimerForm : Form {
  explicit TimerForm(Desktop& d) : Form(d, "MainForm") {
    TimerMusic.SetInterval(500);
    TimerMusic.SetEnabled(false);
    TimerBong.SetInterval(200);
  }
  Timer TimerMusic{*this, "TimerMusic"};
  Timer TimerBong{*this, "TimerBong"};
};

TEST_F(FormsTest, TimerControlsCountOnTheLoopWhileTheirFormIsLoaded) {
  std::vector<std::string> log;
  FormRef<TimerForm> main{desktop};
  loop.Advance(1000);  // nothing exists yet
  main->TimerBong.OnTimer = [&] { log.push_back("bong " + std::to_string(loop.MonoMs())); };
  main->TimerMusic.OnTimer = [&] {
    main->TimerMusic.SetEnabled(false);  // one shot
    log.push_back("music " + std::to_string(loop.MonoMs()));
  };
  loop.Advance(150);
  main->TimerMusic.SetEnabled(true);
  loop.Advance(700);
  EXPECT_EQ(log, (std::vector<std::string>{"bong 1200", "bong 1400", "bong 1600", "music 1650", "bong 1800"}));
  EXPECT_FALSE(main->TimerMusic.Enabled());
  main.Unload();
  loop.Advance(1000);
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(Controls, PaintPictureStretchesMirrorsAndClsClears) {
  f.Pic1.Move(0, 0, 150, 150);  // on the form: twips, 10 × 10 pixels
  const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
  auto two = std::make_shared<kavo::Picture>(2, 1);
  two->at(0, 0) = red;
  two->at(1, 0) = blue;
  PicturePtr pic = two;
  EXPECT_EQ(f.Pic1.Canvas(), nullptr);
  f.Pic1.PaintPicture(pic, 1, 1, 4, 2);  // each source pixel two wide and two high
  const kavo::Picture* canvas = f.Pic1.Canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->width(), 10);
  EXPECT_EQ(canvas->at(0, 1), clear);
  EXPECT_EQ(canvas->at(1, 1), red);
  EXPECT_EQ(canvas->at(2, 2), red);
  EXPECT_EQ(canvas->at(3, 2), blue);
  EXPECT_EQ(canvas->at(4, 1), blue);
  EXPECT_EQ(canvas->at(5, 1), clear);
  EXPECT_EQ(canvas->at(1, 3), clear);
  f.Pic1.PaintPicture(pic, 8, 5, -2, 1);  // negative width: mirrored, ending at x 8
  EXPECT_EQ(f.Pic1.Canvas()->at(6, 5), blue);
  EXPECT_EQ(f.Pic1.Canvas()->at(7, 5), red);
  f.Pic1.PaintPicture(pic, 0, 8, 1, 1, 1, 0, 1, 1);  // the source's second pixel only
  EXPECT_EQ(f.Pic1.Canvas()->at(0, 8), blue);
  f.Pic1.Cls();
  EXPECT_EQ(f.Pic1.Canvas(), nullptr);
}

TEST_F(Controls, FormPaintPictureTakesTwipsForBothRectangles) {
  // A 46 × 220 pixel skin whose right column (pixels 38..45) is green.
  auto skin = std::make_shared<kavo::Picture>(46, 220, Rgba{9, 9, 9, 255});
  for (int y = 0; y < 220; ++y)
    for (int x = 38; x < 46; ++x) skin->at(x, y) = Rgba{0, 200, 0, 255};
  f.PaintPicture(skin, 15360 - 120, 300, 120, 11520 - 420, 570, 300, 120, 2880);
  const kavo::Picture* canvas = f.Canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->at(1016, 20), (Rgba{0, 200, 0, 255}));
  EXPECT_EQ(canvas->at(1023, 759), (Rgba{0, 200, 0, 255}));
  EXPECT_EQ(canvas->at(1015, 20), (Rgba{}));
  EXPECT_EQ(canvas->at(1016, 760), (Rgba{}));
  EXPECT_EQ(ErrorNumber([&] { f.PaintPicture(skin, 0, 0, {}, {}, {}, {}, {}, {}, 0x008800C6); }), 5);
}

TEST_F(Controls, TransparentPixelsLeaveWhatIsBelow) {
  f.Pic1.Move(0, 0, 60, 15);
  f.Pic1.PaintPicture(MakePicture(4, 1, {1, 2, 3, 255}), 0, 0);
  auto holes = std::make_shared<kavo::Picture>(4, 1, Rgba{9, 9, 9, 255});
  holes->at(1, 0) = Rgba{};
  f.Pic1.PaintPicture(holes, 0, 0);
  EXPECT_EQ(f.Pic1.Canvas()->at(0, 0), (Rgba{9, 9, 9, 255}));
  EXPECT_EQ(f.Pic1.Canvas()->at(1, 0), (Rgba{1, 2, 3, 255}));
}

}  // namespace
}  // namespace kavo::forms::testing
