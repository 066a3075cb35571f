#include "services/pictures.h"

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/resources/resources.h"

namespace kavo {
namespace {

template <std::size_t N>
void FillRun(std::array<std::string, N>& table, int firstId) {
  for (std::size_t i = 0; i < N; ++i) table[i] = std::to_string(firstId + static_cast<int>(i));
}

void BuildCardPics(std::array<std::string, 64>& cards, bool large) {
  for (std::string& e : cards) e.clear();
  if (large) {
    // The large faces are stored under their own picture code: 3..18 in the first suit (the jokers
    // and the back sit there), 3..15 in the others.
    for (int s = 0; s <= 3; ++s)
      for (int r = 3; r <= (s == 0 ? 18 : 15); ++r) At(cards, 16 * s + r) = std::to_string(16 * s + r);
    return;
  }
  // The small faces run 13 to a suit, ace and two first.
  for (int s = 0; s <= 3; ++s)
    for (int r = 3; r <= 15; ++r) At(cards, 16 * s + r) = std::to_string(r <= 13 ? 300 + 13 * s + r : 287 + 13 * s + r);
  At(cards, 16) = "353";
  At(cards, 17) = "354";
  At(cards, 18) = "18";  // one card back for both sizes
}

// The resource's picture, decoded once for as long as any control shows it: a hand asks for the
// same faces on every deal and re-sort, both decks' cards share faces, and the plays put the same
// faces on the table again. Pictures never change once decoded, so sharing one is safe; the key is
// the resource's bytes, which stay where they are for the program's life.
PicturePtr SharedResourcePicture(std::span<const std::uint8_t> bytes) {
  static std::mutex guard;
  static std::unordered_map<const std::uint8_t*, std::weak_ptr<const Picture>> shown;
  const std::lock_guard<std::mutex> lock(guard);
  std::weak_ptr<const Picture>& kept = shown[bytes.data()];
  if (PicturePtr picture = kept.lock()) return picture;
  std::optional<Picture> pic = DecodeEmbedded(bytes);
  if (!pic) return nullptr;
  PicturePtr picture = std::make_shared<const Picture>(std::move(*pic));
  kept = picture;
  return picture;
}

// One resource into one control; the control's picture changes only when everything before worked.
template <typename Target>
bool LoadResourceInto(Client& c, int id, std::string_view type, Target& target) {
  // The generator moves on every call, also one that fails, exactly as when the number named a
  // temporary file; the picture itself is decoded from memory, so nothing is ever left on disk.
  (void)c.process().Rnd();
  try {
    const auto bytes = FindResource(type, id);
    if (!bytes) return false;
    PicturePtr pic = SharedResourcePicture(*bytes);
    if (!pic) return false;
    target.SetPicture(std::move(pic));
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace

void BuildPictureIdTables(Client& c) {
  PictureTables& p = c.pics;
  const bool large = c.settings.g_sngScaleX == 1.0f;

  BuildCardPics(p.g_sCardPics, large);
  FillRun(p.g_sFanPics1, 260);
  FillRun(p.g_sFanPics2, 260);
  FillRun(p.g_sFanPics3, 260);

  FillRun(p.g_sAnNiuPics, 150);
  if (!large)
    for (int i = 2; i <= 19; ++i) At(p.g_sAnNiuPics, i) = std::to_string(281 + i);  // send and its hover stay large

  FillRun(p.g_sDlgButtonPics, 170);
  FillRun(p.g_sOperationPics, 178);
  FillRun(p.g_sBubblePics, 218);
  FillRun(p.g_sAvatarPics, 240);
  FillRun(p.g_sReadyPics, 280);
  At(p.g_sReadyPics, 3) = "280";
}

bool SetPictureFromRes(Client& c, int id, std::string_view type, forms::Image& target) {
  return LoadResourceInto(c, id, type, target);
}

bool SetPictureFromRes(Client& c, int id, std::string_view type, forms::PictureBox& target) {
  return LoadResourceInto(c, id, type, target);
}

bool SetPictureFromRes(Client& c, int id, std::string_view type, forms::ButtonBase& target) {
  return LoadResourceInto(c, id, type, target);
}

}  // namespace kavo
