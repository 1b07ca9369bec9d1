#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rowquill {

// Receives the bytes to write, piece by piece.
using ByteSink = std::function<void(std::string_view)>;

// Writes a file so that a failure never leaves it half-written: the bytes go to a temporary file
// in the same folder, which is flushed and then renamed over `path`. An existing file's
// permission bits are kept. On failure returns false with a message in `error`, and `path` is
// untouched.
bool writeFileAtomically(const std::string& path, const std::function<void(const ByteSink&)>& produce,
                         std::string& error);
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Reads a whole file. On failure returns false with a message in `error`.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error);

} // namespace rowquill
