// Chat through the real front end and the real socket: text composed with an input method and
// sent with Enter reaches the game server byte for byte; a line the server sends shows in the
// ticker and the history; and the chat box and the history look as designed (written to PNG files
// for a look).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "cardplay/layout.h"
#include "core/client.h"
#include "frontend/qt/qt_loop.h"
#include "frontend/qt/render.h"
#include "frontend/qt/window_host.h"
#include "platform/net/tcp_socket.h"
#include "platform/sound/recording_device.h"
#include "platform/text/gbk.h"
#include "services/pictures.h"
#include "tests/core/in_process_client.h"
#include "tests/lobby_peer/lobby_peer.h"
#include "tests/peers/game_server_peer.h"
#include "tests/support/chat_table.h"
#include "tests/support/client_fixture.h"
#include "tests/support/qt_client.h"
#include "ui/talk.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;

constexpr int kLimitMs = 20'000;
constexpr const char* kLobby = "云杉棋苑";

std::string Line(int port) {
  return "acc$key$127.0.0.1$" + std::to_string(port) + "$Room$0$$0$$$0$" + kLobby + "$$0$0$";
}

// A chat record of the table as the client sends it for text: the user's seat byte (0 before any
// seat is known), the text in GBK from byte 16, every other byte 0.
peers::Record ChatRecord(std::uint8_t seat, const std::string& text) {
  peers::Record r{};
  r[3] = 19;
  r[6] = seat;
  const std::string gbk = Utf8ToGbk(text);
  std::copy(gbk.begin(), gbk.end(), r.begin() + 16);
  return r;
}

bool Ink(const QColor& got, const QColor& ground) {
  return std::abs(got.red() - ground.red()) + std::abs(got.green() - ground.green()) + std::abs(got.blue() - ground.blue()) > 120;
}

// How many pixels of the rectangle (pixels of the image) differ clearly from the ground colour.
int InkIn(const QImage& image, QRect r, const QColor& ground) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Ink(image.pixelColor(x, y), ground)) ++n;
  return n;
}

QRect PixelRect(const forms::Control& control) {
  const forms::RectF r = control.VisibleRectPx();
  return QRect(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1, static_cast<int>(r.w) - 2, static_cast<int>(r.h) - 2);
}

void Save(const QImage& image, const std::string& name) {
  EXPECT_TRUE(image.save(QString::fromStdString(std::string(KAVO_RENDER_OUT_DIR) + "/" + name), "PNG"));
}

TEST(ChatThroughQt, AComposedTextAndEnterReachTheServerAsOneRecord) {
  testing::QtClientFixture f;
  testpeer::LobbyPeer lobby{f.bus, kLobby};
  peers::GameServerPeer server;
  qt::QtLoop& loop = f.loop;
  qt::WindowHost& host = f.host;
  MainForm& m = f.Start(std::make_unique<TcpSocket>(loop), Line(server.Port()));
  const auto until = [&](const std::function<bool()>& done) {
    return loop.PumpUntil(done, loop.MonoMs() + kLimitMs);
  };
  ASSERT_TRUE(until([&] { return server.Records().size() == 1; }));  // the login

  m.SetWindowState(forms::kWindowNormal);
  m.Chat.SetFocus();
  loop.DoEvents();
  QWidget* window = host.WindowOf(m);
  ASSERT_NE(window, nullptr);
  const QRect box = PixelRect(m.Chat);
  const QColor black(0, 0, 0);
  const int caretOnly = InkIn(window->grab().toImage(), box.adjusted(3, 3, -3, -3), black);
  // What the input method composes shows at the caret, but is no text of the box yet.
  QInputMethodEvent composing(QStringLiteral("nihao"), {});
  QApplication::sendEvent(window, &composing);
  EXPECT_EQ(m.Chat.Text(), "");
  const QImage shown = window->grab().toImage();
  Save(shown, "chat-composing.png");
  EXPECT_GT(InkIn(shown, box.adjusted(3, 3, -3, -3), black), caretOnly + 40);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("你好"));
  QApplication::sendEvent(window, &commit);
  EXPECT_EQ(m.Chat.Text(), "你好");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(window, &enter);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(window, &release);
  EXPECT_EQ(m.Chat.Text(), "");

  ASSERT_TRUE(until([&] { return server.Records().size() >= 2; }));
  std::this_thread::sleep_for(100ms);
  loop.DoEvents();
  const auto records = server.Records();
  ASSERT_EQ(records.size(), 2u);
  // No seat and no nickname are known yet: the line is "说道： " and the text.
  EXPECT_EQ(records[1], ChatRecord(0, "说道： 你好"));
  EXPECT_EQ(std::vector<std::uint8_t>(records[1].begin() + 23, records[1].begin() + 27),
            (std::vector<std::uint8_t>{0xC4, 0xE3, 0xBA, 0xC3}));
}

