/*
 * Turns an image into a palette and one index byte per pixel. The opaque colours are counted into
 * a list sorted by value; if they fit they become the palette as they are, otherwise a median cut
 * repeatedly splits the list into boxes and averages each box. Each listed colour is then matched
 * to its nearest palette entry, and a second pass over the pixels looks colours up in the sorted
 * list. That search depends on the list keeping its order, so the splitting works on a copy.
 */
#include "resources/artgen/quantise.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kavo::art {
namespace {

constexpr int kMaxColours = 256;
constexpr int kOpaqueAlpha = 128;

using Rgb = std::uint32_t;  // 0x00RRGGBB

int Channel(Rgb colour, int channel) { return static_cast<int>((colour >> (16 - 8 * channel)) & 0xFF); }

struct Entry {
  Rgb colour = 0;
  std::uint64_t count = 0;
};

// A box of the median cut: a run of entries, [begin, end).
struct Box {
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct Extent {
  int widest_channel = 0;
  int range = 0;
  std::uint64_t pixels = 0;
};

Extent Measure(const std::vector<Entry>& entries, const Box& box) {
  int low[3] = {255, 255, 255};
  int high[3] = {0, 0, 0};
  Extent extent;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int c = 0; c < 3; ++c) {
      low[c] = std::min(low[c], Channel(entries[i].colour, c));
      high[c] = std::max(high[c], Channel(entries[i].colour, c));
    }
    extent.pixels += entries[i].count;
  }
  for (int c = 0; c < 3; ++c) {
    // On equal ranges the strict comparison keeps the earlier channel, red before green before
    // blue, so the choice is repeatable.
    if (high[c] - low[c] > extent.range) {
      extent.range = high[c] - low[c];
      extent.widest_channel = c;
    }
  }
  return extent;
}

// Wide boxes are split first, and among them the busy ones, so that large smooth areas (felt,
// gradients) get enough steps while a few stray edge colours do not eat the palette.
double SplitPriority(const std::vector<Entry>& entries, const Box& box) {
  // A negative priority marks a box that cannot be split; MedianCut stops when no other kind is
  // left.
  if (box.end - box.begin < 2) return -1.0;
  const Extent extent = Measure(entries, box);
  if (extent.range == 0) return -1.0;
  // Range 100 over 10,000 pixels scores 10,000, while range 200 over 400 pixels scores 4,000, so
  // the large smooth area is split first.
  return extent.range * std::sqrt(static_cast<double>(extent.pixels));
}

// The box needs at least two entries. Sorting touches only its own run, so other boxes stay valid,
// and cut ends between begin + 1 and end - 1, so neither half is empty. Counts 1, 1, 1, 9 do not
// reach half inside the loop and are cut before the 9.
std::pair<Box, Box> Split(std::vector<Entry>& entries, const Box& box) {
  const int channel = Measure(entries, box).widest_channel;
  std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
            entries.begin() + static_cast<std::ptrdiff_t>(box.end), [channel](const Entry& a, const Entry& b) {
              const int ca = Channel(a.colour, channel), cb = Channel(b.colour, channel);
              // Entries equal in this channel are ordered by their full value, because std::sort
              // promises no order for ties.
              return ca != cb ? ca < cb : a.colour < b.colour;
            });
  std::uint64_t total = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) total += entries[i].count;
  std::uint64_t running = 0;
  std::size_t cut = box.begin + 1;
  for (std::size_t i = box.begin; i < box.end - 1; ++i) {
    running += entries[i].count;
    cut = i + 1;
    if (running * 2 >= total) break;
  }
  return {Box{box.begin, cut}, Box{cut, box.end}};
}

PaletteColour Average(const std::vector<Entry>& entries, const Box& box) {
  std::uint64_t sum[3] = {0, 0, 0};
  std::uint64_t total = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int c = 0; c < 3; ++c) sum[c] += static_cast<std::uint64_t>(Channel(entries[i].colour, c)) * entries[i].count;
    total += entries[i].count;
  }
  // Adding half the total rounds to the nearest value: three pixels of 10 and one of 20 give (50 +
  // 2) / 4 = 13. Boxes are never empty here and counts start at 1, so total is not zero.
  auto mean = [total](std::uint64_t s) { return static_cast<std::uint8_t>((s + total / 2) / total); };
  return PaletteColour{mean(sum[0]), mean(sum[1]), mean(sum[2])};
}

