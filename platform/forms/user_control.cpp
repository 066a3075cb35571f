#include "platform/forms/user_control.h"

#include <cmath>

#include "platform/errors/errors.h"
#include "platform/forms/container.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"
#include "platform/net/http_fetch.h"

namespace kavo::forms {

const PropertyBag::Value* PropertyBag::Find(std::string_view key) const {
  for (const auto& [name, value] : entries_)
    if (name == key) return &value;
  return nullptr;
}

std::int32_t PropertyBag::ReadInt(std::string_view key, std::int32_t fallback) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : fallback;
}

bool PropertyBag::ReadBool(std::string_view key, bool fallback) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : fallback;
}

PropertyBag::Bytes PropertyBag::ReadBytes(std::string_view key, const Bytes& fallback) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<Bytes>(*v) ? std::get<Bytes>(*v) : fallback;
}

PicturePtr PropertyBag::ReadPicture(std::string_view key, PicturePtr fallback) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<PicturePtr>(*v) ? std::get<PicturePtr>(*v) : fallback;
}

void PropertyBag::Write(std::string_view key, Value value, const std::optional<Value>& fallback) {
  std::erase_if(entries_, [&](const auto& entry) { return entry.first == key; });
  if (fallback && value == *fallback) return;
  entries_.emplace_back(std::string(key), std::move(value));
}

std::vector<std::string> PropertyBag::Keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

UserControl::UserControl(Container& host, std::string name) : Control(host, std::move(name), ControlKind::UserControl) {}

UserControl::~UserControl() = default;

void UserControl::SaveProperties() {
  PropertyBag bag;
  WriteProperties(bag);
  bag_ = std::move(bag);
}

int UserControl::ScaleWidthPx() const { return static_cast<int>(std::lround(RectPx().w)); }
int UserControl::ScaleHeightPx() const { return static_cast<int>(std::lround(RectPx().h)); }

double UserControl::PixelsToContainerX(double px) const { return px * Host().UnitsPerPixelX(); }
double UserControl::PixelsToContainerY(double px) const { return px * Host().UnitsPerPixelY(); }
double UserControl::PixelsToTwips(double px) { return px * 15; }

void UserControl::Repaint() {
  const int w = ScaleWidthPx(), h = ScaleHeightPx();
  std::optional<gdi::Bitmap> surface = gdi::Bitmap::Create(std::max(w, 1), std::max(h, 1), 24);
  if (!surface) return;
  const Rgba back = ColorToRgba(BackColor());
  gdi::Dc dc;
  dc.Select(&*surface);
  gdi::FillRect(dc, 0, 0, w, h, static_cast<gdi::Colour>(back.r) << 16 | static_cast<gdi::Colour>(back.g) << 8 | back.b);
  showsPaint_ = true;
  Paint(dc);
  if (showsPaint_ && w > 0 && h > 0)
    shown_ = std::make_shared<const kavo::Picture>(gdi::ToPicture(*surface));
  else
    shown_ = nullptr;
  Changed();
}

void UserControl::AsyncRead(const std::string& target, const std::string& name) {
  if (callbackDepth_ == 0) retired_.clear();
  auto fetch = std::make_unique<HttpFetch>(desktop().loop());
  HttpFetch* raw = fetch.get();
  const bool started = raw->Start(
      target, [this, name](std::size_t) { AsyncReadProgress(name, 0); },
      [this, name, raw](bool ok, std::vector<std::uint8_t> bytes) {
        // A finished fetch is kept until the next start: it is still on the call stack here.
        auto found = downloads_.find(name);
        if (found != downloads_.end() && found->second.get() == raw) {
          retired_.push_back(std::move(found->second));
          downloads_.erase(found);
        }
        ++callbackDepth_;
        if (ok)
          AsyncReadComplete(name, bytes);
        else
          AsyncReadProgress(name, 1);
        --callbackDepth_;
      });
  if (!started) ThrowRuntimeError(VbError::InvalidCall, "AsyncRead: cannot download " + target);
  if (auto old = downloads_.find(name); old != downloads_.end()) {
    old->second->Cancel();
    retired_.push_back(std::move(old->second));
  }
  downloads_[name] = std::move(fetch);
}

void UserControl::CancelAsyncRead(const std::string& name) {
  auto found = downloads_.find(name);
  if (found == downloads_.end()) return;
  found->second->Cancel();
}

void UserControl::SetWidth(double v) {
  const double old = Width();
  Control::SetWidth(v);
  if (old != Width() && Live()) Resize();
}

void UserControl::SetHeight(double v) {
  const double old = Height();
  Control::SetHeight(v);
  if (old != Height() && Live()) Resize();
}

void UserControl::SetVisible(bool on) {
  const bool was = Visible();
  Control::SetVisible(on);
  if (was == on || !Live()) return;
  if (on)
    Show();
  else
    Hide();
}

void UserControl::OnFormLoaded() {
  ReadProperties(bag_);
  if (Visible()) Show();
}

void UserControl::OnFormUnloaded() {
  for (auto& [name, fetch] : downloads_) fetch->Cancel();
}

}  // namespace kavo::forms
