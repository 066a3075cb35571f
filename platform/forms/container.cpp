/*
 * Converts between a container's own unit and pixels, holds its background picture and drawn
 * image, and keeps the list of controls inside it. The unit ratio is read from the desktop's
 * screen and the client size from the derived class on every call, so neither is cached here.
 * Changes to the scale, pictures or z-order end in ContainerChanged, which the derived class
 * supplies. Controls enter and leave the list through Attach and Detach, called by Control itself;
 * the list holds plain pointers and owns none of them.
 */
#include "platform/forms/container.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/errors/errors.h"
#include "platform/forms/control.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"

namespace kavo::forms {

Container::Container(Form& form) : form_(&form) {}

// Control's destructor tests host_ before it touches the container or the form, so the null set
// here makes it skip both.
Container::~Container() {
  // Controls still inside (only possible when a container dies first) must not reach back.
  for (Control* c : children_) c->host_ = nullptr;
}

// The controls inside keep their numbers and are not converted. At 15 twips per pixel a Left of
// 150 lies 10 pixels in; after a switch to pixels the same 150 means 150 pixels.
void Container::SetScaleMode(int mode) {
  if (mode != kScaleTwips && mode != kScalePixels)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), "ScaleMode " + std::to_string(mode) + " not offered");
  if (mode == scaleMode_) return;
  scaleMode_ = mode;
  ContainerChanged();
}

double Container::UnitsPerPixelX() const {
  return scaleMode_ == kScaleTwips ? form_->desktop().Screen().TwipsPerPixelX : 1.0;
}

double Container::UnitsPerPixelY() const {
  return scaleMode_ == kScaleTwips ? form_->desktop().Screen().TwipsPerPixelY : 1.0;
}

double Container::ScaleWidth() const { return ClientSizePx().w * UnitsPerPixelX(); }
double Container::ScaleHeight() const { return ClientSizePx().h * UnitsPerPixelY(); }

namespace {
double UnitsPerPixel(int scale, double twipsPerPixel) {
  if (scale == kScaleTwips) return twipsPerPixel;
  if (scale == kScalePixels) return 1.0;
  ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue), "scale " + std::to_string(scale) + " not offered");
}
}  // namespace

// Goes through pixels and does not depend on scaleMode_: at 15 twips per pixel, 300 twips become
// 300 / 15 * 1 = 20 pixels. An unknown scale on either side throws.
double Container::ScaleX(double value, int fromScale, int toScale) const {
  double tpp = form_->desktop().Screen().TwipsPerPixelX;
  return value / UnitsPerPixel(fromScale, tpp) * UnitsPerPixel(toScale, tpp);
}

double Container::ScaleY(double value, int fromScale, int toScale) const {
  double tpp = form_->desktop().Screen().TwipsPerPixelY;
  return value / UnitsPerPixel(fromScale, tpp) * UnitsPerPixel(toScale, tpp);
}

PicturePtr Container::Picture() const {
  if (loadPicture_) {
    // The loader is taken out before it runs, so it runs at most once, even if it throws or
    // returns null. From here on PictureSizePx reports the decoded picture's size instead of the
    // announced one.
    const std::function<PicturePtr()> load = std::exchange(loadPicture_, nullptr);
    picture_ = load();
  }
  return picture_;
}

void Container::SetPicture(PicturePtr picture) {
  // While a loader is pending picture_ is null, so setting a null picture would look like a
  // reassignment; the second test makes it drop the loader instead.
  if (picture == picture_ && !loadPicture_) return PictureReassigned();
  loadPicture_ = nullptr;
  picture_ = std::move(picture);
  ContainerChanged();
}

void Container::SetPictureOnDemand(int widthPx, int heightPx, std::function<PicturePtr()> load) {
  picture_ = nullptr;
  loadPicture_ = std::move(load);
  onDemandSize_ = {static_cast<double>(widthPx), static_cast<double>(heightPx)};
  ContainerChanged();
}

SizeF Container::PictureSizePx() const {
  if (loadPicture_) return onDemandSize_;
  if (!picture_) return {0, 0};
  return {static_cast<double>(picture_->width()), static_cast<double>(picture_->height())};
}

void Container::Cls() {
  if (!canvas_) return;
  canvas_.reset();
  ContainerChanged();
}

std::vector<Control*> Container::PaintOrder() const {
  std::vector<Control*> out;
  out.reserve(children_.size());
  ForEachInPaintOrder([&](Control& c) { out.push_back(&c); });
  return out;
}

// Walks children_ twice, so a list of button, label, image is visited as label, image, button.
// Controls with Visible off are visited too; the caller has to test for that. The visitor must not
// add, remove or reorder children, as the loop runs over the live vector.
void Container::ForEachInPaintOrder(const std::function<void(Control&)>& visit) const {
  for (const bool windowed : {false, true})
    for (Control* c : children_)
      if (c->IsWindowed() == windowed && !c->IsInvisibleAtRunTime()) visit(*c);
}

double Container::TextWidth(std::string_view text) const {
  return form_->desktop().MeasureText(ContainerFont(), text).w * UnitsPerPixelX();
}

double Container::TextHeight(std::string_view text) const {
  // Empty text is measured as one letter, so the result is the height of a line.
  return form_->desktop().MeasureText(ContainerFont(), text.empty() ? std::string_view("X") : text).h *
         UnitsPerPixelY();
}

void Container::Attach(Control* control) { children_.push_back(control); }

