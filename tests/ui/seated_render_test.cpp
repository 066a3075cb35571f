// The table as the local test table leaves it, from its real records: the client started from a
// lobby's command line, the records of tests/peers/scripts/try_table.txt dispatched in order (the
// login answer, four users, the user's cards, the left seat's pair with a wildcard), and the window
// rendered at both scales: portraits, names and coins at the seats, the play at its place with the
// wildcard's frame around the wildcard only. Written to PNG files for a look.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/client.h"
#include "core/dispatcher.h"
#include "frontend/qt/qt_convert.h"
#include "frontend/qt/render.h"
#include "platform/picture/gif_decode.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "tests/peers/peer_script.h"
#include "tests/support/client_fixture.h"
#include "tests/ui/qt_measure.h"

namespace kavo {
namespace {

Picture Resource(const std::string& entry) {
  auto bytes = FindResource("GIF", vb::CInt(entry));
  EXPECT_TRUE(bytes) << entry;
  return bytes ? DecodeGif(*bytes).value_or(Picture()) : Picture();
}

QColor Of(const Picture& pic, int x, int y) {
  const Rgba p = pic.at(x, y);
  return QColor(p.r, p.g, p.b);
}

bool Near(const QColor& a, const QColor& b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

// The share of the picture's pixels in the part (fractions x0..x1, y0..y1 of it) that show where
// the picture is drawn stretched over the rectangle as the front end draws a stretched image.
double Match(const QImage& shown, const Picture& pic, double left, double top, double width, double height,
             double x0, double y0, double x1, double y1) {
  QImage want(shown.size(), QImage::Format_ARGB32);
  want.fill(Qt::transparent);
  QPainter painter(&want);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRectF(left, top, width, height), qt::ToQImage(pic));
  painter.end();
  int same = 0, all = 0;
  for (int y = static_cast<int>(top + y0 * height); y < static_cast<int>(top + y1 * height); ++y)
    for (int x = static_cast<int>(left + x0 * width); x < static_cast<int>(left + x1 * width); ++x) {
      const QColor w = want.pixelColor(x, y);
      if (w.alpha() < 255) continue;
      ++all;
      if (Near(shown.pixelColor(x, y), w, 12)) ++same;
    }
  return all ? static_cast<double>(same) / all : 0;
}

struct SeatedTable : testing::ClientFixture {
  explicit SeatedTable(float scale) {
    desktop.SetFrontEnd(&measure);
    if (scale < 1) desktop.SetScreen({800 * 15.0, 600 * 15.0, 15, 15});
    process.SetCommand("try$key$127.0.0.1$5000$测试房间$0$$0$$$0$云杉棋苑$$0$0$");
    c().Main().Load();
    std::ifstream in(KAVO_TRY_TABLE);
    std::stringstream text;
    text << in.rdbuf();
    for (const peers::ScriptStep& step : peers::ParseScript(text.str())) {
      if (step.kind != peers::ScriptStep::Kind::Send) continue;
      GameMessage record(std::span<const std::uint8_t>(step.bytes.data(), step.bytes.size()));
      ProcessServerMsg(c(), record);
      ++records;
    }
    image = qt::RenderForm(c().Main());
    const std::string path = std::string(KAVO_RENDER_OUT_DIR) + "/seated-" + (scale < 1 ? "0.78125" : "1.0") + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  }
  ~SeatedTable() { desktop.SetFrontEnd(nullptr); }

