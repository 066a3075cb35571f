/*
 * Keeps one entry per picture, holding its converted image, one scaled copy and a bounded list of
 * stretched copies. The scaled and stretched lookups go through Get first, which creates the entry
 * and marks it used; Sweep drops what went unmarked and clears the marks for the next round.
 * Returned references point into the cache, so they must not outlive a removal or replacement of
 * what they name.
 */
#include "frontend/qt/picture_cache.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "frontend/qt/qt_convert.h"

namespace kavo::qt {

namespace {

// A picture seldom shows in more places at once than a hand has cards for one seat; past that the
// oldest copy goes.
constexpr std::size_t kStretchedPerPicture = 16;

}  // namespace

const QImage& PictureCache::Get(const PicturePtr& picture) {
  if (!picture || picture->empty()) return none_;
  auto it = entries_.find(picture.get());
  if (it == entries_.end()) it = entries_.emplace(picture.get(), Entry{picture, ToPaintableQImage(*picture), QImage(), {}, true}).first;
  it->second.used = true;
  return it->second.image;
}

const QImage& PictureCache::GetScaled(const PicturePtr& picture, const QSize& size) {
  const QImage& image = Get(picture);
  if (image.isNull() || size.isEmpty()) return none_;
  Entry& e = entries_.find(picture.get())->second;
  // There is one slot per picture, so asking for two sizes in turn rescales each time.
  if (e.scaled.size() != size) e.scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return e.scaled;
}

const QImage& PictureCache::GetStretched(const PicturePtr& picture, const QRectF& target, QPoint& at) {
  at = QPoint(static_cast<int>(std::floor(target.x())), static_cast<int>(std::floor(target.y())));
  const QImage& image = Get(picture);
  if (image.isNull() || target.isEmpty()) return none_;
  Entry& e = entries_.find(picture.get())->second;
  // A 71 by 96 target at (10.25, 5.5) gives at = (10, 5), placed at (0.25, 0.5) and a 72 by 97
  // copy.
  const QRectF placed = target.translated(-at);
  auto it = std::find_if(e.stretched.begin(), e.stretched.end(), [&](const Stretched& s) { return s.placed == placed; });
  if (it == e.stretched.end()) {
    // The front is the copy made first, even if it was drawn recently.
    if (e.stretched.size() >= kStretchedPerPicture) e.stretched.erase(e.stretched.begin());
    QImage copy(static_cast<int>(std::ceil(placed.right())), static_cast<int>(std::ceil(placed.bottom())),
                QImage::Format_ARGB32_Premultiplied);
    copy.fill(Qt::transparent);
    {
      // The block ends the painter before the image it draws on is moved.
      QPainter p(&copy);
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.drawImage(placed, image);
    }
    e.stretched.push_back(Stretched{placed, std::move(copy), true});
    it = std::prev(e.stretched.end());
  }
  it->used = true;
  return it->image;
}

void PictureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (!e.used) {
      it = entries_.erase(it);
      continue;
    }
    e.used = false;
    std::erase_if(e.stretched, [](const Stretched& s) { return !s.used; });
    for (Stretched& s : e.stretched) s.used = false;
    ++it;
  }
}

void PictureCache::ForgetUnheld() {
  // A count of one is the cache's own reference.
  std::erase_if(entries_, [](const auto& entry) { return entry.second.hold.use_count() == 1; });
}

}  // namespace kavo::qt
