// The own hand under the mouse, through the Qt front end offscreen: presses at pixels of the table
// window raise, lower and play cards and close the small windows; what the table then shows, and
// the illegal-play notice as drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>
#include <memory>

#include "frontend/qt/qt_loop.h"
#include "frontend/qt/render.h"
#include "frontend/qt/window_host.h"
#include "platform/process/vb_convert.h"
#include "services/sound_paths.h"
#include "tests/cardplay/play_fixture.h"
#include "tests/support/render_pixels.h"
#include "tests/support/wave_files.h"
#include "ui/illegal_play_notice.h"

namespace kavo {
namespace {

constexpr std::int32_t Card(int rank, int suit, std::uint8_t id) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) << 24 | rank << 8 | suit);
}
constexpr std::int32_t WildCard(int rank, int suit, std::uint8_t id) { return Card(rank, suit, id) | 1 << 16; }

using testing::Near;
using testing::Of;
using testing::Pixel;
using testing::ShowsAt;

std::string OutFile(const std::string& name) { return std::string(KAVO_RENDER_OUT_DIR) + "/" + name; }

// Ten cards 3 to Q in four suits.
std::vector<std::int32_t> TenCards() {
  std::vector<std::int32_t> hand;
  for (int r = 3; r <= 12; ++r) hand.push_back(Card(r, 1 << (r % 4), static_cast<std::uint8_t>(0x20 + r)));
  return hand;
}

class HandCards : public testing::PlayTest {
 protected:
  explicit HandCards(float scale = 1.0f) : PlayTest(scale, true) {
    for (const char* name : {"sys020.wav", "sys030.wav"}) testing::WriteWave(PkSound(name), testing::Tone(400, 660));
    f.sound.log.clear();
    host_ = std::make_unique<qt::WindowHost>(f.desktop, qtLoop_);
    m().SetWindowState(forms::kWindowNormal);
    QApplication::processEvents();  // the window shown and sized before the first press
    c().table.custom[0].seatMask = 1;
    c().settings.g_bEffectsOn = true;
  }
  ~HandCards() override {
    host_.reset();
    QApplication::processEvents();
  }

  // A press and its release at a pixel of the table window.
  void Press(double x, double y, Qt::MouseButton button) {
    QWidget* w = host_->WindowOf(m());
    ASSERT_TRUE(w);
    const QPointF at(x, y);
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
    qtLoop_.DoEvents();  // throws again what a handler raised
  }
  forms::Image& Slot(int k) { return m().cardImage0.At(c().table.custom[0].slots[k].imageIndex); }
  // A point of the strip of card k that the next card leaves visible, at its middle height.
  void PressStrip(int k, Qt::MouseButton button = Qt::LeftButton) {
    const forms::Image& card = Slot(k);
    Press(card.Left() + 6, card.Top() + card.Height() / 2, button);
  }
  void PressRaisedTop(int k) {
    const forms::Image& card = Slot(k);
    Press(card.Left() + 6, (card.Top() + c().table.g_nHandTop) / 2, Qt::LeftButton);
  }
  std::string PkSound(const char* name) { return ProgramFile(c(), std::string("\\..\\common\\pk\\") + name); }
  // What the sound device heard since the last look: the click sound played once at full volume.
  std::vector<std::string> Heard() { return std::exchange(f.sound.log, {}); }
  std::vector<std::string> Clicked(const char* name) {
    const std::string file = PkSound(name);
    return {"load " + file, "play " + file + " once", "volume " + file + " 0"};
  }
  void ShowPopups() {
    c().forms.huifu->Show();
    c().forms.Talk->Show();
    c().forms.rule->Show();
    c().forms.Score->Show();
    c().forms.Hero->Show();
  }
  std::vector<bool> PopupsShown() {
    return {c().forms.huifu->Visible(), c().forms.Talk->Visible(), c().forms.rule->Visible(),
            c().forms.Score->Visible(), c().forms.Hero->Visible()};
  }
  void HandTheTurn() {
    Connect();
    c().game.g_bLoggedIn = true;
    c().game.g_bMyTurn = true;
    c().game.g_bMayPlayCards = true;
    c().sched.g_nTimeoutCount = 1;
  }

