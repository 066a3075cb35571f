// A settled hand written onto the Score board the way the settlement and the user messages fill it:
// the nicknames and portrait numbers of the four positions, eight lists and the text colours of
// the four settlement columns. Tests of the boards and of the file of past hands share it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/client.h"
#include "platform/picture/gif_decode.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "services/pictures.h"

namespace kavo::testing {

struct BoardHand {
  std::array<std::string, 4> names;
  std::array<int, 4> avatars;
  std::array<std::vector<std::string>, 8> lists;
  std::array<forms::VbColor, 4> colours;  // State(0..3)
};

// A hand as a settlement leaves it; variant changes names, portraits, lines and colours.
inline BoardHand SampleHand(int variant = 0) {
  const std::string v = std::to_string(variant);
  BoardHand h;
  h.names = {"阿星" + v, "小桃", "老王·" + v, "月光 光"};
  h.avatars = {variant % 20, 11, (3 + variant) % 20, 16};
  for (int p = 0; p < 4; ++p) {
    h.lists[p] = {"第" + v + "名", "底注：100", "黑A：有", "明牌：×2", "一打三：×" + std::to_string(p + 1),
                  "封顶：否", "合计：" + std::to_string(100 * (p + variant))};
    if (p == variant % 4) h.lists[p].push_back("抓二：×2");
    h.lists[p + 4] = {(p % 2 ? "-" : "+") + std::to_string(250 * (p + 1) + variant)};
  }
  h.colours = {0x0000FF, 0x00FF00, static_cast<forms::VbColor>(0x123456 + variant), 0xFF0000};
  return h;
}

inline PicturePtr Portrait(Client& c, int avatar) {
  auto bytes = FindResource("GIF", vb::CInt(c.pics.g_sAvatarPics.at(static_cast<std::size_t>(avatar))));
  if (!bytes) return nullptr;
  auto picture = DecodeGif(*bytes);
  return picture ? std::make_shared<const Picture>(std::move(*picture)) : nullptr;
}

inline void FillBoard(Client& c, const BoardHand& h) {
  Score& board = *c.forms.Score;
  for (int p = 0; p < 4; ++p) {
    c.game.g_SeatNames[p] = {h.names[p], std::to_string(h.avatars[p])};
    board.ID.At(p).SetCaption(h.names[p]);
    board.Tou.At(p).SetPicture(Portrait(c, h.avatars[p]));
    board.State.At(p).SetForeColor(h.colours[p]);
  }
  for (int j = 0; j < 8; ++j) {
    board.State.At(j).Clear();
    for (const std::string& line : h.lists[j]) board.State.At(j).AddItem(line);
  }
}

}  // namespace kavo::testing
