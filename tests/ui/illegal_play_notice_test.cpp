// The illegal-play notice: where its first showing puts it, that it stays on top, that its boxes
// hide it, and that later showings keep its place.
#include <gtest/gtest.h>

#include "core/client.h"
#include "tests/support/client_fixture.h"
#include "ui/illegal_play_notice.h"

namespace kavo {
namespace {

TEST(IllegalPlayNotice, FirstShownCentredOverTheTableAndOnTop) {
  testing::ClientFixture f;
  MainForm& table = f.c().Main();
  table.Move(1500, 600, 15360, 11520);
  ShowIllegalPlayNotice(f.c());
  ChuPai& notice = *f.c().forms.ChuPai;
  EXPECT_TRUE(notice.Visible());
  EXPECT_TRUE(notice.Topmost());
  EXPECT_EQ(notice.Width(), 2700);
  EXPECT_EQ(notice.Height(), 945);
  EXPECT_EQ(notice.Left(), 1500 + (15360 - 2700) / 2.0);
  EXPECT_EQ(notice.Top(), 600 + (11520 - 945) / 2.0);
  EXPECT_EQ(notice.Caption(), "出牌非法");
  ASSERT_TRUE(notice.Picture());
  EXPECT_EQ(notice.Picture()->width(), 180);

  // The boxes at its top right hide it; it stays loaded, and shows again where it was although
  // the table window moved.
  const double left = notice.Left();
  const double top = notice.Top();
  ASSERT_TRUE(notice.Label1.OnClick);
  notice.Label1.OnClick();
  EXPECT_FALSE(notice.Visible());
  EXPECT_TRUE(f.c().forms.ChuPai.IsLoaded());
  table.Move(0, 0);
  ShowIllegalPlayNotice(f.c());
  EXPECT_TRUE(notice.Visible());
  EXPECT_EQ(notice.Left(), left);
  EXPECT_EQ(notice.Top(), top);
  HideIllegalPlayNotice(f.c());
  EXPECT_FALSE(notice.Visible());
}

TEST(IllegalPlayNotice, HidingANoticeNeverShownLoadsNothing) {
  testing::ClientFixture f;
  HideIllegalPlayNotice(f.c());
  EXPECT_FALSE(f.c().forms.ChuPai.IsLoaded());
}

}  // namespace
}  // namespace kavo
