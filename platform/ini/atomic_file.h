// Whole-file reads and crash-safe whole-file writes for the small text files of the platform layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavo {

// The file's bytes; an empty string when it does not exist; nothing (errno telling why) when it
// exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes bytes to a temporary file in the same folder, flushes it to disk and renames it over path,
// so readers see the old file or the new one, never a part. An existing file's permissions are kept.
// On failure the temporary file is removed and false returned, errno telling why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kavo
