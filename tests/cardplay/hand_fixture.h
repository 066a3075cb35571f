// A table laid out as at start-up and reset for a hand, at either scale, with helpers to put
// cards into a hand the way the deal leaves it and to see which card each image shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cardplay/hand_model.h"
#include "cardplay/layout.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "platform/picture/gif_decode.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"

namespace kavo::testing {

// Card values for tables of cases (`using namespace testing::cards;`).
namespace cards {
// Identifier byte, wildcard mark, rank and suit bit.
constexpr std::int32_t Card(int rank, int suit, bool wild = false, std::uint8_t id = 0) {
  return static_cast<std::int32_t>((std::uint32_t{id} << 24) | (wild ? 0x10000u : 0u) |
                                   (static_cast<std::uint32_t>(rank) << 8) | static_cast<std::uint32_t>(suit));
}
inline constexpr int D = 1, C = 2, H = 4, S = 8;  // suit bits
inline constexpr int kSmallJoker = 16, kBigJoker = 17;
}  // namespace cards
using namespace cards;

struct HandTable : ClientFixture {
  explicit HandTable(float scale = 1.0f) {
    if (scale < 1) desktop.SetScreen({800 * 15.0, 600 * 15.0, 15, 15});
    c().settings.g_sngScaleX = scale;
    c().settings.g_sngScaleY = scale;
    BuildPictureIdTables(c());
    LayoutSeatControls(c());
    LayoutPlayArea(c());
    ResetTable(c());
  }
  MainForm& f() { return c().Main(); }
  SeatRecord& own() { return c().table.custom[0]; }
  float sx() { return c().settings.g_sngScaleX; }

  // The own hand as the deal leaves it: slot k names image k, which shows its card at rest in the
  // row (a rank that has no face gets a blank of a face's size). Each image then holds a copy of
  // its picture of its own (loads share one picture per face), so a test can tell which images were
  // reloaded.
  void Deal(const std::vector<std::int32_t>& values) {
    const bool small = sx() < 1;
    for (std::size_t k = 0; k < values.size(); ++k) {
      own().slots[k] = CardSlot{values[k], static_cast<std::int16_t>(k)};
      forms::Image& img = f().cardImage0.At(static_cast<int>(k));
      img.SetStretch(false);
      const int rank = CardRank(values[k]);
      if (rank >= 3 && rank <= 17)
        ShowCardPicture(c(), 0, static_cast<std::int16_t>(k), CardPictureCode(values[k]));
      else
        img.SetPicture(std::make_shared<const Picture>(small ? 72 : 86, small ? 95 : 118));
      img.Move(sx() * (400 + 0.22 * f().cardImage0.At(0).Width() * k), c().table.g_nHandTop);
      img.SetVisible(true);
      img.ZOrder(0);
    }
    own().count = static_cast<std::int16_t>(values.size());
    before_.clear();
    for (auto& img : f().cardImage0) {
      if (img.Picture()) img.SetPicture(std::make_shared<const Picture>(*img.Picture()));
      before_.push_back(img.Picture());
    }
  }

  std::vector<std::int32_t> Values(const SeatRecord& seat) const {
    std::vector<std::int32_t> v;
    for (int k = 0; k < seat.count; ++k) v.push_back(seat.slots[k].value);
    return v;
  }
  std::vector<std::int32_t> Values() { return Values(own()); }

  // The own images given a new picture since Deal.
  std::vector<int> Reloaded() {
    std::vector<int> r;
    for (int k = 0; k < kHandSlots; ++k)
      if (f().cardImage0.At(k).Picture() != before_.at(k)) r.push_back(k);
    return r;
  }

 private:
  std::vector<PicturePtr> before_;
};

// Whether an image shows GIF resource id.
inline ::testing::AssertionResult ShowsPicture(const forms::Image& img, int id) {
  const auto bytes = FindResource("GIF", id);
  const std::optional<Picture> want = bytes ? DecodeGif(*bytes) : std::nullopt;
  if (!want) return ::testing::AssertionFailure() << "no picture " << id;
  const PicturePtr got = img.Picture();
  if (got && got->width() == want->width() && got->height() == want->height() && got->pixels() == want->pixels())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << img.Name() << "(" << img.Index() << ") does not show picture " << id;
}

// Whether an image shows the face of a card value at this client's scale.
inline ::testing::AssertionResult ShowsCard(Client& c, const forms::Image& img, std::int32_t value) {
  return ShowsPicture(img, vb::CInt(c.pics.g_sCardPics.at(static_cast<std::size_t>(CardPictureCode(value)))));
}

// Whether each slot's image shows the slot's card.
inline ::testing::AssertionResult EachImageShowsItsSlot(Client& c, int seat) {
  MainForm& f = c.Main();
  forms::ControlArray<forms::Image>* sets[4] = {&f.cardImage0, &f.cardImage1, &f.cardImage2, &f.cardImage3};
  const SeatRecord& hand = c.table.custom[seat];
  for (int k = 0; k < hand.count; ++k) {
    auto r = ShowsCard(c, sets[seat]->At(hand.slots[k].imageIndex), hand.slots[k].value);
    if (!r) return r << " (slot " << k << ")";
  }
  return ::testing::AssertionSuccess();
}

// Whether the images lie in this order from back to front.
inline bool StackedInOrder(const std::vector<const forms::Control*>& backToFront) {
  const auto& children = backToFront.front()->Host().Children();
  std::size_t next = 0;
  for (const auto* child : children)
    if (next < backToFront.size() && child == backToFront[next]) ++next;
  return next == backToFront.size();
}

}  // namespace kavo::testing
