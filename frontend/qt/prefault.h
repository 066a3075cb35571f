// Memory about to be written all over, faulted in beforehand in one call. A window's fresh backing
// store is such memory: its first paint fills every pixel, and took each of its pages in a fault
// of its own (about a third of the table window's first paint). The kernel's populate takes them
// in one pass, in little more than half that time, and never changes what the memory holds.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace kavo::qt {

// Makes every page holding a byte of the range present and writable; the bytes stay as they are.
// Returns whether the system did (a kernel without the populate leaves the faults to the writes).
inline bool PrefaultForWriting(const void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (!data || bytes == 0) return false;
  // Pages are whole in a mapping: the pages the range touches are mapped wherever its bytes are.
  static const auto kPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = at & ~(kPage - 1);
  const std::uintptr_t end = (at + bytes + kPage - 1) & ~(kPage - 1);
  return madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
#else
  (void)data;
  (void)bytes;
  return false;
#endif
}

}  // namespace kavo::qt
