#include "frontend/qt/picture_cache.h"

#include "frontend/qt/qt_convert.h"

namespace kavo::qt {

const QImage& PictureCache::Get(const PicturePtr& picture) {
  if (!picture || picture->empty()) return none_;
  auto it = entries_.find(picture.get());
  if (it == entries_.end()) it = entries_.emplace(picture.get(), Entry{picture, ToQImage(*picture), true}).first;
  it->second.used = true;
  return it->second.image;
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