  // The rightmost card raised by a press: its face at its raised top, and in the strip it left
  // the card under it and the felt beside that.
  void CheckRaisedRightmost(const char* png) {
    Deal(TenCards());
    PressStrip(9);
    const forms::Image& card = Slot(9);
    const forms::Image& under = Slot(8);
    const double rest = c().table.g_nHandTop;
    ASSERT_LT(card.Top(), rest);
    const QImage img = qt::RenderForm(m());
    EXPECT_TRUE(img.save(QString::fromStdString(OutFile(png)), "PNG"));
    const Picture face = *card.Picture();
    const int w = face.width(), h = face.height();
    for (int py : {2, h / 3, h - 3}) EXPECT_TRUE(ShowsAt(img, face, card.Left(), card.Top(), w / 2, py)) << py;
    // The strip it left shows what lies beneath: the table as it is with that card away.
    forms::Image& raised = Slot(9);
    raised.SetVisible(false);
    const QImage beneath = qt::RenderForm(m());
    raised.SetVisible(true);
    const int x0 = static_cast<int>(std::ceil(card.Left())), x1 = static_cast<int>(card.Left() + w) - 1;
    const int y0 = static_cast<int>(std::ceil(card.Top() + h)) + 1, y1 = static_cast<int>(rest + h) - 1;
    ASSERT_LT(y0, y1);
    int differ = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) differ += img.pixel(x, y) != beneath.pixel(x, y);
    EXPECT_EQ(differ, 0);
    // And that is the card under it on its left, not a copy of the raised face.
    EXPECT_TRUE(ShowsAt(img, *under.Picture(), under.Left(), rest, static_cast<int>(card.Left() - under.Left()) + 3,
                        static_cast<int>(y0 - rest) + 1));
  }

  // A run 5-7 with a wildcard for the 6 played by a right press on the felt: the faces at the own
  // anchor, the wildcard's own face in its frame, and the seven cards left closed up.
  void CheckPlayedRunWithWildcard(const char* png) {
    std::vector<std::int32_t> hand = TenCards();
    hand[9] = WildCard(12, 1, 0x2C);
    Deal(hand);
    HandTheTurn();
    for (int k : {2, 4, 9}) Raise(k);
    const int played[] = {c().table.custom[0].slots[2].imageIndex, c().table.custom[0].slots[9].imageIndex,
                          c().table.custom[0].slots[4].imageIndex};  // 5, the wildcard as 6, 7
    Press(200, 480, Qt::RightButton);
    ASSERT_EQ(Queued().size(), 1u);
    const QImage img = qt::RenderForm(m());
    EXPECT_TRUE(img.save(QString::fromStdString(OutFile(png)), "PNG"));

    const SeatRecord& own = c().table.custom[0];
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const forms::Image& p = m().cardImage0.At(played[i]);
      EXPECT_EQ(p.Top(), own.anchorTop);
      const Picture& face = *p.Picture();
      // The right end of each card shows only on the last; every card shows its top left corner.
      EXPECT_TRUE(ShowsAt(img, face, p.Left(), p.Top(), 6, 10));
      if (i == 2) {
        EXPECT_TRUE(ShowsAt(img, face, p.Left(), p.Top(), face.width() / 2, face.height() / 2));
      }
    }
    const forms::Image& wild = m().cardImage0.At(played[1]);
    EXPECT_TRUE(Shows(wild, Resource(vb::CInt(c().pics.g_sCardPics[12]))));  // its own face, the queen
    forms::Image& frame = m().imgYqkuang.At(0);
    ASSERT_TRUE(frame.Visible());
    EXPECT_EQ(frame.Left(), wild.Left());
    EXPECT_EQ(frame.Top(), wild.Top());
    // The frame's edge is drawn over the wildcard's face.
    frame.SetVisible(false);
    const QImage unframed = qt::RenderForm(m());
    frame.SetVisible(true);
    int framed = 0;
    for (int y = static_cast<int>(wild.Top()) + 10; y < static_cast<int>(wild.Top() + wild.Height()) - 10; ++y)
      for (int x = static_cast<int>(wild.Left()); x < static_cast<int>(wild.Left()) + 4; ++x)
        framed += img.pixel(x, y) != unframed.pixel(x, y);
    EXPECT_GT(framed, 50);

    ASSERT_EQ(own.count, 7);
    for (int i = 0; i < 7; ++i) {
      SCOPED_TRACE(i);
      const forms::Image& q = m().cardImage0.At(own.slots[i].imageIndex);
      EXPECT_DOUBLE_EQ(q.Left(), own.anchorLeft - (0.11 * 7 + 0.39) * 90 * c().settings.g_sngScaleX + 0.22 * q.Width() * i);
      EXPECT_TRUE(ShowsAt(img, *q.Picture(), q.Left(), q.Top(), 6, 10));
    }
  }

  qt::QtLoop qtLoop_;
  std::unique_ptr<qt::WindowHost> host_;
};