  testing::QtMeasure measure;
  testpeer::LobbyPeer lobby{bus, "云杉棋苑"};
  int records = 0;
  QImage image;
};

class SeatedRender : public ::testing::TestWithParam<float> {};

TEST_P(SeatedRender, FourSeatsAndTheLeftSeatsWildPair) {
  SeatedTable t(GetParam());
  Client& c = t.c();
  MainForm& f = c.Main();
  const double s = c.settings.g_sngScaleX;
  ASSERT_EQ(s, GetParam());
  ASSERT_EQ(t.records, 16);
  ASSERT_EQ(f.WindowState(), forms::kWindowNormal);  // the fourth user brought it up

  // The seats: each portrait drawn at its place, the names and coins from the records.
  const int portraits[4] = {0, 11, 3, 16};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    const forms::Image& tou = f.Tou.At(p);
    ASSERT_TRUE(tou.Visible());
    EXPECT_GT(Match(t.image, Resource(c.pics.g_sAvatarPics[portraits[p]]), tou.Left(), tou.Top(), tou.Width(),
                    tou.Height(), 0.1, 0.1, 0.9, 0.9),
              0.9);
  }
  EXPECT_EQ(f.Nid.At(1).Caption(), "[大侠] 小桃");
  EXPECT_EQ(f.Cash.At(1).Caption(), "61200金币");
  EXPECT_EQ(f.Nid.At(2).Caption(), "[] 老王");
  EXPECT_EQ(f.Cash.At(3).Caption(), "31050金币");

  // The left seat's pair: the nine of clubs, then the wild queen of hearts, at the Part's Left.
  const SeatRecord& left = c.table.custom[1];
  const double w0 = f.cardImage1.At(0).Width();
  const double first = left.anchorLeft + s * 90 * (0.39 + 0.11 * 2);
  const double second = first + s * w0 * 0.22;
  EXPECT_DOUBLE_EQ(f.cardImage1.At(0).Left(), first);
  EXPECT_DOUBLE_EQ(f.cardImage1.At(1).Left(), second);
  const Picture nine = Resource(c.pics.g_sCardPics[9 + 16 * 1]);
  const Picture queen = Resource(c.pics.g_sCardPics[12 + 16 * 2]);
  // The nine shows in the strip the queen leaves free, unframed; the queen shows inside its frame.
  const double cardW = 86 * s, cardH = 118 * s;
  // The nine's corner in the strip the queen leaves free, and the middle of the queen.
  EXPECT_GT(Match(t.image, nine, first, left.anchorTop, cardW, cardH, 0, 0, 0.17, 0.3), 0.97);
  EXPECT_GT(Match(t.image, queen, second, left.anchorTop, cardW, cardH, 0.3, 0.3, 0.7, 0.7), 0.97);
  const forms::Image& frame = f.imgYqkuang.At(0);
  ASSERT_TRUE(frame.Visible());
  EXPECT_DOUBLE_EQ(frame.Left(), second);
  EXPECT_DOUBLE_EQ(frame.Top(), left.anchorTop);
  EXPECT_DOUBLE_EQ(frame.Width(), cardW);  // the card's size at either scale
  EXPECT_DOUBLE_EQ(frame.Height(), cardH);
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(f.imgYqkuang.At(i).Visible());
  // The frame's opaque pixels are drawn over the queen, and nowhere over the nine beside it.
  const Picture framePic = *frame.Picture();
  int opaque = 0, drawn = 0, strip = 0, overNine = 0;
  for (int y = 0; y < framePic.height(); y += 2)
    for (int x = 0; x < framePic.width(); x += 2) {
      if (framePic.at(x, y).a < 250) continue;
      ++opaque;
      const double fx = x * frame.Width() / framePic.width(), fy = y * frame.Height() / framePic.height();
      const QColor want = Of(framePic, x, y);
      if (Near(t.image.pixelColor(static_cast<int>(frame.Left() + fx), static_cast<int>(frame.Top() + fy)), want, 40))
        ++drawn;
      if (fx + 1 < second - first) {
        ++strip;
        if (Near(t.image.pixelColor(static_cast<int>(first + fx), static_cast<int>(frame.Top() + fy)), want, 40))
          ++overNine;
      }
    }
  ASSERT_GT(opaque, 20);
  EXPECT_GT(drawn, opaque / 2);
  ASSERT_GT(strip, 10);
  EXPECT_LT(overNine, strip / 10);
}

INSTANTIATE_TEST_SUITE_P(BothScales, SeatedRender, ::testing::Values(1.0f, 0.78125f));

}  // namespace
}  // namespace kavo
