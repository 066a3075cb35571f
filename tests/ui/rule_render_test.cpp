// The rules window through the Qt front end offscreen, with the rules file the build puts beside
// the program: the text inks only the text area, over the window's picture; CR LF and LF line
// ends show the same lines. Written to PNG files for a look, at both scales.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/qt/render.h"
#include "platform/text/gbk.h"
#include "services/sound_paths.h"
#include "tests/cardplay/play_fixture.h"
#include "tests/support/render_pixels.h"
#include "tests/ui/qt_measure.h"
#include "ui/rule.h"

namespace kavo {
namespace {

using testing::Near;
using testing::Of;

std::string OutFile(const std::string& name) { return std::string(KAVO_RENDER_OUT_DIR) + "/" + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RulesRender : public testing::PlayTest, public ::testing::WithParamInterface<float> {
 protected:
  RulesRender() : PlayTest(GetParam(), true) { f.desktop.SetFrontEnd(&measure_); }
  ~RulesRender() override { f.desktop.SetFrontEnd(nullptr); }
  void WriteRules(const std::string& bytes) { std::ofstream(ProgramFile(c(), "\\rule.ini"), std::ios::binary) << bytes; }
  QImage Render(const std::string& png) {
    rule& r = *c().forms.rule;
    r.Show();
    QImage img = qt::RenderForm(r);
    if (!png.empty()) EXPECT_TRUE(img.save(QString::fromStdString(OutFile(png)), "PNG"));
    return img;
  }
  testing::QtMeasure measure_;
};

TEST_P(RulesRender, TheBuiltRulesInkOnlyTheTextAreaOverTheWindowsPicture) {
  const std::string shipped = ReadFile(KAVO_RULE_INI);
  ASSERT_FALSE(shipped.empty());
  ASSERT_NE(shipped.find("\r\n"), std::string::npos) << "CR LF line ends";
  WriteRules(shipped);
  const QImage img = Render(std::string("rules-") + (GetParam() < 1 ? "0.78125" : "1.0") + ".png");
  rule& r = *c().forms.rule;
  ASSERT_EQ(img.width(), 345);
  ASSERT_EQ(img.height(), 537);
  EXPECT_EQ(r.Label2.Caption(), GbkToUtf8(shipped));

  const Picture& back = *r.Picture();
  const Picture& close = *r.Image_close.Picture();
  int inked = 0, strays = 0;
  for (int y = 0; y < 537; ++y)
    for (int x = 0; x < 345; ++x) {
      // The close button's picture lies over the window's, where it is not see-through.
      const bool onClose = x >= 310 && x < 331 && y >= 11 && y < 32 && close.at(x - 310, y - 11).a == 255;
      const QColor want = onClose ? Of(close, x - 310, y - 11) : Of(back, x, y);
      const bool same = Near(img.pixelColor(x, y), want);
      const bool inText = x >= 16 && x < 16 + 309 && y >= 56 && y < 56 + 460;
      if (inText && !same) ++inked;
      if (!inText && !same) ++strays;
    }
  EXPECT_EQ(strays, 0);
  EXPECT_GT(inked, 2000);
  // The text runs down most of the area: ink in its lower half too.
  int low = 0;
  for (int y = 56 + 230; y < 56 + 460; ++y)
    for (int x = 16; x < 325; ++x)
      if (!Near(img.pixelColor(x, y), Of(back, x, y))) ++low;
  EXPECT_GT(low, 200);

  // Centred over the table window.
  const MainForm& table = m();
  EXPECT_DOUBLE_EQ(r.Left(), table.Left() + (table.Width() - r.Width()) / 2);
  EXPECT_DOUBLE_EQ(r.Top(), table.Top() + (table.Height() - r.Height()) / 2);
}

TEST_P(RulesRender, CrLfAndLfShowTheSameLines) {
  const std::string text = "第一条：四人一桌。\n第二条：黑色A为一方。\n\n第四条：先出完者胜。";
  std::string crlf;
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  WriteRules(Utf8ToGbk(crlf));
  const QImage withCrLf = Render("");
  c().forms.rule.Unload();
  WriteRules(Utf8ToGbk(text));
  const QImage withLf = Render("");
  EXPECT_TRUE(withCrLf == withLf);
  // Four lines, the third empty: three bands of ink rows, the third one line further down.
  const Picture& back = *c().forms.rule->Picture();
  std::vector<int> bandTops;
  bool inBand = false;
  for (int y = 56; y < 56 + 460; ++y) {
    bool ink = false;
    for (int x = 16; x < 325 && !ink; ++x) ink = !Near(withLf.pixelColor(x, y), Of(back, x, y));
    if (ink && !inBand) bandTops.push_back(y);
    inBand = ink;
  }
  ASSERT_EQ(bandTops.size(), 3u);
  const int line = bandTops[1] - bandTops[0];
  EXPECT_GT(line, 8);
  EXPECT_EQ(bandTops[2] - bandTops[1], 2 * line);
}

INSTANTIATE_TEST_SUITE_P(BothScales, RulesRender, ::testing::Values(1.0f, 0.78125f));

}  // namespace
}  // namespace kavo
