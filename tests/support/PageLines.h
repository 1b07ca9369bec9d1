#pragma once

#include <string_view>
#include <vector>

namespace rowquill::testing {

// The page's lines as they stand in the file, each with its own ending (CR LF, LF or CR; the
// last line may have none). Split without the engine, so that checks built on it do not share
// the engine's faults. The views point into `bytes`.
inline std::vector<std::string_view> linesWithEndings(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.push_back(bytes.substr(start, i + 1 - start));
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

} // namespace rowquill::testing
