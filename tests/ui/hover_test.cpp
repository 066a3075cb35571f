// The table's picture buttons under the pointer: each lights up once, and the surfaces around the
// buttons put the normal pictures back; the wealth badge's tooltip; the pass bubbles' pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/cardplay/hand_fixture.h"
#include "tests/cardplay/play_fixture.h"
#include "ui/hover.h"
#include "ui/information.h"

namespace kavo {
namespace {

using testing::ShowsPicture;

class Hover : public testing::PlayTest {
 protected:
  explicit Hover(float scale = 1.0f) : PlayTest(scale, true) {
    // The buttons of a turn and of a call, shown as when they are offered.
    for (forms::Image& button : m().Operation) Offer(button);
    for (forms::Image& button : m().jiaoPai) Offer(button);
    c().game.g_bBidding = true;
  }
  static void Offer(forms::Image& button) {
    button.SetEnabled(true);
    button.SetVisible(true);
    button.ZOrder(0);
  }
  // The pointer moves over a control, at its middle, as the front end reports it.
  void Over(const forms::Control& control) {
    const forms::RectF r = control.RectPx();
    f.desktop.MouseMove(m(), r.x + r.w / 2, r.y + r.h / 2, 0, 0);
  }
  // Over the bare table, the bottom bar, the phrase panel and the top bar, clear of any button.
  void OverTable() { f.desktop.MouseMove(m(), 500, 300, 0, 0); }
  void OverBottomBar() { f.desktop.MouseMove(m(), BareSpot(m().imgDilan).x, BareSpot(m().imgDilan).y, 0, 0); }
  void OverPhrasePanel() { f.desktop.MouseMove(m(), BareSpot(m().imgLocation).x, BareSpot(m().imgLocation).y, 0, 0); }
  // A point of a surface that no control on it covers.
  struct Spot {
    double x, y;
  };
  Spot BareSpot(const forms::Control& surface) {
    const forms::RectF r = surface.RectPx();
    for (double y = r.y + r.h - 2; y > r.y; y -= 3)
      for (double x = r.x + 2; x < r.x + r.w; x += 3)
        if (m().HitTest(x, y) == &surface) return {x, y};
    ADD_FAILURE() << surface.Name() << " is covered everywhere";
    return {0, 0};
  }
  void OverTopBar() { f.desktop.MouseMove(m(), 300, 3, 0, 0); }
  std::uint32_t Draws() { return f.process.Random().Seed(); }
};

TEST_F(Hover, TheTableAndTheTopBarLieWhereTheTestsPointAtThem) {
  EXPECT_EQ(m().HitTest(500, 300), &m().Pic1);
  EXPECT_EQ(m().HitTest(300, 3), &m().imgDinglan);
}

TEST_F(Hover, EachButtonLightsOnceAndOnlyItsSurfacesPutItBack) {
  MainForm& t = m();
  TableState& s = c().table;
  enum Surface { kTable = 1, kBottomBar = 2, kPhrasePanel = 4 };
  struct Case {
    const char* what;
    forms::Image& button;
    int normal, hover;
    int restoredBy;  // the surfaces that put the normal picture back
    std::function<bool()> flag;
  };
  const Case cases[] = {
      {"发送", t.AnNiu.At(0), 150, 151, kTable | kBottomBar, [&] { return s.g_vAnNiuHover[0]; }},
      {"聊天", t.AnNiu.At(1), 152, 153, kTable | kBottomBar, [&] { return s.g_vAnNiuHover[1]; }},
      {"隐藏", t.AnNiu.At(4), 160, 161, kTable | kBottomBar, [&] { return s.g_vAnNiuHover[4]; }},
      {"退出", t.AnNiu.At(8), 168, 169, kTable | kBottomBar, [&] { return s.g_vAnNiuHover[8]; }},
      {"提示", t.Operation.At(1), 181, 182, kTable | kBottomBar, [&] { return s.g_vOperationHover[1]; }},
      {"过", t.Operation.At(2), 184, 185, kTable | kBottomBar, [&] { return s.g_vOperationHover[2]; }},
      {"上一轮", t.Operation.At(4), 189, 190, kTable | kBottomBar, [&] { return s.g_vOperationHover[4]; }},
      {"亮牌", t.jiaoPai.At(0), 514, 513, kTable | kBottomBar, [&] { return s.g_bJiaoPaiHover[0]; }},
      {"放弃", t.jiaoPai.At(1), 511, 510, kTable | kBottomBar, [&] { return s.g_bJiaoPaiHover[1]; }},
      {"仓库", t.Bank, 450, 451, kTable | kPhrasePanel, [&] { return t.m_bBankHover; }},
      {"短语1", t.imgword1, 506, 508, kPhrasePanel, [&] { return s.g_bWord1Hover; }},
      {"短语2", t.imgword2, 507, 509, kPhrasePanel, [&] { return s.g_bWord2Hover; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.button.ZOrder(0);  // the call buttons stand where the play buttons do
    Over(k.button);
    EXPECT_TRUE(ShowsPicture(k.button, k.hover));
    EXPECT_TRUE(k.flag());
    // More moves over it load nothing: the same picture, no draw of the generator.
    const PicturePtr lit = k.button.Picture();
    const std::uint32_t draws = Draws();
    Over(k.button);
    Over(k.button);
    EXPECT_EQ(k.button.Picture(), lit);
    EXPECT_EQ(Draws(), draws);

    // The top bar never restores; the others in turn, those that do not restore it first.
    OverTopBar();
    const std::pair<int, std::function<void()>> surfaces[] = {
        {kBottomBar, [&] { OverBottomBar(); }}, {kPhrasePanel, [&] { OverPhrasePanel(); }}, {kTable, [&] { OverTable(); }}};
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& [surface, move] : surfaces) {
        const bool restores = (k.restoredBy & surface) != 0;
        if (restores != (pass == 1)) continue;
        move();
        if (!restores) {
          EXPECT_TRUE(ShowsPicture(k.button, k.hover)) << "surface " << surface;
          continue;
        }
        EXPECT_TRUE(ShowsPicture(k.button, k.normal)) << "surface " << surface;
        EXPECT_FALSE(k.flag());
        break;
      }
    EXPECT_FALSE(k.flag());
    // Once back, a surface loads nothing more.
    const std::uint32_t rest = Draws();
    OverTable();
    OverPhrasePanel();
    OverBottomBar();
    EXPECT_EQ(Draws(), rest);
  }
}

TEST_F(Hover, TwoToolbarButtonsStayLitUntilOneRestorePutsBothBack) {
  Over(m().AnNiu.At(3));
  Over(m().AnNiu.At(6));
  EXPECT_TRUE(ShowsPicture(m().AnNiu.At(3), 159));
  EXPECT_TRUE(ShowsPicture(m().AnNiu.At(6), 165));
  OverBottomBar();
  EXPECT_TRUE(ShowsPicture(m().AnNiu.At(3), 158));
  EXPECT_TRUE(ShowsPicture(m().AnNiu.At(6), 164));
}

TEST_F(Hover, BothCallButtonsLitAreBothPutBackByOneRestore) {
  Over(m().jiaoPai.At(0));
  Over(m().jiaoPai.At(1));
  OverTable();
  EXPECT_TRUE(ShowsPicture(m().jiaoPai.At(0), 514));
  EXPECT_TRUE(ShowsPicture(m().jiaoPai.At(1), 511));
  EXPECT_FALSE(c().table.g_bJiaoPaiHover[0] || c().table.g_bJiaoPaiHover[1]);
  // And each lights again at the next offer.
  Over(m().jiaoPai.At(1));
  EXPECT_TRUE(ShowsPicture(m().jiaoPai.At(1), 510));
}

TEST_F(Hover, TheCallButtonsStayDarkWhileNoCallIsAskedFor) {
  c().game.g_bBidding = false;
  const std::uint32_t draws = Draws();
  for (int k = 0; k <= 1; ++k) {
    Over(m().jiaoPai.At(k));
    EXPECT_FALSE(c().table.g_bJiaoPaiHover[k]);
  }
  EXPECT_TRUE(ShowsPicture(m().jiaoPai.At(0), 514));
  EXPECT_TRUE(ShowsPicture(m().jiaoPai.At(1), 511));
  EXPECT_EQ(Draws(), draws);
}

TEST_F(Hover, TheStartButtonTakesItsPairAnewAtEachHoverAndRestore) {
  forms::Image& start = m().AnNiu.At(2);
  struct Case {
    const char* what;
    bool firstStart;
    int handNo;
    int hover;
  };
  for (const Case& k : {Case{"first start, no hand yet: 开始", true, 0, 155}, Case{"a hand has ended: 继续", true, 1, 157},
                        Case{"not the first start: 继续", false, 0, 157}}) {
    SCOPED_TRACE(k.what);
    c().session.g_bFirstStart = k.firstStart;
    c().game.g_nHandNo = static_cast<std::int16_t>(k.handNo);
    Over(start);
    EXPECT_TRUE(ShowsPicture(start, k.hover));
    OverTable();
    EXPECT_TRUE(ShowsPicture(start, k.hover - 1));
  }
  // Lit as 开始, then the first hand ends: the restore puts back 继续's normal picture.
  c().session.g_bFirstStart = true;
  c().game.g_nHandNo = 0;
  Over(start);
  c().game.g_nHandNo = 1;
  OverTable();
  EXPECT_TRUE(ShowsPicture(start, 156));
}

TEST_F(Hover, TheTableAndTheBottomBarHideThePlayerCardThePhrasePanelDoesNot) {
  Information& card = *c().forms.Information;
  card.Show();
  OverPhrasePanel();
  EXPECT_TRUE(card.Visible());
  OverBottomBar();
  EXPECT_FALSE(card.Visible());
  card.Show();
  OverTable();
  EXPECT_FALSE(card.Visible());
  card.Show();
  OverTopBar();
  EXPECT_FALSE(card.Visible());
}

class SmallHover : public Hover {
 protected:
  SmallHover() : Hover(0.78125f) {}
};

TEST_F(SmallHover, TheToolbarTakesTheSmallPicturesButSendKeepsItsLargeOnes) {
  ASSERT_LT(c().settings.g_sngScaleX, 1.0f);
  Over(m().AnNiu.At(3));
  EXPECT_TRUE(ShowsPicture(m().AnNiu.At(3), 290));
  Over(m().AnNiu.At(0));
  EXPECT_TRUE(ShowsPicture(m().AnNiu.At(0), 151));
  OverTable();
  EXPECT_TRUE(ShowsPicture(m().AnNiu.At(3), 289));
  EXPECT_TRUE(ShowsPicture(m().AnNiu.At(0), 150));
  // The play buttons have one set for both scales.
  m().Operation.At(0).ZOrder(0);
  Over(m().Operation.At(0));
  EXPECT_TRUE(ShowsPicture(m().Operation.At(0), 179));
}

TEST_F(Hover, TheWealthTooltipNamesTheMultiplierOnlyInARoomThatHasOne) {
  MainForm& t = m();
  t.Imgwealth.SetVisible(true);
  t.lbwealth.SetVisible(true);
  t.lbwealth.ZOrder(0);
  t.lbwealth.SetCaption("3");
  c().game.isWealthMutiple = 0;
  Over(t.Imgwealth);
  Over(t.lbwealth);
  EXPECT_EQ(t.Imgwealth.ToolTipText(), "");
  EXPECT_EQ(t.lbwealth.ToolTipText(), "");
  c().game.isWealthMutiple = 3;
  Over(t.lbwealth);
  EXPECT_EQ(t.Imgwealth.ToolTipText(), "财富加倍 ×3");
  EXPECT_EQ(t.lbwealth.ToolTipText(), "财富加倍 ×3");
  // Back to a room without: the tips stay as they were.
  t.lbwealth.SetCaption("5");
  c().game.isWealthMutiple = 0;
  Over(t.Imgwealth);
  EXPECT_EQ(t.Imgwealth.ToolTipText(), "财富加倍 ×3");
}

TEST_F(Hover, ThePassBubblesOfTheOtherSeatsComeToTheFront) {
  SetSpeakBubblePictures(c());
  const int ids[] = {232, 235, 238};
  for (int p = 1; p <= 3; ++p) EXPECT_TRUE(ShowsPicture(m().Speak.At(p), ids[p - 1])) << p;
  EXPECT_TRUE(testing::StackedInOrder({&m().cardImage3.At(0), &m().Speak.At(1), &m().Speak.At(2), &m().Speak.At(3)}));
}

}  // namespace
}  // namespace kavo
