// A dealt hand as the front end draws it, at both scales: thirteen cards from the server's records,
// the other seats' fans, and two shown aces of the right seat over its fan. Written to PNG files
// for a look, and checked at pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "cardplay/hand_model.h"
#include "cardplay/layout.h"
#include "core/client.h"
#include "core/handlings.h"
#include "frontend/qt/render.h"
#include "platform/picture/gif_decode.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "services/pictures.h"
#include "tests/cardplay/hand_fixture.h"
#include "tests/cardplay/table_window.h"
#include "tests/support/render_pixels.h"

namespace kavo {
namespace {

using testing::Near;
using testing::Of;
using testing::Resource;

using namespace testing::cards;

// The rendered pixel of picture point (x, y) of an image drawn at its own size (the front end
// draws it at the nearest whole pixel).
QColor Pixel(const QImage& img, const forms::Control& at, int x, int y) {
  return img.pixelColor(static_cast<int>(std::lround(at.Left())) + x, static_cast<int>(std::lround(at.Top())) + y);
}
// The same for a picture stretched over the control.
QColor StretchedPixel(const QImage& img, const forms::Control& at, const Picture& pic, int x, int y) {
  const double kx = at.Width() / pic.width(), ky = at.Height() / pic.height();
  return img.pixelColor(static_cast<int>(at.Left() + (x + 0.5) * kx), static_cast<int>(at.Top() + (y + 0.5) * ky));
}

// A point of the picture within the box whose neighbours one pixel round are opaque and of its
// colour, so that a stretched drawing shows that colour there.
std::pair<int, int> FlatPoint(const Picture& pic, int x0, int y0, int x1, int y1) {
  auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
  for (int y = y0 + 1; y < y1; ++y)
    for (int x = x0 + 1; x < x1; ++x) {
      const Rgba c = pic.at(x, y);
      bool flat = c.a == 255;
      for (int dy = -1; flat && dy <= 1; ++dy)
        for (int dx = -1; flat && dx <= 1; ++dx) {
          const Rgba n = pic.at(x + dx, y + dy);
          flat = n.a == 255 && close(n.r, c.r) && close(n.g, c.g) && close(n.b, c.b);
        }
      if (flat) return {x, y};
    }
  ADD_FAILURE() << "no flat point";
  return {x0, y0};
}

constexpr std::uint8_t kOwnSeat = 1;
constexpr std::uint8_t kRightSeat = 8;  // display position 3 seen from seat 1
const std::int32_t kDealt[13] = {Card(9, H), Card(3, D), Card(15, S), Card(12, C), Card(17, 0),
                                 Card(6, S), Card(14, C), Card(3, S), Card(11, H), Card(8, D),
                                 Card(5, C), Card(10, H), Card(13, D)};

struct DealtTable : testing::ClientFixture {
  explicit DealtTable(float scale) {
    const bool small = scale < 1;
    testing::SetUpTableWindow(*this, scale);
    Client& cl = c();
    MainForm& f = cl.Main();
    cl.table.custom[0].seatMask = kOwnSeat;

    for (int n = 0; n < 13; ++n) {
      GameMessage other(msg::kDealCard);
      other.SetSeatMask(static_cast<std::uint8_t>(2 << (n % 3)));
      HandleDealCard(cl, other);
      GameMessage own(msg::kDealCard);
      own.SetSeatMask(kOwnSeat);
      own.SetU32le(16, static_cast<std::uint32_t>(kDealt[n]));
      HandleDealCard(cl, own);
    }
    for (std::uint8_t suit : {2, 8}) {
      GameMessage ace(msg::kShowAce);
      ace.SetSeatMask(kRightSeat);
      ace[12] = 14;
      ace[13] = suit;
      HandleShowAce(cl, ace);
    }
    image = qt::RenderForm(f);
    const std::string path = std::string(KAVO_RENDER_OUT_DIR) + "/dealt-" + (small ? "0.78125" : "1.0") + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  }
  QImage image;
};

TEST(DealRender, ThirteenCardsFansAndTwoMarksAtBothScales) {
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    DealtTable t(scale);
    Client& cl = t.c();
    MainForm& f = cl.Main();
    const double tableWidth = scale < 1 ? 800 : 1024;
    ASSERT_EQ(t.image.width(), tableWidth);

    // The leftmost card's top-left corner and the last card's two top corners show their faces.
    const SeatRecord& own = cl.table.custom[0];
    auto face = [&](int slot) { return Resource(vb::CInt(cl.pics.g_sCardPics[CardPictureCode(own.slots[slot].value)])); };
    const forms::Image& first = f.cardImage0.At(own.slots[0].imageIndex);
    const forms::Image& last = f.cardImage0.At(own.slots[12].imageIndex);
    const Picture firstFace = face(0), lastFace = face(12);
    ASSERT_EQ(last.Width(), lastFace.width());
    // The next card covers all of a card but its left strip, 0.22 card widths.
    const int strip = static_cast<int>(0.22 * firstFace.width() * scale);
    for (int y = 2; y < 30; ++y)
      for (int x = 2; x < strip; ++x) {
        ASSERT_TRUE(Near(Pixel(t.image, first, x, y), Of(firstFace, x, y))) << "first " << x << "," << y;
        ASSERT_TRUE(Near(Pixel(t.image, last, x, y), Of(lastFace, x, y))) << "last " << x << "," << y;
        const int right = lastFace.width() - 1 - x;
        ASSERT_TRUE(Near(Pixel(t.image, last, right, y), Of(lastFace, right, y))) << "last " << right << "," << y;
      }

    // The right fan lies wholly on the table, its picture stretched over the layout's size.
    const forms::Image& fan = f.shanImage.At(2);
    EXPECT_LE(fan.Left() + fan.Width(), tableWidth);
    EXPECT_DOUBLE_EQ(fan.Width(), 200 * scale);
    const Picture fanPicture = Resource(272);  // thirteen cards
    // Above the marks, which reach up to 140 design pixels into it.
    const auto [x, y] = FlatPoint(fanPicture, 0, 0, 199, 130);
    EXPECT_TRUE(Near(StretchedPixel(t.image, fan, fanPicture, x, y), Of(fanPicture, x, y))) << x << "," << y;

    // Both marks of the right seat, above its fan.
    // The first lies under the second but for its left strip; both reach into the fan.
    ASSERT_LT(f.ImagA.At(6).Top(), fan.Top() + fan.Height());
    for (auto [index, id, x1] : {std::tuple{6, 70, 12}, {7, 71, 59}}) {
      const forms::Image& mark = f.ImagA.At(index);
      const Picture markPicture = Resource(id);
      const auto [x, y] = FlatPoint(markPicture, 0, 0, x1, 30);
      EXPECT_TRUE(Near(StretchedPixel(t.image, mark, markPicture, x, y), Of(markPicture, x, y))) << "ImagA " << index;
    }
  }
}

}  // namespace
}  // namespace kavo
