#include "frontend/qt/picture_cache.h"

#include "frontend/qt/qt_convert.h"

namespace kavo::qt {

const QImage& PictureCache::Get(const PicturePtr& picture) {
  if (!picture || picture->empty()) return none_;
  auto it = entries_.find(picture.get());
  if (it == entries_.end()) it = entries_.emplace(picture.get(), Entry{picture, ToQImage(*picture), QImage(), true}).first;
  it->second.used = true;
  return it->second.image;
}

const QImage& PictureCache::GetScaled(const PicturePtr& picture, const QSize& size) {
  const QImage& image = Get(picture);
  if (image.isNull() || size.isEmpty()) return none_;
  Entry& e = entries_.find(picture.get())->second;
  if (e.scaled.size() != size) e.scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return e.scaled;
}

void PictureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace kavo::qt