void Container::Detach(Control* control) {
  children_.erase(std::remove(children_.begin(), children_.end(), control), children_.end());
}

// The end of the list is the front. Moving A in [A, B, C] gives [B, C, A]; the others keep their
// order. A control already in front, or not in the list, causes no repaint.
void Container::MoveToFront(Control* control) {
  auto it = std::find(children_.begin(), children_.end(), control);
  if (it == children_.end() || it + 1 == children_.end()) return;
  std::rotate(it, it + 1, children_.end());
  ContainerChanged();
}

void Container::MoveToBack(Control* control) {
  auto it = std::find(children_.begin(), children_.end(), control);
  if (it == children_.end() || it == children_.begin()) return;
  // Moving C in [A, B, C] gives [C, A, B].
  std::rotate(children_.begin(), it, it + 1);
  ContainerChanged();
}

void Container::PaintPicture(const PicturePtr& pic, double x1, double y1, std::optional<double> w1,
                             std::optional<double> h1, std::optional<double> x2, std::optional<double> y2,
                             std::optional<double> w2, std::optional<double> h2, std::uint32_t opcode) {
  if (opcode != kVbSrcCopy)
    ThrowRuntimeError(VbError::InvalidCall, "PaintPicture: only the plain copy is offered");
  if (!pic) ThrowRuntimeError(VbError::InvalidCall, "PaintPicture: no picture");
  // An empty picture draws nothing and is no error, unlike a null one.
  if (pic->empty()) return;
  const double ux = UnitsPerPixelX(), uy = UnitsPerPixelY();
  // Everything in pixels: destination relative to the inside, source inside the picture.
  const double dx0 = x1 / ux, dy0 = y1 / uy;
  // A given width is in the container's unit and is divided; the default is already in pixels. At
  // 15 twips per pixel, x1 = 150 and w1 = 300 cover pixels 10 to 30.
  const double dx1 = dx0 + (w1 ? *w1 / ux : pic->width());
  const double dy1 = dy0 + (h1 ? *h1 / uy : pic->height());
  const double sx0 = x2 ? *x2 / ux : 0, sy0 = y2 ? *y2 / uy : 0;
  // Without w2 the source runs from sx0 to the picture's right edge.
  const double sx1 = sx0 + (w2 ? *w2 / ux : pic->width() - sx0);
  const double sy1 = sy0 + (h2 ? *h2 / uy : pic->height() - sy0);
  // The loops below divide by these extents, so a zero one must leave here.
  if (dx1 == dx0 || dy1 == dy0) return;

  SizeF client = ClientSizePx();
  int cw = std::max(0, static_cast<int>(std::ceil(client.w)));
  int ch = std::max(0, static_cast<int>(std::ceil(client.h)));
  if (!canvas_) canvas_.emplace(cw, ch);
  // The image only grows; when the inside shrinks, the part outside it is kept.
  if (canvas_->width() < cw || canvas_->height() < ch) {
    // The inside grew: keep what was drawn at the top left.
    kavo::Picture bigger(std::max(cw, canvas_->width()), std::max(ch, canvas_->height()));
    for (int y = 0; y < canvas_->height(); ++y)
      for (int x = 0; x < canvas_->width(); ++x) bigger.at(x, y) = canvas_->at(x, y);
    canvas_ = std::move(bigger);
  }
  kavo::Picture& dst = *canvas_;

  // A negative extent puts dx1 left of dx0, hence min and max. Clamping to the image keeps dst.at
  // in range.
  const int left = std::max(0, static_cast<int>(std::lround(std::min(dx0, dx1))));
  const int right = std::min(dst.width(), static_cast<int>(std::lround(std::max(dx0, dx1))));
  const int top = std::max(0, static_cast<int>(std::lround(std::min(dy0, dy1))));
  const int bottom = std::min(dst.height(), static_cast<int>(std::lround(std::max(dy0, dy1))));
  for (int y = top; y < bottom; ++y) {
    // The centre of the destination pixel, mapped linearly onto the source; the sign of the
    // extents mirrors by itself.
    double v = (y + 0.5 - dy0) / (dy1 - dy0);
    int sy = static_cast<int>(std::floor(sy0 + v * (sy1 - sy0)));
    if (sy < 0 || sy >= pic->height()) continue;
    for (int x = left; x < right; ++x) {
      // Mirrored example: dx0 = 10, dx1 = 6, source 0 to 4. Pixel 6 gives u = (6.5 - 10) / -4 =
      // 0.875 and source column 3; pixel 9 gives 0.125 and column 0.
      double u = (x + 0.5 - dx0) / (dx1 - dx0);
      int sx = static_cast<int>(std::floor(sx0 + u * (sx1 - sx0)));
      if (sx < 0 || sx >= pic->width()) continue;
      const Rgba s = pic->at(sx, sy);
      // Past this test the source alpha is above zero, so oa below cannot be zero when mix divides
      // by it.
      if (s.a == 0) continue;
      Rgba& d = dst.at(x, y);
      if (s.a == 255 || d.a == 0) {
        d = s;
        continue;
      }
      // Source over destination, straight alpha.
      double sa = s.a / 255.0, da = d.a / 255.0;
      // Source alpha 128 over an opaque pixel gives oa = 1; a channel of 200 over 100 becomes
      // about 100.4 + 49.8, stored as 150.
      double oa = sa + da * (1 - sa);
      auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
        return static_cast<std::uint8_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa));
      };
      d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>(std::lround(oa * 255))};
    }
  }
  ContainerChanged();
}

}  // namespace kavo::forms
