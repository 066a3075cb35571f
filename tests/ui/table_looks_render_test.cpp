// The seated local test table through the Qt front end offscreen: a toolbar button lit under the
// pointer and dark again on the table, and the previous trick's view and the table three seconds
// later. Written to PNG files for a look, at both scales.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "core/dispatcher.h"
#include "core/game_message.h"
#include "frontend/qt/render.h"
#include "platform/process/vb_convert.h"
#include "tests/support/render_pixels.h"
#include "tests/ui/scripted_table.h"
#include "ui/table_handlers.h"

namespace kavo {
namespace {

using testing::Resource;
using testing::StretchedShare;

class TableLooks : public ::testing::TestWithParam<float> {
 protected:
  TableLooks() : t(GetParam(), KAVO_TRY_TABLE) {}
  Client& c() { return t.c(); }
  MainForm& m() { return t.c().Main(); }
  QImage Render(const std::string& name) {
    QImage img = qt::RenderForm(m());
    EXPECT_TRUE(img.save(QString::fromStdString(testing::ScriptedTable::Out(name, GetParam())), "PNG"));
    return img;
  }
  // How much of a control's rectangle shows the picture, stretched over it.
  double Share(const QImage& img, const Picture& pic, const forms::Control& at) {
    const forms::RectF r = at.RectPx();
    return StretchedShare(img, pic, r.x, r.y, r.w, r.h, 0.1, 0.1, 0.9, 0.9);
  }
  // A seat's play as the server reports it: cards as (suit bit, rank).
  void SeatPlays(std::uint8_t seat, std::uint8_t next, std::uint8_t kind,
                 const std::vector<std::pair<std::uint8_t, std::uint8_t>>& cards) {
    GameMessage record(msg::kSeatPlayed);
    record.SetSeatMask(seat);
    record[11] = next;
    record[17] = static_cast<std::uint8_t>(cards.size());
    record[18] = kind;
    for (std::size_t j = 0; j < cards.size(); ++j) {
      record[20 + 4 * j] = cards[j].first;
      record[21 + 4 * j] = cards[j].second;
      record[23 + 4 * j] = static_cast<std::uint8_t>(0x30 + j);
    }
    record.SetU32le(68, 2);
    record[255] = 15;
    ProcessServerMsg(c(), record);
  }
  Picture Face(int rank, int suitIndex) { return Resource(vb::CInt(c().pics.g_sCardPics[rank + 16 * suitIndex])); }

  testing::ScriptedTable t;
};

TEST_P(TableLooks, AToolbarButtonLitUnderThePointerAndDarkAgainOnTheTable) {
  forms::Image& settings = m().AnNiu.At(3);
  const Picture normal = Resource(vb::CInt(c().pics.g_sAnNiuPics[8]));
  const Picture lit = Resource(vb::CInt(c().pics.g_sAnNiuPics[9]));
  const forms::RectF r = settings.RectPx();
  t.desktop.MouseMove(m(), r.x + r.w / 2, r.y + r.h / 2, 0, 0);
  const QImage hovered = Render("toolbar-lit");
  EXPECT_GT(Share(hovered, lit, settings), 0.95);
  EXPECT_LT(Share(hovered, normal, settings), 0.8);
  // On to the bare felt.
  const double s = c().settings.g_sngScaleX, feltX = 300 * s, feltY = 450 * s;
  ASSERT_EQ(m().HitTest(feltX, feltY), &m().Pic1);
  t.desktop.MouseMove(m(), feltX, feltY, 0, 0);
  const QImage restored = Render("toolbar-restored");
  EXPECT_GT(Share(restored, normal, settings), 0.95);
  EXPECT_LT(Share(restored, lit, settings), 0.8);
}

TEST_P(TableLooks, ThePreviousTrickForThreeSecondsThenTheCurrentPlays) {
  // The left seat's wild pair is on the table; it plays a king of spades and the top seat a pair of
  // fives over it.
  SeatPlays(2, 4, 1, {{8, 13}});
  SeatPlays(4, 8, 2, {{1, 5}, {4, 5}});
  ASSERT_TRUE(c().game.g_bLoggedIn);
  c().game.g_bInGame = true;
  forms::Image& nine = m().cardImage1.At(c().table.g_PrevPlayImg[1][0]);
  forms::Image& king = m().cardImage1.At(c().table.g_CurPlayImg[1][0]);
  forms::Image& five = m().cardImage2.At(c().table.g_CurPlayImg[2][1]);
  const Picture nineFace = Face(9, 1), kingFace = Face(13, 3), fiveFace = Face(5, 2);
  const QImage before = Render("trick-before");
  EXPECT_GT(Share(before, kingFace, king), 0.95);
  EXPECT_GT(Share(before, fiveFace, five), 0.95);

  Operation_Click(c(), 4);
  const QImage view = Render("trick-previous");
  EXPECT_FALSE(king.Visible());
  EXPECT_FALSE(five.Visible());
  // The nine shows in the strip its wild partner leaves free.
  const forms::RectF n = nine.RectPx();
  EXPECT_GT(StretchedShare(view, nineFace, n.x, n.y, n.w, n.h, 0, 0, 0.17, 0.3), 0.95);
  EXPECT_LT(Share(view, kingFace, king), 0.5);

  t.loop.Advance(3000);
  const QImage after = Render("trick-after");
  EXPECT_FALSE(nine.Visible());
  EXPECT_GT(Share(after, kingFace, king), 0.95);
  EXPECT_GT(Share(after, fiveFace, five), 0.95);
  EXPECT_TRUE(c().table.g_bPrevTrickIdle);
}

INSTANTIATE_TEST_SUITE_P(BothScales, TableLooks, ::testing::Values(1.0f, 0.78125f));

}  // namespace
}  // namespace kavo
