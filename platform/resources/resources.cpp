#include "platform/resources/resources.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/picture/gif_decode.h"
#include "platform/process/spare_processor.h"
#include "platform/resources/embedded_files.h"

namespace kavo {
namespace {

bool IsGifType(std::string_view type) {
  constexpr std::string_view kGif = "GIF";
  return type.size() == kGif.size() && std::equal(type.begin(), type.end(), kGif.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == b;
         });
}

std::span<const std::uint8_t> BytesOf(const embedded::EmbeddedFile& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.bytes), file.size};
}

// Readings of embedded bytes going on now, on every thread.
std::atomic<int> readings{0};

std::optional<Picture> DecodeNow(std::span<const std::uint8_t> bytes) {
  const EmbeddedReading reading;
  return DecodeGif(bytes);
}

// The pictures decoded ahead, by the address of their bytes, until they are handed out, and the
// threads decoding them (joined at the program's end).
struct Ahead {
  std::mutex lock;
  std::unordered_map<const std::uint8_t*, std::future<std::optional<Picture>>> pictures;
  std::vector<std::thread> threads;
  std::atomic<bool> any{false};
  ~Ahead() {
    for (std::thread& t : threads) t.join();
  }
};

Ahead& TheAhead() {
  static Ahead ahead;
  return ahead;
}

}  // namespace

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, int id) {
  if (!IsGifType(type)) return std::nullopt;
  const auto files = embedded::GifResources();
  const auto it = std::lower_bound(files.begin(), files.end(), id,
                                   [](const embedded::EmbeddedFile& f, int wanted) { return f.id < wanted; });
  if (it == files.end() || it->id != id) return std::nullopt;
  return BytesOf(*it);
}

std::optional<std::span<const std::uint8_t>> FindFormPicture(std::string_view name) {
  const auto files = embedded::FormPictures();
  const auto it =
      std::lower_bound(files.begin(), files.end(), name,
                       [](const embedded::EmbeddedFile& f, std::string_view wanted) { return f.name < wanted; });
  if (it == files.end() || it->name != name) return std::nullopt;
  return BytesOf(*it);
}

std::vector<int> ResourceIds(std::string_view type) {
  std::vector<int> ids;
  if (!IsGifType(type)) return ids;
  for (const embedded::EmbeddedFile& f : embedded::GifResources()) ids.push_back(f.id);
  return ids;
}

std::vector<std::string_view> FormPictureNames() {
  std::vector<std::string_view> names;
  for (const embedded::EmbeddedFile& f : embedded::FormPictures()) names.push_back(f.name);
  return names;
}

std::optional<Picture> LoadFormPicture(std::string_view name) {
  const auto bytes = FindFormPicture(name);
  if (!bytes) return std::nullopt;
  return DecodeEmbedded(*bytes);
}

std::optional<Picture> DecodeEmbedded(std::span<const std::uint8_t> bytes) {
  if (std::future<std::optional<Picture>> ahead = TakeEmbeddedAhead(bytes); ahead.valid()) return ahead.get();
  return DecodeNow(bytes);
}

std::future<std::optional<Picture>> TakeEmbeddedAhead(std::span<const std::uint8_t> bytes) {
  Ahead& ahead = TheAhead();
  if (!ahead.any.load(std::memory_order_acquire)) return {};
  const std::lock_guard<std::mutex> hold(ahead.lock);
  const auto it = ahead.pictures.find(bytes.data());
  if (it == ahead.pictures.end()) return {};
  std::future<std::optional<Picture>> decoded = std::move(it->second);
  ahead.pictures.erase(it);
  return decoded;
}

void DecodeEmbeddedAhead(const std::vector<std::span<const std::uint8_t>>& pictures) {
  std::vector<std::pair<std::span<const std::uint8_t>, std::promise<std::optional<Picture>>>> work;
  for (const auto bytes : pictures) work.emplace_back(bytes, std::promise<std::optional<Picture>>());
  Ahead& ahead = TheAhead();
  const std::lock_guard<std::mutex> hold(ahead.lock);
  std::vector<std::pair<const std::uint8_t*, std::future<std::optional<Picture>>>> futures;
  for (auto& [bytes, promise] : work) futures.emplace_back(bytes.data(), promise.get_future());
  try {
    ahead.threads.emplace_back([work = std::move(work)]() mutable {
      for (auto& [bytes, promise] : work) {
        try {
          promise.set_value(DecodeNow(bytes));
        } catch (...) {
          // Handed to the one who asks for the picture, as decoding it there would have thrown.
          promise.set_exception(std::current_exception());
        }
      }
    });
    KeepOffThisProcessor(ahead.threads.back());
  } catch (const std::system_error&) {
    return;  // no thread to be had: each is decoded when asked for, as without this
  }
  for (auto& [at, future] : futures) ahead.pictures.emplace(at, std::move(future));
  ahead.any.store(true, std::memory_order_release);
}

void ForgetEmbeddedAhead() {
  Ahead& ahead = TheAhead();
  std::unordered_map<const std::uint8_t*, std::future<std::optional<Picture>>> dropped;
  const std::lock_guard<std::mutex> hold(ahead.lock);
  dropped.swap(ahead.pictures);
}

std::size_t EmbeddedAheadNotTaken() {
  Ahead& ahead = TheAhead();
  const std::lock_guard<std::mutex> hold(ahead.lock);
  return ahead.pictures.size();
}

EmbeddedReading::EmbeddedReading() { readings.fetch_add(1, std::memory_order_relaxed); }

EmbeddedReading::~EmbeddedReading() {
  // A reading that starts just as the last one ends may lose its pages under it: it reads them in
  // again, and nothing else comes of it.
  if (readings.fetch_sub(1, std::memory_order_relaxed) == 1) ReleaseEmbeddedPages();
}

void ReleaseEmbeddedPages() {
  // From the first page to the last that holds embedded bytes: all of it is the program's read-only
  // data, never written, so dropping any of its pages loses nothing.
  static const auto extent = [] {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::uintptr_t first = UINTPTR_MAX, end = 0;
    for (const auto files : {embedded::GifResources(), embedded::FormPictures()})
      for (const embedded::EmbeddedFile& f : files) {
        first = std::min(first, reinterpret_cast<std::uintptr_t>(f.bytes));
        end = std::max(end, reinterpret_cast<std::uintptr_t>(f.bytes) + f.size);
      }
    if (end <= first || page == 0) return std::pair<std::uintptr_t, std::uintptr_t>{0, 0};
    return std::pair{first & ~(page - 1), (end + page - 1) & ~(page - 1)};
  }();
  // Best effort: should the system refuse, the pages merely stay.
  if (extent.second > extent.first)
    (void)madvise(reinterpret_cast<void*>(extent.first), extent.second - extent.first, MADV_DONTNEED);
}

}  // namespace kavo
