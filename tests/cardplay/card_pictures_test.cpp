// Card faces put into the table's card images: the jokers and the back, the codes that have no
// face, a seat outside the table, and the face size that the scale chooses.
#include <gtest/gtest.h>

#include "cardplay/own_play.h"
#include "tests/cardplay/play_fixture.h"

namespace kavo {
namespace {

using testing::PlayTest;

class CardPictures : public PlayTest {
 protected:
  // The table window starts minimised by design; shown, a minimise is seen.
  explicit CardPictures(float scale = 1.0f) : PlayTest(scale) { m().SetWindowState(forms::kWindowNormal); }
};

class SmallCardPictures : public CardPictures {
 protected:
  SmallCardPictures() : CardPictures(0.78125f) {}
};

TEST_F(CardPictures, JokersAndTheBackGoIntoTheImageOfTheNamedSet) {
  ShowCardPicture(c(), 0, 3, 16);
  ShowCardPicture(c(), 2, 5, 17);
  ShowCardPicture(c(), 3, 13, 18);
  EXPECT_TRUE(Shows(m().cardImage0.At(3), Resource(16)));
  EXPECT_TRUE(Shows(m().cardImage2.At(5), Resource(17)));
  EXPECT_TRUE(Shows(m().cardImage3.At(13), Resource(18)));
  EXPECT_FALSE(Shows(m().cardImage1.At(5), Resource(17)));
  EXPECT_EQ(m().WindowState(), forms::kWindowNormal);
  EXPECT_TRUE(lobbyGot.empty());
}

TEST_F(CardPictures, ACodeWithNoFaceMinimisesTheTableAndRestoresTheLobby) {
  for (std::int16_t code : {2, 34, 50, 64, -1}) {
    SCOPED_TRACE(code);
    lobbyGot.clear();
    m().SetWindowState(forms::kWindowNormal);
    ShowCardPicture(c(), 0, 4, 9);
    const PicturePtr before = m().cardImage0.At(4).Picture();
    ShowCardPicture(c(), 0, 4, code);
    f.loop.RunPending();
    EXPECT_EQ(m().cardImage0.At(4).Picture(), before);
    EXPECT_EQ(m().WindowState(), forms::kWindowMinimized);
    EXPECT_EQ(lobbyGot, (std::vector<std::uint32_t>{winmsg::SC_RESTORE}));
  }
}

TEST_F(CardPictures, ASeatOutsideTheTableShowsNothing) {
  const PicturePtr before = m().cardImage0.At(0).Picture();
  ShowCardPicture(c(), 4, 0, 9);
  ShowCardPicture(c(), -1, 0, 9);
  EXPECT_EQ(m().cardImage0.At(0).Picture(), before);
  EXPECT_EQ(m().WindowState(), forms::kWindowNormal);
  EXPECT_TRUE(lobbyGot.empty());
}

TEST_F(SmallCardPictures, TheSmallScaleShowsTheSmallFaces) {
  ShowCardPicture(c(), 0, 1, 3 + 16 * 3);  // the three of spades, small resource 342
  ShowCardPicture(c(), 1, 1, 16);
  EXPECT_TRUE(Shows(m().cardImage0.At(1), Resource(342)));
  EXPECT_TRUE(Shows(m().cardImage1.At(1), Resource(353)));
  // A smaller face than the large set's for the same code.
  EXPECT_LT(m().cardImage0.At(1).Picture()->width(), Resource(3 + 16 * 3).width());
}

}  // namespace
}  // namespace kavo
