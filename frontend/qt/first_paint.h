// Start-up figures for the benchmarks: the milliseconds from the process's start to now, and a
// one-time report of a window's first paint when KAVO_REPORT_FIRST_PAINT names its form.
#pragma once

#include <string_view>

namespace kavo::qt {

// The kernel's start time of this process, in clock ticks since boot (/proc/self/stat); -1 when
// it cannot be read. An exec keeps it.
long long ProcessStartTicks();

// Milliseconds since the kernel started this process (its start time in /proc/self/stat).
double MsSinceProcessStart();

// Prints "first_paint_ms <ms>" to standard output the first time it is called for the form that
// KAVO_REPORT_FIRST_PAINT names; does nothing otherwise.
void NoteFirstPaint(std::string_view formName);

}  // namespace kavo::qt