class SmallHandCards : public HandCards {
 protected:
  SmallHandCards() : HandCards(0.78125f) {}
};


TEST_F(HandCards, ALeftPressRaisesTheCardUnderThePointerAndASecondOneLowersIt) {
  Deal(TenCards());
  const std::int16_t rest = c().table.g_nHandTop;
  ASSERT_EQ(rest, 566);
  PressStrip(3);
  EXPECT_DOUBLE_EQ(Slot(3).Top(), 566 - Slot(3).Height() / 5);
  for (int k : {2, 4}) EXPECT_EQ(Slot(k).Top(), rest);
  EXPECT_EQ(Heard(), Clicked("sys020.wav"));
  EXPECT_EQ(c().settings.g_sSoundToPlay, PkSound("sys020.wav"));
  PressRaisedTop(3);
  EXPECT_EQ(Slot(3).Top(), rest);
  const std::vector<std::string> lowered = Heard();
  ASSERT_FALSE(lowered.empty());
  EXPECT_EQ(std::vector<std::string>(lowered.end() - 3, lowered.end()), Clicked("sys030.wav"));
}

TEST_F(SmallHandCards, AtTheSmallScaleTheFifthIsOfTheSmallFace) {
  Deal(TenCards());
  const std::int16_t rest = c().table.g_nHandTop;
  ASSERT_EQ(rest, 442);
  PressStrip(9);
  EXPECT_DOUBLE_EQ(Slot(9).Top(), rest - Slot(9).Height() / 5);
  EXPECT_LT(Slot(9).Height(), 118);
  PressRaisedTop(9);
  EXPECT_EQ(Slot(9).Top(), rest);
}

