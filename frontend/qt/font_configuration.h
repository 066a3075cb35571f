// The system's font configuration, read ahead on a thread of its own from the program's start.
// Reading it (fontconfig's configuration files and font caches) takes several milliseconds,
// which the window's first text would otherwise wait for on the program's thread; the thread
// reads it while the program makes its application object and window instead.
#pragma once

namespace kavo::qt {

// Starts reading the configuration, once; later calls do nothing.
void ReadFontConfigurationAhead();

// Returns once the configuration started ahead has been read (at once when none was started),
// so that the font database finds it ready instead of reading it a second time beside the thread.
void AwaitFontConfiguration();

}  // namespace kavo::qt
