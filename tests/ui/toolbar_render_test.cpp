// The toolbar and the keys through the Qt front end: the table after Start (the own ready mark and
// 继续 at their places, at both scales, written to PNG files for a look), and Alt then C and Esc
// pressed on the table surface of a shown table window. The QApplication comes from the front-end
// tests' main.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <string>

#include "core/client.h"
#include "frontend/qt/qt_loop.h"
#include "frontend/qt/render.h"
#include "frontend/qt/window_host.h"
#include "platform/net/fake_socket.h"
#include "platform/process/vb_convert.h"
#include "platform/sound/recording_device.h"
#include "services/pictures.h"
#include "tests/support/chat_table.h"
#include "tests/support/client_fixture.h"
#include "tests/support/qt_client.h"
#include "tests/support/render_pixels.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using testing::Near;
using testing::Of;
using testing::Pixel;

constexpr int kStart = 2;

void Save(const QImage& image, const std::string& name) {
  EXPECT_TRUE(image.save(QString::fromStdString(std::string(KAVO_RENDER_OUT_DIR) + "/" + name), "PNG"));
}

// Near enough for a picture stretched by a fraction, whose pixels the front end blends.
bool Close(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 48;
}

// How many of the picture's opaque pixels (every second one) the image shows with the picture's
// top left at (left, top) and the picture stretched over width x height pixels; and how many were
// looked at.
std::pair<int, int> Showing(const QImage& image, const Picture& pic, double left, double top, double width,
                            double height, bool exact = true) {
  int looked = 0, shown = 0;
  for (int y = 1; y + 1 < static_cast<int>(height); y += 2)
    for (int x = 1; x + 1 < static_cast<int>(width); x += 2) {
      const int px = static_cast<int>(x * pic.width() / width), py = static_cast<int>(y * pic.height() / height);
      if (pic.at(px, py).a < 255) continue;
      ++looked;
      const QColor want = Of(pic, px, py);
      if (exact) {
        shown += Near(Pixel(image, left + x, top + y), want) ? 1 : 0;
        continue;
      }
      // A stretched picture may land a pixel off where its place has a fraction.
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = Close(Pixel(image, left + x + dx, top + y + dy), want);
      shown += near ? 1 : 0;
    }
  return {shown, looked};
}

class StartRender : public testing::ChatTable, public ::testing::WithParamInterface<float> {
 protected:
  StartRender() : ChatTable(GetParam(), /*started=*/true) {}
  std::string Suffix() const { return GetParam() < 1 ? "-small" : ""; }
};

TEST_P(StartRender, TheReadyMarkAndContinueShowAtTheirPlaces) {
  m().SetWindowState(forms::kWindowNormal);
  // The user announced by the server, not ready yet; the mark's picture is the one the user
  // information loads for the user's coins.
  SetPictureFromRes(c(), vb::CInt(c().pics.g_sReadyPics[0]), "GIF", m().OK.At(0));
  c().game.g_bAnNiuState[2] = false;
  const QImage before = qt::RenderForm(m());
  AnNiu_Click(c(), kStart);
  const QImage after = qt::RenderForm(m());
  Save(after, "toolbar-after-start" + Suffix() + ".png");

  const forms::RectF mark = m().OK.At(0).VisibleRectPx();
  const Picture ready = testing::Resource(vb::CInt(c().pics.g_sReadyPics[0]));
  const auto [markShown, markLooked] = Showing(after, ready, mark.x, mark.y, ready.width(), ready.height());
  EXPECT_GT(markLooked, 50);
  EXPECT_GT(markShown, markLooked * 9 / 10);
  EXPECT_LT(Showing(before, ready, mark.x, mark.y, ready.width(), ready.height()).first, markLooked / 2);

  // The button's two pictures differ only in their words: each render matches its own picture
  // better than the other one.
  const forms::RectF button = m().AnNiu.At(2).VisibleRectPx();
  const Picture goOn = testing::Resource(vb::CInt(c().pics.g_sAnNiuPics[6]));
  const Picture start = testing::Resource(vb::CInt(c().pics.g_sAnNiuPics[4]));
  const auto match = [&](const QImage& image, const Picture& pic) {
    return Showing(image, pic, button.x, button.y, button.w, button.h, /*exact=*/false);
  };
  const auto [goOnAfter, looked] = match(after, goOn);
  EXPECT_GT(looked, 100);
  EXPECT_GT(goOnAfter, looked * 9 / 10);
  EXPECT_GT(goOnAfter, match(after, start).first);
  EXPECT_GT(match(before, start).first, match(before, goOn).first);
}

INSTANTIATE_TEST_SUITE_P(BothScales, StartRender, ::testing::Values(1.0f, 0.78125f));

// A shown table window through the front end: a click on the felt gives the surface the focus,
// then the keys arrive as Qt key events.
TEST(TableKeysThroughQt, AltThenCShowsTheChatHistoryAndEscTheLeaveConfirmation) {
  testing::QtClientFixture f;
  winmsg::Window lobby{f.bus, "云杉棋苑"};
  lobby.SetWndProc([](winmsg::Window&, std::uint32_t, std::uint64_t, std::uint64_t) { return std::int64_t{0}; });
  auto socket = std::make_unique<FakeSocket>();
  FakeSocket& ws = *socket;
  MainForm& m = f.Start(std::move(socket), "acc$key$127.0.0.1$5000$Room$0$$0$$$0$云杉棋苑$$0$0$");
  Client* client = f.client.get();
  ws.AcceptConnect();
  m.SetWindowState(forms::kWindowNormal);
  f.loop.DoEvents();
  QWidget* window = f.host.WindowOf(m);
  ASSERT_NE(window, nullptr);

  const auto send = [window](QEvent& e) { QApplication::sendEvent(window, &e); };
  // The felt left of the own hand: nothing lies there.
  const forms::RectF table = m.Pic1.VisibleRectPx();
  const QPointF felt(table.x + table.w * 0.2, table.y + table.h * 0.55);
  const auto clickFelt = [&] {
    QMouseEvent press(QEvent::MouseButtonPress, felt, window->mapToGlobal(felt), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    send(press);
    QMouseEvent release(QEvent::MouseButtonRelease, felt, window->mapToGlobal(felt), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    send(release);
  };
  clickFelt();
  ASSERT_TRUE(m.Pic1.HasFocus());
  const auto key = [&send](int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
    send(down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
    send(up);
  };

  key(Qt::Key_Alt, Qt::AltModifier, QString());
  EXPECT_FALSE(client->forms.Talk.IfLoaded() && client->forms.Talk->Visible());
  key(Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
  ASSERT_TRUE(client->forms.Talk.IfLoaded());
  EXPECT_TRUE(client->forms.Talk->Visible());
  EXPECT_NE(f.host.WindowOf(*client->forms.Talk), nullptr);

  // The history came up in front; back on the table, Esc.
  clickFelt();
  ASSERT_TRUE(m.Pic1.HasFocus());
  key(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
  ASSERT_TRUE(client->forms.frmExit.IfLoaded());
  EXPECT_TRUE(client->forms.frmExit->Visible());
  EXPECT_NE(f.host.WindowOf(*client->forms.frmExit), nullptr);
}

}  // namespace
}  // namespace kavo
