// Decoded pictures turned into Qt images once, not on every paint: the table's background and the
// cards are drawn many times a second. Most are a view of the picture's own pixels, not a copy. Pictures never change once loaded, so the pointer is the key;
// the cache holds a reference, so an address is never reused while it is cached.
#pragma once

#include <QImage>
#include <QRectF>
#include <unordered_map>
#include <vector>

#include "platform/picture/picture.h"

namespace kavo::qt {

class PictureCache {
 public:
  // A null image for a null or empty picture.
  const QImage& Get(const PicturePtr& picture);
  // The picture smoothly scaled to a size, kept until another size is asked for (smooth scaling
  // is the costliest step of a paint).
  const QImage& GetScaled(const PicturePtr& picture, const QSize& size);
  // The picture smoothly stretched over a rectangle that need not lie on whole pixels, drawn once
  // into a copy that is then put at whole pixels: `at` receives the copy's top left. Drawing the
  // copy there gives the same pixels as stretching the picture over the rectangle itself, as the
  // stretch depends only on the rectangle's size and its offset inside the pixel grid.
  const QImage& GetStretched(const PicturePtr& picture, const QRectF& target, QPoint& at);
  // Forgets pictures, and stretched copies, not drawn since the last Sweep.
  void Sweep();
  // Forgets the pictures no one but the cache holds any more: nothing can show them again, and a
  // paint of a part of the window (most are) cannot tell which other pictures are still shown.
  void ForgetUnheld();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Stretched {
    QRectF placed;  // the rectangle with its top left inside the first pixel
    QImage image;
    bool used = true;
  };
  struct Entry {
    PicturePtr hold;
    QImage image;
    QImage scaled;
    std::vector<Stretched> stretched;
    bool used = true;
  };
  std::unordered_map<const Picture*, Entry> entries_;
  QImage none_;
};

}  // namespace kavo::qt
