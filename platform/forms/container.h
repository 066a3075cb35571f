// What forms and picture boxes share as holders of controls: their own scale (twips or pixels),
// a background picture, the persistent image that PaintPicture draws into and Cls clears, and the
// z-ordered list of the controls inside them.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/forms/types.h"
#include "platform/picture/picture.h"

namespace kavo::forms {

class Control;
class Form;

class Container {
 public:
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  Form& HostForm() const { return *form_; }

  // kScaleTwips or kScalePixels; anything else raises RuntimeError 380.
  int ScaleMode() const { return scaleMode_; }
  void SetScaleMode(int mode);
  // Size of the inside (client area) in this container's own unit.
  double ScaleWidth() const;
  double ScaleHeight() const;
  // Own units in one pixel: the twips per pixel for twips, 1 for pixels.
  double UnitsPerPixelX() const;
  double UnitsPerPixelY() const;
  // VB's ScaleX/ScaleY between twips and pixels.
  double ScaleX(double value, int fromScale, int toScale) const;
  double ScaleY(double value, int fromScale, int toScale) const;
  // The inside, in pixels of the form's client area.
  virtual RectF ClientRectPx() const = 0;

  // Background picture, drawn at its own size at the top left of the inside, over BackColor.
  PicturePtr Picture() const;
  void SetPicture(PicturePtr picture);
  // A picture of a known size decoded only when it is first asked for: a design picture that
  // serves only as the source of a later PaintPicture costs neither start-up time nor memory
  // until then. Its size counts at once (AutoSize).
  void SetPictureOnDemand(int widthPx, int heightPx, std::function<PicturePtr()> load);
  // The background picture's size in pixels, without decoding one set on demand; 0 x 0 for none.
  SizeF PictureSizePx() const;

  // Draws pic into the persistent image, in this container's unit: destination (x1, y1) sized
  // (w1, h1) (default the picture's size), from the picture's part (x2, y2, w2, h2) (default all
  // of it). Sizes that differ stretch (nearest pixel); a negative width or height mirrors.
  // Transparent pixels of the picture leave what is below. Only kVbSrcCopy is offered.
  void PaintPicture(const PicturePtr& pic, double x1, double y1, std::optional<double> w1 = {},
                    std::optional<double> h1 = {}, std::optional<double> x2 = {}, std::optional<double> y2 = {},
                    std::optional<double> w2 = {}, std::optional<double> h2 = {}, std::uint32_t opcode = kVbSrcCopy);
  // Clears the persistent image, so BackColor and Picture show again.
  void Cls();
  // The persistent image (client-area pixels, transparent where nothing was drawn), or nullptr
  // when nothing was drawn since the last Cls. Painted over Picture, under the controls.
  const kavo::Picture* Canvas() const { return canvas_ ? &*canvas_ : nullptr; }

  // Controls directly inside, as kept: later ones in front of earlier ones within a layer.
  const std::vector<Control*>& Children() const { return children_; }
  // Paint order, back to front: graphical controls (Image, Label) first, then windowed controls
  // (picture boxes, lists, text boxes, buttons, panes), each layer in z-order. Timers are left out.
  std::vector<Control*> PaintOrder() const;
  // The same order walked in place, for a paint (which should not build a list of every control).
  void ForEachInPaintOrder(const std::function<void(Control&)>& visit) const;

  // Size of text in this container's font, in its own unit.
  double TextWidth(std::string_view text) const;
  double TextHeight(std::string_view text) const;

 protected:
  explicit Container(Form& form);
  virtual ~Container();
  // Client-area size in pixels.
  virtual SizeF ClientSizePx() const = 0;
  virtual const StdFont& ContainerFont() const = 0;
  virtual void ContainerChanged() = 0;
  // The picture it shows assigned again: the assignment still does what it does beside showing
  // the picture (an AutoSize box takes its size again).
  virtual void PictureReassigned() {}

 private:
  friend class Control;
  friend class Form;
  void Attach(Control* control);
  void Detach(Control* control);
  void MoveToFront(Control* control);
  void MoveToBack(Control* control);

  Form* form_;
  int scaleMode_ = kScaleTwips;
  mutable PicturePtr picture_;
  // A picture set on demand and not asked for yet, with its size.
  mutable std::function<PicturePtr()> loadPicture_;
  SizeF onDemandSize_;
  std::optional<kavo::Picture> canvas_;
  std::vector<Control*> children_;
};

}  // namespace kavo::forms
