// The client in this process at the test table, rendered as the front end draws it: the seed deals
// the user two wild fives, a ten, a jack and a queen, and the user leads first. Raising the ten, the
// jack and a wildcard gives two readings (9-10-J and 10-J-Q), so the wildcard choice window opens;
// the user then either picks the second reading (the wildcard stands in for the queen) or lets the
// turn time run out (the window closes and the lead goes out by itself: the wild pair). The table
// mid-hand and the settlement board are written to PNG files at both scales and checked at a few
// pixels; then the Ready and the second deal follow.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "cardplay/hand_model.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "frontend/qt/render.h"
#include "tests/core/in_process_client.h"
#include "tests/peers/test_table.h"
#include "tests/support/render_pixels.h"
#include "tests/ui/qt_measure.h"
#include "ui/frm_select.h"
#include "ui/illegal_play_notice.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using namespace std::chrono_literals;

// Near enough for a picture drawn stretched (its pixels are blended with their neighbours).
bool Close(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 40;
}

struct Mode {
  const char* name;
  float scale;
  bool pick;  // pick the second reading; otherwise the turn time runs out with the window open
};
void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class TestTableRender : public testing::InProcessClient, public ::testing::WithParamInterface<Mode> {
 protected:
  TestTableRender() : InProcessClient("云杉棋苑") {
    f.desktop.SetFrontEnd(&measure);
    if (GetParam().scale < 1) f.desktop.SetScreen({800 * 15.0, 600 * 15.0, 15, 15});
  }
  ~TestTableRender() override {
    if (table) table->Stop();
    if (run.joinable()) run.join();
    f.desktop.SetFrontEnd(nullptr);
  }

  void StartTable() {
    peers::TestTableOptions o;
    o.seed = 231;
    o.cardsPerSeat = 5;
    o.think = 0ms;
    o.firstDeal = 0ms;
    o.turnSeconds = 2;
    o.hands = 2;
    o.userPatience = 60s;
    table = std::make_unique<peers::TestTable>(server, o, log);
    run = std::thread([this] { table->Run(); });
    Start("try$key$127.0.0.1$" + std::to_string(server.Port()) + "$测试房间$0$$0$$$0$云杉棋苑$$0$0$");
  }

  QImage Render(forms::Form& form, const std::string& name) {
    QImage img = qt::RenderForm(form);
    const std::string path = std::string(KAVO_RENDER_OUT_DIR) + "/table-" + name + "-" +
                             (GetParam().scale < 1 ? "0.78125" : "1.0") + "-" + (GetParam().pick ? "pick" : "timeout") +
                             ".png";
    EXPECT_TRUE(img.save(QString::fromStdString(path), "PNG")) << path;
    return img;
  }

  // Runs the client on until done, pressing for the user when its turn comes as a player would: its
  // lowest group when it leads, else the hint's first play, else (no hint, or one the rules refuse)
  // the pass button; so its turns never run out and its boards are shown.
  bool PlayOn(const std::function<bool()>& done) {
    return RunUntil(
        [&] {
          GameState& g = c().game;
          if (g.g_bMyTurn && g.g_bMayPlayCards) {
            if (g.g_bMustLead) {
              SuggestLead(c());
              PlaySelectedCards(c(), 0);
            } else {
              Operation_Click(c(), 1);
              if (c().table.g_nHintCount > 0) Operation_Click(c(), 0);
              if (g.g_bMayPlayCards) {
                if (frmSelect* choice = c().forms.frmSelect.IfLoaded()) choice->lbCancel_Click();
                if (ChuPai* notice = c().forms.ChuPai.IfLoaded()) notice->Hide();
                LowerOwnHand(c());
                Operation_Click(c(), 2);
              }
            }
          }
          return done();
        },
        50);
  }

  // Everything the table logged (it stops first: its thread writes the log).
  std::string StopAndLog() {
    table->Stop();
    if (run.joinable()) run.join();
    return log.str();
  }

  // The slots of the user's hand holding these own ranks (wild or not as asked), one each.
  std::vector<int> Slots(std::initializer_list<std::pair<int, bool>> wanted) {
    const SeatRecord& own = c().table.custom[0];
    std::vector<int> slots;
    for (const auto& [rank, wild] : wanted)
      for (int k = 0; k < own.count; ++k) {
        const std::int32_t v = own.slots[static_cast<std::size_t>(k)].value;
        if (CardRank(v) == rank && CardIsWildcard(v) == wild && std::find(slots.begin(), slots.end(), k) == slots.end()) {
          slots.push_back(k);
          break;
        }
      }
    return slots;
  }

  testing::QtMeasure measure;
  std::ostringstream log;  // written by the table's thread; read once it has ended
  std::unique_ptr<peers::TestTable> table;
  std::thread run;
};