// The client in this process on the virtual loop with the real socket, as the login's own test runs it.
class ChatInProcess : public testing::InProcessClient {
 protected:
  ChatInProcess() : InProcessClient(kLobby) {}
  void SetUp() override { Start(Line(server.Port())); }
};

TEST_F(ChatInProcess, AServersLineShowsInTheTickerAndTheHistory) {
  ASSERT_TRUE(RunUntil([&] { return server.Records().size() == 1; }));
  MainForm& m = c().Main();
  m.Sysmsg.At(0).Clear();
  peers::Record line = ChatRecord(4, "对家说道： 今天手气真好");
  server.Send(line);
  ASSERT_TRUE(RunUntil([&] { return m.Sysmsg.At(0).ListCount() > 0; }));
  EXPECT_EQ(m.Sysmsg.At(0).List(0), "对家说道： 今天手气真好");
  EXPECT_EQ(c().forms.Talk->Text1.Items(), std::vector<std::string>{"对家说道： 今天手气真好"});
  EXPECT_TRUE(c().sched.g_vBlinkChat);

  m.SetWindowState(forms::kWindowNormal);
  const QImage table = qt::RenderForm(m);
  Save(table, "chat-ticker.png");
  const QRect ticker = PixelRect(m.Sysmsg.At(0));
  EXPECT_GT(InkIn(table, ticker, QColor(40, 28, 16)), 40);
  EXPECT_EQ(InkIn(table, PixelRect(m.Sysmsg.At(1)), QColor(40, 28, 16)), 0);  // the second line is empty
}

// The chat box and the history windows as drawn, at both scales.
class ChatLooks : public testing::ChatTable, public ::testing::WithParamInterface<float> {
 protected:
  ChatLooks() : ChatTable(GetParam()) {}
  std::string Suffix() const { return GetParam() < 1 ? "-small" : ""; }
};

TEST_P(ChatLooks, TheBoxIsCyanOnBlackAndTheHistoryShowsItsLinesOnItsBrown) {
  m().SetWindowState(forms::kWindowNormal);
  m().Chat.SetText("你好，大家好 hello");
  const QImage table = qt::RenderForm(m());
  Save(table, "chat-box" + Suffix() + ".png");
  const QRect box = PixelRect(m().Chat);
  int black = 0, cyan = 0;
  for (int y = box.top() + 2; y <= box.bottom() - 2; ++y)
    for (int x = box.left() + 2; x <= box.right() - 2; ++x) {
      const QColor p = table.pixelColor(x, y);
      if (p.red() < 30 && p.green() < 30 && p.blue() < 30) ++black;
      if (p.red() < 170 && p.green() > 200 && p.blue() > 200) ++cyan;
    }
  const int inside = (box.width() - 4) * (box.height() - 4);
  EXPECT_GT(black, inside * 6 / 10);
  EXPECT_GT(cyan, 30);

  for (const char* l : {"左家对你说道： 今天手气真好", "你说道： 好牌！"}) c().forms.Talk->Text1.AddItem(l);
  Lbchat_Click(c());
  Talk& talk = *c().forms.Talk;
  const QImage history = qt::RenderForm(talk);
  Save(history, "chat-history" + Suffix() + ".png");
  ASSERT_EQ(history.width(), 317);
  ASSERT_EQ(history.height(), 170);
  const QRect list = PixelRect(talk.Text1);
  const QColor brown(158, 121, 81);
  EXPECT_EQ(history.pixelColor(list.right() - 30, list.bottom() - 4), brown);  // below the lines
  const int rowHeight = static_cast<int>(talk.Text1.ItemHeightPx());
  EXPECT_GT(InkIn(history, QRect(list.left(), list.top(), list.width(), rowHeight), brown), 60);
  EXPECT_GT(InkIn(history, QRect(list.left(), list.top() + rowHeight, list.width(), rowHeight), brown), 40);
}

INSTANTIATE_TEST_SUITE_P(BothScales, ChatLooks, ::testing::Values(1.0f, 0.78125f));

}  // namespace
}  // namespace kavo