std::vector<PaletteColour> MedianCut(std::vector<Entry> entries, int colours) {
  std::vector<Box> boxes{Box{0, entries.size()}};
  while (static_cast<int>(boxes.size()) < colours) {
    std::size_t best = 0;
    double best_priority = -1.0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const double priority = SplitPriority(entries, boxes[i]);
      if (priority > best_priority) {
        best_priority = priority;
        best = i;
      }
    }
    if (best_priority < 0) break;
    auto [first, second] = Split(entries, boxes[best]);
    boxes[best] = first;
    boxes.push_back(second);
  }
  std::vector<PaletteColour> palette;
  palette.reserve(boxes.size());
  for (const Box& box : boxes) palette.push_back(Average(entries, box));
  return palette;
}

// Ties keep the lower index. A colour that is itself in the palette has distance 0, so a picture
// whose colours all fit keeps them exactly.
int Nearest(const std::vector<PaletteColour>& palette, Rgb colour) {
  const int r = Channel(colour, 0), g = Channel(colour, 1), b = Channel(colour, 2);
  int best = 0;
  long best_distance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const long dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
    // The eye is most sensitive to green, least to blue.
    const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (best_distance < 0 || distance < best_distance) {
      best_distance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

IndexedPicture Quantise(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  IndexedPicture out;
  out.width = image.width();
  out.height = image.height();
  const std::size_t pixel_count = static_cast<std::size_t>(out.width) * out.height;

  std::vector<Rgb> opaque;
  opaque.reserve(pixel_count);
  bool any_transparent = false;
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < out.width; ++x) {
      if (qAlpha(row[x]) < kOpaqueAlpha)
        any_transparent = true;
      else
        opaque.push_back(row[x] & 0xFFFFFFu);
    }
  }

  std::sort(opaque.begin(), opaque.end());
  std::vector<Entry> entries;
  for (Rgb colour : opaque) {
    if (entries.empty() || entries.back().colour != colour)
      entries.push_back(Entry{colour, 1});
    else
      ++entries.back().count;
  }

  // One slot is held back for the transparent entry, so even the last index, 255, fits in a byte.
  const int room = kMaxColours - (any_transparent ? 1 : 0);
  if (static_cast<int>(entries.size()) <= room) {
    for (const Entry& e : entries)
      out.palette.push_back(PaletteColour{static_cast<std::uint8_t>(Channel(e.colour, 0)),
                                          static_cast<std::uint8_t>(Channel(e.colour, 1)),
                                          static_cast<std::uint8_t>(Channel(e.colour, 2))});
  } else {
    out.palette = MedianCut(entries, room);
  }

  // Each distinct colour is mapped once; pixels then look their colour up.
  std::vector<std::uint8_t> entry_index(entries.size());
  // Runs before the transparent entry is added; otherwise a dark opaque colour could match its
  // black and vanish.
  for (std::size_t i = 0; i < entries.size(); ++i)
    entry_index[i] = static_cast<std::uint8_t>(Nearest(out.palette, entries[i].colour));

  if (any_transparent) {
    out.transparent_index = static_cast<int>(out.palette.size());
    out.palette.push_back(PaletteColour{0, 0, 0});
  }
  // Only a picture without pixels arrives here with an empty palette.
  if (out.palette.empty()) out.palette.push_back(PaletteColour{0, 0, 0});

  out.indices.resize(pixel_count);
  std::size_t k = 0;
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < out.width; ++x, ++k) {
      // The same test as in the first pass, so transparent_index is set whenever this branch is
      // taken and -1 is never stored.
      if (qAlpha(row[x]) < kOpaqueAlpha) {
        out.indices[k] = static_cast<std::uint8_t>(out.transparent_index);
        continue;
      }
      const Rgb colour = row[x] & 0xFFFFFFu;
      // The first pass counted this very colour, so the search lands on an exact match and never
      // on end().
      const auto it =
          std::lower_bound(entries.begin(), entries.end(), colour, [](const Entry& e, Rgb c) { return e.colour < c; });
      out.indices[k] = entry_index[static_cast<std::size_t>(it - entries.begin())];
    }
  }
  return out;
}

}  // namespace kavo::art