TEST_P(TestTableRender, TheWildcardChoiceMidHandTheBoardTheReadyAndTheSecondDeal) {
  const Mode mode = GetParam();
  StartTable();
  MainForm& m = c().Main();
  const double s = mode.scale;

  // The user's free lead, after the call.
  ASSERT_TRUE(RunUntil([&] { return c().game.g_bMyTurn && c().game.g_bMustLead && c().table.custom[0].count == 5; }));
  ASSERT_EQ(c().settings.g_sngScaleX, s);
  const std::vector<int> raised = Slots({{10, false}, {11, false}, {5, true}});
  ASSERT_EQ(raised.size(), 3u);
  for (int k : raised) {
    forms::Image& card = m.cardImage0.At(c().table.custom[0].slots[static_cast<std::size_t>(k)].imageIndex);
    card.SetTop(c().table.g_nHandTop - 20);
  }
  PlaySelectedCards(c(), 0);
  frmSelect* choice = c().forms.frmSelect.IfLoaded();
  ASSERT_TRUE(choice && choice->Visible());
  ASSERT_EQ(c().table.g_nReadingCount, 2);
  EXPECT_EQ(choice->lbSelect.At(0).Caption(), "910J");
  EXPECT_EQ(choice->lbSelect.At(1).Caption(), "10JQ");

  // The table beneath the window, the three cards raised; the window's reading labels on their
  // light orange.
  const QImage beneath = Render(m, "choice");
  for (int k : raised) {
    const CardSlot& slot = c().table.custom[0].slots[static_cast<std::size_t>(k)];
    const forms::Image& card = m.cardImage0.At(slot.imageIndex);
    EXPECT_TRUE(testing::ShowsAt(beneath, *card.Picture(), card.Left(), card.Top(), 10, 10)) << k;
  }
  const QImage window = Render(*choice, "choice-window");
  const forms::Label& first = choice->lbSelect.At(0);
  // (The window's own unit is the twip, 15 to a pixel.)
  EXPECT_TRUE(testing::Near(testing::Pixel(window, first.Left() / 15 + 3, first.Top() / 15 + 3), QColor(0xFF, 0xE0, 0xC0)));

  if (mode.pick) {
    lbSelect_Click(c(), 1);
    ASSERT_TRUE(RunUntil([&] { return table->Report().userStandIns == 1; }));
  } else {
    ASSERT_TRUE(RunUntil([&] { return !c().forms.frmSelect.IfLoaded() && table->Report().userWildPlays == 1; }));
    EXPECT_EQ(table->Report().userStandIns, 0);
  }
  EXPECT_TRUE(m.Enabled());
  // The user's play lies at its place, each wildcard in a frame; the next seat's answer follows.
  const int played = c().table.g_CurPlayImg[0][27];
  ASSERT_EQ(played, mode.pick ? 3 : 2);
  ASSERT_TRUE(PlayOn([&] { return c().table.g_CurPlayImg[1][27] > 0 || m.Speak.At(1).Visible(); }));
  const QImage mid = Render(m, "mid-hand");
  int frames = 0;
  for (int j = 0; j < played; ++j) {
    const forms::Image& card = m.cardImage0.At(c().table.g_CurPlayImg[0][j]);
    ASSERT_TRUE(card.Visible());
    EXPECT_DOUBLE_EQ(card.Top(), c().table.custom[0].anchorTop);
    // Each card's top left corner shows beside the next one; the last card shows whole.
    const bool last = j == played - 1;
    EXPECT_TRUE(testing::ShowsAt(mid, *card.Picture(), card.Left(), card.Top(), last ? card.Width() / 2 : 6, card.Height() / 2))
        << j;
  }
  for (int i = 0; i < 4; ++i) frames += m.imgYqkuang.At(i).Visible() ? 1 : 0;
  EXPECT_EQ(frames, mode.pick ? 1 : 2);
  // The frame around the (last) wildcard has the card's size at either scale, and its border shows.
  const auto& ownFrames = c().table.g_WildFrameImg[0];
  ASSERT_GE(ownFrames[5], 1);
  const forms::Image& frame = m.imgYqkuang.At(ownFrames[static_cast<std::size_t>(ownFrames[5] - 1)]);
  const forms::Image& framed = m.cardImage0.At(c().table.g_CurPlayImg[0][played - 1]);
  EXPECT_DOUBLE_EQ(frame.Left(), framed.Left());
  EXPECT_DOUBLE_EQ(frame.Width(), framed.Width());
  EXPECT_DOUBLE_EQ(frame.Height(), framed.Height());
  const Picture& border = *frame.Picture();
  EXPECT_TRUE(Close(testing::Pixel(mid, frame.Left() + 1, frame.Top() + frame.Height() / 2),
                    testing::Of(border, 1, border.height() / 2)));

  // The hand's end: the board over the table, the other seats' cards face up.
  ASSERT_TRUE(PlayOn([&] { return table->Report().handsSettled == 1 && c().forms.Score->Visible(); }))
      << StopAndLog();
  Score& board = *c().forms.Score;
  const QImage boardImg = Render(board, "board");
  Render(m, "after-board");
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    EXPECT_GT(board.State.At(p).ListCount(), 2);
    EXPECT_GT(board.State.At(p + 4).ListCount(), 0);
    const forms::Image& tou = board.Tou.At(p);
    ASSERT_TRUE(tou.Picture());
    const double px = tou.Picture()->width() / 2.0, py = tou.Picture()->height() / 2.0;
    EXPECT_TRUE(Close(
        testing::Pixel(boardImg, tou.Left() + px * tou.Width() / tou.Picture()->width(),
                       tou.Top() + py * tou.Height() / tou.Picture()->height()),
        testing::Of(*tou.Picture(), static_cast<int>(px), static_cast<int>(py))));
  }

  // The ready clock, the Ready, and the second deal.
  ASSERT_TRUE(PlayOn([&] { return table->Report().handsDealt == 2 && c().table.custom[0].count == 5; }))
      << StopAndLog();
  table->Stop();
  run.join();
  const peers::TestTableReport report = table->Report();
  SCOPED_TRACE(log.str());
  EXPECT_EQ(report.userReadies, 1);
  EXPECT_TRUE(report.problems.empty());
}

INSTANTIATE_TEST_SUITE_P(BothScales, TestTableRender,
                         ::testing::Values(Mode{"PickAtFullScale", 1.0f, true}, Mode{"TimeOutAtSmallScale", 0.78125f, false},
                                           Mode{"TimeOutAtFullScale", 1.0f, false}, Mode{"PickAtSmallScale", 0.78125f, true}),
                         [](const ::testing::TestParamInfo<Mode>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kavo
