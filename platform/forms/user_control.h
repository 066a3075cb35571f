// A control the system writes itself (the animated-GIF control): the layer keeps its place and
// routes its mouse events, its whole rectangle takes the mouse, and it shows what its last Paint
// drew. The container's services such a control leans on live here: design or run mode, a
// property bag kept for it (read when its form loads, written on request), change notification by
// property name, unit conversion, immediate repaints, and downloads of an address into bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/forms/control.h"
#include "platform/gdi/gdi.h"

namespace kavo {
class HttpFetch;
}

namespace kavo::forms {

// Saved properties by key, in the order they were written. Reads give the default for a key that
// is missing or holds another type.
class PropertyBag {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Value = std::variant<std::int32_t, bool, Bytes, PicturePtr>;

  std::int32_t ReadInt(std::string_view key, std::int32_t fallback) const;
  bool ReadBool(std::string_view key, bool fallback) const;
  Bytes ReadBytes(std::string_view key, const Bytes& fallback) const;
  PicturePtr ReadPicture(std::string_view key, PicturePtr fallback) const;

  // Stores the value unless it equals the default (then the key is left out).
  void Write(std::string_view key, Value value, const std::optional<Value>& fallback = {});

  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  std::vector<std::string> Keys() const;

 private:
  const Value* Find(std::string_view key) const;
  std::vector<std::pair<std::string, Value>> entries_;
};

class UserControl : public Control {
 public:
  UserControl(Container& host, std::string name);
  ~UserControl() override;

  // Run mode (the container's UserMode); false when the form hosts the control in design mode.
  bool UserMode() const { return userMode_; }
  // Set before the form loads.
  void SetUserMode(bool on) { userMode_ = on; }

  // The bag kept for this control: read when the form loads, replaced by SaveProperties.
  const PropertyBag& SavedProperties() const { return bag_; }
  void SetSavedProperties(PropertyBag bag) { bag_ = std::move(bag); }
  void SaveProperties();
  // Property names notified as changed, in order (what makes the container save again).
  const std::vector<std::string>& PropertyChanges() const { return changes_; }
  void ClearPropertyChanges() { changes_.clear(); }

  // The inside in pixels.
  int ScaleWidthPx() const;
  int ScaleHeightPx() const;
  // Pixels to the container's unit (size and position alike) and to twips.
  double PixelsToContainerX(double px) const;
  double PixelsToContainerY(double px) const;
  static double PixelsToTwips(double px);

  // Paints now: the inside filled with BackColor, then Paint; what it drew is shown until the
  // next paint.
  void Repaint();
  // What the last paint left to show; nullptr when the control shows nothing.
  PicturePtr Shown() const { return shown_; }

  // Starts downloading `target` (http or https) into bytes under a name; a start that cannot
  // happen raises RuntimeError. Progress and completion arrive as the notifications below.
  void AsyncRead(const std::string& target, const std::string& name);
  void CancelAsyncRead(const std::string& name);

  void SetWidth(double v) override;
  void SetHeight(double v) override;
  void SetVisible(bool on) override;

 protected:
  // Notifications the control's code handles.
  virtual void ReadProperties(const PropertyBag& /*bag*/) {}
  virtual void WriteProperties(PropertyBag& /*bag*/) const {}
  virtual void Paint(gdi::Dc& /*dc*/) {}
  virtual void Resize() {}
  virtual void Show() {}
  virtual void Hide() {}
  // status 0: bytes are arriving; any other value: the download failed.
  virtual void AsyncReadProgress(const std::string& /*name*/, int /*status*/) {}
  virtual void AsyncReadComplete(const std::string& /*name*/, const std::vector<std::uint8_t>& /*bytes*/) {}

  void PropertyChanged(std::string_view name) { changes_.emplace_back(name); }
  // Whether the next paints are shown (a control with nothing to show lets its container show).
  void SetShowsPaint(bool on) { showsPaint_ = on; }

  void OnFormLoaded() override;
  void OnFormUnloaded() override;

 private:
  bool userMode_ = true;
  bool showsPaint_ = true;
  PropertyBag bag_;
  std::vector<std::string> changes_;
  PicturePtr shown_;
  std::map<std::string, std::unique_ptr<HttpFetch>> downloads_;
  std::vector<std::unique_ptr<HttpFetch>> retired_;
  int callbackDepth_ = 0;
};

}  // namespace kavo::forms
