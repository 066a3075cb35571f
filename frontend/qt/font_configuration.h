// The system's font configuration, read ahead on a thread of its own from the program's start.
// Reading it (fontconfig's configuration files and font caches) takes several milliseconds,
// which the window's first text would otherwise wait for on the program's thread; the thread
// reads it while the program makes its application object and window instead.
#pragma once

namespace kavo::qt {

// Starts reading the configuration, once; later calls do nothing.
void ReadFontConfigurationAhead();

// The same from the executable's pre-initializers, which the loader runs before any shared
// library's initializer (the C++ library's, Qt's): the reading starts a millisecond or two before
// main would start it. `environment` is the one the loader hands them: the C library sets
// `environ` only in its own initializer, after them, and fontconfig finds the user's and the
// system's configuration through the environment. Only the C library is used on the way, and the
// thread runs nothing but fontconfig.
void ReadFontConfigurationAheadBeforeInitializers(char** environment);

// Returns once the configuration started ahead has been read (at once when none was started),
// so that the font database finds it ready instead of reading it a second time beside the thread.
void AwaitFontConfiguration();

}  // namespace kavo::qt
