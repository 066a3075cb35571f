// The picture-id tables: GIF resource ids for cards, fans, buttons, portraits, bubbles and marks,
// filled once at start-up for the chosen scale. Each element is the id as decimal text, empty where
// no picture belongs; callers convert it to a number before loading the picture.
#pragma once

#include <array>
#include <string>

namespace kavo {

struct PictureTables {
  std::array<std::string, 64> g_sCardPics;        // by picture code = rank + 16 x suit index
  std::array<std::string, 14> g_sFanPics1;        // card-back fans by card count − 1, position 1
  std::array<std::string, 14> g_sFanPics2;        // position 2
  std::array<std::string, 14> g_sFanPics3;        // position 3
  std::array<std::string, 20> g_sAnNiuPics;       // toolbar, normal and hover in pairs (2k, 2k + 1)
  std::array<std::string, 8> g_sDlgButtonPics;    // OK, Cancel, option states, table colour
  std::array<std::string, 15> g_sOperationPics;   // play buttons and their hover pictures
  std::array<std::string, 21> g_sBubblePics;      // speech bubbles
  std::array<std::string, 20> g_sAvatarPics;      // portraits by portrait number
  std::array<std::string, 4> g_sReadyPics;        // ready-mark frames
};

}  // namespace kavo