TEST_F(HandCards, ACardLiftedByTheLeadSuggestionIsLoweredAndALeftoverPictureDoesNothing) {
  Deal(TenCards());
  Slot(5).SetTop(566 - 20);
  PressRaisedTop(5);
  EXPECT_EQ(Slot(5).Top(), 566);
  Heard();
  // A picture from an earlier hand that no slot names any more.
  forms::Image& leftover = m().cardImage0.At(12);
  leftover.Move(80, 566);
  leftover.SetVisible(true);
  Press(100, 600, Qt::LeftButton);
  EXPECT_EQ(leftover.Top(), 566);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(HandCards, WithEffectsOffTheCardMovesSilently) {
  c().settings.g_bEffectsOn = false;
  Deal(TenCards());
  PressStrip(0);
  EXPECT_LT(Slot(0).Top(), 566);
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(c().settings.g_sSoundToPlay.empty());
}

TEST_F(HandCards, ARightPressPlaysOnTheTurnFromACardOrFromTheFelt) {
  ASSERT_EQ(m().HitTest(200, 480), &m().Pic1);  // bare felt
  for (bool onCard : {true, false}) {
    SCOPED_TRACE(onCard ? "on a card" : "on the felt");
    Deal(TenCards());
    HandTheTurn();
    Raise(4);
    c().net.g_lSendRead = c().net.g_lSendWrite = 0;
    if (onCard) PressStrip(7, Qt::RightButton);
    else Press(200, 480, Qt::RightButton);
    EXPECT_EQ(c().sched.g_nTimeoutCount, 0);
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0][17], 1);
    EXPECT_EQ(Queued()[0][20], 0x27 & 0x0F);
    EXPECT_EQ(c().table.custom[0].count, 9);
  }
}

TEST_F(HandCards, WithoutTheTurnNothingPlaysAndTheFeltStillClosesThePopups) {
  Deal(TenCards());
  HandTheTurn();
  c().game.g_bMyTurn = false;
  Raise(4);
  ShowPopups();
  c().sched.g_nTimeoutCount = 1;
  PressStrip(7, Qt::RightButton);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(PopupsShown(), std::vector<bool>(5, true));
  Press(200, 480, Qt::RightButton);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(c().sched.g_nTimeoutCount, 1);
  EXPECT_EQ(PopupsShown(), std::vector<bool>(5, false));
  EXPECT_LT(Slot(4).Top(), 566);
}

TEST_F(HandCards, LoggedOutTheTurnsRightPressLeavesTheBoards) {
  Deal(TenCards());
  HandTheTurn();
  c().game.g_bLoggedIn = false;
  Raise(4);
  ShowPopups();
  Press(200, 480, Qt::RightButton);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(PopupsShown(), (std::vector<bool>{false, false, false, true, true}));
}

TEST_F(HandCards, AMiddlePressOnlyCloses) {
  Deal(TenCards());
  HandTheTurn();
  Raise(4);
  ShowPopups();
  Press(200, 480, Qt::MiddleButton);
  PressStrip(7, Qt::MiddleButton);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(PopupsShown(), std::vector<bool>(5, false));
  EXPECT_EQ(Slot(7).Top(), 566);
}

TEST_F(HandCards, RenderTheRaisedRightmostCard) { CheckRaisedRightmost("hand-raised.png"); }
TEST_F(SmallHandCards, RenderTheRaisedRightmostCard) { CheckRaisedRightmost("hand-raised-small.png"); }
TEST_F(HandCards, RenderARunWithAWildcardPlayedFromTheHand) { CheckPlayedRunWithWildcard("hand-played.png"); }
TEST_F(SmallHandCards, RenderARunWithAWildcardPlayedFromTheHand) {
  CheckPlayedRunWithWildcard("hand-played-small.png");
}

TEST_F(HandCards, RenderTheIllegalPlayNotice) {
  ShowIllegalPlayNotice(c());
  ChuPai& notice = *c().forms.ChuPai;
  const QImage img = qt::RenderForm(notice);
  EXPECT_TRUE(img.save(QString::fromStdString(OutFile("illegal-play-notice.png")), "PNG"));
  ASSERT_EQ(img.width(), 180);
  ASSERT_EQ(img.height(), 63);
  const Picture& art = *notice.Picture();
  int differ = 0;
  for (int y = 0; y < 63; ++y)
    for (int x = 0; x < 180; ++x) differ += !Near(Pixel(img, x, y), Of(art, x, y));
  EXPECT_EQ(differ, 0);  // the picture is the whole notice; the label over its boxes is clear
  EXPECT_EQ(notice.HitTest(136 + 20, 8), &notice.Label1);
}

}  // namespace
}  // namespace kavo
