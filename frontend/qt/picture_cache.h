// Decoded pictures turned into Qt images once, not on every paint: the table's background and the
// cards are drawn many times a second. Pictures never change once loaded, so the pointer is the key;
// the cache holds a reference, so an address is never reused while it is cached.
#pragma once

#include <QImage>
#include <unordered_map>

#include "platform/picture/picture.h"

namespace kavo::qt {

class PictureCache {
 public:
  // A null image for a null or empty picture.
  const QImage& Get(const PicturePtr& picture);
  // The picture smoothly scaled to a size, kept until another size is asked for (smooth scaling
  // is the costliest step of a paint).
  const QImage& GetScaled(const PicturePtr& picture, const QSize& size);
  // Forgets pictures not drawn since the last Sweep.
  void Sweep();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    PicturePtr hold;
    QImage image;
    QImage scaled;
    bool used = true;
  };
  std::unordered_map<const Picture*, Entry> entries_;
  QImage none_;
};

}  // namespace kavo::qt
