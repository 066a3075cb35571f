/*
 * Subtracts the kernel's start tick from the boot clock to get the process's age, and prints it
 * once for the form the environment names.
 */
#include "frontend/qt/first_paint.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kavo::qt {

long long ProcessStartTicks() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // Field 22 (starttime), counted from the parenthesis that ends the command's name.
  const char* p = std::strrchr(buf, ')');
  // Each step stops at the space before the next field, so twenty steps reach field 22; too few
  // fields leave p null.
  for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
  return p ? std::atoll(p + 1) : -1;
}

double MsSinceProcessStart() {
  // An unreadable start (-1) counts as 0, giving the time since boot.
  const long long startTicks = std::max(ProcessStartTicks(), 0LL);
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  return boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6 - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

void NoteFirstPaint(std::string_view formName) {
  static const char* wanted = std::getenv("KAVO_REPORT_FIRST_PAINT");
  if (!wanted || formName != wanted) return;
  std::printf("first_paint_ms %.1f\n", MsSinceProcessStart());
  std::fflush(stdout);
  // Later calls return at the null test.
  wanted = nullptr;
}

}  // namespace kavo::qt
