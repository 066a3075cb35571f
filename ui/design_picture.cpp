#include "ui/design_picture.h"

#include <future>
#include <memory>
#include <system_error>

#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"

namespace kavo {
namespace {

// The picture's size from its header, or nothing (then it is decoded at once).
std::optional<std::pair<int, int>> HeaderSize(const std::string& name) {
  const auto bytes = FindFormPicture(name);
  if (!bytes) return std::nullopt;
  const EmbeddedReading reading;
  return GifScreenSize(*bytes);
}

}  // namespace

PicturePtr DesignPicture(std::string_view name) {
  auto picture = LoadFormPicture(name);
  return picture ? std::make_shared<const Picture>(std::move(*picture)) : nullptr;
}

void SetDesignPictureOnDemand(forms::Container& holder, const std::string& name) {
  const auto size = HeaderSize(name);
  if (!size) return holder.SetPicture(DesignPicture(name));
  holder.SetPictureOnDemand(size->first, size->second, [name] { return DesignPicture(name); });
}

void SetDesignPictureInBackground(forms::Container& holder, const std::string& name) {
  const auto size = HeaderSize(name);
  if (!size) return holder.SetPicture(DesignPicture(name));
  // Already on its way from the program's start: the holder keeps it until first asked for (and
  // lets it go should it be given another picture before).
  if (const auto bytes = FindFormPicture(name)) {
    auto ahead = std::make_shared<std::future<std::optional<Picture>>>(TakeEmbeddedAhead(*bytes));
    if (ahead->valid())
      return holder.SetPictureOnDemand(size->first, size->second, [ahead, name]() -> PicturePtr {
        if (!ahead->valid()) return DesignPicture(name);  // asked for a second time
        std::optional<Picture> picture = ahead->get();
        return picture ? std::make_shared<const Picture>(std::move(*picture)) : nullptr;
      });
  }
  std::shared_future<PicturePtr> decoded;
  try {
    decoded = std::async(std::launch::async, [name] { return DesignPicture(name); }).share();
  } catch (const std::system_error&) {
    return holder.SetPicture(DesignPicture(name));  // no thread to be had
  }
  holder.SetPictureOnDemand(size->first, size->second, [decoded] { return decoded.get(); });
}

}  // namespace kavo
