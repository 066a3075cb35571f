// Starts a program and notes, as it does, the exact moment of its exec: the programs measure their
// first paint from the start time /proc gives them, which the kernel counts in clock ticks (10 ms),
// so every figure they print comes up to a tick late. The measure script corrects the figure with
// what this notes: the process's start tick (the same after the exec) and the boot clock read just
// before the exec.
//   kavo_exec_clock <note-file> <program> [argument...]
// The note is one line: start_ticks clock_ticks_per_second exec_boottime_ns.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/qt/first_paint.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kavo_exec_clock <note-file> <program> [argument...]\n");
    return 2;
  }
  const long long ticks = kavo::qt::ProcessStartTicks();
  FILE* note = std::fopen(argv[1], "w");
  if (ticks < 0 || !note) {
    std::fprintf(stderr, "kavo_exec_clock: cannot note the start: %s\n", std::strerror(errno));
    return 2;
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  std::fprintf(note, "%lld %ld %lld\n", ticks, sysconf(_SC_CLK_TCK),
               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fclose(note);
  execv(argv[2], argv + 2);
  std::fprintf(stderr, "kavo_exec_clock: cannot start %s: %s\n", argv[2], std::strerror(errno));
  return 127;
}
