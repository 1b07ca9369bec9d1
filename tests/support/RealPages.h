#pragma once

#include "tests/support/PageLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill::testing {

// The real link pages kept beside the checkout (*.htm, *.html and *.shtml), in name order; none
// when the folder is missing.
inline std::vector<std::filesystem::path> realPageFiles() {
    std::vector<std::filesystem::path> pages;
    const std::filesystem::path dir(ROWQUILL_REAL_PAGES);
    if (!std::filesystem::is_directory(dir))
        return pages;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::filesystem::path p = entry.path();
        if (p.extension() == ".htm" || p.extension() == ".html" || p.extension() == ".shtml")
            pages.push_back(p);
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

// A save rewrites only the link table's lines `first` to `last`: every line before and after
// them comes back byte for byte, ending included.
inline ::testing::AssertionResult keepsLinesOutsideTable(std::string_view original,
                                                         std::string_view saved, long long first,
                                                         long long last) {
    const std::vector<std::string_view> in = linesWithEndings(original);
    const std::vector<std::string_view> out = linesWithEndings(saved);
    const std::size_t head = static_cast<std::size_t>(first);
    const std::size_t tail = in.size() - static_cast<std::size_t>(last) - 1;
    if (out.size() < head + tail)
        return ::testing::AssertionFailure()
               << "lines lost: " << out.size() << " lines, " << head + tail << " outside the table";
    for (std::size_t i = 0; i < head; ++i)
        if (out[i] != in[i])
            return ::testing::AssertionFailure() << "line " << i << " changed";
    for (std::size_t i = 1; i <= tail; ++i)
        if (out[out.size() - i] != in[in.size() - i])
            return ::testing::AssertionFailure() << "line " << in.size() - i << " changed";
    return ::testing::AssertionSuccess();
}

} // namespace rowquill::testing
